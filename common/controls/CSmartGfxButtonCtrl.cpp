/*
 * Draws a clickable box that sizes itself to its contents. Create stores the text and loads the
 * pictures before it makes the window, because OnCreate calls Layout, which measures them. Layout
 * computes the size and the positions once, OnSize holds the window to that size, and OnPaint
 * draws at the stored positions. A click passes on the two values given to Create.
 */
#include "common/controls/CSmartGfxButtonCtrl.h"

#include <algorithm>

#include "common/base/CommonLibrary.h"
#include "common/controls/ControlFonts.h"
#include "common/controls/ControlMessages.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/Resources.h"

IMPLEMENT_DYNAMIC(CSmartGfxButtonCtrl, CStatic)

namespace {
CSize SizeOf(CBitmap& bitmap) {
    BITMAP info{};
    // A bitmap without a handle counts as 0 by 0, so it takes up no room.
    if (bitmap.GetSafeHandle()) bitmap.GetBitmap(&info);
    return CSize(info.bmWidth, info.bmHeight);
}
}  // namespace

CSmartGfxButtonCtrl::CSmartGfxButtonCtrl() {
    m_brush.CreateSolidBrush(RGB(255, 255, 255));
    m_pen.CreatePen(PS_SOLID, 1, RGB(40, 40, 200));
}

CSmartGfxButtonCtrl::~CSmartGfxButtonCtrl() = default;

BOOL CSmartGfxButtonCtrl::Create(const RECT& rect, CWnd* parent, CString text, int lParamValue, int pictureId,
                                 int secondPictureId, CWnd* notify, int wParamValue) {
    m_createRect = rect;
    m_text = std::move(text);
    m_lParamValue = lParamValue;
    m_wParamValue = wParamValue;
    m_notify = notify;
    // Releases the picture of an earlier Create before the member takes a new one.
    m_picture.DeleteObject();
    if (!m_picture.LoadBitmap(static_cast<UINT>(pictureId))) return FALSE;
    // An id of 0 means that there is no second picture, and Layout then uses the single-row
    // arrangement.
    m_hasSecond = secondPictureId != 0;
    m_second.DeleteObject();
    if (m_hasSecond && !m_second.LoadBitmap(static_cast<UINT>(secondPictureId))) return FALSE;
    return CStatic::Create(u"GfxButton", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_CENTER, rect, parent, 0xFFFF);
}

void CSmartGfxButtonCtrl::MakeTools() {
    // Reached from both PreSubclassWindow and OnCreate; an existing font means the tools are
    // ready.
    if (m_font.GetSafeHandle()) return;
    ModifyStyle(0, SS_NOTIFY);
    common::controls::CreateControlFont(m_font, {u"Arial", -9});
}

void CSmartGfxButtonCtrl::PreSubclassWindow() {
    MakeTools();
    CStatic::PreSubclassWindow();
}

int CSmartGfxButtonCtrl::OnCreate(LPCREATESTRUCT cs) {
    if (CStatic::OnCreate(cs) == -1) return -1;
    MakeTools();
    // Needs the window for its DC and the font from MakeTools, hence its place after both. It
    // computes the size without applying it; that is left to OnSize.
    Layout();
    return 0;
}

