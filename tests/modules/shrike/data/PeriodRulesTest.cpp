// The analysis view's rules on a few sessions: the calendar's items, markers and tooltips, the
// compliance graph's nights and axis, and the summary of a selection.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/shrike/data/PeriodRules.h"

namespace {

using shrike::CTernStdSession;

// A session in short form for brace lists, always in March 2024. Pressures are in tenths of cmH2O,
// so 95 reads as 9.5. The last fields have defaults, so a case spells out only the fields up to
// the one it needs.
struct S {
    int day, hour, minute;
    int minutes;  // of use
    unsigned setPressure = 80;
    unsigned meanPressure = 80;
    SESSION_STATE state = SESSION_VALID;
    int rampMinutes = 0;
    int seconds = 0;
};

// Owns the sessions and lends them as the list of const pointers that the rules take. The pointers
// stay good only as long as this object lives, so the cases keep it in a local or use it within a
// single expression.
class Sessions {
public:
    explicit Sessions(const std::vector<S>& list) {
        for (const S& s : list) {
            auto r = std::make_unique<CTernStdSession>();
            r->SetDateTime(CMyOleDateTime(2024, 3, s.day, s.hour, s.minute, 0));
            // Minutes are split into hours and a rest: 465 becomes 7 h 45. Both durations get the
            // same value, so the expected numbers hold whichever of the two a rule reads.
            r->SetGlobalDuration(CMyOleDateTimeSpan(0, s.minutes / 60, s.minutes % 60, s.seconds));
            r->SetUsingDuration(CMyOleDateTimeSpan(0, s.minutes / 60, s.minutes % 60, s.seconds));
            r->SetRampDuration(CMyOleDateTimeSpan(0, 0, s.rampMinutes, 0));
            r->SetPressure(s.setPressure);
            r->SetMeanPressure(s.meanPressure);
            r->SetState(s.state);
            m_owned.push_back(std::move(r));
        }
        // Keeps the order in which the test wrote the sessions, since some rules depend on it.
        for (const auto& r : m_owned) list_.push_back(r.get());
    }
    const std::vector<const CTernStdSession*>& operator*() const { return list_; }

private:
    std::vector<std::unique_ptr<CTernStdSession>> m_owned;
    std::vector<const CTernStdSession*> list_;
};

TEST(ShrikeNightCalendar, OkSessionsOnlyAndAMarkerWhereTheSetPressureChanges) {
    // The tooltip compared below is text, so the string table is registered before the entries are
    // built.
    heron::RegisterStringTable();
    const Sessions sessions({{1, 22, 0, 465, 80, 95},
                             {2, 22, 0, 400, 80},
                             {3, 22, 0, 400, 120, 80, SESSION_BAD_CHECKSUM},
                             {4, 22, 0, 400, 90},
                             {5, 22, 0, 400, 80}});
    const auto entries = shrike::NightCalendarEntries(*sessions);
    // Five sessions go in and the one with the bad checksum gives no entry. Asserted, because
    // entries[0] is read below.
    ASSERT_EQ(entries.size(), 4u);
    std::vector<bool> markers;
    for (const auto& e : entries) markers.push_back(e.settingChange);
    // The set pressures left are 80, 80, 90 and 80. The first has nothing before it to differ
    // from, and going back to 80 is a change just as going to 90 is.
    EXPECT_EQ(markers, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(entries[0].start, CMyOleDateTime(2024, 3, 1, 22, 0, 0));
    // 22:00 plus 465 minutes runs past midnight, so the end carries the next day's date.
    EXPECT_EQ(entries[0].end, CMyOleDateTime(2024, 3, 2, 5, 45, 0));
    // The value is the mean pressure of 95, not the set pressure of 80, turned into cmH2O.
    EXPECT_DOUBLE_EQ(entries[0].value, 9.5);
    EXPECT_EQ(entries[0].tooltip.ToUtf8(), "Date : 03/01/2024 - 22:00\nDuration : 07h45\nAverage pressure : 9.5 cmH²O");

    EXPECT_TRUE(shrike::NightCalendarEntries(*Sessions({{1, 22, 0, 60, 80, 80, SESSION_INVALID_DATE}})).empty());
}

// A night belongs to the date of its evening, and a session that crosses noon is split between two
// nights. The mean weighs each session by its length: 120 minutes at 80 and 360 at 100 give 45600
// / 480 = 95.
TEST(ShrikeComplianceGraph, NightsRunFromNoonToNoonWithTheirWeightedMean) {
    const struct {
        const char* what;
        std::vector<S> sessions;
        std::vector<int> days;  // the evening's date of each night
        std::vector<double> hours;
        std::vector<double> means;
    } cases[] = {
        {"22:00 to 06:00", {{10, 22, 0, 480}}, {10}, {8}, {80}},
        {"two sessions of one night", {{10, 21, 0, 120, 80, 80}, {10, 23, 30, 360, 80, 100}}, {10}, {8}, {95}},
        // Cut exactly at the moved midnight: two hours on either side.
        {"10:00 to 14:00", {{10, 10, 0, 240}}, {9, 10}, {2, 2}, {80, 80}},
        {"4 h 30 min 50 s", {{10, 22, 0, 270, 80, 80, SESSION_VALID, 0, 50}}, {10}, {4.5}, {80}},
        {"not OK sessions are left out", {{10, 22, 0, 240, 80, 80, SESSION_INVALID_DATE}}, {}, {}, {}},
        // Ending at the moved midnight (noon) adds no empty night after it.
        {"up to noon", {{10, 22, 0, 840}}, {10}, {14}, {80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Sessions sessions(c.sessions);
        const auto nights = shrike::ComplianceNights(*sessions);
        // Must stop the case on a mismatch, since the loop indexes the expected lists by the
        // number of nights returned.
        ASSERT_EQ(nights.size(), c.days.size());
        for (std::size_t i = 0; i < nights.size(); ++i) {
            EXPECT_EQ(nights[i].start.GetDay(), c.days[i]);
            // Seconds are dropped: 4 h 30 min 50 s must give exactly 4.5.
            EXPECT_DOUBLE_EQ(shrike::NightHours(nights[i].duration), c.hours[i]);
            EXPECT_DOUBLE_EQ(nights[i].meanPressure, c.means[i]);
        }
    }
}

// The top is the next multiple of 5 at or above the hours, so one minute over 5 already gives 10.
// It is held at 24, which is also the top when there is no use at all.
TEST(ShrikeComplianceGraph, AxisTopFollowsTheLongestNight) {
    const struct {
        double hours;
        int top;
    } cases[] = {{0, 24}, {0.5, 5}, {4.5, 5}, {5, 5}, {5 + 1 / 60.0, 10}, {10, 10}, {14.9, 15}, {20, 20}, {20.5, 24}};
    for (const auto& c : cases) EXPECT_EQ(shrike::ComplianceAxisTop(c.hours), c.top) << c.hours;
}

TEST(ShrikePeriodSummary, SumsMeansAndTheFirstStateThatIsNotOk) {
    CTernStdSession summary;
    // Start from a value that no pressure has, so that the zeros expected for an empty list prove
    // the call wrote them.
    double lowest = -1;
    double highest = -1;
    shrike::ProcessAverageSession({}, summary, lowest, highest);
    EXPECT_EQ(summary.GetState(), SESSION_NOT_CHECKED);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 0);

    // Listed out of date order, so that the earliest start is not simply the first entry. The
    // third session has no duration but does have pressures and a ramp.
    const Sessions three({{2, 22, 0, 120, 80, 80, SESSION_VALID, 10},
                          {1, 22, 0, 360, 90, 100, SESSION_VALID, 0},
                          {3, 22, 0, 0, 70, 60, SESSION_VALID, 20}});
    shrike::ProcessAverageSession(*three, summary, lowest, highest);
    EXPECT_EQ(summary.GetState(), SESSION_VALID);
    EXPECT_EQ(summary.GetDateTime(), CMyOleDateTime(2024, 3, 1, 22, 0, 0)) << "the earliest start";
    EXPECT_NEAR(summary.GetGlobalDuration().GetTotalMinutes(), 480, 1e-6);
    // The mean of 10 and 20; counting the session with no ramp would give 10.
    EXPECT_NEAR(summary.GetRampDuration().GetTotalMinutes(), 15, 1e-6) << "sessions without ramp do not count";
    // (120 × 80 + 360 × 100) / 480 = 95; the session of zero length has no weight.
    EXPECT_NEAR(summary.GetMeanPressure(), 95, 1e-9);
    EXPECT_EQ(summary.GetPressure(), 70) << "the last session's set pressure";
    // The lowest comes from the session of zero length: it counts for the extremes though not for
    // the mean.
    EXPECT_EQ(lowest, 60);
    EXPECT_EQ(highest, 100);

    const struct {
        std::vector<SESSION_STATE> states;
        SESSION_STATE summary;
    } cases[] = {
        {{SESSION_VALID, SESSION_BAD_CHECKSUM, SESSION_INVALID_DATE}, SESSION_BAD_CHECKSUM},
        {{SESSION_BAD_CHECKSUM, SESSION_VALID}, SESSION_BAD_CHECKSUM},
        {{SESSION_INVALID_DATE}, SESSION_INVALID_DATE},
    };
    for (const auto& c : cases) {
        std::vector<S> list;
        // The sessions differ in nothing but their state, so list order alone decides which one
        // the summary takes.
        for (const SESSION_STATE st : c.states) list.push_back({1, 22, 0, 60, 80, 80, st});
        const Sessions sessions(list);
        shrike::ProcessAverageSession(*sessions, summary, lowest, highest);
        EXPECT_EQ(summary.GetState(), c.summary);
    }
    // No time at all: no mean rather than a division by zero.
    const Sessions empty({{1, 22, 0, 0, 80, 80}});
    shrike::ProcessAverageSession(*empty, summary, lowest, highest);
    EXPECT_EQ(summary.GetMeanPressure(), 0);
}

TEST(ShrikeSynthesis, SelectedNightsWithAndWithoutUseAndTheCompliantOnes) {
    // Night of the 1st: 2 h 40 + 0 h 40 after midnight; of the 2nd: 2 h 50; the 3rd: none; the
    // 4th: 5 h in a session with a bad checksum (any state counts as use).
    const Sessions sessions(
        {{1, 21, 0, 160}, {2, 3, 0, 40}, {2, 22, 0, 170}, {4, 22, 0, 300, 80, 80, SESSION_BAD_CHECKSUM}});
    // A selected night is given as midnight at the start of its evening's date, so the session at
    // 03:00 on the 2nd counts for night(1).
    const auto night = [](int day) { return CMyOleDateTime(2024, 3, day, 0, 0, 0); };
    const struct {
        const char* what;
        std::vector<CMyOleDateTime> selected;
        int hours;
        int withUse, withoutUse, compliant;
        std::size_t periodSessions;
    } cases[] = {
        {"nothing selected", {}, 3, 0, 0, 0, 0},
        {"all four", {night(1), night(2), night(3), night(4)}, 3, 3, 1, 2, 4},
        {"a night of 3 h 20 in two sessions", {night(1)}, 3, 1, 0, 1, 2},
        {"2 h 50 is not 3 hours", {night(2)}, 3, 1, 0, 0, 1},
        {"a night without sessions", {night(3)}, 3, 0, 1, 0, 0},
        {"a lower threshold", {night(2)}, 2, 1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For all four nights at 3 hours, the totals are 200, 170, 0 and 300 minutes. Three have
        // use, one has none, and two reach 180.
        const shrike::SynthesisCounts counts = shrike::CountSelectedNights(*sessions, c.selected, c.hours);
        EXPECT_EQ(counts.nightsWithUse, c.withUse);
        EXPECT_EQ(counts.nightsWithoutUse, c.withoutUse);
        EXPECT_EQ(counts.compliantNights, c.compliant);
        // The period holds sessions, not nights: night(1) alone brings two.
        EXPECT_EQ(counts.period.size(), c.periodSessions);
    }
}

}  // namespace
