// The pressure report in the analysis view, driven as the clinician drives it: its two panes and
// the panel's maximum width, the calendar's items, the rows of each group under every mode and
// option (no data, no selection, a selection without data), selections made on its own calendar
// and on the compliance graph, the right click, Japanese, and its two print items on paper.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>

#include "common/graphs/CCurve.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFPageSize.h"
#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/DlgEditionReport.h"
#include "common/reports/PrintItem.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/analysis/CTernAutoPressureReport.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "platform/core/Profile.h"
#include "platform/ui/Application.h"
#include "tests/modules/gannet/analysis/AnalysisFrame.h"
#include "tests/modules/gannet/analysis/ReportData.h"
#include "tests/modules/gannet/data/NightImages.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using analysis_test::AnalysisFrame;
using gannet::CTernAutoAnalysis;
using gannet::CTernAutoData;
using gannet::CTernAutoPressureReport;
using gannet_test::Bytes;
using gannet_test::NightPlan;
using Rows = std::vector<std::pair<std::string, std::string>>;
using Captions = std::vector<std::string>;

// One night of the device: `plan` with header words patched (offset, value) and, when given, the
// pressure of each minute record (tenths of cmH2O); the checksum made again over the result.
struct Night {
    NightPlan plan;
    // Keys are byte offsets into the header, values the 16-bit words written there. A word not
    // listed keeps what the plan gives it.
    std::map<std::size_t, int> words;
    // Left empty, every record keeps the pressure of the plan.
    std::function<BYTE(int minute)> pressureAt;
};

gannet::CTernAutoSession* NewSession(const Night& night, unsigned number) {
    Bytes records = gannet_test::NightRecords(night.plan);
    // Each record is six bytes and starts with its pressure, so record 10 is patched at byte 60.
    // This comes before the header is built, because the header is made from the records.
    if (night.pressureAt)
        for (std::size_t i = 0; i * 6 < records.size(); ++i) records[i * 6] = night.pressureAt(static_cast<int>(i));
    Bytes header = gannet_test::NightHeader(night.plan, records);
    // Words are stored high byte first: 140 at offset 62 becomes 0 at byte 62 and 140 at byte 63.
    for (const auto& [at, value] : night.words) {
        header[at] = static_cast<BYTE>(value >> 8);
        header[at + 1] = static_cast<BYTE>(value);
    }
    // The sum is taken last, over the patched header and records; patching after it would leave a
    // checksum that no longer matches. It adds the 37 words of bytes 0 to 73 and then every record
    // byte, and its low eight bits go to byte 75.
    unsigned sum = 0;
    for (std::size_t i = 0; i < 74; i += 2) sum += static_cast<unsigned>(header[i] << 8 | header[i + 1]);
    for (BYTE r : records) sum += r;
    header[75] = static_cast<BYTE>(sum);
    const Bytes bytes = gannet_test::Join({header, records});
    return new gannet::CTernAutoSession(number, bytes.data(), static_cast<int>(bytes.size()), 0, 0);
}

// Header words of the settings the night was recorded with.
constexpr std::size_t kWordCons = 50, kWordPatient = 52, kWordEnable = 60, kWordMax = 62, kWordMin = 64, kWordMode = 66,
                      kWordApneaSeconds = 46;

// The defaults make a night from 22:00 to 05:00, 420 minutes at a steady 9.0 cmH2O. Pressure is in
// tenths, so 90 means 9.0.
Night Plain(int day, int minutes = 420, BYTE pressure = 90) {
    Night n;
    n.plan.day = day;
    n.plan.hour = 22;
    n.plan.minute = 0;
    n.plan.minutes = minutes;
    n.plan.pressure = pressure;
    return n;
}

// An auto-CPAP night from 6 to 14 cmH2O whose pressure climbs from 6 to 12 over the night.
Night Auto(int day, bool settingsChange = false) {
    Night n = Plain(day, 360, 90);
    n.plan.settingsChange = settingsChange;
    n.words = {{kWordMode, 0x08}, {kWordMin, 60}, {kWordMax, 140}};
    // Integer division raises the pressure by one tenth every six minutes: minute 0 gives 60,
    // minute 359 gives 60 + 59 = 119, thus 6.0 to 11.9 cmH2O. The mean of these values is 89.5
    // tenths.
    n.pressureAt = [](int minute) { return static_cast<BYTE>(60 + minute / 6); };
    return n;
}

// Tests make the window themselves with Make(), so that a profile can be written beforehand. The
// usual order is Make(), Give(), Show() and, where needed, Choose(); the group readers then look
// at what the text panel holds at that moment.
class PressureReport : public analysis_test::ViewTest {
protected:
    PressureReport() : ViewTest(1000, 700, false) {}
    // The pointer is used unchecked, so the tests call Show() first, which brings the pressure
    // report up.
    CTernAutoPressureReport& Report() {
        return *dynamic_cast<CTernAutoPressureReport*>(View().GetReport(gannet::AR_PRESSURE));
    }
    void Give(const std::vector<Night>& nights) {
        auto data = std::make_unique<CTernAutoData>();
        // Session numbers start again at 1 with each call, because each call builds a whole new
        // set of data.
        unsigned number = 1;
        for (const Night& n : nights) data->AddSession(NewSession(n, number++), false);
        // The frame owns the data and the message carries only a bare pointer to it. The data must
        // be in the frame before the message goes out, and stay there as long as the view uses it.
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()), 0);
        driver.Pump();
    }
    // The pressure button of the task bar.
    void Show() {
        View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdPressure, 0);
        driver.Pump();
    }
    // The nights of March from `first` to `last` chosen on the compliance graph.
    void Choose(int first, int last) {
        // Every day of the range is chosen, with or without a night: 2 to 5 gives four dates even
        // if the fourth has no recording. A first day after the last gives an empty choice.
        std::vector<CMyOleDateTime> dates;
        for (int d = first; d <= last; ++d) dates.push_back(CMyOleDateTime(2024, 3, d, 0, 0, 0));
        CCalendarGraph& graph = View().GetComplianceGraph();
        graph.SelectItems(dates);
        // The graph is set from code here, so the test builds the notification and calls the
        // view's handler itself to pass the choice on to the report.
        NMHDR header{graph.GetSafeHwnd(), CTernAutoAnalysis::kIdComplianceGraph, 100};
        LRESULT result = 0;
        View().OnComplianceGraphSelChanged(&header, &result);
        driver.Pump();
    }
    Rows Group(const std::string& title) {
        CReportWndGroup group;
        Rows rows;
        // A missing group and a group without rows both come back empty. HasGroup() tells the two
        // apart.
        if (!Report().GetReportWnd().GetGroup(CString::FromUtf8(title), group)) return rows;
        for (const CReportWndItem& item : group.GetItems())
            rows.emplace_back(item.GetCaption().ToUtf8(), item.GetText().ToUtf8());
        return rows;
    }
    bool HasGroup(const std::string& title) {
        CReportWndGroup group;
        return Report().GetReportWnd().GetGroup(CString::FromUtf8(title), group) != 0;
    }
    // The first row with the caption wins, which matters in the events group, where blank captions
    // and sometimes CNT Apneas occur twice. The marker for a missing row cannot be confused with
    // an empty value.
    std::string Text(const std::string& title, const std::string& caption) {
        for (const auto& [c, t] : Group(title))
            if (c == caption) return t;
        return "<none>";
    }
    static Captions CaptionsOf(const Rows& rows) {
        Captions out;
        for (const auto& row : rows) out.push_back(row.first);
        return out;
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }
};

