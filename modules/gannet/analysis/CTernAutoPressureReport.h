#pragma once
// The pressure report: a calendar graph of the nights' pressures (average, set range, measured
// range, settings changes) on the left, and on the right a text panel summing up the selected
// period: the period, the settings in force at its end, the pressures with the percentile
// pressure, the detected events with their indices, the leaks, the last three with their graphs.

#include "common/graphs/CGraph.h"
#include "common/graphs/CPressureGraph.h"
#include "common/reports/CReportWnd.h"
#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/kit/analysis/CalendarGraphPanes.h"

class CReportWndItem;

namespace gannet {

class CTernAutoSettings;

class CTernAutoPressureReport : public CTernAutoReportChildWnd {
public:
    static constexpr UINT kControlId = 967;
    static constexpr int kPanelWidth = 465;
    static constexpr int kItemPressure = 6;
    static constexpr int kItemPressureG = 7;

    explicit CTernAutoPressureReport(CTernAutoAnalysis* owner);
    ~CTernAutoPressureReport() override;

    void UpdateReport() override;
    void SelectDates(const CArray<CMyOleDateTime>& nights) override;
    void ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime& from, const CMyOleDateTime& to,
                   int periodMode) override;
    // The calendar's items, one per night of the owner.
    void BuildItems();
    // The text panel and, through the owner, its three graphs.
    void UpdateGraphs();

    CPressureGraph& GetPressureCalendar() { return m_PressureCalendar; }
    CReportWnd& GetReportWnd() { return m_ReportWnd; }
    int GetPanelWidth() const { return m_nPanelWidth; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void OnCalendarSelChanged(NMHDR* notification, LRESULT* result);
    void OnReportRClick(NMHDR* notification, LRESULT* result);
    LRESULT OnReportEraseBkgnd(WPARAM wParam, LPARAM lParam);
    void AddSettingsRows(int group, CReportWndItem& item, const CTernAutoSettings& settings);

    int m_nPanelWidth = kPanelWidth;
    // The owner's night list the calendar was filled from.
    CPressureGraph m_PressureCalendar;
    CReportWnd m_ReportWnd;
    CGraph m_IndexGraph;
    CGraph m_PressureGraph;
    CGraph m_LeaksGraph;
    // Lays out and drives the two panes above; declared last, it goes first.
    modkit::CalendarGraphPanes m_Panes;
};

}  // namespace gannet
