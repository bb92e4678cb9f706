// The Osprey pressure, events and leaks report in the analysis view: its two panes at the Morvane
// halves, the pressure graph's nights and settings marks, the six groups of the selected nights
// with their "--" forms, the indices and leaks, the two group graphs and how they open, the
// graph's selection handed to the view, its PDF pages and its pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/graphs/CCurve.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/osprey/analysis/COspreyPressureReport.h"
#include "tests/modules/osprey/analysis/AnalysisFixture.h"
#include "tests/modules/osprey/analysis/ReportFixture.h"
#include "tests/modules/osprey/analysis/ReportRows.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace osprey {
namespace {

using test::Rows;

// Each test feeds planned nights to the analysis view, opens the pressure report by its menu
// command and compares what its panes then hold with figures worked out from the plan. The
// fixture's helpers read the report window afresh at each call, so a check sees the latest build
// of the text. Changing the graph's selection directly is followed by a notification or by
// UpdateItems before the text is read. The spaces in this caption are part of the row's key and
// have to match the report exactly.
const char* const kPressures = "Min.          Max.          Aver.";

// Midnight of a day in March 2026, the month the checks on dates expect; comparisons with it need
// a date whose time of day is cut off.
CMyOleDateTime Day(int day) {
    return CMyOleDateTime(2026, 3, day, 0, 0, 0);
}

// Installs the pressure report in the view and gives the tests short ways to load nights, select
// them and read the text window's groups.
class PressureReport : public test::OspreyViewTest {
protected:
    // The base SetUp goes first because the report is built on the view and installed in it.
    void SetUp() override {
        OspreyViewTest::SetUp();
        View().InstallReport(AR_PRESSURE, std::make_unique<COspreyPressureReport>(&View()));
    }
    // Relies on SetUp having installed this type under AR_PRESSURE, since the result of the cast
    // is dereferenced at once.
    COspreyPressureReport& Report() { return *dynamic_cast<COspreyPressureReport*>(View().GetReport(AR_PRESSURE)); }
    // The data go in before the command, so the report opens on them; the pump lets pending
    // messages finish before a test reads the windows.
    COspreyData* Show(const std::vector<test::SessionPlan>& plans) {
        COspreyData* data = Give(plans);
        View().SendMessage(WM_COMMAND, COspreyAnalysis::kCmdPressure, 0);
        driver.Pump();
        return data;
    }
    // The nights of March from `first` to `last` chosen on the report's own graph.
    void ChooseOnGraph(int first, int last) {
        std::vector<CMyOleDateTime> dates;
        // Both ends are included: 3 to 4 selects two nights, and a first day after the last one
        // would select none.
        for (int d = first; d <= last; ++d) dates.push_back(Day(d));
        CPressureGraph& graph = Report().GetPressureGraph();
        graph.SelectItems(dates);
        // Stands in for the notice the graph's parent gets when the user selects: 980 is the
        // graph's control id and 100 the notification code. SendMessage returns only after the
        // handler has run, so the header may live on the stack.
        NMHDR header{graph.GetSafeHwnd(), 980, 100};
        Report().SendMessage(WM_NOTIFY, 980, reinterpret_cast<LPARAM>(&header));
        driver.Pump();
    }
    std::vector<std::string> Titles() { return test::Titles(Report().GetReportWnd()); }
    Rows Group(const std::string& title) { return test::GroupRows(Report().GetReportWnd(), title); }
    std::string Text(const std::string& title, const std::string& caption) {
        return test::RowText(Report().GetReportWnd(), title, caption);
    }
    // Titles are compared whole, so the leading space of " Apnea/Hypopnea Index" has to be given.
    // The result is null when no group matches, and boxes() below dereferences it, so it needs the
    // group to be present.
    const CReportWndGroup* FindGroup(const std::string& title) {
        for (const CReportWndGroup& g : Report().GetReportWnd().GetGroups())
            if (g.GetTitle().ToUtf8() == title) return &g;
        return nullptr;
    }
};

TEST_F(PressureReport, PanesAtTheMorvaneHalvesAndTheGroupsInTheirOrder) {
    Show({{.day = 2}, {.day = 3}});
    COspreyPressureReport& report = Report();
    ASSERT_TRUE(report.GetSafeHwnd());
    EXPECT_EQ(report.GetDlgCtrlID(), 967);
    EXPECT_EQ(report.GetPressureGraph().GetDlgCtrlID(), 980);
    EXPECT_EQ(report.GetReportWnd().GetDlgCtrlID(), 952);
    CRect client, graph, text;
    report.GetClientRect(&client);
    report.GetPressureGraph().GetWindowRect(&graph);
    report.GetReportWnd().GetWindowRect(&text);
    // GetWindowRect gives screen coordinates; both panes are brought into the report's client area
    // before they are compared with the layout.
    report.ScreenToClient(&graph);
    report.ScreenToClient(&text);
    // With a client width of 1000, half is 500: the graph spans 10 to 510 and the text 515 to
    // 1000, leaving a gap of 5 between them.
    const int half = client.Width() / 2;
    EXPECT_EQ(graph, CRect(10, 5, 10 + half, client.Height() - 10));
    EXPECT_EQ(text, CRect(15 + half, 5, client.Width(), client.Height() - 10));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Analysis period", "Latest settings for the period", "Pressure",
                                                  " Apnea/Hypopnea Index", "Detected events", "Leaks"}));
    EXPECT_EQ(Text("Analysis period", "Start date :"), "03/02/2026");
    // The end date is the day after the last selected night: nights of the 2nd and 3rd give the
    // 4th, and a period of 2 days.
    EXPECT_EQ(Text("Analysis period", "End date :"), "03/04/2026");
    EXPECT_EQ(Text("Analysis period", "Period :"), "2 days");
}

