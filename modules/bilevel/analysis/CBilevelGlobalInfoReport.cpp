#include "modules/bilevel/analysis/CBilevelGlobalInfoReport.h"

#include "modules/bilevel/analysis/CBilevelAnalysis.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/device/SettingsSheetRows.h"

namespace bilevel {

UINT GlobalInfoTraits::ModelName(DeviceType type) {
    // The names the device screen's settings sheet gives the models.
    return SettingsSheetModelText(type);
}

CBilevelGlobalInfoReport::CBilevelGlobalInfoReport(CBilevelAnalysis* owner) : GlobalInfoListReport(owner) {}

CBilevelGlobalInfoReport::~CBilevelGlobalInfoReport() = default;

}  // namespace bilevel
