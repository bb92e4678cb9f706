#pragma once
// The base of the Osprey analysis view's six report windows: the Morvane report base with its
// owner typed as this module's view, which every report reads its data, nights, selection and
// compliance results from. The reports with a night calendar of every session (synthesis,
// compliance, settings, global information) share its filling, its double click and its
// selection here.

#include <functional>

#include "modules/kit/morvane/analysis/MorvaneReportWnd.h"

class CNightCalendar;

namespace osprey {

class COspreyAnalysis;
class COspreySession;

class COspreyReportChildWnd : public modkit::morvane::MorvaneReportWnd {
public:
    explicit COspreyReportChildWnd(COspreyAnalysis* owner);

    COspreyAnalysis* GetOwner() const { return m_pOwner; }

    // The detail dialog of a session, opened modally on a double click on its calendar bar with a
    // copy of the session; none until the module has its session dialog.
    using SessionDialog = std::function<void(const COspreySession& session, CWnd* parent)>;
    void SetSessionDialog(SessionDialog dialog) { m_sessionDialog = std::move(dialog); }

protected:
    // The calendar emptied and given a bar for each hour of every session of the data, valued by
    // the hour's mean pressure, with the session's tip and its settings-change marks; then the
    // view's selected nights.
    void FillSessionCalendar(CNightCalendar& calendar);
    // The data shown is no longer the data the calendar was filled from.
    bool IsCalendarOutdated() const;
    // The calendar now holds the data shown.
    void CalendarFilled();
    // A double click on a calendar bar: the first session whose span holds the bar's start.
    void OnSessionCalendarDblClk(NMHDR* notification, LRESULT* result);
    // The calendar's selection handed to the view; true when the report is to rebuild its items.
    bool OnSessionCalendarSelChanged(CNightCalendar& calendar, NMHDR* notification, LRESULT* result);

    COspreyAnalysis* m_pOwner;

private:
    SessionDialog m_sessionDialog;
    // The data the calendar was filled from.
    unsigned m_nCalendarData = 0;
};

}  // namespace osprey
