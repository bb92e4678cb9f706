#pragma once
// The machine-state view of the Morvane-platform bilevel devices: the kit's debug view on this
// module's command set. The device screen opens it from its hidden command with its worker
// paused; a result of 1024 tells the screen that the link was lost.

#include "modules/bilevel/link/CBilevelProtocol.h"
#include "modules/kit/service/DebugView.h"

namespace bilevel {

using DebugView = modkit::DebugViewOf<CBilevelProtocol>;

}  // namespace bilevel
