#pragma once
// The analysis view of a Tern module: the single view the program shows for a patient's data of
// the module's models, from a stored data file or a memory card. It groups the sessions into
// nights, draws one bar per night on its compliance graph, computes what the nights selected
// there (or on a report's night calendar) come to, and shows one of its report windows below the
// graph, switched by the task bar's analysis buttons; it reads the module's memory cards. The
// program creates the module's view through its run-time class and speaks to it only by window
// messages.
//
// `View` is the module's view (derived from this), `Traits` the module's records and rules:
//   using Data, Session, Average;           the data object, its session, its averaged night
//   using Card;                             the module's memory card
//   using Report;                           the module's report-window base (on ReportChildWndFor<View>)
//   using ReportKind;                       the module's ANALYSIS_REPORT
//   BarValue, kPaletteLow, kPaletteHigh, HourValues: the bars' values (see AnalysisNights)
//   static bool IsModel(const CDeviceSCardHeader&);   a card of the module's models
//   static constexpr int kDeviceTasks;               the task bar's code for the analysis buttons
//   static constexpr WPARAM kCriteriaQuestion;       how the criteria dialog is asked for on a right click
//   using OutputTraits;                     what the report output asks of the module (TemplateOutput)
//   static constexpr const char16_t* kTemplatePrefix;  the sections of its report templates
//   static constexpr UINT kDefaultTemplateName;         the default template's name text
//   static constexpr const char16_t* kPrintFilePrefix;  the temporary files of a print
// and `View` gives `static ReportRows Reports()`, its report table. The member definitions are in
// AnalysisViewImpl.h, instantiated once by each module.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/graphs/CCalendarGraph.h"
#include "modules/kit/analysis/AnalysisViewShell.h"
#include "modules/kit/analysis/ReportTable.h"
#include "modules/kit/tern/analysis/AnalysisNights.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "modules/kit/tern/analysis/TemplateOutput.h"
#include "platform/core/Collections.h"

class CNightCalendar;
class CPDFDocument;
class CQLDataPatient;
class DlgEditionReport;

namespace modkit::tern {

template <class View, class Traits>
class AnalysisView : public AnalysisViewShell {
public:
    using Data = typename Traits::Data;
    using Session = typename Traits::Session;
    using Average = typename Traits::Average;
    using Card = typename Traits::Card;
    using Report = typename Traits::Report;
    using ReportKind = typename Traits::ReportKind;
    using Nights = AnalysisNights<Traits>;
    using ReportSet = modkit::ReportSet<View, Report>;
    using ReportRows = std::vector<modkit::ReportRow<View, Report>>;
    using Output = TemplateOutput<View, typename Traits::OutputTraits>;
    using SelectionSource = typename Output::SelectionSource;

    // Task-bar buttons both modules have, forwarded by the frame.
    static constexpr UINT kCmdGlobalInfo = 985;
    static constexpr UINT kCmdSynthesis = 961;
    static constexpr UINT kCmdFlowHR = 13433;
    static constexpr UINT kCmdSettings = 983;
    static constexpr UINT kCmdWaveForms = 964;
    static constexpr UINT kCmdReportTemplates = 971;
    static constexpr UINT kCmdPdfOptions = 973;
    static constexpr UINT kCmdTextExport = 957;
    static constexpr UINT kIdComplianceGraph = 950;
    static constexpr int kDeviceTasks = Traits::kDeviceTasks;
    // The report kinds both modules number alike.
    static constexpr int kGlobalInfoReport = 1;
    static constexpr int kSettingsReport = 2;
    static constexpr int kSynthesisReport = 3;
    static constexpr int kWaveFormsReport = 6;
    static constexpr int kFlowHRReport = 8;
    // The session dialog's answers: the previous session, the next one.
    static constexpr INT_PTR kPreviousSession = 10041;
    static constexpr INT_PTR kNextSession = 10042;

    AnalysisView();
    ~AnalysisView() override;

