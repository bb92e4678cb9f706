// The pictures of the bilevel device screen's pages, drawn when the module loads: the device's
// front (a tall casing with the humidifier bay at its right, the display window left for the page
// to fill, the settings and on/off keys under it and the model plate at the bottom left) and the
// display's icons (the kit's; the up and down arrows are the Common library's). The pages' button
// face is the kit's.

#include "modules/bilevel/screens/PagePictures.h"

#include "common/resources/PictureCanvas.h"
#include "modules/bilevel/screens/PageResourceIds.h"
#include "modules/kit/pages/PagePictureTable.h"

namespace bilevel::pages {
namespace {

using common::resources::kMagenta;
using common::resources::PictureCanvas;
using common::resources::Rgba;

PictureCanvas Photograph() {
    PictureCanvas c(320, 330, kMagenta);
    const Rgba shadow{118, 126, 140, 255};
    const Rgba rim{150, 160, 174, 255};
    // The casing, its shadow and shade, and the humidifier bay with its water line.
    c.FillRoundRect(16, 24, 316, 328, 26, shadow);
    c.FillShadedRoundRect(8, 16, 306, 320, 26, 2, rim, {250, 251, 253, 255}, {198, 206, 218, 255});
    c.FillRoundRect(256, 60, 298, 292, 14, {108, 140, 176, 255});
    c.FillRoundRect(260, 64, 294, 288, 12, {184, 212, 236, 255});
    c.FillRoundRect(260, 190, 294, 288, 12, {132, 178, 222, 255});
    // The hose outlet on top.
    c.FillCircle(160, 44, 20, {90, 98, 112, 255});
    c.FillCircle(160, 44, 12, {46, 52, 62, 255});
    // Two vent slots at the left.
    for (int k = 0; k < 9; ++k) c.FillRect(28, 120 + 14 * k, 92, 126 + 14 * k, {164, 172, 186, 255});
    // The front panel and the display's bezel.
    c.FillShadedRoundRect(116, 132, 260, 302, 20, 2, rim, {238, 242, 247, 255}, {222, 228, 236, 255});
    c.FillRoundRect(132, 153, 243, 234, 10, {30, 36, 46, 255});
    c.FillRect(142, 163, 233, 224, {156, 184, 152, 255});
    // The two keys: settings (left) with its three bars, on/off (right) with its ring.
    c.FillRoundRect(139, 268, 179, 294, 8, {104, 112, 126, 255});
    c.FillRoundRect(142, 271, 176, 291, 6, {216, 222, 232, 255});
    for (int k = 0; k < 3; ++k) c.FillRect(150, 275 + 4 * k, 168, 277 + 4 * k, {70, 80, 96, 255});
    c.FillRoundRect(197, 268, 237, 294, 8, {120, 32, 40, 255});
    c.FillRoundRect(200, 271, 234, 291, 6, {186, 52, 60, 255});
    c.FillCircle(217, 281, 6, {246, 236, 236, 255});
    c.FillCircle(217, 281, 4, {186, 52, 60, 255});
    c.FillRect(215, 273, 219, 281, {246, 236, 236, 255});
    // The model plate, the colour the page writes the model name on.
    c.FillRoundRect(36, 294, 228, 316, 6, rim);
    c.FillRoundRect(38, 296, 226, 314, 5, {222, 223, 224, 255});
    return c;
}

}  // namespace

// Drawn the first time a page or the module's load asks; the table is in the chain, as the
// module's own, while the module is loaded.
const platform::ResourceModule& PagePictures() {
    static const modkit::PagePictureTable table(
        "BilevelPages", HERON_MODULE_NAME, IDB_DEVICE_PHOTO, Photograph(),
        modkit::PagePictureTable::RampAndBlocks(IDB_LCD_RAMP, IDB_LCD_LOWER_BLOCK, IDB_LCD_UPPER_BLOCK,
                                                IDB_LCD_BOTH_BLOCKS));
    return table.Module();
}

namespace {
[[maybe_unused]] const platform::ResourceModule& g_loaded = PagePictures();
}  // namespace

}  // namespace bilevel::pages
