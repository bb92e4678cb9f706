// Axes and grids: ticks, arrows and labels on the side the axis directions put them, the Y axis
// following the horizontal scrolling on screen only, one-pixel grid lines, the caption under the
// axis.

#include <set>

#include "common/reports/CPDFDocument.h"
#include "tests/common/graphs/GraphTestSupport.h"
#include "tests/common/reports/ReportFixture.h"

namespace {

// The pixel tests compare with this colour exactly. A curve drawn in the same grey would be taken
// for an axis or a grid line, which is why the curves there are white.
constexpr COLORREF kAxisGrey = RGB(77, 77, 77);

// Turns points into the nearest pixel at 96 pixels per inch: 315 points give 420. The product is
// computed in double, so no fraction is lost before the rounding.
int Px(double points) {
    return static_cast<int>(std::lround(points * 96 / 72));
}

class GraphAxesScreen : public GraphTexts {};

// Collects the grey columns of one pixel row and compares them with the projected tick positions.
// Comparing sets catches a missing tick, an extra one and a tick wider than a pixel.
TEST_F(GraphAxesScreen, TicksStandBetweenBarsAndOneMoreClosesTheLast) {
    const struct {
        const char* what;
        CURVE_CHART chart;
    } cases[] = {{"line: ticks at the values", CC_LINE}, {"bars: ticks half a step left, one closing", CC_HISTOGRAM}};
    for (const auto& c : cases) {
        Canvas canvas(600, 400);
        ProbeGraph g;
        g.Frame(0);
        // Only the X axis is drawn, so the line of the Y axis cannot add a column to the row that
        // is scanned.
        g.SetDrawAxis(1, 0);
        g.AddCurve(ProbeGraph::Curve(c.chart, {{1, 2}}, CColor(BC_WHITE, CS_RGB)));
        g.SetXAxisRange(u"", 0, 4, 1);
        g.SetYAxisRange(u"", 0, 4, 1);
        g.Draw(&canvas.dc, CRect(0, 0, 600, 400));
        const bool bars = c.chart == CC_HISTOGRAM;
        // The graduation step is 1, so the distance between the values 0 and 1 is the width of one
        // step, and of one bar's slot.
        const double w = g.ProjectX(1.0) - g.ProjectX(0.0);
        std::set<int> expected;
        // A line chart expects five ticks, at 0 to 4. Bars are centred on their values, so their
        // ticks stand at -0.5 to 3.5, and the next statement adds the sixth at 4.5.
        for (int v = 0; v <= 4; ++v) expected.insert(Px(g.ProjectX(double(v)) - (bars ? w / 2 : 0)));
        if (bars) expected.insert(Px(g.ProjectX(4.0) + w / 2));
        std::set<int> found;
        // On the axis line itself every column would be grey; one row lower only the ticks are
        // left.
        const int row = Px(g.ProjectY(0.0)) + 1;                              // just below the axis line
        // The two extra pixels keep the last tick inside the scan, whose upper bound is exclusive.
        const int arrowStart = Px(g.ProjectX(4.0) + (bars ? w / 2 : 0)) + 2;  // the arrow head lies beyond
        for (int x = 0; x < arrowStart; ++x)
            if (canvas.dc.GetPixel(x, row) == kAxisGrey) found.insert(x);
        EXPECT_EQ(found, expected) << c.what;
    }
}

// The projection does not change with the scroll position. The axis is instead drawn at the value
// scrolled to, so with position 2 it stands where X is 2.
TEST_F(GraphAxesScreen, TheYAxisFollowsTheHorizontalScrolling) {
    for (int scrolled : {0, 2}) {
        Canvas canvas(600, 400);
        ProbeGraph g;
        g.Frame(0);
        g.SetDrawAxis(0, 1);
        g.AddCurve(ProbeGraph::Curve(CC_LINE, {{1, 2}}, CColor(BC_WHITE, CS_RGB)));
        g.SetXAxisRange(u"", 0, 4, 1);
        g.SetYAxisRange(u"", 0, 4, 1);
        g.SetHScrollPosition(scrolled);
        g.Draw(&canvas.dc, CRect(0, 0, 600, 400));
        const int column = Px(g.ProjectX(double(scrolled)));
        // 2.5 lies halfway between two graduations, so the sampled pixel belongs to the axis line
        // and not to a tick.
        const int middle = Px(g.ProjectY(2.5));
        EXPECT_EQ(canvas.dc.GetPixel(column, middle), kAxisGrey) << scrolled;
        // At position 0 both columns are the same, so only a scrolled graph can show that the axis
        // has left its old place and was not drawn twice.
        if (scrolled) {
            EXPECT_NE(canvas.dc.GetPixel(Px(g.ProjectX(0.0)), middle), kAxisGrey);
        }
    }
}

TEST_F(GraphAxesScreen, AQuarterPointGridIsOnePixelWide) {
    Canvas canvas(600, 400);
    ProbeGraph g;
    g.Frame(0);
    // Without the axes, the grey pixels sampled below can only come from the grid.
    g.SetDrawAxis(0, 0);
    g.SetDrawGrids(1, 1);
    g.AddCurve(ProbeGraph::Curve(CC_LINE, {{1, 2}}, CColor(BC_WHITE, CS_RGB)));
    g.SetXAxisRange(u"", 0, 4, 1);
    g.SetYAxisRange(u"", 0, 4, 1);
    g.Draw(&canvas.dc, CRect(0, 0, 600, 400));
    const int row = Px(g.ProjectY(2.0));
    // Halfway between the vertical lines at 1 and 2, so only the horizontal line at Y 2 passes
    // through this column. The second sample does the same for the vertical line at X 3.
    const int x = Px(g.ProjectX(1.5));
    EXPECT_EQ(canvas.dc.GetPixel(x, row), kAxisGrey);
    EXPECT_NE(canvas.dc.GetPixel(x, row - 1), kAxisGrey);
    EXPECT_NE(canvas.dc.GetPixel(x, row + 1), kAxisGrey);
    const int column = Px(g.ProjectX(3.0));
    const int y = Px(g.ProjectY(1.5));
    EXPECT_EQ(canvas.dc.GetPixel(column, y), kAxisGrey);
    EXPECT_NE(canvas.dc.GetPixel(column + 1, y), kAxisGrey);
}

TEST_F(GraphAxesScreen, ACaptionUnderTheAxisMovesThePlotOnScreenOnly) {
    Canvas canvas(600, 400);
    // Two graphs with the same curve and ranges, drawn on the same canvas size; the caption
    // position is the only difference, so it alone explains different plot areas.
    ProbeGraph normal, under;
    for (ProbeGraph* g : {&normal, &under}) {
        g->AddCurve(ProbeGraph::Curve(CC_LINE, {{1, 2}}));
        g->SetXAxisRange(u"hours of use", 0, 4, 1);
        g->SetYAxisRange(u"", 0, 4, 1);
    }
    under.SetXCaptionUnderAxis();
    normal.Draw(&canvas.dc, CRect(0, 0, 600, 400));
    under.Draw(&canvas.dc, CRect(0, 0, 600, 400));
    // 450 x 300 points: right edge + 135, so the plot ends at 585 - 30 % of 585.
    EXPECT_EQ(normal.GetPlotArea().right, 315);
    EXPECT_DOUBLE_EQ(under.GetPlotArea().right, 585 - 0.3 * 585);
    // Y grows downwards, so a smaller bottom and a larger top mean that the plot gives up height
    // at both ends.
    EXPECT_LT(under.GetPlotArea().bottom, normal.GetPlotArea().bottom);
    EXPECT_GT(under.GetPlotArea().top, normal.GetPlotArea().top);
}

class GraphAxesPdf : public ReportFixture {
protected:
    // GoogleTest calls this once before the first test of the suite, so the string table is
    // registered before any graph is exported.
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
};

TEST_F(GraphAxesPdf, AxisDirectionsPutLabelsArrowsAndCaptionsOnTheirSide) {
    const struct {
        const char* what;
        int reverseX, reverseY;
    } cases[] = {{"normal", 0, 0}, {"reversed X", 1, 0}, {"reversed Y", 0, 1}, {"both", 1, 1}};
    for (const auto& c : cases) {
        // Both flags go into the name, axes00.pdf to axes11.pdf, so no case overwrites or reads
        // the file of another.
        const std::string file =
            dir.File(std::string("axes") + std::to_string(c.reverseX) + std::to_string(c.reverseY) + ".pdf");
        CPDFDocument doc;
        ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
        ProbeGraph g;
        g.AddCurve(ProbeGraph::Curve(CC_LINE, {{0, 0}, {4, 4}}));
        // The letter in each format makes the labels unique words: value 2 is printed as x2 on one
        // axis and y2 on the other, and can be looked up in the page text.
        g.SetXAxisRange(u"", 0, 4, 1, u"x%.f");
        g.SetYAxisRange(u"", 0, 4, 1, u"y%.f");
        g.ReverseXAxis(c.reverseX);
        g.ReverseYAxis(c.reverseY);
        g.SetHScrollPosition(3);  // a page never scrolls
        g.ExportPDF(&doc, CDoubleRect(50, 100, 550, 400));
        // Read after the export, because that is what lays the graph out in the given rectangle;
        // earlier the projections would not describe this page.
        const double axisX = g.ProjectX(0.0), axisY = g.ProjectY(0.0);
        // The document is closed first so that the file is complete when its words are read back.
        doc.Close();
        const auto words = pdfprobe::Words(file, 1);
        const pdfprobe::Word y2 = pdfprobe::FindWord(words, "y2");
        const pdfprobe::Word x2 = pdfprobe::FindWord(words, "x2");
        // The comparison uses the edge of the word nearest to the axis, so the whole label has to
        // be on the expected side, not just its centre.
        if (c.reverseX) {
            EXPECT_GT(y2.xMin, axisX) << c.what << ": Y labels right of the axis";
        } else {
            EXPECT_LT(y2.xMax, axisX) << c.what << ": Y labels left of the axis";
        }
        if (c.reverseY) {
            EXPECT_LT(x2.yMax, axisY) << c.what << ": X labels above the axis";
        } else {
            EXPECT_GT(x2.yMin, axisY) << c.what << ": X labels below the axis";
        }
        // Whatever side they are on, labels stay centred on their graduation, within 2 points for
        // the text box.
        EXPECT_NEAR((y2.yMin + y2.yMax) / 2, g.ProjectY(2.0), 2) << c.what;
        EXPECT_NEAR((x2.xMin + x2.xMax) / 2, g.ProjectX(2.0), 2) << c.what;
    }
}

}  // namespace
