// The night calendar: night rules of a session, the row layout, the selection driven through
// window messages as a user makes it, and what the screen and a PDF page show.

#include <QColor>
#include <cstdlib>

#include "common/graphs/CNightCalendar.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "tests/common/graphs/GraphTestSupport.h"
#include "tests/common/reports/ReportFixture.h"
#include "tests/support/TestDriver.h"

namespace {

// The month comes last so that most calls can leave it at June: At(25, 0, 0, 5) is midnight on 25
// May.
CMyOleDateTime At(int day, int hour = 0, int minute = 0, int month = 6) {
    return CMyOleDateTime(2026, month, day, hour, minute, 0);
}

// Opens the layout steps and projections to the tests and turns a night and an hour into a point
// to click. LayOut must come first, as the points are taken from the projections it computes.
class ProbeCalendar : public CNightCalendar {
public:
    using CGraph::ProjectX;
    using CNightCalendar::CNightCalendar;
    using CNightCalendar::ProjectY;
    // The scroll bar has no window until the calendar creates one, so a null handle means none has
    // been needed yet.
    bool HasScrollBar() { return m_vScroll.GetSafeHwnd() != nullptr; }
    // Follows the order of ProbeGraph::LayOut: the rectangle first, then the axis ranges, then the
    // projections that depend on both.
    void LayOut(const CDoubleRect& rect) {
        m_drawRect = rect;
        ComputeAxisRanges();
        ComputeProjections();
    }
    int PageCount() { return GetPageCount(); }
    // A point inside the label cell of a night (ratio 1: points are pixels).
    CPoint LabelPoint(const CMyOleDateTime& night) {
        // Three points below the row's top edge is well inside a row of 10.4 points.
        return CPoint(static_cast<int>(m_drawRect.left) + 10, static_cast<int>(ProjectY(night)) + 3);
    }
    // Hours count from the midnight inside the night and are negative before it: hour 1.0 of the
    // night of 7 June is 01:00 on 8 June.
    CPoint BarPoint(const CMyOleDateTime& night, double hour) {
        return CPoint(static_cast<int>(ProjectX(hour)), static_cast<int>(ProjectY(night)) + 3);
    }
    // Places the header cell by hand, so that a press on it can be tested after LayOut, without
    // drawing anything.
    void SetHeaderCell(const CRect& r) { m_headerCell = r; }
    // The colour lookup as a drawing into that document makes it.
    void PrintInto(CPDFDocument* document) {
        // The three fields belong together: the output mode, the document and the interface taken
        // from that document. The document must outlive each lookup made afterwards.
        m_outputMode = GRAPH_OUTPUT_PDF;
        m_pdfDocument = document;
        m_pdf = document->GetPDFAPI();
    }
};

// Plays the owner of the calendar and records what it is told. It listens for control id 9, so a
// calendar whose notices matter must be created with that id.
class Parent : public CWnd {
public:
    Parent() {
        MapNotify(graphs::NM_NC_BUTTON_UP, 9, &Parent::OnUp);
        MapNotify(graphs::NM_NC_DBLCLK, 9, &Parent::OnDbl);
        MapNotify(graphs::NM_NC_SELCHANGE, 9, &Parent::OnSel);
    }
    // Adds one entry to each list, so codes[i] and values[i] describe the same notice. A notice
    // without a session is recorded as -1, a value that no session in these tests has.
    void Hear(NMHDR* h) {
        auto* nm = reinterpret_cast<NMNIGHTCALENDAR*>(h);
        codes.push_back(static_cast<int>(h->code));
        values.push_back(nm->item ? nm->item->GetValue() : -1);
    }
    void OnUp(NMHDR* h, LRESULT*) { Hear(h); }
    void OnDbl(NMHDR* h, LRESULT*) { Hear(h); }
    void OnSel(NMHDR* h, LRESULT*) { Hear(h); }
    std::vector<int> codes;
    std::vector<double> values;
};

// Reduces the selection to days of the month for short comparisons. The month is lost, so this is
// only clear for nights within one month.
std::vector<int> Days(const CNightCalendar& c) {
    std::vector<CMyOleDateTime> sel;
    c.GetSelectedItems(sel);
    std::vector<int> out;
    for (const auto& d : sel) out.push_back(d.GetDay());
    return out;
}

// Noon is where one night ends and the next begins. From 12:00 on, hours are counted back from the
// coming midnight, so 23:30 is -0.5 and 12:00 is -12, while 11:59 is still 11.98 in the night
// before.
TEST(NightCalendarItem, RelativeHoursNightDateAndDuration) {
    const struct {
        int hour, minute;
        double relative;
    } hours[] = {{0, 15, 0.25}, {11, 59, 11 + 59 / 60.0}, {12, 0, -12}, {23, 30, -0.5}};
    for (const auto& c : hours) {
        CNightCalendarItem item(At(12, c.hour, c.minute), At(13), 1);
        EXPECT_DOUBLE_EQ(item.GetRelativeStartHour(), c.relative) << c.hour << ":" << c.minute;
    }
    CMyOleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    // An invalid time gives a number outside -12 to 12, so it cannot be taken for an hour of the
    // night.
    EXPECT_DOUBLE_EQ(CNightCalendarItem(bad, bad, 0).GetRelativeEndHour(), -(25 + 1 / 60.0));

    const struct {
        int hour, minute, day;
    } nights[] = {{13, 0, 12}, {12, 30, 12}, {12, 0, 12}, {11, 59, 11}, {9, 30, 11}, {0, 0, 11}};
    for (const auto& c : nights) {
        // The night is named after the day on which it starts, at midnight of that day: 12:00 on
        // the 12th belongs to the 12th, 11:59 to the 11th.
        const CMyOleDateTime n = CNightCalendarItem(At(12, c.hour, c.minute), At(13), 0).GetNightDate();
        EXPECT_EQ(n, At(c.day)) << c.hour << ":" << c.minute;
    }

    // 22:00 plus 7.75 hours is 05:45 the next day. The second span is 7 hours and 59.94 minutes:
    // it must read 05:59, not be rounded up to 06:00.
    const struct {
        double hours;
        int hour, minute;
    } spans[] = {{7.75, 5, 45}, {7.999, 5, 59}};
    for (const auto& c : spans) {
        const CMyOleDateTime end = CNightCalendarItem(At(12, 22), c.hours, 0).GetEndDateTime();
        EXPECT_EQ(end.GetDay(), 13);
        EXPECT_EQ(end.GetHour(), c.hour);
        EXPECT_EQ(end.GetMinute(), c.minute) << c.hours;
    }
}

// A height of 166 leaves 104 points for rows, and 104 / 10.4 = 10. Thirty nights then take 3
// pages, and 11 take 2, the second nearly empty. With only 10 points left no row fits, yet the
// page count stays at 1.
TEST(NightCalendar, LayoutRowsPagesAndFoldedRows) {
    platform::ui::EnsureApplication();
    // Height 60 + 2 + rows x 1.3 x 8 points.
    const struct {
        double height;
        int nights, rows, pages;
    } cases[] = {{62 + 104, 30, 10, 3}, {62 + 104, 10, 10, 1}, {62 + 104, 11, 10, 2}, {62 + 10, 5, 0, 1}};
    for (const auto& c : cases) {
        ProbeCalendar g(At(1), At(c.nights));
        // One session is enough to get a layout; a calendar without data is not laid out.
        g.AddItem(CNightCalendarItem(At(1, 22), 8.0, 1));
        g.LayOut(CDoubleRect(0, 0, 400, c.height));
        EXPECT_EQ(g.GetVisibleRows(), c.rows) << c.height << " " << c.nights;
        EXPECT_EQ(g.PageCount(), c.pages) << c.height << " " << c.nights;
        if (c.rows > 0) {
            // The first night starts directly below the 60 points of header, and each following
            // one lies 1.3 x 8 = 10.4 points further down.
            EXPECT_NEAR(g.ProjectY(At(1)), 60, 1e-9);
            EXPECT_NEAR(g.ProjectY(At(2)) - g.ProjectY(At(1)), 10.4, 1e-9);
        }
    }
}

// The range runs from the first to the last selected night and ignores gaps: nights 10 and 12 give
// one range that also spans the 11th. The flag decides whether it ends with the last night, at
// 11:59:59 on the 13th, or at that night's start, noon on the 12th.
TEST(NightCalendar, RangeOfSelectionAndProgramSelection) {
    ProbeCalendar g(At(1), At(20));
    CMyOleDateTime first = At(1), last = At(1);
    EXPECT_EQ(g.GetRangeOfSelection(first, last, true), 0);
    g.SelectItems(std::vector<CMyOleDateTime>{At(10), At(12)}, 0);
    ASSERT_EQ(g.GetRangeOfSelection(first, last, true), 1);
    EXPECT_EQ(first, CMyOleDateTime(2026, 6, 10, 12, 0, 0));
    // Dates count days as a double, so this end is compared with a tolerance of 1e-8 days, under a
    // millisecond.
    EXPECT_NEAR(double(last), double(CMyOleDateTime(2026, 6, 13, 11, 59, 59)), 1e-8);
    ASSERT_EQ(g.GetRangeOfSelection(first, last, false), 1);
    EXPECT_EQ(first, CMyOleDateTime(2026, 6, 10, 12, 0, 0));
    EXPECT_EQ(last, CMyOleDateTime(2026, 6, 12, 12, 0, 0));

    // Without items the range selection does nothing; with one it clamps to the Y range.
    g.SelectItems(At(25, 0, 0, 5), At(3), 0);
    EXPECT_EQ(Days(g), (std::vector<int>{10, 12}));
    g.AddItem(CNightCalendarItem(At(1, 22), 8.0, 1));
    g.SelectItems(At(25, 0, 0, 5), At(3, 18), 0);
    // 25 May is drawn up to the first night, 1 June, and 18:00 on 3 June belongs to the night of
    // the 3rd.
    EXPECT_EQ(Days(g), (std::vector<int>{1, 2, 3}));
    // 28 July lies outside the calendar's nights, yet it counts as selected: the overload taking a
    // list does not clamp as the one taking a range does.
    g.SelectItems(std::vector<CMyOleDateTime>{At(28, 0, 0, 7)}, 1);
    EXPECT_EQ(g.GetSelectedCount(), 1) << "an array is taken as it is";
    g.SelectAllItems();
    EXPECT_EQ(g.GetSelectedCount(), 20);
    EXPECT_EQ(g.IsAllSelected(), 1);
    // The time passed is 13:00, which is in the night of the 5th, so the entry is found by its
    // night and not by an equal time.
    EXPECT_EQ(g.RemoveItemFromSelection(At(5, 13)), 1);
    EXPECT_EQ(g.IsAllSelected(), 0);
    EXPECT_EQ(g.FindItemInSelection(At(5)), -1);
}

// A calendar inside a parent that records its notices. It is laid out but never painted, so the
// tests can compute where to click without a picture.
class NightCalendarWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureApplication();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"top", WS_POPUP, CRect(0, 0, 500, 400), nullptr, 0));
        ASSERT_TRUE(g.Create(CRect(0, 0, 400, 300), &parent, 9));
        // The two sessions differ in value, 4 and 6, so a notice shows by its value which of them
        // was hit.
        g.AddItem(CNightCalendarItem(At(5, 22), 8.0, 4));
        g.AddItem(CNightCalendarItem(At(7, 23), 6.0, 6));
        g.LayOut(CDoubleRect(0, 0, 400, 300));
    }
    // SendMessage returns after the press has been handled, so the parent's lists are already up
    // to date on the next line.
    void Press(const CPoint& p, WPARAM keys = 0) {
        g.SendMessage(WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
    // Declared before the calendar, and therefore destroyed after it: the child window goes first.
    Parent parent;
    ProbeCalendar g{At(1), At(20)};
};

// Each case starts from nights 10 and 12. Shift fills the span between the clicked night and the
// selection: 8 gives 8 to 12, and 15 gives 10 to 15. Control toggles one night, and a plain click
// replaces the selection. Shift on night 10 changes nothing and so sends no notice.
TEST_F(NightCalendarWindow, ClicksInTheLabelColumnSelectNights) {
    g.SelectItems(std::vector<CMyOleDateTime>{At(10), At(12)}, 0);
    const struct {
        int day;
        WPARAM keys;
        std::vector<int> selection;
        size_t notices;
    } cases[] = {
        {8, MK_SHIFT, {8, 9, 10, 11, 12}, 1}, {15, MK_SHIFT, {10, 11, 12, 13, 14, 15}, 1},
        {10, MK_SHIFT, {10, 12}, 0},          {12, MK_CONTROL, {10}, 1},
        {14, MK_CONTROL, {10, 12, 14}, 1},    {14, 0, {14}, 1},
    };
    for (const auto& c : cases) {
        g.SelectItems(std::vector<CMyOleDateTime>{At(10), At(12)}, 0);
        // Cleared after the selection is reset, so only notices caused by the press are counted.
        parent.codes.clear();
        Press(g.LabelPoint(At(c.day)), c.keys);
        EXPECT_EQ(Days(g), c.selection) << c.day << " keys " << c.keys;
        EXPECT_EQ(parent.codes.size(), c.notices) << c.day << " keys " << c.keys;
        for (int code : parent.codes) EXPECT_EQ(code, 103);
    }
    // Below the last night, or on the plot: nothing changes and nothing is sent.
    parent.codes.clear();
    // The last night is the 20th. The row a 22nd would have starts at 60 + 21 x 10.4 = 278.4
    // points, so the click is still inside the window but on no night.
    Press(g.LabelPoint(At(22)));
    Press(g.BarPoint(At(5), 0));
    EXPECT_EQ(Days(g), (std::vector<int>{14}));
    EXPECT_TRUE(parent.codes.empty());

    // A press in the header cell selects the calendar's 20 nights. The second press finds them
    // selected already and sends nothing.
    g.SetHeaderCell(CRect(15, 40, 100, 59));
    Press(CPoint(20, 50));
    EXPECT_EQ(g.GetSelectedCount(), 20);
    EXPECT_EQ(parent.codes.size(), 1u);
    Press(CPoint(20, 50));
    EXPECT_EQ(parent.codes.size(), 1u) << "the same selection again says nothing";
}

// A release is reported even where there is no session, then without an item, which the parent
// records as -1. The double click carries the same session as the release before it.
TEST_F(NightCalendarWindow, ReleaseAndDoubleClickTellTheSessionUnderThePoint) {
    const CPoint onSecond = g.BarPoint(At(7), 1.0);  // 8 June 01:00, in the 23:00 session
    g.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onSecond.x, onSecond.y));
    g.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onSecond.x, onSecond.y));
    const CPoint empty = g.BarPoint(At(9), 1.0);
    g.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(empty.x, empty.y));
    EXPECT_EQ(parent.codes, (std::vector<int>{101, 102, 101}));
    EXPECT_EQ(parent.values, (std::vector<double>{6, 6, -1}));
}

