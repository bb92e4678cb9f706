// The Bilevel screen's page switches on the simulated Maple and MapleST: the session in progress,
// the stored sessions browsed across the ring's end with the buttons right at both ends, no
// session stored, the sampling page's two sources and a cancelled choice, and the synchro line
// that starts a recording on its start character only.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "platform/serial/SerialPortNames.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "tests/modules/bilevel/device/BilevelScreenFixture.h"
#include "tests/support/Shots.h"
#include "tools/devsim/modules/bilevel/SessionRecords.h"

namespace {

using bileveltest::BilevelDevice;
using bileveltest::CBilevelDevice;
using bileveltest::Screen;
using devsim::bilevel::Layout;

class BilevelSessions : public bileveltest::ScreenTest {
protected:
    // Four nights, the newest one's header across the ring's end, so that ">" from the oldest
    // browsed reads it in two parts. The oldest is not browsed: the browse stops at index 1 of
    // the device's count.
    static void WrapRing(BilevelDevice& b) {
        const auto record = [](unsigned minutes) { return Layout::kRecordHead + Layout::kMinuteUnits * minutes; };
        b.EmptyRing(b.ringSize - record(10) - record(30) - record(45) - 20);
        b.AddSession(19, 3, 24, 22, 0, 10, 130, 30);
        b.AddSession(20, 3, 24, 22, 0, 30, 140, 40);
        b.AddSession(21, 3, 24, 23, 0, 45, 150, 50);
        b.AddSession(22, 3, 24, 23, 30, 20, 160, 60);
        b.SetCurrentSession(4);
    }
    // What the session display does with a stored session the worker read: the view is the
    // screens', so the test parses the buffer as the view will.
    bilevel::CBilevelSession* Loaded(Screen& s) {
        bilevel::CDisplaySessionView* view = s.view->Pages().SessionView();
        if (!Until([&] { return view->m_bSessionLoaded.load(); })) return nullptr;
        CByteArray bytes;
        s.view->CopyStreamBuffer(bytes);
        view->m_pSession =
            std::make_unique<bilevel::CBilevelSession>(0, bytes.GetData(), static_cast<std::size_t>(bytes.GetSize()),
                                                       static_cast<int>(Layout::kHeaderBytes), 0, 0);
        return view->m_pSession.get();
    }
    static bool Enabled(Screen& s, UINT button) {
        const CWnd* item = s.view->Pages().SessionView()->GetDlgItem(static_cast<int>(button));
        return item && item->IsWindowEnabled();
    }
};

TEST_F(BilevelSessions, StoredSessionsAreBrowsedAcrossTheRingsEndWithTheButtonsRightAtBothEnds) {
    Screen s('&', [](BilevelDevice& b) { WrapRing(b); });
    ASSERT_NE(s.view, nullptr);
    using Frame = modkit::SessionDisplayFrame;
    s.Command(CBilevelDevice::ID_ALL_SESSIONS);
    EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_STORED_SESSION);
    EXPECT_TRUE(s.view->Pages().SessionView()->IsWindowVisible());
    EXPECT_FALSE(Enabled(s, Frame::kNextButton)) << "the newest is shown first";
    EXPECT_TRUE(Enabled(s, Frame::kPreviousButton));
    const bilevel::CBilevelSession* shown = Loaded(s);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetIPAPSetting(), 160);
    EXPECT_EQ(shown->Get1mnBlocNumber(), 20u);
    const QImage picture = driver.Grab(s.frame);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(shots::Save(picture, "bilevel-stored-session.png"));

    s.Command(CBilevelDevice::ID_PREVIOUS_SESSION);
    shown = Loaded(s);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetIPAPSetting(), 150);
    EXPECT_EQ(shown->Get1mnBlocNumber(), 45u);
    s.Command(CBilevelDevice::ID_PREVIOUS_SESSION);
    shown = Loaded(s);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetIPAPSetting(), 140);
    EXPECT_FALSE(Enabled(s, Frame::kPreviousButton)) << "the oldest browsed";
    EXPECT_TRUE(Enabled(s, Frame::kNextButton));
    // Previous at the oldest moves nothing.
    const UINT start = s.view->ShownSessionStart();
    s.Command(CBilevelDevice::ID_PREVIOUS_SESSION);
    EXPECT_EQ(s.view->ShownSessionStart(), start);

    // Next reads the newest one's header across the ring's end to find where it ends.
    s.Command(CBilevelDevice::ID_NEXT_SESSION);
    shown = Loaded(s);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetIPAPSetting(), 150);
    s.Command(CBilevelDevice::ID_NEXT_SESSION);
    EXPECT_GT(s.view->ShownSessionStart(), s.view->ShownSessionEnd()) << "it runs over the ring's end";
    shown = Loaded(s);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetIPAPSetting(), 160);
    EXPECT_EQ(shown->Get1mnBlocNumber(), 20u);
    EXPECT_FALSE(Enabled(s, Frame::kNextButton));
    // Next at the newest reads it again and keeps the button off.
    s.Command(CBilevelDevice::ID_NEXT_SESSION);
    shown = Loaded(s);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetIPAPSetting(), 160);
    EXPECT_FALSE(Enabled(s, Frame::kNextButton));
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(BilevelSessions, NoStoredSessionIsSaidAndTheMainPageStays) {
    Screen s('%', [](BilevelDevice& b) { b.EmptyRing(0); });
    ASSERT_NE(s.view, nullptr);
    s.Command(CBilevelDevice::ID_ALL_SESSIONS);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, LoadText(CBilevelDevice::IDS_NO_SESSION_RECORDED));
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_TRUE(s.view->Worker().IsRunning());
}

