#pragma once
// The report of the bilevel device and its downloaded data as a whole, whatever nights are
// selected, beside a night calendar coloured by the respiratory rate that follows the selection.

#include "modules/kit/tern/analysis/GlobalInfoReport.h"
#include "modules/petrel/analysis/CTernBilReportChildWnd.h"

namespace petrel {

class CTernBilGlobalInfoReport : public modkit::tern::GlobalInfoReport<CTernBilReportChildWnd> {
public:
    explicit CTernBilGlobalInfoReport(CTernBilAnalysis* owner);
};

}  // namespace petrel