void CSmartGfxButtonCtrl::Layout() {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    const CSize text = dc.GetTextExtent(m_text);
    dc.SelectObject(old);
    const CSize main = SizeOf(m_picture);
    // A pixel above and below for the box's outline: a picture as high as the control covered it,
    // and the box lost its edges where the picture stood.
    constexpr int kOutline = 1;
    // Margins and gap are 5 pixels each. A 32 by 32 picture and a text of 60 by 14 give 107 by 34,
    // with the picture at (5, 1) and the text at (42, 10).
    if (!m_hasSecond) {
        m_height = std::max<int>(main.cy, text.cy) + 2 * kOutline;
        m_width = text.cx + main.cx + 15;
        m_textPos = CPoint(main.cx + 10, m_height / 2 - text.cy / 2);
        m_picturePos = CPoint(5, (m_height - main.cy) / 2);
        return;
    }
    // The text over the second picture, both centred in one column right of the main picture,
    // within a width that holds the wider of them.
    const CSize second = SizeOf(m_second);
    // With the same sizes and a second picture of 40 by 16, the column is 60 wide from x = 42. The
    // text stands at (42, 1), the picture below it at (52, 15), and the control stays 107 by 34.
    const int column = std::max<int>(text.cx, second.cx);
    const int columnLeft = main.cx + 10;
    m_height = std::max<int>(main.cy, second.cy + text.cy) + 2 * kOutline;
    m_width = columnLeft + column + 5;
    m_textPos = CPoint(columnLeft + (column - text.cx) / 2, kOutline);
    m_picturePos = CPoint(5, (m_height - main.cy) / 2);
    m_secondPos = CPoint(columnLeft + (column - second.cx) / 2, kOutline + text.cy);
}

void CSmartGfxButtonCtrl::OnSize(UINT type, int cx, int cy) {
    CStatic::OnSize(type, cx, cy);
    // The control keeps its computed size wherever its owner moves it.
    if (m_resizing || (cx == m_width && cy == m_height) || m_width == 0) return;
    m_resizing = true;
    SetWindowPos(nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER);
    m_resizing = false;
}

int CSmartGfxButtonCtrl::GetControlSize(CSize& size) const {
    // Reads 0 by 0 until Layout has run during creation.
    size = CSize(m_width, m_height);
    return 0;
}

int CSmartGfxButtonCtrl::GetCtrlSize(CSize* size) const {
    if (size) *size = CSize(m_width, m_height);
    return 0;
}

BOOL CSmartGfxButtonCtrl::DestroyWindow() {
    m_picture.DeleteObject();
    m_second.DeleteObject();
    // Without a font handle, MakeTools builds the font again for a later window; brush and pen
    // last as long as the object.
    m_font.DeleteObject();
    return CStatic::DestroyWindow();
}

void CSmartGfxButtonCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.SetBkMode(TRANSPARENT);
    CBrush* oldBrush = dc.SelectObject(&m_brush);
    CPen* oldPen = dc.SelectObject(&m_pen);
    dc.RoundRect(client.left, client.top, client.right, client.bottom, 17, 17);
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(m_textPos.x, m_textPos.y, m_text);
    if (m_memDC.CreateCompatibleDC(&dc)) {
        // AND keeps the box white under the pictures' white pixels.
        CBitmap* oldBitmap = m_memDC.SelectObject(&m_picture);
        const CSize main = SizeOf(m_picture);
        dc.BitBlt(m_picturePos.x, m_picturePos.y, main.cx, main.cy, &m_memDC, 0, 0, SRCAND);
        if (m_hasSecond && m_second.GetSafeHandle()) {
            // The bitmap replaced here is m_picture; oldBitmap still holds the DC's own, which
            // goes back before the DC is deleted.
            m_memDC.SelectObject(&m_second);
            const CSize second = SizeOf(m_second);
            dc.BitBlt(m_secondPos.x, m_secondPos.y, second.cx, second.cy, &m_memDC, 0, 0, SRCAND);
        }
        m_memDC.SelectObject(oldBitmap);
        m_memDC.DeleteDC();
    }
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

BOOL CSmartGfxButtonCtrl::OnSetCursor(CWnd*, UINT, UINT) {
    if (HCURSOR hand = platform::ui::LoadCursorResource(common::res::IDC_CURSOR_HAND, GetGraphicsHINSTANCE()))
        SetCursor(hand);
    return TRUE;
}

void CSmartGfxButtonCtrl::OnLButtonDown(UINT flags, CPoint point) {
    // Sent on the press, not the release, and before the base class handles the click. Without a
    // window to notify, the click has no other effect here.
    if (m_notify)
        m_notify->SendMessage(UM_GFX_BUTTON_CLICKED, static_cast<WPARAM>(m_wParamValue),
                              static_cast<LPARAM>(m_lParamValue));
    CStatic::OnLButtonDown(flags, point);
}
