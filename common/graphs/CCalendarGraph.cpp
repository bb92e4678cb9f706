// The calendar graph: day columns, their selection, zoom and scrolling, and the date axes on a
// device context and on every PDF page.
#include "common/graphs/CCalendarGraph.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "common/base/CommonLibrary.h"
#include "common/graphs/GraphResourceIds.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDF.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/ui/Resources.h"

namespace {

// Whole days from a to b, the difference rounded to the nearest second first so that 23:59:59.9999
// of floating error is still a whole day.
int DaysBetween(const CMyOleDateTime& a, const CMyOleDateTime& b) {
    const double seconds = std::round((static_cast<double>(b) - static_cast<double>(a)) * 86400.0);
    return static_cast<int>(std::trunc(seconds / 86400.0));
}

double WholeDay(const CMyOleDateTime& date) {
    return std::trunc(static_cast<double>(date));
}

CMyOleDateTime Day(double value) {
    CMyOleDateTime d(value);
    d.SetStatus(COleDateTime::valid);
    return d;
}

// The colour at half intensity, as half the ink: each component half-way to white. Halving the
// components themselves turned the grey axis colour near black, a heavy grid over the bars.
CColor HalfIntensity(const CColor& c) {
    const auto half = [](int v) { return BYTE(255 - (255 - v) / 2); };
    CColor tint;
    tint.LoadColor(half(c.GetRedComponent()), half(c.GetGreenComponent()), half(c.GetBlueComponent()));
    return tint;
}

// The horizontal scroll bar with the gap above it.
constexpr int kScrollBarPixels = 16;

// The widest text of the day labels, or of the range dates, in `fontName` at `size`, in points:
// measured on the page being printed, else on a screen context of its own (the graph's own
// context is gone outside a drawing).
double TextWidth(CPDF* pdf, const CString& fontName, double size, const CColor& color, const CString& text,
                 bool bold = false) {
    if (pdf) {
        CPDFTxtBox box(pdf, fontName, size, color, TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
        if (bold) box.SetFontStyle(TXT_FONT_BOLD);
        return box.GetTextWidth(text);
    }
    // Without a running application (a layout computed alone) the width is estimated.
    CDC dc;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !dc.CreateCompatibleDC(nullptr))
        return 0.6 * size * text.GetLength();
    CDCTxtBox box(fontName, size, color, TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    if (bold) box.SetFontStyle(TXT_FONT_BOLD);
    return box.GetTextWidth(&dc, text);
}

bool IsZero(const CMyOleDateTime& date) {
    return date.GetStatus() == COleDateTime::valid && static_cast<double>(date) == 0.0;
}

}  // namespace

CCalendarGraph::CCalendarGraph() {
    InitMembers();
}

CCalendarGraph::CCalendarGraph(double yMin, double yMax, CMyOleDateTime start, CMyOleDateTime end) {
    InitMembers();
    m_yMin = yMin;
    m_yMax = yMax;
    start.Truncate('d');
    end.Truncate('d');
    m_xFromDate = start;
    m_xToDate = end;
}

void CCalendarGraph::InitMembers() {
    m_xAxisType = GRAPH_AXIS_DATE;
    m_xStep = 2.0;
    m_xFormat = u"%.f";
    m_yAxisType = GRAPH_AXIS_NUMBER;
    m_yStep = 1.0;
    m_yFormat = u"%.f";
    SetDrawGrids(0, 0);
    m_zoomed = 1;
    m_tooltipDay = Day(0.0);
}

// ---- Layout ----------------------------------------------------------------------------------

int CCalendarGraph::TotalDays() const {
    return DaysBetween(m_xFromDate, m_xToDate) + 1;
}

double CCalendarGraph::DateLabelRoom() {
    // The turned "Mo 01/01/2024" runs down from 3 points under the axis; the settings markers
    // under the labels take 5 + 10 more.
    const double extent =
        TextWidth(IsPDF() ? m_pdf : nullptr, m_yAxisFontName, m_yAxisFontSize, m_yAxisColor, u"Aaa 99/99/9999");
    return 3 + extent + 2 + (m_settingsMarkers == 2 ? 5 + 10 : 0);
}

CString CCalendarGraph::RangeText() const {
    return m_xFromDate.FormatDate() + u"\n" + m_xToDate.FormatDate();
}

double CCalendarGraph::RangeTextWidth() {
    return TextWidth(IsPDF() ? m_pdf : nullptr, m_yAxisFontName, m_yAxisFontSize, m_yAxisColor, u"99/99/9999");
}

void CCalendarGraph::LayOutColumns(double left, double right, double top, double bottom, int fixedColumns) {
    if (m_showNumbers) {
        // Day numbers alone do not tell which weeks the chart covers: the first and last dates go
        // under the axis caption, which needs the room of a date right of the axis. On the screen
        // the caption stands there too, on one line: a longer one ("Number of days") would wrap
        // onto the dates.
        double room = RangeTextWidth();
        if (!IsPDF() && !m_xCaption.IsEmpty())
            room = std::max(room, TextWidth(nullptr, m_xAxisFontName, m_xAxisFontSize, m_xAxisColor, m_xCaption, true));
        right = std::min(right, m_drawRect.right - (13 + room + 2));
    } else {
        // The turned dates were cut to their weekday under a plot 27 points above the bottom.
        bottom = std::min(bottom, m_drawRect.bottom - DateLabelRoom());
    }
    // A graph too low for its dates keeps a plot rather than turn it upside down.
    bottom = std::max(bottom, top + 1);
    m_plotLeft = left;
    m_plotRight = right;
    m_plotTop = top;
    m_plotBottom = bottom;
    const int total = std::max(TotalDays(), 1);
    int most = static_cast<int>(std::trunc((right - left) / (2 * m_xAxisFontSize))) - 1;
    // A plot too narrow for one readable column still shows one: the paging divides by it.
    most = std::max(most, 1);
    // Only the window's own width tells whether its days fit: a narrower printed page must not
    // leave the zoom button and the sparse labels on a screen that shows every day.
    if (total > most && m_outputMode != GRAPH_OUTPUT_PDF) m_overflow = 1;
    if (fixedColumns > 0) {
        m_visibleDays = fixedColumns;
    } else {
        m_visibleDays = m_zoomed ? most : total;
        m_visibleDays = std::max(m_visibleDays, most);
    }
    CMyOleDateTime offset;
    GetScrolledHOffset(offset);
    const double o = WholeDay(offset);
    m_pageCount = (total + m_visibleDays - 1) / m_visibleDays;
    // The scroll bar of a window whose days need more than one page takes the bottom 16 pixels:
    // the plot rises by as much, so that the day labels and the settings-change markers under
    // them are not hidden behind it.
    if (IsDC() && m_hScroll.GetSafeHwnd() && m_pageCount >= 2 && m_vRatio > 0) {
        bottom -= kScrollBarPixels / m_vRatio;
        m_plotBottom = bottom;
    }
    CGraph::ComputeProjections(left, right, top, bottom, o, o + m_visibleDays, m_yMax, m_yMin);
    const double half = DayWidth() / 2;
    const double axis = ProjectY(m_yMin);
    m_itemsRectPx =
        CRect(RATIO_X(m_xScale * o + m_xOffset - half), RATIO_Y(ProjectY(m_yMax) - 5),
              RATIO_X(m_xScale * (o + m_visibleDays) + m_xOffset - half), RATIO_Y(axis + 1.5 * m_xAxisFontSize));
    m_plotAreaPx = m_itemsRectPx;
}

void CCalendarGraph::ComputeProjections() {
    const CDoubleRect& r = m_drawRect;
    double top = r.top + 0.2 * r.Height();
    if (std::fabs(top) < 33) top = 33;
    m_legendsRect = CDoubleRect(r.left + 60, m_titleFontSize + r.top + 10, r.right,
                                m_titleFontSize + r.top + 10 + m_legendsFontSize);
    LayOutColumns(r.left + 60, r.right - 50, top, r.bottom - 27, 0);
}

double CCalendarGraph::DayWidth() {
    return std::fabs(m_xScale);
}

double CCalendarGraph::ProjectX(const CMyOleDateTime& date, int& page) {
    double day = WholeDay(date);
    if (IsPDF() && m_visibleDays > 0) {
        // Counted in whole days: a range that starts at noon still puts each day in its own column.
        const int n = static_cast<int>(WholeDay(date) - WholeDay(m_xFromDate));
        if (n >= 0) {
            page = m_firstPage + n / m_visibleDays;
            day = WholeDay(m_xFromDate) + n % m_visibleDays;
        }
    }
    // The base's numeric projection, which goes through the parent graph when there is one.
    return CGraph::ProjectX(day);
}

double CCalendarGraph::ProjectX(const CMyOleDateTime& date) {
    int page = m_firstPage;
    return ProjectX(date, page);
}

bool CCalendarGraph::IsItemVisible(const CCurveItem& item) {
    if (!m_zoomed) return true;
    CMyOleDateTime offset;
    GetScrolledHOffset(offset);
    const double d = WholeDay(item.GetDate()), o = WholeDay(offset);
    return d >= o && d <= o + m_visibleDays - 1;
}

// ---- Hit test --------------------------------------------------------------------------------

CMyOleDateTime CCalendarGraph::ReverseXProjection(CPoint point) {
    const double half = DayWidth() / 2;
    const double x = point.x / m_hRatio;
    if (m_xScale == 0) return Day(0.0);
    return Day(std::trunc((x + half - m_xOffset) / m_xScale));
}

int CCalendarGraph::FindItem(CPoint point, CMyOleDateTime& day) {
    if (m_xScale == 0 || m_visibleDays <= 0) return 0;
    const double half = DayWidth() / 2;
    const CRect hit =
        RATIO_RECT(CDoubleRect(ProjectX(m_xFromDate) - half, m_plotTop, m_plotRight - half, m_plotBottom));
    if (!hit.PtInRect(point)) return 0;
    const CMyOleDateTime d = ReverseXProjection(point);
    if (static_cast<double>(d) > WholeDay(m_xToDate) || static_cast<double>(d) < WholeDay(m_xFromDate)) return 0;
    day = d;
    return 1;
}

// ---- Selection -------------------------------------------------------------------------------

int CCalendarGraph::FindItemInSelection(const CMyOleDateTime& day) const {
    for (std::size_t i = 0; i < m_selection.size(); ++i)
        if (WholeDay(m_selection[i]) == WholeDay(day)) return static_cast<int>(i);
    return -1;
}

int CCalendarGraph::IsDateSelected(const CMyOleDateTime& day) const {
    return (m_allSelected || FindItemInSelection(day) != -1) ? 1 : 0;
}

int CCalendarGraph::AddItemToSelection(const CMyOleDateTime& day) {
    const int found = FindItemInSelection(day);
    if (found != -1) return found;
    m_allSelected = 0;
    m_selection.push_back(day);
    return static_cast<int>(m_selection.size()) - 1;
}

int CCalendarGraph::RemoveItemFromSelection(const CMyOleDateTime& day) {
    const int found = FindItemInSelection(day);
    if (found == -1) return 0;
    m_selection.erase(m_selection.begin() + found);
    m_allSelected = 0;
    return 1;
}

int CCalendarGraph::GetFirstSelectedItem(CMyOleDateTime& out) const {
    if (m_selection.empty()) return 0;
    out = *std::min_element(m_selection.begin(), m_selection.end(), [](const auto& a, const auto& b) {
        return static_cast<double>(a) < static_cast<double>(b);
    });
    return 1;
}

int CCalendarGraph::GetLastSelectedItem(CMyOleDateTime& out) const {
    if (m_selection.empty()) return 0;
    out = *std::max_element(m_selection.begin(), m_selection.end(), [](const auto& a, const auto& b) {
        return static_cast<double>(a) < static_cast<double>(b);
    });
    return 1;
}

int CCalendarGraph::GetRangeOfSelection(CMyOleDateTime& first, CMyOleDateTime& last, bool nights) const {
    CMyOleDateTime f, l;
    if (!GetFirstSelectedItem(f) || !GetLastSelectedItem(l)) return 0;
    if (nights) {
        first = Day(WholeDay(f) + 0.5);
        last = Day(WholeDay(l) + 1.0 + (11 * 3600 + 59 * 60 + 59) / 86400.0);
    } else {
        first = f + COleDateTimeSpan(0, 12, 0, 0);
        last = l + COleDateTimeSpan(0, 12, 0, 0);
    }
    return 1;
}

int CCalendarGraph::GetSelectedItems(std::vector<CMyOleDateTime>& out) const {
    out = m_selection;
    return static_cast<int>(out.size());
}

void CCalendarGraph::ScrollIntoView(const CMyOleDateTime& first) {
    if (!m_hScroll.GetSafeHwnd()) return;
    const CMyOleDateTime d = Day(WholeDay(first));
    CMyOleDateTime offset;
    GetScrolledHOffset(offset);
    const double o = WholeDay(offset);
    if (static_cast<double>(d) < o || static_cast<double>(d) > o + m_visibleDays - 1) {
        m_hScrollPos += DaysBetween(Day(o), d);
        m_hScroll.SetScrollPos(m_hScrollPos, TRUE);
    }
}

void CCalendarGraph::SelectItems(const std::vector<CMyOleDateTime>& days) {
    if (IsZero(m_xFromDate) || IsZero(m_xToDate)) ComputeAxisRanges();
    if (m_visibleDays == 0 && !m_zoomed && m_xFromDate.GetStatus() == COleDateTime::valid &&
        m_xToDate.GetStatus() == COleDateTime::valid)
        m_visibleDays = DaysBetween(m_xFromDate, m_xToDate) + 1;
    m_selection = days;
    m_allSelected = 0;
    if (!m_selection.empty()) ScrollIntoView(m_selection.front());
    if (GetSafeHwnd()) {
        CRect r = m_itemsRectPx;
        r.InflateRect(2, 2);
        r.bottom = RATIO_Y(m_drawRect.bottom) - 1;
        InvalidateRect(&r, TRUE);
        UpdateWindow();
    }
}

void CCalendarGraph::SelectItems(CMyOleDateTime from, CMyOleDateTime to, int /*unused*/) {
    if (!DataAvailable()) return;
    from.Truncate('d');
    to.Truncate('d');
    std::vector<CMyOleDateTime> days;
    const int n = DaysBetween(from, to);
    for (int i = 0; i <= n; ++i) days.push_back(Day(WholeDay(from) + i));
    SelectItems(days);
}

void CCalendarGraph::SelectAllItems() {
    if (!DataAvailable()) return;
    if (IsZero(m_xFromDate) || IsZero(m_xToDate)) ComputeAxisRanges();
    if (IsZero(m_xFromDate) || IsZero(m_xToDate)) return;
    SelectItems(m_xFromDate, m_xToDate, 0);
    m_allSelected = 1;
}

void CCalendarGraph::EnsureVisible(CMyOleDateTime day) {
    if (!m_hScroll.GetSafeHwnd()) return;
    day.Truncate('d');
    ScrollIntoView(day);
    if (GetSafeHwnd()) {
        CRect r = m_itemsRectPx;
        r.left = RATIO_X(m_drawRect.left) + 1;
        InvalidateRect(&r, TRUE);
    }
}

// ---- Window ----------------------------------------------------------------------------------

void CCalendarGraph::OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
    CGraph::OnHScroll(code, pos, scrollBar);
}

