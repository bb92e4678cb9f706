#pragma once
// The analysis screen of the Morvane fixed-pressure device: a patient's data from a stored file or
// a memory card, shown as the compliance graph of the analysis period across the top, the night
// calendar below it on the left and the synthesis report of the selected nights on the right, in
// an area of its own with two scroll bars; five output buttons under the calendar. It stands on
// the kit's analysis shell (the card read in a worker, the erase once the frame stored the data,
// the frame's questions, the road from a data file). The program creates it through its run-time
// class and speaks to it only by window messages.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/controls/MyButton.h"
#include "common/graphs/CCalendarGraph.h"
#include "common/graphs/CNightCalendar.h"
#include "common/reports/PrintItem.h"
#include "modules/finch/analysis/SynthesisRows.h"
#include "modules/finch/data/CFinchSession.h"
#include "modules/kit/analysis/AnalysisViewShell.h"
#include "modules/kit/analysis/ReportOutput.h"
#include "modules/kit/fixed/analysis/SynthesisArea.h"
#include "platform/core/Collections.h"
#include "platform/ui/CToolTipCtrl.h"

class CPDFDocument;
class CQLDataPatient;

namespace finch {

class CFinchData;
class CFinchSCard;

class CFinchAnalysis : public modkit::AnalysisViewShell {
    DECLARE_DYNCREATE(CFinchAnalysis)

public:
    static constexpr UINT kIdComplianceGraph = 950;
    static constexpr UINT kIdNightCalendar = 951;
    static constexpr UINT kIdSynthesisArea = 952;
    // The report's bars are reached by their pointers, never by these.
    static constexpr UINT kIdReportVScroll = 9521;
    static constexpr UINT kIdReportHScroll = 9522;
    static constexpr UINT kCmdPdf = 953;
    static constexpr UINT kCmdPdfOptions = 973;
    static constexpr UINT kCmdPrint = 954;
    static constexpr UINT kCmdPrintCaddy = 955;
    static constexpr UINT kCmdAsciiExport = 957;
    static constexpr UINT kTextNoSettings = 2134;
    static constexpr UINT kTextNotCompatible = 2494;
    // The card's link identifier.
    static constexpr int kCardModel = 34;

    CFinchAnalysis();
    ~CFinchAnalysis() override;

    CFinchData* GetData() const { return m_pData; }
    CQLDataPatient* GetPatient() const { return m_pPatient; }
    CCalendarGraph& GetComplianceGraph() { return m_complianceGraph; }
    CNightCalendar& GetNightCalendar() { return m_nightCalendar; }
    // Control 952 with the report's bars, their offsets and the scroll step.
    modkit::fixed::SynthesisArea& GetSynthesisArea() { return m_synthesis; }
    // What the report's last paint gave: 5 pixels below its last row, 0 when not drawn to its end.
    int GetLastReportEnd() const { return m_nLastReportEnd; }
    // The nights of the compliance graph.
    int GetNightCount() const { return m_complianceGraph.GetCurveCount(); }
    MyButton* GetOutputButton(UINT id);
    CToolTipCtrl& GetToolTip() { return m_toolTip; }
    const CArray<STRUCT_PRINT_ITEM>& GetPrintItems() const { return m_printItems; }
    const CFinchSession& GetAverageSession() const { return m_avgSession; }
    double GetMinMeanPressure() const { return m_dMinMeanPressure; }
    double GetMaxMeanPressure() const { return m_dMaxMeanPressure; }
    int GetUsedDays() const { return m_counts.nightsWithUse; }
    int GetUnusedDays() const { return m_counts.nightsWithoutUse; }
    int GetCompliantDays() const { return m_counts.compliantNights; }

    // The face every text of the view and its reports uses: "MS Mincho" for Japanese, else "Arial".
    using modkit::AnalysisViewShell::GetLanguageFont;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The report into the area's context: 5 pixels below its last row, or 0 without data or
    // settings, or when the device counted no session.
    int DrawSynthesisReport(CDC* dc);
    // The report on the document's page from `position`, which then is the page's bottom.
    void ExportPDFSynthesisReport(CPDFDocument& doc, double& position);
    // The PDF button's pictures as the PDF protection is now.
    void UpdatePDFIcon();

