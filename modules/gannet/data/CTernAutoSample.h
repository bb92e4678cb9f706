#pragma once
// One real-time sample of the auto-CPAP device ("@F").

#include "modules/kit/data/DeviceSample.h"

namespace gannet {

using CTernAutoSample = modkit::DeviceSample;

}  // namespace gannet
