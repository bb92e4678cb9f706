/*
 * Checks the numeric and text helpers of CDM: rounding to int, degrees to radians, swapping of
 * values and dates, and hexadecimal conversion in both directions. The helpers are static and each
 * test stands alone, so order does not matter. Most of the cases sit on an edge, such as a half,
 * the limits of int, an odd number of digits or a character above 0xFF.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "common/base/CDM.h"

TEST(CDM, RoundsHalvesAwayFromZero) {
    // Near the limits the half is added before the cut: 2147483647.4 + 0.5 still truncates to
    // INT_MAX.
    const struct {
        double value;
        int rounded;
    } cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {-0.4, 0},
        {0.5, 1},
        {0.0, 0},
        {-0.5, -1},
        {1.4999, 1},
        {-1.5, -2},
        {12.5, 13},
        {2147483647.4, INT_MAX},
        {-2147483648.4, INT_MIN},
        // Beyond the range, the original processor's answer.
        {3e9, INT_MIN},
        {-3e9, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDM::Round(c.value), c.rounded) << c.value;
        const float f = static_cast<float>(c.value);
        // A float cannot hold the cases near the int limits: 2147483647.4 would become 2147483648,
        // already out of range. NaN converts unchanged, so it is kept.
        if (std::fabs(c.value) < 1e6 || std::isnan(c.value)) {
            EXPECT_EQ(CDM::Round(f), c.rounded) << c.value << "f";
        }
    }
    // x + 0.5 is computed in the argument's own precision.
    EXPECT_EQ(CDM::Round(0.49999997f), 1);
    // In float the sum 0.99999997 rounds to 1.0 and gives 1; in double it stays below 1 and
    // truncates to 0.
    EXPECT_EQ(CDM::Round(0.49999997), 0);
}

TEST(CDM, DegreesUseTheStoredConstant) {
    EXPECT_DOUBLE_EQ(CDM::DegToRadians(360.0), 6.283185307);
    EXPECT_DOUBLE_EQ(CDM::DegToRadians(-90.0), -6.283185307 / 4);
    // Half the nine-decimal constant is 3.1415926535, short of M_PI, so replacing it with the
    // exact value would shift results.
    EXPECT_NE(CDM::DegToRadians(180.0), M_PI);
}

TEST(CDM, SwapsExchangeValueAndStatus) {
    double a = 1.5, b = -2.0;
    CDM::SwapDouble(a, b);
    EXPECT_EQ(a, -2.0);
    EXPECT_EQ(b, 1.5);
    CMyOleDateTime d1(41439.5), d2(10.25);
    // The two statuses differ, so a swap that moved only the values would be caught.
    d2.SetStatus(COleDateTime::null);
    CDM::SwapDate(d1, d2);
    EXPECT_EQ(d1.m_dt, 10.25);
    EXPECT_EQ(d1.GetStatus(), COleDateTime::null);
    EXPECT_EQ(d2.m_dt, 41439.5);
    EXPECT_EQ(d2.GetStatus(), COleDateTime::valid);
}

TEST(CDM, HexadecimalFieldsInEitherCase) {
    const struct {
        const char* text;
        int length;
        unsigned value;
        bool overflow;
    } cases[] = {
        {"1A", 2, 26, false},
        {"1a", 2, 26, false},
        {"fF", 2, 255, false},
        {"0", 1, 0, false},
        {"00A0", 4, 160, false},
        {"1G", 2, 16, false},    // no digit: counts 0
        {"1A2B", 2, 26, false},  // only the field's own characters
        {"FFFFFFF", 7, 0x0FFFFFFF, false},
        {"FFFFFFFF", 8, 0xFFFFFFFF, false},
        {"89abcdef", 8, 0x89ABCDEF, false},
        {"123456789", 9, 0, true},
        {"12", 0, 0, false},
        {"12", -3, 0, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected flag, so the call has to write it in both
        // outcomes.
        bool overflow = !c.overflow;
        EXPECT_EQ(CDM::htoi(reinterpret_cast<const BYTE*>(c.text), c.length, &overflow), c.value) << c.text;
        EXPECT_EQ(overflow, c.overflow) << c.text;
        // The overflow flag is optional; without it nine digits still give 0.
        EXPECT_EQ(CDM::htoi(reinterpret_cast<const BYTE*>(c.text), c.length), c.value) << c.text;
    }
    EXPECT_EQ(CDM::htoi(nullptr, 2), 0u);
}

TEST(CDM, HexadecimalTextBothWays) {
    const struct {
        CString hex, text;
    } decode[] = {
        {u"414", u"A"},       // a last single digit is dropped
        {u"4G", u"@"},        // no digit: counts 0
        {u"48692e", u"Hi."},  // lower case too
        {u"", u""},          {u"7", u""},
    };
    for (const auto& c : decode) EXPECT_EQ(CDM::HexaToString(c.hex), c.text) << c.hex;

    // Characters up to 0xFF take two digits, higher ones as many as they need.
    EXPECT_EQ(CDM::StringToHexa(u"Hi.\u00FF"), u"48692EFF");
    EXPECT_EQ(CDM::StringToHexa(u"\u0100"), u"100");
    EXPECT_EQ(CDM::StringToHexa(u"\u20AC"), u"20AC");
    // The decoder reads pairs, so 0x01 must be written as "01"; a single digit would shift all
    // that follows. The round trip holds for characters up to 0xFF.
    const CString latin = u"Caf\u00E9 \x01;";
    EXPECT_EQ(CDM::HexaToString(CDM::StringToHexa(latin)), latin);
}
