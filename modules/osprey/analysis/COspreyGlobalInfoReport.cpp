/*
 * Picks the string id of the model's name by device type, with 2070 for any type but Birch and
 * Cedar; the kit's GlobalInfoListReport does the rest.
 */
#include "modules/osprey/analysis/COspreyGlobalInfoReport.h"

#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "modules/osprey/data/COspreyData.h"

namespace osprey {

UINT GlobalInfoTraits::ModelName(DeviceType type) {
    switch (type) {
        case MORVANE_BIRCH:
            return 2080;
        case MORVANE_CEDAR:
            return 2081;
        default:
            return 2070;
    }
}

COspreyGlobalInfoReport::COspreyGlobalInfoReport(COspreyAnalysis* owner) : GlobalInfoListReport(owner) {}

COspreyGlobalInfoReport::~COspreyGlobalInfoReport() = default;

}  // namespace osprey
