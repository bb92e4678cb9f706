#pragma once
// The analysis screen of the fixed-pressure device: a patient's data from a stored file or a
// memory card, shown as a compliance graph over the analysis period and a night calendar, with
// the statistics of the nights selected in either, the error-stack dialog and the session detail.
// It stands on the kit's analysis shell (the card read in a worker, the frame's questions, the
// road from a data file). The program creates it through its run-time class and speaks to it only
// by window messages.

#include <functional>
#include <memory>
#include <vector>

#include "common/graphs/CCalendarGraph.h"
#include "common/graphs/CNightCalendar.h"
#include "common/reports/PrintItem.h"
#include "modules/kit/analysis/AnalysisViewShell.h"
#include "modules/kit/analysis/ReportTable.h"
#include "modules/kit/fixed/analysis/SynthesisArea.h"
#include "modules/shrike/data/CTernStdSession.h"
#include "modules/shrike/data/PeriodRules.h"
#include "modules/shrike/data/SynthesisRows.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CStatic.h"

class CPDFDocument;
class CQLDataPatient;
class DlgEditionReport;

namespace modkit::tern {
class ReportTemplates;
}

namespace shrike {

class CTernStdData;
class CTernStdSCard;

class CTernStdAnalysis : public modkit::AnalysisViewShell {
    DECLARE_DYNCREATE(CTernStdAnalysis)

public:
    static constexpr UINT kIdComplianceGraph = 950;
    static constexpr UINT kIdNightCalendar = 951;
    static constexpr UINT kIdSynthesisReport = 952;
    static constexpr UINT kIdReportVScroll = 953;
    static constexpr UINT kIdReportHScroll = 954;
    // The code the task bar is told for this module's analysis buttons.
    static constexpr int kDeviceTasks = 2450;
    static constexpr INT_PTR kPreviousSession = 10041;
    static constexpr INT_PTR kNextSession = 10042;
    static constexpr UINT kCmdReportModels = 971;
    static constexpr UINT kDefaultModelName = 2639;

    CTernStdAnalysis();
    ~CTernStdAnalysis() override;

    CTernStdData* GetData() const { return m_pData; }
    CQLDataPatient* GetPatient() const { return m_pPatient; }
    CCalendarGraph& GetComplianceGraph() { return m_ComplianceGraph; }
    CNightCalendar& GetNightCalendar() { return m_NightCalendar; }
    CStatic& GetSynthesisReport() { return m_synthesis.Frame(); }
    CScrollBar& GetReportVScrollBar() { return m_synthesis.VBar(); }
    CScrollBar& GetReportHScrollBar() { return m_synthesis.HBar(); }
    int GetReportScrollStep() const { return m_synthesis.Step(); }
    int GetReportVScrollOffset() const { return m_synthesis.VOffset(); }
    int GetReportHScrollOffset() const { return m_synthesis.HOffset(); }
    // What the report's last paint gave: the y below its last row, 0 when not drawn to its end.
    int GetLastReportEnd() const { return m_nLastReportEnd; }
    const CTernStdSession& GetPeriodSummary() const { return m_PeriodSummary; }
    double GetLowestMeanPressure() const { return m_dLowestMeanPressure; }
    double GetHighestMeanPressure() const { return m_dHighestMeanPressure; }
    const SynthesisCounts& GetSynthesisCounts() const { return m_Counts; }

    const ReportModelMap& GetReportModels() const { return m_mapModele; }
    const CString& GetCurrentModel() const { return m_strCurrentModele; }
    DlgEditionReport* GetEditor() const { return m_pEdition; }

    // The document of the current model's items (the open editor's) at `path`: 1 when written,
    // 0 when not (said to the user, no file left).
    int MakePDF(const CString& path, int protect);
    // Editor action 1: the data's text export into a file the user names.
    void OnBnClickedButtonASCIIExport();

    // The card the next read or erase uses (tests give one on an image file).
    void SetCardFactory(std::function<std::unique_ptr<CTernStdSCard>()> factory) { m_cardFactory = std::move(factory); }
    // The session detail opened on a double click: a copy of the session, 10041 for the one
    // before, 10042 for the one after, anything else to end.
    using SessionDialog = std::function<INT_PTR(const CTernStdSession& session, CWnd* parent)>;
    void SetSessionDialog(SessionDialog dialog) { m_sessionDialog = std::move(dialog); }

protected:
    void UpdateNightCalendar();
    void UpdateComplianceGraph();
    void UpdateSynthesisReport();
    // The report into the report area's context: the y 5 pixels below its last row, or 0 when it
    // was not drawn to its end.
    int DrawSynthesisReport(CDC* dc);

    void ExportPDFPatientInfos(CPDFDocument& doc, double& y);
    void ExportPDFNotes(CPDFDocument& doc, double& y);
    void ExportPDFSynthesisReport(CPDFDocument& doc, double& y);

    // The shell's.
    CWnd* GetTopGraph() override { return &m_ComplianceGraph; }
    modkit::ReportChildWnd* GetCurrentReportWnd() override { return nullptr; }
    std::vector<modkit::ReportChildWnd*> GetScrollingReports() override { return {}; }
    void ShowAnalysisData(CPPCData* data, CQLDataPatient* patient) override;
    void OnSAVOptions() override;
    int ReadCardInWorker(CEvent& cancel, modkit::CardErrorFlags& flags, std::unique_ptr<CPPCData>& data) override;
    bool EraseCard() override;
    bool HasAnalysisData() const override { return m_pData != nullptr; }
    void OnCardReadStarting() override;
    void OnCardReadFinished() override;

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;

private:
    std::vector<const CTernStdSession*> Sessions() const;
    // The report models of the main settings file, as this module keeps them.
    static modkit::tern::ReportTemplates ReportModels();
    SynthesisInput ReportInput() const;
    void OnBnClickedButtonEdition();
    LRESULT OnActionEdition(WPARAM action, LPARAM);
    void OnBnClickedButtonPdfOptions();
    void OnBnClickedButtonSavePdf();
    void OnBnClickedButtonPrint();
    modkit::fixed::SynthesisLook ReportLook() const;
    std::unique_ptr<CTernStdSCard> MakeCard() const;
    LRESULT OnOpenPatientFile(WPARAM wParam, LPARAM lParam);
    void OnComplianceGraphSelChanged(NMHDR* notification, LRESULT* result);
    void OnNightCalendarSelChanged(NMHDR* notification, LRESULT* result);
    void OnNightCalendarItemClk(NMHDR* notification, LRESULT* result);
    void OnNightCalendarItemDblClk(NMHDR* notification, LRESULT* result);

    CTernStdData* m_pData = nullptr;  // the frame's once handed over
    CQLDataPatient* m_pPatient = nullptr;
    CCalendarGraph m_ComplianceGraph;
    CNightCalendar m_NightCalendar;
    modkit::fixed::SynthesisArea m_synthesis;
    int m_nLastReportEnd = 0;
    CTernStdSession m_PeriodSummary;
    double m_dLowestMeanPressure = 0;
    double m_dHighestMeanPressure = 0;
    SynthesisCounts m_Counts;
    CString m_strCurrentModele;
    ReportModelMap m_mapModele;
    DlgEditionReport* m_pEdition = nullptr;  // while the editor is open
    std::function<std::unique_ptr<CTernStdSCard>()> m_cardFactory;
    SessionDialog m_sessionDialog;
};

}  // namespace shrike
