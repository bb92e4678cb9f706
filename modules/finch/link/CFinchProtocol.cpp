#include "modules/finch/link/CFinchProtocol.h"

namespace finch {

// Out of line, so that the class's tables live in this module.
CFinchProtocol::~CFinchProtocol() = default;

}  // namespace finch
