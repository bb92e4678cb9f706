#pragma once
// The analysis screen of the auto-CPAP models: the single view the program shows for a patient's
// data of these devices, from a stored data file or from a memory card. It groups the sessions
// into nights, draws one bar per night on its compliance graph, computes the compliance results
// of the nights selected there (or on a report's night calendar), and shows one of its report
// windows below the graph, switched by the task bar's analysis buttons. The program creates it
// through its run-time class and speaks to it only by window messages.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/graphs/CCalendarGraph.h"
#include "common/reports/PrintItem.h"
#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/gannet/data/CTernAutoAvSession.h"
#include "modules/kit/analysis/AnalysisViewShell.h"
#include "modules/kit/analysis/ReportTable.h"
#include "modules/kit/tern/analysis/AnalysisNights.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "modules/kit/tern/analysis/TemplateOutput.h"
#include "platform/core/Collections.h"

class CGraph;
class CPDFDocument;
class CPDFOptions;
class DlgEditionReport;
class CNightCalendar;
class CQLDataPatient;
class CReportWnd;

namespace gannet {

class CTernAutoData;
class CTernAutoSCard;
class CTernAutoSettings;

// What the analysis view's nights are made of and what their bars show.
struct NightTraits {
    using Data = CTernAutoData;
    using Session = CTernAutoSession;
    using Average = CTernAutoAvSession;
    // The compliance bar's colour follows the night's mean pressure in cmH2O.
    static double BarValue(const CTernAutoAvSession& night) { return night.GetPressure() / 10; }
    static constexpr int kPaletteLow = 4;
    static constexpr int kPaletteHigh = 21;
    static const auto& HourValues(const CTernAutoSession& session) { return session.GetPressurePerHourArray(); }
};

class CTernAutoAnalysis;

// What the report output asks of this module.
struct OutputTraits {
    static CString ModelText(DeviceType type);
    static void WriteDisplayedPart(CTernAutoAnalysis& view, CPDFDocument& doc, bool flow, const CPDFOptions& options);
    static bool CanPrintItem(CTernAutoAnalysis& view, int type);
};

// The report shown; any other value shows nothing.
enum ANALYSIS_REPORT : int {
    AR_NONE = 0,
    AR_GLOBAL_INFO = 1,
    AR_SETTINGS = 2,
    AR_SYNTHESIS = 3,
    AR_PRESSURE = 5,
    AR_WAVEFORMS = 6,
    AR_FLOWHR = 8,
};

class CTernAutoAnalysis : public modkit::AnalysisViewShell {
    DECLARE_DYNCREATE(CTernAutoAnalysis)

public:
    // Task-bar buttons, forwarded by the frame.
    static constexpr UINT kCmdGlobalInfo = 985;
    static constexpr UINT kCmdSettings = 983;
    static constexpr UINT kCmdSynthesis = 961;
    static constexpr UINT kCmdPressure = 963;
    static constexpr UINT kCmdWaveForms = 964;
    static constexpr UINT kCmdFlowHR = 13433;
    static constexpr UINT kCmdReportTemplates = 971;
    static constexpr UINT kIdComplianceGraph = 950;
    // The code the task bar is told for this module's analysis buttons.
    static constexpr int kDeviceTasks = 2470;

    CTernAutoAnalysis();
    ~CTernAutoAnalysis() override;

    // --- reports ---
    void ShowReport(const ANALYSIS_REPORT& kind, int show);
    void SwitchChildReport(const ANALYSIS_REPORT& kind, bool force);
    // The report window of a kind, none for a kind without one.
    CTernAutoReportChildWnd* GetReport(ANALYSIS_REPORT kind) const { return m_reports.Get(kind); }
    CTernAutoReportChildWnd* GetCurrentReport() const { return m_reports.Current(); }
    ANALYSIS_REPORT GetCurrentReportKind() const { return static_cast<ANALYSIS_REPORT>(m_reports.CurrentKind()); }
    // Puts a report window into its slot (the view owns it from then on).
    void InstallReport(ANALYSIS_REPORT kind, std::unique_ptr<CTernAutoReportChildWnd> report) {
        m_reports.Install(kind, std::move(report));
    }
    // The module's reports, a row each.
    using ReportRows = std::vector<modkit::ReportRow<CTernAutoAnalysis, CTernAutoReportChildWnd>>;
    static ReportRows Reports();
    using ReportSet = modkit::ReportSet<CTernAutoAnalysis, CTernAutoReportChildWnd>;
    const ReportSet& GetReports() const { return m_reports; }
    void OnReportRClick(NMHDR* notification, LRESULT* result);

    // --- report templates and output ---
    void InitDefaultModel(CString& name);
    void OnBnClickedButtonEdition();
    LRESULT OnActionEdition(WPARAM action, LPARAM lParam);
    LRESULT OnActionEditionWaveForm(WPARAM flow, LPARAM lParam);
    void GeneratePDFReport(bool print, int openChoice, const CString& selectionName, bool flow);
    int MakePDF(const CString& path, bool protect, bool selectionOnly, bool flow);
    void ExportPDFPatientInfos(CPDFDocument& doc, double& y);
    void ExportPDFNotes(CPDFDocument& doc, double& y);
    void OnBnClickedButtonPdfOptions();
    void OnBnClickedButtonASCIIExport();
    const ReportModelMap& GetReportTemplates() const { return m_output.Templates(); }
    const CString& GetCurrentTemplate() const { return m_output.CurrentTemplate(); }
    DlgEditionReport* GetReportChoiceDialog() const { return m_output.ChoiceDialog(); }
    using Output = modkit::tern::TemplateOutput<CTernAutoAnalysis, OutputTraits>;
    using SelectionSource = Output::SelectionSource;
    void SetSelectionNameSource(bool flow, SelectionSource source) {
        m_output.SetSelectionSource(flow, std::move(source));
    }
    void ClearSelectionNameSource(bool flow, const void* report) { m_output.ClearSelectionSource(flow, report); }

