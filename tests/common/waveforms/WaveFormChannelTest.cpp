// The waveform channel on screen: the reduction of samples to pixel columns, and the curve,
// events, changes, zone, axis, bitmap legend and cursor drawings read back from the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "common/base/CommonLibrary.h"
#include "common/resources/PictureCanvas.h"
#include "common/waveforms/CWaveFormGraph.h"
#include "platform/core/CException.h"
#include "tests/common/graphs/GraphTestSupport.h"
#include "tests/platform/core/ThrowsInvalidArg.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
// Also the colour of the selection frame, so a count of it has to be taken where just one of the
// two can appear.
constexpr COLORREF kGrid = RGB(192, 192, 192);
constexpr COLORREF kShade = RGB(240, 240, 160);

// Curve area from x 10, legend column from x 112 (plotting columns 11..110, 100 wide), display
// right edge at 200.
constexpr int kCurveLeft = 10;
constexpr int kLegendLeft = 112;
constexpr int kDisplayRight = 200;

class TestGraph : public CWaveFormGraph {
public:
    // The plot loses one column at each side of the curve area, so its width is legendLeft -
    // kCurveLeft - 2: the default gives 112 - 10 - 2 = 100, and a test wanting n columns passes
    // kCurveLeft + n + 2.
    explicit TestGraph(int legendLeft = kLegendLeft) { SetHorizontalLayoutDC(kCurveLeft, legendLeft, kDisplayRight); }
};

// Offset 0 and scale 1 make a sample's number its value on the axis. A minimum and maximum of 0
// leave the channel without a Y range, which changes how events are reduced and drawn.
CWaveFormChannel Channel(CWaveFormGraph& g, CHANNEL_TYPE type, double yMin, double yMax, double yStep = 1,
                         const char16_t* format = u"%d", CFont* font = nullptr) {
    return CWaveFormChannel(g, u"C", type, CColor(BC_RED, CS_RGB), font, u"", format, true, yMin, yMax, yStep, 0, 1,
                            true);
}

// Adds the channel to the graph in the strip top..bottom and gives it the samples.
CWaveFormChannel& Add(CWaveFormGraph& g, CWaveFormChannel channel, int top, int bottom,
                      std::initializer_list<UINT> samples = {}) {
    // The graph is given the channel and the caller gets back the graph's own one, so settings
    // made through the reference reach what is drawn. The tests are done with a returned reference
    // before they add the next channel, and take zone addresses after the last one is added.
    g.AddChannel(channel);
    CWaveFormChannel& c = g.GetChannel(g.GetChannelCount() - 1);
    // The frame takes the strip's edges: a strip of 10..110 leaves rows 11..109 to the plot.
    c.SetYDrawZoneDC(top, bottom);
    CArray<UINT> values;
    for (UINT s : samples) values.Add(s);
    c.CopyData(values);
    return c;
}

// Replaces the channel's samples. The array passed on is gone when this returns, so later draws
// rely on the channel holding its own copy.
void Give(CWaveFormChannel& c, const std::vector<UINT>& samples) {
    CArray<UINT> values;
    for (UINT s : samples) values.Add(s);
    c.CopyData(values);
}

// Tests declare a Font before the graph whose channels point at it, so the graph is destroyed
// first.
class Font {
public:
    Font() {
        font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                        PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Arial");
    }
    CFont font;
};

// Pixels that are not white: text, whose edges are smoothed.
int Ink(const Canvas& canvas, const CRect& r) {
    // Counts whatever is not white, including frames, grid lines and curves, so the rectangle has
    // to keep clear of them or the caller has to subtract them.
    return (r.right - r.left) * (r.bottom - r.top) - canvas.Count(kWhite, r);
}

// Measures with the given font and puts the previous one back, so that measuring between two
// drawing calls does not change the font of the second.
CSize Extent(CDC& dc, CFont& font, const CString& text) {
    CFont* old = dc.SelectObject(&font);
    const CSize size = dc.GetTextExtent(text);
    dc.SelectObject(old);
    return size;
}

// ---- Reduction -----------------------------------------------------------------------------

struct Column {
    // Counted from the plot's first column, not from the canvas edge: index 0 is x 11.
    int index;
    UINT low, high;
};

// yMax and withZoneList choose the rule along with the type. Events sum their samples when yMax is
// 0 and keep the lowest and highest when it is not; changes keep the last sample only with a zone
// list and are summed without one.
struct ReductionCase {
    const char* name;
    CHANNEL_TYPE type;
    double yMax;  // Y minimum is 0
    bool withZoneList;
    std::vector<UINT> samples;
    long start, count;
    int width;                    // plotting columns
    std::vector<Column> columns;  // the valid ones; every other column is invalid
};

class Reduction : public ::testing::TestWithParam<ReductionCase> {};

TEST_P(Reduction, FoldsEachColumnsSamplesByItsRule) {
    const ReductionCase& t = GetParam();
    Canvas canvas(300, 200);
    TestGraph g(kCurveLeft + t.width + 2);
    // Channel 0 is there to be listed as the zone of the channel under test, which is channel 1.
    Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 110);
    CWaveFormChannel& c = Add(g, Channel(g, t.type, 0, t.yMax), 10, 110);
    if (t.withZoneList) c.AddPropagationZone(&g.GetChannel(0));
    Give(c, t.samples);

    c.DrawDataDC(canvas.dc, t.start, t.count);

    const CArray<stChannelDisplayPoint>& points = c.GetDisplayPoints();
    ASSERT_EQ(points.GetSize(), t.width);
    // Marks the columns the case names, so that the loop at the end can check the others: besides
    // being invalid, these must hold 0 for low and high, not leftovers.
    std::vector<bool> expected(static_cast<size_t>(t.width), false);
    for (const Column& col : t.columns) {
        expected[static_cast<size_t>(col.index)] = true;
        EXPECT_TRUE(points[col.index].valid) << "column " << col.index;
        EXPECT_EQ(points[col.index].low, col.low) << "column " << col.index;
        EXPECT_EQ(points[col.index].high, col.high) << "column " << col.index;
    }
    for (int i = 0; i < t.width; ++i)
        if (!expected[static_cast<size_t>(i)]) {
            EXPECT_FALSE(points[i].valid) << "column " << i;
            EXPECT_EQ(points[i].low, 0u) << "column " << i;
            EXPECT_EQ(points[i].high, 0u) << "column " << i;
        }
}

