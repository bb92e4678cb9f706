// The bilevel sampling page in a stand-in device view, fed stream frames and converter reads as
// the worker feeds them: the 22 rows of a 24-byte frame and the Maple settings it carries, the
// settings panel's lines, frame counters (a repeat is the same sample), the twenty files read back
// from the rows their descriptors name, the converter's read sizes, and the button row.

#include <QImage>
#include <cmath>
#include <memory>
#include <tuple>

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/screens/Page_SamplingView.h"
#include "platform/core/ResourceScope.h"
#include "tests/modules/kit/pages/PageFixture.h"
#include "tests/support/Shots.h"

namespace {

using bilevel::CBILSettings;
using bilevel::Page_SamplingView;
using pages_test::ReadAll;
namespace fs = std::filesystem;

// One streamed frame (24 bytes): the counter, the eight measured bytes of a breathing patient
// (pressure and set pressure in halves of tenths, frequency, inspiration share, flow high byte
// first, leak, speed), the events, then the settings block and the status flags as a Maple in
// bilevel mode at 15/5 sends them.
std::vector<BYTE> Frame(int counter, int sample = 0, BYTE events = 0, BYTE enable = 0x08) {
    const double breath = std::sin(sample / 25.0 * 2 * 3.14159 / 4.0);
    const int flow = static_cast<int>(300 + 250 * breath);
    const BYTE pressure = breath > 0 ? 75 : 25;
    std::vector<BYTE> f = {static_cast<BYTE>(counter & 0xFF), pressure, pressure, 14,
                           static_cast<BYTE>(40 + 5 * breath)};
    f.push_back(static_cast<BYTE>(flow >> 8));
    f.push_back(static_cast<BYTE>(flow & 0xFF));
    f.push_back(static_cast<BYTE>(30 + 5 * breath));
    f.push_back(static_cast<BYTE>(60 + 10 * breath));
    f.push_back(events);
    // Set and patient pressure, IPAP, EPAP, comfort, backup rate, I:E, the triggers, rise time,
    // ramp and maximum ramp time, the enable flags, compliance on and running.
    for (BYTE b : {80, 80, 150, 50, 40, 120, 115, 5, 4, 2, 15, 45}) f.push_back(b);
    f.push_back(enable);
    f.push_back(0x03);
    return f;
}

class BilevelSamplingPageTest : public pages_test::PageTestOf<bilevel::CBilevelData, Page_SamplingView> {
protected:
    void Make(bool streaming, int mask = 0) {
        auto page = std::make_unique<Page_SamplingView>(&m_data, mask);
        page->m_bStreaming = streaming;
        Show(std::move(page), u"SamplingView", 10026, false);
    }

    const platform::ResourceScope m_scope{"bilevel"};
};

TEST(BilevelSamplingFrames, TheRowsOfAFrameAndTheMapleSettingsTheyCarry) {
    const std::vector<BYTE> f = Frame(7, 25, 0x8C);
    ASSERT_EQ(f.size(), static_cast<std::size_t>(Page_SamplingView::kFrameBytes));
    const auto rows = Page_SamplingView::DecodeFrame(f);
    const WORD expected[Page_SamplingView::kRows] = {static_cast<WORD>(f[1] * 2),
                                                     static_cast<WORD>(f[2] * 2),
                                                     14,
                                                     f[4],
                                                     static_cast<WORD>(f[5] * 256 + f[6]),
                                                     f[7],
                                                     static_cast<WORD>(f[8] * 2 + 100),
                                                     0x8C,
                                                     80,
                                                     80,
                                                     150,
                                                     50,
                                                     40,
                                                     120,
                                                     115,
                                                     5,
                                                     4,
                                                     2,
                                                     15,
                                                     45,
                                                     0x08,
                                                     0x03};
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r], expected[r]) << "row " << r;
    // One byte short: nothing is read from it.
    EXPECT_EQ(Page_SamplingView::DecodeFrame(std::vector<BYTE>(f.begin(), f.end() - 1)), Page_SamplingView::Rows{});

    const CBILSettings s = Page_SamplingView::FrameSettings(rows);
    EXPECT_EQ(s.GetDeviceType(), MORVANE_MAPLE);
    EXPECT_EQ(s.GetIPAPSetting(), 150);
    EXPECT_EQ(s.GetEPAPSetting(), 50);
    EXPECT_EQ(s.GetBackUpFrequency(), 120);
    EXPECT_EQ(s.GetIERatio(), 115);
    EXPECT_EQ(s.GetRiseTime(), 2);
    EXPECT_EQ(s.GetMaxRampTime(), 45u);
    EXPECT_TRUE(s.IsBilevelEnabled());
    EXPECT_EQ(s.IsRampActivated(), 0);
    EXPECT_EQ(s.IsComplianceActivated(), 1);
    EXPECT_EQ(s.IsOnline(), 1);
}

