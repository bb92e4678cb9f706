#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"

#include "common/graphs/CNightCalendar.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"

namespace gannet {

CTernAutoReportChildWnd::CTernAutoReportChildWnd(CTernAutoAnalysis* owner)
    : modkit::ReportChildWnd(owner), m_pOwner(owner) {}

void CTernAutoReportChildWnd::FillNightCalendar(CNightCalendar& calendar) {
    if (!m_pOwner || !calendar.GetSafeHwnd()) return;
    m_pOwner->UpdateNightCalendar(calendar);
    NightListTaken();
}

bool CTernAutoReportChildWnd::NightListChanged() const {
    return m_pOwner && m_nNightListBuilt != m_pOwner->GetNightListVersion();
}

void CTernAutoReportChildWnd::NightListTaken() {
    if (m_pOwner) m_nNightListBuilt = m_pOwner->GetNightListVersion();
}

}  // namespace gannet
