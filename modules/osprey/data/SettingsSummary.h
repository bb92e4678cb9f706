#pragma once
// The rows that sum a settings record up by its mode, as the device sheet prints them and the
// analysis reports' "Last settings" show them: in automatic mode the pilot mode, the minimum and
// maximum pressures, the latency time, the pressure decrease, the command on flow-limitation
// runs, the maximum pressure for the command on apnoea and, with a ramp, the comfort pressure; in
// fixed CPAP the prescribed pressure, the pressure alteration (with the patient pressure where
// the caller's rule shows it), the ramp time and, with a ramp, the comfort pressure. Only the
// patient-pressure row differs between the callers.

#include <functional>
#include <vector>

#include "modules/osprey/data/COspreySettings.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace osprey {

struct SummaryRow {
    UINT label;  // string id
    CString value;
};

// Whether the fixed-CPAP rows show the patient pressure, after "Pressure alter".
using PatientPressureRule = std::function<bool(const COspreySettings&)>;

// The device sheet's rule: the patient pressure when the pressure alteration is allowed.
bool PatientPressureWhenAltered(const COspreySettings& s);

std::vector<SummaryRow> SettingsSummaryRows(const COspreySettings& s, const PatientPressureRule& showPatientPressure);

}  // namespace osprey
