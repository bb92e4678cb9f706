#pragma once
// The pressure, events and leaks report of the Osprey analysis view: a calendar graph of every
// night's pressures (mean, set range, measured range, settings changes) on the left, in which the
// user selects nights, and on the right the selected nights' period, the settings at its end, the
// pressures with the share of use at each pressure, the apnoea-hypopnoea indices, the other
// events and the leaks with the mean leak at each pressure.

#include "common/graphs/CGraph.h"
#include "common/graphs/CPressureGraph.h"
#include "modules/kit/morvane/analysis/GraphPanesReport.h"
#include "modules/osprey/analysis/COspreyReportChildWnd.h"

namespace osprey {

class COspreyPressureReport : public modkit::morvane::GraphPanesReport<COspreyReportChildWnd, CPressureGraph> {
public:
    static constexpr UINT kControlId = 967;

    explicit COspreyPressureReport(COspreyAnalysis* owner);
    ~COspreyPressureReport() override;

    // Refills the pressure graph from the view's nights.
    virtual void UpdatePressureGraph();
    // Rebuilds the groups and items of the text report.
    virtual void UpdateItems();
    // The share of use at each pressure, in the report's group `group`.
    virtual void SetPressureHistogram(int group);
    // The mean leak at each pressure, in the report's group `group`.
    virtual void SetLeakGraph(int group);

    CPressureGraph& GetPressureGraph() { return m_Graph; }
    CGraph& GetPressureHistogram() { return m_PressureHistogram; }
    CGraph& GetLeakGraph() { return m_LeakGraph; }

protected:
    void FillGraph() override { UpdatePressureGraph(); }
    void FillPanel() override { UpdateItems(); }
    void OnPanesCreated(bool made) override;

private:
    CGraph m_PressureHistogram;
    CGraph m_LeakGraph;
    // The groups' graphs are shown expanded once the report has been built with them.
    int m_nPressureGraphExpanded = 0;
    int m_nLeakGraphExpanded = 0;
};

}  // namespace osprey
