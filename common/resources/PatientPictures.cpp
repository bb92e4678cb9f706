// The pictures of the patient-matching dialogs, drawn when the library loads, on magenta where
// the dialog's background is to show. Shapes are smoothed against the dialogs' teal, which then
// becomes the magenta key, so their edges show no magenta fringe.

#include "common/base/CommonLibrary.h"
#include "common/resources/CommonResourceIds.h"
#include "common/resources/PictureCanvas.h"

namespace common::resources {
namespace {

constexpr Rgba kNavy{30, 60, 120, 255};
constexpr Rgba kBlue{40, 90, 170, 255};
constexpr Rgba kOrange{230, 130, 30, 255};
constexpr Rgba kDialogTeal{191, 215, 219, 255};

void KeyOut(PictureCanvas& c, Rgba colour) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba p = c.At(x, y);
            if (p.r == colour.r && p.g == colour.g && p.b == colour.b) c.Set(x, y, kMagenta);
        }
}

void Person(PictureCanvas& c, int cx, Rgba colour) {
    c.FillCircle(cx, 30, 12, colour);
    c.FillRoundRect(cx - 18, 46, cx + 18, 88, 14, colour);
}

// Two patients, the data passing from one to the other and back.
PictureCanvas PatientExchange() {
    PictureCanvas c(120, 96, kDialogTeal);
    Person(c, 24, kNavy);
    Person(c, 96, kBlue);
    c.Line(46, 44, 68, 44, 4, kOrange);
    c.FillTriangle(66, 36, 76, 44, 66, 52, kOrange);
    c.Line(52, 64, 74, 64, 4, kOrange);
    c.FillTriangle(54, 56, 44, 64, 54, 72, kOrange);
    KeyOut(c, kDialogTeal);
    return c;
}

struct PicturesAtLoad {
    PicturesAtLoad() {
        CommonResources().AddData(platform::ResourceType::Bitmap, res::IDB_PATIENT_EXCHANGE, PatientExchange().ToPng());
    }
};

const PicturesAtLoad g_pictures;

}  // namespace
}  // namespace common::resources
