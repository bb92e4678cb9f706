#pragma once
// The compliance graph's daily bars of the Morvane modules: one bar per day of the analysis
// period, in night time (times shifted back by 12 hours, so that day D runs from D 12:00 to D+1
// 12:00). A night's last session that runs past the next noon gives the part after it to the next
// day's bar, or, on the last day, to an extra bar just after the period. The bars' colour value is
// the module's (a duration-weighted pressure, a breath-weighted rate), weighted as its rules say;
// the day keeps its night's range for it.

#include <functional>
#include <optional>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"

namespace modkit {

// One night as the bars see it, oldest first.
struct DailyBarNight {
    CMyOleDateTime date;          // the night's day at 00:00
    CMyOleDateTimeSpan duration;  // the night's total use
    double value = 0;             // its mean colour value
    double minValue = 0;          // the range a day's value is kept in
    double maxValue = 0;
    CMyOleDateTime lastStart;  // the night's last session, in real time
    CMyOleDateTimeSpan lastDuration;
};

struct DailyBar {
    CMyOleDateTime day;  // the bar's place: the day at 00:00, the extra bar a second after the period
    double hours = 0;    // whole hours and minutes of use, seconds dropped
    double value = 0;    // the colour value
};

struct DailyBarSet {
    std::vector<DailyBar> bars;
    std::optional<DailyBar> extra;
    double largest = 0;  // the longest day bar
    double top = 24;     // the vertical range
};

// The value of night `night`'s last session over the real times [from, to].
using CarryValue = std::function<double(std::size_t night, const CMyOleDateTime& from, const CMyOleDateTime& to)>;

// Where the modules' bars differ.
struct DailyBarRules {
    enum class Weight {
        // Values weighted by whole seconds of use (a pressure); a mean over no time keeps the value.
        Seconds,
        // Values weighted by whole minutes of use times the value itself (a rate: the breaths);
        // a mean over no breaths is 0, and a carry of rate 0 takes nothing out of its day.
        BreathMinutes,
    };
    enum class DayEnd {
        // The day ends at the next midnight; the extra bar stands a second after it.
        NextMidnight,
        // The day ends at 23:59:59; the extra bar stands at the next midnight.
        LastSecond,
    };
    Weight weight = Weight::Seconds;
    DayEnd dayEnd = DayEnd::NextMidnight;
};

DailyBarSet MorvaneDailyBars(const std::vector<DailyBarNight>& nights, const CarryValue& carryValue,
                             const DailyBarRules& rules = {});

// 5, 10, 15 or 20, the first not below the largest bar; 24 above 20 and when no bar is above 0.
double MorvaneDailyBarsTop(double largest);

// Whole hours and minutes of a span as hours (seconds dropped); 0 for a span that is not valid or
// not positive.
double HoursAndMinutes(const CMyOleDateTimeSpan& span);

}  // namespace modkit