// The two titles exclude each other: the option ActionTypeVisuRampe decides which of them the
// report shows.
const std::string kEventsOff = "Detected events (excluding time in ramp)";
const std::string kEventsOn = "Detected events (including time in ramp)";
const std::string kLatest = "Latest settings for the period";

TEST_F(PressureReport, ThePanelIsHalfTheWindowButAt465) {
    Make();
    Give({Plain(1)});
    Show();
    CTernAutoPressureReport& report = Report();
    ASSERT_TRUE(report.GetSafeHwnd());
    EXPECT_EQ(report.GetDlgCtrlID(), 967);
    EXPECT_EQ(report.GetPressureCalendar().GetDlgCtrlID(), 980);
    EXPECT_EQ(report.GetReportWnd().GetDlgCtrlID(), 952);
    // Five pixels separate the panes and the panel takes half of the rest, rounded down and held
    // at 465. A width of 900 gives 895 / 2 = 447; 934 gives 464; 935 gives exactly 465, and beyond
    // that only the calendar grows. A width of 3 gives -1, the case where no pane has any room.
    struct Case {
        int cx, panel;
    } cases[] = {{300, 147}, {600, 297}, {899, 447},  {900, 447}, {934, 464},
                 {935, 465}, {936, 465}, {1280, 465}, {5, 0},     {3, -1}};
    for (const Case& c : cases) {
        report.MoveWindow(0, 0, c.cx, 400, TRUE);
        driver.Pump();
        CRect calendar, text;
        report.GetPressureCalendar().GetWindowRect(&calendar);
        report.GetReportWnd().GetWindowRect(&text);
        // Window rectangles come in screen coordinates. They are turned into the report's own, so
        // the expected values do not depend on where the frame stands.
        report.ScreenToClient(&calendar);
        report.ScreenToClient(&text);
        if (c.panel > 0) {
            EXPECT_EQ(text, CRect(c.cx - c.panel, 0, c.cx, 400)) << c.cx;
            EXPECT_EQ(calendar, CRect(0, 0, c.cx - c.panel - 5, 400)) << c.cx;
        } else {
            // Too narrow for anything: nothing to see, nothing to fail.
            EXPECT_LE(text.Width(), 0) << c.cx;
            EXPECT_LE(calendar.Width(), 0) << c.cx;
        }
    }
}

TEST_F(PressureReport, TheCalendarHoldsEachNightInCmH2O) {
    Make();
    Give({Auto(1, true), Plain(2, 400, 85), Plain(4, 300, 100)});
    Show();
    CPressureGraph& calendar = Report().GetPressureCalendar();
    ASSERT_EQ(calendar.GetAverageCurve()->GetItemCount(), 3);
    // Night 1 takes its set range from the words 60 and 140 and its measured range from the climb,
    // whose mean of 89.5 tenths is expected as 9.0. The other nights are CPAP at a set 8.0, so low
    // and high of the set range are equal, while the measured value is the plan's own pressure.
    struct Case {
        int day;
        double average, setLow, setHigh, low, high;
        int changed;
    } cases[] = {
        {1, 9.0, 6.0, 14.0, 6.0, 11.9, 1}, {2, 8.5, 8.0, 8.0, 8.5, 8.5, 0}, {4, 10.0, 8.0, 8.0, 10.0, 10.0, 0}};
    // The index counts nights, not days: item 2 is the night of the 4th, since the 3rd has no
    // recording and no item.
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        CCurveItem average, set, measured;
        calendar.GetAverageCurve()->GetItem(i, average);
        calendar.GetSetValueCurve()->GetItem(i, set);
        calendar.GetMeasuredCurve()->GetItem(i, measured);
        EXPECT_EQ(average.GetDate().GetDay(), c.day);
        EXPECT_DOUBLE_EQ(average.GetY(), c.average) << c.day;
        EXPECT_DOUBLE_EQ(set.GetYMin(), c.setLow) << c.day;
        EXPECT_DOUBLE_EQ(set.GetY(), c.setHigh) << c.day;
        EXPECT_DOUBLE_EQ(measured.GetYMin(), c.low) << c.day;
        EXPECT_DOUBLE_EQ(measured.GetY(), c.high) << c.day;
        EXPECT_EQ(calendar.SettingsHaveBeenChanged(CMyOleDateTime(2024, 3, c.day, 0, 0, 0)), c.changed) << c.day;
    }
    // The owner's selection (the whole period) is the calendar's.
    EXPECT_EQ(calendar.GetSelectedCount(), static_cast<int>(View().GetSelectedNights().GetSize()));
}

