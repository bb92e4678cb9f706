// The bilevel sampling page in a stand-in device view, fed stream frames and converter samples
// as the worker feeds them: the 22 rows of a frame, the settings it carries, frame counters and
// markers, the alternating apnoea line, the twenty files read back byte for byte, the display
// mask and the pressure scale flag, the button row, and both layouts' pictures.

#include <QImage>
#include <cmath>
#include <memory>

#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/Page_SamplingView.h"
#include "platform/core/ResourceScope.h"
#include "tests/modules/kit/pages/PageFixture.h"
#include "tests/support/Shots.h"

namespace {

using pages_test::ReadAll;
using petrel::CTernBilSettings;
using petrel::Page_SamplingView;
namespace fs = std::filesystem;

// One streamed frame (25 bytes): counter, pressure and set pressure (halves of tenths),
// frequency, inspiration share, flow (16 bits, high byte first), leak, speed, events, then the
// settings block and the flags, and one byte the page does not read.
std::vector<BYTE> Frame(int counter, int sample = 0, BYTE events = 0) {
    const double t = sample / 25.0;
    const double breath = std::sin(t * 2 * 3.14159 / 4.0);
    const int flow = static_cast<int>(300 + 250 * breath);
    return {static_cast<BYTE>(counter & 0xFF),
            static_cast<BYTE>(breath > 0 ? 70 : 40),  // pressure: 14.0 or 8.0 cmH2O
            static_cast<BYTE>(breath > 0 ? 70 : 40),  // set pressure
            15,                                       // frequency
            static_cast<BYTE>(40 + 5 * breath),       // share of inspiration
            static_cast<BYTE>(flow >> 8),
            static_cast<BYTE>(flow & 0xFF),
            static_cast<BYTE>(30 + 5 * breath),   // leak
            static_cast<BYTE>(60 + 10 * breath),  // speed
            events,
            100,   // set pressure (CPAP)
            90,    // patient pressure
            140,   // IPAP
            80,    // EPAP
            40,    // comfort
            125,   // backup frequency
            3,     // I/E
            2,     // inspiratory sensitivity
            4,     // expiratory sensitivity
            3,     // rise time
            15,    // ramp time
            30,    // maximum ramp time
            0x08,  // bilevel enabled
            0x07,  // ramp, compliance, online
            0xEE};
}

class PetrelSamplingPageTest : public pages_test::PageTestOf<petrel::CTernBilData, Page_SamplingView> {
protected:
    void Make(bool streaming, int mask = 0) {
        auto page = std::make_unique<Page_SamplingView>(&m_data, mask);
        page->m_bStreaming = streaming;
        Show(std::move(page), u"SamplingView", 10026, false);
    }

