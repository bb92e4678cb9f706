/*
 * Lays out, selects and hit-tests the calendar, with dates held as days whose fraction is the
 * time. ComputeAxisRanges picks the first and last night, ComputeProjections turns them into rows,
 * pages and scales, and ProjectY and ReverseYProjection map between dates and positions with these
 * members, so the hit tests depend on the last layout. Mouse handlers change m_selection and tell
 * the parent through Notify. The same selection decides which nights are printed, and since paper
 * and screen share the layout members, ExportPDF puts them back.
 */
#include "common/graphs/CNightCalendar.h"

#include <algorithm>
#include <cmath>

#include "common/base/CommonLibrary.h"
#include "common/graphs/GraphResourceIds.h"
#include "common/reports/CPDF.h"
#include "common/reports/CPDFDocument.h"
#include "platform/core/ResourceChain.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/Resources.h"
#include "platform/ui/UiConstants.h"

namespace {

constexpr UINT kIdsNightCalendar = 2447;
constexpr double kHalfDay = 0.5;
constexpr int kMaxRows = 100000;  // a guard: a caller's huge range never loops for ever

CMyOleDateTime Day(const CMyOleDateTime& date) {
    CMyOleDateTime day(std::trunc(static_cast<double>(date)));
    day.SetStatus(COleDateTime::valid);
    return day;
}

CMyOleDateTime Plus(const CMyOleDateTime& date, double days) {
    CMyOleDateTime d(static_cast<double>(date) + days);
    d.SetStatus(COleDateTime::valid);
    return d;
}

// Whole days of a difference: rounded to the second, then cut toward zero.
long WholeDays(const CMyOleDateTime& from, const CMyOleDateTime& to) {
    // A difference of 2.999999 days is 259199.9 seconds, which rounds to 259200 and so counts as 3
    // days; cutting at once would give 2.
    const double seconds = std::round((static_cast<double>(to) - static_cast<double>(from)) * 86400.0);
    return static_cast<long>(std::trunc(seconds / 86400.0));
}

// Hours from noon on count back from the next midnight: 23:30 gives 23.5 - 24 = -0.5, 12:00 gives
// -12, and 06:30 stays 6.5. Seconds are ignored. A date that is not valid gives about -25.02,
// outside the plot.
double RelativeHour(const CMyOleDateTime& date) {
    const bool ok = date.GetStatus() == COleDateTime::valid;
    const double x = ok ? date.GetHour() + date.GetMinute() / 60.0 : -1.0 - 1.0 / 60.0;
    return (x >= 0 && x < 12) ? x : x - 24;
}

bool IsZero(const CMyOleDateTime& d) {
    return d.GetStatus() == COleDateTime::valid && static_cast<double>(d) == 0.0;
}

CMyOleDateTime ValidZero() {
    CMyOleDateTime d(0.0);
    d.SetStatus(COleDateTime::valid);
    return d;
}

}  // namespace

// ---- Items -----------------------------------------------------------------------------------

CNightCalendarItem::CNightCalendarItem(const CMyOleDateTime& start, const CMyOleDateTime& end, double value)
    : m_start(start), m_end(end), m_value(value) {}

CNightCalendarItem::CNightCalendarItem(const CMyOleDateTime& start, double hours, double value)
    : m_start(start), m_value(value) {
    // 7.75 hours gives h = 7 and m = 45, so the end lies 7/24 + 45/1440 of a day after the start.
    const double h = std::trunc(hours);
    const double m = std::trunc((hours - h) * 60.0);
    m_end = Plus(start, h / 24.0 + m / 1440.0);
}

void CNightCalendarItem::SetValues(const CMyOleDateTime& start, const CMyOleDateTime& end, double value) {
    m_start = start;
    m_end = end;
    m_value = value;
}

double CNightCalendarItem::GetRelativeStartHour() const {
    return RelativeHour(m_start);
}

double CNightCalendarItem::GetRelativeEndHour() const {
    return RelativeHour(m_end);
}

