// The bilevel devices' minute statistics shared by their records and reports: the rate and leak
// bins, the breath-weighted mean rate, and the texts of the I:E ratio codes.

#include <gtest/gtest.h>

#include "modules/kit/data/IERatio.h"
#include "modules/kit/data/Statistics.h"

namespace {

TEST(BreathingBinsTest, RateBinsHoldTwoBelowTheRateAndKeepTheEndsOpen) {
    const struct {
        unsigned rate;
        std::size_t bin;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {12, 10}, {31, 29}, {32, 29}, {40, 29}, {255, 29}};
    for (const auto& c : cases) EXPECT_EQ(modkit::RespRateBin(c.rate), c.bin) << c.rate;
}

TEST(BreathingBinsTest, LeakBinsGoUpOnARemainderAboveFive) {
    const struct {
        unsigned leak;  // hundredths of l/s
        std::size_t ls, lmin;
    } cases[] = {
        {0, 0, 0},     {5, 0, 0},  // 3 l/min
        {6, 1, 0},                 // 3.6 → 4 l/min
        {15, 1, 1},                // 9 l/min
        {16, 2, 1},                // 9.6 → 10 l/min
        {100, 10, 6},              // 1.0 l/s, 60 l/min
        {110, 11, 7},              // 66 l/min
        {255, 25, 15},             // 153 l/min: the last bins of the records' tables
        {266, 27, 16},             // beyond them: the caller checks
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modkit::LeakBinLS(c.leak), c.ls) << c.leak;
        EXPECT_EQ(modkit::LeakBinLMin(c.leak), c.lmin) << c.leak;
    }
}

TEST(BreathingBinsTest, BreathWeightedMeanIsSquaresOverSum) {
    EXPECT_DOUBLE_EQ(modkit::BreathWeightedMean(365, 33), 365.0 / 33);  // rates 12, 10, 11
    EXPECT_DOUBLE_EQ(modkit::BreathWeightedMean(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(modkit::BreathWeightedMean(10, 0), 0.0);
    EXPECT_DOUBLE_EQ(modkit::BreathWeightedMean(0, 10), 0.0);
}

TEST(BreathingBinsTest, IERatioTextsByCode) {
    const struct {
        int code;
        const char16_t* text;
    } cases[] = {
        {105, u"1/0.5 (66%)"}, {110, u"1/1.0 (50%)"}, {115, u"1/1.5 (40%)"}, {120, u"1/2.0 (33%)"},
        {125, u"1/2.5 (28%)"}, {130, u"1/3.0 (25%)"}, {135, u"1/3.5 (22%)"}, {140, u"1/4.0 (20%)"},
        {100, u"-/-.- (--%)"}, {145, u"-/-.- (--%)"}, {112, u"-/-.- (--%)"}, {0, u"-/-.- (--%)"},
        {-5, u"-/-.- (--%)"},
    };
    for (const auto& c : cases) EXPECT_EQ(modkit::IERatioText(c.code), CString(c.text)) << c.code;
}

}  // namespace
