// The Petrel module: the Tern-platform bilevel devices. Its entries give the interface language
// and the run-time classes of its three screens (device view, settings form, analysis view); its
// records live in data/; the module's own texts and templates join the resource chain while it
// is loaded.

#include "modules/petrel/Module.h"

#include "modules/kit/ModuleExport.h"
#include "modules/petrel/analysis/CTernBilAnalysis.h"
#include "modules/petrel/device/CTernBilDevice.h"
#include "modules/petrel/screens/CPAPSettingsView.h"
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

HERON_MODULE_ENTRIES(petrel::CTernBilDevice, petrel::CPAPSettingsView, petrel::CTernBilAnalysis,
                     modkit::LanguageLoad::Checked);
