/*
 * Shows the synthesis report in an owner-drawn frame with two scroll bars, and writes the same
 * kind of rows to a PDF page. Create makes the windows, Place positions them and clears the scroll
 * state, and Draw paints the rows shifted by the two offsets. The first complete Draw that
 * overflows the frame sets m_nDelta, the pixels per bar position, which the scroll handlers
 * multiply by the position to get the offsets. Until then the offsets stay 0 and the bars move
 * without shifting the report.
 */
#include "modules/kit/fixed/analysis/SynthesisArea.h"

#include <algorithm>
#include <cmath>

#include "common/controls/DrawUtils.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDF.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFPageSize.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWnd.h"

namespace modkit::fixed {

namespace {

CColor Band() {
    CColor c;
    c.LoadColor(BYTE{191}, BYTE{215}, BYTE{219});
    return c;
}

// The days' two columns: the second after the first's widest value and the spacer.
const char16_t* const kTabSample = u"100.0            ";

// The new position of a report bar for a scroll code; `line` is what one line moves.
int ScrolledPosition(const SCROLLINFO& si, UINT code, UINT pos, int line) {
    // Codes without a case, SB_ENDSCROLL among them, keep the current position. The clamp holds
    // the result in the bar's range: a line of 10 up from 4, in a range starting at 0, gives 0 and
    // not -6.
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

CRect InParent(CWnd& child, CWnd& parent) {
    CRect r;
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

}  // namespace

void SynthesisArea::Create(CWnd* parent, const CRect& area, UINT id, UINT vBarId, UINT hBarId, DWORD style,
                           int minimumHeight) {
    m_pParent = parent;
    m_nMinimumHeight = minimumHeight;
    m_frame.Create(u"", WS_CHILD | SS_OWNERDRAW | style, area, parent, id);
    // Both bars start at 0 with a page of one position. Their range stays fixed: a longer report
    // changes the pixels per position, not the range.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, kPositions, 1, 0, 0};
    m_vBar.Create(WS_CHILD | SBS_VERT, CRect(0, 0, 15, 100), parent, vBarId);
    m_vBar.SetScrollInfo(&si);
    m_hBar.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 100, 15), parent, hBarId);
    m_hBar.SetScrollInfo(&si);
}

void SynthesisArea::Place(const CRect& calendar, int w) {
    if (!Exists()) return;
    // With calendar.right 400 and w 1000 the frame spans 410 to 820, the vertical bar starts at
    // 825 and the horizontal one runs from 400 to 825, over the frame's lowest 15 pixels.
    const CRect report(calendar.right + 10, calendar.top, calendar.right + 10 + w / 2 - 90, calendar.bottom);
    m_frame.MoveWindow(report, TRUE);
    m_vBar.MoveWindow(calendar.right + w / 2 - 75, report.top, 15, report.Height(), TRUE);
    // Offsets, step and measured bottom are cleared together with the bars: Draw measures anew
    // when step and bottom are both 0, and it must do so with no offset applied.
    m_nVScrollOffSet = 0;
    m_nDelta = 0;
    m_nReportBottom = 0;
    m_vBar.SetScrollPos(0);
    m_hBar.MoveWindow(calendar.right, report.bottom - 15, w / 2 - 75, 15, TRUE);
    m_nHScrollOffSet = 0;
    m_nHScrollPos = 0;
    m_hBar.SetScrollPos(0);
}

void SynthesisArea::Show() {
    if (!Exists()) return;
    m_frame.ShowWindow(SW_SHOW);
    m_vBar.ShowWindow(SW_SHOW);
    m_hBar.ShowWindow(SW_SHOW);
    m_frame.Invalidate();
}

void SynthesisArea::Hide() {
    if (!Exists()) return;
    for (CWnd* w : {static_cast<CWnd*>(&m_frame), static_cast<CWnd*>(&m_vBar), static_cast<CWnd*>(&m_hBar)})
        w->ShowWindow(SW_HIDE);
}

void SynthesisArea::Repaint() {
    if (!Exists() || !m_pParent) return;
    CRect r = InParent(m_frame, *m_pParent);
    m_pParent->InvalidateRect(&r, TRUE);
    m_frame.Invalidate();
}

bool SynthesisArea::EndScroll(UINT code) {
    // The handlers ask for a redraw when the scroll ends, not at every thumb movement;
    // UpdateWindow then paints at once.
    if (code == SB_ENDSCROLL) {
        m_frame.Invalidate();
        m_frame.UpdateWindow();
    }
    return true;
}

bool SynthesisArea::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (!bar || bar != &m_vBar) return false;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    bar->GetScrollInfo(&si);
    // A line moves as far as a page.
    const int to = ScrolledPosition(si, code, pos, static_cast<int>(si.nPage));
    if (to != si.nPos) {
        bar->SetScrollPos(to);
        // While m_nDelta is 0, as for a report that fits, the offset stays 0 wherever the bar
        // stands.
        m_nVScrollOffSet = bar->GetScrollPos() * m_nDelta;
    }
    return EndScroll(code);
}