TEST_F(PressureReport, TheGraphHoldsEachNightInCmH2O) {
    // Planned pressures are in tenths of a cmH2O, so 85 has to appear as 8.5. The 3rd has no
    // session and gets no point, which makes the 4th item 1 of the curve.
    Show({{.day = 2, .pressure = 85, .settingsChanges = 1}, {.day = 4, .pressure = 100}});
    CPressureGraph& graph = Report().GetPressureGraph();
    ASSERT_EQ(graph.GetAverageCurve()->GetItemCount(), 2);
    // A night's pressure is constant here, so its measured low and high equal its average, while
    // the set range stays 4 to 20. Only the 2nd is planned with a settings change.
    struct Case {
        int day;
        double average, setLow, setHigh, low, high;
        bool marked;
    } cases[] = {{2, 8.5, 4.0, 20.0, 8.5, 8.5, true}, {4, 10.0, 4.0, 20.0, 10.0, 10.0, false}};
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        CCurveItem average, set, measured;
        // One index serves the three curves: they have to hold the same nights in the same order.
        graph.GetAverageCurve()->GetItem(i, average);
        graph.GetSetValueCurve()->GetItem(i, set);
        graph.GetMeasuredCurve()->GetItem(i, measured);
        EXPECT_EQ(average.GetDate().GetDay(), c.day);
        EXPECT_DOUBLE_EQ(average.GetY(), c.average) << c.day;
        EXPECT_DOUBLE_EQ(set.GetYMin(), c.setLow) << c.day;
        EXPECT_DOUBLE_EQ(set.GetY(), c.setHigh) << c.day;
        EXPECT_DOUBLE_EQ(measured.GetYMin(), c.low) << c.day;
        EXPECT_DOUBLE_EQ(measured.GetY(), c.high) << c.day;
        EXPECT_EQ(graph.SettingsHaveBeenChanged(Day(c.day)), c.marked ? 1 : 0) << c.day;
    }
    // The view's selection: every night of the period, the 3rd without data too.
    EXPECT_EQ(graph.GetSelectedCount(), static_cast<int>(View().GetSelectedNights().GetSize()));
}

