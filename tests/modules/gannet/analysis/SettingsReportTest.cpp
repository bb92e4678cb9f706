// The settings report as the clinician meets it: which settings records a selection lists (those
// dated within it, newest first, and the one already in force when it begins), the rows of
// each record, the reports without data or selection, rebuilding after a selection on the
// compliance graph and on its own calendar, and its picture.

#include <gtest/gtest.h>

#include <QImage>

#include "modules/gannet/analysis/CTernAutoSettingsReport.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "tests/modules/gannet/analysis/ReportData.h"
#include "tests/support/Shots.h"

namespace {

using gannet::CTernAutoAnalysis;
using gannet::CTernAutoData;
using gannet::CTernAutoSettings;
using gannet::CTernAutoSettingsReport;
using report_test::Rows;

CMyOleDateTime May(int day, int hour = 0, int minute = 0, int second = 0) {
    return CMyOleDateTime(2024, 5, day, hour, minute, second);
}

// Nights of May 1 to 25 and settings records dated 2, 10 and 20 May at 15:00, 21 May at 11:59:59
// and at 12:00:00; a record of the platform's own class on 12 May.
std::unique_ptr<CTernAutoData> MayData() {
    auto data = std::make_unique<CTernAutoData>();
    unsigned number = 1;
    for (int day = 1; day <= 25; ++day) {
        gannet_test::NightPlan n;
        n.year = 2024;
        n.month = 5;
        n.day = day;
        n.minutes = 360;
        n.records = 10;
        data->AddSession(gannet_test::NewNightSession(n, number++), false);
    }
    int pressure = 60;
    for (const CMyOleDateTime& date : {May(2, 15), May(10, 15), May(20, 15), May(21, 11, 59, 59), May(21, 12)}) {
        auto* s = new CTernAutoSettings(SOMNIVALE_CEDAR);
        s->SetConsPressure(pressure);
        s->SetPatientPressure(static_cast<unsigned>(pressure));
        pressure += 5;
        s->SetDate(date);
        EXPECT_GE(data->AddSettings(s, false), 0) << date.Format(u"%d %H:%M:%S").ToUtf8();
    }
    auto* other = new CTernBaseSettings;
    other->SetDate(May(12, 15));
    EXPECT_GE(data->AddSettings(other, false), 0);
    return data;
}

class SettingsReport : public report_test::ReportViewTest {
protected:
    CTernAutoSettingsReport& Settings() {
        return dynamic_cast<CTernAutoSettingsReport&>(*View().GetReport(gannet::AR_SETTINGS));
    }
    void Show() {
        View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdSettings, 0);
        driver.Pump();
        ASSERT_EQ(View().GetCurrentReportKind(), gannet::AR_SETTINGS);
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const CReportWndGroup& group : Settings().GetReportWnd().GetGroups())
            titles.push_back(group.GetTitle().ToUtf8());
        return titles;
    }
    Rows Group(const char* title) { return report_test::GroupRows(Settings().GetReportWnd(), title); }
    std::string Text(const char* title, const char* caption) {
        for (const auto& [c, t] : Group(title))
            if (c == caption) return t;
        return "<none>";
    }
};

TEST_F(SettingsReport, TheRecordsInForceOverTheSelectionNewestFirst) {
    Give(MayData());
    Show();
    EXPECT_EQ(Settings().GetDlgCtrlID(), 970);
    EXPECT_EQ(Settings().GetReportWnd().GetDlgCtrlID(), 984);
    const struct {
        int first, last;
        std::vector<std::string> titles;
    } cases[] = {
        // The record of 2 May ran from before the 5th: it is listed last.
        {5, 20, {"05/21/2024 - 11:59", "05/20/2024 - 15:00", "05/10/2024 - 15:00", "05/02/2024 - 15:00"}},
        // Nothing changed within: the record in force, not the platform's record of the 12th.
        {11, 19, {"05/10/2024 - 15:00"}},
        // The change at noon after the last night belongs to the next night.
        // A change at the very start of the period: the one before it is no longer in force.
        {21, 21, {"05/21/2024 - 12:00"}},
        {22, 25, {"05/21/2024 - 12:00"}},
        {2, 2, {"05/02/2024 - 15:00"}},
        // Before any record.
        {1, 1, {"No data available"}},
    };
    for (const auto& c : cases) {
        ChooseOnGraph(May(c.first), May(c.last));
        EXPECT_EQ(Titles(), c.titles) << c.first << " - " << c.last;
    }
}

