// The bilevel respiratory-rate report in the analysis view: its panes at the Morvane halves, the
// graph's nights capped at 30 with each night's own backup band on a MapleST (none on a Maple),
// the panel's groups for a Maple and a MapleST, CPAP and bilevel, their dashes without data, the
// two histograms' points, a choice made on the graph, new data, its PDF pages and its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/graphs/CCurve.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/bilevel/analysis/CBilevelRespiratoryRateReport.h"
#include "tests/modules/bilevel/analysis/ReportFixture.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace bilevel {
namespace {

using test::Rows;

const char* const kRates = "Min.          Max.          Aver.";
const std::string S10 = "          ";

CMyOleDateTime Day(int day) {
    return CMyOleDateTime(2026, 3, day, 0, 0, 0);
}

// A night of use from 22:00: its length, rate, backup frequency (tenths of a breath per minute),
// leak (hundredths of l/s), apnoeas and hypopnoeas, settings-change count, mode and ramp.
struct Night {
    int day = 2;
    int minutes = 240;
    short rate = 15;
    std::uint16_t backup = 120;
    short leak = 25;
    WORD apneas = 0, hypopneas = 0;
    BYTE settingsChanges = 0;
    bool bilevel = true;
    std::uint16_t rampTime = 10;
};

test::SessionPlan PlanOf(const Night& n) {
    test::SessionPlan p;
    p.day = n.day;
    p.minutes = n.minutes;
    p.rate = n.rate;
    p.leak = n.leak;
    p.obstructiveApneas = n.apneas;
    p.obstructiveHypopneas = n.hypopneas;
    p.settingsChanges = n.settingsChanges;
    p.settings = test::kFirstSettings;
    p.settings[3] = n.rampTime;
    p.settings[5] = n.bilevel ? 0x08 : 0x00;
    p.settings[8] = n.backup;
    return p;
}

class RespiratoryRateReport : public test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        View().InstallReport(AR_RESPIRATORY_RATE, std::make_unique<CBilevelRespiratoryRateReport>(&View()));
    }
    CBilevelRespiratoryRateReport& Report() {
        return *dynamic_cast<CBilevelRespiratoryRateReport*>(View().GetReport(AR_RESPIRATORY_RATE));
    }
    CBilevelData* Show(const std::vector<Night>& nights, DeviceType model = MORVANE_MAPLEST) {
        std::vector<test::SessionPlan> plans;
        for (const Night& n : nights) plans.push_back(PlanOf(n));
        std::unique_ptr<CBilevelData> stored = test::StoredData(plans, model);
        // As a stored file gives it, the current settings of the data's model.
        stored->CurrentSettings().SetDeviceType(model);
        CBilevelData* data = GiveData(std::move(stored));
        ShowReport(AR_RESPIRATORY_RATE);
        return data;
    }
    // The nights of March from `first` to `last` chosen on the report's own graph.
    void ChooseOnGraph(int first, int last) {
        std::vector<CMyOleDateTime> dates;
        for (int d = first; d <= last; ++d) dates.push_back(Day(d));
        CRespiratoryRateGraph& graph = Report().GetRateGraph();
        graph.SelectItems(dates);
        NMHDR header{graph.GetSafeHwnd(), 980, 100};
        Report().SendMessage(WM_NOTIFY, 980, reinterpret_cast<LPARAM>(&header));
        driver.Pump();
    }
    std::vector<std::string> Titles() { return test::Titles(Report().GetReportWnd()); }
    Rows Group(const std::string& title) { return test::GroupRows(Report().GetReportWnd(), title); }
    std::string Text(const std::string& title, const std::string& caption) {
        return test::RowText(Report().GetReportWnd(), title, caption);
    }
};

TEST_F(RespiratoryRateReport, PanesAtTheMorvaneHalvesAndTheGroupsInTheirOrder) {
    Show({{.day = 2}, {.day = 3}});
    CBilevelRespiratoryRateReport& report = Report();
    ASSERT_TRUE(report.GetSafeHwnd());
    EXPECT_EQ(report.GetDlgCtrlID(), 969);
    EXPECT_EQ(report.GetRateGraph().GetDlgCtrlID(), 980);
    EXPECT_EQ(report.GetReportWnd().GetDlgCtrlID(), 952);
    CRect client, graph, text;
    report.GetClientRect(&client);
    report.GetRateGraph().GetWindowRect(&graph);
    report.GetReportWnd().GetWindowRect(&text);
    report.ScreenToClient(&graph);
    report.ScreenToClient(&text);
    const int half = client.Width() / 2;
    EXPECT_EQ(graph, CRect(10, 5, 10 + half, client.Height() - 10));
    EXPECT_EQ(text, CRect(15 + half, 5, client.Width(), client.Height() - 10));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Analysis period", "Latest settings for the period",
                                                  "Respiratory Cycles", "Leaks", "Detected events"}));
    // The end is the day after the last night.
    EXPECT_EQ(Group("Analysis period"),
              (Rows{{"Start date :", "03/02/2026"}, {"End date :", "03/04/2026"}, {"Period :", "2 days"}}));
    // The two histograms open with their groups.
    for (const char* title : {"Respiratory Cycles", "Leaks"}) {
        CReportWndGroup group;
        ASSERT_TRUE(report.GetReportWnd().GetGroup(CString::FromUtf8(title), group)) << title;
        EXPECT_TRUE(group.IsGraphExpanded()) << title;
        EXPECT_DOUBLE_EQ(group.GetGraphWidth(), 300) << title;
        EXPECT_DOUBLE_EQ(group.GetGraphHeight(), 100) << title;
    }
}

