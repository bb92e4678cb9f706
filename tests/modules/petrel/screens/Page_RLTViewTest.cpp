// The bilevel real-time page in a stand-in device view, fed ten-second buffers as the worker
// feeds them: counters, repeats and gaps, the eleven files' bytes, the descriptor and the
// channel table, recordings by hand and armed for the outside recorder, the status line, the
// button row and the chart's picture.

#include <QImage>
#include <cmath>
#include <map>
#include <memory>

#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/DlgCPAPSettings.h"
#include "modules/petrel/screens/Page_RLTView.h"
#include "platform/core/ResourceScope.h"
#include "tests/modules/kit/pages/PageFixture.h"
#include "tests/modules/kit/pages/RealTimePageContract.h"
#include "tests/support/Shots.h"

namespace {

using pages_test::ReadAll;
using petrel::Page_RLTView;
namespace fs = std::filesystem;

using Frame = std::array<BYTE, 6>;

// Extensions in channel order. The index serves as the out column of the mapping test, and the
// same list goes to the contract suite at the end, so reordering it breaks the expected bytes.
const char* const kFiles[] = {"FL", "FLC", "PR", "LK", "SET", "SPT", "RUN", "CYC", "RES", "IND", "FLO"};

// A breathing patient: the flow swings over a 4-second cycle, the pressure between EPAP and
// IPAP, events now and then.
Frame Breathing(int counter, int k) {
    // Seconds since counter 0, at 25 frames a second and 250 frames a buffer, so consecutive
    // counters join without a jump: counter 3, frame 50 gives 800 / 25 = 32 s.
    const double t = (counter * 250 + k) / 25.0;
    const double flow = std::sin(t * 2 * 3.14159 / 4.0);
    const bool inspiration = flow > 0;
    Frame f{};
    // The swing of 90 around 128 runs from 38 to 218, so the cast to a byte does not wrap.
    f[0] = static_cast<BYTE>(128 + 90 * flow);
    f[1] = static_cast<BYTE>(inspiration ? 140 : 80);
    f[2] = static_cast<BYTE>(30 + 10 * std::sin(t / 7));
    // Bit 0x20 follows inspiration, 0x40 marks the first 0.2 s of each 4-second breath and 0x80 is
    // set throughout. 0x04 lasts 6 s in every 37 and 0x08 3 s in every 23, so the two drift in and
    // out of overlap.
    f[3] = static_cast<BYTE>((inspiration ? 0x20 : 0) | (std::fmod(t, 4.0) < 0.2 ? 0x40 : 0) | 0x80 |
                             (std::fmod(t, 37.0) < 6 ? 0x04 : 0) | (std::fmod(t, 23.0) < 3 ? 0x08 : 0));
    f[4] = static_cast<BYTE>(inspiration ? 140 : 80);
    f[5] = static_cast<BYTE>(128 + 60 * flow);
    return f;
}

// Builds one worker buffer: a 16-bit counter, high byte first, then six bytes per frame, so frame
// 2 starts at byte 14. The frames passed in take the first places and breathing frames fill the
// rest, which lets a test fix a few frames and still send a buffer of full length.
std::vector<BYTE> Buffer(int counter, const std::vector<Frame>& frames = {}) {
    std::vector<BYTE> bytes(Page_RLTView::kBufferBytes, 0);
    bytes[0] = static_cast<BYTE>(counter >> 8);
    bytes[1] = static_cast<BYTE>(counter & 0xFF);
    for (int k = 0; k < Page_RLTView::kFrameCount; ++k) {
        const Frame f =
            k < static_cast<int>(frames.size()) ? frames[static_cast<std::size_t>(k)] : Breathing(counter, k);
        for (std::size_t c = 0; c < 6; ++c) bytes[static_cast<std::size_t>(2 + 6 * k) + c] = f[c];
    }
    return bytes;
}

// Fixture that shows the page before each test. The scope member is built with the fixture, hence
// before SetUp creates the page, and it lasts until after TearDown.
class PetrelRealTimePageTest : public pages_test::PageTestOf<petrel::CTernBilData, Page_RLTView> {
protected:
    void SetUp() override {
        PageTestOf::SetUp();
        Show(std::make_unique<Page_RLTView>(&m_data), u"RLTView", 10025, true);
    }
    using PageTestOf::Feed;
    // The using declaration above keeps the inherited overloads visible. Without it this one would
    // hide them, and the call with a vector would not compile.
    void Feed(int counter) { Feed(Buffer(counter)); }

