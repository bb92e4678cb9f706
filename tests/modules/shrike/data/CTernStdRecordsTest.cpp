// The fixed-pressure records: defaults, copying across and within the class, the summary lines of
// each group, and the session's pressures.

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/shrike/data/CTernStdSample.h"
#include "modules/shrike/data/CTernStdSession.h"
#include "modules/shrike/data/CTernStdSettings.h"

namespace {

using shrike::CTernStdSample;
using shrike::CTernStdSession;
using shrike::CTernStdSettings;

// Records are filled through their setters, copied by constructor, assignment or AllocCopy, and
// compared by content, which shows which fields take part and what a record of another class does.
// MainLines collects the summary lines of a prescription for a mask of groups. The tests share no
// record; each starts from freshly built ones, whose default values several expectations rely on.
class CTernStdRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

// Another class of the same base, as another module's record would be.
class OtherSettings : public CTernBaseSettings {};
class OtherSession : public CTernBaseSession {};

// Returns only the lines that GetMainSettings appended, without the one put in beforehand. The
// count is the call's own return value: five lines added to the array make six, and the count must
// be 5.
std::vector<CString> MainLines(CTernStdSettings& s, DWORD groups, int* count) {
    CStringArray lines;
    lines.Add(u"kept");  // lines are appended, never replaced
    *count = s.GetMainSettings(lines, groups);
    EXPECT_EQ(lines[0], CString(u"kept"));
    return {lines.begin() + 1, lines.end()};
}

TEST_F(CTernStdRecordsTest, NewAndCopiedRecordsAreAlderPrescriptions) {
    CTernStdSettings s;
    EXPECT_EQ(s.GetDeviceType(), SOMNIVALE_ALDER);
    EXPECT_EQ(s.GetPressure(), 80u);
    EXPECT_EQ(s.GetPatientPressure(), 80u);
    EXPECT_EQ(s.GetPressureAlter(), 0);
    EXPECT_EQ(s.GetComfortPressure(), CTernBaseSettings().GetComfortPressure());

    // The device type is set to another one on purpose. The copy constructor takes the pressure
    // but not the type, which comes out as SOMNIVALE_ALDER again.
    s.SetDeviceType(SOMNIVALE_MAPLE);
    s.SetPressure(123);
    const CTernStdSettings copy(s);
    EXPECT_EQ(copy.GetDeviceType(), SOMNIVALE_ALDER);
    EXPECT_EQ(copy.GetPressure(), 123u);

    // AllocCopy returns a base pointer that the caller owns, hence the unique_ptr. The cast proves
    // that the object behind it is a full prescription and not a sliced base.
    std::unique_ptr<TimeStampedElement> alloc(copy.AllocCopy());
    ASSERT_NE(dynamic_cast<CTernStdSettings*>(alloc.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CTernStdSettings&>(*alloc).GetPressure(), 123u);

    s.InitMembers();
    EXPECT_EQ(s.GetDeviceType(), SOMNIVALE_ALDER);
    EXPECT_EQ(s.GetPressure(), 80u);
}

TEST_F(CTernStdRecordsTest, AnotherClassIsNeitherCopiedNorEqual) {
    CTernStdSettings s;
    s.SetPressure(100);
    OtherSettings other;
    // A ramp time of 3 differs from the default of 15, so a copy of just the shared base fields
    // would be noticed below.
    other.SetRampTime(3);
    EXPECT_NO_THROW(s.Assign(other));
    EXPECT_EQ(s.GetPressure(), 100u);
    EXPECT_EQ(s.GetRampTime(), CTernStdSettings().GetRampTime());
    // A record of another class has to compare as unequal. A failed cast to a reference would
    // throw instead, so the absence of an exception is checked together with the result.
    EXPECT_NO_THROW(EXPECT_FALSE(s.IsContentEqual(other)));

    CTernStdSession session;
    EXPECT_NO_THROW(EXPECT_FALSE(session.IsContentEqual(OtherSession())));
}

// Each value differs from its default (95 and 60 against 80, 1 against 0, 5 against 15), so one
// changed field alone must make the records unequal. Assign must then carry that same field over,
// or they would stay unequal.
TEST_F(CTernStdRecordsTest, EachPressureFieldTellsPrescriptionsApart) {
    const struct {
        const char* name;
        void (*change)(CTernStdSettings&);
    } cases[] = {
        {"pressure", [](CTernStdSettings& s) { s.SetPressure(95); }},
        {"patient pressure", [](CTernStdSettings& s) { s.SetPatientPressure(60); }},
        {"pressure alter", [](CTernStdSettings& s) { s.SetPressureAlter(1); }},
        {"ramp time", [](CTernStdSettings& s) { s.SetRampTime(5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTernStdSettings a;
        CTernStdSettings b;
        EXPECT_TRUE(a.IsContentEqual(b));
        c.change(b);
        EXPECT_FALSE(a.IsContentEqual(b));
        a.Assign(b);
        EXPECT_TRUE(a.IsContentEqual(b));
    }
}

// The groups are bits: 0x80 gives the pressure lines, 0x400 the humidifier level, 0x800 the
// disabling line. So 0x880 asks for the first and the last, and in 0xC00 the 0x800 bit suppresses
// the level. Pressures are in tenths, 95 showing as 9.5, and the patient pressure appears only
// when the alter value is exactly 1.
TEST_F(CTernStdRecordsTest, MainSettingsLinesByGroup) {
    const struct {
        const char* name;
        int alter;
        // The low four bits are the level: 0x23 shows 3, and 0x20 shows off.
        BYTE humidifier;
        DWORD groups;
        std::vector<CString> lines;
    } cases[] = {
        {"no group", 0, 0x23, 0, {}},
        {"pressure and humidifier disabled",
         0,
         0x23,
         0x880,
         {u"Prescribed pressure : 9.5 cmH2O", u"Pressure alter : no", u"Ramp time : 15 min. (45 min.)",
          u"Comfort pressure : 6.0 cmH2O", u"Disabling Humidifier"}},
        {"pressure alter on",
         1,
         0x23,
         0x80,
         {u"Prescribed pressure : 9.5 cmH2O", u"Pressure alter : yes", u"Patient pressure : 7.0 cmH2O",
          u"Ramp time : 15 min. (45 min.)", u"Comfort pressure : 6.0 cmH2O"}},
        {"pressure alter 2 is not on",
         2,
         0x23,
         0x80,
         {u"Prescribed pressure : 9.5 cmH2O", u"Pressure alter : no", u"Ramp time : 15 min. (45 min.)",
          u"Comfort pressure : 6.0 cmH2O"}},
        {"humidifier level", 0, 0x23, 0x400, {u"Humidifier : 3"}},
        {"humidifier off", 0, 0x20, 0x400, {u"Humidifier : off"}},
        {"disabled wins over the level", 0, 0x23, 0xC00, {u"Disabling Humidifier"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ramp and comfort lines rest on the defaults of a new record, since the loop does not
        // set those fields.
        CTernStdSettings s;
        s.SetPressure(95);
        s.SetPatientPressure(70);
        s.SetPressureAlter(c.alter);
        s.SetHumidifierSetting(c.humidifier);
        int count = -1;
        EXPECT_EQ(MainLines(s, c.groups, &count), c.lines);
        EXPECT_EQ(count, static_cast<int>(c.lines.size()));
    }
}

TEST_F(CTernStdRecordsTest, SessionPressuresCopyCompareAndTruncate) {
    CTernStdSession a;
    EXPECT_EQ(a.GetPressure(), 0.0);
    EXPECT_EQ(a.GetMeanPressure(), 0.0);
    a.SetPressure(79.9);
    a.SetMeanPressure(72u);
    // The integer getter cuts the fraction off instead of rounding, so 79.9 gives 79.
    EXPECT_EQ(a.GetPressureUINT(), 79u);
    EXPECT_EQ(a.GetMeanPressureUINT(), 72u);

    CTernStdSession b(a);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.IsContentEqual(b));
    // 72 and 72.5 are equal once truncated, so the comparison has to use the full values.
    b.SetMeanPressure(72.5);
    EXPECT_TRUE(a != b);
    // The assignment makes both equal again, so the number set next is the only difference that
    // can cause the inequality.
    b = a;
    b.SetNumber(4);
    EXPECT_FALSE(a == b);

    std::unique_ptr<TimeStampedElement> alloc(a.AllocCopy());
    ASSERT_NE(dynamic_cast<CTernStdSession*>(alloc.get()), nullptr);
    EXPECT_TRUE(a.IsContentEqual(*alloc));

    a.ResetSession();
    EXPECT_EQ(a.GetPressure(), 0.0);
    EXPECT_EQ(a.GetMeanPressure(), 0.0);
}

// Five different values are used so that two fields swapped in the copy would show.
TEST_F(CTernStdRecordsTest, SampleKeepsItsFiveValuesApart) {
    CTernStdSample s;
    s.SetPressure(1);
    s.SetBlowerSpeed(2);
    s.SetBlowerTemperature(3);
    s.SetBlowerCurrent(4);
    s.SetBlowerVoltage(5);
    const CTernStdSample copy(s);
    EXPECT_EQ(copy.GetPressure(), 1u);
    EXPECT_EQ(copy.GetBlowerSpeed(), 2u);
    EXPECT_EQ(copy.GetBlowerTemperature(), 3u);
    EXPECT_EQ(copy.GetBlowerCurrent(), 4u);
    EXPECT_EQ(copy.GetBlowerVoltage(), 5u);
    s.InitMembers();
    EXPECT_EQ(s, CTernStdSample());
}

}  // namespace
