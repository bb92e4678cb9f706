// The Osprey synthesis report in the analysis view: its two panes, the night calendar's bars,
// tips and settings-change marks, the groups and rows of the selected nights (nights with and
// without data, no selection, no data), the calendar's selection handed to the view, and its PDF.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/osprey/analysis/COspreySynthesisReport.h"
#include "modules/osprey/data/COspreySettings.h"
#include "tests/modules/osprey/analysis/AnalysisFixture.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace osprey {
namespace {

using test::SessionPlan;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Midnight at the start of a day of March 2026. The graph and the calendar are given nights in
// this form, and a date read back from the graph has to be truncated to the day before it is
// compared with one.
CMyOleDateTime Day(int day) {
    return CMyOleDateTime(2026, 3, day, 0, 0, 0);
}

// Tests give nights through the base fixture and then read the report back as text: Titles() for
// the groups in their order, Group() for the rows of one group, and Text() for a single row. What
// they check is therefore what the report window holds, not the figures behind it.
class SynthesisReport : public test::OspreyViewTest {
protected:
    // The base fixture comes first, because the report is built on the view it provides. The
    // report is in place before a test gives any data.
    void SetUp() override {
        OspreyViewTest::SetUp();
        View().InstallReport(AR_SYNTHESIS, std::make_unique<COspreySynthesisReport>(&View()));
    }
    // Looks the report up again on each call, under the kind SetUp installed it with, so it also
    // finds the new report after a test has torn the fixture down and set it up again.
    COspreySynthesisReport& Report() { return *dynamic_cast<COspreySynthesisReport*>(View().GetReport(AR_SYNTHESIS)); }
    // The nights of March from `first` to `last` chosen on the compliance graph.
    void Choose(int first, int last) {
        std::vector<CMyOleDateTime> dates;
        // Both ends are included: Choose(2, 4) picks the 2nd, 3rd and 4th, whether or not they
        // have data.
        for (int d = first; d <= last; ++d) dates.push_back(Day(d));
        CCalendarGraph& graph = View().GetComplianceGraph();
        graph.SelectItems(dates);
        NMHDR header{graph.GetSafeHwnd(), COspreyAnalysis::kIdComplianceGraph, 100};
        LRESULT result = 0;
        // The view's own handler is called directly with a hand-made notification. The selection
        // is thus taken up before Choose returns, and the tests can read the report straight after
        // it.
        View().OnComplianceGraphSelChanged(&header, &result);
        driver.Pump();
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (const CReportWndGroup& g : Report().GetReportWnd().GetGroups()) out.push_back(g.GetTitle().ToUtf8());
        return out;
    }
    // The rows as caption and text, in the group's order. A title the report does not have gives
    // no rows, the same as a group that is empty. The title is passed as it stands, so the leading
    // space of " Apnea/Hypopnea Index" has to be written too.
    Rows Group(const char* title) {
        CReportWndGroup group;
        Rows rows;
        if (!Report().GetReportWnd().GetGroup(CString::FromUtf8(title), group)) return rows;
        for (const CReportWndItem& item : group.GetItems())
            rows.emplace_back(item.GetCaption().ToUtf8(), item.GetText().ToUtf8());
        return rows;
    }
    std::string Text(const char* title, const std::string& caption) {
        for (const auto& [c, t] : Group(title))
            if (c == caption) return t;
        return "<none>";
    }
};

const char* const kCompliance = "Compliance information";
const char* const kSettings = "Latest settings for the period";

TEST_F(SynthesisReport, TwoPanesAndTheGroupsInTheirOrder) {
    Give({{.day = 2}, {.day = 3}});
    ASSERT_EQ(View().GetCurrentReportKind(), AR_SYNTHESIS);
    COspreySynthesisReport& report = Report();
    ASSERT_TRUE(report.GetSafeHwnd());
    EXPECT_EQ(report.GetDlgCtrlID(), 965);
    CRect client;
    report.GetClientRect(&client);
    CRect calendar, text;
    report.GetNightCalendar().GetWindowRect(&calendar);
    report.GetReportWnd().GetWindowRect(&text);
    // Window rectangles come in screen coordinates. They are brought into the report's client area
    // so that the result does not depend on where the frame stands.
    report.ScreenToClient(&calendar);
    report.ScreenToClient(&text);
    // Halved as an integer, as the expected layout needs: a client 801 wide gives 400, so the
    // calendar runs from 10 to 410 and the text from 415 to 801, with 5 pixels between them.
    const int half = client.Width() / 2;
    EXPECT_EQ(calendar, CRect(10, 5, 10 + half, client.Height() - 10));
    EXPECT_EQ(text, CRect(15 + half, 5, client.Width(), client.Height() - 10));
    EXPECT_EQ(report.GetNightCalendar().GetDlgCtrlID(), 951);
    EXPECT_EQ(report.GetReportWnd().GetDlgCtrlID(), 952);
    EXPECT_EQ(Titles(), (std::vector<std::string>{kCompliance, kSettings, "Pressure", "Leaks", " Apnea/Hypopnea Index",
                                                  "Detected events"}));
}

TEST_F(SynthesisReport, UsePerDayCountsEverySelectedNight) {
    Settings("[Compliance]\r\nHoursNumber=6\r\n");
    // Two nights with data of 7 h and 5 h, and the 4th without.
    Give({{.day = 2, .minutes = 420}, {.day = 3, .minutes = 300}, {.day = 5, .minutes = 60}});
    // The 5th has data but is not chosen, so its 60 minutes must not count. Over the three chosen
    // nights, 420 + 300 + 0 = 720 minutes make 240 a night, or 4h00. Only the 7 h night reaches 6
    // h, one of three, hence 33%.
    Choose(2, 4);
    EXPECT_EQ(Text(kCompliance, "Start date :"), "03/02/2026");
    // The period ends on the day after the last chosen night: nights 2 to 4 end on the 5th.
    EXPECT_EQ(Text(kCompliance, "End date :"), "03/05/2026");
    EXPECT_EQ(Text(kCompliance, "Period :"), "3 days");
    EXPECT_EQ(Text(kCompliance, "Usage duration (h/d) :"), "4h00");
    EXPECT_EQ(Text(kCompliance, "Device ON duration (h/d) :"), "4h00");
    EXPECT_EQ(Text(kCompliance, "% days of usage >= 6 h/d :"), "33%");
}

TEST_F(SynthesisReport, SelectionsWithoutDataAndWithoutNights) {
    Give({{.day = 2}, {.day = 5}});
    // Nights none of which has data: per-day durations 0, figures "--".
    Choose(3, 4);
    EXPECT_EQ(Text(kCompliance, "Usage duration (h/d) :"), "0h00");
    // No HoursNumber is set in this test, and the caption then shows a threshold of 3 h.
    EXPECT_EQ(Text(kCompliance, "% days of usage >= 3 h/d :"), "0%");
    EXPECT_EQ(Text("Pressure", "Min.          Max.          Aver."), "--          --          --");
    EXPECT_EQ(Text("Leaks", "Aver."), "--");
    EXPECT_EQ(Text("Detected events", "Apneas :"), "--            \t--");
    // The settings group stays, with one row saying there is nothing to show. An empty result here
    // would mean that the group itself had gone.
    EXPECT_EQ(Group(kSettings), (Rows{{"No data available", " "}}));
    // Nothing selected on the calendar.
    View().GetComplianceGraph().SelectItems(std::vector<CMyOleDateTime>{});
    // The graph and the calendar each hold a selection of their own, so both are cleared. No
    // notification is sent by hand, so the report is asked to rebuild its groups.
    Report().GetNightCalendar().SelectItems(std::vector<CMyOleDateTime>{}, 0);
    Report().UpdateItems();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Please select a period to analyze"}));
    // Data without sessions.
    Give({});
    Report().UpdateItems();
    // Having no data takes a message of its own, different from the one for an empty selection,
    // and in both cases it is the only group left.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No data available"}));
}

TEST_F(SynthesisReport, FiguresOfTheSelectedNights) {
    Settings("[Compliance]\r\nTimePercent=5\r\n");
    // Pressures are in tenths of cmH2O, so 80 and 120 read as 8.0 and 12.0. The nights are equally
    // long, so their mean is 10.0 whether it is taken by night or by minute.
    Give({{.day = 2, .minutes = 240, .pressure = 80, .leak = 25},
          {.day = 3, .minutes = 240, .pressure = 120, .leak = 25}});
    EXPECT_EQ(Text("Pressure", "Min.          Max.          Aver."),
              "8.0 cmH2O          12.0 cmH2O          10.0 cmH2O");
    // The caption carries the configured percentage in two digits, 5 becoming "05". Only the row's
    // presence is checked, not its figure.
    EXPECT_NE(Text("Pressure", "Pressure efficient more than 05 % of time :"), "<none>");
    // 25 hundredths of l/s: 15 l/min and 0.25 l/s.
    EXPECT_EQ(Text("Leaks", "Aver."), "15\t0.25");
    // The first row of the group has no caption and holds the units of the two columns below it.
    EXPECT_EQ(Group("Leaks")[0], (std::pair<std::string, std::string>{"", "l/min   \tl/s"}));
    // No events over 8 hours of use.
    EXPECT_EQ(Text(" Apnea/Hypopnea Index", "OBS AH"), "0            \t0.0");
    // A percentage above 100 is not used: the caption falls back to 90. UpdateItems is enough to
    // take up the changed setting, without new data or a new window.
    Settings("[Compliance]\r\nTimePercent=150\r\n");
    Report().UpdateItems();
    EXPECT_NE(Text("Pressure", "Pressure efficient more than 90 % of time :"), "<none>");
}

TEST_F(SynthesisReport, CalendarBarsByHourAndSettingsMarks) {
    // The first with its own counter set, the second with other settings, the third with its
    // counter set and the second's settings.
    Give({{.day = 2, .hour = 22, .minutes = 150, .pressure = 95, .settingsChanges = 1},
          {.day = 3, .hour = 22, .minutes = 120, .setPressure = 90},
          {.day = 4, .hour = 22, .minutes = 60, .setPressure = 90, .settingsChanges = 2}});
    CNightCalendar& calendar = Report().GetNightCalendar();
    // 2 h 30 min: three bars, the last ending with the session; 2 h: two; 1 h: one.
    ASSERT_EQ(calendar.GetItemCount(), 6);
    // Bars follow the sessions in order: 0 to 2 belong to the first, 3 and 4 to the second, 5 to
    // the third. Bar 2 covers the half hour after midnight, so it is dated the 3rd although its
    // session began on the 2nd.
    const auto& bars = calendar.GetItems();
    EXPECT_EQ(bars[2].GetStartDateTime(), CMyOleDateTime(2026, 3, 3, 0, 0, 0));
    EXPECT_EQ(bars[2].GetEndDateTime(), CMyOleDateTime(2026, 3, 3, 0, 30, 0));
    // Each bar valued by its hour's mean pressure in whole cmH2O (9.5 rounds to 10).
    EXPECT_EQ(bars[0].GetValue(), 10);
    EXPECT_EQ(bars[3].GetValue(), 9);
    EXPECT_NE(bars[0].GetToolTip().Find(u"Date : 03/02/2026 - 22:00"), -1) << bars[0].GetToolTip().ToUtf8();
    // The tip describes the whole session, 2 h 30 min, and not the single hour its bar covers.
    EXPECT_NE(bars[0].GetToolTip().Find(u"Duration : 02h30"), -1);
    EXPECT_NE(bars[0].GetToolTip().Find(u"Average leaks : 0.1 l/s"), -1);
    // The first session never from the comparison, only from its counter.
    const std::vector<CMyOleDateTime> marks = calendar.GetSettingChanges();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0], CMyOleDateTime(2026, 3, 2, 22, 0, 0));
    // This mark comes from the comparison: the set pressure of 90 is given to the second session
    // and not to the first. Each mark stands at the start of its session.
    EXPECT_EQ(marks[1], CMyOleDateTime(2026, 3, 3, 22, 0, 0));
    EXPECT_EQ(marks[2], CMyOleDateTime(2026, 3, 4, 22, 0, 0));
}

