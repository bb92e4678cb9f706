/*
 * Declares the session record, the message for the owner window and the calendar that ties them
 * together. Sessions must be added in order of their start, because DrawCurves stops at the first
 * one that starts after the shown span. The LayOut methods compute positions, colours and texts
 * for a medium, and Screen or Paper then draws the result, so both outputs follow the same rules.
 * Clicks and selection changes reach the owner as WM_NOTIFY messages.
 */
#pragma once
// The night calendar: one row per night, noon to noon, hours -12 .. +12 around the midnight
// inside the night; every therapy session is a bar coloured by its value. The user selects
// nights in the label column; the owner prints the selected nights.

#include <vector>

#include "common/graphs/CGraph.h"

class CNightCalendarItem {
public:
    CNightCalendarItem() = default;
    CNightCalendarItem(const CMyOleDateTime& start, const CMyOleDateTime& end, double value);
    // The end is the start plus the whole hours and whole minutes of `hours`.
    CNightCalendarItem(const CMyOleDateTime& start, double hours, double value);
    CNightCalendarItem(const CNightCalendarItem&) = default;
    CNightCalendarItem& operator=(const CNightCalendarItem&) = default;
    virtual ~CNightCalendarItem() = default;

    // Resets the value and the item data only; the times and the tool tip stay.
    void InitMembers() {
        m_value = 0;
        m_itemData = 0;
    }
    void SetValues(const CMyOleDateTime& start, const CMyOleDateTime& end, double value);
    CMyOleDateTime GetStartDateTime() const { return m_start; }
    CMyOleDateTime GetEndDateTime() const { return m_end; }
    double GetValue() const { return m_value; }
    CString GetToolTip() const { return m_toolTip; }
    void SetToolTip(const CString& text) { m_toolTip = text; }
    DWORD GetItemData() const { return m_itemData; }
    void SetItemData(DWORD data) { m_itemData = data; }
    // Hours from the midnight inside the night: 0 .. 12 in the morning, -12 .. 0 before.
    double GetRelativeStartHour() const;
    double GetRelativeEndHour() const;
    // The night of the session as a whole day, by the rule the drawing follows.
    CMyOleDateTime GetNightDate() const;

private:
    CMyOleDateTime m_start{0.0};
    CMyOleDateTime m_end{0.0};
    double m_value = 0;
    CString m_toolTip;
    DWORD m_itemData = 0;
};

namespace graphs {
constexpr UINT NM_NC_BUTTON_UP = 101;
constexpr UINT NM_NC_DBLCLK = 102;
constexpr UINT NM_NC_SELCHANGE = 103;
}  // namespace graphs

// hdr has to stay first: the receiver gets an NMHDR pointer with WM_NOTIFY and casts it to this
// type.
struct NMNIGHTCALENDAR {
    NMHDR hdr;
    int x;
    int y;
    // Null for selection changes and when no bar is under the mouse; otherwise valid only until
    // the message returns.
    CNightCalendarItem* item;
};

