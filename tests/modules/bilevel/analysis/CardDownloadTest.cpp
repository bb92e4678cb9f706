// The bilevel analysis view's memory-card read, with the frame answering as the program's: cards
// read from a card-image file (a Maple's and a MapleST's, erased, of a newer layout, of another
// family, damaged, none), the card erased only once its data is stored, the buttons hidden while
// reading and back after every outcome, a stop mid-read, and one read through pcscd with a
// virtual card.

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <optional>

#include "modules/bilevel/card/CBilevelSCard.h"
#include "platform/scard/CSCard.h"
#include "platform/ui/CDialog.h"
#include "tests/modules/bilevel/analysis/AnalysisFixture.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/plover/card/MemoryCard.h"
#include "tests/support/Shots.h"

namespace bilevel {
namespace {

using test::Bytes;
using test::CardSpec;
using test::kKinds;

// Drives the view's card download from its start message to the frame's reply, and checks what
// each outcome leaves on the card, in the frame and on the screen. A test builds a card image,
// scrambles it, and offers it through the fixture's card file, a held in-memory card or a virtual
// reader. UM_DOWNLOAD_SCARD_DATA starts the read; the test then pumps messages until the frame has
// recorded data or an error. Loops over cases call TearDown and SetUp by hand, so that one case's
// messages don't count for the next. The scrambling is an XOR, so the same mask turns a stored
// byte back.
Bytes Scrambled(const CByteArray& image) {
    Bytes b(image.GetData(), image.GetData() + image.GetSize());
    for (BYTE& x : b) x ^= kCardScrambleMask;
    return b;
}

CardSpec ThreeNights(BYTE deviceType = '%') {
    return test::CardOf({{.day = 4}, {.day = 5}, {.day = 6}}, deviceType);
}

class CardDownload : public test::BilevelViewTest {
public:
    // The base goes first because the card file is made from m_dir. The tests that loop over cases
    // call this again after TearDown, which leaves one set-up fixture for the framework's own
    // final TearDown.
    void SetUp() override {
        BilevelViewTest::SetUp();
        m_cardFile = std::make_unique<card_test::CardImageFile>(m_dir);
    }
    // The view's fixture is taken down before the card file is released, the reverse of SetUp.
    void TearDown() override {
        BilevelViewTest::TearDown();
        m_cardFile.reset();
    }
    // Writes the setting for what happens to the card after a download: in these tests 0 asks, 1
    // erases and 2 keeps, and without the key the card is kept. The temporary stream closes at the
    // end of the statement, so the file is complete before a read starts.
    void Action(int action) {
        std::ofstream(m_dir / "cfmain.ini") << "[General]\r\nActionAfterMemcardDownload=" << action << "\r\n";
    }
    void PutCard(const CardSpec& card) { m_cardFile->Put(Scrambled(test::BuildCard(card))); }
    Bytes CardNow() const { return m_cardFile->Image(); }
    // Either message counts as the end, so a read that fails unexpectedly stops the wait at once
    // and is reported by the checks that follow, not by a timeout.
    bool Ended() const { return !frame->Of(UM_SCARD_ERROR).empty() || !frame->Of(UM_SET_ANALYSIS_DATA).empty(); }
    // Reads the card and waits for the outcome and for the frame's hand-back to be shown.
    void Read() {
        View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // checks still run after a timeout.
        ASSERT_TRUE(driver.PumpUntil([this] { return Ended() && !View().IsBusy(); }, 20000));
        driver.PumpFor(50);
    }
    // A card whose whole read lasts until it is stopped; the read started and waiting.
    std::shared_ptr<card_test::MemoryCardState> ReadHeld() {
        auto state = std::make_shared<card_test::MemoryCardState>();
        state->bytes = Scrambled(test::BuildCard(ThreeNights('&')));
        state->holdWholeRead = true;
        // The factory shares ownership of the state through its capture, so the card stays valid
        // even when a caller drops the returned pointer. A later call of ReadHeld replaces the
        // factory with one on a new state.
        View().SetCardFactory(
            [state] { return std::make_unique<CBilevelSCard>(std::make_unique<card_test::MemoryCard>(state)); });
        View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        // Waits until the card reports a held read, so that callers look at the view in mid-read
        // and not before it. EXPECT is used because ASSERT can't return from a function with a
        // result.
        EXPECT_TRUE(driver.PumpUntil([&] { return state->holding.load() > 0; }, 5000));
        return state;
    }
    // True when the report buttons of kKinds and the five output buttons all have the visibility
    // asked for. With some shown and some hidden, both ButtonsShown(true) and ButtonsShown(false)
    // are false, so neither can stand for the negation of the other.
    bool ButtonsShown(bool shown) {
        for (int kind : kKinds)
            if (View().GetReportButton(kind)->IsWindowVisible() != shown) return false;
        for (UINT id : {953u, 973u, 954u, 955u, 957u})
            if (View().GetOutputButton(id)->IsWindowVisible() != shown) return false;
        return true;
    }

