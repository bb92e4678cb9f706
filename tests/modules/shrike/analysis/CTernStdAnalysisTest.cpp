// The fixed-pressure analysis view in a frame of the test's own, made from its run-time class:
// a card read from a card held in memory, the nights it shows and the statistics of the selection,
// the card's failures told once with nothing posted, and the frame's questions.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <vector>

#include "common/base/HeronMessages.h"
#include "heron/resources/ProgramResources.h"
#include "modules/shrike/analysis/CTernStdAnalysis.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdData.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "tests/modules/shrike/data/CardImages.h"
#include "tests/plover/card/MemoryCard.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using shrike::CTernStdAnalysis;
using shrike_test::CardSpec;
using shrike_test::SessionBytes;

struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Answers as the program's frame does: it adopts the data a card read posts and hands it back
// once stored.
class Frame : public CFrameWnd {
public:
    Frame() {
        for (UINT m : {UM_SET_DEVICE_TASKS, UM_SCARD_ERROR, UM_SET_ANALYSIS_DATA})
            AddMessage(m, [this, m](WPARAM w, LPARAM l) {
                heard.push_back({m, w, l});
                if (m == UM_SET_ANALYSIS_DATA) {
                    document.reset(reinterpret_cast<CPPCData*>(w));
                    if (CView* view = GetActiveView()) view->PostMessage(UM_SET_ANALYSIS_DATA, w, 0);
                }
                return LRESULT(0);
            });
    }
    ~Frame() override { AfxSetMainWnd(nullptr); }
    int Count(UINT message) const {
        int n = 0;
        for (const Heard& h : heard) n += h.message == message ? 1 : 0;
        return n;
    }
    std::vector<Heard> heard;
    std::unique_ptr<CPPCData> document;
};

class ShrikeAnalysis : public ::testing::Test {
protected:
    ShrikeAnalysis() { heron::RegisterStringTable(); }
    ~ShrikeAnalysis() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    }
    void Open(const CardSpec& plan) {
        card = std::make_shared<card_test::MemoryCardState>();
        for (BYTE b : shrike_test::ToBytes(shrike_test::BuildCard(plan))) card->bytes.push_back(b ^ 0x5A);
        frame = new Frame;
        CCreateContext context;
        context.m_pNewViewClass = CTernStdAnalysis::GetThisClass();
        ASSERT_TRUE(frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, nullptr, 0,
                                  &context));
        AfxSetMainWnd(frame);
        frame->InitialUpdateFrame(nullptr, TRUE);
        frame->RecalcLayout();
        view = dynamic_cast<CTernStdAnalysis*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        const auto state = card;
        view->SetCardFactory([state] {
            return std::make_unique<shrike::CTernStdSCard>(std::make_unique<card_test::MemoryCard>(state));
        });
    }
    // The card read to its end: the data shown, or the error told.
    bool Read() {
        view->SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        return driver.PumpUntil(
            [&] { return !view->IsBusy() && (frame->Count(UM_SCARD_ERROR) > 0 || view->GetData()); }, 20000);
    }

    platform::ui::TestDriver driver;
    std::shared_ptr<card_test::MemoryCardState> card;
    Frame* frame = nullptr;
    CTernStdAnalysis* view = nullptr;
};

CardSpec Month() {
    CardSpec plan;
    plan.sessions.clear();
    // Ten nights of February 2026, 6 h 10 to 8 h 40 of use, the set pressure raised on the 6th;
    // one record with a bad sum.
    for (BYTE day = 1; day <= 10; ++day) {
        SessionBytes s;
        s.day = day;
        s.month = 2;
        s.totalHours = static_cast<BYTE>(6 + day % 3);
        s.totalMinutes = static_cast<BYTE>(10 + day);
        s.usageHours = s.totalHours;
        s.usageMinutes = s.totalMinutes;
        s.meanPressure = static_cast<BYTE>(80 + 4 * day);
        s.setPressure = day < 6 ? 95 : 110;
        s.badSum = day == 8;
        plan.sessions.push_back(s);
    }
    return plan;
}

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