class NightCalendarDraw : public ReportFixture {
protected:
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
};

// The session has the lowest value of the palette, so its bar is expected in exactly the colour
// that the lookup returns for 0.
TEST_F(NightCalendarDraw, ScreenShowsBarsInTheValueColour) {
    Canvas canvas(500, 400);
    ProbeCalendar g(At(1), At(10));
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 0, 10);
    g.SetXAxisRange(u"", 0, 10, 1);
    CColor low;
    g.GetColorFromValue(0, low);
    g.AddItem(CNightCalendarItem(At(3, 22), 8.0, 0));
    g.Draw(&canvas.dc, CRect(0, 0, 500, 400));
    // Counting starts at row 80, below the legend strip, since the strip contains the same colours
    // and would hide a missing bar.
    EXPECT_GT(canvas.Count(low.GetCOLORREF(), CRect(0, 80, 500, 400)), 200) << "one night's bar";
    CColor high;
    g.GetColorFromValue(10, high);
    EXPECT_GT(canvas.Count(high.GetCOLORREF(), CRect(0, 30, 500, 80)), 50) << "the legend strip's last colour";

    Canvas blank(500, 400);
    ProbeCalendar empty(At(1), At(10));
    empty.Draw(&blank.dc, CRect(0, 0, 500, 400));
    // A rectangle without area is tried as well, on top of the calendar having no sessions.
    empty.Draw(&blank.dc, CRect(0, 0, 0, 0));
    EXPECT_EQ(empty.GetVisibleRows(), 0) << "no data: no layout";
}