    std::unique_ptr<card_test::CardImageFile> m_cardFile;
};

TEST_F(CardDownload, AGoodCardIsHandedToTheFrameAndShownOnceStored) {
    const struct {
        BYTE letter;
        DeviceType model;
    } cases[] = {{'%', MORVANE_MAPLE}, {'&', MORVANE_MAPLEST}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        TearDown();
        SetUp();
        // Has to be repeated for each case, because the SetUp above starts over with a new view.
        InstallProbes();
        PutCard(ThreeNights(c.letter));
        // No Action is written in this test, so comparing with this copy after the read checks the
        // default, which is to keep the card unchanged.
        const Bytes before = CardNow();
        Read();
        ASSERT_TRUE(frame->Of(UM_SCARD_ERROR).empty());
        const auto posted = frame->Of(UM_SET_ANALYSIS_DATA);
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].lParam, 0);
        auto* data = dynamic_cast<CBilevelData*>(frame->document.get());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetDeviceType(), c.model);
        EXPECT_EQ(data->GetSessionCount(), 3);
        // The view shows the very object the frame holds as its document, not a copy of it.
        EXPECT_EQ(View().GetData(), data);
        EXPECT_EQ(View().GetNightCount(), 3);
        EXPECT_EQ(View().GetCurrentReportKind(), AR_SYNTHESIS);
        EXPECT_TRUE(ButtonsShown(true));
        EXPECT_TRUE(View().GetComplianceGraph().IsWindowVisible());
        EXPECT_TRUE(frame->Of(UM_SET_DEVICE_TASKS).empty());
        // Kept by default, and the screen of the read is gone.
        EXPECT_EQ(CardNow(), before);
        EXPECT_EQ(View().GetDlgItem(CBilevelAnalysis::kIdStopButton), nullptr);
        EXPECT_EQ(View().GetDlgItem(CBilevelAnalysis::kIdProgressIcon), nullptr);
        EXPECT_EQ(View().GetDlgItem(CBilevelAnalysis::kIdStatusText), nullptr);
    }
}

