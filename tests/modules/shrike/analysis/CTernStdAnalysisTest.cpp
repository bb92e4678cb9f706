// The fixed-pressure analysis view in a frame of the test's own, made from its run-time class:
// a card read from a card held in memory, the nights it shows and the statistics of the selection,
// the card's failures told once with nothing posted, and the frame's questions.

#include "plover/card/CDeviceSCardHeader.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/modules/shrike/analysis/ShrikeAnalysisFixture.h"

namespace {

using shrike::CTernStdAnalysis;
using shrike_test::CardSpec;
using shrike_test::Heard;
using shrike_test::Month;
using shrike_test::SessionBytes;
using ShrikeAnalysis = shrike_test::ShrikeAnalysis;

// A read goes from the view to the frame and back: the view reads the card and passes the data on,
// the frame adopts it as its document and posts it back as stored, and the view then shows that
// same object.
TEST_F(ShrikeAnalysis, ACardsNightsAreShownAllSelected) {
    Open(Month());
    ASSERT_TRUE(Read());
    ASSERT_EQ(frame->Count(UM_SCARD_ERROR), 0);
    // Read() has already seen data or an error, and the line above rules out the error, so this
    // cannot succeed by comparing two null pointers.
    ASSERT_TRUE(driver.PumpUntil([&] { return view->GetData() == frame->document.get(); }, 10000));
    // The record with a bad sum is set aside by the data: its night is selected with the others
    // but shows nothing and counts as a night without use.
    EXPECT_EQ(view->GetNightCalendar().GetItemCount(), 9);
    // Month() has ten nights and the 8th carries the bad sum: ten are selected, but only nine have
    // something to show.
    EXPECT_EQ(view->GetNightCalendar().GetSelectedCount(), 10);
    EXPECT_EQ(view->GetComplianceGraph().GetSelectedCount(), 10);
    const shrike::SynthesisCounts& counts = view->GetSynthesisCounts();
    EXPECT_EQ(counts.nightsWithUse, 9);
    EXPECT_EQ(counts.nightsWithoutUse, 1);
    // The shortest good night is the 3rd with 6 h 13 of use (6 + 3 % 3 hours, 10 + 3 minutes), and
    // it still counts as compliant.
    EXPECT_EQ(counts.compliantNights, 9);
    // The set pressure is 95 up to the 5th and 110 from the 6th on; the summary gives the later
    // one.
    EXPECT_EQ(view->GetPeriodSummary().GetPressure(), 110);
    // Mean pressures are 80 + 4 * day, so the 1st gives 84 and the 10th 120. The missing 8th would
    // be 112 and moves neither end.
    EXPECT_EQ(view->GetLowestMeanPressure(), 84);
    EXPECT_EQ(view->GetHighestMeanPressure(), 120);
    bool told = false;
    // One matching message is enough; others of the same kind with another value may stand beside
    // it.
    for (const Heard& h : frame->heard) told |= h.message == UM_SET_DEVICE_TASKS && h.wParam == 2450;
    EXPECT_TRUE(told);
    driver.Pump();
    shots::Save(driver.Grab(frame), "shrike_analysis_view.png");
    EXPECT_EQ(view->SendMessage(UM_GO_BACK, 0, 0), 3);
}

TEST_F(ShrikeAnalysis, ACardThatCannotBeShownIsToldOnceAndNothingPosted) {
    // An empty change marks the stopped read, which is a failure of the card access and not of the
    // card's contents. A foreign card and a newer layout share code 2.
    const struct {
        const char* what;
        std::function<void(CardSpec&)> change;
        LPARAM code;
    } cases[] = {
        {"another device's card", [](CardSpec& c) { c.deviceType = 40; }, 2},
        {"a card of a newer layout", [](CardSpec& c) { c.version = 1; }, 2},
        {"an erased card", [](CardSpec& c) { c.control = 0x10; }, 3},
        {"a card whose data does not parse", [](CardSpec& c) { c.badSumBlock = 5; }, 1},
        {"a read stopped", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CardSpec plan;
        if (c.change) c.change(plan);
        Open(plan);
        // Set after Open(), which makes a new card state each time. The view's card shares that
        // state, so the failure is in place when the read starts.
        if (!c.change) card->failure = scard::kCancelled;
        // A refused card must stay as it was: its bytes are compared with this copy and the writes
        // are counted as well.
        const std::vector<BYTE> before = card->bytes;
        ASSERT_TRUE(Read());
        ASSERT_EQ(frame->Count(UM_SCARD_ERROR), 1);
        for (const Heard& h : frame->heard) {
            if (h.message == UM_SCARD_ERROR) {
                EXPECT_EQ(h.lParam, c.code);
            }
        }
        EXPECT_EQ(frame->Count(UM_SET_ANALYSIS_DATA), 0);
        EXPECT_EQ(view->GetData(), nullptr);
        EXPECT_EQ(card->bytes, before);
        EXPECT_EQ(card->writes, 0);
        // The pointer is cleared with the window, because the fixture's destructor would otherwise
        // ask a destroyed frame for its handle.
        frame->DestroyWindow();
        frame = nullptr;
    }
}

// Erasing destroys the only other copy of the nights, so it has to wait for the frame's answer.
// The test holds that answer back, checks that the card is untouched, then gives it by hand.
TEST_F(ShrikeAnalysis, TheCardIsErasedAsSetOnlyOnceTheFrameHasStoredIt) {
    const struct {
        const char* settings;
        bool erased;
    } cases[] = {
        {"[General]\r\nActionAfterMemcardDownload=1\r\n", true},
        {"[General]\r\nActionAfterMemcardDownload=2\r\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        Settings(c.settings);
        Open(Month());
        // Must be set before the download starts, or the frame would post the data back at once.
        frame->holdStore = true;
        view->SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        // Read() is not used here, since it waits for the view's data or an error. With the answer
        // held back, the frame's document is the sign that the read is over.
        ASSERT_TRUE(driver.PumpUntil([&] { return !view->IsBusy() && frame->document != nullptr; }, 20000));
        driver.Pump();
        EXPECT_EQ(card->writes, 0) << "nothing erased before the frame has stored the data";
        // Plays the part of the frame that has just stored the data, with no patient.
        view->SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()), 0);
        driver.Pump();
        EXPECT_EQ(view->GetData(), frame->document.get());
        // The card image is held with every byte XORed with 0x5A, so the control byte has to be
        // turned back before it is compared.
        EXPECT_EQ((card->bytes[1] ^ 0x5A) == SCARD_CONTROL_ERASED, c.erased);
        frame->DestroyWindow();
        frame = nullptr;
    }
}

// The same view and frame, but reading through PC/SC from a virtual reader instead of the card in
// memory.
class ShrikeAnalysisOnPcsc : public ShrikeAnalysis {
protected:
    void SetUp() override {
        // Start() returns the reason it could not start, or an empty text. Without a reader the
        // tests are skipped, not failed.
        if (const std::string why = m_reader.Start(); !why.empty()) GTEST_SKIP() << "PC/SC not tested: " << why;
    }
    void TearDown() override {
        // Window and pending messages go before the reader stops, so the view is not left working
        // with a reader that is gone. GoogleTest also calls this after a skipped SetUp(), when
        // frame is still null.
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        frame = nullptr;
        driver.Pump();
        m_reader.Stop();
    }
    card_test::VirtualReader m_reader;
};

TEST_F(ShrikeAnalysisOnPcsc, AGoodCardIsReadThroughTheReaderAndErasedAfterItIsStored) {
    Settings("[General]\r\nActionAfterMemcardDownload=1\r\n");
    std::vector<BYTE> image;
    for (BYTE b : shrike_test::ToBytes(shrike_test::BuildCard(Month()))) image.push_back(b ^ 0x5A);
    ASSERT_TRUE(m_reader.Insert(image));
    // The last argument leaves the view without the card factory, so it reads the image inserted
    // above and not the one Open() builds in memory.
    Open(Month(), 1000, 700, nullptr, false);
    ASSERT_TRUE(Read());
    ASSERT_EQ(frame->Count(UM_SCARD_ERROR), 0);
    ASSERT_TRUE(driver.PumpUntil([&] { return view->GetData() && view->GetData() == frame->document.get(); }, 10000));
    EXPECT_EQ(view->GetNightCalendar().GetItemCount(), 9);
    // The erasure may end after the data is shown, so the reader's own image is polled.
    ASSERT_TRUE(driver.PumpUntil([&] { return (m_reader.Image()[1] ^ 0x5A) == SCARD_CONTROL_ERASED; }, 10000));
}

TEST_F(ShrikeAnalysis, TheErrorStackOpensOnlyWithData) {
    Open(CardSpec{});
    view->SendMessage(WM_COMMAND, CTernStdAnalysis::kCmdServiceOptions, 0);
    EXPECT_TRUE(driver.DialogsShown().empty());
    ASSERT_TRUE(Read());
    ASSERT_TRUE(driver.PumpUntil([&] { return view->GetData() == frame->document.get(); }, 10000));
    // Registered before the command is sent, because the dialog runs inside SendMessage, which
    // returns only once it is closed.
    driver.OnNextDialog([&](CDialog& d) { driver.ClickDlgItem(&d, IDOK); });
    view->SendMessage(WM_COMMAND, CTernStdAnalysis::kCmdServiceOptions, 0);
    ASSERT_EQ(driver.DialogsShown().size(), 1u);
    EXPECT_EQ(driver.DialogsShown()[0], 228u);
}

TEST_F(ShrikeAnalysis, ADoubleClickBrowsesTheSessionsAndStopsAtTheEnds) {
    Open(Month());
    ASSERT_TRUE(Read());
    ASSERT_TRUE(driver.PumpUntil([&] { return view->GetData() && view->GetData() == frame->document.get(); }, 10000));
    // The dialog's answers in turn; the days of the sessions it was opened on.
    std::vector<INT_PTR> answers{CTernStdAnalysis::kPreviousSession, CTernStdAnalysis::kPreviousSession,
                                 CTernStdAnalysis::kNextSession, IDOK};
    std::vector<int> days;
    // Stands in for the session dialog: it notes the day it was opened on and uses up one answer.
    // A browse answer makes the view ask again, any other ends the chain, so the list must end
    // with one of those.
    view->SetSessionDialog([&](const shrike::CTernStdSession& session, CWnd*) {
        days.push_back(session.GetDateTime().GetDay());
        const INT_PTR answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    const auto doubleClick = [&](const CMyOleDateTime& start) {
        // The six hours are not the length of the session, which is 7 h 11 on the 1st; the view
        // finds the session by its start.
        CNightCalendarItem item(start, start + CMyOleDateTimeSpan(0, 6, 0, 0), 9.0);
        NMNIGHTCALENDAR nm{};
        nm.hdr.hwndFrom = view->GetNightCalendar().GetSafeHwnd();
        nm.hdr.idFrom = CTernStdAnalysis::kIdNightCalendar;
        nm.hdr.code = graphs::NM_NC_DBLCLK;
        nm.item = &item;
        view->SendMessage(WM_NOTIFY, CTernStdAnalysis::kIdNightCalendar, reinterpret_cast<LPARAM>(&nm));
    };
    // The first session: "<" shows it again.
    doubleClick(CMyOleDateTime(2026, 2, 1, 22, 30, 0));
    // Opened on the 1st, "<" twice stays on the 1st, ">" moves to the 2nd, and OK ends it: four
    // dialogs.
    EXPECT_EQ(days, (std::vector<int>{1, 1, 1, 2}));
    // No session starts there: nothing opens.
    days.clear();
    // 23:30 lies within the night of the 1st but is not the start of a session.
    doubleClick(CMyOleDateTime(2026, 2, 1, 23, 30, 0));
    EXPECT_TRUE(days.empty());
    // The last session: ">" shows it again.
    answers = {CTernStdAnalysis::kNextSession, IDCANCEL};
    doubleClick(CMyOleDateTime(2026, 2, 10, 22, 30, 0));
    EXPECT_EQ(days, (std::vector<int>{10, 10}));
}

TEST_F(ShrikeAnalysis, OverlappingSessionsAreToldOnceWhenShown) {
    CardSpec plan = Month();
    SessionBytes again = plan.sessions[2];
    again.hour = 23;  // inside the session of the 3rd
    // Placed right after the session it overlaps, so the records stay in order of time.
    plan.sessions.insert(plan.sessions.begin() + 3, again);
    Open(plan);
    int boxes = 0;
    driver.OnNextDialog([&](CDialog& d) {
        ++boxes;
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_TRUE(Read());
    ASSERT_TRUE(driver.PumpUntil([&] { return view->GetData() && view->GetData() == frame->document.get(); }, 10000));
    driver.Pump();
    EXPECT_EQ(boxes, 1);
    // Eleven records, less the bad sum of the 8th and the overlapping one, leave nine.
    EXPECT_EQ(view->GetNightCalendar().GetItemCount(), 9) << "the overlapping session is not shown";
}

}  // namespace