TEST_F(SynthesisReport, NewDataReachTheCalendar) {
    Give({{.day = 2}, {.day = 3}});
    // The number of bars for one night is measured rather than written down, so the test does not
    // depend on the default length of a plan. It must be above 0, or the comparison below would
    // hold for an empty calendar.
    const int perNight = Report().GetNightCalendar().GetItemCount() / 2;
    ASSERT_GT(perNight, 0);
    Give({{.day = 10}, {.day = 11}, {.day = 12}});
    // The new nights replace the old ones: bars for three nights, not five.
    EXPECT_EQ(Report().GetNightCalendar().GetItemCount(), 3 * perNight);
}

TEST_F(SynthesisReport, ACalendarSelectionMovesTheView) {
    Give({{.day = 2}, {.day = 3}, {.day = 4}});
    CNightCalendar& calendar = Report().GetNightCalendar();
    calendar.SelectItems(std::vector<CMyOleDateTime>{Day(3)}, 0);
    NMHDR header{calendar.GetSafeHwnd(), 951, 103};
    // The selection is announced as the calendar would do it, through its parent. SendMessage
    // returns only once the report has handled it, and the checks then follow the selection into
    // the view, the text and the compliance graph.
    Report().SendMessage(WM_NOTIFY, 951, reinterpret_cast<LPARAM>(&header));
    driver.Pump();
    EXPECT_EQ(View().GetSelectedNightsCount(), 1);
    EXPECT_EQ(Text(kCompliance, "Period :"), "1 days");
    std::vector<CMyOleDateTime> onGraph;
    View().GetComplianceGraph().GetSelectedItems(onGraph);
    ASSERT_EQ(onGraph.size(), 1u);
    EXPECT_EQ(onGraph[0].GetTruncate('d'), Day(3));
}

