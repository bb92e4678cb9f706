// The smart list and its letter strip: cell order, sorting, paging and the page text, the
// messages a click, a double click, keyboard stepping and the icons send to the owner, and the
// painted look.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

#include "common/base/CommonLibrary.h"
#include "common/controls/CSmartList2Ctrl.h"
#include "common/controls/CSmartList2SortCtrl.h"
#include "heron/resources/ProgramResources.h"
#include "platform/ui/Application.h"
#include "platform/ui/CToolTipCtrl.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Resources.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

// Comes back as the first parameter of every message the tests expect, so one owner could tell
// several lists apart.
constexpr int kListId = 77;

// The defaulted comparison lets a test compare the whole list of received messages at once, which
// checks their number and order as well as their values.
struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
};

// The list's owner: records every message of the list and the strip.
class Owner : public CWnd {
public:
    // One handler is registered for each message, and each captures its own copy of m, because the
    // loop variable is gone by the time a message arrives. A message outside this list is not
    // recorded.
    Owner() {
        for (UINT m : {UM_LIST_SEL_CHANGED, UM_LIST_SORT_CLICKED, UM_LIST_ITEM_CLICKED, UM_LIST_DBLCLK, UM_LIST_CLICK})
            AddMessage(m, [this, m](WPARAM w, LPARAM l) {
                received.push_back({m, w, l});
                return LRESULT(0);
            });
    }
    std::vector<Message> received;
};

// Builds a row of plain text cells. With no cells given, the row has an identifier but nothing to
// sort by, which one of the sorting cases relies on.
CSmartList2Row TextRow(const CString& id, std::initializer_list<const char16_t*> cells) {
    CSmartList2Row row(0, id);
    for (const char16_t* text : cells) row.AddCell(CSmartList2Cell(text));
    return row;
}

// Reads the rows in their current order until GetRow refuses an index, so an empty list gives an
// empty vector. Tests compare the result to see how sorting moved the rows.
std::vector<std::string> RowIds(const CSmartList2Ctrl& list) {
    std::vector<std::string> ids;
    UINT count = 0;
    list.GetRowNumber(count);
    CSmartList2Row row;
    for (UINT i = 0; list.GetRow(i, row) == 0; ++i) ids.push_back(row.RowID().ToUtf8());
    return ids;
}

// Only the owner is created in SetUp. The list starts without a window, and each test calls Make
// with the page height and the number of rows it needs.
class SmartList : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
    }
    void TearDown() override {
        // A test may end before Make has created the window, so the handle is checked first.
        if (list.GetSafeHwnd()) list.DestroyWindow();
        owner.DestroyWindow();
    }
    // Columns "Name" 200, "Town" 150, "Age" 60 (the last sorted by the owner with `ageSortId`).
    void Make(UINT lines, int rows, int ageSortId = 0) {
        // Columns and rows are filled in before the window exists, then InitPage sets up the first
        // page and the pump lets it paint.
        const std::pair<const char16_t*, UINT> columns[] = {{u"Name", 200}, {u"Town", 150}, {u"Age", 60}};
        for (UINT j = 0; j < 3; ++j) {
            CSmartList2ColumnAttrib a;
            a.SetTitle(columns[j].first);
            a.SetWidth(columns[j].second);
            // With sort identifier 0 the list sorts the column itself; any other value leaves the
            // sorting to the owner.
            a.SetSortID(j == 2 ? ageSortId : 0);
            list.SetAttrib(j, a);
        }
        for (int i = 1; i <= rows; ++i) {
            // Rows are named r1, r2 and so on, while indices and lines count from 0, so r17 is
            // index 16. Odd rows are from Lyon and even ones from Nantes, which mixes the towns
            // until they are sorted.
            CSmartList2Row row(static_cast<UINT>(i), CString::Formatted(u"r%d", i));
            row.AddCell(CSmartList2Cell(CString::Formatted(u"Patient %02d", i)));
            row.AddCell(CSmartList2Cell(i % 2 ? u"Lyon" : u"Nantes"));
            // The age is stored both as the text shown and as a number for sorting.
            row.AddCell(CSmartList2Cell(CString::Formatted(u"%d", 20 + i), 20 + i));
            list.AddRow(row);
        }
        ASSERT_TRUE(list.Create(3, lines, kListId, u"patients", CRect(10, 10, 600, 500), &owner, 5001));
        list.InitPage();
        platform::ui::PumpPending();
        // Drops whatever was sent during creation, so a test sees only the messages its own
        // actions cause.
        owner.received.clear();
    }
    void Click(CPoint p) { driver.Click(&list, p); }
    void ClickLine(int line) { Click(list.GetLineRect(line).CenterPoint()); }
    void ClickButton(int button) { Click(list.GetButtonRect(button).CenterPoint()); }
    // Returns an empty string when nothing is selected.
    CString Selected() const {
        CString id;
        list.GetSelectedRowID(id);
        return id;
    }

    platform::ui::TestDriver driver;
    Owner owner;
    CSmartList2Ctrl list;
};

