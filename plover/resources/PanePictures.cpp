// The pictures of the overview pane's flow-report button (normal and pressed), drawn when the
// library loads and added to its resource module. Magenta shows the pane behind the button.

#include <cmath>

#include "common/resources/PictureCanvas.h"
#include "plover/panes/PaneResourceIds.h"
#include "plover/resources/PloverLibrary.h"

namespace {

using common::resources::PictureCanvas;
using common::resources::Rgba;

PictureCanvas FlowButton(bool pressed) {
    constexpr int kWidth = 48, kHeight = 25;
    PictureCanvas c(kWidth, kHeight, common::resources::kMagenta);
    const Rgba top = pressed ? Rgba{150, 172, 196, 255} : Rgba{246, 249, 251, 255};
    const Rgba bottom = pressed ? Rgba{190, 206, 222, 255} : Rgba{197, 207, 219, 255};
    c.VerticalGradient(0, 0, kWidth, kHeight, top, bottom);
    c.ClipRoundRect(0, 0, kWidth, kHeight, 5, common::resources::kMagenta);
    c.FrameRoundRect(0, 0, kWidth, kHeight, 5, Rgba{60, 84, 120, 255});
    // A breath curve: two periods of a sine across the face.
    const Rgba wave = pressed ? Rgba{255, 255, 255, 255} : Rgba{30, 80, 170, 255};
    const int dx = pressed ? 1 : 0;
    double px = 7, py = 12.5;
    for (int x = 8; x <= 40; ++x) {
        const double y = 12.5 - 6.5 * std::sin((x - 8) * 2 * M_PI / 16.0);
        c.Line(px + dx, py + dx, x + dx, y + dx, 1.6, wave);
        px = x;
        py = y;
    }
    return c;
}

struct PicturesAtLoad {
    PicturesAtLoad() {
        using platform::ResourceType;
        plover::PloverResources().AddData(ResourceType::Bitmap, plover::panes::IDB_WF_FLOW_REPORT,
                                          FlowButton(false).ToPng());
        plover::PloverResources().AddData(ResourceType::Bitmap, plover::panes::IDB_WF_FLOW_REPORT_DOWN,
                                          FlowButton(true).ToPng());
    }
};

const PicturesAtLoad g_pictures;

}  // namespace
