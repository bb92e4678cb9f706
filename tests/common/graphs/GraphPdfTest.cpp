// The graph exported into PDF pages, read back as a reader sees it: words and their places
// (pdftotext), pixels of the page rendered at one pixel per point (pdftoppm).

#include <QColor>
#include <QImage>
#include <cmath>
#include <filesystem>

#include "common/reports/CPDFDocument.h"
#include "tests/common/graphs/GraphTestSupport.h"
#include "tests/common/reports/ReportFixture.h"

using pdfprobe::Distance;

namespace {

// Each test draws into a document of its own, opened in SetUp. Words, Text and Page close it
// before they read the file, so all drawing must come first; a test that wants to draw again after
// reading has to call NewDocument once more, as the unset range test does.
class GraphPdf : public ReportFixture {
protected:
    static void SetUpTestSuite() { heron::RegisterStringTable(); }

    // The base class is built before this member, so its directory is ready when the path is made.
    std::string file = dir.File("graph.pdf");
    CPDFDocument doc;

    void SetUp() override {
        ReportFixture::SetUp();
        // A failure here is fatal, and the test body is then not run on a document that never
        // opened.
        ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    }
    std::vector<pdfprobe::Word> Words(int page = 1) {
        // The document is closed only while it is still open, so the three readers can be called
        // one after another, in any order.
        if (doc.GetPDFAPI()) doc.Close();
        return pdfprobe::Words(file, page);
    }
    std::string Text(int page = 1) {
        if (doc.GetPDFAPI()) doc.Close();
        return pdfprobe::Text(file, page);
    }
    QImage Page(int page = 1) {
        if (doc.GetPDFAPI()) doc.Close();
        return pdfprobe::Render(file, page, dir.File("page"));
    }
    // The whole word must match, so a search for 20 is not satisfied by >20.
    static bool Has(const std::vector<pdfprobe::Word>& words, const std::string& text) {
        for (const auto& w : words)
            if (w.text == text) return true;
        return false;
    }
};

// With a range of 3 to 21 and a step of 1, the end labels name the neighbouring graduations: 3 + 1
// gives <4 and 21 - 1 gives >20.
TEST_F(GraphPdf, ALimitedAxisShowsItsEndsAsOpenValues) {
    ProbeGraph g;
    g.AddCurve(ProbeGraph::Curve(CC_LINE, {{3, 1}, {21, 2}}));
    g.SetXAxisRange(u"hours", 3, 21, 1);
    g.SetYAxisRange(u"", 0, 2, 1);
    g.SetXAxisLimited();
    g.SetXAxisLimitsColor(CColor(BC_RED, CS_RGB));
    g.ExportPDF(&doc, CDoubleRect(50, 100, 550, 400));
    const auto words = Words();
    EXPECT_TRUE(Has(words, "<4"));
    EXPECT_TRUE(Has(words, ">20"));
    // The last graduation already reads >20, so a plain 20 beside it, or a 21 under it, would
    // contradict the open end.
    EXPECT_FALSE(Has(words, "20")) << "the value before the end is never labelled";
    EXPECT_FALSE(Has(words, "21"));
    EXPECT_TRUE(Has(words, "5"));
    const pdfprobe::Word caption = pdfprobe::FindWord(words, "hours");
    const pdfprobe::Word last = pdfprobe::FindWord(words, ">20");
    EXPECT_GT(caption.xMin, last.xMax) << "the caption follows the axis";
}

// The pressure histogram of a narrow report panel: the label before the upper end gives way to
// it rather than running into it.
TEST_F(GraphPdf, TheUpperEndOfALimitedAxisKeepsRoomBeforeIt) {
    for (const double width : {150.0, 200.0, 260.0, 500.0}) {
        SCOPED_TRACE(width);
        // Each width gets a file and a document of its own, because the labels are read back
        // before the next width is drawn.
        CPDFDocument page;
        const std::string name = dir.File("narrow-" + std::to_string(static_cast<int>(width)) + ".pdf");
        ASSERT_EQ(page.NewDocument(CString::FromUtf8(name)), 1);
        ProbeGraph g;
        // The 19 graduations from 3 to 21 compete for less and less room as the panel narrows,
        // while the text of the labels stays the same.
        g.AddCurve(ProbeGraph::Curve(CC_HISTOGRAM, {{3, 10}, {9, 40}, {21, 5}}));
        g.SetXAxisRange(u"", 3, 21, 1, u"%.f");
        g.SetYAxisRange(u"", 0, 100, 10, u"%.f");
        g.SetXAxisLimited();
        g.ExportPDF(&page, CDoubleRect(50, 100, 50 + width, 200));
        page.Close();
        const auto words = pdfprobe::Words(name, 1);
        ASSERT_TRUE(Has(words, ">20")) << "the end is always labelled";
        const pdfprobe::Word end = pdfprobe::FindWord(words, ">20");
        double before = 0;
        // Words on the same line as the end label, within 2 points, and wholly to its left are the
        // other axis labels. The largest right edge among them belongs to the nearest neighbour.
        for (const auto& w : words)
            if (w.yMin > end.yMin - 2 && w.yMax < end.yMax + 2 && w.xMax < end.xMin) before = std::max(before, w.xMax);
        // Were no neighbour found, before would stay 0 and the gap below would pass without
        // proving anything.
        ASSERT_GT(before, 0) << "a label before the end";
        EXPECT_GT(end.xMin - before, 2.0) << "half a character at least";
    }
}

// The 101 graduations share a graph 500 points wide, so a step is less than 5 points, far too
// narrow for a number followed by its unit.
TEST_F(GraphPdf, LabelsThatWouldOverlapAreDropped) {
    ProbeGraph g;
    g.AddCurve(ProbeGraph::Curve(CC_LINE, {{0, 1}, {100, 2}}));
    g.SetXAxisRange(u"", 0, 100, 1, u"%.f kPa");  // labels far wider than a step
    g.SetYAxisRange(u"", 0, 2, 1);
    g.ExportPDF(&doc, CDoubleRect(50, 100, 550, 400));
    int labels = 0;
    double lastRight = 0;
    for (const auto& w : Words()) {
        // The space splits a label into two words, the number and its unit. Counting only the unit
        // counts each label once.
        if (w.text != "kPa") continue;
        ++labels;
        // The comparison with the previous right edge relies on the words coming in order from
        // left to right.
        EXPECT_GT(w.xMin, lastRight) << "labels never overlap";
        lastRight = w.xMax;
    }
    // Both limits matter: an axis stripped of nearly all its labels would be as wrong as one that
    // kept about half of the 101.
    EXPECT_GT(labels, 3);
    EXPECT_LT(labels, 50);
}

// A graph left to find its own range labels each graduation as a number of its own: the labels
// kept stand apart, inside the graph, in the axis font.
TEST_F(GraphPdf, LabelsOfAnUnsetRangeStandApartInsideTheGraph) {
    for (const double width : {300.0, 500.0}) {
        ProbeGraph g;
        g.AddCurve(ProbeGraph::Curve(CC_HISTOGRAM, {{1, 4}, {2, 6}, {3, 5}}));
        const CDoubleRect rect(50, 100, 50 + width, 320);
        // Reading the words at the end of the first pass closed the document, so the second width
        // opens the same file afresh.
        if (!doc.GetPDFAPI()) {
            ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
        }
        g.ExportPDF(&doc, rect);
        // The graph keeps its layout after the export, so a value can still be projected to page
        // points. Y grows downwards, which puts the axis labels in the 20 points after axisY.
        const double axisY = g.ProjectY(g.GetYMin());
        std::vector<pdfprobe::Word> labels;
        for (const auto& w : Words())
            if (w.yMin > axisY && w.yMin < axisY + 20) {
                labels.push_back(w);
            }
        ASSERT_GE(labels.size(), 3u) << width;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto& w = labels[i];
            // A label such as 3.00 has four characters. Two labels run together would be read as
            // one longer word.
            EXPECT_EQ(w.text.size(), 4u) << "one value a word: " << w.text << " at " << width;
            EXPECT_GE(w.xMin, rect.left) << w.text;
            EXPECT_LE(w.xMax, rect.right) << w.text;
            if (i > 0) {
                // The distance runs from the right edge of the previous label to the left edge of
                // this one, so it is blank paper and not the spacing of the graduations.
                EXPECT_GT(w.xMin - labels[i - 1].xMax, 2.0) << w.text << " at " << width;
            }
            EXPECT_NEAR(w.yMax - w.yMin, labels[0].yMax - labels[0].yMin, 0.01) << "one size along the axis";
        }
    }
}

