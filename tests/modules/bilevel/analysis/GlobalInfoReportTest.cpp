// The bilevel global information report in the analysis view: its two panes, the model names of
// both codes and of another, the global figures (the period in nights, the operation and usage
// averages, a single day, no session), the patient block the device keeps (whole, short), the
// notes with blank lines, the session calendar coloured by the hourly rate with its settings
// marks, its PDF text and its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/graphs/CNightCalendar.h"
#include "common/reports/CPDFDocument.h"
#include "modules/bilevel/analysis/CBilevelGlobalInfoReport.h"
#include "tests/modules/bilevel/analysis/ReportFixture.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace bilevel {
namespace {

using test::Rows;
using test::SessionPlan;

// Checks the global information report against device data filled in by hand. Show stores planned
// sessions, lets a callback set what a download adds to them, hands the data to the view and opens
// the report; the tests then read rows back by caption, or look at the calendar's bars and marks.
// The device and patient rows come from the download data, while the notes come from the patient
// object the frame points to. Dates are in March 2026, which this helper fills in.
CMyOleDateTime At(int day, int hour, int minute = 0) {
    return CMyOleDateTime(2026, 3, day, hour, minute, 0);
}

// What a download of the device gives besides its sessions.
void Describe(CBilevelData& data) {
    data.SetSerialNumber(u"MS2440-0815");
    data.SetInventoryNumber(u"INV-0107");
    data.SetDateTime1stCompliance(At(1, 20));
    // The spans are given in days, hours and minutes: 4 days and 4.5 hours are 100h30. Together
    // with the 300h00 set below this gives the operation time the tests expect, 300h00 - 100h30 =
    // 199h30.
    data.SetHourMeterAt1stCompliance(CMyOleDateTimeSpan(4, 4, 30, 0));  // 100h30
    data.SetComplianceDuration(CMyOleDateTimeSpan(3, 12, 0, 0));        // 84h00
    // Larger than the number of sessions the tests store, so the device's own total can be told
    // from the count of downloaded sessions.
    data.SetTotalSessionsCount(21);
    data.SetDateTimeDownload(CMyOleDateTime(2026, 3, 16, 9, 15, 0));
    CByteArray block = test::PatientBlock();
    data.SetInfosPat(block);
    // Taken by reference, so the setters below change the data object itself.
    CBILSettings& s = data.CurrentSettings();
    s.SetSoftVersion(u"B3.02");
    s.SetPatientReference(u"REF-2440");
    s.SetHourMeter(CMyOleDateTimeSpan(12, 12, 0, 0));  // 300h00
}

class GlobalInfoReport : public test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Installed before the tests' first ShowReport, so that the report they open is the one
        // Report() casts to.
        View().InstallReport(AR_GLOBAL_INFO, std::make_unique<CBilevelGlobalInfoReport>(&View()));
        m_patient = test::PatientWithNotes();
        // The frame gets a plain pointer while the fixture keeps ownership, so m_patient must
        // outlive the frame's use of it.
        frame->patient = m_patient.get();
    }
    CBilevelGlobalInfoReport& Report() {
        return *dynamic_cast<CBilevelGlobalInfoReport*>(View().GetReport(AR_GLOBAL_INFO));
    }
    // The stored data of this model, described by `describe`, shown on this report.
    void Show(const std::vector<SessionPlan>& plans, DeviceType model = MORVANE_MAPLEST,
              const std::function<void(CBilevelData&)>& describe = Describe) {
        std::unique_ptr<CBilevelData> data = test::StoredData(plans, model);
        // The model is set in the current settings as well as in the stored data. This comes
        // before the callback, so that a callback can still change it.
        data->CurrentSettings().SetDeviceType(model);
        // An empty function is allowed and leaves the stored data as they are. A test that passes
        // its own callback doesn't get the values of Describe unless it calls it.
        if (describe) describe(*data);
        GiveData(std::move(data));
        ShowReport(AR_GLOBAL_INFO);
    }
    std::vector<std::string> Titles() { return test::Titles(Report().GetReportWnd()); }
    Rows Group(const std::string& title) { return test::GroupRows(Report().GetReportWnd(), title); }
    std::string Text(const std::string& caption) { return test::RowText(Report().GetReportWnd(), "Device", caption); }

    std::unique_ptr<CQLDataPatient> m_patient;
};

