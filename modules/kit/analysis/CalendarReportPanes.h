#pragma once
// The two panes of the simple report windows: a night calendar on the left and a grouped text
// report on the right, 5 pixels apart, each half of the window. The report window that owns the
// panes maps their notifications; this part makes them, lays them out, repaints the analysis
// view behind a transparent report and writes them into a PDF document.

#include "common/graphs/CNightCalendar.h"
#include "common/reports/CReportWnd.h"
#include "modules/kit/analysis/PanesLayout.h"

class CPDFDocument;

namespace modkit {

// What a module's night calendar shows its bars by: the axis caption and range, and the values
// its colours run between (cyan over yellow to red).
struct CalendarScale {
    UINT caption = 2331;  // "Pressure (cmH2O)"
    double from = 4;
    double to = 20;
    double step = 1;
    int paletteLow = 4;
    int paletteHigh = 21;
    // The palette's cyan, yellow and red: the system's basic colours, or the softer ones.
    bool basicColours = false;
};

// The Morvane reports' calendar: 3 to 20 cmH2O in the basic colours.
inline constexpr CalendarScale kMorvaneScale{2331, 3, 20, 1, 3, 20, true};

class CalendarReportPanes {
public:
    static constexpr UINT kIdCalendar = 951;
    static constexpr UINT kIdReport = 952;
    static constexpr int kGap = 5;

    // Children of `parent` for a window of cx x cy, with the report font and the language's
    // text styles, the report window as child `reportId`; false when either could not be made.
    bool Create(CWnd* parent, int cx, int cy, const CString& font, LANGID language, UINT reportId = kIdReport,
                const CalendarScale& scale = {}, PanesLayout layout = PanesLayout::Halves);
    void Layout(int cx, int cy);
    // UM_REPORT_ERASEBKGND: the screen rectangle `wParam` points at is repainted in `view`.
    static LRESULT EraseInView(CWnd* view, WPARAM wParam);
    // The report window's area invalidated in `view` and painted at once.
    void InvalidateInView(CWnd* view);
    // Item 3 the calendar (y then stands at the foot of an A4 page), item 4 the text report from
    // y; nothing for other items or a document that is not open.
    void ExportPDF(CPDFDocument& doc, double& y, int itemType);

    CNightCalendar& Calendar() { return m_NightCalendar; }
    CReportWnd& Report() { return m_Report; }

private:
    PanesLayout m_layout = PanesLayout::Halves;
    CNightCalendar m_NightCalendar;
    CReportWnd m_Report;
};

}  // namespace modkit
