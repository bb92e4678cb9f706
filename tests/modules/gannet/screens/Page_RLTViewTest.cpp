// The real-time page in a stand-in device view, fed ten-second buffers as the worker feeds them:
// counters, repeats and gaps, recordings by hand and armed for the outside recorder, read back
// byte for byte, the refusals that leave "DATA" as it was, leaving the page, and its picture.

#include <QImage>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/CPAPSettingsView.h"
#include "modules/gannet/screens/DlgCPAPSettings.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "modules/gannet/screens/Page_RLTView.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "tests/modules/kit/pages/PageFixture.h"
#include "tests/modules/kit/pages/RealTimePageContract.h"
#include "tests/support/Shots.h"

namespace {

using gannet::Page_RLTView;
using pages_test::ReadAll;
namespace fs = std::filesystem;

// Packs ten-second real-time buffers, feeds them to a shown page and checks the files, boxes, host
// commands and pixels that result. Breathing makes one frame from a counter and an index, Buffer
// lays frames behind a two-byte counter, and the fixture hands the bytes to the page. A record has
// to be open before a buffer can reach the files, and an answer to a box is queued before the step
// that raises it. Boxes and host commands add up within a test, so later steps see earlier ones
// unless the list is cleared.
struct Frame {
    BYTE detection, pressure, leak, a, b, sixth;
};

// A breathing patient: the flow swings over a 4-second cycle, the pressure follows the
// device's slow rise, events now and then.
Frame Breathing(int counter, int k) {
    // A buffer is 250 frames at 25 a second, so time runs on from one buffer to the next: counter
    // 0, frame 249 is 9.96 s and counter 1, frame 0 is 250 / 25 = 10 s.
    const double t = (counter * 250 + k) / 25.0;
    const double flow = std::sin(t * 2 * 3.14159 / 4.0);
    Frame f{};
    f.detection = static_cast<BYTE>(128 + 80 * flow);
    // The cap is reached at 120 s and keeps later counters inside a byte; counter 100 starts at
    // 1000 s, so its pressure is a flat 200.
    f.pressure = static_cast<BYTE>(std::min(200.0, 80 + t));
    f.leak = static_cast<BYTE>(20 + 10 * std::sin(t / 7));
    // Bit 0x20 follows the positive half of the flow and 0x40 marks the first 0.2 s of a cycle;
    // 0x04 and 0x08 run on 37- and 23-second periods, so their overlap with the breath keeps
    // changing.
    f.a = static_cast<BYTE>((flow > 0 ? 0x20 : 0) | (std::fmod(t, 4.0) < 0.2 ? 0x40 : 0) |
                            (std::fmod(t, 37.0) < 6 ? 0x04 : 0) | (std::fmod(t, 23.0) < 3 ? 0x08 : 0));
    f.b = 0;
    f.sixth = static_cast<BYTE>(k);
    return f;
}

// Frames given by the caller fill the front and Breathing fills the rest, so a test can pin a few
// frames and still feed a buffer of full length.
std::vector<BYTE> Buffer(int counter, const std::vector<Frame>& frames = {}) {
    std::vector<BYTE> bytes(Page_RLTView::kBufferBytes, 0);
    bytes[0] = static_cast<BYTE>(counter >> 8);
    bytes[1] = static_cast<BYTE>(counter & 0xFF);
    for (int k = 0; k < Page_RLTView::kFrameCount; ++k) {
        const Frame f =
            k < static_cast<int>(frames.size()) ? frames[static_cast<std::size_t>(k)] : Breathing(counter, k);
        // Six-byte frames follow the two counter bytes, so frame 2 starts at byte 14.
        BYTE* p = &bytes[static_cast<std::size_t>(2 + 6 * k)];
        p[0] = f.detection, p[1] = f.pressure, p[2] = f.leak, p[3] = f.a, p[4] = f.b, p[5] = f.sixth;
    }
    return bytes;
}

class RealTimePageTest : public pages_test::PageTestOf<gannet::CTernAutoData, Page_RLTView> {
protected:
    void SetUp() override {
        PageTestOf::SetUp();
        Show(std::make_unique<Page_RLTView>(&m_data), u"RLTView", 10025, true);
    }
    using PageTestOf::Feed;
    // This overload would hide the base class's Feed; the using-declaration above keeps that one
    // reachable for the call made here.
    void Feed(int counter) { Feed(Buffer(counter)); }
};

// Each row is one frame with the bytes expected in the derived files. The low two bits of a give
// FLO in steps of 85 and bit 0x80 lifts RUN from 5 to 133, so a = 0x83 yields 3 * 85 = 255 and
// 133. CMD follows b alone in the rows where a is 0: 0x28 gives 41 and 0x68 gives 0. FL, PR, LK
// and CH6 must repeat the input bytes unchanged, which the last row tries with larger values.
TEST_F(RealTimePageTest, FramesAreMappedIntoTheElevenFiles) {
    const struct {
        Frame in;
        BYTE ind, cmd, cyc, res, flo, run, cmf;
    } cases[] = {
        {{1, 2, 3, 0x00, 0x00, 9}, 127, 127, 5, 64, 0, 5, 127},
        {{1, 2, 3, 0x10, 0x10, 9}, 170, 170, 5, 64, 0, 5, 127},
        {{1, 2, 3, 0x14, 0x14, 9}, 213, 213, 5, 64, 0, 5, 127},
        {{1, 2, 3, 0x1C, 0x1C, 9}, 255, 255, 5, 64, 0, 5, 127},
        {{1, 2, 3, 0x00, 0x28, 9}, 127, 41, 5, 64, 0, 5, 127},
        {{1, 2, 3, 0x00, 0x68, 9}, 127, 0, 5, 64, 0, 5, 127},
        {{1, 2, 3, 0x40, 0x01, 9}, 127, 127, 133, 64, 0, 5, 84},
        {{1, 2, 3, 0x20, 0x02, 9}, 127, 127, 5, 192, 0, 5, 170},
        {{1, 2, 3, 0x01, 0x03, 9}, 127, 127, 5, 64, 85, 5, 127},
        {{1, 2, 3, 0x02, 0x00, 9}, 127, 127, 5, 64, 170, 5, 127},
        {{1, 2, 3, 0x83, 0x00, 9}, 127, 127, 5, 64, 255, 133, 127},
        {{200, 150, 40, 0x00, 0x00, 77}, 127, 127, 5, 64, 0, 5, 127},
    };
    std::vector<Frame> frames;
    for (const auto& c : cases) frames.push_back(c.in);
    StartByHand(u"MAP");
    // The rows become frames 0 to 11, so row k is byte k of each file; the other 238 frames come
    // from Breathing and are not compared.
    m_host.Feed(*m_page, Buffer(1, frames));
    StopWith(IDYES);
    std::map<std::string, std::string> files;
    for (const char* ext : {"FL", "PR", "LK", "IND", "CMD", "CYC", "RES", "FLO", "RUN", "CMF", "CH6"})
        files[ext] = ReadAll(Data() / (std::string("MAP.") + ext));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        const auto& c = cases[k];
        // at(k) throws if a file is missing or too short instead of reading past its end, and the
        // cast stops bytes above 127 from comparing as negative chars.
        const auto at = [&](const char* ext) { return static_cast<BYTE>(files[ext].at(k)); };
        EXPECT_EQ(at("FL"), c.in.detection);
        EXPECT_EQ(at("PR"), c.in.pressure);
        EXPECT_EQ(at("LK"), c.in.leak);
        EXPECT_EQ(at("IND"), c.ind);
        EXPECT_EQ(at("CMD"), c.cmd);
        EXPECT_EQ(at("CYC"), c.cyc);
        EXPECT_EQ(at("RES"), c.res);
        EXPECT_EQ(at("FLO"), c.flo);
        EXPECT_EQ(at("RUN"), c.run);
        EXPECT_EQ(at("CMF"), c.cmf);
        EXPECT_EQ(at("CH6"), c.in.sixth);
    }
}

