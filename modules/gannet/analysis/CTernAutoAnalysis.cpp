/*
 * Fits the kit's analysis view to the auto-CPAP models: which reports it has, which dialog opens a
 * session, and what happens when the data changes. The shared behaviour comes from the template
 * instantiated at the end.
 */
#include "modules/gannet/analysis/CTernAutoAnalysis.h"

#include "common/base/HeronMessages.h"
#include "modules/gannet/analysis/CTernAutoFlowHRReport.h"
#include "modules/gannet/analysis/CTernAutoGlobalInfoReport.h"
#include "modules/gannet/analysis/CTernAutoPressureReport.h"
#include "modules/gannet/analysis/CTernAutoSettingsReport.h"
#include "modules/gannet/analysis/CTernAutoSynthesisReport.h"
#include "modules/gannet/analysis/CTernAutoWaveFormsReport.h"
#include "modules/gannet/card/CTernAutoSCard.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/CTernAutoSessionDlg.h"
#include "modules/kit/tern/analysis/AnalysisViewImpl.h"

namespace gannet {

IMPLEMENT_DYNCREATE_NAMED(CTernAutoAnalysis, "CTernAutoAnalysis", CScrollView)

CTernAutoAnalysis::ReportRows CTernAutoAnalysis::Reports() {
    return TernReports<CTernAutoGlobalInfoReport, CTernAutoSettingsReport, CTernAutoSynthesisReport,
                       CTernAutoPressureReport, CTernAutoWaveFormsReport, CTernAutoFlowHRReport>(
        AR_PRESSURE, kCmdPressure, {{PRINT_PRESSURE, u"Pressure", 0}, {PRINT_PRESSURE_G, u"PressureG", 0}});
}

CTernAutoAnalysis::CTernAutoAnalysis() {
    SetSessionDialog([](const CTernAutoSession& session, CWnd* parent) {
        // The dialog is modal, so the session reference only has to last until DoModal returns.
        CTernAutoSessionDlg dialog(session, parent);
        return dialog.DoModal();
    });
    MakeReports();
}

// A flow report that is absent fails the cast and is skipped.
void CTernAutoAnalysis::DataReplaced() {
    // The flow panes hold the samples of the data they were filled from.
    if (auto* flow = dynamic_cast<CTernAutoFlowHRReport*>(GetReport(AR_FLOWHR))) flow->DataReplaced();
}

}  // namespace gannet

// Compiles the template's members here for this view; an explicit instantiation has to stand in a
// namespace enclosing the template, hence outside gannet.
template class modkit::tern::AnalysisView<gannet::CTernAutoAnalysis, gannet::AnalysisTraits>;
