#pragma once
// The report shown first after data arrives: the selected period summed up (usage and
// compliance, days with and without use, durations, pressures, events with their indices,
// leaks, the latest settings) beside a night calendar of the downloaded nights.

#include "common/graphs/CGraph.h"
#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/kit/analysis/CalendarReportPanes.h"

class CReportWnd;
class CReportWndItem;
class CTextBox;

namespace gannet {

class CTernAutoSettings;

class CTernAutoSynthesisReport : public CTernAutoReportChildWnd {
public:
    static constexpr UINT kControlId = 965;

    explicit CTernAutoSynthesisReport(CTernAutoAnalysis* owner);
    ~CTernAutoSynthesisReport() override;

    void UpdateReport() override;
    void SelectDates(const CArray<CMyOleDateTime>& nights) override;
    void ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime& from, const CMyOleDateTime& to,
                   int periodMode) override;
    void BuildItems();

    // The rows of one settings record, also listed per record by the settings report.
    static void AddSettingsBlock(CReportWnd& report, int group, CReportWndItem& item,
                                 const CTernAutoSettings& settings);

    CNightCalendar& GetNightCalendar() { return m_Panes.Calendar(); }
    CReportWnd& GetReportWnd() { return m_Panes.Report(); }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void OnCalendarSelChanged(NMHDR* notification, LRESULT* result);
    void OnCalendarDblClk(NMHDR* notification, LRESULT* result);
    void OnReportRClick(NMHDR* notification, LRESULT* result);
    LRESULT OnReportEraseBkgnd(WPARAM wParam, LPARAM lParam);

    modkit::CalendarReportPanes m_Panes;
    CGraph m_LeaksGraph;
    CGraph m_IndexGraph;
};

}  // namespace gannet
