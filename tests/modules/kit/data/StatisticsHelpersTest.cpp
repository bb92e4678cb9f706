// The shared statistics helpers: sets holding nothing give 0, never a division by zero.

#include <gtest/gtest.h>

#include <vector>

#include "modules/kit/data/Statistics.h"

namespace {

// Level i stands for 30 + 10 × i. The shares 10, 30, 50, 10 add up to 10, 40, 90, 100, so 90 % is
// reached at the third level, 50, and 95 % only at the fourth, 60. Shares ending at 89 never reach
// 90 and give 0, as an empty list does. A percentage of 0 is met at once by the first level, even
// with nothing in it.
TEST(StatisticsHelpersTest, PressureForShareIsTheFirstLevelWhoseCumulativeShareReachesIt) {
    const struct {
        std::vector<double> shares;
        double percentage;
        double pressure;
    } cases[] = {
        {{10, 30, 50, 10}, 90, 50}, {{10, 30, 50, 10}, 95, 60}, {{10, 30, 49}, 90, 0}, {{100}, 90, 30}, {{}, 90, 0},
        {{0, 0, 100}, 0, 30},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(modkit::PressureForShare(c.shares, c.percentage, 30, 10), c.pressure) << c.percentage;
}

// The level found, 30 + 7 × 10 = 100, is lowered to the highest pressure when that is smaller, and
// never raised to it: 99 gives 99, 104 leaves 100.
TEST(StatisticsHelpersTest, PressureForShareIsNeverAboveTheHighestPressure) {
    const std::vector<double> allAtTen{0, 0, 0, 0, 0, 0, 0, 100};  // the level of 10 cmH2O
    const struct {
        std::vector<double> shares;
        double highest;
        double pressure;
    } cases[] = {
        {allAtTen, 99, 99},    {allAtTen, 95, 95}, {allAtTen, 100, 100},
        {allAtTen, 104, 100},  {allAtTen, 0, 100},  // highest not known
        {{10, 30, 49}, 99, 0},                      // no level reaches the share
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(modkit::PressureForShare(c.shares, 90, 30, 10, c.highest), c.pressure) << c.highest;
}

TEST(StatisticsHelpersTest, DivisorsOfZeroGiveZero) {
    // The time is in days: a quarter of a day is 6 hours, and 12 / 6 = 2.
    EXPECT_DOUBLE_EQ(modkit::PerHourOfUse(12, 0.25), 2.0);
    EXPECT_DOUBLE_EQ(modkit::PerHourOfUse(12, 0), 0.0);
    EXPECT_DOUBLE_EQ(modkit::Percentage(3, 12), 25.0);
    EXPECT_DOUBLE_EQ(modkit::Percentage(3, 0), 0.0);
    EXPECT_EQ(modkit::WholeMean(100, 3), 33u);
    EXPECT_EQ(modkit::WholeMean(100, 0), 0u);
}

}  // namespace