// Over 2 columns, 4 samples land at x 0, 0.67, 1.33, 2 from the first column: the first in column
// 0, the other three in column 1 (the last sample, on the right edge, belongs to the last column).
const ReductionCase kReductions[] = {
    {"MinMax_5_9_7_InOneColumn", CHANNEL_CURVE, 100, false, {1, 5, 9, 7}, 0, 4, 2, {{0, 1, 1}, {1, 5, 9}}},
    {"MinMax_FromAStart", CHANNEL_CURVE, 100, false, {100, 1, 5, 9, 7, 200}, 1, 4, 2, {{0, 1, 1}, {1, 5, 9}}},
    {"MinMax_OneColumnPlot", CHANNEL_CURVE, 100, false, {5, 9, 7}, 0, 3, 1, {{0, 5, 9}}},
    {"MinMax_MissingIsHighest",
     CHANNEL_CURVE,
     100,
     false,
     {3, 4, 0xFFFFFFFF, 2},
     0,
     4,
     2,
     {{0, 3, 3}, {1, 2, 0xFFFFFFFF}}},
    {"Sum", CHANNEL_EVENTS, 0, false, {1, 5, 9, 7}, 0, 4, 2, {{0, 1, 1}, {1, 21, 21}}},
    {"Sum_Wraps", CHANNEL_EVENTS, 0, false, {1, 0xFFFFFFFF, 2, 0}, 0, 4, 2, {{0, 1, 1}, {1, 1, 1}}},
    {"Last", CHANNEL_CHANGES, 0, true, {1, 5, 9, 7}, 0, 4, 2, {{0, 1, 1}, {1, 5, 7}}},
    {"Last_WithoutZoneListIsSum", CHANNEL_CHANGES, 0, false, {1, 5, 9, 7}, 0, 4, 2, {{0, 1, 1}, {1, 21, 21}}},
    {"First", CHANNEL_ZONE, 0, true, {1, 5, 9, 7}, 0, 4, 2, {{0, 1, 1}, {1, 5, 5}}},
    // An events channel with a Y range is a curve.
    {"EventsWithRangeIsMinMax", CHANNEL_EVENTS, 1, false, {1, 5, 9, 7}, 0, 4, 2, {{0, 1, 1}, {1, 5, 9}}},
    // 3 samples over 8 columns land at x 0, 4 and 8 (clamped to the last column).
    {"UnsampledColumnsInvalid", CHANNEL_CURVE, 100, false, {4, 6, 8}, 0, 3, 8, {{0, 4, 4}, {4, 6, 6}, {7, 8, 8}}},
    // Negative arguments count by their size.
    {"NegativeStartIsItsSize", CHANNEL_CURVE, 100, false, {100, 1, 5, 9, 7}, -1, 4, 2, {{0, 1, 1}, {1, 5, 9}}},
};

// The case names become part of the test names, so they have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(WaveFormChannel, Reduction, ::testing::ValuesIn(kReductions),
                         [](const auto& info) { return std::string(info.param.name); });

