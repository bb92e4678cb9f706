#include "common/graphs/CRespiratoryRateGraph.h"

namespace {
CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}
}  // namespace

void CRespiratoryRateGraph::InitLegends() {
    ApplyLegends(Text(2332), Text(2333), 30, CString(), Text(2339), Text(2138));
}

void CRespiratoryRateGraph::ShowBackupRateLegend() {
    if (m_setCurve) m_setCurve->SetLegend(Text(2336));
}

void CRespiratoryRateGraph::HideBackupRateLegend() {
    if (m_setCurve) m_setCurve->SetLegend(CString());
}
