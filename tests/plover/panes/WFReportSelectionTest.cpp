// The memorised-selection dialog: its records and extra records (deep copies), the list it shows,
// Display and double click sending the display command to its parent, deletions applied by OK in
// the order made and dropped by Cancel, and its place beside the parent kept between showings.

#include <gtest/gtest.h>

#include <QListWidget>

#include "platform/ui/CListBox.h"
#include "platform/ui/Monitors.h"
#include "plover/panes/CDlgWFReportSelection.h"
#include "tests/platform/core/ThrowsInvalidArg.h"
#include "tests/plover/panes/PaneFixture.h"

namespace {

using namespace panetest;
using Supp = CDlgWFReportSelection::stWFSelectionSupp;

// One flow channel of `count` samples at 25 Hz, its display from `start` over `shown`.
void MakeGraph(CWaveFormGraph& g, int count, int start, int shown, int cursor, UINT level = 600) {
    // The channel is added on the first call and kept afterwards, so a test can call this again on
    // the same graph to replace its samples, page and cursor.
    if (g.GetChannelCount() == 0) {
        CWaveFormChannel flow(g, u"Flow", CHANNEL_CURVE, Rgb(30, 90, 200), nullptr, u"l/min", u"%d", true, -60, 60, 20,
                              -60, 0.1, true);
        g.AddChannel(flow);
    }
    // The night is destroyed when this returns, while the tests go on reading samples from the
    // graph; that works because FillData leaves the graph with data of its own.
    Night night(count);
    for (int i = 0; i < count; ++i) night.values[kFlow][i] = level;
    CArray<CArray<UINT>*> one;
    one.Add(&night.values[kFlow]);
    g.FillData(night.times, night.enabled, one);
    g.SetStartOfDisplayDC(static_cast<UINT>(start));
    g.SetDiplayedPointCountDC(static_cast<UINT>(shown), true);
    g.SetCursorPosInDtArray(cursor);
}

// Each number is a day of March 2026 at midnight, so {4, 5} gives the 4th and the 5th.
CArray<CMyOleDateTime> Dates(std::initializer_list<int> days) {
    CArray<CMyOleDateTime> out;
    for (int d : days) out.Add(CMyOleDateTime(2026, 3, d, 0, 0, 0));
    return out;
}

// DoModal blocks, so a test hands its steps to driver.OnNextDialog first and the driver runs them
// inside the modal loop. The steps must end with OK or Cancel, or DoModal does not return. The
// parent records the commands it receives, and Take() hands them over and empties the record,
// which is why tests call it once before the action they look at.
class WFReportSelection : public ReportFixture {
protected:
    // Runs once for the suite: the application must exist before a window is made, and the string
    // table before the dialog's title and header are compared.
    static void SetUpTestSuite() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
    void SetUp() override {
        ReportFixture::SetUp();
        // A failed assertion in SetUp keeps the test body from running, so no test works with a
        // parent that has no window.
        ASSERT_TRUE(parent.Make(600, 300));
    }
    // Records 0, 1 and 2: pages from 100, 2000 and 4000, with extra dates 1, 2 and 3 March.
    void AddThree(CDlgWFReportSelection& dlg) {
        const int starts[] = {100, 2000, 4000};
        const char16_t* texts[] = {u"72 s", u"2 min", u"12 min"};
        for (int i = 0; i < 3; ++i) {
            CWaveFormGraph g;
            // The cursor sits in the middle of the page: 1801 samples from 2000 end at 3800, with
            // the cursor at 2900.
            MakeGraph(g, 6000, starts[i], 1801, starts[i] + 900, static_cast<UINT>(100 * i));
            // The offset index rises with the record while the scale index falls, and just record
            // 1 has its box checked, so swapped arguments or a wrong record would show in records
            // 0 and 2.
            dlg.AddSelection(g, i, texts[i], i == 1 ? BST_CHECKED : BST_UNCHECKED, i, 2 - i);
            // The extra record is added at the same position as its record; the deletion test
            // relies on this pairing, as one position removes an entry from both lists.
            dlg.AddSelectionSupp(Dates({i + 1}), g);
        }
    }
    // The cast is unchecked: it holds because this id belongs to the dialog's list box.
    static CListBox& List(CDialog& d) { return *static_cast<CListBox*>(d.GetDlgItem(IDC_WF_SELECTION_LIST)); }
    static std::vector<CString> Lines(CDialog& d) {
        std::vector<CString> out;
        for (int i = 0; i < List(d).GetCount(); ++i) {
            CString line;
            List(d).GetText(i, line);
            out.push_back(line);
        }
        return out;
    }
    // A user's drag puts the frame there.
    static void MoveFrameTo(CWnd& w, int x, int y) { platform::ui::MoveFrameTo(w, POINT{x, y}); }
    static UINT StartOf(CDlgWFReportSelection& dlg, int i) {
        // 99999 is no start used here, so it marks an index without a record: GetSelectionAt
        // leaves its outputs alone for those.
        UINT start = 99999, count = 0;
        int offset = 0, scale = 0;
        dlg.GetSelectionAt(i, start, count, offset, scale);
        return start;
    }

