#pragma once
// One real-time sample of the Morvane-platform bilevel device ("@F"): pressure, blower speed,
// prescribed pressure, flow, blower temperature, flow-limitation base and leaks.

#include "modules/kit/data/DeviceSample.h"

namespace bilevel {

using CBilevelSample = modkit::DeviceSample;

}  // namespace bilevel
