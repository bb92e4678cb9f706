// The bilevel synthesis report in the analysis view with stored Maple and MapleST data: its two
// panes and their 55 : 45 split, the night calendar's bars, values, tips and settings-change
// marks (a session under a minute, one over a day), the groups and rows of the selected nights
// (with and without data, no selection, no data, no use), the calendar's double click, and its PDF.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modules/bilevel/analysis/CBilevelSynthesisReport.h"
#include "tests/modules/bilevel/analysis/ReportFixture.h"
#include "tests/modules/kit/analysis/ReportActions.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace bilevel {
namespace {

using test::SessionPlan;

const char* const kCompliance = "Compliance information";
const char* const kSettings = "Latest settings for the period";
const char* const kRates = "Min.          Max.          Aver.";

class SynthesisReport : public test::ReportTest {
protected:
    CBilevelSynthesisReport& Report() {
        return *dynamic_cast<CBilevelSynthesisReport*>(View().GetReport(AR_SYNTHESIS));
    }
    std::vector<std::string> Titles() { return test::Titles(Report().GetReportWnd()); }
    test::Rows Group(const char* title) { return test::GroupRows(Report().GetReportWnd(), title); }
    std::string Text(const char* title, const std::string& caption) {
        return test::RowText(Report().GetReportWnd(), title, caption);
    }
};

TEST_F(SynthesisReport, ShownFirstInItsTwoPanesSplitOnResize) {
    GiveStored(test::Fortnight());
    ASSERT_EQ(View().GetCurrentReportKind(), AR_SYNTHESIS);
    CBilevelSynthesisReport& report = Report();
    EXPECT_EQ(report.GetDlgCtrlID(), 965);
    EXPECT_EQ(report.GetNightCalendar().GetDlgCtrlID(), 951);
    EXPECT_EQ(report.GetReportWnd().GetDlgCtrlID(), 952);
    const auto place = [&](CWnd& pane) {
        CRect r;
        pane.GetWindowRect(&r);
        report.ScreenToClient(&r);
        return r;
    };
    for (const auto& [cx, cy] : {std::pair{800, 600}, std::pair{1001, 640}}) {
        report.MoveWindow(0, 0, cx, cy, TRUE);
        const int wide = cx * 55 / 100;
        EXPECT_EQ(place(report.GetNightCalendar()), CRect(10, 5, 10 + wide, cy - 10)) << cx;
        EXPECT_EQ(place(report.GetReportWnd()), CRect(15 + wide, 5, cx, cy - 10)) << cx;
    }
    EXPECT_EQ(Titles(), (std::vector<std::string>{kCompliance, kSettings, "Frequency", "Leaks", "Detected events"}));
}

TEST_F(SynthesisReport, CalendarBarsByHourOfTheSessionsRate) {
    const struct {
        const char* name;
        SessionPlan plan;
        std::vector<double> values;
    } cases[] = {
        {"40 minutes: one bar", {.day = 2, .minutes = 40, .rate = 14}, {14}},
        {"2 h 30: three bars", {.day = 2, .minutes = 150, .rate = 14, .laterRate = 20, .changeAt = 60}, {14, 20, 20}},
        // Under a minute: its one bar takes hour 0.
        {"no whole minute", {.day = 2, .minutes = 0, .rate = 17, .recorded = 1}, {17}},
        // Past a day: the 24th hour's value stands for the 25th.
        {"25 hours",
         {.day = 2, .minutes = 1500, .rate = 14, .laterRate = 22, .changeAt = 1380, .recorded = 1440},
         std::vector<double>(23, 14.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GiveStored({c.plan});
        CNightCalendar& calendar = Report().GetNightCalendar();
        std::vector<double> expected = c.values;
        if (c.plan.minutes == 1500) expected.insert(expected.end(), {22, 22});
        ASSERT_EQ(calendar.GetItemCount(), static_cast<int>(expected.size()));
        const auto& bars = calendar.GetItems();
        const CMyOleDateTime start(2026, 3, 2, c.plan.hour, c.plan.minute, 0);
        for (std::size_t k = 0; k < bars.size(); ++k) {
            EXPECT_EQ(bars[k].GetValue(), expected[k]) << k;
            EXPECT_EQ(bars[k].GetStartDateTime(), start + CMyOleDateTimeSpan(0, static_cast<int>(k), 0, 0)) << k;
            // Every bar but the last carries the session's tip.
            EXPECT_EQ(bars[k].GetToolTip().IsEmpty(), k + 1 == bars.size()) << k;
        }
        EXPECT_EQ(bars.back().GetEndDateTime(), start + CMyOleDateTimeSpan(0, 0, c.plan.minutes, 0));
    }
}

TEST_F(SynthesisReport, TipsAndSettingsMarks) {
    // The 1st with its counter set is compared with nothing; the 2nd with other settings than the
    // 1st; the 3rd with the 2nd's settings and no counter.
    GiveStored(
        {{.day = 1, .minute = 15, .minutes = 150, .leak = 27, .settingsChanges = 1, .settings = test::kFirstSettings},
         {.day = 2, .settings = test::kLaterSettings},
         {.day = 3, .settings = test::kLaterSettings}},
        MORVANE_MAPLEST);
    CNightCalendar& calendar = Report().GetNightCalendar();
    EXPECT_EQ(calendar.GetItems().at(0).GetToolTip().ToUtf8(),
              "Date : 03/01/2026 - 22:15\nDuration : 02h30\nAverage pressure : 0.0 cmH2O\nAverage leaks : 0.3 l/s");
    EXPECT_EQ(calendar.GetSettingChanges(), (std::vector<CMyOleDateTime>{CMyOleDateTime(2026, 3, 1, 22, 15, 0),
                                                                         CMyOleDateTime(2026, 3, 2, 22, 0, 0)}));
    // The fortnight: the 8th counts its counter and its new settings.
    GiveStored(test::Fortnight());
    const CMyOleDateTime eighth(2026, 3, 8, 22, 56, 0);
    EXPECT_EQ(Report().GetNightCalendar().GetSettingChanges(), (std::vector<CMyOleDateTime>{eighth, eighth}));
}

TEST_F(SynthesisReport, GroupsOfAMapleAndOfAMapleST) {
    for (DeviceType model : {MORVANE_MAPLE, MORVANE_MAPLEST}) {
        SCOPED_TRACE(model);
        GiveStored(test::Fortnight(), model);
        // The 10th and 11th: 22:10 for 7 h 20 and 07:00 for no minute, then 22:17 for 7 h 43; the
        // range ends with the morning of the 12th.
        Choose(10, 11);
        EXPECT_EQ(Group(kCompliance), (test::Rows{{"Start date :", "03/10/2026"},
                                                  {"End date :", "03/12/2026"},
                                                  {"Period :", "2 days"},
                                                  {"Device ON duration (h/d) :", "7h31"},
                                                  {"Usage duration (h/d) :", "7h31"},
                                                  {"Time in ramp :", "0h00"},
                                                  {"Mask disconnected :", "0h00"},
                                                  {"% days of usage >= 3 h/d :", "100%"}}));
        test::Rows settings = {{"Mode :", "Bilevel"}, {"EPAP :", "6.0 cmH2O"}, {"IPAP :", "17.0 cmH2O"}};
        if (model == MORVANE_MAPLEST)
            settings.insert(settings.end(), {{"Backup frequency :", "12 bpm"}, {"I/E ratio :", "1/1.5 (40%)"}});
        settings.insert(settings.end(), {{"pressure rise time(rt) :", "1"},
                                         {"Insp. Sens: ", "4"},
                                         {"Exp. Sens: ", "3"},
                                         {"Ramp time :", "0 min (45 min)"}});
        EXPECT_EQ(Group(kSettings), settings);
        EXPECT_EQ(Group("Frequency"), (test::Rows{{kRates, "22.0bpm          23.0bpm          22.5bpm"}}));
        EXPECT_EQ(
            Group("Leaks"),
            (test::Rows{{"", "l/min   \tl/s"}, {"Min.", "24\t0.40"}, {"Max.", "26\t0.43"}, {"Aver.", "25\t0.42"}}));
        EXPECT_EQ(Group("Detected events"), (test::Rows{{"", "Number   \tIndex (evts/h)"},
                                                        {"Apneas :", "7            \t0.5"},
                                                        {"Hypopneas :", "1            \t0.1"},
                                                        {"  ", "  "}}));
    }
}

TEST_F(SynthesisReport, PerDayFiguresCountEverySelectedDay) {
    Settings("[Compliance]\r\nHoursNumber=30\r\n");
    // One night of 8 hours over two selected days; HoursNumber out of range counts as 3.
    GiveStored({{.day = 2, .minutes = 480}, {.day = 5}});
    Choose(2, 3);
    EXPECT_EQ(Text(kCompliance, "Device ON duration (h/d) :"), "4h00");
    EXPECT_EQ(Text(kCompliance, "Usage duration (h/d) :"), "4h00");
    EXPECT_EQ(Text(kCompliance, "% days of usage >= 3 h/d :"), "50%");
}

TEST_F(SynthesisReport, RatesAboveThirtyAreShownAsTheScalesTop) {
    const struct {
        short low, high;
        const char* text;
    } cases[] = {
        // The mean weighs each night by its breaths.
        {12, 29, "12.0bpm          29.0bpm          24.0bpm"},
        // Exactly 30 is a rate the device counted; only above it is ">30".
        {30, 34, "30.0bpm          >30bpm          >30bpm"},
    };
    for (const auto& c : cases) {
        GiveStored({{.day = 2, .minutes = 240, .rate = c.low}, {.day = 3, .minutes = 240, .rate = c.high}});
        Choose(2, 3);
        EXPECT_EQ(Text("Frequency", kRates), c.text);
    }
}

TEST_F(SynthesisReport, EventsWithoutUseHaveNoIndex) {
    GiveStored({{.day = 2, .minutes = 60, .obstructiveApneas = 2, .centralApneas = 1, .usageMinutes = 0}});
    Choose(2, 2);
    EXPECT_EQ(Text("Detected events", "Apneas :"), "3            \t0.0");
    EXPECT_EQ(Text("Detected events", "Hypopneas :"), "0            \t0.0");
}

TEST_F(SynthesisReport, SelectionsWithoutDataWithoutNightsAndNoData) {
    GiveStored({{.day = 2}, {.day = 5}});
    // Days none of which has a session: the groups with their no-data values, the settings empty.
    Choose(3, 4);
    EXPECT_EQ(Titles(), (std::vector<std::string>{kCompliance, kSettings, "Frequency", "Leaks", "Detected events"}));
    EXPECT_EQ(Text(kCompliance, "Usage duration (h/d) :"), "0h00");
    EXPECT_EQ(Group(kSettings), test::Rows{});
    EXPECT_EQ(Text("Frequency", kRates), "---          ---          ---");
    EXPECT_EQ(Text("Leaks", "Min."), "--");
    EXPECT_EQ(Text("Detected events", "Hypopneas :"), "--            \t--");
    // Nothing selected on the calendar.
    Report().GetNightCalendar().SelectItems(std::vector<CMyOleDateTime>{}, 0);
    Report().BuildItems();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Please select a period to analyze"}));
    // Data without sessions.
    GiveStored({});
    Report().BuildItems();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No data available"}));
}

TEST_F(SynthesisReport, ADoubleClickOpensTheSessionUnderTheBar) {
    GiveStored(test::Fortnight(), MORVANE_MAPLEST);
    std::vector<CMyOleDateTime> opened;
    Report().SetSessionDialog([&](const CBilevelSession& session, CWnd* parent) {
        EXPECT_EQ(parent, &Report());
        EXPECT_EQ(session.GetSessionSettings().GetDeviceType(), MORVANE_MAPLEST);
        opened.push_back(session.GetDateTime());
    });
    const auto click = [&](const CMyOleDateTime& start) {
        analysis_test::DoubleClickBar(Report(), Report().GetNightCalendar(), start);
    };
    // Inside the nap of the 5th, at the very end of the night of the 1st (22:07 for 6 h 23), and
    // where no session runs.
    click(CMyOleDateTime(2026, 3, 5, 14, 0, 0));
    click(CMyOleDateTime(2026, 3, 2, 4, 30, 0));
    click(CMyOleDateTime(2026, 3, 3, 12, 0, 0));
    EXPECT_EQ(opened, (std::vector<CMyOleDateTime>{CMyOleDateTime(2026, 3, 5, 13, 30, 0),
                                                   CMyOleDateTime(2026, 3, 1, 22, 7, 0)}));
    // A notification without a bar opens nothing.
    analysis_test::DoubleClickNoBar(Report(), Report().GetNightCalendar());
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(SynthesisReport, AFortnightOfAMapleST) {
    GiveStored(test::Fortnight(), MORVANE_MAPLEST);
    Choose(1, 14);
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "bilevel-synthesis-fortnight.png"));
}

TEST_F(SynthesisReport, PdfGivesTheCalendarPageThenTheText) {
    m_keepDocuments = true;
    GiveStored(test::Fortnight(), MORVANE_MAPLEST);
    Choose(1, 14);
    const std::string pdf = (m_dir / "bilevel-synthesis.pdf").string();
    ASSERT_TRUE(analysis_test::ExportReport(Report(), pdf));
    ASSERT_EQ(pdfprobe::PageCount(pdf), 2);
    const std::string text = pdfprobe::Text(pdf, 2);
    for (const char* seen : {"Synthesis report", "Compliance information", "Latest settings for the period",
                             "Frequency", "Leaks", "Detected events", "03/01/2026", "03/15/2026", "Backup frequency"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen;
    EXPECT_NE(pdfprobe::Text(pdf, 1).find("bpm"), std::string::npos);
}

}  // namespace
}  // namespace bilevel
