// The Gannet module's entries: the interface language, and the run-time classes of its three
// screens (device view, settings form, analysis view), which the main program creates as its
// single view. Nothing else leaves the plug-in.

#include "modules/gannet/Module.h"

#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/screens/CPAPSettingsView.h"
#include "modules/kit/ModuleExport.h"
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

}  // namespace
}  // namespace gannet

HERON_MODULE_ENTRIES(gannet::CTernAutoDevice, gannet::CPAPSettingsView, gannet::CTernAutoAnalysis,
                     modkit::LanguageLoad::Checked);
