#pragma once
// The Osprey module's resource table.

#include "platform/core/ResourceChain.h"

namespace osprey {

// Filled from resources/ while the module loads; in the chain as the module's own.
platform::ResourceTable& Resources();

}  // namespace osprey
