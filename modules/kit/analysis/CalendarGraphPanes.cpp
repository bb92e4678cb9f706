/*
 * Places a graph and a text panel side by side in a report window and drives their rebuilds,
 * working on two controls that it only references and never destroys. Create makes both child
 * windows, and OnSize moves them again from the same width rule. Content comes from two callbacks:
 * Refresh runs both, while SelectDates runs only the second, after reselecting the nights in the
 * graph. The stale flag belongs to the caller and is passed in by reference, so clearing it here
 * changes the caller's state.
 */
#include "modules/kit/analysis/CalendarGraphPanes.h"

#include <algorithm>
#include <utility>

#include "common/graphs/CCalendarGraph.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFPageSize.h"
#include "common/reports/CReportWnd.h"
#include "platform/ui/CWinApp.h"

namespace modkit {

namespace {
constexpr LANGID kJapanese = 1041;
}  // namespace

CalendarGraphPanes::CalendarGraphPanes(CCalendarGraph& graph, CReportWnd& report, int maxPanelWidth, Stages stages,
                                       PanesLayout layout)
    : m_Graph(graph),
      m_Report(report),
      m_nMaxPanelWidth(maxPanelWidth),
      m_Stages(std::move(stages)),
      m_layout(layout) {}

// With a maximum of 465, a window 1000 wide gives min(465, 995 / 2 = 497) = 465 and leaves the
// graph 530; at 805 wide both panes get 400.
int CalendarGraphPanes::PanelWidth(int cx, int maxPanelWidth) {
    return std::min(maxPanelWidth, (cx - kGap) / 2);
}

bool CalendarGraphPanes::Create(CWnd* parent, int cx, int cy, const CString& font, LANGID language) {
    const int panel = PanelWidth(cx, m_nMaxPanelWidth);
    const int graphWidth = cx - kGap - panel;
    if (!m_Graph.Create(CRect(0, 0, graphWidth, cy), parent, kIdGraph)) return false;
    m_Graph.SetTitleFont(font);
    m_Graph.SetCurvesLegendsFont(font, 8.0, TXT_FONT_NORMAL);
    m_Graph.SetXAxisFont(font, 8.0);
    m_Graph.SetYAxisFont(font, 8.0);
    if (!m_Report.Create(CRect(graphWidth + kGap, 0, graphWidth + kGap + panel, cy), parent, kIdReport)) return false;
    m_Report.SetAllFont(font);
    if (language == kJapanese) {
        m_Report.SetGroupProperties(TXT_FONT_NORMAL);
        m_Report.SetTitleProperties(TXT_FONT_NORMAL);
    }
    // Both windows were made at the default rectangles, so this layout needs one pass through
    // OnSize to take its own places at once.
    if (m_layout == PanesLayout::MorvaneHalves) OnSize(cx, cy);
    return true;
}

void CalendarGraphPanes::OnSize(int cx, int cy) {
    if (m_layout == PanesLayout::MorvaneHalves) {
        CRect graph, panel;
        MorvaneHalves(cx, cy, graph, panel);
        // Each pane is tested for a window of its own, since a size change can arrive before
        // Create has made one or both.
        if (m_Graph.GetSafeHwnd()) m_Graph.MoveWindow(&graph, TRUE);
        if (m_Report.GetSafeHwnd()) m_Report.MoveWindow(&panel, TRUE);
        return;
    }
    const int panel = PanelWidth(cx, m_nMaxPanelWidth);
    if (m_Graph.GetSafeHwnd()) m_Graph.MoveWindow(0, 0, cx - panel - kGap, cy, TRUE);
    if (m_Report.GetSafeHwnd()) m_Report.MoveWindow(cx - panel, 0, panel, cy, TRUE);
}

void CalendarGraphPanes::Refresh() {
    CWaitCursor wait;
    // The items come first because the second stage works from the graph they fill; an empty
    // callback is skipped, as calling an empty std::function throws.
    if (m_Stages.buildItems) m_Stages.buildItems();
    if (m_Stages.updateGraphs) m_Stages.updateGraphs();
}

void CalendarGraphPanes::SelectDates(bool& stale, const CArray<CMyOleDateTime>& nights) {
    if (!stale) return;
    // Cleared before the work starts, so a nested call made during the reselection returns at
    // once.
    stale = false;
    std::vector<CMyOleDateTime> days;
    days.reserve(static_cast<std::size_t>(nights.GetSize()));
    for (INT_PTR i = 0; i < nights.GetSize(); ++i) days.push_back(nights[i]);
    if (m_Graph.GetSafeHwnd()) m_Graph.SelectItems(days);
    if (m_Stages.updateGraphs) m_Stages.updateGraphs();
}

void CalendarGraphPanes::InvalidateInView(CWnd* view) {
    if (!view || !view->GetSafeHwnd() || !m_Report.GetSafeHwnd()) return;
    CRect area;
    m_Report.GetWindowRect(&area);
    // GetWindowRect answers in screen coordinates, while InvalidateRect expects the view's client
    // coordinates.
    view->ScreenToClient(&area);
    view->InvalidateRect(&area, TRUE);
    view->UpdateWindow();
}

void CalendarGraphPanes::ExportPDF(CPDFDocument& doc, double& y, int itemType, int graphItem, int reportItem) {
    if (!doc.GetPDFAPI()) return;
    if (itemType == graphItem) {
        m_Graph.ExportPDF(&doc);
        y = PDFMmToPoint(297);
    } else if (itemType == reportItem) {
        m_Report.ExportPDF(doc, y, false);
    }
}

// Only one night replaced by the same night counts as unmoved; two equal selections of several
// nights, or two empty ones, still return true.
bool SelectionMoved(const std::vector<CMyOleDateTime>& before, const std::vector<CMyOleDateTime>& after) {
    return !(before.size() == 1 && after.size() == 1 && before.front() == after.front());
}

}  // namespace modkit