class CNightCalendar : public CGraph {
public:
    CNightCalendar();
    CNightCalendar(const CMyOleDateTime& firstNight, const CMyOleDateTime& lastNight);
    ~CNightCalendar() override = default;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, CCreateContext* context = nullptr) override;
    void SetDaysFont(const CString& font) { m_daysFont = font; }
    void AddItem(const CNightCalendarItem& item) { m_items.push_back(item); }
    void ResetGraph() override;
    // Prints the selected nights; the screen's range and layout come back afterwards.
    using CGraph::ExportPDF;
    void ExportPDF(CPDFDocument* document, const CDoubleRect& rect) override;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const std::vector<CNightCalendarItem>& GetItems() const { return m_items; }

    void SelectItems(CMyOleDateTime first, CMyOleDateTime last, int mode);
    void SelectItems(const std::vector<CMyOleDateTime>& nights, int mode);
    void SelectAllItems();
    int FindItemInSelection(const CMyOleDateTime& date) const;
    int RemoveItemFromSelection(const CMyOleDateTime& date);
    int GetFirstSelectedItem(CMyOleDateTime& date) const;
    int GetLastSelectedItem(CMyOleDateTime& date) const;
    int GetSelectedItems(std::vector<CMyOleDateTime>& out) const;
    int GetSelectedCount() const { return static_cast<int>(m_selection.size()); }
    int GetRangeOfSelection(CMyOleDateTime& first, CMyOleDateTime& last, bool nights) const;
    void EnsureVisible(CMyOleDateTime date);

    // In black and white the result is 0 inside the palette's limits, 1 below and 2 above them;
    // LayOutSession hatches the bar for a result other than 0.
    int GetColorFromValue(double value, CColor& color) const override;
    // Fills the grey ramp on first use, light to dark: limits of 4 and 19 give 15, made even to 16
    // greys.
    int LoadBWPalette() const;

    int GetVisibleRows() const { return m_visibleRows; }
    int IsAllSelected() const { return m_allSelected; }
    CMyOleDateTime GetYFrom() const { return m_yFromDate; }
    CMyOleDateTime GetYTo() const { return m_yToDate; }

protected:
    int DataAvailable() override { return m_items.empty() ? 0 : 1; }
    void ComputeProjections() override;
    using CGraph::ComputeProjections;
    void ComputeAxisRanges() override;
    double ProjectY(const CMyOleDateTime& date) override;
    using CGraph::ProjectY;
    virtual double ProjectY(CMyOleDateTime date, int& page);

    int IsClicInLegend(CPoint point) const;
    int FindItem(CPoint point, CNightCalendarItem& item);
    int FindDate(CPoint point, CMyOleDateTime& date);
    virtual CMyOleDateTime ReverseYProjection(CPoint point);

    void DrawCurves() override;
    void DrawAxisDC() override;
    void DrawAxisPDF() override;
    // The hour labels over the rows whose top is `top`.
    std::vector<graphs::TextMark> LayOutHourLabels(double top, const graphs::Medium& medium);
    // The line above a row takes its grey from the night before: after a Sunday it is 192 instead
    // of 235, so the weeks stand apart.
    graphs::NightRowsLayout LayOutRows(const graphs::Medium& medium, const std::vector<CMyOleDateTime>& nights,
                                       bool closed, double closing);
    // A session across noon is split: 10:00 to 14:00 gives hours 10 to 12 in the row of the day
    // before and -12 to -10 in the row of its own date. One that starts before the first night, or
    // ends after the noon that closes the last, gets no bars.
    graphs::NightBarsLayout LayOutSession(const CNightCalendarItem& item, const graphs::Medium& medium);
    virtual void DrawItem(const CNightCalendarItem& item);
    // A change before noon belongs to the night before: 06:00 on the 11th moves back half a day,
    // into the row of the 10th.
    void DrawSettingsChangedSymbols() override;
    virtual void DrawCalendarBackground();
    virtual void DrawCalendarBackgroundDC();
    virtual void DrawCalendarBackgroundPDF();
    graphs::CalendarBackgroundLayout LayOutBackground(const graphs::Medium& medium, double top, double bottom);
    graphs::LegendStripLayout LayOutLegendStrip(const graphs::Medium& medium);
    void DrawLegendStrip();

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar) override;

    void Notify(UINT code, CPoint point, CNightCalendarItem* item);
    CRect LabelColumnPixels() const;
    double RowHeight();
    bool IsBW() const;
    void InitMembers();

    std::vector<CNightCalendarItem> m_items;
    // Whole rows that fit the height; on paper, the nights to a page.
    int m_visibleRows = 0;
    mutable std::vector<CColor> m_bwPalette;
    CRect m_headerCell{0, 0, 0, 0};
    CString m_daysFont;
    std::vector<CMyOleDateTime> m_selection;
    // While this is set, LayOutRows does not need to look a night up in m_selection.
    BYTE m_allSelected = 0;
};