CMyOleDateTime CNightCalendarItem::GetNightDate() const {
    // A start of 12:00 to 12:59 belongs to the night of its own date, as the bars show it.
    CMyOleDateTime night = m_start;
    if (!night.ToNCDate()) night = Day(Plus(m_start, -1.0));
    return night;
}

// ---- Calendar --------------------------------------------------------------------------------

CNightCalendar::CNightCalendar() {
    InitMembers();
}

CNightCalendar::CNightCalendar(const CMyOleDateTime& firstNight, const CMyOleDateTime& lastNight) {
    InitMembers();
    m_yFromDate = firstNight;
    m_yToDate = lastNight;
}

void CNightCalendar::InitMembers() {
    m_title.LoadString(kIdsNightCalendar);
    // The X axis members describe the value scale of the legend strip, not the hours, which
    // ComputeProjections fixes at -12 to 12.
    m_xAxisType = GRAPH_AXIS_NUMBER;
    m_xFormat = u"%.f";
    m_yAxisType = GRAPH_AXIS_DATE;
    SetDrawGrids(0, 0);
    ReverseYAxis(1);
    m_legendsFontSize = 0.9 * m_xAxisFontSize;
    m_xAxisColor.LoadColor(BYTE(77), BYTE(77), BYTE(77));
    m_yAxisColor.LoadColor(BYTE(77), BYTE(77), BYTE(77));
    m_visibleRows = 0;
    m_allSelected = 0;
}

BOOL CNightCalendar::Create(const RECT& rect, CWnd* parent, UINT id, CCreateContext* context) {
    return CWnd::Create(nullptr, u"NightCalendar", 0x50010001, rect, parent, id, context);
}

// Printing works in the same members as the screen. They are saved and put back because
// ReverseYProjection reads the scales and offsets as they stand: a click after printing would
// otherwise be measured against the paper layout.
void CNightCalendar::ExportPDF(CPDFDocument* document, const CDoubleRect& rect) {
    const CMyOleDateTime from = m_yFromDate, to = m_yToDate;
    const CDoubleRect drawRect = m_drawRect;
    const CRect itemsPx = m_plotAreaPx;
    // A printed range of one page sets the scroll position to 0: the window keeps its own.
    const int rows = m_visibleRows, pages = m_pageCount, firstPage = m_firstPage, scroll = m_vScrollPos;
    const double xs = m_xScale, xo = m_xOffset, ys = m_yScale, yo = m_yOffset;
    const double pl = m_plotLeft, pr = m_plotRight, pt = m_plotTop, pb = m_plotBottom;
    CGraph::ExportPDF(document, rect);
    m_yFromDate = from;
    m_yToDate = to;
    m_drawRect = drawRect;
    m_plotAreaPx = itemsPx;
    m_visibleRows = rows;
    m_pageCount = pages;
    m_firstPage = firstPage;
    m_vScrollPos = scroll;
    m_xScale = xs, m_xOffset = xo, m_yScale = ys, m_yOffset = yo;
    m_plotLeft = pl, m_plotRight = pr, m_plotTop = pt, m_plotBottom = pb;
    m_outputMode = GRAPH_OUTPUT_DC;
}

void CNightCalendar::ResetGraph() {
    CGraph::ResetGraph();
    m_items.clear();
}

// ---- Layout ----------------------------------------------------------------------------------