// The middle curve has no legend and must not leave an empty line: the two texts stand 1.3 x 8 =
// 10.4 points apart, where a gap would make it 20.8.
TEST_F(GraphPdf, LegendsListCurvesWithALegendOneLineApart) {
    ProbeGraph g;
    CCurve* a = ProbeGraph::Curve(CC_LINE, {{0, 1}, {10, 2}});
    a->SetLegend(u"Pressure");
    CCurve* b = ProbeGraph::Curve(CC_HISTOGRAM, {{0, 1}, {10, 2}});
    CCurve* c = ProbeGraph::Curve(CC_PLOT, {{0, 1}, {10, 2}});
    c->SetLegend(u"Leak");
    g.AddCurve(a);
    g.AddCurve(b);
    g.AddCurve(c);
    g.SetXAxisRange(u"", 0, 10, 1);
    g.SetYAxisRange(u"", 0, 2, 1);
    g.ExportPDF(&doc, CDoubleRect(50, 100, 550, 400));
    // The legend rectangle is read after the export, which lays the graph out.
    const double legendLeft = g.GetLegendsRect().left, legendTop = g.GetLegendsRect().top;
    const auto words = Words();
    const pdfprobe::Word first = pdfprobe::FindWord(words, "Pressure");
    const pdfprobe::Word second = pdfprobe::FindWord(words, "Leak");
    EXPECT_NEAR(second.yMin - first.yMin, 1.3 * 8, 0.6);
    EXPECT_NEAR(first.xMin, legendLeft + 10, 1.5);
    EXPECT_GE(first.yMin, legendTop - 1);
    EXPECT_LT(first.yMin, legendTop + 8);
}