// The left cell's type decides what is compared. Texts compare by UTF-16 code unit, so "a" (0x61)
// comes after "B" (0x42). An invalid date or span on either side is never greater. In the last
// case the left cell is text, so "9" beats "10" by its first character although the right cell
// also holds the number 10.
TEST(SmartListCell, OrderFollowsTheLeftCellsType) {
    const CMyOleDateTime early(2013, 3, 1, 8, 0, 0), late(2013, 3, 2, 8, 0, 0);
    CMyOleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    CMyOleDateTimeSpan badSpan;
    badSpan.SetStatus(COleDateTimeSpan::invalid);
    struct Case {
        const char* what;
        CSmartList2Cell left, right;
        bool greater;
    };
    const Case cases[] = {
        {"lower case after upper case", CSmartList2Cell(u"a"), CSmartList2Cell(u"B"), true},
        {"upper case before lower case", CSmartList2Cell(u"B"), CSmartList2Cell(u"a"), false},
        {"longer text after its prefix", CSmartList2Cell(u"ab"), CSmartList2Cell(u"a"), true},
        {"prefix not greater", CSmartList2Cell(u"a"), CSmartList2Cell(u"ab"), false},
        {"equal texts", CSmartList2Cell(u"same"), CSmartList2Cell(u"same"), false},
        {"units above 0x7FFF are large", CSmartList2Cell(u"\u00e9"), CSmartList2Cell(u"z"), true},
        {"later date", CSmartList2Cell(u"", late), CSmartList2Cell(u"", early), true},
        {"earlier date", CSmartList2Cell(u"", early), CSmartList2Cell(u"", late), false},
        {"invalid left date", CSmartList2Cell(u"", invalid), CSmartList2Cell(u"", early), false},
        {"invalid right date", CSmartList2Cell(u"", late), CSmartList2Cell(u"", invalid), false},
        {"longer span", CSmartList2Cell(u"", CMyOleDateTimeSpan(2.0)), CSmartList2Cell(u"", CMyOleDateTimeSpan(1.0)),
         true},
        {"invalid span", CSmartList2Cell(u"", badSpan), CSmartList2Cell(u"", CMyOleDateTimeSpan(1.0)), false},
        {"signed numbers", CSmartList2Cell(u"", 2), CSmartList2Cell(u"", -5), true},
        {"negative number", CSmartList2Cell(u"", -5), CSmartList2Cell(u"", 2), false},
        {"a text cell compares texts", CSmartList2Cell(u"9"), CSmartList2Cell(u"10", 10), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.left > c.right, c.greater) << c.what;
}

// A getter returns 0 for a cell of its own type and -1 for another. The output is written even
// when the answer is -1, so callers must go by the return value and not by whether the variable
// changed.
TEST(SmartListCell, KeysAnswerOnlyForTheirOwnType) {
    const CSmartList2Cell number(u"42", 42);
    int value = 0;
    CMyOleDateTime date;
    CMyOleDateTimeSpan span;
    EXPECT_EQ(number.GetCellInt(value), 0);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(number.GetCellDate(date), -1);
    EXPECT_EQ(number.GetCellDuration(span), -1);
    // The variable still holds 42 from the check before, so the 0 that follows proves this call
    // wrote to it.
    EXPECT_EQ(CSmartList2Cell(u"x").GetCellInt(value), -1);
    EXPECT_EQ(value, 0);  // the stored key of a text cell is still given
    CSmartList2Row row(3, u"id");
    CSmartList2Cell out;
    // The row has no cells yet, so index 0 is out of range and gives -1. The same index works once
    // a cell has been added.
    EXPECT_EQ(row.GetCell(0, out), -1);
    row.AddCell(number);
    EXPECT_EQ(row.GetCell(0, out), 0);
    CString text;
    out.GetCellStr(text);
    EXPECT_EQ(text, u"42");
}

// Sorting swaps only where a row's cell is greater than its neighbour's. A pair that cannot be
// compared counts as ordered, so an invalid date or a missing cell acts as a barrier: feb, bad,
// jan stays as it is, although January is earlier than February.
TEST(SmartListSorting, ListSortsItsOwnColumnsAscending) {
    const CMyOleDateTime d1(2013, 1, 1, 0, 0, 0), d2(2013, 2, 1, 0, 0, 0);
    CMyOleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    struct Case {
        const char* what;
        std::vector<CSmartList2Row> rows;
        std::vector<std::string> expected;
    };
    // Dated and numbered cells get an empty text, so the order can only come from the date or the
    // number.
    auto dated = [](const char16_t* id, const CMyOleDateTime& d) {
        CSmartList2Row row(0, id);
        row.AddCell(CSmartList2Cell(u"", d));
        return row;
    };
    auto numbered = [](const char16_t* id, int v) {
        CSmartList2Row row(0, id);
        row.AddCell(CSmartList2Cell(u"", v));
        return row;
    };
    const std::vector<Case> cases = {
        {"code-unit order",
         {TextRow(u"b", {u"b"}), TextRow(u"B", {u"B"}), TextRow(u"ab", {u"ab"}), TextRow(u"a", {u"a"})},
         {"B", "a", "ab", "b"}},
        {"signed numbers", {numbered(u"p", 3), numbered(u"n", -4), numbered(u"z", 0)}, {"n", "z", "p"}},
        {"dates", {dated(u"feb", d2), dated(u"jan", d1)}, {"jan", "feb"}},
        {"an invalid date between two counts as ordered",
         {dated(u"feb", d2), dated(u"bad", bad), dated(u"jan", d1)},
         {"feb", "bad", "jan"}},
        {"a row without the cell counts as ordered",
         {TextRow(u"z", {u"z"}), TextRow(u"none", {}), TextRow(u"a", {u"a"})},
         {"z", "none", "a"}},
    };
    for (const Case& c : cases) {
        // The list has no window here: rows can be added and sorted before Create. A new list for
        // each case keeps the cases apart.
        CSmartList2Ctrl list;
        for (const CSmartList2Row& row : c.rows) list.AddRow(row);
        list.SortColumn(0);
        EXPECT_EQ(RowIds(list), c.expected) << c.what;
        EXPECT_EQ(list.GetSortedColumn(), 0) << c.what;
    }
}

// Every list of five dates drawn from two valid ones and an invalid one ends sorted wherever two
// valid neighbours meet: the scan always comes to an end.
TEST(SmartListSorting, EveryMixOfValidAndInvalidDatesEnds) {
    // The index into this array doubles as the row's identifier: "0" is the earlier date, "1" the
    // later and "2" the invalid one. Comparing two identifiers below "2" therefore compares their
    // dates.
    CMyOleDateTime values[3] = {CMyOleDateTime(2013, 1, 1, 0, 0, 0), CMyOleDateTime(2013, 6, 1, 0, 0, 0), {}};
    values[2].SetStatus(COleDateTime::invalid);
    // Five places with three choices each give 3^5 = 243 lists, and each code stands for one of
    // them.
    for (int code = 0; code < 243; ++code) {
        CSmartList2Ctrl list;
        // The base-3 digits of the code pick the dates, lowest digit first. Code 5 is 2 + 1 * 3,
        // so its rows are 2, 1, 0, 0, 0: an invalid date, the later one, then three times the
        // earlier one.
        for (int i = 0, c = code; i < 5; ++i, c /= 3) {
            CSmartList2Row row(0, CString::Formatted(u"%d", c % 3));
            row.AddCell(CSmartList2Cell(u"", values[c % 3]));
            list.AddRow(row);
        }
        list.SortColumn(0);
        const std::vector<std::string> ids = RowIds(list);
        // Sorting must neither lose nor repeat a row. Stopping here also keeps the neighbour check
        // from running on a list of the wrong size.
        ASSERT_EQ(ids.size(), 5u);
        // Pairs with an invalid date are skipped, as no order is promised across them. Two valid
        // neighbours out of order would mean that the sort stopped too early.
        for (size_t i = 0; i + 1 < ids.size(); ++i)
            if (ids[i] != "2" && ids[i + 1] != "2") {
                EXPECT_LE(ids[i], ids[i + 1]) << "case " << code;
            }
    }
}

// The row at the index goes behind all the others, and the rest move up without changing their
// order. Index 3 equals the number of rows, so it is out of range and gives -1.
TEST(SmartListSorting, SortRowMovesOneRowToTheEnd) {
    CSmartList2Ctrl list;
    for (const char16_t* id : {u"a", u"b", u"c"}) list.AddRow(TextRow(id, {id}));
    EXPECT_EQ(list.SortRow(0), 0);
    EXPECT_EQ(RowIds(list), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(list.SortRow(3), -1);
}

// The style follows from how many %d stand before the %s: none gives 1, one gives 2, two gives 3
// and three gives 4. With two numbers before the name and none behind it the style is 4 as well. A
// format without a name, or with too few numbers, gives -1.
TEST(SmartListFormat, StyleTellsWhereTheNameGoes) {
    const std::pair<const char16_t*, int> cases[] = {
        {u"Displaying %s %d-%d of %d", 1},
        {u"%d %s %d %d", 2},
        {u"%d-%d %s %d", 3},
        {u"%d-%d of %d: %s", 4},
        {u"%d-%d %s", 4},
        {u"%s %d", -1},
        {u"%d-%d of %d", -1},
        {u"", -1},
    };
    for (const auto& [format, style] : cases)
        EXPECT_EQ(CSmartList2Ctrl::GetFormatStyle(format), style) << CString(format).ToUtf8();
}

TEST_F(SmartList, PagesShowTheirRowsAndTheirNumbers) {
    // 40 rows on pages of 22 lines make two pages, one with 22 rows and one with 40 - 22 = 18.
    Make(22, 40);
    EXPECT_EQ(list.GetVisibleLines(), 22);
    EXPECT_EQ(list.GetPageText(), u"Displaying patients 1-22 of 40");
    struct Step {
        int button;  // 0 first, 1 previous, 2 next, 3 last
        int page, visible;
        const char16_t* text;
    };
    // Each step starts from the page the step before left. Pages count from 0 but the text counts
    // rows from 1, so page 1 begins at row 23. The repeated steps show that a button pressed at
    // either end changes nothing.
    const Step steps[] = {
        {2, 1, 18, u"Displaying patients 23-40 of 40"},
        {2, 1, 18, u"Displaying patients 23-40 of 40"},  // no page after the last
        {1, 0, 22, u"Displaying patients 1-22 of 40"},
        {1, 0, 22, u"Displaying patients 1-22 of 40"},  // none before the first
        {3, 1, 18, u"Displaying patients 23-40 of 40"},
        {0, 0, 22, u"Displaying patients 1-22 of 40"},
    };
    for (const Step& s : steps) {
        ClickButton(s.button);
        EXPECT_EQ(list.GetPage(), s.page) << "button " << s.button;
        EXPECT_EQ(list.GetVisibleLines(), s.visible) << "button " << s.button;
        EXPECT_EQ(list.GetPageText(), s.text) << "button " << s.button;
    }
    // Paging is the list's own affair: it neither changes the selection nor sends the owner a
    // message.
    EXPECT_TRUE(owner.received.empty());
}

// Without rows the text starts at 0, not at 1, and the buttons for the last and the next page must
// not leave page 0. A click on an empty line selects nothing and sends nothing.
TEST_F(SmartList, EmptyListShowsZerosAndStaysOnItsOnlyPage) {
    Make(10, 0);
    EXPECT_EQ(list.GetPageText(), u"Displaying patients 0-0 of 0");
    ClickButton(3);
    ClickButton(2);
    EXPECT_EQ(list.GetPage(), 0);
    ClickLine(0);
    EXPECT_TRUE(owner.received.empty());
}

TEST_F(SmartList, DeletingTheLastPagesRowsShowsTheNewLastPage) {
    // The eleventh row is alone on page 1, so deleting it leaves that page empty and the list must
    // fall back to page 0.
    Make(10, 11);
    ClickButton(3);
    ASSERT_EQ(list.GetPage(), 1);
    list.DeleteRow(u"r11");
    EXPECT_EQ(list.GetPage(), 0);
    EXPECT_EQ(list.GetVisibleLines(), 10);
    EXPECT_EQ(list.GetPageText(), u"Displaying patients 1-10 of 10");
}

// The first click on a row selects it and sends UM_LIST_SEL_CHANGED, and a second click on the
// same row deselects it and sends UM_LIST_ITEM_CLICKED. A double click first selects through its
// opening press, then adds UM_LIST_DBLCLK.
TEST_F(SmartList, ClicksSelectDeselectAndDoubleClickTellTheOwner) {
    Make(10, 5);
    // This value comes back as the second parameter of the selection messages, as the 9 in each
    // expected entry shows.
    list.SetSelectingParam(9);
    ClickLine(1);
    EXPECT_EQ(Selected(), u"r2");
    ClickLine(1);
    EXPECT_EQ(Selected(), u"");
    EXPECT_EQ(list.GetSelectedLine(), -1);
    ClickLine(7);  // no row on that line
    driver.DoubleClick(&list, list.GetLineRect(2).CenterPoint());
    EXPECT_EQ(Selected(), u"r3");
    EXPECT_EQ(owner.received, (std::vector<Message>{{UM_LIST_SEL_CHANGED, kListId, 9},
                                                    {UM_LIST_ITEM_CLICKED, kListId, 9},
                                                    {UM_LIST_SEL_CHANGED, kListId, 9},
                                                    {UM_LIST_DBLCLK, kListId, 9}}));
}

TEST_F(SmartList, SelectionByIdentifierFindsItsPageAndLine) {
    Make(10, 25);
    list.SetSelectedRow(u"r17");
    EXPECT_EQ(list.GetPage(), 1);
    platform::ui::PumpPending();
    EXPECT_EQ(list.GetSelectedLine(), 6);
    list.SetSelectedRow(u"unknown");
    // An identifier that matches no row brings the list back to its first page, from page 1 where
    // the earlier selection had put it.
    EXPECT_EQ(list.GetPage(), 0);
    CString id;
    EXPECT_TRUE(list.GetSelectedRowID(id));  // kept, though no row has it
    EXPECT_EQ(id, u"unknown");
}

TEST_F(SmartList, KeyboardSteppingCrossesPages) {
    Make(10, 25);
    struct Step {
        bool down;
        int page, line;
        const char16_t* id;
        bool told;
    };
    list.IncrementSelLine();  // no selection: the first line
    EXPECT_EQ(list.GetSelectedLine(), 0);
    EXPECT_EQ(Selected(), u"r1");
    list.DecrementSelLine();  // line 0 of page 0
    EXPECT_EQ(list.GetSelectedLine(), 0);
    for (int i = 0; i < 9; ++i) list.IncrementSelLine();
    EXPECT_EQ(Selected(), u"r10");
    const Step steps[] = {
        {true, 1, 0, u"r11", true},   // last line of a full page: first line of the next
        {false, 0, 9, u"r10", true},  // back to the last line of the page before
    };
    for (const Step& s : steps) {
        owner.received.clear();
        s.down ? list.IncrementSelLine() : list.DecrementSelLine();
        EXPECT_EQ(list.GetPage(), s.page);
        EXPECT_EQ(list.GetSelectedLine(), s.line);
        EXPECT_EQ(Selected(), s.id);
        // A step over a page boundary sends a single message, not one for the page and another for
        // the line. The last value is 0 because no selecting parameter was set.
        EXPECT_EQ(owner.received, (std::vector<Message>{{UM_LIST_SEL_CHANGED, kListId, 0}}));
    }
    list.SetSelectedRow(u"r25");
    platform::ui::PumpPending();
    owner.received.clear();
    list.IncrementSelLine();  // the very last row
    EXPECT_EQ(Selected(), u"r25");
    EXPECT_TRUE(owner.received.empty());
}

// A column with a sort identifier leaves the order to the owner: a click on its title only sends
// the message, and the rows stay as they were. A column without one is sorted by the list itself.
TEST_F(SmartList, TitleClicksSortOrAskTheOwner) {
    Make(10, 5, UM_LIST_SORT_CLICKED);
    Click(list.GetTitleRect(2).CenterPoint());
    EXPECT_EQ(owner.received, (std::vector<Message>{{UM_LIST_SORT_CLICKED, kListId, 102}}));
    EXPECT_EQ(RowIds(list), (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5"}));
    Click(list.GetTitleRect(1).CenterPoint());  // "Lyon" rows before "Nantes" rows
    EXPECT_EQ(list.GetSortedColumn(), 1);
    CSmartList2Row row;
    // r1, r3 and r5 are from Lyon and r2 and r4 from Nantes, so three rows must precede two. Only
    // the town is checked, since the order within a town is not part of this test.
    for (UINT i = 0; i < 5; ++i) {
        list.GetRow(i, row);
        CSmartList2Cell town;
        row.GetCell(1, town);
        CString text;
        town.GetCellStr(text);
        EXPECT_EQ(text, i < 3 ? u"Lyon" : u"Nantes") << i;
    }
}

// Buttons 0 to 3 turn the pages, so extra icon 0 is button 4 and extra icon 1 is button 5. The
// fourth argument tells whether the icon needs a selected row. Without a selection such an icon
// stays silent, while the other one works.
TEST_F(SmartList, ExtraIconsWaitForASelectionWhenTheyNeedOne) {
    Make(10, 5);
    list.AddExtraIcon(0, CSmartList2Ctrl::IDB_NAV_NEXT, CSmartList2Ctrl::IDB_NAV_NEXT_HOVER, true, 0);
    list.AddExtraIcon(1, CSmartList2Ctrl::IDB_NAV_LAST, CSmartList2Ctrl::IDB_NAV_LAST_HOVER, false, 0);
    ClickButton(4);
    ClickButton(5);
    EXPECT_EQ(owner.received, (std::vector<Message>{{UM_LIST_CLICK, kListId, CSmartList2Ctrl::IDB_NAV_LAST}}));
    // Selecting a row sends a message of its own, so the record is cleared before the icon is
    // tried again.
    ClickLine(0);
    owner.received.clear();
    ClickButton(4);
    EXPECT_EQ(owner.received, (std::vector<Message>{{UM_LIST_CLICK, kListId, CSmartList2Ctrl::IDB_NAV_NEXT}}));
    ClickButton(6);  // an empty slot
    EXPECT_EQ(owner.received.size(), 1u);
}

// The tooltip control is created with the first icon that has a text identifier; a 0 there means
// no text. The text comes from the string table registered in SetUp.
TEST_F(SmartList, IconsShowTheirTipWhileHovered) {
    Make(10, 5);
    EXPECT_EQ(list.GetToolTip(), nullptr);
    list.AddExtraIcon(3, CSmartList2Ctrl::IDB_NAV_LAST, CSmartList2Ctrl::IDB_NAV_LAST_HOVER, false, 0);
    EXPECT_EQ(list.GetToolTip(), nullptr);  // no text, no tooltip
    list.AddExtraIcon(2, CSmartList2Ctrl::IDB_NAV_NEXT, CSmartList2Ctrl::IDB_NAV_NEXT_HOVER, false, 2670);
    CToolTipCtrl* tip = list.GetToolTip();
    ASSERT_NE(tip, nullptr);
    // The tools are counted after a repaint. Only the icon with a text counts, so the result is 1
    // although two icons were added.
    list.Invalidate();
    driver.Pump();
    EXPECT_EQ(tip->GetToolCount(), 1);
    for (int i = 0; i < 2; ++i) driver.Move(&list, list.GetButtonRect(6).CenterPoint());
    EXPECT_EQ(list.GetHoveredButton(), 6);
    // A tip appears only after a delay, so the test keeps pumping messages until it shows, for at
    // most five seconds.
    ASSERT_TRUE(driver.PumpUntil([&] { return tip->IsTipShown(); }, 5000));
    EXPECT_EQ(tip->GetShownText(), u"Insert current date");
}

TEST_F(SmartList, WideTextsEndInTwoDots) {
    Make(10, 0);
    CDC dc;
    dc.CreateScreenDC();
    // Widths depend on the font, so one of the list's own fonts is selected before anything is
    // measured.
    dc.SelectObject(&list.m_fonts[1]);
    const CString wide = u"A practitioner's name far too long for its column";
    const int width = 90;
    const CString shown = CSmartList2Ctrl::FitText(dc, wide, width);
    EXPECT_EQ(shown.Right(2), u"..");
    // The limit is strict: the text together with its dots stays below the column's width.
    EXPECT_LT(dc.GetTextExtent(shown).cx, width);
    // Apart from the two dots, the result must be the unchanged beginning of the original text.
    EXPECT_EQ(wide.Left(shown.GetLength() - 2), shown.Left(shown.GetLength() - 2));
    EXPECT_EQ(CSmartList2Ctrl::FitText(dc, u"Short", width), u"Short");
    // When there is no room for even one letter, the dots alone remain.
    EXPECT_EQ(CSmartList2Ctrl::FitText(dc, u"Wide", 2), u"..");
}

TEST_F(SmartList, LinesShowTheirStripesSelectionAndHover) {
    Make(10, 14);
    list.AddExtraIcon(0, CSmartList2Ctrl::IDB_NAV_NEXT, CSmartList2Ctrl::IDB_NAV_NEXT_HOVER, false, 0);
    list.SetSelectedRow(u"r3");
    driver.Move(&list, list.GetLineRect(5).CenterPoint());
    driver.Pump();
    EXPECT_EQ(list.GetHoveredLine(), 5);
    CClientDC reader(&list);
    // Reads one pixel just below the line's upper edge, so that the fill is measured and not a
    // letter of the text.
    auto fill = [&](int line) {
        return reader.GetPixel(list.GetLineRect(line).left + 100, list.GetLineRect(line).top + 1);
    };
    EXPECT_EQ(fill(2), RGB(255, 255, 30));   // selected
    EXPECT_EQ(fill(5), RGB(100, 100, 255));  // hovered
    EXPECT_EQ(fill(1), RGB(255, 255, 255));  // odd
    EXPECT_EQ(fill(4), RGB(247, 247, 255));  // even
    EXPECT_EQ(fill(9), RGB(255, 255, 255));  // a line without a row keeps its stripe
    list.SelectAllRows();
    list.Invalidate();
    driver.Pump();
    EXPECT_EQ(fill(7), RGB(255, 255, 30));  // every row shown selected
    ASSERT_TRUE(shots::Save(list.GetQWidget()->grab().toImage(), "heron-smart-list.png"));
}

// With nothing selected the selected identifier is empty, and so are the identifiers of these
// rows. A plain comparison would show both rows as selected, so an empty identifier must never
// count as a match.
TEST_F(SmartList, RowsWithoutIdentifierAreNotShownSelected) {
    Make(10, 0);
    list.AddRow(TextRow(u"", {u"no identifier"}));
    list.AddRow(TextRow(u"", {u"none either"}));
    // The rows were added after the window was created, so the page is set up again to take them
    // in.
    list.InitPage();
    list.Invalidate();
    driver.Pump();
    CClientDC reader(&list);
    EXPECT_EQ(reader.GetPixel(200, list.GetLineRect(0).top + 1), RGB(247, 247, 255));
    EXPECT_EQ(list.GetSelectedLine(), -1);
}

// Creates the strip inside a visible owner. The owner is the same recording window as for the
// list, so letter clicks can be checked as messages.
class LetterStrip : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureApplication();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 500), nullptr, 0));
        ASSERT_TRUE(strip.Create(kListId, CRect(10, 20, 30, 30), &owner, 5002));
    }
    void TearDown() override {
        strip.DestroyWindow();
        owner.DestroyWindow();
    }
    // Letters count from 0 for A to 25 for Z.
    void ClickLetter(int letter) { driver.Click(&strip, CSmartList2SortCtrl::GetLetterRect(letter).CenterPoint()); }
    platform::ui::TestDriver driver;
    Owner owner;
    CSmartList2SortCtrl strip;
};

