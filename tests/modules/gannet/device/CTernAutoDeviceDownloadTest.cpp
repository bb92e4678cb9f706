// The device screen's memory download against the simulated device: the image read in blocks and
// a remainder, parsed to the device's sessions (one of them across the ring's end) and posted to
// the main window; the device's sessions erased only once the main window has stored the data, as
// ActionAfterDeviceDownload says; a cancel, a broken answer and an unplug post nothing and erase
// nothing.

#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

#include "modules/gannet/data/CTernAutoSession.h"
#include "platform/ui/CProgressCtrl.h"
#include "tests/modules/gannet/device/DeviceScreenFixture.h"
#include "tests/support/PauseMeter.h"
#include "tests/support/Shots.h"

namespace {

using gannet::CTernAutoDevice;
using screentest::Screen;

// 40 kilowords: two blocks of 0x4000 words and a remainder of 0x2000; the oldest of the three
// sessions starts 100 words before the ring's end and goes on at its start.
void ThreeNightsAcrossTheRingEnd(devsim::gannet::GannetDevice& g) {
    g.Resize(0xA000);
    g.EmptyRing(g.ringSize - 100);
    g.AddSession(14, 3, 24, 22, 45, 30, 80);
    g.AddSession(15, 3, 24, 23, 5, 45, 90);
    g.AddSession(16, 3, 24, 22, 30, 20, 100);
}

int DeviceSessions(Screen& s) {
    return s.Device([](devsim::gannet::GannetDevice& g) { return g.sessionCount; });
}

int Erasures(Screen& s) {
    return s.sim->FramesReceived('o');
}

class Download : public screentest::ScreenTest {
protected:
    bool Downloaded(Screen& s) {
        return Until([&] { return !s.frame->posted.empty() && !s.view->IsDownloadRunning(); });
    }
};

TEST_F(Download, BlocksAndARemainderAcrossTheRingEndArePostedAsTheDevicesSessions) {
    Screen s(ThreeNightsAcrossTheRingEnd);
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.Sent();
    s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
    EXPECT_TRUE(s.view->IsDownloadRunning());
    EXPECT_FALSE(s.view->Pages().MainPage()->IsWindowVisible());
    ASSERT_TRUE(Downloaded(s)) << ::testing::PrintToString(s.sim->Received());

    // The reads of the preparation, then the blocks in address order.
    const screentest::Texts sent = s.sim->Received();
    auto index = [&](const std::string& t) { return std::find(sent.begin(), sent.end(), t) - sent.begin(); };
    for (const char* t : {"@i", "@%", "@&", "@Q", "@+", "@!", "@Y", "@T", "@w", "@y", "@x", "@J"})
        EXPECT_LT(index(t), static_cast<long>(sent.size())) << t;
    EXPECT_LT(index("@Y"), index("@T"));
    EXPECT_LT(index("@J"), index("@U00000004000"));
    const screentest::Texts reads = s.MemoryReads();
    ASSERT_GE(reads.size(), 3u);
    EXPECT_EQ(screentest::Texts(reads.end() - 3, reads.end()),
              (screentest::Texts{"00000004000", "00040004000", "00080002000"}));

    ASSERT_EQ(s.frame->posted.size(), 1u);
    gannet::CTernAutoData& data = *s.frame->posted[0];
    const CMyOleDateTime starts[] = {CMyOleDateTime(2024, 3, 14, 22, 45, 0), CMyOleDateTime(2024, 3, 15, 23, 5, 0),
                                     CMyOleDateTime(2024, 3, 16, 22, 30, 0)};
    ASSERT_EQ(data.GetSessionCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(data.GetSession(i)->GetDateTime(), starts[i]) << i;
    EXPECT_EQ(data.GetNotOKSessionCount(), 0);
    EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV0000001")) << "the device's, once";
    EXPECT_EQ(data.GetTotalSessionsCount(), 27u);
    EXPECT_EQ(data.GetDeviceType(), SOMNIVALE_CEDAR);
    EXPECT_EQ(data.GetDownloadDateTime().GetStatus(), COleDateTime::valid);
    CByteArray raw;
    data.GetRawData(raw);
    EXPECT_EQ(raw.GetSize(), 76 + 2 * 0xA000);
    EXPECT_EQ(raw[0], 1);

    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_CONFIGURATION);
    EXPECT_TRUE(s.view->Worker().IsRunning());
    EXPECT_EQ(s.view->StreamBuffer().GetSize(), 0);
    EXPECT_EQ(s.view->GetDlgItem(10544), nullptr);
    EXPECT_EQ(s.view->GetDlgItem(10040), nullptr);
    EXPECT_TRUE(driver.Boxes().empty()) << (driver.Boxes().empty() ? std::string() : driver.Boxes()[0].text.ToUtf8());
    driver.PumpFor(300);
    EXPECT_EQ(Erasures(s), 0) << "nothing is erased before the data is stored";
    EXPECT_EQ(DeviceSessions(s), 3);
}

TEST_F(Download, TheDevicesSessionsGoOnlyOnceTheDataIsStoredAndAsTheSettingSays) {
    const struct {
        const char* name;
        const char16_t* action;  // nullptr: no key
        int answer;
        bool erased;
    } cases[] = {
        {"ask, OK", u"0", IDOK, true}, {"ask, Cancel", u"0", IDCANCEL, false}, {"erase", u"1", IDOK, true},
        {"keep", u"2", IDOK, false},   {"no key", nullptr, IDOK, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CWinAppProfile app;
        app.WriteProfileString(u"General", u"ActionAfterDeviceDownload", c.action);
        Screen s(ThreeNightsAcrossTheRingEnd);
        ASSERT_NE(s.view, nullptr);
        s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
        ASSERT_TRUE(Downloaded(s));
        messages.clear();
        const bool asked = c.action && c.action[0] == u'0';
        if (asked) AnswerNextMessage(c.answer);
        const std::size_t shown = driver.DialogsShown().size();
        EXPECT_EQ(s.view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0), 0);
        EXPECT_EQ(driver.DialogsShown().size() - shown, asked ? 1u : 0u);
        if (asked) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_GE(messages[0].Find(u"Warning | Do you want to erase all sessions on the device ?"), 0)
                << messages[0].ToUtf8();
        }
        EXPECT_EQ(Erasures(s), c.erased ? 1 : 0);
        EXPECT_EQ(DeviceSessions(s), c.erased ? 0 : 3);
        EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_CONFIGURATION);
        // Told twice, or by a frame that stored something else: nothing more goes.
        EXPECT_EQ(s.view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0), 0);
        EXPECT_EQ(Erasures(s), c.erased ? 1 : 0);
    }
}

