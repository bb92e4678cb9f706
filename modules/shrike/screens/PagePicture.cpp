// The device's picture on its page, drawn when the module loads: a small fixed-pressure device
// seen from the front, with its display and two keys, on magenta.

#include "common/resources/PictureCanvas.h"
#include "modules/shrike/screens/Page_MainView.h"
#include "platform/core/ResourceRegistration.h"

namespace shrike {
namespace {

using common::resources::kMagenta;
using common::resources::PictureCanvas;

PictureCanvas Picture() {
    PictureCanvas c(300, 240, kMagenta);
    // The hose outlet at the back.
    c.FillRoundRect(214, 10, 262, 50, 10, {150, 158, 166, 255});
    c.FillRect(226, 4, 250, 16, {120, 128, 136, 255});
    // The casing, its shadow and its shade.
    c.FillRoundRect(24, 42, 290, 236, 36, {150, 156, 166, 255});
    c.FillRoundRect(18, 36, 284, 230, 36, {178, 184, 192, 255});
    c.FillRoundRect(22, 40, 280, 226, 33, {238, 241, 245, 255});
    c.VerticalGradient(40, 46, 262, 70, {250, 251, 252, 255}, {238, 241, 245, 255});
    // The display and its bezel.
    c.FillRoundRect(84, 72, 218, 140, 8, {40, 46, 54, 255});
    c.FillRect(94, 82, 208, 130, {150, 176, 148, 255});
    // The ramp key and the on/off key.
    c.FillRoundRect(96, 164, 136, 194, 8, {120, 128, 140, 255});
    c.FillRoundRect(98, 166, 134, 192, 7, {214, 220, 228, 255});
    c.FillTriangle(106, 186, 126, 186, 126, 172, {80, 90, 104, 255});
    c.FillRoundRect(166, 164, 206, 194, 8, {30, 70, 130, 255});
    c.FillRoundRect(168, 166, 204, 192, 7, {56, 110, 190, 255});
    c.FillCircle(186, 179, 7, {240, 244, 250, 255});
    c.FillCircle(186, 179, 5, {56, 110, 190, 255});
    c.FillRect(184, 169, 188, 179, {240, 244, 250, 255});
    // The maker's stripe and the feet.
    c.Line(40, 210, 262, 210, 3, {56, 110, 190, 255});
    return c;
}

platform::ResourceTable& Fill(platform::ResourceTable& table) {
    table.AddData(platform::ResourceType::Bitmap, Page_MainView::IDB_DEVICE_PICTURE, Picture().ToPng());
    return table;
}

platform::ResourceTable& Table() {
    static platform::ResourceTable table("ShrikePages");
    return table;
}

// Joins the chain, as the module's own, while the module is loaded.
const platform::ResourceRegistration g_registration(Fill(Table()), {}, HERON_MODULE_NAME);

}  // namespace
}  // namespace shrike