TEST_F(SettingsReport, EachRecordListsItsSettings) {
    GiveMonth();
    Show();
    ChooseOnGraph(CMyOleDateTime(2024, 3, 1, 0, 0, 0), CMyOleDateTime(2024, 3, 31, 0, 0, 0));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"03/22/2024 - 22:31", "03/15/2024 - 22:31", "03/08/2024 - 22:31",
                                                  "03/01/2024 - 22:30"}));
    // Auto-CPAP with the command on flow-limitation runs and the slow decrease.
    const Rows automatic = Group("03/15/2024 - 22:31");
    ASSERT_EQ(automatic.size(), 10u);
    EXPECT_EQ(automatic[0], (std::pair<std::string, std::string>{"Mode", "A-PAP+FL"}));
    EXPECT_EQ(Text("03/15/2024 - 22:31", "Min pressure"), "6.0 cmH2O");
    EXPECT_EQ(Text("03/15/2024 - 22:31", "Max pressure"), "16.0 cmH2O");
    EXPECT_EQ(Text("03/15/2024 - 22:31", "Pressure decrease"), "slow");
    EXPECT_EQ(Text("03/15/2024 - 22:31", "Command on Flow Limitation Run"), "enabled");
    EXPECT_EQ(Text("03/15/2024 - 22:31", "Latency time"), "15 min (30 min)");
    EXPECT_EQ(Text("03/08/2024 - 22:31", "Pressure decrease"), "fast");
    EXPECT_EQ(Text("03/08/2024 - 22:31", "Command on Flow Limitation Run"), "disabled");
    // CPAP with its ramp.
    const Rows cpap = Group("03/22/2024 - 22:31");
    ASSERT_EQ(cpap.size(), 8u);
    EXPECT_EQ(cpap[0], (std::pair<std::string, std::string>{"Mode", "CPAP"}));
    EXPECT_EQ(Text("03/22/2024 - 22:31", "Prescribed pressure"), "10.0 cmH2O");
    EXPECT_EQ(Text("03/22/2024 - 22:31", "Ramp time"), "20 min (45 min)");
    EXPECT_EQ(cpap.back().first, "Comfort calibration CC+");
    // Every text in bold black.
    CReportWndGroup group;
    ASSERT_TRUE(Settings().GetReportWnd().GetGroup(u"03/22/2024 - 22:31", group));
    const CTextBox* style = group.GetItems().at(0).GetTextProperties();
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetFontStyle(), TXT_FONT_BOLD);
    EXPECT_EQ(style->GetFont(), CString(u"Arial"));
}

TEST_F(SettingsReport, NoDataNoSessionNoSelection) {
    Show();
    Settings().UpdateReport();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No data available"}));
    auto empty = std::make_unique<CTernAutoData>();
    auto* s = new CTernAutoSettings(SOMNIVALE_CEDAR);
    s->SetDate(May(2, 15));
    empty->AddSettings(s, false);
    Give(std::move(empty));
    Settings().UpdateReport();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No data available"}));
    Give(MayData());
    Show();
    View().GetComplianceGraph().SelectItems(std::vector<CMyOleDateTime>{});
    NMHDR header{nullptr, CTernAutoAnalysis::kIdComplianceGraph, 100};
    LRESULT result = 0;
    View().OnComplianceGraphSelChanged(&header, &result);
    driver.Pump();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Please select a period to analyze"}));
}

TEST_F(SettingsReport, RebuiltAfterEachChoiceOfNights) {
    Give(MayData());
    Show();
    ChooseOnGraph(May(11), May(19));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"05/10/2024 - 15:00"}));
    EXPECT_FALSE(Settings().IsStale());

    // A night chosen on the report's own calendar: the list and the view follow at once.
    CNightCalendar& calendar = Settings().GetNightCalendar();
    CRect r;
    calendar.GetClientRect(&r);
    std::vector<CMyOleDateTime> chosen;
    for (int y = r.top + 20; y < r.bottom; y += 7) {
        driver.Click(&calendar, CPoint(r.left + 12, y));
        chosen.clear();
        calendar.GetSelectedItems(chosen);
        if (chosen.size() == 1 && chosen[0] > May(2) && chosen[0] < May(10)) break;
    }
    ASSERT_EQ(chosen.size(), 1u);
    ASSERT_EQ(View().GetSelectedNights().GetSize(), 1);
    EXPECT_EQ(View().GetSelectedNights()[0], chosen[0]);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"05/02/2024 - 15:00"}));
    EXPECT_FALSE(Settings().IsStale());

    // A right click asks nothing and changes nothing here.
    frame->criteriaAnswer = 1;
    driver.Click(&Settings().GetReportWnd(), std::nullopt, MK_RBUTTON);
    EXPECT_TRUE(frame->Of(UM_COMPLIANCE_CRITERIA).empty());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"05/02/2024 - 15:00"}));
}

TEST_F(SettingsReport, NewDataReachesTheCalendarOfTheReportShown) {
    Give(MayData());
    Show();
    const int before = Settings().GetNightCalendar().GetItemCount();
    GiveMonth();
    Show();
    EXPECT_NE(Settings().GetNightCalendar().GetItemCount(), before);
    CMyOleDateTime first;
    ASSERT_GE(Settings().GetNightCalendar().GetFirstSelectedItem(first), 0);
    EXPECT_EQ(first.GetMonth(), 3);
}

TEST_F(SettingsReport, AMonthAsTheClinicianSeesIt) {
    GiveMonth();
    Show();
    ChooseOnGraph(CMyOleDateTime(2024, 3, 1, 0, 0, 0), CMyOleDateTime(2024, 3, 31, 0, 0, 0));
    frame->MoveWindow(0, 0, 1200, 900, TRUE);
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "gannet-settings-month.png"));
}

}  // namespace
