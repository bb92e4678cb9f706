#pragma once
// The Morvane report base of the reports that show a night calendar of every session (synthesis,
// compliance, settings, global information): the calendar filled with a bar for each hour of
// every session, valued by the module's hour value, with the session's tip and its settings-change
// marks; a double click on a bar opening the detail of the session that holds it; the calendar's
// selection handed to the view; and whether the data shown is still the data the calendar was
// filled from. The module gives its view and session types, the hour value, whether the last bar
// of a session carries the tip, and the settings the first session is compared with:
//
//   struct Traits {
//       using View = ...;      // GetData(), GetSelectedNights(), GetDataVersion()
//       using Session = ...;   // GetDateTime(), GetGlobalDuration(), GetSessionSettings(), ...
//       using Settings = ...;  // compared with !=
//       static Settings FirstSettings();
//       static double HourValue(const Session& s, int hour);
//       static int HourCount(const Session& s);
//       static constexpr bool kTipOnLastBar = ...;
//   };

#include <functional>
#include <utility>
#include <vector>

#include "common/graphs/CNightCalendar.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/morvane/analysis/MorvaneReportWnd.h"
#include "platform/core/ResourceChain.h"
#include "plover/model/DeviceType.h"

namespace modkit::morvane {

// The four lines of a session's calendar tip: its start, its length, its mean pressure in the
// unit of its settings and its mean leak.
template <class Session>
CString SessionCalendarTip(const Session& s) {
    CString tip = LoadText(2491) + u" : " + s.GetDateTime().FormatDateTime();
    tip += u"\n" + LoadText(2493) + u" : " + FormatTwoDigitHours(s.GetGlobalDuration());
    tip += u"\n" + LoadText(2335) + u" : " + s.GetSessionSettings().FormatPressure(s.GetPressionmoyenneSeance());
    tip += u"\n" + LoadText(2342) + u" : " +
           CString::Formatted(u"%.1f l/s", static_cast<double>(s.GetFuitemoyenneSeance()) / 100.0);
    return tip;
}

// The traits of a module whose calendar hours are valued from a table of the session by hour
// (`kHourTable`, a member returning it), its first session compared with `kFirstModel`'s defaults.
template <class ViewType, class SessionType, class SettingsType, DeviceType kFirstModel, auto kHourTable,
          bool kTipOnLast>
struct CalendarTraitsOf {
    using View = ViewType;
    using Session = SessionType;
    using Settings = SettingsType;
    static Settings FirstSettings() { return Settings(kFirstModel); }
    static double HourValue(const Session& s, int hour) {
        return static_cast<double>((s.*kHourTable)()[static_cast<std::size_t>(hour)]);
    }
    static int HourCount(const Session& s) { return static_cast<int>((s.*kHourTable)().size()); }
    static constexpr bool kTipOnLastBar = kTipOnLast;
};

template <class Traits>
class SessionCalendarWnd : public MorvaneReportWnd {
public:
    using View = typename Traits::View;
    using Session = typename Traits::Session;

    explicit SessionCalendarWnd(View* owner) : MorvaneReportWnd(owner), m_pOwner(owner) {}

    View* GetOwner() const { return m_pOwner; }

    // The detail dialog of a session, opened modally on a double click on its calendar bar with a
    // copy of the session; none until the module has its session dialog.
    using SessionDialog = std::function<void(const Session& session, CWnd* parent)>;
    void SetSessionDialog(SessionDialog dialog) { m_sessionDialog = std::move(dialog); }

protected:
    // The calendar emptied and given every session's bars and marks; then the view's selected
    // nights.
    void FillSessionCalendar(CNightCalendar& calendar) {
        if (!calendar.GetSafeHwnd()) return;
        calendar.ResetGraph();
        CalendarFilled();
        auto* data = m_pOwner ? m_pOwner->GetData() : nullptr;
        if (!data) return;
        std::vector<CalendarSession> sessions;
        // The settings the previous session ran with; the first session is compared with nothing.
        auto previous = Traits::FirstSettings();
        bool first = true;
        for (int i = 0; i < data->GetSessionCount(); ++i) {
            const auto* s = dynamic_cast<const Session*>(data->GetSession(i));
            if (!s) continue;
            CalendarSession entry;
            entry.start = s->GetDateTime();
            entry.duration = s->GetGlobalDuration();
            entry.tooltip = SessionCalendarTip(*s);
            entry.tipOnLastBar = Traits::kTipOnLastBar;
            entry.hourValue = [s](int hour) { return Traits::HourValue(*s, hour); };
            entry.hourCount = Traits::HourCount(*s);
            if (s->GetCompteurChangeReglage() != 0) ++entry.settingsMarks;
            if (!first && s->GetSessionSettings() != previous) ++entry.settingsMarks;
            previous = s->GetSessionSettings();
            first = false;
            sessions.push_back(std::move(entry));
        }
        FillNightCalendar(calendar, sessions, m_pOwner->GetSelectedNights());
        UpdateWindow();
    }
    // The data shown is no longer the data the calendar was filled from.
    bool IsCalendarOutdated() const { return m_pOwner && m_pOwner->GetDataVersion() != m_nCalendarData; }
    // The calendar now holds the data shown.
    void CalendarFilled() {
        if (m_pOwner) m_nCalendarData = m_pOwner->GetDataVersion();
    }
    // A double click on a calendar bar: the first session, in stored order, whose span (both ends
    // included) holds the bar's start; none, nothing opens.
    void OnSessionCalendarDblClk(NMHDR* notification, LRESULT* result) {
        if (result) *result = 0;
        if (!notification || !m_pOwner || !m_sessionDialog) return;
        const CNightCalendarItem* item = reinterpret_cast<NMNIGHTCALENDAR*>(notification)->item;
        auto* data = m_pOwner->GetData();
        if (!item || !data) return;
        const CMyOleDateTime at = item->GetStartDateTime();
        for (int i = 0; i < data->GetSessionCount(); ++i) {
            const auto* s = dynamic_cast<const Session*>(data->GetSession(i));
            if (!s || s->GetDateTime() > at || s->GetDateTime() + s->GetGlobalDuration() < at) continue;
            const Session copy(*s);
            m_sessionDialog(copy, this);
            return;
        }
    }
    // The calendar's selection handed to the view; true when the report is to rebuild its items.
    bool OnSessionCalendarSelChanged(CNightCalendar& calendar, NMHDR* notification, LRESULT* result) {
        if (result) *result = 0;
        if (!notification) return false;
        std::vector<CMyOleDateTime> selected;
        calendar.GetSelectedItems(selected);
        return HandOverSelection(selected);
    }

    View* m_pOwner;

private:
    SessionDialog m_sessionDialog;
    // The data the calendar was filled from.
    unsigned m_nCalendarData = 0;
};

}  // namespace modkit::morvane
