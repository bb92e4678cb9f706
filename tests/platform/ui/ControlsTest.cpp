// Controls as the system's windows use them, driven as a user would: scroll bars at their range
// ends, trackbars, up-downs with buddies, progress bars, combo boxes, list boxes, owner-drawn
// buttons, notifying statics, edits, tooltips, popup menus, file dialogs and tabs.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <filesystem>

#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/CToolTipCtrl.h"
#include "tests/support/TestDriver.h"

namespace {

using platform::ui::TestDriver;

// A host window that records what its controls tell it.
class Host : public CWnd {
public:
    // The window exists as soon as the object does, so a test can create controls in it at once.
    Host() { CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0); }
    // One message in a form that can be compared. For WM_COMMAND and WM_NOTIFY the last field is
    // the control's id, for the scroll messages it is the position.
    struct Event {
        UINT message;
        UINT code;
        UINT idOrPos;
        bool operator==(const Event& o) const { return message == o.message && code == o.code && idOrPos == o.idOrPos; }
    };
    std::vector<Event> events;
    std::vector<UINT> drawn;  // item states of WM_DRAWITEM
    // Position before the step and the step asked for, as each UDN_DELTAPOS brought them.
    std::vector<std::pair<UINT, int>> deltas;
    // Handed back as the answer to UDN_DELTAPOS: zero lets the step happen, anything else stops
    // it.
    int refuseDelta = 0;
    CString tipText = u"tip from the owner";

    BOOL OnCommand(WPARAM w, LPARAM l) override {
        // Recorded before the base class handles it, so the list keeps the order of arrival even
        // if that handling sends more messages.
        events.push_back({WM_COMMAND, HIWORD(w), LOWORD(w)});
        return CWnd::OnCommand(w, l);
    }
    // Both scroll handlers only record and leave the bar where it is; the scroll bar test relies
    // on this to show that a bar does not move by itself.
    void OnHScroll(UINT code, UINT pos, CScrollBar*) override { events.push_back({WM_HSCROLL, code, pos}); }
    void OnVScroll(UINT code, UINT pos, CScrollBar*) override { events.push_back({WM_VSCROLL, code, pos}); }
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) override {
        drawn.push_back(dis->itemState);
        CDC* dc = CDC::FromHandle(dis->hDC);
        // Two plain colours, so that a single pixel of a screenshot tells whether the button was
        // drawn pressed.
        dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255));
        CWnd::OnDrawItem(id, dis);
    }
    // Step questions and tooltip text requests are answered here and return early, so they do not
    // appear in events; other notifications are recorded there.
    BOOL OnNotify(WPARAM w, LPARAM l, LRESULT* r) override {
        auto* h = reinterpret_cast<NMHDR*>(l);
        if (h->code == UDN_DELTAPOS) {
            auto* nm = reinterpret_cast<NMUPDOWN*>(l);
            deltas.emplace_back(nm->iPos, nm->iDelta);
            *r = refuseDelta;
            return TRUE;
        }
        if (h->code == TTN_NEEDTEXTW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(l);
            // Hands out a pointer into tipText, not a copy, so the string has to be a member that
            // outlives this call.
            info->lpszText = const_cast<char16_t*>(tipText.GetString());
            return TRUE;
        }
        events.push_back({WM_NOTIFY, h->code, static_cast<UINT>(h->idFrom)});
        return CWnd::OnNotify(w, l, r);
    }
    // Returns what was recorded and leaves the list empty. Tests also call it just to drop the
    // messages of their set-up before the step they check.
    std::vector<Event> Take() { return std::exchange(events, {}); }
};

// Members go in reverse order, so the host is destroyed while the driver still exists, and a
// test's own controls go before both.
class Controls : public ::testing::Test {
protected:
    TestDriver driver;
    Host host;
};

