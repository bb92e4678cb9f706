#pragma once
// The rows of the "Latest settings for the period" group of the bilevel reports and of a settings
// change in the settings report, by the record's mode: in bilevel mode the mode, EPAP, IPAP, the
// backup frequency and I:E ratio, the rise time, the two sensitivities, the ramp and, with a ramp,
// the comfort pressure; in CPAP the mode, the prescribed pressure, the pressure alteration (with
// the patient pressure when the patient may alter it), the ramp and, with a ramp, the comfort
// pressure.

#include <vector>

#include "modules/kit/analysis/SettingsRows.h"

namespace bilevel {

class CBILSettings;

// Where the bilevel rows show the backup frequency and the I:E ratio.
enum class BackupRows {
    OnBackupModel,  // only for a MapleST (device code 2440), the model that sets them
    Always,         // for both models (the settings report)
};

// Captions end with " :" (the sensitivities' with ": "); pressures through the record's own unit;
// no record, the one row of no record.
std::vector<modkit::SettingsRow> LatestSettingsRows(const CBILSettings* latest, BackupRows rule);

// A rate of the selection as the reports write it: "%.01fbpm" up to 30, the top of the device's
// count, and ">30bpm" only above it, so that exactly 30 reads alike in every report.
CString RespiratoryRateText(double perMinute);

}  // namespace bilevel
