#pragma once
// The base of the six report windows of the auto-CPAP analysis view: the kit's report window with
// its owner typed as this module's view, which every report reads its data, nights, selection
// and compliance results from.

#include "modules/kit/analysis/ReportChildWndFor.h"

namespace gannet {

class CTernAutoAnalysis;

class CTernAutoReportChildWnd : public modkit::ReportChildWndFor<CTernAutoAnalysis> {
public:
    explicit CTernAutoReportChildWnd(CTernAutoAnalysis* owner) : ReportChildWndFor(owner) {}
};

}  // namespace gannet
