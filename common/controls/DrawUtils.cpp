#include "common/controls/DrawUtils.h"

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

void DrawHatchedRect(CDC* dc, const CColor& color, const CRect& rect, int penWidth) {
    if (dc == nullptr) return;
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
