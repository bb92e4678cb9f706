/*
 * Configures the Morvane analysis view with a table of six reports and the print caddy's outputs,
 * then builds one window per report and hands it over to the base by its AR_ value. Drawing,
 * switching and night handling stay in the base. Teardown runs in a fixed order: the card thread
 * is stopped first, then the report windows go.
 */
#include "modules/osprey/analysis/COspreyAnalysis.h"

#include "modules/osprey/analysis/COspreyComplianceReport.h"
#include "modules/osprey/analysis/COspreyGlobalInfoReport.h"
#include "modules/osprey/analysis/COspreyPressureReport.h"
#include "modules/osprey/analysis/COspreySettingsReport.h"
#include "modules/osprey/analysis/COspreySynthesisReport.h"
#include "modules/osprey/analysis/COspreyWaveFormsReport.h"
#include "modules/osprey/screens/COspreySessionDlg.h"
#include "platform/ui/CWinApp.h"

namespace osprey {

IMPLEMENT_DYNCREATE_NAMED(COspreyAnalysis, "COspreyAnalysis", CScrollView)

namespace {

using modkit::morvane::AnalysisViewConfig;

// Each row ties a report to the command that switches to it. The last number matches the control
// id its window declares, 966 for compliance and 967 for pressure, so the two change together.
const AnalysisViewConfig kConfig{
    {{
        {AR_GLOBAL_INFO, COspreyAnalysis::kCmdGlobalInfo, u"GlobalInfoReport", 6187, 6188, 2609, 986},
        {AR_SETTINGS, COspreyAnalysis::kCmdSettings, u"SettingsList", 6185, 6186, 2678, 970},
        {AR_SYNTHESIS, COspreyAnalysis::kCmdSynthesis, u"SynthesisReport", 6139, 6140, 2640, 965},
        {AR_COMPLIANCE, COspreyAnalysis::kCmdCompliance, u"ComplianceReport", 6141, 6142, 2264, 966},
        {AR_PRESSURE, COspreyAnalysis::kCmdPressure, u"PressureReport", 6143, 6144, 2268, 967},
        {AR_WAVEFORMS, COspreyAnalysis::kCmdWaveForms, u"WaveForms", 6145, 6146, 2034, 968},
    }},
    3,
    20,
};

}  // namespace

COspreyAnalysis::COspreyAnalysis() : MorvaneAnalysis(kConfig, Outputs()) {
    // The six reports of the module; those with a night calendar open a session's detail on a double click.
    const auto withSessionDialog = [](std::unique_ptr<COspreyReportChildWnd> report) {
        // Set while the lambda still owns the window; InstallReport takes the pointer afterwards.
        report->SetSessionDialog(
            [](const COspreySession& session, CWnd* parent) { COspreySessionDlg::ShowModal(session, parent); });
        return report;
    };
    InstallReport(AR_SYNTHESIS, withSessionDialog(std::make_unique<COspreySynthesisReport>(this)));
    InstallReport(AR_COMPLIANCE, withSessionDialog(std::make_unique<COspreyComplianceReport>(this)));
    InstallReport(AR_SETTINGS, withSessionDialog(std::make_unique<COspreySettingsReport>(this)));
    InstallReport(AR_PRESSURE, std::make_unique<COspreyPressureReport>(this));
    InstallReport(AR_GLOBAL_INFO, withSessionDialog(std::make_unique<COspreyGlobalInfoReport>(this)));
    InstallReport(AR_WAVEFORMS, std::make_unique<COspreyWaveFormsReport>(this));
}

COspreyAnalysis::~COspreyAnalysis() {
    // First, while the card work the thread runs is still there.
    StopCardRead();
    // The reports were given this view as their owner, so they are destroyed while it is still a
    // complete COspreyAnalysis.
    DestroyChildReports();
}

}  // namespace osprey
