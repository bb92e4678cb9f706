#pragma once
// The report of the device and its downloaded data as a whole, whatever nights are selected:
// model, serial number, hour counters, the period since the device was configured with its
// operation and usage times, dates and session counts, the inventory number, the patient's
// identity kept in the device and the patient's notes, beside a night calendar that follows the
// view's selection.

#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/kit/tern/analysis/GlobalInfoReport.h"

namespace gannet {

class CTernAutoGlobalInfoReport : public modkit::tern::GlobalInfoReport<CTernAutoReportChildWnd> {
public:
    explicit CTernAutoGlobalInfoReport(CTernAutoAnalysis* owner);
};

}  // namespace gannet
