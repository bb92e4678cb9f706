#pragma once
// The Plover library's resource module. It joins the resource chain when the library is loaded
// and leaves it when the library is unloaded, so that the library's dialog templates are found
// by number (a language module's copy under the same number is found first).

#include "platform/core/ResourceChain.h"

namespace plover {

// The library's own table, to which the owners of its templates add them while the library
// loads (before anything is looked up through it).
platform::ResourceTable& PloverResources();

}  // namespace plover
