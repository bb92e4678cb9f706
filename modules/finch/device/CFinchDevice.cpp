/*
 * Gives the device view its run-time class and its out-of-line constructor and destructor.
 */
#include "modules/finch/device/CFinchDevice.h"

namespace finch {

using modkit::fixed::FixedDeviceView;

IMPLEMENT_DYNCREATE_NAMED(CFinchDevice, "CFinchDevice", FixedDeviceView)

CFinchDevice::CFinchDevice() = default;

CFinchDevice::~CFinchDevice() = default;

}  // namespace finch
