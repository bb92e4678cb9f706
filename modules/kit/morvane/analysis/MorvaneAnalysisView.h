#pragma once
// The view layer of the Morvane modules' analysis screens (Osprey, Bilevel) over the kit's shell:
// the compliance graph of the analysis period at the top, six report windows shown one at a time
// below it, a row of six report buttons and a row of five output buttons of the view's own (the
// task bar carries none for these modules), their tooltips, the report switching and the lock
// under which the view hands a new selection to the report shown. The module gives the button
// table, the graph's palette and the night and selection work.

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "common/controls/MyButton.h"
#include "common/graphs/CCalendarGraph.h"
#include "modules/kit/analysis/AnalysisViewShell.h"
#include "modules/kit/morvane/analysis/MorvaneReportWnd.h"
#include "platform/core/Collections.h"
#include "platform/ui/CToolTipCtrl.h"

namespace modkit::morvane {

// The view's report slots, in order. Each module puts one of its report kinds in each: Osprey's
// kinds are the slots' own numbers; a module may number its kinds otherwise (AnalysisViewConfig).
enum MorvaneReport : int {
    kReportNone = 0,
    kReportGlobalInfo = 1,
    kReportSettings = 2,
    kReportSynthesis = 3,
    kReportCompliance = 4,
    kReportPressure = 5,  // Bilevel's respiratory-rate report takes this slot
    kReportWaveForms = 6,
};
inline constexpr int kReportCount = 6;

struct ReportButtonRow {
    int report;  // the module's report kind in this slot
    UINT id;
    const char16_t* text;  // the button's window text
    UINT up;
    UINT down;
    UINT tooltip;
    UINT reportId;  // the report window's child id
};

struct OutputButtonRow {
    UINT id;
    const char16_t* text;
    UINT up;
    UINT focus;
    UINT tooltip;
    int x;
};

// The five output buttons, the same in both modules, and the PDF button's pictures while the PDF
// protection is on.
extern const std::array<OutputButtonRow, 5> kOutputButtons;
inline constexpr UINT kPdfProtectedUp = 6201;
inline constexpr UINT kPdfProtectedFocus = 6200;
inline constexpr UINT kIdPdfButton = 953;
inline constexpr int kButtonSize = 40;

// The five output buttons under `parent` at the row's places, 40 x 40 at y 560 until laid out,
// with their pictures and tips; a button that cannot be made gets neither.
void CreateOutputButtons(CWnd* parent, std::array<MyButton, 5>& buttons, CToolTipCtrl& tips);
// The PDF button's pictures as the PDF protection is now, redrawn at once when it shows.
void ShowPdfProtection(MyButton& pdf);

struct AnalysisViewConfig {
    // One row per slot, in slot order, each with the kind the module shows there; a kind no row
    // names has no report, button nor slot.
    std::array<ReportButtonRow, kReportCount> reports;
    // The compliance graph's palette runs from cyan over yellow to red between these values.
    int paletteLow = 3;
    int paletteHigh = 20;
};

class MorvaneAnalysisView : public AnalysisViewShell {
public:
    static constexpr UINT kIdComplianceGraph = 950;
    static constexpr UINT kTextAnalysisPeriod = 2476;

    explicit MorvaneAnalysisView(const AnalysisViewConfig& config);
    ~MorvaneAnalysisView() override;

    // --- reports (by the module's kind) ---
    // The slot of a kind (kReportGlobalInfo to kReportWaveForms), kReportNone for a kind of none.
    int SlotOf(int report) const;
    // The kind in a slot; kReportNone outside them.
    int KindAt(int slot) const;
    // show 1: made on its first showing (window, then a full build), given the selected nights,
    // shown in the report area and made the report shown; 0: hidden. Nothing for any other kind,
    // nor for a kind without a report.
    void ShowReport(int report, int show);
    // Another kind than the current one: the current hidden, the kind shown. The same does nothing.
    void SwitchChildReport(int report);
    // The reports' windows and objects, in the slots' order synthesis, compliance, pressure,
    // waveforms, settings, global information.
    void DestroyChildReports();
    MorvaneReportWnd* GetReport(int report) const;
    MorvaneReportWnd* GetCurrentReport() const { return m_pCurrentReport; }
    int GetCurrentReportKind() const { return m_nCurrentReport; }
    // Puts a report into its slot (the view owns it from then on); the earlier one goes.
    void InstallReport(int report, std::unique_ptr<MorvaneReportWnd> made);

