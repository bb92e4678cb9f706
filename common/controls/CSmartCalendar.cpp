/*
 * Draws the month of m_selected and turns clicks into a new selection. OnPaint is also the layout
 * step: it fills m_dayRects, m_dayCount and m_arrows, and the mouse handlers test the pointer
 * against these, so nothing can be hit before the first painting. Click either picks a day and
 * informs the owner, who can then fetch it with GetSelectedDate, or moves m_selected to another
 * month and invalidates the window, which brings new rectangles. A symbol type must be added
 * before dates can be attached to it.
 */
#include "common/controls/CSmartCalendar.h"

#include <algorithm>

#include "common/base/CommonLibrary.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/Resources.h"

IMPLEMENT_DYNAMIC(CSmartCalendar, CCustWnd)

namespace {

constexpr DWORD kCalendarStyle = 0x50010001;  // child, visible, tab stop
constexpr int kPanelInset = 5;
// Column centres lie at x = 30, 70 and so on to 270. The arrows, band and lines in OnPaint use
// literal coordinates made for this grid, so a change here needs one there too.
constexpr int kColumnStep = 40;
constexpr int kFirstColumnX = 30;
constexpr int kFirstRowTop = 59;
constexpr int kRowStep = 20;
constexpr int kSymbolRowY = 190;
// The symbol buttons carry no text of the string table.
constexpr const char16_t* kPreviousText = u"previous";
constexpr const char16_t* kNextText = u"next";

// Numbers months consecutively, so that stepping and comparing work across a year's end: December
// 2023 is 24287 and January 2024 is 24288.
int MonthIndex(const COleDateTime& d) {
    return d.GetYear() * 12 + d.GetMonth() - 1;
}

}  // namespace

CSmartCalendar::CSmartCalendar() = default;
CSmartCalendar::~CSmartCalendar() = default;

BOOL CSmartCalendar::Create(const RECT& rect, CWnd* owner, UINT id, CCreateContext* context) {
    m_creationRect = rect;
    m_owner = owner;
    return CWnd::Create(nullptr, u"SmartCalendar", kCalendarStyle, rect, owner, id, context);
}

int CSmartCalendar::OnCreate(LPCREATESTRUCT cs) {
    if (CCustWnd::OnCreate(cs) == -1) return -1;
    // Local time, as every other date of the system: the framed day is the user's today.
    m_today = CMyOleDateTime::GetTickCount();
    // Replaces a date given to SetSelectedDate before the window existed; an owner's own choice
    // has to be set after creation.
    m_selected = m_today;
    return 0;
}

int CSmartCalendar::GetSelectedDate(CMyOleDateTime& date) const {
    date = m_selected;
    return 0;
}

// Click on a day switches this off again, so the owner must call here once more to resume
// highlighting.
int CSmartCalendar::ActivateRollOver(int on) {
    m_rollOver = on != 0;
    return 0;
}

int CSmartCalendar::AddSymbolType(UINT, int bitmapId) {
    if (m_typeCount >= kMaxSymbolTypes) return -1;
    // Types are numbered from 0 in the order of the calls. The number is used up even if the
    // picture fails to load; DrawSymbol then skips that type.
    SymbolType& type = m_types[m_typeCount++];
    return type.picture.LoadBitmap(static_cast<UINT>(bitmapId)) ? 0 : -1;
}

// Refuses an unregistered type or a full list with -1. Duplicates are kept, and no repaint is
// requested here.
int CSmartCalendar::AddSymbolPos(UINT type, const CMyOleDateTime& date) {
    if (type >= static_cast<UINT>(m_typeCount)) return -1;
    std::vector<CMyOleDateTime>& dates = m_types[type].dates;
    if (static_cast<int>(dates.size()) >= kMaxSymbolDates) return -1;
    dates.push_back(date);
    return 0;
}

int CSmartCalendar::CleanRemindersPos() {
    // Pictures and type numbers survive, so new dates can be added without registering the types
    // again.
    for (SymbolType& type : m_types) type.dates.clear();
    return 0;
}

int CSmartCalendar::GetMaxAllowedYears(UINT& before, UINT& after) const {
    before = kYearsAround;
    after = kYearsAround;
    return 0;
}

int CSmartCalendar::DaysInMonth(const CMyOleDateTime& date) {
    if (date.GetStatus() != COleDateTime::valid) return 30;
    switch (date.GetMonth()) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        case 2:
            return date.GetYear() % 4 == 0 ? 29 : 28;
        default:
            return 30;
    }
}

