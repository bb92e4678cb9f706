// The bilevel respiratory-rate report as the clinician meets it: the graph's night by night rates
// capped at the scale's top with each night's own backup band on a MapleST (none on a Maple), the
// panel's rows for a week, the report without data, nights of use or period, a choice made on its
// own graph, and its picture.

#include <gtest/gtest.h>

#include <QImage>

#include "common/graphs/CCurve.h"
#include "common/records/CQLDataPatient.h"
#include "modules/petrel/analysis/CTernBilRespiratoryRateReport.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "tests/modules/petrel/analysis/AnalysisFrame.h"
#include "tests/modules/petrel/analysis/MonthOfNights.h"
#include "tests/plover/card/MemoryCard.h"
#include "tests/support/Shots.h"

namespace {

using petrel::CTernBilData;
using petrel::CTernBilRespiratoryRateReport;
using petrel_test::BilNight;

// Checks the respiratory-rate report by feeding it nights whose figures can be worked out by hand.
// Session describes one stretch of use; Give writes the sessions to a card image, reads them back
// through the card reader, leaves the data with the frame and tells the view about it. Show then
// switches to the report, and ChooseOnGraph picks the period. The tests read the outcome from the
// curves of the rate graph and, through Titles and Text, from the groups and rows of the panel.
constexpr BYTE kMaple = 0x2A;
constexpr BYTE kMapleST = 0x2B;
// Twelve spaces, the padding expected between an event count and the tab before its index.
const std::string S = "            ";

CMyOleDateTime March(int day) {
    return CMyOleDateTime(2024, 3, day, 0, 0, 0);
}

// Volume and leak are held constant, so that their averages are known beforehand: 50 is 0.5 l, and
// 20 is 0.20 l/s or 12 l/min.
BilNight Session(int day, int hour, int minutes, int rate, int backup) {
    BilNight n;
    n.day = day;
    n.hour = hour;
    n.minute = 0;
    n.minutes = minutes;
    n.rate = rate;
    n.backup = backup;
    n.volume = 50;
    n.leak = 20;
    return n;
}

class RespiratoryRateReport : public petrel_analysis_test::ViewTest {
protected:
    RespiratoryRateReport() : ViewTest(1100, 800) {}
    void Give(const std::vector<BilNight>& nights, BYTE model = kMapleST) {
        auto state = std::make_shared<card_test::MemoryCardState>();
        state->bytes = petrel_test::ScrambledCard(petrel_test::BilNightsCard(nights, model));
        petrel::CTernBilSCard card(std::make_unique<card_test::MemoryCard>(state));
        auto data = std::make_unique<CTernBilData>();
        CEvent cancel(FALSE, FALSE);
        ASSERT_EQ(card.DownloadData(*data, cancel), 0);
        ASSERT_EQ(data->SortSessionFromDLD(), 0);
        // The frame owns the data and the view gets a plain pointer. After the move `data` is
        // null, so the message has to take its pointer from the frame.
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                           reinterpret_cast<LPARAM>(&patient));
        driver.Pump();
    }
    void Show() {
        View().SendMessage(WM_COMMAND, petrel::CTernBilAnalysis::kCmdRespiratoryRate, 0);
        driver.Pump();
        ASSERT_EQ(View().GetCurrentReportKind(), petrel::AR_RESPIRATORY_RATE);
    }
    // The cast is to a reference, so a report of another class throws instead of giving a null
    // pointer.
    CTernBilRespiratoryRateReport& Report() {
        return dynamic_cast<CTernBilRespiratoryRateReport&>(*View().GetReport(petrel::AR_RESPIRATORY_RATE));
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const CReportWndGroup& group : Report().GetReportWnd().GetGroups())
            titles.push_back(group.GetTitle().ToUtf8());
        return titles;
    }
    std::string Text(const char* title, const char* caption) {
        for (const auto& [c, t] : analysis_test::GroupRows(Report().GetReportWnd(), title))
            if (c == caption) return t;
        return "<none>";
    }

    // Its address goes to the view in Give, so it is a member and lives as long as the fixture
    // rather than as long as one call.
    CQLDataPatient patient;
};

