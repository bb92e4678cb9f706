#pragma once
// Inside the drawing layer: what a drawing-object handle holds.

#include <QFont>
#include <QImage>
#include <QRegion>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/ui/CGdiObject.h"
#include "platform/ui/GdiTypes.h"

class CDC;

namespace platform::ui::detail {

struct GdiHandle {
    enum class Kind { Pen, Brush, Font, Bitmap, Region };
    explicit GdiHandle(Kind k) : kind(k) {}
    virtual ~GdiHandle();
    GdiHandle(const GdiHandle&) = delete;
    GdiHandle& operator=(const GdiHandle&) = delete;

    Kind kind;
    // One reference for the owner (dropped by DeleteObject) and one per selection into a DC.
    std::atomic<int> refs{1};
    bool stock = false;
    CGdiObject* owner = nullptr;            // the wrapper that owns it
    std::unique_ptr<CGdiObject> temporary;  // FromHandle's wrapper when none owns it

    // The wrapper that stands for this handle.
    CGdiObject* Wrapper();
    static void Retain(GdiHandle* h);
    static void Release(GdiHandle* h);
};

struct PenHandle : GdiHandle {
    PenHandle() : GdiHandle(Kind::Pen) {}
    int style = PS_SOLID;  // PS_STYLE_MASK part
    int type = PS_COSMETIC;
    int endCap = PS_ENDCAP_ROUND;
    int join = PS_JOIN_ROUND;
    int width = 1;
    COLORREF color = 0;
    std::vector<DWORD> userStyle;
    bool IsNull() const { return style == PS_NULL; }
    // One pixel wide, drawn with the dash patterns in pixels.
    bool IsThin() const { return type == PS_COSMETIC || width <= 1; }
};

struct BrushHandle : GdiHandle {
    BrushHandle() : GdiHandle(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    QImage pattern;  // BS_PATTERN / BS_DIBPATTERN
    bool IsNull() const { return style == BS_NULL; }
};

struct FontHandle : GdiHandle {
    FontHandle() : GdiHandle(Kind::Font) {}
    LOGFONT log{};
    QFont font;
};

struct BitmapHandle : GdiHandle {
    BitmapHandle() : GdiHandle(Kind::Bitmap) {}
    QImage image;  // RGB32 for monochrome bitmaps (black or white pixels only), else ARGB32_Premultiplied
    bool mono = false;
    SIZE dimension{0, 0};
    CDC* selectedIn = nullptr;
};

struct RgnHandle : GdiHandle {
    RgnHandle() : GdiHandle(Kind::Region) {}
    QRegion region;
};

// Region type of a QRegion: NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionKind(const QRegion& r);
// The Qt colour of a COLORREF.
QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);
// A stock object by index (never freed).
GdiHandle* Stock(int index);
BrushHandle* SysColorBrush(int index);
// A fresh handle owned by `wrapper` (which must not hold one).
void Adopt(CGdiObject& wrapper, GdiHandle* handle);

}  // namespace platform::ui::detail