TEST_F(Controls, ScrollBarKeepsThePlatformRangeRulesAndMovesOnlyWhenTold) {
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 200, 17), &host, 30));
    struct Case {
        int min, max;
        UINT page;
        int pos;
        int expectPos, expectLimit;
        UINT expectPage;
    };
    // Two rows traced: with 0..9 and a page of 50, the page is cut to the 10 positions there are,
    // the limit is 9 - 10 + 1 = 0, and position 3 is pulled to 0. With -5..5 and a page of 2, the
    // limit is 5 - 2 + 1 = 4, and -9 is raised to -5.
    const Case cases[] = {
        {0, 99, 10, 50, 50, 90, 10},  // reachable max = max - page + 1
        {0, 99, 10, 95, 90, 90, 10},  // a position past it is pulled in
        {0, 99, 0, 99, 99, 99, 0},    // no page: max itself
        {0, 9, 50, 3, 0, 0, 10},      // the page is at most the range
        {10, 5, 1, 7, 10, 10, 1},     // max below min: the range is empty
        {-5, 5, 2, -9, -5, 4, 2},
    };
    // One bar serves all the rows, so each sets range, page and position together and nothing is
    // left over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.page << " pos " << c.pos);
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, c.min, c.max, c.page, c.pos, 0};
        bar.SetScrollInfo(&si);
        EXPECT_EQ(bar.GetScrollPos(), c.expectPos);
        EXPECT_EQ(bar.GetScrollLimit(), c.expectLimit);
        SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
        bar.GetScrollInfo(&got);
        EXPECT_EQ(got.nPage, c.expectPage);
    }
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 90, 0};
    bar.SetScrollInfo(&si);
    EXPECT_EQ(bar.SetScrollPos(500), 90);  // returns the old position, clamps the new
    EXPECT_EQ(bar.GetScrollPos(), 90);
    host.Take();
    // Goes to the Qt widget beneath, because its actions stand for the user's, while calls on the
    // wrapper count as the program's.
    auto* q = qobject_cast<QScrollBar*>(bar.GetQWidget());
    q->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the right arrow at the end
    q->triggerAction(QAbstractSlider::SliderPageStepSub);
    // Both messages carry 90: the arrow is reported even at the end of the range, and the page
    // step tells the position before any move, since moving is left to the parent.
    const std::vector<Host::Event> expected{{WM_HSCROLL, SB_LINERIGHT, 90}, {WM_HSCROLL, SB_PAGELEFT, 90}};
    EXPECT_EQ(host.Take(), expected);
    EXPECT_EQ(bar.GetScrollPos(), 90);  // nobody moved it
}

TEST_F(Controls, TrackbarReportsItsOwnMovesToTheParent) {
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_BOTH, CRect(0, 0, 200, 30), &host, 31));
    slider.SetRange(1, 10);
    slider.SetPos(4);
    EXPECT_TRUE(host.Take().empty());  // code's changes say nothing
    auto* q = qobject_cast<QSlider*>(slider.GetQWidget());
    // Unlike a scroll bar, a trackbar moves first and then tells: from 4 to 5, and the message
    // carries the new position.
    q->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(slider.GetPos(), 5);
    const std::vector<Host::Event> expected{{WM_HSCROLL, TB_LINEDOWN, 5}};
    EXPECT_EQ(host.Take(), expected);
    // Past the range of 1 to 10, so it is held at 10.
    slider.SetPos(42);
    EXPECT_EQ(slider.GetPos(), 10);
}

