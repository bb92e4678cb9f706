/*
 * Shows a report of titled groups in a scrolling child window and writes the same groups to PDF
 * pages. A change to the title, groups or styles marks the layout as out of date, and EnsureLayout
 * builds it again when the window is next painted or scrolled. A layout is a run of bands in
 * points: OnPaint draws those in view, while ExportPDF makes its own layout and spreads it over
 * pages. The two measure text differently, so lines may break at other places. The scroll position
 * and content height are in pixels.
 */
#include "common/reports/CReportWnd.h"

#include <algorithm>
#include <cmath>

#include "common/base/HeronMessages.h"
#include "common/graphs/CDoubleRect.h"
#include "common/graphs/CGraph.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CGdiObject.h"

IMPLEMENT_DYNAMIC(CReportWnd, CWnd)

namespace {

constexpr double kScreenMargin = 4;  // points around the report on screen
constexpr int kWheelPixels = 40;     // per notch
// The PDF takes the same colour from BandColour below; change both together, or screen and PDF
// will differ.
constexpr COLORREF kBandColour = RGB(191, 215, 219);

CColor BandColour() {
    CColor c;
    c.LoadColor(BYTE(191), BYTE(215), BYTE(219));
    return c;
}

CString FontKey(const CTextBox& s) {
    CString key;
    // Holds just what shapes the font: face, size and style. Styles that differ in colour or
    // alignment share one cached font.
    key.Format(u"%s|%g|%d", s.GetFont().GetString(), s.GetFontSize(), static_cast<int>(s.GetFontStyle()));
    return key;
}

// Measures with the fonts the text boxes draw with, so that a line laid out to fit is drawn
// on one line.
class ScreenMeasure : public ReportMeasure {
public:
    ScreenMeasure(CDC& dc, std::map<CString, std::unique_ptr<CFont>>& fonts) : m_dc(dc), m_fonts(fonts) {
        // At least 1, since Width divides by it.
        m_dpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSX));
    }
    ~ScreenMeasure() override {
        // Puts back the font the DC had before the first Select. The cached fonts live on in the
        // map, which belongs to the window.
        if (m_selected) m_dc.SelectObject(m_old);
    }
    double Width(const CTextBox& style, const CString& text) override {
        if (text.IsEmpty()) return 0;
        Select(style);
        // From pixels to points: 100 pixels at 96 dpi are 75 points.
        return m_dc.GetTextExtent(text).cx * 72.0 / m_dpi;
    }

private:
    void Select(const CTextBox& style) {
        // Styles are told apart by address, so a style must not change while one measure is in
        // use.
        if (&style == m_last) return;
        m_last = &style;
        const CString key = FontKey(style);
        // The first use of a key makes an empty entry, which is filled below and kept for later
        // layouts.
        auto& font = m_fonts[key];
        if (!font) {
            font = std::make_unique<CFont>();
            const int dpiY = std::max(1, m_dc.GetDeviceCaps(LOGPIXELSY));
            // A negative height asks for the character height without internal leading: 9 points
            // at 96 dpi give -12. The least is 1, because 0 would select a default height.
            LOGFONT lf = platform::ui::MakeLogFont(
                style.GetFont().GetString(),
                -std::max(1, static_cast<int>(std::lround(style.GetFontSize() * dpiY / 72.0))));
            const TXT_FONT_STYLE st = style.GetFontStyle();
            const bool bold = st == TXT_FONT_BOLD || st == TXT_FONT_BOLD_ITALIC;
            // MS Mincho is measured at normal weight even in a bold style.
            lf.lfWeight = bold && style.GetFont().CompareNoCase(u"MS Mincho") != 0 ? FW_BOLD : FW_NORMAL;
            lf.lfItalic = st == TXT_FONT_ITALIC || st == TXT_FONT_BOLD_ITALIC;
            lf.lfOutPrecision = OUT_TT_PRECIS;
            lf.lfQuality = ANTIALIASED_QUALITY;
            font->CreateFontIndirect(&lf);
        }
        CFont* previous = m_dc.SelectObject(font.get());
        // The first font handed back is the DC's own; later ones come from the cache and must not
        // overwrite it.
        if (!m_selected) {
            m_old = previous;
            m_selected = true;
        }
    }

    CDC& m_dc;
    std::map<CString, std::unique_ptr<CFont>>& m_fonts;
    int m_dpi = 96;
    const CTextBox* m_last = nullptr;
    CFont* m_old = nullptr;
    bool m_selected = false;
};

class PdfMeasure : public ReportMeasure {
public:
    explicit PdfMeasure(CPDF* pdf) : m_box(pdf) {}
    double Width(const CTextBox& style, const CString& text) override {
        if (text.IsEmpty()) return 0;
        if (&style != m_last) {
            // Copies the text properties and leaves the box's PDF pointer alone.
            static_cast<CTextBox&>(m_box) = style;
            m_last = &style;
        }
        return m_box.GetTextWidth(text);
    }

private:
    CPDFTxtBox m_box;
    const CTextBox* m_last = nullptr;
};

