#pragma once
// One real-time sample of the bilevel device: pressure, blower speed, prescribed pressure, flow,
// blower temperature, flow-limitation base and leaks.

#include "modules/kit/data/DeviceSample.h"

namespace petrel {

using CTernBilSample = modkit::DeviceSample;

}  // namespace petrel
