/*
 * Instantiates the module's calendar window once, here where the view and data types are complete;
 * the header declares it extern.
 */
#include "modules/osprey/analysis/COspreyReportChildWnd.h"

#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "modules/osprey/data/COspreyData.h"

template class modkit::morvane::SessionCalendarWnd<osprey::CalendarTraits>;

namespace osprey {

COspreyReportChildWnd::COspreyReportChildWnd(COspreyAnalysis* owner) : SessionCalendarWnd(owner) {}

}  // namespace osprey
