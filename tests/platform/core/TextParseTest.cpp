/*
 * Table-driven checks of the number parsers and of the digit generator FcvtDigits. The parsers
 * read the longest leading part that forms a number and ignore what follows; out-of-range input
 * gives the nearest limit, or an infinity for floating point. Only _wcstol also tells where it
 * stopped and, through errno, whether the value was out of range.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "platform/core/TextParse.h"

TEST(TextParse, AtoiReadsTheLeadingInteger) {
    struct Case {
        const char16_t* text;
        int want;
    };
    const Case cases[] = {
        {u"42", 42},
        {u"  42abc", 42},
        {u" \t\r\n-17", -17},
        {u"+5", 5},
        {u"12.9", 12},
        {u"007", 7},  // no octal
        {u"23", 23},  // a BCD byte printed "%X" and read back: 0x23, 0x1A, 0xA5
        {u"1A", 1},
        {u"A5", 0},
        {u"0x1A", 0},
        {u"", 0},
        {u"- 5", 0},
        {u"\uFF13", 0},  // a full-width digit is no digit
        {u"2147483647", 2147483647},
        {u"2147483648", std::numeric_limits<int>::max()},
        {u"-2147483648", std::numeric_limits<int>::min()},
        {u"-2147483649", std::numeric_limits<int>::min()},
        {u"99999999999999999999999", std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_wtoi(c.text), c.want) << CString(c.text);
        EXPECT_EQ(_wtol(c.text), c.want) << CString(c.text);
    }
    EXPECT_EQ(_wtoi(nullptr), 0);
    // The temporary CString lives until the end of the full expression, so the text stays valid
    // during the call.
    EXPECT_EQ(_wtoi(CString(u"COM3").Mid(3)), 3);
}

TEST(TextParse, AtofReadsTheLeadingDecimalNumber) {
    struct Case {
        const char16_t* text;
        // Compared for exact equality, so the parser must round to the same double the compiler
        // picks for the literal.
        double want;
    };
    const Case cases[] = {
        {u"12.5", 12.5},
        {u"  -0.25e1x", -2.5},
        {u".5", 0.5},
        {u"5.", 5.0},
        {u"1e", 1.0},  // an exponent without digits is not part of the number
        {u"1e+", 1.0},
        {u"2E-3", 0.002},
        {u"12,5", 12.0},  // '.' whatever the locale
        {u"2.675", 2.675},
        {u"abc", 0.0},
        {u".", 0.0},
        {u"inf", 0.0},  // decimal forms only
        {u"nan", 0.0},
        {u"0x10", 0.0},
        {u"1e400", HUGE_VAL},
        {u"-1e400", -HUGE_VAL},
        {u"1e-400", 0.0},
        {u"0.000001e-320", 0.0},
        {u"123456789e-330", 1.23456789e-322},
    };
    for (const Case& c : cases) EXPECT_EQ(_wtof(c.text), c.want) << CString(c.text);
    EXPECT_EQ(_wtof(nullptr), 0.0);
}

TEST(TextParse, WcstolWithABase) {
    struct Case {
        const char16_t* text;
        int base;
        LONG want;
        // Blanks, sign and prefix count as read, so "  -ff" uses 5. When no number is found the
        // end stays at the start of the text and this is 0.
        int used;  // characters read
        // Set only when the value does not fit LONG. -80000000 in hex is exactly the lowest LONG
        // and so is in range; -80000001 gives the same result with the flag. The digits are
        // consumed in either case.
        bool range;
    };
    const Case cases[] = {
        {u"1A", 16, 26, 2, false},
        {u"1a;", 16, 26, 2, false},
        {u"0x1A", 16, 26, 4, false},
        {u"0x", 16, 0, 1, false},  // "0", then an 'x' that starts no number
        {u"zz", 16, 0, 0, false},
        {u"  -ff", 16, -255, 5, false},
        {u"0x1A", 0, 26, 4, false},
        {u"017", 0, 15, 3, false},
        {u"17", 0, 17, 2, false},
        {u"101", 2, 5, 3, false},
        {u"z", 36, 35, 1, false},
        {u"12", 1, 0, 0, false},  // no such base
        {u"7FFFFFFF", 16, 0x7FFFFFFF, 8, false},
        {u"80000000", 16, std::numeric_limits<LONG>::max(), 8, true},
        {u"FFFFFFFF", 16, std::numeric_limits<LONG>::max(), 8, true},
        {u"-80000000", 16, std::numeric_limits<LONG>::min(), 9, false},
        {u"-80000001", 16, std::numeric_limits<LONG>::min(), 9, true},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        char16_t* end = nullptr;
        // A successful call need not clear errno, so a leftover ERANGE from the row before would
        // be misread.
        errno = 0;
        EXPECT_EQ(_wcstol(text.GetBuffer(), &end, c.base), c.want) << text << " base " << c.base;
        // Relies on the text being unchanged since the parse, so that GetBuffer gives the same
        // address that end points into.
        EXPECT_EQ(end - text.GetBuffer(), c.used) << text << " base " << c.base;
        EXPECT_EQ(errno == ERANGE, c.range) << text << " base " << c.base;
    }
    EXPECT_EQ(_wcstol(nullptr, nullptr, 10), 0);
}

TEST(TextParse, FcvtDigitsAndDecimalPosition) {
    struct Case {
        // The value is rounded to ndigits decimals first, and the digits are then given without a
        // point: 99.996 with 2 becomes 100.00, so the digits are 10000 and the point stands after
        // the third.
        double value;
        int ndigits;
        const char16_t* digits;
        // Zero or negative when the number starts with zeros after the point: 0.05 gives the digit
        // 5 at position -1.
        int decimalPos;
        int sign;
    };
    const Case cases[] = {
        {3.0, 2, u"300", 1, 0},      {0.5, 2, u"50", 0, 0},   {-0.05, 2, u"5", -1, 1},
        {0.001, 2, u"", -2, 0},                                                           // rounds to nothing
        {0.0, 2, u"000", 1, 0},      {0.3, 0, u"0", 1, 0},    {12.345, 1, u"123", 2, 0},  // 12.3449999...
        {99.996, 2, u"10000", 3, 0}, {0.125, 2, u"13", 0, 0},  // an exact tie rounds away from zero, as Format
        {1234.5, 0, u"1235", 4, 0},  {-1.5, -1, u"2", 1, 1},   // a negative count is taken as 0
    };
    for (const Case& c : cases) {
        // 99 is no result in the table, so an output that is left unwritten shows up.
        int pos = 99, sign = 99;
        EXPECT_EQ(FcvtDigits(c.value, c.ndigits, pos, sign), c.digits) << c.value << ", " << c.ndigits;
        EXPECT_EQ(pos, c.decimalPos) << c.value << ", " << c.ndigits;
        EXPECT_EQ(sign, c.sign) << c.value << ", " << c.ndigits;
    }
}
