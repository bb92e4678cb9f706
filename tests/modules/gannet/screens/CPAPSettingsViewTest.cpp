// The Gannet settings form: the kit's contracts of its three hosts on Gannet's configuration,
// then the scroll rules of its bars and how they pull one another, the controls written back
// into the record, Default, and the card's setting groups.

#include <QColor>
#include <QImage>

#include "common/dialogs/MsgDlg.h"
#include "modules/gannet/screens/CPAPSettingsView.h"
#include "modules/gannet/screens/DlgCPAPSettings.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "plover/card/CTernDeviceSCard.h"
#include "tests/modules/kit/screens/SettingsFormContract.h"

namespace {

using namespace screens_test;
using namespace gannet::settings_ids;
using gannet::CPAPSettingsView;
using gannet::CTernAutoSettings;
using settings_contract::SettingsFormContract;

// A device's settings: CPAP 10.0 cmH2O, auto range 6.0 to 16.0, ramp 15 of 30 minutes from 5.0.
CTernAutoSettings DeviceSettings(DeviceType code = SOMNIVALE_CEDAR) {
    // Pressures are in tenths of a cmH2O and ramp times in whole minutes, so 100 means 10.0 cmH2O
    // and 15 means 15 min. The tests below start from these exact numbers, so a change here shifts
    // their expected positions. Prescribed and patient pressure are equal on purpose: a difference
    // between them reads as an alteration.
    CTernAutoSettings s(code);
    s.SetModeOsprey(0, false);
    s.SetConsPressure(100);
    s.SetPatientPressure(100);
    s.SetMinPressure(60);
    s.SetMaxPressure(160);
    s.SetComfortPressure(50);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    s.SetPresMaxCmdPause(120);
    s.SetHumidificerPCBDetected(1);
    s.SetHumidifierLevel(3);
    s.SetValidatedHH(1);
    // The tank shows up as bit 0x01 of the calibration flag that the save test compares.
    s.SetCalibH2OTank(true);
    return s;
}

// The device record again, switched to the automatic mode with its range of 60 to 160.
CTernAutoSettings AutoSettings() {
    CTernAutoSettings s = DeviceSettings();
    // 0x24 is the automatic mode 0x04 plus the flow limitation command 0x20; unticking that
    // command leaves 0x04.
    s.SetModeOsprey(0x24, false);
    // The memory holds the same word, because a form that was switched to CPAP takes the automatic
    // word back from there.
    s.SetOspreyMemory(0x24, false);
    // 80 lies inside the range but above 50, where a test drags the maximum. With the 50 of the
    // device record the pull on the comfort pressure could not be seen.
    s.SetComfortPressure(80);
    return s;
}

// Tells the kit's typed contract which form, record and dialog to use, how to create the form and
// which bar to edit. The SettingsForm fixture is built on it too, so a change here reaches both
// the shared tests and the ones below.
struct GannetForm {
    using Form = CPAPSettingsView;
    using Settings = CTernAutoSettings;
    using Dialog = gannet::DlgCPAPSettings;

    static constexpr UINT kDeviceChildId = CPAPSettingsView::kChildId;
    static bool Create(Form& f, CWnd& parent) {
        return f.Create(Form::kClassName, Form::kWindowName, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 660), &parent,
                        kDeviceChildId);
    }
    static void RegisterResources() {}
    static Settings Record() { return DeviceSettings(); }
    static Settings CardRecord() { return DeviceSettings(); }
    static Settings Result(Form& f) {
        // The form fills a default record, so a value that differs from the defaults can only have
        // come from the form.
        Settings out;
        f.GetNewSettings(out);
        return out;
    }
    static Settings DialogResult(Dialog& d) {
        Settings out;
        d.GetNewSettings(out);
        return out;
    }
    // The prescribed pressure, 10.0 cmH2O.
    static constexpr int kEditedBar = IDC_PRESSURE_BAR;
    static int Edited(const Settings& s) { return s.GetConsPressure(); }
    // Must match the prescribed pressure that DeviceSettings() sets.
    static constexpr int kEditedBefore = 100;

