#include "modules/gannet/analysis/CTernAutoAnalysis.h"

#include "common/base/CColor.h"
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

constexpr UINT kTextAnalysisPeriod = 2476;
constexpr UINT kTextWarning = 2628;
constexpr UINT kTextNoData = 2614;

}  // namespace

CTernAutoAnalysis::CTernAutoAnalysis() : modkit::AnalysisViewShell(kDeviceTasks) {
    MapMessage(UM_OPEN_PATIENT_FILE, &CTernAutoAnalysis::OnOpenPatientFile);
    MapMessage(UM_EDIT_NOTE_PAT, &CTernAutoAnalysis::OnEditNotePat);
    MapNotify(graphs::NM_GRAPH_DAY_CLICKED, kIdComplianceGraph, &CTernAutoAnalysis::OnComplianceGraphSelChanged);
    MapCommand(kCmdGlobalInfo, &CTernAutoAnalysis::OnGlobalInfo);
    MapCommand(kCmdSettings, &CTernAutoAnalysis::OnSettingsReport);
    MapCommand(kCmdSynthesis, &CTernAutoAnalysis::OnSynthesis);
    MapCommand(kCmdPressure, &CTernAutoAnalysis::OnPressure);
    MapCommand(kCmdWaveForms, &CTernAutoAnalysis::OnWaveForms);
    MapCommand(kCmdFlowHR, &CTernAutoAnalysis::OnFlowHR);
    m_sessionDialog = [](const CTernAutoSession& session, CWnd* parent) {
        CTernAutoSessionDlg dialog(session, parent);
        return dialog.DoModal();
    };
    MapCommand(kCmdReportTemplates, &CTernAutoAnalysis::OnBnClickedButtonEdition);
    MapMessage(UM_ACTION_EDITION, &CTernAutoAnalysis::OnActionEdition);
    MapMessage(UM_ACTION_EDITION_WAVEFORM, &CTernAutoAnalysis::OnActionEditionWaveForm);
    m_pSynthesisReport = std::make_unique<CTernAutoSynthesisReport>(this);
    m_pWaveFormsReport = std::make_unique<CTernAutoWaveFormsReport>(this);
    m_pPressureReport = std::make_unique<CTernAutoPressureReport>(this);
    m_pFlowHRReport = std::make_unique<CTernAutoFlowHRReport>(this);
    m_pGlobalInfoReport = std::make_unique<CTernAutoGlobalInfoReport>(this);
    m_pSettingsReport = std::make_unique<CTernAutoSettingsReport>(this);
    ReadReportTemplates();
}

CTernAutoAnalysis::~CTernAutoAnalysis() {
    StopCardRead();
    DestroyChildReports();
}

void CTernAutoAnalysis::DestroyChildReports() {
    m_pCurrentReport = nullptr;
    for (auto* slot : {&m_pSynthesisReport, &m_pPressureReport, &m_pWaveFormsReport, &m_pSettingsReport,
                       &m_pGlobalInfoReport, &m_pFlowHRReport}) {
        if (*slot && (*slot)->GetSafeHwnd()) (*slot)->DestroyWindow();
        slot->reset();
    }
}

void CTernAutoAnalysis::InstallReport(ANALYSIS_REPORT kind, std::unique_ptr<CTernAutoReportChildWnd> report) {
    std::unique_ptr<CTernAutoReportChildWnd>* slot = nullptr;
    switch (kind) {
        case AR_GLOBAL_INFO:
            slot = &m_pGlobalInfoReport;
            break;
        case AR_SETTINGS:
            slot = &m_pSettingsReport;
            break;
        case AR_SYNTHESIS:
            slot = &m_pSynthesisReport;
            break;
        case AR_PRESSURE:
            slot = &m_pPressureReport;
            break;
        case AR_WAVEFORMS:
            slot = &m_pWaveFormsReport;
            break;
        case AR_FLOWHR:
            slot = &m_pFlowHRReport;
            break;
        default:
            return;
    }
    if (*slot && slot->get() == m_pCurrentReport) m_pCurrentReport = nullptr;
    if (*slot && (*slot)->GetSafeHwnd()) (*slot)->DestroyWindow();
    *slot = std::move(report);
}

