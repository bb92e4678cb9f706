#pragma once
// The usage report of the bilevel analysis view: the synthesis report's window, night calendar
// and handlers with its own text: the running and usage time in total and per day, the time in
// ramp and with the mask off, the settings at the end of the period, the days used and not used
// per week and as shares of the period, and the average, shortest and longest use. Its PDF part
// is the text alone.

#include "modules/bilevel/analysis/CBilevelSynthesisReport.h"

namespace bilevel {

class CBilevelComplianceReport : public CBilevelSynthesisReport {
public:
    static constexpr UINT kControlId = kIdCompliance;

    explicit CBilevelComplianceReport(CBilevelAnalysis* owner);

    void BuildItems() override;
};

}  // namespace bilevel
