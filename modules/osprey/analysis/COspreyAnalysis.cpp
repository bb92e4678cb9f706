#include "modules/osprey/analysis/COspreyAnalysis.h"

#include "common/base/HeronMessages.h"
#include "modules/kit/analysis/CardRead.h"
#include "modules/osprey/analysis/COspreyComplianceReport.h"
#include "modules/osprey/analysis/COspreyGlobalInfoReport.h"
#include "modules/osprey/analysis/COspreyPressureReport.h"
#include "modules/osprey/analysis/COspreySettingsReport.h"
#include "modules/osprey/analysis/COspreySynthesisReport.h"
#include "modules/osprey/analysis/COspreyWaveFormsReport.h"
#include "modules/osprey/card/COspreySCard.h"
#include "modules/osprey/screens/COspreySessionDlg.h"
#include "platform/ui/CWinApp.h"
#include "plover/card/CDeviceSCardHeader.h"
#include "plover/dialogs/InfosErrorsDlg.h"

namespace osprey {

IMPLEMENT_DYNCREATE_NAMED(COspreyAnalysis, "COspreyAnalysis", CScrollView)

namespace {

using modkit::morvane::AnalysisViewConfig;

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

COspreyAnalysis::COspreyAnalysis() : MorvaneAnalysisView(kConfig) {
    MapMessage(UM_OPEN_PATIENT_FILE, &COspreyAnalysis::OnOpenPatientFile);
    MapNotify(graphs::NM_GRAPH_DAY_CLICKED, kIdComplianceGraph, &COspreyAnalysis::OnComplianceGraphSelChanged);
    InitOutputs();
    // The six reports of the module; those with a night calendar open a session's detail on a double click.
    const auto withSessionDialog = [](std::unique_ptr<COspreyReportChildWnd> report) {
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
    DestroyChildReports();
}

void COspreyAnalysis::Sort24HSessions() {
    if (!m_pData) return;
    m_nights.Sort24HSessions(m_pData);
}

void COspreyAnalysis::UpdateComplianceGraph() {
    if (!m_ComplianceGraph.GetSafeHwnd()) return;
    m_ComplianceGraph.ResetGraph();
    if (m_nights.Count() == 0 || !m_pData) {
        // Nothing to show: an empty graph and no selection, not the bars of the data shown before.
        m_SelectedNights.RemoveAll();
        UpdateSelectionParameters();
        m_ComplianceGraph.ShowWindow(SW_SHOW);
        m_ComplianceGraph.Invalidate();
        return;
    }
    m_nights.DrawBars(m_ComplianceGraph);
    for (int report = AR_GLOBAL_INFO; report <= AR_WAVEFORMS; ++report) ShowReport(report, 0);
    m_ComplianceGraph.SelectAllItems();
    std::vector<CMyOleDateTime> days;
    m_ComplianceGraph.GetSelectedItems(days);
    m_SelectedNights.RemoveAll();
    for (const CMyOleDateTime& day : days) m_SelectedNights.Add(day);
    UpdateSelectionParameters();
    if (!m_ComplianceGraph.IsWindowVisible()) m_ComplianceGraph.ShowWindow(SW_SHOW);
    m_ComplianceGraph.Invalidate();
}

void COspreyAnalysis::UpdateSelectionParameters() {
    m_nights.UpdateSelectionParameters(m_SelectedNights);
    MarkSelectionChanged({AR_COMPLIANCE, AR_GLOBAL_INFO, AR_PRESSURE, AR_SETTINGS, AR_SYNTHESIS, AR_WAVEFORMS});
}

void COspreyAnalysis::OnComplianceGraphSelChanged(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return;
    const bool single = m_SelectedNights.GetSize() == 1;
    const CMyOleDateTime remembered = single ? m_SelectedNights[0] : CMyOleDateTime();
    std::vector<CMyOleDateTime> days;
    m_ComplianceGraph.GetSelectedItems(days);
    m_SelectedNights.RemoveAll();
    for (const CMyOleDateTime& day : days) m_SelectedNights.Add(day);
    // A click on the same single night changes nothing.
    if (single && days.size() == 1 && days[0] == remembered) return;
    UpdateSelectionParameters();
    HandSelectionToShownReport();
}

void COspreyAnalysis::ShowAnalysisData(CPPCData* incoming, CQLDataPatient* patient) {
    m_pPatient = patient;
    auto* data = dynamic_cast<COspreyData*>(incoming);
    if (!data) return;
    // The object handed over now is the one the document keeps; an earlier one may be gone.
    m_pData = data;
    NewDataShown();
    Sort24HSessions();
    UpdateComplianceGraph();
    MarkSelectionChanged({AR_GLOBAL_INFO, AR_SETTINGS, AR_SYNTHESIS, AR_COMPLIANCE, AR_PRESSURE, AR_WAVEFORMS});
    ShowReport(GetCurrentReportKind(), 1);
    OnReportButton(m_pData->GetSessionCount() > 0 ? AR_SYNTHESIS : AR_GLOBAL_INFO);
    if (MyButton* synthesis = GetReportButton(AR_SYNTHESIS); synthesis && synthesis->GetSafeHwnd())
        synthesis->Invalidate();
}

void COspreyAnalysis::OnSAVOptions() {
    if (!m_pData) return;
    InfosErrorsDlg dialog(this);
    dialog.LoadData(*m_pData);
    dialog.DoModal();
}

LRESULT COspreyAnalysis::OnOpenPatientFile(WPARAM, LPARAM) {
    auto empty = std::make_unique<COspreyData>();
    m_pData = empty.get();
    AskFrameToLoadFile(std::move(empty));
    return 0;
}

std::unique_ptr<COspreySCard> COspreyAnalysis::MakeCard() const {
    return m_cardFactory ? m_cardFactory() : std::make_unique<COspreySCard>();
}

int COspreyAnalysis::DownloadSCardData(CEvent& cancel, modkit::CardErrorFlags& flags, std::unique_ptr<CPPCData>& data) {
    std::unique_ptr<COspreySCard> card = MakeCard();
    const auto isModel = [](const CDeviceSCardHeader& header) {
        return header.GetDeviceType() == HW_MORVANE_BIRCH || header.GetDeviceType() == HW_MORVANE_CEDAR;
    };
    // The card parser hands the sessions as they are shown: there is no download to sort.
    return modkit::ReadCardData<COspreyData>(*card, isModel, cancel, flags, data, modkit::CardSessions::AsParsed);
}

int COspreyAnalysis::ReadCardInWorker(CEvent& cancel, modkit::CardErrorFlags& flags, std::unique_ptr<CPPCData>& data) {
    return DownloadSCardData(cancel, flags, data);
}

bool COspreyAnalysis::EraseCard() {
    std::unique_ptr<COspreySCard> card = MakeCard();
    return modkit::EraseCardData(*card);
}

}  // namespace osprey
