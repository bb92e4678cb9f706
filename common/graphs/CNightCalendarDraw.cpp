// The drawing half of the night calendar: background, session bars, markers and the label
// column, on a device context and onto PDF pages.
#include <algorithm>
#include <cmath>
#include <memory>

#include "common/base/CDM.h"
#include "common/graphs/CNightCalendar.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDF.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/core/ResourceChain.h"
#include "platform/ui/CGdiObject.h"

namespace {

constexpr UINT kIdsDate = 2491;
constexpr int kMaxRows = 100000;
// The night labels are the weekday and the date with a tab between them: the dates line up.
constexpr unsigned kLabelTab = 30;

CColor Grey(int level) {
    CColor c;
    c.LoadColor(BYTE(level), BYTE(level), BYTE(level));
    return c;
}

CMyOleDateTime Plus(const CMyOleDateTime& date, double days) {
    CMyOleDateTime d(static_cast<double>(date) + days);
    d.SetStatus(COleDateTime::valid);
    return d;
}

CMyOleDateTime Day(const CMyOleDateTime& date) {
    CMyOleDateTime d(std::trunc(static_cast<double>(date)));
    d.SetStatus(COleDateTime::valid);
    return d;
}

long WholeDays(const CMyOleDateTime& from, const CMyOleDateTime& to) {
    const double seconds = std::round((static_cast<double>(to) - static_cast<double>(from)) * 86400.0);
    return static_cast<long>(std::trunc(seconds / 86400.0));
}

CString DateText() {
    CString text;
    text.LoadString(kIdsDate);
    return text;
}

CString Label(const CMyOleDateTime& d) {
    CString text = d.FormatDate(1);
    text.Replace(u" ", u"\t");
    return text;
}

}  // namespace

bool CNightCalendar::IsBW() const {
    return m_outputMode == GRAPH_OUTPUT_PDF && m_pdfDocument && m_pdfDocument->IsNightCalendarInBW();
}

int CNightCalendar::LoadBWPalette() const {
    if (m_bwPalette.empty()) {
        int n = m_paletteHigh - m_paletteLow;
        if (n % 2 != 0) n += 1;
        for (int k = 0; k < n; ++k) {
            CColor light = Grey(245), dark = Grey(10);
            light.SetShade(1.0 - static_cast<double>(k) / n);
            dark.SetShade(static_cast<double>(k) / n);
            m_bwPalette.push_back(light + dark);
        }
    }
    return static_cast<int>(m_bwPalette.size());
}

int CNightCalendar::GetColorFromValue(double value, CColor& color) const {
    if (!IsBW()) return CGraph::GetColorFromValue(value, color);
    const int size = LoadBWPalette();
    if (size == 0) AfxThrowInvalidArgException();
    if (value < m_paletteLow || value > m_paletteHigh) {
        color = m_bwPalette.back();
        return value < m_paletteLow ? 1 : 2;
    }
    // The high value of an even span rounds to one past the ramp: it takes the darkest grey (the
    // index modulo the size gave the lightest, the grey of the lowest values).
    const int index = std::clamp(CDM::Round(value - m_paletteLow), 0, size - 1);
    color = m_bwPalette[static_cast<std::size_t>(index)];
    return 0;
}

// ---- Bars ------------------------------------------------------------------------------------

void CNightCalendar::DrawCurves() {
    DrawCalendarBackground();
    CRgn clip;
    if (IsDC()) {
        clip.CreateRectRgnIndirect(&m_plotAreaPx);
        m_dc->SelectClipRgn(&clip);
        if (m_tooltip.GetSafeHwnd()) m_tooltip.DelTool(this, 0);
    }
    CMyOleDateTime first, last;
    if (IsPDF()) {
        GetRangeOfSelection(first, last, true);
    } else {
        GetScrolledVOffset(first);
        last = Plus(first, m_visibleRows + 1);
    }
    for (const auto& item : m_items) {
        if (item.GetStartDateTime() > last) break;
        if (item.GetEndDateTime() > first) DrawItem(item);
    }
    DrawSettingsChangedSymbols();
    if (IsDC()) {
        // The labels may use the margins, but the row cut at the bottom stops at the graph's edge.
        CRgn all;
        const CRect drawing = RATIO_RECT(m_drawRect);
        all.CreateRectRgnIndirect(&drawing);
        m_dc->SelectClipRgn(&all);
    }
}