// X step 1 over 10 points: with the half steps at both ends, 11 units fill a plot 110 points
// wide, which is 60 % of a drawing rectangle 183.33 points wide.
TEST_F(GraphPdf, BarsAreOneStepWideLessTheirSpaceAndStepsJoin) {
    // 60 % of 183.33 points is 110, and 110 over 11 units gives 10 points for each X unit, which
    // the projection check below confirms.
    const double width = 110 / 0.6;
    ProbeGraph bars, steps;
    bars.AddCurve(ProbeGraph::Curve(CC_HISTOGRAM, {{2, 5}, {3, 8}, {4, 3}}));
    steps.AddCurve(ProbeGraph::Curve(CC_STEPS, {{2, 5}, {3, 8}, {4, 3}}, CColor(BC_BLUE, CS_RGB)));
    for (ProbeGraph* g : {&bars, &steps}) {
        g->SetXAxisRange(u"", 0, 10, 1);
        g->SetYAxisRange(u"", 0, 10, 1);
        // Axes and frame are off so that the pixels looked at below can only come from the curves.
        g->SetDrawAxis(0, 0);
        g->Frame(0);
    }
    bars.ExportPDF(&doc, CDoubleRect(100, 100, 100 + width, 300));
    steps.ExportPDF(&doc, CDoubleRect(100, 400, 100 + width, 600));
    const double x3 = bars.ProjectX(3.0);
    EXPECT_NEAR(bars.ProjectX(4.0) - x3, 10, 1e-9);
    // The value 1 is lower than the smallest bar, 3, so this row crosses the body of each bar and
    // not its top edge.
    const double barRow = bars.ProjectY(1.0);
    const double stepTop = steps.ProjectY(8.0);
    // The page is rendered at one pixel per point, so projected coordinates serve directly as
    // pixel coordinates.
    const QImage page = Page();
    ASSERT_FALSE(page.isNull());
    int red = 0;
    // The 11 pixels span one step around the bar of value 3. The next bar begins 6 points from
    // this centre, 10 less half of 8, and so stays out of the count.
    for (int x = static_cast<int>(x3 - 5); x <= static_cast<int>(x3 + 5); ++x)
        if (Distance(page.pixelColor(x, static_cast<int>(barRow)), QColor(255, 0, 0)) < 60) ++red;
    EXPECT_NEAR(red, 8, 1) << "a bar is 10 - 2 points wide";
    EXPECT_LT(Distance(page.pixelColor(static_cast<int>(x3), static_cast<int>(barRow)), QColor(255, 0, 0)), 30);
    // The risers join the step outline: blue runs down the bar edge between the values 8 and 5.
    const int riserX = static_cast<int>(std::lround(steps.ProjectX(2.5)));
    int blue = 0;
    // Two rows are left out at either end to keep the horizontal strokes of the steps out of the
    // count.
    for (int y = static_cast<int>(stepTop) + 2; y < static_cast<int>(steps.ProjectY(5.0)) - 2; ++y)
        for (int x = riserX - 1; x <= riserX + 1; ++x)
            if (Distance(page.pixelColor(x, y), QColor(0, 0, 255)) < 150) {
                ++blue;
                break;
            }
    EXPECT_GT(blue, 20);
}

