// The pictures of the program's confirmation boxes (the document's and the frame's), drawn when
// the library loads, 64 x 64 on magenta where the box's pale teal is to show. Shapes are smoothed
// against that teal, which then becomes the magenta key, so their edges show no magenta fringe.

#include <cmath>

#include "common/base/CommonLibrary.h"
#include "common/resources/CommonResourceIds.h"
#include "common/resources/PictureCanvas.h"

namespace common::resources {
namespace {

constexpr int kSize = 64;
constexpr Rgba kBoxTeal{191, 215, 219, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kNavy{30, 60, 120, 255};
constexpr Rgba kBlue{40, 90, 170, 255};
constexpr Rgba kRed{200, 30, 30, 255};
constexpr Rgba kDarkRed{130, 10, 10, 255};
constexpr Rgba kGold{225, 180, 60, 255};
constexpr Rgba kFolder{235, 180, 70, 255};
constexpr Rgba kFolderEdge{170, 110, 20, 255};
constexpr Rgba kGrey{150, 160, 170, 255};

void KeyOut(PictureCanvas& c) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba p = c.At(x, y);
            if (p.r == kBoxTeal.r && p.g == kBoxTeal.g && p.b == kBoxTeal.b) c.Set(x, y, kMagenta);
        }
}

void Cross(PictureCanvas& c, double inset) {
    c.Line(inset, inset, kSize - inset, kSize - inset, 6, kRed);
    c.Line(kSize - inset, inset, inset, kSize - inset, 6, kRed);
}

// A floppy disk: its case, the label and the metal shutter.
void Disk(PictureCanvas& c, int left, int top, int size) {
    c.FillRoundRect(left, top, left + size, top + size, 3, kNavy);
    c.FillRect(left + size / 5, top + size / 2, left + size - size / 5, top + size - 2, kWhite);
    c.FillRect(left + size / 4, top, left + size - size / 4, top + size / 3, kGrey);
    c.FillRect(left + size / 2, top + 3, left + size / 2 + size / 8, top + size / 3 - 3, kNavy);
}

// A memory card: a rounded card with its gold contacts.
void Card(PictureCanvas& c) {
    c.FillRoundRect(6, 14, 58, 50, 5, kBlue);
    c.FillRoundRect(13, 24, 27, 38, 2, kGold);
    c.FillRect(13, 30, 27, 32, {170, 130, 40, 255});
    c.FillRect(19, 24, 21, 38, {170, 130, 40, 255});
}

PictureCanvas DeviceNotManaged() {
    PictureCanvas c(kSize, kSize, kBoxTeal);
    c.FillRoundRect(4, 14, 60, 54, 8, kNavy);                  // the device's case
    c.FillRoundRect(10, 20, 40, 36, 3, {150, 200, 150, 255});  // its display
    c.FillCircle(50, 28, 4, kWhite);                           // its knob
    c.FillCircle(46, 44, 13, kDarkRed);                        // a question on a red disc
    c.FillCircle(46, 44, 11, kRed);
    for (int i = 0; i <= 30; ++i) {
        const double a = 3.14159 * (1.0 + 1.25 * i / 30.0);
        c.FillCircle(46 + 4.5 * std::cos(a), 40 + 4.5 * std::sin(a), 1.5, kWhite);
    }
    c.Line(47, 44, 46, 47, 2.6, kWhite);
    c.FillCircle(46, 51, 1.7, kWhite);
    KeyOut(c);
    return c;
}

PictureCanvas CardEmpty() {
    PictureCanvas c(kSize, kSize, kBoxTeal);
    Card(c);
    // An empty tray of data: three pale lines where the data would be.
    for (int y : {26, 33, 40}) c.FillRect(33, y, 52, y + 3, {150, 180, 220, 255});
    KeyOut(c);
    return c;
}

PictureCanvas CardInvalid() {
    PictureCanvas c(kSize, kSize, kBoxTeal);
    Card(c);
    for (int y : {26, 33, 40}) c.FillRect(33, y, 52, y + 3, kWhite);
    Cross(c, 12);
    KeyOut(c);
    return c;
}

// The red no-entry sign.
PictureCanvas ErrorSign() {
    PictureCanvas c(kSize, kSize, kBoxTeal);
    c.FillCircle(32, 32, 29, kDarkRed);
    c.FillCircle(32, 32, 27, kRed);
    c.FillRoundRect(12, 27, 52, 37, 2, kWhite);
    KeyOut(c);
    return c;
}

PictureCanvas NotSaved() {
    PictureCanvas c(kSize, kSize, kBoxTeal);
    Disk(c, 10, 10, 44);
    Cross(c, 8);
    KeyOut(c);
    return c;
}

// A folder with a disk in front of it.
PictureCanvas Save() {
    PictureCanvas c(kSize, kSize, kBoxTeal);
    c.FillRoundRect(4, 10, 28, 20, 3, kFolderEdge);  // the folder's tab
    c.FillRoundRect(4, 14, 60, 52, 4, kFolderEdge);
    c.FillRoundRect(6, 18, 58, 50, 3, kFolder);
    Disk(c, 30, 28, 30);
    KeyOut(c);
    return c;
}

struct PicturesAtLoad {
    PicturesAtLoad() {
        const auto add = [](UINT id, const PictureCanvas& canvas) {
            CommonResources().AddData(platform::ResourceType::Bitmap, id, canvas.ToPng());
        };
        add(res::IDB_DEVICE_NOT_MANAGED, DeviceNotManaged());
        add(res::IDB_CARD_EMPTY, CardEmpty());
        add(res::IDB_CARD_INVALID, CardInvalid());
        add(res::IDB_ERROR, ErrorSign());
        add(res::IDB_NOT_SAVED, NotSaved());
        add(res::IDB_SAVE, Save());
    }
};

const PicturesAtLoad g_pictures;

}  // namespace
}  // namespace common::resources
