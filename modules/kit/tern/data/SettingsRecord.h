#pragma once
// What every Tern module's settings record does the same way on the platform's base record.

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

}  // namespace modkit::tern
