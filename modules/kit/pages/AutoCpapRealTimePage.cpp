/*
 * Charts flow, pressure, leak and six event traces in real time, and packs the same samples into
 * file bytes. PaintChart draws the fixed background and works out the slopes and offsets behind
 * EventY, PressureY and FlowY; DrawFrame plots one column through them, so it needs PaintChart to
 * have run for the present area. FillUnit uses the samples alone and does not depend on the
 * drawing.
 */
#include "modules/kit/pages/AutoCpapRealTimePage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "modules/kit/data/AutoCpapRecordings.h"

namespace modkit::autocpap {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagentaInk = RGB(255, 0, 255);

// The event traces: event byte bit, level when set, level when clear, label.
struct EventTrace {
    BYTE bit;
    int high;
    int low;
    const char16_t* label;
};
// Each event keeps a band of its own on the event scale, so the traces never cross: SNG moves
// between 42 and 60, HYP between 62 and 80.
constexpr EventTrace kEvents[] = {
    {0x04, 40, 32, u"APN"},  {0x08, 60, 42, u"SNG"},   {0x10, 80, 62, u"HYP"},
    {0x20, 100, 82, u"CYC"}, {0x40, 120, 102, u"RES"}, {0x80, 140, 122, u"RUN"},
};

}  // namespace

RealTimePageLayout RealTimePage::PageLayout() {
    RealTimePageLayout layout = DeviceRealTimeLayout();
    layout.frameCount = kFrameCount;
    layout.frameBytes = kFrameBytes;
    layout.unitSeconds = 10;
    // Must agree with the trace indices in DrawFrame: 0 to 2 are the curves, 3 to 8 the events.
    layout.traces = 3 + std::size(kEvents);
    layout.record = RealTimeRecordLayout();
    return layout;
}

RealTimePage::RealTimePage(CPPCData* data, RealTimePageLayout layout)
    : RealTimePageFrame(data, std::move(layout)),
      m_RedPen(PS_SOLID, 1, kRed),
      m_BluePen(PS_SOLID, 1, kBlue),
      m_MagentaPen(PS_SOLID, 1, kMagentaInk) {}

RealTimePage::~RealTimePage() = default;

int RealTimePage::EventY(int value) const {
    return static_cast<int>(m_EventOffset + m_EventSlope * static_cast<float>(value));
}
int RealTimePage::PressureY(int value) const {
    return static_cast<int>(m_PressureOffset + m_PressureSlope * static_cast<float>(value));
}
int RealTimePage::FlowY(int value) const {
    return static_cast<int>(m_FlowOffset + m_FlowSlope * static_cast<float>(value));
}

