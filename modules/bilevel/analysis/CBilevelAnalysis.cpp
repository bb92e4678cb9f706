#include "modules/bilevel/analysis/CBilevelAnalysis.h"

#include <vector>

#include "modules/bilevel/analysis/CBilevelComplianceReport.h"
#include "modules/bilevel/analysis/CBilevelGlobalInfoReport.h"
#include "modules/bilevel/analysis/CBilevelRespiratoryRateReport.h"
#include "modules/bilevel/analysis/CBilevelSettingsReport.h"
#include "modules/bilevel/analysis/CBilevelSynthesisReport.h"
#include "modules/bilevel/analysis/CBilevelWaveFormsReport.h"
#include "modules/bilevel/screens/CBilevelSessionDlg.h"
#include "modules/kit/analysis/ReportOutput.h"

namespace bilevel {

IMPLEMENT_DYNCREATE_NAMED(CBilevelAnalysis, "CBilevelAnalysis", CScrollView)

namespace {

using modkit::morvane::AnalysisViewConfig;

// One row per slot of the view; the respiratory-rate report takes the fifth.
const AnalysisViewConfig kConfig{
    {{
        {AR_GLOBAL_INFO, CBilevelAnalysis::kCmdGlobalInfo, u"GlobalInfoReport", 6187, 6188, 2609,
         CBilevelReportChildWnd::kIdGlobalInfo},
        {AR_SETTINGS, CBilevelAnalysis::kCmdSettings, u"SettingsList", 6185, 6186, 2678,
         CBilevelReportChildWnd::kIdSettings},
        {AR_SYNTHESIS, CBilevelAnalysis::kCmdSynthesis, u"SynthesisReport", 6139, 6140, 2640,
         CBilevelReportChildWnd::kIdSynthesis},
        {AR_COMPLIANCE, CBilevelAnalysis::kCmdCompliance, u"ComplianceReport", 6141, 6142, 2264,
         CBilevelReportChildWnd::kIdCompliance},
        {AR_RESPIRATORY_RATE, CBilevelAnalysis::kCmdRespiratoryRate, u"RespiratoryRateReport", 6198, 6197, 2812,
         CBilevelReportChildWnd::kIdRespiratoryRate},
        {AR_WAVEFORMS, CBilevelAnalysis::kCmdWaveForms, u"WaveForms", 6145, 6146, 2034,
         CBilevelReportChildWnd::kIdWaveForms},
    }},
    CBilevelAnalysis::kLowestRate,
    CBilevelAnalysis::kHighestRate,
};

}  // namespace

CBilevelAnalysis::CBilevelAnalysis() : MorvaneAnalysis(kConfig, Outputs()) {
    // The reports come into their slots with InstallReport as they are built; until then the
    // button of a report the view does not have changes nothing.
    // Those with a night calendar open a session's detail on a double click.
    const auto withSessionDialog = [](std::unique_ptr<CBilevelReportChildWnd> report) {
        report->SetSessionDialog(
            [](const CBilevelSession& session, CWnd* parent) { CBilevelSessionDlg::ShowModal(session, parent); });
        return report;
    };
    InstallReport(AR_SYNTHESIS, withSessionDialog(std::make_unique<CBilevelSynthesisReport>(this)));
    InstallReport(AR_COMPLIANCE, withSessionDialog(std::make_unique<CBilevelComplianceReport>(this)));
    InstallReport(AR_WAVEFORMS, std::make_unique<CBilevelWaveFormsReport>(this));
    InstallReport(AR_SETTINGS, withSessionDialog(std::make_unique<CBilevelSettingsReport>(this)));
    InstallReport(AR_RESPIRATORY_RATE, std::make_unique<CBilevelRespiratoryRateReport>(this));
    InstallReport(AR_GLOBAL_INFO, withSessionDialog(std::make_unique<CBilevelGlobalInfoReport>(this)));
}

// The card read is stopped and the reports go in the base, whose work the card thread runs.
CBilevelAnalysis::~CBilevelAnalysis() = default;

}  // namespace bilevel
