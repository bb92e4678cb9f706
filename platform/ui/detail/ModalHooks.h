#pragma once
// Inside the window layer: where the test driver answers what would otherwise wait for a user
// (message boxes, modal dialogs, file dialogs, popup menus) and hears beeps.

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/CString.h"
#include "platform/ui/MessageTypes.h"

class CDialog;

namespace platform::ui::detail {

struct MessageBoxRequest {
    HWND owner;
    CString text;
    CString caption;
    UINT type;
};

struct FileDialogRequest {
    bool open;
    CString defaultExt;
    CString fileName;
    DWORD flags;
    CString filter;
    CString initialDir;
    bool folder = false;  // a folder is chosen, not a file
};

struct PopupMenuRequest {
    std::vector<std::pair<UINT, CString>> items;  // command id (0 for separators) and text
    int x, y;
};

struct ModalHooks {
    std::function<std::optional<int>(const MessageBoxRequest&)> messageBox;
    // Runs inside the dialog's modal loop once it is up; the dialog goes on when it returns.
    std::function<void(CDialog&)> dialogShown;
    // nullopt: cancelled; otherwise the chosen path.
    std::function<std::optional<std::optional<CString>>(const FileDialogRequest&)> fileDialog;
    // The chosen command (0: none).
    std::function<std::optional<UINT>(const PopupMenuRequest&)> popupMenu;
    std::function<void(UINT)> beep;
};

ModalHooks& Hooks();

// Counts a modal wait for ModalLoopDepth while it lives.
class ModalWait {
public:
    ModalWait();
    ~ModalWait();
    ModalWait(const ModalWait&) = delete;
    ModalWait& operator=(const ModalWait&) = delete;
};

}  // namespace platform::ui::detail