bool SynthesisArea::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (!bar || bar != &m_hBar) return false;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    bar->GetScrollInfo(&si);
    const int to = ScrolledPosition(si, code, pos, (si.nMax - si.nMin) / 10);
    bar->SetScrollPos(to);
    if (to != m_nHScrollPos) {
        m_nHScrollPos = to;
        // The vertical step serves both bars.
        m_nHScrollOffSet = to * m_nDelta;
    }
    return EndScroll(code);
}

void SynthesisArea::PaintBackground(CDC* dc, const CRect& client) {
    // The view's own gradient behind the area, so that a scrolled report leaves nothing behind.
    if (!m_pParent) return;
    CRect view;
    m_pParent->GetClientRect(&view);
    const double height = std::max(view.Height(), m_nMinimumHeight);
    const CRect area = InParent(m_frame, *m_pParent);
    const auto grey = [&](int y) {
        CColor c;
        // The grey runs from 255 at the top to 235 at the full height: with a height of 800, y 400
        // gives 245. The clamp keeps an area reaching beyond the view on the end shades.
        const double t = std::clamp(y / height, 0.0, 1.0);
        const auto level = static_cast<BYTE>(std::lround(255 - t * (255 - 235)));
        c.LoadColor(level, level, level);
        return c;
    };
    DrawGradientRect(dc, grey(area.top), grey(area.bottom), client, 0);
}

