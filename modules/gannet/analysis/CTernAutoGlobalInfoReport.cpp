/*
 * Supplies the shared device report with the model name: two device types have their own texts,
 * and any other type gets text 2070.
 */
#include "modules/gannet/analysis/CTernAutoGlobalInfoReport.h"

#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"

namespace gannet {

namespace {

CString ModelName(DeviceType type) {
    return LoadText(type == SOMNIVALE_BIRCH ? 2695 : type == SOMNIVALE_CEDAR ? 2696 : 2070);
}

}  // namespace

CTernAutoGlobalInfoReport::CTernAutoGlobalInfoReport(CTernAutoAnalysis* owner)
    : GlobalInfoReport(owner, {}, ModelName) {}

}  // namespace gannet