TEST_F(RespiratoryRateReport, EachNightCappedAtThirtyWithItsOwnBackupBand) {
    // The backup rate goes from 16 to 12 per minute on the 3rd and back to 16 on the 4th; the
    // 3rd's rate is beyond the scale, the 4th's settings changed.
    const std::vector<Night> nights = {{.day = 2, .rate = 14, .backup = 160},
                                       {.day = 3, .rate = 34, .backup = 120},
                                       {.day = 4, .rate = 18, .backup = 160, .settingsChanges = 1}};
    const struct {
        DeviceType model;
        double bands[3][2];
        bool legend;
    } cases[] = {
        // Each night's own backup rate (whole breaths) to one above it.
        {MORVANE_MAPLEST, {{16, 17}, {12, 13}, {16, 17}}, true},
        {MORVANE_MAPLE, {{0, 0}, {0, 0}, {0, 0}}, false},
    };
    for (const auto& c : cases) {
        Show(nights, c.model);
        CRespiratoryRateGraph& graph = Report().GetRateGraph();
        ASSERT_EQ(graph.GetAverageCurve()->GetItemCount(), 3) << c.model;
        const double means[3] = {14, 30, 18};
        for (int i = 0; i < 3; ++i) {
            CCurveItem average, set, measured;
            graph.GetAverageCurve()->GetItem(i, average);
            graph.GetSetValueCurve()->GetItem(i, set);
            graph.GetMeasuredCurve()->GetItem(i, measured);
            EXPECT_EQ(average.GetDate().GetDay(), 2 + i);
            EXPECT_DOUBLE_EQ(average.GetY(), means[i]) << i;
            EXPECT_DOUBLE_EQ(measured.GetY(), means[i]) << i;
            EXPECT_DOUBLE_EQ(set.GetYMin(), c.bands[i][0]) << c.model << " night " << i;
            EXPECT_DOUBLE_EQ(set.GetY(), c.bands[i][1]) << c.model << " night " << i;
            EXPECT_EQ(graph.SettingsHaveBeenChanged(Day(2 + i)), i == 2 ? 1 : 0) << i;
        }
        EXPECT_EQ(!graph.GetSetValueCurve()->GetLegend().IsEmpty(), c.legend) << c.model;
        EXPECT_DOUBLE_EQ(graph.GetYMax(), 30);
        EXPECT_EQ(graph.GetSelectedCount(), 3);
    }
}

TEST_F(RespiratoryRateReport, TheSettingsAndCyclesOfEachModelAndMode) {
    struct Case {
        const char* what;
        DeviceType model;
        bool bilevel;
        BYTE ramp;
        Rows settings;
        bool spontaneous;
    } cases[] = {
        {"MapleST bilevel",
         MORVANE_MAPLEST,
         true,
         10,
         {{"Mode :", "Bilevel"},
          {"EPAP :", "5.0 cmH2O"},
          {"IPAP :", "15.0 cmH2O"},
          {"Backup frequency :", "15 bpm"},
          {"I/E ratio :", "1/2.0 (33%)"},
          {"pressure rise time(rt) :", "2"},
          {"Insp. Sens: ", "3"},
          {"Exp. Sens: ", "2"},
          {"Ramp time :", "10 min (45 min)"},
          {"Comfort pressure :", "4.0 cmH2O"}},
         true},
        // No backup rate or I:E ratio on a Maple, no comfort pressure without a ramp.
        {"Maple bilevel",
         MORVANE_MAPLE,
         true,
         0,
         {{"Mode :", "Bilevel"},
          {"EPAP :", "5.0 cmH2O"},
          {"IPAP :", "15.0 cmH2O"},
          {"pressure rise time(rt) :", "2"},
          {"Insp. Sens: ", "3"},
          {"Exp. Sens: ", "2"},
          {"Ramp time :", "0 min (45 min)"}},
         false},
        {"Maple CPAP",
         MORVANE_MAPLE,
         false,
         10,
         {{"Mode :", "CPAP"},
          {"Prescribed pressure :", "8.0 cmH2O"},
          {"Pressure alter :", "no"},
          {"Ramp time :", "10 min (45 min)"},
          {"Comfort pressure :", "4.0 cmH2O"}},
         false},
    };
    for (const Case& c : cases) {
        // A backup frequency of 159 tenths shows whole breaths.
        Show({{.day = 2, .backup = 159, .bilevel = c.bilevel, .rampTime = c.ramp}}, c.model);
        EXPECT_EQ(Group("Latest settings for the period"), c.settings) << c.what;
        const Rows cycles = Group("Respiratory Cycles");
        ASSERT_FALSE(cycles.empty()) << c.what;
        EXPECT_EQ(cycles.front().first == "% Spontaneous Cycles :", c.spontaneous) << c.what;
        if (c.spontaneous) {
            EXPECT_EQ(cycles, (Rows{{"% Spontaneous Cycles :", "80 %"},
                                    {"  ", "  "},
                                    {kRates, "15.0bpm" + S10 + "15.0bpm" + S10 + "15.0bpm"}}));
        }
    }
}

