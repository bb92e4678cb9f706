#pragma once
// The high-resolution flow the device recorded, ten samples a second, beside the minutes of the
// therapy session each recording belongs to: the flow pane (flow, apnoeas and hypopnoeas, session
// marks) and its overview (leak, respiratory rate, events). Its nights are those the flow covers,
// selected on the analysis view's compliance graph, which stays disabled while the report is
// shown. It shares a time position with the waveforms report.

#include "modules/kit/tern/analysis/FlowReport.h"
#include "modules/petrel/analysis/CTernBilReportChildWnd.h"
#include "modules/petrel/data/CTernBilSession.h"

namespace petrel {

class CTernBilFlowHRReport : public modkit::tern::FlowReport<CTernBilReportChildWnd, CTernBilSession> {
public:
    static constexpr UINT kControlId = 968;

    // The flow pane's channels, then the overview's.
    enum FlowChannel : int { FC_FLOW = 0, FC_EVENTS = 1, FC_SESSION = 2 };
    enum OverviewChannel : int { OC_LEAKS = 0, OC_RATE = 1, OC_EVENTS = 2 };

    explicit CTernBilFlowHRReport(CTernBilAnalysis* owner);

protected:
    void AddChannels() override;
    modkit::tern::FlowSampleTable MakeTable() const override;
    void ReadMinute(const CTernBilSession& session, int minute, std::vector<UINT>& values) const override;
};

}  // namespace petrel
