/*
 * Draws a live stream of four-byte samples as four curves, each in a fast zone and in a slow strip
 * that packs several samples into one pixel column. UpdateDisplay takes one buffer, turns it into
 * values and draws them straight to the window. OnSize places the zones, and OnPaint clears them
 * and sets the drawing positions back to the left. Past samples are not kept, so a repaint starts
 * the curves afresh instead of redrawing them.
 */
#include "modules/petrel/screens/Page_RealCurveView.h"

#include <algorithm>
#include <cmath>

#include "common/base/CommonLibrary.h"
#include "common/graphs/GraphResourceIds.h"
#include "modules/kit/pages/MainPageFrame.h"
#include "modules/kit/pages/PageCommands.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/PageResourceIds.h"
#include "platform/ui/CDC.h"
#include "platform/ui/MessageQueue.h"

namespace petrel {
namespace {

using namespace pages;
using namespace modkit::page_commands;

// The tables here share one curve order, which is also the byte order of a sample: frequency,
// pressure, flow, leak.
constexpr COLORREF kColours[Page_RealCurveView::kCurves] = {RGB(0, 0, 255), RGB(0, 0, 0), RGB(255, 0, 0),
                                                            RGB(255, 0, 255)};
constexpr UINT kLabels[Page_RealCurveView::kCurves] = {2632, 2424, 2503, 2500};
constexpr UINT kUnits[Page_RealCurveView::kCurves] = {2665, 2477, 2680, 2680};
// Each curve's fast zone and slow strip.
constexpr int kFastZone[Page_RealCurveView::kCurves] = {1, 1, 0, 0};
// Indexes into m_Zones, where 0 and 1 are the fast zones and 2 to 5 the strips.
constexpr int kStrip[Page_RealCurveView::kCurves] = {2, 3, 4, 5};
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSilver = RGB(192, 192, 192);

}  // namespace

// Maps low to 3 pixels above the bottom edge and high to 3 below the top, linearly between. In a
// zone from row 100 to 206 with the range 0 to 40, the value 20 falls on row 153. A value out of
// range gives a row beyond these margins, so the callers limit it themselves.
double Page_RealCurveView::Zone::Y(double value) const {
    const double bottom = rect.bottom - 3;
    const double top = rect.top + 3;
    if (high == low) return bottom;
    return bottom + (value - low) * (top - bottom) / (high - low);
}

// The third byte is signed around 100: 150 gives 90, 100 gives 0 and 50 gives -90. The second
// counts in fifths, so 60 gives 12, and the fourth turns 50 into 30.
std::array<double, Page_RealCurveView::kCurves> Page_RealCurveView::Values(const BYTE (&b)[4]) {
    return {static_cast<double>(b[0]), b[1] * 2 / 10.0, (b[2] - 100) * 3 / 100.0 * 60, b[3] / 100.0 * 60};
}

// The strips stand on top, zone 1 under them and zone 0 at the bottom. The width leaves 35 pixels
// at the left for the scale and 106 at the right for labels and the zoom button. The 24 pixels
// taken from the height pay for the gaps: with cy 424, H is 400 and zone 0 runs from 260 to 420.
std::array<Page_RealCurveView::Zone, Page_RealCurveView::kZones> Page_RealCurveView::PlaceZones(int cx, int cy) {
    const int H = cy - 24;
    const int left = 35;
    const int width = cx - 141;
    const auto zone = [left, width](int top, int height, double low, double high) {
        return Zone{CRect(left, top, left + width, top + height), low, high};
    };
    std::array<Zone, kZones> z{};
    z[2] = zone(4, 5 * H / 100, 0, 40);
    z[3] = zone(5 * H / 100 + 5, 10 * H / 100, 0, 40);
    z[4] = zone(15 * H / 100 + 6, 10 * H / 100, -100, 150);
    z[5] = zone(25 * H / 100 + 8, 5 * H / 100, 0, 150);
    z[1] = zone(30 * H / 100 + 10, 30 * H / 100, 0, 40);
    z[0] = zone(60 * H / 100 + 20, 40 * H / 100, -100, 150);
    return z;
}

Page_RealCurveView::Page_RealCurveView(CTernBilData* data) : Page_BaseView(data) {
    m_Font = modkit::PageFont(u"Arial", -12, FW_DONTCARE);
    m_BoldFont = modkit::PageFont(u"Arial", -12, FW_BOLD);
    // Values gives results from -180 to 279, so the first sample replaces both of these starting
    // marks.
    m_Min.fill(300);
    m_Max.fill(-200);
    m_ColumnMinY.fill(4000);
    m_ColumnMaxY.fill(-4000);
    MapCommand(kZoomCommand, &Page_RealCurveView::OnZoom);
    MapCommand(ID_LEAVE_PAGE, &Page_RealCurveView::OnQuit);
}

Page_RealCurveView::~Page_RealCurveView() = default;

// The steps 9, 6, 3 and 0 read "x 1", "x 2", "x 3" and "x 4".
CString Page_RealCurveView::ZoomText() const {
    CString text;
    text.Format(u"x %d", 4 - m_Zoom / 3);
    return text;
}

int Page_RealCurveView::OnCreate(LPCREATESTRUCT cs) {
    if (Page_BaseView::OnCreate(cs) == -1) return -1;
    if (m_ZoomButton.Create(u"ZOOM", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(), this, kZoomCommand))
        // The zoom pictures are the calendar graphs', in the Common library.
        m_ZoomButton.LoadButImage(GetGraphicsHINSTANCE(), graphs::IDB_GRAPH_ZOOM, graphs::IDB_GRAPH_ZOOM_DOWN, 0, 0);
    // A member, because the label goes on using the font after SetFont without owning it.
    m_ZoomFont.CreateFontIndirect(&m_BoldFont);
    if (m_ZoomLabel.Create(ZoomText(), WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(), this, static_cast<UINT>(-1)))
        m_ZoomLabel.SetFont(&m_ZoomFont);
    for (std::size_t c = 0; c < static_cast<std::size_t>(kCurves); ++c) {
        m_Label[c] = LoadText(kLabels[c]);
        m_Unit[c] = LoadText(kUnits[c]);
    }
    return 0;
}

void Page_RealCurveView::OnDestroy() {
    if (m_ZoomButton.GetSafeHwnd()) m_ZoomButton.DestroyWindow();
    if (m_ZoomLabel.GetSafeHwnd()) m_ZoomLabel.DestroyWindow();
    Page_BaseView::OnDestroy();
}

void Page_RealCurveView::OnSize(UINT type, int cx, int cy) {
    Page_BaseView::OnSize(type, cx, cy);
    // An empty client area, as when minimised, keeps the zones as they were.
    if (cx <= 0 || cy <= 0) return;
    // What was drawn no longer fits the new zones, so both groups have to start again at the next
    // paint.
    m_bFastReset = true;
    m_bSlowReset = true;
    m_Zones = PlaceZones(cx, cy);
    // Two label blocks beside each fast zone: frequency and pressure by zone 1, flow and leak
    // by zone 0.
    const int left = m_Zones[0].rect.right + 8;
    for (int c = 0; c < kCurves; ++c) {
        const CRect& z = m_Zones[static_cast<std::size_t>(kFastZone[c])].rect;
        const int half = z.Height() / 2;
        // Curves 0 and 2 get the upper half beside their zone, 1 and 3 the lower.
        const int top = z.top + (c % 2) * half;
        m_LabelRect[static_cast<std::size_t>(c)] = CRect(left, top, cx, top + half);
    }
    const CRect& strip = m_Zones[2].rect;
    // Used until the button has a size of its own. It is centred in the 106 pixels right of the
    // strips: 30 wide, it starts 38 pixels from their edge.
    CSize button(30, 30);
    if (m_ZoomButton.GetSafeHwnd()) {
        CRect r;
        m_ZoomButton.GetWindowRect(&r);
        if (r.Width() > 0 && r.Height() > 0) button = r.Size();
        m_ZoomButton.MoveWindow(strip.right + (106 - button.cx) / 2, 15, button.cx, button.cy);
    }
    if (m_ZoomLabel.GetSafeHwnd())
        m_ZoomLabel.MoveWindow(strip.right + (106 - button.cx) / 2, button.cy + 25, button.cx, 20);
    Invalidate();
}

// Goes 9, 6, 3, 0 and back to 9. A lower step puts fewer samples in a slow column, so the strips
// advance faster; a column already begun ends by the new step.
void Page_RealCurveView::OnZoom() {
    m_Zoom -= 3;
    if (m_Zoom < 0) m_Zoom = 9;
    if (m_ZoomLabel.GetSafeHwnd()) m_ZoomLabel.SetWindowText(ZoomText());
}

// Empties the thread's message queue before the parent is told to leave, so that updates already
// waiting are dropped and not handled during the change of page. Other messages are still
// dispatched.
void Page_RealCurveView::OnQuit() {
    MSG msg{};
    // Bounded, so that a worker posting without pause cannot keep the page here.
    for (int n = 0; n < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        if (msg.message == WM_COMMAND && LOWORD(msg.wParam) == ID_UPDATE) continue;
        ::DispatchMessage(&msg);
    }
    SendToParent(ID_LEAVE_PAGE);
}

void Page_RealCurveView::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CRect area(dc.m_ps.rcPaint);
    // A partial repaint between resets is widened to the whole window.
    if (!m_bFastReset && !m_bSlowReset && area != client) {
        Invalidate();
        return;
    }
    // A full repaint that no reset asked for has wiped the curves too, so it is treated as both
    // resets.
    const bool neither = !m_bFastReset && !m_bSlowReset;
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    font.CreateFontIndirect(&m_Font);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(RGB(0, 0, 0));
    // Draws a line across the zone at each value. With a positive labelLeft it also writes the
    // value that many pixels left of the zone, centred on the line; the strips pass 0 and get
    // lines only.
    const auto grid = [&dc](const Zone& z, std::initializer_list<int> values, int labelLeft) {
        for (int v : values) {
            const int y = static_cast<int>(z.Y(v));
            dc.MoveTo(z.rect.left, y);
            dc.LineTo(z.rect.right, y);
            if (labelLeft <= 0) continue;
            CString text;
            text.Format(u"%d", v);
            const CSize size = dc.GetTextExtent(text);
            dc.TextOut(z.rect.left - labelLeft, y - size.cy / 2, text);
        }
    };
    if (m_bFastReset || neither) {
        m_FastX = m_Zones[0].rect.left;
        m_LastFastY.fill(0);
        // The extremes start again with each sweep, so the maximum and minimum shown are those of
        // the present sweep.
        m_Min.fill(300);
        m_Max.fill(-200);
        CPen dashed(PS_DASH, 1, kSilver);
        CPen* oldPen = dc.SelectObject(&dashed);
        for (int z : {0, 1}) dc.FillSolidRect(&m_Zones[static_cast<std::size_t>(z)].rect, kWhite);
        grid(m_Zones[0], {-100, -50, 0, 50, 100, 150}, 30);
        grid(m_Zones[1], {0, 20, 40}, 25);
        dc.SelectObject(oldPen);
    }
    if (m_bSlowReset || neither) {
        // Back at the left edge, where DrawDecimatedValue takes the column as the first and does
        // not join it to the one before.
        m_SlowX = m_Zones[2].rect.left;
        m_ColumnMaxY.fill(-4000);
        m_ColumnMinY.fill(4000);
        CPen dotted(PS_DOT, 1, RGB(212, 212, 212));
        CPen* oldPen = dc.SelectObject(&dotted);
        for (int z = 2; z <= 5; ++z) dc.FillSolidRect(&m_Zones[static_cast<std::size_t>(z)].rect, kWhite);
        grid(m_Zones[2], {0, 20, 40}, 0);
        grid(m_Zones[3], {0, 20, 40}, 0);
        grid(m_Zones[4], {-100, 0, 100}, 0);
        grid(m_Zones[5], {0, 75, 150}, 0);
        dc.SelectObject(oldPen);
    }
    // The label blocks: the name, its unit, and the maximum's and minimum's units of pressure
    // and flow.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kWhite);
    for (int c = 0; c < kCurves; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        const CRect& r = m_LabelRect[i];
        dc.FillSolidRect(&r, kWhite);
        dc.SetTextColor(kColours[c]);
        dc.TextOut(r.left + 3, r.top + 3, m_Label[i]);
        if (c == 1 || c == 2) {
            dc.TextOut(r.left + 3, r.top + 23, m_Unit[i] + u" (+)");
            dc.TextOut(r.left + 3, r.top + 43, m_Unit[i] + u" (-)");
        } else {
            dc.TextOut(r.left + 3, r.top + 23, m_Unit[i]);
        }
    }
    // Measured while the page's font is still selected, since DrawValueText writes in that font
    // and depends on these offsets.
    m_ColumnOffset[0] = dc.GetTextExtent(u"099 ").cx;
    m_ColumnOffset[1] = m_LabelRect[1].Width() - dc.GetTextExtent(m_Unit[1] + u" (+) ").cx;
    m_ColumnOffset[2] = m_LabelRect[2].Width() - dc.GetTextExtent(m_Unit[2] + u" (+) ").cx;
    m_ColumnOffset[3] = m_ColumnOffset[2];
    // The local font must be out of the context before it is destroyed at the end of the method.
    dc.SelectObject(oldFont);
    // Cleared only now that the zones are fresh; OnSize and the end of a sweep in UpdateDisplay
    // set them again.
    m_bFastReset = false;
    m_bSlowReset = false;
}

