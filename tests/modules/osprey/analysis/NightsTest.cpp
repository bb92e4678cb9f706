// The Osprey analysis view's nights: sessions grouped into nights at noon (in any order), the
// figures of a selection with the criteria of the settings file read each time, and the daily
// bars of real records, whose carry is valued from the last session's own minutes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "tests/modules/kit/analysis/NightsFixture.h"
#include "tests/modules/osprey/analysis/OspreyNights.h"

namespace osprey {
namespace {

using test::SessionPlan;
using Nights = modkit::morvane::MorvaneNights<NightTraits>;

using OspreyNights = analysis_test::NightsFixture;

TEST_F(OspreyNights, SelectionFigures) {
    // Nights of the 2nd (2 h 59 min), 3rd (3 h), 4th (8 h at 120) and 6th (5 h).
    auto data = test::NewData({{.day = 2, .minutes = 179, .pressure = 80},
                               {.day = 3, .minutes = 180, .pressure = 90},
                               {.day = 4, .minutes = 480, .pressure = 120},
                               {.day = 6, .minutes = 300, .pressure = 100}});
    struct Case {
        std::string name;
        std::string criteria;
        std::vector<int> selected;
        int count, compliant;
        double pressure;  // the selection's weighted mean
    };
    const std::vector<Case> cases = {
        {"every night, 3 hours", "", {2, 3, 4, 6}, 4, 3, (179 * 80.0 + 180 * 90 + 480 * 120 + 300 * 100) / 1139},
        {"2 h 59 min is not 3 hours", "HoursNumber=3\r\n", {2}, 1, 0, 80},
        {"HoursNumber 0 reads as 3", "HoursNumber=0\r\n", {2, 3}, 2, 1, (179 * 80.0 + 180 * 90) / 359},
        {"HoursNumber 24 reads as 3", "HoursNumber=24\r\n", {3}, 1, 1, 90},
        {"HoursNumber 6",
         "HoursNumber=6\r\n",
         {2, 3, 4, 6},
         4,
         1,
         (179 * 80.0 + 180 * 90 + 480 * 120 + 300 * 100) / 1139},
        {"a selected day without a night counts nothing", "", {5}, 0, 0, 0},
        {"no selection", "", {}, 0, 0, 0},
    };
    Nights nights;
    nights.Sort24HSessions(data.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Criteria(c.criteria);
        nights.UpdateSelectionParameters(Dates(c.selected));
        EXPECT_EQ(nights.SelectedNightCount(), c.count);
        EXPECT_EQ(nights.CompliantNights(), c.compliant);
        EXPECT_EQ(nights.SelectionNotEmpty(), c.count > 0);
        EXPECT_NEAR(nights.SelectionAverage().GetPressure(), c.pressure, 1e-6);
        EXPECT_EQ(nights.LastSettings() == nullptr, c.count == 0);
    }
}

TEST_F(OspreyNights, LastSettingsComeFromTheNewestSelectedNight) {
    auto data = test::NewData({{.day = 2}, {.day = 4}, {.day = 6}});
    Nights nights;
    nights.Sort24HSessions(data.get());
    nights.UpdateSelectionParameters(Dates({2, 4}));
    ASSERT_NE(nights.LastSettings(), nullptr);
    EXPECT_EQ(nights.LastSettings(), &nights.Night(1)->GetLastSessionPtr()->GetSessionSettings());
}

TEST_F(OspreyNights, EffectivePressureTakesTimePercentAsRead) {
    // Half the time at 6 cmH2O, half at 10.
    auto data =
        test::NewData({{.day = 2, .minutes = 240, .pressure = 60}, {.day = 3, .minutes = 240, .pressure = 100}});
    Nights nights;
    nights.Sort24HSessions(data.get());
    const std::vector<std::pair<std::string, unsigned>> cases = {
        {"TimePercent=0\r\n", 0}, {"TimePercent=50\r\n", 50}, {"TimePercent=101\r\n", 90}, {"", 90}};
    for (const auto& [text, used] : cases) {
        SCOPED_TRACE(text);
        Criteria(text);
        nights.UpdateSelectionParameters(Dates({2, 3}));
        EXPECT_EQ(nights.EffectivePressure(), nights.SelectionAverage().ProcessPressureEfficient(used));
    }
}

TEST_F(OspreyNights, DailyBarsCarryTheLastSessionPastNoon) {
    // 22:00 on the 2nd to 13:00 on the 3rd, the last hour at 14 cmH2O; then a night of 2 h on the 3rd.
    auto data =
        test::NewData({{.day = 2, .hour = 22, .minutes = 900, .pressure = 80, .laterPressure = 140, .changeAt = 840},
                       {.day = 3, .hour = 23, .minutes = 120, .pressure = 100}});
    Nights nights;
    nights.Sort24HSessions(data.get());
    const modkit::DailyBarSet bars = nights.Bars();
    ASSERT_EQ(bars.bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars.bars[0].hours, 14);
    EXPECT_DOUBLE_EQ(bars.bars[1].hours, 3);
    // The next day's hour is valued from the session's minutes after noon.
    EXPECT_NEAR(bars.bars[1].value, (60 * 140.0 + 120 * 100) / 180, 1e-6);
    EXPECT_FALSE(bars.extra.has_value());
    EXPECT_EQ(bars.top, 15);
}

struct OspreyNightsOf {
    using Groups = Nights;
    using Plan = SessionPlan;
    static auto NewData(const std::vector<Plan>& plans) { return test::NewData(plans); }
};

}  // namespace
}  // namespace osprey

namespace analysis_test {

INSTANTIATE_TYPED_TEST_SUITE_P(Osprey, NightGroupingContract, osprey::OspreyNightsOf);

}  // namespace analysis_test