    const platform::ResourceScope m_scope{"petrel"};
};

TEST(PetrelSamplingFrames, TheRowsAndSettingsOfAFrame) {
    const auto rows = Page_SamplingView::DecodeFrame(Frame(7, 25));
    const std::vector<BYTE> f = Frame(7, 25);
    const WORD expected[Page_SamplingView::kRows] = {static_cast<WORD>(f[1] * 2),
                                                     static_cast<WORD>(f[2] * 2),
                                                     15,
                                                     f[4],
                                                     static_cast<WORD>(f[5] * 256 + f[6]),
                                                     f[7],
                                                     static_cast<WORD>(f[8] * 2 + 100),
                                                     0,
                                                     100,
                                                     90,
                                                     140,
                                                     80,
                                                     40,
                                                     125,
                                                     3,
                                                     2,
                                                     4,
                                                     3,
                                                     15,
                                                     30,
                                                     0x08,
                                                     0x07};
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r], expected[r]) << "row " << r;

    CTernBilSettings s(SOMNIVALE_MAPLE);
    Page_SamplingView::DecodeFrameSettings(rows, s);
    EXPECT_EQ(s.GetConsPressure(), 100);
    EXPECT_EQ(s.GetPatientPressure(), 90u);
    EXPECT_EQ(s.GetIPAPSetting(), 140);
    EXPECT_EQ(s.GetEPAPSetting(), 80);
    EXPECT_EQ(s.GetComfortPressure(), 40u);
    EXPECT_EQ(s.GetBackUpFrequency(), 125);
    EXPECT_EQ(s.GetIERatio(), 3);
    EXPECT_EQ(s.GetSensibiliteInspiBil(), 2);
    EXPECT_EQ(s.GetSensibiliteExpiBil(), 4);
    EXPECT_EQ(s.GetRiseTime(), 3);
    EXPECT_EQ(s.GetRampTime(), 15u);
    EXPECT_EQ(s.GetMaxRampTime(), 30u);
    EXPECT_TRUE(s.IsBilevelEnabled());
    EXPECT_EQ(s.IsRampActivated(), 1);
    EXPECT_EQ(s.IsComplianceActivated(), 1);
    EXPECT_EQ(s.IsOnline(), 1);
    // The flow's label: 300 is no flow.
    EXPECT_EQ(Page_SamplingView::DecodeFrame(
                  {0, 0, 0, 0, 0, 0x01, 0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})[4],
              300);
}

TEST(PetrelSamplingFrames, ApnoeaAlternatesWhileBitsTwoAndThreeAreSet) {
    const struct {
        BYTE row, previous, shown;
    } cases[] = {
        {0x00, 0x04, 0x00}, {0x04, 0x00, 0x04}, {0x08, 0x04, 0x08},
        {0x0C, 0x00, 0x0C}, {0x0C, 0x04, 0x08}, {0x8D, 0x0C, 0x89},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Page_SamplingView::ShownEvents(c.row, c.previous), c.shown) << int(c.row) << "/" << int(c.previous);
}

