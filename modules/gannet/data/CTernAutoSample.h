#pragma once
// One real-time sample of the auto-CPAP device ("@F").

#include "modules/kit/tern/data/TernSample.h"

namespace gannet {

using CTernAutoSample = modkit::tern::TernSample;

}  // namespace gannet
