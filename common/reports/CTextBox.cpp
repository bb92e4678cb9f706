/*
 * Builds and edits text properties, with both ways of setting a font name passing through one
 * setter.
 */
#include "common/reports/CTextBox.h"

CTextBox::CTextBox(const CString& font, double size, const CColor& color, int hAlign, int vAlign)
    : m_size(size), m_color(color), m_hAlign(static_cast<TXT_ALIGN>(hAlign)), m_vAlign(static_cast<TXT_ALIGN>(vAlign)) {
    // Called rather than initialised, so an empty font leaves the default face.
    SetFont(font);
}

void CTextBox::SetFont(const CString& name) {
    if (!name.IsEmpty()) m_font = name;
}

void CTextBox::SetFont(const CString& name, double size) {
    SetFont(name);
    SetFontSize(size);
}

void CTextBox::AddTabStop(unsigned position, int kind) {
    m_tabs.push_back({position, static_cast<TXT_ALIGN>(kind)});
}
