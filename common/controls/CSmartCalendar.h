#pragma once
// A painted one-month calendar: the month on a dark band, the days in a Monday-first grid with
// today framed, up to five kinds of symbol pictures beside chosen days, arrows to the previous
// and next month (five years around today) and to the nearest month holding a symbol. A click on
// a day selects it and tells the owner with WM_LBUTTONDOWN (0, 0).

#include <array>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/controls/CCustWnd.h"

class CSmartCalendar : public CCustWnd {
    DECLARE_DYNAMIC(CSmartCalendar)
public:
    enum EDirection { kLeft = 0, kRight = 1 };
    static constexpr int kMaxSymbolTypes = 5;
    static constexpr int kMaxSymbolDates = 999;
    static constexpr int kYearsAround = 5;
    // Weekday abbreviations (2154 Sunday ... 2160 Saturday) and the symbol buttons' texts.
    static constexpr UINT IDS_WEEKDAY_SUNDAY = 2154;

    CSmartCalendar();
    ~CSmartCalendar() override;

    BOOL Create(const RECT& rect, CWnd* owner, UINT id, CCreateContext* context = nullptr);
    int GetSelectedDate(CMyOleDateTime& date) const;
    int GetHeight() const { return m_creationRect.Height(); }
    int ActivateRollOver(int on);
    int AddSymbolType(UINT unused, int bitmapId);
    int AddSymbolPos(UINT type, const CMyOleDateTime& date);
    int CleanRemindersPos();
    int GetMaxAllowedYears(UINT& before, UINT& after) const;
    void DrawTriangle(CDC& dc, const CPoint& apex, EDirection direction);

    // What the tests and the owner read.
    void SetSelectedDate(const CMyOleDateTime& date) { m_selected = date; }
    void SetToday(const CMyOleDateTime& today) { m_today = today; }
    int GetHoveredDay() const { return m_hoverDay; }
    bool IsRollOverOn() const { return m_rollOver; }
    // Days of the displayed month and the cell of day d (1-based) from the last painting.
    int GetDayCount() const { return m_dayCount; }
    CRect GetDayRect(int day) const;
    // Arrow rectangles, empty when the arrow is hidden: 0 previous month, 1 next month,
    // 2 previous symbol, 3 next symbol.
    CRect GetArrowRect(int arrow) const { return m_arrows[arrow]; }
    // Number of days of a month as the calendar counts them (30 for an invalid date).
    static int DaysInMonth(const CMyOleDateTime& date);

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
    struct SymbolType {
        CBitmap picture;
        std::vector<CMyOleDateTime> dates;
    };
    void MoveMonth(int step);
    void JumpToSymbol(bool later);
    void DrawSymbol(CDC& dc, int type, int x, int centreY, bool endsAtX);
    void Click(CPoint point);

    CWnd* m_owner = nullptr;
    CRect m_creationRect;
    CMyOleDateTime m_selected;
    CMyOleDateTime m_today;
    int m_typeCount = 0;
    std::array<SymbolType, kMaxSymbolTypes> m_types;
    int m_dayCount = 0;
    std::array<CRect, 31> m_dayRects;
    int m_hoverDay = 0;
    bool m_rollOver = false;
    bool m_cursorOverArrow = false;
    std::array<CRect, 4> m_arrows;
};
