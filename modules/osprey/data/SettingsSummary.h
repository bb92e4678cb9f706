#pragma once
// The rows that sum a settings record up by its mode, as the device sheet prints them and the
// analysis reports' "Last settings" show them: in automatic mode the pilot mode, the minimum and
// maximum pressures, the latency time, the pressure decrease, the command on flow-limitation
// runs, the maximum pressure for the command on apnoea and, with a ramp, the comfort pressure; in
// fixed CPAP the prescribed pressure, the pressure alteration (with the patient pressure where
// the caller's rule shows it), the ramp time and, with a ramp, the comfort pressure. Only the
// patient-pressure row differs between the callers.

#include <vector>

#include "modules/osprey/data/COspreySettings.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace osprey {

struct SummaryRow {
    UINT label;  // string id
    CString value;
};

// Where the fixed-CPAP rows show the patient pressure.
enum class PatientPressureRow {
    WhenPressureAlter,  // after the alteration row, only when the patient may alter the pressure
    Always,             // before the alteration row (the settings report)
};

std::vector<SummaryRow> SettingsSummaryRows(const COspreySettings& s, PatientPressureRow rule);

}  // namespace osprey
