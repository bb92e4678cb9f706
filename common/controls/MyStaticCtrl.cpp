/*
 * Paints the whole control itself: SetMessage stores the text and invalidates, and the next paint
 * clears the area and draws one or two rows in the bold font built once by the constructor.
 */
#include "common/controls/MyStaticCtrl.h"

#include "common/controls/ControlFonts.h"
#include "platform/ui/CDC.h"

IMPLEMENT_DYNAMIC(MyStaticCtrl, CStatic)

MyStaticCtrl::MyStaticCtrl()
    : m_logFont(common::controls::MakeLogFont(
          {u"Arial", 14, FW_BOLD, false, ANSI_CHARSET, OUT_TT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS})) {
    m_font.CreateFontIndirect(&m_logFont);
}

MyStaticCtrl::~MyStaticCtrl() = default;

void MyStaticCtrl::SetMessage(CString& text) {
    m_message = text;
    Invalidate(TRUE);
}

void MyStaticCtrl::OnPaint() {
    CPaintDC dc(this);
    CFont* oldFont = dc.SelectObject(&m_font);
    // The height comes from the font, so measuring the whole message still gives the height of one
    // row.
    const int lineHeight = dc.GetTextExtent(m_message).cy;
    const COLORREF oldColour = dc.SetTextColor(m_textColour);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CRect rect;
    GetWindowRect(&rect);
    ScreenToClient(&rect);
    rect.DeflateRect(1, 1);
    dc.FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
    // "AB\nCD" gives split 2: Left(2) draws "AB" and Mid(3) draws "CD", the line feed itself being
    // dropped.
    const int split = m_message.Find(u"\n");
    if (split < 0) {
        dc.TextOut(5, 0, m_message);
    } else {
        dc.TextOut(5, 0, m_message.Left(split));
        dc.TextOut(5, lineHeight, m_message.Mid(split + 1));
    }
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
}
