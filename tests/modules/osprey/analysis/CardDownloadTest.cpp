// The Osprey analysis view's memory-card download, with the frame answering as the program's:
// cards read from a card-image file (good, erased, of another family, of a newer layout, damaged),
// the card's sessions taken as its parser gives them, the buttons hidden while reading and back
// after every outcome, a stop mid-read, a task change while reading, and one read through pcscd
// with a virtual card.

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <optional>

#include "modules/osprey/card/COspreySCard.h"
#include "platform/scard/CSCard.h"
#include "platform/ui/CDialog.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/modules/osprey/analysis/AnalysisFixture.h"
#include "tests/plover/card/MemoryCard.h"
#include "tests/support/Shots.h"

namespace osprey {
namespace {

using test::Bytes;
using test::CardSpec;
using test::SessionPlan;

Bytes Scrambled(const CByteArray& image) {
    Bytes b(image.GetData(), image.GetData() + image.GetSize());
    for (BYTE& x : b) x ^= kCardScrambleMask;
    return b;
}

CardSpec ThreeNights() {
    return test::CardOf({{.day = 4}, {.day = 5}, {.day = 6}});
}

class CardDownload : public test::OspreyViewTest {
public:
    void SetUp() override {
        OspreyViewTest::SetUp();
        m_cardFile = std::make_unique<card_test::CardImageFile>(m_dir);
    }
    void TearDown() override {
        OspreyViewTest::TearDown();
        m_cardFile.reset();
    }
    void Action(int action) {
        std::ofstream(m_dir / "cfmain.ini") << "[General]\r\nActionAfterMemcardDownload=" << action << "\r\n";
    }
    void PutCard(const CardSpec& card) { m_cardFile->Put(Scrambled(test::BuildCard(card))); }
    Bytes CardNow() const { return m_cardFile->Image(); }
    bool Ended() const { return !frame->Of(UM_SCARD_ERROR).empty() || !frame->Of(UM_SET_ANALYSIS_DATA).empty(); }
    // Reads the card and waits for the outcome and for the frame's hand-back to be shown.
    void Read() {
        View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        ASSERT_TRUE(driver.PumpUntil([this] { return Ended() && !View().IsBusy(); }, 20000));
        driver.PumpFor(50);
    }
    // A card whose whole read lasts until it is stopped; the read started and waiting.
    std::shared_ptr<card_test::MemoryCardState> ReadHeld() {
        auto state = std::make_shared<card_test::MemoryCardState>();
        state->bytes = Scrambled(test::BuildCard(ThreeNights()));
        state->holdWholeRead = true;
        View().SetCardFactory(
            [state] { return std::make_unique<COspreySCard>(std::make_unique<card_test::MemoryCard>(state)); });
        View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        EXPECT_TRUE(driver.PumpUntil([&] { return state->holding.load() > 0; }, 5000));
        return state;
    }
    bool ButtonsVisible() {
        for (int kind = AR_GLOBAL_INFO; kind <= AR_WAVEFORMS; ++kind)
            if (!View().GetReportButton(kind)->IsWindowVisible()) return false;
        for (UINT id : {953u, 973u, 954u, 955u, 957u})
            if (!View().GetOutputButton(id)->IsWindowVisible()) return false;
        return true;
    }
    bool ButtonsHidden() {
        for (int kind = AR_GLOBAL_INFO; kind <= AR_WAVEFORMS; ++kind)
            if (View().GetReportButton(kind)->IsWindowVisible()) return false;
        for (UINT id : {953u, 973u, 954u, 955u, 957u})
            if (View().GetOutputButton(id)->IsWindowVisible()) return false;
        return true;
    }