    const platform::ResourceScope m_scope{"petrel"};
};

// Puts the twelve case frames at the head of one buffer, records it and compares byte k of each
// file with case k. The breathing frames behind them count only towards the file size.
TEST_F(PetrelRealTimePageTest, FramesAreMappedIntoTheElevenFiles) {
    // Channels 0..5 in; FL FLC PR LK SET SPT RUN CYC RES IND FLO out.
    const struct {
        Frame in;
        // FL takes channel 5, and FLC, PR and LK take channels 0 to 2. Channel 4 splits: its low
        // seven bits go to SET, its top bit to SPT as 128, so 0x85 gives 5 and 128. Channel 3
        // holds the events: 0x80 lifts RUN from 5 to 133, 0x40 does the same for CYC, 0x20 lifts
        // RES from 64 to 192, and the low two bits give FLO in steps of 85. IND rests at 127; 0x10
        // gives 170, 0x14 gives 213, and 0x08 gives 255 with or without the others.
        std::array<BYTE, 11> out;
    } cases[] = {
        {{1, 2, 3, 0x00, 0x05, 9}, {9, 1, 2, 3, 5, 0, 5, 5, 64, 127, 0}},
        {{1, 2, 3, 0x00, 0x85, 9}, {9, 1, 2, 3, 5, 128, 5, 5, 64, 127, 0}},
        {{1, 2, 3, 0x80, 0xFF, 9}, {9, 1, 2, 3, 127, 128, 133, 5, 64, 127, 0}},
        {{1, 2, 3, 0x40, 0x00, 9}, {9, 1, 2, 3, 0, 0, 5, 133, 64, 127, 0}},
        {{1, 2, 3, 0x20, 0x00, 9}, {9, 1, 2, 3, 0, 0, 5, 5, 192, 127, 0}},
        {{1, 2, 3, 0x10, 0x00, 9}, {9, 1, 2, 3, 0, 0, 5, 5, 64, 170, 0}},
        {{1, 2, 3, 0x14, 0x00, 9}, {9, 1, 2, 3, 0, 0, 5, 5, 64, 213, 0}},
        {{1, 2, 3, 0x1C, 0x00, 9}, {9, 1, 2, 3, 0, 0, 5, 5, 64, 255, 0}},
        {{1, 2, 3, 0x08, 0x00, 9}, {9, 1, 2, 3, 0, 0, 5, 5, 64, 255, 0}},
        {{1, 2, 3, 0x01, 0x00, 9}, {9, 1, 2, 3, 0, 0, 5, 5, 64, 127, 85}},
        {{1, 2, 3, 0x02, 0x00, 9}, {9, 1, 2, 3, 0, 0, 5, 5, 64, 127, 170}},
        {{200, 150, 40, 0xE3, 0x7F, 77}, {77, 200, 150, 40, 127, 0, 133, 133, 192, 127, 255}},
    };
    std::vector<Frame> frames;
    for (const auto& c : cases) frames.push_back(c.in);
    // The recording has to be running before the buffer arrives, or its frames would not reach the
    // files.
    StartByHand(u"MAP");
    m_host.Feed(*m_page, Buffer(1, frames));
    StopWith(IDYES);
    for (std::size_t f = 0; f < std::size(kFiles); ++f) {
        const std::string bytes = ReadAll(Data() / (std::string("MAP.") + kFiles[f]));
        // One buffer leaves one byte per frame in each file. The assertion stops the test here on
        // a short file, before the loop below indexes into it.
        ASSERT_EQ(bytes.size(), 250u) << kFiles[f];
        for (std::size_t k = 0; k < std::size(cases); ++k)
            EXPECT_EQ(static_cast<BYTE>(bytes[k]), cases[k].out[f]) << kFiles[f] << " frame " << k;
    }
}

// The lines rest at 0, 32, 42, 62, 82, 102 and 122. The first is raised by the two low bits taken
// as a number: 2 gives 12 and 3 gives 18. Bit 0x04 raises the second by 8, and each higher bit
// raises its own line by 18. 0xFE checks that the lines move independently.
TEST(PetrelRealTimeEvents, TheSevenEventLinesRiseWithTheirBits) {
    const struct {
        BYTE events;
        std::array<int, 7> values;
    } cases[] = {
        {0x00, {0, 32, 42, 62, 82, 102, 122}},   {0x03, {18, 32, 42, 62, 82, 102, 122}},
        {0x04, {0, 40, 42, 62, 82, 102, 122}},   {0x08, {0, 32, 60, 62, 82, 102, 122}},
        {0x10, {0, 32, 42, 80, 82, 102, 122}},   {0x20, {0, 32, 42, 62, 100, 102, 122}},
        {0x40, {0, 32, 42, 62, 82, 120, 122}},   {0x80, {0, 32, 42, 62, 82, 102, 140}},
        {0xFE, {12, 40, 60, 80, 100, 120, 140}},
    };
    for (const auto& c : cases) EXPECT_EQ(Page_RLTView::EventValues(c.events), c.values) << int(c.events);
}

TEST_F(PetrelRealTimePageTest, DescriptorAndChannelTableAreTheBilevelRealTimeOnes) {
    CString proposal;
    // Set before Start is clicked, because the name dialog takes its proposal from the current
    // settings.
    m_data.CurrentSettings().SetPatientReference(u"MARTIN-A");
    // The answer is prepared before the click that opens the dialog. The proposal is filled in
    // only when the dialog appears, so it is checked after the pump.
    AnswerName(u"DESC", true, &proposal);
    m_driver.Click(&m_page->StartButton());
    m_driver.Pump();
    EXPECT_EQ(proposal, CString(u"MARTIN-A"));
    // Three buffers of ten seconds make the 30 expected below as the real duration; the programmed
    // duration stays at 1 regardless.
    for (int counter = 1; counter <= 3; ++counter) Feed(counter);
    StopWith(IDYES);
    // Channels 0 to 10 follow the order of the file list, so Chan4 is SET and Chan10 is FLO.
    // Chan11 is the first one past the eleven files and carries the name NO, and Chan31 is checked
    // for the frequency of an unused entry.
    const struct {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    } expected[] = {
        {u"Create Info", u"Created By", u"Heron server"},
        {u"Create Info", u"Version", u"Beta"},
        {u"Chan0", u"Name", u"FL"},
        {u"Chan0", u"Description", u"Detection signal"},
        {u"Chan1", u"Name", u"FLC"},
        {u"Chan2", u"Unit", u"1/10°cmH2O"},
        {u"Chan2", u"Max", u"512"},
        {u"Chan3", u"Unit", u"1/100°l/s"},
        {u"Chan4", u"Name", u"SET"},
        {u"Chan5", u"Description", u"Type CYC"},
        {u"Chan6", u"Max", u"255"},
        {u"Chan10", u"Name", u"FLO"},
        {u"Chan10", u"Freq", u"25"},
        {u"Chan10", u"Bit", u"8"},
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
    // The whole text is compared, so the order of the keys and the line ends count as well as the
    // values.
    EXPECT_EQ(ReadAll(m_root / "ACQ_AUTO.INI"),
              "[Acq Channel]\r\nDebit=FL\r\nDebit cor=FLC\r\nPression=PR\r\nFuite=LK\r\nP consigne=SET\r\n"
              "Type CYC=SPT\r\nInd. RUN=RUN\r\nCycle detect=CYC\r\nRespi phase=RES\r\nIndicators=IND\r\n"
              "Det flow=FLO\r\n");
}

// Extensions are read from the page's own section, cut to three characters; one that could name
// another folder or file kind falls back to its default.
TEST_F(PetrelRealTimePageTest, ExtensionsAreReadCutAndChecked) {
    {
        // Binary mode keeps the line ends exactly as written, and the enclosing block closes the
        // stream so that the table is on disk before the page reads it.
        std::ofstream table(m_root / "ACQ_AUTO.INI", std::ios::binary);
        // XYZ stands in another section and is ignored. LEAK is cut to LEA, P/R and the two dots
        // fall back to PR and FL, and ab is accepted in place of IND although it is shorter and in
        // lower case.
        table << "[Aq]\r\nPressure=XYZ\r\n[Acq Channel]\r\nFuite=LEAK\r\nPression=P/R\r\nDebit=..\r\n"
                 "Indicators=ab\r\n";
    }
    const std::string before = ReadAll(m_root / "ACQ_AUTO.INI");
    StartByHand(u"EXT");
    Feed(1);
    StopWith(IDYES);
    // Eleven channel files and the descriptor, in byte order, which puts the lower-case ab after
    // the capitals.
    const std::vector<std::string> expected = {"EXT.CYC", "EXT.FL",  "EXT.FLC", "EXT.FLO", "EXT.INI", "EXT.LEA",
                                               "EXT.PR",  "EXT.RES", "EXT.RUN", "EXT.SET", "EXT.SPT", "EXT.ab"};
    EXPECT_EQ(DataFiles(), expected);
    EXPECT_EQ(Value("EXT.INI", u"Chan3", u"Name"), CString(u"LEA"));
    // Entries that were cut or refused are not corrected in the table; it stays byte for byte as
    // it was.
    EXPECT_EQ(ReadAll(m_root / "ACQ_AUTO.INI"), before);
}

TEST_F(PetrelRealTimePageTest, StatusIsMadeFromEachBufferWithTheLossOnce) {
    Feed(1);
    EXPECT_EQ(m_page->GetStatusText(), CString());
    // Counter 3 after 1 skips one buffer. The message is appended to the status, which explains
    // its leading space when nothing is being recorded. Counter 4 then follows on, so the loss is
    // gone from the next status.
    Feed(3);
    EXPECT_EQ(m_page->GetStatusText(), CString(u" Loss of data"));
    StartByHand(u"STAT");
    Feed(4);
    EXPECT_EQ(m_page->GetStatusText(), CString(u"Recording of 'STAT' on disk in process"));
    Feed(6);
    EXPECT_EQ(m_page->GetStatusText(), CString(u"Recording of 'STAT' on disk in process Loss of data"));
    // The timer message is sent directly, so the test does not wait for the clock.
    m_page->SendMessage(WM_TIMER, Page_RLTView::kTimerId, 0);
    m_page->SendMessage(WM_TIMER, Page_RLTView::kTimerId, 0);
    EXPECT_NE(m_page->GetStatusLine().Find(u"Acquisition duration : 0:00:30"), -1);
    StopWith(IDYES);
    // Only counters 4 and 6 were fed during the recording, yet the file holds three buffers of
    // 250: the missing counter 5 takes up its ten seconds too, in agreement with the 0:00:30
    // above.
    EXPECT_EQ(ReadAll(Data() / "STAT.FL").size(), 750u);
}

TEST_F(PetrelRealTimePageTest, ArmedRecordingStartsOnTheOutsideRecordersCommand) {
    AnswerName(u"SYNC");
    m_driver.Click(&m_page->SynchroButton());
    m_driver.Pump();
    EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10490});
    // Armed and open are separate states. The page counts as recording as soon as it is armed,
    // which disables both start buttons, but no file exists until the command arrives.
    EXPECT_TRUE(m_page->IsRecording());
    EXPECT_FALSE(m_page->IsRecordOpen());
    EXPECT_EQ(m_page->GetStatusText(), CString(u"Recording of 'SYNC  Waiting Brevalis command"));
    EXPECT_FALSE(m_page->StartButton().IsWindowEnabled());
    EXPECT_FALSE(m_page->SynchroButton().IsWindowEnabled());
    EXPECT_TRUE(DataFiles().empty());

