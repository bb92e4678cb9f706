// The synthesis report's rows on cards from the card builder: the period, the averages, the days,
// the last settings and the analysis period, and where the report stops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/SynthesisRows.h"
#include "tests/modules/shrike/data/CardImages.h"

namespace {

using shrike::SynthesisRow;
using shrike_test::CardSpec;
using shrike_test::SessionBytes;

// Holds all that the report reads. A test loads a card into data, changes counts, summary or
// input, and calls Rows() again to see the effect.
class ShrikeSynthesisRows : public ::testing::Test {
protected:
    ShrikeSynthesisRows() {
        heron::RegisterStringTable();
        // The input only points at the fixture's own counts and summary, so later changes to them
        // reach the next report without setting the input again.
        input.counts = &counts;
        input.summary = &summary;
    }
    // ParseData returns 0 on success. A failed assertion here leaves only this helper, not the
    // test that called it.
    void Load(const CardSpec& plan) {
        ASSERT_EQ(shrike::CTernStdSCard::ParseData(data, shrike_test::BuildCard(plan)), 0);
    }
    std::vector<SynthesisRow> Rows() {
        // The local hides the member of the same name; the result is copied to the member so that
        // tests can check it after the call.
        bool complete = false;
        std::vector<SynthesisRow> rows = shrike::SynthesisReportRows(data, input, complete);
        this->complete = complete;
        return rows;
    }
    // The value of the first row whose label starts with `label`; "<none>" without one.
    static std::string Value(const std::vector<SynthesisRow>& rows, const char16_t* label) {
        // Only the start of the label is compared and the first match wins, so the text given must
        // be long enough to pick out one row. Titles are passed over, as they may begin with the
        // same words.
        for (const SynthesisRow& r : rows)
            if (r.kind == SynthesisRow::Row && r.label.Find(label) == 0) return r.value.ToUtf8();
        return "<none>";
    }
    // Unlike Value, this needs the whole title to match.
    static bool HasTitle(const std::vector<SynthesisRow>& rows, const char16_t* title) {
        for (const SynthesisRow& r : rows)
            if (r.kind == SynthesisRow::Title && r.label == CString(title)) return true;
        return false;
    }

