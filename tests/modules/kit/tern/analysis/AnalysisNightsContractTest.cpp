// The contracts of a Tern analysis view's nights, run for each module's records (the auto-CPAP
// and the bilevel ones): sessions grouped by the night their start belongs to, a compliance bar
// per night on an axis of five-hour steps, the criteria read at each selection, a choice that
// does not move the selection recomputing nothing, the settings of the last selected session,
// a calendar block per hour of use, and the session browser held inside the data.

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/graphs/CCalendarGraph.h"
#include "common/graphs/CNightCalendar.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoAvSession.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/tern/analysis/AnalysisNights.h"
#include "modules/petrel/data/CTernBilAvSession.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "platform/core/Profile.h"
#include "platform/ui/Application.h"
#include "platform/ui/CFrameWnd.h"

namespace {

namespace fs = std::filesystem;

// Runs one typed suite over two traits structs, so the same assertions hold for both kinds of
// records. The fixture creates a real frame and calendar graph, binds an AnalysisNights object to
// the graph with two counting hooks, and owns the data that Add fills. Show groups that data into
// nights and then hands them to the graph, so the tests add sessions first and call Show before
// reading nights or selections. A selection comes in either from the graph or as a list of dates,
// and its results are checked through the night object. The compliance criteria come from a
// temporary profile file that Settings rewrites.
struct GannetNights {
    using Data = gannet::CTernAutoData;
    using Session = gannet::CTernAutoSession;
    using Average = gannet::CTernAutoAvSession;
    using Plain = gannet::CTernAutoSession;
    // The pressure is scaled down by ten, while the bilevel traits pass their rate on unscaled.
    static double BarValue(const Average& night) { return night.GetPressure() / 10; }
    static constexpr int kPaletteLow = 4;
    static constexpr int kPaletteHigh = 21;
    // Hands back a reference, not a copy, so the getter must return an array that outlives this
    // call.
    static const auto& HourValues(const Session& session) { return session.GetPressurePerHourArray(); }
};

// The bilevel records, which the module hands as records it cannot change.
struct PetrelNights {
    using Data = petrel::CTernBilData;
    using Session = const petrel::CTernBilSession;
    using Average = petrel::CTernBilAvSession;
    using Plain = petrel::CTernBilSession;
    static double BarValue(const Average& night) { return night.GetRespRate(); }
    static constexpr int kPaletteLow = 3;
    static constexpr int kPaletteHigh = 30;
    static const auto& HourValues(const Session& session) { return session.GetRespRatePerHourArray(); }
};

// The suite is instantiated once per traits struct. The base class depends on the type parameter,
// which is why the test bodies reach its members through `this->`.
template <class Traits>
class AnalysisNightsContract : public ::testing::Test {
protected:
    using Nights = modkit::tern::AnalysisNights<Traits>;

