/*
 * Gives the shared global report this module's calendar scale and the model's name, with text 2070
 * for a type that is neither Maple nor MapleST.
 */
#include "modules/petrel/analysis/CTernBilGlobalInfoReport.h"

#include "modules/petrel/analysis/CTernBilAnalysis.h"
#include "modules/petrel/data/CTernBilData.h"

namespace petrel {

namespace {

CString ModelName(DeviceType type) {
    return LoadText(type == SOMNIVALE_MAPLE ? 2697 : type == SOMNIVALE_MAPLEST ? 2698 : 2070);
}

}  // namespace

CTernBilGlobalInfoReport::CTernBilGlobalInfoReport(CTernBilAnalysis* owner)
    : GlobalInfoReport(owner, kRateCalendarScale, ModelName) {}

}  // namespace petrel
