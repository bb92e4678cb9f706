// The smart calendar: month lengths and the Monday-first grid, the month arrows five years
// around today, paging that keeps a valid date, day clicks told to the owner, symbol types and
// the jumps to the nearest month holding a symbol, and the painted look.

#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <ctime>
#include <string>

#include "common/base/CommonLibrary.h"
#include "common/controls/CSmartCalendar.h"
#include "common/controls/CSmartList2Ctrl.h"
#include "common/resources/PictureCanvas.h"
#include "heron/resources/ProgramResources.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Resources.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

// Counts only a left-button press that arrives with no flags at exactly (0, 0). A press carrying
// other arguments is ignored, so a click passed on with its real coordinates would leave the count
// at zero.
class Owner : public CWnd {
public:
    int dayClicks = 0;
    void OnLButtonDown(UINT flags, CPoint point) override {
        if (flags == 0 && point == CPoint(0, 0)) ++dayClicks;
    }
};

// The time parts default to zero, so a date written with three numbers is midnight. This matters
// wherever the tests compare whole dates for equality.
CMyOleDateTime Date(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return CMyOleDateTime(y, m, d, h, mi, s);
}

// Gives each test a fresh calendar inside a visible owner window, with today pinned so that no
// result depends on the day the tests run. Tests normally call Show first, then read rectangles or
// click, then compare Selected().
class SmartCalendar : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 320, 240), nullptr, 0));
        ASSERT_TRUE(calendar.Create(CRect(0, 0, 300, 215), &owner, 6100));
        // The five-year limits and the framed day are both reckoned from this date: 14 June 2013.
        calendar.SetToday(Date(2013, 6, 14, 9, 30));
    }
    void TearDown() override {
        // The child window goes before its parent, the reverse of the order in SetUp.
        calendar.DestroyWindow();
        owner.DestroyWindow();
    }
    // Shows the month of `date` and paints it, as the owner's screen would.
    void Show(const CMyOleDateTime& date) {
        // The pump delivers the paint requested by Invalidate before the caller reads rectangles
        // or pixels of the new month.
        calendar.SetSelectedDate(date);
        calendar.Invalidate();
        platform::ui::PumpPending();
    }
    void Click(CPoint p) {
        driver.Click(&calendar, p);
        driver.Pump();
    }
    // Turns the calendar's out-parameter into a return value, so that a check can compare the date
    // directly.
    CMyOleDateTime Selected() const {
        CMyOleDateTime d;
        calendar.GetSelectedDate(d);
        return d;
    }
    platform::ui::TestDriver driver;
    Owner owner;
    CSmartCalendar calendar;
};

// February is tried in a leap year (2012) and in an ordinary one (2013). A date with invalid
// status has no month to look up and counts as 30 days.
TEST(SmartCalendarMonths, LengthsFollowTheMonthAndTheYear) {
    CMyOleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    const std::pair<CMyOleDateTime, int> cases[] = {
        {Date(2012, 2, 10), 29}, {Date(2013, 2, 10), 28}, {Date(2013, 1, 1), 31},
        {Date(2013, 4, 30), 30}, {Date(2013, 12, 5), 31}, {invalid, 30},
    };
    for (const auto& [date, days] : cases) EXPECT_EQ(CSmartCalendar::DaysInMonth(date), days) << date.Format(u"%Y-%m");
}

// The expected positions give the grid's pitch. Monday's column is centred at x = 30 and Sunday's
// at 270, six columns further, so a column is 40 pixels wide and Wednesday falls at 30 + 2 * 40 =
// 110. Rows are 20 pixels apart.
TEST_F(SmartCalendar, WeeksStartOnMonday) {
    // 1 July 2013 is a Monday, 1 September 2013 a Sunday, 1 February 2012 a Wednesday.
    const struct {
        CMyOleDateTime month;
        int firstColumnX, days;
    } cases[] = {{Date(2013, 7, 10), 30, 31}, {Date(2013, 9, 10), 270, 30}, {Date(2012, 2, 10), 110, 29}};
    for (const auto& c : cases) {
        Show(c.month);
        EXPECT_EQ(calendar.GetDayCount(), c.days);
        EXPECT_NEAR(calendar.GetDayRect(1).CenterPoint().x, c.firstColumnX, 1);
        EXPECT_EQ(calendar.GetDayRect(1).top, 59);
        // When day 1 is a Sunday it ends its row, so day 2 opens the next one at 59 + 20 = 79.
        // Otherwise both share the first row.
        EXPECT_EQ(calendar.GetDayRect(2).top, c.firstColumnX == 270 ? 79 : 59);
    }
}