TEST_F(Download, ACancelABrokenBlockAndAnUnplugPostNothingAndEraseNothing) {
    const CWinAppProfile app;
    app.WriteProfileString(u"General", u"ActionAfterDeviceDownload", u"1");
    // Before the remainder has come: the image is not the device's memory.
    {
        Screen s(ThreeNightsAcrossTheRingEnd);
        ASSERT_NE(s.view, nullptr);
        const int before = s.sim->FramesReceived('U');
        s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
        ASSERT_TRUE(Until([&] { return s.sim->FramesReceived('U') >= before + 4; }));
        // Asked for twice (Cancel as the worker ends it): one end, no new download.
        s.Command(CTernAutoDevice::ID_END_DOWNLOAD);
        s.Command(CTernAutoDevice::ID_END_DOWNLOAD);
        ASSERT_TRUE(Until([&] { return !s.view->IsDownloadRunning(); }));
        driver.PumpFor(300);
        EXPECT_FALSE(s.view->IsDownloadRunning());
        EXPECT_TRUE(s.frame->posted.empty());
        EXPECT_EQ(s.view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0), 0);
        EXPECT_EQ(Erasures(s), 0);
        EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
        EXPECT_EQ(s.view->StreamBuffer().GetSize(), 0);
        // The next download starts from nothing and ends whole.
        s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
        ASSERT_TRUE(Downloaded(s));
        EXPECT_EQ(s.frame->posted[0]->GetSessionCount(), 3);
        CByteArray raw;
        s.frame->posted[0]->GetRawData(raw);
        EXPECT_EQ(raw.GetSize(), 76 + 2 * 0xA000);
    }
    // A block answer that loses a byte: the worker parks and says so, the screen is idle again
    // with nothing posted, and the next download on the same connection is taken whole.
    {
        Screen s(ThreeNightsAcrossTheRingEnd);
        ASSERT_NE(s.view, nullptr);
        const int before = s.sim->FramesReceived('U');
        s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
        ASSERT_TRUE(Until([&] { return s.sim->FramesReceived('U') >= before + 4; }));
        devsim::Fault lost;
        lost.kind = devsim::Fault::Kind::DropByte;
        lost.index = 5000;
        s.sim->Inject(lost);
        ASSERT_TRUE(Until([&] { return s.view->Worker().IsParkedAfterFailure(); }));
        ASSERT_TRUE(Until([&] { return !driver.Boxes().empty(); }));
        EXPECT_FALSE(s.view->IsDownloadRunning());
        EXPECT_EQ(s.view->GetDlgItem(10544), nullptr);
        EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
        driver.PumpFor(300);
        EXPECT_TRUE(s.frame->posted.empty());
        EXPECT_EQ(Erasures(s), 0);
        EXPECT_EQ(DeviceSessions(s), 3);
        s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
        ASSERT_TRUE(Downloaded(s));
        CByteArray raw;
        s.frame->posted[0]->GetRawData(raw);
        EXPECT_EQ(raw.GetSize(), 76 + 2 * 0xA000);
        EXPECT_EQ(s.frame->posted[0]->GetSessionCount(), 3);
    }
    // Unplugged while the blocks come: the failure is told and the screen disconnects.
    {
        driver.ClearBoxes();
        Screen s(ThreeNightsAcrossTheRingEnd);
        ASSERT_NE(s.view, nullptr);
        const int before = s.sim->FramesReceived('U');
        s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
        ASSERT_TRUE(Until([&] { return s.sim->FramesReceived('U') >= before + 4; }));
        s.sim->Unplug();
        ASSERT_TRUE(Until([&] { return s.frame->taskDevice == 1; }, 20000));
        EXPECT_FALSE(driver.Boxes().empty());
        // Back pressed afterwards: the download ends and posts nothing.
        s.view->SendMessage(UM_GO_BACK, 0, 0);
        driver.PumpFor(300);
        EXPECT_FALSE(s.view->IsDownloadRunning());
        EXPECT_TRUE(s.frame->posted.empty());
    }
}

