#pragma once
// The Bilevel module's resource table.

#include "platform/core/ResourceChain.h"

namespace bilevel {

// Filled from resources/ while the module loads; in the chain as the module's own.
platform::ResourceTable& Resources();

}  // namespace bilevel