TEST_F(RealTimePageTest, DescriptorNamesTheRealTimeChannels) {
    CString proposal;
    AnswerName(u"DESC", true, &proposal);
    m_driver.Click(&m_page->StartButton());
    m_driver.Pump();
    EXPECT_EQ(proposal, CString(u"PAT-01"));
    EXPECT_FALSE(m_page->StartButton().IsWindowEnabled());
    EXPECT_TRUE(m_page->StopButton().IsWindowEnabled());
    // Three ten-second buffers give the real duration of 30 expected below; the programmed
    // duration stays 1.
    for (int counter = 1; counter <= 3; ++counter) Feed(counter);
    StopWith(IDYES);
    EXPECT_TRUE(m_page->StartButton().IsWindowEnabled());
    EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10031});
    const struct {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    } expected[] = {
        {u"Create Info", u"Version", u"Beta"},
        {u"Chan0", u"Name", u"FL"},
        {u"Chan0", u"Description", u"Detection signal"},
        {u"Chan1", u"Unit", u"1/10°cmH20"},
        {u"Chan3", u"Min", u"-3"},
        {u"Chan9", u"Max", u"3"},
        {u"Chan10", u"Name", u"CH6"},
        {u"Chan10", u"Freq", u"25"},
        {u"Chan11", u"Name", u"NO"},
        {u"Chan31", u"Freq", u"1"},
        {u"EVENT6", u"Name", u"NO"},
        {u"EVENT9", u"10", u"NO"},
        {u"Start Record", u"Programmed Record Duration", u"1"},
        {u"Start Record", u"Real Record Duration", u"30"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(CString(e.section).ToUtf8() + "/" + CString(e.key).ToUtf8());
        EXPECT_EQ(Value("DESC.INI", e.section, e.key), CString(e.value));
    }
    // A backward search from position 0 can match only at the start, so this checks the file's
    // opening lines and leaves the rest free.
    EXPECT_EQ(ReadAll(m_root / "ACQ_AUTO.INI").rfind("[Aq]\r\nDetection=FL\r\nPressure=PR\r\n", 0), 0u);
}

