// Packed-decimal device bytes and two-digit device years.

#include <gtest/gtest.h>

#include "modules/kit/data/Bcd.h"

namespace {

// A letter ends the reading and the digits before it stand: 0x1A gives 1, while 0xA1 starts with a
// letter and gives 0.
TEST(BcdTest, HexDigitsReadAsDecimalStopAtTheFirstLetter) {
    const struct {
        BYTE bcd;
        int decimal;
    } cases[] = {{0x00, 0},  {0x05, 5},  {0x09, 9}, {0x0A, 0}, {0x10, 10}, {0x31, 31},
                 {0x59, 59}, {0x99, 99}, {0x1A, 1}, {0x9F, 9}, {0xA1, 0},  {0xFF, 0}};
    for (const auto& c : cases) EXPECT_EQ(modkit::BcdToDecimal(c.bcd), c.decimal) << std::hex << int(c.bcd);
}

TEST(BcdTest, DecimalToBcdRoundTripsTwoDigitsAndRefusesTheRest) {
    for (int v = 0; v <= 99; ++v) EXPECT_EQ(modkit::BcdToDecimal(modkit::DecimalToBcd(v)), v);
    EXPECT_EQ(modkit::DecimalToBcd(47), 0x47);
    // Out-of-range values give 0, which is also the code for a true 0, so the result alone cannot
    // show the refusal.
    EXPECT_EQ(modkit::DecimalToBcd(100), 0);
    EXPECT_EQ(modkit::DecimalToBcd(-1), 0);
}

// Years below the pivot fall in the 2000s, the pivot and above in the 1900s.
TEST(BcdTest, TwoDigitYearsSplitAtThePivot) {
    EXPECT_EQ(modkit::FullYear(95, 96), 2095);
    EXPECT_EQ(modkit::FullYear(96, 96), 1996);
    EXPECT_EQ(modkit::FullYear(9, 96), 2009);
    EXPECT_EQ(modkit::FullYear(96, 97), 2096);
}

}  // namespace
