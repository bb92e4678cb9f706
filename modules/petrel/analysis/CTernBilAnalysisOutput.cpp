// What the analysis view's report output asks of this module: the header's model text, the
// displayed waveform or flow window, and whether an item can print now.

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "modules/petrel/analysis/CTernBilAnalysis.h"
#include "modules/petrel/data/CTernBilData.h"

namespace petrel {

namespace {

constexpr UINT kTextMaple = 2697;
constexpr UINT kTextMapleST = 2698;

}  // namespace

CString OutputTraits::ModelText(DeviceType type) {
    return LoadText(type == SOMNIVALE_MAPLE ? kTextMaple : kTextMapleST);
}

void OutputTraits::WriteDisplayedPart(CTernBilAnalysis&, CPDFDocument&, bool, const CPDFOptions&) {
    // The waveform and flow reports are not built yet: they display nothing to print.
}

bool OutputTraits::CanPrintItem(CTernBilAnalysis& view, int type) {
    return type != PRINT_FLOW_HR || (view.GetData() && view.GetData()->RunFlowHRInterpreter());
}

}  // namespace petrel
