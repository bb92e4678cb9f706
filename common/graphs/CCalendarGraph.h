#pragma once
// A graph whose X axis is a row of calendar days, one column per day, with day selection by the
// mouse and by program, zoom between readable columns and all days, and PDF output that spreads
// the days over as many pages as their columns need.

#include <utility>
#include <vector>

#include "common/graphs/CGraph.h"

// What the parent receives with WM_NOTIFY (code and first parameter 100) on a day click.
struct NMCALENDARGRAPH {
    NMHDR hdr;
    int x;
    int y;
    CMyOleDateTime day;
};

namespace graphs {
constexpr UINT NM_GRAPH_DAY_CLICKED = 100;
}

class CCalendarGraph : public CGraph {
public:
    CCalendarGraph();
    CCalendarGraph(double yMin, double yMax, CMyOleDateTime start, CMyOleDateTime end);
    ~CCalendarGraph() override = default;

    void ShowNumberOnHAxis(int n) { m_showNumbers = n; }
    void ShowDateOnHAxis(int d) { m_showNumbers = d == 0 ? 1 : 0; }
    void ShowSettingsChangedSymbol(int mode) { m_settingsMarkers = mode; }

    void SelectItems(const std::vector<CMyOleDateTime>& days);
    void SelectItems(CMyOleDateTime from, CMyOleDateTime to, int unused);
    int AddItemToSelection(const CMyOleDateTime& day);
    int RemoveItemFromSelection(const CMyOleDateTime& day);
    int FindItemInSelection(const CMyOleDateTime& day) const;
    int IsDateSelected(const CMyOleDateTime& day) const;
    int GetFirstSelectedItem(CMyOleDateTime& out) const;
    int GetLastSelectedItem(CMyOleDateTime& out) const;
    int GetRangeOfSelection(CMyOleDateTime& first, CMyOleDateTime& last, bool nights) const;
    int GetSelectedItems(std::vector<CMyOleDateTime>& out) const;
    int GetSelectedCount() const { return static_cast<int>(m_selection.size()); }
    void SelectAllItems();
    void EnsureVisible(CMyOleDateTime day);

    int GetVisibleDays() const { return m_visibleDays; }
    int GetShowNumbers() const { return m_showNumbers; }
    int GetOverflow() const { return m_overflow; }

protected:
    void InitMembers();
    int FindItem(CPoint point, CMyOleDateTime& day);
    CMyOleDateTime ReverseXProjection(CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

    void DrawXAxisPDF() override;
    void DrawXAxisDC() override;
    void DrawYAxisPDF() override;
    bool IsItemVisible(const CCurveItem& item) override;
    void ComputeProjections() override;
    using CGraph::ComputeProjections;
    double ProjectX(const CMyOleDateTime& date, int& page) override;
    double ProjectX(const CMyOleDateTime& date) override;
    using CGraph::ProjectX;
    void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) override;
    void OnBnClickedButtonZoom() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    virtual void DrawXAxisPDF(CMyOleDateTime& day, int last);
    virtual void DrawYAxisPDF(CMyOleDateTime& day, int last);

    // The column layout inside the plot between `left` and `right`; `fixedColumns` > 0 replaces
    // the count that the width and the zoom state give.
    void LayOutColumns(double left, double right, double top, double bottom, int fixedColumns);
    int TotalDays() const;
    graphs::DayAxisLayout LayOutDayAxis(const graphs::Medium& medium, const CMyOleDateTime& first, bool last);
    // The room under the axis that the turned date labels and the markers under them take.
    double DateLabelRoom();
    // The range's first and last dates, one a line, beside day numbers.
    CString RangeText() const;
    double RangeTextWidth();
    double DayWidth();
    void ScrollIntoView(const CMyOleDateTime& day);

    int m_showNumbers = 0;
    int m_visibleDays = 0;
    int m_settingsMarkers = 2;
    std::vector<CMyOleDateTime> m_selection;
    BYTE m_allSelected = 0;
    int m_tooltipReady = 0;
    CMyOleDateTime m_tooltipDay;
    CRect m_itemsRectPx;

public:
    // The tooltip of a settings-change marker: its day and what the mark means.
    static CString SettingsChangeTip(const CMyOleDateTime& day);
    // The settings-change markers of the last screen drawing, in pixels, with their days.
    const std::vector<std::pair<CRect, CMyOleDateTime>>& GetMarkerRects() const { return m_markerRects; }

private:
    std::vector<std::pair<CRect, CMyOleDateTime>> m_markerRects;
};
