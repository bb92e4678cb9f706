/*
 * Compiles the kit's page set once for Osprey's page types.
 */
#include "modules/osprey/device/DevicePageSet.h"

#include "modules/kit/pages/DevicePageSetImpl.h"

template class modkit::DevicePageSet<osprey::DevicePageTypes>;
