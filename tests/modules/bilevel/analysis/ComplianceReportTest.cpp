// The bilevel usage report in the analysis view with stored Maple and MapleST data: its groups
// and rows, the days with and without use per week and as shares of the period, the averages over
// the nights with data and over every selected day, the selections without data, and its PDF of
// the text alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/bilevel/analysis/CBilevelComplianceReport.h"
#include "tests/modules/bilevel/analysis/ReportFixture.h"
#include "tests/modules/kit/analysis/ReportActions.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace bilevel {
namespace {

using test::SessionPlan;

// Checks the usage report's text against figures worked out by hand from planned sessions. Each
// test stores its sessions, opens the report and selects a range of days through Show, then reads
// the rows back by group title and caption. The main distinction under test is the divisor: nights
// with data for one average, selected days for the other. These strings serve as lookup keys as
// well as expected titles, so they must match the report's text exactly.
const char* const kSummary = "Summary";
const char* const kSettings = "Latest settings for the period";
const char* const kOnTime = "Device ON duration - (Aver.h/d):";
const char* const kUseTime = "Usage time - (Aver.h/d):";

class ComplianceReport : public test::ReportTest {
protected:
    CBilevelComplianceReport& Report() {
        return *dynamic_cast<CBilevelComplianceReport*>(View().GetReport(AR_COMPLIANCE));
    }
    // The order matters: the data must be there before the report is shown, and the report before
    // days are chosen in it. Both ends of the range are included, so 1 to 14 selects fourteen days
    // and 3 to 4 selects two.
    void Show(const std::vector<SessionPlan>& plans, int first, int last, DeviceType model = MORVANE_MAPLE) {
        GiveStored(plans, model);
        ShowReport(AR_COMPLIANCE);
        Choose(first, last);
    }
    test::Rows Group(const char* title) { return test::GroupRows(Report().GetReportWnd(), title); }
    std::string Text(const char* title, const std::string& caption) {
        return test::RowText(Report().GetReportWnd(), title, caption);
    }
};

TEST_F(ComplianceReport, GroupsOfAFortnight) {
    for (DeviceType model : {MORVANE_MAPLE, MORVANE_MAPLEST}) {
        SCOPED_TRACE(model);
        // Fourteen days, eleven nights with data: ten nights and the session of no minute on the
        // morning of the 10th, which the night of the 9th takes.
        Show(test::Fortnight(), 1, 14, model);
        ASSERT_EQ(View().GetCurrentReportKind(), AR_COMPLIANCE);
        EXPECT_EQ(Report().GetDlgCtrlID(), 966);
        EXPECT_EQ(test::Titles(Report().GetReportWnd()),
                  (std::vector<std::string>{"Analysis period", kSummary, kSettings, "Days", "Usage"}));
        // The end date is the morning after the last selected day: nights 1 to 14 end on the 15th,
        // and the period is still 14 days.
        EXPECT_EQ(Group("Analysis period"),
                  (test::Rows{{"Start date :", "03/01/2026"}, {"End date :", "03/15/2026"}, {"Period :", "14 days"}}));
        // 91h23 is 5483 minutes; over 14 days that is 391.6, shown as 6h31 with the fraction
        // dropped. Ten of the fourteen days reach 3 hours, 71%, because the night holding the
        // session of no minute has data but no use.
        EXPECT_EQ(Group(kSummary), (test::Rows{{kOnTime, "91h23 - (6h31 h/d)"},
                                               {kUseTime, "91h23 - (6h31 h/d)"},
                                               {"Time in ramp :", "0h00mn"},
                                               {"Mask disconnected :", "0h00mn"},
                                               {"% days of usage >= 3 h/d :", "71%"}}));
        EXPECT_EQ(Text(kSettings, "Backup frequency :"), model == MORVANE_MAPLEST ? "12 bpm" : "<none>");
        // Fourteen days are two weeks, so 11 and 3 days become 5.5 and 1.5 a week; 11 / 14 is
        // 78.6%.
        EXPECT_EQ(Group("Days"), (test::Rows{{"", "Usage   \tNo usage"},
                                             {"Number of days :", "11            \t3"},
                                             {"Average of days / week :", "5.5            \t1.5"},
                                             {"average % / Period :", "78.6            \t21.4"}}));
        // The first average divides by the eleven nights with data, 5483 / 11 = 498 minutes or
        // 8h18, the second by all fourteen days. The minimum is 0h00 because the night without a
        // minute counts as a night with data.
        EXPECT_EQ(Group("Usage"), (test::Rows{{"", "Usage   \tTotal  period"},
                                              {"Average :", "8h18   \t6h31"},
                                              {"Min. :", "0h00   \t0h00"},
                                              {"Max. :", "25h00   \t25h00"},
                                              {"", ""}}));
    }
}

TEST_F(ComplianceReport, WeeksArePartsOfWeeks) {
    // Ten days, seven of them with sessions: 10 / 7 weeks.
    std::vector<SessionPlan> plans;
    for (int day : {1, 2, 4, 5, 7, 8, 10}) plans.push_back({.day = day, .minutes = 360});
    Show(plans, 1, 10);
    EXPECT_EQ(Text("Days", "Number of days :"), "7            \t3");
    // 7 / (10 / 7) = 4.9 and 3 / (10 / 7) = 2.1, which add up to 7 days. Rounding to whole weeks
    // would give other figures.
    EXPECT_EQ(Text("Days", "Average of days / week :"), "4.9            \t2.1");
    EXPECT_EQ(Text("Days", "average % / Period :"), "70.0            \t30.0");
}

TEST_F(ComplianceReport, AveragesOverTheNightsWithDataAndOverEveryDay) {
    // Ten nights of 6 h over fourteen days.
    std::vector<SessionPlan> plans;
    for (int day : {1, 2, 3, 4, 5, 8, 9, 10, 11, 12}) plans.push_back({.day = day, .minutes = 360});
    Show(plans, 1, 14);
    // The 60 hours make 6h00 over the ten nights and 60 / 14 = 4.29 hours, so 4h17, over the
    // fourteen days. The summary uses the second.
    EXPECT_EQ(Text("Usage", "Average :"), "6h00   \t4h17");
    EXPECT_EQ(Text(kSummary, kUseTime), "60h00 - (4h17 h/d)");
}

TEST_F(ComplianceReport, DaysWithoutSessionsAndNoSelection) {
    // The sessions lie on either side of the selected days, so data are stored but none falls into
    // the selection.
    Show({{.day = 2}, {.day = 5}}, 3, 4);
    EXPECT_EQ(Text(kSummary, kOnTime), "0h00 - (0h00 h/d)");
    EXPECT_EQ(Text(kSummary, "% days of usage >= 3 h/d :"), "0%");
    EXPECT_EQ(Group(kSettings), (test::Rows{{"No data available", " "}}));
    EXPECT_EQ(Text("Days", "Number of days :"), "0            \t2");
    // Without a night the usage rows show dashes, which keeps them apart from a night of no
    // minute, whose minimum is 0h00.
    for (const char* row : {"Average :", "Min. :", "Max. :"}) EXPECT_EQ(Text("Usage", row), "-   \t-") << row;
    // Clears the selection and rebuilds the rows by hand; the prompt then replaces all the groups.
    Report().GetNightCalendar().SelectItems(std::vector<CMyOleDateTime>{}, 0);
    Report().BuildItems();
    EXPECT_EQ(test::Titles(Report().GetReportWnd()), (std::vector<std::string>{"Please select a period to analyze"}));
}

TEST_F(ComplianceReport, AFortnightOfAMaple) {
    Show(test::Fortnight(), 1, 14);
    // A fixed size keeps pictures comparable, and the pump lets the new layout be painted before
    // the grab.
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "bilevel-compliance-fortnight.png"));
}

TEST_F(ComplianceReport, PdfHoldsTheTextAlone) {
    m_keepDocuments = true;
    Show(test::Fortnight(), 1, 14);
    const std::string pdf = (m_dir / "bilevel-compliance.pdf").string();
    ASSERT_TRUE(analysis_test::ExportReport(Report(), pdf));
    ASSERT_EQ(pdfprobe::PageCount(pdf), 1);
    const std::string text = pdfprobe::Text(pdf, 1);
    // The figure 78.6 shows that computed values reach the PDF, not just titles, and the missing
    // calendar title below shows that the calendar is left out.
    for (const char* seen : {"Usage report", "Analysis period", "Number of days", "78.6"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen;
    EXPECT_EQ(text.find("Night calendar"), std::string::npos);
}

}  // namespace
}  // namespace bilevel