    platform::ui::TestDriver driver;
    Report parent;
};

TEST_F(WFReportSelection, ExtraRecordsAreDeepCopiesAndSelfAssignmentChangesNothing) {
    CWaveFormGraph g;
    MakeGraph(g, 3000, 100, 500, 300);
    CArray<CMyOleDateTime> dates = Dates({4, 5});
    Supp a(dates, g);
    // The sources change afterwards; the record does not.
    dates[0] = CMyOleDateTime(2020, 1, 1, 0, 0, 0);
    dates.Add(CMyOleDateTime(2020, 1, 2, 0, 0, 0));
    // Refilling g with 10 samples of level 7 changes its length, page, cursor and values together,
    // so a record sharing any of them would fail below.
    MakeGraph(g, 10, 0, 10, 5, 7);
    ASSERT_EQ(a.m_dates.GetSize(), 2);
    EXPECT_EQ(a.m_dates[0], CMyOleDateTime(2026, 3, 4, 0, 0, 0));
    EXPECT_EQ(a.m_graph.GetTotalValueCount(), 3000);
    EXPECT_EQ(a.m_graph.GetStartOfDisplayDC(), 100u);
    EXPECT_EQ(a.m_graph.GetChannel(0).GetAt(0), 600u);

    // Copy construction and assignment are separate paths, so one copy is made by each, and a is
    // then emptied to show that neither leans on it.
    Supp b(a);
    Supp c;
    c = a;
    a.m_dates.RemoveAll();
    a.m_graph = g;
    for (const Supp* s : {&b, &c}) {
        EXPECT_EQ(s->m_dates.GetSize(), 2);
        EXPECT_EQ(s->m_graph.GetTotalValueCount(), 3000);
        EXPECT_EQ(s->m_graph.GetCursorPosInDtArray(), 300);
    }
    // Going through a reference keeps the compiler from seeing a plain self-assignment. An
    // operator that cleared its target before copying would leave b empty here.
    Supp& self = b;
    b = self;
    EXPECT_EQ(b.m_dates.GetSize(), 2);
    EXPECT_EQ(b.m_dates[1], CMyOleDateTime(2026, 3, 5, 0, 0, 0));
    EXPECT_EQ(b.m_graph.GetTotalValueCount(), 3000);
    EXPECT_EQ(b.m_graph.GetChannel(0).GetAt(2999), 600u);

    // The dialog's extra records are its own too.
    CDlgWFReportSelection dlg(&parent);
    MakeGraph(g, 3000, 100, 500, 300);
    // An extra record can stand without a matching selection record; GetWaveFormGraphAt counts in
    // the extra list alone.
    dlg.AddSelectionSupp(Dates({6}), g);
    MakeGraph(g, 20, 0, 20, 1);
    EXPECT_EQ(dlg.GetWaveFormGraphAt(0).GetTotalValueCount(), 3000);
    // With one extra record, 0 is the valid index; 1 is just past the end and throws, as does -1.
    EXPECT_TRUE(ThrowsInvalidArg([&] { dlg.GetWaveFormGraphAt(1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { dlg.GetWaveFormGraphAt(-1); }));
}

TEST_F(WFReportSelection, ARecordTakesTheGraphsPageAndAnEmptyPageGivesNone) {
    CDlgWFReportSelection dlg(&parent);
    EXPECT_FALSE(dlg.HasReportSelection());
    CWaveFormGraph g;
    MakeGraph(g, 6000, 2000, 3001, 3500);
    dlg.AddSelection(g, 1, u"2 min", BST_CHECKED, 2, 3);
    ASSERT_EQ(dlg.GetSelectionCount(), 1);
    const CDlgWFReportSelection::stWFSelection& s = *dlg.GetSelectionRecord(0);
    EXPECT_EQ(s.start, 2000u);
    EXPECT_EQ(s.count, 3001u);
    EXPECT_EQ(s.cursor, 3500u);
    EXPECT_EQ(s.startTime, g.GetTimeAt(2000));
    // The end time is that of the last sample shown, not the one after it: 2000 + 3001 - 1 = 5000.
    EXPECT_EQ(s.endTime, g.GetTimeAt(5000));
    EXPECT_EQ(s.pageSizeIndex, 1);
    EXPECT_EQ(s.excludeState, BST_CHECKED);
    EXPECT_EQ(s.pageSizeText, CString(u"2 min"));
    UINT start = 7, count = 7;
    int offset = 7, scale = 7;
    dlg.GetSelectionAt(0, start, count, offset, scale);
    EXPECT_EQ(std::vector<long long>({start, count, offset, scale}), std::vector<long long>({2000, 3001, 2, 3}));
    // An index past the end neither throws nor writes, unlike GetWaveFormGraphAt, so the 7 must
    // survive.
    start = count = 7;
    dlg.GetSelectionAt(1, start, count, offset, scale);
    EXPECT_EQ(start, 7u);

    // A graph that was never filled has no page to remember, so the count stays at the one record
    // added above.
    CWaveFormGraph empty;
    dlg.AddSelection(empty, 0, u"All", 0, 0, 0);
    EXPECT_EQ(dlg.GetSelectionCount(), 1);
    EXPECT_TRUE(dlg.HasReportSelection());
}

TEST_F(WFReportSelection, ListShowsAHeaderAndOneLinePerRecordAndDisplayAsksTheParent) {
    CDlgWFReportSelection dlg(&parent);
    AddThree(dlg);
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowTextString(), CString(u"Report / Memorized selection"));
        // At 25 Hz from 22:30:00, start 100 is 4 s in, 2000 is 80 s (22:31:20) and 4000 is 160 s
        // (22:32:40).
        const std::vector<CString> expected = {u"Start\tDuration", u"03/14/2026 22:30:04\t72 s",
                                               u"03/14/2026 22:31:20\t2 min", u"03/14/2026 22:32:40\t12 min"};
        EXPECT_EQ(Lines(d), expected);
        EXPECT_EQ(List(d).GetCurSel(), 0);
        // The header is no record: Display and Delete do nothing.
        parent.Take();
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DISPLAY);
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DELETE);
        EXPECT_TRUE(parent.Take().empty());
        EXPECT_EQ(dlg.GetPendingDeletions().GetSize(), 0);
        // The ones stand in for the caller's values, to show that with the header chosen nothing
        // is written.
        UINT start = 1, count = 1;
        int cursor = 1, page = 1, exclude = 1, offset = 1, scale = 1;
        dlg.GetCurrentSelection(start, count, cursor, page, exclude, offset, scale);
        EXPECT_EQ(start, 1u);
        // A record line: the parent hears, the dialog stays.
        List(d).SetCurSel(2);
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DISPLAY);
        EXPECT_EQ(parent.Take(), std::vector<UINT>{ID_WF_SHOW_SELECTION});
        EXPECT_TRUE(d.IsModalLoopRunning());
        dlg.GetCurrentSelection(start, count, cursor, page, exclude, offset, scale);
        // Record 1 as AddThree made it: cursor 2000 + 900, page index 1, checked, offset index 1
        // and scale index 2 - 1 = 1.
        EXPECT_EQ(std::vector<long long>({start, count, cursor, page, exclude, offset, scale}),
                  std::vector<long long>({2000, 1801, 2900, 1, BST_CHECKED, 1, 1}));
        CArray<CMyOleDateTime> dates;
        dlg.GetCurrentSelection(dates);
        ASSERT_EQ(dates.GetSize(), 1);
        EXPECT_EQ(dates[0], CMyOleDateTime(2026, 3, 2, 0, 0, 0));
        // A double click on a record line does the same.
        auto* widget = qobject_cast<QListWidget*>(List(d).GetQWidget());
        // visualItemRect gives viewport coordinates while the driver clicks in those of the list
        // widget, so the row's centre has to be mapped across the frame.
        const QPoint row = widget->viewport()->mapTo(widget, widget->visualItemRect(widget->item(3)).center());
        driver.DoubleClick(&List(d), CPoint(row.x(), row.y()));
        EXPECT_EQ(parent.Take(), std::vector<UINT>{ID_WF_SHOW_SELECTION});
        // The double click also chooses the line it hits, so the parent reads record 2 when it
        // asks for the current selection.
        EXPECT_EQ(List(d).GetCurSel(), 3);
        driver.GrabToPng(&d, shots::Path("wf-report-selection.png"));
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(WFReportSelection, WithoutRecordsTheListIsEmptyAndTheButtonsDoNothing) {
    CDlgWFReportSelection dlg(&parent);
    driver.OnNextDialog([&](CDialog& d) {
        // Without records even the header is left out, so no line can be chosen.
        EXPECT_EQ(List(d).GetCount(), 0);
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DISPLAY);
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DELETE);
        driver.ClickDlgItem(&d, IDOK);
    });
    parent.Take();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(parent.Take().empty());
    EXPECT_FALSE(dlg.HasReportSelection());
}