// The row cut at the bottom, its label and the line closing it stay inside the graph's rectangle
// when the graph is drawn on a part of a larger context.
TEST_F(NightCalendarDraw, TheCutLastRowStaysInsideTheDrawingRectangle) {
    // The canvas is 300 pixels high but the graph is given only 223, so anything drawn past its
    // bottom lands on the bitmap and can be counted, not lost at the bitmap's edge.
    Canvas canvas(667, 300);
    ProbeCalendar g(At(1), At(30));
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 0, 10);
    g.SetXAxisRange(u"", 0, 10, 1);
    g.AddItem(CNightCalendarItem(At(2, 22), 8.0, 3));
    g.Draw(&canvas.dc, CRect(0, 0, 667, 223));  // 167 points: 10 whole rows and a cut one
    // 223 pixels are 167.25 points. Less 62 that leaves 105.25, so 10 whole rows and a sliver of
    // an eleventh. Without that cut row the check below would prove nothing.
    ASSERT_EQ(g.GetVisibleRows(), 10);
    const CRect below(0, 225, 667, 300);
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255), below), below.Width() * below.Height());
}

// Printing narrows the calendar's nights to the selected ones, here the 3rd and 4th of thirty, and
// must put the range back afterwards for the screen.
TEST_F(NightCalendarDraw, PdfPagesHoldTheSelectedNightsOnly) {
    const std::string file = dir.File("nights.pdf");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    ProbeCalendar g(At(1), At(30));
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 0, 10);
    g.SetXAxisRange(u"", 0, 10, 1);
    for (int d = 1; d <= 30; ++d) g.AddItem(CNightCalendarItem(At(d, 22), 8.0, d % 10));
    g.SelectItems(At(3), At(4), 0);
    g.ExportPDF(&doc, CDoubleRect(50, 100, 550, 700));
    // The document is closed before the probe opens the file, because the text is read from the
    // finished file on disk.
    doc.Close();
    const std::string text = pdfprobe::Text(file, 1);
    EXPECT_NE(text.find("Date"), std::string::npos) << text;
    for (const char* legend : {"<", "5", "10", ">"}) EXPECT_NE(text.find(legend), std::string::npos) << legend;
    EXPECT_NE(text.find(At(3).FormatDate().ToUtf8()), std::string::npos) << text;
    EXPECT_EQ(text.find(At(5).FormatDate().ToUtf8()), std::string::npos) << "only the selection";
    EXPECT_EQ(g.GetYFrom(), At(1)) << "the screen's range comes back after printing";
    EXPECT_EQ(g.GetYTo(), At(30));

    ProbeCalendar bw;
    bw.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 0, 9);
    // A palette from 0 to 9 has an odd span, which becomes 10. The second call has to return the
    // same number, not raise it again.
    EXPECT_EQ(bw.LoadBWPalette(), 10) << "an odd span is raised to even";
    EXPECT_EQ(bw.LoadBWPalette(), 10) << "built once";
}

