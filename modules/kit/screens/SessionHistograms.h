#pragma once
// The bars of the session histograms that the session displays and the session detail dialogs
// draw: time at each pressure level, and a value per hour of the session. What differs between
// modules (caps, palettes, limits) is given by the caller.

#include <functional>
#include <span>
#include <vector>

#include "platform/core/WinTypes.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Geometry.h"

namespace modkit {

struct HistogramBars {
    CPoint xRange;
    CPoint yRange;
    CPoint steps;
    std::vector<CRect> bars;  // left, top (the value), right, bottom 0, in axis values
    std::vector<COLORREF> colours;
};

// The hours a session's hourly histograms show: its hours, one more for a part hour, at most
// `cap` (the hourly tables' length).
int SessionHours(int durationHours, int durationMinutes, int cap = 24);

// Percentages of time at each pressure level (level k holds firstLevel + k whole cmH2O, level 0
// everything below), on an axis from the lower limit / 10 - 1 to the upper limit / 10 + 1 cmH2O:
// each level stands at its own pressure whatever the limits, and a level outside the axis is left
// out, but for `topPastEnd` the last level (everything above) when it stands on the axis's end:
// it is drawn past the end, under its ">" caption. Heights rounded half away from zero.
HistogramBars PressureLevelBars(std::span<const double> percentages, int lowerLimit, int upperLimit, int firstLevel,
                                COLORREF colour, bool topPastEnd = false);

// The respiratory-rate distribution: percentages of the minutes at each rate from 2 to 31 (bin i
// holds rate 2 + i), on an axis from 2 to 31, 0 to 101 %; heights rounded half away from zero.
// The chart's end labels are kRateLowLabel and kRateHighLabel.
inline constexpr const char16_t* kRateLowLabel = u"<3";
inline constexpr const char16_t* kRateHighLabel = u">30";
HistogramBars RateDistributionBars(std::span<const double> percentages, COLORREF colour);

// Whether the last hour's bar takes its colour from its value before or after the cut to the axis.
enum class LastHourColour { kBeforeCut, kAfterCut };

// One bar per hour: hour h at 60 h minutes, 60 wide, but the last as wide as the part hour (60
// when there is none or the session reached the cap); as high as value(h) rounded, at most
// `yMax`; the colour of each bar from its value before the cut, the last one's as `last` says.
HistogramBars HourlyBars(int durationHours, int durationMinutes, std::span<const int> hourly, double factor, int yMax,
                         const std::function<COLORREF(double)>& colour, int cap = 24,
                         LastHourColour last = LastHourColour::kBeforeCut);

}  // namespace modkit
