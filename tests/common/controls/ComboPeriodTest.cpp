// The period box: the periods offered, selection by code, codes read back, and the date range
// each period covers inside the range of the data.

#include <gtest/gtest.h>

#include "common/controls/CComboPeriod.h"
#include "heron/resources/ProgramResources.h"
#include "platform/ui/Application.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

// Without a time the date stands for midnight, so Date(2013, 3, 1) is eight hours before
// Date(2013, 3, 1, 8).
CMyOleDateTime Date(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return CMyOleDateTime(y, m, d, h, mi, s);
}

class ComboPeriod : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureApplication();
        // The texts are registered before the box is made, because constructing a CComboPeriod
        // fills the shared labels from the current resources.
        heron::RegisterStringTable();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
        box = std::make_unique<CComboPeriod>();
        ASSERT_TRUE(box->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 200, 300), &parent, 1300));
    }
    void TearDown() override {
        // The child window goes before its parent, while the parent it was created in still
        // exists.
        box->DestroyWindow();
        parent.DestroyWindow();
    }
    // Gives the code of the selected period, or an empty string when nothing is selected.
    CString Code() const {
        CString code;
        box->GetPeriod(code);
        return code;
    }
    CWnd parent;
    std::unique_ptr<CComboPeriod> box;
};

TEST_F(ComboPeriod, NewBoxOffersEveryPeriodButTheRememberedSelection) {
    EXPECT_EQ(box->Load(), 18);
    EXPECT_EQ(box->GetLBText(0), u"Analysis period");
    EXPECT_EQ(box->GetLBText(17), u"Last year");
    EXPECT_EQ(Code(), u"");
    char type = 0;
    int length = 0;
    EXPECT_FALSE(box->GetPeriod(type, length));
    box->SetCurSel(3);
    parent.ShowWindow(SW_SHOW);
    EXPECT_TRUE(platform::ui::TestDriver().GrabToPng(box.get(), shots::Path("heron-period-combo.png")));
}

TEST_F(ComboPeriod, CodesSelectVisiblePeriodsOnly) {
    const struct {
        const char16_t* code;
        bool found;
        const char16_t* label;
    } cases[] = {
        {u"M3", true, u"Last 3 months"},  {u"*0", true, u"Analysis period"},
        {u"W13", true, u"Last 13 weeks"}, {u"M12", true, u"Last year"},
        {u"H16", true, u"Last 16 hours"}, {u"S0", false, nullptr},  // hidden
        {u"M00", false, nullptr},         {u"D", false, nullptr},
        {u"D0", false, nullptr},  // no such row
        {u"D10", false, nullptr},         {u"M1x", false, nullptr},
        {u"W1234", false, nullptr},
    };
    for (const auto& c : cases) {
        // Each case starts from a valid selection, so the CB_ERR expected for a refused code shows
        // that the call itself cleared it.
        box->SelectPeriod(u"M3");
        const int index = box->SelectPeriod(CString(c.code));
        SCOPED_TRACE(CString(c.code).ToUtf8());
        if (!c.found) {
            EXPECT_EQ(index, -1);
            EXPECT_EQ(box->GetCurSel(), CB_ERR);  // the selection is cleared
            continue;
        }
        ASSERT_GE(index, 0);
        EXPECT_EQ(box->GetLBText(index), c.label);
        EXPECT_EQ(Code(), c.code);
    }
    // Once shown, the same S0 that was refused in the table can be selected and read back.
    EXPECT_TRUE(box->ShowHidePeriod(true, 'S', 0));
    EXPECT_GE(box->SelectPeriod(u"S0"), 0);
    EXPECT_EQ(Code(), u"S0");
}

TEST_F(ComboPeriod, HidingPeriodsKeepsAnUnaffectedSelection) {
    box->SelectPeriod('M', 3);
    EXPECT_TRUE(box->ShowHidePeriod(false, 'W', -1));
    // A number of -1 hides all periods of the letter: 18 rows less W1, W2, W4 and W13 leave 14.
    EXPECT_EQ(box->GetCount(), 14);
    EXPECT_EQ(Code(), u"M3");
    for (const char16_t* week : {u"W1", u"W2", u"W4", u"W13"}) EXPECT_EQ(box->SelectPeriod(CString(week)), -1);
    // The refused week codes have cleared the selection, so D2 is selected afresh before its own
    // row is hidden.
    box->SelectPeriod('D', 2);
    EXPECT_TRUE(box->ShowHidePeriod(false, 'D', 2));
    EXPECT_EQ(Code(), u"");  // its own period went
    // An unknown letter, or a number the letter has no period for, changes nothing and returns
    // false.
    EXPECT_FALSE(box->ShowHidePeriod(false, 'X', -1));
    EXPECT_FALSE(box->ShowHidePeriod(false, 'D', 5));
    box->HideAllPeriods();
    EXPECT_EQ(box->GetCount(), 0);
}

