#include "modules/petrel/analysis/CTernBilAnalysis.h"

#include "modules/kit/tern/analysis/AnalysisViewImpl.h"
#include "modules/petrel/analysis/CTernBilReports.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/CTernBilSessionDlg.h"

namespace petrel {

IMPLEMENT_DYNCREATE_NAMED(CTernBilAnalysis, "CTernBilAnalysis", CScrollView)

namespace {

template <class Report>
std::function<std::unique_ptr<CTernBilReportChildWnd>(CTernBilAnalysis*)> Make() {
    return [](CTernBilAnalysis* owner) { return std::make_unique<Report>(owner); };
}

}  // namespace

bool AnalysisTraits::IsModel(const CDeviceSCardHeader& header) {
    return header.GetDeviceType() == HW_SOMNIVALE_MAPLE || header.GetDeviceType() == HW_SOMNIVALE_MAPLEST;
}

CTernBilAnalysis::ReportRows CTernBilAnalysis::Reports() {
    using modkit::kHiddenOnNewNights;
    using modkit::kStaleOnCriteria;
    using modkit::kStaleOnNewData;
    using modkit::kStaleOnSelection;
    constexpr unsigned kShown = kStaleOnNewData | kHiddenOnNewNights | kStaleOnSelection;
    // Made in this order. The flow report is neither marked on new data nor hidden with the nights,
    // only by the selection that new data always makes.
    return {
        {AR_NONE, 0, {{PRINT_INFO, u"Info", 1}, {PRINT_NOTES, u"Notes", 1}}, 0, 0, nullptr},
        {AR_GLOBAL_INFO, kCmdGlobalInfo, {{PRINT_GLOBAL, u"Global", 0}}, kShown, 0, Make<CTernBilGlobalInfoReport>()},
        {AR_SETTINGS, kCmdSettings, {{PRINT_SETTINGS, u"Settings", 0}}, kShown, 0, Make<CTernBilSettingsReport>()},
        {AR_SYNTHESIS,
         kCmdSynthesis,
         {{PRINT_CALENDAR, u"Calendar", 0}, {PRINT_SYNTHESIS, u"Synthesis", 1}},
         kShown | kStaleOnCriteria,
         0,
         Make<CTernBilSynthesisReport>()},
        {AR_RESPIRATORY_RATE,
         kCmdRespiratoryRate,
         {{PRINT_RESPIRATORY, u"Respiratory", 0}, {PRINT_RESPIRATORY_G, u"RespiratoryG", 0}},
         kShown | kStaleOnCriteria,
         0,
         Make<CTernBilRespiratoryRateReport>()},
        {AR_WAVEFORMS,
         kCmdWaveForms,
         {{PRINT_WAVEFORMS, u"Waveforms", 0}, {PRINT_WAVEFORMS_G, u"WaveformsG", 0}},
         kShown | kStaleOnCriteria,
         2,
         Make<CTernBilWaveFormsReport>()},
        {AR_FLOWHR, kCmdFlowHR, {{PRINT_FLOW_HR, u"FlowHR", 0}}, kStaleOnSelection, 1, Make<CTernBilFlowHRReport>()},
    };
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
    if (CWnd* graph = GetTopGraph(); graph && graph->GetSafeHwnd()) graph->ShowWindow(SW_HIDE);
}

void CTernBilAnalysis::DataReplaced() {
    if (auto* flow = dynamic_cast<CTernBilFlowHRReport*>(GetReport(AR_FLOWHR))) flow->DataReplaced();
}

}  // namespace petrel

template class modkit::tern::AnalysisView<petrel::CTernBilAnalysis, petrel::AnalysisTraits>;
