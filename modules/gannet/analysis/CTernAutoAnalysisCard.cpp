// The analysis view's memory cards: those of the auto-CPAP models.

#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "plover/card/CDeviceSCardHeader.h"

namespace gannet {

bool AnalysisTraits::IsModel(const CDeviceSCardHeader& header) {
    return header.GetDeviceType() == HW_SOMNIVALE_BIRCH || header.GetDeviceType() == HW_SOMNIVALE_CEDAR;
}

}  // namespace gannet
