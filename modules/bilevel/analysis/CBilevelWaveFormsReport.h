#pragma once
// The waveforms report of the bilevel analysis view: every recorded minute of the selected
// nights' sessions as the seven channels of one waveform graph (ramp, leak, respiratory rate,
// share of spontaneous cycles, apnoeas and hypopneas, settings changes, session numbers) on one
// time axis, zoomed and scrolled with the kit's Morvane waveform frame, and beside it a text
// report of exactly the minutes displayed: the period, the respiratory rate and the leaks with
// their histograms, the events with their hourly index and, for a MapleST, the spontaneous
// cycles.

#include <array>
#include <cstddef>
#include <vector>

#include "common/graphs/CGraph.h"
#include "modules/bilevel/analysis/CBilevelReportChildWnd.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "modules/kit/data/Statistics.h"
#include "modules/kit/morvane/analysis/WaveFormsReport.h"

namespace bilevel {

// The channels, in the table's order.
enum WaveChannel : int { kWaveRamp, kWaveLeak, kWaveRate, kWaveSpontaneous, kWaveEvents, kWaveSettings, kWaveSession };
inline constexpr int kWaveChannelCount = kWaveSession + 1;

// The channels of the report, the spontaneous cycles' of importance 2 for a MapleST and 0 (not
// drawn) for a Maple.
std::array<modkit::morvane::WaveFormChannelRow, kWaveChannelCount> WaveFormChannelRows(bool mapleST);
// The rows' channels into the graph, the leak's second unit, and the zones: every channel not a
// zone shaded by the ramp's, the leak to the events channel by the session's.
void AddWaveFormChannels(CWaveFormGraph& graph, CFont* font, bool mapleST);

// The minutes of a session the graph takes: as far as its block count and every one of its
// per-minute series go.
std::size_t RecordedMinutes(const CBilevelSession& session);
// Minute `j` of the session, channel by channel, each signal read as the device's unsigned 16-bit
// word. The minute's apnoeas and hypopneas are its two four-bit counts added in full.
std::array<UINT, kWaveChannelCount> MinuteValues(const CBilevelSession& session, std::size_t j);
// One block a recorded minute, stamped at the session's start + j + 1 minutes; the number added.
int AddSessionBlocks(CWaveFormGraph& graph, const CBilevelSession& session);
// The figures of `count` blocks from `start` (as many of them as the graph holds), every minute's
// events counted.
modkit::BilevelWaveStatistics DisplayStatistics(const CWaveFormGraph& graph, int start, int count);

class CBilevelWaveFormsReport : public modkit::morvane::WaveFormsReport<CBilevelReportChildWnd, CBilevelSession> {
public:
    // Beside Osprey's: no exclusion switch, the whole client (widened by 4 pixels a side, the list
    // and the position bar would lie outside the window), the graph in "Microsoft Sans Serif", its
    // context kept on either bar's step, and the tooltip left as it is where a point has no value.
    static constexpr modkit::morvane::WaveFormsFrameOptions kFrameOptions{0, u"Microsoft Sans Serif", false, true,
                                                                          false};

    explicit CBilevelWaveFormsReport(CBilevelAnalysis* owner);
    ~CBilevelWaveFormsReport() override;

    void FillWaveFormGraph() override;
    // The statistics of the displayed minutes.
    void ProcessDisplayStatistics() override;

    const modkit::BilevelWaveStatistics& GetStatistics() const { return m_Statistics; }
    // The view's data is a MapleST's, or there is none to tell.
    bool IsMapleST() const;
    CGraph& GetRateHistogram() { return m_RateHistogram; }
    CGraph& GetLeakHistogram() { return m_LeakHistogram; }

protected:
    // The channels, then the Japanese styles of the list and the histograms.
    int OnCreate(LPCREATESTRUCT cs) override;
    void AddChannels() override;
    std::vector<CGraph*> Histograms() override { return {&m_RateHistogram, &m_LeakHistogram}; }
    void BuildFigures(modkit::morvane::WaveFormsText& text) override;

private:
    modkit::BilevelWaveStatistics m_Statistics;
    CGraph m_LeakHistogram;
    CGraph m_RateHistogram;
};

}  // namespace bilevel
