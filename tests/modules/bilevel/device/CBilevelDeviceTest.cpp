// The Bilevel device screen on the simulated Maple and MapleST through the real link worker: the
// hand-over and identification, the worker's polling, each worker mode's cycle, the keys and the
// debug view's word, and what the screen keeps in the program's settings; with what every
// Morvane screen does alike (the park after a failure, the keep-alive, the give-back, the unplug,
// the language: tests/modules/kit/device/MorvaneScreenContract.h).

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/dialogs/CEditPassWord.h"
#include "modules/bilevel/screens/DebugView.h"
#include "platform/core/Profile.h"
#include "platform/core/ResourceChain.h"
#include "platform/core/ResourceScript.h"
#include "platform/serial/SerialPortNames.h"
#include "platform/ui/DialogTemplate.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "tests/modules/bilevel/device/BilevelScreenFixture.h"
#include "tests/modules/kit/device/MorvaneScreenContract.h"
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

// A memory read's parameters: bank 0, the address, the units.
std::string Read(UINT address, UINT units) {
    char text[16];
    std::snprintf(text, sizeof text, "0%06X%04X", address, units);
    return text;
}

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
        ExpectPolling(s);
        s.Device([](BilevelDevice& b) {
            b.configuration[devsim::bilevelshared::kIPAP] = 123;
            return 0;
        });
        ASSERT_TRUE(Until([&] { return s.view->GetData().CurrentSettings().GetIPAPSetting() == 123; }));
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

// ---- Worker modes ---------------------------------------------------------------------------

TEST_F(BilevelScreen, TheRealTimeModeTakesWholeBuffersAndTheSynchroLineResetsTheDevicesCounter) {
    Screen s('&');
    ASSERT_NE(s.view, nullptr);
    SwitchMode(s, CBilevelDevice::MODE_REAL_TIME);
    CByteArray buffer;
    ASSERT_TRUE(Until([&] {
        s.view->CopyStreamBuffer(buffer);
        return s.Count("@p") >= 2 && buffer.GetSize() == 1502;
    }));

    bileveltest::SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    platform::SetSerialDevice(1, line.slave);
    s.Command(CBilevelDevice::ID_SYNCHRO_PORT);
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    // Armed: the configuration is polled while the line is watched; 'x' starts nothing.
    s.sim->ClearReceived();
    line.Send('x');
    ASSERT_TRUE(Until([&] { return s.Count("@!") >= 3; }));
    EXPECT_EQ(s.Count("@p"), 0);
    EXPECT_TRUE(s.view->IsSynchroPortOpen());
    line.Send('s');
    ASSERT_TRUE(Until([&] { return !s.view->IsSynchroPortOpen() && s.Count("@q") == 1; }));
    // Then ten-second buffers again.
    s.sim->ClearReceived();
    ASSERT_TRUE(Until([&] { return s.Count("@p") >= 2; }));
    EXPECT_TRUE(driver.Boxes().empty());
}

// Mode 5 from stream frames, or from converter samples with the device's pressure scale, whose
// second byte goes to the sampling page.
TEST_F(BilevelScreen, SamplingTakesStreamFramesOrConverterSamplesWithThePressureScale) {
    struct Case {
        bool frames;
        INT_PTR bytes;
        int scale;
    } cases[] = {{true, 24, 0}, {false, 8, 0x37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Screen s('%', [](BilevelDevice& b) { b.pressureScale = 0x0237; });
        ASSERT_NE(s.view, nullptr);
        driver.OnNextDialog([&](CDialog& d) {
            static_cast<CDlgSetStreamingMode&>(d).m_Streaming = c.frames ? 1 : 0;
            d.EndDialog(IDOK);
        });
        s.Command(CBilevelDevice::ID_SAMPLING);
        EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_SAMPLING);
        EXPECT_EQ(s.view->IsChannelSampleSource(), c.frames);
        CByteArray block;
        ASSERT_TRUE(Until([&] {
            s.view->CopyStreamBuffer(block);
            return block.GetSize() == c.bytes && s.view->GetSamplingView()->GetPressureScaleFlag() == c.scale;
        })) << block.GetSize()
            << " " << s.view->GetSamplingView()->GetPressureScaleFlag() << " " << ::testing::PrintToString(s.Sent());
        const Texts reads = s.MemoryReads();
        EXPECT_EQ(std::count(reads.begin(), reads.end(), devsim::bilevelshared::kPressureScaleRead) > 0, !c.frames);
        EXPECT_TRUE(driver.Boxes().empty());
    }
}