void CNightCalendar::ComputeProjections() {
    const CDoubleRect& r = m_drawRect;
    const double w = r.Width();
    m_plotLeft = r.left + 0.25 * w;
    m_plotRight = r.right - 0.05 * w;
    m_plotTop = r.top + 60;
    m_plotBottom = r.bottom - 2;
    m_yFromDate = Day(m_yFromDate);
    m_yToDate = Day(m_yToDate);
    // A row is at least 1.3 times the label font high: with a font of 10 and a height of 400, 400
    // / 13 = 30.8 gives 30 visible rows.
    const double rowMin = 1.3 * m_yAxisFontSize;
    const double rows = rowMin > 0 ? (m_plotBottom - m_plotTop) / rowMin : 0;
    m_visibleRows = rows > 0 ? static_cast<int>(std::min<double>(rows, kMaxRows)) : 0;
    if (m_visibleRows > 0) {
        // Both end nights count, hence the + 1. The page count is rounded up: 40 nights at 30 rows
        // make (40 + 29) / 30 = 2 pages.
        const long nights = std::max(0L, WholeDays(m_yFromDate, m_yToDate) + 1);
        m_pageCount = static_cast<int>((nights + m_visibleRows - 1) / m_visibleRows);
    }
    if (m_pageCount == 1) m_vScrollPos = 0;
    CMyOleDateTime offset;
    GetScrolledVOffset(offset);
    CGraph::ComputeProjections(m_plotLeft, m_plotRight, m_plotTop, m_plotBottom, -12, 12, Day(offset),
                               Plus(Day(offset), m_visibleRows));
    // Needs the new scales, because ProjectY gives the top. The area is wider than the plot: it
    // takes in the label column and stops 15 short of the right edge, where DrawAxisDC puts the
    // scroll bar.
    m_plotAreaPx = CRect(RATIO_X(r.left + 5), RATIO_Y(ProjectY(offset)), RATIO_X(r.right - 15), RATIO_Y(r.bottom - 2));
}

// The page is written in PDF output only; on the screen the caller's value stays, so a caller that
// uses it must set it first. The date is cut to its day before scaling, so 12:00 and 23:00 of one
// date share a row.
double CNightCalendar::ProjectY(CMyOleDateTime date, int& page) {
    const long n = static_cast<long>(std::trunc(static_cast<double>(date) - static_cast<double>(m_yFromDate)));
    const int rows = m_visibleRows > 0 ? m_visibleRows : 1;
    if (IsPDF()) {
        // Every page starts again at the top; floor keeps nights before Y from on the first page.
        const long q = n >= 0 ? n / rows : -((-n + rows - 1) / rows);
        // With 30 rows a page, a night 34 days after m_yFromDate gives q = 1: the second page, in
        // the row of m_yFromDate + 4.
        page = m_firstPage + static_cast<int>(q);
        date = Plus(m_yFromDate, static_cast<double>(n - q * rows));
    }
    return m_yScale * std::trunc(static_cast<double>(date)) + m_yOffset;
}

double CNightCalendar::ProjectY(const CMyOleDateTime& date) {
    int page = 0;
    return ProjectY(date, page);
}

double CNightCalendar::RowHeight() {
    return ProjectY(Plus(m_yFromDate, 1)) - ProjectY(m_yFromDate);
}

void CNightCalendar::ComputeAxisRanges() {
    if (m_outputMode == GRAPH_OUTPUT_PDF) {
        CMyOleDateTime first = ValidZero(), last = ValidZero();
        GetRangeOfSelection(first, last, false);
        m_yFromDate = first;
        m_yToDate = last;
    } else {
        // A range with both ends set is kept, so items added later do not widen it here. Otherwise
        // it runs from the earliest start to the latest end among the items, and is zero without
        // items.
        const bool fromSet = static_cast<double>(m_yFromDate) != 0.0 || m_yFromDate.GetStatus() != 0;
        if (!(fromSet && !IsZero(m_yToDate))) {
            if (m_items.empty()) {
                m_yFromDate = m_yToDate = ValidZero();
            } else {
                CMyOleDateTime lo = m_items.front().GetStartDateTime(), hi = m_items.front().GetEndDateTime();
                for (const auto& item : m_items) {
                    if (item.GetStartDateTime() < lo) lo = item.GetStartDateTime();
                    if (item.GetEndDateTime() > hi) hi = item.GetEndDateTime();
                }
                lo.ToNCDate();
                hi.ToNCDate();
                m_yFromDate = lo;
                m_yToDate = hi;
            }
        }
    }
    m_yStepKind = GRAPH_STEP_DAY;
}

// ---- Selection -------------------------------------------------------------------------------

CRect CNightCalendar::LabelColumnPixels() const {
    return CRect(RATIO_X(m_drawRect.left), RATIO_Y(m_plotTop), RATIO_X(m_plotLeft), RATIO_Y(m_plotBottom));
}