TEST_F(GraphPdf, OutlinesAreasSticksAndValueLabels) {
    const CColor blue(BC_BLUE, CS_RGB), green(BC_GREEN, CS_RGB);
    ProbeGraph outline, area, sticks, labelled;
    outline.AddCurve(ProbeGraph::Curve(CC_BAR, {{2, 8}}, blue));
    // These items carry a lower and an upper bound. Halfway between them, at X 2, the band runs
    // from 2 to 7, so 5 is inside it and 1 is below it.
    auto* band = new CCurve;
    band->SetChart(CC_FILLED_AREA, green, 1);
    band->AddItem(CCurveItem(1, 2, 6));
    band->AddItem(CCurveItem(3, 2, 8));
    area.AddCurve(band);
    sticks.AddCurve(ProbeGraph::Curve(CC_DIAGRAM, {{2, 6}}, blue));
    CCurve* values = ProbeGraph::Curve(CC_HISTOGRAM, {{1, 3}, {2, 7}});
    values->SetDrawValuesAttributes(1, u"Arial", 8);
    labelled.AddCurve(values);
    // The four graphs share one page: each is 150 points high and starts 170 after the one before,
    // the last ending at 720.
    double top = 60;
    for (ProbeGraph* g : {&outline, &area, &sticks, &labelled}) {
        g->SetXAxisRange(u"", 0, 4, 1);
        g->SetYAxisRange(u"", 0, 10, 1);
        g->SetDrawAxis(0, 0);
        g->Frame(0);
        g->ExportPDF(&doc, CDoubleRect(50, top, 450, top + 150));
        top += 170;
    }
    const auto words = Words();
    // With the axes off no graduation is printed, so the only 7 on the page is the label of the
    // second bar.
    const pdfprobe::Word seven = pdfprobe::FindWord(words, "7");
    // Y grows downwards: the foot of the label may reach at most 1 point below the top of the bar,
    // and must lie less than 12 points above it.
    EXPECT_LE(seven.yMax, labelled.ProjectY(7.0) + 1) << "the label sits above its bar";
    EXPECT_GT(seven.yMax, labelled.ProjectY(7.0) - 12);
    EXPECT_NEAR((seven.xMin + seven.xMax) / 2, labelled.ProjectX(2.0), 1.5) << "centred over the bar";
    const QImage page = Page();
    ASSERT_FALSE(page.isNull());
    auto at = [&](double x, double y) { return page.pixelColor(static_cast<int>(x), static_cast<int>(y)); };
    // The left side of the outline is found from its centre: a bar is one step less 2 points wide,
    // so its edge is half of that to the left, and 0.3 more to the right puts the sample on the
    // stroke. The stick is also sampled 1 point above the bottom of the range to show that it
    // reaches down to it.
    const struct {
        const char* what;
        double x, y;
        QColor expected;
    } cases[] = {
        {"outline: its left side",
         outline.ProjectX(2.0) - (outline.ProjectX(3.0) - outline.ProjectX(2.0) - 2) / 2 + 0.3, outline.ProjectY(4.0),
         QColor(0, 0, 255)},
        {"outline: empty inside", outline.ProjectX(2.0), outline.ProjectY(4.0), QColor(255, 255, 255)},
        {"area between the items", area.ProjectX(2.0), area.ProjectY(5.0), QColor(0, 255, 0)},
        {"area: nothing below the lower bounds", area.ProjectX(2.0), area.ProjectY(1.0), QColor(255, 255, 255)},
        {"stick down from the value", sticks.ProjectX(2.0), sticks.ProjectY(3.0), QColor(0, 0, 255)},
        {"stick reaches the bottom of the range", sticks.ProjectX(2.0), sticks.ProjectY(0.0) - 1, QColor(0, 0, 255)},
        {"no stick above the value", sticks.ProjectX(2.0), sticks.ProjectY(8.0), QColor(255, 255, 255)},
    };
    // The tolerance leaves room for strokes that cover a pixel only in part.
    for (const auto& c : cases) EXPECT_LT(Distance(at(c.x, c.y), c.expected), 150) << c.what;
}