    // The document of the print list's checked items at `path` (protect: 1 for a saved document,
    // 0 for a printed one): 1 when written; 0 when it could not be begun or a PDF error stopped
    // it (its text shown, no file of it left).
    int MakePDF(const CString& path, int protect);
    // The patient page and the notes page from y, which is left below them.
    void ExportPDFPatientInfos(CPDFDocument& doc, double& y);
    void ExportPDFNotes(CPDFDocument& doc, double& y);
    // The print list's items and their keys in "Caddie".
    static const std::vector<modkit::CaddyItemKey>& CaddyKeys();
    void OnBnClickedButtonPDF();
    void OnBnClickedButtonPrint();
    void OnBnClickedButtonPrintCaddy();
    void OnBnClickedButtonASCIIExport();

    // The card the next read or erase uses (tests give one on an image).
    void SetCardFactory(std::function<std::unique_ptr<CFinchSCard>()> factory) { m_cardFactory = std::move(factory); }
    // The session detail opened on a double click, given a copy of the session.
    using SessionDialog = std::function<void(const CFinchSession& session, CWnd* parent)>;
    void SetSessionDialog(SessionDialog dialog) { m_sessionDialog = std::move(dialog); }
    // The error-stack dialog of Alt+S, given the data.
    using ErrorStackDialog = std::function<void(CFinchData& data, CWnd* parent)>;
    void SetErrorStackDialog(ErrorStackDialog dialog) { m_errorStackDialog = std::move(dialog); }

    void UpdateNightCalendar();
    void UpdateComplianceGraph();
    void UpdateSynthesisReport();
    void OnComplianceGraphSelChanged(NMHDR* notification, LRESULT* result);
    void OnNightCalendarSelChanged(NMHDR* notification, LRESULT* result);

protected:
    // The shell's.
    CWnd* GetTopGraph() override { return &m_complianceGraph; }
    modkit::ReportChildWnd* GetCurrentReportWnd() override { return nullptr; }
    std::vector<modkit::ReportChildWnd*> GetScrollingReports() override { return {}; }
    void ShowAnalysisData(CPPCData* data, CQLDataPatient* patient) override;
    void OnSAVOptions() override;
    int ReadCardInWorker(CEvent& cancel, modkit::CardErrorFlags& flags, std::unique_ptr<CPPCData>& data) override;
    bool EraseCard() override;
    bool HasAnalysisData() const override { return m_pData != nullptr; }
    void OnCardReadStarting() override;
    void OnCardReadFinished() override;
    void LayOut(int width, int height) override;

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;

private:
    std::vector<const CFinchSession*> Sessions() const;
    SynthesisInput ReportInput() const;
    modkit::fixed::SynthesisLook ReportLook() const;
    void ShowPanels(bool show);
    void ShowOutputButtons(bool show);
    std::unique_ptr<CFinchSCard> MakeCard() const;
    LRESULT OnOpenPatientFile(WPARAM wParam, LPARAM lParam);
    void OnNightCalendarItemClk(NMHDR* notification, LRESULT* result);
    void OnNightCalendarItemDblClk(NMHDR* notification, LRESULT* result);
    void OnBnClickedButtonPdfOptions();
    void InitOutputs();
    // False, after saying so, when no night of the calendar is selected.
    bool NightsSelected();

    CFinchData* m_pData = nullptr;  // the frame's once handed over
    CQLDataPatient* m_pPatient = nullptr;
    CCalendarGraph m_complianceGraph;
    CNightCalendar m_nightCalendar;
    // Control 952 with the report's two bars, their offsets and the scroll step.
    modkit::fixed::SynthesisArea m_synthesis;
    int m_nLastReportEnd = 0;
    // PDF, PDF options, print, print selection, text export.
    std::array<MyButton, 5> m_outputButtons;
    CToolTipCtrl m_toolTip;
    CArray<STRUCT_PRINT_ITEM> m_printItems;
    bool m_bNightCalendarSelecting = false;
    bool m_bComplianceGraphSelecting = false;
    // The selected nights with and without use, the compliant ones and their sessions.
    SynthesisCounts m_counts;
    CFinchSession m_avgSession;
    double m_dMaxMeanPressure = 0;
    double m_dMinMeanPressure = 0;
    std::function<std::unique_ptr<CFinchSCard>()> m_cardFactory;
    SessionDialog m_sessionDialog;
    ErrorStackDialog m_errorStackDialog;
};

}  // namespace finch
