// The sampling page in a stand-in device view, fed stream frames and converter samples as the
// worker feeds them: frame counters and placeholders, the settings a frame carries, recordings
// read back byte for byte, the display mask, leaving the page, and both layouts' pictures.

#include <QImage>
#include <cmath>
#include <memory>
#include <mutex>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/PageResourceIds.h"
#include "modules/gannet/screens/Page_SamplingView.h"
#include "tests/modules/kit/pages/PageFixture.h"
#include "tests/support/Shots.h"

namespace {

using gannet::CTernAutoSettings;
using gannet::Page_SamplingView;
using pages_test::ReadAll;
namespace fs = std::filesystem;

// One streamed frame: counter, pressure, consigne, flow (16 bits), leak, speed, events, commands,
// then the settings block and the flags.
std::vector<BYTE> Frame(int counter, int sample = 0) {
    // At 25 samples a second a breath lasts 100 samples. The default sample 0 gives breath 0, so
    // frames made from a counter alone differ only in their first byte.
    const double t = sample / 25.0;
    const double breath = std::sin(t * 2 * 3.14159 / 4.0);
    // The flow runs between 50 and 550 and so needs two bytes: the resting 300 is sent as 1 and
    // 44, high byte first.
    const int flow = static_cast<int>(300 + 250 * breath);
    std::vector<BYTE> f = {static_cast<BYTE>(counter & 0xFF),
                           static_cast<BYTE>(100 + 8 * breath),  // pressure, tenths of cmH2O
                           100,                                  // consigne
                           static_cast<BYTE>(flow >> 8),
                           static_cast<BYTE>(flow & 0xFF),
                           static_cast<BYTE>(30 + 5 * breath),   // leak
                           static_cast<BYTE>(60 + 10 * breath),  // speed
                           0,
                           0,
                           100,   // set-point pressure
                           90,    // patient pressure
                           150,   // maximum
                           40,    // minimum
                           50,    // comfort
                           15,    // ramp time
                           30,    // maximum ramp time
                           0x14,  // mode bits in the frame's order
                           0x00,
                           120,  // PMCA
                           0x08,
                           0,
                           0x43};
    return f;
}

class SamplingPageTest : public pages_test::PageTestOf<gannet::CTernAutoData, Page_SamplingView> {
protected:
    // The flag is set before Show because std::move leaves the local pointer empty, and the
    // buttons shown depend on it.
    void Make(bool streaming, int mask = 0) {
        auto page = std::make_unique<Page_SamplingView>(&m_data, mask);
        page->m_bStreaming = streaming;
        Show(std::move(page), u"SamplingView", 10026, false);
    }
};

// The counter is one byte, so gaps are taken modulo 256: from 250 to 3 is 3 - 250 + 256 = 9. A
// last value of -1 means no frame yet and gives 1, so a first frame is not taken for a loss; 0 is
// a repeat. The mode bits 0x10 and 0x04 change places, 0x08, 0x20 and 0x80 stay, and the others
// are dropped, so 0xFF becomes 0xBC.
TEST(SamplingFrames, CounterGapsAndModeBits) {
    const struct {
        int last, counter, gap;
    } gaps[] = {{-1, 9, 1}, {5, 6, 1}, {6, 8, 2}, {255, 0, 1}, {254, 0, 2}, {7, 7, 0}, {250, 3, 9}};
    for (const auto& g : gaps) {
        SCOPED_TRACE(g.last * 1000 + g.counter);
        EXPECT_EQ(Page_SamplingView::CounterGap(g.last, g.counter), g.gap);
    }
    const struct {
        int frame, settings;
    } bits[] = {{0x10, 0x04}, {0x08, 0x08}, {0x04, 0x10}, {0x20, 0x20}, {0x80, 0x80}, {0x43, 0x00}, {0xFF, 0xBC}};
    for (const auto& b : bits) {
        SCOPED_TRACE(b.frame);
        EXPECT_EQ(Page_SamplingView::RemapModeBits(b.frame), b.settings);
    }
}

TEST(SamplingFrames, TheSettingsBlockOfAFrame) {
    std::array<WORD, Page_SamplingView::kRows> cells{};
    const std::vector<BYTE> frame = Frame(1);
    // From row 3 on, row r is frame byte r + 2, because the counter takes one byte and the flow in
    // row 2 takes two: row 7, the set-point pressure, is byte 9.
    for (std::size_t r = 3; r < 20; ++r) cells[r] = frame[r + 2];
    CTernAutoSettings s(SOMNIVALE_CEDAR);
    Page_SamplingView::DecodeFrameSettings(cells, s);
    EXPECT_EQ(s.GetConsPressure(), 100);
    EXPECT_EQ(s.GetPatientPressure(), 90u);
    EXPECT_EQ(s.GetMaxPressure(), 150);
    EXPECT_EQ(s.GetMinPressure(), 40);
    EXPECT_EQ(s.GetComfortPressure(), 50u);
    EXPECT_EQ(s.GetRampTime(), 15u);
    EXPECT_EQ(s.GetMaxRampTime(), 30u);
    // 0x14 is 0x10 and 0x04 together, which the remap swaps into each other, so the value looks
    // unchanged; the single-bit rows of the test above pin the order.
    EXPECT_EQ(s.GetModeOsprey(), 0x14);
    EXPECT_EQ(s.GetPresMaxCmdPause(), 120);
    EXPECT_EQ(s.GetEnableDisableFlag() & 0x08, 0x08);
    EXPECT_EQ(s.IsOnline(), 1);
    EXPECT_EQ(s.IsComplianceActivated(), 1);
}

TEST_F(SamplingPageTest, AStreamedRecordingWritesWholeBlocks) {
    Make(true);
    EXPECT_TRUE(m_page->StartButton().IsWindowVisible());
    EXPECT_FALSE(m_page->DisplayButton().IsWindowVisible());
    StartByHand(u"STREAM");
    ASSERT_TRUE(m_page->IsRecording());
    EXPECT_FALSE(m_page->StartButton().IsWindowEnabled());
    // 100 whole blocks and 10 samples of the next, which are not written.
    for (int n = 0; n < 2510; ++n) Feed(Frame(n, n));
    StopWith(IDYES);
    EXPECT_FALSE(m_page->IsRecordOpen());
    EXPECT_TRUE(m_page->StartButton().IsWindowEnabled());
    const std::vector<std::string> files = DataFiles();
    ASSERT_EQ(files.size(), 21u);
    for (const std::string& file : files) {
        if (file == "STREAM.INI") continue;
        SCOPED_TRACE(file);
        // 2500 samples give 2500 bytes a file, and twice that for the 16-bit flow. The exact sizes
        // also show that the counter's nine wraps from 255 to 0 added no placeholders.
        EXPECT_EQ(ReadAll(Data() / file).size(), file == "STREAM.FLW" ? 5000u : 2500u);
    }
    // Flow is 16 bits, least significant byte first; the other rows their low byte.
    const std::vector<BYTE> first = Frame(0, 0);
    const std::string flow = ReadAll(Data() / "STREAM.FLW");
    // The file reverses the frame's byte order: a flow of 300 arrives as 1, 44 and is written as
    // 44, 1.
    EXPECT_EQ(static_cast<BYTE>(flow[0]), first[4]);
    EXPECT_EQ(static_cast<BYTE>(flow[1]), first[3]);
    EXPECT_EQ(static_cast<BYTE>(ReadAll(Data() / "STREAM.CH7")[0]), first[9]);
    EXPECT_EQ(static_cast<BYTE>(ReadAll(Data() / "STREAM.CH19")[0]), first[21]);
    EXPECT_EQ(Value("STREAM.INI", u"Start Record", u"Real Record Duration"), CString(u"100"));
    EXPECT_EQ(Value("STREAM.INI", u"Start Record", u"Programmed Record Duration"), CString(u"1"));
    EXPECT_EQ(Value("STREAM.INI", u"Chan2", u"Bit"), CString(u"16"));
    EXPECT_EQ(Value("STREAM.INI", u"Chan2", u"Max"), CString(u"65535"));
    EXPECT_EQ(Value("STREAM.INI", u"Chan7", u"Name"), CString(u"C07"));
    EXPECT_EQ(Value("STREAM.INI", u"Chan19", u"Name"), CString(u"C19"));
    EXPECT_EQ(Value("STREAM.INI", u"Chan20", u"Name"), CString(u"NO"));
    EXPECT_EQ(Value("STREAM.INI", u"EVENT6", u"Name"), CString(u"?"));
}

TEST_F(SamplingPageTest, LostFramesBecomePlaceholdersAndRepeatsAreNewSamples) {
    Make(true);
    StartByHand(u"GAPS");
    // 5, 6, 8: frame 7 was lost; 9, 9: the repeat is a sample of its own.
    std::vector<int> counters = {5, 6, 8, 9, 9};
    // Twenty-four frames and one placeholder make 25 samples, exactly one block; with fewer,
    // nothing would reach the files, as part blocks are not written.
    for (int c = 10; counters.size() < 24; ++c) counters.push_back(c);
    for (int c : counters) Feed(Frame(c));
    StopWith(IDYES);
    const std::string pressure = ReadAll(Data() / "GAPS.PR");
    const std::string leak = ReadAll(Data() / "GAPS.LK");
    ASSERT_EQ(pressure.size(), 25u);
    // The placeholder may be 255 or 0, so it is read from the pressure file and the leak file must
    // hold the same. Neither can be mistaken for the real samples here, 100 and 30.
    const BYTE filler = static_cast<BYTE>(pressure[2]);
    EXPECT_TRUE(filler == 255 || filler == 0);
    EXPECT_EQ(static_cast<BYTE>(leak[2]), filler);
    EXPECT_EQ(static_cast<BYTE>(pressure[3]), Frame(8)[1]);
    EXPECT_EQ(static_cast<BYTE>(pressure[4]), Frame(9)[1]);
    EXPECT_EQ(static_cast<BYTE>(pressure[5]), Frame(9)[1]);
}

TEST_F(SamplingPageTest, AFrameOfTheWrongSizeIsIgnored) {
    Make(true);
    Feed(Frame(1));
    const int cell = m_page->CurrentCell();
    // Both bad frames carry counter 2, the one due after 1, so only their length gives a reason to
    // drop them.
    std::vector<BYTE> shortFrame = Frame(2);
    shortFrame.pop_back();
    Feed(shortFrame);
    std::vector<BYTE> longFrame = Frame(2);
    longFrame.push_back(0);
    Feed(longFrame);
    EXPECT_EQ(m_page->CurrentCell(), cell);
}

TEST_F(SamplingPageTest, DisplayMaskAndConverterLayout) {
    Make(false, 0);
    EXPECT_FALSE(m_page->StartButton().IsWindowVisible());
    EXPECT_TRUE(m_page->DisplayButton().IsWindowVisible());
    // Bit i shows channel i: 5 is 101 in binary, so channels 0 and 2 are on.
    m_page->SetDisplayChannels(5);
    EXPECT_EQ(m_page->GetDisplayChannels(), 5);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m_page->IsChannelShown(i), i == 0 || i == 2) << i;
    // Out of range: stored as 255, and every channel shown, as the stored mask says.
    m_page->SetDisplayChannels(300);
    EXPECT_EQ(m_page->GetDisplayChannels(), 255);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(m_page->IsChannelShown(i)) << i;

