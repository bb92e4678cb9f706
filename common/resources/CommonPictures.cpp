// The library's pictures, drawn when the library loads and added to its resource module before
// anything looks them up. Bitmaps keep magenta where the parent's background is to show; icons
// and cursors carry their own transparency.

#include <cmath>

#include "common/base/CommonLibrary.h"
#include "common/resources/CommonResourceIds.h"
#include "common/resources/PictureCanvas.h"

namespace common::resources {
namespace {

using platform::ResourceType;

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kPanel{228, 233, 235, 255};
constexpr Rgba kTeal{191, 215, 219, 255};
constexpr Rgba kNavy{30, 60, 120, 255};
constexpr Rgba kBlue{40, 90, 170, 255};

void Add(ResourceType type, UINT id, const PictureCanvas& canvas) {
    CommonResources().AddData(type, id, canvas.ToPng());
}

// The title bar of the titled views: a deep blue with a faint diagonal weave that tiles.
PictureCanvas TitleBarPattern() {
    PictureCanvas c(26, 26, {52, 86, 140, 255});
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x)
            if ((x + y) % 13 == 0) c.Set(x, y, {62, 98, 154, 255});
    return c;
}

// A small arrow-head in a disc, drawn on the navigation panel's fill colour.
PictureCanvas NavigationBullet() {
    PictureCanvas c(14, 14, kPanel);
    c.FillCircle(7, 7, 6, kBlue);
    c.FillTriangle(5, 3.5, 10.5, 7, 5, 10.5, kWhite);
    return c;
}

// Eight frames of a ring of dots, the bright dot stepping clockwise.
PictureCanvas ProgressFrame(int frame) {
    PictureCanvas c(32, 32, kClear);
    for (int i = 0; i < 8; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 4;
        const int age = (frame - i + 8) % 8;
        const BYTE level = static_cast<BYTE>(age == 0 ? 0 : 90 + age * 20);
        c.FillCircle(
            16 + 11 * std::cos(angle), 16 + 11 * std::sin(angle), age == 0 ? 3.6 : 3.0,
            {level, static_cast<BYTE>(age == 0 ? 110 : level), static_cast<BYTE>(age == 0 ? 210 : level), 255});
    }
    return c;
}

PictureCanvas WarningIcon() {
    PictureCanvas c(32, 32, kClear);
    c.FillTriangle(16, 1, 31, 29, 1, 29, {120, 80, 0, 255});
    c.FillTriangle(16, 4, 28.5, 27.5, 3.5, 27.5, {250, 200, 30, 255});
    c.FillRoundRect(14, 10, 18, 21, 1, {40, 30, 0, 255});
    c.FillCircle(16, 24, 2, {40, 30, 0, 255});
    return c;
}

PictureCanvas ConfirmIcon() {
    PictureCanvas c(32, 32, kClear);
    c.FillCircle(16, 16, 15, {20, 60, 140, 255});
    c.FillCircle(16, 16, 13.5, {60, 120, 210, 255});
    // A question mark: an open hook over a stem and a dot.
    for (int i = 0; i <= 40; ++i) {
        const double angle = M_PI * (1.0 + 1.25 * i / 40.0);
        c.FillCircle(16 + 5 * std::cos(angle), 12 + 5 * std::sin(angle), 1.7, kWhite);
    }
    c.Line(17.5, 16.5, 16, 19.5, 3.2, kWhite);
    c.FillCircle(16, 24.5, 2, kWhite);
    return c;
}

PictureCanvas SuccessIcon() {
    PictureCanvas c(32, 32, kClear);
    c.FillCircle(16, 16, 15, {20, 110, 40, 255});
    c.FillCircle(16, 16, 13.5, {60, 170, 80, 255});
    c.Line(9, 16.5, 14, 21.5, 3.4, kWhite);
    c.Line(14, 21.5, 23, 11, 3.4, kWhite);
    return c;
}

// A pointing hand: the index finger up, the others folded; pressed, the fingers sit lower.
PictureCanvas HandCursor(bool pressed) {
    PictureCanvas c(32, 32, kClear);
    const Rgba outline{0, 0, 0, 255};
    const int drop = pressed ? 3 : 0;
    c.FillRoundRect(4, 12 + drop, 21, 30, 4, outline);
    c.FillRoundRect(9, 0 + drop, 15, 20, 3, outline);
    c.FillRoundRect(5, 13 + drop, 20, 29, 3, kWhite);
    c.FillRoundRect(10, 1 + drop, 14, 19, 2, kWhite);
    for (int x : {13, 16}) c.FillRect(x + 1, 14 + drop, x + 2, 21 + drop, outline);
    return c;
}

// The product mark of the About box: a night-blue disc with a moon and a breathing wave.
PictureCanvas AboutLogo() {
    PictureCanvas c(96, 96, kMagenta);
    c.FillCircle(48, 48, 46, kNavy);
    c.FillCircle(40, 36, 18, {250, 230, 150, 255});
    c.FillCircle(48, 30, 16, kNavy);
    for (int x = 10; x < 86; ++x) {
        const double y = 66 + 8 * std::sin((x - 10) * M_PI / 19.0);
        c.FillCircle(x, y, 2.2, kTeal);
    }
    return c;
}

// The maker's mark: three stacked rounded bars.
PictureCanvas AboutMaker() {
    PictureCanvas c(64, 40, kMagenta);
    c.FillRoundRect(0, 2, 64, 12, 5, kNavy);
    c.FillRoundRect(8, 15, 64, 25, 5, kBlue);
    c.FillRoundRect(16, 28, 64, 38, 5, {110, 160, 200, 255});
    return c;
}

// The banner over the About box: a band shading from teal to blue with a rounded end.
PictureCanvas AboutBanner() {
    PictureCanvas c(240, 28, kMagenta);
    PictureCanvas band(240, 28, kMagenta);
    band.VerticalGradient(0, 0, 240, 28, {120, 170, 200, 255}, kNavy);
    band.ClipRoundRect(0, 0, 240, 28, 13, kMagenta);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 240; ++x) c.Set(x, y, band.At(x, y));
    return c;
}

