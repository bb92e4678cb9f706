#pragma once
// Resizing a dialog's own window from its code: the window layer makes dialogs fixed in size
// for the user, which also holds back a size set by code. Before the dialog is shown its window
// is its client area: the frame is the window manager's and not part of the dialog's layout.

#include "platform/ui/CWnd.h"

namespace common::dialogs {

// Moves and sizes the dialog's window (screen coordinates, as SetWindowPos) and keeps the new
// size fixed for the user.
void SetDialogWindowPos(CWnd& dialog, const CRect& window);

}  // namespace common::dialogs
