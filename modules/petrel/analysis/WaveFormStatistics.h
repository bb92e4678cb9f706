#pragma once
// The figures of the minutes a bilevel waveform window displays: the lowest, highest and mean
// respiratory rate, leak, tidal volume and share of spontaneous cycles, the apnoeas and
// hypopnoeas with and without the time in ramp, and the distributions of the rate (with the
// volume of each rate) and of the leak.

#include <array>
#include <cstddef>
#include <span>

#include "platform/core/WinTypes.h"

namespace petrel {

inline constexpr std::size_t kWaveLeakBinsLS = 27;
inline constexpr std::size_t kWaveLeakBinsLMin = 17;

// One displayed minute as the zoomed pane holds it: rate per minute, volume in 0.01 l, leak in
// 0.01 l/s, spontaneous cycles in percent, the minute's apnoeas and hypopnoeas, the ramp word
// (bit 7: in the ramp).
struct WaveMinute {
    UINT rate = 0;
    UINT volume = 0;
    UINT leak = 0;
    UINT spontaneous = 0;
    UINT events = 0;
    UINT ramp = 0;
};

struct WaveFormStatistics {
    double rateMin = 0, rateMax = 0, rateMean = 0;
    double leakMin = 0, leakMax = 0, leakMean = 0;
    double volumeMin = 0, volumeMax = 0, volumeMean = 0;
    double spontaneousMin = 0, spontaneousMax = 0, spontaneousMean = 0;
    UINT eventsWithRamp = 0;     // counted when the option takes the ramp in
    UINT eventsOutsideRamp = 0;  // counted when it leaves it out, minutes out of the ramp only
    // Percent of the minutes per bin; the volume the mean of the bin's minutes.
    std::array<double, 30> rateShares{};
    std::array<double, 30> volumePerRate{};
    std::array<double, kWaveLeakBinsLS> leakSharesLS{};
    std::array<double, kWaveLeakBinsLMin> leakSharesLMin{};
};

// All 0 for no minute. `actionTypeVisuRampe` 1 counts every minute's events, 0 those outside the
// ramp; another value counts none.
WaveFormStatistics ComputeWaveFormStatistics(std::span<const WaveMinute> minutes, int actionTypeVisuRampe);

}  // namespace petrel
