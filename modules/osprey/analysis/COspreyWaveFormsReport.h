#pragma once
// The waveforms report of the Osprey analysis view: every recorded minute of the selected
// nights' sessions as the eleven channels of one waveform graph (ramp, leak and its limit,
// pressure, four event counts, upper-airway status, settings changes, session numbers) on one
// time axis, zoomed and scrolled with the kit's Morvane waveform frame, and beside it a text
// report of exactly the minutes displayed: the period, the pressures with their histogram and
// the effective pressure, the event counts with their hourly indices, and the leaks with the
// mean leak per pressure. The switch "Exclude invalid zones" leaves out the minutes whose leak
// reaches its limit.

#include <vector>

#include "common/graphs/CGraph.h"
#include "modules/kit/morvane/analysis/WaveFormsReport.h"
#include "modules/osprey/analysis/COspreyReportChildWnd.h"
#include "modules/osprey/analysis/COspreyWaveFormStatistics.h"

namespace osprey {

class COspreySession;

class COspreyWaveFormsReport : public modkit::morvane::WaveFormsReport<COspreyReportChildWnd, COspreySession> {
public:
    explicit COspreyWaveFormsReport(COspreyAnalysis* owner);
    ~COspreyWaveFormsReport() override;

    // The statistics of the valid displayed minutes.
    void ProcessDisplayStatistics() override;
    void FillWaveFormGraph() override;

    const WaveFormStatistics& GetStatistics() const { return m_Statistics; }
    CGraph& GetPressureHistogram() { return m_PressureHistogram; }
    CGraph& GetLeakGraph() { return m_LeakGraph; }

protected:
    void AddChannels() override;
    void BuildFigures(modkit::morvane::WaveFormsText& text) override;
    std::vector<CGraph*> Histograms() override { return {&m_PressureHistogram, &m_LeakGraph}; }

private:
    WaveFormStatistics m_Statistics;
    CGraph m_LeakGraph;
    CGraph m_PressureHistogram;
};

}  // namespace osprey
