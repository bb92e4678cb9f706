// The synthesis report of the analysis view on screen: its owner-drawn area, the area's own
// scroll bars and the drawing of the rows.

#include <algorithm>
#include <cmath>

#include "common/base/CColor.h"
#include "common/controls/DrawUtils.h"
#include "common/reports/CDCTxtBox.h"
#include "modules/kit/data/Compliance.h"
#include "modules/shrike/analysis/CTernStdAnalysis.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/SynthesisRows.h"
#include "platform/ui/CGdiObject.h"

namespace shrike {

namespace {

constexpr LANGID kJapanese = 1041;

CColor Underline() {
    CColor c;
    c.LoadColor(BYTE{191}, BYTE{215}, BYTE{219});
    return c;
}

// The new position of a report bar for a scroll code; `line` is what one line moves.
int ScrolledPosition(const SCROLLINFO& si, UINT code, UINT pos, int line) {
    int to = si.nPos;
    switch (code) {
        case SB_LINEUP:
            to -= line;
            break;
        case SB_LINEDOWN:
            to += line;
            break;
        case SB_PAGEUP:
            to -= static_cast<int>(si.nPage);
            break;
        case SB_PAGEDOWN:
            to += static_cast<int>(si.nPage);
            break;
        case SB_TOP:
            to = si.nMin;
            break;
        case SB_BOTTOM:
            to = si.nMax;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            to = static_cast<int>(pos);
            break;
        default:
            break;
    }
    return std::clamp(to, si.nMin, si.nMax);
}

}  // namespace

SynthesisInput CTernStdAnalysis::ReportInput() const {
    SynthesisInput input;
    input.counts = &m_Counts;
    input.summary = &m_PeriodSummary;
    input.lowestMeanPressure = m_dLowestMeanPressure;
    input.highestMeanPressure = m_dHighestMeanPressure;
    input.selectedNights = m_NightCalendar.GetSelectedCount();
    if (input.selectedNights > 0) m_NightCalendar.GetRangeOfSelection(input.firstSelected, input.lastSelected, false);
    input.hoursNumber = modkit::ReadComplianceCriteria().hoursNumber;
    return input;
}

void CTernStdAnalysis::CreateSynthesisArea(int width) {
    m_SynthesisReport.Create(u"", WS_CHILD | SS_OWNERDRAW, CRect(width / 2 + 10, 120, width - 10, 340), this,
                             kIdSynthesisReport);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 10, 1, 0, 0};
    m_ReportVScroll.Create(WS_CHILD | SBS_VERT, CRect(0, 0, 15, 100), this, kIdReportVScroll);
    m_ReportVScroll.SetScrollInfo(&si);
    m_ReportHScroll.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 100, 15), this, kIdReportHScroll);
    m_ReportHScroll.SetScrollInfo(&si);
}

void CTernStdAnalysis::PlaceSynthesisArea(int w) {
    if (!m_SynthesisReport.GetSafeHwnd()) return;
    CRect calendar;
    m_NightCalendar.GetWindowRect(&calendar);
    ScreenToClient(&calendar);
    const CRect report(calendar.right + 10, calendar.top, calendar.right + 10 + w / 2 - 90, calendar.bottom);
    m_SynthesisReport.MoveWindow(report, TRUE);
    m_ReportVScroll.MoveWindow(calendar.right + w / 2 - 75, report.top, 15, report.Height(), TRUE);
    m_nVScrollOffSet = 0;
    m_nDelta = 0;
    m_nContentBottom = 0;
    m_ReportVScroll.SetScrollPos(0);
    m_ReportHScroll.MoveWindow(calendar.right, report.bottom - 15, w / 2 - 75, 15, TRUE);
    m_nHScrollOffSet = 0;
    m_nHScrollPos = 0;
    m_ReportHScroll.SetScrollPos(0);
}

void CTernStdAnalysis::ShowSynthesisArea() {
    if (!m_SynthesisReport.GetSafeHwnd()) return;
    m_SynthesisReport.ShowWindow(SW_SHOW);
    m_ReportVScroll.ShowWindow(SW_SHOW);
    m_ReportHScroll.ShowWindow(SW_SHOW);
    m_SynthesisReport.Invalidate();
}

void CTernStdAnalysis::HideSynthesisArea() {
    if (!m_SynthesisReport.GetSafeHwnd()) return;
    for (CWnd* w : {static_cast<CWnd*>(&m_SynthesisReport), static_cast<CWnd*>(&m_ReportVScroll),
                    static_cast<CWnd*>(&m_ReportHScroll)})
        w->ShowWindow(SW_HIDE);
}

void CTernStdAnalysis::RepaintSynthesisArea() {
    if (!m_SynthesisReport.GetSafeHwnd()) return;
    CRect r;
    m_SynthesisReport.GetWindowRect(&r);
    ScreenToClient(&r);
    InvalidateRect(&r, TRUE);
    m_SynthesisReport.Invalidate();
}

void CTernStdAnalysis::PaintReportBackground(CDC* dc, const CRect& client) {
    // The view's own gradient behind the area, so that a scrolled report leaves nothing behind.
    CRect view;
    GetClientRect(&view);
    const double height = std::max(view.Height(), static_cast<int>(m_rcMinimumSize.Height()));
    CRect area;
    m_SynthesisReport.GetWindowRect(&area);
    ScreenToClient(&area);
    const auto grey = [&](int y) {
        CColor c;
        const double t = std::clamp(y / height, 0.0, 1.0);
        const auto level = static_cast<BYTE>(std::lround(255 - t * (255 - 235)));
        c.LoadColor(level, level, level);
        return c;
    };
    DrawGradientRect(dc, grey(area.top), grey(area.bottom), client, 0);
}

