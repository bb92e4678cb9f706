#pragma once
// The framed buttons of the device screens' pages: made from the frame pictures of the program's
// picture folder ("image/" beside the program) when it holds them, else from the kit's own button
// face, so that a page always has its buttons.

#include "common/controls/MyButton.h"

namespace modkit {

// The label is a text number; false when the window could not be made.
bool CreatePageButton(MyButton& button, CWnd* parent, UINT labelId, UINT command, bool visible = true);
// The same with the frame pictures of `folder` (ending with a separator).
bool CreatePageButton(MyButton& button, CWnd* parent, UINT labelId, UINT command, bool visible, const CString& folder);
// The size of a button's face.
CSize PageButtonSize(MyButton& button);

}  // namespace modkit