    static constexpr DeviceType kDialogDefaults = SOMNIVALE_CEDAR;
    static void Caption(Dialog&) {}  // the dialog's own
    static constexpr const char16_t* kShownCaption = u"Programmed settings";
    static constexpr UINT kDialogFormId = 0;
    static constexpr const char* kDialogShot = "gannet-settings-dialog";
    static constexpr const char* kCardShot = "gannet-settings-card";
};

using SettingsForm = settings_contract::SettingsFormContract<GannetForm>;

TEST_F(SettingsForm, BarsStepByThePageAndDragOnTheirOwnMultiples) {
    // A dragged thumb is rounded down to the bar's multiple, not to the nearest one: 133 on the
    // 0.5 step becomes 130, not 135, and 13 on 5 minutes becomes 10. Arrows add one step to the
    // loaded value, 100 to 105 or 30 to 35. A thumb beyond the end stops there, so 44 minutes
    // becomes the loaded maximum of 30.
    const struct {
        const char* what;
        const char16_t* increment;
        int bar;
        UINT code;
        // Counts only for SB_THUMBTRACK; the other codes pass 0.
        UINT thumb;
        int expected;
    } cases[] = {
        {"pressure dragged with the 0.5 step", u"5", IDC_PRESSURE_BAR, SB_THUMBTRACK, 133, 130},
        {"pressure dragged with the 1.0 step", u"10", IDC_PRESSURE_BAR, SB_THUMBTRACK, 137, 130},
        {"pressure arrow with the 0.5 step", u"5", IDC_PRESSURE_BAR, SB_LINERIGHT, 0, 105},
        {"pressure right end", u"10", IDC_PRESSURE_BAR, SB_RIGHT, 0, 200},
        {"latency dragged on 5 minutes", u"10", IDC_RAMP_BAR, SB_THUMBTRACK, 13, 10},
        {"latency stops at its maximum", u"10", IDC_RAMP_BAR, SB_THUMBTRACK, 44, 30},
        {"max latency dragged with the 1.0 step", u"10", IDC_MAX_RAMP_BAR, SB_THUMBTRACK, 38, 30},
        {"max latency arrows by 5", u"10", IDC_MAX_RAMP_BAR, SB_LINERIGHT, 0, 35},
    };
    for (const auto& c : cases) {
        // Written before the form is opened, so that the form starts with this step.
        WriteIncrement(c.increment);
        CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
        Scroll(f, c.bar, c.code, c.thumb);
        EXPECT_EQ(Bar(f, c.bar).GetScrollPos(), c.expected) << c.what;
    }
    // A longer maximum ramp time lets the ramp time go further.
    CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
    Scroll(f, IDC_MAX_RAMP_BAR, SB_LINERIGHT);
    // The order matters: the arrow first raises the maximum from 30 to 35, and only then can the
    // right end of the ramp bar be 35.
    Scroll(f, IDC_RAMP_BAR, SB_RIGHT);
    EXPECT_EQ(Bar(f, IDC_RAMP_BAR).GetScrollPos(), 35);
    EXPECT_EQ(ItemText(f, IDC_RAMP_VALUE), u"35 min");
}

// The comfort pressure may equal the pressure but not exceed it. Both are brought to 70, then one
// arrow takes the pressure to 60, which drags the comfort pressure along and sets the ramp time
// from 15 to 0.
TEST_F(SettingsForm, LoweringThePressureToTheComfortPressureResetsTheRamp) {
    CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
    // 70 is still above the comfort pressure of 50, so this move must leave the comfort and ramp
    // bars alone.
    Scroll(f, IDC_PRESSURE_BAR, SB_THUMBTRACK, 70);
    EXPECT_EQ(Bar(f, IDC_COMFORT_BAR).GetScrollPos(), 50) << "still below the pressure";
    EXPECT_EQ(Bar(f, IDC_RAMP_BAR).GetScrollPos(), 15);
    Scroll(f, IDC_COMFORT_BAR, SB_RIGHT);
    EXPECT_EQ(Bar(f, IDC_COMFORT_BAR).GetScrollPos(), 70) << "the comfort pressure stops at the pressure";
    Scroll(f, IDC_PRESSURE_BAR, SB_LINELEFT);
    // Read from the record, not the bars, to show that the pulled values are saved as well.
    const CTernAutoSettings s = Result();
    EXPECT_EQ(s.GetConsPressure(), 60);
    EXPECT_EQ(s.GetComfortPressure(), 60u);
    EXPECT_EQ(s.GetRampTime(), 0u);
    EXPECT_EQ(ItemText(f, IDC_COMFORT_VALUE), u"6.0 cmH2O");
}