// SendMessage returns after the parent has handled the message, so nm and the item may live on the
// stack; a parent that wants to keep them must copy them. Without a window or parent nothing is
// sent.
void CNightCalendar::Notify(UINT code, CPoint point, CNightCalendarItem* item) {
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    if (!parent) return;
    NMNIGHTCALENDAR nm{};
    nm.hdr.hwndFrom = GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = code;
    nm.x = point.x;
    nm.y = point.y;
    nm.item = item;
    parent->SendMessage(WM_NOTIFY, code, reinterpret_cast<LPARAM>(&nm));
}

// Replaces the selection, cut to the calendar's range: with a range of 10 to 20, a call for 5 to
// 12 selects 10, 11 and 12. If first ends up after last, the selection becomes empty and the
// parent is still told.
void CNightCalendar::SelectItems(CMyOleDateTime first, CMyOleDateTime last, int mode) {
    if (m_items.empty()) return;
    if (first < m_yFromDate) first = m_yFromDate;
    if (last > m_yToDate) last = m_yToDate;
    m_selection.clear();
    m_allSelected = 0;
    first = Day(first);
    last = Day(last);
    for (CMyOleDateTime d = first; d <= last && m_selection.size() < kMaxRows; d = Plus(d, 1)) m_selection.push_back(d);
    if (mode == 1) EnsureVisible(first);
    if (GetSafeHwnd()) {
        const CRect column = LabelColumnPixels();
        InvalidateRect(&column, TRUE);
    }
    Notify(graphs::NM_NC_SELCHANGE, CPoint(0, 0), nullptr);
}

// Takes the list as it is, neither sorted nor cut to the range, and unlike the other overload
// sends no notification.
void CNightCalendar::SelectItems(const std::vector<CMyOleDateTime>& nights, int mode) {
    m_selection = nights;
    m_allSelected = 0;
    if (mode == 1 && !nights.empty()) EnsureVisible(nights.front());
    if (GetSafeHwnd()) InvalidateRect(&m_plotAreaPx, TRUE);
}

void CNightCalendar::SelectAllItems() {
    if (m_items.empty()) return;
    if (IsZero(m_yFromDate) || IsZero(m_yToDate)) ComputeAxisRanges();
    if (IsZero(m_yFromDate) || IsZero(m_yToDate)) return;
    SelectItems(m_yFromDate, m_yToDate, 0);
    // Set last, because SelectItems clears the flag.
    m_allSelected = 1;
}

int CNightCalendar::FindItemInSelection(const CMyOleDateTime& date) const {
    const double day = std::trunc(static_cast<double>(date));
    for (std::size_t i = 0; i < m_selection.size(); ++i)
        if (std::trunc(static_cast<double>(m_selection[i])) == day) return static_cast<int>(i);
    return -1;
}

int CNightCalendar::RemoveItemFromSelection(const CMyOleDateTime& date) {
    const int i = FindItemInSelection(date);
    m_allSelected = 0;
    if (i < 0) return 0;
    m_selection.erase(m_selection.begin() + i);
    return 1;
}

int CNightCalendar::GetFirstSelectedItem(CMyOleDateTime& date) const {
    if (m_selection.empty()) return 0;
    // Ctrl clicks append nights in the order they are made, so the earliest one has to be searched
    // for.
    date = *std::min_element(m_selection.begin(), m_selection.end(),
                             [](const auto& a, const auto& b) { return double(a) < double(b); });
    return 1;
}

int CNightCalendar::GetLastSelectedItem(CMyOleDateTime& date) const {
    if (m_selection.empty()) return 0;
    date = *std::max_element(m_selection.begin(), m_selection.end(),
                             [](const auto& a, const auto& b) { return double(a) < double(b); });
    return 1;
}

int CNightCalendar::GetSelectedItems(std::vector<CMyOleDateTime>& out) const {
    out = m_selection;
    return static_cast<int>(out.size());
}

