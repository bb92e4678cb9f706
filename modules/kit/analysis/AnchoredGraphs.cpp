/*
 * Builds the histogram and stacked-bar graphs of a report, each with pressure on the x axis. Every
 * fill function sets fonts and axes, creates its curves, adds one item per pressure and passes the
 * curves to the graph with AddCurve. The axis and legend texts are loaded by number at the time of
 * the call, so they follow the current language. AnchorGraph is separate and ties a graph to a
 * report group at one common size.
 */
#include "modules/kit/analysis/AnchoredGraphs.h"

#include <algorithm>
#include <vector>

#include "common/base/CColor.h"
#include "common/graphs/CCurve.h"
#include "common/graphs/CGraph.h"
#include "common/reports/CReportWnd.h"

namespace modkit {

namespace {

constexpr UINT kTextPressureAxis = 2331;
constexpr UINT kTextTotalUsage = 2433;
constexpr UINT kTextLeaks = 2500;
constexpr UINT kTextLitresPerMinute = 2680;
constexpr UINT kTextLimitLeak = 2778;
constexpr UINT kTextObstructive = 2042;
constexpr UINT kTextCentral = 2043;
constexpr UINT kTextSnoring = 2509;
constexpr UINT kTextFlowLimitation = 2499;
constexpr UINT kTextIndex = 2223;
constexpr double kGroupGraphWidth = 280;
constexpr double kGroupGraphHeight = 100;
// The pressure of the first leak value, whatever pressure the axis starts at: leaks[0] is drawn at
// 3 and leaks[5] at 8.
constexpr int kFirstLevelPressure = 3;

CCurve* NewCurve(CURVE_CHART chart, const CColor& color) {
    auto* curve = new CCurve;
    curve->SetChart(chart);
    curve->SetColor(color);
    return curve;
}

}  // namespace

void AnchorGraph(CReportWnd& report, CGraph& graph, int group) {
    report.SetGroupGraph(group, &graph, kGroupGraphWidth, kGroupGraphHeight);
}

void FillPressuresGraph(CGraph& graph, int firstPressure, int lastPressure, const CString& font,
                        std::span<const double> shares, const char16_t* percent) {
    CCurve* curve = NewCurve(CC_HISTOGRAM, CColor(BC_DARK_BLUE, CS_RGB));
    graph.SetXAxisFont(font, 8);
    graph.SetYAxisFont(font, 8);
    graph.SetXAxisRange(LoadText(kTextPressureAxis), firstPressure, lastPressure, 1, u"%.f");
    graph.SetYAxisRange(percent + LoadText(kTextTotalUsage), 0, 100, 10, u"%.f");
    // The position in the span gives the pressure: with firstPressure 4, shares[2] is drawn at 6.
    // The values are taken as percentages as they stand, and lastPressure limits the axis only,
    // not the items added.
    for (std::size_t i = 0; i < shares.size(); ++i) curve->AddItem(firstPressure + static_cast<double>(i), shares[i]);
    graph.AddCurve(curve);
}

void FillLeaksGraph(CGraph& graph, int firstPressure, int lastPressure, const CString& font,
                    std::span<const double> leaks, int coefficientA, int coefficientB) {
    CCurve* bars = NewCurve(CC_HISTOGRAM, CColor(BC_MAGENTA, CS_RGB));
    CCurve* limit = NewCurve(CC_PLOT_LINE, CColor(BC_RED, CS_RGB));
    limit->SetCurveWidth(1);
    limit->SetPlotWidth(1.5);
    const CString legend = LoadText(kTextLimitLeak);
    limit->SetLegend(legend);
    // Shifts the legend left in proportion to its length, 5 units a character, so a text of 12
    // characters moves by 60.
    graph.SetTranslateLegende(-5 * legend.GetLength(), 0);
    graph.SetCurvesLegendsFont(font, 8, TXT_FONT_NORMAL);
    graph.SetXAxisFont(font, 8);
    graph.SetYAxisFont(font, 8);
    graph.SetXAxisRange(LoadText(kTextPressureAxis), firstPressure, lastPressure, 1, u"%.f");
    graph.SetYAxisRange(LoadText(kTextLeaks) + u" (" + LoadText(kTextLitresPerMinute) + u")", 0, 155, 10, u"%.0f");
    for (std::size_t i = 0; i < leaks.size(); ++i) {
        const double value = leaks[i];
        const double p = static_cast<double>(i) + kFirstLevelPressure;
        // The input is in hundredths of a litre per second and the axis in litres per minute: 50
        // becomes 0.5 and then 30.
        bars->AddItem(p, value / 100 * 60);
        // The limit is p * A / 10 + B, so A counts in tenths: with A 20, B 10 and pressure 8 it is
        // (160 + 100) / 10 = 26. As p is a double, no fraction is lost. A pressure without leak
        // gets -1, below the axis, which starts at 0.
        limit->AddItem(p, value > 0 ? (p * coefficientA + coefficientB * 10) / 10 : -1);
    }
    graph.AddCurve(bars);
    graph.AddCurve(limit);
}

// Stacks the events per hour of each kind in one bar per pressure. With 2 hours and counters of 6
// obstructive and 4 central events, the first part runs from 0 to 3 and the second from 3 to 5.
void FillIndexGraph(CGraph& graph, int firstPressure, int lastPressure, const CString& font, const IndexRows& rows,
                    double hours, bool central, bool allEvents) {
    struct Row {
        std::span<const UINT> counters;
        CColor color;
        UINT legend;
        bool present;
        bool labelled;
    };
    CColor obstructive;
    obstructive.LoadColor(BYTE{235}, BYTE{182}, BYTE{137});
    CColor snoring;
    snoring.LoadColor(BYTE{255}, BYTE{112}, BYTE{255});
    CColor runs;
    runs.LoadColor(BYTE{137}, BYTE{207}, BYTE{129});
    // The order of the rows is the order of stacking, from the bottom up. A row that is not
    // present adds neither curve nor height, so the next one sits directly on the part below it.
    const Row table[] = {
        {rows.obstructive, obstructive, kTextObstructive, true, true},
        {rows.central, CColor(BC_BLUE, CS_RGB), kTextCentral, central, true},
        {rows.snoring, snoring, kTextSnoring, allEvents, allEvents},
        {rows.runs, runs, kTextFlowLimitation, allEvents, allEvents},
    };
    graph.SetXAxisRange(LoadText(kTextPressureAxis), firstPressure, lastPressure, 1, u"%.f");
    graph.SetXAxisFont(font, 8);
    graph.SetYAxisFont(font, 8);
    graph.SetCurvesLegendsFont(font, 8, TXT_FONT_NORMAL);
    // Holds the height reached so far at each pressure. Its length comes from the obstructive row:
    // longer rows are cut to it, shorter ones leave the remaining bars unchanged.
    std::vector<double> tops(rows.obstructive.size(), 0.0);
    double highest = 0;
    for (const Row& row : table) {
        if (!row.present) continue;
        auto* curve = new CCurve;
        curve->SetChart(CC_BAR);
        curve->SetColor(row.color);
        if (row.labelled) curve->SetLegend(LoadText(row.legend));
        for (std::size_t i = 0; i < tops.size() && i < row.counters.size(); ++i) {
            // Without hours of use the index is 0 instead of a division by zero.
            const double value = hours > 0 ? row.counters[i] / hours : 0;
            CCurveItem item;
            item.SetX(firstPressure + static_cast<double>(i));
            item.SetYRange(tops[i], tops[i] + value);
            curve->AddItem(item);
            tops[i] += value;
            highest = std::max(highest, tops[i]);
        }
        graph.AddCurve(curve);
    }
    // Set last, because the highest bar is known only after all rows are stacked. The extra 1
    // leaves room above it and keeps the range from being empty when all counters are 0: a top of
    // 5 gives 0 to 6.
    graph.SetYAxisRange(LoadText(kTextIndex), 0, highest + 1, 0.5, u"%.1f");
}

}  // namespace modkit