    // Mask 0: the grid and no curve.
    m_page->SetDisplayChannels(0);
    for (int n = 0; n < 50; ++n) Feed({10, 40, 80, 120, 160, 200, 230, 250});
    QImage image = m_driver.Grab(m_page.get());
    const CRect g = m_page->GraphRect();
    // The image is captured by reference, so after the second grab below the same lambda counts in
    // the new picture.
    const auto count = [&image, &g](QRgb colour) {
        int n = 0;
        for (int y = g.top; y < g.bottom; ++y)
            for (int x = g.left; x < g.right; ++x)
                if ((image.pixelColor(x, y).rgb() & 0xFFFFFF) == colour) ++n;
        return n;
    };
    EXPECT_EQ(count(0xFF0000u), 0);
    // Every channel, fed a rising value for each: each colour shows.
    m_page->SetDisplayChannels(255);
    for (int n = 0; n < 300; ++n) {
        std::vector<BYTE> adc(8);
        // The swing grows from 30 for channel 0 to 100 for channel 7, which stays within 28 to 228
        // and fits a byte; the phase shift of i sets the curves apart.
        for (int i = 0; i < 8; ++i)
            adc[static_cast<std::size_t>(i)] = static_cast<BYTE>(128 + 100 * std::sin(n / 20.0 + i) * (0.3 + i / 10.0));
        Feed(adc);
    }
    image = m_driver.Grab(m_page.get());
    shots::Save(image, "gannet_sampling_converter.png");
    EXPECT_GT(count(0xFF0000u), 50);
    EXPECT_GT(count(0x00FF00u), 50);
}

