// Pressure levels and hourly means as the session records build them: level bounds and rounding,
// shares and means, and hours past the table's end.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "modules/kit/data/HourlyMeans.h"
#include "modules/kit/data/PressureLevels.h"

namespace {

// Ten levels of 1 unit from 5 to 12, below and above in the end levels.
constexpr modkit::PressureLevelScale kScale{10, 50, 120, 4};

TEST(StatisticsTest, PressureLevelBoundsAndHalvesAwayFromZero) {
    const struct {
        int pressure;
        int level;
    } cases[] = {{-5, 0}, {0, 0}, {49, 0}, {50, 1}, {54, 1}, {55, 2}, {120, 8}, {121, 9}, {255, 9}};
    for (const auto& c : cases) EXPECT_EQ(modkit::PressureLevel(kScale, c.pressure), c.level) << c.pressure;
}

TEST(StatisticsTest, PressureLevelStaysInsideAScaleWhoseRangeOverrunsItsLevels) {
    constexpr modkit::PressureLevelScale narrow{3, 0, 200, 0};
    EXPECT_EQ(modkit::PressureLevel(narrow, 150), 2);
    EXPECT_EQ(modkit::PressureLevel(narrow, 0), 0);
}

TEST(StatisticsTest, LevelMinutesBecomeSharesAndLeakSumsMeans) {
    std::array<double, 3> minutes{1, 0, 3};
    std::array<int, 3> leak{5, 7, 10};
    modkit::SumsToMeans(leak, minutes);
    EXPECT_EQ(leak, (std::array<int, 3>{5, 0, 3}));  // 10 / 3 rounds to 3; no minutes gives 0
    modkit::MinutesToPercentages(minutes, 4);
    EXPECT_DOUBLE_EQ(minutes[0], 25.0);
    EXPECT_DOUBLE_EQ(minutes[1], 0.0);
    EXPECT_DOUBLE_EQ(minutes[2], 75.0);

    std::array<double, 2> untouched{2, 3};
    modkit::MinutesToPercentages(untouched, 0);
    EXPECT_EQ(untouched, (std::array<double, 2>{2, 3}));
}

TEST(StatisticsTest, MinutesPastTheLastHourStayInIt) {
    EXPECT_EQ(modkit::HourOfMinute(0, 24), 0u);
    EXPECT_EQ(modkit::HourOfMinute(59, 24), 0u);
    EXPECT_EQ(modkit::HourOfMinute(60, 24), 1u);
    EXPECT_EQ(modkit::HourOfMinute(1439, 24), 23u);
    EXPECT_EQ(modkit::HourOfMinute(1440, 24), 23u);
    EXPECT_EQ(modkit::HourOfMinute(100000, 24), 23u);

    EXPECT_EQ(modkit::MinutesInHour(0, 90, 24), 60u);
    EXPECT_EQ(modkit::MinutesInHour(1, 90, 24), 30u);
    EXPECT_EQ(modkit::MinutesInHour(2, 90, 24), 0u);
    EXPECT_EQ(modkit::MinutesInHour(23, 1500, 24), 120u);
    EXPECT_EQ(modkit::MinutesInHour(24, 1500, 24), 0u);
}

TEST(StatisticsTest, HourlyMeansDivideByTheMinutesOfEachHour) {
    // 90 minutes: a full hour and half of the next.
    std::vector<int> pressure{60 * 85, 30 * 101, 0};
    modkit::HourlySumsToMeans(pressure, 90, modkit::HourlyMean::RoundedTenths);
    EXPECT_EQ(pressure, (std::vector<int>{9, 10, 0}));  // 8.5 and 10.1 cmH2O
    std::vector<int> leak{60 * 20 + 59, 30 * 7 + 29, 4};
    modkit::HourlySumsToMeans(leak, 90, modkit::HourlyMean::Truncated);
    EXPECT_EQ(leak, (std::vector<int>{20, 7, 4}));  // the hour without minutes keeps its value

    // Two hours in a table of one: the last hour holds all 120 minutes.
    std::vector<int> clamped{120 * 50};
    modkit::HourlySumsToMeans(clamped, 120, modkit::HourlyMean::RoundedTenths);
    EXPECT_EQ(clamped[0], 5);
}

}  // namespace
