// The edit, text and navigation controls: the cleaning edit, the contact editor's field and what
// it tells its owner, the two-line message, the blue text and its fonts, the busy icon, and the
// navigation panel's labels, clicks and pages.

#include "common/controls/CBlueEdit.h"
#include "common/controls/CMyEdit.h"
#include "common/controls/CNavigationCtrl.h"
#include "common/controls/CSmartText.h"
#include "common/controls/CStaticProgressIcon.h"
#include "common/controls/ControlMessages.h"
#include "common/controls/MyStaticCtrl.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/Resources.h"
#include "tests/common/controls/ControlsFixture.h"

namespace {

using namespace controls_test;

class EditTextNavigation : public ControlsTest {};

TEST_F(EditTextNavigation, CleaningEditTurnsLineFeedsToBlanksAndDropsQuotes) {
    Host host;
    ASSERT_TRUE(host.Make());
    CMyEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 40), &host, 9));
    // Each line feed becomes one blank, so two in a row leave two blanks, while a quote leaves
    // nothing: a"b\nc is kept as "ab c", and a text of two quotes ends up empty.
    const struct {
        const char16_t* pasted;
        const char16_t* kept;
    } cases[] = {{u"a\"b\nc", u"ab c"}, {u"plain", u"plain"}, {u"\"\"", u""}, {u"x\n\ny", u"x  y"}};
    for (const auto& c : cases) {
        edit.SetWindowText(u"");
        edit.ReplaceSel(c.pasted);
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(text, CString(c.kept)) << CString(c.pasted).ToUtf8();
    }
    // The high word of a command's wParam is the notification code. This host watches no other
    // messages, so everything it has recorded is a command.
    for (const Message& m : host.received) EXPECT_NE(HIWORD(m.wParam), EN_CHANGE) << "the parent heard EN_CHANGE";
}

TEST_F(EditTextNavigation, BlueEditReportsFocusClicksAndKeysToItsOwner) {
    // The plain key messages are watched besides the private ones, because the edit passes some
    // keys on to its owner unchanged.
    Host host({UM_EDIT_FOCUS, UM_EDIT_KEYDOWN, WM_KEYDOWN, WM_KEYUP});
    ASSERT_TRUE(host.Make());
    CBlueEdit edit;
    LOGFONT unused{};
    ASSERT_TRUE(edit.Create(CRect(0, 0, 100, 20), &host, 42, unused));
    // Bits 8 to 15 of the style are left out of the comparison.
    EXPECT_EQ(edit.GetStyle() & 0xFFFF00FFu, CBlueEdit::kStyle);
    const LPARAM self = reinterpret_cast<LPARAM>(&edit);
    // Tab and the up and down arrows arrive as UM_EDIT_KEYDOWN with the key and the control's id,
    // 42. Other keys keep their own message and parameters. A click reports focus with 0 and the
    // edit's address, unlike WM_SETFOCUS further down, which reports the id and 0.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Message expected;
    } cases[] = {
        {WM_KEYDOWN, VK_TAB, 1, {UM_EDIT_KEYDOWN, VK_TAB, 42}},
        {WM_KEYDOWN, VK_UP, 1, {UM_EDIT_KEYDOWN, VK_UP, 42}},
        {WM_KEYDOWN, VK_DOWN, 1, {UM_EDIT_KEYDOWN, VK_DOWN, 42}},
        {WM_KEYDOWN, 'A', 3, {WM_KEYDOWN, 'A', 3}},
        {WM_KEYUP, VK_SHIFT, 1, {WM_KEYUP, VK_SHIFT, 1}},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), {UM_EDIT_FOCUS, 0, self}},
    };
    for (const auto& c : cases) {
        host.received.clear();
        edit.SendMessage(c.message, c.wParam, c.lParam);
        ASSERT_FALSE(host.received.empty()) << c.message << " " << c.wParam;
        // Only the first message is compared, so an input may cause further ones without failing
        // the case.
        EXPECT_EQ(host.received.front(), c.expected) << c.message << " " << c.wParam;
    }
    host.received.clear();
    // Releasing a letter key is not passed on, although releasing Shift is.
    edit.SendMessage(WM_KEYUP, 'A', 1);
    EXPECT_TRUE(host.received.empty());
    edit.SendMessage(WM_SETFOCUS);
    ASSERT_FALSE(host.received.empty());
    EXPECT_EQ(host.received.back(), (Message{UM_EDIT_FOCUS, 42, 0}));
    EXPECT_EQ(edit.Clear(), 0);
    edit.SetWindowText(u"Dr Martin");
    SavePng(edit, "heron-blue-edit.png");
    // The point lies near the right edge of the 100-pixel field, clear of the short text, so it
    // shows the background.
    EXPECT_EQ(PixelOf(Grab(edit), 95, 10), RGB(240, 240, 255));

    // Without an owner nothing is sent.
    CBlueEdit orphan;
    // Naming CEdit::Create bypasses CBlueEdit's own Create: the window gets the host as its parent
    // but no owner to report to.
    ASSERT_TRUE(orphan.CEdit::Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 50), &host, 43));
    host.received.clear();
    orphan.SendMessage(WM_KEYDOWN, VK_TAB, 1);
    EXPECT_TRUE(host.received.empty());
}

