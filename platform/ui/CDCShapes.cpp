/*
 * Draws lines, outlined and filled figures, frames, edges, regions, single pixels and gradients
 * through the context's implementation object. Figures with an interior are filled with the brush
 * first and outlined with the pen second, so that the outline stays on top. Lines share the
 * current position kept in the context's state, which MoveTo, LineTo and PolylineTo update.
 * FillSolidRect changes the background colour as a side effect, and the 3D helpers built on it
 * inherit that. Coordinates arrive with excluded right and bottom edges, while Qt's outlines
 * include theirs, hence the many subtractions of one.
 */
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/ui/CDC.h"
#include "platform/ui/detail/DcImpl.h"

using platform::ui::detail::BrushHandle;
using platform::ui::detail::Normalized;
using platform::ui::detail::PenHandle;
using platform::ui::detail::RgnHandle;
using platform::ui::detail::ToQColor;

// ---------------------------------------------------------------------------------------------
// Lines and shapes

CPoint CDC::MoveTo(int x, int y) {
    const QPoint old = std::exchange(m_impl->state.pos, QPoint(x, y));
    return CPoint(old.x(), old.y());
}

// The end point becomes the new position, so a following LineTo starts on the pixel this one left
// out: from (0,0) to (5,0) covers x 0 to 4, and the next line begins at 5.
BOOL CDC::LineTo(int x, int y) {
    m_impl->Stroke({m_impl->state.pos, QPoint(x, y)}, false);
    m_impl->state.pos = QPoint(x, y);
    return TRUE;
}

CPoint CDC::GetCurrentPosition() const {
    return CPoint(m_impl->state.pos.x(), m_impl->state.pos.y());
}

// Neither reads nor moves the current position, unlike PolylineTo.
BOOL CDC::Polyline(const POINT* points, int count) {
    if (!points || count < 2) return FALSE;
    std::vector<QPoint> pts;
    for (int i = 0; i < count; ++i) pts.emplace_back(points[i].x, points[i].y);
    m_impl->Stroke(pts, false);
    return TRUE;
}

// One point is enough here, because the current position serves as the first vertex; the last
// point becomes the new position.
BOOL CDC::PolylineTo(const POINT* points, int count) {
    if (!points || count < 1) return FALSE;
    std::vector<QPoint> pts{m_impl->state.pos};
    for (int i = 0; i < count; ++i) pts.emplace_back(points[i].x, points[i].y);
    m_impl->Stroke(pts, false);
    m_impl->state.pos = pts.back();
    return TRUE;
}

// Draws separate polylines in one stroke call. `points` must hold as many entries as the sizes add
// up to: sizes {2, 3} read five points, the second line starting at index 2.
BOOL CDC::PolyPolyline(const POINT* points, const DWORD* sizes, int count) {
    if (!points || !sizes || count < 1) return FALSE;
    // Kept by the context for their capacity: a waveform hands thousands of lines each time.
    std::vector<std::size_t>& groups = m_impl->m_strokeGroups;
    std::vector<QPoint>& pts = m_impl->m_strokePoints;
    groups.resize(static_cast<std::size_t>(count));
    std::size_t total = 0;
    bool lines = true;
    for (int g = 0; g < count; ++g) {
        // The sizes are checked in full before drawing starts, so a group that is too short leaves
        // the target unchanged.
        if (sizes[g] < 2) return FALSE;
        groups[static_cast<std::size_t>(g)] = sizes[g];
        total += sizes[g];
        lines = lines && sizes[g] == 2;
    }
    // When the groups are all single segments, the direct route can take the caller's array
    // without copying it. If it declines by returning false, the general route below draws the
    // same lines.
    if (lines && m_impl->StrokeLinesDirect(points, static_cast<std::size_t>(count))) return TRUE;
    pts.clear();
    pts.reserve(total);
    for (std::size_t i = 0; i < total; ++i) pts.emplace_back(points[i].x, points[i].y);
    m_impl->Stroke(pts, groups.data(), groups.size(), false);
    return TRUE;
}

