// The Finch module: the Morvane-platform fixed-pressure device (2400). Its records and card live in
// data/ and card/; the module's own dialogs join the resource chain while it is loaded. Its entries
// give the run-time classes of its device view, settings form and analysis view.

#include "modules/finch/Module.h"

#include "modules/finch/analysis/CFinchAnalysis.h"
#include "modules/finch/device/CFinchDevice.h"
#include "modules/finch/screens/CStdSettingView.h"
#include "modules/kit/ModuleExport.h"
#include "platform/core/ResourceRegistration.h"

HERON_DECLARE_EMBEDDED_RESOURCES(finch)

namespace finch {

platform::ResourceTable& Resources() {
    static platform::ResourceTable table("Finch");
    return table;
}

namespace {

const platform::ResourceRegistration g_resources(Resources(), HERON_EMBEDDED_RESOURCES(finch), HERON_MODULE_NAME);

}  // namespace
}  // namespace finch

HERON_MODULE_ENTRIES(finch::CFinchDevice, finch::CStdSettingView, finch::CFinchAnalysis,
                     modkit::LanguageLoad::Unchecked);