// The columns are folded run by run; against the rule applied sample by sample, for ranges whose
// column edges fall on every kind of fraction.
TEST(WaveFormChannel, ReductionMatchesTheRuleSampleBySample) {
    Canvas canvas(300, 200);
    std::vector<UINT> samples(5000);
    // A fixed seed gives the same samples in each run. Dropping the low 8 bits keeps them below
    // 2^24, clear of 0xFFFFFFFF, while the sum of thousands of them can still wrap; the expected
    // sum is a UINT too and wraps alike.
    UINT seed = 12345;
    for (UINT& s : samples) {
        seed = seed * 1103515245u + 12345u;
        s = seed >> 8;
    }
    for (CHANNEL_TYPE type : {CHANNEL_CURVE, CHANNEL_EVENTS, CHANNEL_CHANGES, CHANNEL_ZONE}) {
        // Together with the ranges these cover both extremes: 5000 samples folded into one column,
        // and 2 samples over 250 columns, most of which stay invalid.
        for (int width : {1, 7, 97, 250}) {
            for (auto [start, count] : {std::pair{0, 2}, {3, 11}, {17, 1000}, {1, 4999}, {250, 251}, {0, 5000}}) {
                SCOPED_TRACE(::testing::Message()
                             << "type " << type << " width " << width << " start " << start << " count " << count);
                TestGraph g(kCurveLeft + width + 2);
                Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 110);
                // No Y range, so that the events channel is summed instead of being treated as a
                // curve.
                CWaveFormChannel& c = Add(g, Channel(g, type, 0, 0), 10, 110);
                // Changes need the list to keep their last sample, and a zone cannot be drawn
                // without one.
                c.AddPropagationZone(&g.GetChannel(0));
                Give(c, samples);
                c.DrawDataDC(canvas.dc, start, count);

                std::vector<stChannelDisplayPoint> expected(static_cast<size_t>(width));
                const DisplayCoef coef(c.GetRectDrawDC(), start, start + count, 0, 0);
                // No column is -1, so the first sample starts a new one.
                int col = -1;
                for (int i = start; i < start + count; ++i) {
                    const UINT s = samples[static_cast<size_t>(i)];
                    // Rounds to the nearest column. The last sample lands on the right edge, one
                    // past the last column, and the clamp brings it back in.
                    const int x = std::clamp(WaveNearest(coef.X(i)) - (kCurveLeft + 1), 0, width - 1);
                    stChannelDisplayPoint& p = expected[static_cast<size_t>(x)];
                    // x does not go back as i rises, so a change of x means a column seen for the
                    // first time. Its first sample sets low and high for each type; a zone has no
                    // branch below and therefore keeps just that sample.
                    if (x != col) {
                        p = {true, s, s};
                        col = x;
                    } else if (type == CHANNEL_EVENTS) {
                        p.low += s;
                        p.high += s;
                    } else if (type == CHANNEL_CHANGES) {
                        // Low stays at the column's first sample and high follows to its last: 1,
                        // 5, 9, 7 over two columns ends with 5 and 7 in the second.
                        p.high = s;
                    } else if (type == CHANNEL_CURVE) {
                        p.low = std::min(p.low, s);
                        p.high = std::max(p.high, s);
                    }
                }
                const CArray<stChannelDisplayPoint>& points = c.GetDisplayPoints();
                ASSERT_EQ(points.GetSize(), width);
                // Adds up the mismatches of a combination and reports them once, instead of
                // printing up to 250 failures.
                int wrong = 0;
                for (int i = 0; i < width; ++i) {
                    const stChannelDisplayPoint& e = expected[static_cast<size_t>(i)];
                    if (points[i].valid != e.valid || points[i].low != e.low || points[i].high != e.high) ++wrong;
                }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

TEST(WaveFormChannel, BothArgumentsNegativeRedrawTheLastRange) {
    Canvas canvas(300, 200);
    TestGraph g(kCurveLeft + 4);
    CWaveFormChannel& c = Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 110, {100, 1, 5, 9, 7, 200});
    // The range to be remembered: start 1, count 4, so samples 1, 5, 9 and 7 over two columns.
    c.DrawDataDC(canvas.dc, 1, 4);
    Give(c, {100, 1, 5, 9, 7, 200, 300});
    // Two negative arguments repeat start 1 and count 4 on the new samples, so column 1 still ends
    // at 9. Drawing the whole new record would give 300, and taking each argument by its size
    // would ask for one sample, which draws nothing.
    c.DrawDataDC(canvas.dc, -1, -1);
    EXPECT_EQ(c.GetDisplayPoints()[1].high, 9u);
}

// A redraw of the same view keeps the columns it reduced before, until the samples change: each
// way of changing them gives the new samples' columns (and a zone its new spans).
TEST(WaveFormChannel, ARedrawOfTheSameViewFollowsEveryChangeOfTheSamples) {
    const std::vector<UINT> before{10, 20, 30, 40, 50, 60}, after{15, 25, 35, 45, 55, 65};
    const struct {
        const char* name;
        void (*change)(CWaveFormChannel& c, const std::vector<UINT>& samples);
    } changes[] = {
        {"CopyData", [](CWaveFormChannel& c, const std::vector<UINT>& s) { Give(c, s); }},
        {"ClearData and AddValue",
         [](CWaveFormChannel& c, const std::vector<UINT>& s) {
             // The samples are replaced one at a time here, so AddValue has to make the stored
             // columns stale as CopyData does.
             c.ClearData();
             for (UINT v : s) c.AddValue(v);
         }},
        {"assignment",
         [](CWaveFormChannel& c, const std::vector<UINT>& s) {
             // The new samples arrive by assignment from another channel, so columns reduced
             // earlier for c must not outlive it.
             CWaveFormChannel other(c);
             Give(other, s);
             c = other;
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        Canvas canvas(300, 200);
        TestGraph g(kCurveLeft + 5);  // three columns, two samples each
        CWaveFormChannel& c = Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 110);
        Give(c, before);
        c.DrawDataDC(canvas.dc, 0, 6);
        // Draws the same view twice before the change, so the columns kept from the first draw
        // have been used once.
        c.DrawDataDC(canvas.dc, 0, 6);
        EXPECT_EQ(c.GetDisplayPoints()[2].high, 60u);
        change.change(c, after);
        // Start, count and width are the same as before; the samples alone tell this draw that the
        // stored columns no longer hold.
        c.DrawDataDC(canvas.dc, 0, 6);
        EXPECT_EQ(c.GetDisplayPoints()[0].low, 15u);
        EXPECT_EQ(c.GetDisplayPoints()[2].high, 65u);
    }

    Canvas canvas(300, 200);
    TestGraph g;
    Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 60);
    std::vector<UINT> zone(103, 0);
    // Samples 20..39 land at x 30..49, so 20 columns by the 49 rows 11..59 are shaded.
    for (int i = 20; i < 40; ++i) zone[static_cast<size_t>(i)] = 0x80;
    CWaveFormChannel& z = Add(g, Channel(g, CHANNEL_ZONE, 0, 0), 0, 0);
    z.AddPropagationZone(&g.GetChannel(0));
    Give(z, zone);
    z.DrawDataDC(canvas.dc, 0, 103);
    EXPECT_EQ(canvas.Count(kShade, CRect(30, 11, 50, 60)), 20 * 49);
    // Drawing the zone does not erase what is on the canvas. Without the white fill the first
    // shading would still be counted and the old span would seem to remain.
    canvas.dc.FillSolidRect(0, 0, 300, 200, kWhite);
    for (int i = 20; i < 40; ++i) zone[static_cast<size_t>(i)] = 0;
    // The new span 60..69 lands at x 70..79, ten columns.
    for (int i = 60; i < 70; ++i) zone[static_cast<size_t>(i)] = 0x80;
    Give(z, zone);
    z.DrawDataDC(canvas.dc, 0, 103);
    EXPECT_EQ(canvas.Count(kShade, CRect(30, 11, 50, 60)), 0) << "the old span is gone";
    EXPECT_EQ(canvas.Count(kShade, CRect(70, 11, 80, 60)), 10 * 49) << "the new one is shaded";
}

TEST(WaveFormChannel, FaultsAndNothingToDraw) {
    Canvas canvas(300, 200);
    TestGraph g;
    CWaveFormChannel& c = Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 110, {1, 2, 3});
    // Start 2 and count 5 reach to sample 7 of 3. A range past the end is refused, not shortened.
    EXPECT_TRUE(ThrowsInvalidArg([&] { c.DrawDataDC(canvas.dc, 2, 5); })) << "range beyond the samples";

    CWaveFormChannel& one = Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 110, {1});
    // A single sample is not an error, unlike the range above: the call returns and leaves no
    // display points.
    one.DrawDataDC(canvas.dc, 0, 1);
    EXPECT_EQ(one.GetDisplayPoints().GetSize(), 0) << "one sample draws nothing";

    CWaveFormChannel& hidden = Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 110, {1, 2, 3});
    hidden.SetImportance(0);
    hidden.DrawDataDC(canvas.dc, 0, 3);
    EXPECT_EQ(hidden.GetDisplayPoints().GetSize(), 0) << "importance 0 draws nothing";

    CWaveFormChannel& orphan = Add(g, Channel(g, CHANNEL_OVERLAY, 0, 100), 10, 110, {1, 2, 3});
    orphan.DrawDataDC(canvas.dc, 0, 3);
    orphan.DrawContextDC(canvas.dc);
    EXPECT_EQ(orphan.GetDisplayPoints().GetSize(), 0) << "an overlay without twin draws nothing";

    // A zone is treated differently from the overlay above: the empty list makes it throw.
    CWaveFormChannel& zone = Add(g, Channel(g, CHANNEL_ZONE, 0, 0), 10, 110, {0x80, 0});
    EXPECT_TRUE(ThrowsInvalidArg([&] { zone.DrawDataDC(canvas.dc, 0, 2); })) << "zone without a list";

    // The width is 2 - 2 = 0 columns.
    TestGraph narrow(kCurveLeft + 2);
    CWaveFormChannel& flat = Add(narrow, Channel(narrow, CHANNEL_CURVE, 0, 100), 10, 110, {1, 2, 3});
    EXPECT_TRUE(ThrowsInvalidArg([&] { flat.DrawDataDC(canvas.dc, 0, 3); })) << "no plotting column";

    // The canvas is shared by the calls above, so this also shows that those which threw had not
    // begun to draw the curve.
    EXPECT_EQ(canvas.Count(kRed, CRect(0, 0, 300, 200)), 0);
}