TEST_F(PressureReport, PeriodAndTheSettingsInForceAtItsEnd) {
    Make();
    // The words are in tenths of cmH2O, so 95 is shown as 9.5. The mode word 0x28 is 0x08 with one
    // more bit, and that bit turns on the flow-limitation row. In CPAP the times appear under Ramp
    // time instead of Latency time, and the patient pressure has a row only when its alteration is
    // enabled.
    struct Case {
        const char* name;
        std::map<std::size_t, int> words;
        Rows rows;
    } cases[] = {
        {"auto",
         {{kWordMode, 0x08}, {kWordMin, 60}, {kWordMax, 140}, {kWordEnable, 0x08}},
         {{"Mode", "A-PAP"},
          {"Min pressure", "6.0 cmH2O"},
          {"Max pressure", "14.0 cmH2O"},
          {"Pressure decrease", "slow"},
          {"Command on Flow Limitation Run", "disabled"},
          {"Max. pressure for command on Apnea", "10.0 cmH2O"},
          {"Latency time", "15 min (45 min)"},
          {"Comfort pressure", "6.0 cmH2O"}}},
        {"auto with the flow-limitation command",
         {{kWordMode, 0x28}, {kWordMin, 40}, {kWordMax, 200}},
         {{"Mode", "A-PAP+FL"},
          {"Min pressure", "4.0 cmH2O"},
          {"Max pressure", "20.0 cmH2O"},
          {"Pressure decrease", "fast"},
          {"Command on Flow Limitation Run", "enabled"},
          {"Max. pressure for command on Apnea", "10.0 cmH2O"},
          {"Latency time", "15 min (45 min)"},
          {"Comfort pressure", "6.0 cmH2O"}}},
        {"CPAP",
         {{kWordCons, 95}},
         {{"Mode", "CPAP"},
          {"Prescribed pressure", "9.5 cmH2O"},
          {"Pressure alter", "no"},
          {"Ramp time", "15 min (45 min)"},
          {"Comfort pressure", "6.0 cmH2O"}}},
        {"CPAP with the patient's alteration",
         {{kWordCons, 95}, {kWordPatient, 105}, {kWordEnable, 0x01}},
         {{"Mode", "CPAP"},
          {"Prescribed pressure", "9.5 cmH2O"},
          {"Pressure alter", "yes"},
          {"Patient pressure", "10.5 cmH2O"},
          {"Ramp time", "15 min (45 min)"},
          {"Comfort pressure", "6.0 cmH2O"}}},
    };
    for (const Case& c : cases) {
        // The settings of the last night are the ones shown; the first night's differ.
        Night first = Plain(2), last = Plain(5);
        // The limits of 5.0 and 15.0 occur in no expected row, so a report that took its settings
        // from the first night would fail in all four cases.
        first.words = {{kWordMode, 0x08}, {kWordMin, 50}, {kWordMax, 150}};
        last.words = c.words;
        Give({first, Plain(3), last});
        // Needed in every round, because new data brings the synthesis forward and the pressure
        // report must be chosen again.
        Show();
        Choose(2, 5);
        EXPECT_EQ(CaptionsOf(Group("Analysis period")), (Captions{"Start date", "End date", "Period"})) << c.name;
        EXPECT_EQ(Text("Analysis period", "Start date"), "03/02/2024") << c.name;
        EXPECT_EQ(Text("Analysis period", "End date"), "03/05/2024") << c.name;
        // The period counts calendar days, 2 to 5 March, although only three nights hold data.
        EXPECT_EQ(Text("Analysis period", "Period"), "4 days") << c.name;
        const Rows rows = Group(kLatest);
        // Two rows more than listed: the circuit and the calibration come last and are checked by
        // caption alone. The check is fatal because the loop below indexes the rows.
        ASSERT_EQ(rows.size(), c.rows.size() + 2) << c.name;
        for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(rows[i], c.rows[i]) << c.name;
        EXPECT_EQ(rows[rows.size() - 2].first, "Patient circuit") << c.name;
        EXPECT_EQ(rows.back().first, "Comfort calibration CC+") << c.name;
    }
}

TEST_F(PressureReport, PressuresAndThePercentileRow) {
    Make();
    // A percentage outside the range, such as 120 or -4, falls back to 90, and the caption always
    // has two digits. The levels are whole cmH2O from 3 to 20: 10.4 lands in the level of 10 and
    // shows 10.0, while 24.0 is held at the top level, 20.0.
    struct Case {
        const char* settings;
        BYTE pressure;
        const char* caption;
        const char* text;
    } cases[] = {
        {"", 90, "Pressure efficient more than 90 % of time :", "9.0 cmH2O"},
        {"TimePercent=120\r\n", 90, "Pressure efficient more than 90 % of time :", "9.0 cmH2O"},
        {"TimePercent=-4\r\n", 90, "Pressure efficient more than 90 % of time :", "9.0 cmH2O"},
        {"TimePercent=5\r\n", 90, "Pressure efficient more than 05 % of time :", "9.0 cmH2O"},
        // Nothing is needed to reach no time at all: the lowest level.
        {"TimePercent=0\r\n", 90, "Pressure efficient more than 00 % of time :", "3.0 cmH2O"},
        {"", 30, "Pressure efficient more than 90 % of time :", "3.0 cmH2O"},
        {"", 200, "Pressure efficient more than 90 % of time :", "20.0 cmH2O"},
        {"", 240, "Pressure efficient more than 90 % of time :", "20.0 cmH2O"},
        // 9.9 and 9.5 fall in the level of 10, which is never above the highest pressure.
        {"", 99, "Pressure efficient more than 90 % of time :", "9.9 cmH2O"},
        {"", 95, "Pressure efficient more than 90 % of time :", "9.5 cmH2O"},
        {"", 104, "Pressure efficient more than 90 % of time :", "10.0 cmH2O"},
    };
    for (const Case& c : cases) {
        // Written before the data is given, so the report is filled under the new percentage. An
        // empty setting leaves the section without its key, which tests the default of 90.
        Settings(std::string("[Compliance]\r\n") + c.settings);
        Give({Plain(1, 420, c.pressure), Plain(2, 400, c.pressure)});
        Show();
        const Rows rows = Group("Pressure");
        ASSERT_EQ(rows.size(), 4u) << c.settings;
        EXPECT_EQ(rows[0].first, "Min.");
        EXPECT_EQ(rows[1].first, "Max.");
        EXPECT_EQ(rows[2].first, "Aver.");
        CString shown;
        // Both nights run at one steady pressure, so highest and average are the same figure.
        // Unlike the percentile they are not held at 20: for 240 these rows must say 24.0 cmH2O.
        shown.Format(u"%.1f cmH2O", c.pressure / 10.0);
        EXPECT_EQ(rows[1].second, shown.ToUtf8()) << c.settings;
        EXPECT_EQ(rows[2].second, shown.ToUtf8()) << c.settings;
        EXPECT_EQ(rows[3].first, c.caption) << c.settings;
        // The cast makes the message print the pressure as a number, since a BYTE would be
        // streamed as a character.
        EXPECT_EQ(rows[3].second, c.text) << c.settings << " " << int(c.pressure);
    }
}

