#pragma once
// The Tern command sets (Gannet, Petrel) on the kit's therapy command set, which the Morvane
// ones share.

#include "modules/kit/link/TherapyCommandSet.h"

namespace modkit::tern {

class TernCommandSet : public TherapyCommandSet {
protected:
    using TherapyCommandSet::TherapyCommandSet;
};

}  // namespace modkit::tern
