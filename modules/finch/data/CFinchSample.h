#pragma once
// One live reading of the Finch device's blower ("@F"): pressure (tenths of cmH2O), blower speed,
// temperature, current and voltage, the fixed-pressure kit's sample.

#include "modules/kit/fixed/data/FixedSample.h"

namespace finch {

using CFinchSample = modkit::fixed::FixedSample;

}  // namespace finch
