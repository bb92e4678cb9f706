// The global information report as the clinician meets it: the device's rows for a month read
// from a card, the period arithmetic, the counters and dates that the device did not set, the
// patient block the device keeps (short ones too), the notes cut into lines, a calendar that
// only follows the selection, and its picture.

#include <gtest/gtest.h>

#include <QImage>

#include "modules/gannet/analysis/CTernAutoGlobalInfoReport.h"
#include "tests/modules/gannet/analysis/ReportData.h"
#include "tests/support/Shots.h"

namespace {

using gannet::CTernAutoAnalysis;
using gannet::CTernAutoGlobalInfoReport;
using report_test::CardPlan;
using report_test::Rows;
using Report = CTernAutoGlobalInfoReport;

// The year is fixed at 2024, a leap year, so the noon before 1 March falls on 29 February. Without
// an hour the result is midnight.
CMyOleDateTime At(int month, int day, int hour = 0, int minute = 0) {
    return CMyOleDateTime(2024, month, day, hour, minute, 0);
}

// Each night starts at 22:00 in March 2024, so Night(1, 480) runs from 22:00 on 1 March to 06:00
// on 2 March and crosses midnight.
gannet_test::NightPlan Night(int day, int minutes) {
    gannet_test::NightPlan n;
    n.year = 2024;
    n.month = 3;
    n.day = day;
    n.hour = 22;
    n.minute = 0;
    n.minutes = minutes;
    return n;
}

class GlobalInfoReport : public report_test::ReportViewTest {
protected:
    // The cast is to a reference, so a report of another type throws std::bad_cast here instead of
    // handing a null pointer to the test.
    Report& Global() { return dynamic_cast<Report&>(*View().GetReport(gannet::AR_GLOBAL_INFO)); }
    // Opens the report by the view's command and pumps the messages before looking at the result.
    // A failed ASSERT leaves this helper only; the calling test goes on.
    void Show() {
        View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdGlobalInfo, 0);
        driver.Pump();
        ASSERT_EQ(View().GetCurrentReportKind(), gannet::AR_GLOBAL_INFO);
    }
    Rows Group(const char* title) { return report_test::GroupRows(Global().GetReportWnd(), title); }
    std::string Text(const char* caption, const char* title = "Device") {
        for (const auto& [c, t] : Group(title))
            if (c == caption) return t;
        return "<none>";
    }
};

TEST_F(GlobalInfoReport, TheMonthRowByRow) {
    GiveMonth();
    Show();
    EXPECT_EQ(Global().GetDlgCtrlID(), 986);
    EXPECT_EQ(Global().GetReportWnd().GetDlgCtrlID(), 984);
    EXPECT_EQ(Global().GetNightCalendar().GetDlgCtrlID(), 951);
    int usage = 0;
    for (const auto& n : report_test::MonthNights()) usage += n.minutes;
    // Adding half the divisor before an integer division rounds to nearest, and doubling both
    // sides keeps the half whole. With 326 minutes, (652 + 31) / 62 = 11, as 326 / 31 is 10.5;
    // with 325 it gives 10.
    const int mean = (usage * 2 + 31) / 62;  // to the nearest minute over 31 nights
    // The whole group is compared, so the order and the empty spacer rows count too. The operation
    // time is the difference of the two counters, 215 h 10 less 0 h 40. The means divide by the 31
    // nights of the period, not by the nights with a session: 29 / 31 = 0.94.
    const Rows expected = {
        {"Device", "Somnivale\u2122 Cedar (VER: S012345)"},
        {"Serial number", "SN2470000123"},
        {"Patient reference", "MAR-0042"},
        {"", ""},
        {"Hour counter - Configuration", "0 h 40"},
        {"Hour counter - Downloaded", "215 h 10"},
        // From the evening of 1 March to the morning of 1 April: 31 nights.
        {"Global period", "31 days ( 03/01/2024 - 03/31/2024 )"},
        // 214 h 30 over 31 nights: 415.2 minutes a night.
        {"Average operation time / day", "6 h 55 ( Total  period = 214 h 30 )"},
        {"", ""},
        {"Total usage time", CString::Formatted(u"%d h %02d", usage / 60, usage % 60).ToUtf8()},
        {"Average usage time / day", CString::Formatted(u"%d h %02d", mean / 60, mean % 60).ToUtf8()},
        {"", ""},
        {"Configuration date", "03/01/2024 - 21:00"},
        {"Download date", "04/01/2024 - 09:15"},
        {"Total number of sessions", "29"},
        {"Average number of sessions / day", "0.94"},
        {"Downloaded sessions", "29"},
    };
    EXPECT_EQ(Group("Device"), expected);
    EXPECT_EQ(Group("Device information"), (Rows{{"Inventory number", "INV0000042"},
                                                 {"Last name", "Marchetti"},
                                                 {"First name", "Lucia"},
                                                 {"Sleep specialist", "Dr Brunner"},
                                                 {"General practitioner", "Dr Okafor"}}));
    // Each line but the last ends in a newline, and an empty row closes the group.
    EXPECT_EQ(Group("Notes"),
              (Rows{{"", "Mask changed to nasal pillows\n"}, {"", "Humidifier level raised to 4"}, {"", ""}}));
    // The report's own title, in bold black; the notes in grey, normal, with their tab stop.
    CReportWndGroup device, notes;
    // These are assertions, not expectations, because the lines below read the first item of each
    // group and follow its text properties.
    ASSERT_TRUE(Global().GetReportWnd().GetGroup(u"Device", device));
    ASSERT_TRUE(Global().GetReportWnd().GetGroup(u"Notes", notes));
    const CTextBox* bold = device.GetItems().at(0).GetTextProperties();
    const CTextBox* grey = notes.GetItems().at(0).GetTextProperties();
    ASSERT_TRUE(bold && grey);
    EXPECT_EQ(bold->GetFontStyle(), TXT_FONT_BOLD);
    EXPECT_EQ(bold->GetFont(), CString(u"Arial"));
    EXPECT_EQ(grey->GetFontStyle(), TXT_FONT_NORMAL);
    ASSERT_EQ(grey->GetTabStops().size(), 1u);
    EXPECT_EQ(grey->GetTabStops()[0].position, 10u);
}