// Two points are accepted. The stroke is closed, so the caller need not repeat the first point at
// the end.
BOOL CDC::Polygon(const POINT* points, int count) {
    if (!points || count < 2) return FALSE;
    QPolygon poly;
    std::vector<QPoint> pts;
    for (int i = 0; i < count; ++i) {
        poly << QPoint(points[i].x, points[i].y);
        pts.emplace_back(points[i].x, points[i].y);
    }
    // The rule matters where the outline crosses itself: the centre of a five-pointed star drawn
    // in one go is filled with WINDING and left empty otherwise.
    const Qt::FillRule rule = m_impl->state.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    m_impl->FillShape([&](QPainter* p) { p->drawPolygon(poly, rule); });
    m_impl->Stroke(pts, true);
    return TRUE;
}

// Sorts the corners, then picks one of three ways to divide the area between brush and pen: no
// pen, a thin pen or a wide one.
BOOL CDC::Rectangle(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const PenHandle* pen = m_impl->Pen();
    if (!pen || pen->IsNull()) {
        // Without a pen the figure is one pixel smaller, as on the platform.
        m_impl->FillRectShape(QRect(l, t, r - l - 1, b - t - 1));
        return TRUE;
    }
    if (pen->IsThin()) {
        // Fill and outline do not overlap: for (0,0,10,8) the brush gets 8 x 6 pixels from (1,1),
        // and the pen gets the ring through (0,0) and (9,7).
        m_impl->FillRectShape(QRect(l + 1, t + 1, r - l - 2, b - t - 2));
        if (r - l >= 1 && b - t >= 1) m_impl->Stroke({{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}}, true);
        return TRUE;
    }
    // For PS_INSIDEFRAME the corners move in by half the pen width, which keeps the wide line
    // inside the rectangle. With width 4 on (0,0,10,10) they run from 2 to 7.
    const int inset = pen->style == PS_INSIDEFRAME ? pen->width / 2 : 0;
    m_impl->FillRectShape(QRect(l, t, r - l, b - t));
    m_impl->Stroke({{l + inset, t + inset},
                    {r - 1 - inset, t + inset},
                    {r - 1 - inset, b - 1 - inset},
                    {l + inset, b - 1 - inset}},
                   true);
    return TRUE;
}

BOOL CDC::Rectangle(LPCRECT r) {
    return Rectangle(r->left, r->top, r->right, r->bottom);
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int w, int h) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // One less than the width, because Qt's one-pixel outline also covers the far edge: for l = 0
    // and r = 10 it ends on pixel 9, leaving the excluded edge free.
    const QRectF box(l, t, r - l - 1, b - t - 1);
    // `w` and `h` are the full axes of the corner ellipse, while Qt expects radii, hence the
    // halves.
    m_impl->FillShape([&](QPainter* p) { p->drawRoundedRect(box, w / 2.0, h / 2.0); });
    const PenHandle* pen = m_impl->Pen();
    if (pen && !pen->IsNull()) {
        QPainter* p = m_impl->P();
        if (!p) return FALSE;
        QColor colour = ToQColor(pen->color);
        // A false result skips the outline but still counts as success, as the fill is already
        // done.
        if (!m_impl->SetRop(p, m_impl->state.rop2, colour)) return TRUE;
        QPen qp(colour, pen->IsThin() ? 0 : pen->width);
        if (pen->IsThin()) qp.setCosmetic(true);
        p->setPen(qp);
        // The interior was filled above; without NoBrush, this second drawing could fill it again
        // over the first.
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(box, w / 2.0, h / 2.0);
        m_impl->Drew();
    }
    return TRUE;
}

BOOL CDC::RoundRect(LPCRECT r, POINT e) {
    return RoundRect(r->left, r->top, r->right, r->bottom, e.x, e.y);
}

