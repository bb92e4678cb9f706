// The bilevel settings history in the analysis view on the stored fortnight: its two panes, one
// group per change marked in the minutes' runs and dated to the minute after it, at most nine with
// the first settings after them paired with the record in force then, each record's rows for both
// models and both modes (the backup frequency and I:E ratio for a Maple too), the data without a
// settings record, the calendar's selection, its PDF text and its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/reports/CPDFDocument.h"
#include "modules/bilevel/analysis/CBilevelSettingsReport.h"
#include "tests/modules/bilevel/analysis/ReportFixture.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace bilevel {
namespace {

using test::Rows;
using test::SessionPlan;

// A session whose minutes `marks` carry the settings change.
std::unique_ptr<CBilevelSession> MarkedSession(const SessionPlan& p, const std::vector<int>& marks, int number) {
    std::vector<test::Minute> minutes = test::MinutesOf(p);
    for (int m : marks) minutes.at(static_cast<std::size_t>(m)).runs |= 0x80;
    const std::vector<BYTE> record = test::SessionRecord(test::HeaderOf(p), minutes);
    return std::make_unique<CBilevelSession>(number, record.data(), record.size(), 0, 0, 0);
}

// A record of this model from the header settings, as the history keeps them.
CBILSettings Record(DeviceType model, const std::vector<std::uint16_t>& values) {
    SessionPlan p;
    p.settings = values;
    CBILSettings s = MarkedSession(p, {}, 1)->GetSessionSettings();
    s.SetDeviceType(model);
    return s;
}

struct Marked {
    SessionPlan plan;
    std::vector<int> marks;
};

class SettingsReport : public test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        View().InstallReport(AR_SETTINGS, std::make_unique<CBilevelSettingsReport>(&View()));
    }
    CBilevelSettingsReport& Report() { return *dynamic_cast<CBilevelSettingsReport*>(View().GetReport(AR_SETTINGS)); }
    // These sessions with their marks and this history (the latest change's record first).
    void Show(const std::vector<Marked>& sessions, const std::vector<CBILSettings>& history,
              DeviceType model = MORVANE_MAPLEST) {
        auto data = std::make_unique<CBilevelData>();
        data->SetDeviceType(model);
        int number = 1;
        for (const Marked& s : sessions) {
            std::unique_ptr<CBilevelSession> session = MarkedSession(s.plan, s.marks, number++);
            session->GetSessionSettings().SetDeviceType(model);
            data->AddSession(*session);
        }
        for (const CBILSettings& s : history) data->AddSettings(s);
        GiveData(std::move(data));
        ShowReport(AR_SETTINGS);
    }
    std::vector<std::string> Titles() { return test::Titles(Report().GetReportWnd()); }
    Rows Group(const std::string& title) { return test::GroupRows(Report().GetReportWnd(), title); }
};

SessionPlan Night(int day, int hour, int minute, int minutes) {
    SessionPlan p;
    p.day = day;
    p.hour = hour;
    p.minute = minute;
    p.minutes = minutes;
    return p;
}

TEST_F(SettingsReport, PanesAndOneGroupPerChangeDatedAfterItsMinute) {
    // A change in the last of 480 minutes from 22:00, one in the 31st minute from 22:10.
    Show({{Night(1, 22, 0, 300), {}}, {Night(2, 22, 0, 480), {479}}, {Night(5, 22, 10, 300), {30}}},
         {Record(MORVANE_MAPLEST, test::kLaterSettings), Record(MORVANE_MAPLEST, test::kFirstSettings),
          Record(MORVANE_MAPLEST, test::CpapSettings(true))});
    CBilevelSettingsReport& report = Report();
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
    EXPECT_EQ(Titles(), (std::vector<std::string>{"03/05/2026 - 22:41 (Last settings ) ", "03/03/2026 - 06:00",
                                                  "03/01/2026 - 22:00", " "}));
    EXPECT_EQ(Group(" "), (Rows{{"", ""}}));
}