// The range covers whole calendar years, not sixty months from June: with today in 2013 it runs
// from January 2008 to December 2018. At either end the arrow leading outside has an empty
// rectangle, while one month further in both arrows exist.
TEST_F(SmartCalendar, MonthArrowsStopFiveYearsAroundToday) {
    const struct {
        CMyOleDateTime month;
        bool previous, next;
    } cases[] = {
        {Date(2008, 1, 15), false, true},
        {Date(2008, 2, 15), true, true},
        {Date(2018, 12, 15), true, false},
        {Date(2018, 11, 15), true, true},
    };
    for (const auto& c : cases) {
        Show(c.month);
        EXPECT_EQ(!calendar.GetArrowRect(0).IsRectEmpty(), c.previous) << c.month.Format(u"%Y-%m");
        EXPECT_EQ(!calendar.GetArrowRect(1).IsRectEmpty(), c.next) << c.month.Format(u"%Y-%m");
    }
    // An arrow that is not shown must also not react, so the click goes to fixed coordinates; its
    // own empty rectangle could not supply them.
    Show(Date(2008, 1, 15));
    Click(CPoint(25, 25));  // the hidden arrow's place
    EXPECT_EQ(Selected(), Date(2008, 1, 15));
}

// A day the target month lacks becomes its last day instead of an invalid date.
TEST_F(SmartCalendar, MonthArrowsKeepAValidDate) {
    // The cases cover a shorter month with the time of day kept (10:05:07), a leap February
    // reached backwards, a 30-day month, and the change of year in both directions.
    const struct {
        CMyOleDateTime from;
        bool next;
        CMyOleDateTime to;
    } cases[] = {
        {Date(2013, 1, 31, 10, 5, 7), true, Date(2013, 2, 28, 10, 5, 7)},
        {Date(2012, 3, 31), false, Date(2012, 2, 29)},
        {Date(2013, 5, 31), true, Date(2013, 6, 30)},
        {Date(2013, 12, 31), true, Date(2014, 1, 31)},
        {Date(2013, 1, 15), false, Date(2012, 12, 15)},
    };
    for (const auto& c : cases) {
        Show(c.from);
        Click(calendar.GetArrowRect(c.next ? 1 : 0).CenterPoint());
        EXPECT_EQ(Selected().GetStatus(), COleDateTime::valid);
        EXPECT_EQ(Selected(), c.to) << c.from.Format(u"%Y-%m-%d");
    }
}

// Follows one click through its effects: the owner is told once, the day is selected at midnight,
// the hover is cleared and roll-over is switched off.
TEST_F(SmartCalendar, DayClickSelectsTheDayAndTellsTheOwner) {
    Show(Date(2013, 3, 9, 16, 45));
    // Days are reported as hovered only while roll-over is on, so without this call the first
    // hover check would get 0.
    calendar.ActivateRollOver(1);
    const CPoint day12 = calendar.GetDayRect(12).CenterPoint();
    driver.Move(&calendar, day12);
    EXPECT_EQ(calendar.GetHoveredDay(), 12);
    Click(day12);
    EXPECT_EQ(owner.dayClicks, 1);
    // The 16:45 of the date shown earlier is dropped: a day click yields the start of that day.
    EXPECT_EQ(Selected(), Date(2013, 3, 12, 0, 0, 0));
    EXPECT_EQ(calendar.GetHoveredDay(), 0);
    EXPECT_FALSE(calendar.IsRollOverOn());
    driver.Move(&calendar, day12);
    EXPECT_EQ(calendar.GetHoveredDay(), 0);  // roll-over stays off until asked again
}