TEST_F(GlobalInfoReport, PanesAndTheDeviceRowByRow) {
    Show(test::Fortnight());
    CBilevelGlobalInfoReport& report = Report();
    ASSERT_TRUE(report.GetSafeHwnd());
    EXPECT_EQ(report.GetDlgCtrlID(), 986);
    EXPECT_EQ(report.GetNightCalendar().GetDlgCtrlID(), 951);
    EXPECT_EQ(report.GetReportWnd().GetDlgCtrlID(), 984);
    CRect client, calendar;
    report.GetClientRect(&client);
    report.GetNightCalendar().GetWindowRect(&calendar);
    // GetWindowRect gives screen coordinates; they are converted so that the expected rectangle,
    // the left half of the report with its margins, doesn't depend on where the frame stands.
    report.ScreenToClient(&calendar);
    EXPECT_EQ(calendar, CRect(10, 5, 10 + client.Width() / 2, client.Height() - 10));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Device", "Device information", "Notes"}));
    // 199h30 of operation over the 15 nights from the 1st to the last session's end on the 15th
    // at 21:00, 84 h of use.
    EXPECT_EQ(Group("Device"), (Rows{{"Device :", "Morvane MapleST (B3.02)"},
                                     {"Serial number :", "MS2440-0815"},
                                     {"Patient reference :", "REF-2440"},
                                     {" ", " "},
                                     {"Hour counter - Configuration :", "100h30"},
                                     {"Hour counter - Downloaded :", "300h00"},
                                     {"Global period :", "15 days ( 03/01/2026 - 03/15/2026 )"},
                                     {"Average operation time / day :", "13h18 ( Total  period = 199h30 )"},
                                     {" ", " "},
                                     {"Total usage time", "84h00"},
                                     {"Average usage time / day", "05h36"},
                                     {" ", " "},
                                     {"Configuration date :", "03/01/2026 - 20:00"},
                                     {"Download date :", "03/16/2026 - 09:15"},
                                     {"Total number of sessions :", "21"},
                                     {"Average number of sessions / day :", "1.40"},
                                     {"Downloaded sessions :", "12"}}));
    EXPECT_EQ(Group("Device information"), (Rows{{"Inventory number :", "INV-0107"},
                                                 {"Last name :", "Durand"},
                                                 {"First name :", "Lucie"},
                                                 {"Sleep specialist :", "Dr Moreau"},
                                                 {"General practitioner :", "Dr Petit"}}));
}

TEST_F(GlobalInfoReport, TheModelOfEachCode) {
    const struct {
        DeviceType model;
        const char* text;
    } cases[] = {
        {MORVANE_MAPLE, "Morvane Maple (B3.02)"},
        {MORVANE_MAPLEST, "Morvane MapleST (B3.02)"},
        {MORVANE_CEDAR, "<Unknown> (B3.02)"},
    };
    // A code that is neither of the two bilevel models still gets its software version behind the
    // placeholder name.
    for (const auto& c : cases) {
        Show({{.day = 2}}, c.model);
        EXPECT_EQ(Text("Device :"), c.text) << c.model;
    }
}

