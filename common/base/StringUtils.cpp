/*
 * Cuts separator-terminated text into pieces and tests text for emptiness.
 */
#include "common/base/StringUtils.h"

int ParseSeparatedString(const char16_t* chars, DWORD count, CStringArray& pieces, char16_t separator) {
    pieces.RemoveAll();
    if (chars == nullptr) return 0;
    CString piece;
    for (DWORD i = 0; i < count; ++i) {
        if (chars[i] == separator) {
            pieces.Add(piece);
            piece.Empty();
        } else {
            piece += chars[i];
        }
    }
    // With ';', "a;b;c" gives 2 pieces, the unended "c" being left out; "a;;" gives "a" and "".
    return static_cast<int>(pieces.GetSize());
}

bool IsNotEmptyString(const CString& text) {
    return text != CString();
}