TEST_F(PressureReport, FiguresOfTheSelectedNights) {
    // Written before the data are shown, so that the first build already uses it; the share
    // appears in the row's caption with two digits, 5 as "05".
    Settings("[Compliance]\r\nTimePercent=5\r\n");
    // Four hours at 9 cmH2O with 8 obstructive apnoeas and 4 hypopnoeas, a leak of 0.02 l/s.
    Show({{.day = 2, .minutes = 240, .pressure = 90, .leak = 2, .apneas = 8, .hypopneas = 4}});
    // One constant pressure makes the minimum, maximum and average the same.
    EXPECT_EQ(Text("Pressure", kPressures), "9.0 cmH2O          9.0 cmH2O          9.0 cmH2O");
    EXPECT_EQ(Text("Pressure", "Pressure efficient more than 05 % of time :"), "9.0 cmH2O");
    // The index is events per hour of use: 8 + 4 = 12 events over 240 minutes, or 4 hours, give
    // 3.0.
    EXPECT_EQ(
        Group(" Apnea/Hypopnea Index"),
        (Rows{{"", "Number   \tIndex (evts/h)"}, {"OBS AH", "12            \t3.0"}, {"CNT AH", "0            \t0.0"}}));
    // The same division for each kind of event: 8 / 4 = 2.0 apnoeas and 4 / 4 = 1.0 hypopnoeas an
    // hour.
    EXPECT_EQ(Text("Detected events", "Apneas :"), "8            \t2.0");
    EXPECT_EQ(Text("Detected events", "Hypopneas :"), "4            \t1.0");
    EXPECT_EQ(Text("Detected events", "FL Runs :"), "0            \t0.0");
    // 1.2 l/min rounds to 1.
    EXPECT_EQ(Group("Leaks"),
              (Rows{{"", "l/min   \tl/s"}, {"Min.", "1\t0.02"}, {"Max.", "1\t0.02"}, {"Aver.", "1\t0.02"}, {"", ""}}));
    // A share of time above 100 % is read as 90.
    Settings("[Compliance]\r\nTimePercent=250\r\n");
    // The changed setting shows in the text only after the rows are built again.
    Report().UpdateItems();
    // The caption is what is tested: a row naming 90 % has to exist, whatever its value.
    EXPECT_NE(Text("Pressure", "Pressure efficient more than 90 % of time :"), "<none>");
}

TEST_F(PressureReport, NightsWithoutDataShowTheirDashes) {
    Show({{.day = 2}, {.day = 5}});
    // The 3rd and 4th lie inside the period but have no session. They still count as 2 selected
    // days, while the figures have nothing to work from.
    ChooseOnGraph(3, 4);
    EXPECT_EQ(Text("Analysis period", "Period :"), "2 days");
    EXPECT_EQ(Group("Latest settings for the period"), (Rows{{"No data available", " "}}));
    EXPECT_EQ(Text("Pressure", kPressures), "--          --          --");
    EXPECT_EQ(Text(" Apnea/Hypopnea Index", "OBS AH"), "--            \t--");
    EXPECT_EQ(Text("Detected events", "Snorings :"), "--            \t--");
    EXPECT_EQ(Text("Leaks", "Aver."), "--");
    // Nothing selected, then no session at all.
    Report().GetPressureGraph().SelectItems(std::vector<CMyOleDateTime>{});
    // SelectItems was called here without the graph's notification, so the text is rebuilt by
    // hand.
    Report().UpdateItems();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Please select a period to analyze"}));
    Show({});
    Report().UpdateItems();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No data available"}));
}

