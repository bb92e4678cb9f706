#pragma once
// The machine-state view of the Tern-platform bilevel devices: the kit's debug view on this
// module's command set. The device screen opens it from its hidden command with its worker paused.

#include "modules/kit/service/DebugView.h"
#include "modules/petrel/link/CTernBilProtocol.h"

namespace petrel {

using DebugView = modkit::DebugViewOf<CTernBilProtocol>;

}  // namespace petrel