void CTernStdAnalysis::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
    if (id == static_cast<int>(kIdSynthesisReport) && dis) {
        m_nLastReportEnd = DrawSynthesisReport(dis->hDC);
        return;
    }
    modkit::AnalysisViewShell::OnDrawItem(id, dis);
}

void CTernStdAnalysis::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (bar == &m_ReportHScroll) {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        bar->GetScrollInfo(&si);
        const int to = ScrolledPosition(si, code, pos, (si.nMax - si.nMin) / 10);
        bar->SetScrollPos(to);
        if (to != m_nHScrollPos) {
            m_nHScrollPos = to;
            m_nHScrollOffSet = to * m_nDelta;
        }
        if (code == SB_ENDSCROLL) {
            m_SynthesisReport.Invalidate();
            m_SynthesisReport.UpdateWindow();
        }
    }
    modkit::AnalysisViewShell::OnHScroll(code, pos, bar);
}

void CTernStdAnalysis::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (bar == &m_ReportVScroll) {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        bar->GetScrollInfo(&si);
        // A line moves as far as a page.
        const int to = ScrolledPosition(si, code, pos, static_cast<int>(si.nPage));
        if (to != si.nPos) {
            bar->SetScrollPos(to);
            m_nVScrollOffSet = bar->GetScrollPos() * m_nDelta;
        }
        if (code == SB_ENDSCROLL) {
            m_SynthesisReport.Invalidate();
            m_SynthesisReport.UpdateWindow();
        }
    }
    modkit::AnalysisViewShell::OnVScroll(code, pos, bar);
}

int CTernStdAnalysis::DrawSynthesisReport(CDC* dc) {
    if (!m_pData || !dc || !m_SynthesisReport.GetSafeHwnd()) return 0;
    CRect client;
    m_SynthesisReport.GetClientRect(&client);
    dc->IntersectClipRect(&client);
    PaintReportBackground(dc, client);
    const double toPixelsX = dc->GetDeviceCaps(LOGPIXELSX) / 72.0;
    const double toPixelsY = dc->GetDeviceCaps(LOGPIXELSY) / 72.0;
    const int x0 = client.left + 10 - m_nHScrollOffSet;
    int y = client.top - m_nVScrollOffSet;
    const int right = x0 + 2 * client.Width();
    const int bottom = client.bottom - 5;
    const auto height = [&](CDCTxtBox& box, const CString& text) {
        return static_cast<int>(box.GetTextHeight(dc, text) * toPixelsY);
    };

    CString font;
    GetLanguageFont(font);
    const bool japanese = GetLanguage() == kJapanese;
    // Before a settings record is found the label box is white, as the message is drawn.
    CDCTxtBox label(font, 8, CColor(BC_WHITE, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    CDCTxtBox value(font, 8, CColor(BC_BLACK, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    if (!japanese) value.SetFontStyle(TXT_FONT_BOLD);

    bool complete = false;
    const std::vector<SynthesisRow> rows = SynthesisReportRows(*m_pData, ReportInput(), complete);

    if (!rows.empty() && rows.front().kind == SynthesisRow::Message) {
        // Told once when the data was shown: a box raised while painting would come back at
        // every repaint.
        label.Draw(dc, rows.front().label, CRect(x0, y, right, bottom));
        dc->SelectClipRgn(nullptr);
        return 0;
    }
    label.SetFontColor(CColor(BC_GRAY77, CS_RGB));

    double widest = 0;
    for (const CString& text : SynthesisMeasuredLabels()) widest = std::max(widest, label.GetTextWidth(dc, text));
    const int valueX = x0 + static_cast<int>(widest * toPixelsX) + 30;
    // The days' two columns: the second after the first's widest value and the spacer.
    value.AddTabStop(static_cast<unsigned>(std::ceil(value.GetTextWidth(dc, u"100.0            "))), TXT_ALIGN_LEFT);

    for (const SynthesisRow& row : rows) {
        // A row below the area keeps its place but draws nothing: the text box would turn the
        // upside-down rectangle round and stack every such row on the bottom edge.
        const bool below = y >= bottom;
        if (row.kind == SynthesisRow::Title) {
            label.SetFontStyle(japanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
            if (!below) label.Draw(dc, row.label, CRect(x0 + 10, y, right, bottom));
            const int h = height(label, row.label);
            if (!below)
                DrawGradientRect(dc, Underline(), CColor(BC_GRAY235, CS_RGB), CRect(x0, y + h, right, y + h + 2), 1);
            label.SetFontStyle(TXT_FONT_NORMAL);
            y += 4 + static_cast<int>(1.5 * h);
            continue;
        }
        int h = 0;
        if (!row.label.IsEmpty()) {
            if (!below) label.Draw(dc, row.label, CRect(x0, y, right, bottom));
            h = height(label, row.label);
        } else {
            h = height(value, row.value);
        }
        if (!below) value.Draw(dc, row.value, CRect(valueX, y, right, bottom));
        y += row.gapAfter ? 2 * h : static_cast<int>(1.5 * h);
    }
    dc->SelectClipRgn(nullptr);
    if (!complete) return 0;
    if (y > client.bottom && m_nDelta == 0 && m_nContentBottom == 0) {
        m_nDelta = SynthesisScrollStep(y - client.bottom);
        m_nContentBottom = y;
    }
    return y + 5;
}

}  // namespace shrike
