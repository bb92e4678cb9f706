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

class COspreyWaveFormsReport : public modkit::morvane::WaveFormsReport<COspreyReportChildWnd> {
public:
    explicit COspreyWaveFormsReport(COspreyAnalysis* owner);
    ~COspreyWaveFormsReport() override;

    void UpdateReport() override;
    void SelectNights(const CArray<CMyOleDateTime>& nights) override;
    // The statistics of the valid displayed minutes.
    void ProcessDisplayStatistics();
    // The sessions' minutes into the graph, all of them shown.
    void FillWaveFormGraph();

    const WaveFormStatistics& GetStatistics() const { return m_Statistics; }
    const std::vector<const COspreySession*>& GetSessions() const { return m_Sessions; }
    bool IsNoNights() const { return m_bNoNights; }
    int GetTotalMinutes() const { return m_Frame.Window().total; }
    int GetDisplayStart() const { return m_Frame.Window().start; }
    int GetDisplayedCount() const { return m_Frame.Window().count; }
    CGraph& GetPressureHistogram() { return m_PressureHistogram; }
    CGraph& GetLeakGraph() { return m_LeakGraph; }

protected:
    void AddChannels() override;

private:
    // Sessions of data no longer shown are dropped with the graph's blocks.
    void DropStaleSessions();

    std::vector<const COspreySession*> m_Sessions;
    bool m_bNoNights = false;
    WaveFormStatistics m_Statistics;
    CGraph m_LeakGraph;
    CGraph m_PressureHistogram;
    // The view's data the sessions belong to.
    unsigned m_nDataVersion = 0;
};

}  // namespace osprey
