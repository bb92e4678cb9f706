// The Osprey sampling page in a stand-in device view: a stream frame's twenty rows, the settings
// panel decoded from them (both modes, the ramp, the state flags), the curves' value texts, a
// recording read back byte for byte with a lost frame and a repeated counter, the buttons of
// both modes, the display mask, and both layouts' pictures.

#include <QImage>
#include <cmath>
#include <memory>

#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/screens/Page_SamplingView.h"
#include "tests/modules/kit/pages/PageFixture.h"
#include "tests/support/Shots.h"

namespace {

using osprey::COspreySettings;
using osprey::Page_SamplingView;
using pages_test::ReadAll;
using Rows = std::array<WORD, Page_SamplingView::kRows>;

// One streamed frame: counter, pressure, consigne, flow (16 bits, high byte first), leak, speed,
// events, commands, then the settings block and the flags.
std::vector<BYTE> Frame(int counter, int sample = 0) {
    // One breath lasts 100 samples, four seconds at 25 samples a second. The pressure swings by 8
    // around 100 and so is never 0, and the flow stays between 50 and 550, which needs both of its
    // bytes.
    const double breath = std::sin(sample / 25.0 * 2 * 3.14159 / 4.0);
    const int flow = static_cast<int>(300 + 250 * breath);
    // Only the low eight bits of the counter travel, so 256 is sent as 0. At sample 0 the flow is
    // 300, 0x012C, sent as 0x01 then 0x2C.
    return {static_cast<BYTE>(counter & 0xFF),
            static_cast<BYTE>(100 + 8 * breath),
            100,
            static_cast<BYTE>(flow >> 8),
            static_cast<BYTE>(flow & 0xFF),
            static_cast<BYTE>(30 + 5 * breath),
            static_cast<BYTE>(60 + 10 * breath),
            static_cast<BYTE>(sample),
            static_cast<BYTE>(sample * 3),
            100,
            90,
            150,
            40,
            50,
            15,
            30,
            0x14,
            0x00,
            120,
            0x08,
            0x77,
            0x43};
}

TEST(OspreySamplingFrames, TheFrameFillsTwentyRowsTheFlowHighByteFirst) {
    std::vector<BYTE> frame(22);
    // Each byte tells its own position, so a row filled from the wrong place shows at once.
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<BYTE>(0xA0 + i);
    const Rows rows = Page_SamplingView::FrameRows(frame);
    EXPECT_EQ(rows[0], 0xA1);
    EXPECT_EQ(rows[1], 0xA2);
    // Bytes 3 and 4 join into one row, which shifts what follows: from here row r comes from byte
    // r + 2, row 3 from byte 5 and row 19 from byte 21. Byte 0, the counter, goes into no row.
    EXPECT_EQ(rows[2], 0xA3A4);
    for (std::size_t r = 3; r < 20; ++r) EXPECT_EQ(rows[r], 0xA0 + r + 2) << r;
    // Only filling writes the last row.
    EXPECT_EQ(rows[20], 0);
}

// Three variants of one frame go through FrameRows and DecodeFrameSettings into a settings object,
// whose getters and panel lines are then checked. The end "(5.0 cmH2O)" of the ramp line follows
// the ramp minutes and not the ramp flag: it is there for 10 minutes with the flag off, and
// missing for 0 minutes.
TEST(OspreySamplingFrames, ThePanelReadsTheSettingsTheFrameCarries) {
    heron::RegisterStringTable();
    struct Case {
        const char* name;
        // These four replace bytes 16, 19, 14 and 21 of the frame, in this order; the other bytes
        // stay as Frame gives them.
        BYTE mode, enable, ramp, flags;
        std::vector<CString> lines;  // "#MODE" for the mode text
        bool rampActive, compliance, online;
    } cases[] = {
        // Frame bit 0x10 is the settings' 0x04, 0x04 their 0x10; 0x20 is CMD RUN.
        {"auto, slow decrease, CMD RUN, ramp",
         0x34,
         0x08,
         15,
         0x43,
         {u"Settings", u"#MODE", u"Min. pressure : 4.0 cmH2O", u"Max. pressure : 15.0 cmH2O", u"PMCA : 12.0 cmH2O",
          u"Pressure decrease: slow", u"CMD RUN: enabled", u"Ramp : ", u"RT : 15min[MAX : 30min] (5.0 cmH2O)"},
         true,
         true,
         true},
        {"auto, fast decrease, no ramp",
         0x10,
         0x00,
         0,
         0x00,
         {u"Settings", u"#MODE", u"Min. pressure : 4.0 cmH2O", u"Max. pressure : 15.0 cmH2O", u"PMCA : 12.0 cmH2O",
          u"Pressure decrease: fast", u"CMD RUN: disabled", u"Ramp : ", u"RT : 0min[MAX : 30min]"},
         false,
         false,
         false},
        // Bits the settings do not know leave fixed pressure.
        {"fixed",
         0x43,
         0x00,
         10,
         0x01,
         {u"Settings", u"#MODE", u"Prescribed pressure : 10.0 cmH2O(9.0 cmH2O)", u"Ramp : ",
          u"RT : 10min[MAX : 30min] (5.0 cmH2O)"},
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> frame = Frame(1);
        frame[16] = c.mode;
        frame[19] = c.enable;
        frame[14] = c.ramp;
        frame[21] = c.flags;
        // A new object for each case, so that nothing decoded from the frame before can remain in
        // it.
        COspreySettings s(MORVANE_CEDAR);
        Page_SamplingView::DecodeFrameSettings(Page_SamplingView::FrameRows(frame), s);
        // These come from bytes the cases leave alone and are the same in all three. Pressures are
        // in tenths: 40 here is "4.0 cmH2O" on the panel.
        EXPECT_EQ(s.GetConsPressure(), 100);
        EXPECT_EQ(s.GetPatientPressure(), 90u);
        EXPECT_EQ(s.GetMaxPressure(), 150);
        EXPECT_EQ(s.GetMinPressure(), 40);
        EXPECT_EQ(s.GetPresMaxCmdPause(), 120);
        EXPECT_EQ(s.GetOspreyMemory(), 0);
        EXPECT_EQ(s.IsRampActivated() != 0, c.rampActive);
        EXPECT_EQ(s.IsComplianceActivated() != 0, c.compliance);
        EXPECT_EQ(s.IsOnline() != 0, c.online);
        CString mode;
        // The mode text is taken from the settings themselves, so this test checks where it stands
        // in the panel, not its wording.
        s.GetPilotModeString(mode);
        std::vector<CString> expected;
        for (CString line : c.lines) {
            line.Replace(u"#MODE", mode);
            expected.push_back(line);
        }
        EXPECT_EQ(Page_SamplingView::PanelLines(s), expected);
    }
}

// Pressures are shown as tenths. The flow loses an offset of 300 and is divided by 100: 1300 gives
// 10.0, and 50 gives -2.5. A speed of 50 shows as 200.0, four times the row.
TEST(OspreySamplingFrames, TheCurvesValueTexts) {
    Rows rows{};
    rows[0] = 123;
    rows[1] = 80;
    rows[2] = 1300;
    rows[3] = 45;
    rows[4] = 50;
    const std::array<CString, 5> expected = {u"Pr:12.3", u"Csg:8.0", u"Fl:10.0", u"Lk:0.5", u"Spd:200.0"};
    EXPECT_EQ(Page_SamplingView::ValueTexts(rows), expected);
    // A flow under its offset reads negative.
    rows[2] = 50;
    EXPECT_EQ(Page_SamplingView::ValueTexts(rows)[2], CString(u"Fl:-2.5"));
}

// Shows the page in either of its layouts, streaming or converter, as each test asks.
class OspreySamplingPageTest : public pages_test::PageTestOf<osprey::COspreyData, Page_SamplingView> {
protected:
    void Make(bool streaming, int mask = 0) {
        auto page = std::make_unique<Page_SamplingView>(&m_data, mask);
        // Set before Show, because the page is moved away there and this pointer is empty
        // afterwards.
        page->m_bStreaming = streaming;
        Show(std::move(page), u"SamplingView", 10026, false);
    }
};

// Counters 0..9, 11 (one lost frame: one filler), 11 again (the same frame: dropped), then on:
// every file holds its row's bytes, the flow low byte first, the filler in all of them.
TEST_F(OspreySamplingPageTest, ARecordingHoldsEveryRowAFillerForALostFrameAndARepeatOnce) {
    Make(true);
    StartByHand(u"STREAM");
    ASSERT_TRUE(m_page->IsRecording());
    // 50 frames are fed: ten, the two with counter 11, then 38 more. One filler comes in and one
    // repeat falls out, so the files hold 50 samples again.
    std::vector<int> counters;
    for (int c = 0; c < 10; ++c) counters.push_back(c);
    counters.push_back(11);
    counters.push_back(11);
    for (int c = 12; c < 50; ++c) counters.push_back(c);
    std::vector<std::vector<BYTE>> cells;  // what each sample of the files holds; empty: filler
    for (std::size_t n = 0; n < counters.size(); ++n) {
        // The sample number goes on even where the counter repeats, so the second frame 11 differs
        // from the first in its other bytes. Were it recorded, the comparison below would show it.
        const std::vector<BYTE> f = Frame(counters[n], static_cast<int>(n));
        // The first frame 11 arrives right after 9. Counter 10 is missing, and its filler goes in
        // ahead of the frame.
        if (n == 10) cells.push_back({});
        // The same frame handed again is not a second sample.
        if (n != 11) cells.push_back(f);
        Feed(f);
    }
    StopWith(IDYES);
    ASSERT_FALSE(m_page->IsRecordOpen());
    // 50 samples make two whole blocks.
    const std::size_t written = 50;
    // In row order: the index of a name is also the row that its file holds.
    const char* names[] = {"PR",   "PC",   "FLW",  "LK",   "SPD",  "DET",  "CMD",  "CH7",  "CH8",  "CH9",
                           "CH10", "CH11", "CH12", "CH13", "CH14", "CH15", "CH16", "CH17", "CH18", "CH19"};
    for (std::size_t file = 0; file < 20; ++file) {
        SCOPED_TRACE(names[file]);
        const std::string bytes = ReadAll(Data() / (std::string("STREAM.") + names[file]));
        const std::size_t width = file == 2 ? 2 : 1;
        // Checked with ASSERT because the loop below indexes the bytes up to this size. FLW has
        // two bytes a sample, so 100 in place of 50.
        ASSERT_EQ(bytes.size(), written * width);
        for (std::size_t k = 0; k < written; ++k) {
            const std::vector<BYTE>& f = cells[k];
            if (f.empty()) {
                // The one filler after a sample whose pressure is not 0.
                for (std::size_t w = 0; w < width; ++w) EXPECT_EQ(static_cast<BYTE>(bytes[k * width + w]), 0) << k;
                continue;
            }
            // The frame carries the flow high byte first and the file low byte first, so the two
            // change places.
            if (file == 2) {
                EXPECT_EQ(static_cast<BYTE>(bytes[2 * k]), f[4]) << k;
                EXPECT_EQ(static_cast<BYTE>(bytes[2 * k + 1]), f[3]) << k;
            } else {
                // Files 0 and 1 come from bytes 1 and 2. Past the two flow bytes the distance is
                // two: file 3 from byte 5, file 19 from byte 21.
                EXPECT_EQ(static_cast<BYTE>(bytes[k]), f[file < 2 ? file + 1 : file + 2]) << k;
            }
        }
    }
    // 50 samples at 25 a second are 2 seconds.
    EXPECT_EQ(Value("STREAM.INI", u"Start Record", u"Real Record Duration"), CString(u"2"));
    EXPECT_EQ(Value("STREAM.INI", u"Start Record", u"Programmed Record Duration"), CString(u"1"));
}

// No frame is fed between start and stop, so the descriptor is checked for a recording without
// samples.
TEST_F(OspreySamplingPageTest, TheDescriptorNamesTheTwentyChannels) {
    Make(true);
    StartByHand(u"DESC");
    StopWith(IDYES);
    struct Row {
        const char16_t *name, *description, *type, *unit, *min, *max, *freq, *bit;
    };
    const Row rows[] = {
        {u"PR", u"Pressure", u"11", u"1/10°cmH20", u"0", u"255", u"25", u"8"},
        {u"PC", u"Consigne", u"11", u"1/10°cmH20", u"0", u"255", u"25", u"8"},
        {u"FLW", u"Flow", u"12", u"1/100°l/s", u"0", u"65535", u"25", u"16"},
        {u"LK", u"Leak", u"12", u"1/100°l/s", u"0", u"255", u"25", u"8"},
        {u"SPD", u"Speed", u"13", u"-", u"0", u"255", u"25", u"8"},
        {u"DET", u"Events", u"10", u"-", u"0", u"255", u"25", u"8"},
        {u"CMD", u"Commands", u"10", u"-", u"-3", u"3", u"25", u"8"},
    };
    // The descriptor has 32 sections: 0 to 6 follow the table, 7 to 19 change only the name, and
    // 20 to 31 keep the "NO" entry.
    for (int n = 0; n < 32; ++n) {
        SCOPED_TRACE(n);
        CString section;
        section.Format(u"Chan%d", n);
        Row expected{u"NO", u"NO", u"13", u"-", u"-1", u"1", u"1", u"8"};
        // Declared outside the branch because expected.name points into its buffer and is read
        // further down.
        CString fixed;
        if (n < 7) {
            expected = rows[n];
        } else if (n < 20) {
            // Two digits with a leading zero: channel 7 is named "C07", although its file ends in
            // "CH7".
            fixed.Format(u"C%02d", n);
            expected.name = fixed.GetString();
        }
        EXPECT_EQ(Value("DESC.INI", section, u"Name"), CString(expected.name));
        EXPECT_EQ(Value("DESC.INI", section, u"Description"), CString(expected.description));
        EXPECT_EQ(Value("DESC.INI", section, u"Type"), CString(expected.type));
        EXPECT_EQ(Value("DESC.INI", section, u"Unit"), CString(expected.unit));
        EXPECT_EQ(Value("DESC.INI", section, u"Min"), CString(expected.min));
        EXPECT_EQ(Value("DESC.INI", section, u"Max"), CString(expected.max));
        EXPECT_EQ(Value("DESC.INI", section, u"Freq"), CString(expected.freq));
        EXPECT_EQ(Value("DESC.INI", section, u"Bit"), CString(expected.bit));
    }
    EXPECT_EQ(Value("DESC.INI", u"Create Info", u"Created By"), CString(u"Heron server"));
}

// Start and Stop belong to streaming, Display to the converter mode; Pause and Quit are there in
// both.
TEST_F(OspreySamplingPageTest, ButtonsOfBothModesAndTheDisplayMask) {
    for (bool streaming : {true, false}) {
        SCOPED_TRACE(streaming);
        Make(streaming, 300);
        EXPECT_EQ(m_page->StartButton().IsWindowVisible() == TRUE, streaming);
        EXPECT_EQ(m_page->StopButton().IsWindowVisible() == TRUE, streaming);
        EXPECT_EQ(m_page->DisplayButton().IsWindowVisible() == TRUE, !streaming);
        EXPECT_TRUE(m_page->PauseButton().IsWindowVisible());
        EXPECT_TRUE(m_page->QuitButton().IsWindowVisible());
        // Out of range: every channel.
        EXPECT_EQ(m_page->GetDisplayChannels(), 255);
        // 0x05 sets bits 0 and 2, so just these two of the eight channels are shown.
        m_page->SetDisplayChannels(0x05);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(m_page->IsChannelShown(i), i == 0 || i == 2) << i;
        // Takes this round's window down before the next Make shows another page.
        m_page->DestroyWindow();
    }
}

// A converter read of another length draws each shown channel flat, i pixels under the level
// 120.
TEST_F(OspreySamplingPageTest, ConverterLayoutPictureAndAShortRead) {
    // Bits 0 and 7: only the first and the last channel are drawn.
    Make(false, 0x81);
    for (int n = 0; n < 200; ++n) {
        std::vector<BYTE> adc(8);
        for (int i = 0; i < 8; ++i)
            adc[static_cast<std::size_t>(i)] = static_cast<BYTE>(128 + 100 * std::sin(n / 20.0 + i) * (0.3 + i / 10.0));
        Feed(adc);
    }
    // Five bytes where the converter layout expects eight, a hundred times, so that the flat lines
    // grow long enough to be counted.
    for (int n = 0; n < 100; ++n) Feed({1, 2, 3, 4, 5});
    const QImage image = m_driver.Grab(m_page.get());
    shots::Save(image, "osprey_sampling_converter.png");
    const CRect g = m_page->GraphRect();
    int black = 0, red = 0, blue = 0;
    for (int y = g.top; y < g.bottom; ++y)
        for (int x = g.left; x < g.right; ++x) {
            // The mask drops the alpha byte and leaves red, green and blue to compare.
            const QRgb c = image.pixelColor(x, y).rgb() & 0xFFFFFF;
            black += c == 0x000000u;
            red += c == 0xFF0000u;
            blue += c == 0x0000FFu;
        }
    EXPECT_GT(black, 50);
    EXPECT_GT(red, 50);
    // Channel 0 draws in black and channel 7 in red. Blue, a curve colour of the streaming layout,
    // would mean that a hidden channel was drawn.
    EXPECT_EQ(blue, 0);
    // The flat lines of the short reads: channel 0 at y(120), channel 7 seven pixels lower.
    const int y120 = static_cast<int>(g.bottom - 3 + (g.top + 3 - (g.bottom - 3)) * 120 / 255.0);
    int flatBlack = 0, flatRed = 0;
    for (int x = g.left; x < g.right; ++x) {
        // One row to either side is accepted too, since the page may round the level differently.
        for (int dy = -1; dy <= 1; ++dy) {
            flatBlack += (image.pixelColor(x, y120 + dy).rgb() & 0xFFFFFF) == 0x000000u;
            flatRed += (image.pixelColor(x, y120 + 7 + dy).rgb() & 0xFFFFFF) == 0xFF0000u;
        }
    }
    EXPECT_GT(flatBlack, 60);
    EXPECT_GT(flatRed, 60);
}

TEST_F(OspreySamplingPageTest, StreamingLayoutPicture) {
    Make(true);
    StartByHand(u"DUPONT");
    // Frame cuts the counter to eight bits, so it wraps at 256 and again at 512 while the curves
    // are drawn.
    for (int n = 0; n < 600; ++n) Feed(Frame(n, n));
    // Taken while the record is still open; it is stopped only after the pixels are counted.
    const QImage image = m_driver.Grab(m_page.get());
    shots::Save(image, "osprey_sampling_streaming.png");
    const CRect g = m_page->GraphRect();
    int blue = 0;
    for (int y = g.top; y < g.bottom; ++y)
        for (int x = g.left; x < g.right; ++x)
            if ((image.pixelColor(x, y).rgb() & 0xFFFFFF) == 0x0000FFu) ++blue;
    EXPECT_GT(blue, 100);
    StopWith(IDYES);
}

}  // namespace
