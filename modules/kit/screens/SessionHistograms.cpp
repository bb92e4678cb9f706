/*
 * Turns session figures into HistogramBars: axis ranges, steps, and one rectangle and one colour
 * per bar, pushed together so that both vectors keep the same length and order. The functions keep
 * no state and draw nothing; the result goes to a Histo.
 */
#include "modules/kit/screens/SessionHistograms.h"

#include <algorithm>

#include "common/base/CDM.h"
#include "platform/ui/GdiTypes.h"

namespace modkit {

// 7 h 25 min gives 8, 7 h 0 min gives 7, and 24 h 10 min with a cap of 24 stays at 24. Negative
// hours count as 0.
int SessionHours(int durationHours, int durationMinutes, int cap) {
    const int hours = std::max(durationHours, 0) + (durationMinutes != 0 ? 1 : 0);
    return std::min(hours, cap);
}

HistogramBars PressureLevelBars(std::span<const double> percentages, int lowerLimit, int upperLimit, int firstLevel,
                                COLORREF colour, bool topPastEnd) {
    HistogramBars h;
    const int low = lowerLimit / 10 - 1;
    // Keeps the axis at least one unit wide when the limits are equal or reversed. Limits of 40
    // and 200 give an axis from 3 to 21.
    const int high = std::max(upperLimit / 10 + 1, low + 1);
    h.xRange = CPoint(low, high);
    h.yRange = CPoint(0, 101);
    h.steps = CPoint(1, 10);
    for (std::size_t k = 0; k < percentages.size(); ++k) {
        const int x = firstLevel + static_cast<int>(k);
        const bool last = k + 1 == percentages.size();
        // A bar covers x to x + 1, so one standing on `high` would lie wholly past the axis; only
        // the last level may do so, and only on request.
        if (x < low || x > high || (x == high && !(topPastEnd && last))) continue;
        h.bars.emplace_back(x, CDM::Round(percentages[k]), x + 1, 0);
        h.colours.push_back(colour);
    }
    return h;
}

HistogramBars RateDistributionBars(std::span<const double> percentages, COLORREF colour) {
    constexpr int kFirstRate = 2;
    constexpr int kBins = 30;
    HistogramBars h;
    h.xRange = CPoint(kFirstRate, kFirstRate + kBins - 1);
    h.yRange = CPoint(0, 101);
    h.steps = CPoint(1, 10);
    const int n = std::min(kBins, static_cast<int>(percentages.size()));
    for (int i = 0; i < n; ++i) {
        h.bars.emplace_back(kFirstRate + i, CDM::Round(percentages[static_cast<std::size_t>(i)]), kFirstRate + i + 1,
                            0);
        h.colours.push_back(colour);
    }
    return h;
}

HistogramBars HourlyBars(int durationHours, int durationMinutes, std::span<const int> hourly, double factor, int yMax,
                         const std::function<COLORREF(double)>& colour, int cap, LastHourColour last) {
    HistogramBars h;
    const int hours = std::min(SessionHours(durationHours, durationMinutes, cap), static_cast<int>(hourly.size()));
    // An empty session still gets an axis of one hour, so the range is never zero wide.
    h.xRange = CPoint(0, 60 * std::max(hours, 1));
    h.yRange = CPoint(0, yMax);
    h.steps = CPoint(60, 10);
    for (int i = 0; i < hours; ++i) {
        int width = 60;
        // 3 h 20 min makes four bars, the last from 180 to 200 minutes.
        if (i == hours - 1 && durationHours < cap && durationMinutes != 0) width = durationMinutes;
        const double value = hourly[static_cast<std::size_t>(i)] * factor;
        const int height = std::min(CDM::Round(value), yMax);
        h.bars.emplace_back(60 * i, height, 60 * i + width, 0);
        // With yMax 100 and a value of 130 the bar is 100 high; its colour is looked up for 130,
        // or for 100 when this is the last hour and kAfterCut is set. Without a colour function
        // the bars are black.
        const bool afterCut = i == hours - 1 && last == LastHourColour::kAfterCut;
        h.colours.push_back(colour ? colour(afterCut ? height : value) : RGB(0, 0, 0));
    }
    return h;
}

}  // namespace modkit
