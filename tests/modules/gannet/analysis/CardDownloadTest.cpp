// The memory-card download of the analysis view, with the frame answering as the program's:
// cards read from a card-image file (good, erased, of another model, of a newer layout, damaged,
// missing), the erase as the general settings say once the frame has stored the data, a failed
// erase, a stop mid-read by the button, by the frame's way back and by a task change, the view's
// answers while busy, a second read, and one read through pcscd with a virtual card.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/controls/MyButton.h"
#include "common/dialogs/MsgDlg.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/card/CTernAutoSCard.h"
#include "platform/core/Profile.h"
#include "platform/scard/CSCard.h"
#include "platform/ui/Application.h"
#include "tests/modules/gannet/analysis/AnalysisFrame.h"
#include "tests/modules/gannet/data/NightImages.h"
#include "tests/modules/kit/analysis/CardDownloadOnPcsc.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/plover/card/MemoryCard.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using analysis_test::AnalysisFrame;
using gannet::CTernAutoAnalysis;
using gannet::CTernAutoSCard;
using gannet_test::Bytes;
using gannet_test::NightPlan;

// Drives the analysis view's card read with window messages and judges it by what the frame has
// recorded and by the bytes left on the card. A test puts a card in place, sends
// UM_DOWNLOAD_SCARD_DATA and pumps until the frame holds an error or the data and the view is no
// longer busy. Tests that act in the middle of a read use a held card, whose shared state tells
// when the read is waiting. Tests with a table of cases rebuild the fixture for every row, so
// messages recorded for one row do not count in the next.
constexpr BYTE kBirch = 0x28;
constexpr BYTE kCedar = 0x29;

// The nights differ in length, 404, 405 and 406 minutes for days 4, 5 and 6, and keep 20 records
// apiece.
std::vector<NightPlan> ThreeNights() {
    std::vector<NightPlan> nights;
    for (int day = 4; day <= 6; ++day) {
        NightPlan n;
        n.day = day;
        n.minutes = 400 + day;
        n.records = 20;
        nights.push_back(n);
    }
    return nights;
}

using card_test::HeldCard;
using card_test::HeldCardState;

// The card file lies in m_dir, so it is made after the base set-up, and it is released after the
// base has torn down, so that the card outlasts the view reading it.
class CardDownload : public analysis_test::ViewTest {
public:
    void SetUp() override {
        ViewTest::SetUp();
        m_cardFile = std::make_unique<card_test::CardImageFile>(m_dir);
    }
    void TearDown() override {
        ViewTest::TearDown();
        m_cardFile.reset();
    }
    // Must run after SetUp and before the read. The file is written anew, so this setting stands
    // alone in it: 0 asks, 1 erases and 2 keeps, as the erase test's table shows.
    void Action(int action) {
        std::ofstream(m_dir / "cfmain.ini") << "[General]\r\nActionAfterMemcardDownload=" << action << "\r\n";
    }
    void PutCard(const Bytes& unscrambled) { m_cardFile->Put(gannet_test::ScrambledCard(unscrambled)); }
    // Undoes the scrambling by the same exclusive or, so the result can be compared with the bytes
    // a test built and index 1 is the control byte in clear.
    Bytes CardNow() const {
        Bytes b = m_cardFile->Image();
        for (BYTE& x : b) x ^= 0x5A;
        return b;
    }
    // Looks at everything the frame has recorded so far, not at the latest read. After one outcome
    // it stays true, so a second read in the same frame has to be awaited by counting messages.
    bool Ended() const { return !frame->Of(UM_SCARD_ERROR).empty() || !frame->Of(UM_SET_ANALYSIS_DATA).empty(); }
    // Reads the card and waits for the outcome and for the frame's hand-back to be shown.
    void Read() {
        View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        // The outcome message alone is not enough: the checks that follow expect the view idle and
        // its reading screen gone.
        ASSERT_TRUE(driver.PumpUntil([this] { return Ended() && !View().IsBusy(); }, 20000));
        driver.PumpFor(50);
    }
    void ReadHeld(const std::shared_ptr<HeldCardState>& state) {
        // The card made by the factory shares the state with the test, which can therefore watch
        // the read from outside. The lambda holds its own reference, so the state lives as long as
        // the factory. On return the read is still in progress; ending it is up to the caller.
        View().SetCardFactory([state] { return std::make_unique<CTernAutoSCard>(std::make_unique<HeldCard>(state)); });
        View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        ASSERT_TRUE(driver.PumpUntil([&] { return state->waiting.load() > 0; }, 5000));
    }
    std::shared_ptr<HeldCardState> HeldState() {
        auto state = std::make_shared<HeldCardState>();
        state->bytes = gannet_test::ScrambledCard(gannet_test::NightsCard(ThreeNights()));
        return state;
    }

