// The Osprey global information report in the analysis view: its two panes, the device group row
// by row (model names, counters, the global period and its averages), data without sessions and
// with dates the device never set, the patient block the device keeps (whole, short), the notes,
// the session calendar (hours, tips, sessions over a day, double click, selection), its PDF text
// and its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/graphs/CNightCalendar.h"
#include "common/reports/CPDFDocument.h"
#include "modules/osprey/analysis/COspreyGlobalInfoReport.h"
#include "tests/modules/osprey/analysis/AnalysisFixture.h"
#include "tests/modules/osprey/analysis/ReportFixture.h"
#include "tests/modules/osprey/analysis/ReportRows.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace osprey {
namespace {

using test::Rows;

// Checks the global information report by giving the view prepared device data and reading back
// the report's rows, calendar bars, PDF text and picture. The usual path is Show: it builds the
// sessions, lets a describe function fill in the device's own fields, hands the data to the view
// and opens the report. The fixture's patient supplies the notes, while the names come from the
// block stored in the data. The durations, dates and counts set by Describe are the base of most
// figures expected below, so changing one of them changes several tests.
CMyOleDateTime At(int day, int hour, int minute = 0) {
    return CMyOleDateTime(2026, 3, day, hour, minute, 0);
}

// What a download of the fixture's device gives besides its sessions.
void Describe(COspreyData& data) {
    data.SetSerialNumber(u"OC1234567");
    data.SetInventoryNumber(u"INV-0042");
    data.SetDateTime1stCompliance(At(1, 20));
    data.SetHourMeterAt1stCompliance(CMyOleDateTimeSpan(4, 4, 30, 0));  // 100h30
    data.SetComplianceDuration(CMyOleDateTimeSpan(6, 6, 0, 0));         // 150h00
    data.SetTotalSessionsCount(40);
    data.SetDateTimeDownload(CMyOleDateTime(2026, 4, 1, 9, 15, 0));
    CByteArray block = test::PatientBlock();
    data.SetInfosPat(block);
    COspreySettings& s = data.CurrentSettings();
    s.SetSoftVersion(u"V2.14");
    s.SetPatientReference(u"REF-77");
    s.SetHourMeter(CMyOleDateTimeSpan(16, 16, 0, 0));  // 400h00
}

class GlobalInfoReport : public test::OspreyViewTest {
protected:
    // The base set-up comes first because it provides the view and the frame used here. The report
    // is installed before any data are given, and the frame gets a plain pointer to the patient,
    // which m_patient goes on owning.
    void SetUp() override {
        OspreyViewTest::SetUp();
        View().InstallReport(AR_GLOBAL_INFO, std::make_unique<COspreyGlobalInfoReport>(&View()));
        m_patient = test::PatientWithNotes();
        frame->patient = m_patient.get();
    }
    COspreyGlobalInfoReport& Report() {
        return *dynamic_cast<COspreyGlobalInfoReport*>(View().GetReport(AR_GLOBAL_INFO));
    }
    // The data, described by `describe`, shown on this report.
    COspreyData* Show(const std::vector<test::SessionPlan>& plans, void (*describe)(COspreyData&) = Describe) {
        // The description is complete before the view receives the data. Ownership then moves to
        // GiveData, and the pointer it returns is the one to use afterwards. Passing a describe
        // function replaces Describe, so a test that wants the usual fields as well must call it
        // itself.
        auto data = test::NewData(plans);
        if (describe) describe(*data);
        COspreyData* given = GiveData(std::move(data));
        View().SendMessage(WM_COMMAND, COspreyAnalysis::kCmdGlobalInfo, 0);
        driver.Pump();
        return given;
    }
    std::vector<std::string> Titles() { return test::Titles(Report().GetReportWnd()); }
    Rows Group(const std::string& title) { return test::GroupRows(Report().GetReportWnd(), title); }
    // Looks in the "Device" group alone; rows of other groups are read with test::RowText or
    // Group.
    std::string Text(const std::string& caption) { return test::RowText(Report().GetReportWnd(), "Device", caption); }

