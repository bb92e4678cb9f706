#pragma once
// The two panes of the reports that pair a calendar graph of the nights (pressures, respiratory
// rate) with a grouped text panel: the graph on the left, the panel on the right, 5 pixels apart,
// the panel half of the window but no wider than the report's maximum, or the Morvane halves. The report window owns
// the graph and the panel and maps their notifications; this part makes them, lays them out,
// runs the report's two-stage rebuild and its reselection, and writes them into a PDF document.

#include <functional>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/analysis/PanesLayout.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

class CCalendarGraph;
class CPDFDocument;
class CReportWnd;
class CString;
class CWnd;

namespace modkit {

class CalendarGraphPanes {
public:
    static constexpr UINT kIdGraph = 980;
    static constexpr UINT kIdReport = 952;
    static constexpr int kGap = 5;

    // The report's two rebuild stages: the graph's items, then the text panel with its graphs.
    struct Stages {
        std::function<void()> buildItems;
        std::function<void()> updateGraphs;
    };

    // `graph` and `report` are the report window's own members.
    CalendarGraphPanes(CCalendarGraph& graph, CReportWnd& report, int maxPanelWidth, Stages stages,
                       PanesLayout layout = PanesLayout::Halves);

    // The panel's width in a window `cx` wide: half of (cx - 5), rounded toward zero, but no more
    // than `maxPanelWidth`.
    static int PanelWidth(int cx, int maxPanelWidth);
    int GetMaxPanelWidth() const { return m_nMaxPanelWidth; }

    // Children of `parent` for a window of cx x cy, the graph's and the panel's texts in the
    // report font, normal group and title styles in Japanese; false when either could not be made.
    bool Create(CWnd* parent, int cx, int cy, const CString& font, LANGID language);
    // WM_SIZE, after the base's: the graph from 0 to cx - panel - 5, the panel from cx - panel
    // (or the Morvane halves).
    void OnSize(int cx, int cy);
    // A full rebuild under the wait cursor: the graph's items, then the panel.
    void Refresh();
    // The owner's nights applied: only a stale report reselects them in its graph and rebuilds
    // its panel (and is stale no more); a report up to date does nothing at all.
    void SelectDates(bool& stale, const CArray<CMyOleDateTime>& nights);
    // The panel's area invalidated in `view` (the analysis view behind it) and painted at once.
    void InvalidateInView(CWnd* view);
    // `graphItem` draws the graph and leaves y at the foot of an A4 page; `reportItem` writes the
    // panel with its graphs from y; nothing for other items or a document that is not open.
    void ExportPDF(CPDFDocument& doc, double& y, int itemType, int graphItem, int reportItem);

private:
    CCalendarGraph& m_Graph;
    CReportWnd& m_Report;
    int m_nMaxPanelWidth;
    Stages m_Stages;
    PanesLayout m_layout;
};

// Whether a change of selection in a report's calendar moves the analysed period: not when the
// one night selected before is again the only one.
bool SelectionMoved(const std::vector<CMyOleDateTime>& before, const std::vector<CMyOleDateTime>& after);

}  // namespace modkit
