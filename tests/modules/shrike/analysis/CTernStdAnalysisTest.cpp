// The fixed-pressure analysis view in a frame of the test's own, made from its run-time class:
// a card read from a card held in memory, the nights it shows and the statistics of the selection,
// the card's failures told once with nothing posted, and the frame's questions.

#include "tests/modules/shrike/analysis/ShrikeAnalysisFixture.h"

namespace {

using shrike::CTernStdAnalysis;
using shrike_test::CardSpec;
using shrike_test::Heard;
using shrike_test::Month;
using shrike_test::SessionBytes;
using ShrikeAnalysis = shrike_test::ShrikeAnalysis;

TEST_F(ShrikeAnalysis, ACardsNightsAreShownAllSelected) {
    Open(Month());
    ASSERT_TRUE(Read());
    ASSERT_EQ(frame->Count(UM_SCARD_ERROR), 0);
    ASSERT_TRUE(driver.PumpUntil([&] { return view->GetData() == frame->document.get(); }, 10000));
    // The record with a bad sum is set aside by the data: its night is selected with the others
    // but shows nothing and counts as a night without use.
    EXPECT_EQ(view->GetNightCalendar().GetItemCount(), 9);
    EXPECT_EQ(view->GetNightCalendar().GetSelectedCount(), 10);
    EXPECT_EQ(view->GetComplianceGraph().GetSelectedCount(), 10);
    const shrike::SynthesisCounts& counts = view->GetSynthesisCounts();
    EXPECT_EQ(counts.nightsWithUse, 9);
    EXPECT_EQ(counts.nightsWithoutUse, 1);
    EXPECT_EQ(counts.compliantNights, 9);
    EXPECT_EQ(view->GetPeriodSummary().GetPressure(), 110);
    EXPECT_EQ(view->GetLowestMeanPressure(), 84);
    EXPECT_EQ(view->GetHighestMeanPressure(), 120);
    bool told = false;
    for (const Heard& h : frame->heard) told |= h.message == UM_SET_DEVICE_TASKS && h.wParam == 2450;
    EXPECT_TRUE(told);
    driver.Pump();
    shots::Save(driver.Grab(frame), "shrike_analysis_view.png");
    EXPECT_EQ(view->SendMessage(UM_GO_BACK, 0, 0), 3);
}

TEST_F(ShrikeAnalysis, ACardThatCannotBeShownIsToldOnceAndNothingPosted) {
    const struct {
        const char* what;
        std::function<void(CardSpec&)> change;
        LPARAM code;
    } cases[] = {
        {"another device's card", [](CardSpec& c) { c.deviceType = 40; }, 2},
        {"a card of a newer layout", [](CardSpec& c) { c.version = 1; }, 2},
        {"an erased card", [](CardSpec& c) { c.control = 0x10; }, 3},
        {"a card whose data does not parse", [](CardSpec& c) { c.badSumBlock = 5; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CardSpec plan;
        c.change(plan);
        Open(plan);
        ASSERT_TRUE(Read());
        ASSERT_EQ(frame->Count(UM_SCARD_ERROR), 1);
        for (const Heard& h : frame->heard) {
            if (h.message == UM_SCARD_ERROR) {
                EXPECT_EQ(h.lParam, c.code);
            }
        }
        EXPECT_EQ(frame->Count(UM_SET_ANALYSIS_DATA), 0);
        EXPECT_EQ(view->GetData(), nullptr);
        frame->DestroyWindow();
        frame = nullptr;
    }
}

TEST_F(ShrikeAnalysis, TheErrorStackOpensOnlyWithData) {
    Open(CardSpec{});
    view->SendMessage(WM_COMMAND, CTernStdAnalysis::kCmdServiceOptions, 0);
    EXPECT_TRUE(driver.DialogsShown().empty());
    ASSERT_TRUE(Read());
    ASSERT_TRUE(driver.PumpUntil([&] { return view->GetData() == frame->document.get(); }, 10000));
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
    view->SetSessionDialog([&](const shrike::CTernStdSession& session, CWnd*) {
        days.push_back(session.GetDateTime().GetDay());
        const INT_PTR answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    const auto doubleClick = [&](const CMyOleDateTime& start) {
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
    EXPECT_EQ(days, (std::vector<int>{1, 1, 1, 2}));
    // No session starts there: nothing opens.
    days.clear();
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
    EXPECT_EQ(view->GetNightCalendar().GetItemCount(), 9) << "the overlapping session is not shown";
}

}  // namespace
