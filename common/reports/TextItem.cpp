/*
 * Measures and draws one text with a font built from the stored LOGFONT on each call, putting the
 * context's earlier settings back before returning.
 */
#include "common/reports/TextItem.h"

#include "platform/ui/CFont.h"

TextItem::TextItem() : m_font(platform::ui::MakeLogFont(u"Arial", -13)) {}

TextItem::TextItem(const CString& text, const LOGFONT& font, unsigned option, const CPoint& position)
    : m_text(text), m_font(font), m_option(option), m_position(position) {}

void TextItem::SetTextItemPosition(const CPoint& position, unsigned option) {
    m_position = position;
    m_option = option;
}

CSize TextItem::GetTextExtent(CDC& dc) const {
    CFont font;
    if (!font.CreateFontIndirect(&m_font)) return CSize(0, 0);
    CFont* old = dc.SelectObject(&font);
    // A space stands in for an empty text so that its line keeps the font's height; the width is
    // zeroed afterwards.
    CSize size = dc.GetTextExtent(m_text.IsEmpty() ? CString(u" ") : m_text);
    if (m_text.IsEmpty()) size.cx = 0;
    dc.SelectObject(old);
    return size;
}

void TextItem::Display(CDC& dc, const CPoint& offset) const {
    if (m_text.IsEmpty()) return;
    CFont font;
    if (!font.CreateFontIndirect(&m_font)) return;
    CFont* old = dc.SelectObject(&font);
    const int mode = dc.SetBkMode(TRANSPARENT);
    const COLORREF colour = dc.SetTextColor(m_color);
    // TextOut reads its point according to the alignment, so top left is forced whatever the
    // caller had set.
    const UINT align = dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(m_position.x + offset.x, m_position.y + offset.y, m_text);
    dc.SetTextAlign(align);
    dc.SetTextColor(colour);
    dc.SetBkMode(mode);
    dc.SelectObject(old);
}
