/*
 * Lays out and paints three consecutive months and keeps track of one chosen day. Display rebuilds
 * the cell table from m_dateWindow, and the other methods work from that table: ButtonDown
 * hit-tests it, InvertRects and EraseSelection move the mark over it. So Display has to run before
 * a click can hit anything, and a click shows only once InvertRects runs. Page changes the first
 * month and invalidates the month areas, while the cells keep the old months until the next
 * Display.
 */
#include "plover/drawings/Calendar.h"

#include <cstddef>

#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CWnd.h"

namespace {

constexpr UINT kFirstMonthText = 2537;    // "January"
constexpr UINT kFirstWeekdayText = 2154;  // "Su"
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kBandHeight = 100;

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when 400 divides them: 2000 is one, 1900 is not. The month
    // must be 1 to 12, as it indexes the table directly.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

CMyOleDateTime FirstOfMonth(int year, int month) {
    return CMyOleDateTime(year, month, 1, 0, 0, 0);
}

// Ignores the time of day: displayed cells stand at 00:00, while the programmed date may carry a
// time, as it does after the default constructor.
bool SameDay(const CMyOleDateTime& a, const CMyOleDateTime& b) {
    return a.GetDay() == b.GetDay() && a.GetMonth() == b.GetMonth() && a.GetYear() == b.GetYear();
}

// The day's number, centred at the top of its cell, in `colour`: over the red mark the number
// was lost, and with it which day was chosen; a cleared mark had lost it too.
void DrawNumber(CDC* dc, const LOGFONT& logFont, const CalendarCell& cell, COLORREF colour) {
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    const UINT oldAlign = dc->SetTextAlign(TA_CENTER | TA_TOP);
    CString number;
    number.Format(u"%d", cell.date.GetDay());
    dc->TextOut(cell.rect.left + cell.rect.Width() / 2, cell.rect.top, number);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

// The free pixel on each side keeps a mark off the spot that EraseSelection samples for the cell
// diagonally below and to the right. An empty rectangle stays empty.
CRect Shrunk(CRect r) {
    r.DeflateRect(1, 1);
    return r;
}

}  // namespace

Calendar::Calendar() {
    InitDefaults();
    m_dateProg = CMyOleDateTime::GetTickCount();
    SetDateWindow(m_dateProg);
}

Calendar::Calendar(const CRect& frame, const CMyOleDateTime& date) {
    InitDefaults();
    m_dateProg = date;
    SetDateWindow(date);
    m_frame = frame;
}

Calendar::Calendar(const Calendar& other) {
    InitDefaults();
    *this = other;
    // Assignment leaves the limits out, so without these two lines the copy would keep the
    // defaults from InitDefaults.
    m_limMin = other.m_limMin;
    m_limMax = other.m_limMax;
}

Calendar& Calendar::operator=(const Calendar& other) {
    m_dateProg = other.m_dateProg;
    m_dateWindow = other.m_dateWindow;
    m_frame = other.m_frame;
    m_rects = other.m_rects;
    m_cells = other.m_cells;
    return *this;
}

void Calendar::InitDefaults() {
    const CMyOleDateTime now = CMyOleDateTime::GetTickCount();
    for (CalendarCell& cell : m_cells) cell = CalendarCell{CRect(), now, false};
    m_font = LOGFONT{};
    m_font.lfHeight = 14;
    m_font.lfOutPrecision = OUT_TT_PRECIS;
    m_font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    m_font.lfQuality = PROOF_QUALITY;
    m_font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const char16_t face[] = u"Arial";
    for (std::size_t i = 0; i < std::size(face); ++i) m_font.lfFaceName[i] = face[i];
    // The limits apply to the first month shown, so October 2036 still brings November and
    // December 2036 into view.
    m_limMin = CMyOleDateTime(1996, 1, 1, 0, 0, 0);
    m_limMax = CMyOleDateTime(2036, 10, 1, 0, 0, 0);
}

void Calendar::SetDateWindow(const CMyOleDateTime& date) {
    m_dateWindow = FirstOfMonth(date.GetYear(), date.GetMonth());
}

CString Calendar::MonthItoA(int month) {
    CString text = u"xxxxx";
    if (month >= 1 && month <= 12) {
        text.Empty();
        text.LoadString(kFirstMonthText + static_cast<UINT>(month - 1));
    }
    return text;
}

CString Calendar::DateItoA(int dayOfWeek) {
    CString text = u"xx";
    if (dayOfWeek >= 1 && dayOfWeek <= 7) {
        text.Empty();
        text.LoadString(kFirstWeekdayText + static_cast<UINT>(dayOfWeek - 1));
    }
    return text;
}

void Calendar::Display(CDC* dc) {
    if (!dc) return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont font;
    font.CreateFontIndirect(&m_font);
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldColour = dc->GetTextColor();
    const UINT oldAlign = dc->GetTextAlign();
    const CSize m = dc->GetTextExtent(u"Septembre ");
    const CSize w = dc->GetTextExtent(u"WW");

    const CMyOleDateTime now = CMyOleDateTime::GetTickCount();
    // Three months fill at most 92 of the 94 cells; the rest keep today's date and an empty
    // rectangle, which no click can hit. The reset also clears the selected flags, so InvertRects
    // finds no old mark to erase on the new picture.
    for (CalendarCell& cell : m_cells) cell = CalendarCell{CRect(), now, false};

    std::size_t next = 0;
    int year = m_dateWindow.GetYear();
    int month = m_dateWindow.GetMonth();
    for (int i = 0; i < 3; ++i) {
        const int t = m_frame.top + kBandHeight * i;
        const int g = m_frame.left + m.cx + 10;
        // Six rows of seven columns below the weekday header. The header lies outside both
        // rectangles, so Page does not invalidate it; it is the same for every month.
        m_rects[static_cast<std::size_t>(i)] = CRect(g, t + w.cy, g + 7 * w.cx, t + 7 * w.cy);
        m_rects[static_cast<std::size_t>(3 + i)] = CRect(m_frame.left, t, g, t + 2 * m.cy);

        dc->SetTextColor(kBlue);
        dc->SetTextAlign(TA_LEFT | TA_TOP);
        dc->TextOut(m_frame.left + 5, t, MonthItoA(month));
        CString yearText;
        yearText.Format(u"%d", year);
        dc->TextOut(m_frame.left + 5, t + m.cy, yearText);
        dc->SetTextAlign(TA_CENTER | TA_TOP);
        for (int d = 1; d <= 7; ++d) dc->TextOut(g + (d - 1) * w.cx + w.cx / 2, t, DateItoA(d));

        dc->SetTextColor(kBlack);
        const int firstWeekday = FirstOfMonth(year, month).GetDayOfWeek();
        const int days = DaysInMonth(year, month);
        for (int day = 1; day <= days && next < m_cells.size(); ++day, ++next) {
            CalendarCell& cell = m_cells[next];
            cell.date = CMyOleDateTime(year, month, day, 0, 0, 0);
            const int x = g + (cell.date.GetDayOfWeek() - 1) * w.cx;
            // Row of the day, counted from 0. In a month that starts on a Wednesday (4), day 4
            // gives 6 / 7 = 0 and day 5, a Sunday, gives 7 / 7 = 1. The longest case, 31 days from
            // a Saturday, gives 36 / 7 = 5, the sixth row.
            const int y = t + w.cy + ((day + firstWeekday - 2) / 7) * w.cy;
            cell.rect = CRect(x, y, x + w.cx, y + w.cy);
            CString number;
            number.Format(u"%d", day);
            dc->TextOut(x + w.cx / 2, y, number);
        }
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }

    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColour);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    InvertRects(dc);
}