TEST_F(RespiratoryRateReport, RatesLeaksAndEventsOfTheSelectedNights) {
    // Four hours with 8 apnoeas and 4 hypopnoeas, a leak of 0.25 l/s; a rate of exactly 30 is one
    // the device counted, above it beyond its scale.
    const struct {
        short rate;
        const char* text;
    } rates[] = {{29, "29.0bpm"}, {30, "30.0bpm"}, {31, ">30bpm"}};
    for (const auto& r : rates) {
        Show({{.day = 2, .minutes = 240, .rate = r.rate, .leak = 25, .apneas = 8, .hypopneas = 4}});
        const std::string t = r.text;
        EXPECT_EQ(Text("Respiratory Cycles", kRates), t + S10 + t + S10 + t) << r.rate;
    }
    EXPECT_EQ(Group("Leaks"),
              (Rows{{"", "l/min   \tl/s"}, {"Min.", "15\t0.25"}, {"Max.", "15\t0.25"}, {"Aver.", "15\t0.25"}}));
    EXPECT_EQ(Group("Detected events"), (Rows{{"", "Number   \tIndex (evts/h)"},
                                              {"Apneas :", "8            \t2.0"},
                                              {"Hypopneas :", "4            \t1.0"},
                                              {"  ", "  "}}));
}

TEST_F(RespiratoryRateReport, TheHistogramsOfTheSelection) {
    Show({{.day = 2, .minutes = 240, .rate = 15, .leak = 25}});
    struct Case {
        const char* what;
        CGraph& graph;
        int bins;
        double xMin, xMax, xStep;
        // The bin that holds all the use, its X.
        int full;
        double x;
    } cases[] = {
        {"rates", Report().GetRateHistogram(), 30, 2, 31, 1, 13, 15},
        // 0.25 l/s is 15 l/min: the class from 10.
        {"leaks", Report().GetLeakHistogram(), 17, 0, 160, 10, 1, 10},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.graph.GetCurveCount(), 1) << c.what;
        const CCurve& bars = *c.graph.GetCurve(0);
        EXPECT_EQ(bars.GetChart(), CC_HISTOGRAM) << c.what;
        EXPECT_EQ(bars.GetColor().GetRedComponent(), 191) << c.what;
        EXPECT_EQ(bars.GetColor().GetGreenComponent(), 215) << c.what;
        EXPECT_EQ(bars.GetColor().GetBlueComponent(), 219) << c.what;
        EXPECT_DOUBLE_EQ(c.graph.GetXMin(), c.xMin) << c.what;
        EXPECT_DOUBLE_EQ(c.graph.GetXMax(), c.xMax) << c.what;
        EXPECT_DOUBLE_EQ(c.graph.GetXStep(), c.xStep) << c.what;
        EXPECT_DOUBLE_EQ(c.graph.GetYMax(), 100) << c.what;
        ASSERT_EQ(bars.GetItemCount(), c.bins) << c.what;
        CCurveItem bin;
        bars.GetItem(c.full, bin);
        EXPECT_DOUBLE_EQ(bin.GetX(), c.x) << c.what;
        EXPECT_DOUBLE_EQ(bin.GetY(), 100) << c.what;
        // Rebuilt, the graph holds the one curve of the new selection.
        Report().BuildItems();
        EXPECT_EQ(c.graph.GetCurveCount(), 1) << c.what;
    }
}

