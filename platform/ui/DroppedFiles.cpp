/*
 * Hands dropped paths to a window through a handle that is the address of a list on the sender's
 * stack. The sender registers that address, sends the message and unregisters it, and a query
 * looks the handle up in the set before following the pointer.
 */
#include "platform/ui/DroppedFiles.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "platform/ui/CWnd.h"
#include "platform/ui/UiConstants.h"

namespace {

struct DropList {
    std::vector<CString> paths;
};

// The drops being handled now: a handle that is not among them is read as an empty drop.
std::unordered_set<const DropList*>& LiveDrops() {
    static std::unordered_set<const DropList*> live;
    return live;
}

const DropList* Find(HDROP drop) {
    const auto* list = reinterpret_cast<const DropList*>(drop);
    return LiveDrops().count(list) ? list : nullptr;
}

}  // namespace

UINT DragQueryFile(HDROP drop, UINT index, LPTSTR buffer, UINT size) {
    const DropList* list = Find(drop);
    if (!list) return 0;
    if (index == 0xFFFFFFFF) return static_cast<UINT>(list->paths.size());
    if (index >= list->paths.size()) return 0;
    const CString& path = list->paths[index];
    const UINT length = static_cast<UINT>(path.GetLength());
    if (!buffer || size == 0) return length;
    // One place is kept for the terminator: a 10-character path with size 5 copies 4 characters
    // and returns 4.
    const UINT copied = std::min(length, size - 1);
    std::copy_n(path.GetString(), copied, buffer);
    buffer[copied] = 0;
    return copied;
}

void DragFinish(HDROP) {}

namespace platform::ui::detail {

void SendDroppedFiles(CWnd& target, const std::vector<CString>& paths) {
    DropList list{paths};
    LiveDrops().insert(&list);
    // This has to be a send, not a post, because the list dies with this frame.
    target.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&list), 0);
    LiveDrops().erase(&list);
}

}  // namespace platform::ui::detail
