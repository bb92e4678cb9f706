/*
 * Builds a night calendar and a text report as two sibling child windows, and keeps them placed,
 * painted and exportable. Create stores the layout, makes the calendar with its scale and colours,
 * then the report; Layout later reads the stored choice on each resize. The two repaint methods
 * both turn a screen rectangle into the view's client area and force the paint, one from a
 * message's rectangle and the other from the report's own window.
 */
#include "modules/kit/analysis/CalendarReportPanes.h"

#include "common/base/CColor.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFPageSize.h"

namespace modkit {

namespace {

constexpr LANGID kJapanese = 1041;

// The division drops an odd pixel: a width of 1000 gives two panes of 497, the report spanning 502
// to 999 with one column left over, while 805 gives 400 each and fills the window exactly.
int PaneWidth(int cx) {
    return (cx - CalendarReportPanes::kGap) / 2;
}

}  // namespace

bool CalendarReportPanes::Create(CWnd* parent, int cx, int cy, const CString& font, LANGID language, UINT reportId,
                                 const CalendarScale& scale, PanesLayout layout) {
    // Kept before anything can fail or be sized, because Layout chooses its rectangles by this
    // member and not by an argument.
    m_layout = layout;
    CColor cyan, yellow, red;
    if (scale.basicColours) {
        cyan = CColor(BC_CYAN, CS_RGB);
        yellow = CColor(BC_YELLOW, CS_RGB);
        red = CColor(BC_RED, CS_RGB);
    } else {
        cyan.LoadColor(BYTE{0}, BYTE{173}, BYTE{237});
        yellow.LoadColor(BYTE{255}, BYTE{241}, BYTE{42});
        red.LoadColor(BYTE{255}, BYTE{0}, BYTE{0});
    }
    const int w = PaneWidth(cx);
    CRect calendarAt(0, 0, w, cy), reportAt(w + kGap, 0, 2 * w + kGap, cy);
    // The split layout replaces the default rectangles before the windows exist, so it needs no
    // move afterwards; the halves variant is instead corrected by the Layout call at the end.
    if (layout == PanesLayout::MorvaneSplit) MorvaneSplitAtCreation(cx, calendarAt, reportAt);
    if (!m_NightCalendar.Create(calendarAt, parent, kIdCalendar)) return false;
    CString caption;
    caption.LoadString(scale.caption);
    m_NightCalendar.SetXAxisRange(caption, scale.from, scale.to, scale.step, u"%.f");
    m_NightCalendar.LoadShadingPalette(cyan, yellow, red, scale.paletteLow, scale.paletteHigh);
    m_NightCalendar.SetTitleFont(font);
    m_NightCalendar.SetXAxisFont(font, 8.0);
    m_NightCalendar.SetYAxisFont(font, 8.0);
    m_NightCalendar.SetDaysFont(font);
    m_NightCalendar.SetCurvesLegendsFont(font, 8.0, TXT_FONT_NORMAL);
    if (!m_Report.Create(reportAt, parent, reportId)) return false;
    m_Report.SetAllFont(font);
    if (language == kJapanese) {
        m_Report.SetGroupProperties(TXT_FONT_NORMAL);
        m_Report.SetTitleProperties(TXT_FONT_NORMAL);
    }
    if (layout == PanesLayout::MorvaneHalves) Layout(cx, cy);
    return true;
}

void CalendarReportPanes::Layout(int cx, int cy) {
    // Both special layouts compute explicit rectangles; the default one falls through to the equal
    // panes below.
    if (m_layout != PanesLayout::Halves) {
        CRect calendar, report;
        if (m_layout == PanesLayout::MorvaneHalves)
            MorvaneHalves(cx, cy, calendar, report);
        else
            MorvaneSplit(cx, cy, calendar, report);
        if (m_NightCalendar.GetSafeHwnd()) m_NightCalendar.MoveWindow(&calendar, TRUE);
        if (m_Report.GetSafeHwnd()) m_Report.MoveWindow(&report, TRUE);
        return;
    }
    const int w = PaneWidth(cx);
    if (m_NightCalendar.GetSafeHwnd()) m_NightCalendar.MoveWindow(0, 0, w, cy, TRUE);
    if (m_Report.GetSafeHwnd()) m_Report.MoveWindow(w + kGap, 0, w, cy, TRUE);
}

LRESULT CalendarReportPanes::EraseInView(CWnd* view, WPARAM wParam) {
    if (!wParam || !view || !view->GetSafeHwnd()) return 0;
    // The rectangle is copied because ScreenToClient rewrites it in place, and the sender's own
    // must stay as it was. wParam is read as a pointer, so it has to stay valid for the length of
    // the call, as it does for a sent message.
    CRect area(*reinterpret_cast<const RECT*>(wParam));
    view->ScreenToClient(&area);
    view->InvalidateRect(&area, TRUE);
    view->UpdateWindow();
    return 0;
}

void CalendarReportPanes::InvalidateInView(CWnd* view) {
    if (!view || !view->GetSafeHwnd() || !m_Report.GetSafeHwnd()) return;
    CRect area;
    m_Report.GetWindowRect(&area);
    view->ScreenToClient(&area);
    // Invalidating only marks the area; UpdateWindow then has the view paint it now rather than
    // when its message queue runs empty.
    view->InvalidateRect(&area, TRUE);
    view->UpdateWindow();
}

void CalendarReportPanes::ExportPDF(CPDFDocument& doc, double& y, int itemType) {
    if (!doc.GetPDFAPI()) return;
    // The calendar takes no position and ignores the incoming y, which is then set to 297 mm, the
    // height of an A4 page, in points. The report receives y itself.
    if (itemType == 3) {
        m_NightCalendar.ExportPDF(&doc);
        y = PDFMmToPoint(297);
    } else if (itemType == 4) {
        m_Report.ExportPDF(doc, y, false);
    }
}

}  // namespace modkit
