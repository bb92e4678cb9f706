#pragma once
// The fields every Tern settings-stack record begins with, the low bytes of its first six words:
// the prescribed, patient and comfort pressures, the ramp and the longest ramp times, and the
// flags. Each module's record goes on with its own fields and ends with its calibration flag.

#include "platform/core/WinTypes.h"

namespace modkit::tern {

// From the record's words (two bytes each, the value in the second).
template <class Settings>
void ReadStackRecordHead(Settings& settings, const BYTE* words) {
    settings.SetConsPressure(words[1]);
    settings.SetPatientPressure(words[3]);
    settings.SetComfortPressure(words[5]);
    settings.SetRampTime(words[7]);
    settings.SetMaxRampTime(words[9]);
    settings.SetEnableDisableFlag(words[11]);
}

// The newest record's into the settings in force.
template <class Settings>
void TakeStackRecordHead(Settings& current, const Settings& newest) {
    current.SetConsPressure(newest.GetConsPressure());
    current.SetPatientPressure(newest.GetPatientPressure());
    current.SetComfortPressure(newest.GetComfortPressure());
    current.SetRampTime(newest.GetRampTime());
    current.SetMaxRampTime(newest.GetMaxRampTime());
    current.SetEnableDisableFlag(newest.GetEnableDisableFlag());
}

}  // namespace modkit::tern
