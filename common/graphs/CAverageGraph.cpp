// The average graph: three curves rebuilt at every reset, their own layout, and PDF output of
// the selected days only.
#include "common/graphs/CAverageGraph.h"

#include <algorithm>
#include <cmath>

#include "common/reports/CPDFDocument.h"

CAverageGraph::CAverageGraph() {
    InitMembers();
}

CAverageGraph::CAverageGraph(double yMin, double yMax, CMyOleDateTime start, CMyOleDateTime end)
    : CCalendarGraph(yMin, yMax, start, end) {
    InitMembers();
}

// Runs from both constructors and from ResetGraph. Each run makes three new curves and points the
// members at them, so a curve pointer taken before a reset must not be used as the current curve
// afterwards.
void CAverageGraph::InitMembers() {
    auto* set = new CCurve;
    auto* measured = new CCurve;
    auto* average = new CCurve;
    m_xCaption.LoadString(2428);
    m_showNumbers = 0;
    m_setColor.LoadColor(BYTE(255), BYTE(240), BYTE(170));
    m_measuredColor.LoadColor(BYTE(77), BYTE(77), BYTE(77));
    m_averageColor.LoadColor(BYTE(10), BYTE(81), BYTE(161));
    set->SetChart(CC_HISTOGRAM, m_setColor, 0.25);
    set->SetHistogramItemsSpace(0);
    measured->SetChart(CC_HISTOGRAM, m_measuredColor, 0.25);
    measured->SetHistogramRectHatched(1);
    average->SetChart(CC_STEPS, m_averageColor, 2.0);
    // Set before InitLegends, which reaches the curves through these members.
    m_setCurve = set;
    m_measuredCurve = measured;
    m_averageCurve = average;
    InitLegends();
    AddCurve(set);
    AddCurve(measured);
    AddCurve(average);
    m_xFromDate = CMyOleDateTime(0.0);
    m_xToDate = CMyOleDateTime(0.0);
    m_xFromDate.SetStatus(COleDateTime::valid);
    m_xToDate.SetStatus(COleDateTime::valid);
}

void CAverageGraph::ApplyLegends(const CString& title, const CString& yCaption, double yMax, const CString& setLegend,
                                 const CString& measuredLegend, const CString& averageLegend) {
    SetTitle(title);
    m_setCurve->SetLegend(setLegend);
    m_measuredCurve->SetLegend(measuredLegend);
    m_averageCurve->SetLegend(averageLegend);
    // The axis starts at 0, and the format prints whole numbers: 12.0 shows as 12.
    SetYAxisRange(yCaption, 0, yMax, 1, u"%.f");
}

void CAverageGraph::InitLegends() {
    ApplyLegends(u"---", u"---", 20, u"---", u"---", u"---");
}

void CAverageGraph::ResetGraph() {
    CGraph::ResetGraph();
    InitMembers();
}

void CAverageGraph::AddItem(const CAverageGraphItem& item) {
    AddItem(item.GetDate(), item.GetAverageValue(), item.GetMinSetValue(), item.GetMaxSetValue(),
            item.GetMinMeasuredValue(), item.GetMaxMeasuredValue(), item.GetSettingsChanged());
}

// One record feeds all three curves under the same date: a single value for the average, a minimum
// and maximum pair for the other two. A settings change is recorded by day, without the time.
void CAverageGraph::AddItem(const CMyOleDateTime& date, double average, double minSet, double maxSet,
                            double minMeasured, double maxMeasured, int settingsChanged) {
    m_averageCurve->AddItem(CCurveItem(date, average));
    m_setCurve->AddItem(CCurveItem(date, minSet, maxSet));
    m_measuredCurve->AddItem(CCurveItem(date, minMeasured, maxMeasured));
    if (settingsChanged) AddSettingChange(date.GetTruncate('d'));
}

void CAverageGraph::SetItems(const std::vector<CAverageGraphItem>& items) {
    m_setCurve->RemoveAllItems();
    m_measuredCurve->RemoveAllItems();
    m_averageCurve->RemoveAllItems();
    if (!items.empty()) {
        // Both ends restart at the first item's date, so nothing remains of the previous range. An
        // empty vector clears the curves but leaves the range as it was.
        m_xFromDate = items.front().GetDate();
        m_xToDate = items.front().GetDate();
    }
    for (const CAverageGraphItem& item : items) AddItem(item);
}

void CAverageGraph::ComputeProjections() {
    const CDoubleRect& r = m_drawRect;
    // On screen the side margins are fixed at 40 and 50. In PDF output they scale with the page: a
    // width of 500 gives 60 on each side and leaves 380 for the plot.
    double left = r.left + 40, right = r.right - 50;
    if (m_outputMode == GRAPH_OUTPUT_PDF) {
        left = r.left + 0.12 * r.Width();
        right = r.right - 0.12 * r.Width();
    }
    double top = r.top + 0.2 * r.Height();
    // Keeps at least 40 above the plot: with r.top at 0 and a height of 150, a fifth is only 30
    // and is raised.
    if (std::fabs(top) < 40) top = 40;
    m_legendsRect = CDoubleRect(r.right - 200, m_titleFontSize + r.top + 10, r.right,
                                m_titleFontSize + r.top + 10 + m_legendsFontSize);
    // PDF output lays out between 14 and 65 days: 7 selected days give 14, 30 stay 30, and 90 give
    // 65. Other output passes 0.
    const int fixed = m_outputMode == GRAPH_OUTPUT_PDF ? std::clamp(std::max(TotalDays(), 1), 14, 65) : 0;
    // The band under the plot is for the day labels: over a whole page, three tenths of its height
    // left most of it empty. It keeps that share only while the labels need it.
    const double labels = std::max(27.0, m_showNumbers ? 27.0 : DateLabelRoom() + 5);
    // The smaller value wins. If the labels need 60, a height of 400 gives them 60 rather than
    // 120, while a height of 150 limits them to 45.
    LayOutColumns(left, right, top, r.bottom - std::min(0.3 * r.Height(), labels), fixed);
}

void CAverageGraph::ExportPDF(CPDFDocument* document, const CDoubleRect& rect) {
    CMyOleDateTime first(0.0), last(0.0);
    first.SetStatus(COleDateTime::valid);
    last.SetStatus(COleDateTime::valid);
    GetRangeOfSelection(first, last, false);
    const CMyOleDateTime savedFrom = m_xFromDate, savedTo = m_xToDate;
    // The base class's export works on the graph's own date range, so the range is narrowed to the
    // selection for the call and put back afterwards; otherwise the graph would stay cut down to
    // the exported days.
    m_xFromDate = first;
    m_xToDate = last;
    CCalendarGraph::ExportPDF(document, rect);
    m_xFromDate = savedFrom;
    m_xToDate = savedTo;
}

void CAverageGraph::ExportPDF(CPDFDocument* document) {
    CMyOleDateTime first(0.0), last(0.0);
    first.SetStatus(COleDateTime::valid);
    last.SetStatus(COleDateTime::valid);
    GetRangeOfSelection(first, last, false);
    // The same exchange of ranges as in the overload with a rectangle; a change to one belongs in
    // both.
    const CMyOleDateTime savedFrom = m_xFromDate, savedTo = m_xToDate;
    m_xFromDate = first;
    m_xToDate = last;
    CCalendarGraph::ExportPDF(document);
    m_xFromDate = savedFrom;
    m_xToDate = savedTo;
}
