// Pictures of the smart list's navigation bar and of the practitioner list's delete icon, and
// the notes dialog's date icon, drawn when the library loads. The list copies its pictures
// unmasked onto its white bar, so they are drawn on white.

#include "common/base/CommonLibrary.h"
#include "common/controls/CSmartList2Ctrl.h"
#include "common/resources/PictureCanvas.h"
#include "common/resources/SmartControlResourceIds.h"

namespace common::resources {
namespace {

using platform::ResourceType;

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kFrame{197, 207, 219, 255};
constexpr Rgba kButton{232, 238, 246, 255};
constexpr Rgba kButtonHover{255, 255, 150, 255};
constexpr Rgba kArrow{60, 80, 170, 255};
constexpr Rgba kArrowHover{30, 30, 200, 255};

enum class Nav { First, Previous, Next, Last };

// A rounded key with one arrow head (previous, next) or an arrow head against a bar (first, last).
PictureCanvas NavigationPicture(Nav nav, bool hovered) {
    PictureCanvas c(32, 32, kWhite);
    c.FillRoundRect(2, 2, 30, 30, 6, kFrame);
    c.FillRoundRect(3, 3, 29, 29, 5, hovered ? kButtonHover : kButton);
    const Rgba arrow = hovered ? kArrowHover : kArrow;
    const bool left = nav == Nav::First || nav == Nav::Previous;
    const double tip = left ? 10 : 22;
    const double base = left ? 20 : 12;
    c.FillTriangle(tip, 16, base, 9, base, 23, arrow);
    if (nav == Nav::First) c.FillRect(8, 9, 10, 23, arrow);
    if (nav == Nav::Last) c.FillRect(22, 9, 24, 23, arrow);
    return c;
}

// A red cross in a disc: the row's file goes.
PictureCanvas DeletePicture(bool hovered) {
    PictureCanvas c(32, 32, kWhite);
    c.FillCircle(16, 16, 13, hovered ? Rgba{200, 30, 30, 255} : Rgba{170, 40, 40, 255});
    c.FillCircle(16, 16, 11.5, hovered ? Rgba{250, 90, 80, 255} : Rgba{220, 80, 70, 255});
    c.Line(11, 11, 21, 21, 3, kWhite);
    c.Line(21, 11, 11, 21, 3, kWhite);
    return c;
}

// A leaf of a tear-off calendar with a red band.
PictureCanvas DateIcon() {
    PictureCanvas c(16, 16, kClear);
    c.FillRect(1, 2, 15, 15, {90, 90, 90, 255});
    c.FillRect(2, 3, 14, 14, kWhite);
    c.FillRect(2, 3, 14, 6, {200, 40, 40, 255});
    for (int y = 8; y <= 12; y += 2)
        for (int x = 4; x <= 11; x += 3) c.FillRect(x, y, x + 2, y + 1, {60, 60, 60, 255});
    c.FillRect(4, 1, 5, 4, {60, 60, 60, 255});
    c.FillRect(11, 1, 12, 4, {60, 60, 60, 255});
    return c;
}

void Add(ResourceType type, UINT id, const PictureCanvas& canvas) {
    CommonResources().AddData(type, id, canvas.ToPng());
}

struct SmartControlPicturesAtLoad {
    SmartControlPicturesAtLoad() {
        using L = CSmartList2Ctrl;
        Add(ResourceType::Bitmap, L::IDB_NAV_FIRST, NavigationPicture(Nav::First, false));
        Add(ResourceType::Bitmap, L::IDB_NAV_PREVIOUS, NavigationPicture(Nav::Previous, false));
        Add(ResourceType::Bitmap, L::IDB_NAV_NEXT, NavigationPicture(Nav::Next, false));
        Add(ResourceType::Bitmap, L::IDB_NAV_LAST, NavigationPicture(Nav::Last, false));
        Add(ResourceType::Bitmap, L::IDB_NAV_FIRST_HOVER, NavigationPicture(Nav::First, true));
        Add(ResourceType::Bitmap, L::IDB_NAV_LAST_HOVER, NavigationPicture(Nav::Last, true));
        Add(ResourceType::Bitmap, L::IDB_NAV_PREVIOUS_HOVER, NavigationPicture(Nav::Previous, true));
        Add(ResourceType::Bitmap, L::IDB_NAV_NEXT_HOVER, NavigationPicture(Nav::Next, true));
        Add(ResourceType::Bitmap, res::IDB_ROW_DELETE, DeletePicture(false));
        Add(ResourceType::Bitmap, res::IDB_ROW_DELETE_HOVER, DeletePicture(true));
        Add(ResourceType::Icon, res::IDI_INSERT_DATE, DateIcon());
    }
};

const SmartControlPicturesAtLoad g_smartControlPictures;

}  // namespace
}  // namespace common::resources
