// The Bilevel device screen on the simulated Maple and MapleST through the real link worker: the
// hand-over and identification, the worker's polling, its park after a failure and the
// keep-alive, the give-back and the unplug, each worker mode's cycle, the keys and the debug
// view's word, and what the screen keeps in the program's settings.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "common/dialogs/CEditPassWord.h"
#include "modules/bilevel/screens/DebugView.h"
#include "platform/core/Profile.h"
#include "platform/core/ResourceChain.h"
#include "platform/core/ResourceScript.h"
#include "platform/serial/SerialPortNames.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/modules/bilevel/device/BilevelScreenFixture.h"
#include "tests/support/Shots.h"

namespace {

using bileveltest::BilevelDevice;
using bileveltest::CBilevelDevice;
using bileveltest::Screen;
using bileveltest::Texts;

class BilevelScreen : public bileveltest::ScreenTest {
protected:
    // The worker paused, given `mode`, and resumed.
    static void SwitchMode(Screen& s, int mode) {
        ASSERT_TRUE(s.view->PauseWorkerThread());
        s.view->Worker().SetMode(mode);
        s.sim->ClearReceived();
        ASSERT_TRUE(s.view->ResumeWorkerThread());
    }
};

constexpr int kPasswordBox = 6036;

// Identity, configuration, advanced settings, card type, user settings, defaults.
const Texts kIdentification = {"@i", "@%", "@&", "@Q", "@+", "@g", "@!", "@O", "@r", "@T", "@d", "@t"};

TEST_F(BilevelScreen, BothModelsAreIdentifiedInOrderAndPolled) {
    struct Case {
        std::uint8_t model;
        DeviceType code;
    } cases[] = {{'%', MORVANE_MAPLE}, {'&', MORVANE_MAPLEST}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Screen s(c.model);
        ASSERT_NE(s.view, nullptr);
        EXPECT_EQ(s.handOver, 0);
        ASSERT_GE(s.handOverSent.size(), kIdentification.size()) << ::testing::PrintToString(s.handOverSent);
        EXPECT_EQ(Texts(s.handOverSent.begin(), s.handOverSent.begin() + kIdentification.size()), kIdentification);
        bilevel::CBilevelData& d = s.view->GetData();
        EXPECT_EQ(d.GetDeviceType(), c.code);
        EXPECT_EQ(d.CurrentSettings().GetDeviceType(), c.code);
        EXPECT_FALSE(d.CurrentSettings().GetSoftVersion().IsEmpty());
        EXPECT_FALSE(d.GetSerialNumber().IsEmpty());
        EXPECT_EQ(s.worker.GetType(), ProtocolRSThread::THREAD_IDLE);
        // Mode 2: the configuration and the hour meter, again and again, shown on the main page.
        ASSERT_TRUE(Until([&] { return s.Count("@+") >= 2; }));
        EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_CONFIGURATION);
        s.Device([](BilevelDevice& b) {
            b.configuration[devsim::bilevelshared::kIPAP] = 123;
            return 0;
        });
        ASSERT_TRUE(Until([&] { return s.view->GetData().CurrentSettings().GetIPAPSetting() == 123; }));
        EXPECT_TRUE(driver.Boxes().empty());
    }
}

TEST_F(BilevelScreen, AnotherModelIsRefusedWithoutTouchingTheLink) {
    for (std::uint8_t model : {'$', '('}) {
        SCOPED_TRACE(model);
        Screen s(model);
        ASSERT_NE(s.view, nullptr);
        EXPECT_EQ(s.handOver, -1);
        EXPECT_TRUE(s.handOverSent.empty()) << ::testing::PrintToString(s.handOverSent);
        EXPECT_FALSE(s.view->Worker().Exists());
        EXPECT_TRUE(driver.Boxes().empty());
    }
}

// A link worker that found nothing has no device to identify: the screen reads nothing, starts
// no worker and says no device answered.
TEST_F(BilevelScreen, WithoutAFoundDeviceNothingIsReadAndTheUserIsTold) {
    Screen s('%', {}, false);
    ASSERT_NE(s.view, nullptr);
    EXPECT_EQ(s.handOver, 0);
    EXPECT_TRUE(s.handOverSent.empty()) << ::testing::PrintToString(s.handOverSent);
    EXPECT_FALSE(s.view->Worker().Exists());
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, LoadText(CBilevelDevice::IDS_TIMEOUT_ERROR));
}

