/*
 * Checks ThinPolyline from two sides: curves it has to hand back point for point, and a dense wave
 * it has to shrink while every column one unit wide keeps its lowest and highest y, the points
 * stay in x order and both ends stay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/pdf/Thinning.h"

using platform::pdf::Point;
using platform::pdf::ThinPolyline;

namespace {

TEST(Thinning, ShortOrUnthinnableCurvesStayAsTheyAre) {
    const std::vector<Point> four{{0, 1}, {0.1, 5}, {0.2, -3}, {0.3, 2}};
    const std::vector<Point> five{{0, 1}, {0.1, 5}, {0.2, -3}, {0.3, 2}, {0.4, 0}};
    struct Case {
        const char* what;
        std::vector<Point> points;
        double step;
    } cases[] = {
        {"empty", {}, 1},
        {"four points", four, 1},
        {"no step", five, 0},
        {"every point its own column", five, 0.05},
    };
    // In the last case the points lie 0.1 apart, two steps of 0.05, so no two share a column.
    for (const Case& c : cases) {
        const auto out = ThinPolyline(c.points, c.step);
        ASSERT_EQ(out.size(), c.points.size()) << c.what;
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].y, c.points[i].y) << c.what << " point " << i;
    }
}

TEST(Thinning, EachColumnKeepsItsEnvelopeInOrder) {
    // 2000 samples of a fast wave over 100 points: 100 columns of 20 samples.
    std::vector<Point> wave;
    // Sample 1234 lies at x = 61.7, so the extra 50 makes it the maximum of column 61.
    for (int i = 0; i < 2000; ++i) wave.push_back({i * 0.05, std::sin(i * 0.7) * 10 + (i == 1234 ? 50 : 0)});
    const auto out = ThinPolyline(wave, 1.0);
    // At most four points for each of the 100 columns.
    EXPECT_LE(out.size(), 400u);
    EXPECT_EQ(out.front().x, wave.front().x);
    EXPECT_EQ(out.back().x, wave.back().x);
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LT(out[i - 1].x, out[i].x) << "order kept at " << i;
    // Every column's extremes survive, the lone spike included.
    for (int column = 0; column < 100; ++column) {
        double low = 1e9, high = -1e9, keptLow = 1e9, keptHigh = -1e9;
        for (const Point& p : wave)
            if (std::floor(p.x) == column) low = std::min(low, p.y), high = std::max(high, p.y);
        for (const Point& p : out)
            if (std::floor(p.x) == column) keptLow = std::min(keptLow, p.y), keptHigh = std::max(keptHigh, p.y);
        // Compared exactly, so averaged points would fail.
        EXPECT_EQ(keptLow, low) << "column " << column;
        EXPECT_EQ(keptHigh, high) << "column " << column;
    }
}

}  // namespace