TEST_F(EditTextNavigation, MessageStaticPutsEverythingAfterTheFirstLineFeedOnRowTwo) {
    Host host;
    ASSERT_TRUE(host.Make());
    MyStaticCtrl message;
    ASSERT_TRUE(message.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 40), &host, 5));
    CString one = u"WWWWWW";
    message.SetMessage(one);
    const QImage single = Grab(message);
    CString three = u"WWWWWW\nWW\nWW";
    message.SetMessage(three);
    const QImage split = Grab(message);
    SavePng(message, "heron-message-static.png");
    // Counts strongly red pixels, not rows, from top up to but not including bottom; each
    // comparison adds 0 or 1.
    const auto redRows = [](const QImage& image, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80;
        return n;
    };
    EXPECT_GT(redRows(single, 0, 16), 0);
    // A text without a line feed must leave the lower part free of red, which is what makes red
    // found there in the split text proof of a second row.
    EXPECT_EQ(redRows(single, 17, 40), 0);
    EXPECT_GT(redRows(split, 17, 40), 0);
    // The button face shows around the text.
    EXPECT_EQ(PixelOf(split, 250, 20), GetSysColor(COLOR_BTNFACE));
}

TEST_F(EditTextNavigation, SmartTextMeasuresInItsFontAndKeepsItOnAnUnknownChoice) {
    Host host;
    ASSERT_TRUE(host.Make());
    CSmartText text;
    ASSERT_TRUE(text.Create(u"Compliance", CRect(0, 0, 200, 30), &host, 6));
    // Font 2 is in force straight after Create and is the size the others are measured against.
    EXPECT_EQ(text.GetCurrentFont(), 2);
    CSize verdana11;
    text.GetControlSize(verdana11);
    // There is no font 4, so the choice is ignored and font 2 stays.
    text.ChangeFont(4);
    EXPECT_EQ(text.GetCurrentFont(), 2);
    text.ChangeFont(3);
    // The same word is set after each change of font, so the measured sizes differ by the font
    // alone.
    text.ChangeText(u"Compliance");
    CSize verdana14;
    text.GetControlSize(verdana14);
    EXPECT_GT(verdana14.cx, verdana11.cx);
    EXPECT_GT(verdana14.cy, verdana11.cy);
    text.ChangeFont(1);
    text.ChangeText(u"Compliance");
    CSize arial9;
    text.GetControlSize(arial9);
    EXPECT_LT(arial9.cx, verdana11.cx);
    const QImage image = Grab(text);
    // The search ends at the first blue pixel; one is enough to show that the text was drawn in
    // its colour.
    bool blue = false;
    for (int y = 0; y < 15 && !blue; ++y)
        for (int x = 0; x < 60 && !blue; ++x) blue = IsBlueText(PixelOf(image, x, y));
    EXPECT_TRUE(blue);
    text.ChangeFont(2);
    text.ChangeText(u"Compliance");
    SavePng(text, "heron-smart-text.png");
    text.DestroyWindow();
    // The variable still holds the size measured earlier, so zeros here show that the call writes
    // an empty size once the window is gone.
    text.GetControlSize(arial9);
    EXPECT_EQ(arial9, CSize(0, 0));
}