    // Stands in for the outside recorder's command. It is posted, so it takes effect only when the
    // pump runs.
    m_page->PostMessage(WM_COMMAND, 10491, 0);
    m_driver.Pump();
    EXPECT_TRUE(m_page->IsRecordOpen());
    Feed(0);
    Feed(1);
    StopWith(IDYES);
    EXPECT_EQ(m_host.Commands(), (std::vector<UINT>{10490, 10031}));
    const std::vector<std::string> files = DataFiles();
    // Eleven channel files plus the descriptor, which in an armed recording ends in $$$ instead of
    // INI.
    EXPECT_EQ(files.size(), 12u);
    EXPECT_NE(std::find(files.begin(), files.end(), "SYNC.$$$"), files.end());
    EXPECT_EQ(ReadAll(Data() / "SYNC.FLO").size(), 500u);
    EXPECT_EQ(Value("SYNC.$$$", u"Start Record", u"Real Record Duration"), CString(u"20"));
}

TEST_F(PetrelRealTimePageTest, RefusalsLeaveDataAsItWas) {
    // A path, a space, a colon and a name of nine characters: each must leave the page idle, Start
    // enabled and the folder empty.
    for (const char16_t* name : {u"../up", u"a b", u"x:y", u"NINECHARS"}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        m_driver.ClearBoxes();
        AnswerName(name);
        m_driver.Click(&m_page->StartButton());
        m_driver.Pump();
        EXPECT_FALSE(m_page->IsRecording());
        EXPECT_TRUE(m_page->StartButton().IsWindowEnabled());
        EXPECT_TRUE(DataFiles().empty());
    }
    StartByHand(u"OLD");
    Feed(1);
    StopWith(IDYES);
    const std::string before = ReadAll(Data() / "OLD.INI");
    m_driver.ClearBoxes();
    // Queued before the start, because the question about the existing record comes up while the
    // start is being handled. The boxes are cleared first so that exactly one is counted.
    m_driver.QueueBoxAnswer(IDNO);
    StartByHand(u"OLD");
    ASSERT_EQ(m_driver.Boxes().size(), 1u);
    EXPECT_NE(m_driver.Boxes()[0].text.Find(u"still on the hard disk"), -1);
    EXPECT_FALSE(m_page->IsRecording());
    EXPECT_EQ(ReadAll(Data() / "OLD.INI"), before);
    EXPECT_EQ(ReadAll(Data() / "OLD.FLO").size(), 250u);
}