TEST_F(SettingsReport, EachRecordsRowsForBothModelsAndModes) {
    // A backup frequency of 125 tenths: 12 breaths a minute.
    std::vector<std::uint16_t> bilevel = test::kFirstSettings;
    bilevel[8] = 125;
    struct Case {
        const char* what;
        DeviceType model;
        std::vector<std::uint16_t> settings;
        Rows rows;
    } cases[] = {
        {"MapleST bilevel",
         MORVANE_MAPLEST,
         bilevel,
         {{"Mode :", "Bilevel"},
          {"EPAP :", "5.0 cmH2O"},
          {"IPAP :", "15.0 cmH2O"},
          {"Backup frequency :", "12 bpm"},
          {"I/E ratio :", "1/2.0 (33%)"},
          {"pressure rise time(rt) :", "2"},
          {"Insp. Sens: ", "3"},
          {"Exp. Sens: ", "2"},
          {"Ramp time :", "15 min (45 min)"},
          {"Comfort pressure :", "4.0 cmH2O"}}},
        // The settings report lists the backup frequency and I:E ratio of a Maple too; no ramp,
        // no comfort pressure.
        {"Maple bilevel",
         MORVANE_MAPLE,
         test::kLaterSettings,
         {{"Mode :", "Bilevel"},
          {"EPAP :", "6.0 cmH2O"},
          {"IPAP :", "17.0 cmH2O"},
          {"Backup frequency :", "12 bpm"},
          {"I/E ratio :", "1/1.5 (40%)"},
          {"pressure rise time(rt) :", "1"},
          {"Insp. Sens: ", "4"},
          {"Exp. Sens: ", "3"},
          {"Ramp time :", "0 min (45 min)"}}},
        {"Maple CPAP, the patient may alter",
         MORVANE_MAPLE,
         test::CpapSettings(true),
         {{"Mode :", "CPAP"},
          {"Prescribed pressure :", "9.5 cmH2O"},
          {"Pressure alter :", "yes"},
          {"Patient pressure :", "8.5 cmH2O"},
          {"Ramp time :", "10 min (30 min)"},
          {"Comfort pressure :", "4.5 cmH2O"}}},
        {"MapleST CPAP",
         MORVANE_MAPLEST,
         test::CpapSettings(false, 0),
         {{"Mode :", "CPAP"},
          {"Prescribed pressure :", "9.5 cmH2O"},
          {"Pressure alter :", "no"},
          {"Ramp time :", "0 min (30 min)"}}},
    };
    for (const Case& c : cases) {
        // No mark: the one group of the first session's start, the latest settings.
        Show({{Night(2, 22, 0, 300), {}}, {Night(3, 22, 0, 300), {}}}, {Record(c.model, c.settings)}, c.model);
        EXPECT_EQ(Titles(), (std::vector<std::string>{"03/02/2026 - 22:00 (Last settings ) ", " "})) << c.what;
        EXPECT_EQ(Group(Titles().front()), c.rows) << c.what;
    }
}

TEST_F(SettingsReport, NineChangesAtMostAndTheFirstSettingsInForceBeforeThem) {
    // Twelve marks, one each night at the 11th minute from 22:00.
    std::vector<Marked> nights;
    for (int day = 1; day <= 12; ++day) nights.push_back({Night(day, 22, 0, 60), {10}});
    // The first night's first minute carries a mark of its own instead: no first settings.
    std::vector<Marked> markedFirst = nights;
    markedFirst.front().marks = {0};
    const auto history = [](int count) {
        std::vector<CBILSettings> records;
        for (int i = 0; i < count; ++i) {
            std::vector<std::uint16_t> v = test::kFirstSettings;
            v[6] = static_cast<std::uint16_t>(100 + i * 5);  // IPAP, to tell them apart
            records.push_back(Record(MORVANE_MAPLEST, v));
        }
        return records;
    };
    struct Case {
        const char* what;
        std::vector<Marked> sessions;
        int records;
        // The last group before the closing one and its IPAP, or none.
        const char* last;
        const char* ipap;
        std::size_t groups;
    } cases[] = {
        // The record in force before the twelve changes is the 13th.
        {"thirteen records", nights, 13, "03/01/2026 - 22:00", "16.0 cmH2O", 11},
        // Without it, the first session's start is not listed at all.
        {"ten records", nights, 10, "03/04/2026 - 22:11", "14.0 cmH2O", 10},
        {"a first minute marked", markedFirst, 13, "03/04/2026 - 22:11", "14.0 cmH2O", 10},
        // Fewer records than changes: the latest ones only.
        {"two records", nights, 2, "03/11/2026 - 22:11", "10.5 cmH2O", 3},
    };
    for (const Case& c : cases) {
        Show(c.sessions, history(c.records));
        const std::vector<std::string> titles = Titles();
        ASSERT_EQ(titles.size(), c.groups) << c.what;
        EXPECT_EQ(titles.front(), "03/12/2026 - 22:11 (Last settings ) ") << c.what;
        EXPECT_EQ(titles[titles.size() - 2], c.last) << c.what;
        EXPECT_EQ(test::RowText(Report().GetReportWnd(), c.last, "IPAP :"), c.ipap) << c.what;
    }
}

