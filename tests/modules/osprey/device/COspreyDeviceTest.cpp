// The Osprey device screen on the simulated Birch and Cedar through the real link worker: the
// hand-over and identification, the worker's polling, each worker mode's cycle, and the page
// switches; with what every Morvane screen does alike (the park after a failure, the keep-alive,
// the give-back, the unplug, the language: tests/modules/kit/device/MorvaneScreenContract.h).

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "platform/serial/SerialPortNames.h"
#include "platform/ui/CProgressCtrl.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "tests/modules/kit/device/MorvaneScreenContract.h"
#include "tests/modules/osprey/device/OspreyScreenFixture.h"
#include "tests/support/Shots.h"

namespace {

using devsim::osprey::Layout;
using ospreytest::COspreyDevice;
using ospreytest::OspreyDevice;
using ospreytest::Screen;
using ospreytest::Texts;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class OspreyScreen : public ospreytest::ScreenTest {};

// The order counts. The hand-over test compares these thirteen as a prefix of what was sent, and
// the test without the device-found flag erases the entry at index 5, "@g". A command inserted
// before "@g" must move that index too.
const Texts kIdentification = {"@i", "@%", "@&", "@Q", "@+", "@g", "@!", "@O", "@r", "@u", "@T", "@d", "@t"};

TEST_F(OspreyScreen, BothModelsAreIdentifiedInOrderAndPolled) {
    struct Case {
        std::uint8_t model;
        DeviceType code;
    } cases[] = {{'#', MORVANE_BIRCH}, {'$', MORVANE_CEDAR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Screen s(c.model);
        ASSERT_NE(s.view, nullptr);
        EXPECT_EQ(s.handOver, 0);
        // Checked first because the next line builds a range of kIdentification.size() elements
        // from the start of handOverSent. Only that prefix is compared, so commands sent after the
        // identification do not disturb the test.
        ASSERT_GE(s.handOverSent.size(), kIdentification.size());
        EXPECT_EQ(Texts(s.handOverSent.begin(), s.handOverSent.begin() + kIdentification.size()), kIdentification);
        osprey::COspreyData& d = s.view->GetData();
        EXPECT_EQ(d.GetDeviceType(), c.code);
        EXPECT_EQ(d.CurrentSettings().GetDeviceType(), c.code);
        EXPECT_EQ(d.CurrentSettings().GetSoftVersion(), CString(u"VER: S011200"));
        EXPECT_EQ(d.CurrentSettings().GetPatientReference(), CString(u"OSP00042"));
        EXPECT_EQ(d.CurrentSettings().GetClientNumber(), CString(u"INV0000001"));
        EXPECT_EQ(d.CurrentSettings().GetSessionCount(), 3u);
        EXPECT_EQ(d.GetDefaultSettings().GetMaxPressure(), 200);
        EXPECT_EQ(s.worker.GetType(), ProtocolRSThread::THREAD_IDLE);
        // Mode 2: the configuration and the hour meter, again and again, shown on the main page.
        ASSERT_TRUE(Until([&] { return s.Count("@+") >= 2; }));
        EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_CONFIGURATION);
        // The value is changed on the simulated device only. Waiting for 120 in the view's
        // settings follows it through a read made after the identification and from there into the
        // record.
        s.Device([](OspreyDevice& o) {
            o.configuration[0] = 120;
            return 0;
        });
        ASSERT_TRUE(Until([&] { return s.view->GetData().CurrentSettings().GetConsPressure() == 120; }));
        EXPECT_TRUE(driver.Boxes().empty());
    }
}

TEST_F(OspreyScreen, WithoutTheDeviceFoundFlagTheDeviceIsIdentifiedUnderTheCodeItHad) {
    // The last argument leaves out the device-found flag. The model is still '$', yet the view is
    // expected to keep DEVICE_TYPE_NONE, because nothing in this hand-over tells it which code to
    // use.
    Screen s('$', {}, false);
    ASSERT_NE(s.view, nullptr);
    EXPECT_EQ(s.handOver, 0);
    Texts expected = kIdentification;
    expected.erase(expected.begin() + 5);  // no model check without a code
    ASSERT_GE(s.handOverSent.size(), expected.size());
    EXPECT_EQ(Texts(s.handOverSent.begin(), s.handOverSent.begin() + expected.size()), expected);
    EXPECT_EQ(s.view->GetData().GetDeviceType(), DEVICE_TYPE_NONE);
    EXPECT_TRUE(s.view->Worker().Exists());
}

TEST_F(OspreyScreen, TheWayBackFromTheMainPageIsTheFramesAndFromAPageTheMainPage) {
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    // The result tells who deals with the way back: 2 from the main page, where the view leaves it
    // to the frame, and 0 once the view has gone back to its own main page.
    EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 2);
    s.Command(COspreyDevice::ID_REAL_TIME_ACQ);
    EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_REAL_TIME);
    EXPECT_FALSE(s.view->Pages().MainPage()->IsWindowVisible());
    // SendMessage returns only when the view has handled the message, so the page and the worker's
    // mode can be checked at once, without waiting.
    EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 0);
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_CONFIGURATION);
}