    std::unique_ptr<CQLDataPatient> m_patient;
};

TEST_F(GlobalInfoReport, PanesAndTheDeviceRowByRow) {
    Show(test::MonthOfNights());
    COspreyGlobalInfoReport& report = Report();
    ASSERT_TRUE(report.GetSafeHwnd());
    // The calendar's number, 951, is also the one the notification test below sends with its
    // messages.
    EXPECT_EQ(report.GetDlgCtrlID(), 986);
    EXPECT_EQ(report.GetNightCalendar().GetDlgCtrlID(), 951);
    EXPECT_EQ(report.GetReportWnd().GetDlgCtrlID(), 984);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Device", "Device information", "Notes"}));
    // From 20:00 on the 1st to the last session's end at 05:00 on the 31st: 30 nights; 299h30 of
    // operation and 150 h of use over them.
    EXPECT_EQ(Group("Device"), (Rows{{"Device :", "Morvane Cedar (V2.14)"},
                                     {"Serial number :", "OC1234567"},
                                     {"Patient reference :", "REF-77"},
                                     {" ", " "},
                                     {"Hour counter - Configuration :", "100h30"},
                                     {"Hour counter - Downloaded :", "400h00"},
                                     {"Global period :", "30 days ( 03/01/2026 - 03/30/2026 )"},
                                     {"Average operation time / day :", "09h59 ( Total  period = 299h30 )"},
                                     {" ", " "},
                                     {"Total usage time", "150h00"},
                                     {"Average usage time / day", "05h00"},
                                     {" ", " "},
                                     {"Configuration date :", "03/01/2026 - 20:00"},
                                     {"Download date :", "04/01/2026 - 09:15"},
                                     {"Total number of sessions :", "40"},
                                     {"Average number of sessions / day :", "1.33"},
                                     {"Downloaded sessions :", "27"}}));
    EXPECT_EQ(Group("Device information"), (Rows{{"Inventory number :", "INV-0042"},
                                                 {"Last name :", "Durand"},
                                                 {"First name :", "Lucie"},
                                                 {"Sleep specialist :", "Dr Moreau"},
                                                 {"General practitioner :", "Dr Petit"}}));
    // Note rows have no caption, and the group closes with an empty row.
    EXPECT_EQ(Group("Notes"),
              (Rows{{"", "Mask changed in February\n"}, {"", "Call back after the holidays"}, {"", ""}}));
}

TEST_F(GlobalInfoReport, DataWithoutSessionsOpenOnIt) {
    auto data = test::NewData({});
    Describe(*data);
    // The data are given without the menu command that Show sends, so the view itself has to
    // settle on this report.
    GiveData(std::move(data));
    ASSERT_EQ(View().GetCurrentReportKind(), AR_GLOBAL_INFO);
    ASSERT_TRUE(Report().IsWindowVisible());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Device", "Device information", "Notes"}));
    EXPECT_EQ(Text("Downloaded sessions :"), "0");
    // Describe does set a first compliance date, but without a session there is no end to the
    // period.
    EXPECT_EQ(Text("Global period :"), "-");
}

// A period is counted in nights, and a morning hour belongs to the night before: 11:00 on March 1
// falls in the night of February 28, while 13:00 falls in that of March 1. With two nights the
// totals are halved: 299h30 gives 149h45, 150 h gives 75h00 and 40 sessions give 20.00.
TEST_F(GlobalInfoReport, ThePeriodAndItsAverages) {
    struct Case {
        const char* what;
        CMyOleDateTime first;
        test::SessionPlan last;
        const char* period;
        const char* operation;
        const char* usage;
        const char* sessions;
    };
    // 299h30 of operation, 150 h of use, 40 sessions.
    const std::vector<Case> cases = {
        {"a single night: the averages are the totals",
         At(1, 20),
         {.day = 1, .hour = 22, .minutes = 420},
         "1 days ( 03/01/2026 - 03/01/2026 )",
         "299h30 ( Total  period = 299h30 )",
         "150h00",
         "40.00"},
        {"11:00 to 13:00 the same day are two nights",
         At(1, 11),
         {.day = 1, .hour = 12, .minutes = 60},
         "2 days ( 02/28/2026 - 03/01/2026 )",
         "149h45 ( Total  period = 299h30 )",
         "75h00",
         "20.00"},
        {"13:00 to 23:00 the same day is one",
         At(1, 13),
         {.day = 1, .hour = 22, .minutes = 60},
         "1 days ( 03/01/2026 - 03/01/2026 )",
         "299h30 ( Total  period = 299h30 )",
         "150h00",
         "40.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Show takes a plain function pointer, so the lambda cannot capture the case. A static is
        // reachable without capture, and it is assigned separately because its initialisation
        // would run only on the first pass.
        static CMyOleDateTime first;
        first = c.first;
        // Describe runs first, as it sets a compliance date of its own that would overwrite the
        // case's.
        Show({c.last}, [](COspreyData& data) {
            Describe(data);
            data.SetDateTime1stCompliance(first);
        });
        EXPECT_EQ(Text("Global period :"), c.period);
        EXPECT_EQ(Text("Average operation time / day :"), c.operation);
        EXPECT_EQ(Text("Average usage time / day"), c.usage);
        EXPECT_EQ(Text("Average number of sessions / day :"), c.sessions);
    }
}

// A missing value has no single form: most rows show a dash, the download date reads "Invalid
// data", and the session average is 0.00 even though the device reports three sessions, because
// there is no period to divide by.
TEST_F(GlobalInfoReport, WhatCannotBeGivenShowsItsDash) {
    // No session, no compliance start, no download date, no patient block, an unknown model.
    Show({}, [](COspreyData& data) {
        data.SetTotalSessionsCount(3);
        data.CurrentSettings().SetDeviceType(MORVANE_BIRCH);
        data.CurrentSettings().SetSoftVersion(u"V1.0");
    });
    EXPECT_EQ(Text("Device :"), "Morvane Birch (V1.0)");
    EXPECT_EQ(Text("Global period :"), "-");
    EXPECT_EQ(Text("Average operation time / day :"), "-");
    EXPECT_EQ(Text("Total usage time"), "-");
    EXPECT_EQ(Text("Average usage time / day"), "-");
    EXPECT_EQ(Text("Configuration date :"), "-");
    EXPECT_EQ(Text("Download date :"), "Invalid data");
    EXPECT_EQ(Text("Average number of sessions / day :"), "0.00");
    EXPECT_EQ(Text("Downloaded sessions :"), "0");
    EXPECT_EQ(test::RowText(Report().GetReportWnd(), "Device information", "Last name :"), "");
    EXPECT_EQ(Report().GetNightCalendar().GetItemCount(), 0);
    // A meter lower than at the first compliance gives no operation time; another model's code
    // is no model of these.
    Show({{.day = 2}}, [](COspreyData& data) {
        Describe(data);
        // One day is 24 h, below the 100h30 that Describe sets for the first compliance, so the
        // difference would be negative. The override has to follow Describe, which puts the meter
        // at 400h00.
        data.CurrentSettings().SetHourMeter(CMyOleDateTimeSpan(1, 0, 0, 0));
        data.CurrentSettings().SetDeviceType(SOMNIVALE_CEDAR);
    });
    EXPECT_EQ(Text("Average operation time / day :"), "-");
    EXPECT_EQ(Text("Device :"), "<Unknown> (V2.14)");
}

TEST_F(GlobalInfoReport, ThePatientBlockAsFarAsItGoes) {
    // A last name that fills its 30 characters, then a block cut inside the first name.
    Show({{.day = 2}}, [](COspreyData& data) {
        // The 30 letters and digits leave no room for a terminator in the field, and "Lucie"
        // follows directly. The name must therefore end at the field's width, not at the first
        // zero.
        CByteArray block;
        test::PutField(block, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 30);
        test::PutField(block, u"Lucie", 20);
        data.SetInfosPat(block);
    });
    EXPECT_EQ(test::RowText(Report().GetReportWnd(), "Device information", "Last name :"),
              "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    Show({{.day = 2}}, [](COspreyData& data) {
        CByteArray block = test::PatientBlock();
        // A character takes two bytes, so the last name's 30 fill 60. The seven bytes left hold
        // "Luc" and half of the next character, which is dropped; the fields beyond the cut come
        // out empty.
        block.SetSize(60 + 7);  // the last name and three characters and a half of the first
        data.SetInfosPat(block);
    });
    // The inventory number is empty for another reason: this lambda does not call Describe.
    EXPECT_EQ(Group("Device information"), (Rows{{"Inventory number :", ""},
                                                 {"Last name :", "Durand"},
                                                 {"First name :", "Luc"},
                                                 {"Sleep specialist :", ""},
                                                 {"General practitioner :", ""}}));
}

TEST_F(GlobalInfoReport, EditedNotesRebuildTheReport) {
    Show({{.day = 2}});
    // The text is changed in the patient that the frame points to, and the message makes the
    // report read it again. The blank line gets no row of its own: "a" keeps one line end and "b"
    // comes next.
    m_patient->SetFreeNotes(u"a\r\n\r\nb");
    View().SendMessage(UM_EDIT_NOTE_PAT, 0, 0);
    EXPECT_EQ(Group("Notes"), (Rows{{"", "a\n"}, {"", "b"}, {"", ""}}));
    m_patient->SetFreeNotes(u"");
    View().SendMessage(UM_EDIT_NOTE_PAT, 0, 0);
    // Clearing the notes removes the rows, the closing empty one included, but the group's title
    // stays.
    EXPECT_TRUE(Group("Notes").empty());
    EXPECT_EQ(Titles().back(), "Notes");
}

TEST_F(GlobalInfoReport, TheCalendarOfTheSessions) {
    // 2 h 30 min, exactly 3 h, and a session of 25 hours whose last hours the record has no
    // entry for.
    Show({{.day = 2, .hour = 22, .minutes = 150, .pressure = 80},
          {.day = 4, .hour = 22, .minutes = 180},
          {.day = 6, .hour = 20, .minutes = 1500, .pressure = 70, .laterPressure = 110, .changeAt = 1380}});
    CNightCalendar& calendar = Report().GetNightCalendar();
    const auto& bars = calendar.GetItems();
    // A session gives one bar for each hour begun: 150 min makes three, the last of half an hour,
    // and 180 min makes exactly three with no empty fourth. The 25-hour session follows, so its
    // bars start at index 6.
    ASSERT_EQ(bars.size(), 3u + 3u + 25u);
    EXPECT_EQ(bars[2].GetEndDateTime(), At(3, 0, 30));
    // The tip gives the length of the whole session, the same on its three bars, not that of the
    // bar's hour.
    for (int i = 0; i < 3; ++i) EXPECT_NE(bars[static_cast<std::size_t>(i)].GetToolTip().Find(u"Duration : 02h30"), -1);
    EXPECT_EQ(bars[5].GetEndDateTime(), At(5, 1));
    // The hours past the record's 24 take its last hour's mean (from 19:00 on 11 cmH2O).
    EXPECT_EQ(bars.back().GetEndDateTime(), CMyOleDateTime(2026, 3, 7, 21, 0, 0));
    EXPECT_EQ(bars.back().GetValue(), bars[6 + 23].GetValue());
    // Pressures are planned in tenths: 70 shows as 7 and 110 as 11. The change at 1380 min is 23
    // hours after 20:00, that is 19:00 the next day, where bar 6 + 23 begins.
    EXPECT_EQ(bars[6].GetValue(), 7);
    EXPECT_EQ(bars[6 + 23].GetValue(), 11);
}

TEST_F(GlobalInfoReport, ADoubleClickAndASelection) {
    Show({{.day = 2, .hour = 22, .minutes = 150}, {.day = 3, .hour = 23, .minutes = 60}});
    std::vector<CMyOleDateTime> opened;
    // The callback stands in for the session dialog, so that a double click records the start of
    // the session found instead of opening a window.
    Report().SetSessionDialog([&](const COspreySession& session, CWnd* parent) {
        EXPECT_EQ(parent, &Report());
        opened.push_back(session.GetDateTime());
    });
    // The sessions run from 22:00 to 00:30 and from 23:00 to midnight. The first and last times
    // fall inside them; noon falls in neither and must open nothing.
    for (const CMyOleDateTime& at : {At(3, 0), At(3, 12), At(3, 23, 30)}) {
        // The item lives on the stack, which is enough because SendMessage returns after the note
        // has been handled.
        CNightCalendarItem item(at, at + CMyOleDateTimeSpan(0, 0, 30, 0), 9);
        NMNIGHTCALENDAR note{};
        note.hdr = {Report().GetNightCalendar().GetSafeHwnd(), 951, 102};
        note.item = &item;
        Report().SendMessage(WM_NOTIFY, 951, reinterpret_cast<LPARAM>(&note));
    }
    // The first session's last half hour and the second's, not the hours between.
    EXPECT_EQ(opened, (std::vector<CMyOleDateTime>{At(2, 22), At(3, 23)}));

    // Kept to show that choosing a night in the calendar changes the view's selection but leaves
    // the device figures alone, as they describe the whole period.
    const Rows before = Group("Device");
    CNightCalendar& calendar = Report().GetNightCalendar();
    calendar.SelectItems(std::vector<CMyOleDateTime>{CMyOleDateTime(2026, 3, 3, 0, 0, 0)}, 0);
    NMHDR header{calendar.GetSafeHwnd(), 951, 103};
    Report().SendMessage(WM_NOTIFY, 951, reinterpret_cast<LPARAM>(&header));
    driver.Pump();
    EXPECT_EQ(View().GetSelectedNightsCount(), 1);
    EXPECT_EQ(Group("Device"), before);
}

TEST_F(GlobalInfoReport, PdfIsTheTextAlone) {
    m_keepDocuments = true;
    Show(test::MonthOfNights());
    const std::string pdf = (m_dir / "osprey-global.pdf").string();
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(pdf)), 1);
    double y = 0;
    Report().ExportPDF(doc, y);
    doc.Close();
    ASSERT_EQ(pdfprobe::PageCount(pdf), 1);
    const std::string text = pdfprobe::Text(pdf, 1);
    // The operation row is looked for in two pieces, so the match does not depend on the double
    // blank between "Total" and "period".
    for (const char* expected : {"Global Information", "Device information", "Notes", "Morvane Cedar (V2.14)",
                                 "30 days ( 03/01/2026 - 03/30/2026 )", "09h59 ( Total", "299h30 )", "Dr Moreau",
                                 "Durand", "Mask changed in February", "Call back after the holidays"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(GlobalInfoReport, AMonthSelected) {
    Show(test::MonthOfNights());
    // The window gets a fixed size and the pending messages are run before the grab, so that the
    // picture shows the final layout. The test asserts no figures, just that the picture is saved.
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "osprey-global-month.png"));
}

}  // namespace
}  // namespace osprey