// The range may shrink to a single value but never turn round: whichever bar is moved past the
// other takes it along.
TEST_F(SettingsForm, MinimumAndMaximumPushEachOther) {
    CPAPSettingsView& f = OpenOnDevice(AutoSettings());
    EXPECT_FALSE(Visible(f, IDC_PRESSURE_BAR));
    EXPECT_TRUE(Visible(f, IDC_MIN_BAR));
    // 50 is below the minimum of 60 and the comfort pressure of 80, so both have to come down with
    // the maximum.
    Scroll(f, IDC_MAX_BAR, SB_THUMBTRACK, 50);
    EXPECT_EQ(Bar(f, IDC_MAX_BAR).GetScrollPos(), 50);
    EXPECT_EQ(Bar(f, IDC_MIN_BAR).GetScrollPos(), 50) << "pushed down with the maximum";
    EXPECT_EQ(Bar(f, IDC_COMFORT_BAR).GetScrollPos(), 50) << "the comfort pressure follows the maximum down";
    EXPECT_EQ(ItemText(f, IDC_COMFORT_VALUE), u"5.0 cmH2O");
    // This text has a leading blank and none before the unit, unlike the comfort text above; the
    // comparison is exact.
    EXPECT_EQ(ItemText(f, IDC_MIN_VALUE), u" 5.0cmH2O");
    // The opposite direction: 170 is above the maximum, now 50, and lifts it.
    Scroll(f, IDC_MIN_BAR, SB_THUMBTRACK, 170);
    EXPECT_EQ(Bar(f, IDC_MAX_BAR).GetScrollPos(), 170) << "pushed up with the minimum";
    Scroll(f, IDC_APNEA_BAR, SB_RIGHT);
    EXPECT_EQ(Bar(f, IDC_APNEA_BAR).GetScrollPos(), 170) << "the apnoea command stays in the range";
    const CTernAutoSettings s = Result();
    EXPECT_EQ(s.GetMinPressure(), 170);
    EXPECT_EQ(s.GetMaxPressure(), 170);
    EXPECT_EQ(s.GetPresMaxCmdPause(), 170);
}

// Shown pressures are converted at about 0.98 hPa to the cmH2O: 10.0 becomes 9.8, the patient's
// 9.0 becomes 8.8 and the 0.5 step 0.49. The alteration labels keep their figures and change only
// the unit.
TEST_F(SettingsForm, HectopascalsShowTheConvertedValuesAndKeepTheAlterationNumbers) {
    CTernAutoSettings s = DeviceSettings();
    s.SetPressureUnit(PRESSURE_UNIT_HPA);
    s.SetEnableDisableFlag(gannet::ENABLE_PRESSURE_ALTER);
    // Ten tenths below the prescribed 100, which must select the -1.0 radio.
    s.SetPatientPressure(90);
    CPAPSettingsView& f = OpenOnDevice(s);
    EXPECT_EQ(ItemText(f, IDC_PRESSURE_VALUE), u"9.8 hPa");
    EXPECT_EQ(ItemText(f, IDC_RADIO_STEP_05), u"0.49 hPa");
    EXPECT_EQ(ItemText(f, IDC_RADIO_STEP_10), u"0.98 hPa");
    EXPECT_EQ(ItemText(f, modkit::IDC_LABEL_ALTER_M10), u"-1.0hPa");
    EXPECT_EQ(ItemText(f, modkit::IDC_LABEL_ALTER_P05), u"+0.5hPa");
    EXPECT_TRUE(Checked(f, modkit::IDC_CHECK_PRESSURE_ALTER));
    EXPECT_TRUE(Checked(f, modkit::IDC_RADIO_ALTER_M10)) << "prescribed 100, patient 90";
    EXPECT_TRUE(Visible(f, modkit::IDC_RADIO_ALTER_M10));
    EXPECT_EQ(ItemText(f, modkit::IDC_PATIENT_PRESSURE), u"8.8 hPa");
    // The picture is only saved; no check here compares it.
    driver.GrabToPng(&f, ShotPath("gannet-settings-cpap-hpa"));
}