// Ten rows a page put nights 1 to 10, 11 to 20 and 21 to 30 on the three pages. The 25th is
// therefore the fifth row of page 3, four rows or 41.6 points below the 21st.
TEST_F(NightCalendarDraw, ThirtyNightsOfTenRowsFillThreePages) {
    const std::string file = dir.File("month.pdf");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    ProbeCalendar g(At(1), At(30));
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 0, 10);
    g.SetXAxisRange(u"", 0, 10, 1);
    for (int d = 1; d <= 30; ++d) g.AddItem(CNightCalendarItem(At(d, 22), 8.0, d % 10));
    g.SelectAllItems();
    // 60 points above the rows, 2 below, 10 rows of 1.3 x 8 points.
    g.ExportPDF(&doc, CDoubleRect(50, 100, 550, 100 + 62 + 104 + 1));
    doc.Close();
    const std::string night25 = At(25).FormatDate().ToUtf8(), night21 = At(21).FormatDate().ToUtf8();
    EXPECT_EQ(pdfprobe::Text(file, 2).find(night25), std::string::npos);
    // Zero stands for a night that was not found on the page, which the assertion on y21 turns
    // into a clear failure.
    double y25 = 0, y21 = 0;
    for (const auto& w : pdfprobe::Words(file, 3)) {
        if (w.text == night25) y25 = w.yMin;
        if (w.text == night21) y21 = w.yMin;
    }
    ASSERT_GT(y21, 0) << "the 21st night opens the third page";
    EXPECT_NEAR(y25 - y21, 4 * 10.4, 0.5) << "the 25th night is its fifth row";
}

