// The Osprey module: the Morvane-platform auto-CPAP devices. Its records and card live in data/
// and card/, its device screen in device/; the module's own texts join the resource chain while
// it is loaded.

#include "modules/osprey/Module.h"

#include "modules/kit/ModuleExport.h"
#include "modules/osprey/device/COspreyDevice.h"
#include "modules/osprey/screens/CPAPSettingsView.h"
#include "platform/core/ResourceRegistration.h"

HERON_DECLARE_EMBEDDED_RESOURCES(osprey)

namespace osprey {

platform::ResourceTable& Resources() {
    static platform::ResourceTable table("Osprey");
    return table;
}

namespace {

const platform::ResourceRegistration g_resources(Resources(), HERON_EMBEDDED_RESOURCES(osprey), HERON_MODULE_NAME);

}  // namespace
}  // namespace osprey

// The interface language's pack, and the run-time classes of the device screen and the settings
// form, which the program creates as its single view.
HERON_MODULE_EXPORT void SetDLLLanguage(LANGID language) {
    HERON_MODULE_SCOPE();
    ::modkit::SelectModuleLanguage(language, ::modkit::LanguageLoad::Checked);
}

HERON_MODULE_EXPORT int InitDll(CRuntimeClass** out) {
    HERON_MODULE_SCOPE();
    if (out) *out = const_cast<CRuntimeClass*>(osprey::COspreyDevice::GetThisClass());
    return 0;
}

HERON_MODULE_EXPORT int InitDllSettings(CRuntimeClass** out) {
    HERON_MODULE_SCOPE();
    if (out) *out = const_cast<CRuntimeClass*>(osprey::CPAPSettingsView::GetThisClass());
    return 0;
}