TEST_F(WFReportSelection, DeletionsWaitForOkAndAreAppliedInTheOrderMade) {
    CDlgWFReportSelection dlg(&parent);
    AddThree(dlg);
    // The line of record 1, then the line that took its place (record 2): positions 1 and 1.
    auto deleteTwo = [&](CDialog& d) {
        List(d).SetCurSel(2);
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DELETE);
        EXPECT_EQ(List(d).GetCurSel(), 2);
        EXPECT_EQ(List(d).GetCount(), 3);
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DELETE);
        EXPECT_EQ(List(d).GetCurSel(), 1);  // the last line, as the deleted one was last
        ASSERT_EQ(dlg.GetPendingDeletions().GetSize(), 2);
        // A pending position counts in the list as already shortened. Applied in turn, 1 and 1
        // take {0, 1, 2} to {0, 2} and then to {0}; sorting them or dropping the duplicate would
        // give another result.
        EXPECT_EQ(dlg.GetPendingDeletions()[0], 1u);
        EXPECT_EQ(dlg.GetPendingDeletions()[1], 1u);
        // Display still reads the unchanged records by the lines' own numbers.
        UINT start = 0, count = 0;
        int cursor = 0, page = 0, exclude = 0, offset = 0, scale = 0;
        dlg.GetCurrentSelection(start, count, cursor, page, exclude, offset, scale);
        EXPECT_EQ(start, 100u);
    };
    driver.OnNextDialog([&](CDialog& d) {
        deleteTwo(d);
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetSelectionCount(), 3);
    EXPECT_EQ(dlg.GetSelectionSuppCount(), 3);
    // Cancel must empty the pending list too, or the next OK would apply deletions the user gave
    // up.
    EXPECT_EQ(dlg.GetPendingDeletions().GetSize(), 0);

    driver.OnNextDialog([&](CDialog& d) {
        // The list is filled again from the untouched records: the header and three lines.
        EXPECT_EQ(List(d).GetCount(), 4);
        deleteTwo(d);
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(dlg.GetSelectionCount(), 1);
    EXPECT_EQ(StartOf(dlg, 0), 100u);
    ASSERT_EQ(dlg.GetSelectionSuppCount(), 1);
    EXPECT_EQ(dlg.GetWaveFormGraphAt(0).GetStartOfDisplayDC(), 100u);

    // Deleting the first and then the last line.
    AddThree(dlg);
    // One record was left from before, so the starts are now 100, 100, 2000 and 4000.
    driver.OnNextDialog([&](CDialog& d) {
        List(d).SetCurSel(1);
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DELETE);
        // After the first deletion the last line is 3, position 2 in the shortened list.
        List(d).SetCurSel(List(d).GetCount() - 1);
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DELETE);
        driver.ClickDlgItem(&d, IDOK);
    });
    dlg.DoModal();
    std::vector<UINT> left;
    for (int i = 0; i < dlg.GetSelectionCount(); ++i) left.push_back(StartOf(dlg, i));
    // Position 0 goes first, leaving 100, 2000, 4000, then position 2 removes 4000. Taking both
    // positions from the original list would have removed 2000 instead.
    EXPECT_EQ(left, (std::vector<UINT>{100, 2000}));
}

