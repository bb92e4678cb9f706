#pragma once
// The usage report of the Osprey analysis view: the synthesis report's window, night calendar
// and handlers with its own text: the nights used and not used, per week and as shares of the
// period, the durations with their nightly extremes, the time in ramp and with the mask off, and
// the settings in force at the end of the period. Its PDF part is the text alone.

#include "modules/osprey/analysis/COspreySynthesisReport.h"

namespace osprey {

class COspreyComplianceReport : public COspreySynthesisReport {
public:
    static constexpr UINT kControlId = 966;

    explicit COspreyComplianceReport(COspreyAnalysis* owner);

    void BuildItems() override;
};

}  // namespace osprey