TEST_F(PressureReport, TheEventsGroupUnderEveryModeAndOption) {
    Make();
    Night night = Plain(1);
    night.plan.obstructive = 6;
    night.words = {{kWordApneaSeconds, 120}};
    Give({night, Plain(2, 420)});
    Show();
    // The blank caption is the spacer row before the two durations. These three rows appear only
    // when the ramp is included.
    const Captions durations{"", "Average duration of apnea", "Average duration of hypopnea"};
    auto with = [&](Captions rows) {
        rows.insert(rows.end(), durations.begin(), durations.end());
        return rows;
    };
    // With the ramp excluded there are no separate apnea and hypopnea rows. WithoutHypopneaCNT
    // then removes the combined row and CNT AH, while WithoutApneaCNT alone changes nothing. With
    // the ramp included either option counts: the combined row goes, and CNT AH gives way to the
    // one central kind still counted, which is why CNT Apneas or CNT Hypopneas can stand there
    // twice.
    struct Case {
        const char* settings;
        std::string title;
        Captions captions;
    } cases[] = {
        {"", kEventsOff, {"", "Apneas + Hypopneas", "OBS AH", "CNT AH", "", "Snorings", "FL Runs"}},
        {"WithoutApneaCNT=1\r\n",
         kEventsOff,
         {"", "Apneas + Hypopneas", "OBS AH", "CNT AH", "", "Snorings", "FL Runs"}},
        {"WithoutHypopneaCNT=1\r\n", kEventsOff, {"", "OBS AH", "", "Snorings", "FL Runs"}},
        {"WithoutHypopneaCNT=1\r\nWithoutApneaCNT=1\r\n", kEventsOff, {"", "OBS AH", "", "Snorings", "FL Runs"}},
        {"ActionTypeVisuRampe=1\r\n", kEventsOn,
         with({"", "Apneas + Hypopneas", "OBS AH", "CNT AH", "", "OBS Apneas", "CNT Apneas", "OBS Hypopneas",
               "CNT Hypopneas", "Snorings", "FL Runs"})},
        {"ActionTypeVisuRampe=1\r\nWithoutHypopneaCNT=1\r\n", kEventsOn,
         with({"", "OBS AH", "CNT Apneas", "", "OBS Apneas", "CNT Apneas", "OBS Hypopneas", "Snorings", "FL Runs"})},
        {"ActionTypeVisuRampe=1\r\nWithoutApneaCNT=1\r\n", kEventsOn,
         with({"", "OBS AH", "CNT Hypopneas", "", "OBS Apneas", "OBS Hypopneas", "CNT Hypopneas", "Snorings",
               "FL Runs"})},
        {"ActionTypeVisuRampe=1\r\nWithoutHypopneaCNT=1\r\nWithoutApneaCNT=1\r\n", kEventsOn,
         with({"", "OBS AH", "", "OBS Apneas", "OBS Hypopneas", "Snorings", "FL Runs"})},
    };
    for (const Case& c : cases) {
        Settings(std::string("[Compliance]\r\n") + c.settings);
        // The data stays the same in every round, so the report is told directly to rebuild its
        // text with the options just written.
        Report().UpdateGraphs();
        EXPECT_FALSE(HasGroup(c.title == kEventsOn ? kEventsOff : kEventsOn)) << c.settings;
        const Rows rows = Group(c.title);
        EXPECT_EQ(CaptionsOf(rows), c.captions) << c.settings;
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].second, "Index (evts/h)\tNumber");
        // The first three characters are the index, 0.4, and are left out here. What remains is
        // the number of events, the same under every option.
        EXPECT_EQ(Text(c.title, "OBS AH").substr(3), " \t6") << c.settings;  // "0.4 \t6": 6 in 14 hours
    }
    // Six apnoeas of 120 seconds in all: 20 s each; no hypopnoea.
    EXPECT_EQ(Text(kEventsOn, "OBS Apneas"), "0.4 \t6");
    // The last case of the table is still in force here, and it includes the ramp; without that
    // the duration rows would not exist. 120 seconds over 6 apneas gives 20.0, and with no
    // hypopnea there is nothing to divide by, hence the dashes.
    EXPECT_EQ(Text(kEventsOn, "Average duration of apnea"), "20.0 s");
    EXPECT_EQ(Text(kEventsOn, "Average duration of hypopnea"), "--");
}

TEST_F(PressureReport, LeaksInLitresPerMinuteAndPerSecond) {
    Make();
    Night low = Plain(1), high = Plain(2);
    // The plan's leak is in hundredths of a litre per second: 25 is 0.25 l/s, times 60 is 15
    // l/min, and 75 gives 45. Both nights are equally long, so the average is the plain middle,
    // 0.50 and 30.
    low.plan.leak = 25;
    high.plan.leak = 75;
    Give({low, high});
    Show();
    EXPECT_EQ(Group("Leaks"),
              (Rows{{"", "l/min   \tl/s"}, {"Min.", "15\t0.25"}, {"Max.", "45\t0.75"}, {"Aver.", "30\t0.50"}}));
}