TEST_F(BilevelSessions, TheCurrentSessionIsShownWithTheDefaultsLimits) {
    Screen s('%');
    ASSERT_NE(s.view, nullptr);
    s.sim->ClearReceived();
    s.Command(CBilevelDevice::ID_CURRENT_SESSION);
    bilevel::CDisplaySessionView* view = s.view->Pages().SessionView();
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_CURRENT_SESSION);
    EXPECT_GE(s.Count("@t"), 1) << "the default parameters read for the limits";
    EXPECT_EQ(view->m_nSessionSize, static_cast<int>(Layout::kHeaderFields));
    EXPECT_EQ(view->m_nCurrentSessionSize, Layout::kHeaderFields);
    EXPECT_EQ(view->m_pData, &s.view->GetData());
    ASSERT_TRUE(Until([&] { return s.view->CurrentSessionRecordCount() > 0; }));
}

TEST_F(BilevelSessions, SamplingStreamsOnlyWhenTheBoxIsTickedAndACancelChangesNothing) {
    const struct {
        const char* name;
        int answer;  // IDOK with the box's state, or IDCANCEL
        int streaming;
        int mode;
        int streams;
    } cases[] = {
        {"ticked", IDOK, 1, CBilevelDevice::MODE_SAMPLING, 1},
        {"unticked", IDOK, 0, CBilevelDevice::MODE_SAMPLING, 0},
        {"cancelled", IDCANCEL, 1, CBilevelDevice::MODE_CONFIGURATION, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s('%');
        ASSERT_NE(s.view, nullptr);
        driver.OnNextDialog([&](CDialog& d) {
            static_cast<CDlgSetStreamingMode&>(d).m_Streaming = c.streaming;
            d.EndDialog(c.answer);
        });
        s.Command(CBilevelDevice::ID_SAMPLING);
        EXPECT_EQ(s.view->Worker().GetMode(), c.mode);
        EXPECT_EQ(s.Count("@:"), c.streams);
        EXPECT_EQ(s.view->IsChannelSampleSource(), c.answer == IDOK && c.streaming == 1);
        EXPECT_EQ(s.view->Pages().MainPage()->IsWindowVisible(), c.answer == IDCANCEL);
    }
}

TEST_F(BilevelSessions, TheSynchroLineStartsARecordingOnItsStartCharacterOnly) {
    bileveltest::DataFolder folder;
    Screen s('%');
    ASSERT_NE(s.view, nullptr);
    s.Command(CBilevelDevice::ID_REAL_TIME_ACQ);
    EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_REAL_TIME);
    EXPECT_GE(s.sim->FramesReceived('q'), 1) << "the ten-second buffer counter reset";
    bileveltest::SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    platform::SetSerialDevice(1, line.slave);
    s.Command(CBilevelDevice::ID_SYNCHRO_PORT);
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    const int polls = s.Count("@!");
    line.Send('x');
    ASSERT_TRUE(Until([&] { return s.Count("@!") >= polls + 3; }));
    EXPECT_TRUE(s.view->IsSynchroPortOpen()) << "'x' starts nothing";
    const int resets = s.sim->FramesReceived('q');
    line.Send('s');
    ASSERT_TRUE(Until([&] { return !s.view->IsSynchroPortOpen() && s.sim->FramesReceived('q') == resets + 1; }));
    // 10490 twice: opened, then closed.
    s.Command(CBilevelDevice::ID_SYNCHRO_PORT);
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    s.Command(CBilevelDevice::ID_SYNCHRO_PORT);
    EXPECT_FALSE(s.view->IsSynchroPortOpen());
    EXPECT_TRUE(driver.Boxes().empty());
}

}  // namespace
