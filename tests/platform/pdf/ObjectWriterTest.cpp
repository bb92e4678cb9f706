/*
 * Checks the text forms of numbers and strings for PDF output, comparing each result with the
 * exact characters expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/pdf/ObjectWriter.h"

using namespace platform::pdf;

TEST(ObjectWriterTest, NumbersAreShortPlainDecimals) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // Rounding comes before trimming: 0.99996 at 4 decimals becomes 1.0000, then "1", and -0.00004
    // loses its sign with its digits. Magnitudes stop at 1000000000, and a negative count of
    // decimals acts as 0.
    const Case cases[] = {
        {0, 4, "0"},
        {12, 4, "12"},
        {-3.5, 4, "-3.5"},
        {0.1, 2, "0.1"},
        {841.89, 4, "841.89"},
        {0.99996, 4, "1"},
        {1.23456, 4, "1.2346"},
        {-0.00004, 4, "0"},
        {-0.00006, 4, "-0.0001"},
        {2.5, 0, "3"},
        {1e12, 2, "1000000000"},
        {-1e12, 2, "-1000000000"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "0"},
        {std::numeric_limits<double>::infinity(), 2, "0"},
        {0.000001, 9, "0"},
        {3.14159, -1, "3"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        AppendNumber(out, c.value, c.decimals);
        EXPECT_EQ(out, std::string("x") + c.expected) << c.value << " to " << c.decimals << " decimals";
    }
}

TEST(ObjectWriterTest, TextStringsEscapeOrTurnToUtf16) {
    EXPECT_EQ(TextString(u"Heron 2.9"), "(Heron 2.9)");
    EXPECT_EQ(TextString(u"a(b)\\c"), "(a\\(b\\)\\\\c)");
    // One character outside printable ASCII turns the whole string into hex UTF-16 behind the mark
    // FEFF.
    EXPECT_EQ(TextString(u"Caf\u00e9\u2122"), "<FEFF00430061006600E92122>");
    EXPECT_EQ(TextString(u"line\nbreak"), "<FEFF006C0069006E0065000A0062007200650061006B>");
}