// ---- Curve and events ------------------------------------------------------------------------

// Strip 10..110: values 0..100 map onto y 108..12, 50 onto y 60.
TEST(WaveFormChannel, CurveBreaksAtAMissingSampleAndBridgesUnsampledColumns) {
    Canvas canvas(300, 200);
    TestGraph g;
    // 11 samples, one every 10 columns: x 11, 21, ... 111 (the last clamped to 110).
    CWaveFormChannel& c =
        Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 110, {50, 50, 50, 50, 50, 0xFFFFFFFF, 50, 50, 50, 50, 50});
    // Sample k stands at x 11 + 10 * k, so the missing one is at x 61. The lines join x 11 to 51
    // and x 71 to 110.
    c.DrawDataDC(canvas.dc, 0, 11);

    // A line leaves out its end pixel, so x 11 to 51 gives 40 pixels and x 71 to 110 gives 39,
    // together the 79 counted below.
    EXPECT_EQ(canvas.Count(kRed, CRect(11, 60, 51, 61)), 40) << "bridged from x 11 to the column before the gap";
    EXPECT_EQ(canvas.Count(kRed, CRect(51, 0, 71, 200)), 0) << "no line joins the columns beside the gap";
    EXPECT_EQ(canvas.Count(kRed, CRect(71, 60, 110, 61)), 39) << "a new line from x 71";
    EXPECT_EQ(canvas.Count(kRed, CRect(0, 0, 300, 200)), 79) << "one pixel high, nothing else";
}

TEST(WaveFormChannel, CurveColumnDrawsItsLowToHighSegment) {
    Canvas canvas(300, 200);
    TestGraph g(kCurveLeft + 4);  // 2 plotting columns, x 11 and 12
    CWaveFormChannel& c = Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 110, {0, 50, 100, 75});
    c.DrawDataDC(canvas.dc, 0, 4);
    // Column x 12 holds 50..100 (y 60..12); the line comes from (11, 108) to its middle y 36.
    EXPECT_EQ(canvas.Count(kRed, CRect(12, 13, 13, 61)), 48) << "vertical segment from y 60 up to (not) 12";
    // The end point of the vertical segment is not drawn, so the row of the highest value, y 12,
    // stays white.
    EXPECT_EQ(canvas.dc.GetPixel(12, 12), kWhite);
    EXPECT_EQ(canvas.dc.GetPixel(11, 108), kRed);
}

// A minimum above the maximum leaves no value inside the axis: every value is held at the
// minimum (y 108), the one rule the paper follows too.
TEST(WaveFormChannel, AnAxisWhoseMinimumPassesItsMaximumHoldsTheCurveAtTheMinimum) {
    // The samples cover the minimum, the maximum, a value between them and one beyond; they must
    // end on the same row.
    Canvas canvas(300, 200);
    TestGraph g;
    CWaveFormChannel& c =
        Add(g, Channel(g, CHANNEL_CURVE, 100, 0), 10, 110, {0, 50, 100, 150, 100, 50, 0, 150, 0, 0, 0});
    c.DrawDataDC(canvas.dc, 0, 11);
    // Columns x 11..110 are joined by lines that leave out the last pixel, hence 99 and not 100.
    EXPECT_EQ(canvas.Count(kRed, CRect(11, 108, 110, 109)), 99) << "one line along the minimum";
    EXPECT_EQ(canvas.Count(kRed, CRect(0, 0, 300, 200)), 99) << "nothing above it";
}

TEST(WaveFormChannel, EventsWithoutRangeDrawFullHeightBarsAndWithRangeACurve) {
    Canvas canvas(300, 200);
    TestGraph g;
    // One sample per column (101 samples over 100 columns); events in columns 20 and 60.
    std::vector<UINT> samples(101, 0);
    // The values differ, 1 and 3, yet the bars checked below have the same height: without a range
    // a count above 0 fills the strip.
    samples[20] = 1;
    samples[60] = 3;
    CWaveFormChannel& bars = Add(g, Channel(g, CHANNEL_EVENTS, 0, 0), 10, 60);
    Give(bars, samples);
    bars.DrawDataDC(canvas.dc, 0, 101);
    // Plot 11..59: bars from y 58 up to 12, three pixels wide around x 31 and 71 (the wide pen
    // rounds its ends off).
    for (int x : {31, 71}) {
        SCOPED_TRACE(x);
        // Rows 13..57 are 45 rows, away from the rounded ends, where the full width of three
        // pixels can be counted.
        EXPECT_EQ(canvas.Count(kRed, CRect(x - 1, 13, x + 2, 58)), 3 * 45);
        EXPECT_GT(canvas.Count(kRed, CRect(x - 1, 11, x + 2, 13)), 0);
        // The rounded ends are tested just for some red, since how many pixels the pen leaves
        // there is not fixed by this test.
        EXPECT_GT(canvas.Count(kRed, CRect(x - 1, 58, x + 2, 59)), 0);
    }
    // Takes the areas of the two bars away from the red of the whole canvas; nothing may be left.
    EXPECT_EQ(canvas.Count(kRed, CRect(0, 0, 300, 200)) - canvas.Count(kRed, CRect(30, 11, 33, 59)) -
                  canvas.Count(kRed, CRect(70, 11, 73, 59)),
              0)
        << "nothing beside the bars";

    // The same samples with a range of 0 to 1. The 3 lies above the maximum and is held at y 102
    // like the 1.
    CWaveFormChannel& curve = Add(g, Channel(g, CHANNEL_EVENTS, 0, 1), 100, 150);
    Give(curve, samples);
    curve.DrawDataDC(canvas.dc, 0, 101);
    // Plot 101..149: 0 maps onto y 148, 1 and above onto y 102; a one-pixel line at y 148.
    EXPECT_EQ(canvas.Count(kRed, CRect(11, 148, 30, 149)), 19);
    // Row 125 is about halfway between y 148 and 102, where just the rising and falling line can
    // cross: at most 2 pixels, while a bar would give 3.
    EXPECT_LE(canvas.Count(kRed, CRect(26, 125, 37, 126)), 2) << "a line through the event, no bar";
}

