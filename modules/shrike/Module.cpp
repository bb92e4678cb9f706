// The Shrike module: the Tern-platform fixed-pressure device. Its records and card live in data/
// and card/; the module's own texts join the resource chain while it is loaded.

#include "modules/shrike/Module.h"

#include "platform/core/ResourceRegistration.h"

HERON_DECLARE_EMBEDDED_RESOURCES(shrike)

namespace shrike {

platform::ResourceTable& Resources() {
    static platform::ResourceTable table("Shrike");
    return table;
}

namespace {

const platform::ResourceRegistration g_resources(Resources(), HERON_EMBEDDED_RESOURCES(shrike), HERON_MODULE_NAME);

}  // namespace
}  // namespace shrike