// Three nights of two sessions each, their backup frequencies 12 and 14, 10 and 12, 13 and 15 per
// minute; the second night's rate beyond the scale, the third's settings changed.
std::vector<BilNight> ThreeNights() {
    // A session at 01:00 carries the next calendar day but belongs to the night before, so six
    // sessions make the nights of the 4th, 5th and 6th. The rate of 34 stands only in the session
    // header; the minute blocks wrap it to 3 + (34 - 3) % 28 = 6.
    std::vector<BilNight> n = {Session(4, 22, 120, 12, 120), Session(5, 1, 120, 12, 140),  Session(5, 22, 120, 34, 100),
                               Session(6, 1, 120, 34, 120),  Session(6, 22, 120, 16, 130), Session(7, 1, 120, 16, 150)};
    // The first session of the third night, the one the graph must mark as changed.
    n[4].settingsChanged = true;
    return n;
}

TEST_F(RespiratoryRateReport, EachNightCappedAtThirtyWithItsOwnBackupBand) {
    const struct {
        BYTE model;
        double bands[3][2];
        bool legend;
    } cases[] = {
        // Each night's own lowest to one above its highest.
        {kMapleST, {{12, 15}, {10, 13}, {13, 16}}, true},
        {kMaple, {{0, 0}, {0, 0}, {0, 0}}, false},
    };
    for (const auto& c : cases) {
        Give(ThreeNights(), c.model);
        Show();
        CRespiratoryRateGraph& graph = Report().GetRateGraph();
        ASSERT_EQ(graph.GetAverageCurve()->GetItemCount(), 3) << int(c.model);
        // The second night's 34 is drawn at the scale's top, 30; the panel says ">30 bpm" for the
        // same night.
        const double means[3] = {12, 30, 16};
        for (int i = 0; i < 3; ++i) {
            CCurveItem average, set, measured;
            graph.GetAverageCurve()->GetItem(i, average);
            graph.GetSetValueCurve()->GetItem(i, set);
            graph.GetMeasuredCurve()->GetItem(i, measured);
            EXPECT_EQ(average.GetDate().GetDay(), 4 + i);
            EXPECT_DOUBLE_EQ(average.GetY(), means[i]) << i;
            EXPECT_LE(measured.GetY(), 30) << i;
            // The backup is stored in tenths: 120 and 140 are 12 and 14 per minute, so the first
            // night's band runs from 12 to 14 + 1 = 15. On a Maple both edges are 0.
            EXPECT_DOUBLE_EQ(set.GetYMin(), c.bands[i][0]) << int(c.model) << " night " << i;
            EXPECT_DOUBLE_EQ(set.GetY(), c.bands[i][1]) << int(c.model) << " night " << i;
            EXPECT_EQ(graph.SettingsHaveBeenChanged(March(4 + i)), i == 2 ? 1 : 0) << i;
        }
        EXPECT_EQ(!graph.GetSetValueCurve()->GetLegend().IsEmpty(), c.legend) << int(c.model);
        // The night beyond the scale alone: its figure is beyond it too.
        ChooseOnGraph(March(5), March(5));
        EXPECT_EQ(Text("Respiratory Rate", "Aver."), ">30 bpm");
    }
}

TEST_F(RespiratoryRateReport, ThePanelOfAWeek) {
    std::vector<BilNight> week;
    // Five nights of 300 minutes are 25 hours of use; the 7th and the 9th have none but still
    // count in the period of 7 days. The rate climbs by one an hour from 14 to 18, yet the average
    // expected is the header's 14, not the blocks' mean of 16.
    for (int day : {4, 5, 6, 8, 10}) week.push_back(Session(day, 22, 300, 14, 120));
    // Low four bits 1 and high four bits 2 make three events, and 3 / 25 h = 0.12 is shown as 0.1.
    week[0].events = 0x21;
    Give(week);
    Show();
    ChooseOnGraph(March(4), March(10));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Analysis period", "Latest settings for the period",
                                                  "Respiratory Rate", "Estimated Tidal Volume", "Leaks",
                                                  "Detected events (excluding time in ramp)"}));
    const struct {
        const char* group;
        const char* caption;
        std::string text;
    } rows[] = {
        {"Analysis period", "Start date", "03/04/2024"},
        // The morning the last night ends.
        {"Analysis period", "End date", "03/11/2024"},
        {"Analysis period", "Period", "7 days"},
        {"Latest settings for the period", "Backup frequency", "12 bpm"},
        {"Respiratory Rate", "% Spontaneous Cycles", "30 %"},
        {"Respiratory Rate", "Min.", "14 bpm"},
        {"Respiratory Rate", "Max.", "18 bpm"},
        {"Respiratory Rate", "Aver.", "14 bpm"},
        {"Estimated Tidal Volume", "Aver.", "0.5 l"},
        {"Leaks", "", "l/min   \tl/s"},
        {"Leaks", "Aver.", "12\t0.20"},
        {"Detected events (excluding time in ramp)", "", "Number   \tIndex (evts/h)"},
        // The first minute's 1 + 2 in 25 hours.
        {"Detected events (excluding time in ramp)", "Apneas + Hypopneas", "3" + S + "\t0.1"},
    };
    for (const auto& r : rows) EXPECT_EQ(Text(r.group, r.caption), r.text) << r.group << " / " << r.caption;
    EXPECT_EQ(Report().GetReportWnd().GetDlgCtrlID(), 952);
    EXPECT_EQ(Report().GetRateGraph().GetDlgCtrlID(), 980);
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "petrel-respiratory-rate-report.png"));
}

