// The Tern-platform settings record: defaults, the humidifier byte, content equality, pressure
// units and the text lines of what a card carries.

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "plover/tern/CTernBaseSettings.h"

namespace {

// Registers the string table before each test, because many of the expected values below are
// display texts.
class CTernBaseSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

// Turns the array into a vector so that one comparison covers the number of lines, their order and
// their text.
std::vector<CString> Lines(const CStringArray& a) {
    return {a.begin(), a.end()};
}

// A module's settings with one main line of its own.
class ModuleSettings : public CTernBaseSettings {
public:
    // Appends to the array without clearing it and returns 7 whatever the mask. The base gives 0,
    // so a 7 coming back through GetMainSettingsString shows that the override was called.
    int GetMainSettings(CStringArray& lines, DWORD mask) override {
        if (mask & 0x80) lines.Add(u"Pressure : 10.0 cmH2O");
        if (mask & 0x400) lines.Add(u"Humidifier : 3");
        return 7;
    }
};

TEST_F(CTernBaseSettingsTest, ValuesAtConstruction) {
    const CTernBaseSettings s;
    EXPECT_EQ(s.GetDeviceType(), DEVICE_TYPE_NONE);
    EXPECT_TRUE(s.GetPatientReference().IsEmpty());
    // A new record's date is the number zero and still has the status valid, so the status alone
    // does not tell whether a date was set.
    EXPECT_DOUBLE_EQ(static_cast<double>(s.GetDate()), 0.0);
    EXPECT_EQ(s.GetDate().GetStatus(), COleDateTime::valid);
    EXPECT_EQ(s.GetPressureUnit(), PRESSURE_UNIT_CMH2O);
    EXPECT_EQ(s.GetLanguage(), CPAP_LANG_ENGLISH);
    // Level 1 in the low four bits with bit 0x10 clear.
    EXPECT_EQ(s.GetHumidifierSetting(), 0x01);
    EXPECT_EQ(s.GetLCDContrast(), 5);
    EXPECT_EQ(s.GetLimMiniPressure(), 40);
    EXPECT_EQ(s.GetLimMaxiPressure(), 200);
    EXPECT_EQ(s.GetComfortPressure(), 60u);
    EXPECT_EQ(s.GetRampTime(), 15u);
    EXPECT_EQ(s.GetMaxRampTime(), 45u);
    // The shift counts quarter hours: 24 * 15 minutes is the "+ 06:00" expected in
    // CardLinesFollowTheMask.
    EXPECT_EQ(s.GetTimeShift(), 24);
    EXPECT_EQ(s.IsPermanentHH(), 1);
    EXPECT_EQ(s.IsValidatedHH(), 0);
    EXPECT_FALSE(s.IsReliableTimeStamp());
    // The next-reminder dates start at midnight on 1 January 1996, not at zero as the record's own
    // date does.
    for (const CMyOleDateTime& d : {s.GetNextReminderFilter(), s.GetNextReminderMask(), s.GetNextReminderService(),
                                    s.GetNextReminderMemoryCard()})
        EXPECT_TRUE(d == CMyOleDateTime(1996, 1, 1, 0, 0, 0));
    EXPECT_DOUBLE_EQ(static_cast<double>(s.GetGlobalDuration()), 0.0);
}

// InitMembers puts a used record back to its construction values but leaves the device type alone.
// The ramp time goes from 5 back to 15, the time stamp flag is cleared and the serial number is
// emptied.
TEST_F(CTernBaseSettingsTest, InitMembersKeepsOnlyTheDeviceType) {
    CTernBaseSettings s;
    s.SetDeviceType(SOMNIVALE_BIRCH);
    s.SetRampTime(5);
    s.SetTimeStampReliable();
    s.SetSerialNumber(u"N1");
    s.InitMembers();
    EXPECT_EQ(s.GetDeviceType(), SOMNIVALE_BIRCH);
    EXPECT_EQ(s.GetRampTime(), 15u);
    EXPECT_FALSE(s.IsReliableTimeStamp());
    EXPECT_TRUE(s.GetSerialNumber().IsEmpty());
}

// One byte holds the level in its low four bits and the validated/permanent state in bit 0x10; bit
// 0x20 has to survive every setter. SetValidatedHH sets bit 0x10 even for 0 (0x05 becomes 0x15),
// so its argument does not switch the state off. SetPermanentHH(1) clears the bit (0x35 becomes
// 0x25), and SetPermanentHH(0) leaves a set bit set. SetHumidifierLevel(0x1F) stores only 0x0F, so
// 0x25 becomes 0x2F and the argument's bit 0x10 does not leak into the state.
TEST_F(CTernBaseSettingsTest, HumidifierSettingByte) {
    struct Case {
        const char* name;
        BYTE before;
        std::function<void(CTernBaseSettings&)> change;
        BYTE after;
    } cases[] = {
        {"validated 1", 0x25, [](CTernBaseSettings& s) { s.SetValidatedHH(1); }, 0x35},
        {"validated 0", 0x05, [](CTernBaseSettings& s) { s.SetValidatedHH(0); }, 0x15},
        {"validated 2", 0x25, [](CTernBaseSettings& s) { s.SetValidatedHH(2); }, 0x35},
        {"permanent 1", 0x35, [](CTernBaseSettings& s) { s.SetPermanentHH(1); }, 0x25},
        {"permanent 0", 0x35, [](CTernBaseSettings& s) { s.SetPermanentHH(0); }, 0x35},
        {"level", 0x25, [](CTernBaseSettings& s) { s.SetHumidifierLevel(0x1F); }, 0x2F},
    };
    for (const Case& c : cases) {
        CTernBaseSettings s;
        s.SetHumidifierSetting(c.before);
        c.change(s);
        EXPECT_EQ(s.GetHumidifierSetting(), c.after) << c.name;
        // The level has to come back without the upper bits: 0x35 reads as 5.
        EXPECT_EQ(s.GetHumidifierLevel(), c.after & 0x0F) << c.name;
    }
}

TEST_F(CTernBaseSettingsTest, EqualityIsTheContentNotTheTimeStamp) {
    CTernBaseSettings a;
    CTernBaseSettings b;
    // Only the date differs from the default record, and both forms of comparison must ignore it.
    b.SetDate(CMyOleDateTime(2013, 6, 14, 10, 0, 0));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.IsContentEqual(b));