// ---- Worker modes ---------------------------------------------------------------------------

TEST_F(OspreyScreen, TheRealTimePageGetsWholeBuffersAndTheSynchroLineStartsARecording) {
    ospreytest::DataFolder folder;
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    s.Command(COspreyDevice::ID_REAL_TIME_ACQ);
    osprey::Page_RLTView* page = s.view->Pages().RealTimePage();
    ASSERT_NE(page, nullptr);
    // A negative counter stands for no buffer yet. The wait keeps the first counter that is not
    // negative and ends when a different one appears, so at least two buffers have reached the
    // page. Comparing for "different" rather than "greater" also holds if the counter starts
    // again.
    int first = -1;
    ASSERT_TRUE(Until([&] {
        if (first < 0) first = page->LastCounter();
        return first >= 0 && page->LastCounter() != first;
    }));
    CByteArray buffer;
    s.view->CopyStreamBuffer(buffer);
    EXPECT_EQ(buffer.GetSize(), 1502);

    ospreytest::SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    // The simulated line's slave end becomes serial port 1. This has to come before the synchro
    // command below, since the view opens the port while handling it.
    platform::SetSerialDevice(1, line.slave);
    // Armed by the page: the name asked, the descriptor ".$$$", the port opened by the view.
    AnswerName(u"SYNC1");
    // The answer to the name box is queued before this line because the box is opened inside the
    // command, and SendMessage comes back only when the command is done.
    page->SendMessage(WM_COMMAND, COspreyDevice::ID_SYNCHRO_PORT, 0);
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    EXPECT_TRUE(page->IsRecording());
    // 'x' is no start character.
    const int polls = s.Count("@!");
    line.Send('x');
    // A refused character leaves no trace to wait for. Three more "@!" show that the worker went
    // on running after the 'x'; only then does it mean something that the port is still open and
    // no record was begun.
    ASSERT_TRUE(Until([&] { return s.Count("@!") >= polls + 3; }));
    EXPECT_TRUE(s.view->IsSynchroPortOpen());
    EXPECT_FALSE(page->IsRecordOpen());
    // Counted before the 's' goes out, so that the start of the recording can be matched with
    // exactly one further 'q' frame.
    const int resets = s.sim->FramesReceived('q');
    line.Send('s');
    // The record opening, the port closing and the 'q' reaching the device need not happen at the
    // same moment, so the three are awaited as one condition.
    ASSERT_TRUE(Until([&] {
        return page->IsRecordOpen() && !s.view->IsSynchroPortOpen() && s.sim->FramesReceived('q') == resets + 1;
    }));
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(OspreyScreen, SamplingTakesStreamFramesOrConverterSamples) {
    struct Case {
        int streaming;
        INT_PTR bytes;
    } cases[] = {{1, 22}, {0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streaming);
        Screen s('$');
        ASSERT_NE(s.view, nullptr);
        // Queued before the command, which opens the streaming box and stays in it until it is
        // closed. The cast relies on that box being the next dialog.
        driver.OnNextDialog([&](CDialog& d) {
            static_cast<CDlgSetStreamingMode&>(d).m_Streaming = c.streaming;
            // Ending the dialog directly, not through its OK button, skips the data exchange that
            // could overwrite the m_Streaming just set.
            d.EndDialog(IDOK);
        });
        s.Command(COspreyDevice::ID_SAMPLING);
        EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_SAMPLING);
        // The case's value doubles as the expected count: one "@:" when streaming was chosen, none
        // when the samples come from the converter.
        EXPECT_EQ(s.Count("@:"), c.streaming);
        CByteArray block;
        // The buffer may be empty or hold something else at first, so it is copied again on each
        // try until its size is that of the chosen kind of block: 22 bytes for a stream frame, 8
        // for the converter samples.
        ASSERT_TRUE(Until([&] {
            s.view->CopyStreamBuffer(block);
            return block.GetSize() == c.bytes;
        }));
        EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 0);
        // Checks both directions: with streaming at least one "@Z" must have gone out, and without
        // it a single "@Z" fails the test.
        EXPECT_EQ(s.Count("@Z") >= 1, c.streaming == 1) << "the stream is stopped on the way back";
    }
}

