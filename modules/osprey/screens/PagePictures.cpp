// The pictures of the Osprey device screen's pages, drawn when the module loads: the device's
// front (a compact casing with the display window left for the page to fill, the settings and
// on/off keys under it and the model plate at the bottom left) and the display's icons (the
// kit's). The pages' button face is the kit's.

#include "modules/osprey/screens/PagePictures.h"

#include "common/resources/PictureCanvas.h"
#include "modules/kit/pages/PagePictureTable.h"
#include "modules/osprey/screens/PageResourceIds.h"

namespace osprey::pages {
namespace {

using common::resources::kMagenta;
using common::resources::PictureCanvas;
using modkit::DisplayIcon;

PictureCanvas Photograph() {
    PictureCanvas c(300, 320, kMagenta);
    // The casing with its shadow and a soft top-to-bottom shade.
    c.FillRoundRect(18, 28, 296, 318, 30, {132, 140, 152, 255});
    c.FillShadedRoundRect(10, 20, 288, 310, 30, 2, {164, 172, 184, 255}, {248, 250, 252, 255}, {204, 212, 222, 255});
    // The air outlet on top and the filter grille at the left.
    c.FillRoundRect(120, 34, 178, 66, 12, {104, 112, 124, 255});
    c.FillRoundRect(128, 42, 170, 60, 8, {58, 64, 74, 255});
    for (int k = 0; k < 6; ++k) c.FillRoundRect(34, 150 + 16 * k, 96, 158 + 16 * k, 4, {150, 158, 170, 255});
    // The front panel and the display's bezel.
    c.FillRoundRect(120, 140, 256, 298, 18, {186, 194, 206, 255});
    c.FillRoundRect(122, 142, 254, 296, 16, {236, 240, 245, 255});
    c.FillRoundRect(134, 155, 241, 232, 8, {36, 42, 52, 255});
    c.FillRect(142, 163, 233, 224, {150, 176, 148, 255});
    // The two keys: settings (left) and on/off (right).
    c.FillRoundRect(140, 269, 178, 293, 7, {116, 124, 138, 255});
    c.FillRoundRect(142, 271, 176, 291, 6, {212, 218, 228, 255});
    for (int k = 0; k < 3; ++k) c.FillRect(151, 275 + 4 * k, 167, 277 + 4 * k, {78, 88, 102, 255});
    c.FillRoundRect(198, 269, 236, 293, 7, {24, 70, 120, 255});
    c.FillRoundRect(200, 271, 234, 291, 6, {44, 108, 176, 255});
    c.FillCircle(217, 281, 6, {238, 244, 250, 255});
    c.FillCircle(217, 281, 4, {44, 108, 176, 255});
    c.FillRect(215, 274, 219, 281, {238, 244, 250, 255});
    // The model plate, the colour the page writes the model name on.
    c.FillRoundRect(38, 293, 214, 315, 5, {150, 156, 166, 255});
    c.FillRoundRect(40, 295, 212, 313, 4, {222, 223, 224, 255});
    return c;
}

}  // namespace

const platform::ResourceModule& PagePictures() {
    static const modkit::PagePictureTable table("OspreyPages", HERON_MODULE_NAME, IDB_DEVICE_PHOTO, Photograph(),
                                                {{IDB_LCD_RAMP, DisplayIcon::Triangle},
                                                 {IDB_LCD_SPARE, DisplayIcon::Staircase},
                                                 {IDB_LCD_LOWER_BLOCK, DisplayIcon::LowerBlock},
                                                 {IDB_LCD_UPPER_BLOCK, DisplayIcon::UpperBlock},
                                                 {IDB_LCD_BOTH_BLOCKS, DisplayIcon::BothBlocks}});
    return table.Module();
}

// Drawn when the module loads; the table joins the chain, as the module's own, while the module
// is loaded.
[[maybe_unused]] static const platform::ResourceModule& g_pictures = PagePictures();

}  // namespace osprey::pages
