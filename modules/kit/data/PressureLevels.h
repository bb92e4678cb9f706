#pragma once
// Time, leak and events of a session by pressure level: a minute goes to the level of its
// pressure, whose minutes become a share of the session and whose leak sum becomes a mean.

#include <cstddef>
#include <span>

namespace modkit {

// Level 0 holds the pressures below `lowest`, the last level those above `highest`; in between
// a pressure p (in tenths of the unit) goes to level round(p / 10) - firstWhole, rounded half
// away from zero.
struct PressureLevelScale {
    int levels;
    int lowest;
    int highest;
    int firstWhole;
};

// The 18 levels of the Tern and Morvane reports and session records, in tenths of cmH2O: level 0
// below 4 cmH2O, level k from 1 to 17 the pressures that round to 3 + k cmH2O, level 17 also 20
// cmH2O and above. On graph axes level k stands for 3 + k cmH2O.
inline constexpr PressureLevelScale kEighteenPressureLevels{18, 40, 200, 3};
// The 20 bins of the Morvane auto-CPAP session records: bin 0 below 3 cmH2O, bin k from 1 to 18
// the pressures that round to k + 2 cmH2O, bin 19 above 20 cmH2O.
inline constexpr PressureLevelScale kTwentyPressureLevels{20, 30, 200, 2};
// The 19 bins of the Morvane waveform reports' statistics: bin 0 below 3 cmH2O, bin k from 1 to
// 18 the pressures that round to k + 2 cmH2O, bin 18 also every pressure above 20 cmH2O.
inline constexpr PressureLevelScale kNineteenPressureBins{19, 30, 200, 2};

// Always a level of the scale, whatever the pressure.
int PressureLevel(const PressureLevelScale& scale, int pressure);

// Each level's minutes as a percentage of `totalMinutes`; nothing changes when it is 0.
void MinutesToPercentages(std::span<double> minutes, std::size_t totalMinutes);

// Each level's sum divided by its minutes, rounded half away from zero; 0 for a level without
// minutes.
void SumsToMeans(std::span<int> sums, std::span<const double> minutes);

}  // namespace modkit