// A new patient: a head and shoulders in the program's blues, with a green badge and a white plus
// at the lower right, on magenta.
PictureCanvas NewPatient() {
    PictureCanvas c(96, 96, kMagenta);
    c.FillCircle(42, 100, 38, kNavy);  // the shoulders, cut by the picture's lower edge
    c.FillCircle(42, 100, 35, kBlue);
    c.FillCircle(42, 32, 19, kNavy);
    c.FillCircle(42, 32, 16.5, {120, 170, 200, 255});
    c.FillCircle(72, 72, 17, {20, 100, 40, 255});
    c.FillCircle(72, 72, 15, {60, 170, 80, 255});
    c.FillRect(70, 62, 75, 83, kWhite);
    c.FillRect(62, 70, 83, 75, kWhite);
    return c;
}

struct PicturesAtLoad {
    PicturesAtLoad() {
        Add(ResourceType::Bitmap, res::IDB_TITLE_BAR, TitleBarPattern());
        Add(ResourceType::Bitmap, res::IDB_NAV_BULLET, NavigationBullet());
        Add(ResourceType::Bitmap, res::IDB_NEW_PATIENT, NewPatient());
        Add(ResourceType::Bitmap, res::IDB_ABOUT_LOGO, AboutLogo());
        Add(ResourceType::Bitmap, res::IDB_ABOUT_MAKER, AboutMaker());
        Add(ResourceType::Bitmap, res::IDB_ABOUT_BANNER, AboutBanner());
        for (UINT i = 0; i < res::IDI_PROGRESS_COUNT; ++i)
            Add(ResourceType::Icon, res::IDI_PROGRESS_FIRST + i, ProgressFrame(static_cast<int>(i)));
        Add(ResourceType::Icon, res::IDI_MSG_WARNING, WarningIcon());
        Add(ResourceType::Icon, res::IDI_MSG_CONFIRM, ConfirmIcon());
        Add(ResourceType::Icon, res::IDI_MSG_SUCCESS, SuccessIcon());
        Add(ResourceType::Cursor, res::IDC_CURSOR_HAND, HandCursor(false));
        Add(ResourceType::Cursor, res::IDC_CURSOR_HAND_DOWN, HandCursor(true));
    }
};

const PicturesAtLoad g_pictures;

}  // namespace
}  // namespace common::resources
