// The motor dialog's rules, by tables: the field check, the number texts, the set-point bar's
// steps and snapping, the speed-mode conversions and the trace heights.

#include <gtest/gtest.h>

#include "modules/kit/service/MotorDialogRules.h"

namespace {

using namespace modkit::motor;

// The number is read from the start of the text: "12abc" gives 12 and "8.0" gives 8, both
// accepted. An empty text is refused although 0 lies in its range, while "abc" reads as 0 and so
// passes with a minimum of 0 and fails with a minimum of 1.
TEST(MotorDialogRules, FieldCheckTakesTheLeadingIntegerInItsRangeAndStep) {
    const struct {
        const char16_t* text;
        int min, max, step;
        bool accepted;
    } cases[] = {
        {u"15", 5, 90, 5, true},   {u"17", 5, 90, 5, false},     // IsrMotorFrequency steps of 5
        {u"9", 10, 99, 1, false},  {u"10", 10, 99, 1, true},     // MotorMaxFreq
        {u"", 0, 99, 1, false},    {u" 510", 0, 1000, 1, true},  // a read word keeps its blank
        {u"-3", 0, 99, 1, false},  {u"+7", 0, 99, 1, true},           {u"12abc", 0, 99, 1, true},
        {u"abc", 0, 99, 1, true},  // no digits reads as 0
        {u"abc", 1, 99, 1, false}, {u"99999999999", 0, 99, 1, false}, {u"8.0", 0, 255, 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAccepted(c.text, c.min, c.max, c.step), c.accepted) << CString(c.text).ToUtf8();
}

// The decimals are rounded, not cut: 12.345 with two becomes "12.35". With no decimals the point
// goes too, so 5.0 becomes "5".
TEST(MotorDialogRules, FloatTextsKeepSignLeadingZeroAndDecimals) {
    const struct {
        float value;
        int decimals;
        const char16_t* text;
    } cases[] = {
        {-0.05f, 2, u"-0.05"}, {0.5f, 2, u"0.50"},     {3.0f, 2, u"3.00"},    {0.0f, 2, u"0.00"}, {1.0f, 2, u"1.00"},
        {-0.5f, 2, u"-0.50"},  {12.345f, 2, u"12.35"}, {0.004f, 3, u"0.004"}, {5.0f, 0, u"5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToString(c.value, c.decimals), CString(c.text)) << c.value;
    EXPECT_EQ(IntToString(-42), CString(u"-42"));
}

// Both functions return the new position and may change the step through their reference argument.
// Whether the value is on a multiple is judged by m, not by the step: 127 with step 20 and
// multiple 10 goes to 120 or 130, not 20 away, and the step stays 20.
TEST(MotorDialogRules, SetPointBarStepsDoubleOnMultiplesAndSnapAtTwo) {
    const struct {
        int v, s, m;
        int left, leftStep, right, rightStep;
    } lines[] = {
        {100, 5, 5, 95, 10, 105, 10},  // on a multiple: a step, doubled
        {102, 5, 5, 100, 5, 105, 5},   // off: to the multiple, the step kept
        {120, 10, 10, 110, 20, 130, 20},
        {127, 20, 10, 120, 20, 130, 20},
    };
    for (const auto& l : lines) {
        int s = l.s;
        EXPECT_EQ(LineLeft(l.v, s, l.m), l.left) << l.v;
        EXPECT_EQ(s, l.leftStep) << l.v;
        // LineLeft may have doubled the step, so it is set back before the other direction is
        // tried.
        s = l.s;
        EXPECT_EQ(LineRight(l.v, s, l.m), l.right) << l.v;
        EXPECT_EQ(s, l.rightStep) << l.v;
    }
    // A remainder of two goes down and one of three goes up, even when the lower multiple is
    // nearer: 12 gives 10 but 13 gives 20.
    const struct {
        int p, m, snapped;
    } thumbs[] = {{13, 10, 20}, {12, 10, 10}, {7, 5, 5}, {8, 5, 10}, {120, 10, 120}, {0, 5, 0}};
    for (const auto& t : thumbs) EXPECT_EQ(SnapThumb(t.p, t.m), t.snapped) << t.p << " " << t.m;
}

// The expected numbers follow from a factor of ten: 60 * 20 / 10 = 120 and 60 * 95 / 10 = 570 for
// the range, 60 * 10 * 80 / 200 = 240 for the speed. The last call is the inverse, and takes the
// frequency last instead of first. A zero frequency or limit returns false.
TEST(MotorDialogRules, SpeedModeConvertsOnlyWithAFrequencyAndALimit) {
    int low = -1, high = -1;
    ASSERT_TRUE(SpeedRange(60, 20, 95, low, high));
    EXPECT_EQ(low, 120);
    EXPECT_EQ(high, 570);
    EXPECT_FALSE(SpeedRange(0, 20, 95, low, high));
    int speed = 0;
    ASSERT_TRUE(SpeedOfPressure(60, 80, 200, speed));
    EXPECT_EQ(speed, 240);
    EXPECT_FALSE(SpeedOfPressure(60, 80, 0, speed));
    EXPECT_FALSE(SpeedOfPressure(0, 80, 200, speed));
    int pressure = 0;
    ASSERT_TRUE(PressureOfSpeed(240, 200, 60, pressure));
    EXPECT_EQ(pressure, 80);
    EXPECT_FALSE(PressureOfSpeed(240, 200, 0, pressure));
}

// Heights stay at least two from either end: in a frame of 100 a zero reading gives 2 and an
// excessive one 98.
TEST(MotorDialogRules, TraceHeightsScaleAndStayInsideTheFrame) {
    const struct {
        int frame;
        float current;
        int height;
    } currents[] = {{100, 512, 50}, {100, 0, 2}, {100, 4000, 98}, {180, 564, 99}};
    for (const auto& c : currents) EXPECT_EQ(CurrentTraceHeight(c.frame, c.current), c.height) << c.current;
    const struct {
        int frame;
        float pressure;
        int height;
    } pressures[] = {{512, 8.0f, 184}, {100, 0.0f, 2}, {100, 30.0f, 98}, {223, 11.0f, 110}};
    for (const auto& p : pressures) EXPECT_EQ(PressureTraceHeight(p.frame, p.pressure), p.height) << p.pressure;
}

TEST(MotorDialogRules, BlockIsBuiltFromTheTextsAtTheirPositionsCutToWidth) {
    const Field fields[] = {{1, 0, u"%1d", 0, 99, 1, nullptr},
                            {2, 7, u"%1d", 0, 99, 1, nullptr},
                            {3, 22, u"%4d", 0, 1000, 1, nullptr},
                            {4, 26, u"%2d", 0, 200, 1, nullptr}};
    // Texts pair with fields by index. The second one, "7", is ignored because position 7 takes
    // the mode argument.
    const CString texts[] = {u"60", u"7", u" 527", u"300"};
    const modkit::PARAM_MOTEUR b = BuildBlock(fields, texts, 1);
    EXPECT_EQ(b.bytes[0], 60);
    EXPECT_EQ(b.bytes[7], 1) << "the mode alone";
    EXPECT_EQ(b.words[1], 527);
    // The field's limit of 200 plays no part in building: 300 keeps its low byte, 44.
    EXPECT_EQ(b.lastBytes[0], 300 & 0xFF);
    for (const Field& f : fields)
        EXPECT_EQ(ValueAt(b, f.position),
                  f.position == 7 ? 1 : LeadingInteger(texts[&f - fields]) & (f.position == 22 ? 0xFFFF : 0xFF));
}

}  // namespace
