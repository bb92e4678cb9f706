#pragma once
// The flow sensor's offset range and default that the Morvane-platform auto-CPAP screens and the
// modules built on them (Osprey, Bilevel, Finch) apply alike, in the calibration and the motor
// dialogs both, so that neither writes what the other refuses.

#include "modules/kit/data/DefaultSensorsValue.h"

namespace modkit::morvane {

inline constexpr SensorRange kFlowSensorOffset{1151, 5149, 3150};

}  // namespace modkit::morvane