TEST_F(EditTextNavigation, BusyIconStepsThroughItsEightFramesAndFlashes) {
    Host host;
    ASSERT_TRUE(host.Make());
    CStaticProgressIcon icon;
    ASSERT_TRUE(icon.Create(CRect(0, 0, 32, 32), &host, 958));
    EXPECT_TRUE(icon.GetExStyle() & WS_EX_TRANSPARENT);
    // Stepped by hand under a timer that never comes due in the test, so that a tick of the real
    // one cannot step it between the frames counted and the picture grabbed.
    constexpr UINT kNever = 3600 * 1000;
    icon.StartAnimation(kNever);
    EXPECT_EQ(icon.GetRunningTimer(), CStaticProgressIcon::kAnimationTimer);
    std::vector<UINT> shown;
    // Ten ticks over eight frames show the wrap: the first tick gives 6013, the eighth 6020, the
    // ninth 6013 again. The tenth leaves 6014 showing for the grab below.
    for (int i = 0; i < 10; ++i) {
        icon.SendMessage(WM_TIMER, CStaticProgressIcon::kAnimationTimer);
        shown.push_back(platform::ui::IconResourceId(icon.GetCurrentIcon()));
    }
    EXPECT_EQ(shown, (std::vector<UINT>{6013, 6014, 6015, 6016, 6017, 6018, 6019, 6020, 6013, 6014}));
    // The frame shows: the bright dot of frame 6014 is at the top right of the ring.
    const QImage frame = Grab(icon);
    SavePng(icon, "heron-busy-icon.png");
    EXPECT_TRUE(IsBlueText(PixelOf(frame, 24, 8)));
    // The real timer runs at the period asked for.
    icon.StartAnimation(100);
    // A tick arriving shows that starting again replaced the one-hour period (3600 * 1000 ms) with
    // the short one.
    ASSERT_TRUE(platform::ui::WaitTimerTick(icon.m_hWnd, CStaticProgressIcon::kAnimationTimer, 10000));

    const HICON flag = platform::ui::LoadIconResource(common::res::IDI_MSG_WARNING);
    // Flashing takes over from the animation as the running timer. The icon starts visible and
    // each tick toggles the window, so the first hides it and the second shows it again.
    icon.StartFlash(flag, kNever);
    EXPECT_EQ(icon.GetRunningTimer(), CStaticProgressIcon::kFlashTimer);
    EXPECT_EQ(icon.GetCurrentIcon(), flag);
    EXPECT_TRUE(icon.IsWindowVisible());
    icon.SendMessage(WM_TIMER, CStaticProgressIcon::kFlashTimer);
    EXPECT_FALSE(icon.IsWindowVisible());
    icon.SendMessage(WM_TIMER, CStaticProgressIcon::kFlashTimer);
    EXPECT_TRUE(icon.IsWindowVisible());
    icon.Stop();
    EXPECT_EQ(icon.GetRunningTimer(), 0u);
    EXPECT_EQ(icon.GetCurrentIcon(), nullptr);
    EXPECT_TRUE(icon.IsWindowVisible());
}

// Builds a panel with three labels leading to page 1, to no page (-1) and to page 4. The tests use
// label indexes and page numbers side by side, and the two differ on purpose.
class Navigation : public ControlsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Make());
        // The rectangle is only 10 by 10 pixels; the panel takes its real size from the labels
        // added below.
        CRect place(10, 10, 20, 20);
        ASSERT_TRUE(nav.Create(WS_CHILD | WS_VISIBLE, place, &host, 31, nullptr));
        nav.AddNavigationLabels(0, u"Patient list", 1);
        nav.AddNavigationLabels(1, u"Not available", -1);
        nav.AddNavigationLabels(2, u"Memory card utilities", 4);
    }
    // A point 5 pixels in from the label's left edge and halfway down it, taken from the panel's
    // own layout and so independent of font metrics.
    CPoint Inside(int label) const {
        const CRect r = nav.GetLabelRect(label);
        return CPoint(r.left + 5, (r.top + r.bottom) / 2);
    }
    // Presses the button at a point and returns the page sent to the host, expecting exactly one
    // message. -99 stands for no message at all, since -1 is a genuine answer; the cast to int
    // turns the unsigned wParam back into -1.
    int Click(CPoint at) {
        host.received.clear();
        nav.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
        const std::vector<Message> pages = host.Received(UM_GOTO_PAGE);
        EXPECT_EQ(pages.size(), 1u);
        if (pages.empty()) return -99;
        EXPECT_EQ(pages.back().lParam, 0);
        return static_cast<int>(pages.back().wParam);
    }
    // The host is declared before the panel, so it is destroyed after it and outlives its child.
    Host host{{UM_GOTO_PAGE}};
    CNavigationCtrl nav;
};