// Each file from the row its descriptor names (F129's choice); the files the descriptor does not
// name keep the row of their number.
TEST_F(PetrelSamplingPageTest, AStreamedRecordingWritesEachFileFromItsRow) {
    Make(true);
    EXPECT_TRUE(m_page->StartButton().IsWindowVisible());
    EXPECT_FALSE(m_page->DisplayButton().IsWindowVisible());
    StartByHand(u"STREAM");
    ASSERT_TRUE(m_page->IsRecording());
    // 4 whole seconds and 10 frames of the next, which are not written.
    for (int n = 0; n < 110; ++n) Feed(Frame(n, n));
    StopWith(IDYES);
    EXPECT_FALSE(m_page->IsRecordOpen());
    const std::vector<std::string> files = DataFiles();
    ASSERT_EQ(files.size(), 21u);
    const struct {
        const char* ext;
        int row;
        bool wide;
    } mapping[] = {{"PR", 0, false},  {"PC", 1, false},    {"FLW", 4, true},   {"LK", 5, false},
                   {"SPD", 6, false}, {"DET", 7, false},   {"CMD", 6, false},  {"CH7", 7, false},
                   {"CH8", 8, false}, {"CH13", 13, false}, {"CH19", 19, false}};
    for (const auto& m : mapping) {
        SCOPED_TRACE(m.ext);
        const std::string bytes = ReadAll(Data() / (std::string("STREAM.") + m.ext));
        ASSERT_EQ(bytes.size(), m.wide ? 200u : 100u);
        for (int n = 0; n < 100; ++n) {
            const WORD v = Page_SamplingView::DecodeFrame(Frame(n, n))[static_cast<std::size_t>(m.row)];
            if (m.wide) {
                ASSERT_EQ(static_cast<BYTE>(bytes[2 * n]), v & 0xFF) << n;
                ASSERT_EQ(static_cast<BYTE>(bytes[2 * n + 1]), v >> 8) << n;
            } else {
                ASSERT_EQ(static_cast<BYTE>(bytes[n]), v & 0xFF) << n;
            }
        }
    }
    const struct {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    } expected[] = {
        {u"Chan0", u"Name", u"PR"},
        {u"Chan0", u"Unit", u"1/10°cmH2O"},
        {u"Chan2", u"Name", u"FLW"},
        {u"Chan2", u"Bit", u"16"},
        {u"Chan2", u"Max", u"65535"},
        {u"Chan6", u"Min", u"-3"},
        {u"Chan7", u"Name", u"C07"},
        {u"Chan19", u"Freq", u"1"},
        {u"Chan20", u"Name", u"NO"},
        {u"EVENT6", u"Name", u"?"},
        {u"Start Record", u"Real Record Duration", u"4"},
        {u"Start Record", u"Programmed Record Duration", u"1"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(CString(e.section).ToUtf8() + "/" + CString(e.key).ToUtf8());
        EXPECT_EQ(Value("STREAM.INI", e.section, e.key), CString(e.value));
    }
    EXPECT_EQ(ReadAll(m_root / "ACQ_AUTO.INI"),
              "[Aq]\r\nPressure=PR\r\nConsigne=PC\r\nFlow=FLW\r\nLeak=LK\r\nSpeed=SPD\r\nEvents=DET\r\n"
              "Commands=CMD\r\n");
}

// A real-time record made first: the sampling record reads its own section's defaults and leaves
// the table as it was.
TEST_F(PetrelSamplingPageTest, AChannelTableOfTheOtherPageIsLeftAsItIs) {
    {
        std::ofstream table(m_root / "ACQ_AUTO.INI", std::ios::binary);
        table << "[Acq Channel]\r\nDebit=FL\r\n";
    }
    Make(true);
    StartByHand(u"OTHER");
    for (int n = 0; n < 25; ++n) Feed(Frame(n, n));
    StopWith(IDYES);
    EXPECT_EQ(ReadAll(m_root / "ACQ_AUTO.INI"), "[Acq Channel]\r\nDebit=FL\r\n");
    EXPECT_EQ(ReadAll(Data() / "OTHER.FLW").size(), 50u);
    EXPECT_EQ(Value("OTHER.INI", u"Chan5", u"Name"), CString(u"DET"));
}

TEST_F(PetrelSamplingPageTest, LostFramesBecomeMarkersAndRepeatsAreNewSamples) {
    Make(true);
    StartByHand(u"GAPS");
    // 254, 255, 0, 1, 2: no marker; 2 then 5: two markers; 6, 6: the repeat is a sample.
    std::vector<int> counters = {254, 255, 0, 1, 2, 5, 6, 6};
    for (int c = 7; counters.size() < 23; ++c) counters.push_back(c);
    for (int c : counters) Feed(Frame(c));
    StopWith(IDYES);
    const std::string pressure = ReadAll(Data() / "GAPS.PR");
    const std::string det = ReadAll(Data() / "GAPS.DET");
    ASSERT_EQ(pressure.size(), 25u);
    const BYTE frame = static_cast<BYTE>(Frame(0)[1] * 2);
    for (int k : {0, 1, 2, 3, 4}) EXPECT_EQ(static_cast<BYTE>(pressure[k]), frame) << k;
    // The markers alternate, starting from the slot before them (a frame, not 0: 0 comes first).
    EXPECT_EQ(static_cast<BYTE>(pressure[5]), 0);
    EXPECT_EQ(static_cast<BYTE>(pressure[6]), 255);
    EXPECT_EQ(static_cast<BYTE>(det[5]), 0);
    EXPECT_EQ(static_cast<BYTE>(det[6]), 255);
    for (int k : {7, 8, 9, 24}) EXPECT_EQ(static_cast<BYTE>(pressure[k]), frame) << k;
}

TEST_F(PetrelSamplingPageTest, AFrameShorterThanThePageReadsIsIgnored) {
    Make(true);
    Feed(Frame(1));
    const int cell = m_page->CurrentCell();
    std::vector<BYTE> shortFrame = Frame(2);
    shortFrame.resize(20);
    Feed(shortFrame);
    Feed({});
    EXPECT_EQ(m_page->CurrentCell(), cell);
    Feed(Frame(2));
    EXPECT_EQ(m_page->CurrentCell(), cell + 1);
}

TEST_F(PetrelSamplingPageTest, DisplayMaskPressureScaleAndConverterLayout) {
    Make(false, 0);
    EXPECT_FALSE(m_page->StartButton().IsWindowVisible());
    EXPECT_TRUE(m_page->DisplayButton().IsWindowVisible());
    m_page->SetDisplayChannels(5);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m_page->IsChannelShown(i), i == 0 || i == 2) << i;
    // Out of range: stored as 255, and the stored mask's channels shown.
    m_page->SetDisplayChannels(300);
    EXPECT_EQ(m_page->GetDisplayChannels(), 255);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(m_page->IsChannelShown(i)) << i;

    const CRect g = m_page->GraphRect();
    const auto rows = [this, &g](QRgb colour) {
        const QImage image = m_driver.Grab(m_page.get());
        std::vector<int> ys;
        for (int y = g.top; y < g.bottom; ++y)
            for (int x = g.left; x < g.left + 40; ++x)
                if ((image.pixelColor(x, y).rgb() & 0xFFFFFF) == colour) {
                    ys.push_back(y);
                    break;
                }
        return ys;
    };
    // Channel 2 (blue) at 100: doubled while the flag is 0, as it is while the flag is set.
    const auto yOf = [&g](int value) { return static_cast<int>(g.bottom - 3 + value * (6.0 - g.Height()) / 325.0); };
    m_page->SetDisplayChannels(0x04);
    for (WORD flag : {WORD(0), WORD(1)}) {
        SCOPED_TRACE(flag);
        m_page->SetPressureScaleFlag(flag);
        m_page->Invalidate();
        m_page->UpdateWindow();
        for (int n = 0; n < 20; ++n) Feed({0, 0, 100, 0, 0, 0, 0, 0});
        const std::vector<int> ys = rows(0x0000FFu);
        ASSERT_FALSE(ys.empty());
        EXPECT_NEAR(ys.back(), yOf(flag == 0 ? 200 : 100), 1);
    }
    // Any other length: every trace flat at 120, one pixel apart.
    m_page->SetDisplayChannels(255);
    m_page->Invalidate();
    m_page->UpdateWindow();
    for (int n = 0; n < 20; ++n) Feed(std::vector<BYTE>(12, 7));
    const std::vector<int> red = rows(0xFF0000u);
    ASSERT_FALSE(red.empty());
    EXPECT_EQ(red.back(), yOf(120) + 7);

    for (int n = 0; n < 300; ++n) {
        std::vector<BYTE> adc(8);
        for (int i = 0; i < 8; ++i)
            adc[static_cast<std::size_t>(i)] = static_cast<BYTE>(128 + 100 * std::sin(n / 20.0 + i) * (0.3 + i / 10.0));
        Feed(adc);
    }
    shots::Save(m_driver.Grab(m_page.get()), "petrel_sampling_converter.png");
}