// A night runs from one noon to the next, and both the first and the last night are counted.
// Configuration at 11:00 on 1 March belongs to the night of 29 February, and an end at 13:00 the
// same day to the night of 1 March, which makes 2. An end before the configuration still gives 1,
// and -1 means there is no period.
TEST_F(GlobalInfoReport, TheGlobalPeriodCountsNightsFromNoonToNoon) {
    const struct {
        const char* what;
        bool anySession;
        CMyOleDateTime first, lastEnd;
        int nights;
    } cases[] = {
        {"configured in the evening, last night ends on the 3rd", true, At(3, 1, 21), At(3, 3, 7), 2},
        {"one night over midnight", true, At(3, 1, 21), At(3, 2, 6), 1},
        {"configured in the morning belongs to the night before", true, At(3, 1, 11), At(3, 1, 13), 2},
        {"last session before the configuration", true, At(3, 10, 21), At(3, 2, 5), 1},
        {"a month", true, At(3, 1, 21), At(4, 1, 4, 31), 31},
        {"no session", false, At(3, 1, 21), At(3, 3, 7), -1},
        {"never configured", true, CMyOleDateTime(), At(3, 3, 7), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Report::GlobalPeriod(c.anySession, c.first, c.lastEnd), c.nights) << c.what;
    // The date is a usable one until its status is changed, so this shows that the status decides
    // and not the value.
    CMyOleDateTime invalid = At(3, 1, 21);
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(Report::GlobalPeriod(true, invalid, At(3, 3, 7)), -1);
}

TEST_F(GlobalInfoReport, RowsFollowThePeriodTheCountersAndTheModel) {
    // Only the captions listed in a case are looked up, through Text() and so in the Device group;
    // a change in another row goes unnoticed here.
    struct Case {
        const char* what;
        CardPlan plan;
        Rows rows;  // caption, text: only the rows named
    };
    // The plan's 480 minutes of use and its counter of 8 h 00 agree, so operation time and usage
    // both come to 8 h 00. The configuration minutes are set to zero because any left there would
    // be taken off the operation time.
    CardPlan oneNight;
    oneNight.nights = {Night(1, 480)};
    oneNight.firstMeterMinutes = 0;
    oneNight.meterHours = 8;
    oneNight.meterMinutes = 0;
    // Three nights of 200 minutes make 600, the same 10 h 00 as the counter, so both means are 600
    // / 3 = 200 minutes, or 3 h 20.
    CardPlan threeNights;
    threeNights.nights = {Night(1, 200), Night(2, 200), Night(3, 200)};
    threeNights.firstMeterMinutes = 0;
    threeNights.meterHours = 10;
    threeNights.meterMinutes = 0;
    CardPlan birch = oneNight;
    birch.link = 0x28;
    // The counter at configuration, 9 h, is above the downloaded 8 h. The difference would be
    // negative, so the mean becomes a dash while the configuration counter is still shown as read.
    CardPlan backwards = oneNight;
    backwards.firstMeterHours = 9;
    // The card carries counters but no nights. The 600 minutes of usage are not shown without a
    // period, the 12 sessions are, and the mean is 0.00 and not a dash. The downloaded sessions
    // stay at 0, apart from the device's total.
    CardPlan none = oneNight;
    none.nights.clear();
    none.usageMinutes = 600;
    none.totalSessions = 12;
    const Case cases[] = {
        {"one night: the usage mean needs more than one",
         oneNight,
         {{"Global period", "1 days ( 03/01/2024 - 03/01/2024 )"},
          {"Average operation time / day", "8 h 00 ( Total  period = 8 h 00 )"},
          {"Total usage time", "8 h 00"},
          {"Average usage time / day", "-"},
          {"Average number of sessions / day", "1.00"}}},
        {"ten hours over three nights",
         threeNights,
         {{"Global period", "3 days ( 03/01/2024 - 03/03/2024 )"},
          {"Average operation time / day", "3 h 20 ( Total  period = 10 h 00 )"},
          {"Total usage time", "10 h 00"},
          {"Average usage time / day", "3 h 20"},
          {"Average number of sessions / day", "1.00"}}},
        {"the other model", birch, {{"Device", "Somnivale\u2122 Birch (VER: S012345)"}}},
        {"a meter below the one at configuration",
         backwards,
         {{"Hour counter - Configuration", "9 h 00"}, {"Average operation time / day", "-"}}},
        {"no session: the counters, no period",
         none,
         {{"Hour counter - Downloaded", "8 h 00"},
          {"Global period", "-"},
          {"Average operation time / day", "-"},
          {"Total usage time", "-"},
          {"Average usage time / day", "-"},
          {"Configuration date", "03/01/2024 - 21:00"},
          {"Total number of sessions", "12"},
          {"Average number of sessions / day", "0.00"},
          {"Downloaded sessions", "0"}}},
    };
    // All the cases go through the same view, so each one also shows that the rows of the card
    // before it are replaced.
    for (const Case& c : cases) {
        GiveMonth(c.plan);
        Show();
        for (const auto& [caption, text] : c.rows) EXPECT_EQ(Text(caption.c_str()), text) << c.what;
    }
    // A data object that is no device's.
    auto data = report_test::MonthData();
    // The type has to be changed before Give(), since the data object is moved away there. The
    // version is still shown beside the unknown name.
    data->CurrentSettings().SetDeviceType(DEVICE_TYPE_NONE);
    Give(std::move(data), &patient);
    Global().UpdateReport();
    EXPECT_EQ(Text("Device"), "<Unknown> (VER: S012345)");
}

TEST_F(GlobalInfoReport, WhatTheDeviceDidNotSetShowsADash) {
    Show();
    // No data at all.
    Global().UpdateReport();
    // A single group means that the message stands in place of the usual groups and is not added
    // to them.
    EXPECT_EQ(Global().GetReportWnd().GetGroupCount(), 1);
    CReportWndGroup group;
    EXPECT_TRUE(Global().GetReportWnd().GetGroup(u"No data available", group));

    auto data = report_test::MonthData();
    // The span holds five hours under an invalid status, so a report that ignored the status would
    // print a time where the dash is expected.
    CMyOleDateTimeSpan invalidSpan(0, 5, 0, 0);
    invalidSpan.SetStatus(COleDateTimeSpan::invalid);
    CMyOleDateTime invalidDate = At(3, 1);
    invalidDate.SetStatus(COleDateTime::invalid);
    data->SetHourMeter(invalidSpan);
    data->SetHourMeterAt1stCompliance(invalidSpan);
    data->SetDateTime1stCompliance(invalidDate);
    data->SetDateTimeDownload(invalidDate);
    data->SetComplianceDuration(invalidSpan);
    Give(std::move(data), &patient);
    Global().UpdateReport();
    for (const char* caption :
         {"Hour counter - Configuration", "Hour counter - Downloaded", "Global period", "Average operation time / day",
          "Total usage time", "Average usage time / day", "Configuration date"})
        EXPECT_EQ(Text(caption), "-") << caption;
    // The download date is the one field here that says "Invalid data" where the others show a
    // dash. The sessions are still counted as 29, but without a period their mean falls to 0.00.
    EXPECT_EQ(Text("Download date"), "Invalid data");
    EXPECT_EQ(Text("Average number of sessions / day"), "0.00");
    EXPECT_EQ(Text("Downloaded sessions"), "29");

    // A data object made empty, as before a file is read into it: no date dressed as 1899.
    Give(std::make_unique<gannet::CTernAutoData>());
    Global().UpdateReport();
    EXPECT_EQ(Text("Configuration date"), "-");
    EXPECT_EQ(Text("Download date"), "Invalid data");
    EXPECT_EQ(Text("Last name", "Device information"), "");
}

TEST_F(GlobalInfoReport, ThePatientBlockAsFarAsItGoes) {
    // Characters take two bytes each. The cases place the first name from byte 60 and the sleep
    // specialist from byte 100: 64 bytes leave room for "Lu", and 110 bytes for five of the thirty
    // S.
    const gannet_test::Bytes full =
        report_test::PatientBlock("Marchetti", "Lucia", std::string(30, 'S'), "Dr Okafor", 220);
    const struct {
        std::size_t size;
        const char *last, *first, *sleep, *general;
    } cases[] = {
        {0, "", "", "", ""},
        {1, "", "", "", ""},
        {18, "Marchetti", "", "", ""},
        {61, "Marchetti", "", "", ""},  // a lone byte is no character
        {64, "Marchetti", "Lu", "", ""},
        {100, "Marchetti", "Lucia", "", ""},
        {110, "Marchetti", "Lucia", "SSSSS", ""},
        {219, "Marchetti", "Lucia", "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSS", "Dr Okafor"},
        {220, "Marchetti", "Lucia", "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSS", "Dr Okafor"},
        {512, "Marchetti", "Lucia", "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSS", "Dr Okafor"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the full block. The resize cuts it short or, for
        // 512, adds zeros past the 220 bytes, which must change nothing.
        gannet_test::Bytes bytes = full;
        bytes.resize(c.size, 0);
        CByteArray block;
        block.SetSize(static_cast<INT_PTR>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), block.GetData());
        const Report::DeviceIdentity id = Report::ReadPatientBlock(block);
        EXPECT_EQ(id.lastName.ToUtf8(), c.last) << c.size;
        EXPECT_EQ(id.firstName.ToUtf8(), c.first) << c.size;
        EXPECT_EQ(id.sleepSpecialist.ToUtf8(), c.sleep) << c.size;
        EXPECT_EQ(id.generalPractitioner.ToUtf8(), c.general) << c.size;
    }
    // Characters outside ASCII come through whole, high byte first.
    CByteArray accented;
    // Six bytes make three characters: 00 C9, 00 6C and 4E 2D. Read low byte first, the first pair
    // would be U+C900 and not U+00C9. No terminator follows, so the end of the block ends the
    // name.
    for (int b : {0x00, 0xC9, 0x00, 0x6C, 0x4E, 0x2D}) accented.Add(static_cast<BYTE>(b));
    EXPECT_EQ(Report::ReadPatientBlock(accented).lastName, CString(u"\u00c9l\u4e2d"));

    // In the report, a short block from the device.
    auto data = report_test::MonthData();
    CByteArray shortBlock;
    // The block must have its size before the bytes are copied into its buffer. At 64 bytes it
    // matches the case above that gives "Lu"; the fields it does not reach keep their rows with an
    // empty text, and the inventory number is unaffected.
    shortBlock.SetSize(64);
    std::copy(full.begin(), full.begin() + 64, shortBlock.GetData());
    data->SetInfosPat(shortBlock);
    Give(std::move(data), &patient);
    Show();
    EXPECT_EQ(Group("Device information"), (Rows{{"Inventory number", "INV0000042"},
                                                 {"Last name", "Marchetti"},
                                                 {"First name", "Lu"},
                                                 {"Sleep specialist", ""},
                                                 {"General practitioner", ""}}));
}

TEST_F(GlobalInfoReport, NotesCutIntoLines) {
    // A carriage return and a line feed each end a line, alone or together, and empty lines are
    // dropped. Notes made of line ends alone therefore give no lines at all.
    const struct {
        const char16_t* notes;
        std::vector<std::string> lines;
    } cases[] = {
        {u"", {}},
        {u"\r\n\r\n", {}},
        {u"One line", {"One line"}},
        {u"First\r\n\r\nSecond", {"First", "Second"}},
        {u"\nA\rB\n\nC\r\n", {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (const CString& line : Report::NoteLines(c.notes)) lines.push_back(line.ToUtf8());
        EXPECT_EQ(lines, c.lines) << CString(c.notes).ToUtf8();
    }
    GiveMonth();
    patient.SetFreeNotes(u"First\r\n\r\nSecond");
    // The record is changed in place after it was given to the view, so the view is sent the
    // message before the report is opened. Further down, UpdateReport() alone is enough to pick up
    // the emptied notes.
    View().SendMessage(UM_EDIT_NOTE_PAT, 0, 0);
    Show();
    EXPECT_EQ(Group("Notes"), (Rows{{"", "First\n"}, {"", "Second"}, {"", ""}}));
    patient.SetFreeNotes(u"");
    Global().UpdateReport();
    // With no lines, the empty closing row is left out as well.
    EXPECT_TRUE(Group("Notes").empty());
    // Without a patient record the group stays empty.
    Give(report_test::MonthData());
    Global().UpdateReport();
    EXPECT_TRUE(Group("Notes").empty());
    CReportWndGroup notes;
    EXPECT_TRUE(Global().GetReportWnd().GetGroup(u"Notes", notes));
}

TEST_F(GlobalInfoReport, TheCalendarFollowsTheSelectionAndTheRowsStay) {
    GiveMonth();
    Show();
    const Rows before = Group("Device");
    // Both ends belong to the selection: 5 to 10 March is six nights.
    ChooseOnGraph(At(3, 5), At(3, 10));
    EXPECT_EQ(Global().GetNightCalendar().GetSelectedCount(), 6);
    EXPECT_EQ(Group("Device"), before);

    // A night chosen on the report's own calendar becomes the view's selection.
    CNightCalendar& calendar = Global().GetNightCalendar();
    CRect r;
    calendar.GetClientRect(&r);
    // Clicks go down the left edge in steps of 7 pixels until one night is selected, so the test
    // does not depend on the exact layout. Six nights are selected at the start, so the loop
    // cannot stop before its first click. If no click finds a night, the assertion below fails.
    for (int y = r.top + 20; y < r.bottom && calendar.GetSelectedCount() != 1; y += 7)
        driver.Click(&calendar, CPoint(r.left + 12, y));
    ASSERT_EQ(calendar.GetSelectedCount(), 1);
    std::vector<CMyOleDateTime> chosen;
    calendar.GetSelectedItems(chosen);
    // The size is asserted first because the next line reads element 0. The night has to reach the
    // view and its compliance graph, not just the calendar that was clicked.
    ASSERT_EQ(View().GetSelectedNights().GetSize(), 1);
    EXPECT_EQ(View().GetSelectedNights()[0], chosen[0]);
    EXPECT_EQ(View().GetComplianceGraph().GetSelectedCount(), 1);
    EXPECT_FALSE(Global().IsStale());
    EXPECT_EQ(Group("Device"), before);

    // A right click in the report asks nothing: the rows do not depend on the criteria.
    frame->criteriaAnswer = 1;
    driver.Click(&Global().GetReportWnd(), std::nullopt, MK_RBUTTON);
    EXPECT_TRUE(frame->Of(UM_COMPLIANCE_CRITERIA).empty());
}

// Nothing in the picture is compared: the test passes once the image is saved. The messages are
// pumped after the resize so that the window has settled at 1200 by 900 before it is grabbed.
TEST_F(GlobalInfoReport, AMonthAsTheClinicianSeesIt) {
    GiveMonth();
    Show();
    ChooseOnGraph(At(3, 1), At(3, 31));
    frame->MoveWindow(0, 0, 1200, 900, TRUE);
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "gannet-global-month.png"));
}

}  // namespace
