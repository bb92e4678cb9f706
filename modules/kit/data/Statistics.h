#pragma once
// The statistics every module's averaged sessions repeat, guarded against sets that hold
// nothing: a count per hour of use, a share, a whole-number mean, and the pressure reached for
// a share of the time.

#include <cstddef>
#include <span>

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

}  // namespace modkit