TEST_F(SettingsReport, NoRecordNoSessionAndNoData) {
    Show({{Night(2, 22, 0, 300), {10}}}, {});
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No data available"}));
    Show({}, {Record(MORVANE_MAPLEST, test::kFirstSettings)});
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No data available"}));
}

TEST_F(SettingsReport, ACalendarSelectionMovesTheViewAndNotTheList) {
    GiveStored(test::Fortnight(), MORVANE_MAPLEST);
    ShowReport(AR_SETTINGS);
    // The calendar's bars are the sessions' hours, valued by their respiratory rate.
    CNightCalendar& calendar = Report().GetNightCalendar();
    ASSERT_FALSE(calendar.GetItems().empty());
    EXPECT_EQ(calendar.GetItems().front().GetValue(), 13);
    Report().GetReportWnd().AddGroup(CString(u"marker"));
    calendar.SelectItems(std::vector<CMyOleDateTime>{CMyOleDateTime(2026, 3, 4, 0, 0, 0)}, 0);
    NMHDR header{calendar.GetSafeHwnd(), 951, 103};
    Report().SendMessage(WM_NOTIFY, 951, reinterpret_cast<LPARAM>(&header));
    driver.Pump();
    EXPECT_EQ(View().GetSelectedNightsCount(), 1);
    EXPECT_EQ(Titles().back(), "marker");
    // The view's nights reach the calendar every time.
    CArray<CMyOleDateTime> nights;
    nights.Add(CMyOleDateTime(2026, 3, 1, 0, 0, 0));
    nights.Add(CMyOleDateTime(2026, 3, 2, 0, 0, 0));
    Report().SelectNights(nights);
    EXPECT_EQ(calendar.GetSelectedCount(), 2);
    EXPECT_EQ(Titles().back(), "marker");
}

TEST_F(SettingsReport, PdfIsTheTextAloneAndThePicture) {
    m_keepDocuments = true;
    std::vector<Marked> nights;
    for (int day = 1; day <= 14; ++day) {
        SessionPlan p = Night(day, 22, (day * 7) % 60, 360);
        p.rate = static_cast<short>(12 + day);
        nights.push_back({p, day % 4 == 0 ? std::vector<int>{100} : std::vector<int>{}});
    }
    Show(nights, {Record(MORVANE_MAPLEST, test::kLaterSettings), Record(MORVANE_MAPLEST, test::kFirstSettings),
                  Record(MORVANE_MAPLEST, test::CpapSettings(true)), Record(MORVANE_MAPLEST, test::kFirstSettings)});
    const std::string pdf = (m_dir / "bilevel-settings.pdf").string();
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(pdf)), 1);
    double y = 0;
    Report().ExportPDF(doc, y);
    doc.Close();
    ASSERT_EQ(pdfprobe::PageCount(pdf), 1);
    const std::string text = pdfprobe::Text(pdf, 1);
    for (const char* expected : {"Settings list", "03/13/2026 - 00:05", "Last settings", "Backup frequency", "12 bpm",
                                 "Prescribed pressure", "03/01/2026 - 22:07"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "bilevel-settings-fortnight.png"));
}

}  // namespace
}  // namespace bilevel
