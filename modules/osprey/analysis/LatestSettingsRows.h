#pragma once
// The rows of the "Latest settings for the period" group, written once for every place that shows
// the settings in force at the end of a period (the synthesis, compliance and pressure reports,
// the settings report's summary of a change, the device sheet): the fixed-CPAP rows, the auto
// rows, or the one row of no record. The patient-pressure row is the one rule that differs.

#include <vector>

#include "platform/core/CString.h"

namespace osprey {

class COspreySettings;

struct SettingsRow {
    CString caption;
    CString text;
};

enum class PatientPressureRow {
    WhenPressureAlter,  // after the alteration row, only when the patient may alter the pressure
    Always,             // before the alteration row (the settings report)
};

// Captions end with " :" (the no-record row has none and the text " "); pressures through the
// record's own unit.
std::vector<SettingsRow> LatestSettingsRows(const COspreySettings* latest, PatientPressureRow rule);

}  // namespace osprey