TEST_F(RealTimePageTest, RefusalsLeaveDataAsItWas) {
    // Cancel: idle, Start enabled, nothing made.
    AnswerName(u"X1", false);
    m_driver.Click(&m_page->StartButton());
    m_driver.Pump();
    EXPECT_FALSE(m_page->IsRecording());
    EXPECT_TRUE(m_page->StartButton().IsWindowEnabled());
    EXPECT_TRUE(DataFiles().empty());
    // An empty name starts nothing.
    AnswerName(u"");
    m_driver.Click(&m_page->StartButton());
    m_driver.Pump();
    EXPECT_FALSE(m_page->IsRecording());
    // A name that could leave "DATA" is refused with a message.
    m_driver.ClearBoxes();
    AnswerName(u"../up");
    m_driver.Click(&m_page->StartButton());
    m_driver.Pump();
    EXPECT_FALSE(m_page->IsRecording());
    EXPECT_EQ(m_driver.Boxes().size(), 1u);
    EXPECT_TRUE(DataFiles().empty());
    EXPECT_FALSE(fs::exists(m_root.parent_path() / "up.INI"));

    // An existing record: the question, and No leaves every file as it was.
    StartByHand(u"OLD");
    // One buffer gives OLD.FL one byte a frame, 250 in all; the last check uses that size to show
    // the refused start neither emptied nor extended it.
    Feed(1);
    StopWith(IDYES);
    const std::string before = ReadAll(Data() / "OLD.INI");
    m_driver.ClearBoxes();
    m_driver.QueueBoxAnswer(IDNO);
    StartByHand(u"OLD");
    ASSERT_EQ(m_driver.Boxes().size(), 1u);
    EXPECT_EQ(m_driver.Boxes()[0].caption, CString(u"Heron"));
    EXPECT_NE(m_driver.Boxes()[0].text.Find(u"still on the hard disk"), -1);
    EXPECT_FALSE(m_page->IsRecording());
    EXPECT_TRUE(m_page->StartButton().IsWindowEnabled());
    EXPECT_EQ(ReadAll(Data() / "OLD.INI"), before);
    EXPECT_EQ(ReadAll(Data() / "OLD.FL").size(), 250u);
}

// Command 10490 works as a switch: the first arms the recording, the second, answered with Yes,
// ends it. While armed, IsRecording is true but IsRecordOpen is false until 10491 arrives, so the
// two must not be treated as one state.
TEST_F(RealTimePageTest, ArmedRecordingStartsOnTheOutsideRecordersCommand) {
    AnswerName(u"SYNC");
    m_page->SendMessage(WM_COMMAND, 10490, 0);
    EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10490});
    EXPECT_TRUE(m_page->IsRecording());
    EXPECT_FALSE(m_page->IsRecordOpen());
    EXPECT_NE(m_page->GetStatusText().Find(u"Waiting Brevalis command"), -1);
    Feed(40);
    EXPECT_TRUE(DataFiles().empty());

    // The worker posts the start; the page opens the record.
    m_page->PostMessage(WM_COMMAND, 10491, 0);
    m_driver.Pump();
    EXPECT_TRUE(m_page->IsRecordOpen());
    // Counting starts afresh with the record: the step from 40 to 0 adds no placeholders, and two
    // buffers give exactly 2 * 250 = 500 bytes and 20 seconds.
    Feed(0);
    Feed(1);
    m_driver.QueueBoxAnswer(IDYES);
    m_page->SendMessage(WM_COMMAND, 10490, 0);
    EXPECT_EQ(m_host.Commands(), (std::vector<UINT>{10490, 10490}));
    EXPECT_FALSE(m_page->IsRecording());
    const std::vector<std::string> files = DataFiles();
    // Eleven channel files and the descriptor, which after an armed recording still ends in $$$,
    // where one started by hand ends in INI.
    EXPECT_EQ(files.size(), 12u);
    EXPECT_NE(std::find(files.begin(), files.end(), "SYNC.$$$"), files.end());
    EXPECT_EQ(std::find(files.begin(), files.end(), "SYNC.INI"), files.end());
    EXPECT_EQ(ReadAll(Data() / "SYNC.PR").size(), 500u);
    EXPECT_EQ(Value("SYNC.$$$", u"Start Record", u"Real Record Duration"), CString(u"20"));
}

