#pragma once
// The high-resolution flow the device recorded, ten samples a second, beside the minutes of the
// therapy session each flow session belongs to: the flow pane (flow, the four event counts, the
// upper-airway status, the session marks) and its overview (leak, pressure, events). Its nights
// are those the flow covers, selected on the analysis view's compliance graph, which stays
// disabled while the report is shown. It shares a time position with the waveform report.

#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/tern/analysis/FlowReport.h"

namespace gannet {

class CTernAutoFlowHRReport : public modkit::tern::FlowReport<CTernAutoReportChildWnd, CTernAutoSession> {
public:
    static constexpr UINT kControlId = 968;

    // The flow pane's channels.
    enum FlowChannel : int {
        FC_FLOW = 0,
        FC_OBSTRUCTIVE = 1,
        FC_CENTRAL = 2,
        FC_SNORING = 3,
        FC_RUNS = 4,
        FC_UA_STATUS = 5,
        FC_SESSION = 6,
    };
    // The overview's channels.
    enum OverviewChannel : int { OC_LEAKS = 0, OC_PRESSURE = 1, OC_EVENTS = 2 };

    explicit CTernAutoFlowHRReport(CTernAutoAnalysis* owner);

protected:
    void AddChannels() override;
    modkit::tern::FlowSampleTable MakeTable() const override;
    void ReadMinute(const CTernAutoSession& session, int minute, std::vector<UINT>& values) const override;
};

}  // namespace gannet
