// Three months of day grids: where the months and days are laid out, the red mark of the
// programmed date, selecting by click, paging between the limits, and the month and day names.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "plover/drawings/Calendar.h"
#include "tests/plover/drawings/DrawingShots.h"
#include "tests/support/TestDriver.h"

namespace {

using drawing_test::Canvas;

// Paints a three-month calendar on a blank canvas and checks it through its cell rectangles, the
// pixels painted and the dates it reports. The drawing tests call Show first, then read the
// rectangles and derive click points from them. Cells are numbered straight through the three
// months, so cell 31 is the first day of the second month when the first has 31 days. Two dates
// are kept apart throughout: the window date, always the first of the month shown at the top, and
// the programmed date, which carries the red mark.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Midnight of the given day, the form in which the expected dates are compared.
CMyOleDateTime Day(int y, int m, int d) {
    return CMyOleDateTime(y, m, d, 0, 0, 0);
}

class CalendarDrawing : public ::testing::Test {
protected:
    CalendarDrawing() { heron::RegisterStringTable(); }

    // Extents of a text in the calendar's font.
    CSize Extent(const Calendar& c, const CString& text) {
        CClientDC dc(&canvas);
        CFont font;
        font.CreateFontIndirect(&c.GetFont());
        // The old font goes back before returning: the local font is destroyed before the device
        // context, and a font must not be deleted while still selected.
        CFont* old = dc.SelectObject(&font);
        const CSize s = dc.GetTextExtent(text);
        dc.SelectObject(old);
        return s;
    }
    void Show(Calendar& c) {
        CClientDC dc(&canvas);
        c.Display(&dc);
    }
    int UsedCells(const Calendar& c) {
        int n = 0;
        // A used cell is one with a non-empty rectangle; cells past the last day of the third
        // month stay empty.
        for (int i = 0; i < Calendar::kCellCount; ++i) n += !c.GetCell(i).rect.IsRectEmpty();
        return n;
    }

