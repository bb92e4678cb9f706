/*
 * Paints a titled child window and leaves its body to subclasses. OnPaint runs the sequence of
 * outline, title bar and content, with the shared drawing helpers supplying the first two and the
 * working rectangle. The title and font fields are read at each paint, so a changed title shows at
 * the next one.
 */
#include "common/controls/CBarTitledView.h"

#include "common/controls/TitledBarDrawing.h"

IMPLEMENT_DYNAMIC(CBarTitledView, CWnd)

CBarTitledView::CBarTitledView() = default;

CBarTitledView::CBarTitledView(CString title, double fontSize, TXT_FONT_STYLE style, TXT_ALIGN hAlign, TXT_ALIGN vAlign)
    : m_title(std::move(title)), m_fontStyle(style), m_vAlign(vAlign), m_hAlign(hAlign), m_fontSize(fontSize) {}

BOOL CBarTitledView::Create(const RECT& rect, CWnd* parent, UINT id, CCreateContext* context) {
    return CWnd::Create(nullptr, m_title.GetString(), kStyle, rect, parent, id, context);
}

void CBarTitledView::DrawOutLine(CDC* dc, const CRect& rect) {
    common::controls::DrawTitledOutline(dc, rect, m_title);
}

void CBarTitledView::DrawTitledBar(CDC* dc, const CRect& rect) {
    common::controls::DrawTitledTitle(dc, rect, m_title, m_fontSize, m_fontStyle, m_hAlign, m_vAlign);
}

CRect CBarTitledView::GetWorkingRect() {
    CRect client;
    GetClientRect(&client);
    return common::controls::TitledWorkingRect(client);
}

// The window text given in Create keeps the old title; just the painted one changes.
void CBarTitledView::SetTitle(CString title) {
    m_title = std::move(title);
}

void CBarTitledView::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The body comes last, so whatever it draws lies over the outline and bar.
    DrawOutLine(&dc, client);
    DrawTitledBar(&dc, client);
    DrawContent(dc, GetWorkingRect());
}

// Labels and buttons on the view show the painted view behind them.
HBRUSH CBarTitledView::OnCtlColor(CDC* dc, CWnd* child, UINT kind) {
    HBRUSH brush = CWnd::OnCtlColor(dc, child, kind);
    // The null brush leaves the child's background unfilled, and transparent mode does the same
    // behind its text. Other kinds keep the base class's brush.
    if (kind == CTLCOLOR_STATIC || kind == CTLCOLOR_BTN) {
        dc->SetBkMode(TRANSPARENT);
        return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    return brush;
}

void CBarTitledView::OnDraw(CDC*) {
    OnPaint();
}