// ---- Changes -------------------------------------------------------------------------------

TEST(WaveFormChannel, ChangeMarkersAcrossTheListedChannelsAndSpacedValues) {
    Canvas canvas(300, 220);
    Font f;
    TestGraph g;
    Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 60);   // 0: first listed
    Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 70, 120);  // 1: last listed
    CWaveFormChannel& c = Add(g,
                              CWaveFormChannel(g, u"Set", CHANNEL_CHANGES, CColor(BC_BLUE, CS_RGB), &f.font, u"", u"%d",
                                               true, 0, 0, 1, 0, 1, true),
                              130, 160);
    c.AddPropagationZone(&g.GetChannel(0));
    c.AddPropagationZone(&g.GetChannel(1));
    const COLORREF blue = CColor(BC_BLUE, CS_RGB).GetCOLORREF();

    // The distances between the changes are built from the measured width of the text, so the test
    // does not depend on how wide the font comes out.
    const int w5 = Extent(canvas.dc, f.font, u"  5").cx;
    // One sample per column: x = 11 + index.
    std::vector<UINT> samples(101, 0);
    // Fills from the given index to the end, so the calls have to come in rising order; a later
    // one overwrites the tail of those before it.
    auto set = [&](int from, UINT value) {
        for (int i = from; i < 101; ++i) samples[static_cast<size_t>(i)] = value;
    };
    set(0, 3);
    set(20, 0x10005);                // marker at x 31
    set(20 + w5, 6);                 // too close to the "  5" to be written
    set(20 + w5 + 2 + 10, 0x10006);  // same value 6 (with the marker): nothing at all
    set(20 + w5 + 2 + 20, 9);        // far enough: written
    Give(c, samples);
    // The 0x10000 added to a sample is the marker and not part of the value: 0x10005 is written as
    // 5, and 0x10006 after 6 is no change.
    c.DrawDataDC(canvas.dc, 0, 101);

    // Sample i is at x 11 + i: the 5 at x 31, the 6 at x 31 + w5 and the 9 another 22 further on.
    const int x5 = 31;
    const int x6 = 31 + w5;
    const int x9 = 31 + w5 + 22;
    // Marker: the arrow head's base on the last channel, dashed 2-wide lines on the others.
    EXPECT_GE(canvas.Count(blue, CRect(x5 - 6, 117, x5 + 6, 119)), 12) << "arrow base";
    // Rows 13..56 are 44. More than 44 pixels cannot come from a line one pixel wide, and fewer
    // than 2 * 44 = 88 shows the gaps of the dashes.
    EXPECT_GT(canvas.Count(blue, CRect(x5 - 1, 13, x5 + 2, 57)), 44) << "dashed, two wide";
    EXPECT_LT(canvas.Count(blue, CRect(x5 - 1, 13, x5 + 2, 57)), 2 * 44) << "dashed";
    // No marker: one-pixel dashed lines, no arrow.
    EXPECT_EQ(canvas.Count(blue, CRect(x9 - 6, 116, x9 - 1, 119)), 0) << "no arrow without the marker";
    // Over the 44 rows 73..116 a solid line would give 44 pixels, so a count between 10 and 44
    // means dashes.
    EXPECT_GT(canvas.Count(blue, CRect(x9, 73, x9 + 1, 117)), 10);
    EXPECT_LT(canvas.Count(blue, CRect(x9, 73, x9 + 1, 117)), 44) << "dashed";
    EXPECT_EQ(canvas.Count(blue, CRect(x9 + 1, 13, x9 + 3, 117)), 0) << "one pixel wide";
    // The repeated value draws nothing between x6 and x9.
    EXPECT_EQ(canvas.Count(blue, CRect(x6 + 2, 0, x9 - 1, 220)), 0);

    // Values: black text at the top of the changes strip (plot top 131).
    const int h = Extent(canvas.dc, f.font, u" 3").cy;
    EXPECT_GT(Ink(canvas, CRect(13, 131, x5, 131 + h)), 0) << "\" 3\" written";
    EXPECT_GT(Ink(canvas, CRect(x5 + 2, 131, x6 + 2, 131 + h)), 0) << "\"  5\" written";
    // The text of the 5 takes x 33 to 32 + w5, so one begun at x6 = 31 + w5 would run into it. The
    // line of the 6 is not affected; just its number is left out.
    EXPECT_EQ(Ink(canvas, CRect(x6 + 2, 131, x9, 131 + h)), 0) << "6 too close, not written";
    EXPECT_GT(Ink(canvas, CRect(x9 + 2, 131, kLegendLeft, 131 + h)), 0) << "\" 9\" written";
    EXPECT_EQ(Ink(canvas, CRect(0, 131 + h, 300, 220)), 0) << "values at the top of the strip only";
}

// ---- Zone ----------------------------------------------------------------------------------

