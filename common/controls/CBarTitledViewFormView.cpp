/*
 * Gives a form view the same outline, title bar and body sequence as the plain titled window,
 * using the same drawing helpers. OnPaint drives the virtual drawing steps, and the title fields
 * they read can be set by the constructor or later. The code stands apart from the plain window's
 * because the base class differs, so a change to the look made in one class's methods has to be
 * repeated in the other.
 */
#include "common/controls/CBarTitledViewFormView.h"

#include "common/controls/TitledBarDrawing.h"

// Run-time creation uses the default constructor, which passes template 0 and leaves the title
// empty.
IMPLEMENT_DYNCREATE(CBarTitledViewFormView, CFormView)

CBarTitledViewFormView::CBarTitledViewFormView() : CFormView(0) {}

CBarTitledViewFormView::CBarTitledViewFormView(UINT templateId, CString title, double fontSize, TXT_FONT_STYLE style,
                                               TXT_ALIGN hAlign, TXT_ALIGN vAlign)
    : CFormView(templateId),
      m_title(std::move(title)),
      m_fontStyle(style),
      m_vAlign(vAlign),
      m_hAlign(hAlign),
      m_fontSize(fontSize) {}

BOOL CBarTitledViewFormView::Create(const RECT& rect, CWnd* parent, UINT id, CCreateContext* context) {
    return CFormView::Create(nullptr, m_title.GetString(), kStyle, rect, parent, id, context);
}

BOOL CBarTitledViewFormView::DestroyWindow() {
    return CFormView::DestroyWindow();
}

void CBarTitledViewFormView::DrawOutLine(CDC* dc, const CRect& rect) {
    common::controls::DrawTitledOutline(dc, rect, m_title);
}

void CBarTitledViewFormView::DrawTitledBar(CDC* dc, const CRect& rect) {
    common::controls::DrawTitledTitle(dc, rect, m_title, m_fontSize, m_fontStyle, m_hAlign, m_vAlign);
}

// The empty body keeps the class concrete, which run-time creation needs; a subclass overrides it
// to draw in the working rectangle.
void CBarTitledViewFormView::DrawContent(CDC&, CRect) {}

CRect CBarTitledViewFormView::GetWorkingRect() {
    CRect client;
    GetClientRect(&client);
    return common::controls::TitledWorkingRect(client);
}

void CBarTitledViewFormView::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawOutLine(&dc, client);
    DrawTitledBar(&dc, client);
    DrawContent(dc, GetWorkingRect());
}

HBRUSH CBarTitledViewFormView::OnCtlColor(CDC* dc, CWnd* child, UINT kind) {
    HBRUSH brush = CFormView::OnCtlColor(dc, child, kind);
    if (kind == CTLCOLOR_STATIC || kind == CTLCOLOR_BTN) {
        dc->SetBkMode(TRANSPARENT);
        return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    return brush;
}

void CBarTitledViewFormView::OnDraw(CDC*) {
    OnPaint();
}