TEST_F(SamplingPageTest, PauseQuitAndDestroy) {
    Make(true);
    m_driver.Click(&m_page->PauseButton());
    m_driver.Pump();
    EXPECT_TRUE(m_page->m_bFrozen);
    EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10489});

    StartByHand(u"QUIT");
    for (int n = 0; n < 25; ++n) Feed(Frame(n));
    // Without this the pause command heard earlier would still be in the lists compared below.
    m_host.heard.clear();
    // After No the host must hear nothing and the record stays open; only after Yes is 10001
    // passed on, with the one block of 25 frames counted as 1 second.
    m_driver.QueueBoxAnswer(IDNO);
    m_page->SendMessage(WM_COMMAND, 10001, 0);
    EXPECT_TRUE(m_host.Commands().empty());
    EXPECT_TRUE(m_page->IsRecordOpen());
    m_driver.QueueBoxAnswer(IDYES);
    m_page->SendMessage(WM_COMMAND, 10001, 0);
    EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10001});
    EXPECT_EQ(Value("QUIT.INI", u"Start Record", u"Real Record Duration"), CString(u"1"));

    // Destroyed while recording (the program closing): the durations are written.
    StartByHand(u"GONE");
    // Counters begin at 0 again after the 24 that ended the last recording. A gap measured across
    // the two would be 232 and add 231 placeholders, taking the duration well past 2.
    for (int n = 0; n < 50; ++n) Feed(Frame(n));
    m_page->DestroyWindow();
    EXPECT_EQ(Value("GONE.INI", u"Start Record", u"Real Record Duration"), CString(u"2"));
}

TEST_F(SamplingPageTest, StreamingLayoutPicture) {
    m_data.CurrentSettings().SetPatientReference(u"MARTIN");
    Make(true);
    StartByHand(u"MARTIN");
    // The sample index is passed as well as the counter, so the 24 seconds of curves swing instead
    // of lying flat.
    for (int n = 0; n < 600; ++n) Feed(Frame(n, n));
    const QImage image = m_driver.Grab(m_page.get());
    shots::Save(image, "gannet_sampling_streaming.png");
    const CRect g = m_page->GraphRect();
    int blue = 0;
    for (int y = g.top; y < g.bottom; ++y)
        for (int x = g.left; x < g.right; ++x)
            if ((image.pixelColor(x, y).rgb() & 0xFFFFFF) == 0x0000FFu) ++blue;
    EXPECT_GT(blue, 100);
    StopWith(IDYES);
}

}  // namespace
