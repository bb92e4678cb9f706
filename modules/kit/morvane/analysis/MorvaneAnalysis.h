#pragma once
// A Morvane module's analysis view on the platform's view layer, the same for every such module
// over its own records: the patient's data taken from the frame (a file's or a card's), its
// sessions grouped into nights, the compliance graph filled with the daily bars and every day
// selected, the selection's figures, the graph's selection handed to the report shown, the
// service options on the data's stacks, and the memory card read and erased with the module's
// card class. The module gives its button table and palette (AnalysisViewConfig) and its traits:
//
//   what MorvaneNights reads (Data, Session, Average, the bars' values, rules and captions), and
//   using Card;                                          the card class (ReadHeader, DownloadData)
//   static bool IsModel(const CDeviceSCardHeader&);      a card of the module's models
//   static constexpr ForeignCard kForeignCard;           what another card is told as
//   static constexpr CardSessions kCardSessions;         whether the card's sessions are sorted
//   static constexpr std::array<int, 6> kDataChangedOrder;       reports marked on new data
//   static constexpr std::array<int, 6> kSelectionChangedOrder;  reports marked on a new selection
//
// and its print caddy's items with their keys and reports (CaddyOutputConfig): the view's
// documents, print and text export are the caddy road's, under the view's command names.

#include <functional>
#include <memory>
#include <vector>

#include "common/base/HeronMessages.h"
#include "modules/kit/analysis/CardRead.h"
#include "modules/kit/morvane/analysis/CaddyOutput.h"
#include "modules/kit/morvane/analysis/MorvaneAnalysisView.h"
#include "modules/kit/morvane/analysis/MorvaneNights.h"
#include "plover/card/CDeviceSCardHeader.h"
#include "plover/dialogs/InfosErrorsDlg.h"
#include "plover/model/CPPCData.h"

class CQLDataPatient;

namespace modkit::morvane {

template <class Traits>
class MorvaneAnalysis : public MorvaneAnalysisView {
public:
    using Data = typename Traits::Data;
    using Session = typename Traits::Session;
    using Average = typename Traits::Average;
    using Card = typename Traits::Card;
    using Nights = MorvaneNights<Traits>;

    // The output buttons.
    static constexpr UINT kCmdPdf = 953;
    static constexpr UINT kCmdPrint = 954;
    static constexpr UINT kCmdPrintCaddy = 955;
    static constexpr UINT kCmdAsciiExport = 957;
    static constexpr UINT kCmdPdfOptions = 973;

    MorvaneAnalysis(const AnalysisViewConfig& config, const CaddyOutputConfig& outputs)
        : MorvaneAnalysisView(config),
          m_output(
              *this, outputs, [this] { return m_pPatient; }, [this]() -> CPPCData* { return m_pData; }) {
        this->MapMessage(UM_OPEN_PATIENT_FILE, &MorvaneAnalysis::OnOpenPatientFile);
        this->MapNotify(graphs::NM_GRAPH_DAY_CLICKED, kIdComplianceGraph,
                        &MorvaneAnalysis::OnComplianceGraphSelChanged);
        this->MapCommand(kCmdPdf, &MorvaneAnalysis::OnBnClickedButtonPDF);
        this->MapCommand(kCmdPrint, &MorvaneAnalysis::OnBnClickedButtonPrint);
        this->MapCommand(kCmdPrintCaddy, &MorvaneAnalysis::OnBnClickedButtonPrintCaddy);
        this->MapCommand(kCmdPdfOptions, &MorvaneAnalysis::OnBnClickedButtonPdfOptions);
        this->MapCommand(kCmdAsciiExport, &MorvaneAnalysis::OnBnClickedButtonASCIIExport);
        this->MapMessage(UM_EXPORT_WAVEFORMS_PDF, &MorvaneAnalysis::OnExportWaveFormsPDF);
        this->MapMessage(UM_PRINT_WAVEFORMS, &MorvaneAnalysis::OnPrintWaveForms);
        m_output.ReadItems();
    }
    ~MorvaneAnalysis() override {
        // First, while the card work the thread runs is still there.
        StopCardRead();
        DestroyChildReports();
    }

    // --- nights and the selection ---
    void Sort24HSessions() {
        if (!m_pData) return;
        m_nights.Sort24HSessions(m_pData);
    }

    // The daily bars of the nights, every day selected and the selection's figures; the reports
    // hidden until the view shows one.
    void UpdateComplianceGraph() {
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
        HideAllReports();
        m_ComplianceGraph.SelectAllItems();
        std::vector<CMyOleDateTime> days;
        m_ComplianceGraph.GetSelectedItems(days);
        m_SelectedNights.RemoveAll();
        for (const CMyOleDateTime& day : days) m_SelectedNights.Add(day);
        UpdateSelectionParameters();
        if (!m_ComplianceGraph.IsWindowVisible()) m_ComplianceGraph.ShowWindow(SW_SHOW);
        m_ComplianceGraph.Invalidate();
    }

    void UpdateSelectionParameters() override {
        m_nights.UpdateSelectionParameters(m_SelectedNights);
        MarkSelectionChanged(Traits::kSelectionChangedOrder);
    }

