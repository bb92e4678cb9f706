// The pictures of the device view's pages, drawn when the module loads: the device's photograph
// (a Cedar seen from the front, its display window left for the page to fill), the display's
// icons (grey on magenta, 8 x 10) and the pages' framed button face.

#include "modules/gannet/screens/PagePictures.h"

#include "common/resources/PictureCanvas.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "platform/core/ResourceRegistration.h"

namespace gannet::pages {
namespace {

using common::resources::kMagenta;
using common::resources::PictureCanvas;
using common::resources::Rgba;
using platform::ResourceType;

constexpr Rgba kIconGrey{96, 96, 96, 255};

PictureCanvas Photograph() {
    PictureCanvas c(379, 321, kMagenta);
    // The air outlet behind the casing.
    c.FillRoundRect(282, 14, 334, 62, 10, {150, 158, 166, 255});
    c.FillRoundRect(290, 6, 326, 30, 8, {190, 196, 204, 255});
    c.FillRect(296, 10, 320, 14, {120, 128, 136, 255});
    // The casing, with its shadow and a soft top-to-bottom shade.
    c.FillRoundRect(26, 48, 364, 316, 44, {150, 156, 166, 255});
    c.FillRoundRect(20, 40, 358, 308, 44, {176, 182, 190, 255});
    PictureCanvas shade(334, 264, kMagenta);
    shade.VerticalGradient(0, 0, 334, 264, {250, 251, 252, 255}, {214, 219, 225, 255});
    shade.ClipRoundRect(0, 0, 334, 264, 42, kMagenta);
    for (int y = 0; y < 264; ++y)
        for (int x = 0; x < 334; ++x)
            if (shade.At(x, y).g != 0) c.Set(x + 22, y + 42, shade.At(x, y));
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

PictureCanvas Icon(void (*draw)(PictureCanvas&)) {
    PictureCanvas c(8, 10, kMagenta);
    draw(c);
    return c;
}

void Staircase(PictureCanvas& c) {
    for (int step = 0; step < 4; ++step) c.FillRect(step * 2, 8 - step * 2, step * 2 + 2, 10, kIconGrey);
}
void LowerBar(PictureCanvas& c) {
    c.FillRect(1, 6, 7, 9, kIconGrey);
}
void UpperBar(PictureCanvas& c) {
    c.FillRect(1, 1, 7, 4, kIconGrey);
}
void BothBars(PictureCanvas& c) {
    UpperBar(c);
    LowerBar(c);
}

enum class Face { Up, Down, Focus, Disabled };

PictureCanvas ButtonFace(Face face) {
    constexpr int w = 160;
    constexpr int h = 24;
    Rgba border{120, 138, 164, 255};
    Rgba top{255, 255, 255, 255};
    Rgba bottom{206, 217, 232, 255};
    if (face == Face::Down) {
        border = {40, 70, 120, 255};
        top = {178, 200, 230, 255};
        bottom = {138, 166, 210, 255};
    } else if (face == Face::Focus) {
        border = {232, 140, 40, 255};
    } else if (face == Face::Disabled) {
        border = {170, 172, 176, 255};
        top = {236, 236, 236, 255};
        bottom = {214, 214, 214, 255};
    }
    PictureCanvas c(w, h, kMagenta);
    c.FillButtonFace(6, border, top, bottom);
    return c;
}

platform::ResourceTable& Fill(platform::ResourceTable& table) {
    const auto add = [&table](UINT id, const PictureCanvas& canvas) {
        table.AddData(ResourceType::Bitmap, id, canvas.ToPng());
    };
    add(IDB_DEVICE_PHOTO, Photograph());
    add(IDB_LCD_STAIRCASE, Icon(Staircase));
    add(IDB_LCD_LOWER_BAR, Icon(LowerBar));
    add(IDB_LCD_UPPER_BAR, Icon(UpperBar));
    add(IDB_LCD_BOTH_BARS, Icon(BothBars));
    add(IDB_PAGE_BUTTON_UP, ButtonFace(Face::Up));
    add(IDB_PAGE_BUTTON_DOWN, ButtonFace(Face::Down));
    add(IDB_PAGE_BUTTON_FOCUS, ButtonFace(Face::Focus));
    add(IDB_PAGE_BUTTON_DISABLED, ButtonFace(Face::Disabled));
    return table;
}

platform::ResourceTable& Table() {
    static platform::ResourceTable table("GannetPages");
    return table;
}

// Joins the chain, as the module's own, while the module is loaded.
const platform::ResourceRegistration g_registration(Fill(Table()), {}, HERON_MODULE_NAME);

}  // namespace

const platform::ResourceModule& PagePictures() {
    return Table();
}

}  // namespace gannet::pages