TEST_F(SettingsForm, TheCpapModelNeverShowsTheAutomaticMode) {
    CTernAutoSettings s = AutoSettings();
    // The record starts out automatic and is then given the CPAP model's type, so the missing
    // automatic controls are tested on a record that began with that mode.
    s.ChangeDeviceType(SOMNIVALE_BIRCH);
    CPAPSettingsView& f = OpenOnDevice(s);
    EXPECT_FALSE(Visible(f, IDC_BUTTON_AUTO));
    for (int id : {IDC_MIN_BAR, IDC_MAX_BAR, IDC_APNEA_BAR, IDC_AUTO_GROUP, IDC_CHECK_FL})
        EXPECT_FALSE(Visible(f, id)) << id;
    EXPECT_TRUE(Visible(f, IDC_PRESSURE_BAR));
    EXPECT_EQ(ItemText(f, IDC_RAMP_GROUP), u"Ramp");

    // The counterpart: the same automatic record on a Cedar shows the automatic controls, and the
    // ramp group is called a latency time.
    CPAPSettingsView& g = OpenOnDevice(AutoSettings(), CTernAutoSettings(SOMNIVALE_CEDAR), true);
    EXPECT_TRUE(Visible(g, IDC_BUTTON_ADVANCED));
    EXPECT_EQ(ItemText(g, IDC_RAMP_GROUP), u"Latency time");
    driver.GrabToPng(&g, ShotPath("gannet-settings-auto"));
    driver.ClickDlgItem(&g, IDC_BUTTON_CPAP);
    EXPECT_TRUE(Visible(g, IDC_PRESSURE_BAR));
    EXPECT_FALSE(Visible(g, IDC_MIN_BAR));
    // Choosing CPAP saves mode 0, yet the automatic word must survive so that the next click can
    // restore it in full, flow limitation bit included.
    EXPECT_EQ(Result().GetModeOsprey(), 0);
    driver.ClickDlgItem(&g, IDC_BUTTON_AUTO);
    EXPECT_EQ(Result().GetModeOsprey(), 0x24) << "the automatic word comes back from its memory";
}

