/*
 * Builds the bars by walking the days from the first night's to the last's, handing use forward
 * from one to the next. A day starts from the carry the day before left, adds the night of its
 * date and takes out the part of the last session past the day's end. That part becomes the next
 * carry or, on the last day, the extra bar. Seconds and value travel together, so that the mean
 * can be reweighted at each step. The nights must come in date order.
 */
#include "modules/kit/data/DailyBars.h"

#include <algorithm>
#include <cmath>

namespace modkit {

namespace {

long long Seconds(const CMyOleDateTimeSpan& span) {
    if (span.GetStatus() != COleDateTimeSpan::valid) return 0;
    return std::llround(span.GetTotalSeconds());
}

CMyOleDateTimeSpan FromSeconds(long long seconds) {
    return CMyOleDateTimeSpan(static_cast<double>(seconds) / 86400.0);
}

}  // namespace

double HoursAndMinutes(const CMyOleDateTimeSpan& span) {
    const long long minutes = Seconds(span) / 60;
    if (minutes <= 0) return 0;
    // 7:45:50 is 465 minutes, so 7 + 45 / 60 = 7.75.
    return static_cast<double>(minutes / 60) + static_cast<double>(minutes % 60) / 60.0;
}

double MorvaneDailyBarsTop(double largest) {
    // Negated so that a NaN gives 24 as well.
    if (!(largest > 0)) return 24;
    for (double top : {5.0, 10.0, 15.0, 20.0})
        if (largest <= top) return top;
    return 24;
}

DailyBarSet MorvaneDailyBars(const std::vector<DailyBarNight>& nights, const CarryValue& carryValue,
                             const DailyBarRules& rules) {
    DailyBarSet out;
    if (nights.empty()) return out;
    const bool breaths = rules.weight == DailyBarRules::Weight::BreathMinutes;
    const bool lastSecond = rules.dayEnd == DailyBarRules::DayEnd::LastSecond;
    // What `seconds` of use at `value` weigh in the day's mean.
    const auto weight = [breaths](long long seconds, double value) {
        return breaths ? static_cast<double>(seconds / 60) * value : static_cast<double>(seconds);
    };
    // The mean when `sign` 1 adds, -1 takes out, b from a; over nothing it keeps a's value, or
    // is 0 for breaths.
    const auto mean = [&](long long aSeconds, double a, long long bSeconds, double b, int sign) {
        const double wa = weight(aSeconds, a);
        const double wb = weight(bSeconds, b) * sign;
        // Also guards the division when a removal leaves no weight, as when all of a day's use
        // spills over.
        if (wa + wb > 0) return (wa * a + wb * b) / (wa + wb);
        return breaths ? 0.0 : a;
    };
    const CMyOleDateTimeSpan halfDay(0, 12, 0, 0);
    const CMyOleDateTimeSpan oneDay(1, 0, 0, 0);
    const CMyOleDateTimeSpan lastSecondOfDay(0, 23, 59, 59);
    const CMyOleDateTime first = nights.front().date.GetTruncate('d');
    const CMyOleDateTime end = nights.back().date.GetTruncate('d') + lastSecondOfDay;
    long long carrySeconds = 0;
    double carryValueNow = 0;
    std::size_t next = 0;
    for (CMyOleDateTime day = first; day < end; day += oneDay) {
        const CMyOleDateTime nextDay = day + oneDay;
        const CMyOleDateTime dayEnd = lastSecond ? day + lastSecondOfDay : nextDay;
        long long use = carrySeconds;
        double value = carryValueNow;
        // Cleared once taken, so that a spill reaches one day only; a day without a night shows
        // the carry alone.
        carrySeconds = 0;
        carryValueNow = 0;
        // Nights of an earlier day than this one cannot be placed any more (a list out of order).
        while (next < nights.size() && nights[next].date.GetTruncate('d') < day) ++next;
        if (next < nights.size() && nights[next].date.GetTruncate('d') == day) {
            const DailyBarNight& night = nights[next];
            const long long own = Seconds(night.duration);
            // The mean needs the use as it was before this night, so it comes before the addition.
            value = mean(use, value, own, night.value, 1);
            use += own;
            const CMyOleDateTime lastStart = night.lastStart - halfDay;
            const CMyOleDateTime lastEnd = lastStart + night.lastDuration;
            if (lastEnd > dayEnd) {
                // In night time a session begun at 23:00 starts at 11:00; lasting 14 hours, it
                // runs 1 hour past a midnight day end. The cap keeps the day's use from going
                // below zero.
                const long long over = std::min(use, Seconds(night.lastDuration) - Seconds(dayEnd - lastStart));
                const double overValue = carryValue ? carryValue(next, dayEnd + halfDay, lastEnd + halfDay) : 0;
                // A spill without breaths says nothing of the day's rate.
                if (!breaths || overValue > 0) {
                    // By seconds, taking 2 hours at 13 out of 8 hours at 10 leaves (80 - 26) / 6 =
                    // 9. A removal can push the mean out of the night's range, hence the clamp.
                    value = mean(use, value, over, overValue, -1);
                    value = std::clamp(value, std::min(night.minValue, night.maxValue),
                                       std::max(night.minValue, night.maxValue));
                }
                use -= over;
                if (nextDay >= end)
                    out.extra = DailyBar{lastSecond ? nextDay : nextDay + CMyOleDateTimeSpan(0, 0, 0, 1),
                                         HoursAndMinutes(FromSeconds(over)), overValue};
                else {
                    carrySeconds = over;
                    carryValueNow = overValue;
                }
            }
            ++next;
        }
        const double hours = HoursAndMinutes(FromSeconds(use));
        // The extra bar is not counted here, so it has no part in the vertical range.
        out.largest = std::max(out.largest, hours);
        out.bars.push_back({day, hours, value});
    }
    out.top = MorvaneDailyBarsTop(out.largest);
    return out;
}

}  // namespace modkit
