// The pictures of the device view's pages, drawn when the module loads: the device's photograph
// (a Cedar seen from the front, its display window left for the page to fill), the display's
// icons (the kit's); the pages' button face is the kit's too.

#include "modules/gannet/screens/PagePictures.h"

#include "common/resources/PictureCanvas.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "modules/kit/pages/PagePictureTable.h"

namespace gannet::pages {
namespace {

using common::resources::kMagenta;
using common::resources::PictureCanvas;
using modkit::DisplayIcon;

PictureCanvas Photograph() {
    PictureCanvas c(379, 321, kMagenta);
    // The air outlet behind the casing.
    c.FillRoundRect(282, 14, 334, 62, 10, {150, 158, 166, 255});
    c.FillRoundRect(290, 6, 326, 30, 8, {190, 196, 204, 255});
    c.FillRect(296, 10, 320, 14, {120, 128, 136, 255});
    // The casing, with its shadow and a soft top-to-bottom shade.
    c.FillRoundRect(26, 48, 364, 316, 44, {150, 156, 166, 255});
    c.FillShadedRoundRect(20, 40, 358, 308, 44, 2, {176, 182, 190, 255}, {250, 251, 252, 255}, {214, 219, 225, 255});
    // The front panel and the display's bezel.
    c.FillRoundRect(104, 104, 276, 298, 22, {196, 203, 212, 255});
    c.FillRoundRect(106, 106, 274, 296, 20, {238, 241, 245, 255});
    c.FillRoundRect(136, 121, 243, 202, 8, {40, 46, 54, 255});
    c.FillRect(146, 131, 233, 192, {150, 176, 148, 255});
    // The two keys: settings (left) and on/off (right).
    c.FillRoundRect(140, 230, 178, 259, 8, {120, 128, 140, 255});
    c.FillRoundRect(142, 232, 176, 257, 7, {214, 220, 228, 255});
    for (int k = 0; k < 3; ++k) c.FillRect(150, 238 + 5 * k, 168, 240 + 5 * k, {80, 90, 104, 255});
    c.FillRoundRect(198, 230, 236, 259, 8, {30, 70, 130, 255});
    c.FillRoundRect(200, 232, 234, 257, 7, {56, 110, 190, 255});
    c.FillCircle(217, 245, 7, {240, 244, 250, 255});
    c.FillCircle(217, 245, 5, {56, 110, 190, 255});
    c.FillRect(215, 235, 219, 245, {240, 244, 250, 255});
    // The maker's stripe along the bottom of the casing, and the feet.
    c.Line(44, 286, 336, 286, 3, {56, 110, 190, 255});
    c.FillRoundRect(54, 306, 96, 318, 4, {90, 96, 104, 255});
    c.FillRoundRect(284, 306, 326, 318, 4, {90, 96, 104, 255});
    return c;
}

}  // namespace

const platform::ResourceModule& PagePictures() {
    static const modkit::PagePictureTable table("GannetPages", HERON_MODULE_NAME, IDB_DEVICE_PHOTO, Photograph(),
                                                {{IDB_LCD_STAIRCASE, DisplayIcon::Staircase},
                                                 {IDB_LCD_LOWER_BAR, DisplayIcon::LowerBlock},
                                                 {IDB_LCD_UPPER_BAR, DisplayIcon::UpperBlock},
                                                 {IDB_LCD_BOTH_BARS, DisplayIcon::BothBlocks}});
    return table.Module();
}

// Drawn when the module loads; the table joins the chain, as the module's own, while the module
// is loaded.
[[maybe_unused]] static const platform::ResourceModule& g_pictures = PagePictures();

}  // namespace gannet::pages