    // A report row's maker: a `Kind` of report window for the module's view.
    template <class Kind>
    static std::function<std::unique_ptr<Report>(View*)> MakeReport() {
        return [](View* owner) { return std::make_unique<Kind>(owner); };
    }
    // The report table of a Tern view, made in this order: the view's own items (the patient
    // page and the notes), the global information, the settings, the synthesis with its
    // calendar, the module's trend report (`trend`: its kind, button and print items), the
    // waveforms and the flow. The flow report is not marked on new data nor hidden with the
    // nights: it takes new data through DataReplaced and is marked by the selection that new
    // data always makes.
    template <class GlobalInfo, class Settings, class Synthesis, class Trend, class WaveForms, class FlowHR>
    static ReportRows TernReports(int trendKind, UINT trendCommand, std::vector<PrintItemKey> trendItems) {
        constexpr unsigned kShown = kStaleOnNewData | kHiddenOnNewNights | kStaleOnSelection;
        return {
            {0, 0, {{PRINT_INFO, u"Info", 1}, {PRINT_NOTES, u"Notes", 1}}, 0, 0, nullptr},
            {kGlobalInfoReport, kCmdGlobalInfo, {{PRINT_GLOBAL, u"Global", 0}}, kShown, 0, MakeReport<GlobalInfo>()},
            {kSettingsReport, kCmdSettings, {{PRINT_SETTINGS, u"Settings", 0}}, kShown, 0, MakeReport<Settings>()},
            {kSynthesisReport,
             kCmdSynthesis,
             {{PRINT_CALENDAR, u"Calendar", 0}, {PRINT_SYNTHESIS, u"Synthesis", 1}},
             kShown | kStaleOnCriteria,
             0,
             MakeReport<Synthesis>()},
            {trendKind, trendCommand, std::move(trendItems), kShown | kStaleOnCriteria, 0, MakeReport<Trend>()},
            {kWaveFormsReport,
             kCmdWaveForms,
             {{PRINT_WAVEFORMS, u"Waveforms", 0}, {PRINT_WAVEFORMS_G, u"WaveformsG", 0}},
             kShown | kStaleOnCriteria,
             2,
             MakeReport<WaveForms>()},
            {kFlowHRReport, kCmdFlowHR, {{PRINT_FLOW_HR, u"FlowHR", 0}}, kStaleOnSelection, 1, MakeReport<FlowHR>()},
        };
    }

    // --- reports ---
    void ShowReport(const ReportKind& kind, int show);
    void SwitchChildReport(const ReportKind& kind, bool force);
    // The report window of a kind, none for a kind without one.
    Report* GetReport(ReportKind kind) const { return m_reports ? m_reports->Get(kind) : nullptr; }
    Report* GetCurrentReport() const { return m_reports ? m_reports->Current() : nullptr; }
    ReportKind GetCurrentReportKind() const {
        return static_cast<ReportKind>(m_reports ? m_reports->CurrentKind() : 0);
    }
    // Puts a report window into its slot (the view owns it from then on).
    void InstallReport(ReportKind kind, std::unique_ptr<Report> report) {
        if (m_reports) m_reports->Install(kind, std::move(report));
    }
    const ReportSet& GetReports() const { return *m_reports; }
    // Every report window destroyed and deleted; the module's view calls it first in its
    // destructor, while what the reports speak to on their way out is still there.
    void DestroyChildReports() {
        if (m_reports) m_reports->DestroyAll();
    }
    // A right click in a report: the compliance criteria asked for; when they changed, the
    // reports that show them are stale.
    void OnReportRClick(NMHDR* notification, LRESULT* result);

    // --- report templates and output ---
    void InitDefaultModel(CString& name) { m_output.InitDefaultModel(name); }
    void OnBnClickedButtonEdition() { m_output.EditTemplates(Self()); }
    LRESULT OnActionEdition(WPARAM action, LPARAM) {
        m_output.Action(Self(), action);
        return 0;
    }
    LRESULT OnActionEditionWaveForm(WPARAM flow, LPARAM) {
        m_output.ActionWaveForm(Self(), flow == 1);
        return 0;
    }
    void GeneratePDFReport(bool print, int openChoice, const CString& selectionName, bool flow) {
        m_output.GeneratePDFReport(Self(), print, openChoice, selectionName, flow);
    }
    int MakePDF(const CString& path, bool protect, bool selectionOnly, bool flow) {
        return m_output.MakePDF(Self(), path, protect, selectionOnly, flow);
    }
    void ExportPDFPatientInfos(CPDFDocument& doc, double& y) { Output::ExportPatientInfos(Self(), doc, y); }
    void ExportPDFNotes(CPDFDocument& doc, double& y) { Output::ExportNotes(Self(), doc, y); }
    void OnBnClickedButtonPdfOptions() { m_output.EditPdfOptions(Self()); }
    void OnBnClickedButtonASCIIExport() { Output::ExportText(Self()); }
    const ReportModelMap& GetReportTemplates() const { return m_output.Templates(); }
    const CString& GetCurrentTemplate() const { return m_output.CurrentTemplate(); }
    DlgEditionReport* GetReportChoiceDialog() const { return m_output.ChoiceDialog(); }
    // What the waveform (flow false) or flow report tells the output; cleared as it goes.
    void SetSelectionNameSource(bool flow, SelectionSource source) {
        m_output.SetSelectionSource(flow, std::move(source));
    }
    void ClearSelectionNameSource(bool flow, const void* report) { m_output.ClearSelectionSource(flow, report); }