// The session in progress: its header, then its minutes from the ring, across the ring's end.
TEST_F(BilevelScreen, TheCurrentSessionIsReadWithItsMinutesAcrossTheRingsEnd) {
    using devsim::bilevel::Layout;
    Screen s('%', [](BilevelDevice& b) {
        b.EmptyRing(b.ringSize - 150);
        b.SetCurrentSession(20);
    });
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    UINT size = 0, address = 0;
    s.view->GetProtocol().GetSizeAdrCurrentSession(size, address);
    s.view->SetCurrentSessionHeader(address, size);
    s.view->Worker().SetMode(CBilevelDevice::MODE_CURRENT_SESSION);
    s.sim->ClearReceived();
    ASSERT_TRUE(s.view->ResumeWorkerThread());
    const INT_PTR header = 2 * Layout::kHeaderFields;
    // Where the simulator keeps the session in progress: 86 units of head, 14 units a minute.
    const UINT head = Layout::kRunningHead;
    const UINT minute = Layout::kRunningMinuteUnits;
    CByteArray bytes;
    ASSERT_TRUE(Until([&] {
        s.view->CopyStreamBuffer(bytes);
        return bytes.GetSize() == header + 20 * minute * 2;
    }));
    EXPECT_EQ(s.view->CurrentSessionRecordCount(), 20u);
    const UINT pointer = s.Device([](BilevelDevice& b) { return b.writePosition; });
    EXPECT_EQ(s.view->CurrentSessionPointer(), pointer);
    // The header first, then the ring from the pointer + 86 to its end and on from its start.
    const auto ring = s.Device([](BilevelDevice& b) { return std::pair(b.ringStart, b.ringSize); });
    const UINT from = pointer + head;
    const UINT beforeEnd = ring.first + ring.second - from;
    ASSERT_LT(beforeEnd, 20 * minute) << "the minutes cross the ring's end";
    const Texts expected = {Read(address, size), Read(from, beforeEnd), Read(ring.first, 20 * minute - beforeEnd)};
    const Texts reads = s.MemoryReads();
    ASSERT_GE(reads.size(), expected.size());
    EXPECT_EQ(Texts(reads.begin(), reads.begin() + 3), expected);
}

// Three nights, the middle one across the ring's end; where each begins.
struct Nights {
    unsigned first = 0, middle = 0, last = 0, end = 0;
};
Nights WrapRing(BilevelDevice& b) {
    Nights n;
    b.EmptyRing(b.ringSize - 400);
    n.first = b.writePosition;
    b.AddSession(20, 3, 24, 22, 0, 25, 140, 60);
    n.middle = b.writePosition;
    b.AddSession(21, 3, 24, 23, 0, 30, 150, 70);
    n.last = b.writePosition;
    b.AddSession(22, 3, 24, 23, 30, 20, 160, 80);
    n.end = b.writePosition;
    return n;
}