TEST(WaveFormChannel, ZoneShadesItsSpansAcrossItsChannelsUpToTheLegendColumn) {
    // Unlike a curve's columns, the zone is measured over the whole strip with its edges, starting
    // at x 10 and not 11, so that the shading of neighbouring samples joins up to the legend
    // column.
    Canvas canvas(300, 200);
    TestGraph g;
    Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 60);
    Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 70, 120);
    // 103 samples over the strip's 102 units (x 10..112): sample i lands at x 10 + i.
    std::vector<UINT> samples(103, 0);
    for (int i = 20; i < 40; ++i) samples[static_cast<size_t>(i)] = 0x80;
    // The second span lasts to the final sample, so no sample after it closes it. It starts at x
    // 10 + 80 = 90.
    for (int i = 80; i < 103; ++i) samples[static_cast<size_t>(i)] = 0x81;
    // The zone's own strip is empty, 0..0; the shading goes to the strips of the listed channels.
    CWaveFormChannel& z = Add(g, Channel(g, CHANNEL_ZONE, 0, 0), 0, 0);
    Give(z, samples);
    z.AddPropagationZone(&g.GetChannel(0));
    z.AddPropagationZone(&g.GetChannel(1));
    z.DrawDataDC(canvas.dc, 0, 103);

    for (int top : {10, 70}) {
        SCOPED_TRACE(top);
        EXPECT_EQ(canvas.Count(kShade, CRect(30, top + 1, 50, top + 50)), 20 * 49) << "span 30..49";
        EXPECT_EQ(canvas.Count(kShade, CRect(50, top + 1, 90, top + 50)), 0);
        // x 90..111 are 22 columns. Sample 102 falls on x 112, which belongs to the legend column
        // and stays unshaded.
        EXPECT_EQ(canvas.Count(kShade, CRect(90, top + 1, kLegendLeft, top + 50)), 22 * 49) << "open to the end";
        EXPECT_EQ(canvas.Count(kShade, CRect(kLegendLeft, 0, 300, 200)), 0) << "not in the legend column";
    }
    EXPECT_EQ(canvas.Count(kShade, CRect(0, 61, 300, 71)), 0) << "only the listed strips";
}

// ---- Frame, axis and legends ---------------------------------------------------------------

TEST(WaveFormChannel, YAxisGridTicksAndLabelsBelowTheMaximum) {
    Canvas canvas(300, 200);
    Font f;
    TestGraph g;
    // A range of 0..10 with step 2 gives 0, 2, 4, 6 and 8. The maximum, 10, gets no line, tick or
    // label.
    CWaveFormChannel& c = Add(g, Channel(g, CHANNEL_CURVE, 0, 10, 2, u"%d", &f.font), 10, 110, {1, 2});
    c.DrawYAxisLegendDC(canvas.dc, true);
    // Plot 11..109: 0 maps onto y 108 and 10 onto y 12, 9.6 units per unit of value.
    const int h = Extent(canvas.dc, f.font, u"0").cy;
    // The rows are 108 - 9.6 * value, rounded: 2 gives 88.8 and so 89, 6 gives 50.4 and so 50.
    for (int y : {108, 89, 70, 50, 31}) {
        SCOPED_TRACE(y);
        // The grid line ends three pixels before the separator, where the tick begins; the tick
        // reaches across it for 6 pixels, x 109..114.
        EXPECT_EQ(canvas.Count(kGrid, CRect(11, y, kLegendLeft - 3, y + 1)), kLegendLeft - 3 - 11) << "grid";
        EXPECT_EQ(canvas.Count(kBlack, CRect(kLegendLeft - 3, y, kLegendLeft + 3, y + 1)), 6) << "tick";
        EXPECT_GT(Ink(canvas, CRect(kLegendLeft + 6, y + h / 2 - h, kDisplayRight, y + h / 2)), 0) << "label";
    }
    EXPECT_EQ(canvas.Count(kGrid, CRect(0, 0, 300, 20)), 0) << "no grid line at the maximum";
    // The label of 8 begins at 31 + h / 2 - h; above that row the canvas must be blank.
    EXPECT_EQ(Ink(canvas, CRect(0, 0, 300, 31 + h / 2 - h)), 0) << "no tick or label at the maximum";
    // Five lines of 98 pixels make 490, so there is no grid beyond the rows checked above.
    EXPECT_EQ(canvas.Count(kGrid, CRect(0, 0, 300, 200)), 5 * (kLegendLeft - 3 - 11));
}

TEST(WaveFormChannel, StepZeroCountsAsOne) {
    Canvas canvas(300, 200);
    TestGraph g;
    // A step of 0 taken as it stands would not advance along the axis. Counted as 1 it gives lines
    // at 0, 1, 2 and 3, the maximum 4 being left out.
    CWaveFormChannel& c = Add(g, Channel(g, CHANNEL_CURVE, 0, 4, 0), 10, 110, {1, 2});
    c.DrawYAxisLegendDC(canvas.dc, false);
    EXPECT_EQ(canvas.Count(kGrid, CRect(0, 0, 300, 200)), 4 * (kLegendLeft - 3 - 11));
}

// The same number stands in the format text "BITMAP,200" below; the two have to change together.
constexpr UINT kLegendBitmap = 200;

TEST(WaveFormChannel, BitmapLegendStandsCentredInTheLegendColumnWithoutLabels) {
    Canvas canvas(300, 200);
    using common::resources::PictureCanvas;
    // The picture is registered before the context is drawn, because the channel knows it by its
    // number alone.
    common::CommonResources().AddData(platform::ResourceType::Bitmap, kLegendBitmap,
                                      PictureCanvas(10, 10, {0, 160, 0, 255}).ToPng());
    const COLORREF green = RGB(0, 160, 0);
    TestGraph g;
    // The format text names a picture here, where other channels give a number format.
    CWaveFormChannel& c = Add(g, Channel(g, CHANNEL_EVENTS, 0, 0, 1, u"BITMAP,200"), 10, 110, {0, 1});
    c.DrawContextDC(canvas.dc);
    // Plot 11..109: 87 units free around the 10-unit picture, which stands from y 56 to 65.
    EXPECT_EQ(canvas.Count(green, CRect(kLegendLeft + 3, 56, kLegendLeft + 13, 66)), 100);
    // As many green pixels on the whole canvas as in the expected square: the picture is drawn
    // once and not stretched.
    EXPECT_EQ(canvas.Count(green, CRect(0, 0, 300, 200)), 100);
    // The 100 pixels of the picture are taken away, and whatever else were inked would be a label.
    // Starting at y 30 leaves out the top of the column, the place of the name.
    EXPECT_EQ(Ink(canvas, CRect(kLegendLeft + 1, 30, kDisplayRight, 110)) - 100, 0) << "no labels";
    EXPECT_EQ(canvas.Count(kBlack, CRect(kCurveLeft, 10, kDisplayRight + 1, 11)), kDisplayRight + 1 - kCurveLeft)
        << "frame";
}