TEST_F(Controls, UpDownStepsItsBuddyAndAsksFirst) {
    // Has to be created just before the up-down, as UDS_AUTOBUDDY picks the control that precedes
    // it.
    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 90, 30), &host, 40));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS,
                            CRect(0, 0, 16, 20), &host, 41));
    EXPECT_EQ(spin.GetBuddy(), &buddy);
    CRect b, s;
    buddy.GetWindowRect(&b);
    spin.GetWindowRect(&s);
    EXPECT_EQ(b.right, s.left);  // inside the buddy's right edge
    spin.SetRange(0, 1000);
    spin.SetPos(999);
    EXPECT_EQ(buddy.GetWindowTextString(), CString(u"999"));
    // The first step goes from 999 to 1000. The second is still put to the parent, with position
    // 1000, and only then stopped by the range, hence two entries in deltas.
    spin.Step(1);
    spin.Step(1);  // at the top: stays
    EXPECT_EQ(buddy.GetWindowTextString(), CString(u"1000"));
    EXPECT_EQ(host.deltas, (std::vector<std::pair<UINT, int>>{{999, 1}, {1000, 1}}));
    host.refuseDelta = 1;
    spin.Step(-1);
    EXPECT_EQ(spin.GetPos(), 1000);  // refused
    host.refuseDelta = 0;
    buddy.SetWindowText(u"1234");  // typed out of range: the position stays
    EXPECT_EQ(spin.GetPos(), 1000);
    // A number within 0..1000 typed in the edit becomes the position, so later steps start from
    // 12.
    buddy.SetWindowText(u"12");
    EXPECT_EQ(spin.GetPos(), 12);
    // UDS_ARROWKEYS lets the edit's own arrow keys step the control: 12 becomes 11.
    driver.Key(&buddy, VK_DOWN);
    EXPECT_EQ(buddy.GetWindowTextString(), CString(u"11"));
    host.Take();
    driver.Click(&spin, CPoint(8, 3));  // the up arrow
    EXPECT_EQ(buddy.GetWindowTextString(), CString(u"12"));
    // The order matters: the edit has its new text before the parent hears of the scroll, so a
    // handler reading the edit finds 12. The end of the scroll comes last.
    const std::vector<Host::Event> expected{
        {WM_COMMAND, EN_CHANGE, 40}, {WM_VSCROLL, SB_THUMBPOSITION, 12}, {WM_VSCROLL, SB_ENDSCROLL, 12}};
    EXPECT_EQ(host.Take(), expected);
}

TEST_F(Controls, ProgressBarSixteenBitRangeAndWrappingSteps) {
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), &host, 50));
    // As a short, 40000 is -25536; read as sixteen unsigned bits it is 65536 - 25536 = 40000
    // again.
    bar.SetRange(0, static_cast<short>(40000));  // the 16-bit bound reads unsigned
    int lo = 0, hi = 0;
    bar.GetRange(lo, hi);
    EXPECT_EQ(hi, 40000);
    bar.SetRange(0, 100);
    bar.SetStep(30);
    bar.SetPos(80);
    // Returns the position before the step. 80 + 30 = 110 is past 100, and the 10 left over is the
    // new position; SetPos below is held at the end instead of wrapping.
    EXPECT_EQ(bar.StepIt(), 80);
    EXPECT_EQ(bar.GetPos(), 10);  // 110 starts over
    EXPECT_EQ(bar.SetPos(500), 10);
    EXPECT_EQ(bar.GetPos(), 100);
}