void Page_RealCurveView::DrawValueText(CDC& dc, int curve) {
    const std::size_t i = static_cast<std::size_t>(curve);
    CRect r = m_LabelRect[i];
    // Skips the name's line, so that the first value stands beside the unit and the second, 20
    // lower, beside the "(-)" unit.
    r.OffsetRect(0, 20);
    // The value's column: from the offset to the block's right edge, as wide as the widest value
    // so that a shorter one leaves nothing of the one before; the text right-aligned in it.
    const int left = std::max(r.left + m_ColumnOffset[i], static_cast<int>(r.right) - dc.GetTextExtent(u"-999 ").cx);
    dc.SetTextColor(kColours[curve]);
    const auto put = [&dc, &r, left](double value, int down) {
        CString text;
        text.Format(u"%.0f ", value);
        const CSize size = dc.GetTextExtent(text);
        const CRect cell(left, r.top + down, r.right, r.top + down + size.cy);
        // The opaque cell paints over the previous value in the same call, with the background
        // colour that UpdateDisplay has set.
        dc.ExtTextOut(std::max(left, static_cast<int>(r.right) - size.cx), cell.top, ETO_OPAQUE, &cell, text, nullptr);
    };
    // Pressure and flow show the sweep's extremes, the other two the latest sample.
    if (curve == 1 || curve == 2) {
        put(m_Max[i], 0);
        put(m_Min[i], 20);
    } else {
        put(m_Value[i], 0);
    }
}

