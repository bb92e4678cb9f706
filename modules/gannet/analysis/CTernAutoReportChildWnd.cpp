/*
 * Links a report window to the view that owns the nights. NightListTaken stores the version of the
 * owner's night list, and NightListChanged compares it with the present one, so a report can tell
 * when its calendar is out of date.
 */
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

// Without an owner there is no list to compare, so the answer is false.
bool CTernAutoReportChildWnd::NightListChanged() const {
    return m_pOwner && m_nNightListBuilt != m_pOwner->GetNightListVersion();
}

void CTernAutoReportChildWnd::NightListTaken() {
    if (m_pOwner) m_nNightListBuilt = m_pOwner->GetNightListVersion();
}

// Selects the given nights in a calendar that has a window; otherwise it does nothing.
void CTernAutoReportChildWnd::SelectNights(CNightCalendar& calendar, const CArray<CMyOleDateTime>& nights) {
    if (!calendar.GetSafeHwnd()) return;
    std::vector<CMyOleDateTime> dates;
    for (INT_PTR i = 0; i < nights.GetSize(); ++i) dates.push_back(nights[i]);
    calendar.SelectItems(dates, 1);
}

}  // namespace gannet