TEST_F(RespiratoryRateReport, NightsWithoutDataShowTheirDashes) {
    Show({{.day = 2}, {.day = 5}});
    ChooseOnGraph(3, 4);
    EXPECT_EQ(Text("Analysis period", "Period :"), "2 days");
    EXPECT_EQ(Group("Latest settings for the period"), (Rows{{"No data available", " "}}));
    // No spontaneous cycles without settings; no division by a use of nothing.
    EXPECT_EQ(Group("Respiratory Cycles"), (Rows{{kRates, "---" + S10 + "---" + S10 + "---"}}));
    EXPECT_EQ(Text("Leaks", "Aver."), "--");
    EXPECT_EQ(Text("Detected events", "Apneas :"), "--            \t--");
    EXPECT_EQ(Report().GetRateHistogram().GetCurveCount(), 1);
    // Nothing selected, then no session at all.
    Report().GetRateGraph().SelectItems(std::vector<CMyOleDateTime>{});
    Report().BuildItems();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Please select a period to analyze"}));
    Show({});
    Report().BuildItems();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No data available"}));
}

TEST_F(RespiratoryRateReport, AGraphSelectionMovesTheView) {
    Show({{.day = 1}, {.day = 2}, {.day = 3}, {.day = 4}, {.day = 5}, {.day = 6}, {.day = 7}, {.day = 8}});
    ChooseOnGraph(1, 7);
    EXPECT_EQ(View().GetSelectedNightsCount(), 7);
    EXPECT_EQ(Group("Analysis period"),
              (Rows{{"Start date :", "03/01/2026"}, {"End date :", "03/08/2026"}, {"Period :", "7 days"}}));
    std::vector<CMyOleDateTime> onGraph;
    View().GetComplianceGraph().GetSelectedItems(onGraph);
    EXPECT_EQ(onGraph.size(), 7u);
    // The same single night chosen again rebuilds nothing.
    ChooseOnGraph(3, 3);
    Report().GetReportWnd().AddGroup(CString(u"marker"));
    ChooseOnGraph(3, 3);
    EXPECT_EQ(Titles().back(), "marker");
    // The view's selection reaches the graph only while the report's flag is set.
    CArray<CMyOleDateTime> nights;
    nights.Add(Day(2));
    nights.Add(Day(4));
    Report().SelectNights(nights);
    EXPECT_EQ(Report().GetRateGraph().GetSelectedCount(), 1);
    Report().SetSelectionChanged();
    Report().SelectNights(nights);
    EXPECT_EQ(Report().GetRateGraph().GetSelectedCount(), 2);
    EXPECT_EQ(Text("Analysis period", "Period :"), "2 days");
}

TEST_F(RespiratoryRateReport, NewDataReachTheGraph) {
    Show({{.day = 2}, {.day = 3}});
    Show({{.day = 10}, {.day = 11}, {.day = 12}});
    EXPECT_EQ(Report().GetRateGraph().GetAverageCurve()->GetItemCount(), 3);
    EXPECT_EQ(Text("Analysis period", "Start date :"), "03/10/2026");
}

TEST_F(RespiratoryRateReport, PdfGivesTheGraphPageThenTheText) {
    m_keepDocuments = true;
    std::vector<Night> month;
    for (int day = 1; day <= 30; ++day)
        if (day % 9 != 0) month.push_back({.day = day, .rate = static_cast<short>(11 + day % 17)});
    Show(month);
    const std::string pdf = (m_dir / "bilevel-respiratory-rate.pdf").string();
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(pdf)), 1);
    double y = 0;
    Report().ExportPDF(doc, y);
    doc.Close();
    ASSERT_EQ(pdfprobe::PageCount(pdf), 2);
    const std::string text = pdfprobe::Text(pdf, 2);
    for (const char* expected : {"Respiratory parameters report", "Analysis period", "03/01/2026", "03/31/2026",
                                 "Latest settings for the period", "Respiratory Cycles", "Leaks", "Detected events",
                                 "Respiratory Rate (bpm)", "l/min"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_NE(pdfprobe::Text(pdf, 1).find("bpm"), std::string::npos) << pdfprobe::Text(pdf, 1);
    // Nothing without an open document.
    CPDFDocument closed;
    Report().ExportPDF(closed, y);
}

TEST_F(RespiratoryRateReport, AMonthAtTwoWidths) {
    std::vector<Night> month;
    for (int day = 1; day <= 30; ++day) {
        if (day % 9 == 0) continue;
        month.push_back({.day = day,
                         .rate = static_cast<short>(11 + (day * 5) % 17),
                         .backup = static_cast<std::uint16_t>(day < 15 ? 160 : 120),
                         .leak = static_cast<short>(10 + day),
                         .settingsChanges = static_cast<std::uint8_t>(day == 15 ? 1 : 0)});
    }
    Show(month);
    for (const int width : {900, 1280}) {
        frame->MoveWindow(0, 0, width, 700, TRUE);
        driver.Pump();
        EXPECT_TRUE(shots::Save(driver.Grab(frame), "bilevel-respiratory-rate-" + std::to_string(width) + ".png"));
    }
}

}  // namespace
}  // namespace bilevel