    std::unique_ptr<card_test::CardImageFile> m_cardFile;
};

TEST_F(CardDownload, AGoodCardIsHandedToTheFrameAndShownOnceStored) {
    PutCard(gannet_test::NightsCard(ThreeNights(), kBirch));
    // Action is not called in this test, so comparing the card with this copy afterwards shows
    // what happens without a setting: no erase and no question.
    const Bytes before = CardNow();
    Read();
    ASSERT_TRUE(frame->Of(UM_SCARD_ERROR).empty());
    const auto posted = frame->Of(UM_SET_ANALYSIS_DATA);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].lParam, 0);
    auto* data = dynamic_cast<gannet::CTernAutoData*>(frame->document.get());
    ASSERT_NE(data, nullptr);
    // The frame owns the data; the message and the view carry a pointer to that same object, not a
    // copy.
    EXPECT_EQ(reinterpret_cast<CPPCData*>(posted[0].wParam), frame->document.get());
    EXPECT_EQ(data->GetDeviceType(), SOMNIVALE_BIRCH);
    EXPECT_EQ(data->GetSessionCount(), 3);
    EXPECT_EQ(View().GetData(), data);
    EXPECT_EQ(View().GetNightCount(), 3);
    // Buttons hidden while reading, the module's shown after, then the report pressed.
    const auto tasks = frame->Of(UM_SET_DEVICE_TASKS);
    ASSERT_GE(tasks.size(), 3u);
    // wParam is unsigned, so the -1 has to be read back through int.
    EXPECT_EQ(static_cast<int>(tasks[0].wParam), -1);
    EXPECT_EQ(tasks[1].wParam, 2470u);
    EXPECT_EQ(tasks[1].lParam, 0);
    EXPECT_EQ(tasks.back().lParam, 961);
    // Kept by default, and the screen of the read is gone.
    EXPECT_EQ(CardNow(), before);
    EXPECT_EQ(View().GetDlgItem(CTernAutoAnalysis::kIdStopButton), nullptr);
    EXPECT_EQ(View().GetDlgItem(CTernAutoAnalysis::kIdProgressIcon), nullptr);
    EXPECT_EQ(View().GetDlgItem(CTernAutoAnalysis::kIdStatusText), nullptr);
    EXPECT_TRUE(driver.DialogsShown().empty());
}

TEST_F(CardDownload, EveryFailureEndsInOneErrorPostsNothingAndLeavesTheCard) {
    Bytes damaged = gannet_test::NightsCard(ThreeNights());
    damaged[40] ^= 0xFF;  // inside a summed section
    Bytes erased = gannet_test::NightsCard(ThreeNights());
    erased[1] = SCARD_CONTROL_ERASED;
    // The section's closing byte grows by as much as the control byte did, so its sum still holds.
    // Without this the card would be refused as damaged, code 1, before its being erased, code 3,
    // could matter.
    erased[erased[0] + 1] = static_cast<BYTE>(erased[erased[0] + 1] + SCARD_CONTROL_ERASED - SCARD_CONTROL_DATA);
    struct Case {
        const char* name;
        std::optional<Bytes> card;
        // What the error message carries in lParam: 0 for no card, 1 for damaged, 2 for a model or
        // layout the view does not take, 3 for erased. A stopped read gives 0 as well.
        LPARAM code;
    } cases[] = {
        {"no card", std::nullopt, 0},
        {"damaged", damaged, 1},
        {"another model", gannet_test::NightsCard(ThreeNights(), 0x27), 2},
        {"newer layout", gannet_test::NightsCard(ThreeNights(), kCedar, 2), 2},
        {"erased", erased, 3},
    };
    for (const Case& c : cases) {
        // The test framework has already set the fixture up before the first row and tears it down
        // after the last, so within the loop the tear-down comes first.
        TearDown();
        SetUp();
        // Erasing without a question is switched on, so an unchanged card shows that a failed read
        // skips the erase, not that the settings kept the card.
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
    }
}