// Each case opens a fresh form on the same start record, clicks its controls in order and compares
// the saved fields. Rows differ from "as loaded" only in what their clicks should change, so side
// effects on other fields are caught too.
TEST_F(SettingsForm, SaveTakesTheControlsIntoTheRecord) {
    struct Expect {
        int cons, patient, flags, mode, calibration, hhLevel, hhValidated;
    };
    // Calibration starts at 0x11, the tank 0x01 and CC+ allowed 0x10. CC+ on adds 0x20 (0x31),
    // blocking CC+ clears both of its bits (0x01), the 15 mm circuit adds 0x02 (0x13) and no tank
    // drops 0x01 (0x10). In the flags, slow decrease is 0x08 and alteration 0x01; +0.5 makes the
    // patient pressure 100 + 5 = 105.
    const struct {
        const char* what;
        bool autoMode;
        // Order counts: in the blocked heating case level 7 is clicked first, and the record's
        // level 3 must still be the one saved.
        std::vector<int> clicks;
        Expect e;
    } cases[] = {
        // Bits 1 and 2 are cleared, bit 4 kept; titration (bit 7) stays off.
        {"as loaded", false, {}, {100, 100, 0x10, 0, 0x11, 3, 1}},
        {"slow decrease", false, {IDC_RADIO_SLOW}, {100, 100, 0x18, 0, 0x11, 3, 1}},
        {"alteration +0.5",
         false,
         {modkit::IDC_CHECK_PRESSURE_ALTER, modkit::IDC_RADIO_ALTER_P05},
         {100, 105, 0x11, 0, 0x11, 3, 1}},
        {"alteration ticked, no radio", false, {modkit::IDC_CHECK_PRESSURE_ALTER}, {100, 100, 0x11, 0, 0x11, 3, 1}},
        {"15 mm with tank", false, {modkit::IDC_RADIO_15MM_HH}, {100, 100, 0x10, 0, 0x13, 3, 1}},
        {"22 mm without tank", false, {modkit::IDC_RADIO_22MM}, {100, 100, 0x10, 0, 0x10, 3, 1}},
        {"heating blocked keeps the level",
         false,
         {modkit::IDC_RADIO_HH_OFF + 7, modkit::IDC_CHECK_HH_INHIBITED},
         {100, 100, 0x10, 0, 0x11, 3, 0}},
        {"humidifier level 7", false, {modkit::IDC_RADIO_HH_OFF + 7}, {100, 100, 0x10, 0, 0x11, 7, 1}},
        {"CC+ on", false, {IDC_CHECK_CCPLUS_ON}, {100, 100, 0x10, 0, 0x31, 3, 1}},
        {"CC+ blocked", false, {IDC_CHECK_CCPLUS_ON, IDC_CHECK_CCPLUS_LOCK}, {100, 100, 0x10, 0, 0x01, 3, 1}},
        {"auto with flow limitation command cleared", true, {IDC_CHECK_FL}, {100, 100, 0x10, 0x04, 0x11, 3, 1}},
    };
    for (const auto& c : cases) {
        CTernAutoSettings s = c.autoMode ? AutoSettings() : DeviceSettings();
        // 0x96 sets bits 7, 4, 2 and 1, so the saved 0x10 shows which of them survive. Bits 0 and
        // 3 start clear, and only a click can raise them.
        s.SetEnableDisableFlag(0x96);
        s.SetCCPlusConfig(true, false);
        CPAPSettingsView& f = OpenOnDevice(s);
        for (int id : c.clicks) driver.ClickDlgItem(&f, id);
        const CTernAutoSettings r = Result();
        EXPECT_EQ(r.GetConsPressure(), c.e.cons) << c.what;
        EXPECT_EQ(static_cast<int>(r.GetPatientPressure()), c.e.patient) << c.what;
        EXPECT_EQ(r.GetEnableDisableFlag(), c.e.flags) << c.what;
        EXPECT_EQ(r.IsPressureAlter(), c.e.flags & 1) << c.what;
        EXPECT_EQ(r.GetModeOsprey(), c.e.mode) << c.what;
        if (c.autoMode) {
            // The memory has to follow the edited mode word, 0x04 here, or a later return from
            // CPAP would bring back the old 0x24.
            EXPECT_EQ(r.GetOspreyMemory(), c.e.mode) << c.what;
        }
        EXPECT_EQ(r.GetCalibrationFlag(), c.e.calibration) << c.what;
        EXPECT_EQ(r.GetHumidifierLevel(), c.e.hhLevel) << c.what;
        EXPECT_EQ(r.IsValidatedHH(), c.e.hhValidated) << c.what;
    }
}

TEST_F(SettingsForm, HumidifierAndCircuitThatDisagreeAreQuestionedBeforeTheWarning) {
    CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
    driver.ClickDlgItem(&f, modkit::IDC_RADIO_22MM);  // no water tank, humidifier validated
    // The answer is queued before the click, because the box comes up while the click is handled.
    AnswerNextBox(IDCANCEL);
    driver.ClickDlgItem(&f, IDC_BUTTON_SAVE);
    ASSERT_EQ(boxLines.size(), 1u);
    EXPECT_NE(boxTitles[0].Find(u"Confirmation"), -1);
    EXPECT_EQ(boxLines[0], u"Humidifier and Patient circuit settings are a priori incompatible.");
    // Cancelling the question ends the save: no warning follows and the parent hears nothing.
    EXPECT_TRUE(parent.commands.empty());

    // Two answers this time, one for the repeated question and one for the warning behind it.
    AnswerNextBox(IDOK);
    AnswerNextBox(IDOK);
    driver.ClickDlgItem(&f, IDC_BUTTON_SAVE);
    // The count includes the cancelled question of the first try, so index 2 is the warning.
    ASSERT_EQ(boxLines.size(), 3u);
    EXPECT_NE(boxTitles[2].Find(u"Warning"), -1);
    EXPECT_EQ(parent.commands, (std::vector<UINT>{10167}));
}

