/*
 * Shows a stack of clickable text lines in a box that grows with them. MakeTools prepares the
 * fonts and the bullet when the window comes into being, AddNavigationLabels measures a text and
 * stores its rectangle, and the mouse handlers compare the pointer with those rectangles to set
 * m_hovered, from which OnPaint and OnSetCursor take their look. Labels belong after creation,
 * because measuring uses the font made by MakeTools. DestroyWindow empties the list and frees the
 * fonts, so a later window starts afresh.
 */
#include "common/controls/CNavigationCtrl.h"

#include "common/base/CommonLibrary.h"
#include "common/controls/ControlMessages.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/Resources.h"

IMPLEMENT_DYNAMIC(CNavigationCtrl, CStatic)

CNavigationCtrl::CNavigationCtrl() {
    m_brush.CreateSolidBrush(RGB(228, 233, 235));
    m_pen.CreatePen(PS_SOLID, 1, RGB(191, 215, 219));
}

CNavigationCtrl::~CNavigationCtrl() = default;

BOOL CNavigationCtrl::Create(DWORD style, RECT& rect, CWnd* owner, UINT id, CCreateContext*) {
    // Kept in the parent's coordinates: AddNavigationLabels enlarges this rectangle from its top
    // left corner and fits the window to it.
    m_rect = rect;
    m_owner = owner;
    if (!CStatic::Create(u"NavigationCtrl", style, rect, owner, id)) return FALSE;
    m_created = true;
    return TRUE;
}

void CNavigationCtrl::MakeTools() {
    // Both PreSubclassWindow and OnCreate come here; the font handle tells the second call that
    // the work is done.
    if (m_font.GetSafeHandle()) return;
    // Without SS_NOTIFY a static lets mouse messages pass to its parent, and neither hovering nor
    // clicking would reach this class.
    ModifyStyle(0, SS_NOTIFY);
    CFont* source = GetFont();
    if (!source) source = CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    if (!source) source = CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)));
    LOGFONT lf{};
    if (source) source->GetLogFont(&lf);
    m_font.CreateFontIndirect(&lf);
    lf.lfUnderline = 1;
    m_underlined.CreateFontIndirect(&lf);
    m_bullet.LoadBitmap(common::res::IDB_NAV_BULLET, GetGraphicsHINSTANCE());
}

void CNavigationCtrl::PreSubclassWindow() {
    MakeTools();
    CStatic::PreSubclassWindow();
}

int CNavigationCtrl::OnCreate(LPCREATESTRUCT cs) {
    if (CStatic::OnCreate(cs) == -1) return -1;
    MakeTools();
    return 0;
}

void CNavigationCtrl::AddNavigationLabels(int index, CString text, int destinationPage) {
    // The arrays hold ten labels; an index beyond them used to write past their end.
    if (index < 0 || index >= kMaxLabels) return;
    // Counts calls, not distinct indices, which is why the indices must run 0, 1, 2 without
    // repeats.
    ++m_count;
    Label& label = m_labels[static_cast<std::size_t>(index)];
    label.text = std::move(text);
    label.destination = destinationPage;
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(&m_font);
    const CSize size = dc.GetTextExtent(label.text);
    dc.SelectObject(old);
    label.height = size.cy;
    if (size.cx >= m_widest) {
        m_widest = size.cx;
        m_labelHeight = size.cy;
    }
    // With a text height of 13 the rows start at 8, 27 and 46, and three labels make the control 3
    // * 19 + 11 = 68 high.
    const int top = index * (size.cy + 6) + 8;
    // Uses the widest text so far, so labels added before a wider one keep their narrower
    // rectangles.
    label.rect = CRect(25, top, m_widest + 50, top + m_labelHeight);
    m_rect.right = m_rect.left + m_widest + 50;
    m_rect.bottom = m_rect.top + m_count * (m_labelHeight + 6) + 11;
    if (m_hWnd) SetWindowPos(&wndTop, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), 0);
}

CRect CNavigationCtrl::GetLabelRect(int index) const {
    if (index < 0 || index >= kMaxLabels) return CRect();
    return m_labels[static_cast<std::size_t>(index)].rect;
}

int CNavigationCtrl::GetDestinationPage(int* page) const {
    if (page) *page = m_lastDestination;
    return 0;
}

void CNavigationCtrl::Reset() {
    m_count = 0;
    m_widest = 0;
    m_labelHeight = 0;
    m_hovered = -1;
    m_lastDestination = -1;
    m_created = false;
    m_labels = {};
}