TEST_F(Navigation, PanelGrowsToItsLabels) {
    EXPECT_TRUE(nav.IsCreated());
    const CRect last = nav.GetLabelRect(2);
    const int height = last.Height();
    // Each label takes its height plus 6, with 11 more for the whole panel. With labels 16 high
    // that makes 3 * 22 + 11 = 77, and label 1 starts at 22 + 8 = 30.
    EXPECT_EQ(nav.GetHeight(), 3 * (height + 6) + 11);
    EXPECT_EQ(nav.GetWidth(), last.right);
    EXPECT_EQ(last.left, 25);
    EXPECT_EQ(nav.GetLabelRect(1).top, 1 * (height + 6) + 8);
    CRect window;
    nav.GetWindowRect(&window);
    EXPECT_EQ(window.Size(), CSize(nav.GetWidth(), nav.GetHeight()));
    SavePng(nav, "heron-navigation.png");
}

TEST_F(Navigation, ClicksSendTheClickedPageAndMinusOneBesideTheLabels) {
    // The order matters: the click beside the labels follows one that chose page 4, so its -1
    // shows that the earlier destination is dropped and not kept. The last row shows that a label
    // works again afterwards.
    const struct {
        const char* what;
        CPoint at;
        int page;
    } cases[] = {
        {"label 0", Inside(0), 1},       {"label without destination", Inside(1), -1},
        {"label 2", Inside(2), 4},       {"beside the labels after label 2", CPoint(3, 3), -1},
        {"label 0 again", Inside(0), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Click(c.at), c.page) << c.what;
        int page = -99;
        // The return value is only a status; the page comes back through the pointer, preset to a
        // number no case expects.
        EXPECT_EQ(nav.GetDestinationPage(&page), 0);
        EXPECT_EQ(page, c.page) << c.what;
    }
}

TEST_F(Navigation, HoverFollowsThePointerAndLabelsOutOfRangeAreIgnored) {
    nav.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(Inside(2).x), static_cast<WORD>(Inside(2).y)));
    EXPECT_EQ(nav.GetHoveredLabel(), 2);
    nav.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(nav.GetHoveredLabel(), -1);
    nav.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(Inside(0).x), static_cast<WORD>(Inside(0).y)));
    // The low word says the pointer is in the client area. The hand depends on the move just
    // before, which made label 0 the hovered one.
    nav.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(nav.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(platform::ui::CursorResourceId(platform::ui::LastCursor()), common::res::IDC_CURSOR_HAND);
    nav.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(nav.GetHoveredLabel(), -1);

    const int height = nav.GetHeight();
    // Indexes past the last slot or below zero add no label, so the panel must not grow.
    for (int index : {10, 11, -1}) nav.AddNavigationLabels(index, u"beyond", 9);
    EXPECT_EQ(nav.GetHeight(), height);
    // The grey label without destination and the black ones both show.
    const QImage image = Grab(nav);
    // Counts the pixels of one kind inside a label, starting at x = 40 and stopping at the label's
    // edge or the image's, whichever comes first. The lambda below captures nothing, so it
    // converts to the function pointer just as IsDark does.
    const auto count = [&image](const CRect& r, bool (*kind)(COLORREF)) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = 40; x < r.right && x < image.width(); ++x) n += kind(PixelOf(image, x, y));
        return n;
    };
    const auto grey = [](COLORREF c) {
        return GetRValue(c) >= 150 && GetRValue(c) <= 175 && GetRValue(c) == GetBValue(c);
    };
    EXPECT_GT(count(nav.GetLabelRect(1), grey), 0);
    EXPECT_EQ(count(nav.GetLabelRect(1), IsDark), 0);
    EXPECT_GT(count(nav.GetLabelRect(0), IsDark), 0);
}

TEST_F(Navigation, DestroyingResetsForANewFill) {
    nav.DestroyWindow();
    EXPECT_FALSE(nav.IsCreated());
    // Preset to a page that was never used, so the -1 below must have been written by the call.
    int page = 5;
    nav.GetDestinationPage(&page);
    EXPECT_EQ(page, -1);
    CRect place(10, 10, 20, 20);
    ASSERT_TRUE(nav.Create(WS_CHILD | WS_VISIBLE, place, &host, 31, nullptr));
    nav.AddNavigationLabels(0, u"Home", 0);
    // Page 0 is a real destination, distinct from the -1 that means none. The same object is
    // filled again from label 0 after its window was destroyed.
    EXPECT_EQ(Click(Inside(0)), 0);
}

}  // namespace