// Works like RoundRect: a box one pixel short of the excluded edges, the fill first, then the
// outline without a brush.
BOOL CDC::Ellipse(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const QRect box(l, t, r - l - 1, b - t - 1);
    m_impl->FillShape([&](QPainter* p) { p->drawEllipse(box); });
    const PenHandle* pen = m_impl->Pen();
    if (pen && !pen->IsNull()) {
        QPainter* p = m_impl->P();
        if (!p) return FALSE;
        QColor colour = ToQColor(pen->color);
        if (!m_impl->SetRop(p, m_impl->state.rop2, colour)) return TRUE;
        p->setPen(QPen(colour, pen->IsThin() ? 0 : pen->width));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(box);
        m_impl->Drew();
    }
    return TRUE;
}

BOOL CDC::Ellipse(LPCRECT r) {
    return Ellipse(r->left, r->top, r->right, r->bottom);
}

namespace {
// The angle (degrees, counter-clockwise, y up) of a point seen from the box's centre.
double AngleOf(const QRectF& box, int x, int y) {
    // Screen y grows downwards, so the difference is negated. With the centre at (5,5), the point
    // (5,0) above it gives 90 degrees, (10,5) gives 0 and (5,10) gives -90.
    const QPointF c = box.center();
    return std::atan2(-(y - c.y()), x - c.x()) * 180.0 / std::numbers::pi;
}
}  // namespace

// Runs counter-clockwise from the direction of the first point to that of the second. The points
// need not lie on the ellipse, since just their angles from the centre count.
BOOL CDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    const QRectF box(std::min(l, r), std::min(t, b), std::abs(r - l) - 1, std::abs(b - t) - 1);
    const double a1 = AngleOf(box, x1, y1);
    double span = AngleOf(box, x2, y2) - a1;
    // Keeps the sweep counter-clockwise: from 90 to 0 degrees the difference is -90, which becomes
    // 270. Equal directions give 0 and so the full ellipse.
    if (span <= 0) span += 360;
    const PenHandle* pen = m_impl->Pen();
    if (!pen || pen->IsNull()) return TRUE;
    QPainter* p = m_impl->P();
    if (!p) return FALSE;
    QColor colour = ToQColor(pen->color);
    if (!m_impl->SetRop(p, m_impl->state.rop2, colour)) return TRUE;
    p->setPen(QPen(colour, pen->IsThin() ? 0 : pen->width));
    // Qt takes angles in sixteenths of a degree, so 90 degrees is passed as 1440.
    p->drawArc(box, static_cast<int>(a1 * 16), static_cast<int>(span * 16));
    m_impl->Drew();
    return TRUE;
}

BOOL CDC::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    const QRectF box(std::min(l, r), std::min(t, b), std::abs(r - l) - 1, std::abs(b - t) - 1);
    const double a1 = AngleOf(box, x1, y1);
    double span = AngleOf(box, x2, y2) - a1;
    if (span <= 0) span += 360;
    // The fill and the outline below use the same box and angles, so that their edges match.
    m_impl->FillShape([&](QPainter* p) { p->drawPie(box, static_cast<int>(a1 * 16), static_cast<int>(span * 16)); });
    const PenHandle* pen = m_impl->Pen();
    if (pen && !pen->IsNull()) {
        QPainter* p = m_impl->P();
        if (!p) return FALSE;
        QColor colour = ToQColor(pen->color);
        if (!m_impl->SetRop(p, m_impl->state.rop2, colour)) return TRUE;
        p->setPen(QPen(colour, pen->IsThin() ? 0 : pen->width));
        p->setBrush(Qt::NoBrush);
        p->drawPie(box, static_cast<int>(a1 * 16), static_cast<int>(span * 16));
        m_impl->Drew();
    }
    return TRUE;
}

