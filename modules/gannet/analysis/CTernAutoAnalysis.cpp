#include "modules/gannet/analysis/CTernAutoAnalysis.h"

#include "common/base/HeronMessages.h"
#include "common/dialogs/MsgDlg.h"
#include "common/records/CQLDataPatient.h"
#include "modules/gannet/analysis/CTernAutoFlowHRReport.h"
#include "modules/gannet/analysis/CTernAutoGlobalInfoReport.h"
#include "modules/gannet/analysis/CTernAutoPressureReport.h"
#include "modules/gannet/analysis/CTernAutoSettingsReport.h"
#include "modules/gannet/analysis/CTernAutoSynthesisReport.h"
#include "modules/gannet/analysis/CTernAutoWaveFormsReport.h"
#include "modules/gannet/card/CTernAutoSCard.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/CTernAutoSessionDlg.h"
#include "plover/dialogs/CTernInfosErrorsDlg.h"

namespace gannet {

IMPLEMENT_DYNCREATE_NAMED(CTernAutoAnalysis, "CTernAutoAnalysis", CScrollView)

namespace {

constexpr UINT kTextNoData = 2614;
constexpr UINT kTextDefaultTemplate = 2639;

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

CTernAutoAnalysis::CTernAutoAnalysis()
    : modkit::AnalysisViewShell(kDeviceTasks),
      m_nights(m_ComplianceGraph,
               {[this] {
                    for (CTernAutoReportChildWnd* report : m_reports.With(modkit::kHiddenOnNewNights))
                        if (report->GetSafeHwnd()) report->ShowWindow(SW_HIDE);
                },
                [this] { m_reports.MarkStale(modkit::kStaleOnSelection); }}),
      m_output(u"Auto_", kTextDefaultTemplate, u"KRM"),
      m_reports(Reports(), this) {
    MapMessage(UM_OPEN_PATIENT_FILE, &CTernAutoAnalysis::OnOpenPatientFile);
    MapMessage(UM_EDIT_NOTE_PAT, &CTernAutoAnalysis::OnEditNotePat);
    MapNotify(graphs::NM_GRAPH_DAY_CLICKED, kIdComplianceGraph, &CTernAutoAnalysis::OnComplianceGraphSelChanged);
    for (const auto& row : m_reports.Rows()) {
        if (row.command == 0) continue;
        const auto kind = static_cast<ANALYSIS_REPORT>(row.kind);
        AddCommand(row.command, row.command, 0, [this, kind](UINT) { OnReportButton(kind); });
    }
    m_sessionDialog = [](const CTernAutoSession& session, CWnd* parent) {
        CTernAutoSessionDlg dialog(session, parent);
        return dialog.DoModal();
    };
    MapCommand(kCmdReportTemplates, &CTernAutoAnalysis::OnBnClickedButtonEdition);
    MapMessage(UM_ACTION_EDITION, &CTernAutoAnalysis::OnActionEdition);
    MapMessage(UM_ACTION_EDITION_WAVEFORM, &CTernAutoAnalysis::OnActionEditionWaveForm);
    m_output.ReadTemplates(m_reports.TemplateKeys());
}

CTernAutoAnalysis::~CTernAutoAnalysis() {
    StopCardRead();
    m_reports.DestroyAll();
}

std::vector<modkit::ReportChildWnd*> CTernAutoAnalysis::GetScrollingReports() {
    const std::vector<CTernAutoReportChildWnd*> reports = m_reports.TakingKeys();
    return {reports.begin(), reports.end()};
}

int CTernAutoAnalysis::OnCreate(LPCREATESTRUCT cs) {
    if (modkit::AnalysisViewShell::OnCreate(cs) == -1) return -1;
    m_nights.CreateComplianceGraph(this, m_rcMinimumSize.Width(), kIdComplianceGraph);
    return 0;
}

void CTernAutoAnalysis::ShowReport(const ANALYSIS_REPORT& kind, int show) {
    m_reports.Show(kind, show, m_rcReportArea, m_nights.Selected());
}

void CTernAutoAnalysis::SwitchChildReport(const ANALYSIS_REPORT& kind, bool force) {
    if (m_ComplianceGraph.GetSafeHwnd()) m_ComplianceGraph.EnableWindow(TRUE);
    SetFocus();
    m_reports.Switch(kind, force, m_rcReportArea, m_nights.Selected());
}

void CTernAutoAnalysis::OnReportButton(ANALYSIS_REPORT kind) {
    if (kind == AR_FLOWHR)
        OnFlowHR();
    else
        SwitchChildReport(kind, false);
}

void CTernAutoAnalysis::OnFlowHR() {
    if (m_pData && m_pData->RunFlowHRInterpreter()) {
        SwitchChildReport(AR_FLOWHR, false);
        return;
    }
    MsgDlg box(this);
    box.DoModal(kTextWarning, LoadText(kTextNoData), CString(), CString(), 0);
}

void CTernAutoAnalysis::OnSAVOptions() {
    if (!m_pData) return;
    CTernInfosErrorsDlg dialog(*m_pData, this);
    dialog.DoModal();
}

void CTernAutoAnalysis::OnReportRClick(NMHDR*, LRESULT* result) {
    const LRESULT answer = FrameWnd() ? FrameWnd()->SendMessage(UM_COMPLIANCE_CRITERIA, 1, 0) : 0;
    if (result) *result = answer;
    if (answer != 1) return;
    m_reports.MarkStale(modkit::kStaleOnCriteria);
}

LRESULT CTernAutoAnalysis::OnOpenPatientFile(WPARAM, LPARAM) {
    auto empty = std::make_unique<CTernAutoData>();
    m_pData = empty.get();
    AskFrameToLoadFile(std::move(empty));
    return 0;
}

LRESULT CTernAutoAnalysis::OnEditNotePat(WPARAM, LPARAM) {
    if (CTernAutoReportChildWnd* report = GetReport(AR_GLOBAL_INFO)) report->UpdateReport();
    return 0;
}

void CTernAutoAnalysis::ShowAnalysisData(CPPCData* incoming, CQLDataPatient* patient) {
    m_pPatient = patient;
    auto* data = dynamic_cast<CTernAutoData*>(incoming);
    if (!data) return;
    // The object handed over now is the one the document keeps; an earlier one may be gone.
    m_pData = data;
    m_pData->DisplaySessionOverlapProblem();
    Sort24HSessions();
    UpdateComplianceGraph();
    m_reports.MarkStale(modkit::kStaleOnNewData);
    // The flow panes hold the samples of the data they were filled from.
    if (auto* flow = dynamic_cast<CTernAutoFlowHRReport*>(GetReport(AR_FLOWHR))) flow->DataReplaced();
    ShowReport(GetCurrentReportKind(), 1);
    if (CWnd* frame = FrameWnd())
        frame->SendMessage(UM_SET_DEVICE_TASKS, static_cast<WPARAM>(kDeviceTasks),
                           m_pData->GetSessionCount() > 0 ? kCmdSynthesis : kCmdGlobalInfo);
}

}  // namespace gannet