// Only the upper left corner of the rectangle given to Create is used. The 20 by 10 pixels asked
// for become 50 - 10 = 40 by 417 - 20 = 397.
TEST_F(LetterStrip, KeepsItsSizeAtItsPlace) {
    CRect r;
    strip.GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates, so they are converted to the owner's before the
    // comparison.
    owner.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(10, 20, 50, 417));
}

// The message carries the letter's index plus one, so that 0 can mean no letter: C sends 3, C
// again sends 0, D sends 4 and Z sends 26. Going from D straight to Z sends no 0 in between, and
// the click above A sends nothing.
TEST_F(LetterStrip, LetterClicksSelectAndDeselect) {
    ClickLetter(2);  // C
    ClickLetter(2);
    ClickLetter(3);  // D
    ClickLetter(25);
    driver.Click(&strip, CPoint(20, 2));  // above A
    EXPECT_EQ(owner.received, (std::vector<Message>{{UM_LIST_SORT_CLICKED, kListId, 3},
                                                    {UM_LIST_SORT_CLICKED, kListId, 0},
                                                    {UM_LIST_SORT_CLICKED, kListId, 4},
                                                    {UM_LIST_SORT_CLICKED, kListId, 26}}));
    // GetSelectedLetter counts from 0 and gives -1 for none, unlike the messages. Z is still
    // selected, so the click above A did not clear it.
    EXPECT_EQ(strip.GetSelectedLetter(), 25);
    // SetInitialState takes the same numbering as the messages: 0 clears the selection and 1
    // selects A.
    strip.SetInitialState(0);
    EXPECT_EQ(strip.GetSelectedLetter(), -1);
    strip.SetInitialState(1);
    platform::ui::PumpPending();
    CClientDC reader(&strip);
    EXPECT_EQ(reader.GetPixel(8, 12), RGB(255, 255, 30));   // A selected
    EXPECT_EQ(reader.GetPixel(8, 27), RGB(247, 247, 255));  // B not
    ASSERT_TRUE(shots::Save(strip.GetQWidget()->grab().toImage(), "heron-letter-strip.png"));
}

// The cursor is chosen before the move is handled, as on the platform: the hand shows from the
// next move over a letter.
TEST_F(LetterStrip, HandCursorOverTheLetters) {
    const HCURSOR hand = platform::ui::LoadCursorResource(6157, GetGraphicsHINSTANCE());
    // Without this check, two null cursors would compare equal below and the test would pass with
    // no hand at all.
    ASSERT_NE(hand, nullptr);
    const CPoint letterB = CSmartList2SortCtrl::GetLetterRect(1).CenterPoint();
    for (int i = 0; i < 2; ++i) driver.Move(&strip, letterB);
    EXPECT_TRUE(strip.IsLetterHovered(1));
    EXPECT_EQ(platform::ui::LastCursor(), hand);
    EXPECT_TRUE(strip.GetQWidget()->testAttribute(Qt::WA_SetCursor));
    // This point near the strip's corner lies outside the letters, so the hover and the hand must
    // both go.
    for (int i = 0; i < 2; ++i) driver.Move(&strip, CPoint(2, 2));
    EXPECT_FALSE(strip.IsLetterHovered(1));
    EXPECT_FALSE(strip.GetQWidget()->testAttribute(Qt::WA_SetCursor));  // back to the class's cursor
}

}  // namespace
