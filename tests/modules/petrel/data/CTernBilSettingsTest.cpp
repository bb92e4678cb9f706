// The bilevel settings record: defaults, the flag and calibration bits, texts, the main-settings
// lines of each model and mode, copying, and the two comparisons.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/data/CTernBilSettings.h"

namespace {

using petrel::CTernBilSettings;

// Each test starts with the string table registered, because the mode, circuit and settings texts
// below are compared word for word.
class CTernBilSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

// Puts a marker line in the array first, so a GetMainSettings that cleared it would fail the check
// on lines[0]. The return value goes out through `count`, apart from the lines, so tests can check
// it against the number of lines really added.
std::vector<CString> MainLines(CTernBilSettings& s, DWORD groups, int* count = nullptr) {
    CStringArray lines;
    lines.Add(u"kept");  // lines are appended, never replaced
    const int n = s.GetMainSettings(lines, groups);
    if (count) *count = n;
    EXPECT_EQ(lines[0], CString(u"kept"));
    // Skips the marker, so the vector holds just what the call added and is empty when the groups
    // select nothing.
    return {lines.begin() + 1, lines.end()};
}

// Another class of the same base, as another module's record would be.
class OtherSettings : public CTernBaseSettings {};

TEST_F(CTernBilSettingsTest, NewRecordIsABilevelPrescription) {
    // Both models must start from the same values; the device type is the one thing that differs.
    for (DeviceType type : {SOMNIVALE_MAPLE, SOMNIVALE_MAPLEST}) {
        const CTernBilSettings s(type);
        EXPECT_EQ(s.GetDeviceType(), type);
        // Every value is widened to long so that getters of different types fit one table.
        // Pressures are in tenths of cmH2O: the IPAP default 150 is printed as "15.0 cmH2O"
        // further down.
        const struct {
            const char* name;
            long value, expected;
        } fields[] = {
            {"ConsPressure", s.GetConsPressure(), 80},
            {"PatientPressure", static_cast<long>(s.GetPatientPressure()), 80},
            {"EnableDisableFlag", s.GetEnableDisableFlag(), 0x08},
            {"CalibrationFlag", s.GetCalibrationFlag(), 0},
            {"IPAP", s.GetIPAPSetting(), 150},
            {"EPAP", s.GetEPAPSetting(), 50},
            {"BackUpFrequency", s.GetBackUpFrequency(), 100},
            {"IERatio", s.GetIERatio(), 120},
            {"SensibiliteInspiBil", s.GetSensibiliteInspiBil(), 5},
            {"SensibiliteExpiBil", s.GetSensibiliteExpiBil(), 5},
            {"RiseTime", s.GetRiseTime(), 3},
            {"MinPressure", s.GetMinPressure(), 30},
            {"MaxPressure", s.GetMaxPressure(), 250},
            {"MinCPAPPressure", s.GetMinCPAPPressure(), 40},
            {"MaxCPAPPressure", s.GetMaxCPAPPressure(), 200},
            {"TimeCounterHour", s.GetTimeCounterHour(), 0},
            {"TimeCounterMinute", s.GetTimeCounterMinute(), 0},
            {"LanguageDefined", static_cast<long>(s.GetLanguageDefined()), 0},
            {"LanguageSelected", static_cast<long>(s.GetLanguageSelected()), 0},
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
        };
        // EXPECT rather than ASSERT lets one run report every wrong default, with its field name
        // and model.
        for (const auto& f : fields) EXPECT_EQ(f.value, f.expected) << f.name << " " << type;
        EXPECT_TRUE(s.GetConfigDateTime() == CMyOleDateTime());
        EXPECT_TRUE(s.GetClientNumber().IsEmpty());
        EXPECT_TRUE(s.GetLCD().IsEmpty());
        // These three follow from the default flag word 0x08: the bilevel bit is set, while
        // pressure alter (0x01) and titration (0x80) are clear.
        EXPECT_TRUE(s.IsBilevelEnabled());
        EXPECT_FALSE(s.IsPressureAlter());
        EXPECT_FALSE(s.IsTitrationEnabled());
    }
    EXPECT_EQ(CTernBilSettings().GetDeviceType(), SOMNIVALE_MAPLE);
}

TEST_F(CTernBilSettingsTest, ClearAndChangeDeviceTypeGoBackToTheDefaults) {
    CTernBilSettings s(SOMNIVALE_MAPLE);
    // The values set here differ from the defaults (IPAP 200 against 150, a text against an empty
    // one), otherwise Clear could do nothing and still pass.
    s.SetHighPressureSetting(200);
    s.SetLCD(u"display");
    s.SetRampTime(30);
    s.Clear();
    EXPECT_EQ(s.GetIPAPSetting(), 150);
    EXPECT_TRUE(s.GetLCD().IsEmpty());
    // Compared with a fresh base record instead of a number, so the test holds if the base class
    // changes its default ramp time.
    EXPECT_EQ(s.GetRampTime(), CTernBaseSettings().GetRampTime());  // the base record too
    // Clear has just restored 150, so IPAP is moved away again to show that changing the model
    // resets it too.
    s.SetHighPressureSetting(200);
    EXPECT_EQ(s.ChangeDeviceType(SOMNIVALE_MAPLEST), 0);
    EXPECT_EQ(s.GetDeviceType(), SOMNIVALE_MAPLEST);
    EXPECT_EQ(s.GetIPAPSetting(), 150);
    EXPECT_EQ(s.GetRampTime(), CTernBaseSettings().GetRampTime());
}

TEST_F(CTernBilSettingsTest, FlagBitsChangeOnlyTheirOwnBit) {
    using Setter = void (CTernBilSettings::*)(bool);
    using Test = bool (CTernBilSettings::*)() const;
    // Pairs each setter with its getter through member pointers. `mask` is the bit or bits the
    // setter may touch, and `calibration` tells which of the two words holds them. The specific
    // circuit takes two bits at once, 0x0C.
    const struct {
        const char* name;
        Setter set;
        Test is;
        int mask;
        bool calibration;
    } bits[] = {
        {"pressure alter", &CTernBilSettings::SetPressureAlter, &CTernBilSettings::IsPressureAlter, 0x01, false},
        {"bilevel", &CTernBilSettings::SetBilevelMode, &CTernBilSettings::IsBilevelEnabled, 0x08, false},
        {"titration", &CTernBilSettings::SetTitrationFlag, &CTernBilSettings::IsTitrationEnabled, 0x80, false},
        {"tank", &CTernBilSettings::SetCalibH2OTank, &CTernBilSettings::IsCalibH2OTank, 0x01, true},
        {"15 mm tube", &CTernBilSettings::SetCalibTube15mm, &CTernBilSettings::IsCalibTube15mm, 0x02, true},
        {"specific", &CTernBilSettings::SetCalibSpecif, &CTernBilSettings::IsCalibSpecifDefined, 0x0C, true},
    };
    for (const auto& b : bits) {
        // The starts cover a clear word, a mixed one and a full one, so a setter that disturbs
        // neighbouring bits shows up. From 0x76, the specific circuit gives 0x7E when set and 0x72
        // when cleared.
        for (int start : {0x00, 0x76, 0xFF}) {
            CTernBilSettings s;
            // Reads the word again at each call, so the same lambda serves after setting and after
            // clearing.
            const auto word = [&] { return b.calibration ? s.GetCalibrationFlag() : s.GetEnableDisableFlag(); };
            if (b.calibration)
                s.SetCalibrationFlag(start);
            else
                s.SetEnableDisableFlag(start);
            (s.*b.set)(true);
            EXPECT_TRUE((s.*b.is)()) << b.name << " " << start;
            EXPECT_EQ(word(), start | b.mask) << b.name << " " << start;
            (s.*b.set)(false);
            EXPECT_FALSE((s.*b.is)()) << b.name << " " << start;
            // Clearing removes the bit even if it was there at the start: 0x76 with mask 0x02 ends
            // as 0x74, not back at 0x76.
            EXPECT_EQ(word(), start & ~b.mask) << b.name << " " << start;
        }
    }
    CTernBilSettings s;
    // Bit 0x04 alone means the specific circuit is chosen but not yet defined, which needs 0x08 as
    // well; the circuit table below shows the same state as text.
    s.SetCalibrationFlag(0x04);
    EXPECT_TRUE(s.IsCalibSpecif());
    EXPECT_FALSE(s.IsCalibSpecifDefined());
}

TEST_F(CTernBilSettingsTest, TextsOfModeCircuitAndIERatio) {
    CTernBilSettings s;
    // Starts with a text so that a getter that appended, or left its argument alone, would fail.
    CString text = u"old";
    s.GetPilotModeString(text);
    EXPECT_EQ(text, CString(u"Bilevel"));
    s.SetBilevelMode(false);
    s.GetPilotModeString(text);
    EXPECT_EQ(text, CString(u"CPAP"));

    // Bit 0x04 takes precedence over the tube and tank bits: 0x0F reads "Specific : configured"
    // although 0x01 and 0x02 are set. Without it, 0x01 adds "+ HH", 0x02 picks the 15 mm tube and
    // 0x08 has no effect.
    const struct {
        int calibration;
        const char16_t* text;
    } circuits[] = {
        {0x00, u"Ø22mm"},
        {0x01, u"Ø22mm + HH"},
        {0x02, u"Ø15mm"},
        {0x03, u"Ø15mm + HH"},
        {0x04, u"Specific : not configured"},
        {0x0F, u"Specific : configured"},
        {0x08, u"Ø22mm"},  // defined without the specific circuit
    };
    for (const auto& c : circuits) {
        s.SetCalibrationFlag(c.calibration);
        s.GetCalibString(text);
        EXPECT_EQ(text, CString(c.text)) << c.calibration;
    }

    // The kit's table; the record is not read.
    CTernBilSettings::GetIERatioString(125, text);
    // The code fits 1 to (code - 100) / 10: 125 gives 2.5, and the inspiratory share 1 / 3.5 =
    // 28.57 % is cut to 28 %. Code 140 in the next test gives 4.0 and 20 %.
    EXPECT_EQ(text, CString(u"1/2.5 (28%)"));
    // A code without a ratio text yields dashes, replacing the text of the call before.
    CTernBilSettings::GetIERatioString(145, text);
    EXPECT_EQ(text, CString(u"-/-.- (--%)"));
}

TEST_F(CTernBilSettingsTest, MainSettingsOfEachModelAndMode) {
    CTernBilSettings maple(SOMNIVALE_MAPLE);
    // The order counts, as vectors compare element by element. The ramp and comfort lines come
    // from base-class defaults that this test leaves as they are.
    const std::vector<CString> bilevel2480 = {
        u"Mode : Bilevel",
        u"EPAP : 5.0 cmH2O",
        u"IPAP : 15.0 cmH2O",
        u"pressure rise time(rt) : 3",
        u"Insp. Sens : 5",
        u"Exp. Sens : 5",
        u"Ramp time : 15 min. (45 min.)",
        u"Comfort pressure : 6.0 cmH2O",
    };
    int count = 0;
    // Group 0x80 selects the prescription lines. The count of 8 leaves out the marker line that
    // was already in the array.
    EXPECT_EQ(MainLines(maple, 0x80, &count), bilevel2480);
    EXPECT_EQ(count, 8);

    CTernBilSettings st(SOMNIVALE_MAPLEST);
    // Backup frequency is in tenths per minute: 125 is 12.5, and the line shows "12 bpm" with the
    // fraction dropped.
    st.SetBackUpFrequency(125);
    st.SetIERatio(140);
    std::vector<CString> bilevel2490 = bilevel2480;
    // The ST model adds its two lines after mode, EPAP and IPAP, hence index 3. The Maple record
    // holds both values too, but its list leaves them out.
    bilevel2490.insert(bilevel2490.begin() + 3, {u"Backup frequency : 12 bpm", u"I/E ratio : 1/4.0 (20%)"});
    EXPECT_EQ(MainLines(st, 0x80, &count), bilevel2490);
    EXPECT_EQ(count, 10);

    // An ST model in CPAP mode shows neither backup frequency nor I/E ratio: the mode decides
    // before the model does.
    CTernBilSettings cpap(SOMNIVALE_MAPLEST);
    cpap.SetBilevelMode(false);
    cpap.SetConsPressure(95);
    // Set from the start, yet absent from the first list: the patient pressure is printed only
    // once pressure alter is on.
    cpap.SetPatientPressure(105);
    const std::vector<CString> cpapLines = {
        u"Mode : CPAP",
        u"Prescribed pressure : 9.5 cmH2O",
        u"Pressure alter : no",
        u"Ramp time : 15 min. (45 min.)",
        u"Comfort pressure : 6.0 cmH2O",
    };
    EXPECT_EQ(MainLines(cpap, 0x80, &count), cpapLines);
    EXPECT_EQ(count, 5);
    cpap.SetPressureAlter(true);
    const std::vector<CString> altered = MainLines(cpap, 0x80, &count);
    EXPECT_EQ(count, 6);
    // Stops the test here if the size is wrong, since the next lines index into the vector.
    ASSERT_EQ(altered.size(), 6u);
    EXPECT_EQ(altered[2], CString(u"Pressure alter : yes"));
    EXPECT_EQ(altered[3], CString(u"Patient pressure : 10.5 cmH2O"));

    // The level comes from the low bits alone: 0x30 reads "off" and 0x34 reads 4, so the 0x30 part
    // never shows in the text.
    maple.SetHumidifierSetting(0x30);  // level 0 in the low bits
    EXPECT_EQ(MainLines(maple, 0x400), std::vector<CString>{u"Humidifier : off"});
    // 0xC00 is 0x400 with 0x800 added. The extra bit replaces the humidifier line with the
    // disabling text instead of adding a second line.
    EXPECT_EQ(MainLines(maple, 0xC00), std::vector<CString>{u"Disabling Humidifier"});
    maple.SetHumidifierSetting(0x34);
    EXPECT_EQ(MainLines(maple, 0x400), std::vector<CString>{u"Humidifier : 4"});
    maple.SetCalibrationFlag(0x03);
    EXPECT_EQ(MainLines(maple, 0x4000), std::vector<CString>{u"Patient circuit : Ø15mm + HH"});
    // Groups combine: eight prescription lines, one humidifier line and one circuit line make 10.
    EXPECT_EQ(MainLines(maple, 0x4400 | 0x80, &count).size(), 10u);
    EXPECT_EQ(MainLines(maple, 0x01, &count).size(), 0u);
    // The count was 10 after the call before, so 0 shows that it was really returned for a group
    // with no lines.
    EXPECT_EQ(count, 0);
}

TEST_F(CTernBilSettingsTest, EqualityAndContentEqualityUseTheirOwnFieldLists) {
    using Change = std::function<void(CTernBilSettings&)>;
    // Each case changes one field. Display text and effective date count in neither comparison;
    // limits, hour meter, client number and languages count in operator== alone; prescription,
    // flags and calibration count in both. A field added to the record needs a row here to fix
    // which group it belongs to.
    const struct {
        const char* name;
        Change change;
        bool equal;
        bool contentEqual;
    } cases[] = {
        {"display text", [](CTernBilSettings& s) { s.SetLCD(u"other"); }, true, true},
        {"effective date", [](CTernBilSettings& s) { s.SetConfigDateTime(CMyOleDateTime(2024, 1, 1, 0, 0, 0)); }, true,
         true},
        {"central pause threshold", [](CTernBilSettings& s) { s.SetSeuilDetPauseCentrale(21); }, false, true},
        {"normal limit", [](CTernBilSettings& s) { s.SetNormalLimit(77); }, false, true},
        {"hour meter", [](CTernBilSettings& s) { s.SetTimeCounterMinute(1); }, false, true},
        {"client number", [](CTernBilSettings& s) { s.SetClientNumber(u"A1"); }, false, true},
        {"languages", [](CTernBilSettings& s) { s.SetLanguageSelected(2); }, false, true},
        {"minimum CPAP pressure", [](CTernBilSettings& s) { s.SetMinCPAPPressure(41); }, false, true},
        {"IPAP", [](CTernBilSettings& s) { s.SetHighPressureSetting(151); }, false, false},
        {"EPAP", [](CTernBilSettings& s) { s.SetLowPressureSetting(51); }, false, false},
        {"backup", [](CTernBilSettings& s) { s.SetBackUpFrequency(0); }, false, false},
        {"I:E", [](CTernBilSettings& s) { s.SetIERatio(125); }, false, false},
        {"rise time", [](CTernBilSettings& s) { s.SetRiseTime(4); }, false, false},
        {"expiratory trigger", [](CTernBilSettings& s) { s.SetSensibiliteExpiBil(6); }, false, false},
        {"flag word", [](CTernBilSettings& s) { s.SetTitrationFlag(true); }, false, false},
        {"calibration", [](CTernBilSettings& s) { s.SetCalibH2OTank(true); }, false, false},
        {"patient pressure", [](CTernBilSettings& s) { s.SetPatientPressure(90); }, false, false},
        {"comfort pressure (base)", [](CTernBilSettings& s) { s.SetComfortPressure(70); }, false, false},
        {"ramp time (base)", [](CTernBilSettings& s) { s.SetRampTime(5); }, false, false},
        {"language (base only)", [](CTernBilSettings& s) { s.SetLanguage(CPAP_LANG_FRENCH); }, false, true},
    };
    for (const auto& c : cases) {
        // Fresh records for each case keep an earlier change from hiding the effect of this one.
        const CTernBilSettings a;
        CTernBilSettings b;
        c.change(b);
        EXPECT_EQ(a == b, c.equal) << c.name;
        EXPECT_EQ(a != b, !c.equal) << c.name;
        EXPECT_EQ(a.IsContentEqual(b), c.contentEqual) << c.name;
    }
}

TEST_F(CTernBilSettingsTest, CopiesTakeEveryFieldAndOtherClassesNothing) {
    CTernBilSettings source(SOMNIVALE_MAPLEST);
    // Display text and date are chosen on purpose: operator== does not look at them, so the loop
    // below has to check them one by one.
    source.SetLCD(u"Maple ST");
    source.SetClientNumber(u"0123456789");
    source.SetConfigDateTime(CMyOleDateTime(2024, 5, 6, 7, 8, 0));
    source.SetLanguageDefined(0x0F);
    source.SetHighPressureSetting(180);
    source.SetRampTime(25);

    const CTernBilSettings copied(source);
    CTernBilSettings assigned;
    assigned.Assign(source);
    // The caller owns what AllocCopy returns, so the unique_ptr frees it. The cast then proves
    // that the copy is of the full class and not just its base.
    const std::unique_ptr<TimeStampedElement> allocated(source.AllocCopy());
    const auto* fromAlloc = dynamic_cast<const CTernBilSettings*>(allocated.get());
    ASSERT_NE(fromAlloc, nullptr);
    // The casts give all three pointers one type, which the braced list needs.
    for (const CTernBilSettings* s :
         {static_cast<const CTernBilSettings*>(&copied), static_cast<const CTernBilSettings*>(&assigned), fromAlloc}) {
        EXPECT_TRUE(*s == source);
        EXPECT_EQ(s->GetDeviceType(), SOMNIVALE_MAPLEST);
        EXPECT_EQ(s->GetLCD(), CString(u"Maple ST"));
        EXPECT_TRUE(s->GetConfigDateTime() == CMyOleDateTime(2024, 5, 6, 7, 8, 0));
        EXPECT_EQ(s->GetLanguageDefined(), 0x0Fu);
        EXPECT_EQ(s->GetRampTime(), 25u);
    }

    const OtherSettings other;
    CTernBilSettings kept(source);
    // Assigning from a sibling class must leave the record whole, including the display text that
    // operator== would not notice. The content comparison with such a class is false.
    kept.Assign(other);
    EXPECT_TRUE(kept == source);
    EXPECT_EQ(kept.GetLCD(), CString(u"Maple ST"));
    EXPECT_FALSE(kept.IsContentEqual(other));
}

}  // namespace