    static constexpr CRect kFrame{10, 10, 260, 310};
    // Declared before the canvas, so it exists before the window is created and is still there
    // while the canvas pumps messages in its destructor.
    platform::ui::TestDriver driver;
    Canvas canvas{270, 320};
};

TEST_F(CalendarDrawing, LaysOutThreeMonthsOfDayCells) {
    // March 2025 begins on a Saturday and, with 31 days, needs six rows.
    Calendar c(kFrame, Day(2025, 3, 15));
    Show(c);
    drawing_test::SavePicture(canvas.Picture(), "calendar");
    // The expected geometry is measured, not hard-coded: the month column is as wide as this text
    // plus 10 pixels, and each day cell is as large as WW in the calendar's font.
    const CSize m = Extent(c, u"Septembre ");
    const CSize w = Extent(c, u"WW");
    const int g = kFrame.left + m.cx + 10;
    for (int i = 0; i < 3; ++i) {
        // The frame is 300 pixels high, which gives each month a band of 100.
        const int t = kFrame.top + 100 * i;
        // Rectangles 0 to 2 are the day grids, seven columns by six rows, starting one text line
        // below the top of the band. Rectangles 3 to 5 lie to their left and are two text lines
        // high.
        EXPECT_EQ(c.GetRect(i), CRect(g, t + w.cy, g + 7 * w.cx, t + 7 * w.cy)) << i;
        EXPECT_EQ(c.GetRect(3 + i), CRect(kFrame.left, t, g, t + 2 * m.cy)) << i;
    }
    // Column 0 is Sunday. March 1 falls in column 6, so March 31 sits at 6 + 30 = 36 places from
    // the start: row 5, column 1. April 1 is cell 31 and May 1 is cell 31 + 30 = 61.
    const struct {
        int cell;
        CMyOleDateTime date;
        int column, row, band;
    } cases[] = {
        {0, Day(2025, 3, 1), 6, 0, 0},    // Saturday
        {1, Day(2025, 3, 2), 0, 1, 0},    // Sunday starts a row
        {30, Day(2025, 3, 31), 1, 5, 0},  // Monday of the sixth row
        {31, Day(2025, 4, 1), 2, 0, 1},   // Tuesday
        {61, Day(2025, 5, 1), 4, 0, 2},   // Thursday
        {91, Day(2025, 5, 31), 6, 4, 2},
    };
    for (const auto& k : cases) {
        const CalendarCell& cell = c.GetCell(k.cell);
        EXPECT_EQ(cell.date, k.date) << k.cell;
        const int x = g + k.column * w.cx;
        const int y = kFrame.top + 100 * k.band + w.cy + k.row * w.cy;
        EXPECT_EQ(cell.rect, CRect(x, y, x + w.cx, y + w.cy)) << k.cell;
        // PtInRect includes the left and top edges but not the right and bottom ones, so the top
        // left corner is the point to test.
        EXPECT_TRUE(CRect(c.GetRect(k.band)).PtInRect(cell.rect.TopLeft())) << k.cell;
    }
    // 31 + 30 + 31 days, in cells 0 to 91.
    EXPECT_EQ(UsedCells(c), 92);
    EXPECT_TRUE(c.GetCell(92).rect.IsRectEmpty());
}

TEST_F(CalendarDrawing, ThreeMonthsNeverNeedMoreThanTheCells) {
    for (int year = 2023; year <= 2028; ++year)
        for (int month = 1; month <= 12; ++month) {
            Calendar c(kFrame, Day(year, month, 1));
            Show(c);
            const int used = UsedCells(c);
            // Three consecutive months have at most 92 days, as in March to May, and at least 89:
            // 28 + 31 + 30 from February of a common year. The years tried include the leap years
            // 2024 and 2028.
            EXPECT_LE(used, 92) << year << "-" << month;
            EXPECT_GE(used, 89) << year << "-" << month;
            for (int i = 0; i < used; ++i) {
                const CalendarCell& cell = c.GetCell(i);
                // The first 28 cells belong to the first month whatever its length. Beyond them
                // the month distance gives the band, with 12 added for the turn of the year:
                // January in a calendar starting in November gives (1 - 11 + 12) % 12 = 2.
                const int band = i < 28                          ? 0
                                 : cell.date.GetMonth() == month ? 0
                                                                 : (cell.date.GetMonth() - month + 12) % 12;
                EXPECT_TRUE(CRect(c.GetRect(band)).PtInRect(cell.rect.TopLeft()))
                    << year << "-" << month << " cell " << i;
            }
        }
}

TEST_F(CalendarDrawing, MarksTheProgrammedDayAndMovesTheMarkOnAClick) {
    Calendar c(kFrame, Day(2025, 3, 15));
    Show(c);
    const auto marked = [&] {
        std::vector<int> cells;
        for (int i = 0; i < Calendar::kCellCount; ++i)
            if (c.GetCell(i).selected) cells.push_back(i);
        return cells;
    };
    // Cells count from 0, so March 15 is cell 14.
    EXPECT_EQ(marked(), std::vector<int>{14});
    CRect cell = c.GetCell(14).rect;
    EXPECT_EQ(canvas.Pixel(cell.left + 1, cell.top + 1), kRed);
    EXPECT_EQ(canvas.Pixel(cell.right - 2, cell.bottom - 2), kRed);
    EXPECT_EQ(canvas.Pixel(cell.left, cell.top), kWhite) << "shrunk by a pixel";
    // Counts the pixels inside the cell that satisfy a test, leaving out the one-pixel border that
    // the mark does not cover.
    const auto count = [&](const CRect& r, auto&& is) {
        int n = 0;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 1; ++x) n += is(canvas.Pixel(x, y)) ? 1 : 0;
        return n;
    };
    // Thresholds instead of exact colours, since smoothed text has shades in between. Pure red
    // passes neither test, so on a marked cell only the digits count as light.
    const auto light = [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200; };
    const auto dark = [](COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; };
    EXPECT_GT(count(cell, light), 10) << "the chosen day's number stays readable, white over the red";

