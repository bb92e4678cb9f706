// The bilevel real-time page in a stand-in device view, fed the simulator's ten-second buffers as
// the worker feeds them: the kit's contracts (counters, gaps, leaving, file errors), the
// descriptor's keys, the recording armed for the outside recorder and started by its character,
// the button row and the chart. The eleven files' bytes of a frame are the kit's, tested by table
// with Petrel's page.

#include <QImage>
#include <array>
#include <cmath>
#include <memory>

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/screens/Page_RLTView.h"
#include "platform/core/ResourceScope.h"
#include "tests/modules/kit/pages/PageFixture.h"
#include "tests/modules/kit/pages/RealTimePageContract.h"
#include "tests/support/Shots.h"
#include "tools/devsim/modules/tern/TernMemory.h"

namespace {

using bilevel::Page_RLTView;
using pages_test::ReadAll;
namespace fs = std::filesystem;

const char* const kFiles[] = {"FL", "FLC", "PR", "LK", "SET", "SPT", "RUN", "CYC", "RES", "IND", "FLO"};

// The simulator's buffer of `counter`: every status bit in turn over its frames.
std::vector<BYTE> Buffer(int counter) {
    const std::vector<std::uint8_t> scripted = devsim::tern::ScriptedBuffer(counter);
    return {scripted.begin(), scripted.end()};
}

}  // namespace

namespace pages_test {

struct BilevelRealTimePage {
    using Page = bilevel::Page_RLTView;
    using Data = bilevel::CBilevelData;
    static constexpr const char* kScope = "bilevel";
    static constexpr const char* kBrokenFile = "CYC";
    static std::vector<BYTE> Buffer(int counter) { return ::Buffer(counter); }
    static std::vector<std::string> Files() { return {std::begin(kFiles), std::end(kFiles)}; }
    static std::vector<std::string> FillerFiles() { return Files(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Bilevel, RealTimePageContract, ::testing::Types<BilevelRealTimePage>);

}  // namespace pages_test

namespace {

// The page made and shown as the device view makes it, fed the simulator's buffers.
class BilevelRealTimePageTest : public pages_test::RealTimePageContract<pages_test::BilevelRealTimePage> {
protected:
    void Feed(int counter) { FeedCounter(counter); }
};

TEST_F(BilevelRealTimePageTest, TheDescriptorListsTheElevenChannelsAndTheEmptySections) {
    CString proposal;
    m_data.CurrentSettings().SetPatientReference(u"BIL00037");
    AnswerName(u"DESC", true, &proposal);
    m_driver.Click(&m_page->StartButton());
    m_driver.Pump();
    EXPECT_EQ(proposal, CString(u"BIL00037"));
    Feed(1);
    Feed(2);
    StopWith(IDYES);
    ExpectKeys("DESC.INI", {
                               {u"Create Info", u"Created By", u"Heron server"},
                               {u"Create Info", u"Version", u"Beta"},
                               {u"Chan0", u"Name", u"FL"},
                               {u"Chan0", u"Description", u"Detection signal"},
                               {u"Chan0", u"Type", u"12"},
                               {u"Chan0", u"Min", u"-1"},
                               {u"Chan2", u"Name", u"PR"},
                               {u"Chan2", u"Unit", u"1/10°cmH2O"},
                               {u"Chan2", u"Max", u"512"},
                               {u"Chan3", u"Unit", u"1/100°l/s"},
                               {u"Chan5", u"Description", u"Type CYC"},
                               {u"Chan10", u"Name", u"FLO"},
                               {u"Chan10", u"Freq", u"25"},
                               {u"Chan10", u"Bit", u"8"},
                               {u"Chan11", u"Name", u"NO"},
                               {u"Chan11", u"Type", u"13"},
                               {u"Chan11", u"Freq", u"1"},
                               {u"Chan31", u"Description", u"NO"},
                               {u"EVENT6", u"Name", u"NO"},
                               {u"EVENT9", u"10", u"NO"},
                               {u"Start Record", u"Real Record Duration", u"20"},
                               {u"Start Record", u"Programmed Record Duration", u"1"},
                           });
    EXPECT_EQ(ReadAll(m_root / "ACQ_AUTO.INI").rfind("[Acq Channel]\r\nDebit=FL\r\n", 0), 0u);
}

// Armed: the descriptor under ".$$$", the device view told to open its port, nothing written
// until the start character's command; then the buffers go to the files.
TEST_F(BilevelRealTimePageTest, ASynchronisedRecordingWaitsForTheStartCharacter) {
    AnswerName(u"SYNC");
    m_driver.Click(&m_page->SynchroButton());
    m_driver.Pump();
    EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10490});
    EXPECT_TRUE(m_page->IsRecording());
    EXPECT_FALSE(m_page->IsRecordOpen());
    EXPECT_NE(m_page->GetStatusText().Find(u"Waiting Brevalis command"), -1);
    EXPECT_FALSE(m_page->StartButton().IsWindowEnabled());
    EXPECT_TRUE(m_page->StopButton().IsWindowEnabled());
    Feed(1);
    EXPECT_FALSE(fs::exists(Data() / "SYNC.FL"));
    m_page->SendMessage(WM_COMMAND, 10491, 0);
    EXPECT_TRUE(fs::exists(Data() / "SYNC.$$$"));
    EXPECT_FALSE(fs::exists(Data() / "SYNC.INI"));
    Feed(2);
    Feed(3);
    m_host.heard.clear();
    StopWith(IDYES);
    EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10031});
    EXPECT_EQ(ReadAll(Data() / "SYNC.FLO").size(), 500u);
    EXPECT_EQ(Value("SYNC.$$$", u"Start Record", u"Real Record Duration"), CString(u"20"));
}

// One row at the bottom: each button its caption plus 10 each way, Cancel at x = 20 and every
// next one 5 pixels after the one before.
TEST_F(BilevelRealTimePageTest, ButtonsStandInOneRowFivePixelsApart) {
    CRect client;
    m_page->GetClientRect(&client);
    CRect quit;
    m_page->QuitButton().GetWindowRect(&quit);
    std::vector<CRect> places;
    for (CButton* b : {&m_page->QuitButton(), &m_page->StartButton(), &m_page->StopButton(), &m_page->SynchroButton(),
                       &m_page->SettingsButton()}) {
        EXPECT_TRUE(b->IsWindowVisible());
        CRect r;
        b->GetWindowRect(&r);
        m_page->ScreenToClient(&r);
        places.push_back(r);
    }
    EXPECT_EQ(places.front().left, 20);
    for (std::size_t i = 1; i < places.size(); ++i) EXPECT_EQ(places[i].left, places[i - 1].right + 5) << i;
    for (const CRect& r : places) EXPECT_EQ(r.top, client.bottom - quit.Height());
    EXPECT_FALSE(m_page->StopButton().IsWindowEnabled());
}

TEST_F(BilevelRealTimePageTest, ChartPicture) {
    StartByHand(u"MAPLE");
    for (int counter = 1; counter <= 4; ++counter) Feed(counter);
    m_page->SendMessage(WM_TIMER, Page_RLTView::kTimerId, 0);
    const QImage image = m_driver.Grab(m_page.get());
    ASSERT_FALSE(image.isNull());
    shots::Save(image, "bilevel_real_time.png");
    // The pressure curve (blue) somewhere in the graph.
    const int blue = pages_test::CountColour(image, m_page->GraphRect(), 0x0000FFu);
    EXPECT_GT(blue, 100);
    StopWith(IDYES);
}

}  // namespace
