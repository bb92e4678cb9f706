/*
 * Registers the view's runtime class under its unqualified name, deriving from CDeviceView.
 */
#include "modules/kit/tern/device/CTernDeviceView.h"

namespace modkit::tern {

IMPLEMENT_DYNAMIC_NAMED(CTernDeviceView, "CTernDeviceView", CDeviceView)

}  // namespace modkit::tern