TEST_F(RespiratoryRateReport, NoDataNoNightOfUseNoPeriod) {
    // No data has been given here, so the report is created and updated by hand instead of through
    // Show.
    Report().Create(View().GetReportArea());
    Report().UpdateReport();
    EXPECT_EQ(Titles(), std::vector<std::string>{"No data available"});

    Give({Session(4, 22, 300, 14, 120), Session(10, 22, 300, 14, 120)});
    Show();
    // The period falls between the two nights, so the groups remain and their figures turn to
    // dashes.
    ChooseOnGraph(March(6), March(8));
    EXPECT_EQ(Text("Latest settings for the period", "No data available"), " ");
    EXPECT_EQ(Text("Respiratory Rate", "Aver."), "--");
    EXPECT_EQ(Text("Estimated Tidal Volume", "Min."), "--");
    EXPECT_EQ(Text("Leaks", "Max."), "--");
    EXPECT_EQ(Text("Detected events (excluding time in ramp)", "Apneas + Hypopneas"), "--" + S + "\t--");

    // An end before the start selects nothing, and the message then stands as the only group.
    ChooseOnGraph(March(2), March(1));
    EXPECT_EQ(Titles(), std::vector<std::string>{"Please select a period to analyze"});
}

TEST_F(RespiratoryRateReport, AChoiceOnItsOwnGraphMovesThePeriodButNotTheSameDayAgain) {
    std::vector<BilNight> nights;
    // Each night has its own rate, 11 to 20, so the average shown tells which night the panel is
    // about.
    for (int day = 1; day <= 10; ++day) nights.push_back(Session(day, 22, 300, 10 + day, 120));
    Give(nights);
    Show();
    CRespiratoryRateGraph& graph = Report().GetRateGraph();
    CRect area;
    graph.GetClientRect(&area);
    const CPoint middle(area.Width() / 6, area.Height() / 2);
    driver.Click(&graph, middle);
    driver.Pump();
    // Asserted before picked[0] is read. Which day lies under the click depends on the graph's
    // layout, so the test asks the graph instead of assuming one.
    ASSERT_EQ(graph.GetSelectedCount(), 1);
    std::vector<CMyOleDateTime> picked, onGraph;
    graph.GetSelectedItems(picked);
    ASSERT_EQ(View().GetSelectedNights().GetSize(), 1);
    EXPECT_EQ(View().GetSelectedNights()[0], picked[0]);
    View().GetComplianceGraph().GetSelectedItems(onGraph);
    EXPECT_EQ(onGraph, picked);
    EXPECT_EQ(Text("Analysis period", "Period"), "1 days");
    EXPECT_EQ(Text("Respiratory Rate", "Aver."), std::to_string(10 + picked[0].GetDay()) + " bpm");

    // The panel is emptied by hand so that a rebuild would show: if the second click on the same
    // day updated the report, groups would be back.
    Report().GetReportWnd().DeleteAllItems();
    driver.Click(&graph, middle);
    driver.Pump();
    EXPECT_EQ(Report().GetReportWnd().GetGroupCount(), 0);
}

}  // namespace