// Cancel, Display Channel and Start twice as wide as their captions plus 10; Display Channel 5
// pixels right of Cancel, the others against the button before; a hidden one keeps its place.
TEST_F(PetrelSamplingPageTest, ButtonsStandInOneRowAtTheBottom) {
    for (bool streaming : {true, false}) {
        SCOPED_TRACE(streaming);
        Make(streaming);
        CButton* row[] = {&m_page->QuitButton(), &m_page->DisplayButton(), &m_page->StartButton(),
                          &m_page->StopButton(), &m_page->PauseButton()};
        CRect quit;
        m_page->QuitButton().GetWindowRect(&quit);
        CRect client;
        m_page->GetClientRect(&client);
        int right = 15;
        for (std::size_t i = 0; i < std::size(row); ++i) {
            SCOPED_TRACE(i);
            CRect r;
            row[i]->GetWindowRect(&r);
            m_page->ScreenToClient(&r);
            EXPECT_EQ(r.left, i == 1 ? right + 5 : i == 0 ? 20 : right);
            EXPECT_EQ(r.top, client.bottom - 2 * quit.Height());
            right = r.right;
        }
        EXPECT_EQ(m_page->StartButton().IsWindowVisible() == TRUE, streaming);
        EXPECT_EQ(m_page->DisplayButton().IsWindowVisible() == TRUE, !streaming);
        m_page->DestroyWindow();
    }
}

