#pragma once
// Menus: popup menus built by code or loaded from a numbered menu resource, whose bytes are the
// resource-script form of a menu (UTF-8):
//
//     MENU
//     BEGIN
//         POPUP "Report"
//         BEGIN
//             MENUITEM "Print", 6113
//             MENUITEM SEPARATOR
//             MENUITEM "Preview", 6114, CHECKED, GRAYED
//         END
//     END
//
// TrackPopupMenu shows a popup at a screen point; the chosen command goes to the owner as
// WM_COMMAND (posted), or is returned with TPM_RETURNCMD.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/ResourceChain.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CWnd.h"

class CMenu : public CObject {
public:
    CMenu();
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }  // NOLINT
    static CMenu* FromHandle(HMENU menu);
    BOOL Attach(HMENU menu);
    HMENU Detach();

    BOOL CreatePopupMenu();
    BOOL CreateMenu() { return CreatePopupMenu(); }
    // Menu `id` through the resource chain; false when none holds it or it does not parse.
    BOOL LoadMenu(UINT id);
    BOOL DestroyMenu();
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
    BOOL RemoveMenu(UINT position, UINT flags);
    BOOL DeleteMenu(UINT position, UINT flags) { return RemoveMenu(position, flags); }
    CMenu* GetSubMenu(int position) const;
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    UINT GetMenuState(UINT item, UINT flags) const;
    // The previous state (MF_CHECKED or MF_UNCHECKED), -1 when there is no such item.
    UINT CheckMenuItem(UINT item, UINT check);
    UINT EnableMenuItem(UINT item, UINT enable);
    BOOL SetMenuItemBitmaps(UINT item, UINT flags, const CBitmap* unchecked, const CBitmap* checked);
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

private:
    bool m_owns = true;
};

namespace platform::ui {
// Parses a menu script and adds it to the table under `id`; false with the reason when it does
// not parse.
bool AddMenuResource(ResourceTable& table, UINT id, std::string_view script, std::string* error = nullptr);
}  // namespace platform::ui
