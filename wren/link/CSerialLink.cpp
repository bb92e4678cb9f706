#include "wren/link/CSerialLink.h"

BYTE CSerialLink::FrameChecksum(const BYTE* text, DWORD count) {
    BYTE sum = 0;
    for (DWORD i = 0; i < count; ++i) sum = static_cast<BYTE>(sum + text[i]);
    return sum;
}

DWORD CSerialLink::TextLength(const BYTE* command, DWORD size) {
    DWORD n = 0;
    while (n < size && command[n] != 0) ++n;
    return n;
}