TEST_F(ComboPeriod, RealRangesFollowThePeriodInsideTheData) {
    // Data from 1 March 08:00 to 31 March 20:00.
    ASSERT_TRUE(box->SetInitialRange(Date(2013, 3, 1, 8), Date(2013, 3, 31, 20)));
    // Ranges end at the end of the data. Without full length, D2 starts one day back, on 30 March
    // 20:00; with it, two days back, on 29 March 20:00. In these rows the day count is the whole
    // days between start and end plus one: W2 at full length spans 14 days and reports 15, while
    // H4 spans none and reports 1.
    const struct {
        const char16_t* code;
        bool fullLength;
        CMyOleDateTime start;
        int days;
    } cases[] = {
        {u"D2", false, Date(2013, 3, 30, 20), 2},
        {u"D2", true, Date(2013, 3, 29, 20), 3},
        {u"D1", false, Date(2013, 3, 31, 20), 1},
        {u"H4", false, Date(2013, 3, 31, 16), 1},
        {u"H16", true, Date(2013, 3, 31, 4), 1},
        {u"W1", false, Date(2013, 3, 25, 20), 7},
        {u"W2", true, Date(2013, 3, 17, 20), 15},
        {u"M12", false, Date(2013, 3, 1, 8), 31},  // clamped to the data; 30.5 days
        {u"M1", true, Date(2013, 3, 1, 8), 31},    // 28 February is before the data
        {u"*0", false, Date(2013, 3, 1, 8), 31},
        {u"*0", true, Date(2013, 3, 1, 8), 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.code).ToUtf8() + (c.fullLength ? " full" : ""));
        ASSERT_GE(box->SelectPeriod(CString(c.code)), 0);
        CMyOleDateTime start, end;
        int days = 0;
        ASSERT_TRUE(box->GetRealRange(start, end, days, c.fullLength));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, Date(2013, 3, 31, 20));
        EXPECT_EQ(days, c.days);
    }
}

// 30 March less a month has no day in February: the start is February's last day.
TEST_F(ComboPeriod, MonthsBackFromADayTheMonthLacksStayValid) {
    // The data reaches back to 2012, so the start is not clamped and the calendar arithmetic
    // shows. From 28 February 12:00 to 30 March 12:00 is 30 days, reported as 31.
    ASSERT_TRUE(box->SetInitialRange(Date(2012, 1, 1), Date(2013, 3, 30, 12)));
    box->SelectPeriod(u"M1");
    CMyOleDateTime start, end;
    int days = 0;
    ASSERT_TRUE(box->GetRealRange(start, end, days, true));
    EXPECT_EQ(start.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(start, Date(2013, 2, 28, 12));
    EXPECT_EQ(days, 31);
}

TEST_F(ComboPeriod, NoRangeWithoutDataSelectionOrForTheRememberedPeriod) {
    // Recognisable values go in, so the checks at the end can tell that the refused calls left all
    // three outputs alone.
    const CMyOleDateTime untouched = Date(2000, 1, 1);
    CMyOleDateTime start = untouched, end = untouched;
    int days = -7;
    box->SelectPeriod(u"D2");
    EXPECT_FALSE(box->GetRealRange(start, end, days, false));  // no range yet
    CMyOleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_FALSE(box->SetInitialRange(invalid, Date(2013, 3, 1)));
    // A start later than the end is refused just like an invalid date, and neither call leaves a
    // range behind for the next line to use.
    EXPECT_FALSE(box->SetInitialRange(Date(2013, 3, 2), Date(2013, 3, 1)));
    EXPECT_FALSE(box->GetRealRange(start, end, days, false));
    ASSERT_TRUE(box->SetInitialRange(Date(2013, 3, 1), Date(2013, 3, 2)));
    // S0 has to be shown first, or the selection would fail and the refusal below would come from
    // the missing selection instead.
    box->ShowHidePeriod(true, 'S', 0);
    box->SelectPeriod(u"S0");
    EXPECT_FALSE(box->GetRealRange(start, end, days, false));
    box->SelectPeriod(u"M00");
    EXPECT_FALSE(box->GetRealRange(start, end, days, false));
    EXPECT_EQ(start, untouched);
    EXPECT_EQ(end, untouched);
    EXPECT_EQ(days, -7);
}

TEST_F(ComboPeriod, LabelsFollowAChangeOfLanguage) {
    platform::ResourceTable french("MarlinFRA");
    french.AddString(CComboPeriod::IDS_LANGUAGE_MARK, u"Ressources fran\u00e7aises");
    french.AddString(2803, u"4 derni\u00e8res semaines");
    auto& chain = platform::ResourceChain::Instance();
    const platform::ResourceModule* before = chain.Current();
    chain.SetCurrent(&french);
    CComboPeriod inFrench;
    // The labels are static and stay French after the chain is put back, until the next box is
    // constructed. Restoring it here also keeps the chain from pointing at the local table once
    // the test ends.
    chain.SetCurrent(before);
    EXPECT_EQ(CComboPeriod::m_AllLabels.GetAt(12), u"4 derni\u00e8res semaines");
    EXPECT_EQ(CComboPeriod::m_AllLabels.GetAt(13), u"Last month");  // the program's text where the pack has none
    CComboPeriod backInEnglish;
    EXPECT_EQ(CComboPeriod::m_AllLabels.GetAt(12), u"Last 4 weeks");
}

}  // namespace
