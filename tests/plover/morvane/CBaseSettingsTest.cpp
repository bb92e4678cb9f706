/*
 * Pins down the archive format and the behaviour of CBaseSettings against a byte fixture written
 * out by hand. Sample() builds the record in memory, and kVersion, kDeviceType and kFields spell
 * the same record as hex, so storing one must yield the other and loading must lead back. The
 * header strings are kept apart from the fields so that single tests can drop or replace them.
 * Sample() and kFields therefore have to change together. Later tests cover refused and truncated
 * input, equality, assignment, reset and the derived texts and numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "heron/resources/ProgramResources.h"
#include "plover/morvane/CBaseSettings.h"
#include "tests/plover/ArchiveBytes.h"

namespace {

using plover_test::Bytes;
using plover_test::Hex;

// The value a next-reminder date has until it is set. Sample() sets just the mask reminder, so the
// filter, service and memory-card reminders are stored with this date.
const CMyOleDateTime k1996(1996, 1, 1, 0, 0, 0);

// The record the fixture holds.
CBaseSettings Sample() {
    // Setters not called here matter too: the empty software version, the inactive ramp, three of
    // the reminder dates and the pressure limits 30 and 200 stay as constructed, and kFields
    // spells out those defaults. Changing a default in the class thus breaks the fixture tests.
    CBaseSettings s;
    s.SetDeviceType(MORVANE_BIRCH);
    s.SetPatientReference(u"P1");
    s.SetSerialNumber(u"S");
    s.SetHourMeter(CMyOleDateTimeSpan(1.5));
    s.SetDate(CMyOleDateTime(2013, 3, 5, 0, 0, 0));
    s.SetPressureUnit(PRESSURE_UNIT_HPA);
    s.SetLanguage(CPAP_LANG_GERMAN);
    // Set without the flag bits 0x20 and 0x10. They are merged in from the two flags below when
    // the record is stored, which gives 0x03 + 0x20 + 0x10 = 0x33.
    s.SetHumidifierSetting(0x03);
    s.SetPermanentHH(1);
    s.SetValidatedHH(1);
    s.SetHumidificerError(HH_NO_COMMUNICATION);
    s.SetLCDContrast(7);
    s.SetComfortPressure(40);
    s.SetRampTime(10);
    s.SetMaxRampTime(30);
    s.SetOnline(1);
    s.SetComplianceActivated(1);
    s.SetSessionCount(12);
    s.SetTimeShift(23);
    s.SetReminderMaskFlag(true);
    s.SetReminderServiceFlag(true);
    s.SetReminderFilter(90);
    s.SetReminderMask(180);
    s.SetReminderService(365);
    s.SetReminderMemoryCard(30);
    s.SetNextReminderMask(CMyOleDateTime(2014, 6, 1, 0, 0, 0));
    s.SetButtonFeedbackPressed(1);
    s.SetButtonRampPressed(1);
    s.SetHumidificerPCBDetected(1);
    return s;
}

// Numbers are little-endian, so the first byte is the lowest: 6A 09 in the device type below is
// 0x096A = 2410.
const std::string kVersion = "01000000";     // class version 1
const std::string kDeviceType = "6A090000";  // device type 2410
// A text is the marker FF FE FF, a character count and UTF-16 units, so "P1" is count 02, then
// 5000 3100. A time value is a 4-byte status followed by an 8-byte double counting days; for
// dates, day 0 is 30 December 1899, which makes 5 March 2013 day 41338. The order of the fields is
// the format itself, since nothing in the bytes names them.
const std::string kFields =
    "FFFEFF02 5000 3100"                   // patient reference "P1"
    "FFFEFF01 5300"                        // serial number "S"
    "FFFEFF00"                             // software version ""
    "00000000 000000000000F83F"            // hour meter: valid, 1.5 days
    "00000000 00000000402FE440"            // date: valid, 5 March 2013
    "01000000"                             // pressure unit hPa
    "03000000"                             // language German
    "33"                                   // humidifier setting 0x03 + permanent 0x20 + validated 0x10
    "68000000"                             // humidifier error 104
    "07"                                   // LCD contrast
    "28000000 0A000000 1E000000"           // comfort pressure 40, ramp time 10, maximum ramp time 30
    "01000000 00000000 01000000"           // online, ramp activated, compliance activated
    "0C000000"                             // session count 12
    "17"                                   // time shift 23
    "00000000"                             // reminder set mask
    "01 00 01 00"                          // reminders on: mask, filter, service, memory card
    "5A000000 B4000000 6D010000 1E000000"  // reminders: filter 90, mask 180, service 365, card 30
    "00000000 00000000201FE140"            // next filter reminder: 1 January 1996
    "00000000 00000000E067E440"            // next mask reminder: 1 June 2014
    "00000000 00000000201FE140"            // next service reminder
    "00000000 00000000201FE140"            // next memory-card reminder
    "01000000 00000000 01000000 00000000"  // buttons: feedback, settings, ramp, on/off
    "01000000"                             // humidifier board detected
    "1E C8";                               // pressure limits 30 and 200
const Bytes kFixture = Hex(kVersion + kDeviceType + kFields);

// Offset of the humidifier byte in a record whose three texts are empty.
constexpr std::size_t kHumidifierByteAt = 4 + 4 + 3 * 4 + 12 + 12 + 4 + 4;

class BaseSettings : public ::testing::Test {
protected:
    // Runs before each test, so a test run on its own also finds the string table registered.
    void SetUp() override { heron::RegisterStringTable(); }
};

TEST_F(BaseSettings, StoresTheLayoutByteForByte) {
    // Kept as a named record because Serialize changes it while storing, and that side effect is
    // checked after the bytes.
    CBaseSettings s = Sample();
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); }), kFixture);
    EXPECT_EQ(s.GetHumidifierSetting(), 0x33) << "storing sets the bits in the record too";
}

TEST_F(BaseSettings, LoadsTheLayout) {
    CBaseSettings s;
    EXPECT_EQ(plover_test::Loaded(kFixture, [&](CArchive& ar) { s.Serialize(ar); }), 0u);
    CBaseSettings expected = Sample();
    // Sample() has not been through a store and still holds 0x03, while a loaded record keeps the
    // byte as it was read, flag bits included.
    expected.SetHumidifierSetting(0x33);
    EXPECT_TRUE(s == expected);
    // Needs its own check, because operator== leaves the date out and would pass with a wrong one.
    EXPECT_EQ(s.GetDate(), CMyOleDateTime(2013, 3, 5, 0, 0, 0));
    EXPECT_EQ(s.GetDeviceType(), MORVANE_BIRCH);
    EXPECT_EQ(s.GetLimMiniPressure(), 30);
    EXPECT_EQ(s.GetLimMaxiPressure(), 200);
}

// The stored bits follow the flags both ways: a flag stored as 1 once could never return to 0.
TEST_F(BaseSettings, HumidifierFlagsTravelInTheSettingByte) {
    // The flags decide bits 0x20 and 0x10, whatever the setting held before, and the other six
    // bits pass through. For 0x13 with permanent 1 and validated 0, clearing both bits leaves 0x03
    // and adding 0x20 gives 0x23. For 0xC5 with both flags set, the result is 0xC5 + 0x30 = 0xF5.
    const struct {
        BYTE setting;
        int permanent, validated;
        BYTE stored;
    } cases[] = {
        {0x03, 1, 0, 0x23}, {0x33, 0, 0, 0x03}, {0x13, 1, 0, 0x23},
        {0x00, 0, 1, 0x10}, {0xC5, 1, 1, 0xF5}, {0x20, 0, 1, 0x10},
    };
    for (const auto& c : cases) {
        // A fresh record with its texts left empty, as kHumidifierByteAt requires.
        CBaseSettings s;
        s.SetHumidifierSetting(c.setting);
        s.SetPermanentHH(c.permanent);
        s.SetValidatedHH(c.validated);
        const Bytes bytes = plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
        // Stops the test before the index below could run past a record that came out too short.
        ASSERT_GT(bytes.size(), kHumidifierByteAt);
        EXPECT_EQ(bytes[kHumidifierByteAt], c.stored) << int(c.setting);
        CBaseSettings loaded;
        // Starts both flags at the opposite of the expected value, so the checks pass only if
        // loading really writes them, including back to 0.
        loaded.SetPermanentHH(1 - c.permanent);
        loaded.SetValidatedHH(1 - c.validated);
        plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(loaded.GetHumidifierSetting(), c.stored) << int(c.setting);
        EXPECT_EQ(loaded.IsPermanentHH(), c.permanent) << int(c.setting);
        EXPECT_EQ(loaded.IsValidatedHH(), c.validated) << int(c.setting);
    }
}

TEST_F(BaseSettings, PresetVersionAndDeviceTypeAreNotReadAgain) {
    CBaseSettings s;
    // With version and device type given beforehand, Serialize starts at the patient reference.
    // The archive must then hold kFields alone; with the header present, its eight bytes would be
    // taken for the first text.
    s.__DontSerializeClassVersionAndDeviceType(1, SOMNIVALE_ALDER);
    EXPECT_EQ(plover_test::Loaded(Hex(kFields), [&](CArchive& ar) { s.Serialize(ar); }), 0u);
    EXPECT_EQ(s.GetDeviceType(), SOMNIVALE_ALDER);
    EXPECT_EQ(s.GetPatientReference(), CString(u"P1"));

    // A preset version is checked like one read from the archive: 2 is refused, and the record
    // still compares equal to a new one afterwards.
    CBaseSettings unknown;
    unknown.__DontSerializeClassVersionAndDeviceType(2, SOMNIVALE_ALDER);
    EXPECT_EQ(plover_test::LoadFailure(Hex(kFields), [&](CArchive& ar) { unknown.Serialize(ar); }),
              CArchiveException::badSchema);
    EXPECT_TRUE(unknown == CBaseSettings());
}

TEST_F(BaseSettings, CopiesDoNotTakeThePreset) {
    CBaseSettings preset;
    preset.__DontSerializeClassVersionAndDeviceType(1, SOMNIVALE_ALDER);
    // The copy is given the full fixture with its header. Had it inherited the preset, it would
    // skip reading the header and keep SOMNIVALE_ALDER instead of taking MORVANE_BIRCH from the
    // bytes.
    CBaseSettings copy(preset);
    EXPECT_EQ(plover_test::Loaded(kFixture, [&](CArchive& ar) { copy.Serialize(ar); }), 0u);
    EXPECT_EQ(copy.GetDeviceType(), MORVANE_BIRCH);
}

// A derived record would read its own fields from wherever the base stopped.
TEST_F(BaseSettings, AnotherVersionIsRefused) {
    // The neighbours of the supported version 1, which are 2 and 0, and a value with all bits set.
    for (const char* version : {"02000000", "00000000", "FFFFFFFF"}) {
        CBaseSettings s = Sample();
        EXPECT_EQ(
            plover_test::LoadFailure(Hex(version + kDeviceType + kFields), [&](CArchive& ar) { s.Serialize(ar); }),
            CArchiveException::badSchema)
            << version;
        EXPECT_EQ(s.GetPatientReference(), CString(u"P1")) << "the record keeps what it held";
    }
}

TEST_F(BaseSettings, DamagedArchivesFailAsArchives) {
    // Tries each proper prefix, from the empty archive to one byte short, so the cut falls inside
    // and between fields of each kind. The failure must be endOfFile wherever it happens.
    for (std::size_t size = 0; size < kFixture.size(); ++size) {
        CBaseSettings s;
        EXPECT_EQ(plover_test::LoadFailure(Bytes(kFixture.begin(), kFixture.begin() + static_cast<long>(size)),
                                           [&](CArchive& ar) { s.Serialize(ar); }),
                  CArchiveException::endOfFile)
            << "cut after " << size << " bytes";
    }
    // The count widens in steps: FF in the byte means a 16-bit count follows, and FFFF there means
    // a 32-bit one. Only one character is really present, so the load has to end as endOfFile and
    // not as a failed allocation of about 4 GB.
    const Bytes hugeText = Hex(kVersion + kDeviceType + "FF FEFF FF FFFF FFFFFF7F 4100");  // 2^31 - 1 characters
    CBaseSettings s;
    EXPECT_EQ(plover_test::LoadFailure(hugeText, [&](CArchive& ar) { s.Serialize(ar); }), CArchiveException::endOfFile);
}

TEST_F(BaseSettings, EqualityLeavesOutTheDateAndTheVersionRead) {
    // Each case makes one change to a new Sample(), so a failure points at one field. Spans are in
    // days, hence the division by 86400 to get seconds: 0.3 s still counts as the same reminder
    // date, 1 s does not.
    const struct {
        const char* what;
        std::function<void(CBaseSettings&)> change;
        bool equal;
    } cases[] = {
        {"the date", [](CBaseSettings& s) { s.SetDate(CMyOleDateTime(2020, 1, 1, 0, 0, 0)); }, true},
        {"a reminder date within the same second",
         [](CBaseSettings& s) { s.SetNextReminderFilter(k1996 + CMyOleDateTimeSpan(0.3 / 86400)); }, true},
        {"a reminder date a second later",
         [](CBaseSettings& s) { s.SetNextReminderFilter(k1996 + CMyOleDateTimeSpan(1.0 / 86400)); }, false},
        {"the patient reference", [](CBaseSettings& s) { s.SetPatientReference(u"Q"); }, false},
        {"the hour meter", [](CBaseSettings& s) { s.SetHourMeter(CMyOleDateTimeSpan(2.0)); }, false},
        {"the software version", [](CBaseSettings& s) { s.SetSoftVersion(u"VER:1"); }, false},
        {"a reminder flag", [](CBaseSettings& s) { s.SetReminderFilterFlag(true); }, false},
        {"a button", [](CBaseSettings& s) { s.SetButtonOnOffPressed(1); }, false},
        {"the validated humidifier", [](CBaseSettings& s) { s.SetValidatedHH(0); }, false},
    };
    for (const auto& c : cases) {
        CBaseSettings changed = Sample();
        c.change(changed);
        EXPECT_EQ(changed == Sample(), c.equal) << c.what;
        // Checks operator!= separately, so that the two operators cannot drift apart.
        EXPECT_EQ(changed != Sample(), !c.equal) << c.what;
    }
    CBaseSettings loaded;
    plover_test::Loaded(kFixture, [&](CArchive& ar) { loaded.Serialize(ar); });
    CBaseSettings fresh;
    // The target has never been through Serialize and the source has, yet the two must compare
    // equal.
    fresh.Assign(loaded);
    EXPECT_TRUE(fresh == loaded);
}

TEST_F(BaseSettings, AssignRefusesAnotherClass) {
    // The smallest class that satisfies the CPPCSettings interface without being a CBaseSettings.
    // Assign takes the base type, so the mismatch can only show at run time, as the std::bad_cast
    // a failed reference dynamic_cast throws.
    struct Other : CPPCSettings {
        void Assign(const CPPCSettings&) override {}
        void Serialize(CArchive&) override {}
        DeviceType GetDeviceType() const override { return DEVICE_TYPE_NONE; }
    } other;
    CBaseSettings s;
    EXPECT_THROW(s.Assign(other), std::bad_cast);
}

TEST_F(BaseSettings, InitMembersKeepsTheDeviceIdentity) {
    CBaseSettings s = Sample();
    s.SetSoftVersion(u"VER:01A0");
    s.InitMembers();
    // Device type, serial number and software version are what a reset keeps; the rest must match
    // a newly constructed record.
    CBaseSettings expected;
    expected.SetDeviceType(MORVANE_BIRCH);
    expected.SetSerialNumber(u"S");
    expected.SetSoftVersion(u"VER:01A0");
    EXPECT_TRUE(s == expected);
    EXPECT_EQ(s.GetNextReminderMemoryCard(), k1996);
    EXPECT_EQ(s.GetLanguage(), CPAP_LANG_ENGLISH);
    EXPECT_EQ(s.IsPermanentHH(), 1);
}

TEST_F(BaseSettings, SoftwareVersionAsANumber) {
    // After the prefix, one ignored character and a letter come two digits before the decimal
    // point and up to four after it: 012345 gives 01.2345. Further digits are dropped, so
    // 123456789 gives 12.3456, and a non-digit counts as 0 in its place, so 1x3 gives 10.3. REV
    // makes the result negative. The prefix may be lower case but the letter may not, and an
    // unaccepted letter or an empty text gives 0.
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"VER:xA012345", 1.2345},  {u"ver:xS012345", 1.2345},
        {u"REV:xA012345", -1.2345}, {u"VER:xT12", 12.0},
        {u"VER:xB1x3", 10.3},       {u"VER:xC123456789", 12.3456},
        {u"VER:xZ012345", 0.0},     {u"VER:xa012345", 0.0},
        {u"VER:xA0", 0.0},          {u"", 0.0},
    };
    for (const auto& c : cases) {
        CBaseSettings s;
        s.SetSoftVersion(c.text);
        EXPECT_NEAR(s.GetSoftVersionInDoubleFormat(), c.value, 1e-12) << CString(c.text).ToUtf8();
    }
}

TEST_F(BaseSettings, UnitAndLanguageTexts) {
    CBaseSettings s;
    // Pressures are passed in tenths of cmH2O, so 125 is 12.5. In hPa that is 12.5 x 0.980665 =
    // 12.26, shown as 12.3.
    EXPECT_EQ(s.FormatPressure(125.0), CString(u"12.5 cmH2O"));
    s.SetPressureUnit(PRESSURE_UNIT_HPA);
    EXPECT_EQ(s.FormatPressure(125.0), CString(u"12.3 hPa"));
    CString unit;
    s.GetPressureUnitString(unit);
    EXPECT_EQ(unit, CString(u"hPa"));
    // A unit outside the enumeration falls back to cmH2O, for the coefficient as well as the text.
    s.SetPressureUnit(static_cast<CPAP_PRESSURE_UNIT>(2));
    EXPECT_EQ(s.GetPressureUnitCoeff(), 0.1f);
    EXPECT_EQ(s.GetStringPressureUnit(), CString(u"cmH2O"));

    // For an unknown language GetLanguageStr leaves its argument alone, so the caller's earlier
    // text survives; the prefilled value makes that visible.
    CString language(u"kept");
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(40));
    s.GetLanguageStr(language);
    EXPECT_EQ(language, CString(u"kept"));
    s.SetLanguage(CPAP_LANG_ENGLISH_US);
    s.GetLanguageStr(language);
    EXPECT_EQ(language, CString(u"English US"));
}

}  // namespace
