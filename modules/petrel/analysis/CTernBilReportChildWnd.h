#pragma once
// The base of the six report windows of the bilevel analysis view: the kit's report window with its
// owner typed as this module's view, made in the default child class under this module's window
// name.

#include "modules/kit/analysis/CalendarReportPanes.h"
#include "modules/kit/analysis/ReportChildWndFor.h"

namespace petrel {

class CTernBilAnalysis;

// The night calendars of the bilevel reports: breaths per minute from 3 to 30.
inline constexpr modkit::CalendarScale kRateCalendarScale{2665, 3, 30, 1, 3, 30};

class CTernBilReportChildWnd : public modkit::ReportChildWndFor<CTernBilAnalysis> {
public:
    static constexpr const char16_t* kWindowName = u"PetrelReportWnd";

    explicit CTernBilReportChildWnd(CTernBilAnalysis* owner) : ReportChildWndFor(owner) {
        m_pszClassName = nullptr;
        m_pszWindowName = kWindowName;
    }
};

}  // namespace petrel
