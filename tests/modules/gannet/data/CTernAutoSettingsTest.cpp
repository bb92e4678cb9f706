// The auto-CPAP settings record: defaults by model, mode-bit mapping, option and calibration
// bits, texts, the main-settings lines, copying and the two comparisons.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoSettings.h"

namespace {

using gannet::CTernAutoSettings;

// Exercises the auto settings record through its setters and getters, with the string table
// registered before each test. A record starts from defaults chosen by model, setters store whole
// bytes or single bits, and the text methods turn those bits into display strings. Several fields
// share one byte, so the tests check that changing one bit leaves its neighbours alone. Equality,
// content comparison, assignment and copy construction each treat a different set of fields, and
// the tables pin down which field belongs to which.
class CTernAutoSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

// Returns only the lines the call added. A call that cleared the array first would lose its own
// first line here and fail the comparison. `count` receives the method's return value, which must
// be the number of added lines without the one already there.
std::vector<CString> MainLines(CTernAutoSettings& s, DWORD groups, int* count = nullptr) {
    CStringArray lines;
    lines.Add(u"kept");  // lines are appended, never replaced
    const int n = s.GetMainSettings(lines, groups);
    if (count) *count = n;
    return {lines.begin() + 1, lines.end()};
}

// The two models differ only in the mode and its memory: 0 for Birch and 0xBC, every known mode
// bit, for Cedar. All other defaults must be the same for both.
TEST_F(CTernAutoSettingsTest, DefaultsDependOnlyOnTheModelForTheMode) {
    const CTernAutoSettings birch(SOMNIVALE_BIRCH);
    const CTernAutoSettings cedar;  // the default constructor builds a Cedar record
    EXPECT_EQ(birch.GetDeviceType(), SOMNIVALE_BIRCH);
    EXPECT_EQ(cedar.GetDeviceType(), SOMNIVALE_CEDAR);
    EXPECT_EQ(birch.GetModeOsprey(), 0);
    EXPECT_EQ(birch.GetOspreyMemory(), 0);
    EXPECT_EQ(cedar.GetModeOsprey(), 0xBC);
    EXPECT_EQ(cedar.GetOspreyMemory(), 0xBC);
    // Both records run through one table. Its values are long, so that signed and unsigned getters
    // can be compared without a sign mismatch.
    for (const CTernAutoSettings* s : {&birch, &cedar}) {
        const struct {
            const char* name;
            long value;
            long expected;
        } fields[] = {
            {"PatientPressure", static_cast<long>(s->GetPatientPressure()), 80},
            {"ConsPressure", s->GetConsPressure(), 80},
            {"MaxPressure", s->GetMaxPressure(), 200},
            {"MinPressure", s->GetMinPressure(), 40},
            {"LimMiniPressure", s->GetLimMiniPressure(), 40},
            {"LimMaxiPressure", s->GetLimMaxiPressure(), 200},
            {"EnableDisableFlag", s->GetEnableDisableFlag(), 0},
            {"PressureAlter", s->IsPressureAlter(), 0},
            {"IncrePause", s->GetIncrePause(), 20},
            {"IncreRonfl", s->GetIncreRonfl(), 10},
            {"TpsPause", s->GetTpsPause(), 10},
            {"DecremConsigne", s->GetDecremConsigne(), 10},
            {"TpsAttenteRonfl", s->GetTpsAttenteRonfl(), 20},
            {"DeltaTpsDim", s->GetDeltaTpsDim(), 10},
            {"DeltaTpsAug", s->GetDeltaTpsAug(), 15},
            {"ButeeInfPeriodeRonfl", s->GetButeeInfPeriodeRonfl(), 10},
            {"ButeeSupPeriodeRonfl", s->GetButeeSupPeriodeRonfl(), 120},
            {"TempsMiniRonfHaut", s->GetTempsMiniRonfHaut(), 7},
            {"IncremHypop", s->GetIncremHypop(), 10},
            {"PourCentDimAmpl", s->GetPourCentDimAmpl(), 50},
            {"TpsMiniHypop", s->GetTpsMiniHypop(), 100},
            {"DureePressionHaute", s->GetDureePressionHaute(), 0},
            {"Coefficient_A_fuite", s->GetCoefficient_A_fuite(), 25},
            {"Coefficient_B_fuite", s->GetCoefficient_B_fuite(), 50},
            {"CalibrationFlag", s->GetCalibrationFlag(), 0x10},
            {"PresMaxCmdPause", s->GetPresMaxCmdPause(), 100},
            {"MaxCmdOnSnoring", s->GetMaxCmdOnSnoring(), 0},
            {"TimeCounterHour", s->GetTimeCounterHour(), 0},
            {"ComfortPressure", static_cast<long>(s->GetComfortPressure()), 60},
            {"RampTime", static_cast<long>(s->GetRampTime()), 15},
            {"MaxRampTime", static_cast<long>(s->GetMaxRampTime()), 45},
            {"LanguageDefined", static_cast<long>(s->GetLanguageDefined()), 0},
            {"LanguageSelected", static_cast<long>(s->GetLanguageSelected()), 0},
        };
        for (const auto& f : fields) EXPECT_EQ(f.value, f.expected) << f.name << " of " << s->GetDeviceType();
        EXPECT_TRUE(s->GetLCD().IsEmpty());
        EXPECT_TRUE(s->GetClientNumber().IsEmpty());
    }
}

// Clear keeps the model, so the mode returns to Cedar's 0xBC, whereas ChangeDeviceType sets a new
// model and takes its defaults. Both discard every setting made before, except the two language
// fields.
TEST_F(CTernAutoSettingsTest, ClearAndChangeDeviceTypeResetAllButTheLanguages) {
    CTernAutoSettings s;
    s.SetConsPressure(120);
    s.SetLCD(u"HELLO");
    s.SetHumidifierSetting(0x05);
    s.SetLanguageDefined(0x7);
    s.SetLanguageSelected(2);
    s.Clear();
    EXPECT_EQ(s.GetConsPressure(), 80);
    EXPECT_TRUE(s.GetLCD().IsEmpty());
    EXPECT_EQ(s.GetHumidifierSetting(), 0x01);  // the base is reset too
    EXPECT_EQ(s.GetModeOsprey(), 0xBC);

    s.SetMaxPressure(150);
    // The return value is 0 for this change of model. The maximum pressure set just before is
    // lost, going from 150 back to 200.
    EXPECT_EQ(s.ChangeDeviceType(SOMNIVALE_BIRCH), 0);
    EXPECT_EQ(s.GetDeviceType(), SOMNIVALE_BIRCH);
    EXPECT_EQ(s.GetMaxPressure(), 200);
    EXPECT_EQ(s.GetModeOsprey(), 0);
    EXPECT_EQ(s.GetLanguageDefined(), 0x7u);
    EXPECT_EQ(s.GetLanguageSelected(), 2u);
}

// From the device, bits 0x10 and 0x04 trade places, 0x08, 0x20 and 0x80 stay, and 0x40, 0x02 and
// 0x01 are dropped. A host value is only masked with 0xBC, so 0x14 stays 0x14 and 0x43 becomes 0.
TEST_F(CTernAutoSettingsTest, ModeSettersMapDeviceOrderOrMaskTheHostValue) {
    const struct {
        int value;
        bool fromDevice;
        int stored;
    } cases[] = {
        {0x43, false, 0x00}, {0x10, true, 0x04},  {0x40, true, 0x00}, {0x04, true, 0x10},
        {0x08, true, 0x08},  {0x20, true, 0x20},  {0x80, true, 0x80}, {0xFF, true, 0xBC},
        {0xFF, false, 0xBC}, {0x14, false, 0x14}, {0x03, true, 0x00},
    };
    for (const auto& c : cases) {
        CTernAutoSettings s;
        s.SetModeOsprey(c.value, c.fromDevice);
        // The mode and its memory must follow the same rule, so one expected value serves both.
        s.SetOspreyMemory(c.value, c.fromDevice);
        EXPECT_EQ(s.GetModeOsprey(), c.stored) << std::hex << c.value << " from device " << c.fromDevice;
        EXPECT_EQ(s.GetOspreyMemory(), c.stored) << std::hex << c.value << " from device " << c.fromDevice;
    }
}

// Bit 0 of the byte is pressure alter and bit 7 is titration, so 0x81 has both. SetTitrationFlag
// may touch bit 7 only, while SetEnableDisableFlag replaces the whole byte: 0x08 switches both
// off.
TEST_F(CTernAutoSettingsTest, EnableDisableFlagCarriesPressureAlterAndTitration) {
    CTernAutoSettings s;
    s.SetEnableDisableFlag(0x81);
    EXPECT_TRUE(s.IsTitrationEnabled());
    EXPECT_EQ(s.IsPressureAlter(), 1);
    s.SetTitrationFlag(false);
    EXPECT_EQ(s.GetEnableDisableFlag(), 0x01);
    EXPECT_EQ(s.IsPressureAlter(), 1);
    s.SetTitrationFlag(true);
    EXPECT_EQ(s.GetEnableDisableFlag(), 0x81);
    s.SetEnableDisableFlag(0x08);
    EXPECT_EQ(s.IsPressureAlter(), 0);
    EXPECT_FALSE(s.IsTitrationEnabled());
}

// The bits are 0x01 tank, 0x02 15 mm tube, 0x04 specific, 0x08 specific configured, 0x10 CC+
// possible and 0x20 CC+ on. The default 0x10 explains the totals: tube and tank give 0x10 + 0x02 +
// 0x01 = 0x13.
TEST_F(CTernAutoSettingsTest, CalibrationBitsAndTheirTexts) {
    // `apply` is a plain function pointer, so the lambdas in the table must not capture anything.
    // SetCalibSpecif sets or clears 0x04 and 0x08 together; only the raw flag 0x14 gives specific
    // without configured. Asking for CC+ on while it is not possible leaves both of its bits
    // clear.
    const struct {
        const char* name;
        void (*apply)(CTernAutoSettings&);
        int flag;
        const char16_t* calib;
        const char16_t* ccPlus;
    } cases[] = {
        {"default", [](CTernAutoSettings&) {}, 0x10, u"Ø22mm", u"disabled"},
        {"tube and tank",
         [](CTernAutoSettings& s) {
             s.SetCalibTube15mm(true);
             s.SetCalibH2OTank(true);
         },
         0x13, u"Ø15mm + HH", u"disabled"},
        {"tank only", [](CTernAutoSettings& s) { s.SetCalibH2OTank(true); }, 0x11, u"Ø22mm + HH", u"disabled"},
        {"specific", [](CTernAutoSettings& s) { s.SetCalibSpecif(true); }, 0x1C, u"Specific : configured", u"disabled"},
        {"specific not configured", [](CTernAutoSettings& s) { s.SetCalibrationFlag(0x14); }, 0x14,
         u"Specific : not configured", u"disabled"},
        {"specific cleared",
         [](CTernAutoSettings& s) {
             s.SetCalibSpecif(true);
             s.SetCalibSpecif(false);
         },
         0x10, u"Ø22mm", u"disabled"},
        {"CC+ on", [](CTernAutoSettings& s) { s.SetCCPlusConfig(true, true); }, 0x30, u"Ø22mm", u"enabled"},
        {"CC+ on but not possible", [](CTernAutoSettings& s) { s.SetCCPlusConfig(false, true); }, 0x00, u"Ø22mm",
         u"Blocked"},
        {"CC+ possible, off",
         [](CTernAutoSettings& s) {
             s.SetCCPlusConfig(true, true);
             s.SetCCPlusConfig(true, false);
         },
         0x10, u"Ø22mm", u"disabled"},
    };
    for (const auto& c : cases) {
        CTernAutoSettings s;
        c.apply(s);
        EXPECT_EQ(s.GetCalibrationFlag(), c.flag) << c.name;
        // The strings start out filled to prove that these two methods replace the text, unlike
        // GetPilotModeString, which appends.
        CString calib = u"old";
        CString ccPlus = u"old";
        s.GetCalibString(calib);
        s.GetCCPlusString(ccPlus);
        EXPECT_EQ(calib, CString(c.calib)) << c.name;
        EXPECT_EQ(ccPlus, CString(c.ccPlus)) << c.name;
        // Each query must report exactly its own bit of the stored flag, whichever setter produced
        // it.
        EXPECT_EQ(s.IsCalibTube15mm(), (c.flag & 0x02) != 0) << c.name;
        EXPECT_EQ(s.IsCalibH2OTank(), (c.flag & 0x01) != 0) << c.name;
        EXPECT_EQ(s.IsCalibSpecif(), (c.flag & 0x04) != 0) << c.name;
        EXPECT_EQ(s.IsCalibSpecifDefined(), (c.flag & 0x08) != 0) << c.name;
        EXPECT_EQ(s.IsCCPlusPossible(), (c.flag & 0x10) != 0) << c.name;
        EXPECT_EQ(s.IsCCPlusOn(), (c.flag & 0x20) != 0) << c.name;
    }
}

// Bits 0 to 3 are the four buttons. Bit 4 works the other way round: the humidifier board is
// reported present when it is clear, so 0x00 gives 1 and 0x1F gives 0.
TEST_F(CTernAutoSettingsTest, LedButtonByteSetsButtonsAndHumidifierBoard) {
    const struct {
        BYTE state;
        int feedback, onOff, settings, ramp, board;
    } cases[] = {
        {0x00, 0, 0, 0, 0, 1}, {0x01, 1, 0, 0, 0, 1}, {0x02, 0, 1, 0, 0, 1},
        {0x04, 0, 0, 1, 0, 1}, {0x08, 0, 0, 0, 1, 1}, {0x1F, 1, 1, 1, 1, 0},
    };
    for (const auto& c : cases) {
        CTernAutoSettings s;
        s.SetLedButtonState(c.state);
        EXPECT_EQ(s.IsButtonFeedbackPressed(), c.feedback) << int(c.state);
        EXPECT_EQ(s.IsButtonOnOffPressed(), c.onOff) << int(c.state);
        EXPECT_EQ(s.IsButtonSettingsPressed(), c.settings) << int(c.state);
        EXPECT_EQ(s.IsButtonRampPressed(), c.ramp) << int(c.state);
        EXPECT_EQ(s.IsHumidifierPCB(), c.board) << int(c.state);
    }
}

// No mode bits mean CPAP and any of the tested ones A-PAP. Bit 0x20 adds the FL suffix, even when
// it is the only bit: 0x9C is 0xBC without it and loses the suffix.
TEST_F(CTernAutoSettingsTest, PilotModeStringIsAppended) {
    const struct {
        int mode;
        const char16_t* text;
    } cases[] = {{0x00, u"Mode: CPAP"}, {0xBC, u"Mode: A-PAP+FL"}, {0x9C, u"Mode: A-PAP"}, {0x20, u"Mode: A-PAP+FL"}};
    for (const auto& c : cases) {
        CTernAutoSettings s;
        // The value is passed as a host value, because the device mapping would swap bits 0x10 and
        // 0x04 before they were stored.
        s.SetModeOsprey(c.mode, false);
        CString text = u"Mode: ";
        s.GetPilotModeString(text);
        EXPECT_EQ(text, CString(c.text)) << c.mode;
    }
}

// The group mask selects which blocks of lines are added, and the mode decides what group 0x80
// contains: prescribed pressure and ramp for CPAP, pressure limits and command options for A-PAP.
// Pressures are stored in tenths of cmH2O, so 80 is shown as 8.0.
TEST_F(CTernAutoSettingsTest, MainSettingsLinesByModeAndGroup) {
    int count = 0;
    CTernAutoSettings birch(SOMNIVALE_BIRCH);
    // Level 0 is shown as off, while a higher level, such as 3 below, is shown as its number.
    birch.SetHumidifierLevel(0);
    EXPECT_EQ(
        MainLines(birch, 0x80 | 0x400, &count),
        (std::vector<CString>{u"Mode : CPAP", u"Prescribed pressure : 8.0 cmH2O", u"Pressure alter : no",
                              u"Ramp time : 15 min. (45 min.)", u"Comfort pressure : 6.0 cmH2O", u"Humidifier : off"}));
    EXPECT_EQ(count, 6);

    // Switching on pressure alter adds a line for the patient pressure, so the number of lines
    // depends on the settings and not on the groups alone.
    birch.SetEnableDisableFlag(0x01);
    birch.SetPatientPressure(95);
    birch.SetHumidifierLevel(3);
    EXPECT_EQ(MainLines(birch, 0x80 | 0x400),
              (std::vector<CString>{u"Mode : CPAP", u"Prescribed pressure : 8.0 cmH2O", u"Pressure alter : yes",
                                    u"Patient pressure : 9.5 cmH2O", u"Ramp time : 15 min. (45 min.)",
                                    u"Comfort pressure : 6.0 cmH2O", u"Humidifier : 3"}));

    CTernAutoSettings cedar;
    // Bit 0x08 of this byte chooses the slow pressure decrease; with the byte at 0 further down
    // the line says fast.
    cedar.SetEnableDisableFlag(0x08);
    // The unit changes the displayed figures and not the stored ones: 5.0 cmH2O times 0.980665 is
    // shown as 4.9 hPa, 20.0 as 19.6 and 6.0 as 5.9.
    cedar.SetPressureUnit(PRESSURE_UNIT_HPA);
    cedar.SetMinPressure(50);
    EXPECT_EQ(
        MainLines(cedar, 0x80 | 0x800 | 0x400 | 0x4000 | 0x8000, &count),
        (std::vector<CString>{u"Mode : A-PAP+FL", u"Min pressure : 4.9 hPa", u"Max pressure : 19.6 hPa",
                              u"Pressure decrease : slow", u"Command on Flow Limitation Run : enabled",
                              u"Max. pressure for command on Apnea : 9.8 hPa", u"Latency time : 15 min. (45 min.)",
                              u"Comfort pressure : 5.9 hPa", u"Disabling Humidifier", u"Patient circuit : Ø22mm",
                              u"Comfort calibration CC+ : disabled"}));
    EXPECT_EQ(count, 11);

    cedar.SetModeOsprey(0x9C, false);
    cedar.SetEnableDisableFlag(0);
    const std::vector<CString> auto_ = MainLines(cedar, 0x80);
    // Stops here if lines are missing, since the checks below read by position. The optional
    // groups are left out, so only the eight lines of group 0x80 remain.
    ASSERT_EQ(auto_.size(), 8u);
    EXPECT_EQ(auto_[0], CString(u"Mode : A-PAP"));
    EXPECT_EQ(auto_[3], CString(u"Pressure decrease : fast"));
    EXPECT_EQ(auto_[4], CString(u"Command on Flow Limitation Run : disabled"));

    // Group bits with no main-settings lines must add nothing and return 0.
    EXPECT_TRUE(MainLines(cedar, 0x01 | 0x40, &count).empty());
    EXPECT_EQ(count, 0);
}

// There are three classes of fields. The display text, the configuration date and the languages
// count in neither comparison; client number, serial number, minute counter and snoring command
// count only in operator==; the treatment settings count in both. A new field needs a row here
// that fixes its class.
TEST_F(CTernAutoSettingsTest, ComparisonsHaveTheirOwnFieldSets) {
    // Each change must move its field away from the Cedar default, or both comparisons would
    // report equality and the row would prove nothing.
    const struct {
        const char* name;
        void (*change)(CTernAutoSettings&);
        bool equal;
        bool contentEqual;
    } cases[] = {
        {"LCD", [](CTernAutoSettings& s) { s.SetLCD(u"12345678"); }, true, true},
        {"ConfigDateTime", [](CTernAutoSettings& s) { s.SetConfigDateTime(CMyOleDateTime(2020, 1, 2, 3, 4, 5)); }, true,
         true},
        {"LanguageDefined", [](CTernAutoSettings& s) { s.SetLanguageDefined(3); }, true, true},
        {"LanguageSelected", [](CTernAutoSettings& s) { s.SetLanguageSelected(3); }, true, true},
        {"MaxCmdOnSnoring", [](CTernAutoSettings& s) { s.SetMaxCmdOnSnoring(5); }, false, true},
        {"ClientNumber", [](CTernAutoSettings& s) { s.SetClientNumber(u"A1"); }, false, true},
        {"TimeCounterMinute", [](CTernAutoSettings& s) { s.SetTimeCounterMinute(7); }, false, true},
        {"serial number (base)", [](CTernAutoSettings& s) { s.SetSerialNumber(u"S1"); }, false, true},
        {"ConsPressure", [](CTernAutoSettings& s) { s.SetConsPressure(90); }, false, false},
        {"PatientPressure", [](CTernAutoSettings& s) { s.SetPatientPressure(90); }, false, false},
        {"ComfortPressure", [](CTernAutoSettings& s) { s.SetComfortPressure(40); }, false, false},
        {"RampTime", [](CTernAutoSettings& s) { s.SetRampTime(5); }, false, false},
        {"MaxRampTime", [](CTernAutoSettings& s) { s.SetMaxRampTime(30); }, false, false},
        {"EnableDisableFlag", [](CTernAutoSettings& s) { s.SetEnableDisableFlag(0x08); }, false, false},
        {"MaxPressure", [](CTernAutoSettings& s) { s.SetMaxPressure(150); }, false, false},
        {"MinPressure", [](CTernAutoSettings& s) { s.SetMinPressure(50); }, false, false},
        {"ModeOsprey", [](CTernAutoSettings& s) { s.SetModeOsprey(0x20, false); }, false, false},
        {"OspreyMemory", [](CTernAutoSettings& s) { s.SetOspreyMemory(0x20, false); }, false, false},
        {"PresMaxCmdPause", [](CTernAutoSettings& s) { s.SetPresMaxCmdPause(90); }, false, false},
        {"CalibrationFlag", [](CTernAutoSettings& s) { s.SetCalibrationFlag(0x30); }, false, false},
    };
    for (const auto& c : cases) {
        // Both records are built anew for each row, so one field is the only difference between
        // them.
        const CTernAutoSettings a;
        CTernAutoSettings b;
        c.change(b);
        EXPECT_EQ(a == b, c.equal) << c.name;
        EXPECT_EQ(a != b, !c.equal) << c.name;
        EXPECT_EQ(a.IsContentEqual(b), c.contentEqual) << c.name;
    }
}

// Assignment takes over the model and the settings but leaves the target's languages. The copy
// constructor has no earlier languages to keep and starts them at 0, not at the source's 0xFF and
// 4.
TEST_F(CTernAutoSettingsTest, CopiesKeepTheTargetsLanguages) {
    CTernAutoSettings source;
    source.SetConsPressure(110);
    source.SetLCD(u"DISPLAY");
    source.SetConfigDateTime(CMyOleDateTime(2021, 5, 6, 7, 8, 0));
    source.SetLanguageDefined(0xFF);
    source.SetLanguageSelected(4);
    source.SetSerialNumber(u"SN");

    CTernAutoSettings target(SOMNIVALE_BIRCH);
    target.SetLanguageDefined(0x03);
    target.SetLanguageSelected(1);
    target = source;
    EXPECT_TRUE(target == source);
    EXPECT_EQ(target.GetDeviceType(), SOMNIVALE_CEDAR);
    // The display text and the configuration date are checked one by one because operator==
    // ignores them; the equality above would hold even if they had not been copied.
    EXPECT_EQ(target.GetLCD(), CString(u"DISPLAY"));
    EXPECT_TRUE(target.GetConfigDateTime() == source.GetConfigDateTime());
    EXPECT_EQ(target.GetLanguageDefined(), 0x03u);
    EXPECT_EQ(target.GetLanguageSelected(), 1u);

    const CTernAutoSettings& self = target;
    // Self-assignment has to leave the values in place.
    target = self;
    EXPECT_EQ(target.GetConsPressure(), 110);

    const CTernAutoSettings copy(source);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.GetLanguageDefined(), 0u);

