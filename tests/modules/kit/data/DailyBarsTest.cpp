// The Morvane compliance graph's daily bars: one per day of the period in night time, the carry of
// a last session past the next noon into the following day (or an extra bar after the last day),
// the day's weighted value kept in its night's range, and the vertical range's steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/kit/data/DailyBars.h"

namespace modkit {
namespace {

CMyOleDateTime At(int day, int hour, int minute = 0) {
    return CMyOleDateTime(2026, 3, day, hour, minute, 0);
}
CMyOleDateTimeSpan Hm(int hours, int minutes = 0, int seconds = 0) {
    return CMyOleDateTimeSpan(0, hours, minutes, seconds);
}

// A night of one session from `start` lasting `length`, valued `value` (range value ± 20).
DailyBarNight OneSession(const CMyOleDateTime& start, const CMyOleDateTimeSpan& length, double value) {
    DailyBarNight n;
    n.date = (start - Hm(12)).GetTruncate('d');
    n.duration = length;
    n.value = value;
    n.minValue = value - 20;
    n.maxValue = value + 20;
    n.lastStart = start;
    n.lastDuration = length;
    return n;
}

struct Bar {
    int day;  // of March; 0 for the extra bar after the period
    double hours;
    double value;
};

struct Case {
    std::string name;
    std::vector<DailyBarNight> nights;
    double carriedValue;  // what the last session is worth after the next noon
    std::vector<Bar> bars;
    bool extra;
    Bar extraBar;
    double top;
};

// The bars of `c` under `rules`; the extra bar `extraAfter` the last night's day.
void Check(const Case& c, const DailyBarRules& rules, const CMyOleDateTimeSpan& extraAfter) {
    SCOPED_TRACE(c.name);
    const DailyBarSet set = MorvaneDailyBars(
        c.nights, [&](std::size_t, const CMyOleDateTime&, const CMyOleDateTime&) { return c.carriedValue; }, rules);
    ASSERT_EQ(set.bars.size(), c.bars.size());
    for (std::size_t i = 0; i < c.bars.size(); ++i) {
        SCOPED_TRACE("bar " + std::to_string(i));
        EXPECT_EQ(set.bars[i].day, CMyOleDateTime(2026, 3, c.bars[i].day, 0, 0, 0));
        EXPECT_NEAR(set.bars[i].hours, c.bars[i].hours, 1e-9);
        EXPECT_NEAR(set.bars[i].value, c.bars[i].value, 1e-9);
    }
    ASSERT_EQ(set.extra.has_value(), c.extra);
    if (c.extra) {
        EXPECT_EQ(set.extra->day, c.nights.back().date + extraAfter);
        EXPECT_NEAR(set.extra->hours, c.extraBar.hours, 1e-9);
        EXPECT_NEAR(set.extra->value, c.extraBar.value, 1e-9);
    }
    EXPECT_EQ(set.top, c.top);
}

// Weighted by seconds, days ending at midnight (the auto-CPAP view).
TEST(DailyBars, Table) {
    const std::vector<Case> cases = {
        {"no nights", {}, 0, {}, false, {}, 24},
        {"one night of 7 h 30 min 50 s: seconds dropped",
         {OneSession(At(2, 22), Hm(7, 30, 50), 100)},
         0,
         {{2, 7.5, 100}},
         false,
         {},
         10},
        {"a gap day shows a zero bar",
         {OneSession(At(2, 22), Hm(4), 100), OneSession(At(4, 23), Hm(5), 80)},
         0,
         {{2, 4, 100}, {3, 0, 0}, {4, 5, 80}},
         false,
         {},
         5},
        {"22:00 to 13:00: the hour after noon goes to the next day",
         {OneSession(At(2, 22), Hm(15), 100), OneSession(At(3, 23), Hm(6), 80)},
         130,
         // Day 2 keeps 14 h at (15 × 100 - 1 × 130) / 14, day 3 takes the hour at 130 and its own 6 h.
         {{2, 14, (15 * 100.0 - 130) / 14}, {3, 7, (1 * 130.0 + 6 * 80) / 7}},
         false,
         {},
         15},
        {"on the last day the carry is an extra bar",
         {OneSession(At(2, 22), Hm(15), 100)},
         110,
         {{2, 14, (15 * 100.0 - 110) / 14}},
         true,
         {0, 1, 110},
         15},
        {"the day's value kept in the night's range",
         {OneSession(At(2, 22), Hm(15), 100), OneSession(At(3, 22), Hm(2), 100)},
         -400,
         // (1500 + 400) / 14 = 135.7 is above the night's 120.
         {{2, 14, 120}, {3, 3, (1 * -400.0 + 2 * 100) / 3}},
         false,
         {},
         15},
        {"a start at 11:59 is the night before",
         {OneSession(At(3, 11, 59), Hm(0, 1), 90)},
         0,
         {{2, 1 / 60.0, 90}},
         false,
         {},
         5},
        {"a start at 12:00 is a new night", {OneSession(At(3, 12), Hm(0, 30), 90)}, 0, {{3, 0.5, 90}}, false, {}, 5},
        // The night's mean over no time would divide by zero: the bar keeps 0.
        {"a night of no use", {OneSession(At(2, 22), Hm(0), 100)}, 0, {{2, 0, 0}}, false, {}, 24},
        {"10 h gives 10", {OneSession(At(2, 20), Hm(10), 100)}, 0, {{2, 10, 100}}, false, {}, 10},
        {"10 h 30 min gives 15", {OneSession(At(2, 20), Hm(10, 30), 100)}, 0, {{2, 10.5, 100}}, false, {}, 15},
        {"23 h gives 24", {OneSession(At(2, 12, 30), Hm(23), 100)}, 0, {{2, 23, 100}}, false, {}, 24},
    };
    for (const Case& c : cases) Check(c, {}, CMyOleDateTimeSpan(1, 0, 0, 1));
}

// A night of one session at a breath rate kept within [low, high].
DailyBarNight Breathing(const CMyOleDateTime& start, const CMyOleDateTimeSpan& length, double rate, double low,
                        double high) {
    DailyBarNight n = OneSession(start, length, rate);
    n.minValue = low;
    n.maxValue = high;
    return n;
}

// Weighted by whole minutes times the rate (breaths), days ending at 23:59:59 (the bilevel view).
TEST(DailyBars, BreathWeightedDaysEndingAtTheirLastSecond) {
    const DailyBarRules rules{DailyBarRules::Weight::BreathMinutes, DailyBarRules::DayEnd::LastSecond};
    // 22:00 on the 2nd for 15 h at 15: the day keeps 13:59:59, the spill is 1:00:01 (60 whole minutes).
    const double keptRate = (900 * 15.0 * 15 - 60 * 18.0 * 18) / (900 * 15.0 - 60 * 18);
    const std::vector<Case> cases = {
        {"22:00 to 13:00: 13 h 59 min 59 s kept, 1 h 0 min 1 s carried at its own rate",
         {Breathing(At(2, 22), Hm(15), 15, 10, 20), Breathing(At(3, 23), Hm(6), 12, 10, 20)},
         18,
         // The next day weighs the carry's 60 minutes at 18 against its own 360 at 12.
         {{2, 13 + 59 / 60.0, keptRate}, {3, 7, (60 * 18.0 * 18 + 360 * 12.0 * 12) / (60 * 18.0 + 360 * 12)}},
         false,
         {},
         15},
        {"on the last day the spill is an extra bar at the next midnight",
         {Breathing(At(2, 22), Hm(15), 15, 10, 20)},
         18,
         {{2, 13 + 59 / 60.0, keptRate}},
         true,
         {0, 1, 18},
         15},
        {"a spill without breaths leaves the day's rate",
         {Breathing(At(2, 22), Hm(15), 15, 10, 20)},
         0,
         {{2, 13 + 59 / 60.0, 15}},
         true,
         {0, 1, 0},
         15},
        // 900 minutes at 10 weigh 9000 breaths; 60 at 150 weigh as much: nothing is left to divide.
        {"a spill outweighing its day gives 0, kept in the night's range",
         {Breathing(At(2, 22), Hm(15), 10, 5, 15)},
         150,
         {{2, 13 + 59 / 60.0, 5}},
         true,
         {0, 1, 150},
         15},
        {"a night of no breaths is rate 0", {Breathing(At(2, 22), Hm(4), 0, 0, 0)}, 0, {{2, 4, 0}}, false, {}, 5},
        {"a night of no use is rate 0", {Breathing(At(2, 22), Hm(0), 14, 14, 14)}, 0, {{2, 0, 0}}, false, {}, 24},
        {"a gap day shows a zero bar",
         {Breathing(At(2, 22), Hm(4), 14, 10, 20), Breathing(At(4, 23), Hm(5), 16, 10, 20)},
         0,
         {{2, 4, 14}, {3, 0, 0}, {4, 5, 16}},
         false,
         {},
         5},
        // The day's end is a second earlier than midnight: a session ending at 12:00:00 spills a second.
        {"ending at noon spills one second",
         {Breathing(At(2, 12), Hm(24), 14, 10, 20)},
         14,
         {{2, 23 + 59 / 60.0, 14}},
         true,
         {0, 0, 14},
         24},
    };
    for (const Case& c : cases) Check(c, rules, CMyOleDateTimeSpan(1, 0, 0, 0));
}

TEST(DailyBars, TheCarryIsValuedOverTheRealTimesPastNoon) {
    // 22:00 on the 2nd to 13:00 on the 3rd: the carried part runs from the day's end plus 12 hours.
    const struct {
        const char* name;
        DailyBarRules rules;
        CMyOleDateTime from;
    } cases[] = {
        {"a day ending at midnight", {}, At(3, 12)},
        {"a day ending at 23:59:59",
         {DailyBarRules::Weight::BreathMinutes, DailyBarRules::DayEnd::LastSecond},
         CMyOleDateTime(2026, 3, 3, 11, 59, 59)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DailyBarNight> nights = {OneSession(At(2, 22), Hm(15), 100), OneSession(At(3, 23), Hm(1), 100)};
        std::vector<std::pair<CMyOleDateTime, CMyOleDateTime>> asked;
        MorvaneDailyBars(
            nights,
            [&](std::size_t night, const CMyOleDateTime& from, const CMyOleDateTime& to) {
                EXPECT_EQ(night, 0u);
                asked.emplace_back(from, to);
                return 0.0;
            },
            c.rules);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].first, c.from);
        EXPECT_EQ(asked[0].second, At(3, 13));
    }
}

TEST(DailyBars, TopSteps) {
    const std::vector<std::pair<double, double>> cases = {{0, 24},    {0.1, 5}, {5, 5},     {5.01, 10}, {15, 15},
                                                          {19.9, 20}, {20, 20}, {20.5, 24}, {-1, 24}};
    for (const auto& [largest, top] : cases) EXPECT_EQ(MorvaneDailyBarsTop(largest), top) << largest;
}

}  // namespace
}  // namespace modkit