// Called for each sample, but draws only when a column is full; until then it just widens the
// column's range of rows. Rows grow downwards, so m_ColumnMinY belongs to the highest value.
void Page_RealCurveView::DrawDecimatedValue(CDC& dc, int strip, int curve, double value) {
    const std::size_t i = static_cast<std::size_t>(curve);
    const Zone& z = m_Zones[static_cast<std::size_t>(strip)];
    const int y = static_cast<int>(z.Y(value));
    m_ColumnMinY[i] =
        std::clamp(std::min(m_ColumnMinY[i], y), static_cast<int>(z.rect.top) + 1, static_cast<int>(z.rect.bottom) - 1);
    m_ColumnMaxY[i] =
        std::clamp(std::max(m_ColumnMaxY[i], y), static_cast<int>(z.rect.top) + 1, static_cast<int>(z.rect.bottom) - 1);
    // UpdateDisplay changes m_Samples only after all four strips have been served, so they finish
    // their columns in the same call.
    if (m_Samples < m_Zoom) return;
    const int middle = (m_ColumnMinY[i] + m_ColumnMaxY[i]) / 2;
    CPen pen(PS_SOLID, 1, kColours[curve]);
    CPen* old = dc.SelectObject(&pen);
    // The first column has no predecessor, so it begins with a single pixel; later ones are joined
    // to the last column's middle.
    if (m_SlowX == z.rect.left) {
        dc.SetPixel(m_SlowX, middle, kColours[curve]);
        dc.MoveTo(m_SlowX, middle);
    } else {
        dc.MoveTo(m_SlowX - 1, m_LastMiddle[i]);
        dc.LineTo(m_SlowX, middle);
    }
    dc.LineTo(m_SlowX, m_ColumnMaxY[i]);
    // LineTo leaves out its end point, hence the -1. For rows 10 to 14 the middle is 12, and the
    // strokes go down to 14 and then up through 10.
    dc.LineTo(m_SlowX, m_ColumnMinY[i] - 1);
    dc.SelectObject(old);
    m_LastMiddle[i] = middle;
    m_ColumnMinY[i] = 4000;
    m_ColumnMaxY[i] = -4000;
}