TEST(BilevelSamplingFrames, ThePanelFollowsTheModeAndTheRamp) {
    heron::RegisterStringTable();
    const struct {
        const char* name;
        BYTE enable;
        BYTE rampTime;
        BYTE flags;
        std::vector<CString> lines;  // "#" stands for the unit text
    } cases[] = {
        {"bilevel, ramp set",
         0x08,
         15,
         0x07,
         {u"Compliance : ON", u"", u"Settings", u"Mode : Bilevel", u"IPAP : 15.0 #", u"EPAP : 5.0 #",
          u"Backup frequency : 12 c/min", u"I/E ratio : 1/1.5 (40%)", u"Inspiratory Sensitivity : 5",
          u"Expiratory Sensitivity : 4", u"pressure rise time(rt) : 2", u"Ramp : ON",
          u"Ramp duration : 15min[MAX : 45min] (4.0 #)"}},
        // In CPAP the pressure line; no ramp time, no comfort pressure.
        {"CPAP, no ramp time",
         0x00,
         0,
         0x01,
         {u"Compliance : OFF", u"", u"Settings", u"Mode : CPAP", u"Pressure level : 8.0 #(8.0 #)", u"Ramp : OFF",
          u"Ramp duration : 0min[MAX : 45min]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> f = Frame(1);
        f[22] = c.enable;
        f[20] = c.rampTime;
        f[23] = c.flags;
        const CBILSettings s = Page_SamplingView::FrameSettings(Page_SamplingView::DecodeFrame(f));
        CString unit;
        s.GetPressureUnitString(unit);
        std::vector<CString> lines = c.lines;
        for (CString& line : lines) line.Replace(u"#", unit);
        EXPECT_EQ(modkit::bilevel::PanelLines(s, Page_SamplingView::ModuleStyle()), lines);
    }
}

// The time base: 255 then 0 follow each other, a gap of n is n - 1 lost frames, and a counter
// read again is the same frame, not a new sample.
TEST_F(BilevelSamplingPageTest, CountersKeepTheTimeBase) {
    const struct {
        const char* name;
        std::vector<int> counters;
        int cells;
    } cases[] = {
        {"wrap", {254, 255, 0, 1}, 4},
        {"gap of 3", {10, 13}, 4},
        {"repeats", {20, 20, 21, 21, 21, 22}, 3},
        {"gap over the wrap", {250, 2}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(true);
        for (int counter : c.counters) Feed(Frame(counter));
        EXPECT_EQ(m_page->CurrentCell(), c.cells);
        m_page->DestroyWindow();
    }
}

// Lost frames recorded as placeholders that alternate from the cell before them.
TEST_F(BilevelSamplingPageTest, LostFramesBecomeAlternatingPlaceholders) {
    Make(true);
    StartByHand(u"GAPS");
    std::vector<int> counters = {10, 13};
    for (int c = 14; c < 36; ++c) counters.push_back(c);
    for (int c : counters) Feed(Frame(c));
    StopWith(IDYES);
    const BYTE value = static_cast<BYTE>(Frame(0)[1] * 2);
    for (const char* ext : {"PR", "DET", "CH19"}) {
        SCOPED_TRACE(ext);
        const std::string bytes = ReadAll(Data() / (std::string("GAPS.") + ext));
        ASSERT_EQ(bytes.size(), 25u);
        EXPECT_EQ(static_cast<BYTE>(bytes[1]), 0);
        EXPECT_EQ(static_cast<BYTE>(bytes[2]), 255);
    }
    const std::string pressure = ReadAll(Data() / "GAPS.PR");
    for (int k : {0, 3, 24}) EXPECT_EQ(static_cast<BYTE>(pressure[static_cast<std::size_t>(k)]), value) << k;
    EXPECT_EQ(Value("GAPS.INI", u"Start Record", u"Real Record Duration"), CString(u"1"));
}

// Each file from the row its descriptor names, the flow's as 16-bit words, low byte first;
// the files no descriptor key names keep the row of their number; no event sections.
TEST_F(BilevelSamplingPageTest, AStreamedRecordingWritesEachFileFromItsRow) {
    Make(true);
    EXPECT_TRUE(m_page->StartButton().IsWindowVisible());
    EXPECT_FALSE(m_page->DisplayButton().IsWindowVisible());
    CString proposal;
    m_data.CurrentSettings().SetPatientReference(u"BIL00037");
    AnswerName(u"STREAM", true, &proposal);
    m_driver.Click(&m_page->StartButton());
    m_driver.Pump();
    EXPECT_EQ(proposal, CString(u"BIL00037"));
    ASSERT_TRUE(m_page->IsRecording());
    EXPECT_FALSE(m_page->StartButton().IsWindowEnabled());
    // 3 whole seconds and 10 frames of the next, which are not written.
    for (int n = 0; n < 85; ++n) Feed(Frame(n, n, static_cast<BYTE>(n)));
    StopWith(IDYES);
    EXPECT_FALSE(m_page->IsRecordOpen());
    EXPECT_TRUE(m_page->StartButton().IsWindowEnabled());
    ASSERT_EQ(DataFiles().size(), 21u);
    // The bytes each file should hold, from the frames fed.
    const auto expected = [](int row, bool wide) {
        std::string bytes;
        for (int n = 0; n < 75; ++n) {
            const WORD v =
                Page_SamplingView::DecodeFrame(Frame(n, n, static_cast<BYTE>(n)))[static_cast<std::size_t>(row)];
            bytes += static_cast<char>(v & 0xFF);
            if (wide) bytes += static_cast<char>(v >> 8);
        }
        return bytes;
    };
    for (const auto& [ext, row, wide] : {std::tuple{"PR", 0, false},
                                         {"PC", 1, false},
                                         {"FLW", 4, true},
                                         {"LK", 5, false},
                                         {"SPD", 6, false},
                                         {"DET", 7, false},
                                         {"CMD", 6, false},
                                         {"CH7", 7, false},
                                         {"CH13", 13, false},
                                         {"CH19", 19, false}})
        EXPECT_EQ(ReadAll(Data() / (std::string("STREAM.") + ext)), expected(row, wide)) << ext;
    ExpectKeys("STREAM.INI", {
                                 {u"Create Info", u"Created By", u"Heron server"},
                                 {u"Create Info", u"Version", u"Beta"},
                                 {u"Chan0", u"Name", u"PR"},
                                 {u"Chan0", u"Type", u"11"},
                                 {u"Chan2", u"Name", u"FLW"},
                                 {u"Chan2", u"Bit", u"16"},
                                 {u"Chan2", u"Max", u"65535"},
                                 {u"Chan6", u"Min", u"-3"},
                                 {u"Chan6", u"Max", u"3"},
                                 {u"Chan7", u"Name", u"C07"},
                                 {u"Chan7", u"Description", u"NO"},
                                 {u"Chan19", u"Name", u"C19"},
                                 {u"Chan19", u"Freq", u"1"},
                                 {u"Chan20", u"Name", u"NO"},
                                 {u"Chan31", u"Description", u"NO"},
                                 {u"EVENT6", u"Name", u"?"},
                                 {u"Start Record", u"Real Record Duration", u"3"},
                                 {u"Start Record", u"Programmed Record Duration", u"1"},
                             });
}

// An 8-byte read doubles channels 0 and 2 while the scale flag is 0; a 22-byte read is drawn as
// it is; any other size flat at 120, one pixel a channel apart.
TEST_F(BilevelSamplingPageTest, ConverterReadsOfEightOrTwentyTwoBytes) {
    Make(false, 0x04);
    EXPECT_FALSE(m_page->StartButton().IsWindowVisible());
    EXPECT_TRUE(m_page->DisplayButton().IsWindowVisible());
    const CRect g = m_page->GraphRect();
    const auto lastY = [this, &g](QRgb colour) {
        const QImage image = m_driver.Grab(m_page.get());
        int found = -1;
        for (int y = g.top; y < g.bottom; ++y)
            for (int x = g.left; x < g.left + 40; ++x)
                if ((image.pixelColor(x, y).rgb() & 0xFFFFFF) == colour) {
                    found = y;
                    break;
                }
        return found;
    };
    const auto yOf = [&g](int value) { return static_cast<int>(g.bottom - 3 + value * (6.0 - g.Height()) / 325.0); };
    const struct {
        const char* name;
        std::size_t bytes;
        WORD flag;
        int drawnAt;
    } cases[] = {
        {"8 bytes, flag 0", 8, 0, 200},
        {"8 bytes, flag 1", 8, 1, 100},
        {"22 bytes, flag 0", 22, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_page->SetPressureScaleFlag(c.flag);
        m_page->Invalidate();
        m_page->UpdateWindow();
        std::vector<BYTE> read(c.bytes, 0);
        read[2] = 100;
        for (int n = 0; n < 20; ++n) Feed(read);
        EXPECT_NEAR(lastY(0x0000FFu), yOf(c.drawnAt), 1);
    }
    m_page->SetDisplayChannels(255);
    m_page->Invalidate();
    m_page->UpdateWindow();
    for (int n = 0; n < 20; ++n) Feed(std::vector<BYTE>(24, 7));
    EXPECT_EQ(lastY(0xFF0000u), yOf(120) + 7);
}

// One row at the bottom, Cancel at x = 20, each next button 5 pixels after the one before;
// Cancel, Display Channel and Start twice as wide as their captions plus 10.
TEST_F(BilevelSamplingPageTest, ButtonsStandInOneRowFivePixelsApart) {
    for (bool streaming : {true, false}) {
        SCOPED_TRACE(streaming);
        Make(streaming);
        CRect client;
        m_page->GetClientRect(&client);
        CRect quit;
        m_page->QuitButton().GetWindowRect(&quit);
        std::vector<CRect> places;
        for (CButton* b : {&m_page->QuitButton(), &m_page->DisplayButton(), &m_page->StartButton(),
                           &m_page->StopButton(), &m_page->PauseButton()}) {
            CRect r;
            b->GetWindowRect(&r);
            m_page->ScreenToClient(&r);
            places.push_back(r);
        }
        // A hidden button keeps its place in the row.
        EXPECT_EQ(places.front().left, 20);
        for (std::size_t i = 1; i < places.size(); ++i) EXPECT_EQ(places[i].left, places[i - 1].right + 5) << i;
        for (const CRect& r : places) EXPECT_EQ(r.top, client.bottom - 2 * quit.Height());
        m_page->DestroyWindow();
    }
}

TEST_F(BilevelSamplingPageTest, StreamingPictures) {
    const struct {
        const char* shot;
        BYTE enable;
    } cases[] = {{"bilevel_sampling_streaming.png", 0x08}, {"bilevel_sampling_streaming_cpap.png", 0x00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        Make(true);
        StartByHand(u"MAPLE");
        for (int n = 0; n < 600; ++n)
            Feed(Frame(n, n, static_cast<BYTE>((n / 40) % 3 == 0 ? 0x0C | (n / 10 % 4) : 0x90), c.enable));
        const QImage image = m_driver.Grab(m_page.get());
        shots::Save(image, c.shot);
        // The frequency (cyan) is a bilevel curve only.
        const int cyan = pages_test::CountColour(image, m_page->GraphRect(), 0x00FFFFu);
        if (c.enable)
            EXPECT_GT(cyan, 50);
        else
            EXPECT_EQ(cyan, 0);
        StopWith(IDYES);
        m_page->DestroyWindow();
        fs::remove_all(Data());
    }
}

}  // namespace
