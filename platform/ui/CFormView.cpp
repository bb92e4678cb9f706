/*
 * Builds a scrolling view from a dialog template. Create looks up the template, creates the
 * window, sets the template's font, builds the controls and takes the scroll sizes from the
 * template, and then sends WM_INITDIALOG. OnInitialUpdate later moves the member values into those
 * controls, so it needs a successful Create first. The background is painted with the brush the
 * form returns for its own colour request.
 */
#include "platform/ui/CFormView.h"

#include <QWidget>

#include "platform/core/ResourceScope.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFont.h"
#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

CFormView::CFormView(UINT templateId) : m_nIDTemplate(templateId) {}

BOOL CFormView::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext* context) {
    // The program creates a module's view from its run-time class: its template and the
    // window's messages are the module's.
    const platform::ResourceScope scope(platform::ui::detail::CreationScope(*this));
    // Looked up before the window is created, so an unknown template fails without leaving a
    // window behind.
    const std::optional<platform::ui::DialogTemplate> t = platform::ui::FindDialogTemplate(m_nIDTemplate);
    if (!t) return FALSE;
    if (!CView::Create(className, windowName, style | WS_CHILD, rect, parent, id, context)) return FALSE;
    m_baseUnits = platform::ui::DialogBaseUnits(t->face, t->pointSize, t->weight, t->italic);
    m_font = std::make_unique<CFont>();
    // Points become a negative height, meaning character height: 8 points give 8 * 96 / 72,
    // rounded to 11, and so -11. The font object is a member because it has to outlive this call
    // while the window uses it.
    LOGFONT lf = platform::ui::MakeLogFont(t->face.GetString(), -MulDiv(t->pointSize, 96, 72), t->weight);
    lf.lfItalic = t->italic ? 1 : 0;
    m_font->CreateFontIndirect(&lf);
    SetFont(m_font.get(), FALSE);
    CDialog::BuildControls(this, *t, m_baseUnits);
    // The template is measured in dialog units; they are converted with the same base units as the
    // controls, so the scroll range matches their layout.
    const CRect size = platform::ui::DialogUnitsToPixels(CRect(0, 0, t->cx, t->cy), m_baseUnits);
    SetScrollSizes(MM_TEXT, size.Size());
    // Sent last, so that a handler finds the controls built and the scroll sizes set.
    SendMessage(WM_INITDIALOG);
    return m_hWnd != nullptr;
}

// The controls are filled before the base class runs its own initial update.
void CFormView::OnInitialUpdate() {
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

void CFormView::ResizeParentToFit(BOOL shrinkOnly) {
    CWnd* parent = GetParent();
    if (!parent) return;
    CRect mine, parentRect;
    GetWindowRect(&mine);
    CWnd* top = parent->GetTopLevelParent();
    if (!top) return;
    top->GetWindowRect(&parentRect);
    const CSize total = GetTotalSize();
    // The difference between form and view is applied to the top-level window: a form 300 wide in
    // a view 360 wide gives -60, so a window of 500 is to become 440 outside, less its border for
    // the size set.
    const int dx = total.cx - mine.Width(), dy = total.cy - mine.Height();
    if (shrinkOnly && dx > 0 && dy > 0) return;
    // The window rectangle holds the frame, the size set is the inside: a frame that fits
    // already must not grow by its own border.
    QSize border;
    if (const QWidget* q = top->GetQWidget(); q && q->isWindow()) border = q->frameGeometry().size() - q->size();
    top->SetWindowPos(nullptr, 0, 0, parentRect.Width() + dx - border.width(),
                      parentRect.Height() + dy - border.height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CFormView::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        // Forms take the dialog background, asked of themselves as a dialog's is.
        auto* dc = reinterpret_cast<CDC*>(wParam);
        platform::ui::detail::CtlColorRequest req{dc, m_hWnd};
        if (const auto brush =
                reinterpret_cast<HBRUSH>(SendMessage(WM_CTLCOLOR, CTLCOLOR_DLG, reinterpret_cast<LPARAM>(&req)))) {
            // Fills the clip box, the part being repainted, and not the whole client area.
            CRect box;
            dc->GetClipBox(&box);
            dc->FillRect(&box, CBrush::FromHandle(brush));
        }
        // Reports the background as handled even when no brush came back, so the base class does
        // not erase it as well.
        return TRUE;
    }
    return CScrollView::DefWindowProc(message, wParam, lParam);
}

void CFormView::OnDraw(CDC*) {}

void CFormView::PostNcDestroy() {
    CScrollView::PostNcDestroy();
}
