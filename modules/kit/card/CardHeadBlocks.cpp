/*
 * Turns card text round in place; a second call gives the text back.
 */
#include "modules/kit/card/CardHeadBlocks.h"

namespace modkit {

void SwapWCHARCString(CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        // 0x4100 becomes 0x0041.
        text.SetAt(i, static_cast<char16_t>((c & 0xFF) << 8 | c >> 8));
    }
}

}  // namespace modkit