CTernAutoReportChildWnd* CTernAutoAnalysis::GetReport(ANALYSIS_REPORT kind) const {
    switch (kind) {
        case AR_GLOBAL_INFO:
            return m_pGlobalInfoReport.get();
        case AR_SETTINGS:
            return m_pSettingsReport.get();
        case AR_SYNTHESIS:
            return m_pSynthesisReport.get();
        case AR_PRESSURE:
            return m_pPressureReport.get();
        case AR_WAVEFORMS:
            return m_pWaveFormsReport.get();
        case AR_FLOWHR:
            return m_pFlowHRReport.get();
        default:
            return nullptr;
    }
}

std::vector<modkit::ReportChildWnd*> CTernAutoAnalysis::GetScrollingReports() {
    return {m_pFlowHRReport.get(), m_pWaveFormsReport.get()};
}

CTernAutoAvSession* CTernAutoAnalysis::GetNight(int index) const {
    if (index < 0 || index >= GetNightCount()) return nullptr;
    return m_Nights[static_cast<std::size_t>(index)].get();
}

int CTernAutoAnalysis::OnCreate(LPCREATESTRUCT cs) {
    if (modkit::AnalysisViewShell::OnCreate(cs) == -1) return -1;
    const CRect graph(10, 10, m_rcMinimumSize.Width() - 20, 110);
    m_ComplianceGraph.Create(graph, this, kIdComplianceGraph);
    m_ComplianceGraph.SetTitle(LoadText(kTextAnalysisPeriod), u"Arial", 10, TXT_FONT_BOLD);
    // The bar's colour follows the night's mean pressure in cmH2O.
    m_ComplianceGraph.LoadShadingPalette(CColor(BC_CYAN, CS_RGB), CColor(BC_YELLOW, CS_RGB), CColor(BC_RED, CS_RGB), 4,
                                         21);
    m_ComplianceGraph.ShowNumberOnHAxis(1);
    m_ComplianceGraph.ShowSettingsChangedSymbol(1);
    m_ComplianceGraph.ShowWindow(SW_HIDE);
    return 0;
}

void CTernAutoAnalysis::ShowReport(const ANALYSIS_REPORT& kind, int show) {
    CTernAutoReportChildWnd* report = GetReport(kind);
    if (!report) return;
    if (show == 1) {
        if (!report->GetSafeHwnd()) {
            // A window that could not be made shows nothing; the report is driven all the same.
            report->Create(m_rcReportArea);
            report->UpdateReport();
        }
        report->SelectDates(m_arSelectedNights);
        if (report->GetSafeHwnd()) report->ShowWindow(SW_SHOW);
        m_pCurrentReport = report;
        report->MoveWithMargins(m_rcReportArea);
    } else if (show == 0) {
        if (report->GetSafeHwnd()) report->ShowWindow(SW_HIDE);
    }
}

void CTernAutoAnalysis::SwitchChildReport(const ANALYSIS_REPORT& kind, bool force) {
    if (m_ComplianceGraph.GetSafeHwnd()) m_ComplianceGraph.EnableWindow(TRUE);
    SetFocus();
    if (kind == m_nCurrentReport && !force) return;
    ShowReport(m_nCurrentReport, 0);
    m_nCurrentReport = kind;
    ShowReport(m_nCurrentReport, 1);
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
    for (CTernAutoReportChildWnd* report :
         {m_pSynthesisReport.get(), m_pPressureReport.get(), m_pWaveFormsReport.get()})
        if (report) report->SetDataChanged();
}

LRESULT CTernAutoAnalysis::OnOpenPatientFile(WPARAM, LPARAM) {
    auto empty = std::make_unique<CTernAutoData>();
    m_pData = empty.get();
    AskFrameToLoadFile(std::move(empty));
    return 0;
}

LRESULT CTernAutoAnalysis::OnEditNotePat(WPARAM, LPARAM) {
    if (m_pGlobalInfoReport) m_pGlobalInfoReport->UpdateReport();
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
    for (CTernAutoReportChildWnd* report :
         {m_pGlobalInfoReport.get(), m_pSettingsReport.get(), m_pSynthesisReport.get(), m_pPressureReport.get(),
          m_pWaveFormsReport.get()})
        if (report) report->SetDataChanged();
    // The flow panes hold the samples of the data they were filled from.
    if (auto* flow = dynamic_cast<CTernAutoFlowHRReport*>(m_pFlowHRReport.get())) flow->DataReplaced();
    ShowReport(m_nCurrentReport, 1);
    if (CWnd* frame = FrameWnd())
        frame->SendMessage(UM_SET_DEVICE_TASKS, static_cast<WPARAM>(kDeviceTasks),
                           m_pData->GetSessionCount() > 0 ? kCmdSynthesis : kCmdGlobalInfo);
}

}  // namespace gannet
