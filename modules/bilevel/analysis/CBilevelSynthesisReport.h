#pragma once
// The synthesis report of the bilevel analysis view, shown first when the patient's data holds
// sessions: a night calendar of every session on the left, hour by hour, coloured by the
// respiratory rate, in which the user selects nights and opens a session's detail, and on the
// right the grouped text report of the selected nights: compliance, the settings at the end of
// the period, the respiratory rate, leaks and detected events. Its panes share the window 55 : 45.
// The compliance report derives from it with other text contents.

#include "modules/bilevel/analysis/CBilevelReportChildWnd.h"
#include "modules/kit/morvane/analysis/CalendarTextReport.h"

namespace bilevel {

class CBilevelSynthesisReport : public modkit::morvane::CalendarTextReport<CBilevelReportChildWnd> {
public:
    static constexpr UINT kControlId = kIdSynthesis;
    // The calendar's hours by the rate: "bpm" from 3 to 30 in the basic colours.
    static constexpr modkit::CalendarScale kRateScale{2665, 3, 30, 1, 3, 30, true};

    explicit CBilevelSynthesisReport(CBilevelAnalysis* owner);
    ~CBilevelSynthesisReport() override;

    void BuildItems() override;
};

}  // namespace bilevel
