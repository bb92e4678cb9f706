/*
 * Pins down how CBILSettings records behave: defaults, flag word, generated texts, equality,
 * assignment, resetting and archive layout. The archive tests start from NumberedRecord, which
 * gives the own fields distinct values. Their bytes are cut behind the base part, whose length
 * BasePartSize measures, and compared with the hand-written kOwnPart. The loading test patches the
 * class version at that same offset. A change to the serialised order or version therefore has to
 * reach NumberedRecord and kOwnPart together.
 */
#include <gtest/gtest.h>

#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/data/CBILSettings.h"
#include "plover/morvane/CBaseSettings.h"
#include "tests/plover/ArchiveBytes.h"

namespace bilevel {
namespace {

class CBILSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

TEST_F(CBILSettingsTest, NewRecordHoldsTheDefaults) {
    const CBILSettings s;
    EXPECT_EQ(s.GetDeviceType(), MORVANE_MAPLE);
    EXPECT_EQ(CBILSettings(MORVANE_MAPLEST).GetDeviceType(), MORVANE_MAPLEST);
    EXPECT_TRUE(s.IsBilevelEnabled());
    EXPECT_FALSE(s.IsTitrationEnabled());
    EXPECT_FALSE(s.IsPressureAlter());
    EXPECT_EQ(s.GetEnableDisableFlag(), 0x08);
    // The casts bring values to int, since brace initialisation rejects a conversion from unsigned
    // that may narrow.
    const struct {
        const char* name;
        int value, expected;
    } ints[] = {
        {"ConsPressure", s.GetConsPressure(), 80},
        {"PatientPressure", static_cast<int>(s.GetPatientPressure()), 80},
        {"IPAP", s.GetIPAPSetting(), 150},
        {"EPAP", s.GetEPAPSetting(), 50},
        {"BackUpFrequency", s.GetBackUpFrequency(), 100},
        {"IERatio", s.GetIERatio(), 120},
        {"SensibiliteInspiBil", s.GetSensibiliteInspiBil(), 5},
        {"SensibiliteExpiBil", s.GetSensibiliteExpiBil(), 5},
        {"RiseTime", s.GetRiseTime(), 3},
        {"MinPressure", s.GetMinPressure(), 30},
        {"MaxPressure", s.GetMaxPressure(), 250},
        {"MaxCPAPPressure", s.GetMaxCPAPPressure(), 200},
        {"TimeCounterHour", s.GetTimeCounterHour(), 0},
        {"TimeCounterMinute", s.GetTimeCounterMinute(), 0},
        {"LanguageDefined", static_cast<int>(s.GetLanguageDefined()), 0},
        {"LanguageSelected", static_cast<int>(s.GetLanguageSelected()), 0},
        {"NormalLimit", s.GetNormalLimit(), 76},
        {"FlowLimit", s.GetFlowLimit(), 60},
        {"ExpertLimit", s.GetExpertLimit(), 90},
        {"SurfaceLimit", s.GetSurfaceLimit(), 40},
        {"TempsMiniRonflHaut", s.GetTempsMiniRonflHaut(), 7},
        {"PourcentDimAmpHypop", s.GetPourcentDimAmpHypop(), 40},
        {"TpsMiniHypop", s.GetTpsMiniHypop(), 100},
        {"TpsPause", s.GetTpsPause(), 10},
        {"PourcentDimAmpPause", s.GetPourcentDimAmpPause(), 80},
        {"SeuilDetPauseCentrale", s.GetSeuilDetPauseCentrale(), 20},
        {"archive version", s.GetArchiveVersion(), 0},
    };
    for (const auto& c : ints) EXPECT_EQ(c.value, c.expected) << c.name;
    EXPECT_EQ(s.GetConfigDateTime(), CMyOleDateTime());
    // A default date counts as valid, so its status cannot tell whether a configuration date was
    // ever set.
    EXPECT_EQ(s.GetConfigDateTime().GetStatus(), COleDateTime::valid);
    EXPECT_TRUE(s.GetClientNumber().IsEmpty());
    EXPECT_TRUE(s.GetLCD().IsEmpty());
    CString text;
    // The code is 100 plus ten times the second term of the ratio: (120 - 100) / 10 = 2.0, and the
    // share is 1 / (1 + 2.0) = 33%.
    s.GetIERatioString(s.GetIERatio(), text);
    EXPECT_EQ(text, CString(u"1/2.0 (33%)"));
}

TEST_F(CBILSettingsTest, FlagWritersTouchOnlyTheirBit) {
    using Setter = void (CBILSettings::*)(bool);
    // Clearing starts from 0xFF and setting from 0x00, so a writer that disturbed a neighbouring
    // bit would show: 0xFF without 0x08 is 0xF7. The last row proves that setting a bit twice does
    // not toggle it.
    const struct {
        const char* name;
        Setter set;
        int start;
        bool on;
        int expected;
    } cases[] = {
        {"bilevel off", &CBILSettings::SetBilevelMode, 0xFF, false, 0xF7},
        {"bilevel on", &CBILSettings::SetBilevelMode, 0x00, true, 0x08},
        {"titration on", &CBILSettings::SetTitrationFlag, 0x00, true, 0x80},
        {"titration off", &CBILSettings::SetTitrationFlag, 0xFF, false, 0x7F},
        {"alter on", &CBILSettings::SetPressureAlter, 0x76, true, 0x77},
        {"alter off", &CBILSettings::SetPressureAlter, 0xFF, false, 0xFE},
        {"alter on twice", &CBILSettings::SetPressureAlter, 0x01, true, 0x01},
    };
    for (const auto& c : cases) {
        CBILSettings s;
        s.SetEnableDisableFlag(c.start);
        (s.*c.set)(c.on);
        EXPECT_EQ(s.GetEnableDisableFlag(), c.expected) << c.name;
    }
}

TEST_F(CBILSettingsTest, TextsOfModeRatioAndSummary) {
    // The share is cut, not rounded: 105 means 0.5, and 1 / 1.5 = 66.67% reads 66%. Code 107 lies
    // between two accepted codes and still gets the placeholder, so a range check alone would not
    // do.
    const struct {
        int code;
        const char16_t* text;
    } ratios[] = {{105, u"1/0.5 (66%)"},
                  {140, u"1/4.0 (20%)"},
                  {100, u"-/-.- (--%)"},
                  {141, u"-/-.- (--%)"},
                  {107, u"-/-.- (--%)"}};
    for (const auto& r : ratios) {
        CString text = u"old";
        CBILSettings::GetIERatioString(r.code, text);
        EXPECT_EQ(text, CString(r.text)) << r.code;
    }

    CBILSettings s;
    CString text;
    s.GetPilotModeString(text);
    EXPECT_EQ(text, CString(u"Bilevel"));
    EXPECT_EQ(s.GetMainSettings(text), 0);
    // Bilevel mode reports the two limits, 30 as 3.0 and 250 as 25.0; CPAP mode below reports one
    // pressure, 80 as 8.0.
    EXPECT_EQ(text, CString(u"(A) Pmin = 3.0 cmH2O Pmax = 25.0 cmH2O"));
    s.SetBilevelMode(false);
    s.GetPilotModeString(text);
    EXPECT_EQ(text, CString(u"CPAP"));
    EXPECT_EQ(s.GetMainSettings(text), 0);
    EXPECT_EQ(text, CString(u"(C) P = 8.0 cmH2O"));
    // The unit converts the number and not just the label: 8.0 x 0.980665 = 7.845, shown as 7.8.
    s.SetPressureUnit(PRESSURE_UNIT_HPA);
    s.GetMainSettings(text);
    EXPECT_EQ(text, u"(C) P = 7.8 " + s.GetStringPressureUnit());
}

TEST_F(CBILSettingsTest, EqualityLeavesOutDateAndDisplayText) {
    const CBILSettings base;
    // Each row changes one thing in a default record. The dates and the display text make no
    // difference, whereas a changed base field does, so the comparison reaches into the base part.
    // The lambdas capture nothing and so convert to plain function pointers.
    const struct {
        const char* what;
        void (*change)(CBILSettings&);
        bool equal;
    } cases[] = {
        {"configuration date", [](CBILSettings& s) { s.SetConfigDateTime(CMyOleDateTime(2024, 1, 2, 3, 4, 0)); }, true},
        {"display text", [](CBILSettings& s) { s.SetLCD(u"HELLO"); }, true},
        {"base settings date", [](CBILSettings& s) { s.SetDate(CMyOleDateTime(2020, 1, 1, 0, 0, 0)); }, true},
        {"inventory number", [](CBILSettings& s) { s.SetClientNumber(u"a1"); }, false},
        {"patient pressure", [](CBILSettings& s) { s.SetPatientPressure(81); }, false},
        {"flag word", [](CBILSettings& s) { s.SetTitrationFlag(true); }, false},
        {"snore duration", [](CBILSettings& s) { s.SetTempsMiniRonflHaut(8); }, false},
        {"CPAP limit", [](CBILSettings& s) { s.SetMaxCPAPPressure(190); }, false},
        {"central threshold", [](CBILSettings& s) { s.SetSeuilDetPauseCentrale(21); }, false},
        {"hour meter minutes", [](CBILSettings& s) { s.SetTimeCounterMinute(1); }, false},
        {"selected language", [](CBILSettings& s) { s.SetLanguageSelected(2); }, false},
        {"base record", [](CBILSettings& s) { s.SetComfortPressure(40); }, false},
    };
    for (const auto& c : cases) {
        CBILSettings changed;
        c.change(changed);
        EXPECT_EQ(base == changed, c.equal) << c.what;
        EXPECT_EQ(base != changed, !c.equal) << c.what;
    }

    CBILSettings upper;
    CBILSettings lower;
    upper.SetClientNumber(u"INV-7A");
    lower.SetClientNumber(u"inv-7a");
    EXPECT_TRUE(upper != lower);
}

TEST_F(CBILSettingsTest, AssignmentCopiesAllButTheArchiveVersion) {
    CBILSettings a(MORVANE_MAPLEST);
    a.SetLCD(u"LINE");
    a.SetConfigDateTime(CMyOleDateTime(2024, 5, 6, 7, 8, 0));
    a.SetSurfaceLimit(41);
    a.SetComfortPressure(45);
    // Storing and loading gives a record with archive version 1; a new one has 0, so the
    // assignment below can show whether the version travels.
    const plover_test::Bytes stored = plover_test::Stored([&](CArchive& ar) { a.Serialize(ar); });
    CBILSettings loaded;
    plover_test::Loaded(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetArchiveVersion(), 1);

    CBILSettings fresh;
    fresh = loaded;
    EXPECT_EQ(fresh.GetArchiveVersion(), 0);
    EXPECT_EQ(fresh.GetDeviceType(), MORVANE_MAPLEST);
    // Display text and date need checks of their own, because equality ignores them and would not
    // notice if assignment dropped them.
    EXPECT_EQ(fresh.GetLCD(), CString(u"LINE"));
    EXPECT_EQ(fresh.GetConfigDateTime(), a.GetConfigDateTime());
    EXPECT_EQ(fresh.GetSurfaceLimit(), 41);
    EXPECT_EQ(fresh.GetComfortPressure(), 45u);
    EXPECT_TRUE(fresh == loaded);  // the version is not compared either
    const CBILSettings copy(a);
    EXPECT_TRUE(copy == a);
    EXPECT_EQ(copy.GetLCD(), CString(u"LINE"));

    // Another settings type is accepted without an exception and leaves the 44 in place, while a
    // CBILSettings passed to the same method is copied.
    class Other : public CBaseSettings {};
    CBILSettings c;
    c.SetMinPressure(44);
    EXPECT_NO_THROW(c.Assign(Other()));
    EXPECT_EQ(c.GetMinPressure(), 44);
    c.Assign(a);
    EXPECT_EQ(c.GetSurfaceLimit(), 41);
}

TEST_F(CBILSettingsTest, ChangeAndClearGoBackToTheDefaults) {
    CBILSettings s;
    s.SetHighPressureSetting(180);
    s.SetRampTime(5);
    s.SetBilevelMode(false);
    s.SetClientNumber(u"X");
    // The reset covers base fields such as the ramp time as well as the own ones; the type given
    // here is what remains.
    EXPECT_EQ(s.ChangeDeviceType(MORVANE_MAPLEST), 0);
    EXPECT_EQ(s.GetDeviceType(), MORVANE_MAPLEST);
    EXPECT_EQ(s.GetIPAPSetting(), 150);
    EXPECT_EQ(s.GetRampTime(), CBaseSettings().GetRampTime());
    EXPECT_TRUE(s.IsBilevelEnabled());
    EXPECT_TRUE(s.GetClientNumber().IsEmpty());
    s.SetLowPressureSetting(60);
    // Clear keeps MORVANE_MAPLEST, although a default-constructed record has MORVANE_MAPLE.
    s.Clear();
    EXPECT_EQ(s.GetEPAPSetting(), 50);
    EXPECT_EQ(s.GetDeviceType(), MORVANE_MAPLEST);
}

// Every own field with a value of its own, in the order the archive holds them.
CBILSettings NumberedRecord() {
    CBILSettings s;
    // Counts from 0x11 to 0x29 over 25 setters, so swapped fields show as swapped numbers. The
    // calls must follow the archive's order; one inserted in the middle shifts the values after
    // it.
    int v = 0x11;
    s.SetConsPressure(v++);
    s.SetPatientPressure(static_cast<unsigned>(v++));
    s.SetHighPressureSetting(v++);
    s.SetLowPressureSetting(v++);
    s.SetBackUpFrequency(v++);
    s.SetIERatio(v++);
    s.SetSensibiliteInspiBil(v++);
    s.SetSensibiliteExpiBil(v++);
    s.SetRiseTime(v++);
    s.SetEnableDisableFlag(v++);
    s.SetNormalLimit(v++);
    s.SetFlowLimit(v++);
    s.SetExpertLimit(v++);
    s.SetSurfaceLimit(v++);
    s.SetTempsMiniRonflHaut(v++);
    s.SetTpsPause(v++);
    s.SetPourcentDimAmpPause(v++);
    s.SetPourcentDimAmpHypop(v++);
    s.SetTpsMiniHypop(v++);
    s.SetMinPressure(v++);
    s.SetMaxPressure(v++);
    s.SetMaxCPAPPressure(v++);
    s.SetSeuilDetPauseCentrale(v++);
    s.SetLanguageDefined(static_cast<unsigned>(v++));
    s.SetLanguageSelected(static_cast<unsigned>(v++));
    // Two different non-zero bytes reveal the byte order: 0x0102 is stored as 02 01 00 00.
    s.SetTimeCounterHour(0x0102);
    s.SetTimeCounterMinute(0x2D);
    s.SetConfigDateTime(CMyOleDateTime(1900, 1, 1, 0, 0, 0));  // day 2 of the date type
    s.SetClientNumber(u"Ab");
    s.SetLCD(u"");
    return s;
}

// The own part as the files hold it, written by hand: the class version, the 25 fields in the
// archive's order (not the declaration's), the hour meter, the date (status, then the day count
// as a double), then the two texts (mark, length, UTF-16LE).
const char* const kOwnPart =
    "01000000"
    "11000000 12000000 13000000 14000000 15000000 16000000 17000000 18000000 19000000 1A000000"
    "1B000000 1C000000 1D000000 1E000000 1F000000 20000000 21000000 22000000 23000000 24000000"
    "25000000 26000000 27000000 28000000 29000000"
    "02010000 2D000000"
    "00000000 0000000000000040"
    "FFFEFF02 41006200"
    "FFFEFF00";

// The qualified call bypasses the override, so the base part alone is written. Its length is the
// offset of the own part as long as Serialize stores the base first.
std::size_t BasePartSize(CBILSettings& s) {
    return plover_test::Stored([&](CArchive& ar) { s.CBaseSettings::Serialize(ar); }).size();
}

TEST_F(CBILSettingsTest, ArchiveHoldsTheOwnFieldsInTheirOrder) {
    CBILSettings s = NumberedRecord();
    const plover_test::Bytes bytes = plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    const std::size_t base = BasePartSize(s);
    // Stops the test here, since with fewer bytes the iterator below would run past the end.
    ASSERT_GT(bytes.size(), base);
    EXPECT_EQ(plover_test::Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(base), bytes.end()),
              plover_test::Hex(kOwnPart));
}

TEST_F(CBILSettingsTest, LoadGivesEveryFieldBackAndRebuildsTheHourMeter) {
    CBILSettings s = NumberedRecord();
    s.SetLCD(u"16 CHARS OF TEXT");
    s.SetHourMeter(CMyOleDateTimeSpan(5.0));  // stored by the base part, replaced on load
    plover_test::Bytes bytes = plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    CBILSettings loaded;
    EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    // Rebuilt from 0x0102 = 258 hours and 0x2D = 45 minutes, which is 10 days, 18 hours and 45
    // minutes; the stored five days are dropped.
    EXPECT_EQ(loaded.GetHourMeter(), CMyOleDateTimeSpan(0, 0x0102, 0x2D, 0));
    EXPECT_EQ(loaded.GetArchiveVersion(), 1);
    EXPECT_EQ(loaded.GetLCD(), s.GetLCD());
    EXPECT_EQ(loaded.GetConfigDateTime(), s.GetConfigDateTime());
    // The source still has its five days, which would make the stored base parts differ below.
    s.SetHourMeter(loaded.GetHourMeter());
    EXPECT_TRUE(loaded == s);
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { loaded.Serialize(ar); }),
              plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); }));

    // A newer layout is refused rather than read out of place.
    const std::size_t own = BasePartSize(s);
    // Makes sure the offset hits the low byte of the version before it is overwritten; otherwise
    // the load could fail for some other reason.
    ASSERT_EQ(bytes[own], 1);
    bytes[own] = 2;
    CBILSettings refused;
    EXPECT_EQ(plover_test::LoadFailure(bytes, [&](CArchive& ar) { refused.Serialize(ar); }),
              CArchiveException::badSchema);
}

}  // namespace
}  // namespace bilevel
