// The session histograms' bars, by tables: the hours a session shows, the hourly bars' widths
// and caps, and each pressure level at its own pressure whatever the limits.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "modules/kit/screens/SessionHistograms.h"

namespace {

COLORREF Red(double) {
    return RGB(255, 0, 0);
}

TEST(SessionHistograms, HourlyBarsCoverTheSessionAndStayWithinTheDay) {
    const std::array<int, 24> leak = [] {
        std::array<int, 24> a{};
        a.fill(100);
        a[2] = 300;
        return a;
    }();
    const struct {
        int hours, minutes;
        int bars;
        int lastWidth;
    } cases[] = {{7, 0, 7, 60}, {7, 20, 8, 20}, {24, 30, 24, 60}, {30, 5, 24, 60}, {0, 0, 0, 0}, {0, 45, 1, 45}};
    for (const auto& c : cases) {
        EXPECT_EQ(modkit::SessionHours(c.hours, c.minutes), c.bars) << c.hours << "h" << c.minutes;
        const modkit::HistogramBars h = modkit::HourlyBars(c.hours, c.minutes, leak, 0.6, 153, Red);
        ASSERT_EQ(static_cast<int>(h.bars.size()), c.bars) << c.hours << "h" << c.minutes;
        for (int i = 0; i < c.bars; ++i) {
            const CRect& b = h.bars[static_cast<std::size_t>(i)];
            EXPECT_EQ(b.left, 60 * i);
            EXPECT_EQ(b.right - b.left, i == c.bars - 1 ? c.lastWidth : 60) << c.hours << "h" << c.minutes << " " << i;
            EXPECT_EQ(b.bottom, 0);
        }
        if (c.bars > 2) {
            EXPECT_EQ(h.bars[0].top, 60) << "100 hundredths of l/s: 60 l/min";
            EXPECT_EQ(h.bars[2].top, 153) << "300 gives 180, cut to the axis";
        }
        EXPECT_EQ(h.steps, CPoint(60, 10));
    }
}

TEST(SessionHistograms, HourlyColoursComeFromTheValueBeforeTheCutOrTheLastAfterIt) {
    const std::array<int, 24> pressure = {30, 30};
    const struct {
        modkit::LastHourColour last;
        std::vector<double> seen;
    } cases[] = {{modkit::LastHourColour::kBeforeCut, {30, 30}},  // Gannet's
                 {modkit::LastHourColour::kAfterCut, {30, 21}}};  // Osprey's
    for (const auto& c : cases) {
        std::vector<double> seen;
        const modkit::HistogramBars h = modkit::HourlyBars(
            1, 30, pressure, 1.0, 21,
            [&](double v) {
                seen.push_back(v);
                return RGB(0, 0, 0);
            },
            24, c.last);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(h.bars[0].top, 21);
        EXPECT_EQ(h.bars[1].top, 21);
        EXPECT_EQ(h.yRange, CPoint(0, 21));
    }
}

TEST(SessionHistograms, TwentyLevelsFromBelowThreeToAboveTwentyKeepTheirLastPastTheAxis) {
    // Level 0 below 3 cmH2O at x 2, level k at k + 2, level 19 above 20 at x 21.
    std::array<double, 20> levels{};
    for (std::size_t k = 0; k < levels.size(); ++k) levels[k] = static_cast<double>(k);
    const struct {
        int low, high;
        bool topPastEnd;
        CPoint axis;
        std::size_t bars;
        int firstX, lastX;
    } cases[] = {
        {30, 200, true, {2, 21}, 20, 2, 21},   // the last on the axis's end, drawn past it
        {30, 200, false, {2, 21}, 19, 2, 20},  // left out without the option
        {60, 150, true, {5, 16}, 11, 5, 15},   // a middle level on the end is not the last: out
        {10, 300, true, {0, 31}, 20, 2, 21},   // a wider axis reads no more levels than there are
    };
    for (const auto& c : cases) {
        const modkit::HistogramBars h =
            modkit::PressureLevelBars(levels, c.low, c.high, 2, RGB(0, 0, 255), c.topPastEnd);
        EXPECT_EQ(h.xRange, c.axis) << c.low << "-" << c.high;
        ASSERT_EQ(h.bars.size(), c.bars) << c.low << "-" << c.high;
        EXPECT_EQ(h.bars.front().left, c.firstX);
        EXPECT_EQ(h.bars.back().left, c.lastX);
        for (const CRect& b : h.bars) EXPECT_EQ(b.top, b.left - 2) << "level " << b.left - 2 << " at its own place";
    }
}

TEST(SessionHistograms, EachPressureLevelStandsAtItsOwnPressure) {
    std::array<double, 18> levels{};
    for (std::size_t k = 0; k < levels.size(); ++k) levels[k] = static_cast<double>(k) + 0.5;
    const struct {
        int low, high;
        CPoint axis;
        int firstX, lastX;
    } cases[] = {{40, 200, {3, 21}, 3, 20}, {60, 150, {5, 16}, 5, 15}, {40, 250, {3, 26}, 3, 20}};
    for (const auto& c : cases) {
        const modkit::HistogramBars h = modkit::PressureLevelBars(levels, c.low, c.high, 3, RGB(0, 0, 255));
        EXPECT_EQ(h.xRange, c.axis) << c.low << "-" << c.high;
        ASSERT_FALSE(h.bars.empty());
        EXPECT_EQ(h.bars.front().left, c.firstX);
        EXPECT_EQ(h.bars.back().left, c.lastX);
        for (const CRect& b : h.bars) {
            // Level k = x - 3, as high as its percentage rounded half away from zero.
            EXPECT_EQ(b.top, static_cast<int>(b.left - 3 + 1)) << b.left;
            EXPECT_EQ(b.right, b.left + 1);
        }
    }
}

}  // namespace

namespace {

TEST(SessionHistograms, RateBinsStandAtTheirRatesRounded) {
    std::array<double, 30> bins{};
    bins[0] = 12.5;   // rate 2
    bins[11] = 40.4;  // rate 13
    bins[29] = 0.5;   // rate 31
    const modkit::HistogramBars h = modkit::RateDistributionBars(bins, RGB(0, 0, 255));
    EXPECT_EQ(h.xRange, CPoint(2, 31));
    EXPECT_EQ(h.yRange, CPoint(0, 101));
    ASSERT_EQ(h.bars.size(), 30u);
    const struct {
        std::size_t bin;
        CRect bar;
    } cases[] = {
        {0, CRect(2, 13, 3, 0)}, {11, CRect(13, 40, 14, 0)}, {29, CRect(31, 1, 32, 0)}, {5, CRect(7, 0, 8, 0)}};
    for (const auto& c : cases) EXPECT_EQ(h.bars[c.bin], c.bar) << c.bin;
    // A shorter table gives only the bins it has.
    EXPECT_EQ(modkit::RateDistributionBars(std::span<const double>(bins.data(), 4), 0).bars.size(), 4u);
}

}  // namespace