TEST(WaveFormChannel, FrameSeparatorAndName) {
    Canvas canvas(300, 200);
    Font f;
    TestGraph g;
    CWaveFormChannel& c = Add(g, Channel(g, CHANNEL_EVENTS, 0, 0, 1, u"%d", &f.font), 10, 110, {0, 1});
    c.DrawContextDC(canvas.dc);
    // Rows 11..109 between the top and bottom edges are 99; the edges themselves are not counted.
    EXPECT_EQ(canvas.Count(kBlack, CRect(kLegendLeft, 11, kLegendLeft + 1, 110)), 99) << "separator";
    // The frame includes its right edge, x 10..200, which makes 191 pixels.
    EXPECT_EQ(canvas.Count(kBlack, CRect(kCurveLeft, 110, kDisplayRight + 1, 111)), kDisplayRight + 1 - kCurveLeft);
    const CSize name = Extent(canvas.dc, f.font, u"C");
    // Centred in the legend column, at the top.
    const int x = kLegendLeft + (kDisplayRight - kLegendLeft) / 2;
    // Looks within a full text width to each side of the middle, twice the room needed, so that
    // rounding in the centring does not matter.
    EXPECT_GT(Ink(canvas, CRect(x - name.cx, 11, x + name.cx, 11 + name.cy)), 0);
    EXPECT_EQ(Ink(canvas, CRect(kLegendLeft + 1, 11, x - name.cx, 110)), 0);
    EXPECT_EQ(Ink(canvas, CRect(kLegendLeft + 1, 11 + name.cy, kDisplayRight, 110)), 0);
}

TEST(WaveFormChannel, LegendSizeCoversNameUnitAndLabels) {
    Canvas canvas(300, 200);
    Font f;
    TestGraph g;
    CWaveFormChannel c(g, u"Leak", CHANNEL_CURVE, CColor(BC_RED, CS_RGB), &f.font, u"l/min", u"%d", true, 0, 120, 20, 0,
                       1, true);
    // The factor gives the second figure of the legend: 120 / 60 = 2.0 l/s.
    c.SetSecondUnit(u"l/s", u"%.1f", 1.0 / 60);
    EXPECT_EQ(c.GetMaxYLegendTag(), CString(u"120"));
    const CSize size = c.GetMaxLegendStringSize(canvas.dc);
    // The trailing space is part of the measured width and keeps the axis labels apart from the
    // text beside them.
    const int tagWidth = Extent(canvas.dc, f.font, u"120 ").cx;
    // A second font with the same settings: the text with the value and units is measured in a
    // font of its own, not in the channel's.
    Font legend;
    const CSize unit = Extent(canvas.dc, legend.font, u"120 l/min (2.0 l/s)");
    const CSize name = Extent(canvas.dc, f.font, u"Leak (l/min)");
    // The wider of the two texts plus the axis label decides the width, since the label stands
    // beside them; the height is that of the taller text.
    EXPECT_EQ(size.cx, std::max(unit.cx, name.cx) + tagWidth);
    EXPECT_EQ(size.cy, std::max(unit.cy, name.cy));
    // An events channel gives no axis label for the size, even with a range of 0 to 10.
    EXPECT_TRUE(Channel(g, CHANNEL_EVENTS, 0, 10).GetMaxYLegendTag().IsEmpty());
}

// ---- Value tags ----------------------------------------------------------------------------

TEST(WaveFormChannel, ValueTagsOfCountsAndChangesOnly) {
    Canvas canvas(300, 200);
    // Of three samples over two columns the first falls in column 0 and the other two in column 1.
    TestGraph g(kCurveLeft + 4);  // 2 columns
    CWaveFormChannel& curve = Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 60, {1, 2, 3});
    curve.DrawDataDC(canvas.dc, 0, 3);
    EXPECT_EQ(curve.GetValueTagAt(0), CString(u"NODATA"));

    CWaveFormChannel& events = Add(g, Channel(g, CHANNEL_EVENTS, 0, 0), 70, 100, {0, 0, 3});
    events.DrawDataDC(canvas.dc, 0, 3);
    // The column is valid, but its sum is 0, and that counts as having nothing to show.
    EXPECT_EQ(events.GetValueTagAt(0), CString(u"NODATA")) << "no event";
    // Column 1 sums 0 + 3.
    EXPECT_EQ(events.GetValueTagAt(1), CString(u"3"));
    EXPECT_TRUE(ThrowsInvalidArg([&] { events.GetValueTagAt(2); })) << "outside the columns";

    CWaveFormChannel& ranged = Add(g, Channel(g, CHANNEL_EVENTS, 0, 5), 70, 100, {0, 0, 3});
    ranged.DrawDataDC(canvas.dc, 0, 3);
    // The column does hold the 3, but with a Y range the channel is drawn as a curve and gives no
    // tag.
    EXPECT_EQ(ranged.GetValueTagAt(1), CString(u"NODATA"));

    CWaveFormChannel& changes =
        Add(g, Channel(g, CHANNEL_CHANGES, 0, 0, 1, u"%u cmH2O"), 110, 140, {0x10004, 0x10004, 0x10005});
    // With the list the column keeps its last sample, 0x10005, whose value without the marker is
    // 5. Without it the two samples would be summed.
    changes.AddPropagationZone(&g.GetChannel(0));
    changes.DrawDataDC(canvas.dc, 0, 3);
    EXPECT_EQ(changes.GetValueTagAt(1), CString(u"5 cmH2O"));
}

// ---- Cursor and selection ------------------------------------------------------------------

// A graph with one curve channel at 50 (y 60 in the strip 10..110), laid out and drawn.
class Marks : public ::testing::Test {
protected:
    Marks() : canvas(300, 200) {
        CWaveFormChannel channel = Channel(g, CHANNEL_CURVE, 0, 100, 50);
        g.AddChannel(channel);
        g.SetDrawWithoutLegend(true);
        CArray<CMilliSecDateTime> times;
        CArray<bool> enabled;
        CArray<UINT> values;
        for (int i = 0; i < 101; ++i) {
            times.Add(CMilliSecDateTime(2026, 3, 1, 22, 0, i, 0));
            enabled.Add(true);
            values.Add(50);
        }
        CArray<CArray<UINT>*> channels;
        channels.Add(&values);
        // The arrays are local to this constructor, so the graph must hold its own copy of the
        // samples for the redraws the tests cause.
        g.FillData(times, enabled, channels);
        g.SetChannelYDrawZoneDC(0, 10, 110);
        // Clears before drawing; the other way round the curve would be wiped and the tests could
        // not find it under the old marks.
        c().ClearDisplayRectDC(canvas.dc, false);
        c().DrawDataDC(canvas.dc, 0, 101);
    }
    CWaveFormChannel& c() { return g.GetChannel(0); }
    // Pixels of the cursor colour (black) in the strip away from the curve.
    int CursorPixels(int left, int right) { return canvas.Count(kBlack, CRect(left, 12, right, 58)); }

