/*
 * Gives the reports their shared behaviour: a report builds its two parts in a chosen order, fills
 * its night calendar hour by hour, and passes a selection made there to the view and then to the
 * compliance graph. In that handover the view has to take the nights first; only then do the stale
 * and propagating flags change. Painting goes from the edges to DrawReport, which ends in the
 * virtual Draw.
 */
#include "modules/kit/morvane/analysis/MorvaneReportWnd.h"

#include <algorithm>

#include "common/base/CColor.h"
#include "common/controls/DrawUtils.h"
#include "common/graphs/CNightCalendar.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/morvane/analysis/MorvaneAnalysisView.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWinApp.h"

namespace modkit::morvane {

MorvaneReportWnd::MorvaneReportWnd(MorvaneAnalysisView* owner) : ReportChildWnd(owner), m_pView(owner) {
    m_nTopMargin = m_nBottomMargin = m_nLeftMargin = m_nRightMargin = 0;
    m_wLanguage = kDefaultLanguage;
}

int MorvaneReportWnd::Create() {
    const CRect area = m_pView ? m_pView->GetReportArea() : CRect();
    return ReportChildWnd::Create(area);
}

// Paints nothing and reports success, so a report without its own Draw shows just the edges from
// OnPaint.
bool MorvaneReportWnd::Draw(CDC*) {
    return true;
}

void MorvaneReportWnd::Build(BuildOrder order, const std::function<void()>& calendar,
                             const std::function<void()>& items) {
    // Lives until the function returns, so the wait cursor covers both steps; an empty step is
    // skipped because calling an empty std::function throws.
    CWaitCursor wait;
    const auto& first = order == BuildOrder::CalendarThenItems ? calendar : items;
    const auto& second = order == BuildOrder::CalendarThenItems ? items : calendar;
    if (first) first();
    if (second) second();
}

bool MorvaneReportWnd::HandOverSelection(const std::vector<CMyOleDateTime>& selected) {
    if (!m_pView) return false;
    if (!m_pView->TakeReportSelection(selected)) return false;
    m_bStale = false;
    // Raised only around SelectItems, so code that runs during that call can ask IsPropagating and
    // tell the report's own selection from one made elsewhere.
    m_bPropagating = true;
    if (!m_pView->IsSelectionLocked()) m_pView->GetComplianceGraph().SelectItems(selected);
    m_bPropagating = false;
    return true;
}

void MorvaneReportWnd::FillNightCalendar(CNightCalendar& calendar, const std::vector<CalendarSession>& sessions,
                                         const CArray<CMyOleDateTime>& selected) {
    for (const CalendarSession& s : sessions) {
        const std::vector<HourBlock> blocks = HourBlocks(s.start, s.duration);
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            // The inner max keeps the clamp's upper bound from falling below 0 when hourCount is
            // 0. With 24 hours, block hour 25 reads hour 23.
            const HourBlock& block = blocks[b];
            // A session over a day long keeps its hours inside the module's table.
            const int hour = std::clamp(block.hour, 0, std::max(0, s.hourCount - 1));
            CNightCalendarItem item(block.start, block.end, s.hourValue ? s.hourValue(hour) : 0);
            // Of three blocks the first two get the tip regardless; a session of a single block
            // has it only when tipOnLastBar is set.
            if (s.tipOnLastBar || b + 1 < blocks.size()) item.SetToolTip(s.tooltip);
            calendar.AddItem(item);
        }
        for (int k = 0; k < s.settingsMarks; ++k) calendar.AddSettingChange(s.start);
    }
    calendar.Invalidate(TRUE);
    calendar.UpdateWindow();
    std::vector<CMyOleDateTime> nights;
    for (INT_PTR i = 0; i < selected.GetSize(); ++i) nights.push_back(selected[i]);
    calendar.SelectItems(nights, 1);
}

int MorvaneReportWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_wLanguage = ReadInterfaceLanguage(m_wLanguage);
    return 0;
}

void MorvaneReportWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CColor grey(BC_GRAY235, CS_RGB);
    const CColor white(BC_WHITE, CS_RGB);
    // Grey at the left to white at the right along the bottom, white at the bottom to grey at the
    // top along the right; each band 4 pixels, half of it inside the window.
    DrawGradientRect(&dc, grey, white, CRect(client.left, client.bottom - 2, client.right, client.bottom + 2), 1);
    DrawGradientRect(&dc, grey, white, CRect(client.right - 2, client.top, client.right + 2, client.bottom), 0);
    DrawReport(&dc);
}

LANGID ReadInterfaceLanguage(LANGID current) {
    const CWinAppProfile profile;
    // The default of 0 sends a missing entry and a stored 0 down the same path. With current 1033,
    // "1033" is written and the next call reads it back.
    const int language = profile.GetProfileInt(u"UI", u"Lang", 0);
    if (language != 0) return static_cast<LANGID>(language);
    // The settings file holds none: it is given the one in use.
    CString text;
    text.Format(u"%d", static_cast<int>(current));
    profile.WriteProfileString(u"UI", u"Lang", text);
    return current;
}

}  // namespace modkit::morvane
