/*
 * Draws ten-second buffers as a chart of two zones and spreads each frame over the record's files.
 * PaintChart lays out the zones and sets the slopes and offsets that UpperY, PressureY and LowerY
 * apply, so it has to run before DrawFrame can place anything. DrawFrame then draws one frame at
 * one column: flow and event lines in the upper zone, pressure and leak in the lower one. FillUnit
 * takes the same samples to the files and does not depend on the chart.
 */
#include "modules/kit/pages/BilevelRealTimePage.h"

#include <algorithm>
#include <cmath>

#include "modules/kit/data/BilevelRecordings.h"

namespace modkit::bilevel {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The event legend at its lines' raised values: each names the bit its file records (bit 5 the
// respiratory phase, bit 6 the cycle detection), so that the chart and the files agree.
struct EventLegend {
    int value;
    const char16_t* text;
};
constexpr EventLegend kEventLegends[] = {{40, u"APN"},  {60, u"SNG"},  {80, u"HYP"},
                                         {100, u"RES"}, {120, u"CYC"}, {140, u"RUN"}};

}  // namespace

RealTimePageLayout RealTimePage::PageLayout() {
    RealTimePageLayout layout = DeviceRealTimeLayout();
    layout.frameCount = kFrameCount;
    layout.frameBytes = kFrameBytes;
    // 250 frames over ten seconds make 25 frames a second.
    layout.unitSeconds = 10;
    layout.traces = 3 + 7;
    layout.record = RealTimeRecordLayout();
    layout.synchroVisible = true;
    layout.statusFromEachBuffer = true;
    // Each button as wide and high as its caption plus 10; the module gives the gaps.
    layout.buttonPadding = 10;
    return layout;
}

// The low two bits form one line with four levels, 0, 6, 12 or 18; each higher bit has its own
// line with a clear and a set level. The bands do not overlap, so lines never cross. For 0x25 the
// values are 6, 40, 42, 62, 100, 102 and 122: bits 2 and 5 are raised.
std::array<int, 7> RealTimePage::EventValues(BYTE e) {
    const auto bit = [e](int n) { return ((e >> n) & 1) != 0; };
    return {(e & 3) * 6,       bit(2) ? 40 : 32,   bit(3) ? 60 : 42,  bit(4) ? 80 : 62,
            bit(5) ? 100 : 82, bit(6) ? 120 : 102, bit(7) ? 140 : 122};
}

RealTimePage::RealTimePage(CPPCData* data, RealTimePageLayout layout)
    : RealTimePageFrame(data, std::move(layout)),
      m_BluePen(PS_SOLID, 1, kBlue),
      m_MagentaPen(PS_SOLID, 1, kMagenta),
      m_BlackPen(PS_SOLID, 1, kBlack) {}

RealTimePage::~RealTimePage() = default;

// The slopes are negative, because y grows downwards while values grow upwards; the cast drops the
// fraction of a pixel.
int RealTimePage::UpperY(int value) const {
    return static_cast<int>(m_UpperOffset + m_UpperSlope * value);
}
int RealTimePage::PressureY(int value) const {
    return static_cast<int>(m_PressureOffset + m_PressureSlope * value);
}
int RealTimePage::LowerY(int value) const {
    return static_cast<int>(m_LowerOffset + m_LowerSlope * value);
}