TEST_F(Controls, ComboBoxKeepsOrderSearchesIgnoringCaseAndTellsOnlyUserChoices) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 100, 120), &host, 60));
    for (const char16_t* s : {u"Zulu", u"alpha", u"Alpine", u"beta"}) combo.AddString(s);
    EXPECT_EQ(combo.GetLBText(0), CString(u"Zulu"));  // never sorted
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    CRect r;
    combo.GetWindowRect(&r);
    // The height of 120 given at creation includes the dropped list, so the closed field must be
    // much lower.
    EXPECT_LT(r.Height(), 40);  // the list's height is not the field's
    struct Case {
        int after;
        const char16_t* prefix;
        int found;
    };
    // The search starts after the given index and wraps round. With Zulu, alpha, Alpine and beta
    // at 0 to 3, "al" after 1 finds Alpine at 2; after 2 it passes 3 and 0 and finds alpha at 1.
    // An empty prefix matches the first entry.
    for (const Case& c :
         {Case{-1, u"AL", 1}, Case{1, u"al", 2}, Case{2, u"al", 1}, Case{-1, u"x", CB_ERR}, Case{-1, u"", 0}})
        EXPECT_EQ(combo.FindString(c.after, c.prefix), c.found) << CString(c.prefix);
    EXPECT_EQ(combo.FindStringExact(-1, u"ALPINE"), 2);
    EXPECT_EQ(combo.SelectString(-1, u"be"), 3);
    // Clearing the selection also returns CB_ERR, so here that value is no sign of failure.
    EXPECT_EQ(combo.SetCurSel(-1), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    combo.SetItemData(2, 77);
    EXPECT_EQ(combo.GetItemData(2), 77u);
    host.Take();
    // Leaves entry 1 selected without a word to the parent. The pick below has to be another
    // entry, as Qt signals only a change of index.
    combo.SetCurSel(1);
    EXPECT_TRUE(host.Take().empty());
    qobject_cast<QComboBox*>(combo.GetQWidget())->setCurrentIndex(2);  // as the user's pick does
    const std::vector<Host::Event> expected{{WM_COMMAND, CBN_SELCHANGE, 60}};
    EXPECT_EQ(host.Take(), expected);
}

TEST_F(Controls, ListBoxNotifiesOnlyWithLbsNotify) {
    CListBox plain, notifying;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &host, 70));
    ASSERT_TRUE(
        notifying.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_USETABSTOPS, CRect(110, 0, 210, 100), &host, 71));
    for (CListBox* l : {&plain, &notifying}) {
        l->AddString(u"one\tA");
        l->AddString(u"two\tB");
    }
    int stops[] = {90};
    EXPECT_TRUE(notifying.SetTabStops(1, stops));
    host.Take();
    // Both boxes get the same double click. A message from the plain one would carry id 70, so its
    // silence is checked by the expected list holding 71 alone.
    driver.DoubleClick(&plain, CPoint(5, 5));
    driver.DoubleClick(&notifying, CPoint(5, 5));
    const std::vector<Host::Event> got = host.Take();
    // The first press of the double click selects the row, so the selection change comes ahead of
    // the double click.
    const std::vector<Host::Event> expected{{WM_COMMAND, LBN_SELCHANGE, 71}, {WM_COMMAND, LBN_DBLCLK, 71}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(notifying.GetCurSel(), 0);
    CString text;
    notifying.GetText(1, text);
    EXPECT_EQ(text, CString(u"two\tB"));
}

TEST_F(Controls, OwnerDrawnButtonDrawsThroughItsParentAndNotifiesClicks) {
    CButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 50, 30), &host, 80));
    button.ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);  // made owner-drawn later, as the system's buttons are
    // Painting waits for the event loop, so the parent has drawn nothing for certain until the
    // events are pumped.
    driver.Pump();
    ASSERT_FALSE(host.drawn.empty());
    EXPECT_FALSE(host.drawn.back() & ODS_SELECTED);
    // The point is in the host's coordinates and lies inside the button, which covers 10..50 by
    // 10..30.
    EXPECT_EQ(driver.Grab(&host).pixel(20, 20), qRgb(0, 0, 255));
    host.Take();
    // Pressed and not yet released, so the repaint sees the button held down.
    driver.Press(&button);
    driver.Pump();
    EXPECT_TRUE(host.drawn.back() & ODS_SELECTED);
    EXPECT_EQ(driver.Grab(&host).pixel(20, 20), qRgb(255, 0, 0));
    driver.Release(&button);
    driver.DoubleClick(&button);
    // The first click belongs to the release above. The double click gives the rest: a click when
    // first let go, a double click at the second press, and another click when that is let go.
    const std::vector<Host::Event> expected{{WM_COMMAND, BN_CLICKED, 80},
                                            {WM_COMMAND, BN_CLICKED, 80},
                                            {WM_COMMAND, BN_DOUBLECLICKED, 80},
                                            {WM_COMMAND, BN_CLICKED, 80}};
    EXPECT_EQ(host.Take(), expected);
    button.EnableWindow(FALSE);
    driver.Pump();
    EXPECT_TRUE(host.drawn.back() & ODS_DISABLED);
}

