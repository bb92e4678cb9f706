/*
 * Makes the view creatable at run time by its class name; its behaviour comes from the base
 * template.
 */
#include "modules/shrike/device/CTernStdDevice.h"

namespace shrike {

using modkit::fixed::FixedDeviceView;

IMPLEMENT_DYNCREATE_NAMED(CTernStdDevice, "CTernStdDevice", FixedDeviceView)

CTernStdDevice::CTernStdDevice() = default;

CTernStdDevice::~CTernStdDevice() = default;

}  // namespace shrike
