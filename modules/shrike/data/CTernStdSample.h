#pragma once
// One live reading of the fixed-pressure device's blower ("@F"): the fixed-pressure kit's sample.

#include "modules/kit/fixed/data/FixedSample.h"

namespace shrike {

using CTernStdSample = modkit::fixed::FixedSample;

}  // namespace shrike