TEST_F(BilevelScreen, AFailureParksTheWorkerTellsItOnceAndTheTimerPolls) {
    Screen s('%');
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(Until([&] { return s.Count("@+") >= 1; }));
    devsim::Fault f;
    f.kind = devsim::Fault::Kind::ErrorAnswer;
    f.text = "03";
    s.sim->Inject(f);
    ASSERT_TRUE(Until([&] { return s.view->Worker().IsParkedAfterFailure() && !driver.Boxes().empty(); }));
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_FAILED);
    // The 1 s timer polls the device instead: echo and configuration.
    s.sim->ClearReceived();
    ASSERT_TRUE(Until([&] { return s.Count("@Z") >= 2 && s.Count("@!") >= 2; }, 20000));
    // A mode set since (a page's command) does not stop the timer's polls.
    s.view->Worker().SetMode(CBilevelDevice::MODE_REAL_TIME);
    s.sim->ClearReceived();
    ASSERT_TRUE(Until([&] { return s.Count("@Z") >= 2; }, 20000));
    EXPECT_EQ(driver.Boxes().size(), 1u) << "told once";
    EXPECT_EQ(s.frame->taskDevice, 0);
    EXPECT_TRUE(s.view->StopWorkerThread());
    EXPECT_FALSE(s.view->Worker().Exists());
}

TEST_F(BilevelScreen, AnUnplugDisconnectsTheScreenAndTellsTheMainWindow) {
    Screen s('&');
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(Until([&] { return s.Count("@+") >= 1; }));
    s.sim->Unplug();
    ASSERT_TRUE(Until([&] { return s.frame->taskDevice >= 1; }, 20000));
    EXPECT_TRUE(s.view->IsDisconnected());
    EXPECT_FALSE(s.view->Worker().Exists());
}

TEST_F(BilevelScreen, GivingTheLinkBackStopsEverythingAndForgetsTheLink) {
    Screen s('%');
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(Until([&] { return s.Count("@+") >= 1; }));
    EXPECT_NE(s.view->GetKeepAliveTimer(), 0u);
    EXPECT_EQ(s.view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0), 0);
    EXPECT_FALSE(s.view->Worker().Exists());
    EXPECT_EQ(s.view->GetKeepAliveTimer(), 0u);
    EXPECT_EQ(s.view->GetProtocolThread(), nullptr);
    s.sim->ClearReceived();
    driver.Pump();
    EXPECT_TRUE(s.Sent().empty());
}

TEST_F(BilevelScreen, TheWayBackFromTheMainPageIsTheFramesAndFromAPageTheMainPage) {
    Screen s('%');
    ASSERT_NE(s.view, nullptr);
    EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 2);
    SwitchMode(s, CBilevelDevice::MODE_REAL_TIME);
    s.view->Pages().MainPage()->ShowWindow(SW_HIDE);
    s.view->Pages().ShowRealTimePage(SW_SHOW);
    s.view->GetRLTView()->m_bActive = true;
    EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 0);
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_FALSE(s.view->GetRLTView()->IsWindowVisible());
    EXPECT_FALSE(s.view->GetRLTView()->m_bActive);
    EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_CONFIGURATION);
}

// [UI] Lang of 0 or none is US English and is written back; another language is kept.
TEST_F(BilevelScreen, TheLanguageOfNoneIsUSEnglishAndWrittenBack) {
    {
        Screen s('%');
        ASSERT_NE(s.view, nullptr);
        EXPECT_EQ(s.view->GetInterfaceLanguage(), 1033);
        const CWinAppProfile profile;
        EXPECT_EQ(profile.GetProfileString(u"UI", u"Lang", u""), CString(u"1033"));
    }
    const CWinAppProfile profile;
    profile.WriteProfileString(u"UI", u"Lang", u"1036");
    Screen s('%');
    ASSERT_NE(s.view, nullptr);
    EXPECT_EQ(s.view->GetInterfaceLanguage(), 1036);
}

