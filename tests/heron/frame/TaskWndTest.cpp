/*
 * Clicks, paints and resizes a live task bar inside a recording frame and checks what comes out. A
 * click travels through the bar to the frame or to the active view, each of which notes what it
 * hears; the test then compares those notes with the bar's marks, rectangles, tips or pixels.
 * Replies the frame should give have to be set before the click, because the bar chooses its marks
 * from them. Device codes take the longer way, as a message to the frame that calls the bar back.
 * The last test needs no frame, since it is about a bar without windows.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <string>

#include "common/base/CommonLibrary.h"
#include "heron/frame/CTaskWnd.h"
#include "heron/resources/ProgramResources.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageQueue.h"
#include "tests/heron/frame/TestFrame.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using frame_test::Heard;
using frame_test::TestFrame;

// Both corners go from screen to the parent's client coordinates, so the expected numbers hold
// wherever the window stands on the desktop.
CRect RectIn(CWnd& wnd, CWnd& parent) {
    CRect r;
    wnd.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

// Rebuilt channel by channel because the two formats order their bytes differently: QRgb has blue
// in the lowest byte, COLORREF has red there. Comparing the raw numbers would swap red and blue.
COLORREF PixelOf(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// The tolerance holds for each channel alone and includes its limit: with 3, a red of 225 matches
// 228 but 224 does not, however well green and blue agree.
bool Near(COLORREF a, COLORREF b, int tolerance = 3) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class TaskBar : public ::testing::Test {
protected:
    // Once for the suite: the application must exist before a window is made, and the label and
    // tip texts compared below come from the string table.
    static void SetUpTestSuite() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
    void SetUp() override {
        // Set again for each test, because one of them switches to 1041 and the label's font and
        // texts depend on it.
        SetGraphicsNTRLanguage(1033);
        frame = new TestFrame;
        ASSERT_TRUE(frame->Make());
        frame->Start();
        driver.Pump();
    }
    void TearDown() override {
        frame->DestroyWindow();
        driver.Pump();
    }
    CTaskWnd& Bar() { return frame->taskBar; }
    // The marked ones of Configuration, Patients, Memory card and Device.
    std::set<UINT> Marks() {
        // The set holds control ids, not positions, so it compares directly with the CTaskWnd
        // constants. Positions 0 and 2 are not looked at.
        std::set<UINT> marked;
        for (int i : {1, 3, 4, 5})
            if (Bar().TaskButton(i).IsSelected()) marked.insert(Bar().TaskButton(i).GetDlgCtrlID());
        return marked;
    }
    // Ids are returned because a position can change its id with the device: position 1 is 963 for
    // 2460 and 993 for 2480.
    std::set<int> VisibleAnalysis() {
        std::set<int> shown;
        for (int i = 0; i < 6; ++i)
            if (Bar().AnalysisButton(i).IsWindowVisible()) shown.insert(Bar().AnalysisButton(i).GetDlgCtrlID());
        return shown;
    }
    void SetDeviceTasks(int code, int button) {
        // A code of -1 survives the trip through WPARAM, since the frame casts it back to int.
        frame->SendMessage(UM_SET_DEVICE_TASKS, static_cast<WPARAM>(code), button);
        driver.Pump();
    }

    platform::ui::TestDriver driver;
    TestFrame* frame = nullptr;
};

TEST_F(TaskBar, DocksAsAColumnAndLaysItsButtonsOutOnceBySpreadAndRightRules) {
    EXPECT_EQ(RectIn(Bar(), *frame), CRect(0, 0, 85, RectIn(*frame->View(), *frame).bottom));
    EXPECT_EQ(RectIn(frame->band, *frame).left, 85);
    EXPECT_EQ(RectIn(*frame->View(), *frame).left, 85);
    ASSERT_TRUE(Bar().IsLaidOut());
    const struct {
        int index;
        CRect rect;
    } tasks[] = {
        {0, {26, 4, 59, 38}},  {1, {7, 42, 39, 76}},   {2, {45, 42, 78, 76}},
        {3, {5, 92, 80, 142}}, {4, {5, 146, 80, 196}}, {5, {5, 200, 80, 250}},
    };
    for (const auto& t : tasks) EXPECT_EQ(RectIn(Bar().TaskButton(t.index), Bar()), t.rect) << "task " << t.index;
    // The label starts 24 below the last task button (250) and ends at 294, 4 above the first
    // analysis button.
    EXPECT_EQ(RectIn(Bar().TitleLabel(), Bar()), CRect(0, 274, 80, 294));
    // The buttons start 49 apart, 45 high plus a gap of 4. Button 0 spans 298 to 343; button 5
    // starts at 298 + 245 = 543 and is 49 high, so it ends at 592.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(RectIn(Bar().AnalysisButton(i), Bar()),
                  CRect(35, 298 + 49 * i, 80, 298 + 49 * i + (i == 5 ? 49 : 45)))
            << "analysis " << i;

    // Later sizings move nothing.
    frame->MoveWindow(0, 0, 700, 900);
    driver.Pump();
    // The column still follows the frame's new height; only the buttons inside it keep their
    // places.
    EXPECT_EQ(RectIn(Bar(), *frame).Height(), RectIn(*frame->View(), *frame).bottom);
    EXPECT_EQ(RectIn(Bar().TaskButton(5), Bar()), CRect(5, 200, 80, 250));
    EXPECT_EQ(RectIn(Bar().AnalysisButton(0), Bar()), CRect(35, 298, 80, 343));
}

// lParam normally points to the layout's parameters. With 0 there is nothing to take a place from,
// so the bar must report it and stay where it was.
TEST_F(TaskBar, SizeParentWithoutAParameterBlockShowsTheDebuggingBoxOnly) {
    const CRect before = RectIn(Bar(), *frame);
    Bar().SendMessage(WM_SIZEPARENT, 0, 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"CTaskWnd::OnSizeParent lParam = 0"));
    EXPECT_EQ(RectIn(Bar(), *frame), before);
}

// A reply of 0 moves the mark to the clicked task, while -1 leaves the old mark. Other replies
// differ by button: 1 clears the marks for Device and Back but leaves them for Configuration. Back
// has no mark of its own, so after 0 Memory card stays marked.
TEST_F(TaskBar, TaskButtonsSendTheirMessageAndMarkByTheFramesAnswer) {
    const struct {
        UINT button;
        UINT message;
        LRESULT answer;
        std::set<UINT> marks;  // after Memory card was marked
    } cases[] = {
        {CTaskWnd::ID_CONFIGURATION, UM_TASK_CONFIGURATION, 0, {CTaskWnd::ID_CONFIGURATION}},
        {CTaskWnd::ID_CONFIGURATION, UM_TASK_CONFIGURATION, 1, {CTaskWnd::ID_MEMORY_CARD}},
        {CTaskWnd::ID_PATIENTS, UM_TASK_PATIENTS, 0, {CTaskWnd::ID_PATIENTS}},
        {CTaskWnd::ID_PATIENTS, UM_TASK_PATIENTS, -1, {CTaskWnd::ID_MEMORY_CARD}},
        {CTaskWnd::ID_MEMORY_CARD, UM_TASK_MEMORY_CARD, 0, {CTaskWnd::ID_MEMORY_CARD}},
        {CTaskWnd::ID_DEVICE, UM_TASK_DEVICE, 0, {CTaskWnd::ID_DEVICE}},
        {CTaskWnd::ID_DEVICE, UM_TASK_DEVICE, 1, {}},
        {CTaskWnd::ID_DEVICE, UM_TASK_DEVICE, -1, {CTaskWnd::ID_MEMORY_CARD}},
        {CTaskWnd::ID_BACK, UM_GO_BACK, 0, {CTaskWnd::ID_MEMORY_CARD}},
        {CTaskWnd::ID_BACK, UM_GO_BACK, 1, {}},
        {CTaskWnd::ID_BACK, UM_GO_BACK, 3, {}},
        {CTaskWnd::ID_BACK, UM_GO_BACK, -1, {CTaskWnd::ID_MEMORY_CARD}},
    };
    for (const auto& c : cases) {
        // With no replies set, the frame answers 0 to the Memory card click, which gives every
        // case the same starting mark.
        frame->answers.clear();
        driver.Click(&Bar().TaskButton(4));
        ASSERT_EQ(Marks(), std::set<UINT>{CTaskWnd::ID_MEMORY_CARD});
        // Cleared after the preparing click; otherwise the Memory card case would find its message
        // twice.
        frame->heard.clear();
        frame->answers[c.message] = c.answer;
        CWnd* button = Bar().GetDlgItem(static_cast<int>(c.button));
        ASSERT_NE(button, nullptr);
        driver.Click(button);
        driver.Pump();
        EXPECT_EQ(frame->Of(c.message), (std::vector<Heard>{{c.message, 0, 0}}))
            << "button " << c.button << " answer " << c.answer;
        EXPECT_EQ(Marks(), c.marks) << "button " << c.button << " answer " << c.answer;
    }
}

TEST_F(TaskBar, TheDeviceButtonShowsTheWaitCursorOnlyWhileTheFrameHandlesIt) {
    driver.Click(&Bar().TaskButton(5));
    // The frame sampled the cursor inside its handler; by the next check the click is over and the
    // cursor must be gone.
    EXPECT_TRUE(frame->waitCursorWhileHandled);
    EXPECT_FALSE(TestFrame::WaitCursorShown());
}

TEST_F(TaskBar, AboutAndHomeArePostedToTheFrameAndHomeClearsTheMarks) {
    driver.Click(&Bar().TaskButton(3));
    ASSERT_EQ(Marks(), std::set<UINT>{CTaskWnd::ID_PATIENTS});
    frame->heard.clear();
    driver.Click(&Bar().TaskButton(2));
    // Posted, not sent: nothing yet until the queue runs.
    Bar().SendMessage(WM_COMMAND, CTaskWnd::ID_HOME, 0);
    // The marks go while the command is being handled, before the frame has heard of it.
    EXPECT_TRUE(Marks().empty());
    driver.Pump();
    EXPECT_EQ(frame->Of(WM_COMMAND),
              (std::vector<Heard>{{WM_COMMAND, CTaskWnd::ID_ABOUT, 0}, {WM_COMMAND, CTaskWnd::ID_HOME, 0}}));
}

TEST_F(TaskBar, AnalysisGroupFollowsTheDeviceCode) {
    EXPECT_TRUE(VisibleAnalysis().empty());
    EXPECT_FALSE(Bar().TitleLabel().IsWindowVisible());

    // A bilevel model: the respiratory report, and the synthesis pressed at once.
    SetDeviceTasks(2480, CTaskWnd::ID_SYNTHESIS);
    EXPECT_EQ(Bar().GetDeviceCode(), 2480);
    // 971 is the id of the last position, the print button; it is shown for each device code used
    // here except -1.
    EXPECT_EQ(VisibleAnalysis(), (std::set<int>{961, 993, 964, 985, 983, 971}));
    EXPECT_EQ(Bar().AnalysisButton(1).GetDlgCtrlID(), 993);
    EXPECT_TRUE(Bar().TitleLabel().IsWindowVisible());
    EXPECT_EQ(Bar().TitleLabel().GetWindowTextString(), CString(u"Analysis"));
    // 961 is both the button's id and the command, so the press shows as a selected button and as
    // exactly one command at the view.
    EXPECT_TRUE(Bar().AnalysisButton(0).IsSelected());
    EXPECT_EQ(frame->View()->heard, (std::vector<Heard>{{WM_COMMAND, 961, 0}}));
    LOGFONT font{};
    ASSERT_NE(Bar().TitleLabel().GetFont(), nullptr);
    Bar().TitleLabel().GetFont()->GetLogFont(&font);
    EXPECT_EQ(font.lfHeight, 18);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(CString(font.lfFaceName), CString(u"Arial"));

    // The fixed-pressure model: only the compliance print, right below the label.
    SetDeviceTasks(2450, 0);
    EXPECT_EQ(VisibleAnalysis(), std::set<int>{971});
    EXPECT_TRUE(Bar().TitleLabel().IsWindowVisible());
    // With the other five hidden, the print moves up to the first button's place, 294 + 4 = 298.
    EXPECT_EQ(RectIn(Bar().AnalysisButton(5), Bar()).top, RectIn(Bar().TitleLabel(), Bar()).bottom + 4);

    SetDeviceTasks(-1, 0);
    EXPECT_TRUE(VisibleAnalysis().empty());
    EXPECT_FALSE(Bar().TitleLabel().IsWindowVisible());
    EXPECT_EQ(Bar().GetDeviceCode(), -1);

    // The auto-CPAP models: the pressure report, and the print back below the settings list.
    SetGraphicsNTRLanguage(1041);
    SetDeviceTasks(2470, 0);
    EXPECT_EQ(VisibleAnalysis(), (std::set<int>{961, 963, 964, 985, 983, 971}));
    // Back to its own place: button 4 ends at 298 + 196 + 45 = 539, so the print starts at 543.
    EXPECT_EQ(RectIn(Bar().AnalysisButton(5), Bar()).top, RectIn(Bar().AnalysisButton(4), Bar()).bottom + 4);
    Bar().TitleLabel().GetFont()->GetLogFont(&font);
    // The bar was created under 1033, so this face appears only if the font follows a later change
    // of language.
    EXPECT_EQ(CString(font.lfFaceName), CString(u"MS Mincho"));
}

TEST_F(TaskBar, AnalysisButtonsAreCommandsToTheActiveViewAndFiveOfThemARadioGroup) {
    SetDeviceTasks(2460, 0);
    frame->View()->heard.clear();
    driver.Click(&Bar().AnalysisButton(2));
    driver.Click(&Bar().AnalysisButton(1));
    driver.Click(&Bar().AnalysisButton(5));
    EXPECT_EQ(frame->View()->heard,
              (std::vector<Heard>{{WM_COMMAND, 964, 0}, {WM_COMMAND, 963, 0}, {WM_COMMAND, 971, 0}}));
    // 963 took the mark from 964. The print, clicked last, sent its command but neither took the
    // mark nor cleared it.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Bar().AnalysisButton(i).IsSelected(), i == 1) << "analysis " << i;
    // The task marks are another group.
    EXPECT_TRUE(Marks().empty());
}

// The bar relays what passes through its pre-translation to the tool tips.
TEST_F(TaskBar, ToolTipsNameTheReportOfTheButtonsCurrentId) {
    // Button 1 changes its tip with the code because its id changes; button 5 keeps id 971 and so
    // its tip.
    for (const auto& [code, tip] :
         {std::pair{2460, u"Pressure, events and leaks Report"}, std::pair{2490, u"Respiratory parameters report"}}) {
        SetDeviceTasks(code, 0);
        for (int button : {1, 5}) {
            MSG move{Bar().AnalysisButton(button).GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), 0, {10, 10}};
            // FALSE means the message is not swallowed: the button must still get its mouse move.
            EXPECT_FALSE(Bar().PreTranslateMessage(&move));
            // The tip comes after a delay, so the queue is run until it shows, for 3 seconds at
            // the longest.
            ASSERT_TRUE(driver.PumpUntil([&] { return Bar().ToolTip().IsTipShown(); }, 3000)) << code;
            EXPECT_EQ(Bar().ToolTip().GetShownText(), CString(button == 1 ? tip : u"Analysis Compliance Report      "))
                << code;
            // The tip has to be gone before the next button is tried, or the wait above would end
            // at once on the old one.
            MSG leave{Bar().AnalysisButton(button).GetSafeHwnd(), WM_MOUSELEAVE, 0, 0, 0, {0, 0}};
            Bar().PreTranslateMessage(&leave);
            EXPECT_FALSE(Bar().ToolTip().IsTipShown());
        }
    }
}

TEST_F(TaskBar, PaintsTheGradientTheEngravedLinesAndTheTitleInItsBlue) {
    const struct {
        const char* name;
        int code;
    } states[] = {{"taskbar-hidden.png", -1}, {"taskbar-2450.png", 2450}, {"taskbar-2460.png", 2460}};
    for (const auto& state : states) {
        SetDeviceTasks(state.code, state.code == 2460 ? CTaskWnd::ID_SYNTHESIS : 0);
        driver.Click(&Bar().TaskButton(3));
        const QImage image = driver.Grab(&Bar());
        shots::Save(image, state.name);
        ASSERT_EQ(image.width(), 85);
        EXPECT_TRUE(Near(PixelOf(image, 1, 0), RGB(228, 233, 235))) << state.name;
        EXPECT_TRUE(Near(PixelOf(image, 1, image.height() - 1), RGB(197, 207, 219))) << state.name;
        // 8 pixels below About (bottom 76) and Device (bottom 250), across the whole column.
        for (int y : {84, 258})
            for (int x : {0, 40, 84}) {
                // A dark row with a light row right below it makes the line look engraved: 76 + 8
                // = 84 and 250 + 8 = 258.
                EXPECT_EQ(PixelOf(image, x, y), GetSysColor(COLOR_BTNSHADOW)) << state.name << " " << x << "," << y;
                EXPECT_EQ(PixelOf(image, x, y + 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << state.name << " " << x;
            }
        int blue = 0;
        // The scan covers the label's rectangle, 80 by 20. The wide tolerance of 30 also counts
        // the softened edges of letters.
        for (int y = 274; y < 294; ++y)
            for (int x = 0; x < 80; ++x)
                if (Near(PixelOf(image, x, y), RGB(86, 135, 193), 30)) ++blue;
        // Works both ways: with code -1 the label is hidden and at most 20 such pixels may be
        // found.
        EXPECT_EQ(blue > 20, state.code != -1) << state.name;
        // Where the label draws no text, the gradient shows.
        const COLORREF behind = PixelOf(image, 1, 276);
        // x = 1 lies inside the label and x = 84 outside it, on the same row; equal colours mean
        // that the label does not fill its background.
        EXPECT_TRUE(Near(behind, PixelOf(image, 84, 276), 2)) << state.name;
    }
}

// The call must return before it touches a child window, and must not keep the code either: it
// stays -1.
TEST(TaskBarUncreated, SetDeviceTasksBeforeTheWindowsExistDoesNothing) {
    CTaskWnd bar;
    bar.SetDeviceTasks(2460, CTaskWnd::ID_SYNTHESIS);
    EXPECT_EQ(bar.GetDeviceCode(), -1);
}

}  // namespace