TEST_F(Download, BackDuringADownloadCancelsItAndTheScreenShowsItsProgress) {
    Screen s(ThreeNightsAcrossTheRingEnd, true);
    ASSERT_NE(s.view, nullptr);
    s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
    driver.PumpFor(400);
    ASSERT_TRUE(s.view->IsDownloadRunning());
    CWnd* status = s.view->GetDlgItem(959);
    CWnd* cancel = s.view->GetDlgItem(10544);
    CWnd* bar = s.view->GetDlgItem(10040);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(status->GetWindowTextString(), CString(u"Downloading compliance"));
    EXPECT_EQ(cancel->GetWindowTextString(), CString(u"Cancel"));
    CRect client, r;
    s.view->GetClientRect(&client);
    bar->GetWindowRect(&r);
    s.view->ScreenToClient(&r);
    EXPECT_EQ(r.Width(), 200);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_NEAR(r.CenterPoint().x, client.CenterPoint().x, 1);
    cancel->GetWindowRect(&r);
    s.view->ScreenToClient(&r);
    EXPECT_EQ(r.Size(), CSize(160, 25));
    EXPECT_EQ(r.top, client.Height() / 2 + 90);
    const QImage image = driver.Grab(s.frame);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(shots::Save(image, "gannet-device-download.png"));

    s.view->Pages().MainPage()->ShowWindow(SW_HIDE);  // as during a download
    EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 0);
    ASSERT_TRUE(Until([&] { return !s.view->IsDownloadRunning(); }));
    driver.PumpFor(200);
    EXPECT_TRUE(s.frame->posted.empty());
    EXPECT_EQ(s.view->GetDlgItem(10544), nullptr);
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
}

}  // namespace