// A last page whose rows are all used still gets the line under its last night.
TEST_F(NightCalendarDraw, AFullLastPageIsClosedUnderItsLastRow) {
    const std::string file = dir.File("full.pdf");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    ProbeCalendar g(At(1), At(30));
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 0, 10);
    g.SetXAxisRange(u"", 0, 10, 1);
    for (int d = 1; d <= 30; ++d) g.AddItem(CNightCalendarItem(At(d, 22), 8.0, d % 10));
    g.SelectItems(At(11), At(20), 0);
    // 10 rows of 10.5 points from 160 down to 265.
    g.ExportPDF(&doc, CDoubleRect(50, 100, 550, 267));
    doc.Close();
    // The ten nights exactly use up the page. A second page would mean that the rows did not fit,
    // and then the lines checked below would not be where they are expected.
    ASSERT_EQ(pdfprobe::PageCount(file), 1);
    const std::string prefix = dir.File("full");
    // At 288 dots an inch a point of 1/72 inch is 4 pixels. With -singlefile the picture is named
    // after the prefix alone, without a page number.
    ASSERT_EQ(pdfprobe::Run("pdftoppm", {"-png", "-r", "288", "-singlefile", pdfprobe::Q(file), pdfprobe::Q(prefix)})
                  .exitCode,
              0);
    const QImage page(pdfprobe::Q(prefix + ".png"));
    // Four pixels a point; x in the white column of hour -11.
    auto darkest = [&](int top, int bottom) {
        // Returns the darkest red value in one pixel column over a few rows. The three pixels of
        // slack on each side of the expected place allow for rounding and the thickness of the
        // line.
        int least = 255;
        for (int y = top; y < bottom; ++y) least = std::min(least, QColor(page.pixel(790, y)).red());
        return least;
    };
    // The first row begins at 100 + 60 = 160 points. A thin line may come out as light grey, so
    // anything below 250 counts as a line.
    EXPECT_LT(darkest(4 * 160 - 3, 4 * 160 + 3), 250) << "the first row's line";
    EXPECT_LT(darkest(4 * 265 - 3, 4 * 265 + 3), 250) << "the closing line";
}

// The scroll position is the index of the night at the top, so night 12 is brought up with
// position 11 and night 3 with position 2. Until a draw has created the bar there is nothing to
// move, and the position stays 0.
TEST_F(NightCalendarDraw, PaintMakesTheScrollBarThatEnsureVisibleMoves) {
    platform::ui::EnsureApplication();
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"top", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0));
    ProbeCalendar g(At(1), At(30));
    ASSERT_TRUE(g.Create(CRect(0, 0, 500, 167), &parent, 9));
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 0, 10);
    g.SetXAxisRange(u"", 0, 10, 1);
    g.AddItem(CNightCalendarItem(At(2, 22), 8.0, 3));
    g.EnsureVisible(At(20));
    EXPECT_EQ(g.GetVScrollPosition(), 0) << "no bar before the first paint";
    // 223 pixels at 96 dpi: 167 points, 10 rows.
    Canvas canvas(667, 223);
    g.Draw(&canvas.dc, CRect(0, 0, 667, 223));
    ASSERT_EQ(g.GetVisibleRows(), 10);
    // Nights 1 to 10 are whole and the 11th is cut. A request for the 11th must not scroll, while
    // the 12th is out of sight and moves the view.
    g.EnsureVisible(At(11));
    EXPECT_EQ(g.GetVScrollPosition(), 0) << "the row cut at the bottom counts as shown";
    g.EnsureVisible(At(12, 23));
    EXPECT_EQ(g.GetVScrollPosition(), 11);
    g.EnsureVisible(At(3));
    EXPECT_EQ(g.GetVScrollPosition(), 2);

    // Printing two nights (one page) leaves the window where it was scrolled.
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(dir.File("scrolled.pdf"))), 1);
    // The selection fits on one page, so the export pages through different rows than the window
    // shows; the position of 2 from the last scroll must survive that.
    g.SelectItems(At(20), At(21), 0);
    g.ExportPDF(&doc, CDoubleRect(50, 100, 550, 700));
    doc.Close();
    EXPECT_EQ(g.GetVScrollPosition(), 2);
}