// For selected nights 10 and 12, nights = true gives noon of the 10th to 11:59:59 of the 13th, the
// span in which their sessions lie; false gives noon of the 10th and of the 12th, the first and
// last row to print. An empty selection returns 0 and leaves both arguments untouched.
int CNightCalendar::GetRangeOfSelection(CMyOleDateTime& first, CMyOleDateTime& last, bool nights) const {
    CMyOleDateTime lo, hi;
    if (!GetFirstSelectedItem(lo) || !GetLastSelectedItem(hi)) return 0;
    if (nights) {
        first = Plus(Day(Plus(lo, kHalfDay)), kHalfDay);
        last = Plus(Day(Plus(hi, 1.5)), kHalfDay - 1.0 / 86400.0);
    } else {
        first = Plus(lo, kHalfDay);
        last = Plus(hi, kHalfDay);
    }
    return 1;
}

void CNightCalendar::EnsureVisible(CMyOleDateTime date) {
    if (!m_vScroll.GetSafeHwnd()) return;
    date = Day(date);
    CMyOleDateTime offset;
    GetScrolledVOffset(offset);
    if (date < offset || date > Plus(offset, m_visibleRows)) {
        // Brings the night to the top row: from offset 10 to date 45 the position grows by 35.
        m_vScrollPos += static_cast<int>(WholeDays(offset, date));
        m_vScroll.SetScrollPos(m_vScrollPos, TRUE);
    }
    CRect r = m_plotAreaPx;
    r.left = RATIO_X(m_drawRect.left) + 1;
    if (GetSafeHwnd()) InvalidateRect(&r, TRUE);
}

// ---- Hit tests -------------------------------------------------------------------------------

int CNightCalendar::IsClicInLegend(CPoint point) const {
    // The cell above the night labels, set by DrawCalendarBackgroundDC; until the first paint it
    // is empty and no point hits it.
    return m_headerCell.PtInRect(point) ? 1 : 0;
}

CMyOleDateTime CNightCalendar::ReverseYProjection(CPoint point) {
    if (m_yScale == 0 || m_xScale == 0) return ValidZero();
    const double day = std::trunc((point.y / m_vRatio - m_yOffset) / m_yScale);
    const double hours = (point.x / m_hRatio - m_xOffset) / m_xScale;
    const double minutes = std::trunc(hours * 60.0);
    // The midnight inside a row ends the row's date, hence the 1.0: row 10 at hour -2 gives 22:00
    // on the 10th, and at hour 6.5 it gives 06:30 on the 11th.
    return Plus(CMyOleDateTime(day), 1.0 + minutes / 1440.0);
}

int CNightCalendar::FindItem(CPoint point, CNightCalendarItem& item) {
    if (!RATIO_RECT(GetPlotArea()).PtInRect(point)) return 0;
    const CMyOleDateTime t = ReverseYProjection(point);
    for (const auto& it : m_items) {
        if (it.GetStartDateTime() <= t && t <= it.GetEndDateTime()) {
            item = it;
            return 1;
        }
    }
    return 0;
}

int CNightCalendar::FindDate(CPoint point, CMyOleDateTime& date) {
    if (!LabelColumnPixels().PtInRect(point)) return 0;
    // The label column lies left of hour -12. It takes 0.25 of the width where 24 hours take 0.70,
    // so it reaches back to about hour -20.6, still less than a day before the row's midnight, and
    // cutting the time gives the right night. A column wider than 12 hours would break this.
    date = Day(ReverseYProjection(point));
    return (m_yFromDate <= date && date <= m_yToDate) ? 1 : 0;
}

// ---- Mouse and scrolling ---------------------------------------------------------------------

