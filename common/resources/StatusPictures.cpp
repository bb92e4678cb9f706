// The stop button's icon of a card download and the two legends of the upper-airway status
// rows of the reports, drawn when the library loads. The legends are copied as they are onto
// the white legend band, so they are drawn on white; the icon is drawn over the button's face,
// so it is drawn on magenta.

#include "common/base/CommonLibrary.h"
#include "common/resources/CommonResourceIds.h"
#include "common/resources/PictureCanvas.h"

namespace common::resources {
namespace {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kWall{30, 60, 120, 255};
constexpr Rgba kAir{40, 140, 210, 255};
constexpr Rgba kClosed{200, 40, 40, 255};
constexpr Rgba kStopRed{196, 32, 32, 255};
constexpr Rgba kStopDark{128, 16, 16, 255};

// An open airway: two straight walls with the air passing between them.
PictureCanvas OpenAirway() {
    PictureCanvas c(22, 12, kWhite);
    c.Line(1, 1.5, 21, 1.5, 2, kWall);
    c.Line(1, 10.5, 21, 10.5, 2, kWall);
    c.Line(4, 6, 15, 6, 2, kAir);
    c.FillTriangle(14, 3, 19, 6, 14, 9, kAir);
    return c;
}

// A closed airway: the walls pinched together in the middle and the air stopped by a bar.
PictureCanvas ClosedAirway() {
    PictureCanvas c(22, 12, kWhite);
    c.Line(1, 1.5, 7, 1.5, 2, kWall);
    c.Line(7, 1.5, 10, 4.5, 2, kWall);
    c.Line(10, 4.5, 12, 4.5, 2, kWall);
    c.Line(12, 4.5, 15, 1.5, 2, kWall);
    c.Line(15, 1.5, 21, 1.5, 2, kWall);
    c.Line(1, 10.5, 7, 10.5, 2, kWall);
    c.Line(7, 10.5, 10, 7.5, 2, kWall);
    c.Line(10, 7.5, 12, 7.5, 2, kWall);
    c.Line(12, 7.5, 15, 10.5, 2, kWall);
    c.Line(15, 10.5, 21, 10.5, 2, kWall);
    c.Line(2, 6, 6, 6, 2, kAir);
    c.Line(18, 3.5, 18, 8.5, 2, kClosed);
    return c;
}

// Stop: a white square on a red disc with a darker rim, smoothed against the framed buttons'
// face, which then becomes the magenta key, so that no magenta fringe shows.
PictureCanvas StopIcon() {
    constexpr Rgba kFace{236, 240, 246, 255};
    PictureCanvas c(20, 20, kFace);
    c.FillCircle(10, 10, 9.5, kStopDark);
    c.FillCircle(10, 10, 8.2, kStopRed);
    c.FillRect(6, 6, 14, 14, kWhite);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba p = c.At(x, y);
            if (p.r == kFace.r && p.g == kFace.g && p.b == kFace.b) c.Set(x, y, kMagenta);
        }
    return c;
}

struct PicturesAtLoad {
    PicturesAtLoad() {
        using platform::ResourceType;
        CommonResources().AddData(ResourceType::Bitmap, res::IDB_UA_STATUS_LOW, OpenAirway().ToPng());
        CommonResources().AddData(ResourceType::Bitmap, res::IDB_UA_STATUS_HIGH, ClosedAirway().ToPng());
        CommonResources().AddData(ResourceType::Bitmap, res::IDB_STOP_ICON, StopIcon().ToPng());
    }
};

const PicturesAtLoad g_pictures;

}  // namespace
}  // namespace common::resources
