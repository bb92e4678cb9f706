#pragma once
// What every Tern module's settings record does the same way on the platform's base record (the
// device type change and the button byte, for both platforms, are in modules/kit/data).

#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/tern/CTernBaseSettings.h"

namespace modkit::tern {

// The ramp as every Tern module lists it: "<label> : R minutes (M minutes)", then the comfort
// pressure.
void AddRampLines(const CTernBaseSettings& settings, CStringArray& lines, UINT rampLabel);
// The humidifier as every Tern module lists it: the disabling text when that group is asked,
// otherwise its level ("Off" at 0) when the humidifier group is.
void AddHumidifierLine(const CTernBaseSettings& settings, CStringArray& lines, bool disabledGroup, bool levelGroup);

}  // namespace modkit::tern