// The height of the bands from `i` to the first one that does not keep with its next.
double KeptHeight(const ReportLayout& layout, std::size_t i) {
    double h = 0;
    for (; i < layout.bands.size(); ++i) {
        // The first band that does not keep with its next still counts. With heights 20, 15 and
        // 40, the first two kept, the sum is 75 from the first and 55 from the second.
        h += layout.bands[i].height;
        if (!layout.bands[i].keepWithNext) break;
    }
    return h;
}

}  // namespace

CReportWnd::CReportWnd() {
    m_styles.caption.SetFontColor(CColor(BC_GRAY77, CS_RGB));
    m_styles.group.SetFontSize(9);
    m_styles.group.SetFontStyle(TXT_FONT_BOLD);
    m_styles.title.SetFontSize(10);
    m_styles.title.SetFontStyle(TXT_FONT_BOLD);
}

CReportWnd::~CReportWnd() = default;

BOOL CReportWnd::Create(const CRect& rect, CWnd* parent, const UINT& id) {
    return CWnd::Create(nullptr, u"ReportWnd", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL, rect, parent, id);
}

void CReportWnd::Changed() {
    // Layout waits for the next paint or scroll, so adding many items in a row costs one layout.
    // Before Create there is no window to repaint.
    m_dirty = true;
    if (m_hWnd) Invalidate(TRUE);
}

void CReportWnd::SetTitle(const CString& title) {
    m_title = title;
    Changed();
}

void CReportWnd::SetAllFont(const CString& face) {
    for (CTextBox* s : {&m_styles.caption, &m_styles.text, &m_styles.group, &m_styles.title}) s->SetFont(face);
    Changed();
}

void CReportWnd::SetGroupProperties(int style) {
    m_styles.group.SetFontStyle(style);
    Changed();
}

void CReportWnd::SetTitleProperties(int style) {
    m_styles.title.SetFontStyle(style);
    Changed();
}

void CReportWnd::DeleteAllItems() {
    m_groups.clear();
    m_scroll = 0;
    Changed();
}

int CReportWnd::AddGroup(const CString& title) {
    return AddGroup(CReportWndGroup(title));
}

int CReportWnd::AddGroup(const CReportWndGroup& group) {
    m_groups.push_back(group);
    Changed();
    // The index is what the other group methods take; it holds until DeleteAllItems.
    return static_cast<int>(m_groups.size()) - 1;
}

int CReportWnd::AddItemToGroup(int group, const CReportWndItem& item) {
    // An unknown group gives -1 and changes nothing.
    if (group < 0 || group >= GetGroupCount()) return -1;
    m_groups[group].AddItem(item);
    Changed();
    return static_cast<int>(m_groups[group].GetItems().size()) - 1;
}

int CReportWnd::AddBlankItemToGroup(int group, const CReportWndItem& item) {
    // Works on a copy, so the row keeps the item's other properties and loses just its caption and
    // text.
    CReportWndItem blank = item;
    blank.SetCaption(CString());
    blank.SetText(CString());
    return AddItemToGroup(group, blank);
}

int CReportWnd::GetGroup(const CString& title, CReportWndGroup& group) const {
    for (const CReportWndGroup& g : m_groups)
        if (g.GetTitle() == title) {
            // The first group with this title is copied out; without a match `group` stays as it
            // was.
            group = g;
            return 1;
        }
    return 0;
}

void CReportWnd::SetGroupGraph(int group, CGraph* graph, const double& width, const double& height) {
    if (group < 0 || group >= GetGroupCount()) return;
    m_groups[group].SetGraph(graph, width, height);
    Changed();
}

void CReportWnd::SetTitleToRect(int group, int on) {
    if (group < 0 || group >= GetGroupCount()) return;
    m_groups[group].SetTitleToRect(on);
    Changed();
}

double CReportWnd::PixelsPerPoint(CDC& dc) const {
    // 96 dpi give 1.333 pixels a point. The vertical resolution serves for both directions.
    return std::max(1, dc.GetDeviceCaps(LOGPIXELSY)) / 72.0;
}

void CReportWnd::EnsureLayout(CDC& dc) {
    if (!m_dirty) return;
    CRect client;
    GetClientRect(&client);
    const double ppp = PixelsPerPoint(dc);
    // A client 400 pixels wide at 96 dpi is 300 points, which leaves 292 between the two margins.
    const double width = client.Width() / ppp - 2 * kScreenMargin;
    {
        // The block ends the measure's life early, so the DC has its own font back before the
        // caller draws.
        ScreenMeasure measure(dc, m_fonts);
        m_layout = LayoutReport(m_title, m_groups, m_styles, width, measure);
    }
    // Cleared before the scroll bar is set: if the bar appears or goes and this brings an OnSize,
    // the mark made there has to last.
    m_dirty = false;
    // Rounded up, so that the last part of a pixel can still be scrolled into view.
    m_contentPixels = static_cast<int>(std::ceil((m_layout.height + 2 * kScreenMargin) * ppp));
    UpdateScrollBar();
}

