#pragma once
// The minute curves of the selected nights: an overview of the whole selection, a zoomed window
// of thirteen channels (ramp, leak and its limit, the auto-mode pressure range, pressure, events,
// upper-airway status, settings changes, sessions) and, beside its graph, the figures of exactly
// the minutes that window displays. It prints its curves, its figures and the pages memorised
// with the zoomed pane, and passes its time position on to the flow report.

#include <array>
#include <vector>

#include "common/graphs/CGraph.h"
#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/analysis/WaveFormReport.h"
#include "platform/core/Collections.h"

namespace gannet {

class CTernAutoWaveFormsReport : public modkit::WaveFormReport<CTernAutoReportChildWnd, CTernAutoSession> {
public:
    static constexpr UINT kControlId = 968;
    static constexpr int kMaxPanelWidth = 445;
    // The overview's button to the flow report, and the command that shows it.
    static constexpr UINT kCmdShowFlowReport = 13433;
    // Zoomed-pane channels, in the order the panes are filled.
    enum ZoomedChannel : int {
        ZC_RAMP,
        ZC_LEAK,
        ZC_LIMIT_LEAK,
        ZC_MIN_PRESSURE,
        ZC_MAX_PRESSURE,
        ZC_PRESSURE,
        ZC_OBSTRUCTIVE,
        ZC_CENTRAL,
        ZC_SNORING,
        ZC_RUNS,
        ZC_UA_STATUS,
        ZC_SETTINGS,
        ZC_SESSION,
        ZC_COUNT
    };
    enum OverviewChannel : int { OC_LEAK, OC_PRESSURE, OC_EVENTS, OC_COUNT };
    // The pressure-limit channels of minutes without auto-mode settings.
    static constexpr UINT kNoLimit = 0xFFFFFFFFu;
    // The session channel's mark of a session that begins a night.
    static constexpr UINT kNewNightMark = 0x10000;

    // The figures of the displayed minutes (pressures in tenths of cmH2O, leaks in hundredths of
    // l/s).
    struct Statistics {
        std::array<UINT, kEventRowCount> eventsWithRamp{};     // obstructive, central, snoring, runs
        std::array<UINT, kEventRowCount> eventsWithoutRamp{};  // the same, minutes out of ramp only
        double pressureMax = 0, pressureMin = 0, pressureAverage = 0;
        double efficientPressure = 0;  // 0: none
        double leakAverage = 0, leakMin = 0, leakMax = 0;
        double timeAboveLimitLeak = 0;  // percent of the counted minutes
        std::array<double, kPressureLevelCount> pressureShares{};
        std::array<double, kPressureLevelCount> leakPerLevel{};
        std::array<std::array<UINT, kPressureLevelCount>, kEventRowCount> eventsPerLevel{};
        int countedMinutes = 0;
        int actionTypeVisuRampe = 0;
        int timePercent = 90;
    };

    explicit CTernAutoWaveFormsReport(CTernAutoAnalysis* owner);

    void UpdateReport() override;
    void BuildItems() override;
    void UpdateGraphs() override;
    void ComputeStatistics();
    void ComputePDFPages(CUIntArray& pages) override;

    const Statistics& GetStatistics() const { return m_Stats; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;

private:
    void AddChannels();
    void BuildPanel(UINT message);

    Statistics m_Stats;
    CGraph m_PressureHistogram;
    CGraph m_LeakGraph;
    CGraph m_IndexGraph;
};

}  // namespace gannet