TEST_F(Controls, StaticsPassClicksThroughUnlessTheyNotify) {
    struct Clicks : CWnd {
        int downs = 0;
        void OnLButtonDown(UINT, CPoint) override { ++downs; }
    } below;
    ASSERT_TRUE(below.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 200), &host, 90));
    CStatic label, notifying;
    // A child of the window below, at its top left corner, so the click at (10, 10) lands on the
    // label and has to pass through to its parent.
    ASSERT_TRUE(label.Create(u"&Label", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &below, 91));
    ASSERT_TRUE(notifying.Create(u"Notify", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(250, 0, 330, 20), &host, 92));
    host.Take();
    driver.Click(&below, CPoint(10, 10));  // over the plain label: the window below gets it
    EXPECT_EQ(below.downs, 1);
    driver.Click(&notifying);
    driver.DoubleClick(&notifying);
    // The single click gives the first entry; the double click gives a click and then STN_DBLCLK.
    const std::vector<Host::Event> expected{
        {WM_COMMAND, STN_CLICKED, 92}, {WM_COMMAND, STN_CLICKED, 92}, {WM_COMMAND, STN_DBLCLK, 92}};
    EXPECT_EQ(host.Take(), expected);
    EXPECT_EQ(label.GetWindowTextString(), CString(u"&Label"));  // the text keeps its prefix mark
}

TEST_F(Controls, EditChangesNotifyEvenWhenCodeFillsThem) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_UPPERCASE, CRect(0, 0, 100, 20), &host, 100));
    host.Take();
    edit.SetWindowText(u"abc");
    // Selects all the text, so what is typed next replaces it and does not follow it.
    edit.SetSel(0, -1);
    driver.Type(&edit, u"xy");
    EXPECT_EQ(edit.GetWindowTextString(), CString(u"XY"));
    const std::vector<Host::Event> got = host.Take();
    // Filling by code and typing both notify; the exact number is left open and only the first
    // message is compared.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.front(), (Host::Event{WM_COMMAND, EN_CHANGE, 100}));
    // With XY in place and the caret at 2, a limit of 3 leaves room for the 1 alone; 2, 3 and 4
    // are dropped.
    edit.LimitText(3);
    edit.SetSel(2, 2);
    driver.Type(&edit, u"1234");
    EXPECT_EQ(edit.GetWindowTextString(), CString(u"XY1"));
    edit.SetSel(3, 3);
    edit.ReplaceSel(u"!", TRUE);
    EXPECT_TRUE(edit.CanUndo());
}

