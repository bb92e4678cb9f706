// The Petrel module: the Tern-platform bilevel devices. Its records live in data/; the module's
// own texts and templates join the resource chain while it is loaded.

#include "modules/petrel/Module.h"

#include "platform/core/ResourceRegistration.h"

HERON_DECLARE_EMBEDDED_RESOURCES(petrel)

namespace petrel {

platform::ResourceTable& Resources() {
    static platform::ResourceTable table("Petrel");
    return table;
}

namespace {

const platform::ResourceRegistration g_resources(Resources(), HERON_EMBEDDED_RESOURCES(petrel), HERON_MODULE_NAME);

}  // namespace
}  // namespace petrel
