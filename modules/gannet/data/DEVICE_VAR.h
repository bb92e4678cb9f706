#pragma once
// The device's live variables as "@?" reports them.

#include "modules/kit/link/DeviceVariables.h"

namespace gannet {

using DEVICE_VAR = modkit::DEVICE_VAR;

}  // namespace gannet