TEST_F(GlobalInfoReport, ThePeriodItsAveragesAndTheSessionPastMidnight) {
    struct Case {
        const char* what;
        std::vector<SessionPlan> sessions;
        const char* period;
        const char* operation;
        const char* usage;
        const char* perDay;
    } cases[] = {
        // From the first compliance at 22:00 to 01:30 the next day: one night, whose averages are
        // its totals (the usage average too).
        {"one night past midnight",
         {{.day = 1, .hour = 22, .minutes = 210}},
         "1 days ( 03/01/2026 - 03/01/2026 )",
         "199h30 ( Total  period = 199h30 )",
         "84h00",
         "21.00"},
        {"no session", {}, "-", "-", "-", "0.00"},
    };
    for (const Case& c : cases) {
        Show(c.sessions, MORVANE_MAPLEST, [](CBilevelData& data) {
            Describe(data);
            // Overrides the 20:00 of Describe, so that the first compliance falls together with
            // the start of the session.
            data.SetDateTime1stCompliance(At(1, 22));
        });
        // The night counts as one day dated by its evening, though it ends on the 2nd, so totals
        // and averages are equal: 21 sessions over 1 day are 21.00. Without sessions there is no
        // period to divide by; the times show dashes and the session average 0.00.
        EXPECT_EQ(Text("Global period :"), c.period) << c.what;
        EXPECT_EQ(Text("Average operation time / day :"), c.operation) << c.what;
        EXPECT_EQ(Text("Average usage time / day"), c.usage) << c.what;
        EXPECT_EQ(Text("Average number of sessions / day :"), c.perDay) << c.what;
    }
    // The night's calendar: hours from 22:00, 23:00, 00:00 and 01:00, the last ending at 01:30.
    Show({{.day = 1, .hour = 22, .minutes = 210, .rate = 17}});
    // 210 minutes from 22:00 end at 01:30, which gives three full hours and a half one. Each bar
    // carries the rate of its hour, while the tooltip of the first gives the whole session's 3h30.
    const auto& bars = Report().GetNightCalendar().GetItems();
    ASSERT_EQ(bars.size(), 4u);
    const CMyOleDateTime starts[] = {At(1, 22), At(1, 23), At(2, 0), At(2, 1)};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bars[i].GetStartDateTime(), starts[i]) << i;
        EXPECT_EQ(bars[i].GetValue(), 17) << i;
    }
    EXPECT_EQ(bars.back().GetEndDateTime(), At(2, 1, 30));
    EXPECT_NE(bars.front().GetToolTip().Find(u"Duration : 03h30"), -1);
}

TEST_F(GlobalInfoReport, WhatCannotBeGivenShowsItsDash) {
    // The callback sets a session total alone, so dates, durations and the patient block stay
    // unset. The download date then reads "Invalid data" where the other values show a dash or
    // nothing.
    Show({}, MORVANE_MAPLE, [](CBilevelData& data) { data.SetTotalSessionsCount(3); });
    EXPECT_EQ(Text("Configuration date :"), "-");
    EXPECT_EQ(Text("Download date :"), "Invalid data");
    EXPECT_EQ(Text("Total usage time"), "-");
    EXPECT_EQ(Text("Downloaded sessions :"), "0");
    EXPECT_EQ(test::RowText(Report().GetReportWnd(), "Device information", "Last name :"), "");
    EXPECT_EQ(Report().GetNightCalendar().GetItemCount(), 0);
}