TEST_F(GraphPdf, SettingsChangeSymbolOnThePageAndOnScreen) {
    ProbeGraph g;
    // The curve is white on white paper, so it cannot be mistaken for a stroke of the symbol.
    g.AddCurve(ProbeGraph::Curve(CC_LINE, {{0, 0}}, CColor(BC_WHITE, CS_RGB)));
    g.SetXAxisRange(u"", 0, 4, 1);
    g.SetYAxisRange(u"", 0, 4, 1);
    g.SetDrawAxis(0, 0);
    g.Frame(0);
    g.ExportPDF(&doc, CDoubleRect(50, 60, 450, 300));
    // The same symbol call serves two targets: after PrintInto it draws on the page, and after
    // Draw further down it draws on the canvas.
    g.PrintInto(&doc);
    g.DrawSettingsChangedSymbol(100, 400, 40, 40);
    const QImage page = Page();
    ASSERT_FALSE(page.isNull());
    // Thin strokes cover pixels partly: the nearest pixels lean to the colour.
    auto nearest = [&](int x, int y, QColor colour) {
        int best = 1000;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) best = std::min(best, Distance(page.pixelColor(x + dx, y + dy), colour));
        return best;
    };
    // The symbol fills 100 to 140 across and 400 to 440 down, so this is its centre, and the next
    // check looks at the middle of its lower edge.
    EXPECT_LT(nearest(120, 420, QColor(0, 0, 255)), 250) << "the rising middle of the step";
    EXPECT_GT(nearest(120, 440, QColor(0, 0, 255)), 400) << "nothing under the step";
    const QColor arrow = page.pixelColor(101, 438);
    EXPECT_GT(arrow.red() - arrow.blue(), 30) << "the lower arrow head";

    Canvas canvas(200, 200);
    g.Draw(&canvas.dc, CRect(0, 0, 200, 200));
    // At 96 dpi the corner at 30 points is pixel 40 and 48 points are 64 pixels, which is why the
    // loops run from 40 to 103.
    g.DrawSettingsChangedSymbol(30, 30, 48, 48);  // 64 x 64 pixels
    int blue = 0, red = 0;
    for (int y = 40; y < 104; ++y)
        for (int x = 40; x < 104; ++x) {
            const COLORREF c = canvas.dc.GetPixel(x, y);
            // The low limit on the opposite channel keeps white out, whose channels are all high.
            if (GetBValue(c) > 200 && GetRValue(c) < 80) ++blue;
            if (GetRValue(c) > 200 && GetBValue(c) < 80) ++red;
        }
    EXPECT_GT(blue, 40);
    EXPECT_GT(red, 4);
}