    shrike::CTernStdData data;
    shrike::SynthesisCounts counts;
    shrike::CTernStdSession summary;
    shrike::SynthesisInput input;
    bool complete = false;
};

TEST_F(ShrikeSynthesisRows, PeriodAndAveragesOverTheShiftedDays) {
    CardSpec plan;
    // First compliance 1 March 2013 09:00; the last session ends on 10 March at 07:00.
    plan.firstDay = 1, plan.firstMonth = 3, plan.firstYear = 13, plan.firstHour = 9, plan.firstMinute = 0;
    plan.firstHourMeterHours = 200, plan.firstHourMeterMinutes = 0;
    // The average rests on the difference of the two counters: 300 h 30 less 200 h 00 is 100 h 30.
    plan.hourMeterHours = 300, plan.hourMeterMinutes = 30;
    SessionBytes last;
    last.day = 9, last.month = 3, last.year = 13, last.hour = 22, last.minute = 0;
    // Nine hours from 22:00 on the 9th end at 07:00 on the 10th, which still belongs to the day of
    // the 9th.
    last.totalHours = 9, last.totalMinutes = 0;
    plan.sessions = {last};
    Load(plan);
    const auto rows = Rows();
    EXPECT_TRUE(complete);
    // Days change at noon, so a start at 09:00 on 1 March falls on 28 February. From there to 9
    // March, both included, makes 10 days.
    EXPECT_EQ(Value(rows, u"Total  period"), "10 days ( 02/28/2013 - 03/09/2013 )");
    // 100 h 30 of operation over 10 days.
    EXPECT_EQ(Value(rows, u"Average operation time"), "10h03 ( Total  period = 100h30 )");
    EXPECT_EQ(Value(rows, u"Hour counter Configuration"), "200h00");
    EXPECT_EQ(Value(rows, u"Downloaded sessions"), "1");
    EXPECT_FALSE(HasTitle(rows, u"Analysis period")) << "no night selected";
    // One value carries two columns, nights with use and nights without, parted by blanks and a
    // tab that the comparison includes.
    EXPECT_EQ(Value(rows, u"Number of days"), "0            \t0");
    EXPECT_EQ(Value(rows, u"Average of days / week"), "0            \t0");
    // With no nights counted the shares are zero rather than a division by zero.
    EXPECT_EQ(Value(rows, u"average % / Period"), "0.0            \t0.0");
}

// Days per week are the count times 7 over all nights, rounded to the nearest whole: 4 and 5 of 9
// give 3.1 and 3.9, shown as 3 and 4. Shares keep one decimal.
TEST_F(ShrikeSynthesisRows, DaysPerWeekAndShares) {
    Load(CardSpec{});
    const struct {
        int with, without;
        const char* days;
        const char* week;
        const char* share;
    } cases[] = {
        {10, 4, "10            \t4", "5            \t2", "71.4            \t28.6"},
        {4, 5, "4            \t5", "3            \t4", "44.4            \t55.6"},
    };
    for (const auto& c : cases) {
        counts.nightsWithUse = c.with;
        counts.nightsWithoutUse = c.without;
        const auto rows = Rows();
        EXPECT_EQ(Value(rows, u"Number of days"), c.days);
        EXPECT_EQ(Value(rows, u"Average of days / week"), c.week);
        EXPECT_EQ(Value(rows, u"average % / Period"), c.share);
    }
}

TEST_F(ShrikeSynthesisRows, TheAnalysisPeriodAndAPeriodThatIsNotOk) {
    Load(CardSpec{});  // pressure alter on
    counts.nightsWithUse = 3;
    counts.nightsWithoutUse = 1;
    // Two compliant nights out of four make the 50% expected below.
    counts.compliantNights = 2;
    input.selectedNights = 4;
    input.firstSelected = CMyOleDateTime(2026, 2, 1, 0, 0, 0);
    input.lastSelected = CMyOleDateTime(2026, 2, 4, 0, 0, 0);
    // The threshold also appears in the row's label, so the lookups below spell out "4 h/d".
    input.hoursNumber = 4;
    input.lowestMeanPressure = 88;
    input.highestMeanPressure = 101;
    summary.SetState(SESSION_VALID);
    summary.SetPressure(95u);
    summary.SetMeanPressure(94u);
    // The day is folded into the hours: 1 day 2 h 10 is shown as 26h10.
    summary.SetUsingDuration(CMyOleDateTimeSpan(1, 2, 10, 0));
    summary.SetRampDuration(CMyOleDateTimeSpan(0, 0, 12, 0));
    auto rows = Rows();
    EXPECT_TRUE(HasTitle(rows, u"Analysis period"));
    EXPECT_EQ(Value(rows, u"Period"), "4 days");
    EXPECT_EQ(Value(rows, u"% days of usage >= 4 h/d"), "50%");
    EXPECT_EQ(Value(rows, u"Total usage time"), "26h10");
    EXPECT_EQ(Value(rows, u"Min. pressure"), "8.80 cmH2O");
    EXPECT_EQ(Value(rows, u"Average pressure"), "9.40 cmH2O");
    EXPECT_NE(Value(rows, u"Patient pressure"), "<none>");

    // Rows built from the summary turn to dashes when its state is not OK. The share of days comes
    // from the counts and is not affected.
    summary.SetState(SESSION_BAD_CHECKSUM);
    rows = Rows();
    EXPECT_EQ(Value(rows, u"Total usage time"), "--");
    EXPECT_EQ(Value(rows, u"Average pressure"), "-- ");
    EXPECT_EQ(Value(rows, u"% days of usage >= 4 h/d"), "50%") << "still shown";
}

TEST_F(ShrikeSynthesisRows, ThePdfPageCountsItsOwnDaysAndKeepsEveryRow) {
    CardSpec plan;
    // First compliance 1 March 2013 09:00; the last session starts on 10 March at 23:00.
    plan.firstDay = 1, plan.firstMonth = 3, plan.firstYear = 13, plan.firstHour = 9, plan.firstMinute = 0;
    plan.firstHourMeterHours = 200, plan.firstHourMeterMinutes = 0;
    // 310 h less 200 h is 110 h, which over the page's 11 days gives 10h00.
    plan.hourMeterHours = 310, plan.hourMeterMinutes = 0;
    plan.totalSessions = 0;    // the screen stops there, the page does not
    plan.prescription[5] = 0;  // pressure alter off
    SessionBytes last;
    // This session ends on the 11th at 07:00, yet the page shows the 10th: it goes by the calendar
    // date of the start, without the shift at noon used on screen.
    last.day = 10, last.month = 3, last.year = 13, last.hour = 23, last.minute = 0;
    last.totalHours = 8, last.totalMinutes = 0;
    plan.sessions = {last};
    Load(plan);
    input.forPdf = true;
    summary.SetState(SESSION_BAD_CHECKSUM);
    // A night has to be selected for the analysis period to be reported; its rows are checked at
    // the end.
    input.selectedNights = 1;
    input.firstSelected = input.lastSelected = CMyOleDateTime(2013, 3, 10, 0, 0, 0);
    const auto rows = Rows();
    EXPECT_TRUE(complete);
    // 9 days between, the morning of the first and the evening of the last.
    EXPECT_EQ(Value(rows, u"Total  period"), "11 days ( 03/01/2013 - 03/10/2013 )");
    EXPECT_EQ(Value(rows, u"Average operation time"), "10h00 ( Total  period = 110h00 )");
    EXPECT_EQ(Value(rows, u"Prescribed pressure"), "9.50 cmH2O");
    EXPECT_EQ(Value(rows, u"Pressure alter"), "no") << "kept on the page as on screen";
    EXPECT_NE(Value(rows, u"Patient pressure"), "<none>") << "shown whatever the alteration";
    // A period that is not OK reads as on screen.
    EXPECT_EQ(Value(rows, u"Total usage time"), "--");
    EXPECT_EQ(Value(rows, u"Average pressure"), "-- ");
}

TEST_F(ShrikeSynthesisRows, WhereTheReportStops) {
    CardSpec plan;
    // A session total of zero ends the screen report early and leaves complete false.
    plan.totalSessions = 0;
    Load(plan);
    auto rows = Rows();
    EXPECT_FALSE(complete);
    EXPECT_EQ(rows.size(), 5u) << "the title and the first four rows";

    // Pressure alter off: no patient pressure row.
    CardSpec off;
    off.prescription[5] = 0;
    // A fresh object, so that nothing of the card loaded above remains. Load() is not used because
    // it fills the fixture's data.
    shrike::CTernStdData other;
    ASSERT_EQ(shrike::CTernStdSCard::ParseData(other, shrike_test::BuildCard(off)), 0);
    rows = shrike::SynthesisReportRows(other, input, complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(Value(rows, u"Pressure alter"), "no");
    EXPECT_EQ(Value(rows, u"Patient pressure"), "<none>");

    // No settings record: one message and nothing else.
    shrike::CTernStdData empty;
    // Starts true, so that the false expected below must come from the call.
    bool done = true;
    const auto message = shrike::SynthesisReportRows(empty, input, done);
    EXPECT_FALSE(done);
    // Asserted, because message[0] is read next.
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0].kind, SynthesisRow::Message);
}

}  // namespace