// ---- Page switches --------------------------------------------------------------------------

// Each of the screen's page switches on the simulated Cedar, the frame grabbed once the page it
// leads to is up: the page shown, what went to the device, the worker's mode afterwards.
TEST_F(OspreyScreen, EachPageSwitchShowsItsPageAndTellsTheDevice) {
    using Step = std::function<void(Screen&)>;
    using Check = std::function<bool(Screen&)>;
    const Step none = [](Screen&) {};
    auto mainShown = [](Screen& s) { return s.view->Pages().MainPage()->IsWindowVisible(); };
    // The streaming box answered "25 Hz".
    const Step streamingAnswered = [this](Screen&) {
        driver.OnNextDialog([](CDialog& d) {
            static_cast<CDlgSetStreamingMode&>(d).m_Streaming = 1;
            d.EndDialog(IDOK);
        });
    };
    // Frames drawn, ten or more of the page's block of 25.
    const Check framesDrawn = [](Screen& s) {
        auto* page = s.view->Pages().SamplingPage();
        return page->IsWindowVisible() && page->CurrentCell() >= 10;
    };
    // The box's answer is queued before the command that opens the box. The steps return nothing
    // because a fatal ASSERT can only be used in a function returning void.
    const Step sampling = [&, this](Screen& s) {
        streamingAnswered(s);
        s.Command(COspreyDevice::ID_SAMPLING);
        ASSERT_TRUE(Until([&] { return framesDrawn(s); }));
    };
    // Clicking the button once stops the worker, so the same click made by the "sampling-resumed"
    // case has to start it again.
    const Step paused = [&, this](Screen& s) {
        sampling(s);
        driver.Click(&s.view->Pages().SamplingPage()->PauseButton());
        ASSERT_FALSE(s.view->Worker().IsRunning());
    };
    // A download under way, its first block in and the next one held back.
    const Step downloading = [this](Screen& s) {
        s.Command(COspreyDevice::ID_DOWNLOAD_COMPLIANCE);
        ASSERT_TRUE(Until([&] {
            return s.view->GetDlgItem(COspreyDevice::ID_PROGRESS_BAR) != nullptr &&
                   s.view->Download().Counters().blockIndex >= 1;
        }));
        // Injected only after the first block is in, as otherwise that block could be the one held
        // up. The delay of 1500 ms keeps the download under way while the switch is made and its
        // page checked.
        devsim::Fault f;
        f.kind = devsim::Fault::Kind::DelayByte;
        f.index = 100;
        f.delayMs = 1500;
        s.sim->Inject(f);
    };
    const Check barRanged = [&](Screen& s) {
        int lower = 0, upper = 0;
        // The cast gives null both when there is no such item and when it is of another class, and
        // the condition below is then false, so the wait simply tries again.
        auto* bar = dynamic_cast<CProgressCtrl*>(s.view->GetDlgItem(COspreyDevice::ID_PROGRESS_BAR));
        if (bar) bar->GetRange(lower, upper);
        return !mainShown(s) && bar && upper == s.view->Download().ProgressUpper() &&
               bar->GetPos() >= modkit::MemoryDownload::kStepsPerBlock;
    };
    const CString connectionStub = u"COspreyDevice::OnDeviceConnection : implementation à faire";
    const struct Case {
        const char* name;
        UINT id;      // a command, or the message 0x47f
        Step before;  // then the device's answers are forgotten
        Check shown;  // waited for after the switch
        // An empty list means that nothing is checked here, not that the device must have received
        // nothing.
        Texts sent;   // among what went to the device
        int mode;     // the worker's afterwards
    } cases[] = {
        {"real-time",
         COspreyDevice::ID_REAL_TIME_ACQ,
         none,
         [](Screen& s) {
             auto* page = s.view->Pages().RealTimePage();
             return page->IsWindowVisible() && page->LastCounter() >= 0;
         },
         {"@q"},
         COspreyDevice::MODE_REAL_TIME},
        {"sampling", COspreyDevice::ID_SAMPLING, streamingAnswered, framesDrawn, {"@:"}, COspreyDevice::MODE_SAMPLING},
        {"sampling-paused",
         COspreyDevice::ID_SAMPLING_PAUSE,
         sampling,
         [](Screen& s) { return !s.view->Worker().IsRunning(); },
         {},
         COspreyDevice::MODE_SAMPLING},
        {"sampling-resumed",
         COspreyDevice::ID_SAMPLING_PAUSE,
         paused,
         [](Screen& s) { return s.view->Worker().IsRunning(); },
         {},
         COspreyDevice::MODE_SAMPLING},
        {"settings",
         COspreyDevice::ID_SETTINGS,
         none,
         [&](Screen& s) {
             // Looked up again on each try, because the view has no settings form until the
             // command has created it.
             CWnd* form = s.view->GetSettingsForm();
             return form && form->IsWindowVisible() && !mainShown(s);
         },
         {"@!"},
         COspreyDevice::MODE_CONFIGURATION},
        {"refresh", UM_REFRESH_CONFIGURATION, none, mainShown, {"@!"}, COspreyDevice::MODE_CONFIGURATION},
        {"download-progress",
         COspreyDevice::ID_UPDATE_PROGRESS,
         downloading,
         barRanged,
         {},
         COspreyDevice::MODE_DOWNLOAD},
        {"download-end",
         COspreyDevice::ID_END_DOWNLOAD,
         downloading,
         [&](Screen& s) { return mainShown(s) && !s.view->IsDownloadRunning() && s.frame->posted.empty(); },
         {},
         COspreyDevice::MODE_CONFIGURATION},
        {"connection",
         COspreyDevice::ID_DEVICE_CONNECTION,
         none,
         [&](Screen& s) { return mainShown(s) && HasBox(connectionStub); },
         {},
         COspreyDevice::MODE_CONFIGURATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The driver and its boxes outlive each case's Screen. Without this a box from one case
        // would fail the check for none in a later one.
        driver.ClearBoxes();
        Screen s('$');
        ASSERT_NE(s.view, nullptr);
        c.before(s);
        // The steps send commands of their own, as sampling does with "@:". Forgetting them here
        // makes the counts below those of the switch alone.
        s.sim->ClearReceived();
        if (c.id == COspreyDevice::ID_SAMPLING_PAUSE) {
            // As the page's pause button sends it.
            driver.Click(&s.view->Pages().SamplingPage()->PauseButton());
        } else if (c.id == UM_REFRESH_CONFIGURATION) {
            EXPECT_EQ(s.view->SendMessage(UM_REFRESH_CONFIGURATION, 0, 0), 0);
        } else {
            s.Command(c.id);
        }
        ASSERT_TRUE(Until([&] { return c.shown(s); }));
        for (const std::string& text : c.sent) EXPECT_GE(s.Count(text), 1) << text;
        EXPECT_EQ(s.view->Worker().GetMode(), c.mode);
        const QImage picture = driver.Grab(s.frame);
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(shots::Save(picture, std::string("osprey-device-switch-") + c.name + ".png"));
        // The connection case is the one that waits for a box, so it is left out of this check.
        if (c.id != COspreyDevice::ID_DEVICE_CONNECTION) {
            EXPECT_TRUE(driver.Boxes().empty());
        }
    }
}

// Three sessions, the middle one across the ring's end (each takes 76 units and 6 a minute).
void WrapRing(OspreyDevice& o) {
    // Worked through: the first session takes 76 + 25 * 6 = 226 of the 300 units left and ends 74
    // before the ring's end. The second takes 76 + 30 * 6 = 256, so 74 lie before the end and 182
    // after it. The third, 196 units, follows in one piece. Changing a length or the 300 can move
    // the crossing to another session.
    o.EmptyRing(o.ringSize - 300);
    o.AddSession(20, 3, 24, 22, 0, 25, 85);
    o.AddSession(21, 3, 24, 23, 0, 30, 95);
    o.AddSession(22, 3, 24, 23, 30, 20, 100);
}

TEST_F(OspreyScreen, TheCurrentSessionIsReadWithItsMinutesAcrossTheRingsEnd) {
    Screen s('$', [](OspreyDevice& o) {
        // With 150 units left before the ring's end, the 20 * 12 = 240 units of minutes cannot
        // fit, so they have to cross it.
        o.EmptyRing(o.ringSize - 150);
        o.SetCurrentSession(20);  // 20 minutes of 12 units behind the running session's head
    });
    ASSERT_NE(s.view, nullptr);
    s.Command(COspreyDevice::ID_CURRENT_SESSION);
    EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_CURRENT_SESSION);
    CByteArray bytes;
    // The whole session is 72 bytes of record and 480 of minutes, 552 in all. The buffer is copied
    // until it has that size, as the parts are read one after another.
    ASSERT_TRUE(Until([&] {
        s.view->CopyStreamBuffer(bytes);
        return bytes.GetSize() == 72 + 20 * 12 * 2;
    }));
    const UINT a4 = s.Device([](OspreyDevice& o) { return o.writePosition; });
    EXPECT_EQ(s.view->SessionAddress(), a4);
    // Minute r, unit w holds r * 16 + w, wherever the ring put it.
    for (int r : {0, 7, 19})
        for (int w : {0, 11}) {
            // Each unit takes two bytes, the high one first. Minute 7, unit 11 is at 72 + 2 * (84
            // + 11) = 262 and holds 7 * 16 + 11 = 123. The chosen minutes and units include the
            // first and last of each, where a wrong join of the two parts would show.
            const int at = 72 + 2 * (12 * r + w);
            EXPECT_EQ(bytes[at] << 8 | bytes[at + 1], r * 16 + w) << r << " " << w;
        }
    const Texts reads = s.Sent();
    int memoryReads = 0;
    // rfind from position 0 is a test for the prefix, and each match adds one. The count is
    // checked as a minimum because the worker's cycle may have read the session more than once.
    for (const std::string& t : reads) memoryReads += t.rfind("@U", 0) == 0;
    EXPECT_GE(memoryReads, 3) << "the record, then the minutes in two parts";
}

