#pragma once
// The analysis screen of the Morvane auto-CPAP models (Birch 2410, Cedar 2420): the single view
// the program shows for a patient's data of these devices, from a stored data file or a memory
// card. It groups the sessions into nights, draws the daily use of the analysis period on its
// compliance graph, keeps the nights selected there (or on a report's calendar) with their
// figures, and shows one of its six report windows below the graph, switched by its own buttons.
// The program creates it through its run-time class and speaks to it only by window messages.

#include <functional>
#include <memory>

#include "common/reports/PrintItem.h"
#include "modules/kit/analysis/AnalysisViewShell.h"
#include "modules/kit/morvane/analysis/MorvaneAnalysisView.h"
#include "modules/kit/morvane/analysis/MorvaneNights.h"
#include "modules/osprey/analysis/COspreyReportChildWnd.h"
#include "modules/osprey/data/COspreyAvSession.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"

class CPDFDocument;
class CQLDataPatient;

namespace osprey {

class COspreySCard;
class COspreySettings;

// The report shown; any other value shows nothing.
enum ANALYSIS_REPORT : int {
    AR_NONE = modkit::morvane::kReportNone,
    AR_GLOBAL_INFO = modkit::morvane::kReportGlobalInfo,
    AR_SETTINGS = modkit::morvane::kReportSettings,
    AR_SYNTHESIS = modkit::morvane::kReportSynthesis,
    AR_COMPLIANCE = modkit::morvane::kReportCompliance,
    AR_PRESSURE = modkit::morvane::kReportPressure,
    AR_WAVEFORMS = modkit::morvane::kReportWaveForms,
};

// What the nights are made of and what the daily bars show: the duration-weighted pressure.
struct NightTraits {
    using Data = COspreyData;
    using Session = COspreySession;
    using Average = COspreyAvSession;
    static double BarValue(const COspreyAvSession& night) { return night.GetPressure(); }
    static double MinValue(const COspreyAvSession& night) { return night.GetMinPressure(); }
    static double MaxValue(const COspreyAvSession& night) { return night.GetMaxPressure(); }
    static double CarryValue(const COspreySession& session, const CMyOleDateTime& from, const CMyOleDateTime& to) {
        return session.GetAveragePressure(from, to);
    }
    static constexpr UINT kTextDays = 2440;
    static constexpr UINT kTextHoursPerDay = 2473;
};

class COspreyAnalysis : public modkit::morvane::MorvaneAnalysisView {
    DECLARE_DYNCREATE(COspreyAnalysis)

public:
    static constexpr UINT kCmdGlobalInfo = 985;
    static constexpr UINT kCmdSettings = 983;
    static constexpr UINT kCmdSynthesis = 961;
    static constexpr UINT kCmdCompliance = 962;
    static constexpr UINT kCmdPressure = 963;
    static constexpr UINT kCmdWaveForms = 964;

    COspreyAnalysis();
    ~COspreyAnalysis() override;

    // --- nights and the selection ---
    void Sort24HSessions();
    void UpdateComplianceGraph();
    void UpdateSelectionParameters() override;
    void OnComplianceGraphSelChanged(NMHDR* notification, LRESULT* result);

    // --- what the reports read ---
    CQLDataPatient* GetPatient() const { return m_pPatient; }
    COspreyData* GetData() const { return m_pData; }
    int GetNightCount() const { return m_nights.Count(); }
    COspreyAvSession* GetNight(int index) const { return m_nights.Night(index); }
    const COspreyAvSession& GetSelectionAverage() const { return m_nights.SelectionAverage(); }
    int GetCompliantNights() const { return m_nights.CompliantNights(); }
    int GetSelectedNightsCount() const { return m_nights.SelectedNightCount(); }
    double GetEffectivePressure() const { return m_nights.EffectivePressure(); }
    bool IsSelectionNotEmpty() const { return m_nights.SelectionNotEmpty(); }
    COspreySettings* GetLastSettings() const { return m_nights.LastSettings(); }
    // The daily bars the compliance graph shows.
    modkit::DailyBarSet GetDailyBars() const { return m_nights.Bars(); }

    // --- outputs ---
    static constexpr UINT kCmdPdf = 953;
    static constexpr UINT kCmdPrint = 954;
    static constexpr UINT kCmdPrintCaddy = 955;
    static constexpr UINT kCmdAsciiExport = 957;
    static constexpr UINT kCmdPdfOptions = 973;
    // 1 when the document was written; the report shown is the one of before.
    int MakePDF(const CString& path, int protect, bool waveFormsOnly);
    void OnBnClickedButtonPDF();
    void OnBnClickedButtonPrint();
    void OnBnClickedButtonPrintCaddy();
    void OnBnClickedButtonPdfOptions();
    void OnBnClickedButtonASCIIExport();
    LRESULT OnExportWaveFormsPDF(WPARAM wParam, LPARAM lParam);
    LRESULT OnPrintWaveForms(WPARAM wParam, LPARAM lParam);
    void ExportPDFPatientInfos(CPDFDocument& doc, double& y);
    void ExportPDFNotes(CPDFDocument& doc, double& y);
    CArray<STRUCT_PRINT_ITEM>& GetPrintItems() { return m_PrintItems; }

    // The work of the card thread: the card read into a new data object, handed back in `data`
    // on success; 0, or the card layer's code, flags set. It touches nothing of the view but the
    // card factory.
    int DownloadSCardData(CEvent& cancel, modkit::CardErrorFlags& flags, std::unique_ptr<CPPCData>& data);
    // Where the view's cards come from (tests give a card of their own).
    void SetCardFactory(std::function<std::unique_ptr<COspreySCard>()> factory) { m_cardFactory = std::move(factory); }

protected:
    void ShowAnalysisData(CPPCData* data, CQLDataPatient* patient) override;
    void OnSAVOptions() override;
    int ReadCardInWorker(CEvent& cancel, modkit::CardErrorFlags& flags, std::unique_ptr<CPPCData>& data) override;
    bool EraseCard() override;
    bool HasAnalysisData() const override { return m_pData != nullptr; }

private:
    LRESULT OnOpenPatientFile(WPARAM wParam, LPARAM lParam);
    void InitOutputs();
    std::unique_ptr<COspreySCard> MakeCard() const;

    CQLDataPatient* m_pPatient = nullptr;
    // The document's (or, until the frame hands it back, the shell's): never deleted here.
    COspreyData* m_pData = nullptr;
    modkit::morvane::MorvaneNights<NightTraits> m_nights;
    std::function<std::unique_ptr<COspreySCard>()> m_cardFactory;
    CArray<STRUCT_PRINT_ITEM> m_PrintItems;
};

}  // namespace osprey
