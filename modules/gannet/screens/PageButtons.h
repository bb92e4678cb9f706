#pragma once
// The framed buttons of the device view's pages: made from the frame pictures of the program's
// picture folder ("image/" beside the program) when it holds them, else from the module's own
// button face, so that a page always has its buttons.

#include "common/controls/MyButton.h"

namespace gannet::pages {

// The label is a text number; false when the window could not be made.
bool CreatePageButton(MyButton& button, CWnd* parent, UINT labelId, UINT command, bool visible = true);
// The same with the frame pictures of `folder` (ending with a separator).
bool CreatePageButton(MyButton& button, CWnd* parent, UINT labelId, UINT command, bool visible, const CString& folder);
// The size of a button's face.
CSize PageButtonSize(MyButton& button);

}  // namespace gannet::pages