    std::unique_ptr<card_test::CardImageFile> m_cardFile;
};

TEST_F(CardDownload, AGoodCardIsHandedToTheFrameAndShownOnceStored) {
    InstallProbes();
    PutCard(ThreeNights());
    const Bytes before = CardNow();
    Read();
    ASSERT_TRUE(frame->Of(UM_SCARD_ERROR).empty());
    const auto posted = frame->Of(UM_SET_ANALYSIS_DATA);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].lParam, 0);
    auto* data = dynamic_cast<COspreyData*>(frame->document.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetDeviceType(), MORVANE_CEDAR);
    EXPECT_EQ(data->GetSessionCount(), 3);
    EXPECT_EQ(View().GetData(), data);
    EXPECT_EQ(View().GetNightCount(), 3);
    EXPECT_EQ(View().GetCurrentReportKind(), AR_SYNTHESIS);
    EXPECT_TRUE(ButtonsVisible());
    // This module tells the task bar nothing.
    EXPECT_TRUE(frame->Of(UM_SET_DEVICE_TASKS).empty());
    // Kept by default, and the screen of the read is gone.
    EXPECT_EQ(CardNow(), before);
    EXPECT_EQ(View().GetDlgItem(COspreyAnalysis::kIdStopButton), nullptr);
    EXPECT_EQ(View().GetDlgItem(COspreyAnalysis::kIdProgressIcon), nullptr);
    EXPECT_EQ(View().GetDlgItem(COspreyAnalysis::kIdStatusText), nullptr);
}

TEST_F(CardDownload, EveryFailureEndsInOneErrorPostsNothingAndLeavesTheCard) {
    CardSpec damaged = ThreeNights();
    damaged.badSumBlock = 2;
    CardSpec erased = ThreeNights();
    erased.control = SCARD_CONTROL_ERASED;
    CardSpec otherFamily = ThreeNights();
    otherFamily.deviceType = 0x28;  // a Tern-platform device's card
    CardSpec newer = ThreeNights();
    newer.version = 2;
    struct Case {
        const char* name;
        std::optional<CardSpec> card;
        LPARAM code;
    } cases[] = {
        {"no card", std::nullopt, 0}, {"damaged", damaged, 1}, {"another family", otherFamily, 2},
        {"newer layout", newer, 2},   {"erased", erased, 3},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Action(1);
        if (c.card) PutCard(*c.card);
        const Bytes before = c.card ? CardNow() : Bytes{};
        Read();
        const auto errors = frame->Of(UM_SCARD_ERROR);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].wParam, 0u) << c.name;
        EXPECT_EQ(errors[0].lParam, c.code) << c.name;
        EXPECT_TRUE(frame->Of(UM_SET_ANALYSIS_DATA).empty()) << c.name;
        EXPECT_EQ(frame->document, nullptr) << c.name;
        EXPECT_EQ(View().GetData(), nullptr) << c.name;
        if (c.card) {
            EXPECT_EQ(CardNow(), before) << c.name;
        }
        EXPECT_FALSE(View().IsBusy()) << c.name;
        // The screen comes back, so that the user can go on from it.
        EXPECT_TRUE(ButtonsVisible()) << c.name;
    }
}