// All the graphs go to one document, so the message count at the end covers them together: a graph
// without a curve and one whose values are all 5 each print it, while the one of zero size and the
// hidden one add nothing.
TEST_F(GraphPdf, NoDataZeroSizeAndPrintingOff) {
    ProbeGraph empty;
    empty.SetTitle(u"Compliance");
    empty.ExportPDF(&doc, CDoubleRect(50, 100, 550, 300));
    ProbeGraph flat;
    auto* ranges = new CCurve;
    ranges->AddItem(CCurveItem(1, 5, 5));
    ranges->AddItem(CCurveItem(2, 5, 5));
    flat.AddCurve(ranges);
    flat.ExportPDF(&doc, CDoubleRect(50, 350, 550, 500));
    ProbeGraph zero;
    zero.AddCurve(ProbeGraph::Curve(CC_LINE, {{1, 2}, {2, 3}}));
    zero.ExportPDF(&doc, CDoubleRect(300, 600, 300, 600));
    ProbeGraph hidden;
    hidden.SetTitle(u"Hidden");
    hidden.AddCurve(ProbeGraph::Curve(CC_LINE, {{1, 2}, {2, 3}}));
    hidden.SetPrint(0);
    hidden.ExportPDF(&doc, CDoubleRect(50, 650, 550, 750));
    ProbeGraph none;
    // A null document must simply be ignored.
    none.ExportPDF(nullptr);
    const std::string text = Text();
    EXPECT_NE(text.find("Compliance"), std::string::npos);
    size_t count = 0;
    for (size_t at = text.find("No data available"); at != std::string::npos;
         at = text.find("No data available", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << "no curve, a range of one value\n" << text;
    // The projection stays at 0 because the layout was never computed for this graph.
    EXPECT_EQ(zero.ProjectX(2.0), 0) << "a rectangle without area is not laid out";
    EXPECT_EQ(text.find("Hidden"), std::string::npos) << "a graph the user left out of print";
}

// A curve of far more samples than the page can show reaches the file thinned to the page's
// resolution: ten times the samples make about the same file.
TEST(GraphPdfThinning, ManySamplesMakeAFileOfThePagesResolution) {
    // This test does not use the fixture, so it has to register the texts itself.
    heron::RegisterStringTable();
    pdfprobe::TempDir dir;
    std::uintmax_t sizes[2] = {};
    const int counts[2] = {20000, 200000};
    for (int k = 0; k < 2; ++k) {
        const std::string file = dir.File("curve" + std::to_string(k) + ".pdf");
        CPDFDocument doc;
        ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
        ProbeGraph g;
        auto* curve = new CCurve;
        // X covers 0 to 100 whatever the count, so both curves fill the same plot. One wave takes
        // about 17 samples, and even the shorter curve has some 40 samples for each point of the
        // rectangle's width.
        for (int i = 0; i < counts[k]; ++i) curve->AddItem(i * 100.0 / counts[k], std::sin(i * 0.37) * 50);
        g.AddCurve(curve);
        g.SetXAxisRange(u"", 0, 100, 10);
        g.SetYAxisRange(u"", -50, 50, 10);
        g.ExportPDF(&doc, CDoubleRect(50, 100, 550, 400));
        // The size is taken only after Close, when the file is complete.
        doc.Close();
        sizes[k] = std::filesystem::file_size(file);
    }
    // Without thinning the second file would grow with its samples, about tenfold; twice the size
    // leaves room for small differences.
    EXPECT_LT(sizes[1], sizes[0] * 2) << sizes[0] << " then " << sizes[1];
}

// Without a rectangle the graph spreads over pages of its own, here two. The page count is read
// first, while the document is still open.
TEST_F(GraphPdf, TitleAndFrameGoOnEveryPageOfTheGraph) {
    ProbeGraph g;
    g.SetTitle(u"Nights");
    g.SetPageCount(2);
    g.AddCurve(ProbeGraph::Curve(CC_LINE, {{1, 2}, {2, 3}}));
    g.ExportPDF(&doc);
    EXPECT_EQ(doc.GetPageCount(), 2);
    EXPECT_NE(Text(1).find("Nights"), std::string::npos);
    EXPECT_NE(Text(2).find("Nights"), std::string::npos);
    const QImage second = Page(2);
    ASSERT_FALSE(second.isNull());
    // The frame runs along the page's printable rectangle.
    const int y = static_cast<int>(CPDFPageSize::kTopMargin + 200);
    EXPECT_LT(second.pixelColor(static_cast<int>(CPDFPageSize::kLeftMargin), y).lightness(), 160);
}

}  // namespace