int SynthesisArea::Draw(CDC* dc, const std::vector<SynthesisRow>& rows, bool complete, const SynthesisLook& look) {
    if (!dc || !Exists()) return 0;
    CRect client;
    m_frame.GetClientRect(&client);
    dc->IntersectClipRect(&client);
    PaintBackground(dc, client);
    // Text is measured in points, 72 to the inch, while the frame is drawn in pixels: at 96 dpi,
    // 12 points become 16 pixels.
    const double toPixelsX = dc->GetDeviceCaps(LOGPIXELSX) / 72.0;
    const double toPixelsY = dc->GetDeviceCaps(LOGPIXELSY) / 72.0;
    const int x0 = client.left + 10 - m_nHScrollOffSet;
    int y = client.top - m_nVScrollOffSet;
    const int right = x0 + 2 * client.Width();
    const int bottom = client.bottom - 5;
    const auto height = [&](CDCTxtBox& box, const CString& text) {
        return static_cast<int>(box.GetTextHeight(dc, text) * toPixelsY);
    };

    CDCTxtBox label(look.font, 8, look.messageColour, TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    CDCTxtBox value(look.font, 8, CColor(BC_BLACK, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    if (!look.japanese) value.SetFontStyle(TXT_FONT_BOLD);

    // A leading Message row stands for the whole report: it is drawn alone, in the message colour,
    // and the scroll step is left as it was.
    if (!rows.empty() && rows.front().kind == SynthesisRow::Message) {
        label.Draw(dc, rows.front().label, CRect(x0, y, right, bottom));
        dc->SelectClipRgn(nullptr);
        return 0;
    }
    label.SetFontColor(CColor(BC_GRAY77, CS_RGB));

    // The values share one column, placed after the widest of the screenMeasured texts: 90 points
    // at 96 dpi are 120 pixels, so it starts 150 pixels right of x0.
    double widest = 0;
    for (const CString& text : look.screenMeasured) widest = std::max(widest, label.GetTextWidth(dc, text));
    const int valueX = x0 + static_cast<int>(widest * toPixelsX) + 30;
    value.AddTabStop(static_cast<unsigned>(std::ceil(value.GetTextWidth(dc, kTabSample))), TXT_ALIGN_LEFT);

    for (const SynthesisRow& row : rows) {
        // A row below the area keeps its place but draws nothing: the text box would turn the
        // upside-down rectangle round and stack every such row on the bottom edge.
        const bool below = y >= bottom;
        if (row.kind == SynthesisRow::Title) {
            label.SetFontStyle(look.japanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
            if (!below) label.Draw(dc, row.label, CRect(x0 + 10, y, right, bottom));
            // Measured before the style goes back to normal, so that the height is that of the
            // title as drawn.
            const int h = height(label, row.label);
            if (!below) DrawGradientRect(dc, Band(), CColor(BC_GRAY235, CS_RGB), CRect(x0, y + h, right, y + h + 2), 1);
            label.SetFontStyle(TXT_FONT_NORMAL);
            y += (row.tight ? 0 : 4) + static_cast<int>(1.5 * h);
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
        // With h 11 a row takes 16 pixels, or 22 with a gap after it.
        y += row.gapAfter ? 2 * h : static_cast<int>(1.5 * h);
    }
    dc->SelectClipRgn(nullptr);
    // Returns before the step is worked out, because a step taken from an incomplete report would
    // stay until the next Place.
    if (!complete) return 0;
    // The vertical offset is 0 while m_nDelta is 0, so y is the report's unscrolled bottom here
    // and y - client.bottom the pixels that overflow. Once m_nReportBottom is set, later paints do
    // not measure again.
    if (y > client.bottom && m_nDelta == 0 && m_nReportBottom == 0) {
        m_nDelta = SynthesisScrollStep(y - client.bottom);
        m_nReportBottom = y;
    }
    return y + 5;
}

void SynthesisArea::ExportPdf(CPDFDocument& doc, double& position, const std::vector<SynthesisRow>& rows,
                              const SynthesisLook& look, const CString& titleText) {
    CPDF* pdf = doc.GetPDFAPI();
    if (!pdf) return;
    CPDFPageSize size;
    doc.GetPageSize(-1, size);
    const double left = size.GetLMargin();
    const double right = size.GetWidth() - size.GetRMargin();
    const double bottom = size.GetHeight() - size.GetBMargin();
    // A position of 0 stands for a fresh page and starts at the top margin; otherwise the report
    // begins at the position passed in.
    double y = position != 0 ? position : size.GetTMargin();

    CPDFTxtBox title(pdf, look.font, 10, CColor(BC_BLACK, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    title.SetFontStyle(TXT_FONT_BOLD);
    title.Draw(titleText, left, y, right, bottom);
    y += 1.3 * title.GetTextHeight(titleText);
    pdf->SetColor(u"fill", Band());
    pdf->Rect(left, y, right - left, 4);
    pdf->Fill();
    y += 15;

    const double x0 = left + 20;
    const double middle = x0 + (right - x0) / 2;
    CPDFTxtBox label(pdf, look.font, 8, CColor(BC_GRAY77, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    CPDFTxtBox value(pdf, look.font, 8, CColor(BC_BLACK, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    value.SetFontStyle(TXT_FONT_BOLD);
    if (!rows.empty() && rows.front().kind == SynthesisRow::Message) {
        label.Draw(rows.front().label, x0, y, right, bottom);
        return;
    }

    double widest = 0;
    for (const CString& text : look.pageMeasured) widest = std::max(widest, label.GetTextWidth(text));
    const double valueX = x0 + widest + 70;
    value.AddTabStop(static_cast<unsigned>(std::ceil(value.GetTextWidth(kTabSample))), TXT_ALIGN_LEFT);
    // Leaves the height of five label lines free above the first row; without pageMeasured texts
    // the rows start right under the title band.
    if (!look.pageMeasured.empty()) y += 5 * label.GetTextHeight(look.pageMeasured.front());

    for (const SynthesisRow& row : rows) {
        if (row.kind == SynthesisRow::Title) {
            label.SetFontStyle(TXT_FONT_BOLD);
            label.Draw(row.label, x0 + look.pageTitleIndent, y, right, bottom);
            const double h = label.GetTextHeight(row.label);
            label.SetFontStyle(TXT_FONT_NORMAL);
            CColor white(BC_WHITE, CS_RGB);
            pdf->RectShading(x0, y + 1.3 * h, middle, y + 1.3 * h + 1, Band(), white, 0);
            y += 4 + 1.5 * h;
            continue;
        }
        double h = 0;
        if (!row.label.IsEmpty()) {
            label.Draw(row.label, x0, y, right, bottom);
            h = label.GetTextHeight(row.label);
        } else {
            h = value.GetTextHeight(row.value);
        }
        value.Draw(row.value, valueX, y, right, bottom);
        // pageGaps decides whether the rows' gaps count on paper: with h 10, a row marked gapAfter
        // takes 20 with it and 15 without.
        y += row.gapAfter && look.pageGaps ? 2 * h : 1.5 * h;
    }
    // Nothing else goes on this page.
    position = bottom;
}

}  // namespace modkit::fixed
