// The Osprey compliance (usage) report: the nights used and not used, per week and as shares,
// the durations over the nights with data or every selected night, the "mn" forms, the settings
// group it shares with the synthesis, and its PDF part without the calendar.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/osprey/analysis/COspreyComplianceReport.h"
#include "modules/osprey/data/COspreySettings.h"
#include "tests/modules/osprey/analysis/AnalysisFixture.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace osprey {
namespace {

using test::SessionPlan;

// Checks the compliance report through the text of its rows, built by the view from small sets of
// March 2026 sessions. A test calls the fixture's Show, which loads the sessions, opens the report
// and then selects a run of days; Text reads a row back by group title and caption. The expected
// figures therefore rest on both the session list and the selected range. The last two tests go
// further: one exports the report to a PDF, the other changes the settings of data already loaded
// and refreshes the rows.
CMyOleDateTime Day(int day) {
    return CMyOleDateTime(2026, 3, day, 0, 0, 0);
}

class ComplianceReport : public test::OspreyViewTest {
protected:
    // The view must hold a report of this class at AR_COMPLIANCE, since the cast result is
    // dereferenced at once.
    COspreyComplianceReport& Report() {
        return *dynamic_cast<COspreyComplianceReport*>(View().GetReport(AR_COMPLIANCE));
    }
    // The range is inclusive: 2 and 5 select four nights, whether or not they have sessions. The
    // sessions are loaded and the report opened before the days are picked on the graph.
    void Show(const std::vector<SessionPlan>& sessions, int first, int last) {
        Give(sessions);
        driver.Click(View().GetReportButton(AR_COMPLIANCE));
        driver.Pump();
        std::vector<CMyOleDateTime> dates;
        for (int d = first; d <= last; ++d) dates.push_back(Day(d));
        CCalendarGraph& graph = View().GetComplianceGraph();
        graph.SelectItems(dates);
        NMHDR header{graph.GetSafeHwnd(), COspreyAnalysis::kIdComplianceGraph, 100};
        LRESULT result = 0;
        // Calling the handler with a hand-made header passes the selection to the view without
        // relying on a notification from the graph.
        View().OnComplianceGraphSelChanged(&header, &result);
        driver.Pump();
    }
    // Two markers tell a missing group from a missing row. Captions are compared whole, down to
    // the blank before a colon, and the first match wins.
    std::string Text(const char* title, const std::string& caption) {
        CReportWndGroup group;
        if (!Report().GetReportWnd().GetGroup(CString::FromUtf8(title), group)) return "<no group>";
        for (const CReportWndItem& item : group.GetItems())
            if (item.GetCaption().ToUtf8() == caption) return item.GetText().ToUtf8();
        return "<none>";
    }
};

std::vector<SessionPlan> NightsOn(const std::vector<int>& days, int minutes = 300) {
    std::vector<SessionPlan> plans;
    for (int d : days) plans.push_back({.day = d, .minutes = minutes});
    return plans;
}

TEST_F(ComplianceReport, DaysUsedAndNotUsed) {
    struct Case {
        std::string name;
        std::vector<int> days;  // nights with data
        int first, last;        // the selection
        std::string count, perWeek, share;
    };
    // Each text holds the used nights, a tab, then the unused ones. Seven nights out of ten give 7
    // x 7 / 10 = 4.9 days a week, leaving 2.1, and shares of 70 and 30 %.
    const std::vector<Case> cases = {
        {"ten nights, seven with data",
         {1, 2, 3, 5, 6, 8, 10},
         1,
         10,
         "7            \t3",
         "4.9            \t2.1",
         "70.0            \t30.0"},
        {"one night with data", {4}, 4, 4, "1            \t0", "7.0            \t0.0", "100.0            \t0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> days = c.days;
        // A night after the period keeps its last day a day of the graph.
        days.push_back(12);
        Show(NightsOn(days), c.first, c.last);
        EXPECT_EQ(Text("Days", "Number of days :"), c.count);
        EXPECT_EQ(Text("Days", "Average of days / week :"), c.perWeek);
        EXPECT_EQ(Text("Days", "average % / Period :"), c.share);
    }
}

TEST_F(ComplianceReport, DurationsAndTheirForms) {
    // 30 h 15 min of use over four selected nights, three of them with data.
    Show({{.day = 2, .minutes = 600}, {.day = 3, .minutes = 600}, {.day = 4, .minutes = 615}, {.day = 7}}, 2, 5);
    // 600 + 600 + 615 = 1815 min, or 30h15. Over four nights that is 453.75 min, shown as 7h33
    // with the fraction dropped. The session of the 7th is outside the selection and adds nothing.
    EXPECT_EQ(Text("Summary", "Device ON duration - (Aver.h/d):"), "30h15 - (7h33 h/d)");
    EXPECT_EQ(Text("Summary", "Usage time - (Aver.h/d) :"), "30h15 - (7h33 h/d)");
    EXPECT_EQ(Text("Summary", "Time in ramp :"), "0h00mn");
    // The average use over the nights with data, the device's over every selected night.
    EXPECT_EQ(Text("Usage", "Average :"), "10h05   \t7h33");
    // The empty night of the 5th does not count here, or the minimum would be zero.
    EXPECT_EQ(Text("Usage", "Min. :"), "10h00   \t10h00");
    EXPECT_EQ(Text("Usage", "Max. :"), "10h15   \t10h15");
    EXPECT_NE(Text("Latest settings for the period", "Mode :"), "<none>");
}

TEST_F(ComplianceReport, NightsWithoutData) {
    // The two sessions lie on either side of the selected days, so the data are not empty but the
    // period is.
    Show(NightsOn({2, 8}), 4, 6);
    EXPECT_EQ(Text("Summary", "Device ON duration - (Aver.h/d):"), "0");
    EXPECT_EQ(Text("Days", "Number of days :"), "0            \t3");
    // With no night to average over, the row shows dashes rather than a zero duration.
    EXPECT_EQ(Text("Usage", "Average :"), "-   \t-");
    EXPECT_EQ(Text("Latest settings for the period", "No data available"), " ");
}

TEST_F(ComplianceReport, PdfIsTheTextAlone) {
    m_keepDocuments = true;
    Show(NightsOn({1, 2, 3, 5, 6, 8, 10, 12}), 1, 10);
    const std::string pdf = (m_dir / "osprey-compliance.pdf").string();
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(pdf)), 1);
    double y = 0;
    Report().ExportPDF(doc, y);
    // The document is closed before the probe opens the file by its path.
    doc.Close();
    ASSERT_EQ(pdfprobe::PageCount(pdf), 1);
    const std::string text = pdfprobe::Text(pdf, 1);
    for (const char* row :
         {"Analysis period", "Summary", "Latest settings for the period", "Days", "Usage", "70.0", "30.0", "4.9"})
        EXPECT_NE(text.find(row), std::string::npos) << row;
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "osprey-compliance-ten-nights.png"));
}

TEST_F(ComplianceReport, FixedCpapInHectopascals) {
    Show(NightsOn({2, 3, 4}), 2, 4);
    COspreyData* data = View().GetData();
    ASSERT_NE(data, nullptr);
    data->GetCurrentSettings()->SetPressureUnit(PRESSURE_UNIT_HPA);
    for (int i = 0; i < data->GetSessionCount(); ++i) {
        // Taken by reference, so the mode and unit change in the session itself.
        COspreySettings& s = data->GetOspreySession(i)->GetSessionSettings();
        s.SetModeOsprey(0);
        s.SetPressureUnit(PRESSURE_UNIT_HPA);
    }
    // The settings were changed behind the view's back: the selection's parameters are worked out
    // again first, then the rows are rebuilt from them.
    View().UpdateSelectionParameters();
    Report().UpdateItems();
    EXPECT_EQ(Text("Latest settings for the period", "Mode :"), "CPAP");
    // 8 cmH2O as the device's unit shows it.
    EXPECT_EQ(Text("Latest settings for the period", "Prescribed pressure :"), "7.8 hPa");
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "osprey-compliance-cpap-hpa.png"));
}

}  // namespace
}  // namespace osprey
