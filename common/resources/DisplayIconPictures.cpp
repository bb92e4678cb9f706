// The small icons that the device pages draw on their devices' emulated displays (grey on
// magenta, 8 x 10), shared by the modules.

#include "common/base/CommonLibrary.h"
#include "common/resources/CommonResourceIds.h"
#include "common/resources/PictureCanvas.h"

namespace common::resources {
namespace {

struct PicturesAtLoad {
    PicturesAtLoad() {
        constexpr Rgba grey{96, 96, 96, 255};
        PictureCanvas c(8, 10, kMagenta);
        // An up arrow over a down arrow.
        c.FillTriangle(4, 0, 0.5, 4, 7.5, 4, grey);
        c.FillTriangle(4, 10, 0.5, 6, 7.5, 6, grey);
        CommonResources().AddData(platform::ResourceType::Bitmap, res::IDB_DISPLAY_UP_DOWN, c.ToPng());
    }
};

const PicturesAtLoad g_pictures;

}  // namespace
}  // namespace common::resources
