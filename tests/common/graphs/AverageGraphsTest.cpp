// The average, pressure and respiratory-rate graphs: their texts before and after a reset, the
// curves an item fills, and PDF output limited to the selected days.

#include <QColor>
#include <QImage>
#include <vector>

#include "common/graphs/CPressureGraph.h"
#include "common/graphs/CRespiratoryRateGraph.h"
#include "common/reports/CPDFDocument.h"
#include "tests/common/graphs/GraphTestSupport.h"
#include "tests/common/reports/ReportFixture.h"
#include "tests/support/TestDriver.h"

namespace {

// Checks the average graphs through their curves and texts, through pixels on a canvas or in a
// grabbed window, and through written PDF pages. Probe makes inner members callable and fills a
// graph with one item a day. The PDF tests open a document and go to its first page, reset and
// fill the graph, select days if wanted, then export. The file is read only after Close, while the
// plot geometry comes from the graph as the export left it, and pixel positions are worked out
// from that. Dates are at midnight unless an hour is given.
CMyOleDateTime Date(int y, int m, int d, int h = 0) {
    return CMyOleDateTime(y, m, d, h, 0, 0);
}

// A template, so that the same helper serves the plain average graph and the two derived from it.
// Calls in Fill go through this-> because the base class depends on G.
template <class G>
class Probe : public G {
public:
    using G::GetPageCount;
    using G::ProjectX;
    using G::SettingsHaveBeenChanged;
    // One item a day from `from`.
    void Fill(const CMyOleDateTime& from, int days) {
        // The average cycles through 8, 9 and 10; the set range is 6 to 12, the measured range 5
        // to 14, and the final 0 means no settings change.
        for (int i = 0; i < days; ++i) this->AddItem(from + COleDateTimeSpan(i, 0, 0, 0), 8 + i % 3, 6, 12, 5, 14, 0);
        // The end date is included, hence days - 1: 30 days from January 1 end on January 30.
        this->SetXAxisRange(from, from + COleDateTimeSpan(days - 1, 0, 0, 0), GRAPH_STEP_DAY);
    }
};

class AverageGraphs : public ReportFixture {
protected:
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
};

TEST_F(AverageGraphs, TextsAndRangesComeWithTheFirstReset) {
    Probe<CPressureGraph> p;
    EXPECT_EQ(p.GetTitle(), CString(u"---"));
    EXPECT_EQ(p.GetYMax(), 20);
    EXPECT_EQ(p.GetXCaption(), CString(u"days"));
    // The reset fetches the texts, not the constructor; until then the title is a placeholder. The
    // tests that draw or export therefore reset their graph first.
    p.ResetGraph();
    EXPECT_EQ(p.GetTitle(), CString(u"Pressure graph"));
    EXPECT_EQ(p.GetYCaption(), CString(u"Pressure (cmH2O)"));
    EXPECT_EQ(p.GetSetValueCurve()->GetLegend(), CString(u"Prescribed pressure"));
    EXPECT_EQ(p.GetMeasuredCurve()->GetLegend(), CString(u"Pressure measured"));
    EXPECT_EQ(p.GetAverageCurve()->GetLegend(), CString(u"Average pressure"));
    EXPECT_EQ(p.GetCurveCount(), 3);

    Probe<CRespiratoryRateGraph> r;
    r.ResetGraph();
    EXPECT_EQ(r.GetTitle(), CString(u"Respiratory Rate Graph"));
    EXPECT_EQ(r.GetYMax(), 30);
    // The set-value curve has no legend here until the backup rate is shown, and hiding it empties
    // the legend again.
    EXPECT_TRUE(r.GetSetValueCurve()->GetLegend().IsEmpty());
    r.ShowBackupRateLegend();
    EXPECT_EQ(r.GetSetValueCurve()->GetLegend(), CString(u"Backup frequency"));
    r.HideBackupRateLegend();
    EXPECT_TRUE(r.GetSetValueCurve()->GetLegend().IsEmpty());
}

TEST_F(AverageGraphs, AnItemFillsTheThreeCurvesAndMarksItsSettingsChange) {
    Probe<CAverageGraph> g;
    // The arguments after the date are the average, the set range, the measured range and the
    // settings-change flag. The item is dated 22:00 but looked up below by midnight of May 2, so
    // the lookup goes by day; the item three hours later belongs to May 3.
    g.AddItem(CAverageGraphItem(Date(2024, 5, 2, 22), 9.5, 6, 12, 4, 15, 1));
    g.AddItem(CAverageGraphItem(Date(2024, 5, 3, 1), 8.0, 6, 12, 5, 13, 0));
    CCurveItem set, measured, average;
    ASSERT_EQ(g.GetSetValueCurve()->GetItem(0, set), 1);
    ASSERT_EQ(g.GetMeasuredCurve()->GetItem(0, measured), 1);
    ASSERT_EQ(g.GetAverageCurve()->GetItem(0, average), 1);
    // The two range curves keep their lower value in YMin and their upper one in Y, so 6 and 12
    // become one bar; the average is a single point.
    EXPECT_EQ(set.GetType(), CIT_DATE_RANGE);
    EXPECT_EQ(set.GetYMin(), 6);
    EXPECT_EQ(set.GetY(), 12);
    EXPECT_EQ(measured.GetYMin(), 4);
    EXPECT_EQ(measured.GetY(), 15);
    EXPECT_EQ(average.GetType(), CIT_DATE_Y);
    EXPECT_EQ(average.GetY(), 9.5);
    EXPECT_TRUE(g.SettingsHaveBeenChanged(Date(2024, 5, 2)));
    EXPECT_FALSE(g.SettingsHaveBeenChanged(Date(2024, 5, 3)));

    // A reset drops the items and also the remembered settings changes.
    g.ResetGraph();
    EXPECT_EQ(g.GetAverageCurve()->GetItemCount(), 0);
    EXPECT_FALSE(g.SettingsHaveBeenChanged(Date(2024, 5, 2)));
}

TEST_F(AverageGraphs, PdfPagesHoldFourteenToSixtyFiveDaysOfTheSelection) {
    // The columns are the number of printed days held between 14 and 65, and the pages are the
    // days divided by the columns, rounded up: 100 / 65 gives 2. A selectFrom of 0 means no
    // selection, as days of the month start at 1.
    const struct {
        int days, selectFrom, selectTo;
        int columns, pages;
    } cases[] = {
        {30, 3, 9, 14, 1},   // 7 selected days on a page of 14 columns
        {30, 0, 0, 30, 1},   // nothing selected: all days
        {100, 0, 0, 65, 2},  // 65 and 35
        {5, 0, 0, 14, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter gives each case its own file, so no case reads the pages of another.
        const std::string file = dir.File("average" + std::to_string(n++) + ".pdf");
        CPDFDocument doc;
        ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
        doc.AddPages(1);
        doc.GotoPage(1);
        Probe<CPressureGraph> g;
        g.ResetGraph();
        g.Fill(Date(2024, 1, 1), c.days);
        if (c.selectFrom) g.SelectItems(Date(2024, 1, c.selectFrom), Date(2024, 1, c.selectTo), 0);
        g.ExportPDF(&doc);
        EXPECT_EQ(g.GetVisibleDays(), c.columns) << c.days << " " << c.selectFrom;
        EXPECT_EQ(g.GetPageCount(), c.pages) << c.days << " " << c.selectFrom;
        doc.Close();
        EXPECT_NE(pdfprobe::Text(file, 1).find("Pressure graph"), std::string::npos);
        // Over a whole page the plot reaches down to what its turned dates need, not three
        // tenths of the page above its bottom; the dates stay whole inside the graph.
        const CDoubleRect rect = g.GetDrawRect(), plot = g.GetPlotArea();
        EXPECT_LT(rect.bottom - plot.bottom, 0.15 * rect.Height()) << c.days;
        // January 5 is printed in each case: it lies within the selection from 3 to 9 and is the
        // last day of the five-day fill.
        const pdfprobe::Word date = pdfprobe::FindWord(pdfprobe::Words(file, 1), "01/05/2024");
        EXPECT_EQ(date.text, "01/05/2024");
        // Y grows downwards, so a larger value lies below the axis.
        EXPECT_GT(date.yMin, plot.bottom);
        EXPECT_LE(date.yMax, rect.bottom);
    }
}

// The printed range starts at noon of the first selected day; the bars of that day are dated
// 00:00 and still belong to it.
TEST_F(AverageGraphs, PdfShowsTheBarsOfEverySelectedDayFromTheFirst) {
    const std::string file = dir.File("selected.pdf");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    doc.AddPages(1);
    doc.GotoPage(1);
    Probe<CPressureGraph> g;
    g.ResetGraph();
    g.Fill(Date(2024, 1, 1), 30);
    // Seven days on a page of 14 columns: columns 0 to 6 hold January 3 to 9, and the rest must
    // stay empty although the graph has values for those days.
    g.SelectItems(Date(2024, 1, 3), Date(2024, 1, 9), 0);
    g.ExportPDF(&doc);
    ASSERT_EQ(g.GetVisibleDays(), 14);
    doc.Close();
    // Plot coordinates are used directly as pixel positions below, so the page has to be rendered
    // at one pixel a point.
    const QImage page = pdfprobe::Render(file, 1, dir.File("selected"));
    ASSERT_FALSE(page.isNull());
    const CDoubleRect plot = g.GetPlotArea();
    const double column = plot.Width() / 14;
    // Between the set values 6 and 12 of a Y axis from 0 to 20.
    const int top = static_cast<int>(plot.bottom - 12.0 / 20 * plot.Height()) + 1;
    // The value 6 lies 6 / 20 = 30 % of the plot height above the axis and 12 lies at 60 %. One
    // pixel is taken off at either end to stay clear of the bar's edges.
    const int bottom = static_cast<int>(plot.bottom - 6.0 / 20 * plot.Height()) - 1;
    // Counts the pixels near the bar colour in the middle two thirds of column k. The first day is
    // centred on the plot's left edge, so column 0 is searched on both sides of that edge.
    auto setValuePixels = [&](int k) {
        const double centre = plot.left + k * column;
        int n = 0;
        for (int x = static_cast<int>(centre - column / 3); x <= static_cast<int>(centre + column / 3); ++x)
            for (int y = top; y <= bottom; ++y)
                if (pdfprobe::Distance(page.pixelColor(x, y), QColor(255, 240, 170)) < 40) ++n;
        return n;
    };
    for (int k = 0; k < 7; ++k) EXPECT_GT(setValuePixels(k), 10) << "selected day " << 3 + k;
    // Column 7 is January 10, which Fill gave a bar, so a count of 0 shows that the selection
    // limits the output.
    EXPECT_EQ(setValuePixels(7), 0) << "the day after the selection";
}

// Three weeks of pressures in a window, dates under the axis, one settings change and two
// selected days.
TEST_F(AverageGraphs, PressureGraphPicture) {
    platform::ui::TestDriver driver;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 360), nullptr, 0));
    Probe<CPressureGraph> g;
    ASSERT_TRUE(g.Create(CRect(0, 0, 800, 360), &parent, 9));
    g.ResetGraph();
    // Day i is March 1 + i, so the one settings change, at i == 9, falls on March 10, where x10
    // looks for its marker.
    for (int i = 0; i < 21; ++i)
        g.AddItem(Date(2024, 3, 1) + COleDateTimeSpan(i, 0, 0, 0), 8.5 + (i % 4) * 0.5, 6, 12, 5 + i % 3, 13 - i % 2,
                  i == 9 ? 1 : 0);
    g.SetXAxisRange(Date(2024, 3, 1), Date(2024, 3, 21), GRAPH_STEP_DAY);
    g.SelectItems(Date(2024, 3, 4), Date(2024, 3, 5), 0);
    const QImage picture = driver.Grab(&g);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString::fromStdString(ScreenshotPath("pressure-graph.png"))));
    // The right and bottom limits are excluded. The wide tolerance also counts pixels whose colour
    // is blended with the background, as at the edges of text.
    auto count = [&](QColor colour, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pdfprobe::Distance(picture.pixelColor(x, y), colour) < 90) ++n;
        return n;
    };
    // ProjectX and the plot area are in the graph's own units; RATIO_X and RATIO_Y turn them into
    // pixels of the picture.
    const int axis = g.RATIO_Y(g.GetPlotArea().bottom);
    const int x4 = g.RATIO_X(g.ProjectX(Date(2024, 3, 4))), x10 = g.RATIO_X(g.ProjectX(Date(2024, 3, 10)));
    EXPECT_GT(count(QColor(221, 230, 232), x4 - 3, 70, x4 + 4, axis), 50) << "a selected day";
    // The turned date runs down its column from under the axis, in the axis grey.
    EXPECT_GT(count(QColor(77, 77, 77), x4 - 6, axis + 4, x4 + 7, axis + 60), 40) << "its label";
    // The search starts 84 pixels below the axis, under the band where the date label was counted,
    // and runs to the bottom of the 360-pixel window.
    EXPECT_GT(count(QColor(0, 0, 255), x10 - 8, axis + 84, x10 + 8, 360), 3) << "the settings change under it";
}