TEST_F(PressureReport, ASelectionWhoseNightsHoldNoData) {
    // Every option that could hide a row is switched on before the window is made, so the full
    // list of rows further down shows that they have no effect when there is no data.
    Settings("[Compliance]\r\nActionTypeVisuRampe=1\r\nWithoutHypopneaCNT=1\r\nWithoutApneaCNT=1\r\nTimePercent=0\r\n");
    Make();
    Give({Plain(1), Plain(3)});
    Show();
    // The 2nd lies between the two recorded nights. The choice is therefore not empty, and the
    // report must fill its groups with dashes instead of asking for a period.
    Choose(2, 2);
    EXPECT_EQ(Text("Analysis period", "Period"), "1 days");
    EXPECT_EQ(Group(kLatest), (Rows{{"No data available", " "}}));
    EXPECT_EQ(
        Group("Pressure"),
        (Rows{{"Min.", "--"}, {"Max.", "--"}, {"Aver.", "--"}, {"Pressure efficient more than 00 % of time :", "--"}}));
    // The options hide nothing without data: all ten rows, then the durations.
    EXPECT_EQ(Group(kEventsOn), (Rows{{"", "Index (evts/h)\tNumber"},
                                      {"Apneas + Hypopneas", "--\t--"},
                                      {"OBS AH", "--\t--"},
                                      {"CNT AH", "--\t--"},
                                      {"", ""},
                                      {"OBS Apneas", "--\t--"},
                                      {"CNT Apneas", "--\t--"},
                                      {"OBS Hypopneas", "--\t--"},
                                      {"CNT Hypopneas", "--\t--"},
                                      {"Snorings", "--\t--"},
                                      {"FL Runs", "--\t--"},
                                      {"", ""},
                                      {"Average duration of apnea", "--"},
                                      {"Average duration of hypopnea", "--"}}));
    EXPECT_EQ(Group("Leaks"), (Rows{{"", "l/min   \tl/s"}, {"Min.", "--"}, {"Max.", "--"}, {"Aver.", "--"}}));
}

TEST_F(PressureReport, NoDataNoSessionNoSelection) {
    Make();
    // Shown before any data has been given, the report must hold a single group with the message
    // and none of the usual ones.
    Show();
    CReportWnd& report = Report().GetReportWnd();
    EXPECT_EQ(report.GetGroupCount(), 1);
    EXPECT_TRUE(HasGroup("No data available"));

    Give({Plain(1), Plain(3)});
    Show();
    // The nights are still loaded and only the choice is emptied, so the message must ask for a
    // period rather than report missing data.
    View().GetComplianceGraph().SelectItems(std::vector<CMyOleDateTime>{});
    NMHDR header{nullptr, CTernAutoAnalysis::kIdComplianceGraph, 100};
    LRESULT result = 0;
    View().OnComplianceGraphSelChanged(&header, &result);
    driver.Pump();
    EXPECT_EQ(report.GetGroupCount(), 1);
    EXPECT_TRUE(HasGroup("Please select a period to analyze"));
}

TEST_F(PressureReport, ASelectionMadeOnItsOwnCalendar) {
    Make(1100, 750);
    std::vector<Night> nights;
    // The nights are 310 to 400 minutes long, and no two have the same length.
    for (int day = 1; day <= 10; ++day) nights.push_back(Plain(day, 300 + day * 10));
    Give(nights);
    Show();
    CPressureGraph& calendar = Report().GetPressureCalendar();
    CRect area;
    calendar.GetClientRect(&area);
    // Ten nights take the left part of the plot.
    const CPoint middle(area.Width() / 6, area.Height() / 2);
    driver.Click(&calendar, middle);
    driver.Pump();
    // Fatal, because the single picked date is read by index below.
    ASSERT_EQ(calendar.GetSelectedCount(), 1);
    std::vector<CMyOleDateTime> picked;
    calendar.GetSelectedItems(picked);
    ASSERT_EQ(View().GetSelectedNights().GetSize(), 1);
    EXPECT_EQ(View().GetSelectedNights()[0], picked[0]);
    std::vector<CMyOleDateTime> onGraph;
    View().GetComplianceGraph().GetSelectedItems(onGraph);
    EXPECT_EQ(onGraph, picked);
    EXPECT_EQ(Text("Analysis period", "Period"), "1 days");
    // The click came from the report's own calendar, went to the view and on to the compliance
    // graph. The report must end up current, not waiting for another refresh.
    EXPECT_FALSE(Report().IsStale());

    // The same night again: nothing is rebuilt.
    Report().GetReportWnd().DeleteAllItems();
    // The text panel was emptied on purpose beforehand: any rebuild would put groups back, so a
    // count of 0 shows that the second click on the same night was ignored.
    driver.Click(&calendar, middle);
    driver.Pump();
    EXPECT_EQ(Report().GetReportWnd().GetGroupCount(), 0);

    // A range from there.
    driver.Click(&calendar, CPoint(area.Width() * 2 / 5, area.Height() / 2), MK_LBUTTON, MK_SHIFT);
    driver.Pump();
    const int count = calendar.GetSelectedCount();
    EXPECT_GT(count, 1);
    // The nights are consecutive, so the number picked on the calendar, the view's selection and
    // the length of the period are all the same figure.
    EXPECT_EQ(View().GetSelectedNights().GetSize(), count);
    EXPECT_EQ(Text("Analysis period", "Period"), std::to_string(count) + " days");

    // A notification without its data changes nothing.
    Report().SendMessage(WM_NOTIFY, 980, 0);
    EXPECT_EQ(View().GetSelectedNights().GetSize(), count);
}

TEST_F(PressureReport, ASelectionMadeOnTheComplianceGraph) {
    Make();
    std::vector<Night> nights;
    for (int day = 1; day <= 10; ++day) nights.push_back(Plain(day));
    Give(nights);
    Show();
    Choose(3, 7);
    EXPECT_EQ(Report().GetPressureCalendar().GetSelectedCount(), 5);
    EXPECT_EQ(Text("Analysis period", "Start date"), "03/03/2024");
    EXPECT_EQ(Text("Analysis period", "Period"), "5 days");
    // The state matters for what follows: the direct call to SelectDates() is expected to be
    // ignored only because the report is current.
    EXPECT_FALSE(Report().IsStale());
    // Up to date, the report takes nothing: not even the selection.
    CArray<CMyOleDateTime> other;
    other.Add(CMyOleDateTime(2024, 3, 9, 0, 0, 0));
    Report().SelectDates(other);
    EXPECT_EQ(Report().GetPressureCalendar().GetSelectedCount(), 5);
}