// A bar in each night the session covers.
graphs::NightBarsLayout CNightCalendar::LayOutSession(const CNightCalendarItem& item, const graphs::Medium& medium) {
    graphs::NightBarsLayout l;
    const CMyOleDateTime start = item.GetStartDateTime(), end = item.GetEndDateTime();
    if (start < m_yFromDate || end > Plus(m_yToDate, 1.5)) return l;
    const double s = item.GetRelativeStartHour(), e = item.GetRelativeEndHour();
    const double rowH = RowHeight();
    const CMyOleDateTime q = s >= 0 ? Plus(start, -1) : start;
    const CMyOleDateTime r = e >= 0 ? Plus(end, -1) : end;
    const int kind = GetColorFromValue(item.GetValue(), l.color);
    l.hatched = kind != 0;
    l.hatchDirection = kind == 1 && IsBW() ? 1 : 0;
    const double inset = l.hatched ? 0.0 : medium.nightBarInset;
    long n = std::clamp(WholeDays(q, r), 0L, static_cast<long>(kMaxRows));
    const bool morning = start.GetStatus() != COleDateTime::valid || start.GetHour() <= 11;
    const CMyOleDateTime night = Plus(Day(start), morning ? -0.5 : 0.5);
    if (static_cast<double>(end) - static_cast<double>(night) >= n + 1) n += 1;
    for (long i = 0; i <= n; ++i) {
        graphs::NightCell b;
        b.left = ProjectX(i == 0 ? s : -12.0);
        b.right = ProjectX(i == n ? e : 12.0);
        b.page = GetCurrentPage();
        const double top = ProjectY(Plus(q, static_cast<double>(i)), b.page);
        b.top = top + inset;
        b.bottom = top + rowH - inset;
        b.width = b.right - b.left;
        b.height = rowH - 2 * inset;
        l.bars.push_back(b);
    }
    return l;
}

void CNightCalendar::DrawItem(const CNightCalendarItem& item) {
    if (IsDC())
        Screen().NightBars(LayOutSession(item, graphs::kScreen));
    else if (IsPDF())
        Paper().NightBars(LayOutSession(item, graphs::kPaper));
}

void CNightCalendar::DrawSettingsChangedSymbols() {
    const double rowH = RowHeight();
    CMyOleDateTime first, last;
    if (IsPDF()) {
        GetRangeOfSelection(first, last, true);
    } else {
        GetScrolledVOffset(first);
        last = Plus(first, m_visibleRows + 1);
    }
    const CMyOleDateTime stop = Plus(Day(last), 1);
    for (CMyOleDateTime date : m_settingsChanges) {
        if (date > stop) break;
        const double time = static_cast<double>(date) - std::floor(static_cast<double>(date));
        if (time < 0.5) date = Plus(date, -0.5);
        if (date > first) {
            int page = GetCurrentPage();
            const double top = ProjectY(date, page);
            GotoPage(page);
            DrawSettingsChangedSymbol(ProjectX(-12.0) - 15, top + rowH - 10, 12, 10);
        }
    }
}

// ---- Background ------------------------------------------------------------------------------

void CNightCalendar::DrawCalendarBackground() {
    if (IsDC())
        DrawCalendarBackgroundDC();
    else if (IsPDF())
        DrawCalendarBackgroundPDF();
}