    // --- buttons ---
    MyButton* GetReportButton(int report);
    MyButton* GetOutputButton(UINT id);
    CToolTipCtrl& GetToolTip() { return m_ToolTip; }
    // The PDF button's pictures as the PDF protection is now; the waveforms report told.
    void UpdatePDFIcon();
    // Command 973: the PDF options dialog, then the PDF button as the options are now, whatever
    // the dialog's answer.
    void OnBnClickedButtonPdfOptions();

    // --- the selection ---
    CCalendarGraph& GetComplianceGraph() { return m_ComplianceGraph; }
    const CArray<CMyOleDateTime>& GetSelectedNights() const { return m_SelectedNights; }
    bool IsSelectionLocked() const { return m_bSelectionLocked; }
    // Changes with every data object shown, so that a report whose calendar holds the sessions
    // knows when they are no longer the ones shown.
    unsigned GetDataVersion() const { return m_nDataVersion; }
    // A report's calendar chose these nights: they become the view's; unless they are the same
    // single night as before, the selection's figures are recomputed. True when they were.
    bool TakeReportSelection(const std::vector<CMyOleDateTime>& selected);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // The selection's figures from the selected nights (the reports marked by the module).
    virtual void UpdateSelectionParameters() = 0;
    // Under the lock: the report shown takes the selected nights, unless it is handing them over
    // itself.
    void HandSelectionToShownReport();
    // SetSelectionChanged on the reports, in the order given (kinds).
    void MarkSelectionChanged(std::initializer_list<int> order);
    template <std::size_t N>
    void MarkSelectionChanged(const std::array<int, N>& order) {
        for (int report : order)
            if (MorvaneReportWnd* wnd = GetReport(report)) wnd->SetSelectionChanged();
    }
    // Every report hidden.
    void HideAllReports();
    void OnReportButton(int report);
    void NewDataShown() { ++m_nDataVersion; }

    int OnCreate(LPCREATESTRUCT cs) override;
    void LayOut(int width, int height) override;
    CWnd* GetTopGraph() override { return &m_ComplianceGraph; }
    ReportChildWnd* GetCurrentReportWnd() override { return m_pCurrentReport; }
    // These views hand no keys nor wheel turns to their reports.
    std::vector<ReportChildWnd*> GetScrollingReports() override { return {}; }
    void OnCardReadStarting() override;
    void OnCardReadFinished() override;

    CArray<CMyOleDateTime> m_SelectedNights;
    CCalendarGraph m_ComplianceGraph;

private:
    LRESULT OnEditNotePat(WPARAM wParam, LPARAM lParam);
    void ShowButtons(bool show);
    // A slot's report (kReportGlobalInfo to kReportWaveForms).
    std::unique_ptr<MorvaneReportWnd>& Slot(int slot);
    MyButton& SlotButton(int slot) { return m_ReportButtons[static_cast<std::size_t>(slot - 1)]; }

    AnalysisViewConfig m_config;
    std::array<MyButton, kReportCount> m_ReportButtons;
    std::array<MyButton, 5> m_OutputButtons;
    CToolTipCtrl m_ToolTip;
    std::array<std::unique_ptr<MorvaneReportWnd>, kReportCount> m_reports;
    MorvaneReportWnd* m_pCurrentReport = nullptr;
    int m_nCurrentReport = kReportNone;
    bool m_bSelectionLocked = false;
    unsigned m_nDataVersion = 0;
};

}  // namespace modkit::morvane