void CCalendarGraph::OnBnClickedButtonZoom() {
    if (m_zoomed) {
        m_hScrollPos = 0;
        m_vScrollPos = 0;
        m_zoomed = 0;
    } else {
        m_zoomed = 1;
    }
    if (GetSafeHwnd()) Invalidate(TRUE);
    if (m_drawRect.Width() > 0) ComputeProjections();
    CMyOleDateTime first;
    if (GetFirstSelectedItem(first)) ScrollIntoView(first);
}

void CCalendarGraph::OnLButtonDown(UINT flags, CPoint point) {
    const std::size_t before = m_selection.size();
    CMyOleDateTime day = Day(0.0);
    const int hit = FindItem(point, day);
    HCURSOR cursor =
        hit ? platform::ui::LoadCursorResource(graphs::IDC_GRAPH_HAND_DOWN, GetGraphicsHINSTANCE()) : nullptr;
    SetCursor(cursor ? cursor : platform::ui::LoadCursorResource(IDC_ARROW));
    if (hit) {
        if (flags & MK_CONTROL) {
            if (FindItemInSelection(day) == -1)
                m_selection.push_back(day);
            else
                RemoveItemFromSelection(day);
        } else if (flags & MK_SHIFT) {
            CMyOleDateTime first, last;
            if (GetFirstSelectedItem(first) && GetLastSelectedItem(last)) {
                if (WholeDay(day) > WholeDay(first))
                    SelectItems(first, day, 0);
                else if (WholeDay(day) < WholeDay(first))
                    SelectItems(day, last, 0);
            } else {
                m_selection.push_back(day);
            }
        } else {
            m_selection.assign(1, day);
        }
    } else {
        m_selection.clear();
    }
    if (hit || m_selection.size() != before) {
        m_allSelected = 0;
        const std::vector<CMyOleDateTime> copy = m_selection;
        SelectItems(copy);
        if (CWnd* parent = GetParent()) {
            NMCALENDARGRAPH nm{};
            nm.hdr.hwndFrom = GetSafeHwnd();
            nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
            nm.hdr.code = graphs::NM_GRAPH_DAY_CLICKED;
            nm.x = point.x;
            nm.y = point.y;
            nm.day = day;
            parent->SendMessage(WM_NOTIFY, graphs::NM_GRAPH_DAY_CLICKED, reinterpret_cast<LPARAM>(&nm));
        }
    }
    CWnd::OnLButtonDown(flags, point);
}

