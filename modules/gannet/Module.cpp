// The Gannet module's entries: the interface language, and the run-time classes of its three
// screens (device view, settings form, analysis view), which the main program creates as its
// single view. Nothing else leaves the plug-in.

#include "modules/gannet/Module.h"

#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/screens/CPAPSettingsView.h"
#include "modules/kit/ModuleExport.h"
#include "platform/core/LanguagePack.h"
#include "platform/core/ResourceRegistration.h"

HERON_DECLARE_EMBEDDED_RESOURCES(gannet)

namespace gannet {

platform::ResourceTable& Resources() {
    static platform::ResourceTable table("Gannet");
    return table;
}

namespace {

// Joins the chain, as the module's own, while the module is loaded.
const platform::ResourceRegistration g_resources(Resources(), HERON_EMBEDDED_RESOURCES(gannet), HERON_MODULE_NAME);

CRuntimeClass* SettingsViewClass() {
    return const_cast<CRuntimeClass*>(CPAPSettingsView::GetThisClass());
}

CRuntimeClass* AnalysisViewClass() {
    return const_cast<CRuntimeClass*>(CTernAutoAnalysis::GetThisClass());
}

}  // namespace
}  // namespace gannet

// 1033 takes the US English pack whatever the locale; any other language the pack of its
// three-letter code, from the program folder only. Without one the program's texts serve.
HERON_MODULE_EXPORT void SetDLLLanguage(LANGID language) {
    HERON_MODULE_SCOPE();
    platform::ResourceChain::Instance().SetCurrent(
        platform::DeviceLanguageModule(language, platform::LanguageModules::Instance()));
}

HERON_MODULE_EXPORT int InitDll(CRuntimeClass** out) {
    HERON_MODULE_SCOPE();
    if (out) *out = const_cast<CRuntimeClass*>(gannet::CTernAutoDevice::GetThisClass());
    return 0;
}

HERON_MODULE_EXPORT int InitDllSettings(CRuntimeClass** out) {
    HERON_MODULE_SCOPE();
    if (out) *out = gannet::SettingsViewClass();
    return 0;
}

HERON_MODULE_EXPORT int InitDllAnalysis(CRuntimeClass** out) {
    HERON_MODULE_SCOPE();
    if (out) *out = gannet::AnalysisViewClass();
    return 0;
}
