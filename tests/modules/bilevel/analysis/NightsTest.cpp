// The bilevel analysis view's nights: sessions grouped into nights at noon, the figures of a
// selection with the criteria of the settings file read each time, and the daily bars of real
// records: a breath-weighted rate, days ending at 23:59:59, the part of a last session past it
// valued from that session's own minutes, and the vertical range.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modules/bilevel/analysis/BilevelNights.h"
#include "modules/kit/morvane/analysis/MorvaneNights.h"
#include "tests/modules/bilevel/analysis/BilevelNights.h"
#include "tests/modules/kit/analysis/NightsFixture.h"

namespace bilevel {
namespace {

using test::SessionPlan;
using Nights = modkit::morvane::MorvaneNights<NightTraits>;

CMyOleDateTime Day(int day) {
    return analysis_test::MarchDay(day);
}

using BilevelNights = analysis_test::NightsFixture;

TEST_F(BilevelNights, SelectionFigures) {
    // Nights of the 2nd (2 h 59 min at 12), 3rd (3 h at 18), 4th (8 h at 15) and 6th (5 h at 20).
    auto data = test::NewData({{.day = 2, .minutes = 179, .rate = 12},
                               {.day = 3, .minutes = 180, .rate = 18},
                               {.day = 4, .minutes = 480, .rate = 15},
                               {.day = 6, .minutes = 300, .rate = 20}});
    // Breaths weigh the rates: Σ r² n / Σ r n.
    const auto rate = [](std::vector<std::pair<double, double>> nights) {
        double squares = 0, weights = 0;
        for (auto [r, n] : nights) {
            squares += r * r * n;
            weights += r * n;
        }
        return weights > 0 ? squares / weights : 0;
    };
    struct Case {
        std::string name;
        std::string criteria;
        std::vector<int> selected;
        int count, compliant;
        double rate;
        int lastNight;  // the index of the last night taken; -1 none
    };
    const std::vector<Case> cases = {
        {"every night, 3 hours", "", {2, 3, 4, 6}, 4, 3, rate({{12, 179}, {18, 180}, {15, 480}, {20, 300}}), 3},
        {"2 h 59 min is not 3 hours, 3 h 0 min is", "HoursNumber=3\r\n", {2, 3}, 2, 1, rate({{12, 179}, {18, 180}}), 1},
        {"HoursNumber 0 reads as 3", "HoursNumber=0\r\n", {2, 3}, 2, 1, rate({{12, 179}, {18, 180}}), 1},
        {"HoursNumber 24 reads as 3", "HoursNumber=24\r\n", {2, 3}, 2, 1, rate({{12, 179}, {18, 180}}), 1},
        {"HoursNumber -1 reads as 3", "HoursNumber=-1\r\n", {2, 3}, 2, 1, rate({{12, 179}, {18, 180}}), 1},
        {"HoursNumber 23 is 23",
         "HoursNumber=23\r\n",
         {2, 3, 4, 6},
         4,
         0,
         rate({{12, 179}, {18, 180}, {15, 480}, {20, 300}}),
         3},
        {"HoursNumber 6", "HoursNumber=6\r\n", {3, 4}, 2, 1, rate({{18, 180}, {15, 480}}), 2},
        {"a selected day without a night counts nothing", "", {5}, 0, 0, 0, -1},
        {"no selection", "", {}, 0, 0, 0, -1},
    };
    Nights nights;
    nights.Sort24HSessions(data.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Criteria(c.criteria);
        nights.UpdateSelectionParameters(Dates(c.selected));
        EXPECT_EQ(nights.SelectedNightCount(), c.count);
        EXPECT_EQ(nights.SelectionNotEmpty(), c.count > 0);
        EXPECT_EQ(nights.CompliantNights(), c.compliant);
        EXPECT_NEAR(nights.SelectionAverage().GetRespRate(), c.rate, 1e-9);
        // The settings the last selected night's last session ran with.
        const CBILSettings* last = nights.LastSettings();
        if (c.lastNight < 0)
            EXPECT_EQ(last, nullptr);
        else
            EXPECT_EQ(last, &nights.Night(c.lastNight)->GetLastSessionPtr()->GetSessionSettings());
    }
}

TEST_F(BilevelNights, DailyBarsOfRealRecords) {
    // 22:00 on the 2nd for 15 h, mean rate 16, its minutes at 15 and at 20 from 11:50 on the 3rd:
    // the 3rd's 12:00 to 13:00 breathe at 20, and the night's rates run from 15 to 20.
    const SessionPlan longNight{
        .day = 2, .hour = 22, .minutes = 900, .rate = 15, .laterRate = 20, .changeAt = 830, .meanRate = 16};
    // The same with its minutes at 16 before: 15.6 is below the night's lowest rate.
    SessionPlan steadier = longNight;
    steadier.rate = 16;
    // 900 minutes at 16 less the 60 whole minutes of the spill at 20, by breaths.
    const double kept = (900 * 16.0 * 16 - 60 * 20.0 * 20) / (900 * 16.0 - 60 * 20);
    struct Bar {
        int day;
        double hours, rate;
    };
    struct Case {
        std::string name;
        std::vector<SessionPlan> sessions;
        std::vector<Bar> bars;
        bool extra;
        Bar extraBar;  // its day is the one after the last night
        double top;
    };
    const std::vector<Case> cases = {
        {"a night past noon keeps 13 h 59 min and gives the next day its spill at the spill's rate",
         {longNight, {.day = 3, .hour = 23, .minutes = 360, .rate = 12}},
         {{2, 13 + 59 / 60.0, kept}, {3, 7, (60 * 20.0 * 20 + 360 * 12.0 * 12) / (60 * 20.0 + 360 * 12)}},
         false,
         {},
         15},
        {"on the last night the spill is an extra bar the next day",
         {longNight},
         {{2, 13 + 59 / 60.0, kept}},
         true,
         {3, 1, 20},
         15},
        {"the day's rate is kept in the night's range", {steadier}, {{2, 13 + 59 / 60.0, 16}}, true, {3, 1, 20}, 15},
        {"a gap day has a zero bar at rate 0",
         {{.day = 2, .minutes = 240, .rate = 14}, {.day = 4, .minutes = 270, .rate = 17}},
         {{2, 4, 14}, {3, 0, 0}, {4, 4.5, 17}},
         false,
         {},
         5},
        {"5 h gives 5", {{.day = 2, .hour = 20, .minutes = 300}}, {{2, 5, 15}}, false, {}, 5},
        {"5 h 6 min gives 10", {{.day = 2, .hour = 20, .minutes = 306}}, {{2, 5.1, 15}}, false, {}, 10},
        {"20 h 30 min gives 24", {{.day = 2, .hour = 12, .minutes = 1230}}, {{2, 20.5, 15}}, false, {}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = test::NewData(c.sessions, MORVANE_MAPLEST);
        Nights nights;
        nights.Sort24HSessions(data.get());
        const modkit::DailyBarSet set = nights.Bars();
        ASSERT_EQ(set.bars.size(), c.bars.size());
        for (std::size_t i = 0; i < c.bars.size(); ++i) {
            SCOPED_TRACE("bar " + std::to_string(i));
            EXPECT_EQ(set.bars[i].day, Day(c.bars[i].day));
            EXPECT_NEAR(set.bars[i].hours, c.bars[i].hours, 1e-9);
            EXPECT_NEAR(set.bars[i].value, c.bars[i].rate, 1e-9);
        }
        ASSERT_EQ(set.extra.has_value(), c.extra);
        if (c.extra) {
            EXPECT_EQ(set.extra->day, Day(c.extraBar.day));
            EXPECT_NEAR(set.extra->hours, c.extraBar.hours, 1e-9);
            EXPECT_NEAR(set.extra->value, c.extraBar.rate, 1e-9);
        }
        EXPECT_EQ(set.top, c.top);
    }
}

struct BilevelNightsOf {
    using Groups = Nights;
    using Plan = SessionPlan;
    static auto NewData(const std::vector<Plan>& plans) { return test::NewData(plans); }
};

}  // namespace
}  // namespace bilevel

namespace analysis_test {

INSTANTIATE_TYPED_TEST_SUITE_P(Bilevel, NightGroupingContract, bilevel::BilevelNightsOf);

}  // namespace analysis_test
