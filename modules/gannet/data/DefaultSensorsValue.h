#pragma once
// The gain and offset limits and defaults of the auto-CPAP device's sensors by sensor type.

#include "modules/kit/data/DefaultSensorsValue.h"

namespace gannet {

// This device's ranges.
const modkit::SensorTable& SensorDefaults();

// Sensor types as "@B" reports them ('A', 'B', 'C'); both start unknown (0).
class DefaultSensorsValue : public modkit::DefaultSensorsValue {
public:
    DefaultSensorsValue() : modkit::DefaultSensorsValue(SensorDefaults()) {}
};

}  // namespace gannet
