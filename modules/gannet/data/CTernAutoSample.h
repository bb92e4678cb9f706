#pragma once
// One real-time sample of the auto-CPAP device ("@F").

#include "modules/kit/data/TernSample.h"

namespace gannet {

using CTernAutoSample = modkit::TernSample;

}  // namespace gannet