TEST_F(SynthesisReport, AMonthSelected) {
    Give(test::MonthOfNights());
    // A fixed frame size keeps the picture the same size from run to run. The test only requires
    // that the picture is saved; it does not compare it with another.
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "osprey-synthesis-month.png"));
}

TEST_F(SynthesisReport, ValuesByLanguage) {
    const struct {
        const char* file;
        const char16_t* font;
        TXT_FONT_STYLE style;
    } cases[] = {{"", u"Arial", TXT_FONT_BOLD}, {"[UI]\r\nLang=1041\r\n", u"MS Mincho", TXT_FONT_NORMAL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case needs a new window, so the fixture is taken down and set up by hand. The calls
        // stay paired: the first TearDown answers the SetUp gtest has already run, and gtest's own
        // TearDown answers the last SetUp.
        TearDown();
        SetUp();
        // Read when the report's window is made, at its first showing.
        Settings(c.file);
        Give({{.day = 2}});
        CReportWndGroup group;
        ASSERT_TRUE(Report().GetReportWnd().GetGroup(CString::FromUtf8(kCompliance), group));
        const CTextBox* text = group.GetItems().at(0).GetTextProperties();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetFont(), CString(c.font));
        EXPECT_EQ(text->GetFontStyle(), c.style);
    }
}

