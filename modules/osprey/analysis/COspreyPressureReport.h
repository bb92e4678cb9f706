#pragma once
// The pressure, events and leaks report of the Osprey analysis view: a calendar graph of every
// night's pressures (mean, set range, measured range, settings changes) on the left, in which the
// user selects nights, and on the right the selected nights' period, the settings at its end, the
// pressures with the share of use at each pressure, the apnoea-hypopnoea indices, the other
// events and the leaks with the mean leak at each pressure.

#include "common/graphs/CGraph.h"
#include "common/graphs/CPressureGraph.h"
#include "common/reports/CReportWnd.h"
#include "modules/kit/analysis/CalendarGraphPanes.h"
#include "modules/osprey/analysis/COspreyReportChildWnd.h"

namespace osprey {

class COspreyPressureReport : public COspreyReportChildWnd {
public:
    static constexpr UINT kControlId = 967;

    explicit COspreyPressureReport(COspreyAnalysis* owner);
    ~COspreyPressureReport() override;

    void UpdateReport() override;
    void SelectNights(const CArray<CMyOleDateTime>& nights) override;
    void ExportPDF(CPDFDocument& doc, double& y) override;
    using COspreyReportChildWnd::ExportPDF;
    // Refills the pressure graph from the view's nights.
    virtual void UpdatePressureGraph();
    // Rebuilds the groups and items of the text report.
    virtual void UpdateItems();
    // The share of use at each pressure, in the report's group `group`.
    virtual void SetPressureHistogram(int group);
    // The mean leak at each pressure, in the report's group `group`.
    virtual void SetLeakGraph(int group);

    CPressureGraph& GetPressureGraph() { return m_PressureGraph; }
    CReportWnd& GetReportWnd() { return m_ReportWnd; }
    CGraph& GetPressureHistogram() { return m_PressureHistogram; }
    CGraph& GetLeakGraph() { return m_LeakGraph; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void OnPressureGraphSelChanged(NMHDR* notification, LRESULT* result);

    CPressureGraph m_PressureGraph;
    CReportWnd m_ReportWnd;
    CGraph m_PressureHistogram;
    CGraph m_LeakGraph;
    // The groups' graphs are shown expanded once the report has been built with them.
    int m_nPressureGraphExpanded = 0;
    int m_nLeakGraphExpanded = 0;
    modkit::CalendarGraphPanes m_Panes;
};

}  // namespace osprey
