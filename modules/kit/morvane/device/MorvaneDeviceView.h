#pragma once
// The device view of the Morvane platform (Osprey, Bilevel), as far as it is a configuration of
// the kit's device view: a plain view whose pages fill the client (nothing scrolls), the link
// kept alive every second once the worker has parked itself after a failure.

#include "modules/kit/device/CDeviceView.h"

namespace modkit::morvane {

inline constexpr DeviceViewConfig kMorvaneDeviceView{1000, 0, 0};

}  // namespace modkit::morvane