TEST_F(SynthesisReport, PdfGivesTheCalendarPageThenTheText) {
    m_keepDocuments = true;
    Give(test::MonthOfNights());
    const std::string pdf = (m_dir / "osprey-synthesis.pdf").string();
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(pdf)), 1);
    double y = 0;
    Report().ExportPDF(doc, y);
    // Closed before the probe opens the same path, so that it reads a finished file.
    doc.Close();
    ASSERT_EQ(pdfprobe::PageCount(pdf), 2);
    const std::string text = pdfprobe::Text(pdf, 2);
    // These are looked up as parts of the page's text, so the index title is found without its
    // leading space.
    for (const char* title : {"Compliance information", "Latest settings for the period", "Pressure", "Leaks",
                              "Apnea/Hypopnea Index", "Detected events", "03/01/2026", "90%"})
        EXPECT_NE(text.find(title), std::string::npos) << title;
    EXPECT_NE(pdfprobe::Text(pdf, 1).find("03/15/2026"), std::string::npos);
}

TEST_F(SynthesisReport, ADoubleClickOpensTheSessionUnderTheBar) {
    Give({{.day = 2, .hour = 22, .minutes = 150}, {.day = 3, .hour = 23, .minutes = 60}});
    std::vector<CMyOleDateTime> opened;
    // The callback takes the place of the session dialog and records which session it was asked to
    // open, so no window waits for an answer.
    Report().SetSessionDialog([&](const COspreySession& session, CWnd* parent) {
        EXPECT_EQ(parent, &Report());
        opened.push_back(session.GetDateTime());
    });
    // Sends the calendar's double-click note for a bar starting at this time. The item lives on
    // the stack, which is enough because SendMessage does not return before the note is handled.
    const auto click = [&](const CMyOleDateTime& start) {
        CNightCalendarItem item(start, start + CMyOleDateTimeSpan(0, 0, 30, 0), 9);
        NMNIGHTCALENDAR note{};
        note.hdr = {Report().GetNightCalendar().GetSafeHwnd(), 951, 102};
        note.item = &item;
        Report().SendMessage(WM_NOTIFY, 951, reinterpret_cast<LPARAM>(&note));
    };
    // The last hour's bar of the first session, then a bar where no session runs.
    click(CMyOleDateTime(2026, 3, 3, 0, 0, 0));
    click(CMyOleDateTime(2026, 3, 3, 12, 0, 0));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], CMyOleDateTime(2026, 3, 2, 22, 0, 0));
}