const ReportLayout& CReportWnd::GetScreenLayout() {
    // Without a window there is no DC to measure with, and the last layout is returned as it is.
    if (m_dirty && m_hWnd) {
        CClientDC dc(this);
        EnsureLayout(dc);
    }
    return m_layout;
}

void CReportWnd::UpdateScrollBar() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    const int page = std::max(0, static_cast<int>(client.Height()));
    // When the content shrinks or the window grows, the old position may lie past the end and is
    // pulled back.
    m_scroll = std::clamp(m_scroll, 0, std::max(0, m_contentPixels - page));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    info.nMin = 0;
    // The range includes its last value. Content of 1000 with a page of 300 gives 0 to 999, and
    // the thumb stops at 700, the same limit as in ScrollTo.
    info.nMax = std::max(0, m_contentPixels - 1);
    info.nPage = static_cast<UINT>(page);
    info.nPos = m_scroll;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void CReportWnd::ScrollTo(int position) {
    CRect client;
    GetClientRect(&client);
    // Callers may pass positions out of range; SB_BOTTOM passes the whole content height and ends
    // on the last page.
    position = std::clamp(position, 0, std::max(0, m_contentPixels - static_cast<int>(client.Height())));
    if (position == m_scroll) return;
    m_scroll = position;
    SetScrollPos(SB_VERT, m_scroll, TRUE);
    Invalidate(TRUE);
}

void CReportWnd::OnPaint() {
    CPaintDC dc(this);
    EnsureLayout(dc);
    const double ppp = PixelsPerPoint(dc);
    CRect clip;
    dc.GetClipBox(&clip);
    const double offset = m_scroll / ppp - kScreenMargin;  // report y of the client's top, in points
    const double from = clip.top / ppp + offset, to = clip.bottom / ppp + offset;
    const auto& bands = m_layout.bands;
    // Finds the first band whose lower edge lies below the clip's top, which needs the bands in
    // order from top to bottom. With `from` at 50 and bands ending at 20, 50 and 80, it is the
    // third.
    auto it = std::upper_bound(bands.begin(), bands.end(), from,
                               [](double y, const ReportBand& b) { return y < b.top + b.height; });
    CDCTxtBox box;
    for (; it != bands.end() && it->top < to; ++it) {
        // At scroll position 0 the offset is -4, so a band at 0 is drawn 4 points down.
        const double top = it->top - offset;
        for (const ReportOp& op : it->ops) {
            const double left = kScreenMargin + op.x;
            switch (op.kind) {
                case ReportOp::Text:
                    static_cast<CTextBox&>(box) = *op.style;
                    box.Draw(&dc, op.text, left, top, left + op.width, top + it->height);
                    break;
                case ReportOp::Band: {
                    // Each edge is rounded by itself, not the width or height, so areas that share
                    // an edge in points meet at the same pixel.
                    const CRect r(static_cast<int>(std::lround(left * ppp)), static_cast<int>(std::lround(top * ppp)),
                                  static_cast<int>(std::lround((left + op.width) * ppp)),
                                  static_cast<int>(std::lround((top + op.height) * ppp)));
                    dc.FillSolidRect(&r, kBandColour);
                    break;
                }
                case ReportOp::Graph: {
                    // The pixel form: the graph's own screen path.
                    const double gt = top + (it->height - op.height) / 2;
                    op.graph->Draw(
                        &dc, CRect(static_cast<int>(std::lround(left * ppp)), static_cast<int>(std::lround(gt * ppp)),
                                   static_cast<int>(std::lround((left + op.width) * ppp)),
                                   static_cast<int>(std::lround((gt + op.height) * ppp))));
                    break;
                }
            }
        }
    }
}

BOOL CReportWnd::OnEraseBkgnd(CDC* dc) {
    CRect box;
    if (dc)
        dc->GetClipBox(&box);
    else
        GetClientRect(&box);
    // What the report drew before (another layout, another scroll position) goes first.
    if (dc) dc->ClearRect(&box);
    // Must follow the clearing, which takes client coordinates; the parent gets the box in screen
    // coordinates.
    ClientToScreen(&box);
    if (CWnd* parent = GetParent()) parent->SendMessage(UM_REPORT_ERASEBKGND, reinterpret_cast<WPARAM>(&box), 0);
    return TRUE;
}

void CReportWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A new width breaks lines elsewhere, and a new height changes the scroll range; the next
    // layout settles both.
    m_dirty = true;
    Invalidate(TRUE);
}

void CReportWnd::OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
    // The window's own bar sends no control pointer; messages from a scroll bar control go to the
    // base class.
    if (scrollBar) {
        CWnd::OnVScroll(code, pos, scrollBar);
        return;
    }
    // ScrollTo limits the position by the content height, so the layout must be up to date first.
    GetScreenLayout();
    CRect client;
    GetClientRect(&client);
    // A page step leaves 16 pixels of the old view visible: 284 in a client of 300. It is at least
    // one line in a very low window.
    const int line = 16, page = std::max(line, static_cast<int>(client.Height()) - line);
    switch (code) {
        case SB_LINEUP:
            ScrollTo(m_scroll - line);
            break;
        case SB_LINEDOWN:
            ScrollTo(m_scroll + line);
            break;
        case SB_PAGEUP:
            ScrollTo(m_scroll - page);
            break;
        case SB_PAGEDOWN:
            ScrollTo(m_scroll + page);
            break;
        case SB_TOP:
            ScrollTo(0);
            break;
        case SB_BOTTOM:
            ScrollTo(m_contentPixels);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            ScrollTo(static_cast<int>(pos));
            break;
        default:
            break;
    }
}

BOOL CReportWnd::OnMouseWheel(UINT, short delta, CPoint) {
    GetScreenLayout();
    // One notch is 120. Turning down gives -120, which adds 40 pixels to the position.
    ScrollTo(m_scroll - delta * kWheelPixels / 120);
    return TRUE;
}

void CReportWnd::OnRButtonDown(UINT flags, CPoint point) {
    if (CWnd* parent = GetParent()) {
        NMHDR header{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), NM_REPORT_RCLICK};
        parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&header));
    }
    CWnd::OnRButtonDown(flags, point);
}

// Starts at y, or at the top margin if y lies above it, and leaves y just under the last band
// drawn, possibly on a later page.
void CReportWnd::ExportPDF(CPDFDocument& document, double& y, bool keepTogether) {
    CPDF* pdf = document.GetPDFAPI();
    if (!pdf) return;
    CPDFPageSize size;
    document.GetPageSize(-1, size);
    const double left = size.GetLMargin();
    const double width = size.GetWidth() - size.GetLMargin() - size.GetRMargin();
    ReportLayout layout;
    {
        PdfMeasure measure(pdf);
        layout = LayoutReport(m_title, m_groups, m_styles, width, measure);
    }
    double top = size.GetTMargin(), bottom = size.GetHeight() - size.GetBMargin();
    auto newPage = [&] {
        // New pages take the size of the page the report began on; the limits and y are then set
        // for the new page.
        document.AddPages(size, 1);
        document.GetPageSize(-1, size);
        top = size.GetTMargin();
        bottom = size.GetHeight() - size.GetBMargin();
        y = top;
    };
    if (y < top) y = top;
    // Moves the whole report on when it would cross the bottom here but fits an empty page. With
    // 737 points a page and y at 500, a report of 400 moves, while one of 800 starts here and is
    // split between bands.
    if (keepTogether && y > top && y + layout.height > bottom && layout.height <= bottom - top) newPage();

    CPDFTxtBox box(pdf);
    for (std::size_t i = 0; i < layout.bands.size(); ++i) {
        const ReportBand& band = layout.bands[i];
        const bool atTop = y <= top;
        // A band kept with the next moves on with it when both fit an empty page.
        const double kept = KeptHeight(layout, i);
        // If the kept run is taller than an empty page, the band counts alone; moving the run
        // could not hold it together.
        const double need = kept <= bottom - top ? kept : band.height;
        // At the top of a page a band is drawn even if it is too tall, as a new page would offer
        // no more room and leave this one empty.
        if (!atTop && y + need > bottom) {
            newPage();
            if (band.ops.empty()) continue;  // no gap at the top of a page
        }
        for (const ReportOp& op : band.ops) {
            const double x = left + op.x;
            switch (op.kind) {
                case ReportOp::Text:
                    // Takes over the text properties and keeps the box tied to its PDF.
                    static_cast<CTextBox&>(box) = *op.style;
                    box.Draw(op.text, x, y, x + op.width, y + band.height, PDF_TXT_FIT_NONE);
                    break;
                case ReportOp::Band:
                    pdf->SetColor(u"fill", BandColour());
                    pdf->Rect(x, y, op.width, op.height);
                    pdf->Fill();
                    break;
                case ReportOp::Graph: {
                    const double gt = y + (band.height - op.height) / 2;
                    op.graph->ExportPDF(&document, CDoubleRect(x, gt, x + op.width, gt + op.height));
                    break;
                }
            }
        }
        y += band.height;
    }
}
