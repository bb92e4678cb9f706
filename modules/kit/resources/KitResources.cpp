// The kit's own dialog templates, in the chain while a module that links the kit is loaded.

#include "platform/core/ResourceRegistration.h"

HERON_DECLARE_EMBEDDED_RESOURCES(modkit)

namespace modkit {
namespace {

platform::ResourceTable& Table() {
    static platform::ResourceTable table("Kit");
    return table;
}

const platform::ResourceRegistration g_resources(Table(), HERON_EMBEDDED_RESOURCES(modkit));

}  // namespace
}  // namespace modkit
