/*
 * Compiles the page set for Gannet's pages once, matching the header's extern template
 * declaration.
 */
#include "modules/gannet/device/DevicePageSet.h"

#include "modules/kit/pages/DevicePageSetImpl.h"

template class modkit::DevicePageSet<gannet::DevicePageTypes>;