TEST_F(NightCalendarDraw, BlackAndWhiteGreysStopAtTheEndsOfTheirRamp) {
    // The options are global. They are changed just for the creation of the document and then put
    // back, so other tests do not see them, and the document must remember the setting by itself.
    const CPDFOptions saved = GetPDFOptions();
    GetPDFOptions().NC_BW = 1;
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(dir.File("ramp.pdf"))), 1);
    GetPDFOptions() = saved;
    ProbeCalendar g;
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 0, 10);
    // The calendar picks greys only while it prints into such a document, so it is put into that
    // state without an actual export.
    g.PrintInto(&doc);
    ASSERT_EQ(g.LoadBWPalette(), 10);
    const COLORREF lightest = RGB(245, 245, 245);
    CColor darkest;
    g.GetColorFromValue(-1, darkest);
    // The result tells where the value lies: 0 inside the palette's range, 1 below it, 2 above it.
    // Both outer cases take the darkest grey, although -1 is next to the lightest end.
    const struct {
        double value;
        int result;
        bool dark;  // the darkest grey, else the lightest
    } cases[] = {
        {-1, 1, true},
        {11, 2, true},
        {0, 0, false},
        // The top of an even span rounds to one past the ramp: the darkest, not the lightest.
        {10, 0, true},
        {9.6, 0, true},
    };
    for (const auto& c : cases) {
        CColor color;
        EXPECT_EQ(g.GetColorFromValue(c.value, color), c.result) << c.value;
        EXPECT_EQ(color.GetCOLORREF(), c.dark ? darkest.GetCOLORREF() : lightest) << c.value;
    }
    CColor nine;
    g.GetColorFromValue(9, nine);
    EXPECT_EQ(nine.GetCOLORREF(), darkest.GetCOLORREF()) << "the last grey of the ramp";
    // The comparisons above only show that the colours equal each other. This one makes sure that
    // the shared grey really is dark.
    EXPECT_LT(GetRValue(darkest.GetCOLORREF()), 40);
    doc.Close();
}

// A palette wider than the strip's range: the end cells are still the hatched "<" and ">".
TEST_F(NightCalendarDraw, LegendEndCellsAreHatchedByTheirPlace) {
    Canvas canvas(500, 400);  // 375 x 300 points
    ProbeCalendar g(At(1), At(10));
    // The palette reaches from 0 to 20, so 3 and 11, the values of the two end cells, have
    // ordinary colours of their own. Hatching decided by "outside the palette" would miss both
    // cells; it has to follow from their place in the strip.
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 0, 20);
    g.SetXAxisRange(u"", 4, 10, 1);
    g.AddItem(CNightCalendarItem(At(3, 22), 8.0, 0));
    g.Draw(&canvas.dc, CRect(0, 0, 500, 400));
    // Eight cells of 1.25 x 7.2 points from 187.5 - 4 x 9, 30 points from the top.
    auto cell = [](int k) {
        // Converts points to pixels at 4 / 3 and keeps 2 pixels off each side. Cell 1 runs from
        // 160.5 to 169.5 points, which gives columns 216 to 223. Cell k holds the value 3 + k.
        const double left = 151.5 + 9 * k;
        return CRect(static_cast<int>(left * 4 / 3) + 2, 42, static_cast<int>((left + 9) * 4 / 3) - 2, 50);
    };
    auto colourOf = [&](double v) {
        CColor c;
        g.GetColorFromValue(v, c);
        return c.GetCOLORREF();
    };
    const CRect below = cell(0), above = cell(8), four = cell(1);
    EXPECT_GT(canvas.Count(RGB(255, 255, 255), below), 20) << "\"<\" is hatched over the page";
    EXPECT_GT(canvas.Count(colourOf(3), below), 5) << "in the colour of its value";
    EXPECT_GT(canvas.Count(RGB(255, 255, 255), above), 20) << "\">\" is hatched over the page";
    EXPECT_GT(canvas.Count(colourOf(11), above), 5);
    // A value cell has no gaps: each pixel of the inner area must have the colour, unlike the
    // hatched cells, where white shows through.
    EXPECT_EQ(canvas.Count(colourOf(4), four), four.Width() * four.Height()) << "a value cell is filled";
}

