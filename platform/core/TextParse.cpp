/*
 * Turns UTF-16 text into integers and doubles, and a double back into bare decimal digits. The
 * integer entry points all go through ParseInteger, which settles blanks, sign and prefix before
 * ReadDigits gathers the magnitude. The floating-point reader copies the number it accepts into
 * plain ASCII and leaves the conversion to std::from_chars, so no locale takes part. Nothing is
 * kept between calls.
 */
#include "platform/core/TextParse.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// 99 is above the largest base, 36, so a non-digit, the terminating zero included, ends a digit
// loop by itself.
int DigitValue(char16_t c) {
    if (IsDigit(c)) return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 99;
}

// Digits in `base` from p, saturating at `limit`; returns the magnitude and moves p past them.
std::uint64_t ReadDigits(const char16_t*& p, int base, std::uint64_t limit, bool& overflow) {
    std::uint64_t v = 0;
    for (; DigitValue(*p) < base; ++p) {
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(*p));
        if (v > limit) {
            // Digits past the limit are still consumed, so the end pointer lands after the whole
            // number. With 32-bit limits, (limit + 1) * 36 + 35 is far from filling 64 bits.
            overflow = true;
            v = limit + 1;  // stays small enough not to wrap on the next digit
        }
    }
    return v;
}

long long ParseInteger(const char16_t* text, int base, long long min, long long max, const char16_t** end,
                       bool* overflow) {
    const char16_t* p = text;
    // Set before any test, so a null text, a bad base or text without digits reports the start,
    // not the place after the blanks or sign.
    if (end) *end = text;
    if (!text || (base != 0 && (base < 2 || base > 36))) return 0;
    while (IsBlank(*p)) ++p;
    const bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+') ++p;
    // The prefix counts only when a hexadecimal digit follows: "0xg" reads as 0 and stops at the
    // x.
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == u'0' ? 8 : 10;
    }
    if (DigitValue(*p) >= base) return 0;
    // Negating min + 1 cannot overflow, even for the lowest long long: -2147483648 gives
    // 2147483647, and the unsigned 1 makes it 2147483648.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(-(min + 1)) + 1 : static_cast<std::uint64_t>(max);
    bool over = false;
    const std::uint64_t magnitude = ReadDigits(p, base, limit, over);
    if (end) *end = p;
    if (overflow) *overflow = over;
    if (over) return negative ? min : max;
    return negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
}

}  // namespace

int _wtoi(const char16_t* text) {
    return static_cast<int>(
        ParseInteger(text, 10, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), nullptr, nullptr));
}

LONG _wtol(const char16_t* text) {
    return _wtoi(text);
}

LONG _wcstol(const char16_t* text, char16_t** end, int base) {
    const char16_t* stop = text;
    bool overflow = false;
    const long long v =
        ParseInteger(text, base, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), &stop, &overflow);
    if (overflow) errno = ERANGE;
    if (end) *end = const_cast<char16_t*>(stop);
    return static_cast<LONG>(v);
}

double _wtof(const char16_t* text) {
    if (!text) return 0;
    const char16_t* p = text;
    while (IsBlank(*p)) ++p;
    const bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+') ++p;
    std::string number;
    int leadingZeros = 0, integerDigits = 0;  // for the direction of an out-of-range value
    bool significant = false;
    for (; IsDigit(*p); ++p) {
        number += static_cast<char>(*p);
        if (*p != u'0') significant = true;
        if (significant) ++integerDigits;
    }
    bool any = !number.empty();
    if (*p == u'.') {
        number += '.';
        for (++p; IsDigit(*p); ++p) {
            number += static_cast<char>(*p);
            any = true;
            if (*p != u'0') significant = true;
            if (!significant) ++leadingZeros;
        }
    }
    if (!any) return 0;
    long exponent = 0;
    // An e without digits after it is not part of the number: "2e+" gives 2.
    if ((*p == u'e' || *p == u'E') && (IsDigit(p[1]) || ((p[1] == u'+' || p[1] == u'-') && IsDigit(p[2])))) {
        const char16_t* q = p + 1;
        const bool negativeExponent = *q == u'-';
        if (*q == u'+' || *q == u'-') ++q;
        // The cap keeps a long row of exponent digits from overflowing.
        for (; IsDigit(*q); ++q) exponent = std::min(exponent * 10 + (*q - u'0'), 100000L);
        if (negativeExponent) exponent = -exponent;
        number += 'e' + std::to_string(exponent);
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves value alone here, so the decimal order of magnitude decides: "1e400"
        // gives 1 + 400, infinity; "0.001e-400" gives -2 - 400, zero.
        const long magnitude = (integerDigits > 0 ? integerDigits : -leadingZeros) + exponent;
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

CString FcvtDigits(double value, int ndigits, int& decimalPos, int& sign) {
    sign = value < 0 ? 1 : 0;
    if (!std::isfinite(value)) {
        sign = std::signbit(value) ? 1 : 0;
        decimalPos = 0;
        return std::isnan(value) ? CString(u"nan") : CString(u"inf");
    }
    const CString fixed = CString::Formatted(u"%.*f", ndigits < 0 ? 0 : ndigits, std::fabs(value));
    const int point = fixed.Find(u'.');
    // 12.5 to 1 place is "12.5", which becomes "125" with the point at 2.
    CString digits = point < 0 ? fixed : fixed.Left(point) + fixed.Mid(point + 1);
    decimalPos = point < 0 ? fixed.GetLength() : point;
    // No leading zeros for a non-zero value: 0.05 gives "5" at -1, 0.001 to 2 places "" at -2.
    if (value != 0 && digits.GetLength() > 1 && digits[0] == u'0') {
        // Each zero dropped moves the point one place left. A zero value keeps its zeros, and a
        // lone "0" (0.4 to 0 places) stays too.
        int zeros = 0;
        while (zeros < digits.GetLength() && digits[zeros] == u'0') ++zeros;
        decimalPos -= zeros;
        digits = digits.Mid(zeros);
    }
    return digits;
}
