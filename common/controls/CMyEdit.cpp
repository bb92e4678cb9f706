/*
 * Cleans the field's text on every change and writes it back only if altered, so a notification
 * raised by the write ends there.
 */
#include "common/controls/CMyEdit.h"

IMPLEMENT_DYNAMIC(CMyEdit, CEdit)

CMyEdit::CMyEdit() {
    MapReflect(EN_CHANGE, &CMyEdit::OnChange);
}

CMyEdit::~CMyEdit() = default;

void CMyEdit::OnChange() {
    CString text;
    GetWindowText(text);
    if (text.IsEmpty()) return;
    const CString original = text;
    text.Replace(u'\n', u' ');
    text.Remove(u'"');
    if (text != original) SetWindowText(text);
}
