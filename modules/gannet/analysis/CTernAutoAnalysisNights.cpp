// The graphs the analysis view's reports anchor in their text panels, from the selection's figures.

#include "common/reports/CReportWnd.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/kit/analysis/AnchoredGraphs.h"
#include "modules/kit/data/Compliance.h"

namespace gannet {

// Draws the caller's shares when values is given, otherwise those of the selected nights. The
// array carries no length of its own: it must hold as many entries as the selection's array, whose
// size is used for the span.
void CTernAutoAnalysis::UpdateAnchoredPressuresGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure,
                                                     int lastPressure, CString font, const double* values) {
    graph.ResetGraph();
    modkit::AnchorGraph(report, graph, group);
    const auto& shares = GetSelectionAverage().GetPressuresPercentageArray();
    modkit::FillPressuresGraph(
        graph, firstPressure, lastPressure, font,
        values ? std::span<const double>(values, shares.size()) : std::span<const double>(shares));
}

void CTernAutoAnalysis::UpdateAnchoredLeaksGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure,
                                                 int lastPressure, CString font, const double* values) {
    graph.ResetGraph();
    modkit::AnchorGraph(report, graph, group);
    // Without data both coefficients stay 0 and the graph is still filled.
    int a = 0;
    int b = 0;
    if (GetData()) {
        a = GetData()->CurrentSettings().GetCoefficient_A_fuite();
        b = GetData()->CurrentSettings().GetCoefficient_B_fuite();
    }
    const auto& average = GetSelectionAverage().GetAvLeakPressPerPressArray();
    // The fill takes one array whichever source is used, so the figures are copied level by level;
    // a given values must hold kPressureLevelCount entries.
    std::array<double, kPressureLevelCount> leaks{};
    for (std::size_t i = 0; i < leaks.size(); ++i) leaks[i] = values ? values[i] : average[i];
    modkit::FillLeaksGraph(graph, firstPressure, lastPressure, font, leaks, a, b);
}

void CTernAutoAnalysis::UpdateAnchoredIndexGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure,
                                                 int lastPressure, CString font,
                                                 const std::array<std::array<UINT, 18>, 4>* counters,
                                                 bool showCentralRow) {
    // The criteria are read on each call, so a changed setting shows at the next update.
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    const CTernAutoAvSession& average = GetSelectionAverage();
    const auto& table = counters ? *counters : average.GetIndexArray();
    graph.ResetGraph();
    modkit::AnchorGraph(report, graph, group);
    // The hours come from the selection even when the caller supplies the counters: 480 minutes
    // give 8.
    const double hours = average.GetGlobalDuration().GetTotalMinutes() / 60;
    // The table's four rows go in their stored order. The central row appears when the caller asks
    // for it or when the withoutHypopneaCNT criterion is 0.
    modkit::FillIndexGraph(graph, firstPressure, lastPressure, font, {table[0], table[1], table[2], table[3]}, hours,
                           showCentralRow || criteria.withoutHypopneaCNT == 0, criteria.toutEvenement == 1);
}

}  // namespace gannet