TEST_F(Controls, TooltipShowsAfterItsDelayAndAsksTheOwnerForText) {
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&host, TTS_ALWAYSTIP));
    CWnd area;
    ASSERT_TRUE(area.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &host, 110));
    // A rectangle of the host: the host is asked for the text.
    const CRect zone(0, 0, 50, 50);
    // No text is given: the callback value makes the tip send TTN_NEEDTEXTW to the host, which
    // answers with tipText.
    ASSERT_TRUE(tip.AddTool(&host, LPSTR_TEXTCALLBACK, &zone, 1));
    tip.SetDelayTime(TTDT_INITIAL, 20);
    tip.SetDelayTime(TTDT_AUTOPOP, 1500);
    MSG move{host.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), 0, {10, 10}};
    // Starts the 20 ms delay and shows nothing yet; the tip appears only once events are pumped.
    // The 1500 ms display time keeps it up while its text is read.
    tip.RelayEvent(&move);
    EXPECT_FALSE(tip.IsTipShown());
    ASSERT_TRUE(driver.PumpUntil([&] { return tip.IsTipShown() == TRUE; }, 2000));
    EXPECT_EQ(tip.GetShownText(), CString(u"tip from the owner"));
    MSG outside{host.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(80, 80), 0, {80, 80}};
    // (80, 80) is outside the 50 by 50 zone, so the tip goes at once, without waiting for its
    // display time to end.
    tip.RelayEvent(&outside);
    EXPECT_FALSE(tip.IsTipShown());
    // A window tool of the host's child (sent to the host), tracked; a long answer is cut at 255.
    host.tipText = CString(u'x', 400);
    TOOLINFO track;
    track.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    track.hwnd = host.m_hWnd;
    // With TTF_IDISHWND the id is a window handle, that of the child, while hwnd names the window
    // that is asked for the text.
    track.uId = reinterpret_cast<UINT_PTR>(area.m_hWnd);
    track.lpszText = LPSTR_TEXTCALLBACK;
    tip.AddTool(track);
    // A tracked tip follows messages and not the mouse: it is placed first, then switched on, so
    // that it shows at the right spot.
    tip.SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(30, 40));
    tip.SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&track));
    EXPECT_TRUE(tip.IsTipShown());
    EXPECT_EQ(tip.GetShownText().GetLength(), 255);
    tip.SendMessage(TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&track));
    EXPECT_FALSE(tip.IsTipShown());
    tip.DestroyWindow();
}

TEST_F(Controls, PopupMenuFromItsResourceIsAnsweredByTheDriver) {
    platform::ResourceTable table("menus");
    std::string error;
    ASSERT_TRUE(platform::ui::AddMenuResource(table, 6112, R"(6112 MENU
        BEGIN
            POPUP "Report"
            BEGIN
                MENUITEM "Print", 6113
                MENUITEM SEPARATOR
                MENUITEM "Preview", 6114, CHECKED
            END
        END)",
                                              &error))
        << error;
    // The chain keeps to this local table until told otherwise, so it has to be unregistered
    // before the test returns.
    platform::ResourceChain::Instance().Register(&table);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(6112));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // The separator counts as an item too.
    EXPECT_EQ(popup->GetMenuItemCount(), 3);
    // The result is the state before the call: 6114 was checked by the resource and 6113 was not.
    // An id the menu does not hold gives -1.
    EXPECT_EQ(popup->CheckMenuItem(6114, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(popup->CheckMenuItem(6113, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(popup->CheckMenuItem(9999, MF_CHECKED), static_cast<UINT>(-1));
    // The answer has to be queued before the menu opens, since the driver picks the entry in the
    // user's place.
    driver.QueueMenuAnswer(6113);
    host.Take();
    ASSERT_TRUE(popup->TrackPopupMenu(TPM_LEFTBUTTON, 10, 20, &host));
    driver.Pump();
    // A menu choice arrives as WM_COMMAND with code 0, and the entry's id takes the place of a
    // control's.
    const std::vector<Host::Event> expected{{WM_COMMAND, 0, 6113}};
    EXPECT_EQ(host.Take(), expected);
    ASSERT_EQ(driver.MenusShown().size(), 1u);
    EXPECT_EQ(driver.MenusShown()[0][0], (std::pair<UINT, CString>{6113, u"Print"}));
    driver.QueueMenuAnswer(6114);
    // With TPM_RETURNCMD the chosen id is the result of the call itself.
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &host), 6114);
    platform::ResourceChain::Instance().Unregister(&table);
}

TEST_F(Controls, FileDialogFiltersDefaultExtensionAndCurrentFolder) {
    // The filter is a row of description and pattern pairs closed by "||". The pattern is added in
    // brackets even if the description already shows it, and semicolons between patterns become
    // spaces.
    EXPECT_EQ(CFileDialog::QtFilters(u"RAM files (*.RAM)|*.RAM||"), std::vector<CString>{u"RAM files (*.RAM) (*.RAM)"});
    EXPECT_EQ(CFileDialog::QtFilters(u"Pictures|*.bmp;*.gif;*.jpg|All|*.*||"),
              (std::vector<CString>{u"Pictures (*.bmp *.gif *.jpg)", u"All (*.*)"}));
    // The dialog changes the current folder of the whole process, so it is kept here and put back
    // before the next dialog.
    const auto before = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    CFileDialog save(FALSE, u"txt", u"export", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"Text (*.txt)|*.txt||", &host);
    // The answer has no extension, so the default one is added and the name becomes report.txt.
    driver.QueueFileAnswer(CString::FromUtf8((folder / "report").string()));
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetFileName(), CString(u"report.txt"));
    EXPECT_EQ(save.GetFileExt(), CString(u"txt"));
    EXPECT_EQ(std::filesystem::current_path(), folder);  // the chosen folder is the current one
    std::filesystem::current_path(before);
    CFileDialog open(TRUE, u"RAM", u"RAWdata.RAM", OFN_FILEMUSTEXIST, u"RAM files (*.RAM)|*.RAM||");
    EXPECT_EQ(open.DoModal(), IDCANCEL);  // unanswered: cancelled
    // Both dialogs are on record, the cancelled one too; it is the second, at index 1.
    ASSERT_EQ(driver.FileQuestions().size(), 2u);
    EXPECT_TRUE(driver.FileQuestions()[1].open);
    EXPECT_EQ(driver.FileQuestions()[1].fileName, CString(u"RAWdata.RAM"));
}