    using Change = std::function<void(CTernBaseSettings&)>;
    // Each change is compared with an untouched record, so it must set something other than the
    // construction value: ramp time 16 against 15, contrast 6 against 5, permanent 0 against 1. A
    // default value here would leave the records equal and fail the check. The filter date is
    // moved by a single second, so the comparison has to be exact to the second.
    const Change changes[] = {
        [](CTernBaseSettings& s) { s.SetPatientReference(u"REF"); },
        [](CTernBaseSettings& s) { s.SetDeviceType(SOMNIVALE_CEDAR); },
        [](CTernBaseSettings& s) { s.SetSerialNumber(u"1"); },
        [](CTernBaseSettings& s) { s.SetPressureUnit(PRESSURE_UNIT_HPA); },
        [](CTernBaseSettings& s) { s.SetLanguage(CPAP_LANG_GERMAN); },
        [](CTernBaseSettings& s) { s.SetHumidifierLevel(3); },
        [](CTernBaseSettings& s) { s.SetHumidificerError(TERN_HH_SETTING); },
        [](CTernBaseSettings& s) { s.SetLCDContrast(6); },
        [](CTernBaseSettings& s) { s.SetComfortPressure(61); },
        [](CTernBaseSettings& s) { s.SetRampTime(16); },
        [](CTernBaseSettings& s) { s.SetMaxRampTime(46); },
        [](CTernBaseSettings& s) { s.SetOnline(1); },
        [](CTernBaseSettings& s) { s.SetRampActivated(1); },
        [](CTernBaseSettings& s) { s.SetComplianceActivated(1); },
        [](CTernBaseSettings& s) { s.SetSessionCount(1); },
        [](CTernBaseSettings& s) { s.SetTimeShift(-1); },
        [](CTernBaseSettings& s) { s.SetReminderMaskFlag(true); },
        [](CTernBaseSettings& s) { s.SetReminderFilterFlag(true); },
        [](CTernBaseSettings& s) { s.SetReminderServiceFlag(true); },
        [](CTernBaseSettings& s) { s.SetReminderMemoryCardFlag(true); },
        [](CTernBaseSettings& s) { s.SetReminderFilter(1); },
        [](CTernBaseSettings& s) { s.SetReminderMask(1); },
        [](CTernBaseSettings& s) { s.SetReminderService(1); },
        [](CTernBaseSettings& s) { s.SetReminderMemoryCard(1); },
        [](CTernBaseSettings& s) { s.SetNextReminderFilter(CMyOleDateTime(1996, 1, 1, 0, 0, 1)); },
        [](CTernBaseSettings& s) { s.SetNextReminderMask(CMyOleDateTime(1997, 1, 1, 0, 0, 0)); },
        [](CTernBaseSettings& s) { s.SetNextReminderService(CMyOleDateTime(1997, 1, 1, 0, 0, 0)); },
        [](CTernBaseSettings& s) { s.SetNextReminderMemoryCard(CMyOleDateTime(1997, 1, 1, 0, 0, 0)); },
        [](CTernBaseSettings& s) { s.SetButtonFeedbackPressed(1); },
        [](CTernBaseSettings& s) { s.SetButtonSettingsPressed(1); },
        [](CTernBaseSettings& s) { s.SetButtonRampPressed(1); },
        [](CTernBaseSettings& s) { s.SetButtonOnOffPressed(1); },
        [](CTernBaseSettings& s) { s.SetHumidificerPCBDetected(1); },
        [](CTernBaseSettings& s) { s.SetPermanentHH(0); },
        [](CTernBaseSettings& s) { s.SetTimeStampReliable(); },
    };
    // The lambdas have no names, so the position in the table, counted from 0, identifies a
    // failing change.
    int i = 0;
    for (const Change& change : changes) {
        CTernBaseSettings changed;
        change(changed);
        EXPECT_TRUE(a != changed) << "change " << i;
        CTernBaseSettings copy;
        // If Assign left out the changed field, the copy would keep its default there and differ
        // from the source. The date takes no part in equality, so the next test checks it
        // separately.
        copy.Assign(changed);
        EXPECT_TRUE(copy == changed) << "change " << i;
        ++i;
    }
}