TEST_F(PressureReport, ARightClickWithTheCriteriaChanged) {
    Make();
    Give({Plain(1), Plain(2)});
    Show();
    ASSERT_TRUE(HasGroup(kEventsOff));
    CReportWnd& text = Report().GetReportWnd();
    CRect area;
    text.GetClientRect(&area);
    // The profile changes without the report being told, so the text still shows the old title
    // until a right click leads to a rebuild.
    Settings("[Compliance]\r\nActionTypeVisuRampe=1\r\n");
    // Criteria dialog cancelled: nothing moves.
    frame->criteriaAnswer = 0;
    driver.Click(&text, area.CenterPoint(), MK_RBUTTON);
    driver.Pump();
    EXPECT_TRUE(HasGroup(kEventsOff));
    // The frame now answers as if the criteria had been accepted, and only then may the report
    // read the option written above.
    frame->criteriaAnswer = 1;
    driver.Click(&text, area.CenterPoint(), MK_RBUTTON);
    driver.Pump();
    EXPECT_TRUE(HasGroup(kEventsOn));
    EXPECT_FALSE(Report().IsStale());
    // Both clicks must have asked the frame for the criteria dialog, the cancelled one included.
    EXPECT_GE(frame->Of(UM_COMPLIANCE_CRITERIA).size(), 2u);
}

TEST_F(PressureReport, InJapaneseTheValuesAreNotBoldAndInMincho) {
    for (const char* lang : {"0", "1041"}) {
        // The language is written before each window is made, and the window is destroyed at the
        // end of each round, so both languages are tested on a fresh view.
        Settings(std::string("[UI]\r\nLang=") + lang + "\r\n");
        Make();
        Give({Plain(1), Plain(2)});
        Show();
        CReportWndGroup group;
        ASSERT_TRUE(Report().GetReportWnd().GetGroup(u"Pressure", group));
        const CTextBox* value = group.GetItems().at(0).GetTextProperties();
        ASSERT_NE(value, nullptr);
        const bool japanese = std::string(lang) == "1041";
        EXPECT_EQ(value->GetFontStyle(), japanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD) << lang;
        EXPECT_EQ(value->GetFont().ToUtf8(), japanese ? "MS Mincho" : "Arial") << lang;
        frame->DestroyWindow();
        driver.Pump();
        // Cleared so that no pointer to the destroyed frame is left for the next Make() or for the
        // teardown.
        frame = nullptr;
    }
}

TEST_F(PressureReport, AJapaneseDocumentIsInMinchoOfNormalWeight) {
    Settings("[UI]\r\nLang=1041\r\n");
    Make();
    Give({Auto(1, true), Plain(2)});
    Show();
    pdfprobe::TempDir dir;
    const std::string file = dir.File("japanese.pdf");
    CPDFDocument doc;
    // The language is set before the document is opened, so everything written into it falls under
    // the Japanese font choice.
    doc.SetLanguage(1041);
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file), PDFMmToPoint(210), PDFMmToPoint(297)), 1);
    // The height is passed by reference and moved on by each piece. It starts at 0 for the
    // calendar, item 7, and is set back to 0 once the second page is open for the text, item 6.
    double y = 0;
    Report().ExportPDF(doc, y, 7, CMyOleDateTime(), CMyOleDateTime(), 1);
    doc.AddPages(PDFMmToPoint(210), PDFMmToPoint(297), 1);
    y = 0;
    Report().ExportPDF(doc, y, 6, CMyOleDateTime(), CMyOleDateTime(), 1);
    // The document has to be closed before pdffonts reads the file.
    doc.Close();
    const std::string fonts = pdfprobe::Run("pdffonts", {pdfprobe::Q(file)}).out;
    EXPECT_NE(fonts.find("Mincho"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("Bold"), std::string::npos) << fonts;
    // (The page foot carries the document's warning in its own italic face, set by the view.)
    EXPECT_EQ(fonts.find("LiberationSans "), std::string::npos) << fonts;
}

TEST_F(PressureReport, PiecesWrittenOnlyIntoAnOpenDocument) {
    Make();
    Give({Auto(1), Plain(2)});
    Show();
    pdfprobe::TempDir dir;
    CPDFDocument doc;
    // An arbitrary starting height, different from 0, so that a piece that reset it would be
    // noticed as well as one that moved it.
    double y = 12;
    for (int item : {6, 7}) Report().ExportPDF(doc, y, item, CMyOleDateTime(), CMyOleDateTime(), -1);
    EXPECT_EQ(y, 12);
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(dir.File("pieces.pdf")), PDFMmToPoint(210), PDFMmToPoint(297)), 1);
    // These items do not belong to this report. Even with a document open they must leave the
    // height at 12.
    for (int item : {3, 4, 5, 13}) Report().ExportPDF(doc, y, item, CMyOleDateTime(), CMyOleDateTime(), 1);
    EXPECT_EQ(y, 12);
    Report().ExportPDF(doc, y, 7, CMyOleDateTime(), CMyOleDateTime(), 1);
    // The calendar claims a whole A4 page: the height ends at 297 mm in points, whatever it was
    // before. That is why a new page is added before the text.
    EXPECT_DOUBLE_EQ(y, PDFMmToPoint(297));
    doc.AddPages(PDFMmToPoint(210), PDFMmToPoint(297), 1);
    y = 0;
    Report().ExportPDF(doc, y, 6, CMyOleDateTime(), CMyOleDateTime(), 1);
    // The text uses only the height its rows need, so the check is a lower bound and not an exact
    // figure.
    EXPECT_GT(y, 100);
    doc.Close();
    EXPECT_EQ(pdfprobe::PageCount(dir.File("pieces.pdf")), 2);
}