namespace {

using testsupport::PauseMeter;

// What the user-interface thread may spend at once on anything that waits on the line.
constexpr long kLongestPauseMs = 500;
// A press of the user while the line is busy.
constexpr long kPressPauseMs = 100;

class DownloadFaults : public screentest::ScreenTest {
protected:
    DownloadFaults() : ScreenTest("Port type=1\r\nID=COM1\r\nBaudRate=115200\r\n") {}
};

using Kind = devsim::Fault::Kind;

// How the download ends after the fault.
enum class Ending {
    Taken,        // the download goes on and is taken whole
    NextTaken,    // it fails, the next one on the same connection is taken whole
    Disconnected  // the device keeps talking past a drain: that is told and the screen disconnects
};

struct BlockFault {
    const char* name;
    Kind kind;
    int delayMs;
    std::size_t size;
    Ending ending;
    bool paced = false;  // the device sends at the line's pace
};

const BlockFault kBlockFaults[] = {
    {"DroppedByte", Kind::DropByte, 0, 0, Ending::NextTaken},
    {"InvertedByte", Kind::CorruptByte, 0, 0, Ending::NextTaken},
    {"NoTerminator", Kind::NoTerminator, 0, 0, Ending::NextTaken},
    {"WrongChecksum", Kind::BadChecksum, 0, 0, Ending::NextTaken},
    {"Silent", Kind::Silent, 0, 0, Ending::NextTaken},
    {"APausePastTheByteTimeOut", Kind::DelayByte, 3000, 0, Ending::NextTaken},
    {"APauseWithinIt", Kind::DelayByte, 1500, 0, Ending::Taken},
    {"Flood", Kind::Flood, 0, 70000, Ending::NextTaken},
    {"Dripping", Kind::Drip, 40, 0, Ending::Disconnected},
    {"DrippingFast", Kind::Drip, 20, 0, Ending::Disconnected},
    {"FloodWithoutEnd", Kind::Flood, 0, 3000000, Ending::NextTaken},
    {"FloodWithoutEndAtTheLinesPace", Kind::Flood, 0, 3000000, Ending::Disconnected, true},
};

class BlockFaults : public DownloadFaults, public ::testing::WithParamInterface<BlockFault> {};

TEST_P(BlockFaults, EndAsTheTableSaysWithTheWindowResponsive) {
    const BlockFault& c = GetParam();
    Screen s(ThreeNightsAcrossTheRingEnd, c.paced, 115200);
    ASSERT_NE(s.view, nullptr);
    PauseMeter meter;
    const int before = s.sim->FramesReceived('U');
    s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
    // The first block is asked for, after the three memory reads of the preparation.
    ASSERT_TRUE(Until([&] { return s.sim->FramesReceived('U') >= before + 4; }));
    devsim::Fault fault;
    fault.kind = c.kind;
    fault.index = 3000;
    fault.delayMs = c.delayMs;
    fault.size = c.size;
    s.sim->Inject(fault);
    meter.Reset();
    if (c.ending == Ending::Disconnected) {
        ASSERT_TRUE(Until([&] { return s.frame->taskDevice == 1; }, 60000));
        ASSERT_EQ(driver.Boxes().size(), 1u) << "one failure, one box";
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"Device answer doesn't match the PC command"));
        EXPECT_FALSE(s.view->IsDownloadRunning());
        EXPECT_TRUE(s.frame->posted.empty());
        EXPECT_LT(meter.LongestMs(), kLongestPauseMs);
        return;
    }
    if (c.ending == Ending::NextTaken) {
        ASSERT_TRUE(Until([&] { return !s.view->IsDownloadRunning(); }, 40000));
        ASSERT_TRUE(Until([&] { return !driver.Boxes().empty(); }));
        EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
        EXPECT_EQ(s.view->GetDlgItem(10544), nullptr);
        EXPECT_TRUE(s.frame->posted.empty());
        EXPECT_EQ(s.frame->taskDevice, 0) << "a failed block does not end the connection";
        s.sim->ClearFaults();
        s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
    }
    ASSERT_TRUE(Until([&] { return !s.frame->posted.empty() && !s.view->IsDownloadRunning(); }, 40000))
        << "the download is taken";
    CByteArray raw;
    s.frame->posted[0]->GetRawData(raw);
    EXPECT_EQ(raw.GetSize(), 76 + 2 * 0xA000);
    EXPECT_LT(meter.LongestMs(), kLongestPauseMs);
    EXPECT_EQ(driver.Boxes().size(), c.ending == Ending::NextTaken ? 1u : 0u) << "one failure, one box";
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlockFaults, ::testing::ValuesIn(kBlockFaults),
                         [](const ::testing::TestParamInfo<BlockFault>& info) { return std::string(info.param.name); });

// After a failed block the keep-alive poll watches the line; a Download pressed while a poll
// waits on a late answer is taken at once, and the download starts when the poll lets go.
TEST_F(DownloadFaults, APressWhileTheKeepAlivePollWaitsIsTakenWithoutFreezingAndDownloads) {
    Screen s(ThreeNightsAcrossTheRingEnd, false, 115200);
    ASSERT_NE(s.view, nullptr);
    const int before = s.sim->FramesReceived('U');
    s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
    ASSERT_TRUE(Until([&] { return s.sim->FramesReceived('U') >= before + 4; }));
    devsim::Fault lost;
    lost.kind = Kind::DropByte;
    lost.index = 3000;
    s.sim->Inject(lost);
    ASSERT_TRUE(Until([&] { return !s.view->IsDownloadRunning() && !driver.Boxes().empty(); }, 40000));
    ASSERT_TRUE(s.view->Worker().IsParkedAfterFailure());

    // The next poll's echo comes late, well within its time-out.
    const int echoes = s.sim->FramesReceived('Z');
    devsim::Fault late;
    late.kind = Kind::DelayByte;
    late.delayMs = 1500;
    s.sim->Inject(late);
    ASSERT_TRUE(Until([&] { return s.sim->FramesReceived('Z') > echoes; }));
    PauseMeter meter;
    meter.Reset();
    s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
    driver.PumpFor(50);
    EXPECT_LT(meter.LongestMs(), kPressPauseMs) << "the press does not wait for the poll";
    EXPECT_TRUE(s.view->IsDownloadRunning()) << "the press is taken";
    ASSERT_TRUE(Until([&] { return !s.frame->posted.empty() && !s.view->IsDownloadRunning(); }, 40000))
        << "the download is taken once the poll has let go";
    CByteArray raw;
    s.frame->posted[0]->GetRawData(raw);
    EXPECT_EQ(raw.GetSize(), 76 + 2 * 0xA000);
    EXPECT_LT(meter.LongestMs(), kPressPauseMs);
    EXPECT_EQ(driver.Boxes().size(), 1u) << "the failed block alone is told";
    EXPECT_EQ(s.frame->taskDevice, 0);
}