TEST_F(PressureReport, TheGroupTextBoxes) {
    Show({{.day = 2}});
    // Collects the text boxes of a group's rows in order, so index 0 is the header row and index 1
    // the first row of values.
    const auto boxes = [&](const std::string& title) {
        std::vector<const CTextBox*> out;
        for (const CReportWndItem& item : FindGroup(title)->GetItems()) out.push_back(item.GetTextProperties());
        return out;
    };
    // One component is enough to tell the two colours apart: 77 for the grey and 0 for black.
    const auto red = [](const CTextBox* box) { return static_cast<int>(box->GetFontColor().GetRedComponent()); };
    // The header rows in dark grey (77) and normal, the values black and bold.
    for (const std::string title : {" Apnea/Hypopnea Index", "Detected events", "Leaks"}) {
        const auto b = boxes(title);
        // Stops the test before b[0] and b[1] are read from a group that is too short.
        ASSERT_GE(b.size(), 2u) << title;
        EXPECT_EQ(red(b[0]), 77) << title;
        EXPECT_EQ(b[0]->GetFontStyle(), TXT_FONT_NORMAL) << title;
        EXPECT_EQ(red(b[1]), 0) << title;
        EXPECT_EQ(b[1]->GetFontStyle(), TXT_FONT_BOLD) << title;
    }
    // The indices keep the text box's tab stops; the events and leaks have none.
    EXPECT_EQ(boxes(" Apnea/Hypopnea Index")[1]->GetTabStops().size(), CDCTxtBox().GetTabStops().size());
    EXPECT_TRUE(boxes("Detected events")[1]->GetTabStops().empty());
    EXPECT_TRUE(boxes("Leaks")[1]->GetTabStops().empty());
}

TEST_F(PressureReport, TheGroupGraphsOpenFromTheSecondBuild) {
    // The leak is planned in hundredths of a litre per second: 25 is 0.25 l/s, and times 60 it
    // gives the 15 l/min checked at the end.
    Show({{.day = 2, .pressure = 90, .leak = 25}});
    // A report made and built once, as its first showing does before it takes the nights.
    COspreyPressureReport fresh(&View());
    ASSERT_TRUE(fresh.Create());
    fresh.UpdateReport();
    // GetGroup fills the local group and reports whether it was found, so the answer is also false
    // when the report has no group of that title.
    const auto expanded = [&](const char* title) {
        CReportWndGroup group;
        return fresh.GetReportWnd().GetGroup(CString::FromUtf8(title), group) && group.IsGraphExpanded();
    };
    EXPECT_FALSE(expanded("Pressure"));
    EXPECT_FALSE(expanded("Leaks"));
    // The second build, after which both graphs have to be open.
    fresh.UpdateItems();
    EXPECT_TRUE(expanded("Pressure"));
    EXPECT_TRUE(expanded("Leaks"));
    // A build without the groups does not close them again.
    fresh.GetPressureGraph().SelectItems(std::vector<CMyOleDateTime>{});
    fresh.UpdateItems();
    fresh.GetPressureGraph().SelectItems(std::vector<CMyOleDateTime>{Day(2)});
    fresh.UpdateItems();
    EXPECT_TRUE(expanded("Leaks"));
    fresh.DestroyWindow();

    // Twenty bins from 2 cmH2O: all the use at 9 cmH2O, its mean leak in l/min.
    CGraph& shares = Report().GetPressureHistogram();
    ASSERT_EQ(shares.GetCurveCount(), 1);
    const CCurve& bars = *shares.GetCurve(0);
    ASSERT_EQ(bars.GetItemCount(), 20);
    EXPECT_DOUBLE_EQ(shares.GetXMin(), 2);
    EXPECT_DOUBLE_EQ(shares.GetXMax(), 21);
    // Bins are 1 cmH2O apart from 2, so bin 7 stands at 2 + 7 = 9 and the last, bin 19, at 21. The
    // whole night ran at 9, hence 100 %.
    CCurveItem bin;
    bars.GetItem(7, bin);
    EXPECT_DOUBLE_EQ(bin.GetX(), 9);
    EXPECT_DOUBLE_EQ(bin.GetY(), 100);
    const CCurve& leaks = *Report().GetLeakGraph().GetCurve(0);
    ASSERT_EQ(leaks.GetItemCount(), 20);
    leaks.GetItem(7, bin);
    EXPECT_DOUBLE_EQ(bin.GetY(), 15);
}

