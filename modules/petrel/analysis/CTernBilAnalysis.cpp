/*
 * Fits the shared analysis view to the bilevel models: it tells which card headers are theirs and
 * lists the report rows. The constructor registers the session dialog and two commands, then has
 * the reports made; two hooks later react to a card read and to replaced data.
 */
#include "modules/petrel/analysis/CTernBilAnalysis.h"

#include "modules/kit/tern/analysis/AnalysisViewImpl.h"
#include "modules/petrel/analysis/CTernBilReports.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/CTernBilSessionDlg.h"

namespace petrel {

IMPLEMENT_DYNCREATE_NAMED(CTernBilAnalysis, "CTernBilAnalysis", CScrollView)

bool AnalysisTraits::IsModel(const CDeviceSCardHeader& header) {
    return header.GetDeviceType() == HW_SOMNIVALE_MAPLE || header.GetDeviceType() == HW_SOMNIVALE_MAPLEST;
}

CTernBilAnalysis::ReportRows CTernBilAnalysis::Reports() {
    return TernReports<CTernBilGlobalInfoReport, CTernBilSettingsReport, CTernBilSynthesisReport,
                       CTernBilRespiratoryRateReport, CTernBilWaveFormsReport, CTernBilFlowHRReport>(
        AR_RESPIRATORY_RATE, kCmdRespiratoryRate,
        {{PRINT_RESPIRATORY, u"Respiratory", 0}, {PRINT_RESPIRATORY_G, u"RespiratoryG", 0}});
}

CTernBilAnalysis::CTernBilAnalysis() {
    SetSessionDialog([](const CTernBilSession& session, CWnd* parent) {
        CTernBilSessionDlg dialog(session, parent);
        return dialog.DoModal();
    });
    MapCommand(kCmdPdfOptions, &CTernBilAnalysis::OnBnClickedButtonPdfOptions);
    MapCommand(kCmdTextExport, &CTernBilAnalysis::OnBnClickedButtonASCIIExport);
    MakeReports();
}

void CTernBilAnalysis::OnCardReadStarting() {
    // The pointer alone is not enough: a graph object can exist without a window to hide.
    if (CWnd* graph = GetTopGraph(); graph && graph->GetSafeHwnd()) graph->ShowWindow(SW_HIDE);
}

void CTernBilAnalysis::DataReplaced() {
    // The cast gives null when the report does not exist, and there are then no samples to renew.
    if (auto* flow = dynamic_cast<CTernBilFlowHRReport*>(GetReport(AR_FLOWHR))) flow->DataReplaced();
}

}  // namespace petrel

// Emits the template's members for this view here; it stands outside petrel because the template
// belongs to another namespace.
template class modkit::tern::AnalysisView<petrel::CTernBilAnalysis, petrel::AnalysisTraits>;
