/*
 * Loads the respiratory rate graph's legends, and lets callers set or blank the legend of the set
 * curve if it exists.
 */
#include "common/graphs/CRespiratoryRateGraph.h"

namespace {}  // namespace

void CRespiratoryRateGraph::InitLegends() {
    ApplyLegends(LoadText(2332), LoadText(2333), 30, CString(), LoadText(2339), LoadText(2138));
}

void CRespiratoryRateGraph::ShowBackupRateLegend() {
    if (m_setCurve) m_setCurve->SetLegend(LoadText(2336));
}

void CRespiratoryRateGraph::HideBackupRateLegend() {
    if (m_setCurve) m_setCurve->SetLegend(CString());
}
