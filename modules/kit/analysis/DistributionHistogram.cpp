/*
 * Turns a row of bin values into a one-curve histogram inside a report group, with axes, colour
 * and size all taken from the caller's look. The graph is reset first, so filling it again
 * replaces the earlier curve.
 */
#include "modules/kit/analysis/DistributionHistogram.h"

#include "common/graphs/CCurve.h"
#include "common/graphs/CGraph.h"
#include "common/reports/CReportWnd.h"

namespace modkit {

namespace {

constexpr UINT kTextTotalUsage = 2433;
constexpr double kFontSize = 8;

}  // namespace

HistogramAxis ShareOfUseAxis() {
    return {u"%" + LoadText(kTextTotalUsage), 0, 100, 10, u"%.f"};
}

void FillDistributionHistogram(CReportWnd& report, CGraph& graph, int group, const CString& font,
                               const HistogramLook& look, std::span<const double> bins) {
    graph.ResetGraph();
    report.SetGroupGraph(group, &graph, look.width, look.height);
    // Allocated here and handed to the graph, which keeps it; the pointer is used below only to
    // add points and must not be deleted here.
    auto* curve = new CCurve;
    curve->SetChart(CC_HISTOGRAM);
    curve->SetColor(CColor(look.colour, CS_RGB));
    graph.AddCurve(curve);
    graph.SetXAxisRange(look.x.legend, look.x.from, look.x.to, look.x.step, look.x.format);
    graph.SetYAxisRange(look.y.legend, look.y.from, look.y.to, look.y.step, look.y.format);
    graph.SetXAxisFont(font, kFontSize);
    graph.SetYAxisFont(font, kFontSize);
    if (look.legendAndTitleFont) {
        graph.SetCurvesLegendsFont(font, kFontSize, TXT_FONT_NORMAL);
        graph.SetTitleFont(font);
    }
    // With first 4 and binStep 0.5, bin 3 lands at 5.5. Empty bins leave the axes with a curve
    // that has no points.
    for (std::size_t i = 0; i < bins.size(); ++i)
        curve->AddItem(look.first + static_cast<double>(i) * look.binStep, bins[i]);
}

}  // namespace modkit