// There is room for five symbol types, numbered 0 to 4, and for 999 symbol dates over all types. A
// refused date takes no place, whereas a type whose bitmap fails to load still uses up its number.
TEST_F(SmartCalendar, SymbolTypesAndDatesHaveTheirLimits) {
    EXPECT_EQ(calendar.AddSymbolPos(0, Date(2013, 3, 3)), -1);  // no type yet
    EXPECT_EQ(calendar.AddSymbolType(0, CSmartList2Ctrl::IDB_NAV_NEXT), 0);
    EXPECT_EQ(calendar.AddSymbolType(0, 1), -1);  // no such bitmap: counted all the same
    // Type 1 is the one whose bitmap did not load, yet its number is valid and dates can be
    // attached to it.
    EXPECT_EQ(calendar.AddSymbolPos(1, Date(2013, 3, 3)), 0);
    // These three take numbers 2, 3 and 4, which fills the table: 1 loaded + 1 failed + 3 = 5.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(calendar.AddSymbolType(0, CSmartList2Ctrl::IDB_NAV_LAST), 0);
    EXPECT_EQ(calendar.AddSymbolType(0, CSmartList2Ctrl::IDB_NAV_LAST), -1);  // a sixth
    EXPECT_EQ(calendar.AddSymbolPos(5, Date(2013, 3, 3)), -1);
    // One date is stored already, so 998 more make 999. ASSERT ends the test at the first refusal
    // instead of reporting it again on each pass.
    for (int i = 0; i < 998; ++i) ASSERT_EQ(calendar.AddSymbolPos(1, Date(2013, 3, 3)), 0);
    EXPECT_EQ(calendar.AddSymbolPos(1, Date(2013, 3, 4)), -1);  // 999 already
    // Clears the dates but keeps the types: the next call can still use type 1 without adding it
    // anew.
    calendar.CleanRemindersPos();
    EXPECT_EQ(calendar.AddSymbolPos(1, Date(2013, 3, 4)), 0);
    UINT before = 0, after = 0;
    calendar.GetMaxAllowedYears(before, after);
    EXPECT_EQ(before, 5u);
    EXPECT_EQ(after, 5u);
}

// The symbol arrows compare months, not days, and look at the dates of all types together. The
// dates are added out of order on purpose, since the nearest one must be found whatever the order.
TEST_F(SmartCalendar, SymbolArrowsJumpToTheNearestMonthWithASymbol) {
    calendar.AddSymbolType(0, CSmartList2Ctrl::IDB_NAV_NEXT);
    calendar.AddSymbolType(0, CSmartList2Ctrl::IDB_NAV_LAST);
    calendar.AddSymbolPos(0, Date(2013, 3, 3));
    calendar.AddSymbolPos(1, Date(2013, 5, 20));
    calendar.AddSymbolPos(1, Date(2013, 4, 28));  // the same month: neither earlier nor later
    calendar.AddSymbolPos(0, Date(2012, 11, 2));
    calendar.AddSymbolPos(0, Date(2014, 1, 9));
    const struct {
        int arrow;  // 2 previous, 3 next
        CMyOleDateTime to;
    } steps[] = {
        {3, Date(2013, 5, 20)}, {2, Date(2013, 4, 28)}, {2, Date(2013, 3, 3)},
        {2, Date(2012, 11, 2)}, {2, Date(2012, 11, 2)},  // none earlier
        {3, Date(2013, 3, 3)},
    };
    Show(Date(2013, 4, 10));
    for (const auto& s : steps) {
        Click(calendar.GetArrowRect(s.arrow).CenterPoint());
        EXPECT_EQ(Selected(), s.to) << s.arrow;
    }
    // Jumping changes the selected date, but only a click on a day is told to the owner.
    EXPECT_EQ(owner.dayClicks, 0);
}

// Two small symbol pictures, a red and a green dot on white, as a program's reminders would be.
class SymbolPictures {
public:
    static constexpr UINT kRed = 64001, kGreen = 64002;
    SymbolPictures() {
        using common::resources::PictureCanvas;
        const std::pair<UINT, common::resources::Rgba> dots[] = {{kRed, {220, 30, 30, 255}},
                                                                 {kGreen, {30, 160, 60, 255}}};
        for (const auto& [id, colour] : dots) {
            PictureCanvas c(8, 10, {255, 255, 255, 255});
            // The dot leaves the picture's corners white. White has all bits set, so combining it
            // with the panel by AND leaves the panel's colour unchanged there.
            c.FillCircle(4, 5, 3.5, colour);
            m_table.AddData(platform::ResourceType::Bitmap, id, c.ToPng());
        }
        // The chain is given the table's address, not its contents, so the table has to stay alive
        // while registered.
        platform::ResourceChain::Instance().Register(&m_table);
    }
    // A destructor's body runs before the members are destroyed, so the table leaves the chain
    // while it still exists.
    ~SymbolPictures() { platform::ResourceChain::Instance().Unregister(&m_table); }

private:
    platform::ResourceTable m_table{"symbols"};
};