TEST_F(CardDownload, TheCardIsErasedAsTheSettingsSayOnlyOnceItsDataIsStored) {
    struct Case {
        const char* name;
        int action;
        std::optional<int> answer;  // to the question, when one is asked
        bool refused;               // the frame does not store the data
        bool erased;
    } cases[] = {
        {"ask, no", 0, IDCANCEL, false, false},
        {"ask, yes", 0, IDOK, false, true},
        {"erase", 1, std::nullopt, false, true},
        {"keep", 2, std::nullopt, false, false},
        {"erase, not stored", 1, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Action(c.action);
        frame->refuseStore = c.refused;
        PutCard(gannet_test::NightsCard(ThreeNights()));
        // Queued before the read because the question comes up while Read is pumping. The row is
        // captured by reference, which holds since the dialog closes within this pass.
        if (c.answer) driver.OnNextDialog([&](CDialog& d) { d.EndDialog(*c.answer); });
        // Dialogs are compared by difference, so those of earlier rows do not count.
        const std::size_t shown = driver.DialogsShown().size();
        Read();
        EXPECT_EQ(driver.DialogsShown().size() - shown, c.answer ? 1u : 0u) << c.name;
        EXPECT_EQ(CardNow()[1], c.erased ? SCARD_CONTROL_ERASED : SCARD_CONTROL_DATA) << c.name;
        // The data reaches the frame whatever is decided about the card.
        EXPECT_EQ(frame->Of(UM_SET_ANALYSIS_DATA).size(), 1u) << c.name;
        // Holds for the refused row too: the frame has the document but has not stored it. What
        // sets that row apart is the UM_TASK_MEMORY_CARD checked next and the card left unerased.
        EXPECT_NE(frame->document, nullptr) << c.name;
        EXPECT_EQ(frame->Of(UM_TASK_MEMORY_CARD).size(), c.refused ? 1u : 0u) << c.name;
    }
}

TEST_F(CardDownload, AnEraseThatFailsIsReported) {
    Action(1);
    auto state = std::make_shared<card_test::MemoryCardState>();
    state->bytes = gannet_test::ScrambledCard(gannet_test::NightsCard(ThreeNights()));
    state->stuckByte = 1;  // the control byte never takes the erase
    View().SetCardFactory(
        [state] { return std::make_unique<CTernAutoSCard>(std::make_unique<card_test::MemoryCard>(state)); });
    CString title;
    driver.OnNextDialog([&](CDialog& d) {
        // The title is copied while the box is open, as it cannot be asked for after the dialog
        // has ended. Another kind of dialog leaves it empty, and the check for the warning then
        // fails.
        if (auto* box = dynamic_cast<MsgDlg*>(&d)) title = box->GetTitle();
        d.EndDialog(IDOK);
    });
    Read();
    ASSERT_EQ(driver.DialogsShown().size(), 1u);
    EXPECT_EQ(driver.DialogsShown()[0], MsgDlg::kTemplate);
    EXPECT_NE(title.Find(u"Warning"), -1) << title.ToUtf8();
    EXPECT_NE(frame->document, nullptr);
}

TEST_F(CardDownload, WhileReadingTheViewIsBusyAndAStopEndsTheReadAsAborted) {
    struct Case {
        const char* name;
        std::function<void(CardDownload&)> stop;
        WPARAM then;  // the task the frame runs afterwards
    } cases[] = {
        {"stop button",
         [](CardDownload& t) {
             CWnd* stop = t.View().GetDlgItem(CTernAutoAnalysis::kIdStopButton);
             ASSERT_NE(stop, nullptr);
             t.driver.Click(stop);
         },
         0},
        {"way back", [](CardDownload& t) { EXPECT_EQ(t.View().SendMessage(UM_GO_BACK, 0, 0), 0); }, 0},
        {"task change",
         [](CardDownload& t) { EXPECT_EQ(t.View().SendMessage(UM_STOP_DOWNLOAD, UM_TASK_PATIENTS, 0), 1); },
         UM_TASK_PATIENTS},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        auto state = HeldState();
        ReadHeld(state);
        driver.Pump();
        ASSERT_TRUE(View().IsBusy()) << c.name;
        for (UINT id :
             {CTernAutoAnalysis::kIdProgressIcon, CTernAutoAnalysis::kIdStatusText, CTernAutoAnalysis::kIdStopButton}) {
            CWnd* child = View().GetDlgItem(static_cast<int>(id));
            ASSERT_NE(child, nullptr) << c.name << " " << id;
            EXPECT_TRUE(child->IsWindowVisible()) << c.name << " " << id;
        }
        CString text;
        View().GetDlgItem(CTernAutoAnalysis::kIdStatusText)->GetWindowText(text);
        EXPECT_EQ(text, CString(u"Downloading data from the memory card ... Please wait ...")) << c.name;
        // While busy the view answers 10 to a request to close, 0 to the way back and 1 to a task
        // change. Once idle the same three messages give 0, 3 and 0, as checked at the end of the
        // row.
        EXPECT_EQ(View().SendMessage(UM_CLOSE_INFO, 0, 0), 10) << c.name;
        // Commands other than the stop wait for the read.
        View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdGlobalInfo, 0);
        EXPECT_EQ(View().GetCurrentReportKind(), gannet::AR_NONE) << c.name;
        // The screen is the same in the three rows up to here, so one picture is enough. The name
        // is a char pointer, hence the string for comparing its text.
        if (std::string(c.name) == "stop button") {
            driver.PumpFor(350);  // the busy icon turns from its first tick
            const QImage picture = driver.Grab(frame);
            EXPECT_TRUE(shots::Save(picture, "gannet-analysis-card-download.png"));
        }

        c.stop(*this);
        ASSERT_TRUE(driver.PumpUntil([this] { return Ended() && !View().IsBusy(); }, 20000)) << c.name;
        const auto errors = frame->Of(UM_SCARD_ERROR);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        // The task asked for travels with the error, so the frame can run it once the read has
        // ended; the button and the way back leave 0.
        EXPECT_EQ(errors[0].wParam, c.then) << c.name;
        EXPECT_EQ(errors[0].lParam, 0) << c.name;
        EXPECT_TRUE(frame->Of(UM_SET_ANALYSIS_DATA).empty()) << c.name;
        EXPECT_EQ(View().GetDlgItem(CTernAutoAnalysis::kIdStopButton), nullptr) << c.name;
        // Idle again: closing allowed, the way back goes to the patient's data, no task refused.
        EXPECT_EQ(View().SendMessage(UM_CLOSE_INFO, 0, 0), 0) << c.name;
        EXPECT_EQ(View().SendMessage(UM_GO_BACK, 0, 0), 3) << c.name;
        EXPECT_EQ(View().SendMessage(UM_STOP_DOWNLOAD, UM_TASK_PATIENTS, 0), 0) << c.name;
    }
}