TEST_F(SynthesisReport, FixedCpapInHectopascals) {
    COspreyData* data = Give({{.day = 2, .pressure = 100}, {.day = 3, .pressure = 100}});
    ASSERT_NE(data, nullptr);
    data->GetCurrentSettings()->SetPressureUnit(PRESSURE_UNIT_HPA);
    // The unit is set in the data's current settings and also in those of every session, so that
    // the figures and the settings rows agree on it.
    for (int i = 0; i < data->GetSessionCount(); ++i) {
        COspreySettings& s = data->GetOspreySession(i)->GetSessionSettings();
        s.SetModeOsprey(0);
        s.SetPressureUnit(PRESSURE_UNIT_HPA);
    }
    // The settings were changed directly in the data, so the view has to work out its selection
    // again before the report rebuilds its rows from it.
    View().UpdateSelectionParameters();
    Report().UpdateItems();
    EXPECT_EQ(Text(kSettings, "Mode :"), "CPAP");
    EXPECT_NE(Text(kSettings, "Prescribed pressure :").find("hPa"), std::string::npos);
    // 100 tenths are 10 cmH2O, and at 0.980665 hPa each that makes 9.8 hPa: the value is
    // converted, not just given another unit.
    EXPECT_NE(Text("Pressure", "Min.          Max.          Aver.").find("9.8 hPa"), std::string::npos);
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "osprey-synthesis-cpap-hpa.png"));
}

}  // namespace
}  // namespace osprey