TEST_F(PressureReport, AGraphSelectionMovesTheView) {
    Show({{.day = 2}, {.day = 3}, {.day = 4}});
    // The notification carries the selection from the report's graph to the view, which passes it
    // on to its own compliance graph.
    ChooseOnGraph(3, 3);
    EXPECT_EQ(View().GetSelectedNightsCount(), 1);
    EXPECT_EQ(Text("Analysis period", "Period :"), "1 days");
    std::vector<CMyOleDateTime> onGraph;
    View().GetComplianceGraph().GetSelectedItems(onGraph);
    ASSERT_EQ(onGraph.size(), 1u);
    // The time of day is cut off before the comparison, as Day gives midnight.
    EXPECT_EQ(onGraph[0].GetTruncate('d'), Day(3));
    // The view's selection reaches the graph only while the report's flag is set.
    CArray<CMyOleDateTime> nights;
    nights.Add(Day(2));
    Report().SelectNights(nights);
    EXPECT_EQ(Report().GetPressureGraph().GetSelectedCount(), 1);
    // The flag has to be set before SelectNights is called, or the graph keeps the selection it
    // has.
    Report().SetSelectionChanged();
    nights.Add(Day(4));
    Report().SelectNights(nights);
    EXPECT_EQ(Report().GetPressureGraph().GetSelectedCount(), 2);
    // The 2nd and 4th are selected without the 3rd, so the period counts chosen nights and not the
    // span between them. No UpdateItems is needed: SelectNights has refreshed the text.
    EXPECT_EQ(Text("Analysis period", "Period :"), "2 days");
}

TEST_F(PressureReport, NewDataReachTheGraph) {
    Show({{.day = 2}, {.day = 3}});
    // The second set replaces the first: the curve has to hold 3 nights, not 5, and the period has
    // to start on the 10th.
    Show({{.day = 10}, {.day = 11}, {.day = 12}});
    EXPECT_EQ(Report().GetPressureGraph().GetAverageCurve()->GetItemCount(), 3);
    EXPECT_EQ(Text("Analysis period", "Start date :"), "03/10/2026");
}

TEST_F(PressureReport, PdfGivesTheGraphPageThenTheText) {
    m_keepDocuments = true;
    Show(test::MonthWithChanges());
    const std::string pdf = (m_dir / "osprey-pressure.pdf").string();
    CPDFDocument doc;
    // NewDocument returns 1 on success; without a document there is nothing to export to, so the
    // test stops here.
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(pdf)), 1);
    double y = 0;
    Report().ExportPDF(doc, y);
    // The document is closed before the probe opens the file, so that it reads a finished PDF.
    doc.Close();
    ASSERT_EQ(pdfprobe::PageCount(pdf), 2);
    const std::string text = pdfprobe::Text(pdf, 2);
    for (const char* expected :
         {"Pressure, events and leaks Report", "Analysis period", "03/01/2026", "03/31/2026",
          "Latest settings for the period", "Pressure", "Apnea/Hypopnea Index", "Detected events", "Leaks", "l/min"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_NE(pdfprobe::Text(pdf, 1).find("03/15"), std::string::npos) << pdfprobe::Text(pdf, 1);
}

TEST_F(PressureReport, AMonthSelectedAtTwoWidths) {
    Show(test::MonthWithChanges());
    for (const int width : {900, 1280}) {
        // The report is resized through the frame, and the pump lets the new layout settle before
        // it is measured.
        frame->MoveWindow(0, 0, width, 700, TRUE);
        driver.Pump();
        // The graph keeps half the report's width, however wide.
        CRect report, graph;
        Report().GetClientRect(&report);
        Report().GetPressureGraph().GetClientRect(&graph);
        // The division drops a remainder, as the layout does: a report 875 wide has a graph of
        // 437.
        EXPECT_EQ(graph.Width(), report.Width() / 2) << width;
        EXPECT_TRUE(shots::Save(driver.Grab(frame), "osprey-pressure-month-" + std::to_string(width) + ".png"));
    }
}

}  // namespace
}  // namespace osprey
