#pragma once
// The Tern screens' session ring: the kit's (modules/kit/device/SessionRing.h).

#include "modules/kit/device/SessionRing.h"

namespace modkit::tern {

using SessionRecordGeometry = modkit::SessionRecordGeometry;
using SessionRing = modkit::SessionRing;

}  // namespace modkit::tern
