// The skeleton module's entries: the four every device module exports, and nothing else.

#include "modules/skeleton/Module.h"

#include "modules/kit/ModuleExport.h"
#include "modules/skeleton/screens/CSkeletonView.h"
#include "platform/core/ResourceRegistration.h"

HERON_DECLARE_EMBEDDED_RESOURCES(skeleton)

namespace skeleton {

platform::ResourceTable& Resources() {
    static platform::ResourceTable table("Skeleton");
    return table;
}

namespace {

// Joins the chain, as the module's own, while the module is loaded.
const platform::ResourceRegistration g_resources(Resources(), HERON_EMBEDDED_RESOURCES(skeleton), HERON_MODULE_NAME);

}  // namespace
}  // namespace skeleton

// The skeleton has one screen, handed out by all three entries.
HERON_MODULE_ENTRIES(skeleton::CSkeletonView, skeleton::CSkeletonView, skeleton::CSkeletonView,
                     modkit::LanguageLoad::Checked);