// The legend 4 ... 20 on screen: its values are too wide for cells of 1.25 font sizes, so every
// other one is left out rather than made smaller; those drawn are of one size and stand apart.
TEST_F(NightCalendarDraw, LegendValuesKeepOneSizeAndStandApart) {
    Canvas canvas(500, 400);
    ProbeCalendar g(At(1), At(10));
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 4, 20);
    g.SetXAxisRange(u"", 4, 20, 1);
    g.AddItem(CNightCalendarItem(At(3, 22), 8.0, 0));
    g.Draw(&canvas.dc, CRect(0, 0, 500, 400));
    const QImage image = canvas.Image();
    // The labels' band: from 30 - 7.2 - 2 points to the cells' top at 30 points.
    const int top = 27, bottom = 40;
    // The limits start out reversed, so the first column of ink replaces them through min and max.
    struct Run {
        int left, right, top = 1 << 20, bottom = -1;
    };
    std::vector<Run> runs;
    // Reads the band column by column. `low` stays -1 in a column without ink, and a gap of two
    // such columns ends a label, so the digits of "10" are kept together if less than that
    // separates them.
    for (int x = 2; x < image.width() - 2; ++x) {  // inside the frame
        int high = 1 << 20, low = -1;
        for (int y = top; y < bottom; ++y)
            if (qGray(image.pixel(x, y)) < 200) {
                high = std::min(high, y);
                low = std::max(low, y);
            }
        if (low < 0) continue;
        if (runs.empty() || x - runs.back().right > 2) runs.push_back({x, x});
        Run& r = runs.back();
        r.right = x;
        r.top = std::min(r.top, high);
        r.bottom = std::max(r.bottom, low);
    }
    // "<", 4, 6, ... 20, ">".
    ASSERT_EQ(runs.size(), 11u);
    // Run 0 is "<" and the last one ">", whose heights differ from those of digits, so both are
    // left out. Run 1, the 4, is the measure for the others.
    for (std::size_t i = 2; i + 1 < runs.size(); ++i) {
        EXPECT_EQ(runs[i].bottom - runs[i].top, runs[1].bottom - runs[1].top) << "label " << i << " has the size of 4";
        // The difference between the edges counts one more than the blank columns, so 4 means at
        // least three blank columns between neighbours.
        EXPECT_GE(runs[i].left - runs[i - 1].right, 4) << "label " << i;
    }
}

TEST_F(NightCalendarDraw, PdfLegendAndNightLabelsFitTheirBoxes) {
    const std::string file = dir.File("labels.pdf");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    ProbeCalendar g(At(1), At(4));
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 4, 10);
    // A span that is no whole number of steps: the strip stops before a ">" cell.
    g.SetXAxisRange(u"", 4, 10, 1.5, u"%.1f");
    for (int d = 1; d <= 4; ++d) g.AddItem(CNightCalendarItem(At(d, 22), 8.0, 5));
    g.SelectAllItems();
    g.ExportPDF(&doc, CDoubleRect(50, 100, 550, 400));
    g.ExportPDF(nullptr);
    // The second calendar goes on a page of its own, so its words can be read separately from
    // those of the first.
    doc.AddPages(1);
    doc.GotoPage(doc.GetPageCount());
    // A label column 38 points wide: the labels are made smaller rather than cut.
    ProbeCalendar narrow(At(1), At(4));
    narrow.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 4, 10);
    narrow.SetXAxisRange(u"", 4, 10, 1);
    for (int d = 1; d <= 4; ++d) narrow.AddItem(CNightCalendarItem(At(d, 22), 8.0, 5));
    narrow.SelectAllItems();
    // The rectangle is 200 points wide instead of 500, which is what squeezes the label column.
    narrow.ExportPDF(&doc, CDoubleRect(50, 100, 250, 400));
    doc.Close();

    const auto words = pdfprobe::Words(file, 1);
    auto has = [](const std::vector<pdfprobe::Word>& ws, const std::string& t) {
        for (const auto& w : ws)
            if (w.text == t) return true;
        return false;
    };
    EXPECT_TRUE(has(words, "<"));
    // The cells count from one below the axis, 4 - 1 = 3, in steps of 1.5: 3, 4.5, 6, 7.5, 9,
    // 10.5. The next would be 12 and the ">" cell belongs to 11, which is never hit, so 10.5 is
    // the last label.
    EXPECT_TRUE(has(words, "10.5"));
    EXPECT_FALSE(has(words, ">")) << "no cell for X max + 1";
    // The date follows the weekday at the tab stop, 30 points into the label box.
    for (int d = 1; d <= 4; ++d) {
        const pdfprobe::Word date = pdfprobe::FindWord(words, At(d).Format(u"%m/%d/%Y").ToUtf8());
        // The label box begins 12 points inside the rectangle's left edge at 50, and the tab stop
        // adds 30: the date must start at 92, whatever the width of the weekday before it.
        EXPECT_NEAR(date.xMin, 50 + 12 + 30, 1.0) << d;
    }
    const auto small = pdfprobe::Words(file, 2);
    // A date that was cut would no longer match as a whole word, so finding it shows that the text
    // was shrunk and not clipped.
    for (int d = 1; d <= 4; ++d)
        EXPECT_TRUE(has(small, At(d).Format(u"%m/%d/%Y").ToUtf8())) << "night " << d << " keeps its date";
}

