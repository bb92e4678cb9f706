// The calendar-graph and text-panel frame the pressure and respiratory-rate reports share: the
// panel's width against each report's maximum, the two rebuild stages, the stale protocol of a
// reselection and when a calendar's new selection moves the analysed period.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/graphs/CPressureGraph.h"
#include "common/reports/CReportWnd.h"
#include "modules/kit/analysis/CalendarGraphPanes.h"
#include "platform/ui/Application.h"

namespace {

using modkit::CalendarGraphPanes;

TEST(CalendarGraphPanesTest, ThePanelIsHalfTheWindowUpToItsMaximum) {
    // The expected widths fit (cx - 5) / 2 in integer division, capped at max: 934 gives 929 / 2 =
    // 464, 935 reaches 465 and 936 stays there. Nothing clamps at zero, so cx 0 gives -5 / 2 = -2.
    struct Case {
        int cx, max, panel;
    } cases[] = {
        {935, 465, 465}, {934, 465, 464}, {936, 465, 465}, {900, 465, 447}, {1280, 465, 465}, {6, 465, 0},
        {895, 445, 445}, {894, 445, 444}, {600, 445, 297}, {5, 445, 0},     {0, 465, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(CalendarGraphPanes::PanelWidth(c.cx, c.max), c.panel) << c.cx << "/" << c.max;
}

TEST(CalendarGraphPanesTest, RefreshRunsBothStagesAndOnlyAStaleReportTakesTheNights) {
    platform::ui::EnsureApplication();
    CPressureGraph graph;
    CReportWnd report;
    // Both stage callbacks append here by reference, so it is declared before the panes and
    // outlives them; its order is the order the stages ran in.
    std::vector<std::string> stages;
    CalendarGraphPanes panes(graph, report, 465,
                             {[&] { stages.push_back("items"); }, [&] { stages.push_back("panel"); }});
    EXPECT_EQ(panes.GetMaxPanelWidth(), 465);
    panes.Refresh();
    EXPECT_EQ(stages, (std::vector<std::string>{"items", "panel"}));

    CArray<CMyOleDateTime> nights;
    nights.Add(CMyOleDateTime(2024, 3, 2, 0, 0, 0));
    nights.Add(CMyOleDateTime(2024, 3, 3, 0, 0, 0));
    // Forgets what Refresh logged, so the checks below see only the stages SelectDates runs.
    stages.clear();
    bool stale = false;
    // With the flag false the nights are ignored: no stage runs and the graph keeps its empty
    // selection.
    panes.SelectDates(stale, nights);
    EXPECT_TRUE(stages.empty());
    EXPECT_EQ(graph.GetSelectedCount(), 0);
    stale = true;
    // The flag is taken by reference and cleared once the nights are taken; only the panel stage
    // runs, the items are not rebuilt.
    panes.SelectDates(stale, nights);
    EXPECT_FALSE(stale);
    EXPECT_EQ(stages, (std::vector<std::string>{"panel"}));
}

TEST(CalendarGraphPanesTest, OnlyTheSameSingleNightAgainLeavesThePeriodWhereItWas) {
    const CMyOleDateTime a(2024, 3, 2, 0, 0, 0), b(2024, 3, 3, 0, 0, 0);
    // False needs exactly one night on each side, and the same one; even empty to empty counts as
    // moved.
    struct Case {
        std::vector<CMyOleDateTime> before, after;
        bool moved;
    } cases[] = {
        {{a}, {a}, false},   {{a}, {b}, true},       {{a}, {a, b}, true},
        {{a, b}, {a}, true}, {{a, b}, {a, b}, true},  // only one night is remembered
        {{}, {}, true},      {{}, {a}, true},        {{a}, {}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modkit::SelectionMoved(c.before, c.after), c.moved) << c.before.size() << " -> " << c.after.size();
}

}  // namespace