BOOL CCalendarGraph::OnSetCursor(CWnd* /*wnd*/, UINT /*hitTest*/, UINT /*message*/) {
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    CMyOleDateTime day;
    for (const auto& [rect, changed] : m_markerRects) {
        if (!rect.PtInRect(point)) continue;
        if (m_tooltipReady && m_tooltip.GetSafeHwnd()) {
            m_tooltipDay = Day(-1.0);  // the day's own tip comes back when the mouse goes up
            m_tooltip.UpdateTipText(SettingsChangeTip(changed), this, 1);
        }
        SetCursor(platform::ui::LoadCursorResource(IDC_ARROW));
        return TRUE;
    }
    if (FindItem(point, day)) {
        if (m_tooltipReady && m_tooltip.GetSafeHwnd() && day != m_tooltipDay) {
            m_tooltipDay = day;
            m_tooltip.UpdateTipText(day.Format(UINT(2350)), this, 1);
        }
        if (HCURSOR hand = platform::ui::LoadCursorResource(graphs::IDC_GRAPH_HAND, GetGraphicsHINSTANCE())) {
            SetCursor(hand);
            return TRUE;
        }
    }
    SetCursor(platform::ui::LoadCursorResource(IDC_ARROW));
    return TRUE;
}

CString CCalendarGraph::SettingsChangeTip(const CMyOleDateTime& day) {
    CString what;
    what.LoadString(graphs::IDS_GRAPH_SETTING_CHANGE);
    return day.Format(UINT(2350)) + u": " + what;
}

