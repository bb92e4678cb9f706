// Ranges taken from the data, their checks, the layout of the drawing rectangle and the
// projections of values onto the page.

#include <cmath>

#include "tests/common/graphs/GraphTestSupport.h"

namespace {

// Each case fills one curve, lets the graph derive both ranges and then checks them. A step is a
// tenth of its range, as 0.2 for 1 to 3, and the format shows two decimals only when that step is
// not whole.
TEST(GraphRanges, OpenRangesComeFromTheItems) {
    const struct {
        const char* what;
        std::vector<CCurveItem> items;
        // The widening can be followed in the third case: 9.5 * 1.05 = 9.975, with a step of
        // 0.9975, while the whole maximum 2 on the Y axis stays as it is. Range items do not pull
        // 0 into Y, so {0, 5, 5} and {10, 5, 5} leave 5 to 5.
        double xMin, xMax, xStep, yMin, yMax, yStep;
        const char16_t *xFormat, *yFormat;
        bool valid;
    } cases[] = {
        {"plain points include 0 in Y", {{0, 5}, {10, 5}}, 0, 10, 1, 0, 5, 0.5, u"%.f", u"%.2f", true},
        {"ranges of one value give no step", {{0, 5, 5}, {10, 5, 5}}, 0, 10, 1, 5, 5, 0, u"%.f", u"%.f", false},
        {"a fractional maximum is widened by 5 %",
         {{0, 1}, {9.5, 2}},
         0,
         9.975,
         0.9975,
         0,
         2,
         0.2,
         u"%.2f",
         u"%.2f",
         true},
        {"range items span both ends", {{1, -3, 7}, {3, 2, 4}}, 1, 3, 0.2, -3, 7, 1, u"%.2f", u"%.f", true},
        {"no items leave the ranges closed", {}, 0, 0, 0, 0, 0, 0, u"%.f", u"%.f", false},
    };
    for (const auto& c : cases) {
        ProbeGraph g;
        auto* curve = new CCurve;
        for (const CCurveItem& i : c.items) curve->AddItem(i);
        g.AddCurve(curve);
        // The ranges exist only after this call; the getters and the check below depend on it.
        g.ComputeAxisRanges();
        EXPECT_DOUBLE_EQ(g.GetXMin(), c.xMin) << c.what;
        EXPECT_DOUBLE_EQ(g.GetXMax(), c.xMax) << c.what;
        EXPECT_DOUBLE_EQ(g.GetXStep(), c.xStep) << c.what;
        EXPECT_DOUBLE_EQ(g.GetYMin(), c.yMin) << c.what;
        EXPECT_DOUBLE_EQ(g.GetYMax(), c.yMax) << c.what;
        EXPECT_DOUBLE_EQ(g.GetYStep(), c.yStep) << c.what;
        EXPECT_EQ(g.GetXFormat(), CString(c.xFormat)) << c.what;
        EXPECT_EQ(g.GetYFormat(), CString(c.yFormat)) << c.what;
        // One bad axis is enough to refuse: in the case with Y from 5 to 5, X is fine but the Y
        // step is 0.
        EXPECT_EQ(g.CheckRangesValues(), c.valid ? 1 : 0) << c.what;
    }
}

TEST(GraphRanges, ASetRangeIsKeptAndChecksSwapOrRefuse) {
    const struct {
        const char* what;
        double min, max, step;
        int valid;
        double checkedMin, checkedMax;
    } cases[] = {
        {"in order", 0, 10, 1, 1, 0, 10},
        {"swapped when max < min", 10, 0, 1, 1, 0, 10},
        {"step 0 refused", 0, 10, 0, 0, 0, 10},
        // A negative step never reaches the maximum: refused like 0 rather than drawn forever.
        {"negative step refused", 0, 10, -1, 0, 0, 10},
        {"not a number refused", 0, 10, std::nan(""), 0, 0, 10},
    };
    // The not-a-number row needs its own care in the check: every ordered comparison with NaN is
    // false, so a test such as step <= 0 would let it through.
    for (const auto& c : cases) {
        ProbeGraph g;
        // The point at 50 lies outside the ranges set below, so a range recomputed from the data
        // would show up as a different maximum.
        g.AddCurve(ProbeGraph::Curve(CC_LINE, {{50, 50}}));
        g.SetXAxisRange(u"", c.min, c.max, c.step);
        g.SetYAxisRange(u"", c.min, c.max, c.step);
        g.ComputeAxisRanges();
        // The check also corrects: 10 to 0 becomes 0 to 10 in the graph itself. The getters
        // therefore have to be read after it, and the bounds are compared only for accepted
        // ranges.
        EXPECT_EQ(g.CheckXRangeValues(), c.valid) << c.what;
        EXPECT_EQ(g.CheckYRangeValues(), c.valid) << c.what;
        if (c.valid) {
            EXPECT_EQ(g.GetXMin(), c.checkedMin) << c.what;
            EXPECT_EQ(g.GetXMax(), c.checkedMax) << c.what;
            EXPECT_EQ(g.GetYMax(), c.checkedMax) << c.what;
        }
    }
}

TEST(GraphRanges, DateRangesNeedValidDatesAndAStepKind) {
    // The number is a normal day and only the status is invalid, so the check has to look at the
    // status and cannot judge by the value.
    CMyOleDateTime bad(45000.0);
    bad.SetStatus(COleDateTime::invalid);
    const struct {
        const char* what;
        CMyOleDateTime from, to;
        GRAPH_AXIS_STEP step;
        int valid;
    } cases[] = {
        {"valid", CMyOleDateTime(45000.0), CMyOleDateTime(45010.0), GRAPH_STEP_DAY, 1},
        {"swapped", CMyOleDateTime(45010.0), CMyOleDateTime(45000.0), GRAPH_STEP_DAY, 1},
        {"invalid date", bad, CMyOleDateTime(45010.0), GRAPH_STEP_DAY, 0},
        {"no step kind", CMyOleDateTime(45000.0), CMyOleDateTime(45010.0), GRAPH_STEP_NONE, 0},
    };
    for (const auto& c : cases) {
        ProbeGraph g;
        // Dates take a kind of step instead of a number, and GRAPH_STEP_NONE is refused just as a
        // numeric step of 0 is. Dates in the wrong order are accepted.
        g.SetXAxisRange(u"days", c.from, c.to, c.step);
        EXPECT_EQ(g.CheckXRangeValues(), c.valid) << c.what;
    }
}

TEST(GraphRanges, GraduationsEndWhateverTheStep) {
    // Both ends are included. A quarter is exact in binary, so the values can be compared without
    // a tolerance.
    EXPECT_EQ(ProbeGraph::Graduations(0, 1, 0.25), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_TRUE(ProbeGraph::Graduations(0, 1, 0).empty());
    EXPECT_TRUE(ProbeGraph::Graduations(0, 1, -1).empty());
    // Doubles near 1e17 are 16 apart, so adding 1 gives the same number again. The list must stop
    // after its first value, or it would never reach the end.
    EXPECT_EQ(ProbeGraph::Graduations(1e17, 2e17, 1).size(), 1u) << "a step lost below the value's precision";
    // This step does advance, but would ask for about 1e12 values; the list has to be cut at 10000
    // or fewer.
    EXPECT_LE(ProbeGraph::Graduations(0, 1, 1e-12).size(), 10000u);
}

// Drawing rectangle 0..400 x 0..200: margins 10 % / 30 % of the width, 15 % of the height.
TEST(GraphLayout, PlotAreaAndLegendsFollowTheXDirection) {
    const struct {
        const char* what;
        int reverseX;
        // Normally the plot spans 0 + 40 to 400 - 120, and the legends start 15 points further
        // right. Reversing X swaps the two margins, giving 120 to 360, and the legends then fill
        // the strip from 0 up to the plot.
        CDoubleRect plot, legends;
    } cases[] = {
        {"normal", 0, {40, 30, 280, 170}, {295, 30, 400, 170}},
        {"reversed X: wide margin and legends on the left", 1, {120, 30, 360, 170}, {0, 30, 120, 170}},
    };
    for (const auto& c : cases) {
        ProbeGraph g;
        g.AddCurve(ProbeGraph::Curve(CC_LINE, {{0, 0}, {10, 10}}));
        // The direction has to be set before LayOut, which uses it to place the margins.
        g.ReverseXAxis(c.reverseX);
        g.LayOut(CDoubleRect(0, 0, 400, 200));
        EXPECT_EQ(g.GetPlotArea(), c.plot) << c.what;
        EXPECT_EQ(g.GetLegendsRect(), c.legends) << c.what;
    }
}

TEST(GraphLayout, ProjectionsMapTheRangeOntoThePlotArea) {
    const struct {
        const char* what;
        int reverseX, reverseY;
        CURVE_CHART chart;
        // Page positions expected for the values 0 and 10. Reversing an axis exchanges its two
        // ends, and for X it also moves the plot area, so 0 lands on 360 and not on 280.
        double xAtMin, xAtMax, yAtMin, yAtMax;
    } cases[] = {
        {"normal: Y max at the top", 0, 0, CC_LINE, 40, 280, 170, 30},
        {"reversed X", 1, 0, CC_LINE, 360, 120, 170, 30},
        {"reversed Y", 0, 1, CC_LINE, 40, 280, 30, 170},
        // Half a step more on each side, so that the end bars are whole: 11 steps over 240 points.
        {"bars", 0, 0, CC_HISTOGRAM, 40 + 240 / 11.0 / 2, 280 - 240 / 11.0 / 2, 170, 30},
    };
    for (const auto& c : cases) {
        ProbeGraph g;
        g.AddCurve(ProbeGraph::Curve(c.chart, {{0, 0}, {10, 10}}));
        // The step counts here as well as the ends: bars widen the mapped range by half a step on
        // each side. With 11 slots of about 21.8 points, 0 is projected to about 50.9 and 10 to
        // about 269.1.
        g.SetXAxisRange(u"", 0, 10, 1);
        g.SetYAxisRange(u"", 0, 10, 1);
        g.ReverseXAxis(c.reverseX);
        g.ReverseYAxis(c.reverseY);
        g.LayOut(CDoubleRect(0, 0, 400, 200));
        EXPECT_NEAR(g.ProjectX(0.0), c.xAtMin, 1e-9) << c.what;
        EXPECT_NEAR(g.ProjectX(10.0), c.xAtMax, 1e-9) << c.what;
        EXPECT_NEAR(g.ProjectY(0.0), c.yAtMin, 1e-9) << c.what;
        EXPECT_NEAR(g.ProjectY(10.0), c.yAtMax, 1e-9) << c.what;
    }
}

TEST(GraphLayout, ADegenerateMappingKeepsThePreviousOne) {
    ProbeGraph g;
    // The arguments are page X, page Y, value X and value Y, each as a pair of ends. Here 5 is
    // half of 0 to 10 and lands on 50 of 100, while on Y it is the upper end and lands on 50 of
    // 50.
    g.ComputeProjections(0, 100, 0, 50, 0, 10, 0, 5);
    EXPECT_EQ(g.ProjectX(5.0), 50);
    EXPECT_EQ(g.ProjectY(5.0), 50);
    // Each row makes one pair empty, in turn page X, value X, page Y and value Y. Such a call has
    // to leave both axes as they were, since the scale would be zero or need a division by zero.
    for (const auto& args : {std::array<double, 8>{7, 7, 0, 50, 0, 10, 0, 5},
                             {0, 100, 0, 50, 3, 3, 0, 5},
                             {0, 100, 9, 9, 0, 10, 0, 5},
                             {0, 100, 0, 50, 0, 10, 2, 2}}) {
        g.ComputeProjections(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]);
        EXPECT_EQ(g.ProjectX(5.0), 50);
        EXPECT_EQ(g.ProjectY(5.0), 50);
    }
    // A zero-sized rectangle lays out without dividing by zero and keeps the mapping too.
    g.AddCurve(ProbeGraph::Curve(CC_LINE, {{0, 0}, {10, 10}}));
    g.LayOut(CDoubleRect(5, 5, 5, 5));
    EXPECT_EQ(g.ProjectX(5.0), 50);
}

TEST(GraphLayout, ADateLandsOnTheStartOfItsDay) {
    ProbeGraph g;
    // Ten days over 100 points, so one day is 10 points wide and a time of day that slipped
    // through would move the result visibly.
    g.ComputeProjections(0, 100, 0, 100, 45000, 45010, 0, 10);
    int page = 0;
    EXPECT_EQ(g.ProjectX(CMyOleDateTime(2023, 3, 15, 14, 0, 0), page),
              g.ProjectX(CMyOleDateTime(2023, 3, 15, 0, 0, 0), page));
    // The date is cut to day 45001 and must agree with the overload that takes the plain number.
    EXPECT_EQ(g.ProjectY(CMyOleDateTime(45001.75)), g.ProjectY(1.0 + 45000));

    // The X axis is now one of dates, so the item below is placed by its date and not by its X of
    // 0.
    g.SetXAxisRange(CMyOleDateTime(45000.0), CMyOleDateTime(45010.0), GRAPH_STEP_DAY);
    double x = -1, y = -1;
    // Noon of day 45005 counts as the start of that day: 5 of 10 days gives 50, where the uncut
    // date would give 55.
    EXPECT_EQ(g.ProjectCurveItem(CCurveItem(CMyOleDateTime(45005.5), 3.0), x, y), 1);
    EXPECT_EQ(x, 50);
    auto* curve = new CCurve;
    curve->AddItem(1, 2);
    g.AddCurve(curve);
    // The curve has one item, so index 1 does not exist. The call reports 0 and also overwrites x,
    // which still held 50, with 0.
    EXPECT_EQ(g.ProjectCurveItem(curve, 1, x, y), 0) << "past the end";
    EXPECT_EQ(x, 0);
}

// The two mappings differ by a factor of two, so the source of each result is visible: X 5 is 50
// in the parent and would be 100 in the child, while Y 5 stays at the child's own 100. The page
// count is set on the parent only.
TEST(GraphLayout, AParentGraphGivesXPositionsAndPagesButNotY) {
    ProbeGraph parent, child;
    parent.ComputeProjections(0, 100, 0, 100, 0, 10, 0, 10);
    parent.SetPageCount(3);
    child.ComputeProjections(0, 200, 0, 200, 0, 10, 0, 10);
    child.SetParentGraph(&parent);
    int page = 0;
    EXPECT_EQ(child.ProjectX(5.0), 50);
    EXPECT_EQ(child.ProjectX(5.0, page), 50);
    EXPECT_EQ(child.ProjectY(5.0), 100);
    EXPECT_EQ(child.GetPageCount(), 3);
}

TEST(GraphLayout, SettersKeepWhatTheyShould) {
    ProbeGraph g;
    g.SetXAxisFont(u"Verdana", 0);
    g.SetXAxisFont(u"Times", 0);
    g.AddCurve(nullptr);
    EXPECT_EQ(g.GetCurveCount(), 0) << "a null curve is ignored";
    // Setting changes are matched to the second: the same moment is found, one second later is
    // not.
    g.AddSettingChange(CMyOleDateTime(2023, 3, 15, 10, 0, 0));
    EXPECT_EQ(g.SettingsHaveBeenChanged(CMyOleDateTime(2023, 3, 15, 10, 0, 0)), 1);
    EXPECT_EQ(g.SettingsHaveBeenChanged(CMyOleDateTime(2023, 3, 15, 10, 0, 1)), 0);
    // Bars and steps both count as histograms for FindHistogram, which answers -1 when it finds
    // none.
    g.AddCurve(ProbeGraph::Curve(CC_BAR, {{1, 1}}));
    g.AddCurve(ProbeGraph::Curve(CC_STEPS, {{1, 1}}));
    EXPECT_EQ(g.FindHistogram(0), 0);
    EXPECT_EQ(g.FindHistogram(1), 1);
    EXPECT_EQ(g.FindHistogram(2), -1);
    // A reset drops the recorded setting changes along with the curves, so a moment found before
    // is unknown afterwards.
    g.ResetGraph();
    EXPECT_EQ(g.GetCurveCount(), 0);
    EXPECT_EQ(g.SettingsHaveBeenChanged(CMyOleDateTime(2023, 3, 15, 10, 0, 0)), 0);
}

}  // namespace
