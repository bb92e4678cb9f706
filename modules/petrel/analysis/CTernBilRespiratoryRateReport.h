#pragma once
// The respiratory-rate report: a graph of the nights' rates (the mean with the night's lowest and
// highest, the MapleST's backup band, settings changes) on the left, and on the right a panel
// summing up the selected period: the period, the settings in force at its end, the respiratory
// rate, tidal volume and leaks each with its distribution, and the apnoeas and hypopnoeas.

#include "common/graphs/CGraph.h"
#include "common/graphs/CRespiratoryRateGraph.h"
#include "modules/kit/analysis/CalendarGraphReport.h"
#include "modules/petrel/analysis/CTernBilReportChildWnd.h"

class CAverageGraphItem;

namespace petrel {

class CTernBilAvSession;

class CTernBilRespiratoryRateReport
    : public modkit::CalendarGraphReport<CTernBilReportChildWnd, CRespiratoryRateGraph> {
public:
    static constexpr UINT kControlId = 969;
    static constexpr int kPanelWidth = 465;
    static constexpr int kItemRespiratory = 8;
    static constexpr int kItemRespiratoryG = 9;

    explicit CTernBilRespiratoryRateReport(CTernBilAnalysis* owner);

    // The graph's items, one per night of the owner.
    void BuildItems() override;
    // The text panel and, through the owner, its three graphs.
    void UpdateGraphs() override;

    CRespiratoryRateGraph& GetRateGraph() { return m_Calendar; }
    // A night's item: rates capped at 30; the backup band the night's own (none on a Maple).
    static CAverageGraphItem NightItem(const CTernBilAvSession& night, bool backup);

protected:
    void OnPanesCreated() override;

private:
    CGraph m_LeaksGraph;
    CGraph m_RespiRateGraph;
    CGraph m_VolumGraph;
};

}  // namespace petrel