void CNightCalendar::OnLButtonDown(UINT flags, CPoint point) {
    const std::size_t before = m_selection.size();
    CMyOleDateTime night;
    const int hit = FindDate(point, night);
    if (hit && (flags & MK_CONTROL)) {
        if (FindItemInSelection(night) >= 0) {
            RemoveItemFromSelection(night);
        } else {
            m_selection.push_back(night);
        }
    } else if (hit && (flags & MK_SHIFT) && !m_selection.empty()) {
        CMyOleDateTime first, last;
        GetFirstSelectedItem(first);
        GetLastSelectedItem(last);
        // With 10 to 15 selected, a Shift click on 12 gives 10 to 12, one on 8 gives 8 to 15, and
        // one on 10 changes nothing.
        if (night > first)
            SelectItems(first, night, 0);
        else if (night < first)
            SelectItems(night, last, 0);
        // SelectItems has already told the parent and redrawn the column; going on would notify
        // twice.
        return;
    } else if (hit && (flags & MK_SHIFT)) {
        m_selection.push_back(night);
    } else if (hit) {
        m_selection.assign(1, night);
    } else if (IsClicInLegend(point)) {
        m_selection.clear();
        for (CMyOleDateTime d = Day(m_yFromDate); d <= Day(m_yToDate) && m_selection.size() < kMaxRows; d = Plus(d, 1))
            m_selection.push_back(d);
    }
    // A click on a night is reported even if the selection stays the same, one on the header cell
    // when the number of nights changed.
    if (hit || m_selection.size() != before) {
        m_allSelected = 0;
        Notify(graphs::NM_NC_SELCHANGE, point, nullptr);
        if (GetSafeHwnd()) {
            const CRect column = LabelColumnPixels();
            InvalidateRect(&column, TRUE);
        }
    }
    CWnd::OnLButtonDown(flags, point);
}

void CNightCalendar::OnLButtonUp(UINT flags, CPoint point) {
    CNightCalendarItem copy;
    // The parent gets a copy, so changing it does not touch m_items; with no bar under the mouse
    // the pointer is null.
    Notify(graphs::NM_NC_BUTTON_UP, point, FindItem(point, copy) ? &copy : nullptr);
    CWnd::OnLButtonUp(flags, point);
}

void CNightCalendar::OnLButtonDblClk(UINT flags, CPoint point) {
    CNightCalendarItem copy;
    Notify(graphs::NM_NC_DBLCLK, point, FindItem(point, copy) ? &copy : nullptr);
    CWnd::OnLButtonDblClk(flags, point);
}

BOOL CNightCalendar::OnSetCursor(CWnd*, UINT, UINT) {
    CPoint p;
    GetCursorPos(&p);
    ScreenToClient(&p);
    CNightCalendarItem item;
    HCURSOR cursor =
        FindItem(p, item) ? platform::ui::LoadCursorResource(graphs::IDC_GRAPH_HAND, GetGraphicsHINSTANCE()) : nullptr;
    if (!cursor) cursor = platform::ui::LoadCursorResource(IDC_ARROW);
    ::SetCursor(cursor);
    return TRUE;
}

void CNightCalendar::OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
    if (scrollBar && scrollBar == &m_vScroll) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        m_vScroll.GetScrollInfo(&info, SIF_ALL);
        const int old = info.nPos;
        int target = old;
        switch (code) {
            case SB_LINEUP:
                target = old - 1;
                break;
            case SB_LINEDOWN:
                target = old + 1;
                break;
            case SB_PAGEUP:
                target = old - static_cast<int>(info.nPage);
                break;
            case SB_PAGEDOWN:
                target = old + static_cast<int>(info.nPage);
                break;
            case SB_TOP:
                target = info.nMin;
                break;
            case SB_BOTTOM:
                target = info.nMax;
                break;
            case SB_THUMBPOSITION:
            case SB_THUMBTRACK:
                target = static_cast<int>(pos);
                break;
            default:
                break;
        }
        // A step past an end is dropped, not shortened: at 38 of 40, a page of 7 leaves the bar at
        // 38. Bar and m_vScrollPos move together, since DrawAxisDC writes m_vScrollPos back into
        // the bar.
        if (target >= info.nMin && target <= info.nMax) {
            m_vScroll.SetScrollPos(target, TRUE);
            m_vScrollPos = target;
        }
        if (m_vScrollPos != old) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    CWnd::OnVScroll(code, pos, scrollBar);
}
