/*
 * Holds the single instantiation that the header's extern template declaration relies on.
 */
#include "modules/bilevel/device/DevicePageSet.h"

#include "modules/kit/pages/DevicePageSetImpl.h"

template class modkit::DevicePageSet<bilevel::DevicePageTypes>;
