// The bilevel devices' minute statistics shared by their records and reports: the rate and leak
// bins, the breath-weighted mean rate, and the texts of the I:E ratio codes.

#include <gtest/gtest.h>

#include <vector>

#include "modules/kit/data/IERatio.h"
#include "modules/kit/data/Statistics.h"

namespace {

// A bin's index is the rate less 2, held within 0 to 29. 12 breaths land in bin 10, rates 0 to 2
// all fall to bin 0 instead of wrapping below zero in unsigned arithmetic, and 31 is the first
// rate of the last bin, which also takes 32, 40 and 255. The result can therefore index a table of
// 30 bins without a further check.
TEST(BreathingBinsTest, RateBinsHoldTwoBelowTheRateAndKeepTheEndsOpen) {
    const struct {
        unsigned rate;
        std::size_t bin;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {12, 10}, {31, 29}, {32, 29}, {40, 29}, {255, 29}};
    for (const auto& c : cases) EXPECT_EQ(modkit::RespRateBin(c.rate), c.bin) << c.rate;
}

// Both scales round the leak to a bin ten units wide, and a remainder of exactly five stays down.
// On the first scale 15 gives 1 and 16 gives 2. The second first turns the leak into whole l/min
// (times 0.6, rounded) and then bins by tens with the same rule: 110 is 66 l/min, remainder 6, so
// bin 7, while 100 is 60 l/min and stays in bin 6.
TEST(BreathingBinsTest, LeakBinsGoUpOnARemainderAboveFive) {
    const struct {
        unsigned leak;  // hundredths of l/s
        // The two indices move at different leaks, so each row pins both: 6 already leaves the
        // first bin in l/s but not in l/min. Neither function limits its result, as the row of 266
        // shows.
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
    // The first argument is the sum of the squared rates, 144 + 100 + 121 = 365, and the second
    // their plain sum, 33. The result, about 11.06, lies above the plain mean of 11 because faster
    // minutes hold more breaths. A zero in either argument gives 0, so minutes without breaths
    // never reach the division.
    EXPECT_DOUBLE_EQ(modkit::BreathWeightedMean(365, 33), 365.0 / 33);  // rates 12, 10, 11
    EXPECT_DOUBLE_EQ(modkit::BreathWeightedMean(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(modkit::BreathWeightedMean(10, 0), 0.0);
    EXPECT_DOUBLE_EQ(modkit::BreathWeightedMean(0, 10), 0.0);
}

// Each row gives the displayed minutes, the event option and the figures expected from them. The
// minutes are filled by position: rate, volume, leak in hundredths of l/s, spontaneous share,
// event counts and a flag byte, whose 0x80 marks a ramp minute in these rows. The fixed figures 50
// and 40 checked in the loop rely on every row using that volume and that spontaneous share.
TEST(BilevelWaveStatisticsTest, TheFiguresOfTheDisplayedMinutes) {
    using V = std::vector<modkit::BilevelWaveMinute>;
    using modkit::WaveEvents;
    const struct Case {
        const char* what;
        V minutes;
        WaveEvents events;
        double rateMin, rateMax, rateMean;
        // For the row with two rates this is the bin of the lower one: 10 falls in bin 8, and 20
        // in another that is not checked.
        std::size_t rateBin;
        // Both are -1 together or set together, since a leak past the end of the l/s scale is left
        // out of the l/min distribution too. The loop tests only the l/s index before using
        // either.
        int leakBinLS, leakBinLMin;  // -1: in neither
        unsigned counted;
    } cases[] = {
        {"nothing displayed", {}, WaveEvents::Every, 0, 0, 0, 0, -1, -1, 0},
        {"one minute is its own extremes", {{12, 50, 20, 40, 0, 0}}, WaveEvents::OutsideRamp, 12, 12, 12, 10, 2, 1, 0},
        {"a rate of 1 in the first bin", {{1, 50, 15, 40, 0, 0}}, WaveEvents::OutsideRamp, 1, 1, 1, 0, 1, 1, 0},
        {"a rate of 2 in the first bin", {{2, 50, 15, 40, 0, 0}}, WaveEvents::Every, 2, 2, 2, 0, 1, 1, 0},
        {"a rate of 3 in its own bin", {{3, 50, 15, 40, 0, 0}}, WaveEvents::Every, 3, 3, 3, 1, 1, 1, 0},
        {"a rate of 30 in its own bin", {{30, 50, 15, 40, 0, 0}}, WaveEvents::Every, 30, 30, 30, 28, 1, 1, 0},
        {"a rate of 31 in the last", {{31, 50, 15, 40, 0, 0}}, WaveEvents::Every, 31, 31, 31, 29, 1, 1, 0},
        {"a rate of 40 in the last", {{40, 50, 16, 40, 0, 0}}, WaveEvents::OutsideRamp, 40, 40, 40, 29, 2, 1, 0},
        // Each rate weighs as many breaths: 500 / 30.
        {"rates 10 and 20",
         {{10, 50, 20, 40, 0, 0}, {20, 50, 20, 40, 0, 0}},
         WaveEvents::OutsideRamp,
         10,
         20,
         500.0 / 30,
         8,
         2,
         1,
         0},
        // 2.65 l/s is 159 l/min: the last bar of both scales.
        {"a leak at the scales' end", {{12, 50, 265, 40, 0, 0}}, WaveEvents::Every, 12, 12, 12, 10, 26, 16, 0},
        // 2.66 l/s: past the last 0.1 l/s bin, so in neither distribution.
        {"a leak beyond the scale", {{12, 50, 266, 40, 0, 0}}, WaveEvents::OutsideRamp, 12, 12, 12, 10, -1, -1, 0},
        {"events outside the ramp",
         {{12, 50, 20, 40, 5, 0x80}, {12, 50, 20, 40, 3, 0}},
         WaveEvents::OutsideRamp,
         12,
         12,
         12,
         10,
         2,
         1,
         3},
        {"every minute's events",
         {{12, 50, 20, 40, 5, 0x80}, {12, 50, 20, 40, 3, 0}},
         WaveEvents::Every,
         12,
         12,
         12,
         10,
         2,
         1,
         8},
        // 8 + 8 of one minute count in full.
        {"sixteen events of a minute", {{12, 50, 20, 40, 16, 0}}, WaveEvents::Every, 12, 12, 12, 10, 2, 1, 16},
        {"no events counted",
         {{12, 50, 20, 40, 5, 0x80}, {12, 50, 20, 40, 3, 0}},
         WaveEvents::None,
         12,
         12,
         12,
         10,
         2,
         1,
         0},
    };
    for (const Case& c : cases) {
        const modkit::BilevelWaveStatistics st = modkit::ComputeBilevelWaveStatistics(c.minutes, c.events);
        EXPECT_DOUBLE_EQ(st.rateMin, c.rateMin) << c.what;
        EXPECT_DOUBLE_EQ(st.rateMax, c.rateMax) << c.what;
        EXPECT_DOUBLE_EQ(st.rateMean, c.rateMean) << c.what;
        EXPECT_EQ(st.events, c.counted) << c.what;
        // With no minutes every figure must be 0, the minima included, so no starting value of a
        // search for the lowest may show through. The row ends here because the checks below read
        // the first minute, which an empty list does not have, and expect a filled rate bin.
        if (c.minutes.empty()) {
            EXPECT_DOUBLE_EQ(st.leakMean, 0) << c.what;
            EXPECT_DOUBLE_EQ(st.leakMin, 0) << c.what;
            EXPECT_DOUBLE_EQ(st.spontaneousMin, 0) << c.what;
            for (double share : st.rateShares) EXPECT_DOUBLE_EQ(share, 0) << c.what;
            continue;
        }
        // Every minute in one rate bin: all of them, with their volume.
        EXPECT_DOUBLE_EQ(st.rateShares[c.rateBin], c.rateBin == 8 ? 50 : 100) << c.what;
        // The volume is a mean over the bin's own minutes, not over all of them: in the row with
        // two rates bin 8 holds half the minutes and still shows 50.
        EXPECT_DOUBLE_EQ(st.volumePerRate[c.rateBin], 50) << c.what;
        // The shares are summed over the whole scale so that a minute counted in a wrong bin, or
        // in two, shows up as well. The sum is 100 when the leak is on the scale and 0 when it is
        // beyond it.
        double ls = 0, lmin = 0;
        for (double share : st.leakSharesLS) ls += share;
        for (double share : st.leakSharesLMin) lmin += share;
        EXPECT_DOUBLE_EQ(ls, c.leakBinLS < 0 ? 0 : 100) << c.what;
        EXPECT_DOUBLE_EQ(lmin, ls) << c.what << ": both or neither";
        if (c.leakBinLS >= 0) {
            // The whole 100 sits in one bin because the minutes of a row share one leak. The cast
            // is valid only behind the test for -1.
            EXPECT_DOUBLE_EQ(st.leakSharesLS[static_cast<std::size_t>(c.leakBinLS)], 100) << c.what;
            EXPECT_DOUBLE_EQ(st.leakSharesLMin[static_cast<std::size_t>(c.leakBinLMin)], 100) << c.what;
        }
        // A leak out of the scale still counts in the leak figures, the lowest included.
        EXPECT_DOUBLE_EQ(st.leakMax, c.minutes.front().leak) << c.what;
        // The first minute can stand for both extremes because no row mixes leaks. A new row with
        // different leaks would need expected values of its own.
        EXPECT_DOUBLE_EQ(st.leakMin, c.minutes.front().leak) << c.what;
        EXPECT_DOUBLE_EQ(st.spontaneousMean, 40) << c.what;
    }
}

TEST(BilevelWaveStatisticsTest, TheEventOptionsOfTheComplianceCriteria) {
    // Only 1 and 0 select a way of counting. Any other value, negative ones included, counts no
    // events, so an unknown setting does not fall back to one of the two.
    EXPECT_EQ(modkit::WaveEventsOf(1), modkit::WaveEvents::Every);
    EXPECT_EQ(modkit::WaveEventsOf(0), modkit::WaveEvents::OutsideRamp);
    EXPECT_EQ(modkit::WaveEventsOf(2), modkit::WaveEvents::None);
    EXPECT_EQ(modkit::WaveEventsOf(-1), modkit::WaveEvents::None);
}

// The code is 100 plus ten times the expiratory part: 125 is 1/2.5. The percentage is the
// inspiratory share of the breath, 1 / (1 + 2.5) = 28.57 %, cut to 28 and not rounded. Only the
// steps of 5 from 105 to 140 have a text. 112 lies inside the range but on no step, so it gets the
// same dashes as 100 and 145 just outside it.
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
