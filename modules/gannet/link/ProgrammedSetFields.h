#pragma once
// Gannet's programmed-set slot: the date in its first five bytes, then one byte a field, read from
// the device's table and written with "@]A" and "@]B" from the same fields.

#include <span>

#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/kit/link/ProgrammedSetTable.h"

namespace gannet {

// The mode byte, in the device's bit order in the table.
inline constexpr UINT kSetModeOffset = 13;
// The set in force is read from slot 0 unless its set and patient pressures are both 0.
inline constexpr UINT kSetPressureOffset = 5;
inline constexpr UINT kPatientPressureOffset = 6;

std::span<const modkit::SlotField<CTernAutoSettings>> ProgrammedSetFields();

}  // namespace gannet