// From the row at `top` down to `bottom`.
graphs::CalendarBackgroundLayout CNightCalendar::LayOutBackground(const graphs::Medium& medium, double top,
                                                                  double bottom) {
    const CDoubleRect& r = m_drawRect;
    const double bandTop = top - m_xAxisFontSize - 5;
    graphs::CalendarBackgroundLayout l;
    l.band = CDoubleRect(r.left + 10, bandTop, ProjectX(12.0), top);
    l.bandColor = Grey(medium.nightBandGrey);
    l.title.text = DateText();
    l.title.style = CTextBox(m_yAxisFontName, m_yAxisFontSize, Grey(77), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    l.title.box = CDoubleRect(r.left + 15, bandTop + 2, ProjectX(12.0), top);
    l.top = top;
    l.bottom = bottom;
    l.columnColor = Grey(245);
    l.hoursInBand = medium.nightHoursInBand;
    l.bandHourColor = Grey(235);
    for (int h = -12; h <= 10; h += 2) l.columns.push_back({ProjectX(double(h)), ProjectX(double(h + 1))});
    // Grey shades do not print in black and white: lines tell the hours apart there.
    if (IsBW()) {
        l.hourLines = true;
        l.lineColor = Grey(10);
        for (int h = -12; h <= 11; ++h) l.lines.push_back(ProjectX(double(h)));
    }
    return l;
}

void CNightCalendar::DrawCalendarBackgroundDC() {
    CMyOleDateTime first;
    GetScrolledVOffset(first);
    const graphs::CalendarBackgroundLayout l =
        LayOutBackground(graphs::kScreen, ProjectY(first), ProjectY(m_yToDate) + RowHeight());
    Screen().Background(l);
    m_headerCell = RATIO_RECT(CDoubleRect(l.title.box.left, l.title.box.top, ProjectX(-12.0), l.top));
}

void CNightCalendar::DrawCalendarBackgroundPDF() {
    const int count = GetPageCount();
    for (int page = m_firstPage; page < m_firstPage + count; ++page) {
        GotoPage(page);
        const bool lastPage = page == m_firstPage + count - 1;
        const double top = ProjectY(m_yFromDate);
        int ignored = 0;
        const double bottom =
            lastPage ? ProjectY(Plus(m_yFromDate, WholeDays(m_yFromDate, m_yToDate)), ignored) + RowHeight()
                     : top + m_visibleRows * RowHeight();
        Paper().Background(LayOutBackground(graphs::kPaper, top, bottom));
    }
}

// ---- Legend strip ----------------------------------------------------------------------------

// One cell per X step of the value range, between a hatched "<" cell below it and a hatched ">"
// cell above it. Those two are told by their place in the strip, not by the colour lookup: a
// palette whose range differs from the strip's still gives them their own look.
graphs::LegendStripLayout CNightCalendar::LayOutLegendStrip(const graphs::Medium& medium) {
    graphs::LegendStripLayout l;
    if (!(m_xStep > 0) || !(m_xMax >= m_xMin)) return l;
    const CDoubleRect& r = m_drawRect;
    const double b = medium.legendCell * m_legendsFontSize;
    const double span = std::min((m_xMax - m_xMin) / m_xStep, 1000.0);
    const int m = static_cast<int>(span) + 2;
    const double stripLeft = r.left + 0.5 * r.Width() - b * (m / 2);
    const double top = r.top + 30;
    const double above = m_xMax + 1;
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(above));
    const CTextBox style(m_xAxisFontName, m_legendsFontSize, m_xAxisColor, TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    // Values too wide for their cells are not made smaller, which gave the strip two sizes: every
    // other one is left out instead, the ends "<" and ">" always kept.
    bool everyOther = false;
    int k = 0;
    for (double v = m_xMin; v <= m_xMax + tolerance && k < m; v += m_xStep, ++k) {
        CString text;
        text.Format(m_xFormat, v);
        if (MeasureTextWidth(style, text) > b - medium.legendLabelRoom) everyOther = true;
    }
    double left = stripLeft;
    int drawn = 0;
    for (double v = m_xMin - 1; v <= above + tolerance && drawn <= m; v += m_xStep, left += b, ++drawn) {
        graphs::LegendStripLayout::Cell c;
        GetColorFromValue(v, c.color);
        const bool below = drawn == 0;
        const bool over = !below && std::fabs(v - above) <= tolerance;
        c.hatched = below || over;
        c.hatchDirection = below && IsBW() ? 1 : 0;
        c.box.left = left;
        c.box.top = top;
        c.box.right = left + b;
        c.box.bottom = top + b;
        c.box.width = b;
        c.box.height = b;
        CString& text = c.label.text;
        if (below)
            text = u"<";
        else if (over)
            text = u">";
        else if (!everyOther || drawn % 2 == 1)
            text.Format(m_xFormat, v);
        c.labelled = !text.IsEmpty();
        // A value kept when every other one is left out may be wider than its cell: it spreads over
        // the empty neighbours' room, centred on its own cell.
        const double spread = everyOther && !below && !over ? b / 2 : 0;
        c.label.style = style;
        c.label.fit = medium.fitText;
        c.label.box =
            CDoubleRect(left - spread, top - m_legendsFontSize - 2, left + b + spread, top - medium.legendLabelGap);
        l.cells.push_back(c);
    }
    if (!m_xCaption.IsEmpty()) {
        graphs::TextMark& c = l.caption;
        l.hasCaption = true;
        c.text = m_xCaption;
        c.fit = medium.fitText;
        c.style = CTextBox(m_xAxisFontName, m_xAxisFontSize, m_xAxisColor, TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
        if (medium.legendCaptionWraps) {
            // In a narrow window the caption does not fit beside the strip on one line, and its
            // second (the unit) was cut off: it then starts a line higher, beside the values.
            const bool twoLines = MeasureTextWidth(c.style, m_xCaption) > stripLeft - 2 - r.left;
            const double from = twoLines ? top - m_xAxisFontSize - 2 : top;
            c.box = CDoubleRect(r.left, from, stripLeft - 2, from + (twoLines ? 3 : 1) * m_xAxisFontSize + 1);
        } else {
            c.box = CDoubleRect(r.left, top, stripLeft - 2, top + m_xAxisFontSize);
        }
    }
    return l;
}

// One cell per X step of the value range, between a hatched "<" cell below it and a hatched ">"
// cell above it. Those two are told by their place in the strip, not by the colour lookup: a
// palette whose range differs from the strip's still gives them their own look.
void CNightCalendar::DrawLegendStrip() {
    if (IsDC())
        Screen().LegendStrip(LayOutLegendStrip(graphs::kScreen));
    else if (IsPDF())
        Paper().LegendStrip(LayOutLegendStrip(graphs::kPaper));
}

// ---- Labels ----------------------------------------------------------------------------------

// In a narrow window the hours ran together: every other one is then left out, each kept one
// centred on its hour over the room of both.
std::vector<graphs::TextMark> CNightCalendar::LayOutHourLabels(double top, const graphs::Medium& medium) {
    const CTextBox style(m_xAxisFontName, 0.9 * m_xAxisFontSize, m_xAxisColor, TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    const double column = ProjectX(1.0) - ProjectX(0.0);
    const bool everyOther = medium.thinHourLabels && MeasureTextWidth(style, u"00") > column - 1.5;
    std::vector<graphs::TextMark> labels;
    for (int h = -12; h <= 11; ++h) {
        if (everyOther && h % 2 != 0) continue;
        graphs::TextMark m;
        m.text.Format(u"%02d", h < 0 ? h + 24 : h);
        m.style = style;
        const double spread = everyOther ? column / 2 : 0;
        m.box = CDoubleRect(ProjectX(double(h)) - spread, top - m_xAxisFontSize - medium.hourGapAbove,
                            ProjectX(double(h + 1)) + spread, top - medium.hourGapBelow);
        labels.push_back(m);
    }
    return labels;
}

// The rows of `nights`, and a line under the last at `closing` when `closed`.
graphs::NightRowsLayout CNightCalendar::LayOutRows(const graphs::Medium& medium,
                                                   const std::vector<CMyOleDateTime>& nights, bool closed,
                                                   double closing) {
    const CDoubleRect& r = m_drawRect;
    graphs::NightRowsLayout l;
    l.left = r.left + 10;
    l.right = ProjectX(12.0);
    CTextBox style(m_yAxisFontName, m_yAxisFontSize, m_yAxisColor, TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    if (!medium.nightLabelCells) {
        style = CTextBox(m_daysFont.IsEmpty() ? m_xAxisFontName : m_daysFont, m_yAxisFontSize, m_yAxisColor,
                         TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
    }
    style.AddTabStop(kLabelTab, TXT_ALIGN_LEFT);
    CColor line = Grey(235);
    for (const CMyOleDateTime& d : nights) {
        graphs::NightRowsLayout::Row row;
        int ignored = 0;
        row.y = ProjectY(d, ignored);
        row.line = line;
        line = Grey(d.GetDayOfWeek() == 1 ? 192 : 235);
        row.below = line;
        row.label.text = Label(d);
        row.label.style = style;
        if (medium.nightLabelCells) {
            row.label.box =
                CDoubleRect(r.left + 12, row.y + 1, ProjectX(-12.0) - 15, row.y + 1 + 1.3 * m_yAxisFontSize);
            row.selected = m_allSelected || FindItemInSelection(d) >= 0;
            row.cell = row.label.box;
        } else {
            row.label.fit = true;
            row.label.box = CDoubleRect(r.left + 12, row.y, ProjectX(-12.0), row.y + m_yAxisFontSize - 1);
        }
        l.rows.push_back(row);
    }
    l.closed = closed;
    l.closing = closing;
    l.closingColor = line;
    return l;
}

void CNightCalendar::DrawAxisDC() {
    CMyOleDateTime offset;
    GetScrolledVOffset(offset);
    if (GetPageCount() <= 1) {
        m_vScrollPos = 0;
        if (m_vScroll.GetSafeHwnd()) m_vScroll.DestroyWindow();
    } else if (GetSafeHwnd()) {
        const CRect bar(m_plotAreaPx.right, m_plotAreaPx.top, m_plotAreaPx.right + 15,
                        RATIO_Y(ProjectY(Plus(offset, m_visibleRows))));
        if (!m_vScroll.GetSafeHwnd()) m_vScroll.Create(1, bar, this, static_cast<UINT>(-1));
        m_vScroll.MoveWindow(&bar);
        m_vScroll.ShowScrollBar(TRUE);
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = 0x17;
        info.nMin = 0;
        info.nMax = static_cast<int>(WholeDays(m_yFromDate, m_yToDate) + 1);
        info.nPage = static_cast<UINT>(std::min(m_visibleRows, 7));
        info.nPos = m_vScrollPos;
        m_vScroll.SetScrollInfo(&info, TRUE);
    }
    DrawLegendStrip();
    for (const graphs::TextMark& hour : LayOutHourLabels(ProjectY(offset), graphs::kScreen)) Screen().Text(hour);
    const CMyOleDateTime end = std::min(Plus(offset, m_visibleRows), m_yToDate,
                                        [](const auto& a, const auto& b) { return double(a) < double(b); });
    std::vector<CMyOleDateTime> nights;
    CMyOleDateTime d = Day(offset);
    for (int n = 0; d <= end && n < kMaxRows; ++n, d = Plus(d, 1)) nights.push_back(d);
    Screen().Rows(LayOutRows(graphs::kScreen, nights, true, ProjectY(d)));
}

void CNightCalendar::DrawAxisPDF() {
    const int count = GetPageCount();
    CMyOleDateTime d = Day(m_yFromDate);
    for (int page = m_firstPage; page < m_firstPage + count; ++page) {
        GotoPage(page);
        const CMyOleDateTime pageFirst = d;
        DrawLegendStrip();
        std::vector<CMyOleDateTime> nights;
        bool ended = false;
        for (int i = 0; i < std::max(1, m_visibleRows) && !ended; ++i) {
            nights.push_back(d);
            ended = Day(d) >= m_yToDate;
            d = Plus(d, 1);
        }
        // Under the last night's row: the night after it folds to the top of a next page when the
        // last page is full.
        int ignored = 0;
        const double closing = ProjectY(nights.back(), ignored) + RowHeight();
        Paper().Rows(LayOutRows(graphs::kPaper, nights, ended, closing));
        for (const graphs::TextMark& hour : LayOutHourLabels(ProjectY(pageFirst, ignored), graphs::kPaper))
            Paper().Text(hour);
        if (ended) break;
    }
}