TEST_F(PressureReport, ItemsSixAndSevenOnPaper) {
    // The two items alone, the calendar first.
    const modkit::tern::ReportTemplates store(
        u"Auto_", {{PRINT_PRESSURE_G, u"PressureG", 1}, {PRINT_PRESSURE, u"Pressure", 1}}, 2639);
    ReportModelMap models{{u"Pressures", {{PRINT_PRESSURE_G, 1, CString()}, {PRINT_PRESSURE, 1, CString()}}}};
    // Stored and made current before Make(), so that the view starts with this template.
    store.Write(models, u"Pressures");
    Make(1100, 800);
    std::vector<Night> nights;
    // Nights 4, 8 and 12 are CPAP at 8.0 for 400 minutes. The other nine are auto-CPAP for 360
    // minutes, and night 6 carries the settings change. The last night being CPAP is why the text
    // must show that mode with a prescribed 8.0.
    for (int day = 1; day <= 12; ++day) nights.push_back(day % 4 == 0 ? Plain(day, 400, 80) : Auto(day, day == 6));
    Give(nights);
    const pdfprobe::TempDir dir;
    const std::string pdf = dir.File("pressure.pdf");
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    // Queued before the command is sent, since the dialog is answered while the command runs.
    driver.OnNextDialog([this](CDialog& dialog) {
        driver.ClickDlgItem(&dialog, common::res::IDC_ER_PDF);
        dialog.EndDialog(IDOK);
    });
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdReportTemplates, 0);
    driver.Pump();
    ASSERT_TRUE(fs::exists(pdf)) << "boxes: " << driver.Boxes().size();
    ASSERT_EQ(pdfprobe::PageCount(pdf), 2);

    // Page 2: the text panel, each caption with its value on its line.
    const std::string text = pdfprobe::Run("pdftotext", {"-layout", "-f", "2", "-l", "2", pdfprobe::Q(pdf), "-"}).out;
    // Nine nights of 360 minutes at a mean of 89.5 tenths and three of 400 at 80 average 86.9 over
    // 4440 minutes, shown as 8.7. For the percentile, levels up to 10 hold 1200 + 2430 = 3630
    // minutes, 82 %; the level of 11 brings it to 4170, 94 %, so 11.0 is the first to pass 90 %.
    for (const char* row :
         {"Pressure, events and leaks Report", "Analysis period", "Start date +03/01/2024", "End date +03/12/2024",
          "Period +12 days", "Latest settings for the period", "Mode +CPAP", "Prescribed pressure +8.0 cmH2O",
          "Min\\. +6\\.0 cmH2O", "Aver\\. +8\\.7 cmH2O", "Pressure efficient more than 90 % of time : +11\\.0 cmH2O",
          "Detected events \\(excluding time in ramp\\)", "Index \\(evts/h\\) +Number", "Snorings +0\\.0 +0", "Leaks",
          "l/min +l/s", "Aver\\. +12 +0\\.20"})
        EXPECT_TRUE(std::regex_search(text, std::regex(row))) << row;

    // Page 1: the calendar, in its colours: the set ranges as pale bars, the measured ranges
    // hatched in dark grey, the averages as a blue step line and the settings change marked.
    const QImage page = pdfprobe::Render(pdf, 1, dir.File("calendar"));
    ASSERT_FALSE(page.isNull());
    shots::Save(page, "gannet-pressure-calendar-pdf.png");
    // Counts the pixels close enough to a colour. The tolerance takes in the blended edges of thin
    // lines, so the limits below are rough minimums, not exact areas.
    auto count = [&](QColor colour, int tolerance) {
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (pdfprobe::Distance(page.pixelColor(x, y), colour) <= tolerance) ++n;
        return n;
    };
    EXPECT_GT(count(QColor(255, 240, 170), 12), 2000) << "set ranges";
    EXPECT_GT(count(QColor(77, 77, 77), 30), 200) << "measured ranges";
    EXPECT_GT(count(QColor(10, 81, 161), 40), 200) << "averages";
    EXPECT_GT(count(QColor(0, 0, 255), 60), 5) << "settings change";
    // Along the row with the most pale, the set ranges of the auto-CPAP nights stand side by side
    // in three blocks of three nights, broken by the CPAP nights 4, 8 and 12, whose set range
    // has no height.
    int paleRow = 0, most = 0;
    for (int y = 0; y < page.height(); ++y) {
        int n = 0;
        for (int x = 0; x < page.width(); ++x)
            if (pdfprobe::Distance(page.pixelColor(x, y), QColor(255, 240, 170)) <= 12) ++n;
        // Both assignments belong to the condition, joined by the comma. On a tie the upper row is
        // kept.
        if (n > most) most = n, paleRow = y;
    }
    // (A week's line, one point wide, may cross a block.)
    std::vector<std::pair<int, int>> blocks;
    // Pale pixels are gathered into runs from left to right. One up to three pixels after the last
    // extends the run, so two missing pixels are bridged; with the last at 100, a pixel at 103
    // still joins and one at 104 starts a new block.
    for (int x = 0; x < page.width(); ++x) {
        if (pdfprobe::Distance(page.pixelColor(x, paleRow), QColor(255, 240, 170)) > 12) continue;
        if (blocks.empty() || x - blocks.back().second > 3)
            blocks.push_back({x, x});
        else
            blocks.back().second = x;
    }
    std::vector<int> widths;
    for (const auto& [from, to] : blocks) widths.push_back(to - from + 1);
    // Fatal, because the widths are read by index next. The blocks are nights 1 to 3, 5 to 7 and 9
    // to 11, equal in width but for rounding to pixels.
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_NEAR(widths[0], widths[1], 2);
    EXPECT_NEAR(widths[1], widths[2], 2);
    // With the variable set, the PDF is copied out of the temporary folder for inspection.
    // Otherwise this step does nothing.
    if (const char* keep = getenv("HERON_SHOT_DIR"))
        fs::copy_file(pdf, fs::path(keep) / "gannet-pressure-items.pdf", fs::copy_options::overwrite_existing);
}

TEST_F(PressureReport, NewDataGivesTheCalendarItsNewNights) {
    Make();
    Give({Plain(1), Plain(2)});
    Show();
    ASSERT_EQ(Report().GetPressureCalendar().GetAverageCurve()->GetItemCount(), 2);
    // Another download taken while the report exists (a card read in the view): the task bar
    // brings the synthesis forward; coming back, the calendar holds the new nights.
    Give({Plain(5), Plain(6), Plain(7), Plain(8)});
    // This also explains the second Show() below: the pressure report is no longer in front after
    // new data has arrived.
    ASSERT_EQ(View().GetCurrentReportKind(), gannet::AR_SYNTHESIS);
    // (The compliance graph keeps the old data's days as its range: the new nights are chosen.)
    Choose(5, 8);
    Show();
    CPressureGraph& calendar = Report().GetPressureCalendar();
    ASSERT_EQ(calendar.GetAverageCurve()->GetItemCount(), 4);
    CCurveItem first;
    calendar.GetAverageCurve()->GetItem(0, first);
    // Together with the count of 4, a first item on the 5th shows that the old nights were
    // replaced and not added to.
    EXPECT_EQ(first.GetDate().GetDay(), 5);
    EXPECT_EQ(calendar.GetSelectedCount(), 4);
    EXPECT_EQ(Text("Analysis period", "Period"), "4 days");
    EXPECT_FALSE(Report().IsStale());
}