    Canvas canvas;
    TestGraph g;
};

TEST_F(Marks, CursorMovedTwiceLeavesOneLineAndTheCurveUnderTheOldOnes) {
    // The position is given twice, as x and as sample: x 40 is column 40 - 11 = 29. The first call
    // passes false since there is no earlier line; the later ones pass true and must leave none
    // behind.
    c().UpdateCursorPosDC(canvas.dc, 40, 29, false);
    EXPECT_EQ(CursorPixels(11, kLegendLeft), 3 * 46);
    c().UpdateCursorPosDC(canvas.dc, 60, 49, true);
    c().UpdateCursorPosDC(canvas.dc, 80, 69, true);

    EXPECT_EQ(CursorPixels(11, kLegendLeft), 3 * 46) << "one line";
    EXPECT_EQ(CursorPixels(79, 82), 3 * 46) << "at x 80";
    // Red and not white: the strip under an old line gets its curve back instead of being blanked.
    for (int x : {39, 40, 41, 59, 60, 61}) EXPECT_EQ(canvas.dc.GetPixel(x, 60), kRed) << "curve at x " << x;
    EXPECT_TRUE(c().IsCursorOnScreen());
    EXPECT_EQ(c().GetLastCursorX(), 80);
}

TEST_F(Marks, CursorKeepsOffTheBorders) {
    c().UpdateCursorPosDC(canvas.dc, 0, 0, false);
    // Asked for x 0, the line is held at 12. Being three pixels wide it covers 11..13 and spares
    // the border at 10.
    EXPECT_EQ(c().GetLastCursorX(), kCurveLeft + 2);
    // Forgets the first line, so the next call can pass false with nothing left to remove.
    c().ClearDisplayRectDC(canvas.dc, false);
    EXPECT_FALSE(c().IsCursorOnScreen());
    c().UpdateCursorPosDC(canvas.dc, 500, 100, false);
    // Held at 110, the line covers 109..111 and stops before the separator at 112.
    EXPECT_EQ(c().GetLastCursorX(), kLegendLeft - 2);
    EXPECT_EQ(CursorPixels(kLegendLeft - 3, kLegendLeft), 3 * 46);
}

// A copy is bound to the graph without being one of its channels: there is no strip of the graph
// to repaint for it, and its moves must not read one.
TEST_F(Marks, ACopyOutsideTheGraphMovesItsMarksWithoutAStripToRepaint) {
    CWaveFormChannel copy(c());
    copy.UpdateCursorPosDC(canvas.dc, 40, 29, false);
    // True asks for the old mark to be removed, the case in which the graph's strip would be
    // needed.
    copy.UpdateCursorPosDC(canvas.dc, 60, 49, true);
    copy.UpdateSelectionDC(canvas.dc, 30, 50, false);
    copy.UpdateSelectionDC(canvas.dc, 70, 90, true);
    EXPECT_EQ(copy.GetLastCursorX(), 60);
    EXPECT_EQ(copy.GetLastSelectionLeft(), 70);
    EXPECT_FALSE(c().IsCursorOnScreen()) << "the graph's own channel is left alone";
}

TEST_F(Marks, SelectionMovedLeavesOneRectangle) {
    c().UpdateSelectionDC(canvas.dc, 30, 50, false);
    c().UpdateSelectionDC(canvas.dc, 70, 90, true);
    // The grey frame from y 11 to 109: its top edge, only over the new selection.
    EXPECT_EQ(canvas.Count(kGrid, CRect(11, 11, kLegendLeft, 12)), 20);
    EXPECT_EQ(canvas.Count(kGrid, CRect(70, 11, 90, 12)), 20);
    EXPECT_EQ(canvas.dc.GetPixel(40, 60), kRed) << "curve under the old selection";
    EXPECT_TRUE(c().IsSelectionOnScreen());
}

TEST(WaveFormChannel, CursorTagShowsTheValueInTheLegendColumn) {
    Canvas canvas(300, 200);
    TestGraph g;
    CWaveFormChannel& c = Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 110, {10, 20, 30});
    // Sample 1 holds 20. The strip 10..110 has its middle at y 60, and the tag has to stay near it
    // whatever the value is.
    c.UpdateCursorPosDC(canvas.dc, 50, 1, false);
    // The value's text around the strip's middle (y 60), in the legend column.
    EXPECT_GT(Ink(canvas, CRect(kLegendLeft + 1, 50, kDisplayRight, 70)), 0);
    EXPECT_EQ(Ink(canvas, CRect(kLegendLeft + 1, 0, kDisplayRight, 45)), 0);
    EXPECT_EQ(Ink(canvas, CRect(kLegendLeft + 1, 75, kDisplayRight, 200)), 0);
    // Samples 0..2 exist, so 3 is the first index past the end.
    EXPECT_TRUE(ThrowsInvalidArg([&] { c.UpdateCursorPosDC(canvas.dc, 50, 3, false); }))
        << "a sample outside the channel";
}

TEST(WaveFormChannel, CursorTagOfASampleNeverRecordedShowsNoValue) {
    TestGraph g;
    CWaveFormChannel& c = Add(g, Channel(g, CHANNEL_CURVE, 0, 100), 10, 110, {10, CWaveFormChannel::kMissingSample});
    // Two canvases, so that the ink of one tag cannot be counted with that of the other.
    Canvas value(300, 200), missing(300, 200);
    c.UpdateCursorPosDC(value.dc, 50, 0, false);
    c.UpdateCursorPosDC(missing.dc, 50, 1, false);
    const CRect tag(kLegendLeft + 1, 50, kDisplayRight, 70);
    // A missing sample still gets a mark, so the reader can tell it from a cursor without a tag;
    // the mark must take less ink than the two digits of 10.
    EXPECT_GT(Ink(missing, tag), 0);
    EXPECT_LT(Ink(missing, tag), Ink(value, tag)) << "a short mark, not a made-up number";
}

}  // namespace