TEST_F(SmartCalendar, TodayIsFramedOnTheBluePanel) {
    // Must come before the symbol types are added, because AddSymbolType looks up the bitmap at
    // once and fails for an unknown identifier.
    SymbolPictures pictures;
    calendar.AddSymbolType(0, SymbolPictures::kRed);
    calendar.AddSymbolType(0, SymbolPictures::kGreen);
    calendar.AddSymbolPos(0, Date(2013, 6, 3));
    calendar.AddSymbolPos(1, Date(2013, 6, 21));
    // Another day than today is selected, so the pixels read around the 14th show today's frame
    // and not the look of a selection.
    Show(Date(2013, 6, 20));
    const CRect today = calendar.GetDayRect(14);
    CClientDC reader(&calendar);
    EXPECT_EQ(reader.GetPixel(today.left - 2, today.top + 2), RGB(0, 0, 0));  // outline
    EXPECT_EQ(reader.GetPixel(today.left - 1, today.top + 1), RGB(255, 255, 255));
    EXPECT_EQ(reader.GetPixel(10, 45), RGB(100, 100, 255));  // panel
    EXPECT_EQ(reader.GetPixel(60, 20), RGB(30, 30, 200));    // month band
    // Channel by channel, the green dot over the panel gives 30 & 100 = 4, 160 & 100 = 32 and 60 &
    // 255 = 60, a colour that neither the dot nor the panel has alone.
    const CRect day21 = calendar.GetDayRect(21);
    // The symbol is combined with the panel by AND.
    EXPECT_EQ(reader.GetPixel(day21.right + 4, day21.CenterPoint().y), RGB(30 & 100, 160 & 100, 60 & 255));
    ASSERT_TRUE(shots::Save(calendar.GetQWidget()->grab().toImage(), "heron-smart-calendar.png"));
}

// In June 2013 both month arrows exist, and the symbol arrows show the hand even though no symbol
// was added. After each arrow the mouse goes to a day, which proves that the hand is also taken
// away again.
TEST_F(SmartCalendar, HandCursorOverTheArrows) {
    Show(Date(2013, 6, 20));
    const HCURSOR hand = platform::ui::LoadCursorResource(6157, GetGraphicsHINSTANCE());
    for (int arrow = 0; arrow < 4; ++arrow) {
        // The cursor is chosen before the move is handled: the hand shows from the next move.
        for (int i = 0; i < 2; ++i) driver.Move(&calendar, calendar.GetArrowRect(arrow).CenterPoint());
        EXPECT_EQ(platform::ui::LastCursor(), hand) << arrow;
        EXPECT_TRUE(calendar.GetQWidget()->testAttribute(Qt::WA_SetCursor)) << arrow;
        for (int i = 0; i < 2; ++i) driver.Move(&calendar, calendar.GetDayRect(10).CenterPoint());
        EXPECT_FALSE(calendar.GetQWidget()->testAttribute(Qt::WA_SetCursor)) << arrow;
    }
}

// Today is the user's local date, as every other date of the system.
TEST(SmartCalendarToday, IsTheLocalDate) {
    platform::ui::EnsureApplication();
    // The text is copied because setenv may invalidate what getenv returned. Afterwards the
    // pointer serves only to tell whether TZ was set at all.
    const char* savedZone = std::getenv("TZ");
    const std::string saved = savedZone ? savedZone : "";
    // POSIX counts the offset westwards, hence the minus sign for a zone to the east. The zone
    // must be in force before the calendar is created, since that is when it takes its date.
    setenv("TZ", "UTC-13", 1);  // thirteen hours east of UTC
    tzset();
    Owner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP, CRect(0, 0, 320, 240), nullptr, 0));
    CSmartCalendar calendar;
    ASSERT_TRUE(calendar.Create(CRect(0, 0, 300, 215), &owner, 6100));
    CMyOleDateTime today;
    calendar.GetSelectedDate(today);
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The tm structure counts years from 1900 and months from 0.
    const CMyOleDateTime utcNow(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    // The difference is in days, so times 24 gives hours. The tolerance of 0.01 hour is 36
    // seconds, enough for the time passing between the calendar's creation and the clock reading
    // here.
    EXPECT_NEAR(static_cast<double>(today - utcNow) * 24.0, 13.0, 0.01);
    calendar.DestroyWindow();
    owner.DestroyWindow();
    // A variable that was not set is removed again, since an empty TZ is not the same as none.
    if (savedZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