void Calendar::InvertRects(CDC* dc) {
    if (!dc) return;
    EraseSelection(dc);
    for (CalendarCell& cell : m_cells) {
        if (SameDay(cell.date, m_dateProg)) {
            cell.selected = true;
            // Today can match a leftover cell when its month is not in view; the empty rectangle
            // then keeps the fill and the number off the screen.
            if (const CRect r = Shrunk(cell.rect); !r.IsRectEmpty()) {
                dc->FillSolidRect(&r, kRed);
                DrawNumber(dc, m_font, cell, kWhite);
            }
            break;
        }
    }
}

void Calendar::EraseSelection(CDC* dc) {
    if (!dc) return;
    for (CalendarCell& cell : m_cells) {
        if (!cell.selected) continue;
        cell.selected = false;
        if (const CRect r = Shrunk(cell.rect); !r.IsRectEmpty()) {
            dc->FillSolidRect(&r, dc->GetPixel(cell.rect.left - 1, cell.rect.top - 1));
            DrawNumber(dc, m_font, cell, kBlack);
        }
    }
}

// The point must be in the coordinates of the last Display. PtInRect leaves out the right and
// bottom edges, so a point on the border of two days counts for just one. A miss keeps the date.
void Calendar::ButtonDown(CPoint point) {
    for (const CalendarCell& cell : m_cells) {
        if (cell.rect.PtInRect(point)) {
            m_dateProg = cell.date;
            return;
        }
    }
}

void Calendar::UpDate(CWnd* window) {
    Page(1, window);
}
void Calendar::DownDate(CWnd* window) {
    Page(-1, window);
}

void Calendar::Page(int direction, CWnd* window) {
    int year = m_dateWindow.GetYear();
    // One step back from January gives 0, which becomes December of the year before.
    int month = m_dateWindow.GetMonth() + direction;
    if (month > 12) {
        month = 1;
        ++year;
    } else if (month < 1) {
        month = 12;
        --year;
    }
    const CMyOleDateTime first = FirstOfMonth(year, month);
    if (first < m_limMin || first > m_limMax) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // Stored before the window test, so paging works without a window; only the repaint request is
    // then dropped.
    m_dateWindow = first;
    if (!window) return;
    for (const CRect& r : m_rects) window->InvalidateRect(&r, TRUE);
}
