// The Osprey module: the Morvane-platform auto-CPAP devices. Its records and card live in data/
// and card/, its device screen in device/, its analysis screen in analysis/; the module's own
// texts join the resource chain while it is loaded.

#include "modules/osprey/Module.h"

#include "modules/kit/ModuleExport.h"
#include "modules/osprey/analysis/COspreyAnalysis.h"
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

HERON_MODULE_ENTRIES(osprey::COspreyDevice, osprey::CPAPSettingsView, osprey::COspreyAnalysis,
                     modkit::LanguageLoad::Checked);
