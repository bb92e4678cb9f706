/*
 * Links the operations the view calls to the kit's window base, and holds the defaults a report
 * keeps unless it overrides them.
 */
#include "modules/bilevel/analysis/CBilevelReportChildWnd.h"

#include "common/base/HeronMessages.h"
#include "modules/bilevel/analysis/CBilevelAnalysis.h"
#include "modules/kit/analysis/CalendarReportPanes.h"

// Pairs with the extern declaration in the header: the template is instantiated here once.
template class modkit::morvane::SessionCalendarWnd<bilevel::CalendarTraits>;

namespace bilevel {

CBilevelReportChildWnd::CBilevelReportChildWnd(CBilevelAnalysis* owner) : SessionCalendarWnd(owner) {
    m_pszClassName = nullptr;
    m_pszWindowName = kWindowText;
    m_nCtrlID = 0;
}

int CBilevelReportChildWnd::CreateReport() {
    // The qualified call matters: plain Create() is overridden to call CreateReport and would
    // recurse without end.
    return MorvaneReportWnd::Create();
}

void CBilevelReportChildWnd::SetDataChanged() {
    // Qualified for the same reason, since SetSelectionChanged is overridden to call
    // SetDataChanged.
    MorvaneReportWnd::SetSelectionChanged();
}

bool CBilevelReportChildWnd::DrawReport(CDC*) {
    return true;
}

LRESULT CBilevelReportChildWnd::OnReportEraseBkgnd(WPARAM wParam, LPARAM) {
    return modkit::CalendarReportPanes::EraseInView(m_pView, wParam);
}

void CBilevelReportChildWnd::MapReportEraseBkgnd() {
    MapMessage(UM_REPORT_ERASEBKGND, &CBilevelReportChildWnd::OnReportEraseBkgnd);
}

}  // namespace bilevel
