// The Osprey settings history in the analysis view: its two panes, one group per change dated
// from the marked minute, the settings summary of each change's record (the patient pressure
// always shown in fixed CPAP), the data without sessions, the calendar's selection handed to the
// view without rebuilding the list, new data, its PDF text and its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/reports/CPDFDocument.h"
#include "modules/osprey/analysis/COspreySettingsReport.h"
#include "tests/modules/osprey/analysis/AnalysisFixture.h"
#include "tests/modules/osprey/analysis/ReportFixture.h"
#include "tests/modules/osprey/analysis/ReportRows.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace osprey {
namespace {

using test::Rows;

const std::vector<std::string> kMonthTitles = {"03/23/2026 - 00:27 (Last settings ) ", "03/15/2026 - 21:16",
                                               "03/09/2026 - 00:15", "03/01/2026 - 22:13", " "};

class SettingsReport : public test::OspreyViewTest {
protected:
    void SetUp() override {
        OspreyViewTest::SetUp();
        View().InstallReport(AR_SETTINGS, std::make_unique<COspreySettingsReport>(&View()));
    }
    COspreySettingsReport& Report() { return *dynamic_cast<COspreySettingsReport*>(View().GetReport(AR_SETTINGS)); }
    // Data with their settings history, as a download or a card gives them.
    COspreyData* GiveWith(const std::vector<test::SessionPlan>& plans, const std::vector<COspreySettings>& history) {
        auto data = test::NewData(plans);
        for (const COspreySettings& s : history) data->AddSettings(s);
        COspreyData* given = GiveData(std::move(data));
        Show();
        return given;
    }
    COspreyData* GiveMonth() { return GiveWith(test::MonthWithChanges(), test::History()); }
    void Show() {
        View().SendMessage(WM_COMMAND, COspreyAnalysis::kCmdSettings, 0);
        driver.Pump();
    }
    std::vector<std::string> Titles() { return test::Titles(Report().GetReportWnd()); }
    Rows Group(const std::string& title) { return test::GroupRows(Report().GetReportWnd(), title); }
};

TEST_F(SettingsReport, PanesAndOneGroupPerChange) {
    GiveMonth();
    ASSERT_EQ(View().GetCurrentReportKind(), AR_SETTINGS);
    COspreySettingsReport& report = Report();
    ASSERT_TRUE(report.GetSafeHwnd());
    EXPECT_EQ(report.GetDlgCtrlID(), 970);
    EXPECT_EQ(report.GetNightCalendar().GetDlgCtrlID(), 951);
    EXPECT_EQ(report.GetReportWnd().GetDlgCtrlID(), 984);
    CRect client, calendar, text;
    report.GetClientRect(&client);
    report.GetNightCalendar().GetWindowRect(&calendar);
    report.GetReportWnd().GetWindowRect(&text);
    report.ScreenToClient(&calendar);
    report.ScreenToClient(&text);
    const int half = client.Width() / 2;
    EXPECT_EQ(calendar, CRect(10, 5, 10 + half, client.Height() - 10));
    EXPECT_EQ(text, CRect(15 + half, 5, client.Width(), client.Height() - 10));
    // The 22nd's session from 22:46 marked in its 101st minute, the 15th's from 21:15 in its
    // first, the 8th's from 23:44 in its 31st, and the first session's start with the settings
    // before every change.
    EXPECT_EQ(Titles(), kMonthTitles);
    EXPECT_EQ(Group(" "), (Rows{{"", ""}}));
}

TEST_F(SettingsReport, EachChangeSumsUpItsOwnRecord) {
    GiveMonth();
    EXPECT_EQ(Group(kMonthTitles[0]), (Rows{{"Mode :", "A-PAP+FL"},
                                            {"Min pressure :", "6.0 cmH2O"},
                                            {"Max pressure :", "15.0 cmH2O"},
                                            {"Latency time :", "10 min (45 min)"},
                                            {"Pressure decrease :", "fast"},
                                            {"Command on Flow Limitation Run :", "enabled"},
                                            {"Max. pressure for command on Apnea :", "10.0 cmH2O"},
                                            {"Comfort pressure :", "5.0 cmH2O"}}));
    // Fixed CPAP: the patient pressure before the alteration row, whether or not it is allowed;
    // no ramp, no comfort pressure.
    EXPECT_EQ(Group(kMonthTitles[1]), (Rows{{"Mode :", "CPAP"},
                                            {"Prescribed pressure :", "10.0 cmH2O"},
                                            {"Patient pressure :", "8.5 cmH2O"},
                                            {"Pressure alter :", "yes"},
                                            {"Ramp time :", "0 min (45 min)"}}));
    EXPECT_EQ(Group(kMonthTitles[2]).at(2), (std::pair<std::string, std::string>{"Patient pressure :", "8.5 cmH2O"}));
    EXPECT_EQ(Group(kMonthTitles[2]).at(3), (std::pair<std::string, std::string>{"Pressure alter :", "no"}));
    EXPECT_EQ(Group(kMonthTitles[3]).at(1), (std::pair<std::string, std::string>{"Min pressure :", "4.0 cmH2O"}));
}

TEST_F(SettingsReport, ShortHistoriesAndDataWithoutSessions) {
    // Two records for three marks: the two latest changes only.
    GiveWith(test::MonthWithChanges(), {test::AutoSettings(60, 150), test::CpapSettings(100, 1)});
    EXPECT_EQ(Titles(), (std::vector<std::string>{kMonthTitles[0], kMonthTitles[1], " "}));
    // No mark, one record: the first session's start.
    GiveWith({{.day = 2}, {.day = 3}}, {test::CpapSettings(100, 0)});
    EXPECT_EQ(Titles(), (std::vector<std::string>{"03/02/2026 - 22:00 (Last settings ) ", " "}));
    Give({});
    Show();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No data available"}));
}

TEST_F(SettingsReport, AFirstSessionWithMoreBlocksThanItsChannelIsReadAsFarAsItGoes) {
    // A record of format 2 that claims more than a day of minutes keeps none of them: the first
    // session; the second has a mark in its last minute.
    test::SessionHeader empty = test::HeaderOf({.day = 1, .minutes = 60});
    empty.blocks = COspreySession::kMaxMinuteBlocks + 1;
    const std::vector<BYTE> first = test::SessionRecord(empty, {}, 2);
    const test::SessionPlan plan{.day = 2, .minutes = 60, .marks = {59}};
    const std::vector<BYTE> second = test::SessionRecord(test::HeaderOf(plan), test::MinutesOf(plan), 2);
    COspreyData data;
    for (const std::vector<BYTE>* record : {&first, &second}) {
        COspreySession session(data.GetSessionCount() + 1, record->data(), record->size(), 72, 2, 0);
        // As a stored data file holds them, whatever the record said.
        session.SetState(SESSION_VALID);
        data.InsertSession(session, data.GetSessionCount());
    }
    for (const COspreySettings& s : test::History()) data.AddSettings(s);
    ASSERT_EQ(data.GetSessionCount(), 2);
    ASSERT_TRUE(data.GetOspreySession(0)->GetFlowLimitationChannel().empty());
    const auto changes = COspreySettingsReport::CollectChanges(data);
    std::vector<std::string> listed;
    for (const auto& c : changes) listed.push_back(c.date.FormatDateTime().ToUtf8() + " #" + std::to_string(c.history));
    // The empty first session cannot say it began with a change: its start keeps the first settings.
    EXPECT_EQ(listed, (std::vector<std::string>{"03/02/2026 - 23:00 #0", "03/01/2026 - 22:00 #1"}));
}

TEST_F(SettingsReport, ACalendarSelectionMovesTheViewAndNotTheList) {
    GiveMonth();
    CNightCalendar& calendar = Report().GetNightCalendar();
    calendar.SelectItems(std::vector<CMyOleDateTime>{CMyOleDateTime(2026, 3, 12, 0, 0, 0)}, 0);
    NMHDR header{calendar.GetSafeHwnd(), 951, 103};
    Report().SendMessage(WM_NOTIFY, 951, reinterpret_cast<LPARAM>(&header));
    driver.Pump();
    EXPECT_EQ(View().GetSelectedNightsCount(), 1);
    EXPECT_EQ(Titles(), kMonthTitles);
    // The view's own selection reaches the calendar whatever the report's flag.
    CArray<CMyOleDateTime> nights;
    nights.Add(CMyOleDateTime(2026, 3, 4, 0, 0, 0));
    nights.Add(CMyOleDateTime(2026, 3, 5, 0, 0, 0));
    Report().SelectNights(nights);
    Report().SelectNights(nights);
    EXPECT_EQ(calendar.GetSelectedCount(), 2);
}

TEST_F(SettingsReport, OtherDataReplaceTheList) {
    GiveMonth();
    GiveWith({{.day = 10}}, {test::CpapSettings(100, 0)});
    EXPECT_EQ(Titles(), (std::vector<std::string>{"03/10/2026 - 22:00 (Last settings ) ", " "}));
}

TEST_F(SettingsReport, PdfIsTheTextAlone) {
    m_keepDocuments = true;
    GiveMonth();
    const std::string pdf = (m_dir / "osprey-settings.pdf").string();
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(pdf)), 1);
    double y = 0;
    Report().ExportPDF(doc, y);
    doc.Close();
    EXPECT_GT(y, 0);
    ASSERT_EQ(pdfprobe::PageCount(pdf), 1);
    const std::string text = pdfprobe::Text(pdf, 1);
    for (const char* expected : {"Settings list", "03/23/2026 - 00:27 (Last settings )", "03/15/2026 - 21:16",
                                 "03/09/2026 - 00:15", "03/01/2026 - 22:13", "Prescribed pressure", "Patient pressure"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_LT(text.find("03/23/2026"), text.find("03/01/2026"));
}

TEST_F(SettingsReport, AMonthSelected) {
    GiveMonth();
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "osprey-settings-month.png"));
}

}  // namespace
}  // namespace osprey
