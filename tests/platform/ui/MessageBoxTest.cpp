// Message boxes with the platform's flags and results, answered by the test driver, asked for
// from the UI thread, from a worker (which waits for the answer) and by the framework's
// exception reports.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/CException.h"
#include "platform/core/ResourceChain.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestDriver.h"

namespace {

using platform::ui::TestDriver;

// Raises message boxes without anyone at the screen and checks both the answer returned and what
// was asked. The driver answers each box with its default button unless a queued answer or a
// callback decides otherwise, and it records the boxes and beeps for later inspection. Boxes come
// from the UI thread, from a worker and from an exception's report.
TEST(MessageBoxes, DefaultAnswersFollowTheButtonsAsked) {
    TestDriver driver;
    struct Case {
        UINT type;
        int result;
    };
    // The default is the first button unless MB_DEFBUTTON2 picks the second: Yes/No gives IDYES,
    // and IDNO with that flag.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL, IDYES},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const Case& c : cases) EXPECT_EQ(AfxMessageBox(u"?", c.type), c.result) << c.type;
}

TEST(MessageBoxes, ScriptedAnswersAndWhatWasAsked) {
    TestDriver driver;
    platform::ResourceTable texts("texts");
    texts.AddString(57344, u"Somnivale\u2122 Analyze");
    texts.AddString(2551, u"Incorrect Date/hour !");
    platform::ResourceChain::Instance().Register(&texts);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0));
    // A queued answer serves one box: the first returns IDNO instead of its default IDYES, and the
    // next two fall back to IDOK.
    driver.QueueBoxAnswer(IDNO);
    EXPECT_EQ(owner.MessageBox(u"Erase the sessions?", u"Heron", MB_YESNO | MB_ICONWARNING | MB_TOPMOST), IDNO);
    EXPECT_EQ(owner.MessageBox(u"Incorrect Date/hour !", u"", MB_ICONWARNING | MB_TOPMOST), IDOK);
    // The number selects string 2551 from the registered table as the text. With no caption
    // argument, the title comes from string 57344.
    EXPECT_EQ(AfxMessageBox(2551U, MB_ICONERROR), IDOK);
    platform::ResourceChain::Instance().Unregister(&texts);
    ASSERT_EQ(driver.Boxes().size(), 3u);
    EXPECT_EQ(driver.Boxes()[0].caption, CString(u"Heron"));
    EXPECT_EQ(driver.Boxes()[0].type, MB_YESNO | MB_ICONWARNING | MB_TOPMOST);
    EXPECT_EQ(driver.Boxes()[1].caption, CString(u""));                         // an empty caption stays empty
    EXPECT_EQ(driver.Boxes()[2].caption, CString(u"Somnivale\u2122 Analyze"));  // the application title
    EXPECT_EQ(driver.Boxes()[2].text, CString(u"Incorrect Date/hour !"));
}

TEST(MessageBoxes, AWorkersBoxIsShownByTheUiThreadWhileTheWorkerWaits) {
    TestDriver driver;
    std::thread::id shownOn;
    // Runs on whichever thread shows the box, so the recorded id tells where that happened.
    driver.AnswerBoxesWith([&](const TestDriver::Box&) {
        shownOn = std::this_thread::get_id();
        return IDRETRY;
    });
    int answer = 0;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = AfxMessageBox(u"buffer de reception n'est pas vide!!!!! ", MB_RETRYCANCEL);
        done = true;
    });
    // The UI thread must pump before joining: the worker is blocked until its box is answered
    // here, so joining first would leave each waiting for the other.
    ASSERT_TRUE(driver.PumpUntil([&] { return done.load(); }, 5000));
    worker.join();
    // Read only after the join, which makes the worker's write to this plain int visible.
    EXPECT_EQ(answer, IDRETRY);
    EXPECT_EQ(shownOn, std::this_thread::get_id());
}

TEST(MessageBoxes, ExceptionReportsShowAnErrorBox) {
    TestDriver driver;
    CException* e = new CResourceException;
    EXPECT_EQ(e->ReportError(), IDOK);
    e->Delete();
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"A required resource was unavailable."));
    // The type also holds button flags, so the mask isolates the icon.
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, MB_ICONERROR);
}

TEST(MessageBoxes, BeepsAreHeardByTheDriver) {
    TestDriver driver;
    MessageBeep(static_cast<UINT>(-1));
    MessageBeep(MB_ICONWARNING);
    EXPECT_EQ(driver.Beeps(), (std::vector<UINT>{static_cast<UINT>(-1), MB_ICONWARNING}));
}

}  // namespace