TEST_F(PressureReport, AMonthAt900AndAt1280PixelsWide) {
    Make();
    std::vector<Night> month;
    for (int day = 1; day <= 30; ++day) {
        // The 9th, 18th and 27th are left out, so the month has 27 nights and the calendar shows
        // gaps.
        if (day % 9 == 0) continue;
        Night n = day % 5 == 0 ? Plain(day, 300, static_cast<BYTE>(70 + day)) : Auto(day, day == 12 || day == 23);
        // Lengths vary between 240 and 539 minutes: day 10 gives 240 + 370 % 300 = 310. This
        // replaces the 360 minutes of the auto-CPAP nights, whose climb goes on with the extra
        // time; day 8, with 536 minutes, ends at 60 + 535 / 6 = 149, or 14.9 cmH2O.
        n.plan.minutes = 240 + (day * 37) % 300;
        n.plan.obstructive = day % 4;
        n.plan.leak = static_cast<BYTE>(10 + (day * 7) % 40);
        month.push_back(n);
    }
    Give(month);
    Show();
    Choose(1, 30);
    for (int width : {900, 1280}) {
        frame->MoveWindow(0, 0, width, 860, TRUE);
        driver.Pump();
        CRect client, text;
        Report().GetClientRect(&client);
        Report().GetReportWnd().GetWindowRect(&text);
        // The same split as in the panel test, but taken from the report's real client width,
        // since the frame and the view around it use up part of the 900 or 1280 pixels.
        EXPECT_EQ(text.Width(), std::min(465, (client.Width() - 5) / 2)) << width;
        EXPECT_TRUE(shots::Save(driver.Grab(frame), "gannet-pressure-month-" + std::to_string(width) + ".png"));
    }
}

// The month a memory card gives: its nights, its three settings changes and its patient.
class PressureMonth : public report_test::ReportViewTest {
protected:
    // As in the fixture above, the pointer is used unchecked, so Show() has to come first.
    CTernAutoPressureReport& Report() {
        return *dynamic_cast<CTernAutoPressureReport*>(View().GetReport(gannet::AR_PRESSURE));
    }
    void Show() {
        View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdPressure, 0);
        driver.Pump();
    }
};

TEST_F(PressureMonth, TheCardsMonthOnScreenAndOnPaper) {
    GiveMonth();
    Show();
    ChooseOnGraph(CMyOleDateTime(2024, 3, 1, 0, 0, 0), CMyOleDateTime(2024, 3, 31, 0, 0, 0));
    CPressureGraph& calendar = Report().GetPressureCalendar();
    // There are 29 nights for the 31 days of the month, so two days have no item although the
    // period below counts them.
    EXPECT_EQ(calendar.GetAverageCurve()->GetItemCount(), 29);
    // Days on either side of the change on the 8th are included, so a mark shifted by one day
    // would be caught.
    for (int day : {1, 7, 8, 9, 15, 22, 31})
        EXPECT_EQ(calendar.SettingsHaveBeenChanged(CMyOleDateTime(2024, 3, day, 0, 0, 0)),
                  day == 8 || day == 15 || day == 22 ? 1 : 0)
            << day;
    const report_test::Rows period = report_test::GroupRows(Report().GetReportWnd(), "Analysis period");
    EXPECT_EQ(period,
              (report_test::Rows{{"Start date", "03/01/2024"}, {"End date", "03/31/2024"}, {"Period", "31 days"}}));
    for (int width : {900, 1280}) {
        frame->MoveWindow(0, 0, width, 860, TRUE);
        driver.Pump();
        CRect client, text;
        Report().GetClientRect(&client);
        Report().GetReportWnd().GetWindowRect(&text);
        EXPECT_EQ(text.Width(), std::min(465, (client.Width() - 5) / 2)) << width;
        EXPECT_TRUE(shots::Save(driver.Grab(frame), "gannet-pressure-card-month-" + std::to_string(width) + ".png"));
    }

    // Items 7 then 6 of a template of their own, from the same month.
    const modkit::tern::ReportTemplates store(
        u"Auto_", {{PRINT_PRESSURE_G, u"PressureG", 1}, {PRINT_PRESSURE, u"Pressure", 1}}, 2639);
    ReportModelMap models{{u"Pressures", {{PRINT_PRESSURE_G, 1, u"*0"}, {PRINT_PRESSURE, 1, u"*0"}}}};
    store.Write(models, u"Pressures");
    // The running view was made before this template was stored. It is replaced by a new one,
    // which then needs the month's data again.
    frame->DestroyWindow();
    driver.Pump();
    frame = new analysis_test::AnalysisFrame;
    ASSERT_TRUE(frame->Make(CTernAutoAnalysis::GetThisClass(), 1100, 800));
    driver.Pump();
    GiveMonth();
    const pdfprobe::TempDir dir;
    const std::string pdf = dir.File("month.pdf");
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    driver.OnNextDialog([this](CDialog& dialog) {
        driver.ClickDlgItem(&dialog, common::res::IDC_ER_PDF);
        dialog.EndDialog(IDOK);
    });
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdReportTemplates, 0);
    driver.Pump();
    ASSERT_TRUE(fs::exists(pdf));
    // One page for each item: the calendar fills the first and the text goes on the second, which
    // is why only page 2 is searched for the rows.
    EXPECT_EQ(pdfprobe::PageCount(pdf), 2);
    EXPECT_NE(pdfprobe::Text(pdf, 1).find("Pressure graph"), std::string::npos);
    // The layout option keeps a caption and its value on one line, which the patterns below rely
    // on.
    const std::string text = pdfprobe::Run("pdftotext", {"-layout", "-f", "2", "-l", "2", pdfprobe::Q(pdf), "-"}).out;
    // Only the shape of the card's figures is checked, apart from the 31 days: the percentile
    // caption with a number, an index with its count, and a leak in whole l/min beside l/s with
    // two decimals.
    for (const char* row : {"Period +31 days", "Pressure efficient more than 90 % of time : +[0-9.]+ cmH2O",
                            "OBS AH +[0-9.]+ +[0-9]+", "Aver\\. +[0-9]+ +[0-9]\\.[0-9]{2}"})
        EXPECT_TRUE(std::regex_search(text, std::regex(row))) << row;
    if (const char* keep = getenv("HERON_SHOT_DIR"))
        fs::copy_file(pdf, fs::path(keep) / "gannet-pressure-card-month.pdf", fs::copy_options::overwrite_existing);
}

}  // namespace