TEST_F(AverageGraphs, ScreenShowsTheBarsAndAnEmptyGraphOnlyItsAxes) {
    Canvas canvas(700, 300);
    Probe<CPressureGraph> g;
    g.ResetGraph();
    g.Fill(Date(2024, 1, 1), 10);
    // Drawn straight onto a canvas, without creating a window for the graph.
    g.Draw(&canvas.dc, CRect(0, 0, 700, 300));
    EXPECT_GT(canvas.Count(RGB(255, 240, 170), CRect(0, 0, 700, 300)), 100) << "the set-value bars";
    EXPECT_GT(canvas.Count(RGB(10, 81, 161), CRect(0, 0, 700, 300)), 50) << "the average steps";

    Canvas blank(300, 200);
    Probe<CPressureGraph> empty;
    empty.ResetGraph();
    empty.Draw(&blank.dc, CRect(0, 0, 300, 200));
    // Its three curves exist, still empty: the axes and legends show, the plot stays bare.
    const CRect plot(45, 70, 290, 138);
    EXPECT_EQ(blank.Count(RGB(10, 81, 161), plot), 0);
    EXPECT_EQ(blank.Count(RGB(255, 240, 170), plot), 0);
    EXPECT_GT(blank.Count(RGB(10, 81, 161), CRect(0, 0, 300, 200)), 10) << "the average's legend";
}

}  // namespace
