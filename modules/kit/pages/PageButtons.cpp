// The pages' own button face (160 x 24, up, down, focus and disabled), drawn once, the first
// time a page needs it; it is read through its own table, never through the resource chain, so
// that its numbers meet no module's.

#include "modules/kit/pages/PageButtons.h"

#include "common/resources/PictureCanvas.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ResourceChain.h"

namespace modkit {
namespace {

using common::resources::kMagenta;
using common::resources::PictureCanvas;
using common::resources::Rgba;
using platform::ResourceType;

// The faces' numbers in the kit's own table, the same four that CreatePageButton hands to
// LoadButImage.
enum Face : UINT { kUp = 1, kDown, kFocus, kDisabled };

// Starts from the up face's colours and changes what differs: focus takes another border and keeps
// the gradient, down and disabled replace all three colours.
PictureCanvas ButtonFace(Face face) {
    constexpr int w = 160;
    constexpr int h = 24;
    Rgba border{120, 138, 164, 255};
    Rgba top{255, 255, 255, 255};
    Rgba bottom{206, 217, 232, 255};
    if (face == kDown) {
        border = {40, 70, 120, 255};
        top = {178, 200, 230, 255};
        bottom = {138, 166, 210, 255};
    } else if (face == kFocus) {
        border = {232, 140, 40, 255};
    } else if (face == kDisabled) {
        border = {170, 172, 176, 255};
        top = {236, 236, 236, 255};
        bottom = {214, 214, 214, 255};
    }
    PictureCanvas c(w, h, kMagenta);
    c.FillButtonFace(6, border, top, bottom);
    return c;
}

const platform::ResourceTable& Faces() {
    // Both statics are set up on the first call, the table before the lambda that fills it. The
    // table then lives until the program ends, so the pointer a button gets stays valid.
    static platform::ResourceTable table("KitPageButtons");
    static const bool drawn = [] {
        for (Face face : {kUp, kDown, kFocus, kDisabled})
            table.AddData(ResourceType::Bitmap, face, ButtonFace(face).ToPng());
        return true;
    }();
    (void)drawn;
    return table;
}

}  // namespace

bool CreatePageButton(MyButton& button, CWnd* parent, UINT labelId, UINT command, bool visible) {
    return CreatePageButton(button, parent, labelId, command, visible, platform::ProgramFolder() + u"image/");
}

bool CreatePageButton(MyButton& button, CWnd* parent, UINT labelId, UINT command, bool visible, const CString& folder) {
    CString label;
    label.LoadString(labelId);
    // The frame pictures come first; when CreateFrame returns 0, an owner-drawn button with the
    // faces of Faces() takes their place. Both start from an empty rectangle.
    bool made = button.CreateFrame(folder, BW_FRAME12, CRect(), parent, label, static_cast<int>(command), 0) != 0;
    if (!made) {
        made = button.Create(label, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(), parent, command) != 0;
        if (made) {
            button.LoadButImage(&Faces(), kUp, kDown, kFocus, kDisabled);
            button.SetLabel(label);
        }
    }
    // The fallback is created with WS_VISIBLE, so a button meant to start hidden is hidden here,
    // whichever way it was made.
    if (made && !visible) button.ShowWindow(SW_HIDE);
    return made;
}

// Gives the face's 160 x 24 while there is no window or its client area is empty, so that a layout
// never reckons with a zero size.
CSize PageButtonSize(MyButton& button) {
    if (!button.GetSafeHwnd()) return CSize(160, 24);
    CRect rect;
    button.GetClientRect(&rect);
    if (rect.Width() <= 0 || rect.Height() <= 0) return CSize(160, 24);
    return CSize(rect.Width(), rect.Height());
}

}  // namespace modkit