BOOL CNavigationCtrl::DestroyWindow() {
    Reset();
    // MakeTools goes by the font handle, so the font must be gone for a later window to get its
    // tools. Brush and pen come from the constructor and stay.
    m_font.DeleteObject();
    m_underlined.DeleteObject();
    m_bullet.DeleteObject();
    return CStatic::DestroyWindow();
}

BOOL CNavigationCtrl::PreTranslateMessage(MSG* msg) {
    return CStatic::PreTranslateMessage(msg);
}

BOOL CNavigationCtrl::OnEraseBkgnd(CDC*) {
    // OnPaint fills the box itself; reporting the background as erased avoids flicker.
    return TRUE;
}

void CNavigationCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush* oldBrush = dc.SelectObject(&m_brush);
    CPen* oldPen = dc.SelectObject(&m_pen);
    // Saved before the loop, which selects a font for each label and keeps none of the earlier
    // ones.
    CFont* oldFont = dc.GetCurrentFont();
    const COLORREF oldColour = dc.GetTextColor();
    dc.RoundRect(client.left, client.top, client.right, client.bottom, 17, 17);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const bool bullet = m_bullet.GetSafeHandle() && m_memDC.CreateCompatibleDC(&dc);
    CBitmap* oldBitmap = bullet ? m_memDC.SelectObject(&m_bullet) : nullptr;
    int heightsBefore = 0;
    for (int i = 0; i < m_count && i < kMaxLabels; ++i) {
        const Label& label = m_labels[static_cast<std::size_t>(i)];
        if (bullet) dc.BitBlt(15, 8 + heightsBefore + 6 * i, 15, 15, &m_memDC, 0, 0, SRCCOPY);
        dc.SelectObject(i == m_hovered ? &m_underlined : &m_font);
        dc.SetTextColor(label.destination == -1 ? RGB(160, 160, 160) : RGB(0, 0, 0));
        dc.TextOut(40, i * (label.height + 6) + 8, label.text);
        heightsBefore += label.height;
    }
    if (bullet) {
        // The bitmap leaves the memory DC before that DC is deleted, so it is free to be selected
        // at the next painting.
        m_memDC.SelectObject(oldBitmap);
        m_memDC.DeleteDC();
    }
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CNavigationCtrl::OnMouseMove(UINT flags, CPoint point) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    // Windows ends leave tracking once WM_MOUSELEAVE is delivered, so it is requested again on
    // each move.
    TrackMouseEvent(&track);
    int under = -1;
    for (int i = 0; i < m_count && i < kMaxLabels; ++i)
        if (m_labels[static_cast<std::size_t>(i)].rect.PtInRect(point)) under = i;
    if (under >= 0 && under != m_hovered) {
        // The label left behind loses its underline as the new one gains it.
        if (m_hovered >= 0) InvalidateRect(&m_labels[static_cast<std::size_t>(m_hovered)].rect, TRUE);
        InvalidateRect(&m_labels[static_cast<std::size_t>(under)].rect, TRUE);
        m_hovered = under;
    } else if (under < 0 && m_hovered >= 0) {
        m_hovered = -1;
        Invalidate(FALSE);
    }
    CStatic::OnMouseMove(flags, point);
}

void CNavigationCtrl::OnMouseLeave() {
    m_hovered = -1;
    Invalidate(FALSE);
    CStatic::OnMouseLeave();
}

BOOL CNavigationCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_hovered >= 0) {
        if (HCURSOR hand = platform::ui::LoadCursorResource(common::res::IDC_CURSOR_HAND, GetGraphicsHINSTANCE())) {
            SetCursor(hand);
            return TRUE;
        }
    }
    return CStatic::OnSetCursor(wnd, hitTest, message);
}

void CNavigationCtrl::OnLButtonDown(UINT flags, CPoint point) {
    m_hovered = -1;
    // A click beside every label has no destination (it used to repeat the previous one).
    m_lastDestination = -1;
    for (int i = 0; i < m_count && i < kMaxLabels; ++i) {
        const Label& label = m_labels[static_cast<std::size_t>(i)];
        if (label.rect.PtInRect(point) && (flags & MK_LBUTTON)) {
            m_lastDestination = label.destination;
            m_hovered = i;
        }
    }
    CStatic::OnLButtonDown(flags, point);
    // Sent last, with m_lastDestination set, so the owner can call GetDestinationPage while
    // handling it. A destination of -1 arrives as a WPARAM with all bits set and has to be cast
    // back to int.
    if (m_owner) m_owner->SendMessage(UM_GOTO_PAGE, static_cast<WPARAM>(m_lastDestination), 0);
}

HBRUSH CNavigationCtrl::CtlColor(CDC*, UINT) {
    return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}
