#include "modules/osprey/analysis/COspreyReportChildWnd.h"

#include "common/graphs/CNightCalendar.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"

namespace osprey {

namespace {

// The four lines of a session's calendar tip.
CString SessionTip(const COspreySession& s) {
    CString tip = LoadText(2491) + u" : " + s.GetDateTime().FormatDateTime();
    tip += u"\n" + LoadText(2493) + u" : " + modkit::FormatTwoDigitHours(s.GetGlobalDuration());
    tip += u"\n" + LoadText(2335) + u" : " + s.GetSessionSettings().FormatPressure(s.GetPressionmoyenneSeance());
    tip += u"\n" + LoadText(2342) + u" : " +
           CString::Formatted(u"%.1f l/s", static_cast<double>(s.GetFuitemoyenneSeance()) / 100.0);
    return tip;
}

}  // namespace

COspreyReportChildWnd::COspreyReportChildWnd(COspreyAnalysis* owner) : MorvaneReportWnd(owner), m_pOwner(owner) {}

bool COspreyReportChildWnd::IsCalendarOutdated() const {
    return m_pOwner && m_pOwner->GetDataVersion() != m_nCalendarData;
}

void COspreyReportChildWnd::CalendarFilled() {
    if (m_pOwner) m_nCalendarData = m_pOwner->GetDataVersion();
}

void COspreyReportChildWnd::FillSessionCalendar(CNightCalendar& calendar) {
    if (!calendar.GetSafeHwnd()) return;
    calendar.ResetGraph();
    CalendarFilled();
    COspreyData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    if (!data) return;
    std::vector<modkit::morvane::CalendarSession> sessions;
    // The settings the previous session ran with; the first session is compared with nothing.
    COspreySettings previous(MORVANE_CEDAR);
    bool first = true;
    for (int i = 0; i < data->GetSessionCount(); ++i) {
        const auto* s = dynamic_cast<const COspreySession*>(data->GetSession(i));
        if (!s) continue;
        modkit::morvane::CalendarSession entry;
        entry.start = s->GetDateTime();
        entry.duration = s->GetGlobalDuration();
        entry.tooltip = SessionTip(*s);
        const auto& perHour = s->GetPressuresHourPerHourArray();
        // The record keeps its hours' means in whole cmH2O.
        entry.hourValue = [&perHour](int hour) { return static_cast<double>(perHour[static_cast<std::size_t>(hour)]); };
        entry.hourCount = static_cast<int>(perHour.size());
        if (s->GetCompteurChangeReglage() != 0) ++entry.settingsMarks;
        if (!first && s->GetSessionSettings() != previous) ++entry.settingsMarks;
        previous = s->GetSessionSettings();
        first = false;
        sessions.push_back(std::move(entry));
    }
    FillNightCalendar(calendar, sessions, m_pOwner->GetSelectedNights());
    UpdateWindow();
}

void COspreyReportChildWnd::OnSessionCalendarDblClk(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification || !m_pOwner || !m_sessionDialog) return;
    const CNightCalendarItem* item = reinterpret_cast<NMNIGHTCALENDAR*>(notification)->item;
    COspreyData* data = m_pOwner->GetData();
    if (!item || !data) return;
    const CMyOleDateTime at = item->GetStartDateTime();
    for (int i = 0; i < data->GetSessionCount(); ++i) {
        const auto* s = dynamic_cast<const COspreySession*>(data->GetSession(i));
        if (!s || s->GetDateTime() > at || s->GetDateTime() + s->GetGlobalDuration() < at) continue;
        const COspreySession copy(*s);
        m_sessionDialog(copy, this);
        return;
    }
}

bool COspreyReportChildWnd::OnSessionCalendarSelChanged(CNightCalendar& calendar, NMHDR* notification,
                                                        LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return false;
    std::vector<CMyOleDateTime> selected;
    calendar.GetSelectedItems(selected);
    return HandOverSelection(selected);
}

}  // namespace osprey
