/*
 * Pins the texts shown for device codes, languages and pressure units. Each test walks a table of
 * inputs and expected results, and streams the input code into a failure so that the row can be
 * found. Rows just outside the known codes fix what a caller gets for a value that has no text of
 * its own.
 */
#include <gtest/gtest.h>

#include "heron/resources/ProgramResources.h"
#include "plover/model/DeviceEnums.h"
#include "plover/model/DeviceType.h"

namespace {

class DeviceTexts : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so the registration is repeated within one process and
    // has to bear that.
    void SetUp() override { heron::RegisterStringTable(); }
};

TEST_F(DeviceTexts, ModelNamesByDeviceCode) {
    const struct {
        int code;
        const char16_t* name;
    } cases[] = {
        {2400, u"Morvane Alder"},    {2410, u"Morvane Birch"},
        {2420, u"Morvane Cedar"},    {2430, u"Morvane Maple"},
        {2440, u"Morvane MapleST"},  {2450, u"Somnivale™ Alder"},
        {2460, u"Somnivale™ Birch"}, {2470, u"Somnivale™ Cedar"},
        {2480, u"Somnivale™ Maple"}, {2490, u"Somnivale™ MapleST"},
        {-1, u"<Unknown>"},          {2405, u"<Unknown>"},
        {0, u"<Unknown>"},           {2500, u"<Unknown>"},
        {34, u"<Unknown>"},
    };
    // Only an exact code has a name: 2405 lies between two known codes and 2500 is one step past
    // the last, and both give the unknown text.
    for (const auto& c : cases) EXPECT_EQ(plover::DeviceTypeName(c.code), CString(c.name)) << c.code;
}

TEST_F(DeviceTexts, LanguageNamesAndNumberedSlots) {
    const struct {
        int language;
        bool found;
        const char16_t* text;  // what the caller's text holds afterwards
    } cases[] = {
        {0, true, u"French"},    {1, true, u"English US"}, {2, true, u"English"},  {3, true, u"German"},
        {9, true, u"Finnish"},   {14, true, u"Hungarian"}, {15, true, u"Turkish"}, {16, true, u"Greek"},
        {17, true, u"Japanese"}, {18, true, u"19"},        {31, true, u"32"},      {32, false, u"before"},
        {-1, false, u"before"},  {40, false, u"before"},
    };
    // The text starts as "before" in each round, so a refused language shows that the caller's
    // string was left alone. From 18 to 31 the rows expect the code plus one as a number: 18 gives
    // "19", 31 gives "32", and 32 is the first code refused above.
    for (const auto& c : cases) {
        CString text(u"before");
        EXPECT_EQ(plover::LanguageText(c.language, text), c.found) << c.language;
        EXPECT_EQ(text, CString(c.text)) << c.language;
    }
}

// Only unit 1 is hPa: an unknown unit once showed cmH2O values labelled "hPA".
TEST_F(DeviceTexts, PressureUnits) {
    const struct {
        int unit;
        float coeff;
        const char16_t* text;
        const char16_t* pressure125;
    } cases[] = {
        {0, 0.1f, u"cmH2O", u"12.5 cmH2O"},
        {1, 0.098f, u"hPa", u"12.3 hPa"},  // 125 × 0.098f is 12.25 in single precision
        {2, 0.1f, u"cmH2O", u"12.5 cmH2O"},
        {-1, 0.1f, u"cmH2O", u"12.5 cmH2O"},
    };
    for (const auto& c : cases) {
        // Compared exactly, so the coefficient has to be the same float as the literal in the row,
        // not merely close to it.
        EXPECT_EQ(plover::PressureUnitCoeff(c.unit), c.coeff) << c.unit;
        EXPECT_EQ(plover::PressureUnitText(c.unit), CString(c.text)) << c.unit;
        EXPECT_EQ(plover::FormatPressure(c.unit, 125.0), CString(c.pressure125)) << c.unit;
    }
}

}  // namespace