// Mode 7 for the stored session [start, end): its header bytes then its minutes, or the header's
// size in zeros for one that cannot be read, an empty span included.
TEST_F(BilevelScreen, AStoredSessionIsReadAcrossTheRingsEndOrIsZeros) {
    using devsim::bilevel::Layout;
    constexpr INT_PTR kHeader = 2 * Layout::kHeaderFields;
    Nights nights;
    Screen s('%', [&](BilevelDevice& b) { nights = WrapRing(b); });
    ASSERT_NE(s.view, nullptr);
    ASSERT_GT(nights.middle, nights.last) << "the middle night wraps";
    bilevel::CDisplaySessionView* view = s.view->GetSessionView();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* what;
        unsigned start, end;
        std::function<void(BilevelDevice&)> spoil;
        INT_PTR bytes;
        int day;  // the header's first field (the day, in BCD), high byte first
    } cases[] = {
        {"across the end", nights.middle, nights.last, {}, kHeader + 30 * 7 * 2, 0x21},
        {"the newest", nights.last, nights.end, {}, kHeader + 20 * 7 * 2, 0x22},
        {"without its end marker", nights.first, nights.middle,
         [&](BilevelDevice& b) { b.RingWord(nights.first + 2 + Layout::kHeaderBytes) = 0; }, kHeader, 0},
        {"of no length", nights.last, nights.last, {}, kHeader, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.spoil)
            s.Device([&](BilevelDevice& b) {
                c.spoil(b);
                return 0;
            });
        // The buffer holds something else before: a session of no length must not leave it.
        CByteArray before;
        for (int i = 0; i < 7; ++i) before.Add(0xAA);
        s.view->ReplaceStreamBuffer(before);
        ASSERT_TRUE(s.view->PauseWorkerThread());
        s.view->SetShownSession(c.start, c.end);
        s.view->SetSessionHeaderWords(Layout::kHeaderFields);
        view->m_bSessionLoaded = false;
        s.view->Worker().SetMode(CBilevelDevice::MODE_STORED_SESSION);
        ASSERT_TRUE(s.view->ResumeWorkerThread());
        ASSERT_TRUE(Until([&] { return view->m_bSessionLoaded.load(); }));
        CByteArray bytes;
        s.view->CopyStreamBuffer(bytes);
        ASSERT_EQ(bytes.GetSize(), c.bytes);
        EXPECT_EQ(bytes[0] << 8 | bytes[1], c.day);
        if (c.day == 0) {
            for (INT_PTR i = 0; i < bytes.GetSize(); ++i) EXPECT_EQ(bytes[i], 0) << i;
        }
    }
}

// ---- Keys and commands ----------------------------------------------------------------------

// 1033 and 10030 do nothing; 1036 (the program's Connection item) only says it is not built.
TEST_F(BilevelScreen, TheEmptyCommandsDoNothingAndTheConnectionItemSaysSo) {
    Screen s('%');
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.Sent();
    struct Case {
        UINT command;
        const char16_t* box;
    } cases[] = {
        {1033, nullptr}, {10030, nullptr}, {1036, u"CBilevelDevice::OnDeviceConnection : implementation à faire"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        driver.ClearBoxes();
        s.Command(c.command);
        EXPECT_TRUE(s.Sent().empty());
        std::vector<CString> told;
        for (const auto& b : driver.Boxes()) told.push_back(b.text);
        EXPECT_EQ(told, c.box ? std::vector<CString>{CString(c.box)} : std::vector<CString>{});
    }
}

// The main page fills the screen, drawn in the pages' gradient.
TEST_F(BilevelScreen, TheMainPageFillsTheScreen) {
    Screen s('&');
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(Until([&] { return s.Count("@+") >= 1; }));
    CRect client;
    s.view->GetClientRect(&client);
    CRect page;
    s.view->GetMainView()->GetWindowRect(&page);
    EXPECT_EQ(page.Width(), client.Width());
    EXPECT_EQ(page.Height(), client.Height());
    const QImage picture = driver.Grab(s.view);
    EXPECT_TRUE(shots::Save(picture, "bilevel-device-main-page.png"));
    ASSERT_FALSE(picture.isNull());
    const auto near = [](QRgb pixel, COLORREF colour, int tolerance) {
        return std::abs(qRed(pixel) - GetRValue(colour)) <= tolerance &&
               std::abs(qGreen(pixel) - GetGValue(colour)) <= tolerance &&
               std::abs(qBlue(pixel) - GetBValue(colour)) <= tolerance;
    };
    using modkit::Page_BaseView;
    EXPECT_TRUE(near(picture.pixel(picture.width() / 2, 1), Page_BaseView::kGradientTop, 4));
    EXPECT_TRUE(near(picture.pixel(picture.width() / 2, picture.height() - 2), Page_BaseView::kGradientBottom, 4));
}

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

namespace screenkit::morvane {

// What every Morvane screen does alike, on the Maple and the MapleST; Osprey's Cedar and Gannet's
// Birch refused.
using BilevelScreenCase = MorvaneScreenCase<bileveltest::ScreenTest, bileveltest::Screen, '%', '&', '$', '('>;
INSTANTIATE_TYPED_TEST_SUITE_P(Bilevel, MorvaneScreenContract, ::testing::Types<BilevelScreenCase>);

}  // namespace screenkit::morvane
