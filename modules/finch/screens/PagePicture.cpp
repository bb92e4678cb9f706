// The Morvane Alder's picture on its page, drawn when the module loads: a fixed-pressure device
// seen from the front, its water chamber on the right, its display and the ramp and on/off keys
// under a carrying handle, on magenta.

#include "common/resources/PictureCanvas.h"
#include "modules/finch/screens/Page_MainView.h"
#include "modules/kit/pages/PagePictureTable.h"

namespace finch {
namespace {

using common::resources::kMagenta;
using common::resources::PictureCanvas;
using common::resources::Rgba;

constexpr Rgba kShadow{132, 138, 150, 255};
constexpr Rgba kEdge{170, 176, 188, 255};
constexpr Rgba kShell{232, 236, 241, 255};
constexpr Rgba kShellLight{249, 250, 252, 255};
constexpr Rgba kAccent{38, 122, 116, 255};
constexpr Rgba kAccentDark{24, 88, 84, 255};
constexpr Rgba kKey{214, 220, 228, 255};
constexpr Rgba kKeyEdge{112, 120, 134, 255};
constexpr Rgba kGlyph{70, 80, 96, 255};

PictureCanvas Picture() {
    PictureCanvas c(Page_MainView::kPictureWidth, Page_MainView::kPictureHeight, kMagenta);
    // The carrying handle over the casing.
    c.FillRoundRect(96, 14, 236, 66, 24, kEdge);
    c.FillRoundRect(114, 30, 218, 66, 14, kMagenta);
    // The casing, its shadow and its light top.
    c.FillRoundRect(30, 56, 312, 344, 40, kShadow);
    c.FillRoundRect(22, 48, 304, 336, 40, kEdge);
    c.FillRoundRect(26, 52, 300, 332, 37, kShell);
    c.VerticalGradient(46, 58, 280, 96, kShellLight, kShell);
    // The water chamber on the right, its level and its lid.
    c.FillRoundRect(292, 120, 370, 326, 18, kEdge);
    c.FillRoundRect(296, 124, 366, 322, 15, {196, 222, 236, 255});
    c.FillRect(300, 220, 362, 316, {120, 178, 214, 255});
    c.FillRoundRect(288, 108, 374, 132, 10, kAccentDark);
    // The display and its bezel.
    c.FillRoundRect(66, 96, 256, 182, 10, {36, 42, 50, 255});
    c.FillRect(78, 108, 244, 170, {162, 190, 150, 255});
    c.Line(92, 126, 186, 126, 4, {70, 92, 66, 255});
    c.Line(92, 146, 150, 146, 4, {70, 92, 66, 255});
    // The ramp key and the on/off key.
    c.FillRoundRect(74, 214, 134, 258, 10, kKeyEdge);
    c.FillRoundRect(77, 217, 131, 255, 8, kKey);
    c.FillTriangle(88, 246, 120, 246, 120, 226, kGlyph);
    c.FillCircle(210, 236, 30, kAccentDark);
    c.FillCircle(210, 236, 26, kAccent);
    c.FillCircle(210, 236, 11, kShellLight);
    c.FillCircle(210, 236, 8, kAccent);
    c.FillRect(207, 220, 213, 236, kShellLight);
    // The maker's stripe and the air outlet at the foot.
    c.Line(50, 292, 272, 292, 4, kAccent);
    c.FillRoundRect(132, 306, 192, 322, 6, kGlyph);
    return c;
}

// Joins the chain, as the module's own, while the module is loaded.
const modkit::PagePictureTable g_pictures("FinchPages", HERON_MODULE_NAME, Page_MainView::IDB_DEVICE_PICTURE, Picture(),
                                          {});

}  // namespace
}  // namespace finch