// ---- Axes ------------------------------------------------------------------------------------

// The days from `first`: on the screen as many as the view holds, on paper those of the page
// (`last`: the range's last page).
graphs::DayAxisLayout CCalendarGraph::LayOutDayAxis(const graphs::Medium& medium, const CMyOleDateTime& first,
                                                    bool last) {
    const graphs::Medium::DayAxis& m = medium.dayAxis;
    const double o = WholeDay(first);
    const double w = DayWidth(), half = w / 2;
    const double axis = ProjectY(m_yMin);
    const double xl = ProjectX(medium.printedRangeOnly ? m_xFromDate : first) - half;
    // The screen's axis runs the width of the view; a page's, to its last day.
    const double lastX = last ? ProjectX(m_xToDate) : ProjectX(Day(o + m_visibleDays - 1));
    const double xr = m_xScale * (o + m_visibleDays) + m_xOffset - half;
    const double end = medium.printedRangeOnly ? lastX + half + 10 : xr + half + 10;

    graphs::DayAxisLayout out;
    out.lineColor = m_xAxisLineColor;
    out.weekColor = m_yAxisLineColor;
    if (medium.printedRangeOnly)
        out.weekColor = HalfIntensity(m_yAxisLineColor);
    else
        out.weekColor.LoadColor(235, 235, 235);
    out.line = {xl, axis, end, axis};
    if (m.headPastEnd) {
        out.head[0] = {end, axis - 2};
        out.head[1] = {end + m.headLength, axis};
        out.head[2] = {end, axis + 2};
    } else {
        // The head points the way the days run.
        const double tip = m_reverseX ? xl : end, back = m_reverseX ? xl + m.headLength : end - m.headLength;
        out.head[0] = {tip, axis};
        out.head[1] = {back, axis + 2};
        out.head[2] = {back, axis - 2};
    }
    const double fs = m_xAxisFontSize;
    if (!m_xCaption.IsEmpty()) {
        graphs::TextMark& c = out.caption;
        out.hasCaption = true;
        c.text = m_xCaption;
        if (m.captionOver) {
            c.style = CTextBox(m_xAxisFontName, fs, m_xAxisColor, TXT_ALIGN_CENTER, TXT_ALIGN_CENTER);
            c.style.SetFontStyle(TXT_FONT_BOLD);
            const double cw = MeasureTextWidth(c.style, m_xCaption);
            c.box = CDoubleRect(lastX + 10, axis - cw / 2 - fs, lastX + 10 + cw, axis - cw / 2);
        } else {
            c.style = CTextBox(m_xAxisFontName, fs, m_xAxisColor, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
            c.style.SetFontStyle(medium.ownCaptionStyle ? m_titleFontStyle : TXT_FONT_BOLD);
            c.box = CDoubleRect(end + 3, axis - fs, m_drawRect.right, axis + 2 * fs);
        }
    }
    if (m_showNumbers) {
        out.hasRange = true;
        out.range.text = RangeText();
        out.range.fit = medium.fitText;
        out.range.style = CTextBox(m_yAxisFontName, m_yAxisFontSize, m_yAxisColor, TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
        out.range.box =
            CDoubleRect(end + 3, axis + m.rangeGap + m.rangeGapFonts * fs, m_drawRect.right, m_drawRect.bottom);
    }

    // The room of the longest label, which the screen's marks and bands go under.
    double extent = 0;
    if (!m.markEachUnderLabel) {
        const CTextBox measure(m_yAxisFontName, m_yAxisFontSize, m_yAxisColor, TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
        extent = m_showNumbers ? MeasureTextHeight(measure, u"0", 0, 0) : MeasureTextWidth(measure, u"Aaa 99/99/9999");
    }
    const bool sparse = m.thinLabels && m_overflow && (m_pageCount == 1 || !m_zoomed);
    int step = 7;
    if (m_visibleDays > 350) step = 28;
    if (m_visibleDays > 999) step = 100;
    if (m_visibleDays > 2500) step = 250;
    const double labelWidth = 7 * w;
    // Day numbers grow to four digits over long ranges: their boxes widen beyond the seven columns.
    double widen = 0;
    if (m_showNumbers) {
        if (m_visibleDays > 2500)
            widen = 30;
        else if (m_visibleDays > 999)
            widen = 20;
        else if (m_visibleDays > 99)
            widen = 10;
    }
    const double top = ProjectY(m_yMax);
    for (int i = 0; i < m_visibleDays; ++i) {
        // The first day as given: a range may start in the middle of its day.
        const CMyOleDateTime day = i == 0 ? first : Day(o + i);
        const int n = DaysBetween(m_xFromDate, day);
        const double cx = ProjectX(day), left = cx - half;
        graphs::DayAxisLayout::Day d;
        d.date = day;
        graphs::TextMark& label = d.label;
        if (m_showNumbers)
            label.text.Format(u"%d", n + 1);
        else
            label.text = day.FormatDate(1, 1);
        label.fit = medium.fitText;
        label.style = CTextBox(m_yAxisFontName, m_yAxisFontSize, m_yAxisColor, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
        if (m_showNumbers && m.numbersCentred) {
            label.style.SetHAlign(TXT_ALIGN_CENTER);
            label.style.SetVAlign(TXT_ALIGN_TOP);
        }
        // A turned date starts under the axis and runs down the middle of its column.
        if (!m_showNumbers) label.style.SetOrientation(TXT_ORIENT_DOWN);
        if (!sparse) {
            // Past the 999th column every other day gives way on the screen.
            if (!(m.thinLabels && i >= 999 && (i + 1) % 2 == 1)) {
                d.week = m.weeksFromStart && m_showNumbers ? n % 7 == 0 : day.GetDayOfWeek() == 2;
                d.hasTick = true;
                d.tick = {left, d.week ? top - m.weekOver : axis - m.tickHalf, left, axis + m.tickHalf};
                d.labelled = true;
                // Past the 999th column a number needs more than its own column.
                const double columnWiden = m.thinLabels && i > 998 ? 10 : 0;
                label.box = CDoubleRect(left - columnWiden, axis + 3, left + w + columnWiden, m_drawRect.bottom);
            }
        } else if ((i + 1) % step == 0) {
            d.labelled = true;
            label.box =
                CDoubleRect(cx - labelWidth / 2 - widen, axis + 3, cx + labelWidth / 2 + widen, m_drawRect.bottom);
        }
        if (m.markEachUnderLabel) {
            // A day number runs across, not down, so its height is what the mark goes under (its
            // width put the mark over it).
            if (SettingsHaveBeenChanged(day)) {
                const double h = m_showNumbers ? MeasureTextHeight(label.style, label.text, 0, 0)
                                               : MeasureTextWidth(label.style, label.text);
                d.marked = true;
                d.mark = {left, axis + 3 + h + 3, 12, 10};
            }
        } else if (m_settingsMarkers > 0 && SettingsHaveBeenChanged(day)) {
            const double markTop = m_settingsMarkers == 2 ? axis + 3 + extent + 5 : axis + 3;
            const double marker = std::min(w, 12.0);
            d.marked = true;
            d.mark = {left + (w - marker) / 2, markTop, marker, 10};
            d.markArea = CDoubleRect(left, markTop, left + w, markTop + 10);
        }
        if (m.selection && w > 0 && IsDateSelected(day)) {
            d.selected = true;
            d.band = CDoubleRect(left, top - 5, left + w, axis + extent + 5);
        }
        out.days.push_back(d);
        if (WholeDay(day) >= WholeDay(m_xToDate)) break;
    }
    return out;
}

void CCalendarGraph::DrawXAxisDC() {
    CMyOleDateTime offset;
    GetScrolledHOffset(offset);
    const double o = WholeDay(offset);
    const double half = DayWidth() / 2;
    const double xl = ProjectX(Day(o)) - half;
    const double xr = m_xScale * (o + m_visibleDays) + m_xOffset - half;

    if (m_hScroll.GetSafeHwnd()) {
        if (m_pageCount < 2) {
            m_hScrollPos = 0;
            m_hScroll.ShowScrollBar(FALSE);
        } else {
            const int b = RATIO_Y(m_drawRect.bottom);
            m_itemsRectPx.bottom = b - kScrollBarPixels;
            m_hScroll.MoveWindow(m_itemsRectPx.left, b - 15, RATIO_X(xr) - m_itemsRectPx.left, 10);
            m_hScroll.ShowScrollBar(TRUE);
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
            info.nMin = 0;
            info.nMax = TotalDays() - 1;
            info.nPage = static_cast<UINT>(m_visibleDays);
            info.nPos = m_hScrollPos;
            m_hScroll.SetScrollInfo(&info, TRUE);
        }
    }
    if (m_overflow && GetSafeHwnd() && !m_zoomButton) {
        auto button = std::make_unique<MyButton>();
        const int bottom = RATIO_Y(m_drawRect.Height());
        if (button->Create(u"Zoom", WS_CHILD | WS_VISIBLE | BS_BITMAP, CRect(10, bottom - 30, 40, bottom), this,
                           graphs::IDC_GRAPH_ZOOM)) {
            // Without its pictures the button keeps its caption and the rectangle above.
            button->LoadButImage(GetGraphicsHINSTANCE(), graphs::IDB_GRAPH_ZOOM, graphs::IDB_GRAPH_ZOOM_DOWN, 0, 0);
            if (m_tooltip.GetSafeHwnd()) {
                m_tooltip.AddTool(button.get(), UINT(2613));
                m_tooltip.Activate(TRUE);
            }
            m_zoomButton = std::move(button);
        }
    }

    const graphs::DayAxisLayout axis = LayOutDayAxis(graphs::kScreen, Day(o), false);
    m_markerRects.clear();
    for (const graphs::DayAxisLayout::Day& d : axis.days)
        if (d.marked) m_markerRects.push_back({RATIO_RECT(d.markArea), d.date});
    Screen().DayAxis(axis, [this](const graphs::MarkBox& b) { DrawSettingsChangedSymbol(b.x, b.y, b.w, b.h); });
    if (!m_tooltipReady && m_tooltip.GetSafeHwnd()) {
        // Down to the bottom, so that the settings-change markers under the labels are explained.
        const CRect tool(RATIO_X(xl), RATIO_Y(ProjectY(m_yMax)), RATIO_X(xr) + 1, RATIO_Y(m_drawRect.bottom));
        m_tooltip.AddTool(this, u"", &tool, 1);
        m_tooltip.SetDelayTime(TTDT_AUTOPOP, 1500);
        m_tooltip.Activate(TRUE);
        m_tooltipReady = 1;
    }
    DrawCurvesLegends();
}

void CCalendarGraph::DrawXAxisPDF() {
    CMyOleDateTime day = m_xFromDate;
    for (int page = m_firstPage; page < m_firstPage + m_pageCount; ++page) {
        GotoPage(page);
        DrawXAxisPDF(day, page == m_firstPage + m_pageCount - 1);
    }
}

void CCalendarGraph::DrawXAxisPDF(CMyOleDateTime& day, int last) {
    const graphs::DayAxisLayout axis = LayOutDayAxis(graphs::kPaper, day, last != 0);
    Paper().DayAxis(axis, [this](const graphs::MarkBox& b) { DrawSettingsChangedSymbol(b.x, b.y, b.w, b.h); });
    // The next page goes on from the day after this one's last.
    if (!axis.days.empty()) day = Day(WholeDay(axis.days.back().date) + 1);
    DrawCurvesLegends();
}

void CCalendarGraph::DrawYAxisPDF() {
    CMyOleDateTime day = m_xFromDate;
    for (int page = m_firstPage; page < m_firstPage + m_pageCount; ++page) {
        GotoPage(page);
        DrawYAxisPDF(day, page == m_firstPage + m_pageCount - 1);
        day = Day(WholeDay(day) + m_visibleDays);
    }
}

void CCalendarGraph::DrawYAxisPDF(CMyOleDateTime& day, int last) {
    const double half = DayWidth() / 2;
    const double x = ProjectX(m_xFromDate) - half;
    const double right = (last ? ProjectX(m_xToDate) : ProjectX(Day(WholeDay(day) + m_visibleDays - 1))) + half;
    const double top = ProjectY(m_yMax) - 10;
    m_pdf->setlinecap(1);
    m_pdf->setlinejoin(1);
    m_pdf->setlinewidth(0.25);
    m_pdf->SetColor(u"fillstroke", m_yAxisLineColor);
    m_pdf->MoveTo(x, ProjectY(m_yMin));
    m_pdf->LineTo(x, top);
    m_pdf->stroke();
    m_pdf->MoveTo(x, top);
    m_pdf->LineTo(x - 2, top + 5);
    m_pdf->LineTo(x + 2, top + 5);
    m_pdf->LineTo(x, top);
    m_pdf->fill_stroke();
    for (double v : Graduations(m_yMin, m_yMax, m_yStep)) {
        const double y = ProjectY(v);
        m_pdf->SetColor(u"stroke", m_yAxisLineColor);
        m_pdf->MoveTo(x - 1, y);
        m_pdf->LineTo(x + 1, y);
        m_pdf->stroke();
        CString text;
        text.Format(m_yFormat, v);
        CPDFTxtBox box(m_pdf, m_yAxisFontName, m_yAxisFontSize, m_yAxisColor, TXT_ALIGN_RIGHT, TXT_ALIGN_CENTER);
        box.Draw(text, m_drawRect.left, y - m_yAxisFontSize / 2, x - 3, y + m_yAxisFontSize / 2, PDF_TXT_FIT_NONE);
        m_pdf->SetColor(u"stroke", HalfIntensity(m_yAxisLineColor));
        m_pdf->setlinewidth(m_gridLineWidth);
        m_pdf->setdash(m_gridDashOn, m_gridDashOff);
        m_pdf->MoveTo(x + 1, y);
        m_pdf->LineTo(right, y);
        m_pdf->stroke();
        m_pdf->setdash(0, 0);
        m_pdf->setlinewidth(0.25);
    }
    CPDFTxtBox caption(m_pdf, m_yAxisFontName, m_yAxisFontSize, m_yAxisColor, TXT_ALIGN_CENTER, TXT_ALIGN_CENTER);
    caption.SetFontStyle(TXT_FONT_BOLD);
    const double cw = caption.GetTextWidth(m_yCaption);
    caption.Draw(m_yCaption, x - 10, ProjectY(m_yMax) - 20 - m_yAxisFontSize, x - 10 + cw, ProjectY(m_yMax) - 20,
                 PDF_TXT_FIT_NONE);
}