// The first read's button is framed with the program's pictures; the second, with a folder that
// holds none, is a plain button of the same size. Either stops the read.
TEST_F(CardDownload, ASecondReadInTheSameViewHasItsStopButtonAgainPlainWhereThePicturesAreMissing) {
    const fs::path empty = m_dir / "no-pictures";
    fs::create_directories(empty);
    for (int read = 0; read < 2; ++read) {
        if (read == 1) View().SetImageFolder(CString::FromUtf8(empty.string() + "/"));
        // A fresh state, so that ReadHeld waits for this read and not on something the first one
        // left behind.
        auto state = HeldState();
        ReadHeld(state);
        driver.Pump();
        CWnd* stop = View().GetDlgItem(CTernAutoAnalysis::kIdStopButton);
        ASSERT_NE(stop, nullptr) << read;
        EXPECT_TRUE(stop->IsWindowVisible()) << read;
        auto* framed = dynamic_cast<MyButton*>(stop);
        EXPECT_EQ(framed != nullptr, read == 0);
        if (framed) {
            EXPECT_EQ(framed->GetLabel(), CString(u"Stop data collection"));
        }
        CRect r;
        stop->GetClientRect(&r);
        EXPECT_EQ(r.Size(), CSize(320, 30)) << read;
        if (read == 1) {
            EXPECT_EQ(stop->GetWindowTextString(), CString(u"Stop data collection"));
            EXPECT_TRUE(shots::Save(driver.Grab(frame), "gannet-analysis-card-download-plain-stop.png"));
        }
        driver.Click(stop);
        // Counts errors instead of calling Ended, which the first read's error would already
        // satisfy: one error is expected after read 0 and two after read 1.
        ASSERT_TRUE(driver.PumpUntil(
            [&] { return frame->Of(UM_SCARD_ERROR).size() == static_cast<std::size_t>(read + 1); }, 20000));
    }
}

TEST_F(CardDownload, TheFrameMayPutAnotherViewInPlaceOfTheOneThatToldItOfAnError) {
    frame->replaceViewOnCardError = true;
    PutCard(gannet_test::NightsCard(ThreeNights(), 0x27));
    // Read is not used here, since it asks the view whether it is busy and the frame has removed
    // the view by then.
    View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
    ASSERT_TRUE(driver.PumpUntil([this] { return !frame->Of(UM_SCARD_ERROR).empty(); }, 20000));
    driver.PumpFor(50);
    EXPECT_EQ(frame->View(), nullptr);
    EXPECT_EQ(frame->Of(UM_SCARD_ERROR)[0].lParam, 2);
}

TEST_F(CardDownload, ClosingTheViewDuringAReadStopsIt) {
    auto state = HeldState();
    ReadHeld(state);
    frame->DestroyWindow();
    // The window is gone, so the fixture must not use the frame again when it tears down. The
    // card's state is still readable because the test holds a reference to it.
    frame = nullptr;
    driver.Pump();
    EXPECT_TRUE(state->interrupted.load());
}

using CardDownloadOnPcsc = analysis_test::CardDownloadOnPcscOf<CardDownload>;

TEST_F(CardDownloadOnPcsc, AGoodCardIsReadThroughTheReaderAndErasedAfterItIsStored) {
    // The 3 goes with ThreeNights, which puts one session on the card for each of its nights.
    ReadsAGoodCardAndErasesItOnceStored(gannet_test::ScrambledCard(gannet_test::NightsCard(ThreeNights())), 3);
}

}  // namespace
