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

namespace {

template <class Report>
std::function<std::unique_ptr<CTernAutoReportChildWnd>(CTernAutoAnalysis*)> Make() {
    return [](CTernAutoAnalysis* owner) { return std::make_unique<Report>(owner); };
}

}  // namespace

CTernAutoAnalysis::ReportRows CTernAutoAnalysis::Reports() {
    using modkit::kHiddenOnNewNights;
    using modkit::kStaleOnCriteria;
    using modkit::kStaleOnNewData;
    using modkit::kStaleOnSelection;
    constexpr unsigned kShown = kStaleOnNewData | kHiddenOnNewNights | kStaleOnSelection;
    // The flow report is not marked on new data nor hidden with the nights: it takes new data
    // through DataReplaced and is marked by the selection that new data always makes.
    return {
        {AR_NONE, 0, {{PRINT_INFO, u"Info", 1}, {PRINT_NOTES, u"Notes", 1}}, 0, 0, nullptr},
        {AR_GLOBAL_INFO, kCmdGlobalInfo, {{PRINT_GLOBAL, u"Global", 0}}, kShown, 0, Make<CTernAutoGlobalInfoReport>()},
        {AR_SETTINGS, kCmdSettings, {{PRINT_SETTINGS, u"Settings", 0}}, kShown, 0, Make<CTernAutoSettingsReport>()},
        {AR_SYNTHESIS,
         kCmdSynthesis,
         {{PRINT_CALENDAR, u"Calendar", 0}, {PRINT_SYNTHESIS, u"Synthesis", 1}},
         kShown | kStaleOnCriteria,
         0,
         Make<CTernAutoSynthesisReport>()},
        {AR_PRESSURE,
         kCmdPressure,
         {{PRINT_PRESSURE, u"Pressure", 0}, {PRINT_PRESSURE_G, u"PressureG", 0}},
         kShown | kStaleOnCriteria,
         0,
         Make<CTernAutoPressureReport>()},
        {AR_WAVEFORMS,
         kCmdWaveForms,
         {{PRINT_WAVEFORMS, u"Waveforms", 0}, {PRINT_WAVEFORMS_G, u"WaveformsG", 0}},
         kShown | kStaleOnCriteria,
         2,
         Make<CTernAutoWaveFormsReport>()},
        {AR_FLOWHR, kCmdFlowHR, {{PRINT_FLOW_HR, u"FlowHR", 0}}, kStaleOnSelection, 1, Make<CTernAutoFlowHRReport>()},
    };
}

CTernAutoAnalysis::CTernAutoAnalysis() {
    SetSessionDialog([](const CTernAutoSession& session, CWnd* parent) {
        CTernAutoSessionDlg dialog(session, parent);
        return dialog.DoModal();
    });
    MakeReports();
}

void CTernAutoAnalysis::DataReplaced() {
    // The flow panes hold the samples of the data they were filled from.
    if (auto* flow = dynamic_cast<CTernAutoFlowHRReport*>(GetReport(AR_FLOWHR))) flow->DataReplaced();
}

}  // namespace gannet

template class modkit::tern::AnalysisView<gannet::CTernAutoAnalysis, gannet::AnalysisTraits>;