    // Notification 100 of the compliance graph.
    void OnComplianceGraphSelChanged(NMHDR* notification, LRESULT* result) {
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

    // --- what the reports read ---
    CQLDataPatient* GetPatient() const { return m_pPatient; }
    Data* GetData() const { return m_pData; }
    int GetNightCount() const { return m_nights.Count(); }
    Average* GetNight(int index) const { return m_nights.Night(index); }
    const Average& GetSelectionAverage() const { return m_nights.SelectionAverage(); }
    int GetCompliantNights() const { return m_nights.CompliantNights(); }
    int GetSelectedNightsCount() const { return m_nights.SelectedNightCount(); }
    bool IsSelectionNotEmpty() const { return m_nights.SelectionNotEmpty(); }
    auto* GetLastSettings() const { return m_nights.LastSettings(); }
    // The daily bars the compliance graph shows.
    DailyBarSet GetDailyBars() const { return m_nights.Bars(); }

    // --- the documents ---
    // The caddy's items, in the user's order for the view's life.
    CArray<STRUCT_PRINT_ITEM>& GetPrintItems() { return m_output.Items(); }
    // 1 when the document was written (protect 1: saved, with the PDF options' protection; 0:
    // printed); the report shown is the one of before, whatever happened.
    int MakePDF(const CString& path, int protect, bool waveFormsOnly) {
        return m_output.MakePDF(path, protect, waveFormsOnly);
    }
    void OnBnClickedButtonPDF() { m_output.OnBnClickedButtonPDF(); }
    void OnBnClickedButtonPrint() { m_output.OnBnClickedButtonPrint(); }
    void OnBnClickedButtonPrintCaddy() { m_output.OnBnClickedButtonPrintCaddy(); }
    void OnBnClickedButtonASCIIExport() { m_output.OnBnClickedButtonASCIIExport(); }
    // UM_EXPORT_WAVEFORMS_PDF (the period text given away in wParam) and UM_PRINT_WAVEFORMS; 0.
    LRESULT OnExportWaveFormsPDF(WPARAM wParam, LPARAM) { return m_output.OnExportWaveFormsPDF(wParam); }
    LRESULT OnPrintWaveForms(WPARAM, LPARAM) { return m_output.OnPrintWaveForms(); }
    void ExportPDFPatientInfos(CPDFDocument& doc, double& y) { m_output.ExportPDFPatientInfos(doc, y); }
    void ExportPDFNotes(CPDFDocument& doc, double& y) { m_output.ExportPDFNotes(doc, y); }

    // --- the memory card ---
    // The work of the card thread: the card read into a new data object, handed back in `data`
    // on success; 0, or the card layer's code, flags set. It touches nothing of the view but the
    // card factory.
    int DownloadSCardData(CEvent& cancel, CardErrorFlags& flags, std::unique_ptr<CPPCData>& data) {
        std::unique_ptr<Card> card = MakeCard();
        return ReadCardData<Data>(*card, &Traits::IsModel, cancel, flags, data, Traits::kCardSessions,
                                  Traits::kForeignCard);
    }
    // Where the view's cards come from (tests give a card of their own).
    void SetCardFactory(std::function<std::unique_ptr<Card>()> factory) { m_cardFactory = std::move(factory); }

protected:
    // The data the frame hands: grouped, drawn, every report marked, and the synthesis shown (the
    // global information when there is no session).
    void ShowAnalysisData(CPPCData* incoming, CQLDataPatient* patient) override {
        m_pPatient = patient;
        auto* data = dynamic_cast<Data*>(incoming);
        if (!data) return;
        // The object handed over now is the one the document keeps; an earlier one may be gone.
        m_pData = data;
        NewDataShown();
        Sort24HSessions();
        UpdateComplianceGraph();
        MarkSelectionChanged(Traits::kDataChangedOrder);
        ShowReport(GetCurrentReportKind(), 1);
        OnReportButton(m_pData->GetSessionCount() > 0 ? kReportSynthesis : kReportGlobalInfo);
        if (MyButton* synthesis = GetReportButton(kReportSynthesis); synthesis && synthesis->GetSafeHwnd())
            synthesis->Invalidate();
    }
    // Command 1116: the data's information and error stacks; nothing without data.
    void OnSAVOptions() override {
        if (!m_pData) return;
        InfosErrorsDlg dialog(this);
        dialog.LoadData(*m_pData);
        dialog.DoModal();
    }
    int ReadCardInWorker(CEvent& cancel, CardErrorFlags& flags, std::unique_ptr<CPPCData>& data) override {
        return DownloadSCardData(cancel, flags, data);
    }
    bool EraseCard() override {
        std::unique_ptr<Card> card = MakeCard();
        return EraseCardData(*card);
    }
    bool HasAnalysisData() const override { return m_pData != nullptr; }

    // UM_OPEN_PATIENT_FILE: a new empty data object for the frame to fill from the patient's file.
    LRESULT OnOpenPatientFile(WPARAM, LPARAM) {
        auto empty = std::make_unique<Data>();
        m_pData = empty.get();
        AskFrameToLoadFile(std::move(empty));
        return 0;
    }

    CQLDataPatient* m_pPatient = nullptr;
    // The document's (or, until the frame hands it back, the shell's): never deleted here.
    Data* m_pData = nullptr;
    Nights m_nights;

private:
    std::unique_ptr<Card> MakeCard() const { return m_cardFactory ? m_cardFactory() : std::make_unique<Card>(); }

    std::function<std::unique_ptr<Card>()> m_cardFactory;
    CaddyOutput m_output;
};

}  // namespace modkit::morvane