// The sampling page's channel mask comes from [Display channel] display and goes back there as
// the screen closes.
TEST_F(BilevelScreen, TheChannelMaskIsReadAtTheStartAndWrittenOnClose) {
    const CWinAppProfile profile;
    profile.WriteProfileString(u"Display channel", u"display", u"3");
    {
        Screen s('%');
        ASSERT_NE(s.view, nullptr);
        EXPECT_EQ(s.view->GetSamplingView()->GetDisplayChannels(), 3);
        s.view->GetSamplingView()->SetDisplayChannels(5);
    }
    EXPECT_EQ(profile.GetProfileString(u"Display channel", u"display", u""), CString(u"5"));
}

// ---- Keys and commands ----------------------------------------------------------------------

// The screen with the commands it is given kept.
class RecordedDevice : public CBilevelDevice {
    DECLARE_DYNCREATE(RecordedDevice)

public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(static_cast<UINT>(LOWORD(wParam)));
        return CBilevelDevice::OnCommand(wParam, lParam);
    }
    long Count(UINT command) const { return std::count(commands.begin(), commands.end(), command); }
    std::vector<UINT> commands;
};
IMPLEMENT_DYNCREATE(RecordedDevice, CBilevelDevice)

struct RecordedScreen : bileveltest::BilevelScreen {
    using View = RecordedDevice;
};
using Recorded = screenkit::morvane::Screen<RecordedScreen>;

TEST_F(BilevelScreen, AltSSendsTheServiceMenuCommandAndSAloneDoesNot) {
    Recorded s('%', {}, true);
    ASSERT_NE(s.view, nullptr);
    driver.KeyUp(s.view, 'S');
    driver.Pump();
    EXPECT_EQ(s.view->Count(CBilevelDevice::ID_SAV_OPTIONS), 0);
    driver.KeyUp(s.view, 'S', platform::ui::TestDriver::kAlt);
    driver.Pump();
    EXPECT_EQ(s.view->Count(CBilevelDevice::ID_SAV_OPTIONS), 1);
}

// 1118: the word asked each time; the right one in any letter case unlocks the debug view for
// the connection, which then opens even when the word is cancelled; a wrong one opens nothing.
TEST_F(BilevelScreen, TheDebugViewOpensBehindTheHiddenOptionsWordInAnyCase) {
    // The view's own layout where the module carries none yet: what is shown is not the matter.
    if (!platform::ui::FindDialogTemplate(bilevel::DebugView::kTemplate)) {
        static platform::ResourceTable table("BilevelDebugView");
        platform::AddResourceScript(table,
                                    "9003 DIALOGEX 0, 0, 300, 200\n"
                                    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
                                    "FONT 8, \"MS Shell Dlg\"\nBEGIN\nEND\n");
        platform::ResourceChain::Instance().Register(&table);
    }
    Screen s('%');
    ASSERT_NE(s.view, nullptr);
    auto typeWord = [this](const CString& word, int button) {
        driver.OnNextDialog([this, word, button](CDialog& d) {
            ASSERT_EQ(d.GetTemplateID(), CEditPassWord::kTemplate);
            d.GetDlgItem(kPasswordBox)->SetWindowText(word);
            driver.ClickDlgItem(&d, button);
        });
    };
    auto debugViews = [this] {
        const std::vector<UINT>& shown = driver.DialogsShown();
        return std::count(shown.begin(), shown.end(), bilevel::DebugView::kTemplate);
    };
    struct Step {
        const char16_t* word;
        int button;
        bool unlocked;
        long views;
    } steps[] = {
        {u"quillet", IDOK, false, 0},       // the service word is not this one
        {u"MarZIPan", IDCANCEL, false, 0},  // a cancelled prompt unlocks nothing
        {u"MarZIPan", IDOK, true, 1},
        {u"", IDCANCEL, true, 2},  // once unlocked, a cancelled prompt still opens it
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(CString(step.word).ToUtf8());
        const std::size_t boxes = driver.Boxes().size();
        typeWord(step.word, step.button);
        s.Command(CBilevelDevice::ID_DEBUG_VIEW);
        EXPECT_EQ(s.view->IsDebugUnlocked(), step.unlocked);
        EXPECT_EQ(debugViews(), step.views);
        EXPECT_EQ(driver.Boxes().size() - boxes, step.unlocked && step.button == IDOK ? 1u : 0u);
        EXPECT_TRUE(s.view->Worker().IsRunning()) << "resumed after the view";
    }
    EXPECT_EQ(driver.Boxes().back().text, CString(CBilevelDevice::kDebugUnlockedText));
}

}  // namespace
