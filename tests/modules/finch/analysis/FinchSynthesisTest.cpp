// What the Morvane fixed-pressure analysis makes of its sessions: the nights of the compliance
// graph, the calendar's marks, the selected nights against the criterion, the period summary with
// its state taken from the second session on, and the synthesis report's rows on cards from the
// builder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/finch/analysis/SynthesisRows.h"
#include "modules/finch/card/CFinchSCard.h"
#include "modules/finch/data/CFinchData.h"
#include "tests/modules/finch/data/CardImages.h"

namespace {

using finch::CFinchSession;
using finch::SynthesisRow;
using finch_test::CardSpec;
using finch_test::SessionBytes;
namespace fixed = modkit::fixed;

// Feeds hand-made sessions to the functions behind the graph, the calendar and the summary, and
// built card images to the synthesis report, without making a view. The first tests describe
// sessions as S rows, which Sessions turns into the pointer list those functions take. The report
// tests go through BuildCard and ParseData, then look up the resulting rows by label. Pressures
// are whole numbers in tenths of cmH2O, so 110 is reported as 11.00. The March 2026 dates matter
// through the noon rule, by which a session before 12:00 belongs to the night of the day before.
struct S {
    int day, hour, minute;
    int minutes;  // switched on, and of use unless `use` says
    unsigned setPressure = 80;
    unsigned meanPressure = 80;
    SESSION_STATE state = SESSION_VALID;
    int rampMinutes = 0;
    int use = -1;
};

// Owns the sessions and offers them as plain pointers in the order given. The pointers hold only
// while this object lives, so a test keeps it in a named variable for as long as it uses the list
// or anything pointing into it.
class Sessions {
public:
    explicit Sessions(const std::vector<S>& list) {
        for (const S& s : list) {
            auto r = std::make_unique<CFinchSession>();
            r->SetDateTime(CMyOleDateTime(2026, 3, s.day, s.hour, s.minute, 0));
            r->SetGlobalDuration(CMyOleDateTimeSpan(0, s.minutes / 60, s.minutes % 60, 0));
            // The default is -1 and not 0, so that a session switched on but not used at all can
            // still be described.
            const int use = s.use >= 0 ? s.use : s.minutes;
            r->SetUsingDuration(CMyOleDateTimeSpan(0, use / 60, use % 60, 0));
            r->SetRampDuration(CMyOleDateTimeSpan(0, 0, s.rampMinutes, 0));
            r->SetPressure(s.setPressure);
            r->SetMeanPressure(s.meanPressure);
            r->SetState(s.state);
            // The pointer is taken before the move, which leaves `r` empty. It stays valid as
            // m_owned grows, since only the owners move, not the sessions.
            m_list.push_back(r.get());
            m_owned.push_back(std::move(r));
        }
    }
    const std::vector<const CFinchSession*>& operator*() const { return m_list; }

private:
    std::vector<std::unique_ptr<CFinchSession>> m_owned;
    std::vector<const CFinchSession*> m_list;
};

// A selected night is named by midnight of the day it begins on: Night(1) also covers the morning
// of the 2nd up to noon.
CMyOleDateTime Night(int day) {
    return CMyOleDateTime(2026, 3, day, 0, 0, 0);
}

TEST(FinchNights, BarsRunFromNoonToNoonWeightedByTimeSwitchedOn) {
    // The 10:00 session is split at noon: two hours go to the night of the 9th and two to the
    // 10th. The means are weighted by hours: 2 h at 80 and 4 h at 110 give (160 + 440) / 6 = 100.
    // The session used for one hour still draws its five hours switched on.
    const struct {
        const char* what;
        std::vector<S> sessions;
        std::vector<int> days;
        std::vector<double> hours;
        std::vector<double> means;
    } cases[] = {
        {"22:00 to 07:00", {{10, 22, 0, 540}}, {10}, {9}, {80}},
        // Cut exactly at the shifted midnight: no second lost on either side.
        {"10:00 to 14:00", {{10, 10, 0, 240}}, {9, 10}, {2, 2}, {80, 80}},
        {"2 h at 8 and 4 h at 11", {{10, 21, 0, 120, 80, 80}, {10, 23, 30, 240, 80, 110}}, {10}, {6}, {100}},
        // Time switched on counts, not the time of use.
        {"on longer than used", {{10, 22, 0, 300, 80, 80, SESSION_VALID, 0, 60}}, {10}, {5}, {80}},
        {"not OK is not drawn", {{10, 22, 0, 300, 80, 80, SESSION_BAD_CHECKSUM}}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Sessions sessions(c.sessions);
        const auto nights = fixed::ComplianceNights(*sessions);
        ASSERT_EQ(nights.size(), c.days.size());
        for (std::size_t i = 0; i < nights.size(); ++i) {
            EXPECT_EQ(nights[i].start.GetDay(), c.days[i]);
            EXPECT_DOUBLE_EQ(fixed::NightHours(nights[i].duration), c.hours[i]);
            EXPECT_DOUBLE_EQ(nights[i].meanPressure, c.means[i]);
        }
    }
}

TEST(FinchNights, AMarkOnlyWhereThePrescriptionDiffersFromThePreviousOkSession) {
    heron::RegisterStringTable();
    // Five sessions give four marks, as the one with the bad sum has no entry. Its 100 is not
    // compared with either: the 3rd is held against the 1st, both 80, and gets no mark. The 4th
    // goes from 80 to 90 and is marked; the first has nothing before it and is not.
    const Sessions sessions({{1, 22, 0, 400, 80},
                             {2, 22, 0, 400, 100, 80, SESSION_BAD_CHECKSUM},
                             {3, 22, 0, 400, 80},
                             {4, 22, 0, 400, 90},
                             {5, 22, 0, 400, 90}});
    std::vector<bool> marks;
    for (const auto& e : fixed::NightCalendarEntries(*sessions)) marks.push_back(e.settingChange);
    EXPECT_EQ(marks, (std::vector<bool>{false, false, true, false}));
}

TEST(FinchSummary, StateFromTheSecondSessionOnAndTimeWeightedMeans) {
    // A lone session gives its own state. With more, the first is passed over, so a bad sum there
    // does not show, while one in second place stays although a valid session follows.
    const struct {
        std::vector<SESSION_STATE> states;
        SESSION_STATE summary;
    } cases[] = {
        {{SESSION_BAD_CHECKSUM}, SESSION_BAD_CHECKSUM},
        {{SESSION_BAD_CHECKSUM, SESSION_VALID}, SESSION_VALID},
        {{SESSION_VALID, SESSION_BAD_CHECKSUM, SESSION_VALID}, SESSION_BAD_CHECKSUM},
        {{SESSION_VALID, SESSION_NOT_CHECKED, SESSION_INVALID_DATE}, SESSION_INVALID_DATE},
        {{SESSION_INVALID_DATE, SESSION_NOT_CHECKED}, SESSION_NOT_CHECKED},
    };
    // Shared by all the calls below, so each call has to replace what the one before left.
    CFinchSession summary;
    double lowest = -1;
    double highest = -1;
    for (const auto& c : cases) {
        std::vector<S> list;
        for (const SESSION_STATE st : c.states) list.push_back({1, 22, 0, 60, 80, 80, st});
        const Sessions sessions(list);
        fixed::ProcessAverageSession(*sessions, summary, lowest, highest, fixed::SummaryState::FromSecond);
        EXPECT_EQ(summary.GetState(), c.summary) << c.states.size();
    }
    // The mean is (4 * 100 + 2 * 130) / 6 = 110; the third session lasts no time and adds no
    // weight. It still counts elsewhere: its ramp makes (10 + 20) / 2 = 15, with the session
    // without a ramp left out, and its set pressure of 90 is the one reported.
    const Sessions two({{1, 22, 0, 240, 80, 100, SESSION_VALID, 10},
                        {2, 22, 0, 120, 95, 130, SESSION_VALID, 0},
                        {3, 22, 0, 0, 90, 100, SESSION_VALID, 20}});
    fixed::ProcessAverageSession(*two, summary, lowest, highest, fixed::SummaryState::FromSecond);
    EXPECT_NEAR(summary.GetMeanPressure(), 110, 1e-9) << "4 h at 10.0 and 2 h at 13.0";
    EXPECT_EQ(lowest, 100);
    EXPECT_EQ(highest, 130);
    EXPECT_NEAR(summary.GetRampDuration().GetTotalMinutes(), 15, 1e-9) << "the mean of the sessions with a ramp";
    EXPECT_EQ(summary.GetPressure(), 90) << "the last session's";
    // An empty list is allowed and clears the earlier result: the lowest pressure goes from 100 to
    // 0.
    fixed::ProcessAverageSession({}, summary, lowest, highest, fixed::SummaryState::FromSecond);
    EXPECT_EQ(summary.GetState(), SESSION_NOT_CHECKED);
    EXPECT_EQ(lowest, 0);
}

TEST(FinchSelection, NightsOfUseByTheNoonRuleAndTheirTotalUse) {
    // The night of the 1st: 11:59 on the 2nd still belongs to it, 12:00 on the 2nd starts the
    // 2nd's; the 3rd: two sessions of 1 h 40; the 5th: 2 h 50.
    const Sessions sessions(
        {{1, 22, 0, 60}, {2, 11, 59, 60}, {2, 12, 0, 60}, {3, 21, 0, 100}, {3, 23, 0, 100}, {5, 22, 0, 170}});
    // Minutes are added up before the comparison, and reaching the limit is enough: 60 + 60 meets
    // 2 hours, 100 + 100 is 3 h 20, and 170 falls short of 3. The 11:59 session counts whole for
    // the night it starts in, although it runs past noon; the graph would cut it there. A selected
    // night without sessions counts as one without use.
    const struct {
        const char* what;
        std::vector<CMyOleDateTime> selected;
        int hours;
        int with, without, compliant;
        std::size_t sessions;
    } cases[] = {
        {"the night of the 1st", {Night(1)}, 2, 1, 0, 1, 2},    {"12:00 is the 2nd's", {Night(2)}, 1, 1, 0, 1, 1},
        {"1 h 40 twice is 3 hours", {Night(3)}, 3, 1, 0, 1, 2}, {"2 h 50 is not", {Night(5)}, 3, 1, 0, 0, 1},
        {"a night without use", {Night(4)}, 3, 0, 1, 0, 0},     {"nothing selected", {}, 3, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto counts = fixed::CountSelectedNights(*sessions, c.selected, c.hours);
        EXPECT_EQ(counts.nightsWithUse, c.with);
        EXPECT_EQ(counts.nightsWithoutUse, c.without);
        EXPECT_EQ(counts.compliantNights, c.compliant);
        EXPECT_EQ(counts.period.size(), c.sessions);
    }
}

// The values of the rows whose label begins with `label`, in report order.
std::vector<std::string> ValuesOf(const std::vector<SynthesisRow>& rows, const char16_t* label) {
    std::vector<std::string> values;
    for (const SynthesisRow& r : rows)
        if (r.kind == SynthesisRow::Row && r.label.Find(label) == 0) values.push_back(r.value.ToUtf8());
    return values;
}

// The first (or the last) of them; "<none>" without one.
std::string Value(const std::vector<SynthesisRow>& rows, const char16_t* label, bool last = false) {
    const std::vector<std::string> values = ValuesOf(rows, label);
    if (values.empty()) return "<none>";
    return last ? values.back() : values.front();
}

struct FinchSynthesisRows : ::testing::Test {
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
    // The rows of `plan`'s data with the selection the test sets in `input`.
    std::vector<SynthesisRow> Rows(const CardSpec& plan = CardSpec{}) {
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // ParseData gives 0 on success.
        EXPECT_EQ(finch::CFinchSCard::ParseData(data, finch_test::BuildCard(plan)), 0);
        // The input points at the fixture's own members, so a change to `counts` or `summary`
        // reaches the next report. Tests that call SynthesisReportRows themselves call Rows first,
        // which sets these pointers.
        input.counts = &counts;
        input.summary = &summary;
        return finch::SynthesisReportRows(data, input, complete);
    }
    finch::CFinchData data;
    finch::SynthesisCounts counts;
    CFinchSession summary;
    finch::SynthesisInput input;
    bool complete = false;
};

TEST_F(FinchSynthesisRows, TheDeviceItsPeriodAndTheLastSettings) {
    CardSpec plan;
    // 9:00 on March 1 is before noon, so the period starts on February 28 and runs for 10 days up
    // to March 9. The counter goes from 200h00 to 300h30, and 100h30 is 6030 minutes, or 603 a
    // day: 10h03.
    plan.firstDay = 1, plan.firstMonth = 3, plan.firstYear = 13, plan.firstHour = 9, plan.firstMinute = 0;
    plan.firstHourMeterHours = 200, plan.firstHourMeterMinutes = 0;
    plan.hourMeterHours = 300, plan.hourMeterMinutes = 30;
    SessionBytes last;
    last.day = 9, last.month = 3, last.year = 13, last.hour = 22, last.minute = 0;
    last.totalHours = 9, last.totalMinutes = 0;
    plan.sessions = {last};
    const auto rows = Rows(plan);
    EXPECT_TRUE(complete);
    EXPECT_EQ(Value(rows, u"Device"), "Morvane Alder (VER:1S010600)");
    EXPECT_EQ(Value(rows, u"Serial number"), "FN2400-000456");
    EXPECT_EQ(Value(rows, u"Hour counter Configuration"), "200h00");
    EXPECT_EQ(Value(rows, u"Hour counter Downloaded"), "300h30");
    EXPECT_EQ(Value(rows, u"Total  period"), "10 days ( 02/28/2013 - 03/09/2013 )");
    EXPECT_EQ(Value(rows, u"Average operation time"), "10h03 ( Total  period = 100h30 )");
    EXPECT_EQ(Value(rows, u"Prescribed pressure"), "9.50 cmH2O");
    EXPECT_EQ(Value(rows, u"Patient pressure"), "7.00 cmH2O");
    EXPECT_EQ(Value(rows, u"Ramp time"), "15min (30min)");
    EXPECT_EQ(Value(rows, u"Comfort pressure"), "4.00 cmH2O");

    // Clearing this one byte takes the ramp away, and the comfort pressure row then disappears
    // instead of showing dashes.
    CardSpec noRamp = plan;
    noRamp.prescription[3] = 0;
    finch::CFinchData other;
    ASSERT_EQ(finch::CFinchSCard::ParseData(other, finch_test::BuildCard(noRamp)), 0);
    const auto without = finch::SynthesisReportRows(other, input, complete);
    EXPECT_EQ(Value(without, u"Comfort pressure"), "<none>") << "no ramp, no comfort pressure";
}

TEST_F(FinchSynthesisRows, DaysOfTheSelectionWithoutADivisionByZero) {
    // The tab parts the days with use from those without. For 2 and 1 of 3 days, a week has 2 * 7
    // / 3 = 4.67, shown as 5, and 2.33, shown as 2. The last share is taken over all the selected
    // days: 1 of 3 is 33%, not 1 of the 2 with use.
    const struct {
        int with, without, compliant;
        const char* days;
        const char* week;
        const char* share;
        const char* usage;
    } cases[] = {
        {2, 1, 1, "2            \t1", "5            \t2", "66.7            \t33.3", "33%"},
        // Whole weeks would give 4: the days scale to a week.
        {8, 0, 8, "8            \t0", "7            \t0", "100.0            \t0.0", "100%"},
        {0, 0, 0, "0            \t0", "0            \t0", "0.0            \t0.0", "-"},
    };
    for (const auto& c : cases) {
        counts.nightsWithUse = c.with;
        counts.nightsWithoutUse = c.without;
        counts.compliantNights = c.compliant;
        // At least 1, because with 0 the report leaves out the analysis period and the case with
        // all counts at zero would not be tested.
        input.selectedNights = std::max(1, c.with + c.without);
        input.firstSelected = input.lastSelected = CMyOleDateTime(2026, 2, 1, 0, 0, 0);
        const auto rows = Rows();
        EXPECT_EQ(Value(rows, u"Number of days"), c.days);
        EXPECT_EQ(Value(rows, u"Average of days / week"), c.week);
        EXPECT_EQ(Value(rows, u"average % / Period"), c.share);
        EXPECT_EQ(Value(rows, u"% days of usage >= 3 h/d"), c.usage);
    }
}

TEST_F(FinchSynthesisRows, TheAnalysisPeriodShowsOnlyAnOkSummary) {
    counts.nightsWithUse = 1;
    input.selectedNights = 1;
    input.firstSelected = input.lastSelected = CMyOleDateTime(2026, 2, 3, 0, 0, 0);
    input.lowestMeanPressure = 100;
    input.highestMeanPressure = 130;
    summary.SetPressure(95u);
    summary.SetMeanPressure(110u);
    // One day, 2 hours and 10 minutes must be shown as 26h10: the hours run on past 24. Likewise 1
    // h 15 of ramp is 75min.
    summary.SetUsingDuration(CMyOleDateTimeSpan(1, 2, 10, 0));
    summary.SetRampDuration(CMyOleDateTimeSpan(0, 1, 15, 0));
    const struct {
        SESSION_STATE state;
        const char* total;
        const char* average;
        const char* ramp;
        const char* mean;
    } cases[] = {
        {SESSION_VALID, "26h10", "26h10", "75min", "11.00 cmH2O"},
        {SESSION_BAD_CHECKSUM, "--", "-- ", "-- ", "-- "},
    };
    for (const auto& c : cases) {
        summary.SetState(c.state);
        const auto rows = Rows();
        EXPECT_EQ(Value(rows, u"Start date"), "02/03/2026");
        EXPECT_EQ(Value(rows, u"Period"), "1 days");
        EXPECT_EQ(Value(rows, u"Total usage time"), c.total);
        // The last one is asked for, because the same label also stands earlier, in the part on
        // the device's whole period.
        EXPECT_EQ(Value(rows, u"Average usage time / day", true), c.average);
        EXPECT_EQ(Value(rows, u"Average time in ramp"), c.ramp) << "whole minutes";
        EXPECT_EQ(Value(rows, u"Average pressure"), c.mean);
    }
    // The counts still hold one night with use, so it is the number of selected nights that
    // decides.
    input.selectedNights = 0;
    EXPECT_EQ(Value(Rows(), u"Start date"), "<none>") << "no selection, no analysis period";
}

TEST_F(FinchSynthesisRows, WhereTheReportStops) {
    CardSpec plan;
    // A total of zero ends the report early, and `complete` tells the caller so.
    plan.totalSessions = 0;
    auto rows = Rows(plan);
    EXPECT_FALSE(complete);
    EXPECT_EQ(rows.size(), 5u) << "the title and the first four rows";

    CardSpec none;
    // The total is left at the builder's default here, so the report goes on past the point above
    // and shows dashes for want of sessions.
    none.sessions.clear();
    finch::CFinchData empty;
    ASSERT_EQ(finch::CFinchSCard::ParseData(empty, finch_test::BuildCard(none)), 0);
    rows = finch::SynthesisReportRows(empty, input, complete);
    EXPECT_EQ(Value(rows, u"Total  period"), "--");
    EXPECT_EQ(Value(rows, u"Average usage time / day"), "--");

    // No card has been read into this one, so a single message takes the place of the whole
    // report, title included.
    finch::CFinchData bare;
    rows = finch::SynthesisReportRows(bare, input, complete);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kind, SynthesisRow::Message);
    EXPECT_EQ(rows[0].label.ToUtf8(), "No settings found");
}

}  // namespace
