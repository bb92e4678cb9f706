/*
 * Makes a page's buttons in one of two ways and measures them for the layout. Frame pictures from
 * a folder are tried first; if that fails, an owner-drawn button gets its four faces from the
 * module's pictures. Both ways start from an empty rectangle.
 */
#include "modules/gannet/screens/PageButtons.h"

#include "modules/gannet/screens/PagePictures.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "platform/core/FileSystem.h"

namespace gannet::pages {

bool CreatePageButton(MyButton& button, CWnd* parent, UINT labelId, UINT command, bool visible) {
    return CreatePageButton(button, parent, labelId, command, visible, platform::ProgramFolder() + u"image/");
}

bool CreatePageButton(MyButton& button, CWnd* parent, UINT labelId, UINT command, bool visible, const CString& folder) {
    CString label;
    label.LoadString(labelId);
    bool made = button.CreateFrame(folder, BW_FRAME12, CRect(), parent, label, static_cast<int>(command), 0) != 0;
    if (!made) {
        made = button.Create(label, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(), parent, command) != 0;
        if (made) {
            button.LoadButImage(&PagePictures(), IDB_PAGE_BUTTON_UP, IDB_PAGE_BUTTON_DOWN, IDB_PAGE_BUTTON_FOCUS,
                                IDB_PAGE_BUTTON_DISABLED);
            button.SetLabel(label);
        }
    }
    // Hiding comes last because the fallback is created with WS_VISIBLE; a button that was not
    // made has no window to hide.
    if (made && !visible) button.ShowWindow(SW_HIDE);
    return made;
}

// A button with no window, or with an empty client area, counts as 160 x 24, so that the caller
// gets a usable size.
CSize PageButtonSize(MyButton& button) {
    if (!button.GetSafeHwnd()) return CSize(160, 24);
    CRect rect;
    button.GetClientRect(&rect);
    if (rect.Width() <= 0 || rect.Height() <= 0) return CSize(160, 24);
    return CSize(rect.Width(), rect.Height());
}

}  // namespace gannet::pages
