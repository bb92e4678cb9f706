#pragma once
// The high-resolution flow the device recorded, ten samples a second, beside the minutes of the
// therapy session each flow session belongs to: the flow pane (flow, the four event counts, the
// upper-airway status, the session marks) and its overview (leak, pressure, events). Its nights
// are those the flow covers, selected on the analysis view's compliance graph, which stays
// disabled while the report is shown. It shares a time position with the waveform report.

#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/kit/tern/analysis/FlowReportPanes.h"

namespace gannet {

class CTernAutoFlowHRReport : public CTernAutoReportChildWnd {
public:
    static constexpr UINT kControlId = 968;

    // The flow pane's channels.
    enum FlowChannel : int {
        FC_FLOW = 0,
        FC_OBSTRUCTIVE = 1,
        FC_CENTRAL = 2,
        FC_SNORING = 3,
        FC_RUNS = 4,
        FC_UA_STATUS = 5,
        FC_SESSION = 6,
    };
    // The overview's channels.
    enum OverviewChannel : int { OC_LEAKS = 0, OC_PRESSURE = 1, OC_EVENTS = 2 };

    explicit CTernAutoFlowHRReport(CTernAutoAnalysis* owner);
    ~CTernAutoFlowHRReport() override;

    // The content is made when the window is: nothing to rebuild here.
    void UpdateReport() override {}
    // The nights are the flow's own, whatever the argument.
    void SelectDates(const CArray<CMyOleDateTime>& nights) override;
    // The flow pane, for any item type.
    void ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime& from, const CMyOleDateTime& to,
                   int periodMode) override;
    bool DrawReport(CDC* dc) override;
    void BuildItems();
    void UpdateGraphs();

    // The waveform print: the flow pane's displayed window on the page the view prepared.
    void MakePDF(CPDFDocument& doc);
    // The period text of the waveform print's file name.
    void GetPeriodName(CString& out);
    // The view holds another data object: the panes are filled again from it.
    void DataReplaced();

    int GetFirstShownSession() const { return m_nFirstShown; }
    int GetLastShownSession() const { return m_nLastShown; }
    CZoomedBarTitledWaveForm& GetFlowPane() { return m_Panes.Flow(); }
    CTabloidBarTitledWaveForm& GetOverviewPane() { return m_Panes.Overview(); }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;

private:
    void AddChannels();
    void OnDisplayMoved() { UpdateGraphs(); }
    void OnShowWaveFormsReport();
    LRESULT OnPrintWaveForms(WPARAM wParam, LPARAM lParam);
    LRESULT OnReportUpdate(WPARAM wParam, LPARAM lParam);

    modkit::tern::FlowReportPanes m_Panes;
    int m_nFirstShown = -1;
    int m_nLastShown = -1;
};

}  // namespace gannet
