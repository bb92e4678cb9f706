#pragma once
// The base of the Osprey analysis view's six report windows: the Morvane session-calendar report
// base with its owner typed as this module's view, which every report reads its data, nights,
// selection and compliance results from. The reports with a night calendar of every session
// (synthesis, compliance, settings, global information) value its hours by the session's hourly
// mean pressure, which the record keeps in whole cmH2O.

#include "modules/kit/morvane/analysis/SessionCalendarWnd.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"

namespace osprey {

class COspreyAnalysis;

using CalendarTraits =
    modkit::morvane::CalendarTraitsOf<COspreyAnalysis, COspreySession, COspreySettings, MORVANE_CEDAR,
                                      &COspreySession::GetPressuresHourPerHourArray, true>;

class COspreyReportChildWnd : public modkit::morvane::SessionCalendarWnd<CalendarTraits> {
public:
    explicit COspreyReportChildWnd(COspreyAnalysis* owner);
};

}  // namespace osprey

extern template class modkit::morvane::SessionCalendarWnd<osprey::CalendarTraits>;