int Page_RealCurveView::UpdateDisplay() {
    // A call during the drawing of another sample, or without a window, returns before a buffer is
    // taken.
    if (m_bProcessing || !GetSafeHwnd()) return 0;
    std::vector<BYTE> buffer;
    // A sample shorter than the four values is not one.
    if (!TakeStreamBuffer(buffer) || buffer.size() < 4) return 0;
    m_bProcessing = true;
    const BYTE bytes[4] = {buffer[0], buffer[1], buffer[2], buffer[3]};
    m_Value = Values(bytes);
    CClientDC dc(this);
    CFont font;
    font.CreateFontIndirect(&m_Font);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkColor(kWhite);
    for (int c = 0; c < kCurves; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        const double v = m_Value[i];
        m_Min[i] = std::min(m_Min[i], v);
        m_Max[i] = std::max(m_Max[i], v);
        const Zone& z = m_Zones[static_cast<std::size_t>(kFastZone[c])];
        int y = static_cast<int>(std::trunc(z.Y(v)));
        // At least one pixel inside the zone, either way.
        if (y >= z.rect.bottom) y = z.rect.bottom - 1;
        if (y <= z.rect.top) y = z.rect.top + 1;
        // The first sample of a sweep only sets the starting row, as there is no earlier point to
        // draw from.
        if (m_FastX > z.rect.left) {
            CPen pen(PS_SOLID, 1, kColours[c]);
            CPen* old = dc.SelectObject(&pen);
            dc.MoveTo(m_FastX - kFastStep, m_LastFastY[i]);
            dc.LineTo(std::min(m_FastX, static_cast<int>(z.rect.right) - 1), y);
            dc.SelectObject(old);
        }
        m_LastFastY[i] = y;
        DrawValueText(dc, c);
    }
    for (int c = 0; c < kCurves; ++c) DrawDecimatedValue(dc, kStrip[c], c, m_Value[static_cast<std::size_t>(c)]);
    dc.SelectObject(oldFont);

    // At the end of the sweep only the fast zones are invalidated, which leaves the labels and
    // strips alone; OnPaint then sets m_FastX back.
    if (m_FastX > m_Zones[0].rect.right) {
        m_bFastReset = true;
        InvalidateRect(&m_Zones[0].rect);
        InvalidateRect(&m_Zones[1].rect);
    } else {
        m_FastX += kFastStep;
    }
    // Must follow the drawing above, which tests the same condition at the same m_SlowX. As the
    // count restarts at 1 after the increment below, a step of 9 gives nine samples a column and 0
    // gives one.
    if (m_Samples >= m_Zoom) {
        m_Samples = 0;
        if (m_SlowX < m_Zones[2].rect.right) {
            ++m_SlowX;
        } else {
            for (int z = 2; z <= 5; ++z) InvalidateRect(&m_Zones[static_cast<std::size_t>(z)].rect);
            m_bSlowReset = true;
        }
    }
    ++m_Samples;
    // Each way out after the flag is set has to pass here, or no further sample would be drawn.
    m_bProcessing = false;
    return 0;
}

}  // namespace petrel