TEST_F(CTernBaseSettingsTest, AssignCopiesTheDatesAndRefusesAnotherFamily) {
    CTernBaseSettings a;
    a.SetDate(CMyOleDateTime(2013, 6, 15, 8, 0, 0));
    CTernBaseSettings b;
    b.Assign(a);
    EXPECT_TRUE(b.GetDate() == a.GetDate());
    EXPECT_TRUE(b.GetNCDate() == CMyOleDateTime(2013, 6, 14, 0, 0, 0)) << "a morning belongs to the night before";

    // Implements just enough of CPPCSettings to be created. It reports the same device type as a
    // new CTernBaseSettings, so the refusal has to come from the class and not from the device
    // type.
    struct Other : CPPCSettings {
        void Assign(const CPPCSettings&) override {}
        void Serialize(CArchive&) override {}
        DeviceType GetDeviceType() const override { return DEVICE_TYPE_NONE; }
    } other;
    // Assign accepts any CPPCSettings at compile time, so a wrong family shows up only at run
    // time, as an exception the caller must expect.
    EXPECT_THROW(b.Assign(other), std::bad_cast);
}

// Pressures are whole tenths of a cmH2O: 125 * 0.1 is 12.5. In hPa, 125 * 0.098 is 12.25, right on
// the rounding edge, and "12.3" is expected; a change of rounding or precision could turn it into
// 12.2. Unit 2 stands for a value outside the two known ones and has to behave as cmH2O.
TEST_F(CTernBaseSettingsTest, PressureUnits) {
    struct Case {
        int unit;
        const char16_t* text;
        float coeff;
        const char16_t* pressure;
    } cases[] = {
        {0, u"cmH2O", 0.1f, u"12.5 cmH2O"}, {1, u"hPa", 0.098f, u"12.3 hPa"}, {2, u"cmH2O", 0.1f, u"12.5 cmH2O"}};
    for (const Case& c : cases) {
        CTernBaseSettings s;
        s.SetPressureUnit(static_cast<CPAP_PRESSURE_UNIT>(c.unit));
        EXPECT_EQ(s.GetStringPressureUnit(), CString(c.text)) << c.unit;
        // The unit's text can be had as a return value or through an out parameter, and both must
        // agree.
        CString text;
        s.GetPressureUnitString(text);
        EXPECT_EQ(text, CString(c.text)) << c.unit;
        EXPECT_FLOAT_EQ(s.GetPressureUnitCoeff(), c.coeff) << c.unit;
        EXPECT_EQ(s.FormatPressure(125), CString(c.pressure)) << c.unit;
    }
}

TEST_F(CTernBaseSettingsTest, LanguageNames) {
    // Codes 18 and 31 have no name and give the code plus one as text. Codes 32 and -1 lie outside
    // the range and must leave the caller's string as it was.
    struct Case {
        int code;
        const char16_t* name;
    } cases[] = {{0, u"French"}, {1, u"English US"}, {3, u"German"},  {17, u"Japanese"},
                 {18, u"19"},    {31, u"32"},        {32, u"before"}, {-1, u"before"}};
    for (const Case& c : cases) {
        CTernBaseSettings s;
        s.SetLanguage(static_cast<CPAP_LANGUAGE>(c.code));
        // A text no language has, so that an untouched string can be told from a written one.
        CString name = u"before";
        s.GetLanguageStr(name);
        EXPECT_EQ(name, CString(c.name)) << c.code;
    }
}