// Uses the brush passed in and leaves the selected one alone; a missing rectangle or brush makes
// the call do nothing.
void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (!rect || !brush || !brush->m_hObject) return;
    m_impl->FillWithBrush(Normalized(rect->left, rect->top, rect->right, rect->bottom),
                          static_cast<BrushHandle*>(brush->m_hObject));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    if (!rect) return;
    // As the platform's: through the background colour, which keeps the new value.
    SetBkColor(color);
    m_impl->Fill(Normalized(rect->left, rect->top, rect->right, rect->bottom), ToQColor(color));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, color);
}

// Draws the frame with a brush instead of the pen, as four strips one pixel thick. QRect's right()
// and bottom() are the last included pixels, so the far strips stay inside the excluded edges.
void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    if (!rect || !brush || !brush->m_hObject) return;
    const QRect r = Normalized(rect->left, rect->top, rect->right, rect->bottom);
    if (r.isEmpty()) return;
    const auto* b = static_cast<BrushHandle*>(brush->m_hObject);
    m_impl->FillWithBrush(QRect(r.left(), r.top(), r.width(), 1), b);
    m_impl->FillWithBrush(QRect(r.left(), r.bottom(), r.width(), 1), b);
    m_impl->FillWithBrush(QRect(r.left(), r.top(), 1, r.height()), b);
    m_impl->FillWithBrush(QRect(r.right(), r.top(), 1, r.height()), b);
}

// Inverting the same rectangle a second time restores the pixels; the white passed along has no
// influence on the result.
void CDC::InvertRect(LPCRECT rect) {
    if (!rect) return;
    m_impl->Fill(Normalized(rect->left, rect->top, rect->right, rect->bottom), Qt::white,
                 QPainter::RasterOp_NotDestination);
}

