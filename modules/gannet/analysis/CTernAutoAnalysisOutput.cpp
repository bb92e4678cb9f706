// What the analysis view's report output asks of this module: the header's model text, the
// displayed waveform or flow window, and whether an item can print now.

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/analysis/CTernAutoFlowHRReport.h"
#include "modules/gannet/analysis/CTernAutoWaveFormsReport.h"
#include "modules/gannet/data/CTernAutoData.h"

namespace gannet {

namespace {

constexpr UINT kTextModel2470 = 2696;
constexpr UINT kTextModel2460 = 2695;

}  // namespace

CString OutputTraits::ModelText(DeviceType type) {
    return LoadText(type == 2460 ? kTextModel2460 : kTextModel2470);
}

void OutputTraits::WriteDisplayedPart(CTernAutoAnalysis& view, CPDFDocument& doc, bool flow,
                                      const CPDFOptions& options) {
    // The flow report draws the window its flow pane displays.
    if (flow) {
        if (auto* report = dynamic_cast<CTernAutoFlowHRReport*>(view.GetReport(AR_FLOWHR))) report->MakePDF(doc);
    } else if (auto* report = dynamic_cast<CTernAutoWaveFormsReport*>(view.GetReport(AR_WAVEFORMS))) {
        report->MakePDF(doc, options.ONLY_WF != 0);
    }
}

bool OutputTraits::CanPrintItem(CTernAutoAnalysis& view, int type) {
    return type != PRINT_FLOW_HR || (view.GetData() && view.GetData()->RunFlowHRInterpreter());
}

}  // namespace gannet
