/*
 * Instantiates the kit's page set here, answering the header's extern declaration.
 */
#include "modules/petrel/device/DevicePageSet.h"

#include "modules/kit/pages/DevicePageSetImpl.h"

template class modkit::DevicePageSet<petrel::DevicePageTypes>;
