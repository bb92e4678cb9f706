#pragma once
// The pictures of the device view's pages, drawn by the module when it loads: the device's
// photograph and the display's icons.

#include "platform/core/ResourceChain.h"

namespace gannet::pages {

const platform::ResourceModule& PagePictures();

}  // namespace gannet::pages
