/*
 * Keeps a list of tab texts and the index of the selected one, and stores no rectangles.
 * GetItemRect works each tab's place out from the text widths, and both painting and hit testing
 * call it, so what is drawn and what can be clicked agree. A change of texts or selection only
 * invalidates the window, if there is one yet.
 */
#include "common/dialogs/CDlgCommentsTabs.h"

#include "platform/ui/CDC.h"

IMPLEMENT_DYNAMIC(CDlgCommentsTabs, CWnd)

namespace {
constexpr int kTabHeight = 21;
constexpr int kTabPadding = 12;
constexpr COLORREF kPage = RGB(255, 255, 255);
constexpr COLORREF kTabFace = RGB(235, 235, 235);
constexpr COLORREF kFrame = RGB(160, 160, 160);
}  // namespace

int CDlgCommentsTabs::InsertItem(int index, const CString& text) {
    // An index out of range appends; the returned index is the place really used.
    if (index < 0 || index > GetItemCount()) index = GetItemCount();
    m_items.insert(m_items.begin() + index, text);
    if (m_hWnd) Invalidate();
    return index;
}

// Returns the former selection, or -1 for a bad index, which changes nothing. The parent is not
// told; only a click sends the notification.
int CDlgCommentsTabs::SetCurSel(int index) {
    if (index < 0 || index >= GetItemCount()) return -1;
    const int previous = m_current;
    m_current = index;
    if (m_hWnd) Invalidate();
    return previous;
}

CString CDlgCommentsTabs::GetItemText(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[index] : CString();
}

BOOL CDlgCommentsTabs::GetItemRect(int index, LPRECT rect) const {
    if (index < 0 || index >= GetItemCount() || !m_hWnd) return FALSE;
    CDC dc;
    dc.CreateScreenDC();
    CFont* font = GetFont();
    // Measures with the font that OnPaint draws with, otherwise the tabs would not fit their
    // texts.
    if (font) dc.SelectObject(font);
    int x = 2;
    for (int i = 0; i <= index; ++i) {
        // Tabs lie side by side from x = 2. Texts 40 and 60 wide give tabs 64 and 84 wide, at 2 to
        // 66 and 66 to 150.
        const int width = dc.GetTextExtent(m_items[i]).cx + 2 * kTabPadding;
        if (i == index) {
            *rect = CRect(x, 2, x + width, kTabHeight);
            return TRUE;
        }
        x += width;
    }
    return FALSE;
}

void CDlgCommentsTabs::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CFont* old = GetFont() ? dc.SelectObject(GetFont()) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    CRect page(client.left, kTabHeight - 1, client.right, client.bottom);
    dc.FillSolidRect(&page, kPage);
    dc.Draw3dRect(&page, kFrame, kFrame);
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect tab;
        GetItemRect(i, &tab);
        // The selected tab stands out: (2, 2, 66, 21) becomes (0, 0, 68, 22), reaching one row
        // further down into the page.
        if (i == m_current) tab.InflateRect(2, 2, 2, 1);
        dc.FillSolidRect(&tab, i == m_current ? kPage : kTabFace);
        dc.Draw3dRect(&tab, kFrame, kFrame);
        // Wipes the tab's bottom edge between its sides with the page colour, so that the tab
        // opens onto the page.
        if (i == m_current) dc.FillSolidRect(tab.left + 1, tab.bottom - 1, tab.Width() - 2, 1, kPage);
        CRect text = tab;
        dc.DrawText(m_items[i], &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (old) dc.SelectObject(old);
}

void CDlgCommentsTabs::OnLButtonDown(UINT flags, CPoint point) {
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect tab;
        // A click on the selected tab is passed over too, so the parent hears only of real
        // changes.
        if (!GetItemRect(i, &tab) || !tab.PtInRect(point) || i == m_current) continue;
        // Selected before the message goes out, so a parent that calls GetCurSel in its handler
        // gets the new tab. SendMessage returns only after handling, so the header may live on the
        // stack.
        SetCurSel(i);
        NMHDR header{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), TCN_SELCHANGE};
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&header));
        break;
    }
    CWnd::OnLButtonDown(flags, point);
}