    // The caller owns the object that AllocCopy returns. The cast shows that the full auto
    // settings type was built behind the base pointer.
    const std::unique_ptr<TimeStampedElement> allocated(source.AllocCopy());
    const auto* settings = dynamic_cast<const CTernAutoSettings*>(allocated.get());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(*settings == source);

    CTernAutoSettings assigned(SOMNIVALE_BIRCH);
    // With a source of the same class, Assign must do the same as operator=, including the change
    // of model from Birch to Cedar.
    assigned.Assign(source);
    EXPECT_TRUE(assigned == source);
}

// Another module's Tern-platform record.
class OtherSettings : public CTernBaseSettings {
public:
    // Gives this class content of its own that has nothing to do with the auto settings fields, so
    // it must not be read as if it were one of them.
    int extra[64] = {};
};

// Assign takes a record of another class without complaint and does nothing. It is all or nothing:
// even the serial number, which belongs to the shared base, must not be taken over.
TEST_F(CTernAutoSettingsTest, RecordsOfAnotherClassAreNeitherCopiedNorEqual) {
    OtherSettings other;
    other.SetSerialNumber(u"OTHER");
    CTernAutoSettings s;
    s.SetConsPressure(123);
    // The snapshot is taken after the pressure was changed to 123, so a reset to defaults during
    // Assign would show up as well.
    const CTernAutoSettings before = s;
    s.Assign(other);
    EXPECT_TRUE(s == before);
    EXPECT_EQ(s.GetSerialNumber(), CString());
    EXPECT_FALSE(s.IsContentEqual(other));
    const CTernBaseSettings base;
    // A plain base record has no treatment settings to compare, so it must count as different too.
    EXPECT_FALSE(s.IsContentEqual(base));
}

}  // namespace
