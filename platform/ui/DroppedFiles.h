#pragma once
// The files of a drop on a window that accepts them: WM_DROPFILES carries an HDROP, which lives
// while the message is handled.

#include <vector>

#include "platform/core/CString.h"
#include "platform/ui/MessageTypes.h"

class CWnd;

// index 0xFFFFFFFF: the number of files. Otherwise the length of that file's path without its
// terminator; with a buffer, the path copied into it as far as it holds (terminated), and the
// length copied. 0 for an index outside the drop.
UINT DragQueryFile(HDROP drop, UINT index, LPTSTR buffer, UINT size);
// The handle is released by the window layer once the message is handled; nothing to do here.
void DragFinish(HDROP drop);

namespace platform::ui::detail {

// Sends WM_DROPFILES with these paths to `target`; the handle is gone when it returns.
void SendDroppedFiles(CWnd& target, const std::vector<CString>& paths);

}  // namespace platform::ui::detail