void RealTimePage::PaintChart(CDC& dc, const CRect& area) {
    CFont axis;
    axis.CreateFontIndirect(&Layout().axisFont);
    CFont* oldFont = dc.SelectObject(&axis);
    const CSize sample = dc.GetTextExtent(u"P (cmH2O) 00.0 ");
    const CSize events = dc.GetTextExtent(LoadText(2646));
    m_TextHeight = std::max<int>(sample.cy, 1);
    const int labels = static_cast<int>(1.5 * std::max(sample.cx, events.cx));
    m_GraphRect = CRect(area.left + labels, area.top + 2, area.right - 2, area.bottom - 2);
    // An area too small to draw in leaves the slopes and offsets as they were. The old font goes
    // back first, because the local one is destroyed on return.
    if (m_GraphRect.IsRectEmpty()) {
        dc.SelectObject(oldFont);
        return;
    }
    const CRect& g = m_GraphRect;
    const int h = g.Height();
    const float eventTop = static_cast<float>(g.top + 3);
    const float eventZero = static_cast<float>(g.top + 2 * h / 5 - 3);
    // Screen y grows downward, so the slope is negative. With g.top 0 and h 200, value 0 lies at
    // 77 and 255 at 3; value 140 gives 77 - 40.6, cut to 36.
    m_EventSlope = (eventTop - eventZero) / 255.0f;
    m_EventOffset = eventZero;
    const float curveTop = static_cast<float>(g.top + 2 * h / 5 + 3);
    const float curveZero = static_cast<float>(g.bottom - 3);
    // Pressure and flow share one scale over the lower three fifths, so a grid line serves both:
    // raw 100 is labelled 10.0 for pressure and 1.0 for flow.
    m_PressureSlope = m_FlowSlope = (curveTop - curveZero) / 255.0f;
    m_PressureOffset = m_FlowOffset = curveZero;
    m_PlotRect = CRect(g.left + 1, g.top + 1, g.right - 1, g.bottom - 1);

    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen silver(PS_SOLID, 1, kSilver);
    CBrush white(RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&black);
    CBrush* oldBrush = dc.SelectObject(&white);
    dc.Rectangle(&g);
    const auto hline = [&dc](int left, int right, int y) {
        dc.MoveTo(left, y);
        dc.LineTo(right, y);
    };
    hline(g.left, g.right, EventY(0));

    dc.SetBkMode(TRANSPARENT);
    const double step = std::abs(10.0 * m_PressureSlope);
    const int every = step > 0 ? static_cast<int>(m_TextHeight / step) + 1 : 1;
    for (int v = 10, line = 1; v <= 250; v += 10, ++line) {
        const int y = PressureY(v);
        dc.SelectObject(&silver);
        hline(g.left + 1, g.right - 1, y);
        if (line % every != 0) continue;
        dc.SelectObject(&black);
        hline(g.left - 3, g.left, y);
        CString text;
        text.Format(u"%02.1f", v / 10.0);
        const CSize size = dc.GetTextExtent(text);
        dc.SetTextColor(kBlue);
        dc.TextOut(g.left - 4 - size.cx, y - size.cy / 2, text);
        text.Format(u"%02.1f", v / 100.0);
        const CSize flow = dc.GetTextExtent(text);
        dc.SetTextColor(kRed);
        // The flow label ends 35 pixels left of the pressure label's right edge, which keeps the
        // two columns apart.
        dc.TextOut(g.left - 4 - 35 - flow.cx, y - flow.cy / 2, text);
    }

    const int legendX = area.left + 4;
    int y = g.top + h / 2;
    const struct {
        const char16_t* text;
        COLORREF colour;
    } legends[] = {{u"Pr (cmH2O)", kBlue}, {u"Fl (l/s)", kRed}, {u"Lk (l/s)", kMagentaInk}};
    for (const auto& legend : legends) {
        dc.SetTextColor(legend.colour);
        dc.TextOut(legendX, y, legend.text);
        y += m_TextHeight + 2;
    }
    dc.SetTextColor(kBlue);
    dc.TextOut(legendX, EventY(140) - 2 * (m_TextHeight + 2), LoadText(2646));
    for (const EventTrace& e : kEvents) dc.TextOut(legendX, EventY(e.high) - m_TextHeight / 2, e.label);

    // The local pens, brush and font must be out of the device context before their destructors
    // delete them.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldFont);
}

void RealTimePage::DrawFrame(CDC& dc, int x, int frame) {
    CPen& red = m_RedPen;
    CPen& blue = m_BluePen;
    CPen& magenta = m_MagentaPen;
    // Grid points and the event base line go down first, so that the traces are drawn over them.
    for (int v = 10; v <= m_GridTop; v += 10) dc.SetPixel(x, PressureY(v), kSilver);
    dc.SetPixel(x, EventY(0), RGB(0, 0, 0));
    dc.SetPixel(x - 1, EventY(0), RGB(0, 0, 0));
    Trace(dc, 0, red, x, FlowY(Sample(0, frame)));
    Trace(dc, 1, blue, x, PressureY(Sample(1, frame)));
    Trace(dc, 2, magenta, x, FlowY(Sample(2, frame)));
    // One byte carries all six events. For 0x48, SNG is drawn at 60 and RES at 120, while the
    // others stay at their low levels.
    const BYTE a = Sample(3, frame);
    for (std::size_t e = 0; e < std::size(kEvents); ++e)
        Trace(dc, 3 + e, blue, x, EventY((a & kEvents[e].bit) ? kEvents[e].high : kEvents[e].low));
}

void RealTimePage::FillUnit(std::vector<std::vector<BYTE>>& unit, std::size_t k) const {
    const int s = static_cast<int>(k);
    const BYTE frame[kFrameBytes] = {Sample(0, s), Sample(1, s), Sample(2, s),
                                     Sample(3, s), Sample(4, s), Sample(5, s)};
    const std::array<BYTE, kRealTimeFiles> bytes = RealTimeFileBytes(frame);
    // Writes byte k of each file's buffer, which must already be longer than k. The double bound
    // ignores whichever side has more files.
    for (std::size_t f = 0; f < bytes.size() && f < unit.size(); ++f) unit[f][k] = bytes[f];
}

}  // namespace modkit::autocpap
