#pragma once
// Three consecutive months drawn as day grids in a rectangle, one band of 100 pixels per month,
// with the selected (programmed) date marked in red. A click selects a day; the months page
// forwards and backwards between two limit dates.

#include <array>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Geometry.h"

class CDC;
class CWnd;

// One day of the grids: where it is drawn, its date, and whether it carries the mark.
struct CalendarCell {
    CRect rect;
    CMyOleDateTime date;
    bool selected = false;
};

class Calendar {
public:
    static constexpr int kCellCount = 94;
    // Rectangles 0 to 2: the day grids of the three months; 3 to 5: their name and year.
    static constexpr int kRectCount = 6;

    // Today selected, the current month first.
    Calendar();
    // `date` selected, its month first.
    Calendar(const CRect& frame, const CMyOleDateTime& date);
    // Also the limits; the font is the calendar's own.
    Calendar(const Calendar& other);
    // The dates, frame, rectangles and cells; the limits and the font stay this calendar's.
    Calendar& operator=(const Calendar& other);
    virtual ~Calendar() = default;

    CRect GetFrameDate() const { return m_frame; }
    void SetFrameRect(const CRect& frame) { m_frame = frame; }
    CMyOleDateTime GetDateProg() const { return m_dateProg; }
    void SetDateProg(const CMyOleDateTime& date) { m_dateProg = date; }
    CMyOleDateTime GetDateWindow() const { return m_dateWindow; }
    // Keeps the first day, 00:00, of the date's month.
    void SetDateWindow(const CMyOleDateTime& date);
    CMyOleDateTime GetLimMinDate() const { return m_limMin; }
    void SetLimMinDate(const CMyOleDateTime& date) { m_limMin = date; }
    CMyOleDateTime GetLimMaxDate() const { return m_limMax; }
    void SetLimMaxDate(const CMyOleDateTime& date) { m_limMax = date; }

    // The three months, then the mark.
    virtual void Display(CDC* dc);
    // Clears the mark, then marks the first cell of the programmed day.
    virtual void InvertRects(CDC* dc);
    // Each marked cell loses its mark and takes the colour just outside its top-left corner.
    void EraseSelection(CDC* dc);

    // The date of the cell under the point becomes the programmed date; nothing is drawn.
    void ButtonDown(CPoint point);
    // The next / previous month first, unless its first day lies outside the limits (a beep);
    // the month areas of the window are then repainted.
    void UpDate(CWnd* window);
    void DownDate(CWnd* window);

    // "January" ... "December" (texts 2537 to 2548); "xxxxx" outside 1 to 12.
    static CString MonthItoA(int month);
    // "Su" ... "Sa" (texts 2154 to 2160), Sunday first; "xx" outside 1 to 7.
    static CString DateItoA(int dayOfWeek);

    const CalendarCell& GetCell(int index) const { return m_cells.at(static_cast<std::size_t>(index)); }
    CRect GetRect(int index) const { return m_rects.at(static_cast<std::size_t>(index)); }
    const LOGFONT& GetFont() const { return m_font; }

private:
    void InitDefaults();
    void Page(int direction, CWnd* window);

    CMyOleDateTime m_dateWindow;
    CMyOleDateTime m_dateProg;
    CRect m_frame;
    std::array<CRect, kRectCount> m_rects{};
    std::array<CalendarCell, kCellCount> m_cells{};
    LOGFONT m_font{};
    CMyOleDateTime m_limMin;
    CMyOleDateTime m_limMax;
};
