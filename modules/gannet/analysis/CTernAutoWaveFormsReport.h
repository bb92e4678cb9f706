#pragma once
// The minute curves of the selected nights: an overview of the whole selection, a zoomed window
// of thirteen channels (ramp, leak and its limit, the auto-mode pressure range, pressure, events,
// upper-airway status, settings changes, sessions) and, beside its graph, the figures of exactly
// the minutes that window displays. It prints its curves, its figures and the pages memorised
// with the zoomed pane, and passes its time position on to the flow report.

#include <array>
#include <vector>

#include "common/graphs/CGraph.h"
#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/analysis/WaveFormReportFrame.h"
#include "platform/core/Collections.h"

namespace gannet {

class CTernAutoWaveFormsReport : public CTernAutoReportChildWnd, private modkit::WaveFormReportHost {
public:
    static constexpr UINT kControlId = 968;
    static constexpr int kMaxPanelWidth = 445;
    // The overview's button to the flow report, and the command that shows it.
    static constexpr UINT kCmdShowFlowReport = 13433;
    // Zoomed-pane channels, in the order the panes are filled.
    enum ZoomedChannel : int {
        ZC_RAMP,
        ZC_LEAK,
        ZC_LIMIT_LEAK,
        ZC_MIN_PRESSURE,
        ZC_MAX_PRESSURE,
        ZC_PRESSURE,
        ZC_OBSTRUCTIVE,
        ZC_CENTRAL,
        ZC_SNORING,
        ZC_RUNS,
        ZC_UA_STATUS,
        ZC_SETTINGS,
        ZC_SESSION,
        ZC_COUNT
    };
    enum OverviewChannel : int { OC_LEAK, OC_PRESSURE, OC_EVENTS, OC_COUNT };
    // The pressure-limit channels of minutes without auto-mode settings.
    static constexpr UINT kNoLimit = 0xFFFFFFFFu;
    // The session channel's mark of a session that begins a night.
    static constexpr UINT kNewNightMark = 0x10000;

    // The figures of the displayed minutes (pressures in tenths of cmH2O, leaks in hundredths of
    // l/s).
    struct Statistics {
        std::array<UINT, kEventRowCount> eventsWithRamp{};     // obstructive, central, snoring, runs
        std::array<UINT, kEventRowCount> eventsWithoutRamp{};  // the same, minutes out of ramp only
        double pressureMax = 0, pressureMin = 0, pressureAverage = 0;
        double efficientPressure = 0;  // 0: none
        double leakAverage = 0, leakMin = 0, leakMax = 0;
        double timeAboveLimitLeak = 0;  // percent of the counted minutes
        std::array<double, kPressureLevelCount> pressureShares{};
        std::array<double, kPressureLevelCount> leakPerLevel{};
        std::array<std::array<UINT, kPressureLevelCount>, kEventRowCount> eventsPerLevel{};
        int countedMinutes = 0;
        int actionTypeVisuRampe = 0;
        int timePercent = 90;
    };

    explicit CTernAutoWaveFormsReport(CTernAutoAnalysis* owner);
    ~CTernAutoWaveFormsReport() override;

    void UpdateReport() override;
    void SelectDates(const CArray<CMyOleDateTime>& nights) override;
    void ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime& from, const CMyOleDateTime& to,
                   int periodMode) override;
    bool DrawReport(CDC* dc) override;
    void BuildItems();
    void UpdateGraphs();

    // The waveform print: the zoomed window, and the figures unless only the waveforms are asked.
    void MakePDF(CPDFDocument& doc, bool onlyWaveForms);
    // The period text of the waveform file's name; empty while nothing is displayed.
    void GetPeriodName(CString& out);
    void ComputeStatistics();
    void ComputePDFPages(CUIntArray& pages);

    const Statistics& GetStatistics() const { return m_Stats; }
    const std::vector<CTernAutoSession*>& GetShownSessions() const { return m_ShownSessions; }
    bool IsNoNightSelected() const { return m_bNoNightSelected; }
    CTabloidBarTitledWaveForm& GetOverview() { return m_Frame.Overview(); }
    CZoomedBarTitledWaveForm& GetZoomed() { return m_Frame.Zoomed(); }
    CReportWnd& GetStatisticsPanel() { return m_Frame.Panel(); }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;

private:
    void OnStatisticsRClick(NMHDR* notification, LRESULT* result);
    void OnDisplayMoved() { UpdateGraphs(); }
    void OnDisplayDataChanged() { UpdateReport(); }
    void OnShowFlowReport();
    void OnAddPDFSelection();
    void OnDisplayReportSelection();
    LRESULT OnPrintWaveForms(WPARAM wParam, LPARAM lParam);
    LRESULT OnReportUpdate(WPARAM wParam, LPARAM lParam);
    LRESULT OnReportEraseBkgnd(WPARAM wParam, LPARAM lParam);
    void AddChannels();
    void BuildPanel(UINT message);

    // modkit::WaveFormReportHost
    bool HasShownSessions() const override { return !m_ShownSessions.empty(); }
    CMyOleDateTime GetSharedPosition() const override;
    void SetSharedPosition(const CMyOleDateTime& position) override;
    const CArray<CMyOleDateTime>& GetSelectedNights() const override;
    void ShowNights(const CArray<CMyOleDateTime>& nights) override;

    modkit::WaveFormReportFrame m_Frame;
    Statistics m_Stats;
    CGraph m_PressureHistogram;
    CGraph m_LeakGraph;
    CGraph m_IndexGraph;
    // The analysis view's data object's: never outlive it (rebuilt, stale, before it is replaced).
    std::vector<CTernAutoSession*> m_ShownSessions;
    bool m_bNoNightSelected = false;
};

}  // namespace gannet
