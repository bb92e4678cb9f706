/*
 * An edit field that reports to its owner before or after letting the base edit handle the same
 * input. Create stores the owner and the field's id, and every handler sends its messages with
 * SendMessage, so the owner has reacted by the time the call returns. Without an owner the field
 * acts as a plain edit.
 */
#include "common/controls/CBlueEdit.h"

#include "common/controls/ControlMessages.h"
#include "platform/ui/CDC.h"

IMPLEMENT_DYNAMIC(CBlueEdit, CMyEdit)

CBlueEdit::CBlueEdit() {
    m_brush.CreateSolidBrush(RGB(240, 240, 255));
    m_pen.CreatePen(PS_SOLID, 1, RGB(191, 215, 219));
}

CBlueEdit::~CBlueEdit() = default;

BOOL CBlueEdit::Create(const RECT& rect, CWnd* owner, UINT id, LOGFONT&) {
    // Stored before the window is made, so messages arriving during creation already find them.
    m_owner = owner;
    m_id = id;
    return CMyEdit::Create(kStyle, rect, owner, id);
}

void CBlueEdit::DrawWindowFrame(BOOL active) {
    CWindowDC dc(this);
    CRect rect;
    GetWindowRect(&rect);
    // A window DC has its origin at the window's corner: a window at (100,50)-(300,70) is framed
    // as (0,0)-(200,20).
    rect.OffsetRect(-rect.left, -rect.top);
    CPen pen(PS_INSIDEFRAME, 3 * GetSystemMetrics(SM_CYBORDER),
             GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVEBORDER));
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&rect);
    // The local pen must leave the context before it is destroyed at the end of the method.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CBlueEdit::OnSetFocus(CWnd* oldWnd) {
    CMyEdit::OnSetFocus(oldWnd);
    if (m_owner) m_owner->SendMessage(UM_EDIT_FOCUS, m_id, 0);
}

void CBlueEdit::OnLButtonDown(UINT flags, CPoint point) {
    // Same message as for focus, but here wParam is 0 and lParam carries the control; focus sends
    // the id in wParam and 0 in lParam.
    if (m_owner) m_owner->SendMessage(UM_EDIT_FOCUS, 0, reinterpret_cast<LPARAM>(this));
    CMyEdit::OnLButtonDown(flags, point);
}

void CBlueEdit::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
    if (m_owner) {
        if (key == VK_TAB || key == VK_UP || key == VK_DOWN)
            m_owner->SendMessage(UM_EDIT_KEYDOWN, key, static_cast<LPARAM>(m_id));
        else
            m_owner->SendMessage(WM_KEYDOWN, key, static_cast<LPARAM>(repeatCount));
    }
    CMyEdit::OnKeyDown(key, repeatCount, flags);
}

void CBlueEdit::OnKeyUp(UINT key, UINT repeatCount, UINT flags) {
    if (m_owner && key == VK_SHIFT) m_owner->SendMessage(WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(repeatCount));
    CMyEdit::OnKeyUp(key, repeatCount, flags);
}

// The light ground under the text: the edit paints its own content, so the ground goes to it as
// its colours rather than being painted over it.
HBRUSH CBlueEdit::CtlColor(CDC* dc, UINT) {
    dc->SetBkColor(RGB(240, 240, 255));
    return m_brush;
}
