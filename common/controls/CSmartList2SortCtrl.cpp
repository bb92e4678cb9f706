/*
 * Paints a column of 26 letter boxes and turns a click on one into a UM_LIST_SORT_CLICKED message
 * to the owner. GetLetterRect holds the layout for painting, hover, clicks and partial repaints
 * alike. Hover flags are set on mouse moves and read when the cursor is chosen, while m_selected
 * decides which box gets the other brush. Letters given to SetInitialState or sent to the owner
 * count from 1, so that 0 can mean none; inside they count from 0.
 */
#include "common/controls/CSmartList2SortCtrl.h"

#include "common/base/CommonLibrary.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/Resources.h"

IMPLEMENT_DYNAMIC(CSmartList2SortCtrl, CCustWnd)

namespace {
constexpr DWORD kStripStyle = 0x50010001;  // child, visible, tab stop
constexpr char16_t kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}  // namespace

BOOL CSmartList2SortCtrl::Create(int listId, const RECT& rect, CWnd* owner, UINT id, CCreateContext* context) {
    // Stored before the window exists, because creation can already send size messages and OnSize
    // reads m_creationRect.
    m_listId = listId;
    m_creationRect = rect;
    m_owner = owner;
    return CWnd::Create(nullptr, u"CSmartList2SortCtrl", kStripStyle, rect, owner, id, context);
}

int CSmartList2SortCtrl::OnCreate(LPCREATESTRUCT cs) {
    if (CCustWnd::OnCreate(cs) == -1) return -1;
    // Creation clears the selection, so SetInitialState has to be called after Create to last.
    m_selected = -1;
    return 0;
}

void CSmartList2SortCtrl::OnSize(UINT type, int cx, int cy) {
    CCustWnd::OnSize(type, cx, cy);
    // The move to the fixed size brings a further size message, whose matching 40 by 397 ends the
    // cycle.
    if (cx != kWidth || cy != kHeight) MoveWindow(m_creationRect.left, m_creationRect.top, kWidth, kHeight);
}

int CSmartList2SortCtrl::SetInitialState(int letter) {
    m_selected = letter >= 1 && letter <= kLetters ? letter - 1 : -1;
    if (m_hWnd) Invalidate();
    return 0;
}

int CSmartList2SortCtrl::GetControlSize(CSize& size) const {
    size = CSize(kWidth, kHeight);
    return 0;
}

CRect CSmartList2SortCtrl::GetLetterRect(int letter) {
    // Boxes are 14 high with a one-pixel gap: A spans 5 to 19, B 20 to 34, Z 380 to 394.
    return CRect(5, 5 + 15 * letter, 35, 19 + 15 * letter);
}

void CSmartList2SortCtrl::OnPaint() {
    CPaintDC dc(this);
    m_pOldPen = dc.SelectObject(&m_pens[3]);
    m_pOldBrush = dc.GetCurrentBrush();
    m_pOldFont = dc.SelectObject(&m_fonts[2]);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_textColour);
    for (int i = 0; i < kLetters; ++i) {
        const CRect r = GetLetterRect(i);
        dc.SelectObject(&m_brushes[i == m_selected ? 4 : 1]);
        dc.RoundRect(r.left, r.top, r.right, r.bottom, 6, 6);
        const CString letter(CString(kAlphabet).Mid(i, 1));
        const CSize size = dc.GetTextExtent(letter);
        dc.TextOut((30 - size.cx) / 2 + 5, r.top + (14 - size.cy) / 2, letter);
    }
    dc.SelectObject(m_pOldFont);
    dc.SelectObject(m_pOldBrush);
    dc.SelectObject(m_pOldPen);
}

void CSmartList2SortCtrl::OnMouseMove(UINT flags, CPoint point) {
    for (int i = 0; i < kLetters; ++i) m_hover[i] = GetLetterRect(i).PtInRect(point);
    CCustWnd::OnMouseMove(flags, point);
}

BOOL CSmartList2SortCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    for (bool hovered : m_hover) {
        if (!hovered) continue;
        ::SetCursor(platform::ui::LoadCursorResource(common::res::IDC_CURSOR_HAND, GetGraphicsHINSTANCE()));
        return TRUE;
    }
    return CCustWnd::OnSetCursor(wnd, hitTest, message);
}

void CSmartList2SortCtrl::InvalidateLetter(int letter) {
    if (letter < 0 || letter >= kLetters) return;
    const CRect r = GetLetterRect(letter);
    InvalidateRect(&r, FALSE);
}

void CSmartList2SortCtrl::OnLButtonDown(UINT flags, CPoint point) {
    for (int i = 0; i < kLetters; ++i) {
        if (!GetLetterRect(i).PtInRect(point)) continue;
        // The old box is marked before m_selected changes; -1 is ignored.
        InvalidateLetter(m_selected);
        const bool again = i == m_selected;
        if (!again) m_selected = i;
        // The owner handles the message before a repeated letter is cleared: clicking C sends 3,
        // clicking it again sends 0 while GetSelectedLetter still returns 2.
        if (m_owner && m_owner->GetSafeHwnd())
            m_owner->SendMessage(UM_LIST_SORT_CLICKED, static_cast<WPARAM>(m_listId), again ? 0 : i + 1);
        if (again) m_selected = -1;
        InvalidateLetter(i);
        break;
    }
    CCustWnd::OnLButtonDown(flags, point);
}
