#include "common/controls/DrawUtils.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "common/base/CommonLibrary.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/GdiTypes.h"

int CreateBitmapBrush(const unsigned int& id, CBrush& brush) {
    const std::vector<BYTE>* dib = GetGraphicsHINSTANCE()->FindData(platform::ResourceType::Bitmap, id);
    if (dib == nullptr || dib->empty()) return 0;
    CBrush made;
    // The library keeps some bitmaps as picture files rather than packed bitmaps: those are
    // decoded as bitmaps and made into the same pattern.
    if (!made.CreateDIBPatternBrush(dib->data(), DIB_RGB_COLORS)) {
        CBitmap picture;
        if (!picture.LoadBitmap(id, GetGraphicsHINSTANCE()) || !made.CreatePatternBrush(&picture)) return 0;
    }
    brush.DeleteObject();
    brush.Attach(made.Detach());
    return 1;
}

void DrawGradientRect(CDC* dc, const CColor& from, const CColor& to, const CRect& rect, int direction) {
    if (dc == nullptr) return;
    const auto channel = [](BYTE b) { return static_cast<COLOR16>(b << 8); };
    TRIVERTEX vertices[2] = {
        {rect.left, rect.top, channel(from.GetRedComponent()), channel(from.GetGreenComponent()),
         channel(from.GetBlueComponent()), 0},
        {rect.right, rect.bottom, channel(to.GetRedComponent()), channel(to.GetGreenComponent()),
         channel(to.GetBlueComponent()), 0},
    };
    GRADIENT_RECT mesh{0, 1};
    dc->GradientFill(vertices, 2, &mesh, 1, direction == 1 ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void DrawRect(CDC* dc, const CColor& color, const CRect& rect, int penWidth) {
    if (dc == nullptr) return;
    CPen pen(PS_SOLID, penWidth, color.GetCOLORREF());
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&rect);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void DrawHatchedRects(CDC* dc, const CColor& color, const std::vector<CRect>& rects) {
    if (dc == nullptr || rects.empty()) return;
    std::vector<POINT> points;
    std::vector<DWORD> sizes;
    // Drawn over, the outline's pixels take the lines' pixels there (the same colour): only a
    // raster operation that sees a pixel drawn twice needs them.
    const bool overOutline = dc->GetROP2() != R2_COPYPEN;
    for (const CRect& r : rects) {
        if (r.top > r.bottom) {
            DrawHatchedRect(dc, color, r, 1);
            continue;
        }
        // A rectangle given right to left is drawn as DrawHatchedRect draws it: outlined and
        // clipped as the box it spans, its lines placed from its left edge.
        const int left = std::min(r.left, r.right), right = std::max(r.left, r.right);
        if (right - left < 1 || r.bottom - r.top < 1) continue;
        const POINT outline[] = {
            {left, r.top}, {right - 1, r.top}, {right - 1, r.bottom - 1}, {left, r.bottom - 1}, {left, r.top}};
        points.insert(points.end(), std::begin(outline), std::end(outline));
        sizes.push_back(5);
        // The lines rise from (r.left - height + 3 + 6 k, bottom) up to r.right at the bottom: in
        // row y their pixels are the columns that add up with y to r.left + top + 3, modulo 6,
        // from r.left + top + 3 - y to r.right + bottom - y, inside the box.
        const int inset = overOutline ? 0 : 1;
        for (int y = r.top + 1; y < r.bottom - inset; ++y) {
            const int from = std::max(left + inset, r.left + r.top + 3 - y);
            const int to = std::min(right - 1 - inset, r.right + r.bottom - y);
            const int phase = (((r.left + r.top + 3 - y - from) % 6) + 6) % 6;
            for (int x = from + phase; x <= to; x += 6) {
                points.push_back(POINT{x, y});
                points.push_back(POINT{x + 1, y});
                sizes.push_back(2);
            }
        }
    }
    if (sizes.empty()) return;
    CPen pen(PS_SOLID, 1, color.GetCOLORREF());
    CPen* oldPen = dc->SelectObject(&pen);
    dc->PolyPolyline(points.data(), sizes.data(), static_cast<int>(sizes.size()));
    dc->SelectObject(oldPen);
}

void DrawHatchedRect(CDC* dc, const CColor& color, const CRect& rect, int penWidth) {
    if (dc == nullptr) return;
    if (penWidth == 1 && rect.left <= rect.right && rect.top <= rect.bottom) {
        DrawHatchedRects(dc, color, {rect});
        return;
    }
    const int w = rect.Width();
    const int h = rect.Height();
    // The saved state brings back the clip region as it was (none stays none), with the pen and
    // brush.
    const int saved = dc->SaveDC();
    CPen pen(PS_SOLID, penWidth, color.GetCOLORREF());
    dc->SelectObject(&pen);
    dc->SelectStockObject(NULL_BRUSH);
    dc->IntersectClipRect(&rect);
    dc->Rectangle(&rect);
    // Every second 3-pixel step, from the second on.
    for (int x = rect.left - h + 3; x <= rect.left + w; x += 6) {
        dc->MoveTo(x, rect.bottom);
        dc->LineTo(x + h, rect.top);
    }
    dc->RestoreDC(saved);
}
