/*
 * Keeps a text, three fonts and the measured size of the text together. The fonts are made before
 * the first measurement, and m_size is taken again when the text changes or, once there is a
 * window, when the font changes, so GetControlSize just hands back a stored value. m_current
 * counts from 1, hence the subtraction where it indexes m_fonts.
 */
#include "common/controls/CSmartText.h"

#include "common/controls/ControlFonts.h"
#include "platform/ui/CDC.h"

IMPLEMENT_DYNAMIC(CSmartText, CStatic)

CSmartText::CSmartText() = default;

CSmartText::~CSmartText() = default;

BOOL CSmartText::Create(const wchar_t* text, const RECT& rect, CWnd* parent, UINT id) {
    CString wide;
    // A null pointer gives an empty string.
    for (const wchar_t* p = text; p && *p; ++p) wide += static_cast<char16_t>(*p);
    return Create(wide.GetString(), rect, parent, id);
}

BOOL CSmartText::Create(const char16_t* text, const RECT& rect, CWnd* parent, UINT id) {
    m_text = text ? text : u"";
    return CStatic::Create(m_text.GetString(), WS_CHILD | WS_VISIBLE | SS_GRAYRECT, rect, parent, id);
}

void CSmartText::MakeFonts() {
    using common::controls::CreateControlFont;
    // Both creation hooks call this; the three fonts are made and deleted together, so the first
    // one answers for all.
    if (m_fonts[0].GetSafeHandle()) return;
    CreateControlFont(m_fonts[0], {u"Arial", -9});
    CreateControlFont(m_fonts[1], {u"Verdana", -11});
    CreateControlFont(m_fonts[2], {u"Verdana", -14, FW_BOLD});
}

void CSmartText::PreSubclassWindow() {
    MakeFonts();
    CStatic::PreSubclassWindow();
}

int CSmartText::OnCreate(LPCREATESTRUCT cs) {
    if (CStatic::OnCreate(cs) == -1) return -1;
    MakeFonts();
    Measure();
    return 0;
}

// Measured in the font the text is drawn in, so that owners lay it out at its drawn size (the
// size used to come from the context's default font).
void CSmartText::Measure() {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_fonts[static_cast<std::size_t>(m_current - 1)]);
    m_size = dc.GetTextExtent(m_text);
    dc.SelectObject(old);
}

int CSmartText::ChangeText(CString text) {
    m_text = std::move(text);
    Measure();
    Invalidate(TRUE);
    return 0;
}

void CSmartText::ChangeFont(int which) {
    if (which < 1 || which > 3) return;
    m_current = which;
    // Only the size is renewed here; the new font shows at the next paint.
    if (m_hWnd) Measure();
}

int CSmartText::GetControlSize(CSize& size) const {
    size = m_size;
    return 0;
}

BOOL CSmartText::DestroyWindow() {
    // With the handles gone, MakeFonts builds the fonts again if the control is created anew.
    for (CFont& font : m_fonts) font.DeleteObject();
    m_text.Empty();
    m_size = CSize(0, 0);
    return CStatic::DestroyWindow();
}

void CSmartText::OnPaint() {
    CPaintDC dc(this);
    CFont* old = dc.SelectObject(&m_fonts[static_cast<std::size_t>(m_current - 1)]);
    dc.SetTextColor(RGB(20, 70, 200));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(0, 0, m_text);
    dc.SelectObject(old);
}