    // Outside every cell: nothing changes.
    for (const CPoint p :
         {CPoint(kFrame.left + 2, kFrame.top + 2), CPoint(c.GetRect(0).right + 3, c.GetRect(0).top + 3),
          CPoint(c.GetCell(0).rect.left - 1, c.GetCell(0).rect.top)}) {
        // The last of the three points lies inside the grid rectangle, in the blank place before
        // Saturday March 1, so a hit on the grid alone must not select anything.
        c.ButtonDown(p);
        EXPECT_EQ(c.GetDateProg(), Day(2025, 3, 15)) << p.x << "," << p.y;
    }
    // April starts at cell 31, so April 10 is cell 40.
    const CRect april10 = c.GetCell(31 + 9).rect;
    // The click changes only the programmed date; the picture keeps the old mark until InvertRects
    // is called.
    c.ButtonDown(april10.CenterPoint());
    EXPECT_EQ(c.GetDateProg(), Day(2025, 4, 10));
    EXPECT_EQ(canvas.Pixel(april10.left + 1, april10.top + 1), kWhite) << "the caller repaints";
    {
        CClientDC dc(&canvas);
        // Moves the mark both ways in one call: the old cell is restored with its number and the
        // new one is filled.
        c.InvertRects(&dc);
    }
    EXPECT_EQ(marked(), std::vector<int>{40});
    EXPECT_EQ(canvas.Pixel(april10.left + 1, april10.top + 1), kRed);
    EXPECT_EQ(canvas.Pixel(cell.left + 1, cell.top + 1), kWhite) << "the old mark takes the colour around it";
    EXPECT_GT(count(cell, dark), 10) << "and its number back";
    EXPECT_GT(count(april10, light), 10);
}

// Paging moves the window date by a month and sets it to the first. A limit may be reached but not
// passed: September 2036 goes up to October 1, the limit itself, and the next step up only beeps.
// January 20, 1996 cannot go down, because its window already stands at January 1.
TEST_F(CalendarDrawing, PagesMonthsBetweenTheLimits) {
    const struct {
        CMyOleDateTime from;
        bool up;
        CMyOleDateTime to;
        bool beep;
    } cases[] = {
        {Day(2036, 9, 14), true, Day(2036, 10, 1), false},  // the first day equals the upper limit
        {Day(2036, 10, 1), true, Day(2036, 10, 1), true},  {Day(1996, 1, 20), false, Day(1996, 1, 1), true},
        {Day(1996, 2, 1), false, Day(1996, 1, 1), false},  {Day(2024, 12, 31), true, Day(2025, 1, 1), false},
        {Day(2025, 1, 1), false, Day(2024, 12, 1), false},
    };
    for (const auto& k : cases) {
        Calendar c(kFrame, k.from);
        Show(c);
        // Handles the paints still waiting, so that the update rectangle read below comes from the
        // paging alone.
        platform::ui::PumpPending();
        // The driver's list grows over all the rows, so only the beeps after this point belong to
        // the row.
        const std::size_t beepsBefore = driver.Beeps().size();
        if (k.up)
            c.UpDate(&canvas);
        else
            c.DownDate(&canvas);
        EXPECT_EQ(c.GetDateWindow(), k.to) << k.from.GetYear() << "-" << k.from.GetMonth();
        const std::vector<UINT> beeps(driver.Beeps().begin() + static_cast<std::ptrdiff_t>(beepsBefore),
                                      driver.Beeps().end());
        EXPECT_EQ(beeps, k.beep ? std::vector<UINT>{0xFFFFFFFF} : std::vector<UINT>{});
        EXPECT_EQ(c.GetDateProg(), k.from) << "paging keeps the selection";
        CRect update;
        // A refused step invalidates nothing; an accepted one invalidates exactly the union of the
        // calendar's rectangles and leaves the painting to the window.
        EXPECT_EQ(canvas.GetUpdateRect(&update), !k.beep);
        if (!k.beep) {
            CRect all;
            for (int i = 0; i < Calendar::kRectCount; ++i) all.UnionRect(all, c.GetRect(i));
            EXPECT_EQ(update, all);
        }
        platform::ui::PumpPending();
    }
}