CRect CSmartCalendar::GetDayRect(int day) const {
    // Day 0, which stands for no hovered day, yields an empty rectangle, so callers can pass
    // m_hoverDay unchecked.
    return day >= 1 && day <= m_dayCount ? m_dayRects[day - 1] : CRect();
}

void CSmartCalendar::DrawTriangle(CDC& dc, const CPoint& apex, EDirection direction) {
    // The base lies 10 pixels behind the tip: a left arrow with its apex at (20, 25) has its other
    // corners at (30, 20) and (30, 30), inside the click area from 15 to 35.
    const int dx = direction == kLeft ? 10 : -10;
    const POINT corners[3] = {{apex.x, apex.y}, {apex.x + dx, apex.y - 5}, {apex.x + dx, apex.y + 5}};
    CBrush brush;
    brush.CreateSolidBrush(RGB(4, 0, 0));
    CPen pen(PS_SOLID, 1, RGB(4, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.Polygon(corners, 3);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CSmartCalendar::DrawSymbol(CDC& dc, int type, int x, int centreY, bool endsAtX) {
    // OnPaint asks for type 1 without knowing whether it exists, so a missing type or picture must
    // simply draw nothing.
    if (type >= m_typeCount || !m_types[type].picture.GetSafeHandle()) return;
    BITMAP info{};
    m_types[type].picture.GetBitmap(&info);
    m_pOldObject = m_memDC.SelectObject(&m_types[type].picture);
    // With endsAtX the picture's right edge meets x: one 16 wide at 268 starts at 252. SRCAND lets
    // the background show through white pixels.
    dc.BitBlt(endsAtX ? x - info.bmWidth : x, centreY - info.bmHeight / 2, info.bmWidth, info.bmHeight, &m_memDC, 0, 0,
              SRCAND);
    m_memDC.SelectObject(m_pOldObject);
}

void CSmartCalendar::OnPaint() {
    CPaintDC dc(this);
    // DrawSymbol relies on this DC, so it has to exist before the first symbol is drawn.
    m_memDC.CreateCompatibleDC(&dc);
    CRect panel;
    GetClientRect(&panel);
    panel.DeflateRect(kPanelInset, kPanelInset);
    dc.SetBkMode(TRANSPARENT);
    m_pOldPen = dc.SelectObject(&m_pens[4]);
    m_pOldBrush = dc.SelectObject(&m_brushes[0]);
    m_pOldFont = dc.SelectObject(&m_fonts[0]);
    const UINT oldAlign = dc.GetTextAlign();
    dc.RoundRect(panel.left, panel.top, panel.right, panel.bottom, 17, 17);

    // Month band and title.
    dc.SelectObject(&m_brushes[7]);
    dc.Rectangle(panel.left, 15, panel.right, 35);
    const bool valid = m_selected.GetStatus() == COleDateTime::valid;
    dc.SetTextColor(RGB(255, 255, 255));
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    if (valid) dc.TextOut(150, 18, m_selected.Format(u"%B %Y"));

    // Month arrows, five years around today at most.
    const int thisYear = m_today.GetYear();
    // With today in 2024 the back arrow disappears in January 2019 and the forward arrow in
    // December 2029. An invalid selection shows both, though MoveMonth then does nothing.
    const bool previousShown =
        !valid || !(m_selected.GetMonth() == 1 && m_selected.GetYear() <= thisYear - kYearsAround);
    const bool nextShown = !valid || !(m_selected.GetMonth() == 12 && m_selected.GetYear() >= thisYear + kYearsAround);
    // A hidden arrow gets an empty rectangle, which contains no point, so neither Click nor the
    // cursor test needs to know that it is hidden.
    m_arrows[0] = previousShown ? CRect(15, 15, 35, 35) : CRect();
    m_arrows[1] = nextShown ? CRect(265, 15, 285, 35) : CRect();
    if (previousShown) DrawTriangle(dc, CPoint(20, 25), kLeft);
    if (nextShown) DrawTriangle(dc, CPoint(280, 25), kRight);

    // Day names, Monday first.
    dc.SetTextColor(RGB(0, 0, 0));
    CString sunday;
    sunday.LoadString(IDS_WEEKDAY_SUNDAY);
    for (int c = 0; c < 7; ++c) {
        CString name;
        // The string ids start with Sunday: column 0 takes id 2155 for Monday, and column 6 wraps
        // round to 2154.
        name.LoadString(IDS_WEEKDAY_SUNDAY + (c + 1) % 7);
        dc.TextOut(kFirstColumnX + kColumnStep * c, 38, name);
    }
    dc.SelectObject(&m_pens[0]);
    dc.MoveTo(20, 55);
    dc.LineTo(280, 55);

    // Days.
    const CSize cell = dc.GetTextExtent(sunday);
    m_dayCount = DaysInMonth(m_selected);
    int column = 0;
    if (valid) {
        COleDateTime first;
        first.SetDate(m_selected.GetYear(), m_selected.GetMonth(), 1);
        // GetDayOfWeek counts from 1 for Sunday, so Monday gives (2 + 5) % 7 = 0 and Sunday (1 +
        // 5) % 7 = 6.
        column = (first.GetDayOfWeek() + 5) % 7;
    }
    const bool todayShown =
        valid && m_today.GetYear() == m_selected.GetYear() && m_today.GetMonth() == m_selected.GetMonth();
    int row = 0;
    for (int d = 1; d <= m_dayCount; ++d) {
        const int centre = kColumnStep * column + kFirstColumnX;
        const int top = kFirstRowTop + kRowStep * row;
        CRect r(centre - cell.cx / 2, top, centre - cell.cx / 2 + cell.cx, top + cell.cy);
        m_dayRects[d - 1] = r;
        // The frame is filled, so it must come before the symbols and the number, or it would
        // cover them.
        if (todayShown && d == m_today.GetDay()) {
            CRect frame = r;
            frame.InflateRect(2, 2);
            dc.SelectObject(&m_brushes[2]);
            dc.Rectangle(&frame);
        }
        // Symbols of several types on one day share the same spot and are merged by the AND copy.
        for (int t = 0; valid && t < m_typeCount; ++t)
            for (const CMyOleDateTime& date : m_types[t].dates)
                if (date.GetYear() == m_selected.GetYear() && date.GetMonth() == m_selected.GetMonth() &&
                    date.GetDay() == d)
                    DrawSymbol(dc, t, r.right, r.CenterPoint().y, false);
        dc.SetTextColor(d == m_hoverDay ? RGB(255, 255, 0) : RGB(0, 0, 0));
        dc.TextOut(centre, top, CString::Formatted(u"%d", d));
        // Sunday closes a week: the line goes below it, and the next day starts a new row.
        if (column == 6) {
            dc.MoveTo(20, top + 17);
            dc.LineTo(280, top + 17);
            ++row;
        }
        column = (column + 1) % 7;
    }
    // Equals the current row's top plus 17. The grid reaches row 5 at most, which gives 176 and
    // stays above the symbol arrows at 180.
    dc.MoveTo(20, kRowStep * row + 76);
    dc.LineTo(280, kRowStep * row + 76);

    // Symbol navigation.
    dc.SetTextColor(RGB(0, 0, 0));
    const int textHeight = dc.GetTextExtent(kPreviousText).cy;
    DrawTriangle(dc, CPoint(20, kSymbolRowY), kLeft);
    m_arrows[2] = CRect(15, 180, 35, 200);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(32, kSymbolRowY - textHeight / 2, kPreviousText);
    // Type 1 illustrates both symbol buttons, while JumpToSymbol searches the dates of all types.
    DrawSymbol(dc, 1, 32 + dc.GetTextExtent(kPreviousText).cx, kSymbolRowY, false);
    DrawTriangle(dc, CPoint(280, kSymbolRowY), kRight);
    m_arrows[3] = CRect(265, 180, 285, 200);
    int nextRight = 268;
    if (m_typeCount > 1 && m_types[1].picture.GetSafeHandle()) {
        BITMAP info{};
        m_types[1].picture.GetBitmap(&info);
        DrawSymbol(dc, 1, 268, kSymbolRowY, true);
        // The text ends where the picture begins: 268 without a picture, 252 with one 16 wide.
        nextRight -= info.bmWidth;
    }
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    dc.TextOut(nextRight, kSymbolRowY - textHeight / 2, kNextText);

    dc.SetTextAlign(oldAlign);
    dc.SelectObject(m_pOldFont);
    dc.SelectObject(m_pOldBrush);
    dc.SelectObject(m_pOldPen);
    // Released so that the next painting can create the memory DC anew.
    m_memDC.DeleteDC();
}

void CSmartCalendar::OnMouseMove(UINT flags, CPoint point) {
    if (m_rollOver) {
        for (int d = 1; d <= m_dayCount; ++d) {
            // Moving within the hovered day changes nothing, and blank space between cells keeps
            // the last highlight. Otherwise the old and the new cell are repainted.
            if (!m_dayRects[d - 1].PtInRect(point) || d == m_hoverDay) continue;
            const CRect old = GetDayRect(m_hoverDay);
            if (!old.IsRectEmpty()) InvalidateRect(&old, FALSE);
            m_hoverDay = d;
            InvalidateRect(&m_dayRects[d - 1], FALSE);
            break;
        }
    }
    m_cursorOverArrow =
        std::any_of(m_arrows.begin(), m_arrows.end(), [&](const CRect& r) { return r.PtInRect(point); });
    CCustWnd::OnMouseMove(flags, point);
}

BOOL CSmartCalendar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_cursorOverArrow) {
        ::SetCursor(platform::ui::LoadCursorResource(common::res::IDC_CURSOR_HAND, GetGraphicsHINSTANCE()));
        return TRUE;
    }
    return CCustWnd::OnSetCursor(wnd, hitTest, message);
}

// A day the target month lacks becomes that month's last day, so the date stays valid.
void CSmartCalendar::MoveMonth(int step) {
    if (m_selected.GetStatus() != COleDateTime::valid) return;
    // From January 2024, step -1 gives 24287, which splits into year 2023 and month 12. From 31
    // January 2024, step 1 gives 29 February, with the time of day kept.
    const int index = MonthIndex(m_selected) + step;
    const int year = index / 12;
    const int month = index % 12 + 1;
    CMyOleDateTime firstOfMonth(year, month, 1, 0, 0, 0);
    const int day = std::min(m_selected.GetDay(), DaysInMonth(firstOfMonth));
    m_selected = CMyOleDateTime(year, month, day, m_selected.GetHour(), m_selected.GetMinute(), m_selected.GetSecond());
}

// Compares whole months, so symbols in the displayed month are passed over, then takes the date
// nearest to it. Shown March with symbols on 2 and 9 May, a jump forward selects 2 May; a jump
// back takes the latest date of an earlier month. Without a match the selection stays, and the
// owner is not told of a jump.
void CSmartCalendar::JumpToSymbol(bool later) {
    if (m_selected.GetStatus() != COleDateTime::valid) return;
    const int month = MonthIndex(m_selected);
    const CMyOleDateTime* best = nullptr;
    for (int t = 0; t < m_typeCount; ++t)
        for (const CMyOleDateTime& date : m_types[t].dates) {
            if (date.GetStatus() != COleDateTime::valid) continue;
            const int m = MonthIndex(date);
            if (later ? m <= month : m >= month) continue;
            if (!best || (later ? date < *best : date > *best)) best = &date;
        }
    if (!best) return;
    m_selected = *best;
    Invalidate();
}

void CSmartCalendar::Click(CPoint point) {
    // Days are tested before arrows, and the selection is stored before the owner is told, so its
    // handler already reads the new date, set to midnight.
    for (int d = 1; d <= m_dayCount; ++d) {
        if (!m_dayRects[d - 1].PtInRect(point)) continue;
        if (m_selected.GetStatus() == COleDateTime::valid)
            m_selected = CMyOleDateTime(m_selected.GetYear(), m_selected.GetMonth(), d, 0, 0, 0);
        if (m_owner && m_owner->GetSafeHwnd()) m_owner->SendMessage(WM_LBUTTONDOWN, 0, 0);
        // The rectangle must be fetched while m_hoverDay still names the day; the repaint then
        // removes its highlight.
        const CRect hovered = GetDayRect(m_hoverDay);
        if (!hovered.IsRectEmpty()) InvalidateRect(&hovered, FALSE);
        m_hoverDay = 0;
        m_rollOver = false;
        return;
    }
    if (m_arrows[0].PtInRect(point)) {
        MoveMonth(-1);
        Invalidate();
    } else if (m_arrows[1].PtInRect(point)) {
        MoveMonth(1);
        Invalidate();
    } else if (m_arrows[3].PtInRect(point)) {
        JumpToSymbol(true);
    } else if (m_arrows[2].PtInRect(point)) {
        JumpToSymbol(false);
    }
}

void CSmartCalendar::OnLButtonDown(UINT flags, CPoint point) {
    Click(point);
    CCustWnd::OnLButtonDown(flags, point);
}

// The second press of a quick pair arrives as a double click; treating it as a click lets rapid
// presses on an arrow each move on.
void CSmartCalendar::OnLButtonDblClk(UINT flags, CPoint point) {
    Click(point);
    CCustWnd::OnLButtonDblClk(flags, point);
}