    // --- nights and the selection ---
    void Sort24HSessions() { m_nights.Group(m_pData); }
    void UpdateComplianceGraph() { m_nights.UpdateComplianceGraph(m_pData); }
    void UpdateSelectionParameters() { m_nights.UpdateSelectionParameters(); }
    // The nights become the selection: on the compliance graph, and the selection's figures.
    void SelectNights(const CArray<CMyOleDateTime>& nights) { m_nights.SelectNights(nights); }
    // The compliance graph's selected days become the selected nights.
    void ReadSelectionFromGraph() { m_nights.ReadSelectionFromGraph(); }
    void OnComplianceGraphSelChanged(NMHDR* notification, LRESULT* result);
    bool OnNightCalendarSelChanged(CNightCalendar& calendar, NMHDR* notification, LRESULT* result);
    // A report's calendar graph of the nights changed the selection; true when the selected
    // period moved (its figures are then recomputed and the compliance graph follows).
    bool OnReportGraphSelChanged(CCalendarGraph& graph, NMHDR* notification, LRESULT* result);
    void OnNightCalendarItemDblClk(NMHDR* notification, LRESULT* result);
    void UpdateNightCalendar(CNightCalendar& calendar) { m_nights.FillNightCalendar(m_pData, calendar); }
    // The detail dialog of one session, opened on a double click on a night calendar: it gets a
    // copy of the session and answers 10041 for the previous one, 10042 for the next, anything
    // else to end. None until the module has its session dialog: the click then does nothing.
    using SessionDialog = std::function<INT_PTR(const Session& session, CWnd* parent)>;
    void SetSessionDialog(SessionDialog dialog) { m_sessionDialog = std::move(dialog); }
    // One position in time for the reports that browse the sessions, to the minute.
    void SetCurrentGraphPos(const CMyOleDateTime& position) { m_CurrentGraphPos = position.GetTruncate('M'); }
    void GetCurrentGraphPos(CMyOleDateTime& position) const { position = m_CurrentGraphPos; }

    // --- what the reports read ---
    Data* GetData() const { return m_pData; }
    CQLDataPatient* GetPatient() const { return m_pPatient; }
    int GetNightCount() const { return m_nights.Count(); }
    Average* GetNight(int index) const { return m_nights.Night(index); }
    // Changes each time the nights are grouped again (new data), so that a report whose graph
    // holds the nights knows when they are no longer the ones it holds.
    unsigned GetNightListVersion() const { return m_nights.Version(); }
    const CArray<CMyOleDateTime>& GetSelectedNights() const { return m_nights.Selected(); }
    auto GetLastSettings() const { return m_nights.LastSettings(); }
    const Average& GetSelectionAverage() const { return m_nights.SelectionAverage(); }
    int GetCompliantNights() const { return m_nights.CompliantNights(); }
    int GetSelectedNightCount() const { return m_nights.SelectedNightCount(); }
    double GetEffectivePressure() const { return m_nights.EffectivePressure(); }
    bool IsSelectionNotEmpty() const { return m_nights.SelectionNotEmpty(); }
    CCalendarGraph& GetComplianceGraph() { return m_ComplianceGraph; }

    // --- the memory card ---
    // The work of the card-download thread: the card read and parsed into a new data object,
    // handed back in `data` on success; 0, or the card layer's or the parser's code, flags set.
    // It touches nothing of the view but the card factory.
    int DownloadSCardData(CEvent& cancel, CardErrorFlags& flags, std::unique_ptr<CPPCData>& data);
    // Where the view's cards come from (tests give a card of their own).
    void SetCardFactory(std::function<std::unique_ptr<Card>()> factory) { m_cardFactory = std::move(factory); }

protected:
    // The module's report table made into the view's reports, their buttons mapped and the
    // templates read with the table's keys; the module's view calls it last in its constructor,
    // once what its reports use is in place.
    void MakeReports();
    // New data replaced the old: what the module's reports hold of the old is let go.
    virtual void DataReplaced() {}

    int OnCreate(LPCREATESTRUCT cs) override;
    CWnd* GetTopGraph() override { return &m_ComplianceGraph; }
    ReportChildWnd* GetCurrentReportWnd() override { return GetCurrentReport(); }
    std::vector<ReportChildWnd*> GetScrollingReports() override;
    void ShowAnalysisData(CPPCData* data, CQLDataPatient* patient) override;
    void OnSAVOptions() override;
    int ReadCardInWorker(CEvent& cancel, CardErrorFlags& flags, std::unique_ptr<CPPCData>& data) override {
        return DownloadSCardData(cancel, flags, data);
    }
    bool EraseCard() override;
    bool HasAnalysisData() const override { return m_pData != nullptr; }

private:
    View& Self() { return static_cast<View&>(*this); }
    LRESULT OnOpenPatientFile(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditNotePat(WPARAM wParam, LPARAM lParam);
    void OnReportButton(ReportKind kind);
    void OnFlowHR();
    std::unique_ptr<Card> MakeCard() const;

    CQLDataPatient* m_pPatient = nullptr;
    // The document's (or, until the frame hands it back, the shell's): never deleted here.
    Data* m_pData = nullptr;
    CCalendarGraph m_ComplianceGraph;
    // The nights, the selection and its results; told of the reports through hooks.
    Nights m_nights;
    CMyOleDateTime m_CurrentGraphPos;
    std::function<std::unique_ptr<Card>()> m_cardFactory;
    SessionDialog m_sessionDialog;
    // The templates, the report-choice dialog and the selection sources the reports set; in
    // place before the reports are made.
    Output m_output;
    // Made by MakeReports, with the module's view in place.
    std::optional<ReportSet> m_reports;
};

}  // namespace modkit::tern
