// The three small graphs the bilevel reports anchor in a group of their text panel: the leak
// distribution, the tidal volume at each respiratory rate and the respiratory-rate distribution,
// from the values a report gives or from the selection's average.

#include "common/base/CColor.h"
#include "common/graphs/CCurve.h"
#include "common/graphs/CGraph.h"
#include "common/reports/CReportWnd.h"
#include "modules/kit/analysis/AnchoredGraphs.h"
#include "modules/petrel/analysis/CTernBilAnalysis.h"

namespace petrel {

namespace {

constexpr UINT kTextLeaks = 2500;
constexpr UINT kTextLitresPerMinute = 2680;
constexpr UINT kTextTotalUsage = 2433;
constexpr UINT kTextRespiratoryRate = 2333;
constexpr UINT kTextEstimatedVolume = 2814;
constexpr double kAxisFontSize = 8;
// The rate classes start at 2 per minute.
constexpr int kFirstRate = 2;
constexpr int kLastRate = 31;

// Steps 1 to 3 of every anchored graph: reset, put into the group, a histogram of its colour.
CCurve* StartGraph(CReportWnd& report, CGraph& graph, int group, BASIC_COLOR color) {
    graph.ResetGraph();
    modkit::AnchorGraph(report, graph, group);
    auto* curve = new CCurve;
    curve->SetChart(CC_HISTOGRAM);
    curve->SetColor(CColor(color, CS_RGB));
    graph.AddCurve(curve);
    return curve;
}

void AxisFonts(CGraph& graph, const CString& font, bool legendAndTitle) {
    graph.SetXAxisFont(font, kAxisFontSize);
    graph.SetYAxisFont(font, kAxisFontSize);
    if (!legendAndTitle) return;
    graph.SetCurvesLegendsFont(font, kAxisFontSize, TXT_FONT_NORMAL);
    graph.SetTitleFont(font);
}

// "%" and the text with no blank between them.
CString PercentOfUse() {
    return u"%" + LoadText(kTextTotalUsage);
}

}  // namespace

void CTernBilAnalysis::UpdateAnchoredLeaksGraph(CReportWnd& report, CGraph& graph, int group, const CString& font,
                                                const CArray<double>* values) {
    CCurve* curve = StartGraph(report, graph, group, BC_MAGENTA);
    graph.SetXAxisRange(LoadText(kTextLeaks) + u" (" + LoadText(kTextLitresPerMinute) + u")", 0, 160, 10, u"%.0f");
    AxisFonts(graph, font, true);
    graph.SetYAxisRange(PercentOfUse(), 0, 100, 10, u"%.f");
    CArray<double> average;
    if (!values) GetSelectionAverage().GetLeaksPercentageArrayLMIN(average);
    const CArray<double>& shares = values ? *values : average;
    for (INT_PTR i = 0; i < shares.GetSize(); ++i) curve->AddItem(10.0 * static_cast<double>(i), shares[i]);
}

void CTernBilAnalysis::UpdateAnchoredVolumGraph(CReportWnd& report, CGraph& graph, int group, const CString& font,
                                                const CArray<double>* values) {
    CCurve* curve = StartGraph(report, graph, group, BC_BLUE);
    graph.SetXAxisRange(LoadText(kTextRespiratoryRate), kFirstRate, kLastRate, 1, u"%.f");
    AxisFonts(graph, font, false);
    // The height is always the selection's, whoever gives the values. A selection without volume
    // would give an axis of no height in steps of nothing: it keeps one litre.
    double top = GetSelectionAverage().GetVolumMax() / 100;
    if (!(top > 0)) top = 1;
    graph.SetYAxisRange(LoadText(kTextEstimatedVolume), 0, top, top / 5, u"%.1f");
    CArray<double> average;
    if (!values) GetSelectionAverage().GetVolumePerRespRatesArray(average);
    const CArray<double>& volumes = values ? *values : average;
    for (INT_PTR i = 0; i < volumes.GetSize(); ++i)
        curve->AddItem(static_cast<double>(i + kFirstRate), volumes[i] / 100);
}

void CTernBilAnalysis::UpdateAnchoredRespiRateGraph(CReportWnd& report, CGraph& graph, int group, const CString& font,
                                                    const CArray<double>* values) {
    CCurve* curve = StartGraph(report, graph, group, BC_BLUE);
    graph.SetXAxisRange(LoadText(kTextRespiratoryRate), kFirstRate, kLastRate, 1, u"%.f");
    AxisFonts(graph, font, true);
    graph.SetYAxisRange(PercentOfUse(), 0, 100, 10, u"%.f");
    CArray<double> average;
    if (!values) GetSelectionAverage().GetRespRatesPercentageArray(average);
    const CArray<double>& shares = values ? *values : average;
    for (INT_PTR i = 0; i < shares.GetSize(); ++i) curve->AddItem(static_cast<double>(i + kFirstRate), shares[i]);
}

}  // namespace petrel
