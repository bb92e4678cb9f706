// The graph on a device context: curves, bars, legends, frame and "no data" as pixels, and the
// window: right clicks told to the parent, scrolling, the options button and its menu command.

#include <QWidget>
#include <cmath>

#include "common/graphs/GraphResourceIds.h"
#include "common/reports/CDCTxtBox.h"
#include "tests/common/graphs/GraphTestSupport.h"
#include "tests/support/TestDriver.h"

namespace {

// Curves made without a colour are drawn in this red, so the tests find them by counting it.
constexpr COLORREF kRed = RGB(255, 0, 0);

class GraphScreen : public GraphTexts {
protected:
    // A bare graph: no axes, no frame, so that only the curves draw.
    static void Bare(ProbeGraph& g) {
        g.SetDrawAxis(0, 0);
        g.Frame(0);
    }
    // Gives the pixel where a value was drawn, so it is meaningful only after Draw has laid the
    // graph out. A projection of 150 points, for instance, is pixel 200.
    static CPoint Pixel(ProbeGraph& g, double x, double y) {
        // 96 dpi: 4 pixels for every 3 points.
        return CPoint(static_cast<int>(std::lround(g.ProjectX(x) * 96 / 72)),
                      static_cast<int>(std::lround(g.ProjectY(y) * 96 / 72)));
    }
    // Looks at the pixel and its eight neighbours, since rounding can put a stroke one pixel off.
    // The right and bottom edges of a rectangle are not part of it, hence the + 2.
    static bool RedNear(const Canvas& c, CPoint p) {
        return c.Count(kRed, CRect(p.x - 1, p.y - 1, p.x + 2, p.y + 2)) > 0;
    }
};

// The Y range goes down to -2, so the point at -1 has room on the graph; if it is missing, the
// setting removed it and not the edge of the plot.
TEST_F(GraphScreen, LineLeavesOutNegativeItemsOnlyWhenAskedTo) {
    const struct {
        const char* what;
        int negatif;
        bool joinsFirstAndThird;
    } cases[] = {
        {"negative values kept: the line runs through -1", 1, false},
        {"negative values left out: the first point joins the third", 0, true},
    };
    for (const auto& c : cases) {
        Canvas canvas(600, 400);
        ProbeGraph g;
        Bare(g);
        CCurve* curve = ProbeGraph::Curve(CC_LINE, {{0, 3}, {1, -1}, {2, 4}});
        curve->SetNegatifValue(c.negatif);
        g.AddCurve(curve);
        g.SetXAxisRange(u"", 0, 2, 1);
        g.SetYAxisRange(u"", -2, 5, 1);
        g.Draw(&canvas.dc, CRect(0, 0, 600, 400));
        const CPoint first = Pixel(g, 0, 3), third = Pixel(g, 2, 4), low = Pixel(g, 1, -1);
        // If the first and third points are joined directly, the line passes halfway between them,
        // at X 1 and Y 3.5. If the second is kept, the line dips to -1 there instead, so exactly
        // one of the two places is red.
        const CPoint middle((first.x + third.x) / 2, (first.y + third.y) / 2);
        EXPECT_EQ(RedNear(canvas, middle), c.joinsFirstAndThird) << c.what;
        EXPECT_EQ(RedNear(canvas, low), !c.joinsFirstAndThird) << c.what;
        EXPECT_EQ(canvas.Count(kRed, CRect(0, 0, 3, 3)), 0) << c.what << ": nothing runs to the corner";
    }
}

// A value that is not a number (a mean of no samples) has no place on the graph: it is left out
// of the ranges and of the drawing, and its neighbours are joined.
TEST_F(GraphScreen, AValueThatIsNotANumberIsLeftOut) {
    const double nan = std::nan("");
    for (CURVE_CHART chart : {CC_LINE, CC_HISTOGRAM}) {
        Canvas canvas(600, 400);
        ProbeGraph g;
        Bare(g);
        g.AddCurve(ProbeGraph::Curve(chart, {{0, nan}, {1, 3}, {2, nan}, {3, 4}}));
        g.Draw(&canvas.dc, CRect(0, 0, 600, 400));
        EXPECT_EQ(g.GetXMin(), 1) << chart << ": the ranges come from the numbers";
        EXPECT_EQ(g.GetYMax(), 4) << chart;
        EXPECT_GT(canvas.Count(kRed, CRect(0, 0, 600, 400)), 20) << chart << ": the graph is drawn";
        // Only the column of the item left out matters here. A stroke or bar drawn for it with a
        // bad height would show in the 40 rows at the top.
        const int x = Pixel(g, 2, 0).x;
        EXPECT_EQ(canvas.Count(kRed, CRect(x - 2, 0, x + 3, 40)), 0) << chart << ": nothing runs to the top";
        // Only a line has something to join. Between the points (1, 3) and (3, 4) it passes the
        // middle, while two bars leave a gap there.
        if (chart == CC_LINE) {
            const CPoint a = Pixel(g, 1, 3), b = Pixel(g, 3, 4);
            EXPECT_TRUE(RedNear(canvas, CPoint((a.x + b.x) / 2, (a.y + b.y) / 2))) << "its neighbours joined";
        }
    }
}

// For marks the setting drops 0 as well as the values below it. The range starts at -1, so a mark
// at 0 would be in full view if it were drawn.
TEST_F(GraphScreen, MarksLeaveOutZeroWhenNegativeValuesAreOff) {
    Canvas canvas(600, 400);
    ProbeGraph g;
    Bare(g);
    CCurve* curve = ProbeGraph::Curve(CC_PLOT, {{0, 0}, {1, 2}});
    curve->SetNegatifValue(0);
    curve->SetPlotWidth(3);
    curve->SetPlotShape(CP_SQUARE);
    g.AddCurve(curve);
    g.SetXAxisRange(u"", 0, 2, 1);
    g.SetYAxisRange(u"", -1, 3, 1);
    g.Draw(&canvas.dc, CRect(0, 0, 600, 400));
    EXPECT_FALSE(RedNear(canvas, Pixel(g, 0, 0)));
    EXPECT_TRUE(RedNear(canvas, Pixel(g, 1, 2)));
}

// On a scale of 100 over at most 400 pixels, 0.001 is 0.004 pixel high and would vanish if the
// height were merely rounded.
TEST_F(GraphScreen, ABarTooLowForAPixelStillShowsOne) {
    Canvas canvas(600, 400);
    ProbeGraph g;
    Bare(g);
    g.AddCurve(ProbeGraph::Curve(CC_HISTOGRAM, {{1, 0.001}, {2, 50}}));
    g.SetXAxisRange(u"", 0, 3, 1);
    g.SetYAxisRange(u"", 0, 100, 10);
    g.Draw(&canvas.dc, CRect(0, 0, 600, 400));
    // The low bar is looked for around the zero line, within three rows of it.
    const CPoint base = Pixel(g, 1, 0);
    EXPECT_GT(canvas.Count(kRed, CRect(base.x - 2, base.y - 3, base.x + 3, base.y + 3)), 0);
    // Half the height of the bar of 50, to show that an ordinary bar is still drawn as usual.
    const CPoint tall = Pixel(g, 2, 25);
    EXPECT_TRUE(RedNear(canvas, tall));
}

// A step of 0 gives no graduations, so it counts as no data even though the curve has items; the
// message then replaces the curve and the frame stays.
TEST_F(GraphScreen, WithoutDataOnlyFrameAndMessageAreDrawn) {
    const struct {
        const char* what;
        bool withCurve;
        double step;
    } cases[] = {{"no curve", false, 1}, {"step 0", true, 0}, {"data", true, 1}};
    for (const auto& c : cases) {
        Canvas canvas(300, 200);
        ProbeGraph g;
        if (c.withCurve) g.AddCurve(ProbeGraph::Curve(CC_HISTOGRAM, {{1, 5}, {2, 8}}));
        g.SetXAxisRange(u"", 0, 3, c.step);
        g.SetYAxisRange(u"", 0, 10, 1);
        g.Draw(&canvas.dc, CRect(0, 0, 300, 200));
        const bool data = c.withCurve && c.step != 0;
        EXPECT_EQ(canvas.Count(kRed, CRect(0, 0, 300, 200)) > 0, data) << c.what;
        EXPECT_GT(canvas.Count(RGB(128, 128, 128), CRect(0, 0, 300, 200)), 0) << c.what << ": the frame";
        // The message sits 50 points below the top, centred.
        int dark = 0;
        for (int y = 66; y < 90; ++y)
            for (int x = 100; x < 200; ++x)
                if (GetRValue(canvas.dc.GetPixel(x, y)) < 100) ++dark;
        EXPECT_EQ(dark > 0, !data) << c.what;
    }
}

// Saves a picture to be looked at and makes only rough checks: enough bar colour and enough red
// for the curves to be there. The Y range ends at 12, which leaves room above the highest mark at
// 10.
TEST_F(GraphScreen, SampleGraphPicture) {
    Canvas canvas(640, 360);
    ProbeGraph g;
    g.SetTitle(u"Pressure and leaks");
    CCurve* bars =
        ProbeGraph::Curve(CC_HISTOGRAM, {{1, 4}, {2, 6}, {3, 5}, {4, 9}, {5, 7}, {6, 3}}, CColor(BC_CYAN, CS_RGB));
    bars->SetLegend(u"Leak");
    bars->SetDrawValuesAttributes(1, u"Arial", 7);
    g.AddCurve(bars);
    CCurve* line = ProbeGraph::Curve(CC_PLOT_LINE, {{1, 8}, {2, 7.5}, {3, 9}, {4, 10}, {5, 8.5}, {6, 9.5}});
    line->SetLegend(u"Pressure");
    line->SetPlotShape(CP_DIAMOND);
    line->SetPlotWidth(2.5);
    g.AddCurve(line);
    g.SetXAxisRange(u"day", 1, 6, 1);
    g.SetYAxisRange(u"cmH2O", 0, 12, 2);
    g.SetDrawGrids(1, 0);
    g.Draw(&canvas.dc, CRect(0, 0, 640, 360));
    EXPECT_TRUE(canvas.Image().save(QString::fromStdString(ScreenshotPath("graph-sample.png"))));
    EXPECT_GT(canvas.Count(RGB(0, 173, 237), CRect(0, 0, 640, 360)), 500) << "the bars";
    EXPECT_GT(canvas.Count(kRed, CRect(0, 0, 640, 360)), 50) << "the line and its marks";
}

// A graph left to find its own range: under the axis each label kept stands apart from the next
// (no run of ink wider than one label), and all of them lie inside the graph.
TEST_F(GraphScreen, LabelsOfAnUnsetRangeStandApart) {
    for (const int width : {400, 640}) {
        Canvas canvas(width, 300);
        ProbeGraph g;
        g.AddCurve(ProbeGraph::Curve(CC_HISTOGRAM, {{1, 4}, {2, 6}, {3, 5}}));
        g.Draw(&canvas.dc, CRect(0, 0, width, 300));
        // Y at the lowest value is the height of the axis. The rows scanned start 3 below it, so
        // that the axis line itself is not taken for text.
        const int axis = Pixel(g, 1, g.GetYMin()).y;
        const QImage image = canvas.Image();
        // The rows are folded into one: a column counts as ink if any of them is dark there.
        std::vector<bool> ink(width, false);
        for (int y = axis + 3; y < axis + 16 && y < image.height(); ++y)
            for (int x = 2; x < width - 2; ++x)  // inside the frame
                if (qGray(image.pixel(x, y)) < 160) ink[x] = true;
        std::vector<std::pair<int, int>> runs;  // columns of ink closer than 3 blank columns
        for (int x = 0; x < width; ++x) {
            if (!ink[x]) continue;
            // Ink at columns 10 and 13 belongs to one run, at 10 and 14 to two. The digits of a
            // label thus stay together, while labels that keep their distance become separate
            // runs.
            if (!runs.empty() && x - runs.back().second <= 3)
                runs.back().second = x;
            else
                runs.push_back({x, x});
        }
        ASSERT_GE(runs.size(), 3u) << width;
        // The width of one label in the same device context is the measure. Two labels that had
        // merged would exceed it by far more than the 4 pixels allowed.
        const int label = canvas.dc.GetTextExtent(CString(u"3.00")).cx;
        for (const auto& [from, to] : runs)
            EXPECT_LE(to - from + 1, label + 4) << "a run at " << from << " of " << width;
        // The scan covers columns 2 to width - 3. A run touching either of them could be a label
        // cut off by the frame.
        EXPECT_GT(runs.front().first, 2);
        EXPECT_LT(runs.back().second, width - 3);
    }
}

// The side panel's percentage histogram, narrow: "100" keeps its first digit.
TEST_F(GraphScreen, ANarrowGraphKeepsRoomForItsWidestYLabel) {
    for (const int width : {120, 160, 280, 600}) {
        SCOPED_TRACE(width);
        Canvas canvas(width, 120);
        ProbeGraph g;
        g.AddCurve(ProbeGraph::Curve(CC_HISTOGRAM, {{4, 20}, {9, 60}, {20, 5}}));
        g.SetXAxisRange(u"", 3, 21, 1, u"%.f");
        g.SetYAxisRange(u"", 0, 100, 20, u"%.f");
        g.Draw(&canvas.dc, CRect(0, 0, width, 120));
        // In points: the Y axis of a histogram stands at the plot's left edge, its labels end 4
        // points left of it, in the axis font (Arial, 8 points), and the graph starts at 0.
        CDCTxtBox font(u"Arial", 8, CColor(BC_BLACK, CS_RGB), TXT_ALIGN_RIGHT, TXT_ALIGN_CENTER);
        const double label = font.GetTextWidth(&canvas.dc, u"100");
        // What remains after the gap of 4 and the text is the space to the left edge of the graph.
        // A label 13 points wide, for example, needs the plot to start at 17 or further right.
        EXPECT_GE(g.GetPlotArea().left - 4 - label, 0) << "room for the label between the frame and the axis";
    }
}

// The parent of a graph window: it hears the right clicks.
class Parent : public CWnd {
public:
    // The id 7 must be the one the graph is created with below, or the notification would not
    // reach this handler.
    Parent() { MapNotify(graphs::NM_GRAPH_RCLICK, 7, &Parent::OnGraphClick); }
    void OnGraphClick(NMHDR* header, LRESULT*) {
        ++clicks;
        from = header->hwndFrom;
    }
    int clicks = 0;
    HWND from = nullptr;
};

// One window is taken through its whole life, and each stage starts from the state the one before
// left: the scroll position is back at 0 and printing is on again before the button and its menu
// are tried.
TEST_F(GraphScreen, WindowTellsRightClicksScrollsAndTogglesPrinting) {
    // The application object has to exist before the first window is created.
    platform::ui::EnsureApplication();
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"top", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    ProbeGraph g;
    ASSERT_TRUE(g.Create(CRect(0, 0, 400, 300), &parent, 7));
    CString text;
    g.GetWindowText(text);
    EXPECT_EQ(text, CString(u"Graph"));

    g.SendMessage(WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(parent.clicks, 1);
    EXPECT_EQ(parent.from, g.GetSafeHwnd());

    // The range is 0 to 10 with a page of 1, starting at 0.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 10, 1, 0, 0};
    g.HScroll().SetScrollInfo(&info);
    // The steps build on each other: a line and a page each move by 1, the end of scrolling moves
    // nothing, and tracking jumps to the position it is given. The last step shows that the
    // position does not go below 0.
    const struct {
        UINT code;
        UINT pos;
        int expected;
    } steps[] = {{SB_LINERIGHT, 0, 1},  {SB_PAGERIGHT, 0, 2}, {SB_ENDSCROLL, 0, 2},
                 {SB_THUMBTRACK, 6, 6}, {SB_LEFT, 0, 0},      {SB_LINELEFT, 0, 0}};
    for (const auto& s : steps) {
        g.OnHScroll(s.code, s.pos, &g.HScroll());
        EXPECT_EQ(g.GetHScrollPosition(), s.expected) << s.code;
    }

    EXPECT_EQ(g.CanPrint(), 1);
    // The command toggles the setting, so sending it twice brings printing back on, as the menu
    // check at the end expects.
    g.SendMessage(WM_COMMAND, graphs::ID_GRAPH_OPTIONS_PRINT, 0);
    EXPECT_EQ(g.CanPrint(), 0);
    g.SendMessage(WM_COMMAND, graphs::ID_GRAPH_OPTIONS_PRINT, 0);
    EXPECT_EQ(g.CanPrint(), 1);

    g.SendMessage(WM_COMMAND, graphs::IDC_GRAPH_ZOOM, 0);
    EXPECT_EQ(g.IsZoomed(), 1);
    g.SendMessage(WM_COMMAND, graphs::IDC_GRAPH_ZOOM, 0);
    EXPECT_EQ(g.IsZoomed(), 0);
    EXPECT_EQ(g.GetHScrollPosition(), 0);

    // The frame puts the options button on the graph when asked to; its menu toggles printing.
    platform::ui::TestDriver driver;
    g.ShowOptions(1);
    g.SetTitle(u"Usage");
    g.AddCurve(ProbeGraph::Curve(CC_HISTOGRAM, {{1, 4}, {2, 6}, {3, 5}}));
    parent.ShowWindow(SW_SHOW);
    g.Invalidate();
    // Pump lets the pending paint run before the button is looked for.
    driver.Pump();
    ASSERT_NE(g.GetOptionsButton(), nullptr);
    EXPECT_EQ(g.GetOptionsButton()->GetDlgCtrlID(), static_cast<int>(graphs::IDC_GRAPH_OPTIONS));
    CRect button;
    g.GetOptionsButton()->GetClientRect(&button);
    EXPECT_EQ(button.Width(), 20) << "sized to its picture";
    EXPECT_TRUE(driver.GrabToPng(&parent, ScreenshotPath("graph-window.png")));

    // The answer must be waiting before the click, because the click is what opens the menu.
    driver.QueueMenuAnswer(graphs::ID_GRAPH_OPTIONS_PRINT);
    driver.Click(g.GetOptionsButton());
    driver.Pump();
    // Both sizes are checked with fatal asserts, so the indexing below cannot run past the end.
    ASSERT_EQ(driver.MenusShown().size(), 1u);
    ASSERT_EQ(driver.MenusShown()[0].size(), 1u);
    EXPECT_EQ(driver.MenusShown()[0][0].first, graphs::ID_GRAPH_OPTIONS_PRINT);
    EXPECT_EQ(driver.MenusShown()[0][0].second, CString(u"Print"));
    EXPECT_EQ(g.CanPrint(), 0) << "unchecked: left out of PDF reports";
    // Resetting the graph takes the button away too, and the pointer to it becomes null.
    g.ResetGraph();
    EXPECT_EQ(g.GetOptionsButton(), nullptr);
    // The child window goes first, while its parent still exists.
    g.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