// Six weeks of sessions in a window: the legend strip, the hour and night labels, two selected
// nights, a settings change and the scroll bar.
TEST_F(NightCalendarDraw, NightCalendarPicture) {
    platform::ui::TestDriver driver;
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 420), nullptr, 0));
    ProbeCalendar g(At(1), At(12, 0, 0, 7));
    ASSERT_TRUE(g.Create(CRect(0, 0, 800, 420), &parent, 9));
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_YELLOW, CS_RGB), CColor(BC_RED, CS_RGB), 4, 20);
    g.SetXAxisRange(u"cmH2O", 4, 20, 1);
    // 42 nights run from 1 June to 12 July. The start, length and value vary with d, so the
    // picture holds lengths of 6 to 7.5 hours and values from 2 to 22, some of them beyond both
    // ends of the palette from 4 to 20.
    for (int d = 1; d <= 42; ++d) {
        const CMyOleDateTime night = At(1) + COleDateTimeSpan(d - 1, 0, 0, 0);
        g.AddItem(CNightCalendarItem(night + COleDateTimeSpan(0, 22 + d % 2, 10 * (d % 3), 0), 7.5 - (d % 4) * 0.5,
                                     2 + d % 21));
        // Every fifth night gets a second session at 09:00 the next morning. That is before noon,
        // so it is drawn in the same row as the first one.
        if (d % 5 == 0) g.AddItem(CNightCalendarItem(night + COleDateTimeSpan(1, 9, 0, 0), 1.5, 12));
    }
    g.AddSettingChange(At(4, 15));
    g.SelectItems(std::vector<CMyOleDateTime>{At(3), At(6)}, 0);
    const QImage picture = driver.Grab(&g);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString::fromStdString(ScreenshotPath("night-calendar.png"))));
    auto count = [&](QColor colour, const CRect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (picture.pixelColor(x, y) == colour) ++n;
        return n;
    };
    auto row = [&](const CMyOleDateTime& night) {
        // The label cell of a night in window pixels, converted from points by the calendar's own
        // ratios. It ends 21 pixels left of hour -12 and keeps off the lines above and below the
        // row.
        return CRect(0, g.RATIO_Y(g.ProjectY(night)) + 2, g.RATIO_X(g.ProjectX(-12.0)) - 21,
                     g.RATIO_Y(g.ProjectY(night + COleDateTimeSpan(1, 0, 0, 0))) - 1);
    };
    EXPECT_GT(count(QColor(221, 230, 232), row(At(3))), 100) << "a selected night's label cell";
    // Night 4 lies between the selected nights 3 and 6, so this also shows that the gap in the
    // selection is not marked.
    EXPECT_EQ(count(QColor(221, 230, 232), row(At(4))), 0);
    EXPECT_TRUE(g.HasScrollBar()) << "six weeks need more than one position";
}

TEST_F(NightCalendarDraw, BlackAndWhiteDocumentsPrintGreysOnly) {
    const CPDFOptions saved = GetPDFOptions();
    GetPDFOptions().NC_BW = 1;
    const std::string file = dir.File("bw.pdf");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    GetPDFOptions() = saved;
    ProbeCalendar g(At(1), At(5));
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_RED, CS_RGB), 0, 10);
    g.SetXAxisRange(u"", 0, 10, 1);
    // Values 2 to 10 spread the bars over the palette, which in colour would run from green to
    // red, so a bar that missed the greys would be noticed.
    for (int d = 1; d <= 5; ++d) g.AddItem(CNightCalendarItem(At(d, 21), 10.0, d * 2));
    g.SelectAllItems();
    g.ExportPDF(&doc, CDoubleRect(50, 100, 550, 400));
    doc.Close();
    const QImage page = pdfprobe::Render(file, 1, dir.File("bw"));
    ASSERT_FALSE(page.isNull());
    int coloured = 0, dark = 0;
    for (int y = 100; y < 400; ++y)
        for (int x = 50; x < 550; ++x) {
            const QColor c = page.pixelColor(x, y);
            // A pixel is coloured when its channels lie more than 12 apart. That tolerance,
            // together with the fewer than 20 pixels allowed below, leaves room for rendering
            // noise but not for a coloured bar.
            if (std::abs(c.red() - c.green()) > 12 || std::abs(c.green() - c.blue()) > 12) ++coloured;
            if (c.lightness() < 128) ++dark;
        }
    EXPECT_LT(coloured, 20) << "no colour on a black-and-white page";
    // A blank page would have no colour either, so the dark pixels prove that the bars were
    // printed.
    EXPECT_GT(dark, 500) << "the bars are dark greys";
}

}  // namespace