TEST_F(OspreyScreen, StoredSessionsAreBrowsedAcrossTheRingsEndWithTheButtonsRightAtBothEnds) {
    Screen s('$', [](OspreyDevice& o) { WrapRing(o); });
    ASSERT_NE(s.view, nullptr);
    osprey::CDisplaySessionView* view = s.view->Pages().SessionView();
    ASSERT_NE(view, nullptr);
    s.Command(COspreyDevice::ID_ALL_SESSIONS);
    EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_STORED_SESSION);
    // The buttons are checked before the session is awaited, so they must be right as soon as the
    // command returns, not only after loading.
    EXPECT_FALSE(view->IsNextEnabled()) << "the newest is shown first";
    EXPECT_TRUE(view->IsPreviousEnabled());
    ASSERT_TRUE(Until([&] { return view->m_bSessionLoaded && view->m_pSession; }));
    // The average of 100 and the 20 minutes are those given to the last AddSession in WrapRing.
    EXPECT_EQ(view->m_pSession->GetPressionmoyenneSeance(), 100);
    EXPECT_EQ(view->m_pSession->Get1mnBlocNumber(), 20u);

    // The older one starts before the ring's end and ends after it.
    s.Command(COspreyDevice::ID_PREVIOUS_SESSION);
    // A start above the end is how a session that crosses the ring's end looks: this one begins 74
    // units before the end and finishes near the ring's beginning.
    EXPECT_GT(s.view->ShownSessionStart(), s.view->ShownSessionEnd());
    // The loaded flag alone could still be that of the session shown before. Waiting for the
    // average of 95 as well makes sure that the new one has arrived.
    ASSERT_TRUE(Until([&] {
        return view->m_bSessionLoaded && view->m_pSession && view->m_pSession->GetPressionmoyenneSeance() == 95;
    }));
    EXPECT_EQ(view->m_pSession->Get1mnBlocNumber(), 30u);
    EXPECT_FALSE(view->IsPreviousEnabled()) << "the oldest";
    EXPECT_TRUE(view->IsNextEnabled());

    s.Command(COspreyDevice::ID_NEXT_SESSION);
    ASSERT_TRUE(Until([&] {
        return view->m_bSessionLoaded && view->m_pSession && view->m_pSession->GetPressionmoyenneSeance() == 100;
    }));
    EXPECT_FALSE(view->IsNextEnabled());
    EXPECT_TRUE(view->IsPreviousEnabled());
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(OspreyScreen, AStoredSessionWithoutItsMarkersIsZeros) {
    // Clears the word at the newest session's address, so the ring still points to a session but
    // what is found there is no longer recognised as one.
    Screen s('$', [](OspreyDevice& o) { o.RingWord(o.newestSession) = 0; });
    ASSERT_NE(s.view, nullptr);
    s.Command(COspreyDevice::ID_ALL_SESSIONS);
    osprey::CDisplaySessionView* view = s.view->Pages().SessionView();
    // The explicit load() gives the lambda a plain bool to return; the atomic itself cannot be
    // copied.
    ASSERT_TRUE(Until([&] { return view->m_bSessionLoaded.load(); }));
    CByteArray bytes;
    s.view->CopyStreamBuffer(bytes);
    ASSERT_EQ(bytes.GetSize(), 72);
    for (INT_PTR i = 0; i < bytes.GetSize(); ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(OspreyScreen, NoStoredSessionIsSaidAndTheMainPageStays) {
    Screen s('$', [](OspreyDevice& o) { o.EmptyRing(0); });
    ASSERT_NE(s.view, nullptr);
    s.Command(COspreyDevice::ID_ALL_SESSIONS);
    // Fatal, because the next line reads the first box.
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, LoadText(COspreyDevice::IDS_NO_SESSION_RECORDED));
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    // The refusal must not leave the worker stopped, or the main page would no longer be polled.
    EXPECT_TRUE(s.view->Worker().IsRunning());
}

TEST_F(OspreyScreen, TheSettingsStackIsListedFromItsNewestRecordBackwards) {
    CByteArray bytes;
    for (int k = 0; k < 10; ++k)
        for (int u = 0; u < 12; ++u) {
            bytes.Add(0);
            // Record k holds 10 * k + u in unit u, so a decoded value names both its record and
            // its unit. The largest, 101, fits the low byte. Unit 8 is the same in every record so
            // that the mode can be compared with one value.
            bytes.Add(static_cast<BYTE>(u == 8 ? 0x10 : 10 * k + u));
        }
    osprey::COspreySettings records[10];
    // Index 2 is the newest, so record 2 comes out first, then 1 and 0, and after those the list
    // goes round to 9 and down to 3.
    COspreyDevice::DecodeSettingsStack(bytes, 2, records);
    const int order[] = {2, 1, 0, 9, 8, 7, 6, 5, 4, 3};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(records[i].GetConsPressure(), 10 * order[i]) << i;
        EXPECT_EQ(records[i].GetPresMaxCmdPause(), 10 * order[i] + 10) << i;
        EXPECT_EQ(records[i].GetModeOsprey(), 0x04) << "the mode in host order";
    }
    CByteArray shortStack(bytes);
    shortStack.SetSize(24 * 3);
    // Only records 0 to 2 are held now, and the list starts at 5. The first three outputs have no
    // source and the fourth is record 2, whose pressure is 20. The array still holds the first
    // decoding, so records[0] equals a fresh record only if it was cleared.
    COspreyDevice::DecodeSettingsStack(shortStack, 5, records);
    EXPECT_EQ(records[0].GetConsPressure(), osprey::COspreySettings().GetConsPressure()) << "not held: clear";
    EXPECT_EQ(records[3].GetConsPressure(), 20);
}

