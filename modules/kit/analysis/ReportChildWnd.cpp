/*
 * Makes, places and paints a report's child window. Create and MoveWithMargins both pass the given
 * area through InsideMargins, so the window keeps the same margins when it moves. Creating the
 * window runs OnCreate, which reads the interface language that GetReportFontName depends on.
 * Painting goes from OnPaint to DrawReport, which a derived report can override.
 */
#include "modules/kit/analysis/ReportChildWnd.h"

#include "platform/core/Profile.h"
#include "platform/ui/CDC.h"

namespace modkit {

ReportChildWnd::ReportChildWnd(CWnd* owner) : m_pOwnerWnd(owner) {}

CRect ReportChildWnd::InsideMargins(const CRect& area) const {
    return CRect(area.left + m_nLeftMargin, area.top + m_nTopMargin, area.right - m_nRightMargin,
                 area.bottom - m_nBottomMargin);
}

int ReportChildWnd::Create(const CRect& area) {
    // The window layer knows the system's own class names; nothing is registered beforehand.
    return CWnd::Create(m_pszClassName, m_pszWindowName, WS_CHILD | WS_TABSTOP, InsideMargins(area), m_pOwnerWnd,
                        m_nCtrlID)
               ? 1
               : 0;
}

bool ReportChildWnd::DrawReport(CDC*) {
    return true;
}

// Until OnCreate has run the language is 0, which gives Arial.
int ReportChildWnd::GetReportFontName(CString& name) const {
    name = m_wLanguage == kJapanese ? u"MS Mincho" : u"Arial";
    return 0;
}

void ReportChildWnd::MoveWithMargins(const CRect& area) {
    if (!GetSafeHwnd()) return;
    MoveWindow(InsideMargins(area), TRUE);
}

int ReportChildWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_wLanguage = static_cast<LANGID>(CWinAppProfile().GetProfileInt(u"UI", u"Lang", 0));
    return 0;
}

void ReportChildWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    Invalidate(TRUE);
}

BOOL ReportChildWnd::OnEraseBkgnd(CDC* dc) {
    CRect box;
    dc->GetClipBox(&box);
    dc->ClearRect(&box);
    // A non-zero result tells the system that the background is already erased.
    return TRUE;
}

void ReportChildWnd::OnPaint() {
    CPaintDC dc(this);
    DrawReport(&dc);
}

}  // namespace modkit
