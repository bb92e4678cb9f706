#include "plover/resources/PloverLibrary.h"

#include "platform/core/ResourceRegistration.h"

HERON_DECLARE_EMBEDDED_RESOURCES(plover)

namespace {

// Built when the library is loaded, taken down when it is unloaded.
const platform::ResourceRegistration g_resources(plover::PloverResources(), HERON_EMBEDDED_RESOURCES(plover));

}  // namespace

namespace plover {

platform::ResourceTable& PloverResources() {
    static platform::ResourceTable table("Plover");
    return table;
}

}  // namespace plover