void RealTimePage::PaintChart(CDC& dc, const CRect& area) {
    CFont axis;
    axis.CreateFontIndirect(&Layout().axisFont);
    CFont* oldFont = dc.SelectObject(&axis);
    const CSize sample = dc.GetTextExtent(u"P (cmH2O) 00.0 ");
    m_TextHeight = std::max<int>(sample.cy, 1);
    m_GraphRect = CRect(area.left + sample.cx, area.top + 2, area.right - 2, area.bottom - 2);
    // Too small an area for two zones: both rectangles are emptied and the slopes keep their
    // former values.
    if (m_GraphRect.Width() < 4 || m_GraphRect.Height() < 16) {
        m_GraphRect.SetRectEmpty();
        m_PlotRect.SetRectEmpty();
        dc.SelectObject(oldFont);
        return;
    }
    const CRect& g = m_GraphRect;
    const int h = g.Height();
    // The upper zone takes two fifths of the height, with 3 pixels kept free at its edges. With
    // the graph's top at 2 and a height of 500, value 0 lies at y 199 and value 255 at y 5.
    const double upperZero = g.top + 2 * h / 5 - 3;
    m_UpperSlope = (g.top + 3 - upperZero) / 255.0;
    m_UpperOffset = upperZero;
    const double lowerZero = g.bottom - 3;
    const double lowerTop = g.top + 2 * h / 5 + 3;
    // Pressure and leak share the lower zone but not the scale: pressure spans 0 to 210 tenths,
    // leak 0 to 255. In the same example the zone runs from y 499 up to 205, which is 1.4 pixels
    // per tenth.
    m_PressureSlope = (lowerTop - lowerZero) / (kPressureScaleTop + 10);
    m_PressureOffset = lowerZero;
    m_LowerSlope = (lowerTop - lowerZero) / 255.0;
    m_LowerOffset = lowerZero;
    m_PlotRect = CRect(g.left + 1, g.top + 1, g.right - 1, g.bottom - 1);

    CPen silver(PS_SOLID, 1, kSilver);
    CBrush white(RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&m_BlackPen);
    CBrush* oldBrush = dc.SelectObject(&white);
    dc.Rectangle(&g);
    const auto hline = [&dc](int left, int right, int y) {
        dc.MoveTo(left, y);
        dc.LineTo(right, y);
    };
    hline(g.left, g.right, g.top);
    hline(g.left, g.right, UpperY(0));
    hline(g.left, g.right, g.bottom - 1);

    dc.SetBkMode(TRANSPARENT);
    const double perUnit = std::abs(m_PressureSlope);
    // Labels are thinned so that they do not overlap. With text 16 pixels high and 1.4 pixels per
    // tenth, grid lines are 14 pixels apart, so 16 / 14 + 1 gives 2 and every second line is
    // labelled: 2.0, 4.0 and so on.
    const int every = perUnit > 0 ? static_cast<int>(m_TextHeight / (10 * perUnit)) + 1 : 1;
    for (int v = 10, line = 1; v < kPressureScaleTop + 10; v += 10, ++line) {
        const int y = PressureY(v);
        // Selected again on each turn, as a labelled line leaves the black pen in place for its
        // tick.
        dc.SelectObject(&silver);
        hline(g.left + 1, g.right - 1, y);
        if (line % every != 0) continue;
        dc.SelectObject(&m_BlackPen);
        hline(g.left - 3, g.left, y);
        CString text;
        text.Format(u"%2.1f", v / 10.0);
        const CSize size = dc.GetTextExtent(text);
        dc.SetTextColor(kBlack);
        dc.TextOut(g.left - 1 - 3 - size.cx, y - size.cy / 2, text);
    }

    const int legendX = area.left + 4;
    int y = g.top + h / 2;
    const struct {
        const char16_t* text;
        COLORREF colour;
    } legends[] = {{u"Pr", kBlue}, {u"Fl", kMagenta}, {u"Lk", kMagenta}, {u"evts", kBlue}};
    for (const auto& legend : legends) {
        dc.SetTextColor(legend.colour);
        dc.TextOut(legendX, y, legend.text);
        y += m_TextHeight;
    }
    dc.SetTextColor(kBlue);
    for (const EventLegend& e : kEventLegends) dc.TextOut(legendX, UpperY(e.value) - m_TextHeight / 2, e.text);

    // The silver pen, the white brush and the axis font are locals, so the former objects go back
    // before these are destroyed.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldFont);
}

void RealTimePage::DrawFrame(CDC& dc, int x, int frame) {
    // The grid is put back as single pixels in this column, at the heights PaintChart used for its
    // lines, and before the traces so that they lie on top.
    for (int v = 10; v < kPressureScaleTop + 10; v += 10) dc.SetPixel(x, PressureY(v), kSilver);
    dc.SelectObject(&m_BlackPen);
    dc.MoveTo(x, UpperY(0));
    dc.LineTo(m_GraphRect.right, UpperY(0));
    Trace(dc, 0, m_MagentaPen, x, UpperY(Sample(0, frame)));
    Trace(dc, 1, m_BluePen, x, PressureY(Sample(1, frame)));
    Trace(dc, 2, m_MagentaPen, x, LowerY(Sample(2, frame)));
    const std::array<int, 7> events = EventValues(Sample(3, frame));
    for (std::size_t e = 0; e < events.size(); ++e) Trace(dc, 3 + e, m_BluePen, x, UpperY(events[e]));
}

void RealTimePage::FillUnit(std::vector<std::vector<BYTE>>& unit, std::size_t k) const {
    const int s = static_cast<int>(k);
    const BYTE channels[6] = {Sample(0, s), Sample(1, s), Sample(2, s), Sample(3, s), Sample(4, s), Sample(5, s)};
    const auto bytes = RealTimeFileBytes(channels);
    // Each file gets one byte per frame, at the frame's own index; the vectors in the unit must
    // already be long enough for k. The double bound guards against a unit with fewer files than
    // RealTimeFileBytes returns.
    for (std::size_t f = 0; f < bytes.size() && f < unit.size(); ++f) unit[f][k] = bytes[f];
}

}  // namespace modkit::bilevel