TEST_F(CardDownload, TheCardIsErasedOnlyOnceItsDataIsStored) {
    struct Case {
        const char* name;
        int action;
        std::optional<int> answer;
        bool erased;
    } cases[] = {
        {"ask, no", 0, IDCANCEL, false},
        {"ask, yes", 0, IDOK, true},
        {"erase", 1, std::nullopt, true},
        {"keep", 2, std::nullopt, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Action(c.action);
        PutCard(ThreeNights());
        if (c.answer) driver.OnNextDialog([&](CDialog& d) { d.EndDialog(*c.answer); });
        const std::size_t shown = driver.DialogsShown().size();
        Read();
        EXPECT_EQ(driver.DialogsShown().size() - shown, c.answer ? 1u : 0u) << c.name;
        EXPECT_EQ(CardNow()[1] ^ kCardScrambleMask, c.erased ? SCARD_CONTROL_ERASED : SCARD_CONTROL_DATA) << c.name;
        EXPECT_NE(frame->document, nullptr) << c.name;
    }
}

TEST_F(CardDownload, WhileReadingTheViewIsBusyAndAStopEndsTheReadAsAborted) {
    InstallProbes();
    Give({{.day = 2}});
    const auto state = ReadHeld();
    ASSERT_TRUE(View().IsBusy());
    EXPECT_TRUE(ButtonsHidden());
    EXPECT_FALSE(View().GetComplianceGraph().IsWindowVisible());
    EXPECT_EQ(View().SendMessage(UM_CLOSE_INFO, 0, 0), 10);
    // Other commands wait for the read to end.
    View().SendMessage(WM_COMMAND, COspreyAnalysis::kCmdCompliance, 0);
    EXPECT_EQ(View().GetCurrentReportKind(), AR_SYNTHESIS);
    CWnd* stop = View().GetDlgItem(COspreyAnalysis::kIdStopButton);
    ASSERT_NE(stop, nullptr);
    driver.Click(stop);
    ASSERT_TRUE(driver.PumpUntil([this] { return !frame->Of(UM_SCARD_ERROR).empty() && !View().IsBusy(); }, 20000));
    EXPECT_EQ(frame->Of(UM_SCARD_ERROR)[0].lParam, 0);
    EXPECT_TRUE(frame->Of(UM_SET_ANALYSIS_DATA).empty());
    // The data shown before the read are shown again.
    EXPECT_TRUE(ButtonsVisible());
    EXPECT_TRUE(View().GetComplianceGraph().IsWindowVisible());
    EXPECT_EQ(View().GetNightCount(), 1);
}

// One rule with the other analysis views: a task change asked for during a read is refused, the
// read stopped and the task named to the frame with the error, which runs it then.
TEST_F(CardDownload, ATaskChangeDuringAReadStopsItAndIsRunAfter) {
    ReadHeld();
    EXPECT_EQ(View().SendMessage(UM_STOP_DOWNLOAD, UM_TASK_PATIENTS, 0), 1);
    ASSERT_TRUE(driver.PumpUntil([this] { return !frame->Of(UM_SCARD_ERROR).empty() && !View().IsBusy(); }, 20000));
    EXPECT_EQ(frame->Of(UM_SCARD_ERROR)[0].wParam, static_cast<WPARAM>(UM_TASK_PATIENTS));
    EXPECT_EQ(frame->Of(UM_SCARD_ERROR)[0].lParam, 0);
}

TEST_F(CardDownload, TheViewGoesDuringAReadWithinABoundedWait) {
    const auto state = ReadHeld();
    frame->DestroyWindow();
    frame = nullptr;
    driver.Pump();
    EXPECT_EQ(state->holding.load(), 0);
}

TEST_F(CardDownload, PictureOfAReadInProgress) {
    InstallProbes();
    const auto state = ReadHeld();
    // The busy icon has its first picture from its first tick.
    auto* icon = dynamic_cast<CStatic*>(View().GetDlgItem(COspreyAnalysis::kIdProgressIcon));
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(driver.PumpUntil([&] { return icon->GetIcon() != nullptr; }, 5000));
    const QImage picture = driver.Grab(frame);
    EXPECT_TRUE(shots::Save(picture, "osprey-analysis-card-read.png"));
    CWnd* text = View().GetDlgItem(COspreyAnalysis::kIdStatusText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetWindowTextString(), CString(u"Downloading data from the memory card ... Please wait ..."));
    state->stopped = true;
    ASSERT_TRUE(driver.PumpUntil([this] { return !View().IsBusy(); }, 20000));
}

using CardOnPcsc = card_test::CardOnPcscTest;

TEST_F(CardOnPcsc, TheViewReadsACardThroughTheReader) {
    ASSERT_TRUE(m_reader.Insert(Scrambled(test::BuildCard(ThreeNights()))));
    analysis_test::ViewTestOf<COspreyAnalysis>::SetUpTestSuite();
    auto* frame = new analysis_test::AnalysisFrameOf<COspreyAnalysis>;
    ASSERT_TRUE(frame->Make(COspreyAnalysis::GetThisClass(), 1000, 700));
    platform::ui::TestDriver driver;
    auto* view = dynamic_cast<COspreyAnalysis*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
    ASSERT_TRUE(driver.PumpUntil(
        [&] { return !frame->Of(UM_SET_ANALYSIS_DATA).empty() || !frame->Of(UM_SCARD_ERROR).empty(); }, 30000));
    EXPECT_TRUE(frame->Of(UM_SCARD_ERROR).empty());
    ASSERT_TRUE(driver.PumpUntil([&] { return view->GetNightCount() == 3; }, 10000));
    frame->DestroyWindow();
    driver.Pump();
}

}  // namespace
}  // namespace osprey