// Clear mode sets colour and alpha to zero; painting a transparent colour in the usual blending
// mode would change nothing.
void CDC::ClearRect(LPCRECT rect) {
    if (!rect) return;
    m_impl->Fill(Normalized(rect->left, rect->top, rect->right, rect->bottom), Qt::transparent,
                 QPainter::CompositionMode_Clear);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// The top and left lines stop one pixel short, so the top right and bottom left corners take the
// second colour: with cx = 10 the top line covers x 0 to 8. Afterwards the background colour is
// `bottomRight`.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT rect) {
    if (!rect) return;
    const QRect r = Normalized(rect->left, rect->top, rect->right, rect->bottom);
    QPainter* p = m_impl->P();
    if (!p) return;
    std::vector<QPoint> dots;
    for (int x = r.left(); x <= r.right(); x += 2) dots.emplace_back(x, r.top()), dots.emplace_back(x, r.bottom());
    for (int y = r.top(); y <= r.bottom(); y += 2) dots.emplace_back(r.left(), y), dots.emplace_back(r.right(), y);
    // XOR with white inverts the dots, so drawing the same focus rectangle again removes it.
    // Callers have to pass identical coordinates both times.
    if (m_impl->RasterCapable()) p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->setPen(QPen(Qt::white, 0));
    p->drawPoints(dots.data(), static_cast<int>(dots.size()));
    m_impl->Drew();
}

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) {
    if (!rect) return FALSE;
    const bool raised = edge & (BDR_RAISEDOUTER | BDR_RAISEDINNER);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF tl = raised ? light : dark, br = raised ? dark : light;
    // FillSolidRect overwrites the background colour, so it is saved here and put back after the
    // last side.
    const COLORREF bk = GetBkColor();
    CRect r(rect);
    if (flags & BF_TOP) FillSolidRect(r.left, r.top, r.Width(), 1, tl);
    if (flags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height(), tl);
    // Bottom and right come after top and left, so where both sides are requested they own the
    // shared corners.
    if (flags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
    if (flags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
    SetBkColor(bk);
    return TRUE;
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
    if (!region || !region->m_hObject || !brush || !brush->m_hObject) return FALSE;
    // A QRegion iterates over rectangles that do not overlap, so no pixel is filled twice.
    for (const QRect& r : static_cast<RgnHandle*>(region->m_hObject)->region)
        m_impl->FillWithBrush(r, static_cast<BrushHandle*>(brush->m_hObject));
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height) {
    if (!region || !region->m_hObject || !brush || !brush->m_hObject) return FALSE;
    const QRegion& rgn = static_cast<RgnHandle*>(region->m_hObject)->region;
    // A point is inner if its neighbours `width` to either side and `height` above and below lie
    // in the region too. For a 10 x 10 region with width 2 and height 1, x 2 to 7 and y 1 to 8 are
    // inner, and the rest is the frame.
    const QRegion inner =
        rgn.translated(width, 0) & rgn.translated(-width, 0) & rgn.translated(0, height) & rgn.translated(0, -height);
    for (const QRect& r : rgn - inner) m_impl->FillWithBrush(r, static_cast<BrushHandle*>(brush->m_hObject));
    return TRUE;
}

// Fails when no brush is selected, through the null check in FillRgn.
BOOL CDC::PaintRgn(CRgn* region) {
    return FillRgn(region, GetCurrentBrush());
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    QPainter* p = m_impl->P();
    if (!p) return CLR_INVALID;
    // Source mode writes the colour directly, independent of the mode set with SetROP2.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
    m_impl->Drew();
    return color;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color) {
    return SetPixel(x, y, color) != CLR_INVALID;
}

COLORREF CDC::GetPixel(int x, int y) const {
    QImage* img = m_impl->TargetImage();
    if (!img) return CLR_INVALID;
    m_impl->Close();
    const QPoint d = QPoint(x, y) + m_impl->Offset();
    // Both tests use image coordinates, after the offset was added. A point outside the image or
    // the clip gives CLR_INVALID, which callers must tell apart from a colour.
    if (!img->rect().contains(d) || !m_impl->EffectiveClip().contains(d)) return CLR_INVALID;
    const QRgb px = img->pixel(d);
    return RGB(qRed(px), qGreen(px), qBlue(px));
}

// `mesh` holds pairs of indices into the vertex array, and an index outside it ends the call with
// FALSE. The colour changes along one axis, in strips one pixel thick.
BOOL CDC::GradientFill(TRIVERTEX* v, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
    if (!v || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) return FALSE;
    QPainter* p = m_impl->P();
    if (!p) return FALSE;
    p->setCompositionMode(QPainter::CompositionMode_Source);
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < meshCount; ++i) {
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
        const TRIVERTEX& a = v[rects[i].UpperLeft];
        const TRIVERTEX& b = v[rects[i].LowerRight];
        const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        const bool horizontal = mode == GRADIENT_FILL_RECT_H;
        const int steps = horizontal ? x1 - x0 : y1 - y0;
        // Left to right (top to bottom) from the first vertex's colour to the second's.
        const TRIVERTEX& from = (horizontal ? a.x <= b.x : a.y <= b.y) ? a : b;
        const TRIVERTEX& to = &from == &a ? b : a;
        for (int s = 0; s < steps; ++s) {
            const auto lerp = [&](COLOR16 c0, COLOR16 c1) {
                // Interpolates in 16 bits, then shifts down to a byte. From 0 to 0xFF00 over 4
                // steps this gives 0, 63, 127 and 191; the end colour itself falls on the excluded
                // edge. The long long keeps the product from overflowing on long gradients.
                return static_cast<int>((c0 + (static_cast<long long>(c1) - c0) * s / std::max(1, steps)) >> 8);
            };
            const QColor c(lerp(from.Red, to.Red), lerp(from.Green, to.Green), lerp(from.Blue, to.Blue));
            if (horizontal)
                p->fillRect(QRect(x0 + s, y0, 1, y1 - y0), c);
            else
                p->fillRect(QRect(x0, y0 + s, x1 - x0, 1), c);
        }
    }
    m_impl->Drew();
    return TRUE;
}

// A handle is a pointer to the context itself, so the call is simply forwarded; a null handle
// returns FALSE.
BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
    return dc ? dc->GradientFill(vertices, vertexCount, mesh, meshCount, mode) : FALSE;
}
