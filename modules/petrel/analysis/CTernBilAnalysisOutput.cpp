// What the analysis view's report output asks of this module: the header's model text, the
// displayed waveform or flow window, and whether an item can print now.

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "modules/petrel/analysis/CTernBilAnalysis.h"
#include "modules/petrel/analysis/CTernBilReports.h"
#include "modules/petrel/data/CTernBilData.h"

namespace petrel {

namespace {

constexpr UINT kTextMaple = 2697;
constexpr UINT kTextMapleST = 2698;

}  // namespace

CString OutputTraits::ModelText(DeviceType type) {
    return LoadText(type == SOMNIVALE_MAPLE ? kTextMaple : kTextMapleST);
}

void OutputTraits::WriteDisplayedPart(CTernBilAnalysis& view, CPDFDocument& doc, bool flow,
                                      const CPDFOptions& options) {
    // The flow report draws the window its flow pane displays.
    if (flow) {
        if (auto* report = dynamic_cast<CTernBilFlowHRReport*>(view.GetReport(AR_FLOWHR))) report->MakePDF(doc);
    } else if (auto* report = dynamic_cast<CTernBilWaveFormsReport*>(view.GetReport(AR_WAVEFORMS))) {
        report->MakePDF(doc, options.ONLY_WF != 0);
    }
}

bool OutputTraits::CanPrintItem(CTernBilAnalysis& view, int type) {
    return type != PRINT_FLOW_HR || (view.GetData() && view.GetData()->RunFlowHRInterpreter());
}

}  // namespace petrel
