#pragma once
// What every Tern module's settings record does the same way on the platform's base record.

#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceType.h"
#include "plover/tern/CTernBaseSettings.h"

namespace modkit::tern {

// The device type set, the base record and then the module's own fields back to their defaults
// for that type. Returns 0.
int ChangeDeviceType(CTernBaseSettings& settings, const DeviceType& type);

// The byte the device reports with its configuration: bits 0 to 3 feedback, on/off, settings and
// ramp buttons pressed; bit 4 set when no humidifier board is detected.
void SetLedButtonState(CTernBaseSettings& settings, const BYTE& state);

// The ramp as every Tern module lists it: "<label> : R minutes (M minutes)", then the comfort
// pressure.
void AddRampLines(const CTernBaseSettings& settings, CStringArray& lines, UINT rampLabel);
// The humidifier as every Tern module lists it: the disabling text when that group is asked,
// otherwise its level ("Off" at 0) when the humidifier group is.
void AddHumidifierLine(const CTernBaseSettings& settings, CStringArray& lines, bool disabledGroup, bool levelGroup);

}  // namespace modkit::tern