// Each case changes one thing in an otherwise good card, or has no card at all, and expects
// exactly one error with its own code in lParam. Codes alone don't tell all cases apart: a damaged
// card and one of another family both give 1, but only the damaged one brings a message box first.
TEST_F(CardDownload, EveryFailureEndsInOneErrorPostsNothingAndLeavesTheCard) {
    CardSpec damaged = ThreeNights();
    damaged.badSumSection = 2;
    CardSpec erased = ThreeNights();
    erased.control = SCARD_CONTROL_ERASED;
    CardSpec otherFamily = ThreeNights();
    otherFamily.deviceType = 0x28;  // a Tern-platform device's card
    CardSpec counted = ThreeNights();
    counted.version = 1;  // the header's counter is not 0
    struct Case {
        const char* name;
        std::optional<CardSpec> card;
        LPARAM code;
        std::vector<CString> told;  // what the card layer told before the frame's message
    } cases[] = {
        {"no card", std::nullopt, 0, {}},
        {"damaged", damaged, 1, {CString(u"Invalid data written on the memory card")}},
        {"another family", otherFamily, 1, {}},
        {"counter not 0", counted, 2, {}},
        {"erased", erased, 3, {}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // Erasing is switched on so that the comparison of the card before and after means
        // something: with the default, a failed read that went on to the erase step would go
        // unnoticed.
        Action(1);
        if (c.card) PutCard(*c.card);
        const Bytes before = c.card ? CardNow() : Bytes{};
        // Boxes are compared as a whole list, so those of an earlier case must go first, and an
        // unexpected box fails the case as much as a missing one.
        driver.ClearBoxes();
        Read();
        std::vector<CString> told;
        for (const auto& box : driver.Boxes()) told.push_back(box.text);
        EXPECT_EQ(told, c.told) << c.name;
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
        EXPECT_TRUE(ButtonsShown(true)) << c.name;
    }
}

// Crosses the setting, the user's answer and the frame's storing. The last case is the important
// one: the setting says erase, yet the card must keep its data because the frame refused to store
// it.
TEST_F(CardDownload, TheCardIsErasedOnlyOnceItsDataIsStored) {
    struct Case {
        const char* name;
        std::optional<int> action;  // none: the key absent
        std::optional<int> answer;
        bool refused;  // the frame does not store it
        bool erased;
    } cases[] = {
        {"absent", std::nullopt, std::nullopt, false, false},
        {"keep", 2, std::nullopt, false, false},
        {"erase", 1, std::nullopt, false, true},
        {"ask, no", 0, IDCANCEL, false, false},
        {"ask, yes", 0, IDOK, false, true},
        {"erase, not stored", 1, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        if (c.action) Action(*c.action);
        frame->refuseStore = c.refused;
        PutCard(ThreeNights('&'));
        // The handler must be in place before the read starts, since the question comes up while
        // messages are pumped. Cases without an answer install none and expect no dialog.
        if (c.answer) driver.OnNextDialog([&](CDialog& d) { d.EndDialog(*c.answer); });
        // Dialogs are counted as a difference from here, so those shown earlier don't matter.
        const std::size_t shown = driver.DialogsShown().size();
        View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        ASSERT_TRUE(driver.PumpUntil([this] { return Ended() && !View().IsBusy(); }, 20000)) << c.name;
        driver.PumpFor(50);
        EXPECT_EQ(driver.DialogsShown().size() - shown, c.answer ? 1u : 0u) << c.name;
        // Byte 1 of the image is the control byte. It is stored scrambled, so it is XORed with the
        // mask before it is compared.
        EXPECT_EQ(CardNow()[1] ^ kCardScrambleMask, c.erased ? SCARD_CONTROL_ERASED : SCARD_CONTROL_DATA) << c.name;
    }
}

TEST_F(CardDownload, WhileReadingTheViewIsBusyAndAStopEndsTheReadAsAborted) {
    InstallProbes();
    // Gives the view one night before the read, so that there is something to hide during the read
    // and to bring back after the stop.
    Give({{.day = 2}});
    const auto state = ReadHeld();
    ASSERT_TRUE(View().IsBusy());
    EXPECT_TRUE(ButtonsShown(false));
    EXPECT_FALSE(View().GetComplianceGraph().IsWindowVisible());
    // While a read runs the view answers the close request with 10.
    EXPECT_EQ(View().SendMessage(UM_CLOSE_INFO, 0, 0), 10);
    // Other commands wait for the read to end.
    View().SendMessage(WM_COMMAND, CBilevelAnalysis::kCmdCompliance, 0);
    EXPECT_EQ(View().GetCurrentReportKind(), AR_SYNTHESIS);
    CWnd* stop = View().GetDlgItem(CBilevelAnalysis::kIdStopButton);
    ASSERT_NE(stop, nullptr);
    driver.Click(stop);
    ASSERT_TRUE(driver.PumpUntil([this] { return !frame->Of(UM_SCARD_ERROR).empty() && !View().IsBusy(); }, 20000));
    EXPECT_EQ(frame->Of(UM_SCARD_ERROR).size(), 1u);
    // A stopped read reports code 0, the same as a read without a card.
    EXPECT_EQ(frame->Of(UM_SCARD_ERROR)[0].lParam, 0);
    EXPECT_TRUE(frame->Of(UM_SET_ANALYSIS_DATA).empty());
    // The data shown before the read are shown again, and a second read has its stop button.
    EXPECT_TRUE(ButtonsShown(true));
    EXPECT_TRUE(View().GetComplianceGraph().IsWindowVisible());
    EXPECT_EQ(View().GetNightCount(), 1);
    ReadHeld();
    EXPECT_NE(View().GetDlgItem(CBilevelAnalysis::kIdStopButton), nullptr);
    View().SendMessage(WM_COMMAND, CBilevelAnalysis::kIdStopButton, 0);
    // The frame keeps the first read's error, so the second outcome is awaited as a count of two;
    // a check for "not empty" would pass at once.
    ASSERT_TRUE(driver.PumpUntil([this] { return frame->Of(UM_SCARD_ERROR).size() == 2 && !View().IsBusy(); }, 20000));
}

TEST_F(CardDownload, PictureOfAReadInProgress) {
    InstallProbes();
    const auto state = ReadHeld();
    // The busy icon has its first picture from its first tick.
    auto* icon = dynamic_cast<CStatic*>(View().GetDlgItem(CBilevelAnalysis::kIdProgressIcon));
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(driver.PumpUntil([&] { return icon->GetIcon() != nullptr; }, 5000));
    const QImage picture = driver.Grab(frame);
    EXPECT_TRUE(shots::Save(picture, "bilevel-analysis-card-read.png"));
    CWnd* text = View().GetDlgItem(CBilevelAnalysis::kIdStatusText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetWindowTextString(), CString(u"Downloading data from the memory card ... Please wait ..."));
    // Lets the held read end and waits for it, so that the fixture isn't taken down with a read
    // still running.
    state->stopped = true;
    ASSERT_TRUE(driver.PumpUntil([this] { return !View().IsBusy(); }, 20000));
}

using CardOnPcsc = card_test::CardOnPcscTest;

TEST_F(CardOnPcsc, TheViewReadsACardThroughTheReader) {
    ASSERT_TRUE(m_reader.Insert(Scrambled(test::BuildCard(ThreeNights('&')))));
    // This test belongs to the reader's fixture, so the framework doesn't run the view fixture's
    // suite set-up; it is called by hand before the frame is made.
    analysis_test::ViewTestOf<CBilevelAnalysis>::SetUpTestSuite();
    auto* frame = new analysis_test::AnalysisFrameOf<CBilevelAnalysis>;
    ASSERT_TRUE(frame->Make(CBilevelAnalysis::GetThisClass(), 1000, 700));
    platform::ui::TestDriver driver;
    auto* view = dynamic_cast<CBilevelAnalysis*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
    ASSERT_TRUE(driver.PumpUntil(
        [&] { return !frame->Of(UM_SET_ANALYSIS_DATA).empty() || !frame->Of(UM_SCARD_ERROR).empty(); }, 30000));
    EXPECT_TRUE(frame->Of(UM_SCARD_ERROR).empty());
    // The frame's message comes before the view has necessarily shown the data, so the nights are
    // awaited separately.
    ASSERT_TRUE(driver.PumpUntil([&] { return view->GetNightCount() == 3; }, 10000));
    EXPECT_EQ(view->GetData()->GetDeviceType(), MORVANE_MAPLEST);
    frame->DestroyWindow();
    driver.Pump();
}

}  // namespace
}  // namespace bilevel
