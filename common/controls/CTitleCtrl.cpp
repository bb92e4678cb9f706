/*
 * Lays out a picture and a title inside a frame whose size follows from both. Create loads the
 * picture and fixes the top left corner, SetTitle measures the text and resizes the window around
 * it, and OnPaint places both with matching margins. m_widest and m_textHeight carry the measure
 * of the widest title so far, until DestroyWindow clears them.
 */
#include "common/controls/CTitleCtrl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTitleCtrl, CStatic)

CTitleCtrl::CTitleCtrl() {
    m_pen.CreatePen(PS_SOLID, 3, RGB(200, 200, 255));
}

CTitleCtrl::~CTitleCtrl() = default;

BOOL CTitleCtrl::Create(DWORD style, CRect& rect, CWnd* parent, UINT textId, UINT bitmapId) {
    m_rect = rect;
    // This text becomes the window text; OnPaint draws m_title, which SetTitle fills.
    CString text;
    text.LoadString(textId);
    m_bitmap.DeleteObject();
    m_bitmap.LoadBitmap(bitmapId);
    if (!CStatic::Create(text.GetString(), style, rect, parent, 0xFFFF)) return FALSE;
    m_created = true;
    return TRUE;
}

void CTitleCtrl::MakeFont() {
    // Two creation hooks call this, and the second finds the font already made.
    if (m_titleFont.GetSafeHandle()) return;
    ModifyStyle(0, SS_NOTIFY);
    // The source font lends its face and character set, while height and weight are overwritten
    // below; with no source the zeroed description leaves the face to the system.
    CFont* source = GetFont();
    if (!source) source = CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    if (!source) source = CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)));
    LOGFONT lf{};
    if (source) source->GetLogFont(&lf);
    lf.lfHeight = 24;
    lf.lfWeight = FW_BOLD;
    m_titleFont.CreateFontIndirect(&lf);
}

void CTitleCtrl::PreSubclassWindow() {
    MakeFont();
    CStatic::PreSubclassWindow();
}

int CTitleCtrl::OnCreate(LPCREATESTRUCT cs) {
    if (CStatic::OnCreate(cs) == -1) return -1;
    MakeFont();
    return 0;
}

CSize CTitleCtrl::BitmapSize() {
    BITMAP info{};
    if (m_bitmap.GetSafeHandle()) m_bitmap.GetBitmap(&info);
    return CSize(info.bmWidth, info.bmHeight);
}

void CTitleCtrl::SetTitle(CString text) {
    m_title = std::move(text);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_titleFont);
    const CSize size = dc.GetTextExtent(m_title);
    dc.SelectObject(old);
    if (size.cx >= m_widest) {
        m_widest = size.cx;
        m_textHeight = size.cy;
    }
    const CSize bitmap = BitmapSize();
    // A 200 by 24 title with a 32 by 32 picture gives 262 by 52: OnPaint starts the text at x 52,
    // which leaves 10 to its right.
    m_rect.right = m_rect.left + m_widest + bitmap.cx + 30;
    m_rect.bottom = m_rect.top + std::max<int>(bitmap.cy, m_textHeight) + 20;
    if (!m_hWnd) return;
    SetWindowPos(&wndTop, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), 0);
    Invalidate(TRUE);
    UpdateWindow();
}

int CTitleCtrl::GetHeight(int* height) const {
    if (!height) return -1;
    *height = m_rect.Height();
    return 0;
}

BOOL CTitleCtrl::DestroyWindow() {
    m_widest = 0;
    m_textHeight = 0;
    m_created = false;
    m_title.Empty();
    m_titleFont.DeleteObject();
    m_bitmap.DeleteObject();
    if (m_hWnd) Invalidate();
    return CStatic::DestroyWindow();
}

BOOL CTitleCtrl::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    // The whole client area is painted here, corners outside the rounded frame included, so TRUE
    // reports the erasing as done.
    return TRUE;
}

void CTitleCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPen* oldPen = dc.SelectObject(&m_pen);
    CGdiObject* oldBrush = dc.SelectStockObject(WHITE_BRUSH);
    dc.RoundRect(client.left, client.top, client.right, client.bottom, 17, 17);
    dc.SetBkMode(TRANSPARENT);
    const CSize bitmap = BitmapSize();
    if (m_bitmap.GetSafeHandle() && m_memDC.CreateCompatibleDC(&dc)) {
        CBitmap* old = m_memDC.SelectObject(&m_bitmap);
        dc.BitBlt(10, 10, bitmap.cx, bitmap.cy, &m_memDC, 0, 0, SRCCOPY);
        // The bitmap must leave the memory DC before that is deleted, and m_memDC has to be empty
        // for the next paint's CreateCompatibleDC.
        m_memDC.SelectObject(old);
        m_memDC.DeleteDC();
    }
    CFont* oldFont = dc.SelectObject(&m_titleFont);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(bitmap.cx + 20, (client.bottom - m_textHeight - client.top - 2) / 2, m_title);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

HBRUSH CTitleCtrl::CtlColor(CDC*, UINT) {
    return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}
