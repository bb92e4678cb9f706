/*
 * Exercises the settings record from its defaults through its setters, copies and comparison to
 * the bytes it stores and loads. The archive tests fill a record, store it into a byte vector and
 * load those bytes into a fresh object, sometimes after patching them. Patch positions are
 * computed by storing the preceding parts separately and taking their sizes, so they depend on the
 * order in which the record writes its fields: the base record, a class version, two texts, an
 * hour counter, a run of four-byte integers and a date.
 */
#include <gtest/gtest.h>

#include "heron/resources/ProgramResources.h"
#include "modules/osprey/data/COspreySettings.h"
#include "plover/morvane/CBaseSettings.h"
#include "tests/plover/ArchiveBytes.h"

namespace osprey {
namespace {

// The constructor without an argument must give the same record as the Cedar one. Of the values
// checked, the models differ in the type and the two mode values: 0xBC on Cedar, 0 on Birch.
TEST(COspreySettings, DefaultsByModel) {
    const struct {
        const char* what;
        COspreySettings settings;
        DeviceType type;
        int mode;
    } cases[] = {
        {"no code", COspreySettings(), MORVANE_CEDAR, 0xBC},
        {"Cedar", COspreySettings(MORVANE_CEDAR), MORVANE_CEDAR, 0xBC},
        {"Birch", COspreySettings(MORVANE_BIRCH), MORVANE_BIRCH, 0},
    };
    for (const auto& c : cases) {
        const COspreySettings& s = c.settings;
        EXPECT_EQ(s.GetDeviceType(), c.type) << c.what;
        EXPECT_EQ(s.GetModeOsprey(), c.mode) << c.what;
        EXPECT_EQ(s.GetOspreyMemory(), c.mode) << c.what;
        EXPECT_EQ(s.GetPatientPressure(), 80u) << c.what;
        EXPECT_EQ(s.GetMinPressure(), 30) << c.what;
        EXPECT_EQ(s.GetMaxPressure(), 200) << c.what;
        EXPECT_EQ(s.GetComfortPressure(), 60u) << c.what;
        EXPECT_EQ(s.GetRampTime(), 15u) << c.what;
        EXPECT_EQ(s.GetMaxRampTime(), 45u) << c.what;
        EXPECT_EQ(s.GetButeeSupPeriodeRonfl(), 120) << c.what;
        EXPECT_EQ(s.GetTpsMiniHypop(), 100) << c.what;
        EXPECT_EQ(s.GetCoefficient_B_fuite(), 50) << c.what;
        EXPECT_EQ(s.GetPresMaxCmdPause(), 100) << c.what;
        EXPECT_EQ(s.GetLanguageDefined(), 0u) << c.what;
        EXPECT_EQ(s.GetLanguageSelected(), 0u) << c.what;
        EXPECT_EQ(s.GetConfigDateTime(), CMyOleDateTime()) << c.what;
        // A record that has not been loaded reports version -1, which keeps it apart from one read
        // from an archive, where the stored version is reported.
        EXPECT_EQ(s.GetLoadedVersion(), -1) << c.what;
    }
}

// Edits made before the change must not survive it. Minimum pressure 55 returns to 30 and ramp
// time 5 to 15, while the mode takes the new model's default, so 0x08 becomes 0 on Birch and then
// 0xBC on Cedar.
TEST(COspreySettings, ChangeDeviceTypeGoesBackToTheModelsDefaults) {
    COspreySettings s(MORVANE_CEDAR);
    s.SetMinPressure(55);
    s.SetRampTime(5);
    s.SetModeOsprey(0x08);
    EXPECT_EQ(s.ChangeDeviceType(MORVANE_BIRCH), 0);
    EXPECT_EQ(s.GetDeviceType(), MORVANE_BIRCH);
    EXPECT_EQ(s.GetMinPressure(), 30);
    EXPECT_EQ(s.GetRampTime(), 15u);
    EXPECT_EQ(s.GetModeOsprey(), 0);
    s.ChangeDeviceType(MORVANE_CEDAR);
    EXPECT_EQ(s.GetModeOsprey(), 0xBC);
}

TEST(COspreySettings, ModeSettersKeepOnlyTheAutoBits) {
    // The stored value is the input masked with 0xBC. 0xFF shows the whole mask, 0x43 has just the
    // bits outside it and so gives 0, and 0x3C and 0x84 lie inside it and pass unchanged.
    const struct { int value, stored; } cases[] = {{0xFF, 0xBC}, {0x43, 0x00}, {0x3C, 0x3C}, {0x84, 0x84}};
    for (const auto& c : cases) {
        COspreySettings s;
        s.SetModeOsprey(c.value);
        s.SetOspreyMemory(c.value);
        EXPECT_EQ(s.GetModeOsprey(), c.stored) << c.value;
        EXPECT_EQ(s.GetOspreyMemory(), c.stored) << c.value;
    }
}

TEST(COspreySettings, OptionWordAndTitration) {
    COspreySettings s;
    // Setting the word also updates the separate pressure switch from bit 0, while titration is
    // bit 7 of the word itself. With 0x81 both are on; clearing titration leaves 0x01, and setting
    // it again restores 0x81.
    s.SetEnableDisableFlag(0x81);
    EXPECT_EQ(s.IsPressureAlter(), 1);
    EXPECT_TRUE(s.IsTitrationEnabled());
    s.SetTitrationFlag(false);
    EXPECT_EQ(s.GetEnableDisableFlag(), 0x01);
    EXPECT_FALSE(s.IsTitrationEnabled());
    s.SetTitrationFlag(true);
    EXPECT_EQ(s.GetEnableDisableFlag(), 0x81);
    s.SetPressureAlter(0);  // the switch alone leaves the word
    EXPECT_EQ(s.GetEnableDisableFlag(), 0x81);
    // Bit 0 is clear in 0x08, so the switch must read 0.
    s.SetEnableDisableFlag(0x08);
    EXPECT_EQ(s.IsPressureAlter(), 0);
}

TEST(COspreySettings, LedButtonByte) {
    COspreySettings s;
    // 0x05 has bits 0 and 2 set, 0x18 has bits 3 and 4. The two bytes share no set bit, so the
    // ramp and humidifier answers, which differ between them, must follow the byte and not a
    // constant.
    s.SetLedButtonState(0x05);
    EXPECT_EQ(s.IsButtonFeedbackPressed(), 1);
    EXPECT_EQ(s.IsButtonOnOffPressed(), 0);
    EXPECT_EQ(s.IsButtonSettingsPressed(), 1);
    EXPECT_EQ(s.IsButtonRampPressed(), 0);
    EXPECT_EQ(s.IsHumidifierPCB(), 1);
    s.SetLedButtonState(0x18);
    EXPECT_EQ(s.IsButtonRampPressed(), 1);
    EXPECT_EQ(s.IsHumidifierPCB(), 0);
}

// The summaries are built from string resources, so the table is registered before each test that
// uses this fixture. Tests that compare no resource text do without it.
class COspreySettingsTexts : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

TEST_F(COspreySettingsTexts, Summaries) {
    COspreySettings s;
    // The earlier content must be gone after the call: the main summary replaces the string it is
    // given and does not append to it.
    CString text = u"old";
    EXPECT_EQ(s.GetMainSettings(text), 0);
    EXPECT_EQ(text, CString(u"(A) Pmin = 3.0 cmH2O Pmax = 20.0 cmH2O"));
    // Mode 0 switches the summary from the (A) form with its pressure range to the (C) form with
    // the single set pressure. Pressures are held in tenths, so 95 reads as 9.5.
    s.SetModeOsprey(0);
    s.SetConsPressure(95);
    s.GetMainSettings(text);
    EXPECT_EQ(text, CString(u"(C) P = 9.5 cmH2O"));
    // The unit changes the shown text by conversion: 9.5 cmH2O times about 0.981 is 9.32 hPa,
    // shown as 9.3. The unit's own text is taken from the record, so the test does not fix its
    // spelling.
    s.SetPressureUnit(PRESSURE_UNIT_HPA);
    s.GetMainSettings(text);
    EXPECT_EQ(text, u"(C) P = 9.3 " + s.GetStringPressureUnit());

    const struct {
        int mode;
        const char16_t* text;
    } modes[] = {{0x3C, u"Mode: A-PAP+FL"}, {0x1C, u"Mode: A-PAP"}, {0, u"Mode: CPAP"}};
    for (const auto& m : modes) {
        COspreySettings r;
        r.SetModeOsprey(m.mode);
        // Unlike the main summary, this call appends, so the caller's prefix must still be there.
        // Modes 0x3C and 0x1C differ in bit 0x20 alone, which is what adds "+FL".
        CString pilot = u"Mode: ";
        r.GetPilotModeString(pilot);
        EXPECT_EQ(pilot, CString(m.text)) << m.mode;
    }
}

TEST(COspreySettings, EqualityLeavesOutDisplayLanguagesAndDate) {
    // Both records start from the same defaults, so the four setters below are the sole
    // differences that the comparison has to pass over.
    const COspreySettings base;
    COspreySettings other;
    other.SetLCD(u"HELLO");
    other.SetLanguageDefined(7);
    other.SetLanguageSelected(3);
    other.SetConfigDateTime(CMyOleDateTime(2024, 1, 2, 3, 4, 0));
    EXPECT_TRUE(base == other);
    const struct {
        const char* what;
        void (*change)(COspreySettings&);
    } changes[] = {
        {"client number", [](COspreySettings& s) { s.SetClientNumber(u"A1"); }},
        {"minute counter", [](COspreySettings& s) { s.SetTimeCounterMinute(5); }},
        {"central threshold", [](COspreySettings& s) { s.SetSeuilDetPauseCentrale(3); }},
        {"last advanced value", [](COspreySettings& s) { s.SetMaxCmdOnSnoring(1); }},
        {"base record", [](COspreySettings& s) { s.SetComfortPressure(40); }},
    };
    // Each change is made to a fresh record, so one field alone must make it unequal. The list
    // reaches from the first own fields to the last advanced value and into the base record.
    for (const auto& c : changes) {
        COspreySettings changed;
        c.change(changed);
        EXPECT_TRUE(base != changed) << c.what;
    }
}

TEST(COspreySettings, AssignmentCopiesAsStored) {
    COspreySettings a(MORVANE_BIRCH);
    // The display line and the selected language are left out of equality, so their copies have to
    // be checked through the getters; comparing the records would not notice if they were lost.
    a.SetLCD(u"LINE");
    a.SetLanguageSelected(9);
    a.SetIncremFl(4);
    COspreySettings b;
    b = a;
    EXPECT_EQ(b.GetLCD(), CString(u"LINE"));
    EXPECT_EQ(b.GetLanguageSelected(), 9u);
    EXPECT_EQ(b.GetIncremFl(), 4);
    EXPECT_EQ(b.GetDeviceType(), MORVANE_BIRCH);
    const COspreySettings copy(a);
    EXPECT_TRUE(copy == a);

    // A record of another class changes nothing.
    class Other : public CBaseSettings {};
    COspreySettings c;
    c.SetMinPressure(44);
    EXPECT_NO_THROW(c.Assign(Other()));
    EXPECT_EQ(c.GetMinPressure(), 44);
    c.Assign(a);
    EXPECT_EQ(c.GetIncremFl(), 4);
}

// Holds values that differ from the defaults, so a field skipped by a load shows up. The mode 0x2C
// lies inside the 0xBC mask and is therefore stored unchanged, which the byte checks further down
// rely on.
COspreySettings FullRecord() {
    COspreySettings s(MORVANE_BIRCH);
    s.SetClientNumber(u"INV-42");
    s.SetLCD(u"16 CHARS OF TEXT");
    s.SetTimeCounterHour(1234);
    s.SetTimeCounterMinute(56);
    s.SetPatientPressure(95);
    s.SetConsPressure(105);
    s.SetModeOsprey(0x2C);
    s.SetEnableDisableFlag(0x89);
    s.SetIncrePause(21);
    s.SetMaxCmdOnSnoring(33);
    s.SetLanguageDefined(0x1F);
    s.SetLanguageSelected(2);
    s.SetConfigDateTime(CMyOleDateTime(2024, 5, 6, 7, 8, 0));
    s.SetPatientReference(u"REF12345");
    return s;
}

TEST(COspreySettings, ArchiveRoundTrip) {
    COspreySettings s = FullRecord();
    const plover_test::Bytes bytes = plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    COspreySettings loaded;
    EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_TRUE(loaded == s);
    // Equality ignores the display line, languages and date, so these are compared one by one.
    EXPECT_EQ(loaded.GetLCD(), s.GetLCD());
    EXPECT_EQ(loaded.GetLanguageDefined(), 0x1Fu);
    EXPECT_EQ(loaded.GetLanguageSelected(), 2u);
    EXPECT_EQ(loaded.GetConfigDateTime(), s.GetConfigDateTime());
    EXPECT_EQ(loaded.GetLoadedVersion(), 1);
    // Storing the loaded record again must give identical bytes, which also covers fields that
    // have no getter check here.
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
}

// The offset of the own part: after the base record, the class version.
std::size_t OwnPart(COspreySettings& s) {
    // Naming the class in the call runs the base's Serialize on the same object, without dispatch
    // to the derived one. The size of its output is then the offset at which the own part starts.
    CBaseSettings& base = s;
    return plover_test::Stored([&](CArchive& ar) { base.CBaseSettings::Serialize(ar); }).size();
}

TEST(COspreySettings, LoadMasksTheModeAndRefusesNewerVersions) {
    COspreySettings s = FullRecord();
    plover_test::Bytes bytes = plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    const std::size_t own = OwnPart(s);
    // The class version, the two texts, the hour counter, then six ints before ModeOsprey.
    const std::size_t texts =
        plover_test::Stored([&](CArchive& ar) { ar << s.GetClientNumber() << s.GetLCD(); }).size();
    // Four bytes of class version, the texts, four of hour counter and six integers of four bytes
    // put the mode at own + texts + 32.
    const std::size_t modeAt = own + 4 + texts + 4 + 6 * 4;
    // Stops the test if the computed offset does not hit the mode, since patching another field
    // would make the later checks meaningless. Integers are stored low byte first, so changing one
    // byte turns 0x2C into 0xFF.
    ASSERT_EQ(bytes[modeAt], 0x2C);
    bytes[modeAt] = 0xFF;      // ModeOsprey
    bytes[modeAt + 4] = 0xFF;  // OspreyMemory
    COspreySettings loaded;
    plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetModeOsprey(), 0xBC);
    EXPECT_EQ(loaded.GetOspreyMemory(), 0xBC);