TEST_F(CTernBaseSettingsTest, CardLinesFollowTheMask) {
    // Bit 0x02 asks for the reminders, 0x10 for the time shift, 0x20 for the pressure unit and
    // 0x40 for the language. A shift of -5 is 75 minutes, shown as "- 01:15"; the sign is kept
    // apart from the hours, so -1 still shows as "- 00:15". Zero has a form of its own, "+ 0:00",
    // with one hour digit.
    struct Case {
        const char* name;
        std::function<void(CTernBaseSettings&)> setup;
        DWORD mask;
        std::vector<CString> lines;
    } cases[] = {
        {"time shift -5", [](CTernBaseSettings& s) { s.SetTimeShift(-5); }, 0x10, {u"Time shift :  - 01:15"}},
        {"time shift 0", [](CTernBaseSettings& s) { s.SetTimeShift(0); }, 0x10, {u"Time shift :  + 0:00"}},
        {"time shift 24", [](CTernBaseSettings& s) { s.SetTimeShift(24); }, 0x10, {u"Time shift :  + 06:00"}},
        {"time shift -1", [](CTernBaseSettings& s) { s.SetTimeShift(-1); }, 0x10, {u"Time shift :  - 00:15"}},
        {"time shift 7", [](CTernBaseSettings& s) { s.SetTimeShift(7); }, 0x10, {u"Time shift :  + 01:45"}},
        {"reminders in card order",
         [](CTernBaseSettings& s) {
             // The memory card is set first but listed last, so the order of the lines does not
             // follow the order of the calls. The mask reminder has its flag on and no interval,
             // which reads "off".
             s.SetReminderMemoryCardFlag(true);
             s.SetReminderMemoryCard(30);
             s.SetReminderFilterFlag(true);
             s.SetReminderFilter(3);
             s.SetReminderMaskFlag(true);
             s.SetReminderService(9);  // flag off: not listed
         },
         0x02,
         {u"Reminder - Filter : 3", u"Reminder - Mask : off", u"Reminder - Memory Card : 30"}},
        {"language also lists the reminders",
         [](CTernBaseSettings& s) {
             // Bit 0x40 alone brings out this reminder as well, ahead of the language line.
             s.SetReminderServiceFlag(true);
             s.SetReminderService(12);
             s.SetLanguage(CPAP_LANG_DUTCH);
         },
         0x40,
         {u"Reminder - Service : 12", u"Language : Dutch"}},
        {"pressure unit hPa",
         [](CTernBaseSettings& s) { s.SetPressureUnit(PRESSURE_UNIT_HPA); },
         0x20,
         {u"Pressure unit : hPa"}},
        {"pressure unit 2",
         [](CTernBaseSettings& s) { s.SetPressureUnit(static_cast<CPAP_PRESSURE_UNIT>(2)); },
         0x20,
         {u"Pressure unit : cmH2O"}},
        {"new patient and patient information",
         [](CTernBaseSettings&) {},
         0x300,
         {u"New patient and complete reconfiguration of the device.", u"Modification of patient information  : yes"}},
        {"groups of the modules only", [](CTernBaseSettings& s) { s.SetReminderFilterFlag(true); }, 0x1C80, {}},
    };
    for (const Case& c : cases) {
        CTernBaseSettings s;
        c.setup(s);
        CStringArray lines;
        // The result is 0 even where lines were added, so it is not a line count.
        EXPECT_EQ(s.GetStrSettings(lines, c.mask), 0) << c.name;
        EXPECT_EQ(Lines(lines), c.lines) << c.name;
    }
}

TEST_F(CTernBaseSettingsTest, ModuleLinesComeAfterTheNewPatientLine) {
    ModuleSettings s;
    s.SetTimeShift(4);
    CStringArray lines;
    lines.Add(u"kept");
    // 0x490 is 0x400, 0x80 and 0x10: the module's two lines, then the time shift. The line already
    // in the array stays first, because GetStrSettings appends.
    s.GetStrSettings(lines, 0x490);
    EXPECT_EQ(Lines(lines),
              (std::vector<CString>{u"kept", u"Pressure : 10.0 cmH2O", u"Humidifier : 3", u"Time shift :  + 01:00"}));
    lines.RemoveAll();
    // 0x1B0 is 0x100, 0x80, 0x20 and 0x10. The new patient line of bit 0x100 has to come before
    // the module's own lines.
    s.GetStrSettings(lines, 0x1B0);
    EXPECT_EQ(lines[0], CString(u"New patient and complete reconfiguration of the device."));
    EXPECT_EQ(lines[1], CString(u"Pressure : 10.0 cmH2O"));

    CString text = u"old";
    // Replaces the old text, joins the lines with CR LF without one at the end, and hands on the
    // module's result.
    EXPECT_EQ(s.GetMainSettingsString(text, 0x480), 7);
    EXPECT_EQ(text, CString(u"Pressure : 10.0 cmH2O\r\nHumidifier : 3"));
    CTernBaseSettings base;
    // Without module lines the text is emptied, not left at its previous content.
    EXPECT_EQ(base.GetMainSettingsString(text, 0xFFFF), 0);
    EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
