#pragma once
// The rows of the "Latest settings for the period" group and of a settings change in the
// settings report: the settings summary with its captions, or the one row of no record.

#include <vector>

#include "modules/kit/analysis/SettingsRows.h"
#include "modules/osprey/data/SettingsSummary.h"

namespace osprey {

class COspreySettings;

using modkit::SettingsRow;

// Captions end with " :" (the no-record row has none and the text " "); pressures through the
// record's own unit.
std::vector<SettingsRow> LatestSettingsRows(const COspreySettings* latest, PatientPressureRow rule);

}  // namespace osprey
