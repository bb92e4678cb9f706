/*
 * Checks how a report is laid out, shown in a window and exported to PDF. LayoutReport turns a
 * title and groups of rows and graphs into bands stacked from the top; its tests use a fixed
 * character width so that the expected breaks can be worked out by hand. The window tests place a
 * report inside a parent that records what it is told, then check copying, painting, scrolling and
 * the screen layout. The export tests write the same kind of report to a file and read its words
 * back page by page.
 */
#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/graphs/CCurve.h"
#include "common/graphs/CGraph.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWnd.h"
#include "common/reports/ReportLayout.h"
#include "heron/resources/ProgramResources.h"
#include "platform/ui/Application.h"
#include "tests/common/reports/ReportFixture.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

using platform::ui::TestDriver;

namespace {

// Every character 5 points wide, so that the layout's arithmetic can be written down.
class FixedMeasure : public ReportMeasure {
public:
    // The style is ignored, so in the layout tests a larger font makes a row higher but not wider.
    double Width(const CTextBox&, const CString& text) override { return 5.0 * text.GetLength(); }
};

CReportWndItem Item(const CString& caption, const CString& text) {
    CReportWndItem item;
    item.SetCaption(caption);
    item.SetText(text);
    return item;
}

// The texts of a layout's bands, in order, one string per band ("caption|text").
std::vector<std::string> Lines(const ReportLayout& layout) {
    std::vector<std::string> out;
    for (const ReportBand& b : layout.bands) {
        std::string line;
        for (const ReportOp& op : b.ops)
            if (op.kind == ReportOp::Text) line += (line.empty() ? "" : "|") + op.text.ToUtf8();
        // Bands without text, such as gaps and graphs, leave no entry, so positions in the result
        // do not match positions in layout.bands.
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

CCurve* Curve(std::initializer_list<std::pair<double, double>> points) {
    auto* c = new CCurve;
    c->SetChart(CC_HISTOGRAM, CColor(BC_RED, CS_RGB), 1.0);
    for (const auto& [x, y] : points) c->AddItem(x, y);
    return c;
}

TEST(ReportLayout, CaptionColumnWrappingAndLineBreaks) {
    // In a column of 40 the usable 39 points hold 7 characters (35 points), since 8 would need 40.
    // Thirty characters therefore give four lines of 7 and one of 2.
    const CString longWord(std::u16string(30, u'w'));
    // Shrinking blanks, with 5 points a character: the three values and their gaps of 10 blanks
    // take 29 characters, or 145 points. A column of 100 has 99 to use, or 19 characters, so each
    // gap shrinks to 5 blanks (9 + 10 = 19). A column of 60 holds 11 characters; even with gaps of
    // 2 the three values need 13, so the third goes to the next line.
    const struct {
        const char* name;
        std::vector<std::pair<const char16_t*, CString>> rows;
        double width;
        double captionWidth;
        std::vector<std::string> lines;
    } cases[] = {
        // Caption column: widest caption (4 x 5) + 8; the text column 40 wide wraps at 39.
        {"wrap", {{u"ab", u"one two three"}, {u"abcd", u"x"}}, 68, 28, {"ab|one two", "three", "abcd|x"}},
        {"line breaks", {{u"a", u"first\nsecond\r\nthird"}}, 200, 13, {"a|first", "second", "third"}},
        {"word wider than the column",
         {{u"a", longWord}},
         13 + 40,
         13,
         {"a|wwwwwww", "wwwwwww", "wwwwwww", "wwwwwww", "ww"}},
        {"tabs kept whole",
         {{u"a", u"left\tright\tfar beyond the box"}},
         60,
         13,
         {"a|left\tright\tfar beyond the box"}},
        {"empty and blank texts", {{u"", u""}, {u"c", u" "}}, 100, 13, {"c| "}},
        // Values spaced into columns by runs of blanks: the runs give way before a value wraps,
        // down to two blanks; narrower still, the line breaks between values, never inside one.
        {"column blanks give way", {{u"a", u"1 u          2 u          3 u"}}, 13 + 100, 13, {"a|1 u     2 u     3 u"}},
        {"columns break between values",
         {{u"a", u"1 u          2 u          3 u"}},
         13 + 60,
         13,
         {"a|1 u  2 u", "3 u"}},
        {"a column wider than the text wraps at its words",
         {{u"a", u"one two three          4"}},
         13 + 40,
         13,
         {"a|one two", "three", "4"}},
        {"no captions", {{u"", u"t"}}, 100, 8, {"t"}},
    };
    FixedMeasure measure;
    ReportStyles styles;
    for (const auto& c : cases) {
        CReportWndGroup group;
        for (const auto& [caption, text] : c.rows) group.AddItem(Item(caption, text));
        const ReportLayout layout = LayoutReport(u"", {group}, styles, c.width, measure);
        // The 8 points of padding remain without any caption; a caption of one character gives 5 +
        // 8 = 13.
        EXPECT_DOUBLE_EQ(layout.captionWidth, c.captionWidth) << c.name;
        EXPECT_EQ(Lines(layout), c.lines) << c.name;
    }
}

TEST(ReportLayout, BandsAreLinesOfOnePointThreeTimesTheFontSize) {
    FixedMeasure measure;
    ReportStyles styles;
    styles.title.SetFontSize(10);
    styles.group.SetFontSize(9);
    CReportWndGroup group(u"Group");
    CReportWndItem big = Item(u"a", u"b");
    CTextBox large;
    large.SetFontSize(20);
    big.SetTextProperties(&large);
    group.AddItem(Item(u"a", u"b"));
    group.AddItem(big);
    const ReportLayout layout = LayoutReport(u"Title", {group}, styles, 300, measure);
    std::vector<double> heights;
    for (const ReportBand& b : layout.bands) heights.push_back(b.height);
    // Title, gap, group title, two rows (the second as high as its larger text), gap.
    const std::vector<double> expected = {13, 6, 1.3 * 9, 1.3 * 8, 26, 6};
    // The loop below indexes heights by the size of expected, so a different count has to end the
    // test here.
    ASSERT_EQ(heights.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(heights[i], expected[i], 1e-9) << i;
    // Bands touch without overlap: each starts where the heights before it end, here at 0, 13, 19
    // and so on, and the last end is the height of the layout.
    double top = 0;
    for (const ReportBand& b : layout.bands) {
        EXPECT_NEAR(b.top, top, 1e-9);
        top += b.height;
    }
    EXPECT_NEAR(layout.height, top, 1e-9);
}

TEST(ReportLayout, GroupTitlesKeepWithTheirRowsAndGraphsSitInTheTextColumn) {
    FixedMeasure measure;
    ReportStyles styles;
    CGraph graph;
    // The caption column takes 5 + 8 = 13 of the 400 points, leaving 387 for the graph. A width of
    // 280 fits and is kept, 1000 is cut down to 387, and an expanded graph is widened to 387 from
    // its 50. The height is not changed in any case.
    const struct {
        bool expanded;
        double width, height;
        double drawnWidth;
    } cases[] = {{false, 280, 100, 280}, {true, 50, 100, 400 - 13}, {false, 1000, 80, 400 - 13}};
    for (const auto& c : cases) {
        CReportWndGroup group(u"Events");
        group.SetTitleToRect(1);
        group.AddItem(Item(u"a", u"b"));
        group.SetGraph(&graph, c.width, c.height);
        group.SetGraphExpanded(c.expanded);
        const ReportLayout layout = LayoutReport(u"", {group}, styles, 400, measure);
        ASSERT_GE(layout.bands.size(), 3u);
        // The report title is empty and adds no band, so the group title comes first, the row
        // second and the graph third.
        const ReportBand& title = layout.bands[0];
        EXPECT_TRUE(title.keepWithNext);
        ASSERT_EQ(title.ops.size(), 2u);
        EXPECT_EQ(title.ops[0].kind, ReportOp::Band);
        EXPECT_DOUBLE_EQ(title.ops[0].width, 400);
        const ReportOp& g = layout.bands[2].ops.at(0);
        EXPECT_EQ(g.kind, ReportOp::Graph);
        // The layout refers to the caller's graph instead of a copy, so the graph has to outlive
        // the layout that draws it.
        EXPECT_EQ(g.graph, &graph);
        EXPECT_DOUBLE_EQ(g.x, layout.captionWidth);
        EXPECT_DOUBLE_EQ(g.width, c.drawnWidth) << c.width;
        EXPECT_DOUBLE_EQ(g.height, c.height);
    }
    // A graph without a size takes no room.
    CReportWndGroup none(u"x");
    none.SetGraph(&graph, 0, 0);
    // What remains is the band of the group title and the gap that closes the group.
    EXPECT_EQ(LayoutReport(u"", {none}, styles, 400, measure).bands.size(), 2u);
}

TEST(ReportLayout, HugeTextsEndAndStayInsideTheWidth) {
    FixedMeasure measure;
    ReportStyles styles;
    CReportWndGroup group(CString(std::u16string(10000, u'g')));
    std::u16string words;
    for (int i = 0; i < 2000; ++i) words += u"word ";
    group.AddItem(Item(CString(std::u16string(10000, u'c')), CString(words)));
    const ReportLayout layout = LayoutReport(CString(std::u16string(10000, u't')), {group}, styles, 500, measure);
    // Unwrapped, the caption would need 10000 x 5 = 50000 points; the column stops at 500 / 2 =
    // 250 so that the text keeps room.
    EXPECT_DOUBLE_EQ(layout.captionWidth, 250) << "a caption wider than half the report wraps";
    for (const ReportBand& b : layout.bands)
        for (const ReportOp& op : b.ops)
            if (op.kind == ReportOp::Text) {
                // The tolerance covers rounding in the sum of position and width.
                EXPECT_LE(op.x + op.width, 500 + 1e-9);
                EXPECT_LE(measure.Width(*op.style, op.text), op.width);
            }
    // The text alone fills 200 lines: ten words with nine blanks are 49 characters, or 245 points
    // of the 250 point column. The wrapped titles come on top of that.
    EXPECT_GT(layout.bands.size(), 200u);
}

// The parent of a report window: it hears its right clicks and paints its background.
class Parent : public CWnd {
public:
    Parent() {
        // The map goes by code and control id, so the report has to be created with kId for its
        // clicks to arrive here.
        MapNotify(CReportWnd::NM_REPORT_RCLICK, kId, &Parent::OnRightClick);
        MapMessage(UM_REPORT_ERASEBKGND, &Parent::OnErase);
    }
    static constexpr UINT kId = 4711;
    void OnRightClick(NMHDR* h, LRESULT*) { clicks.push_back({h->hwndFrom, h->idFrom, h->code}); }
    LRESULT OnErase(WPARAM w, LPARAM l) {
        // The message carries a pointer to the rectangle, so the value is copied out for the test
        // to read after the call has returned.
        erased.push_back(*reinterpret_cast<RECT*>(w));
        lParams.push_back(l);
        return 0;
    }
    struct Click {
        HWND from;
        UINT_PTR id;
        UINT code;
    };
    std::vector<Click> clicks;
    std::vector<RECT> erased;
    std::vector<LPARAM> lParams;
};

class CReportWndTest : public ReportFixture {
protected:
    static void SetUpTestSuite() {
        // Application and string table are set up once for the suite, before the first window is
        // created.
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
    void SetUp() override {
        ReportFixture::SetUp();
        // A fatal failure in SetUp skips the test body, so the tests may rely on both windows
        // being there.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(100, 50, 600, 450), nullptr, 0));
        ASSERT_TRUE(report.Create(CRect(10, 20, 410, 320), &parent, Parent::kId));
        parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // The child goes before its parent, and the base fixture is torn down last, the reverse of
        // SetUp.
        report.DestroyWindow();
        parent.DestroyWindow();
        ReportFixture::TearDown();
    }
    // groups x rows of "Caption g.r" / "Text g.r", group titles "Group g".
    void Fill(int groups, int rows) {
        // With redraw off the report can take its rows without painting after each of them.
        report.SendMessage(WM_SETREDRAW, 0);
        report.SetTitle(u"Report title");
        CReportWndItem item;
        for (int g = 0; g < groups; ++g) {
            CString title;
            title.Format(u"Group%d", g);
            const int index = report.AddGroup(title);
            report.SetTitleToRect(index, 1);
            for (int r = 0; r < rows; ++r) {
                CString caption, text;
                caption.Format(u"Caption%d.%d", g, r);
                text.Format(u"Text%d.%d", g, r);
                // One item serves for all rows, which works because adding it to a group stores a
                // copy.
                item.SetCaption(caption);
                item.SetText(text);
                report.AddItemToGroup(index, item);
            }
        }
        report.SendMessage(WM_SETREDRAW, 1);
        // Turning redraw on does not repaint by itself: Invalidate marks the window and
        // UpdateWindow paints it before Fill returns.
        report.Invalidate();
        report.UpdateWindow();
    }

    // Members are destroyed in reverse order, so the report object goes before the parent it was
    // created in.
    Parent parent;
    CReportWnd report;
};

TEST_F(CReportWndTest, GroupsAndItemsAreCopiedAndBadIndexesIgnored) {
    CString text;
    report.GetWindowText(text);
    EXPECT_EQ(text, CString(u"ReportWnd"));
    EXPECT_TRUE(report.GetStyle() & WS_TABSTOP);

    EXPECT_EQ(report.AddGroup(u"A"), 0);
    CReportWndGroup b(u"B");
    b.SetGraphExpanded(1);
    EXPECT_EQ(report.AddGroup(b), 1);
    EXPECT_EQ(report.AddGroup(u""), 2);

    CReportWndItem item;
    CDCTxtBox red;
    red.SetFontColor(CColor(BC_RED, CS_RGB));
    item.SetCaption(u"cap");
    item.SetText(u"txt");
    item.SetTextProperties(&red);
    EXPECT_EQ(report.AddItemToGroup(1, item), 0);
    // A change after adding must not reach the stored row, which is read back below as "txt".
    item.SetText(u"changed later");
    EXPECT_EQ(report.AddBlankItemToGroup(1, item), 1);
    // Three groups exist, so the valid indexes are 0 to 2 and 3 is the first one past the end.
    // Adding answers -1 there, while the two setters have no result and must simply do nothing.
    for (int bad : {-1, 3, 1000}) {
        EXPECT_EQ(report.AddItemToGroup(bad, item), -1);
        EXPECT_EQ(report.AddBlankItemToGroup(bad, item), -1);
        report.SetGroupGraph(bad, nullptr, 280, 100);
        report.SetTitleToRect(bad, 1);
    }

    CReportWndGroup out;
    // GetGroup searches by title, answers 1 or 0 and fills the caller's group with what it found.
    ASSERT_EQ(report.GetGroup(u"B", out), 1);
    EXPECT_TRUE(out.IsGraphExpanded());
    ASSERT_EQ(out.GetItems().size(), 2u);
    EXPECT_EQ(out.GetItems()[0].GetText(), CString(u"txt"));
    ASSERT_NE(out.GetItems()[0].GetTextProperties(), nullptr);
    EXPECT_EQ(out.GetItems()[0].GetTextProperties()->GetFontColor().GetRedComponent(), 255);
    EXPECT_TRUE(out.GetItems()[1].GetCaption().IsEmpty());
    EXPECT_TRUE(out.GetItems()[1].GetText().IsEmpty());
    EXPECT_NE(out.GetItems()[1].GetTextProperties(), nullptr) << "a blank item keeps its styles";
    EXPECT_EQ(report.GetGroup(u"missing", out), 0);

    item.SetTextProperties(nullptr);
    EXPECT_EQ(item.GetTextProperties(), nullptr);

    report.DeleteAllItems();
    EXPECT_EQ(report.GetGroupCount(), 0);
    EXPECT_EQ(report.GetGroup(u"A", out), 0);
}

TEST_F(CReportWndTest, DefaultStylesAndTheirSetters) {
    // A reference, not a copy: the checks after the setters below read the report's current styles
    // through it.
    const ReportStyles& s = report.GetStyles();
    EXPECT_EQ(s.caption.GetFontColor().GetRedComponent(), 77);
    EXPECT_EQ(s.caption.GetFontSize(), 8);
    EXPECT_EQ(s.text.GetFontStyle(), TXT_FONT_NORMAL);
    EXPECT_EQ(s.group.GetFontSize(), 9);
    EXPECT_EQ(s.group.GetFontStyle(), TXT_FONT_BOLD);
    EXPECT_EQ(s.title.GetFontSize(), 10);
    EXPECT_EQ(s.title.GetFontStyle(), TXT_FONT_BOLD);
    report.SetAllFont(u"MS Mincho");
    report.SetGroupProperties(TXT_FONT_NORMAL);
    report.SetTitleProperties(TXT_FONT_NORMAL);
    // Checked after the two style setters, so it also shows that they leave the face alone.
    for (const CTextBox* b : {&s.caption, &s.text, &s.group, &s.title}) EXPECT_EQ(b->GetFont(), CString(u"MS Mincho"));
    EXPECT_EQ(s.group.GetFontStyle(), TXT_FONT_NORMAL);
    EXPECT_EQ(s.title.GetFontStyle(), TXT_FONT_NORMAL);
}

TEST_F(CReportWndTest, RightClicksAndErasingTellTheParent) {
    TestDriver driver;
    Fill(1, 2);
    driver.Click(&report, CPoint(30, 40), MK_RBUTTON);
    ASSERT_EQ(parent.clicks.size(), 1u);
    EXPECT_EQ(parent.clicks[0].from, report.GetSafeHwnd());
    EXPECT_EQ(parent.clicks[0].id, Parent::kId);
    EXPECT_EQ(parent.clicks[0].code, 104u);

    // Filling the window has already painted it, so the earlier entries are dropped before the
    // repaint under test.
    parent.erased.clear();
    report.Invalidate(TRUE);
    report.UpdateWindow();
    ASSERT_FALSE(parent.erased.empty());
    CRect screen;
    report.GetWindowRect(&screen);
    // The parent is given screen coordinates, hence the comparison with GetWindowRect. Left, top
    // and bottom must agree exactly, while the right edge may fall short of the window's.
    const CRect box(parent.erased.back());
    EXPECT_EQ(box.left, screen.left);
    EXPECT_EQ(box.top, screen.top);
    EXPECT_LE(box.right, screen.right);
    EXPECT_EQ(box.bottom, screen.bottom);
    EXPECT_EQ(parent.lParams.back(), 0);
}

TEST_F(CReportWndTest, RebuildsPaintOnlyOnceRedrawIsBack) {
    TestDriver driver;
    Fill(1, 1);
    // Paints still waiting from Fill have to run before the list is cleared, or they would be
    // counted against the time with redraw off.
    driver.Pump();
    parent.erased.clear();
    report.SendMessage(WM_SETREDRAW, 0);
    CReportWndItem item;
    item.SetText(u"row");
    for (int i = 0; i < 50; ++i) report.AddItemToGroup(report.AddGroup(u"G"), item);
    // Runs the message loop for a while, so that a paint queued in spite of redraw being off would
    // show itself.
    driver.PumpFor(50);
    EXPECT_TRUE(parent.erased.empty()) << "nothing painted while redraw is off";
    report.SendMessage(WM_SETREDRAW, 1);
    report.Invalidate();
    report.UpdateWindow();
    EXPECT_FALSE(parent.erased.empty());
}

TEST_F(CReportWndTest, CreatedEmptyAndMovedLater) {
    CReportWnd late;
    ASSERT_TRUE(late.Create(CRect(), &parent, 12));
    CReportWndItem item;
    item.SetCaption(u"Caption");
    item.SetText(u"a text long enough to wrap in a narrow window but not in a wide one");
    late.AddItemToGroup(late.AddGroup(u"G"), item);
    // The window has no area yet, so the layout is asked for a report without usable width and has
    // to return all the same.
    EXPECT_NO_THROW(late.GetScreenLayout());
    late.MoveWindow(0, 0, 150, 200);
    // The number is copied because the next call lays the report out again for another width.
    const std::size_t narrow = late.GetScreenLayout().bands.size();
    late.MoveWindow(0, 0, 480, 200);
    EXPECT_LT(late.GetScreenLayout().bands.size(), narrow) << "laid out again at the new width";
    late.DestroyWindow();
}

TEST_F(CReportWndTest, WheelAndScrollBarMoveWithinTheReport) {
    TestDriver driver;
    // Six groups of 20 rows at 1.3 x 8 = 10.4 points make 1248 points before titles and gaps, far
    // more than the window shows, so there is something to scroll.
    Fill(6, 20);
    const ReportLayout& layout = report.GetScreenLayout();
    ASSERT_GT(layout.height, 400);
    EXPECT_EQ(report.GetScrollOffset(), 0);
    // A wheel step of -120 moves the report down by 40. The +240 that follows asks for 80 upwards
    // from 40, which would be -40, and stops at 0.
    driver.Wheel(&report, -120);
    EXPECT_EQ(report.GetScrollOffset(), 40);
    driver.Wheel(&report, 240);
    EXPECT_EQ(report.GetScrollOffset(), 0) << "never above the top";
    report.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    // The size field has to be filled in before the call, and SIF_ALL asks for range, page and
    // position together.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    report.GetScrollInfo(SB_VERT, &info);
    // The range includes nMax, hence the + 1: with nMax = 999 and a page of 300 the last offset
    // would be 1000 - 300 = 700.
    EXPECT_EQ(report.GetScrollOffset(), info.nMax + 1 - static_cast<int>(info.nPage)) << "the last page shows";
    EXPECT_EQ(info.nPos, report.GetScrollOffset());
    report.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(report.GetScrollOffset(), info.nMax + 1 - static_cast<int>(info.nPage) - 16);
    // A thumb message carries the new position in the high word of its parameter, next to the
    // scroll code.
    report.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 100), 0);
    EXPECT_EQ(report.GetScrollOffset(), 100);
    report.DeleteAllItems();
    EXPECT_EQ(report.GetScrollOffset(), 0);
}

TEST_F(CReportWndTest, ScreenShowsGroupsBandsAndGraph) {
    TestDriver driver;
    report.SetTitle(u"Compliance report");
    CReportWndItem item;
    const int g = report.AddGroup(u"Usage");
    report.SetTitleToRect(g, 1);
    const std::pair<const char16_t*, const char16_t*> rows[] = {{u"Days used", u"27 of 30"},
                                                                {u"Average use", u"6 h 12 min\nabove 4 h on 25 days"},
                                                                {u"Mask", u"Nasal\tsize M"}};
    for (const auto& [caption, text] : rows) {
        item.SetCaption(caption);
        item.SetText(text);
        report.AddItemToGroup(g, item);
    }
    // Declared in the test body, so the graph is still alive when the window is painted by Grab
    // below.
    CGraph graph;
    graph.SetTitle(u"Hours");
    graph.SetXAxisRange(u"", 0, 7, 1);
    graph.SetYAxisRange(u"", 0, 10, 2);
    graph.AddCurve(Curve({{1, 5}, {2, 7}, {3, 6}, {4, 8}, {5, 4}, {6, 6}}));
    report.SetGroupGraph(g, &graph, 280, 100);
    const int empty = report.AddGroup(u"No data");
    // This graph has a size but no curves, so painting has to cope with a graph that holds no
    // data.
    CGraph nothing;
    report.SetGroupGraph(empty, &nothing, 280, 100);
    item.SetCaption(u"Pressure");
    item.SetText(u"8 cmH2O");
    report.AddItemToGroup(empty, item);

    const QImage image = driver.Grab(&parent);
    ASSERT_FALSE(image.isNull());
    shots::Save(image, "report-window.png");
    // The title band of the first group, across the report.
    CRect at;
    report.GetWindowRect(&at);
    // The image shows the parent, so the report's rectangle has to be in the parent's coordinates
    // before pixels are looked up.
    parent.ScreenToClient(&at);
    const ReportLayout& layout = report.GetScreenLayout();
    const double ppp = 96.0 / 72.0;
    // Bands 0 and 1 are the report title and its gap, so band 2 is the first group title. Layout
    // measures are points and the image has pixels: with a title of 13 and a gap of 6 the row is
    // (4 + 19 + 2) x 96 / 72, cut to 33.
    const int bandY = at.top + static_cast<int>((4 + layout.bands[2].top + 2) * ppp);
    int band = 0;
    for (int x = at.left; x < at.right; ++x)
        if (pdfprobe::Distance(QColor(image.pixel(x, bandY)), QColor(191, 215, 219)) < 10) ++band;
    // Three quarters of the width are enough, because the letters of the title cover part of the
    // band on this row.
    EXPECT_GT(band, at.Width() * 3 / 4) << "title band row " << bandY;
}

TEST_F(CReportWndTest, ExportWritesEveryTextInOrderOverPages) {
    const std::string file = dir.File("report.pdf");
    // 560 rows of 10.4 points make 5824 points, and a default page has 841.89 - 14.17 - 90.71 =
    // 737 between its margins, so well over five pages are needed.
    Fill(14, 40);
    CPDFDocument doc;
    double y = 0;
    report.ExportPDF(doc, y, false);  // no document open: nothing
    EXPECT_EQ(y, 0);
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    report.ExportPDF(doc, y, false);
    CPDFPageSize size;
    doc.GetPageSize(-1, size);
    // The position comes back as the place below the report on its last page, so it has to lie
    // between the margins.
    EXPECT_GT(y, size.GetTMargin());
    EXPECT_LE(y, size.GetHeight() - size.GetBMargin());
    const int pages = doc.GetPageCount();
    doc.Close();
    ASSERT_GT(pages, 5);
    EXPECT_EQ(pdfprobe::PageCount(file), pages);

    // Every caption and text, once and in order.
    // Reading order: line by line, left to right.
    std::vector<std::string> words;
    for (int p = 1; p <= pages; ++p) {
        std::vector<pdfprobe::Word> page = pdfprobe::Words(file, p);
        // Words on one line can differ by a fraction in height, so rounded bottoms decide whether
        // two share a line, and the left edge then orders them.
        std::stable_sort(page.begin(), page.end(), [](const auto& a, const auto& b) {
            return std::lround(a.yMax) != std::lround(b.yMax) ? a.yMax < b.yMax : a.xMin < b.xMin;
        });
        for (const auto& w : page) words.push_back(w.text);
    }
    std::vector<std::string> expected = {"Report", "title"};
    for (int g = 0; g < 14; ++g) {
        expected.push_back("Group" + std::to_string(g));
        for (int r = 0; r < 40; ++r) {
            expected.push_back("Caption" + std::to_string(g) + "." + std::to_string(r));
            expected.push_back("Text" + std::to_string(g) + "." + std::to_string(r));
        }
    }
    // Walks both lists together: words that are not expected next are passed over, so other text
    // on the pages does no harm. A missing word stops the count, and expected[next] names it.
    std::size_t next = 0;
    for (const std::string& w : words)
        if (next < expected.size() && w == expected[next]) ++next;
    EXPECT_EQ(next, expected.size()) << "missing or out of order: " << (next < expected.size() ? expected[next] : "");

    // A group title is never the last line of a page's body.
    for (int p = 1; p <= pages; ++p) {
        std::string last;
        double lastY = -1;
        // Takes the lowest word that belongs to the report and lies above the bottom margin. Other
        // words are left out because they would hide a group title that ends the body.
        for (const auto& w : pdfprobe::Words(file, p))
            if (w.yMax < size.GetHeight() - size.GetBMargin() && w.yMin > lastY &&
                (w.text.rfind("Caption", 0) == 0 || w.text.rfind("Text", 0) == 0 || w.text.rfind("Group", 0) == 0)) {
                lastY = w.yMin;
                last = w.text;
            }
        EXPECT_NE(last.rfind("Group", 0), 0u) << "page " << p << " ends with " << last;
    }
    const QImage page = pdfprobe::Render(file, 1, dir.File("page1"));
    ASSERT_FALSE(page.isNull());
    shots::Save(page, "report-export-page1.png");
}

TEST_F(CReportWndTest, ExportKeepsAReportTogetherWhenAsked) {
    Fill(1, 5);
    const struct {
        bool keep;
        int pages;
    } cases[] = {{false, 2}, {true, 2}};
    // The whole report needs 13 + 6 + 11.7 + 5 x 10.4 = 82.7 points and only 40 are left, so both
    // cases reach a second page and the last row is not on the first. What differs is the title:
    // it stays on the first page when splitting is allowed and moves along when the report is kept
    // together.
    for (const auto& c : cases) {
        const std::string file = dir.File(c.keep ? "kept.pdf" : "split.pdf");
        CPDFDocument doc;
        ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
        CPDFPageSize size;
        doc.GetPageSize(-1, size);
        double y = size.GetHeight() - size.GetBMargin() - 40;  // room for a few lines only
        report.ExportPDF(doc, y, c.keep);
        EXPECT_EQ(doc.GetPageCount(), c.pages);
        doc.Close();
        const std::string first = pdfprobe::Text(file, 1);
        EXPECT_EQ(first.find("Caption0.4") != std::string::npos, false);
        EXPECT_EQ(first.find("Report") != std::string::npos, !c.keep) << "keep " << c.keep;
    }
}

TEST_F(CReportWndTest, ExportOfAHugeReportEndsAndIsReadable) {
    const std::string file = dir.File("huge.pdf");
    report.SetTitle(CString(std::u16string(10000, u'T')));
    CReportWndItem item;
    const int g = report.AddGroup(u"Long");
    item.SetCaption(CString(std::u16string(10000, u'c')));
    std::u16string words;
    for (int i = 0; i < 1500; ++i) words += u"lorem ";
    item.SetText(CString(words));
    report.AddItemToGroup(g, item);
    CTextBox tabs;
    // The stop lies at 2000 points, far beyond the width of the page.
    tabs.AddTabStop(2000, TXT_ALIGN_LEFT);
    item.SetCaption(u"Tabs");
    item.SetText(u"a\tbeyond");
    item.SetTextProperties(&tabs);
    report.AddItemToGroup(g, item);
    CGraph empty;
    report.SetGroupGraph(g, &empty, 300, 100);
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    double y = 0;
    // The report is longer than a page, so keeping it together cannot succeed; the export still
    // has to end and write its text over several pages.
    report.ExportPDF(doc, y, true);
    const int pages = doc.GetPageCount();
    doc.Close();
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pdfprobe::PageCount(file), pages);
    // The same content is painted on the screen too, with the narrower width of the window.
    const QImage image = TestDriver().Grab(&parent);
    EXPECT_FALSE(image.isNull());
}

}  // namespace
