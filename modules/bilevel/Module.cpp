// The Bilevel module: the Morvane-platform bilevel devices (2430 Maple, 2440 MapleST). Its records
// and card live in data/ and card/, its command set in link/, its device screen in device/, its
// analysis screen in analysis/; the module's own texts join the resource chain while it is loaded.

#include "modules/bilevel/Module.h"

#include "modules/bilevel/analysis/CBilevelAnalysis.h"
#include "modules/bilevel/device/CBilevelDevice.h"
#include "modules/bilevel/screens/CPAPSettingsView.h"
#include "modules/kit/ModuleExport.h"
#include "platform/core/ResourceRegistration.h"

HERON_DECLARE_EMBEDDED_RESOURCES(bilevel)

namespace bilevel {

platform::ResourceTable& Resources() {
    static platform::ResourceTable table("Bilevel");
    return table;
}

namespace {

const platform::ResourceRegistration g_resources(Resources(), HERON_EMBEDDED_RESOURCES(bilevel), HERON_MODULE_NAME);

}  // namespace
}  // namespace bilevel

HERON_MODULE_ENTRIES(bilevel::CBilevelDevice, bilevel::CPAPSettingsView, bilevel::CBilevelAnalysis,
                     modkit::LanguageLoad::Checked);
