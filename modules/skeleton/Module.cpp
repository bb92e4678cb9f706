// The skeleton module's entries: the four every device module exports, and nothing else.

#include "modules/skeleton/Module.h"

#include "modules/kit/ModuleExport.h"
#include "modules/skeleton/screens/CSkeletonView.h"
#include "platform/core/LanguagePack.h"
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

HERON_MODULE_EXPORT void SetDLLLanguage(LANGID language) {
    HERON_MODULE_SCOPE();
    platform::ResourceChain::Instance().SetCurrent(
        platform::DeviceLanguageModule(language, platform::LanguageModules::Instance()));
}

// The skeleton has one screen, handed out by all three entries.
HERON_MODULE_EXPORT int InitDll(CRuntimeClass** out) {
    HERON_MODULE_SCOPE();
    if (out) *out = const_cast<CRuntimeClass*>(skeleton::CSkeletonView::GetThisClass());
    return 0;
}

HERON_MODULE_EXPORT int InitDllSettings(CRuntimeClass** out) {
    return InitDll(out);
}

HERON_MODULE_EXPORT int InitDllAnalysis(CRuntimeClass** out) {
    return InitDll(out);
}