    // Runs once per traits type, so in a full run both calls are made twice in one process and
    // have to bear repetition.
    static void SetUpTestSuite() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
    void SetUp() override {
        // The process id keeps parallel runs apart. Both instantiations of a test share its name,
        // which works because TearDown removes the directory before the next one begins.
        dir = fs::temp_directory_path() / ("heron-nights-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // The old profile path is kept so that TearDown can put it back. The new file does not
        // exist until Settings writes it, so a test that never calls Settings runs on the default
        // criteria.
        profileBefore = GetProfileFile();
        SetProfileFile(CString::FromUtf8((dir / "cfmain.ini").string()));
        // A frame deletes itself when its window goes.
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700)));
        frame->ShowWindow(SW_SHOW);
        // The hooks only count their calls, which lets a test prove that a step ran once or not at
        // all.
        nights = std::make_unique<Nights>(graph, typename Nights::Hooks{[this] { ++hidden; }, [this] { ++updates; }});
        nights->CreateComplianceGraph(frame, 800, 950);
        ASSERT_NE(graph.GetSafeHwnd(), nullptr);
        // Hidden until data is shown.
        ASSERT_FALSE(graph.IsWindowVisible());
    }
    void TearDown() override {
        // The night object goes first because it was built on the graph, then the graph's window,
        // then the frame that is its parent. The checks on the windows matter because TearDown
        // also runs when an assertion in SetUp has failed.
        nights.reset();
        if (graph.GetSafeHwnd()) graph.DestroyWindow();
        if (frame) frame->DestroyWindow();
        SetProfileFile(profileBefore);
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the next read. Each call replaces the earlier contents.
    void Settings(const std::string& text) { std::ofstream(dir / "cfmain.ini", std::ios::binary) << text; }

    // A session of March 2024 used from its start to its end.
    void Add(int day, int hour, int minute, int minutes) {
        // Built as `Plain` because the bilevel `Session` is const and its setters could not be
        // called.
        auto* session = new typename Traits::Plain;
        session->SetState(SESSION_VALID);
        session->SetDateTime(CMyOleDateTime(2024, 3, day, hour, minute, 0));
        session->SetGlobalDuration(CMyOleDateTimeSpan(0, 0, minutes, 0));
        session->SetUsingDuration(CMyOleDateTimeSpan(0, 0, minutes, 0));
        // The session is handed over as a raw pointer and not deleted here. A negative result
        // means it was not added.
        ASSERT_GE(data.AddSession(session, false), 0);
    }
    // Grouping has to come first, since the graph is filled from the nights it produces.
    void Show() {
        nights->Group(&data);
        nights->UpdateComplianceGraph(&data);
    }

    typename Traits::Data data;
    fs::path dir;
    CString profileBefore;
    CFrameWnd* frame = nullptr;
    CCalendarGraph graph;
    std::unique_ptr<Nights> nights;
    int hidden = 0;
    int updates = 0;
};

using Configs = ::testing::Types<GannetNights, PetrelNights>;
TYPED_TEST_SUITE(AnalysisNightsContract, Configs);

TYPED_TEST(AnalysisNightsContract, SessionsGiveOneNightEachByTheDayTheirStartBelongsTo) {
    // Noon is the boundary: 2 March 11:59 belongs to the night of the 1st, 12:00 to the 2nd's,
    // and 3 March 02:00 to the 2nd's.
    this->Add(1, 23, 0, 200);
    // One minute before noon, so it joins the session of the evening before: 200 + 1 = 201
    // minutes.
    this->Add(2, 11, 59, 1);
    this->Add(2, 12, 0, 60);
    this->Add(3, 2, 0, 100);
    this->Add(3, 22, 0, 300);
    this->Show();
    ASSERT_EQ(this->nights->Count(), 3);
    // Sums per night: 200 + 1, then 60 + 100, then 300 alone.
    const double minutes[] = {201, 160, 300};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(this->nights->Night(i)->GetDateTime().GetTruncate('d'), CMyOleDateTime(2024, 3, 1 + i, 0, 0, 0)) << i;
        EXPECT_NEAR(this->nights->Night(i)->GetUsageDuration().GetTotalMinutes(), minutes[i], 0.01) << i;
    }
    // An index past either end gives null and not a neighbouring night.
    EXPECT_EQ(this->nights->Night(3), nullptr);
    EXPECT_EQ(this->nights->Night(-1), nullptr);
}

TYPED_TEST(AnalysisNightsContract, TheComplianceGraphHasABarPerNightOnAnAxisOfFiveHourSteps) {
    this->Add(1, 22, 0, 432);
    this->Add(2, 22, 0, 300);
    this->Add(3, 22, 0, 600);
    const unsigned version = this->nights->Version();
    this->Show();
    EXPECT_NE(this->nights->Version(), version);
    EXPECT_EQ(this->graph.GetCurveCount(), 3);
    EXPECT_DOUBLE_EQ(this->graph.GetYMin(), 0);
    // The longest night is 600 minutes, which is 10 hours, so two steps of five hours hold it
    // exactly.
    EXPECT_DOUBLE_EQ(this->graph.GetYMax(), 10);
    EXPECT_EQ(this->hidden, 1);
    // Every night is selected after the first display, without any choice by the user.
    EXPECT_EQ(this->nights->Selected().GetSize(), 3);
    EXPECT_EQ(this->nights->SelectedNightCount(), 3);
    EXPECT_TRUE(this->nights->SelectionNotEmpty());
}

