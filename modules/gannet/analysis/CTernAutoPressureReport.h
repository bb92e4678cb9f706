#pragma once
// The pressure report: a calendar graph of the nights' pressures (average, set range, measured
// range, settings changes) on the left, and on the right a text panel summing up the selected
// period: the period, the settings in force at its end, the pressures with the percentile
// pressure, the detected events with their indices, the leaks, the last three with their graphs.

#include "common/graphs/CGraph.h"
#include "common/graphs/CPressureGraph.h"
#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/kit/analysis/CalendarGraphReport.h"

class CReportWndItem;

namespace gannet {

class CTernAutoSettings;

class CTernAutoPressureReport : public modkit::CalendarGraphReport<CTernAutoReportChildWnd, CPressureGraph> {
public:
    static constexpr UINT kControlId = 967;
    static constexpr int kPanelWidth = 465;
    static constexpr int kItemPressure = 6;
    static constexpr int kItemPressureG = 7;

    explicit CTernAutoPressureReport(CTernAutoAnalysis* owner);

    // The calendar's items, one per night of the owner.
    void BuildItems() override;
    // The text panel and, through the owner, its three graphs.
    void UpdateGraphs() override;

    CPressureGraph& GetPressureCalendar() { return m_Calendar; }

protected:
    void OnPanesCreated() override;

private:
    void AddSettingsRows(int group, CReportWndItem& item, const CTernAutoSettings& settings);

    CGraph m_IndexGraph;
    CGraph m_PressureGraph;
    CGraph m_LeaksGraph;
};

}  // namespace gannet