TEST_F(GlobalInfoReport, ThePatientBlockAsFarAsItGoesAndTheNotes) {
    // A last name that fills its 30 characters, then a block cut inside the first name.
    Show({{.day = 2}}, MORVANE_MAPLEST, [](CBilevelData& data) {
        CByteArray block;
        // The name has exactly 30 characters and so leaves no room for an end mark; the reader
        // must stop at the field's width and not run on into the first name.
        analysis_test::PutField(block, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 30);
        analysis_test::PutField(block, u"Lucie", 20);
        data.SetInfosPat(block);
    });
    EXPECT_EQ(test::RowText(Report().GetReportWnd(), "Device information", "Last name :"),
              "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    Show({{.day = 2}}, MORVANE_MAPLEST, [](CBilevelData& data) {
        CByteArray block = test::PatientBlock();
        // Characters take two bytes, so the last name fills the first 60. The 7 bytes left hold
        // three whole characters, "Luc", and half of the fourth, which is dropped; the fields
        // after it come out empty.
        block.SetSize(60 + 7);
        data.SetInfosPat(block);
    });
    EXPECT_EQ(Group("Device information"), (Rows{{"Inventory number :", ""},
                                                 {"Last name :", "Durand"},
                                                 {"First name :", "Luc"},
                                                 {"Sleep specialist :", ""},
                                                 {"General practitioner :", ""}}));
    // Runs of carriage returns and line feeds are one break.
    m_patient->SetFreeNotes(u"first\r\n\r\nsecond");
    // The message alone makes the report take up the changed notes; the data aren't given again.
    View().SendMessage(UM_EDIT_NOTE_PAT, 0, 0);
    EXPECT_EQ(Group("Notes"), (Rows{{"", "first\n"}, {"", "second"}, {"", ""}}));
}

TEST_F(GlobalInfoReport, SettingsMarksAndADoubleClick) {
    // The third session runs with other settings than the second, its counter 0; the fourth
    // counts a change itself.
    std::vector<SessionPlan> plans = {{.day = 1, .settings = test::kFirstSettings},
                                      {.day = 2, .settings = test::kFirstSettings},
                                      {.day = 3, .settings = test::kLaterSettings},
                                      {.day = 4, .settingsChanges = 1, .settings = test::kLaterSettings}};
    Show(plans);
    const std::vector<CMyOleDateTime>& marks = Report().GetNightCalendar().GetSettingChanges();
    // The mark on the 3rd comes from comparing settings with the session before, the one on the
    // 4th from the session's own counter, since its settings are unchanged. The first session has
    // nothing before it and gets no mark.
    EXPECT_EQ(marks, (std::vector<CMyOleDateTime>{At(3, 22), At(4, 22)}));
    std::vector<CMyOleDateTime> opened;
    // Stands in for the session dialog: it records which session would be opened, so no dialog
    // needs an answer.
    Report().SetSessionDialog([&](const CBilevelSession& session, CWnd* parent) {
        EXPECT_EQ(parent, &Report());
        opened.push_back(session.GetDateTime());
    });
    // The session of the 2nd runs from 22:00 to 05:00. An item at 23:00 lies inside it and opens
    // it; noon on the 3rd lies between two sessions and opens nothing.
    for (const CMyOleDateTime& at : {At(2, 23), At(3, 12)}) {
        CNightCalendarItem item(at, at + CMyOleDateTimeSpan(0, 0, 30, 0), 9);
        NMNIGHTCALENDAR note{};
        note.hdr = {Report().GetNightCalendar().GetSafeHwnd(), 951, 102};
        note.item = &item;
        // SendMessage returns only after the notification is handled, so the item and the note can
        // live on the stack.
        Report().SendMessage(WM_NOTIFY, 951, reinterpret_cast<LPARAM>(&note));
    }
    EXPECT_EQ(opened, (std::vector<CMyOleDateTime>{At(2, 22)}));
}

TEST_F(GlobalInfoReport, PdfIsTheTextAloneAndThePicture) {
    m_keepDocuments = true;
    Show(test::Fortnight());
    const std::string pdf = (m_dir / "bilevel-global.pdf").string();
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(pdf)), 1);
    double y = 0;
    Report().ExportPDF(doc, y);
    // The document must be closed before the probe opens the file, as the PDF isn't complete until
    // then.
    doc.Close();
    ASSERT_EQ(pdfprobe::PageCount(pdf), 1);
    const std::string text = pdfprobe::Text(pdf, 1);
    for (const char* expected : {"Global Information", "Device information", "Notes", "Morvane MapleST (B3.02)",
                                 "15 days ( 03/01/2026 - 03/15/2026 )", "Dr Moreau", "Durand"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "bilevel-global-fortnight.png"));
}

}  // namespace
}  // namespace bilevel