TEST_F(OspreyScreen, LeavingTheSettingsAsksOnceForTheirPrintoutWhenThePrintOptionIsSet) {
    struct Case {
        int option;
        std::size_t asked;
        int printed;
    } cases[] = {{0, 0, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Written for both cases, 0 included, so that neither depends on what the profile held
        // before.
        CWinAppProfile().WriteProfileInt(u"General", u"PrintOption", c.option);
        Screen s('$');
        ASSERT_NE(s.view, nullptr);
        s.Command(COspreyDevice::ID_SETTINGS);
        ASSERT_NE(s.view->GetSettingsForm(), nullptr);
        EXPECT_TRUE(s.view->GetSettingsForm()->WasShown());
        EXPECT_TRUE(s.view->GetSettingsForm()->IsHostedByDevice());
        EXPECT_FALSE(s.view->Pages().MainPage()->IsWindowVisible());
        // DialogsShown keeps growing, so the question is counted as a difference from here.
        const std::size_t before = driver.DialogsShown().size();
        if (c.asked) driver.OnNextDialog([&](CDialog& d) { driver.ClickDlgItem(&d, IDOK); });
        EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 0);
        EXPECT_EQ(driver.DialogsShown().size() - before, c.asked);
        EXPECT_EQ(std::count(s.frame->commands.begin(), s.frame->commands.end(), COspreyDevice::ID_PRINT_SETTINGS),
                  c.printed);
        EXPECT_EQ(s.view->GetSettingsForm(), nullptr);
        EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
        // With the form gone the view is on its main page again, so a second way back is left to
        // the frame.
        EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 2);
    }
}

}  // namespace

namespace screenkit::morvane {

// What every Morvane screen does alike, on the Cedar and the Birch; Gannet's Birch refused.
using OspreyScreenCase = MorvaneScreenCase<ospreytest::ScreenTest, ospreytest::Screen, '$', '#', '('>;
// The macro builds further names from the suite's name, which therefore cannot carry a namespace
// in front. That is why this stands inside the contract's namespace.
INSTANTIATE_TYPED_TEST_SUITE_P(Osprey, MorvaneScreenContract, ::testing::Types<OspreyScreenCase>);

}  // namespace screenkit::morvane