TEST_F(WFReportSelection, PlacementIsKeptBesideTheParentAndFallsBackWhenNoMonitorHoldsIt) {
    CDlgWFReportSelection dlg(&parent);
    AddThree(dlg);
    auto rectOf = [](CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    };
    // -1 in both offsets stands for a dialog not placed yet.
    EXPECT_EQ(dlg.GetHorzOffset(), -1);
    EXPECT_EQ(dlg.GetVertOffset(), -1);
    // Never placed: 25 pixels in from the parent's right edge, 35 below its top.
    driver.OnNextDialog([&](CDialog& d) {
        const CRect p = rectOf(parent), me = rectOf(d);
        EXPECT_EQ(me.right, p.right - 25);
        EXPECT_EQ(me.top, p.top + 35);
        MoveFrameTo(d, p.right - me.Width() - 60, p.top + 80);
        driver.ClickDlgItem(&d, IDOK);
    });
    dlg.DoModal();
    // The horizontal offset runs from the parent's right edge to the dialog's right edge, so a
    // place inside the parent is negative; the vertical one runs from top to top.
    EXPECT_EQ(dlg.GetHorzOffset(), -60);
    EXPECT_EQ(dlg.GetVertOffset(), 80);
    // The parent moved: the dialog keeps its place beside it.
    parent.SetWindowPos(nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    driver.OnNextDialog([&](CDialog& d) {
        const CRect p = rectOf(parent), me = rectOf(d);
        EXPECT_EQ(me.right, p.right - 60);
        EXPECT_EQ(me.top, p.top + 80);
        // Onto a monitor that is then gone: no monitor holds its corner next time.
        MoveFrameTo(d, 30000, 30000);
        // Cancel keeps the place as well: had it not, the next showing would return to -60 and 80
        // instead of the default place.
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    dlg.DoModal();
    // Guards the next step: a desktop large enough to hold this point would give the fallback no
    // cause to act.
    ASSERT_EQ(MonitorFromPoint(POINT{30010, 30010}, MONITOR_DEFAULTTONULL), nullptr);
    driver.OnNextDialog([&](CDialog& d) {
        const CRect p = rectOf(parent), me = rectOf(d);
        EXPECT_EQ(me.right, p.right - 25);
        EXPECT_EQ(me.top, p.top + 35);
        driver.ClickDlgItem(&d, IDOK);
    });
    dlg.DoModal();
}

// No fixture here, so the test has to create the application itself before it asks for screens.
TEST(Monitors, ThePointsOfAScreenHaveItsMonitorAndOthersNone) {
    platform::ui::EnsureApplication();
    const HMONITOR inside = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(inside, nullptr);
    MONITORINFO info;
    ASSERT_TRUE(GetMonitorInfo(inside, &info));
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_GT(info.rcMonitor.right, info.rcMonitor.left);
    EXPECT_EQ(MonitorFromPoint(POINT{-5000, -5000}, MONITOR_DEFAULTTONULL), nullptr);
    // The point lies outside the screens, so the flag decides: null, the nearest monitor or the
    // primary one. The last two agree here because the monitor found at (10, 10) is the primary.
    EXPECT_EQ(MonitorFromPoint(POINT{-5000, -5000}, MONITOR_DEFAULTTONEAREST), inside);
    EXPECT_EQ(MonitorFromPoint(POINT{-5000, -5000}, MONITOR_DEFAULTTOPRIMARY), inside);
    // The address of a local structure is a non-null value that is no monitor handle, so the
    // lookup has to compare handles rather than just test for null.
    EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(&info), &info));
    EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
}

}  // namespace
