#pragma once
// The pictures of the Osprey device screen's pages, drawn by the module when it loads: the
// device's picture and the display's icons.

#include "platform/core/ResourceChain.h"

namespace osprey::pages {

const platform::ResourceModule& PagePictures();

}  // namespace osprey::pages