// One row at the bottom: each button its caption plus 10 each way; Start and Stop 5 pixels
// right of the button before, Synchro ACQ and Settings against it.
TEST_F(PetrelRealTimePageTest, ButtonsStandInOneRowAtTheBottom) {
    CButton* row[] = {&m_page->QuitButton(), &m_page->StartButton(), &m_page->StopButton(), &m_page->SynchroButton(),
                      &m_page->SettingsButton()};
    const int gaps[] = {0, 5, 5, 0, 0};
    CRect client;
    m_page->GetClientRect(&client);
    // The left margin, where Quit must begin since its gap is 0. From then on it holds the
    // measured right edge of the button before, so no caption width is assumed.
    int right = 20;
    for (std::size_t i = 0; i < std::size(row); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(row[i]->IsWindowVisible());
        CRect r;
        row[i]->GetWindowRect(&r);
        m_page->ScreenToClient(&r);
        EXPECT_EQ(r.left, right + gaps[i]);
        EXPECT_EQ(r.bottom, client.bottom);
        right = r.right;
    }
    EXPECT_FALSE(m_page->StopButton().IsWindowEnabled());
}

// Settings: the configuration read again, the window on the current settings; kept settings
// go to the data object and the device view writes them, cancelled ones change nothing.
TEST_F(PetrelRealTimePageTest, SettingsAreReadEditedAndWritten) {
    using Form = petrel::CPAPSettingsView;
    for (const int button : {static_cast<int>(Form::IDC_BUTTON_SAVE), static_cast<int>(IDCANCEL)}) {
        SCOPED_TRACE(button);
        // Both pressures are set again on each pass, so the second does not depend on what the
        // first one left.
        m_data.CurrentSettings().SetHighPressureSetting(140);
        m_data.CurrentSettings().SetLowPressureSetting(80);
        m_host.heard.clear();
        // Registered before the click because it runs when the dialog appears. A failed assertion
        // inside returns from the lambda only, not from the test.
        m_driver.OnNextDialog([this, button](CDialog& d) {
            Form* form = static_cast<petrel::DlgCPAPSettings&>(d).GetForm();
            ASSERT_NE(form, nullptr);
            m_driver.ClickDlgItem(form, button);
            m_driver.Pump();
        });
        m_driver.Click(&m_page->SettingsButton());
        m_driver.Pump();
        ASSERT_FALSE(m_host.heard.empty());
        EXPECT_EQ(m_host.heard[0].message, static_cast<UINT>(UM_REFRESH_CONFIGURATION));
        // Saving sends the one write command to the device view, cancelling sends none. The form
        // is not edited in either pass, so the high pressure reads back as 140 both times.
        if (button == Form::IDC_BUTTON_SAVE)
            EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10167});
        else
            EXPECT_TRUE(m_host.Commands().empty());
        EXPECT_EQ(m_data.CurrentSettings().GetIPAPSetting(), 140);
    }
    EXPECT_EQ(m_driver.DialogsShown(),
              (std::vector<UINT>{petrel::DlgCPAPSettings::kTemplate, petrel::DlgCPAPSettings::kTemplate}));
}