TEST_F(Controls, TabsNotifyUserChoicesOnly) {
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 120));
    EXPECT_EQ(tabs.InsertItem(0, u"Notes"), 0);
    EXPECT_EQ(tabs.InsertItem(1, u"Technical notes"), 1);
    host.Take();
    // Returns the tab selected before: the first one inserted was already current, with no call to
    // select it.
    EXPECT_EQ(tabs.SetCurSel(1), 0);
    EXPECT_TRUE(host.Take().empty());
    CRect tab;
    // Tab 1 is current, so a click on tab 0 is a real change; the rectangle is asked for because
    // its size depends on the text and font.
    ASSERT_TRUE(tabs.GetItemRect(0, &tab));
    driver.Click(&tabs, tab.CenterPoint());
    EXPECT_EQ(tabs.GetCurSel(), 0);
    const std::vector<Host::Event> expected{{WM_NOTIFY, TCN_SELCHANGE, 120}};
    EXPECT_EQ(host.Take(), expected);
}

TEST_F(Controls, ReportListKeepsColumnsRowsAndSelection) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 300, 150), &host, 130));
    EXPECT_EQ(list.InsertColumn(0, u"Name", LVCFMT_LEFT, 170), 0);
    EXPECT_EQ(list.InsertColumn(1, u"Speciality", LVCFMT_LEFT, 140), 1);
    EXPECT_EQ(list.InsertItem(0, u"Martin"), 0);
    // Pushes Martin down to row 1, so the text and data set on row 1 below are his.
    EXPECT_EQ(list.InsertItem(0, u"Durand"), 0);  // before the first
    list.SetItemText(1, 1, u"ENT");
    list.SetItemData(1, 42);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(1, 0), CString(u"Martin"));
    EXPECT_EQ(list.GetItemText(1, 1), CString(u"ENT"));
    EXPECT_EQ(list.GetItemData(1), 42u);
    // Starting from -1 searches from the first row, and -1 as the result means that nothing is
    // selected.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
    host.Take();
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_TRUE(host.Take().empty());  // code's selection says nothing
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetSelectedCount(), 1);
    // The rows below move up, so Martin goes from row 1 to row 0.
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemText(0, 0), CString(u"Martin"));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

}  // namespace