// Default replaces the edited values with those of the limit record and puts the step back to 1.0,
// but the pressure unit stays the device's own.
TEST_F(SettingsForm, DefaultTakesTheLimitRecordButKeepsTheDevicesUnit) {
    CTernAutoSettings s = DeviceSettings();
    s.SetPressureUnit(PRESSURE_UNIT_HPA);
    s.SetHumidifierLevel(5);
    CTernAutoSettings limits(SOMNIVALE_CEDAR);
    limits.SetModeOsprey(0, false);
    limits.SetConsPressure(90);
    limits.SetPatientPressure(70);  // differs: the bar must take the prescribed pressure
    limits.SetComfortPressure(40);
    limits.SetRampTime(10);
    limits.SetMaxRampTime(20);
    limits.SetHumidifierLevel(2);
    // Starts on the 0.5 step, so that the 10 expected after Default is a real change.
    WriteIncrement(u"5");
    CPAPSettingsView& f = OpenOnDevice(s, limits);
    // Moves the bar to its end, away from the values of both records, so that 90 can only come
    // from Default.
    Scroll(f, IDC_PRESSURE_BAR, SB_RIGHT);
    driver.ClickDlgItem(&f, IDC_BUTTON_DEFAULT);
    EXPECT_EQ(f.GetIncrement(), 10);
    EXPECT_TRUE(Checked(f, IDC_RADIO_STEP_10));
    EXPECT_EQ(Bar(f, IDC_PRESSURE_BAR).GetScrollPos(), 90);
    EXPECT_EQ(Bar(f, IDC_RAMP_BAR).GetScrollPos(), 10);
    EXPECT_EQ(Bar(f, IDC_MAX_RAMP_BAR).GetScrollPos(), 20);
    // The level radios have consecutive ids from IDC_RADIO_HH_OFF, so + 2 is level 2.
    EXPECT_TRUE(Checked(f, modkit::IDC_RADIO_HH_OFF + 2));
    const CTernAutoSettings r = Result();
    EXPECT_EQ(r.GetPressureUnit(), PRESSURE_UNIT_HPA) << "the device's unit, not cmH2O";
    EXPECT_EQ(r.GetConsPressure(), 90);
    EXPECT_EQ(r.GetComfortPressure(), 40u);
    EXPECT_EQ(r.GetHumidifierLevel(), 2);
}

// With a card, Default may touch only the setting groups that the card's mask switches on. This
// mask leaves the humidifier group off and the pressures group on.
TEST_F(SettingsForm, DefaultLeavesTheGroupsACardDoesNotCarry) {
    CTernAutoSettings document = DeviceSettings();
    document.SetHumidifierLevel(6);
    CTernDeviceSCard card;
    card.SetMask(0x0080);
    // Opened by hand, since the card has to be handed over between the record and the first
    // update.
    form = new CPAPSettingsView;
    ASSERT_TRUE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 660), &parent, 59648));
    // The pointer is cast to the base class before it becomes a WPARAM; a message parameter
    // carries a bare address, so sender and receiver must agree on the exact type.
    form->SendMessage(UM_SET_BASE_SETTING, reinterpret_cast<WPARAM>(static_cast<CPPCSettings*>(&document)), 0);
    form->SendMessage(UM_SET_MEMORY_CARD, reinterpret_cast<WPARAM>(static_cast<CDeviceSCard*>(&card)), 0);
    form->OnInitialUpdate();
    Scroll(*form, IDC_PRESSURE_BAR, SB_RIGHT);
    driver.ClickDlgItem(form, IDC_BUTTON_DEFAULT);
    const CTernAutoSettings r = Result();
    EXPECT_EQ(r.GetHumidifierLevel(), 6) << "humidifier group off";
    // No limit record was given, so the expected pressure is that of a newly made Cedar record,
    // not a number written here.
    EXPECT_EQ(r.GetConsPressure(), CTernAutoSettings(SOMNIVALE_CEDAR).GetConsPressure()) << "pressures group on";
}

TEST_F(SettingsForm, GetNewSettingsRefusesAnotherRecordClass) {
    CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
    CTernBaseSettings other;
    // std::bad_cast is what a failed dynamic_cast to a reference throws, so a wrong class ends in
    // an exception.
    EXPECT_THROW(f.GetNewSettings(other), std::bad_cast);
}

}  // namespace

namespace settings_contract {
// A typed suite has to be instantiated in the namespace that registered it, hence the reopened
// namespace.
INSTANTIATE_TYPED_TEST_SUITE_P(Gannet, SettingsFormContract, GannetForm);
}  // namespace settings_contract
