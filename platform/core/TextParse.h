#pragma once
// The C library's parsing of wide text as the original called it, always in the C locale.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// atoi: leading blanks, an optional sign, then decimal digits up to the first other character;
// 0 when there are none; a value out of range saturates. A null text gives 0.
int _wtoi(const char16_t* text);
LONG _wtol(const char16_t* text);

// atof: leading blanks, sign, digits with an optional '.' and exponent; '.' whatever the locale;
// 0 when there is no number. Decimal forms only ("inf", "nan" and hexadecimal are no number), as
// on the original's runtime; out of range gives +-HUGE_VAL or 0.
double _wtof(const char16_t* text);

// strtol: base 2-36, or 0 for C's prefixes ("0x" hexadecimal, "0" octal); "0x" is allowed in base 16.
// *end (when given) points after the last digit used, or at the text when nothing was read.
// Out of range saturates at the 32-bit limits and sets errno to ERANGE.
LONG _wcstol(const char16_t* text, char16_t** end, int base);

// _fcvt: the decimal digits of |value| rounded to ndigits places after the point (ties away from
// zero, as Format), without leading zeros; decimalPos is the position of the point in them
// (negative: that many zeros come first), sign is 1 for a negative value. "0.05", 2 → "5", -1.
CString FcvtDigits(double value, int ndigits, int& decimalPos, int& sign);