TEST_F(RealTimePageTest, StatusLineShowsStartAndDurationEveryOtherSecondWithTheStatus) {
    StartByHand(u"TIME");
    Feed(1);
    m_page->SendMessage(WM_TIMER, Page_RLTView::kTimerId, 0);
    const CString first = m_page->GetStatusLine();
    m_page->SendMessage(WM_TIMER, Page_RLTView::kTimerId, 0);
    const CString second = m_page->GetStatusLine();
    // The text alternates from tick to tick and either form may come first, so the longer one is
    // taken as carrying the status.
    const CString withStatus = first.GetLength() > second.GetLength() ? first : second;
    const CString plain = first.GetLength() > second.GetLength() ? second : first;
    EXPECT_EQ(plain.Find(u"Start time : "), 0);
    EXPECT_NE(plain.Find(u" - Acquisition duration : 0:00:10"), -1);
    EXPECT_NE(withStatus.Find(u"  Recording of 'TIME' on disk in process"), -1);

    // A lost buffer replaces the recording message.
    Feed(3);
    EXPECT_EQ(m_page->GetStatusText(), CString(u" Loss of data"));
    StopWith(IDYES);
}

TEST_F(RealTimePageTest, SettingsAreReadEditedAndWritten) {
    m_data.CurrentSettings().SetConsPressure(100);
    // The handler is registered before the click because the dialog opens while the click is
    // handled. An ASSERT inside it leaves only the lambda, not the test.
    m_driver.OnNextDialog([this](CDialog& d) {
        gannet::CPAPSettingsView* form = static_cast<gannet::DlgCPAPSettings&>(d).GetForm();
        ASSERT_NE(form, nullptr);
        m_driver.ClickDlgItem(form, gannet::settings_ids::IDC_BUTTON_SAVE);
        m_driver.Pump();
    });
    m_driver.Click(&m_page->SettingsButton());
    m_driver.Pump();
    EXPECT_EQ(m_driver.DialogsShown(), std::vector<UINT>{gannet::settings_ids::IDD_SETTINGS_DIALOG});
    ASSERT_GE(m_host.heard.size(), 2u);
    EXPECT_EQ(m_host.heard[0].message, UM_REFRESH_CONFIGURATION);
    EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10167});
}

TEST_F(RealTimePageTest, ChartAfterAMinuteOfBuffers) {
    StartByHand(u"SHOT");
    for (int counter = 100; counter < 106; ++counter) Feed(counter);
    m_page->SendMessage(WM_TIMER, Page_RLTView::kTimerId, 0);
    m_page->SendMessage(WM_TIMER, Page_RLTView::kTimerId, 0);
    const QImage image = m_driver.Grab(m_page.get());
    ASSERT_FALSE(image.isNull());
    shots::Save(image, "gannet_real_time_page.png");
    // The newest column of the chart holds the last buffer's curves, the frame stays white
    // where nothing is drawn.
    const CRect& g = m_page->GraphRect();
    ASSERT_FALSE(g.IsRectEmpty());
    int red = 0;
    // Only the 248 columns before the last two are scanned, and the mask drops the alpha byte
    // before the colour is compared.
    for (int y = g.top; y < g.bottom; ++y)
        for (int x = g.right - 250; x < g.right - 2; ++x)
            if ((image.pixelColor(x, y).rgb() & 0xFFFFFF) == 0xFF0000u) ++red;
    EXPECT_GT(red, 100);
    StopWith(IDYES);
}

}  // namespace

namespace pages_test {

struct GannetRealTimePage {
    using Page = gannet::Page_RLTView;
    using Data = gannet::CTernAutoData;
    static constexpr const char* kScope = nullptr;
    static constexpr const char* kBrokenFile = "CMF";
    // The leading :: is needed: inside this struct plain Buffer names this function, which would
    // then call itself without end.
    static std::vector<BYTE> Buffer(int counter) { return ::Buffer(counter); }
    static std::vector<std::string> Files() {
        return {"FL", "PR", "LK", "IND", "CMD", "CYC", "RES", "FLO", "RUN", "CMF", "CH6"};
    }
    static std::vector<std::string> FillerFiles() { return {"FL"}; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Gannet, RealTimePageContract, ::testing::Types<GannetRealTimePage>);

}  // namespace pages_test
