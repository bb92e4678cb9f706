#pragma once
// One real-time sample of the Morvane-platform auto-CPAP device ("@F").

#include "modules/kit/data/DeviceSample.h"

namespace osprey {

using COspreySample = modkit::DeviceSample;

}  // namespace osprey
