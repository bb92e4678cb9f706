// The three small graphs the bilevel reports anchor in a group of their text panel: the leak
// distribution, the tidal volume at each respiratory rate and the respiratory-rate distribution,
// from the values a report gives or from the selection's average.

#include <vector>

#include "modules/kit/analysis/DistributionHistogram.h"
#include "modules/petrel/analysis/CTernBilAnalysis.h"

namespace petrel {

namespace {

constexpr UINT kTextLeaks = 2500;
constexpr UINT kTextLitresPerMinute = 2680;
constexpr UINT kTextRespiratoryRate = 2333;
constexpr UINT kTextEstimatedVolume = 2814;
// The rate classes start at 2 per minute.
constexpr int kFirstRate = 2;
constexpr int kLastRate = 31;

modkit::HistogramAxis RateAxis() {
    return {LoadText(kTextRespiratoryRate), kFirstRate, kLastRate, 1, u"%.f"};
}

}  // namespace

void CTernBilAnalysis::UpdateAnchoredLeaksGraph(CReportWnd& report, CGraph& graph, int group, const CString& font,
                                                const CArray<double>* values) {
    modkit::HistogramLook look;
    look.x = {LoadText(kTextLeaks) + u" (" + LoadText(kTextLitresPerMinute) + u")", 0, 160, 10, u"%.0f"};
    look.y = modkit::ShareOfUseAxis();
    look.binStep = 10;
    look.colour = BC_MAGENTA;
    look.legendAndTitleFont = true;
    CArray<double> average;
    if (!values) GetSelectionAverage().GetLeaksPercentageArrayLMIN(average);
    modkit::FillDistributionHistogram(report, graph, group, font, look, modkit::BinsOf(values ? *values : average));
}

void CTernBilAnalysis::UpdateAnchoredVolumGraph(CReportWnd& report, CGraph& graph, int group, const CString& font,
                                                const CArray<double>* values) {
    // The height is always the selection's, whoever gives the values. A selection without volume
    // would give an axis of no height in steps of nothing: it keeps one litre.
    double top = GetSelectionAverage().GetVolumMax() / 100;
    if (!(top > 0)) top = 1;
    modkit::HistogramLook look;
    look.x = RateAxis();
    look.y = {LoadText(kTextEstimatedVolume), 0, top, top / 5, u"%.1f"};
    look.first = kFirstRate;
    look.colour = BC_BLUE;
    CArray<double> average;
    if (!values) GetSelectionAverage().GetVolumePerRespRatesArray(average);
    // Held in hundredths of a litre.
    std::vector<double> litres = modkit::BinsOf(values ? *values : average);
    for (double& v : litres) v /= 100;
    modkit::FillDistributionHistogram(report, graph, group, font, look, litres);
}

void CTernBilAnalysis::UpdateAnchoredRespiRateGraph(CReportWnd& report, CGraph& graph, int group, const CString& font,
                                                    const CArray<double>* values) {
    modkit::HistogramLook look;
    look.x = RateAxis();
    look.y = modkit::ShareOfUseAxis();
    look.first = kFirstRate;
    look.colour = BC_BLUE;
    look.legendAndTitleFont = true;
    CArray<double> average;
    if (!values) GetSelectionAverage().GetRespRatesPercentageArray(average);
    modkit::FillDistributionHistogram(report, graph, group, font, look, modkit::BinsOf(values ? *values : average));
}

}  // namespace petrel
