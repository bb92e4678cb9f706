/*
 * Filters typed characters by forwarding only the accepted ones to the base edit control.
 */
#include "common/dialogs/CLocEdit.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CLocEdit, CMyEdit)

CLocEdit::CLocEdit() = default;

CLocEdit::~CLocEdit() = default;

bool CLocEdit::Accepts(char16_t ch) const {
    // Backspace (8) also arrives here, so this test precedes the digits-only one.
    if (ch < 32) return true;
    const bool digit = ch >= u'0' && ch <= u'9';
    if (m_digitsOnly) return digit;
    // Tested before the list: a letter in m_refused still goes in.
    if (digit || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z')) return true;
    return std::find(m_refused.begin(), m_refused.end(), ch) == m_refused.end();
}

void CLocEdit::OnChar(UINT ch, UINT repeatCount, UINT flags) {
    if (!Accepts(static_cast<char16_t>(ch))) return;
    CMyEdit::OnChar(ch, repeatCount, flags);
}