TEST_F(PetrelRealTimePageTest, ChartAfterAMinuteOfBuffers) {
    StartByHand(u"SHOT");
    // Six buffers of ten seconds make the minute of curves.
    for (int counter = 100; counter < 106; ++counter) Feed(counter);
    m_page->SendMessage(WM_TIMER, Page_RLTView::kTimerId, 0);
    m_page->SendMessage(WM_TIMER, Page_RLTView::kTimerId, 0);
    const QImage image = m_driver.Grab(m_page.get());
    ASSERT_FALSE(image.isNull());
    shots::Save(image, "petrel_real_time_page.png");
    const CRect& g = m_page->GraphRect();
    ASSERT_FALSE(g.IsRectEmpty());
    // Pixels of the two curve colours are counted in the right-hand part of the graph. The limits
    // are loose: they show that the curves were drawn without fixing their exact shape.
    int magenta = 0;
    int blue = 0;
    for (int y = g.top; y < g.bottom; ++y)
        for (int x = g.right - 250; x < g.right - 2; ++x) {
            // The mask drops the alpha byte, so opaque magenta 0xFFFF00FF compares equal to
            // 0xFF00FF.
            const QRgb c = image.pixelColor(x, y).rgb() & 0xFFFFFF;
            if (c == 0xFF00FFu) ++magenta;
            if (c == 0x0000FFu) ++blue;
        }
    EXPECT_GT(magenta, 100);
    EXPECT_GT(blue, 100);
    StopWith(IDYES);
}

}  // namespace

namespace pages_test {

// Supplies the shared real-time page contract with this page's types, buffers and file names, so
// that suite runs on the same data as the tests above.
struct PetrelRealTimePage {
    using Page = petrel::Page_RLTView;
    using Data = petrel::CTernBilData;
    static constexpr const char* kScope = "petrel";
    static constexpr const char* kBrokenFile = "RES";
    // The leading colons reach the free function above; without them the name would mean this
    // member and call itself.
    static std::vector<BYTE> Buffer(int counter) { return ::Buffer(counter); }
    static std::vector<std::string> Files() { return {std::begin(kFiles), std::end(kFiles)}; }
    static std::vector<std::string> FillerFiles() { return Files(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Petrel, RealTimePageContract, ::testing::Types<PetrelRealTimePage>);

}  // namespace pages_test