TEST_F(DownloadFaults, ADeviceThatFallsSilentForGoodIsToldOnceAndTheScreenDisconnectsWithoutFreezing) {
    Screen s(ThreeNightsAcrossTheRingEnd, true, 115200);
    ASSERT_NE(s.view, nullptr);
    PauseMeter meter;
    const int before = s.sim->FramesReceived('U');
    s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
    ASSERT_TRUE(Until([&] { return s.sim->FramesReceived('U') >= before + 4; }));
    devsim::Fault silent;
    silent.kind = devsim::Fault::Kind::Silent;
    silent.count = -1;
    s.sim->Inject(silent);
    meter.Reset();
    ASSERT_TRUE(Until([&] { return s.frame->taskDevice == 1; }, 40000));
    driver.PumpFor(300);
    EXPECT_LT(meter.LongestMs(), kLongestPauseMs) << "the keep-alive poll waits on the line, not the window";
    ASSERT_EQ(driver.Boxes().size(), 1u) << "one failure, one box";
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"Timeout error."));
    EXPECT_FALSE(s.view->IsDownloadRunning());
    EXPECT_TRUE(s.frame->posted.empty());
    EXPECT_TRUE(s.view->IsDisconnected());
}

TEST_F(DownloadFaults, CancelIsTakenBetweenBlocksWhileTheBarMovesAndPostsNothing) {
    Screen s(ThreeNightsAcrossTheRingEnd, true, 115200);
    ASSERT_NE(s.view, nullptr);
    PauseMeter meter;
    const int before = s.sim->FramesReceived('U');
    s.Command(CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE);
    EXPECT_LT(meter.LongestMs(), kLongestPauseMs) << "the preparation's reads are the worker's";
    ASSERT_TRUE(Until([&] { return s.sim->FramesReceived('U') >= before + 4; }));
    auto* bar = dynamic_cast<CProgressCtrl*>(s.view->GetDlgItem(10040));
    ASSERT_NE(bar, nullptr);
    // A block takes about three seconds at this speed: the bar moves while it comes.
    std::vector<int> positions;
    ASSERT_TRUE(Until([&] {
        const int p = bar->GetPos();
        if (positions.empty() || positions.back() != p) positions.push_back(p);
        return positions.size() >= 4;
    })) << ::testing::PrintToString(positions);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << ::testing::PrintToString(positions);
    int lower = 0, upper = 0;
    bar->GetRange(lower, upper);
    EXPECT_LT(positions.back(), upper);

    meter.Reset();
    const int reads = s.sim->FramesReceived('U');
    s.view->SendMessage(WM_COMMAND, CTernAutoDevice::ID_END_DOWNLOAD, 0);
    EXPECT_LT(meter.LongestMs(), kLongestPauseMs) << "Cancel does not wait on the line";
    // Told at once, the bar stopped, while the block on the line comes to its end.
    ASSERT_NE(s.view->GetDlgItem(959), nullptr);
    EXPECT_EQ(s.view->GetDlgItem(959)->GetWindowTextString(), CString(u"Please Wait..."));
    const int stopped = bar->GetPos();
    bool still = true;
    ASSERT_TRUE(Until(
        [&] {
            if (!s.view->IsDownloadRunning()) return true;
            still = still && bar->GetPos() == stopped;
            return false;
        },
        20000));
    EXPECT_TRUE(still) << "the bar does not move once Cancel is taken";
    driver.PumpFor(300);
    EXPECT_EQ(s.sim->FramesReceived('U'), reads) << "no block after the one on the line";
    EXPECT_TRUE(s.frame->posted.empty());
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_CONFIGURATION);
    EXPECT_LT(meter.LongestMs(), kLongestPauseMs);
    EXPECT_TRUE(driver.Boxes().empty());
}

}  // namespace
