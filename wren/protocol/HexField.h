#pragma once
// Hexadecimal number fields of commands and answers, read as the system's hexadecimal reader
// reads them: upper-case digits only (any other byte counts 0), at most seven digits.

#include "platform/core/WinTypes.h"

inline UINT HexField(const BYTE* digits, int length) {
    if (digits == nullptr || length <= 0 || length > 7) return 0;
    UINT value = 0;
    for (int i = 0; i < length; ++i) {
        const BYTE c = digits[i];
        UINT digit = 0;
        if (c >= '1' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        value = value * 16 + digit;
    }
    return value;
}
