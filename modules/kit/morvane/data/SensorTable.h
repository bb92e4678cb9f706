#pragma once
// The ranges and defaults of the pressure and flow sensors' gains and offsets that the
// Morvane-platform screens (Osprey, Bilevel) apply alike, in the calibration and the motor dialogs
// both, so that neither writes what the other refuses.

#include "modules/kit/data/DefaultSensorsValue.h"

namespace modkit::morvane {

inline constexpr SensorRange kFlowSensorOffset{1151, 5149, 3150};

inline constexpr PressureSensorGain kPressureSensorGains[] = {
    {'A', {0, 1000, 510}},
    {'B', {0, 1000, 510}},
    {'C', {0, 1000, 527}},
};

inline constexpr SensorTable kSensorTable{
    kPressureSensorGains,
    {1001, 2999, 2000},
    {0, 200, 100},
    kFlowSensorOffset,
};

}  // namespace modkit::morvane
