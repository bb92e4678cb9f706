#pragma once
// The minute curves of the selected nights: an overview of the whole selection (leak, rate,
// events), a zoomed window of eight channels (volume, leak, rate, spontaneous cycles, events,
// settings changes, sessions, ramp) and, beside its graph, the figures of exactly the minutes that
// window displays. It prints its curves, its figures and the pages memorised with the zoomed pane,
// and passes its time position on to the flow report.

#include "common/graphs/CGraph.h"
#include "modules/kit/analysis/WaveFormReport.h"
#include "modules/kit/data/Statistics.h"
#include "modules/petrel/analysis/CTernBilReportChildWnd.h"
#include "modules/petrel/data/CTernBilSession.h"

namespace petrel {

class CTernBilWaveFormsReport : public modkit::WaveFormReport<CTernBilReportChildWnd, const CTernBilSession> {
public:
    static constexpr UINT kControlId = 968;
    static constexpr int kMaxPanelWidth = 445;
    static constexpr UINT kCmdShowFlowReport = 13433;
    // Zoomed-pane channels, in the order the panes are filled.
    enum ZoomedChannel : int {
        ZC_VOLUME,
        ZC_LEAK,
        ZC_RATE,
        ZC_SPONTANEOUS,
        ZC_EVENTS,
        ZC_SETTINGS,
        ZC_SESSION,
        ZC_RAMP,
        ZC_COUNT
    };
    enum OverviewChannel : int { OC_LEAK, OC_RATE, OC_EVENTS, OC_COUNT };
    // The session channel's mark of a session that begins a night.
    static constexpr UINT kNewNightMark = 0x10000;

    explicit CTernBilWaveFormsReport(CTernBilAnalysis* owner);

    // The statistics panel.
    void UpdateReport() override;
    // The shown sessions into both panes.
    void BuildItems() override;
    void UpdateGraphs() override;
    void ComputePDFPages(CUIntArray& pages) override;

    // The figures of the minutes displayed now.
    void ComputeStatistics();
    const modkit::BilevelWaveStatistics& GetStatistics() const { return m_Stats; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;

private:
    void AddChannels();
    void BuildPanel(UINT message);

    modkit::BilevelWaveStatistics m_Stats;
    CGraph m_LeaksGraph;
    CGraph m_RespiRateGraph;
    CGraph m_VolumGraph;
};

}  // namespace petrel