TEST(Calendar, MonthAndDayNames) {
    heron::RegisterStringTable();
    const char16_t* months[] = {u"xxxxx", u"January", u"February",  u"March",   u"April",    u"May",      u"June",
                                u"July",  u"August",  u"September", u"October", u"November", u"December", u"xxxxx"};
    // Months count from 1, so 0 and 13 are the nearest values out of range and give the
    // placeholder text instead of failing.
    for (int m = 0; m <= 13; ++m) EXPECT_EQ(Calendar::MonthItoA(m), months[m]) << m;
    EXPECT_EQ(Calendar::MonthItoA(-1), u"xxxxx");
    const char16_t* days[] = {u"xx", u"Su", u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa", u"xx"};
    // Days count from 1 for Sunday to 7 for Saturday.
    for (int d = 0; d <= 8; ++d) EXPECT_EQ(Calendar::DateItoA(d), days[d]) << d;
}

TEST(Calendar, ConstructionCopiesAndLimits) {
    const Calendar today;
    // Despite its name this yields the current date and time, from which year, month and day are
    // taken.
    const CMyOleDateTime now = CMyOleDateTime::GetTickCount();
    EXPECT_EQ(today.GetDateWindow(), Day(now.GetYear(), now.GetMonth(), 1));
    EXPECT_EQ(today.GetDateProg().GetDay(), now.GetDay());
    EXPECT_EQ(today.GetLimMinDate(), Day(1996, 1, 1));
    EXPECT_EQ(today.GetLimMaxDate(), Day(2036, 10, 1));
    const LOGFONT& f = today.GetFont();
    EXPECT_EQ(f.lfHeight, 14);
    EXPECT_EQ(CString(f.lfFaceName), u"Arial");
    EXPECT_EQ(f.lfOutPrecision, 4);
    EXPECT_EQ(f.lfClipPrecision, 0);
    EXPECT_EQ(f.lfQuality, 2);
    EXPECT_EQ(f.lfPitchAndFamily, 34);
    EXPECT_EQ(f.lfWeight, 0);

    Calendar source(CRect(1, 2, 3, 4), CMyOleDateTime(2030, 6, 17, 13, 45, 0));
    // The time of day and the day are dropped for the window: June 17, 13:45 becomes June 1 at
    // midnight.
    EXPECT_EQ(source.GetDateWindow(), Day(2030, 6, 1));
    source.SetLimMinDate(Day(2000, 1, 1));
    source.SetLimMaxDate(Day(2031, 1, 1));
    const Calendar copy(source);
    EXPECT_EQ(copy.GetDateProg(), source.GetDateProg());
    EXPECT_EQ(copy.GetFrameDate(), CRect(1, 2, 3, 4));
    EXPECT_EQ(copy.GetLimMinDate(), Day(2000, 1, 1));
    EXPECT_EQ(copy.GetLimMaxDate(), Day(2031, 1, 1));
    // Copying and assigning differ: the copy constructor takes the limits along, while assignment
    // takes the dates and the frame and leaves the limits of the target as they were.
    Calendar assigned;
    assigned = source;
    EXPECT_EQ(assigned.GetDateWindow(), Day(2030, 6, 1));
    EXPECT_EQ(assigned.GetFrameDate(), CRect(1, 2, 3, 4));
    EXPECT_EQ(assigned.GetLimMinDate(), Day(1996, 1, 1)) << "assignment keeps the target's limits";
    EXPECT_EQ(assigned.GetLimMaxDate(), Day(2036, 10, 1));

    Calendar window;
    window.SetDateWindow(CMyOleDateTime(2027, 2, 28, 23, 59, 59));
    EXPECT_EQ(window.GetDateWindow(), Day(2027, 2, 1));
}

}  // namespace
