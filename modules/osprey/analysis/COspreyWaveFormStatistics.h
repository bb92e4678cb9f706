#pragma once
// What the Osprey waveforms report computes, apart from its window: the eleven channels, a
// session's minutes as the graph's time-stamped blocks (with each minute's leak limit and
// whether the minute is valid), and the statistics of the valid minutes of a displayed stretch.

#include <array>

#include "common/waveforms/CWaveFormGraph.h"
#include "modules/kit/data/PressureLevels.h"
#include "modules/kit/morvane/analysis/WaveFormsFrame.h"

namespace osprey {

class COspreySession;
class COspreySettings;

inline constexpr int kWaveFormChannelCount = 11;
enum WaveFormChannel : int {
    kChannelRamp = 0,
    kChannelLeak = 1,
    kChannelLeakLimit = 2,
    kChannelPressure = 3,
    kChannelObstructive = 4,
    kChannelCentral = 5,
    kChannelSnoring = 6,
    kChannelFlowLimitation = 7,
    kChannelUAStatus = 8,
    kChannelSettings = 9,
    kChannelSession = 10,
};
extern const std::array<modkit::morvane::WaveFormChannelRow, kWaveFormChannelCount> kWaveFormChannels;

// The channels of the table into the graph, then the zones that the ramp and session channels
// shade across and the leak limit drawn over the leaks.
void AddWaveFormChannels(CWaveFormGraph& graph, CFont* font);

// The leak coefficients of the current settings; 0 reads as the device's defaults, 25 (tenths of
// l/min per cmH2O) and 50 (l/min). No settings: the defaults.
struct LeakCoefficients {
    int a = 25;
    int b = 50;
};
LeakCoefficients LeakCoefficientsOf(const COspreySettings* settings);

// The leak a minute of pressure `pressure` (tenths of cmH2O) may reach, in hundredths of l/s:
// (P × A + B × 100) / 60, truncated, as a 16-bit signed value.
short LeakLimit(int pressure, const LeakCoefficients& coefficients);

struct MinuteBlock {
    std::array<UINT, kWaveFormChannelCount> values{};
    // The leak stays below its limit.
    bool enabled = false;
};
// Minute `j` of the session's minutes; a channel the session holds fewer minutes of reads 0.
MinuteBlock MinuteBlockOf(const COspreySession& session, std::size_t j, const LeakCoefficients& coefficients);
// One block a minute of the session (its pressure minutes), stamped at its start + j + 1
// minutes; the number of blocks added.
int AddSessionBlocks(CWaveFormGraph& graph, const COspreySession& session, const LeakCoefficients& coefficients);

inline constexpr modkit::PressureLevelScale kWaveFormBins = modkit::kNineteenPressureBins;
inline constexpr int kWaveFormBinCount = 19;

// The figures of the valid minutes of a stretch; every figure 0 when none is valid.
struct WaveFormStatistics {
    int obsAH = 0, cntAH = 0, sng = 0, flRuns = 0;
    double highestPressure = 0, lowestPressure = 0, meanPressure = 0;  // tenths of cmH2O
    // The pressure of the first bin at which the valid minutes' running share reaches
    // TimePercent; 0 when none.
    double effectivePressure = 0;
    double meanLeak = 0, lowestLeak = 0, highestLeak = 0;  // hundredths of l/s
    // Per bin: the share of the valid minutes (percent), and their mean leak (l/s).
    std::array<double, kWaveFormBinCount> binMinutes{};
    std::array<double, kWaveFormBinCount> binLeak{};
    int validMinutes = 0;
};
// The stretch of `count` blocks from `start`, the blocks the graph reports enabled; `timePercent`
// already within its range.
WaveFormStatistics ProcessDisplayStatistics(const CWaveFormGraph& graph, int start, int count, int timePercent);

}  // namespace osprey