TEST_F(PetrelSamplingPageTest, PauseQuitAndDestroy) {
    Make(true);
    m_driver.Click(&m_page->PauseButton());
    m_driver.Pump();
    EXPECT_TRUE(m_page->m_bFrozen);
    EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10489});

    StartByHand(u"GONE");
    for (int n = 0; n < 50; ++n) Feed(Frame(n));
    m_page->DestroyWindow();
    EXPECT_EQ(Value("GONE.INI", u"Start Record", u"Real Record Duration"), CString(u"2"));
}

// A file that can no longer be written: one message, the record closed with the seconds that
// reached every file.
TEST_F(PetrelSamplingPageTest, AFileErrorClosesTheRecordWithOneMessage) {
    Make(true);
    StartByHand(u"ERR");
    for (int n = 0; n < 25; ++n) Feed(Frame(n, n));
    fs::remove(Data() / "ERR.CH12");
    fs::create_directory(Data() / "ERR.CH12");
    m_driver.ClearBoxes();
    for (int n = 25; n < 75; ++n) Feed(Frame(n, n));
    EXPECT_EQ(m_driver.Boxes().size(), 1u);
    EXPECT_FALSE(m_page->IsRecordOpen());
    EXPECT_TRUE(m_page->StartButton().IsWindowEnabled());
    EXPECT_EQ(ReadAll(Data() / "ERR.PR").size(), 25u);
    EXPECT_EQ(ReadAll(Data() / "ERR.FLW").size(), 50u);
    EXPECT_EQ(ReadAll(Data() / "ERR.CH19").size(), 25u);
    EXPECT_EQ(Value("ERR.INI", u"Start Record", u"Real Record Duration"), CString(u"1"));
}

TEST_F(PetrelSamplingPageTest, StreamingLayoutPictures) {
    const struct {
        const char* shot;
        BYTE enable;
    } cases[] = {{"petrel_sampling_streaming.png", 0x08}, {"petrel_sampling_streaming_cpap.png", 0x00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        m_data.CurrentSettings().SetPatientReference(u"MARTIN");
        Make(true);
        StartByHand(u"MARTIN");
        for (int n = 0; n < 600; ++n) {
            std::vector<BYTE> f = Frame(n, n, static_cast<BYTE>((n / 40) % 3 == 0 ? 0x0C | (n / 10 % 4) : 0x90));
            f[22] = c.enable;
            Feed(f);
        }
        const QImage image = m_driver.Grab(m_page.get());
        shots::Save(image, c.shot);
        const CRect g = m_page->GraphRect();
        int green = 0;
        for (int y = g.top; y < g.bottom; ++y)
            for (int x = g.left; x < g.right; ++x)
                if ((image.pixelColor(x, y).rgb() & 0xFFFFFF) == 0x00FF00u) ++green;
        EXPECT_GT(green, 100);
        const CRect e = m_page->EventRect();
        ASSERT_FALSE(e.IsRectEmpty());
        EXPECT_GT(e.Height(), 630 / 6 - 10);
        StopWith(IDYES);
        m_page->DestroyWindow();
        fs::remove_all(Data());
    }
}

}  // namespace
