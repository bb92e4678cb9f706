// The pictures of the bilevel device screen's pages, drawn when the module loads: the device's
// photograph (a Maple seen from the front: a wide casing with its carrying handle and the water
// chamber at its left, the display window left for the page to fill) and the display's icons
// (the kit's). The pages' button face is the kit's.

#include "modules/petrel/screens/PagePictures.h"

#include "common/resources/PictureCanvas.h"
#include "modules/kit/pages/PagePictureTable.h"
#include "modules/petrel/screens/PageResourceIds.h"

namespace petrel::pages {
namespace {

using common::resources::kMagenta;
using common::resources::PictureCanvas;
using modkit::DisplayIcon;

PictureCanvas Photograph() {
    PictureCanvas c(379, 321, kMagenta);
    // The carrying handle above the casing.
    c.FillRoundRect(132, 22, 248, 70, 18, {112, 122, 136, 255});
    c.FillRoundRect(146, 34, 234, 70, 10, kMagenta);
    // The casing, with its shadow and a soft top-to-bottom shade.
    c.FillRoundRect(20, 62, 370, 316, 36, {140, 148, 160, 255});
    c.FillShadedRoundRect(12, 54, 362, 308, 36, 2, {170, 178, 190, 255}, {246, 249, 252, 255}, {206, 214, 224, 255});
    // The water chamber at the left, its level line and its lid.
    c.FillRoundRect(26, 118, 92, 290, 12, {120, 150, 180, 255});
    c.FillRoundRect(30, 122, 88, 286, 10, {176, 206, 230, 255});
    c.FillRoundRect(30, 200, 88, 286, 10, {120, 170, 214, 255});
    c.FillRect(30, 200, 88, 206, {120, 170, 214, 255});
    c.FillRoundRect(24, 108, 94, 124, 6, {96, 106, 120, 255});
    // The air outlet at the right.
    c.FillCircle(326, 150, 20, {110, 118, 130, 255});
    c.FillCircle(326, 150, 13, {60, 66, 76, 255});
    // The front panel and the display's bezel.
    c.FillRoundRect(104, 104, 276, 298, 22, {188, 196, 208, 255});
    c.FillRoundRect(106, 106, 274, 296, 20, {236, 240, 245, 255});
    c.FillRoundRect(136, 121, 243, 202, 8, {36, 42, 52, 255});
    c.FillRect(146, 131, 233, 192, {150, 176, 148, 255});
    // The two keys: settings (left) and on/off (right).
    c.FillRoundRect(140, 230, 178, 259, 8, {116, 124, 138, 255});
    c.FillRoundRect(142, 232, 176, 257, 7, {212, 218, 228, 255});
    for (int k = 0; k < 3; ++k) c.FillRect(150, 238 + 5 * k, 168, 240 + 5 * k, {78, 88, 102, 255});
    c.FillRoundRect(198, 230, 236, 259, 8, {24, 96, 90, 255});
    c.FillRoundRect(200, 232, 234, 257, 7, {40, 140, 128, 255});
    c.FillCircle(217, 245, 7, {238, 246, 244, 255});
    c.FillCircle(217, 245, 5, {40, 140, 128, 255});
    c.FillRect(215, 235, 219, 245, {238, 246, 244, 255});
    // The maker's stripe along the bottom of the casing, and the feet.
    c.Line(40, 292, 340, 292, 3, {40, 140, 128, 255});
    c.FillRoundRect(40, 306, 86, 318, 4, {86, 92, 100, 255});
    c.FillRoundRect(292, 306, 338, 318, 4, {86, 92, 100, 255});
    return c;
}

}  // namespace

const platform::ResourceModule& PagePictures() {
    static const modkit::PagePictureTable table("PetrelPages", HERON_MODULE_NAME, IDB_DEVICE_PHOTO, Photograph(),
                                                {{IDB_LCD_RAMP, DisplayIcon::Triangle},
                                                 {IDB_LCD_LOWER_BLOCK, DisplayIcon::LowerBlock},
                                                 {IDB_LCD_UPPER_BLOCK, DisplayIcon::UpperBlock},
                                                 {IDB_LCD_BOTH_BLOCKS, DisplayIcon::BothBlocks}});
    return table.Module();
}

// Drawn when the module loads; the table joins the chain, as the module's own, while the module
// is loaded.
[[maybe_unused]] static const platform::ResourceModule& g_pictures = PagePictures();

}  // namespace petrel::pages