// With no nights the graph window still appears, and the settings pointer is null, so callers must
// test it.
TYPED_TEST(AnalysisNightsContract, DataWithoutSessionsSelectsNothingAndShowsTheGraph) {
    this->Show();
    EXPECT_EQ(this->nights->Count(), 0);
    EXPECT_EQ(this->graph.GetCurveCount(), 0);
    EXPECT_TRUE(this->graph.IsWindowVisible());
    EXPECT_FALSE(this->nights->SelectionNotEmpty());
    EXPECT_EQ(this->nights->LastSettings(), nullptr);
}

TYPED_TEST(AnalysisNightsContract, TheSelectionsResultsFollowTheCriteriaReadEachTime) {
    this->Add(1, 22, 0, 179);
    this->Add(2, 22, 0, 180);
    this->Add(3, 22, 0, 420);
    this->Add(4, 22, 0, 60);
    this->Show();
    // No settings file exists yet. 179 minutes fails and 180 passes, so the default is three hours
    // and reaching it exactly counts: 180 and 420 give 2.
    EXPECT_EQ(this->nights->CompliantNights(), 2);
    ASSERT_NE(this->nights->LastSettings(), nullptr);
    // Compares addresses, so the result must be the settings inside the last night's last session
    // and not a copy.
    EXPECT_EQ(this->nights->LastSettings(), &this->nights->Night(3)->GetLastSessionPtr()->GetSessionSettings());
    // One hour admits all four nights, seven admits only the 420 minutes, and 23 is accepted but
    // admits none. Both 24 and 0 are out of range and fall back to three hours, giving 2 again.
    struct Case {
        const char* settings;
        int compliant;
    } cases[] = {{"[Compliance]\r\nHoursNumber=1\r\n", 4},
                 {"[Compliance]\r\nHoursNumber=7\r\n", 1},
                 {"[Compliance]\r\nHoursNumber=23\r\n", 0},
                 {"[Compliance]\r\nHoursNumber=24\r\n", 2},
                 {"[Compliance]\r\nHoursNumber=0\r\n", 2}};
    for (const Case& c : cases) {
        this->Settings(c.settings);
        const int updates = this->updates;
        this->nights->UpdateSelectionParameters();
        EXPECT_EQ(this->nights->CompliantNights(), c.compliant) << c.settings;
        EXPECT_EQ(this->updates, updates + 1) << c.settings;
    }
}

TYPED_TEST(AnalysisNightsContract, AChoiceThatDoesNotMoveTheSelectionRecomputesNothing) {
    this->Add(1, 22, 0, 420);
    this->Add(2, 22, 0, 120);
    this->Add(3, 22, 0, 420);
    this->Show();
    const std::vector<CMyOleDateTime> second = {CMyOleDateTime(2024, 3, 2, 0, 0, 0)};
    this->graph.SelectItems(second);
    // True reports that the selection moved. The chosen night has 120 minutes, below the default
    // three hours, so none is compliant.
    EXPECT_TRUE(this->nights->TakeGraphSelection());
    EXPECT_EQ(this->nights->SelectedNightCount(), 1);
    EXPECT_EQ(this->nights->CompliantNights(), 0);

    const int updates = this->updates;
    EXPECT_FALSE(this->nights->TakeGraphSelection());
    // The same night arrives by the other route and still counts as no change, so the update hook
    // stays silent.
    EXPECT_FALSE(this->nights->TakeReportSelection(second));
    EXPECT_EQ(this->updates, updates);

    // A report's calendar choosing two nights moves the compliance graph with it.
    const std::vector<CMyOleDateTime> two = {CMyOleDateTime(2024, 3, 1, 0, 0, 0), CMyOleDateTime(2024, 3, 3, 0, 0, 0)};
    EXPECT_TRUE(this->nights->TakeReportSelection(two));
    EXPECT_EQ(this->nights->CompliantNights(), 2);
    EXPECT_EQ(this->graph.GetSelectedCount(), 2);

    // Clearing the selection is itself a move, and it leaves no last session to take settings
    // from.
    this->graph.SelectItems({});
    EXPECT_TRUE(this->nights->TakeGraphSelection());
    EXPECT_FALSE(this->nights->SelectionNotEmpty());
    EXPECT_EQ(this->nights->LastSettings(), nullptr);
}

