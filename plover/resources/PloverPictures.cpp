// The library's own pictures, drawn when the library loads and added to its resource module
// before anything looks them up.

#include "common/resources/PictureCanvas.h"
#include "plover/dialogs/ValueDialogIds.h"
#include "plover/resources/PloverLibrary.h"

namespace {

using common::resources::PictureCanvas;
using common::resources::Rgba;

// A red warning sign: a triangle with an exclamation mark, on transparency.
PictureCanvas WarningSign() {
    PictureCanvas c(32, 32, common::resources::kClear);
    c.FillTriangle(16, 1, 31, 29, 1, 29, Rgba{150, 20, 20, 255});
    c.FillTriangle(16, 5, 28, 27, 4, 27, Rgba{225, 45, 35, 255});
    c.FillRoundRect(14, 11, 18, 21, 1, Rgba{255, 255, 255, 255});
    c.FillCircle(16, 24, 1.8, Rgba{255, 255, 255, 255});
    return c;
}

struct PicturesAtLoad {
    PicturesAtLoad() {
        plover::PloverResources().AddData(platform::ResourceType::Icon, plover::dialogs::IDI_PLOVER_WARNING,
                                          WarningSign().ToPng());
    }
};

const PicturesAtLoad g_pictures;

}  // namespace
