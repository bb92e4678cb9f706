// The Shrike module: the Tern-platform fixed-pressure device. Its records and card live in data/
// and card/; the module's own texts join the resource chain while it is loaded. Its entries give
// the run-time classes of its device view, settings form and analysis view.

#include "modules/shrike/Module.h"

#include "modules/kit/ModuleExport.h"
#include "modules/shrike/analysis/CTernStdAnalysis.h"
#include "modules/shrike/device/CTernStdDevice.h"
#include "modules/shrike/screens/CStdSettingView.h"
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

HERON_MODULE_ENTRIES(shrike::CTernStdDevice, shrike::CStdSettingView, shrike::CTernStdAnalysis,
                     modkit::LanguageLoad::Unchecked);