TYPED_TEST(AnalysisNightsContract, ANightCalendarGetsABlockPerHourOfEachSession) {
    this->Add(1, 22, 0, 180);
    this->Add(2, 22, 0, 200);
    this->Show();
    CNightCalendar calendar;
    // Without a window nothing is filled.
    this->nights->FillNightCalendar(&this->data, calendar);
    EXPECT_EQ(calendar.GetItemCount(), 0);
    ASSERT_TRUE(calendar.Create(CRect(10, 130, 400, 500), this->frame, 7001));
    this->nights->FillNightCalendar(&this->data, calendar);
    // 3 h gives three blocks, 3 h 20 four, the last of 20 minutes.
    EXPECT_EQ(calendar.GetItemCount(), 7);
    EXPECT_EQ(calendar.GetSelectedCount(), 2);
    // Null data empties a calendar that was filled before.
    this->nights->FillNightCalendar(nullptr, calendar);
    EXPECT_EQ(calendar.GetItemCount(), 0);
    calendar.DestroyWindow();
}

TYPED_TEST(AnalysisNightsContract, TheSessionBrowserStaysWithinTheData) {
    this->Add(1, 22, 0, 420);
    this->Add(2, 22, 0, 420);
    this->Add(3, 22, 0, 420);
    constexpr INT_PTR kPrevious = 10041;
    constexpr INT_PTR kNext = 10042;
    std::deque<INT_PTR> answers = {kPrevious, kPrevious, kNext, kNext, kNext, IDCANCEL};
    std::vector<CMyOleDateTime> opened;
    // Stands in for the session dialog: it notes which session was opened and returns the next
    // scripted answer. The script must not run dry, as `front` on an empty deque is undefined.
    auto dialog = [&](const typename TypeParam::Plain& session) {
        opened.push_back(session.GetDateTime());
        const INT_PTR answer = answers.front();
        answers.pop_front();
        return answer;
    };
    // A block of the second night's first hour.
    const CNightCalendarItem block(CMyOleDateTime(2024, 3, 2, 22, 0, 0), CMyOleDateTime(2024, 3, 2, 23, 0, 0), 9);
    TestFixture::Nights::BrowseSessions(this->data, block, dialog, kPrevious, kNext);
    // Opens the 2nd, goes back to the 1st, and a further step back opens the 1st again. Two steps
    // forward reach the 3rd, one more reopens it, and the cancel ends the browsing.
    const std::vector<int> days = {2, 1, 1, 2, 3, 3};
    ASSERT_EQ(opened.size(), days.size());
    for (std::size_t i = 0; i < days.size(); ++i) EXPECT_EQ(opened[i], CMyOleDateTime(2024, 3, days[i], 22, 0, 0)) << i;

    // A block outside every session opens nothing.
    const CNightCalendarItem outside(CMyOleDateTime(2024, 3, 5, 22, 0, 0), CMyOleDateTime(2024, 3, 5, 23, 0, 0), 9);
    TestFixture::Nights::BrowseSessions(this->data, outside, dialog, kPrevious, kNext);
    EXPECT_EQ(opened.size(), days.size());
}

}  // namespace