    // Stored afresh because the first image has been patched; here the version byte must be the
    // one change that causes the refusal.
    plover_test::Bytes newer = plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    ASSERT_EQ(newer[own], 1);
    newer[own] = 2;
    COspreySettings refused;
    EXPECT_EQ(plover_test::LoadFailure(newer, [&](CArchive& ar) { refused.Serialize(ar); }),
              CArchiveException::badSchema);
}

}  // namespace
}  // namespace osprey

namespace osprey {
namespace {

// The stored layout of the own part, field by field: a store and a load in the same wrong order
// would still round-trip, while every stored file would be read out of place.
TEST(COspreySettings, ArchiveHoldsTheFieldsInTheirOrder) {
    using S = COspreySettings;
    // The row number gives both the test value and the expected offset. A newly stored integer
    // must be inserted at its stored position, and the fixed rows 6 and 7, the value 1002 and the
    // count must be kept in step. The modes need values of their own: 1006 and 1007 would both be
    // masked to 0xAC, and a swap of the two would go unnoticed.
    const struct {
        const char* name;
        void (*set)(S&, int);
    } ints[] = {
        {"TimeCounterMinute", [](S& s, int v) { s.SetTimeCounterMinute(v); }},
        {"PatientPressure", [](S& s, int v) { s.SetPatientPressure(static_cast<unsigned>(v)); }},
        {"PressureAlter", [](S& s, int v) { s.SetPressureAlter(v); }},
        {"ConsPressure", [](S& s, int v) { s.SetConsPressure(v); }},
        {"MaxPressure", [](S& s, int v) { s.SetMaxPressure(v); }},
        {"MinPressure", [](S& s, int v) { s.SetMinPressure(v); }},
        {"ModeOsprey", [](S& s, int) { s.SetModeOsprey(0x84); }},
        {"OspreyMemory", [](S& s, int) { s.SetOspreyMemory(0x28); }},
        {"LimMiniPressure", [](S& s, int v) { s.SetLimMiniPressure(v); }},
        {"LimMaxiPressure", [](S& s, int v) { s.SetLimMaxiPressure(v); }},
        {"EnableDisableFlag", [](S& s, int v) { s.SetEnableDisableFlag(v); }},
        {"IncrePause", [](S& s, int v) { s.SetIncrePause(v); }},
        {"IncreRonfl", [](S& s, int v) { s.SetIncreRonfl(v); }},
        {"TpsPause", [](S& s, int v) { s.SetTpsPause(v); }},
        {"DecremConsigne", [](S& s, int v) { s.SetDecremConsigne(v); }},
        {"TpsAttenteRonfl", [](S& s, int v) { s.SetTpsAttenteRonfl(v); }},
        {"DeltaTpsDim", [](S& s, int v) { s.SetDeltaTpsDim(v); }},
        {"DeltaTpsAug", [](S& s, int v) { s.SetDeltaTpsAug(v); }},
        {"ButeeInfPeriodeRonfl", [](S& s, int v) { s.SetButeeInfPeriodeRonfl(v); }},
        {"ButeeSupPeriodeRonfl", [](S& s, int v) { s.SetButeeSupPeriodeRonfl(v); }},
        {"TempsMiniRonfHaut", [](S& s, int v) { s.SetTempsMiniRonfHaut(v); }},
        {"IncremHypop", [](S& s, int v) { s.SetIncremHypop(v); }},
        {"PourCentDimAmpl", [](S& s, int v) { s.SetPourCentDimAmpl(v); }},
        {"TpsMiniHypop", [](S& s, int v) { s.SetTpsMiniHypop(v); }},
        {"DureePressionHaute", [](S& s, int v) { s.SetDureePressionHaute(v); }},
        {"TempsMaxRonflHaut", [](S& s, int v) { s.SetTempsMaxRonflHaut(v); }},
        {"PressionHauteMaxi", [](S& s, int v) { s.SetPressionHauteMaxi(v); }},
        {"NormalLimit", [](S& s, int v) { s.SetNormalLimit(v); }},
        {"FlowLimit", [](S& s, int v) { s.SetFlowLimit(v); }},
        {"ExpertLimit", [](S& s, int v) { s.SetExpertLimit(v); }},
        {"SurfaceLimit", [](S& s, int v) { s.SetSurfaceLimit(v); }},
        {"PondFl", [](S& s, int v) { s.SetPondFl(v); }},
        {"PondInt", [](S& s, int v) { s.SetPondInt(v); }},
        {"PondNml", [](S& s, int v) { s.SetPondNml(v); }},
        {"IncremFl", [](S& s, int v) { s.SetIncremFl(v); }},
        {"DecremFl", [](S& s, int v) { s.SetDecremFl(v); }},
        {"Coefficient_A_fuite", [](S& s, int v) { s.SetCoefficient_A_fuite(v); }},
        {"Coefficient_B_fuite", [](S& s, int v) { s.SetCoefficient_B_fuite(v); }},
        {"RunRefractoryPeriode", [](S& s, int v) { s.SetRunRefractoryPeriode(v); }},
        {"CmdSurXiemeRun", [](S& s, int v) { s.SetCmdSurXiemeRun(v); }},
        {"CmdSurNiemeCycleEnRun", [](S& s, int v) { s.SetCmdSurNiemeCycleEnRun(v); }},
        {"NbreCycleMaxRunBas", [](S& s, int v) { s.SetNbreCycleMaxRunBas(v); }},
        {"DeltaTmpEvent", [](S& s, int v) { s.SetDeltaTmpEvent(v); }},
        {"MaskPressureLimit", [](S& s, int v) { s.SetMaskPressureLimit(v); }},
        {"SensibiliteInspi", [](S& s, int v) { s.SetSensibiliteInspi(v); }},
        {"SensibiliteExpi", [](S& s, int v) { s.SetSensibiliteExpi(v); }},
        {"SeuilDetPauseCentrale", [](S& s, int v) { s.SetSeuilDetPauseCentrale(v); }},
        {"PresMaxCmdPause", [](S& s, int v) { s.SetPresMaxCmdPause(v); }},
        {"IncremRonflHyp", [](S& s, int v) { s.SetIncremRonflHyp(v); }},
        {"DecremConsSlow", [](S& s, int v) { s.SetDecremConsSlow(v); }},
        {"MaxCmdOnSnoring", [](S& s, int v) { s.SetMaxCmdOnSnoring(v); }},
        {"LanguageDefined", [](S& s, int v) { s.SetLanguageDefined(static_cast<unsigned>(v)); }},
        {"LanguageSelected", [](S& s, int v) { s.SetLanguageSelected(static_cast<unsigned>(v)); }},
    };
    ASSERT_EQ(std::size(ints), 53u);
    COspreySettings s;
    s.SetTimeCounterHour(4321);
    for (std::size_t i = 0; i < std::size(ints); ++i) ints[i].set(s, 1000 + static_cast<int>(i));
    // Row 10 puts 1010 into the option word. Its bit 0 is clear, so that setter resets the switch
    // that row 2 had set to 1002.
    s.SetPressureAlter(1002);  // after the option word, which sets it too
    const plover_test::Bytes bytes = plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    const std::size_t own = OwnPart(s);
    const std::size_t texts =
        plover_test::Stored([&](CArchive& ar) { ar << s.GetClientNumber() << s.GetLCD(); }).size();
    // Joins four bytes, lowest first: E8 03 00 00 gives 0xE8 + 0x300 = 1000.
    const auto intAt = [&](std::size_t at) {
        return static_cast<int>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    EXPECT_EQ(intAt(own), 1);                 // class version
    EXPECT_EQ(intAt(own + 4 + texts), 4321);  // TimeCounterHour, as a long
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        const int expected = i == 6 ? 0x84 : i == 7 ? 0x28 : 1000 + static_cast<int>(i);
        EXPECT_EQ(intAt(own + 4 + texts + 4 + 4 * i), expected) << ints[i].name;
    }
    // The date closes the record.
    const std::size_t date = plover_test::Stored([&](CArchive& ar) { ar << s.GetConfigDateTime(); }).size();
    // The exact total shows that nothing is stored between the last integer and the date, or after
    // the date.
    EXPECT_EQ(bytes.size(), own + 4 + texts + 4 + 4 * std::size(ints) + date);
}

// The own fields follow the base's: a base layout not known must not let them be read from it.
TEST(COspreySettings, UnknownBaseVersionIsRefused) {
    COspreySettings s = FullRecord();
    const plover_test::Bytes good = plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    // The record opens with the base's version, so byte 0 is the one to patch.
    ASSERT_EQ(good[0], 1);
    const struct {
        BYTE version;
        int failure;
    } cases[] = {{1, plover_test::kNoFailure}, {0, CArchiveException::badSchema}, {2, CArchiveException::badSchema}};
    // Version 1 is the control: it shows that the bytes load when left as they are, so the
    // failures for 0 and 2 come from the version. Each case patches its own copy.
    for (const auto& c : cases) {
        plover_test::Bytes bytes = good;
        bytes[0] = c.version;
        COspreySettings loaded;
        EXPECT_EQ(plover_test::LoadFailure(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), c.failure)
            << int(c.version);
        // A refused load must not leave the object equal to the stored record, and an accepted one
        // must.
        EXPECT_EQ(loaded == s, c.failure == plover_test::kNoFailure) << int(c.version);
    }
}

}  // namespace
}  // namespace osprey