    // --- nights and the selection ---
    void Sort24HSessions();
    void UpdateComplianceGraph();
    void UpdateSelectionParameters();
    // The nights become the selection: on the compliance graph, and the selection's figures.
    void SelectNights(const CArray<CMyOleDateTime>& nights);
    // The compliance graph's selected days become the selected nights.
    void ReadSelectionFromGraph();
    void OnComplianceGraphSelChanged(NMHDR* notification, LRESULT* result);
    bool OnNightCalendarSelChanged(CNightCalendar& calendar, NMHDR* notification, LRESULT* result);
    // A report's calendar graph of the nights changed the selection; true when the selected
    // period moved (its figures are then recomputed and the compliance graph follows).
    bool OnReportGraphSelChanged(CCalendarGraph& graph, NMHDR* notification, LRESULT* result);
    void OnNightCalendarItemDblClk(NMHDR* notification, LRESULT* result);
    void UpdateNightCalendar(CNightCalendar& calendar);
    void UpdateAnchoredPressuresGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure, int lastPressure,
                                      CString font, const double* values);
    void UpdateAnchoredLeaksGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure, int lastPressure,
                                  CString font, const double* values);
    void UpdateAnchoredIndexGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure, int lastPressure,
                                  CString font, const std::array<std::array<UINT, 18>, 4>* counters,
                                  bool showCentralRow);
    // The detail dialog of one session, opened on a double click on a night calendar: it gets a
    // copy of the session and answers 10041 for the previous one, 10042 for the next, anything
    // else to end. None until the module has its session dialog: the click then does nothing.
    using SessionDialog = std::function<INT_PTR(const CTernAutoSession& session, CWnd* parent)>;
    void SetSessionDialog(SessionDialog dialog) { m_sessionDialog = std::move(dialog); }
    static constexpr INT_PTR kPreviousSession = 10041;
    static constexpr INT_PTR kNextSession = 10042;
    void SetCurrentGraphPos(const CMyOleDateTime& position);
    void GetCurrentGraphPos(CMyOleDateTime& position) const { position = m_CurrentGraphPos; }

    // --- what the reports read ---
    CTernAutoData* GetData() const { return m_pData; }
    CQLDataPatient* GetPatient() const { return m_pPatient; }
    int GetNightCount() const { return m_nights.Count(); }
    CTernAutoAvSession* GetNight(int index) const { return m_nights.Night(index); }
    // Changes each time the nights are grouped again (new data), so that a report whose graph
    // holds the nights knows when they are no longer the ones it holds.
    unsigned GetNightListVersion() const { return m_nights.Version(); }
    const CArray<CMyOleDateTime>& GetSelectedNights() const { return m_nights.Selected(); }
    CTernAutoSettings* GetLastSettings() const { return m_nights.LastSettings(); }
    const CTernAutoAvSession& GetSelectionAverage() const { return m_nights.SelectionAverage(); }
    int GetCompliantNights() const { return m_nights.CompliantNights(); }
    int GetSelectedNightCount() const { return m_nights.SelectedNightCount(); }
    double GetEffectivePressure() const { return m_nights.EffectivePressure(); }
    bool IsSelectionNotEmpty() const { return m_nights.SelectionNotEmpty(); }
    CCalendarGraph& GetComplianceGraph() { return m_ComplianceGraph; }

    // The work of the card-download thread: the card read and parsed into a new data object,
    // handed back in `data` on success; 0, or the card layer's or the parser's code, flags set.
    // It touches nothing of the view but the card factory.
    int DownloadSCardData(CEvent& cancel, modkit::CardErrorFlags& flags, std::unique_ptr<CPPCData>& data);
    // Where the view's cards come from (tests give a card of their own).
    void SetCardFactory(std::function<std::unique_ptr<CTernAutoSCard>()> factory) {
        m_cardFactory = std::move(factory);
    }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;

    CWnd* GetTopGraph() override { return &m_ComplianceGraph; }
    modkit::ReportChildWnd* GetCurrentReportWnd() override { return m_reports.Current(); }
    std::vector<modkit::ReportChildWnd*> GetScrollingReports() override;
    void ShowAnalysisData(CPPCData* data, CQLDataPatient* patient) override;
    void OnSAVOptions() override;
    int ReadCardInWorker(CEvent& cancel, modkit::CardErrorFlags& flags, std::unique_ptr<CPPCData>& data) override;
    bool EraseCard() override;
    bool HasAnalysisData() const override { return m_pData != nullptr; }

private:
    LRESULT OnOpenPatientFile(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditNotePat(WPARAM wParam, LPARAM lParam);
    void OnReportButton(ANALYSIS_REPORT kind);
    void OnFlowHR();
    std::unique_ptr<CTernAutoSCard> MakeCard() const;
    using Nights = modkit::tern::AnalysisNights<NightTraits>;

    CQLDataPatient* m_pPatient = nullptr;
    // The document's (or, until the frame hands it back, the shell's): never deleted here.
    CTernAutoData* m_pData = nullptr;
    CCalendarGraph m_ComplianceGraph;
    // The nights, the selection and its results; told of the reports through hooks.
    Nights m_nights;
    CMyOleDateTime m_CurrentGraphPos;
    std::function<std::unique_ptr<CTernAutoSCard>()> m_cardFactory;
    SessionDialog m_sessionDialog;
    // The templates, the report-choice dialog and the selection sources the reports set.
    Output m_output;
    // Last: the reports are made with the rest of the view in place, and go before it.
    ReportSet m_reports;
};

}  // namespace gannet
