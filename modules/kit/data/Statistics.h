#pragma once
// The statistics every module's averaged sessions repeat, guarded against sets that hold
// nothing: a count per hour of use, a share, a whole-number mean, and the pressure reached for
// a share of the time.

#include <array>
#include <cstddef>
#include <span>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"

namespace modkit {

// count / (usageDays × 24); 0 without usage.
double PerHourOfUse(double count, double usageDays);
// part / whole × 100; 0 when whole is 0.
double Percentage(double part, double whole);
// total / count in whole numbers; 0 when count is 0.
unsigned WholeMean(unsigned total, unsigned count);
// The first level whose cumulative share (percent) reaches `percentage`, as first + step × level;
// 0 when none does.
double PressureForShare(std::span<const double> shares, double percentage, double first, double step);
// The same, never above `highest`, the highest pressure of the set (0: not known). A level stands
// for its whole value, which can lie above every pressure it holds (9.9 falls in the level of
// 10), while the share is reached at the highest pressure at the latest.
double PressureForShare(std::span<const double> shares, double percentage, double first, double step, double highest);

// The duration-weighted means of a set of sessions or nights: each element's values are added
// weighted by its duration in days, and the sums divided by the total duration at the end.
// sums[i] += days × values[i].
void AddWeighted(std::span<double> sums, std::span<const double> values, double days);
void AddWeighted(std::span<double> sums, std::span<const int> values, double days);
// The leak of each pressure level weighted by the time spent there: leaks[i] += days × shares[i]
// / 100 × levelLeaks[i] (shares in percent).
void AddWeightedLevelLeaks(std::span<double> leaks, std::span<const double> shares, std::span<const double> levelLeaks,
                           double days);
void AddWeightedLevelLeaks(std::span<double> leaks, std::span<const double> shares, std::span<const int> levelLeaks,
                           double days);
// The weighted level sums back to means over `totalDays`: each level's leak divided by its summed
// share (before that is divided), then each share divided. Nothing changes when totalDays is 0.
void NormaliseLevels(std::span<double> shares, std::span<double> leaks, double totalDays);
// Each sum divided by `totalDays`; nothing changes when it is 0.
void NormaliseSums(std::span<double> sums, double totalDays);
// days / count, 0 when count is 0: the mean time in ramp of the elements that used it.
double MeanDays(double days, unsigned count);

// The bins of a minute's breathing and leak, as the bilevel records and the waveform report count
// them. Rate bin i holds a rate of i + 2 breaths per minute; the first bin also takes the rates
// below, the last those above.
inline constexpr std::size_t kRespRateBinCount = 30;
std::size_t RespRateBin(unsigned rate);
// A leak in hundredths of l/s, in bins of 0.1 l/s and of 10 l/min (after rounding to whole l/min);
// a remainder above 5 goes up one bin.
std::size_t LeakBinLS(unsigned leak);
std::size_t LeakBinLMin(unsigned leak);
// Σr² / Σr, each rate weighted by itself (a breath-weighted mean, as the device's tools take it);
// 0 unless both sums are above 0.
double BreathWeightedMean(double sumOfSquares, double sum);

// One minute of a bilevel waveform window: the rate per minute, the volume in 0.01 l (0 where
// the device keeps none), the leak in 0.01 l/s, the share of spontaneous cycles in percent, the
// minute's apnoeas and hypopnoeas, and the ramp word (bit 7: in the ramp).
struct BilevelWaveMinute {
    unsigned rate = 0;
    unsigned volume = 0;
    unsigned leak = 0;
    unsigned spontaneous = 0;
    unsigned events = 0;
    unsigned ramp = 0;
};

inline constexpr std::size_t kWaveLeakBinCountLS = 27;
inline constexpr std::size_t kWaveLeakBinCountLMin = 17;

// Which minutes' events a window counts: every minute's, those outside the ramp, or none, as the
// compliance option "ActionTypeVisuRampe" (1, 0, any other value) asks.
enum class WaveEvents { Every, OutsideRamp, None };
WaveEvents WaveEventsOf(int actionTypeVisuRampe);

// The figures of the minutes a bilevel waveform window shows: the lowest, highest and mean rate
// (breath-weighted), leak, volume and spontaneous share of the minutes themselves, the events
// counted, the share of the minutes per rate bin with the mean
// volume of each, and the shares per leak bin of 0.1 l/s and of 10 l/min. A leak beyond either
// leak scale counts in neither, so that both add up to the same minutes, and still counts in the
// leak figures. Every figure 0 for no minute.
struct BilevelWaveStatistics {
    double rateMin = 0, rateMax = 0, rateMean = 0;
    double leakMin = 0, leakMax = 0, leakMean = 0;
    double volumeMin = 0, volumeMax = 0, volumeMean = 0;
    double spontaneousMin = 0, spontaneousMax = 0, spontaneousMean = 0;
    unsigned events = 0;
    std::array<double, kRespRateBinCount> rateShares{};
    std::array<double, kRespRateBinCount> volumePerRate{};
    std::array<double, kWaveLeakBinCountLS> leakSharesLS{};
    std::array<double, kWaveLeakBinCountLMin> leakSharesLMin{};
};
BilevelWaveStatistics ComputeBilevelWaveStatistics(std::span<const BilevelWaveMinute> minutes, WaveEvents events);

// A session's mean respiratory rate over [from, to]: `sessionMean` when the window holds the
// whole session (start to start + duration), else the breath-weighted mean of the per-minute
// `rates` inside it, in whole minutes from the start; 0 when no minute with a rate is inside.
// Minutes past the last one recorded have no rate.
double WindowRespRate(const CMyOleDateTime& start, const CMyOleDateTimeSpan& duration, double sessionMean,
                      std::span<const unsigned short> rates, const CMyOleDateTime& from, const CMyOleDateTime& to);
double WindowRespRate(const CMyOleDateTime& start, const CMyOleDateTimeSpan& duration, double sessionMean,
                      std::span<const short> rates, const CMyOleDateTime& from, const CMyOleDateTime& to);

// A session's minutes that count more events than its header's total give the surplus back on
// the first minute: the field of `firstMinute` at `shift` (`mask` wide) less the surplus taken
// modulo the field's width, but only when the field holds that much; the other bits stay. The
// value is unchanged when the minutes count no more than the total.
unsigned short TakeSurplus(unsigned short firstMinute, unsigned shift, unsigned mask, long long minuteTotal,
                           long long headerTotal);

}  // namespace modkit
