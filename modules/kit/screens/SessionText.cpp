/*
 * Writes the text blocks and histograms of a session page onto a device context. A DisplayContext
 * sets the pen, brush and text colour for the time of a paint and puts the old state back. The
 * line helpers take `y` by reference and move it down by the height of what they wrote, so calls
 * made one after another stack up, measured in whichever font is selected at that moment.
 */
#include "modules/kit/screens/SessionText.h"

#include <algorithm>

#include "common/graphs/Histo.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"

namespace modkit::session_text {

DisplayContext::DisplayContext(CDC* dc)
    : m_dc(dc),
      m_saved(dc->SaveDC()),
      m_pen(std::make_unique<CPen>(PS_SOLID, 1, kBlack)),
      m_brush(std::make_unique<CBrush>(RGB(255, 255, 255))) {
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(m_pen.get());
    dc->SelectObject(m_brush.get());
    dc->SetTextColor(kBlack);
}

DisplayContext::~DisplayContext() {
    // Runs before the pen and brush members are destroyed, so neither is still selected when it is
    // deleted.
    m_dc->RestoreDC(m_saved);
}

void Line(CDC* dc, int x, int& y, const CString& text, bool wide) {
    dc->TextOut(x, y, text);
    const int h = static_cast<int>(dc->GetTextExtent(text).cy);
    // A wide line advances by one and a half heights in whole pixels: 15 gives 22.
    y += wide ? h * 3 / 2 : h;
}

void LabelLine(CDC* dc, int x, int column, int& y, const CString& label, const CString& value, bool wide) {
    // An empty label still leaves its column free, so the value lines up with those above it.
    if (!label.IsEmpty()) dc->TextOut(x, y, label);
    Line(dc, x + column, y, CString(u" : ") + value, wide);
}

// Measures in the selected font, so the font the labels will be drawn in must be selected first.
int Widest(CDC* dc, std::initializer_list<int> ids) {
    int w = 0;
    for (int id : ids) w = std::max(w, static_cast<int>(dc->GetTextExtent(LoadText(id)).cx));
    return w;
}

// LineTo leaves out its end point, so the grey line stops inside the right edge and the black tick
// covers six pixels across it. The black pen stays selected afterwards.
void GridLine(CDC* dc, const CRect& r, int y, CPen* grey, CPen* black) {
    dc->SelectObject(grey);
    dc->MoveTo(r.left + 1, y);
    dc->LineTo(r.right, y);
    dc->SelectObject(black);
    dc->MoveTo(r.right - 3, y);
    dc->LineTo(r.right + 3, y);
}

void Header(CDC* dc, CFont* bold, CFont* normal, int x, int& y, const CString& text) {
    dc->SelectObject(bold);
    Line(dc, x, y, text);
    dc->SelectObject(normal);
}

int WholeHours(const CMyOleDateTimeSpan& span) {
    // Days are folded into hours: 2 days and 3 hours give 51.
    return static_cast<int>(span.GetDays()) * 24 + static_cast<int>(span.GetHours());
}

CString UsageLine(const CMyOleDateTimeSpan& usage) {
    return LoadText(2432) + u" : " +
           CString::Formatted(u"%dh%02dmin", WholeHours(usage), static_cast<int>(usage.GetMinutes()));
}

// An input of 40 is 0.40 per second, shown as 24 per minute with 0.40 in brackets.
CString LeakLine(double hundredthsPerSecond) {
    const double leak = hundredthsPerSecond / 100.0;
    return LoadText(2342) + u" : " + CString::Formatted(u"%.0f", leak * 60) + u" " + LoadText(2680) + u"  (" +
           CString::Formatted(u"%.02f", leak) + u" " + LoadText(2501) + u")";
}

CString SettingsChangesText(int changes) {
    return CString::Formatted(u"(%d ", changes) + LoadText(2523) + u") : ";
}

void SettingsHeading(CDC* dc, CFont* bold, CFont* normal, int x, int& y, int changes, const CString& mode) {
    dc->SelectObject(bold);
    const CString title = LoadText(2448);
    dc->TextOut(x, y, title);
    // Measured while the bold font is still selected; in the normal font the width would differ
    // and the count would not start right at the title's end.
    const int titleWidth = static_cast<int>(dc->GetTextExtent(title).cx);
    dc->SelectObject(normal);
    Line(dc, x + titleWidth, y, SettingsChangesText(changes));
    Line(dc, x, y, LoadText(2495) + u" : " + mode);
}

void DrawSessionHistogram(CDC* dc, CFont* font, const CSize& e, const SessionHistogram& histogram, int left, int top,
                          const CString& lowLabel, const CString& highLabel) {
    const HistogramBars& bars = histogram.bars;
    const CRect area(left, top, left + 220, top + histogram.height);
    Histo histo(bars.xRange, bars.yRange, bars.steps, bars.colours.data(), bars.bars.data(),
                static_cast<int>(bars.bars.size()));
    if (histogram.distribution)
        histo.Display(dc, area, font, 1, 1, 1, lowLabel, highLabel);
    else
        histo.Display(dc, area, font, 0, 60, 1);
    dc->SetTextColor(kBlack);
    dc->SetTextAlign(TA_LEFT);
    dc->TextOut(area.left, area.top - static_cast<int>(1.5 * e.cy), histogram.upper);
    // Centred on the chart's middle; the alignment is set back to left because the other text
    // helpers pass left edges.
    dc->SetTextAlign(TA_CENTER);
    dc->TextOut(area.CenterPoint().x, area.bottom + e.cy, histogram.lower);
    dc->SetTextAlign(TA_LEFT);
}

}  // namespace modkit::session_text
