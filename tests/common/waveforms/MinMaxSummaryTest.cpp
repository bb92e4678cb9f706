// The curves' summary of low and high by blocks: a range folded from it equals the fold of every
// sample, and a channel's columns read through it equal the columns of every sample folded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

#include "common/waveforms/CWaveFormGraph.h"
#include "common/waveforms/MinMaxSummary.h"
#include "tests/common/graphs/GraphTestSupport.h"

namespace {

using wave::MinMaxSummary;

std::vector<UINT> RandomSamples(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<UINT> v(n);
    // Mostly a narrow band, as a curve is, with the extremes a missing sample or a zero brings.
    std::uniform_int_distribution<UINT> band(100, 400), pick(0, 999);
    for (auto& s : v) {
        const UINT p = pick(random);
        s = p == 0 ? 0xFFFFFFFFu : (p == 1 ? 0u : band(random));
    }
    return v;
}

std::pair<UINT, UINT> Plain(const std::vector<UINT>& v, std::size_t from, std::size_t to, UINT low, UINT high) {
    for (std::size_t i = from; i < to; ++i) {
        low = std::min(low, v[i]);
        high = std::max(high, v[i]);
    }
    return {low, high};
}

struct SummaryCase {
    const char* name;
    std::size_t samples;
};

class SummaryFold : public ::testing::TestWithParam<SummaryCase> {};

// Ranges of every kind: empty, inside a block, across block edges and levels, the whole.
TEST_P(SummaryFold, EqualsTheFoldOfEverySample) {
    const std::size_t n = GetParam().samples;
    const std::vector<UINT> v = RandomSamples(n, static_cast<unsigned>(n));
    MinMaxSummary summary;
    summary.Build(v.data(), n);
    EXPECT_LE(summary.Bytes(), n * sizeof(UINT) / 6) << "a small part of the samples' memory";
    std::mt19937 random(7);
    std::vector<std::pair<std::size_t, std::size_t>> ranges = {{0, n}, {0, 0}, {n / 2, n / 2}};
    for (int r = 0; r < 2000; ++r) {
        std::size_t a = std::uniform_int_distribution<std::size_t>(0, n)(random);
        std::size_t b = std::uniform_int_distribution<std::size_t>(0, n)(random);
        if (r % 2) b = std::min(n, a + std::uniform_int_distribution<std::size_t>(0, 100)(random));
        // A column's few dozen blocks, folded one after the other.
        if (r % 4 == 2) b = std::min(n, a + std::uniform_int_distribution<std::size_t>(100, 2200)(random));
        ranges.emplace_back(std::min(a, b), std::max(a, b));
    }
    for (const auto& [from, to] : ranges) {
        UINT low = 250, high = 250;  // folded into what the caller holds already
        summary.Fold(v.data(), from, to, low, high);
        const auto [el, eh] = Plain(v, from, to, 250, 250);
        ASSERT_EQ(low, el) << from << ".." << to;
        ASSERT_EQ(high, eh) << from << ".." << to;
    }
}

const SummaryCase kSummaryCases[] = {
    {"LessThanABlock", 31},    {"OneBlock", 32},        {"OneBlockAndOne", 33},
    {"OddBlocks", 32 * 7 + 5}, {"PowerOfTwo", 1 << 16}, {"NightAt25Hz", 720'000},
};

INSTANTIATE_TEST_SUITE_P(Ranges, SummaryFold, ::testing::ValuesIn(kSummaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Samples folded from a summary made for other ones would be wrong: a summary asked beyond its
// samples folds every sample instead.
TEST(SummaryFold, BeyondItsSamplesFoldsEverySample) {
    const std::vector<UINT> v = RandomSamples(4096, 3);
    MinMaxSummary summary;
    summary.Build(v.data(), 1024);
    UINT low = 250, high = 250;
    summary.Fold(v.data(), 0, 4096, low, high);
    EXPECT_EQ(std::make_pair(low, high), Plain(v, 0, 4096, 250, 250));
}

class TestGraph : public CWaveFormGraph {
public:
    explicit TestGraph(int legendLeft) { SetHorizontalLayoutDC(10, legendLeft, legendLeft + 50); }
};

// A curve's columns at many zooms over random samples, against every sample of each column
// folded, each sample in the column nearest its x.
TEST(SummaryColumns, EqualTheFullFoldAtEveryZoom) {
    struct Zoom {
        std::size_t samples;
        int width;
    };
    for (const Zoom z : {Zoom{200'000, 997}, Zoom{50'000, 1600}, Zoom{4'000, 300}}) {
        Canvas canvas(z.width + 80, 120);
        TestGraph g(12 + z.width);
        CWaveFormChannel curve(g, u"C", CHANNEL_CURVE, CColor(BC_RED, CS_RGB), nullptr, u"", u"%d", true, 0, 500, 50, 0,
                               1, true);
        g.AddChannel(curve);
        CWaveFormChannel& c = g.GetChannel(0);
        c.SetYDrawZoneDC(10, 110);
        const std::vector<UINT> v = RandomSamples(z.samples, static_cast<unsigned>(z.width));
        CArray<UINT> values;
        for (UINT s : v) values.Add(s);
        c.CopyData(values);
        std::mt19937 random(11);
        for (int view = 0; view < 40; ++view) {
            std::size_t start = std::uniform_int_distribution<std::size_t>(0, z.samples - 2)(random);
            std::size_t count = std::uniform_int_distribution<std::size_t>(2, z.samples - start)(random);
            if (view == 0) start = 0, count = z.samples;
            c.DrawDataDC(canvas.dc, static_cast<long>(start), static_cast<long>(count));

            const CRect plot = c.GetRectDrawDC();
            const int width = plot.right - plot.left;
            const DisplayCoef coef(plot, static_cast<double>(start), static_cast<double>(start + count), 0, 0);
            std::vector<stChannelDisplayPoint> expected(static_cast<std::size_t>(width));
            for (std::size_t i = start; i < start + count; ++i) {
                const int col = std::clamp(WaveNearest(coef.X(static_cast<double>(i))) - plot.left, 0, width - 1);
                stChannelDisplayPoint& p = expected[static_cast<std::size_t>(col)];
                if (!p.valid) p = {true, v[i], v[i]};
                p.low = std::min(p.low, v[i]);
                p.high = std::max(p.high, v[i]);
            }
            const CArray<stChannelDisplayPoint>& points = c.GetDisplayPoints();
            ASSERT_EQ(points.GetSize(), width);
            for (int col = 0; col < width; ++col) {
                const stChannelDisplayPoint& e = expected[static_cast<std::size_t>(col)];
                ASSERT_EQ(points[col].valid, e.valid) << start << "+" << count << " column " << col;
                ASSERT_EQ(points[col].low, e.low) << start << "+" << count << " column " << col;
                ASSERT_EQ(points[col].high, e.high) << start << "+" << count << " column " << col;
            }
        }
    }
}

}  // namespace
