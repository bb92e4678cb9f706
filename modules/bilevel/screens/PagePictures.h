#pragma once
// The pictures of the bilevel device screen's pages, drawn by the module when it loads: the
// device's picture and the display's icons.

#include "platform/core/ResourceChain.h"

namespace bilevel::pages {

const platform::ResourceModule& PagePictures();

}  // namespace bilevel::pages
