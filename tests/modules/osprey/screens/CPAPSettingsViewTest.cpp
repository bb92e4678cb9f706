// The Osprey settings form in the device view and in the settings window: what Save and Cancel
// send, the bars' steps and thumb grids, their coupling rules, the flag byte and mode words Save
// writes, Default, the profile's pressure step, the CPAP-only Birch and the pictures of both
// modes.

#include <QColor>
#include <QImage>

#include "common/dialogs/MsgDlg.h"
#include "modules/osprey/screens/CPAPSettingsView.h"
#include "modules/osprey/screens/DlgCPAPSettings.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

// Drives the settings form as a user would, by scrolling its bars and clicking its buttons, and
// then compares bar positions, visible controls and the record the form gives back. Most tests
// make a record, change a few fields, pass it to Open and read the outcome through Pos or Result.
// Open hosts the form in a recording parent, which keeps the commands the form sends; one test
// runs it inside its modal dialog instead. The pressure step comes from the profile, so a test
// that needs a certain step writes it before opening the form. Pressures are in tenths of cmH2O
// and ramp times in minutes.
HERON_DECLARE_EMBEDDED_RESOURCES(osprey)

namespace {

using namespace screens_test;
using osprey::COspreySettings;
using osprey::CPAPSettingsView;
using V = CPAPSettingsView;

enum Mode { kCPAP, kAuto };
// Leaves out MODE_FLOW_LIMITATION, so that ticking its check box changes the mode word visibly.
constexpr int kAutoFlags = osprey::MODE_APNEA | osprey::MODE_SNORING | osprey::MODE_HYPOPNEA;

// A device's settings: CPAP 10.0 or A-PAP 4.0 to 15.0 cmH2O, ramp 15 of 30 minutes from 6.0,
// apnoea command up to 10.0.
COspreySettings Record(Mode mode = kAuto, DeviceType code = MORVANE_CEDAR, int unit = PRESSURE_UNIT_CMH2O) {
    COspreySettings s(code);
    s.SetPressureUnit(static_cast<CPAP_PRESSURE_UNIT>(unit));
    // A mode word of 0 means CPAP; the auto modes are combinations of flags.
    s.SetModeOsprey(mode == kAuto ? kAutoFlags : 0);
    // Filled in CPAP too, since the A-PAP button restores the mode from this memory.
    s.SetOspreyMemory(kAutoFlags);
    s.SetConsPressure(100);
    // Equal to the CPAP pressure, so the record starts without an alteration; tests that need one
    // set their own value.
    s.SetPatientPressure(100);
    s.SetMinPressure(40);
    s.SetMaxPressure(150);
    s.SetComfortPressure(60);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    s.SetPresMaxCmdPause(100);
    s.SetEnableDisableFlag(0);
    return s;
}

class OspreySettingsForm : public ScreensTest {
protected:
    OspreySettingsForm() {
        if (!platform::ui::FindDialogTemplate(V::kTemplate)) {
            static platform::ResourceTable table("OspreySettingsForm");
            static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(osprey), "osprey");
        }
        // The parent is created visible, because Windows reports a child of a hidden window as not
        // visible, whatever its own style.
        parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 760, 660), nullptr, 0);
    }
    ~OspreySettingsForm() override {
        // The form goes before its parent. The IsWindow test covers a form whose window has
        // already gone.
        if (form && ::IsWindow(form->GetSafeHwnd())) form->DestroyWindow();
        parent.DestroyWindow();
    }
    // The form as the device view makes it (defaults: the device's own record of its type).
    CPAPSettingsView& Open(const COspreySettings& settings, bool hiddenOptions = false) {
        if (form) form->DestroyWindow();
        form = new CPAPSettingsView;
        form->SetHostedByDevice(true);
        form->SetHiddenOptions(hiddenOptions);
        EXPECT_TRUE(form->Create(V::kClassName, V::kWindowName, WS_CHILD | WS_VISIBLE, CRect(0, 0, 760, 660), &parent,
                                 V::kChildId));
        // The second record is what the Default button loads.
        form->SetDeviceSettings(settings, COspreySettings(settings.GetDeviceType()));
        form->UpdateCTRL();
        form->ShowWindow(SW_SHOW);
        form->SendMessage(WM_COMMAND, V::kShownCommand, 0);
        driver.Pump();
        return *form;
    }
    // Reads the form's values without pressing Save, so no warning box has to be answered.
    COspreySettings Result() {
        COspreySettings out;
        form->GetNewSettings(out);
        return out;
    }
    int Pos(int bar) { return Bar(*form, bar).GetScrollPos(); }
    // Answers the next common message box; its first line is kept.
    void AnswerNextBox(int answer) {
        driver.OnNextDialog([this, answer](CDialog& d) {
            ASSERT_NE(dynamic_cast<MsgDlg*>(&d), nullptr);
            boxLines.push_back(ItemText(d, 6028));
            driver.ClickDlgItem(&d, answer);
        });
    }

    RecordingParent parent;
    CPAPSettingsView* form = nullptr;
    std::vector<CString> boxLines;
};

// ---- Hosts -------------------------------------------------------------------------------------

TEST_F(OspreySettingsForm, DeviceHostWritesOnlyAfterTheWarningAndLeavesOnCancel) {
    CPAPSettingsView& f = Open(Record(kCPAP));
    EXPECT_TRUE(Visible(f, V::IDC_BUTTON_PROGRAMMED));
    EXPECT_FALSE(Visible(f, V::IDC_BUTTON_ADVANCED)) << "hidden options locked";

    // One step right at the step of 10 takes the CPAP pressure from 100 to 110.
    Scroll(f, V::IDC_CPAP_BAR, SB_LINERIGHT);
    AnswerNextBox(IDCANCEL);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_SAVE);
    EXPECT_TRUE(parent.commands.empty()) << "declined: nothing for the device view";
    ASSERT_EQ(boxLines.size(), 1u);
    EXPECT_EQ(boxLines[0], u"Warning. You are about to change device settings.");
    EXPECT_EQ(f.EditedSettings().GetConsPressure(), 110) << "the form's values were taken before the question";
    EXPECT_EQ(ReadIncrement(), 10) << "the step is written on Save";

    AnswerNextBox(IDOK);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_SAVE);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_PROGRAMMED);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_CANCEL);
    f.SendMessage(UM_GO_BACK, 0, 0);
    // In order: the accepted Save, the programmed button, Cancel, and UM_GO_BACK, which sends the
    // same command as Cancel. The declined Save has left no entry.
    EXPECT_EQ(parent.commands, (std::vector<UINT>{10167, 10168, 10001, 10001}));
    EXPECT_EQ(f.SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0), 0);

    // This replaces the form behind f, so the checks from here on go through the form member.
    Open(Record(kCPAP), true);
    EXPECT_TRUE(Visible(*form, V::IDC_BUTTON_ADVANCED)) << "hidden options unlocked";
    EXPECT_EQ(driver.Grab(form).pixelColor(3, 300), QColor(228, 233, 235)) << "the panel colour";
}

TEST_F(OspreySettingsForm, DialogHostEndsWithTheEditedRecordOrTheRecordGiven) {
    // Both rounds make the same edit, so only the closing button decides which record comes back.
    for (const int button : {static_cast<int>(V::IDC_BUTTON_SAVE), static_cast<int>(V::IDC_BUTTON_CANCEL)}) {
        osprey::DlgCPAPSettings dialog(&parent);
        dialog.SetDeviceDefaultSettings(COspreySettings(MORVANE_CEDAR));
        dialog.SetDeviceSettings(Record(kCPAP));
        dialog.SetDispProgReg(false);
        dialog.SetInitCTRLDone(false);
        dialog.SetTitle(u"CPAP  Morvane Cedar");
        driver.OnNextDialog([&](CDialog& d) {
            CPAPSettingsView* f = dialog.GetForm();
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetDlgCtrlID(), 10027);
            EXPECT_EQ(d.GetWindowTextString(), u" ");
            EXPECT_FALSE(Visible(*f, V::IDC_BUTTON_PROGRAMMED));
            EXPECT_FALSE(Visible(*f, V::IDC_BUTTON_ADVANCED));
            Scroll(*f, V::IDC_CPAP_BAR, SB_LINERIGHT);
            driver.ClickDlgItem(f, button);
            driver.Pump();
        });
        const INT_PTR result = dialog.DoModal();
        // Read after DoModal has returned: the dialog object still holds the record although its
        // window is closed.
        COspreySettings out;
        dialog.GetSettings(out);
        if (button == V::IDC_BUTTON_SAVE) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(out.GetConsPressure(), 110);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(out.GetConsPressure(), 100) << "the record given, untouched";
        }
    }
    // The recording parent owns the dialog and would have kept a command had the form sent one
    // past the dialog.
    EXPECT_TRUE(parent.commands.empty()) << "the dialog, not the view behind it, is told";
}

// ---- Bars --------------------------------------------------------------------------------------

TEST_F(OspreySettingsForm, BarsStepByTheirStepAndRoundADroppedThumbToTheirGrid) {
    // A thumb is rounded down to its grid: 147 becomes 145 on a grid of 5 and 140 on a grid of 10.
    // The ramp bars step by 5 minutes even with a pressure step of 10 (15 to 20, 30 to 25), but
    // the maximum ramp's thumb follows the pressure step: 37 drops to 30 with 10 and to 35 with 5.
    // The ramp bar's right end is the record's maximum of 30, not a fixed limit.
    struct Case {
        const char16_t* increment;
        int bar;
        UINT code;
        int thumb;
        // The position expected from the start values of 100 for CPAP, 15 for the ramp and 30 for
        // its maximum. SB_ENDSCROLL must leave the bar where it is.
        int expected;
    } cases[] = {
        {u"5", V::IDC_CPAP_BAR, SB_LINERIGHT, 0, 105},
        {u"5", V::IDC_CPAP_BAR, SB_PAGELEFT, 0, 95},
        {u"5", V::IDC_CPAP_BAR, SB_THUMBTRACK, 147, 145},
        {u"10", V::IDC_CPAP_BAR, SB_THUMBPOSITION, 147, 140},
        {u"5", V::IDC_CPAP_BAR, SB_LEFT, 0, 30},
        {u"5", V::IDC_CPAP_BAR, SB_RIGHT, 0, 200},
        {u"5", V::IDC_CPAP_BAR, SB_ENDSCROLL, 0, 100},
        {u"10", V::IDC_RAMP_BAR, SB_LINERIGHT, 0, 20},
        {u"10", V::IDC_RAMP_BAR, SB_THUMBTRACK, 23, 20},
        {u"10", V::IDC_RAMP_BAR, SB_RIGHT, 0, 30},
        {u"10", V::IDC_MAX_RAMP_BAR, SB_LINELEFT, 0, 25},
        {u"10", V::IDC_MAX_RAMP_BAR, SB_THUMBTRACK, 37, 30},
        {u"5", V::IDC_MAX_RAMP_BAR, SB_THUMBTRACK, 37, 35},
        {u"5", V::IDC_MAX_RAMP_BAR, SB_RIGHT, 0, 45},
    };
    for (const Case& c : cases) {
        // Has to come before Open, so that the new form starts with this step.
        WriteIncrement(c.increment);
        Open(Record(kCPAP));
        Scroll(*form, c.bar, c.code, static_cast<UINT>(c.thumb));
        EXPECT_EQ(Pos(c.bar), c.expected)
            << "bar " << c.bar << " code " << c.code << " step " << static_cast<int>(c.increment[0]);
    }
}

TEST_F(OspreySettingsForm, MovingABarPullsTheOthersAsItsRulesSay) {
    // The ramp climbs from the comfort pressure to the minimum in auto mode or to the CPAP
    // pressure, so it drops to 0 once nothing is left to climb. Lowering the maximum to 50 pulls
    // comfort and apnoea down to 50 but keeps the ramp of 15, as comfort is still above the
    // minimum of 40. In CPAP the auto range and the apnoea pressure stay put even when the bar
    // drags comfort down.
    struct Case {
        Mode mode;
        int bar;
        int target;
        int min, max, comfort, ramp, apnea;
    } cases[] = {
        // The auto range: min. 4.0, max. 15.0, comfort 6.0 inside, apnoea 10.0.
        {kAuto, V::IDC_MAX_BAR, 140, 40, 140, 60, 15, 100},
        {kAuto, V::IDC_MAX_BAR, 50, 40, 50, 50, 15, 50},  // comfort above: to max., ramp kept
        {kAuto, V::IDC_MAX_BAR, 40, 40, 40, 40, 0, 40},   // onto min.: comfort on min. too, ramp 0
        {kAuto, V::IDC_MAX_BAR, 30, 30, 30, 30, 0, 30},   // below min.: pulls min. along
        {kAuto, V::IDC_MIN_BAR, 50, 50, 150, 60, 15, 100},
        {kAuto, V::IDC_MIN_BAR, 60, 60, 150, 60, 0, 100},     // onto comfort: ramp 0
        {kAuto, V::IDC_MIN_BAR, 160, 160, 160, 160, 0, 160},  // above max.: pulls max. along
        // CPAP 10.0 with comfort 6.0.
        {kCPAP, V::IDC_CPAP_BAR, 90, 40, 150, 60, 15, 100},
        {kCPAP, V::IDC_CPAP_BAR, 60, 40, 150, 60, 0, 100},
        {kCPAP, V::IDC_CPAP_BAR, 50, 40, 150, 50, 0, 100},
    };
    for (const Case& c : cases) {
        // A fresh form for each case, so the moves do not add up. The targets are multiples of 10,
        // which neither thumb grid changes.
        Open(Record(c.mode));
        Scroll(*form, c.bar, SB_THUMBPOSITION, static_cast<UINT>(c.target));
        SCOPED_TRACE(testing::Message() << "bar " << c.bar << " to " << c.target);
        EXPECT_EQ(Pos(V::IDC_MIN_BAR), c.min);
        EXPECT_EQ(Pos(V::IDC_MAX_BAR), c.max);
        EXPECT_EQ(Pos(V::IDC_COMFORT_BAR), c.comfort);
        EXPECT_EQ(Pos(V::IDC_RAMP_BAR), c.ramp);
        EXPECT_EQ(Pos(V::IDC_APNEA_BAR), c.apnea);
    }
    // The ramp time cannot exceed a lowered maximum.
    Open(Record(kCPAP));
    // The ramp starts at 15, above the new maximum of 10, and has to follow it down.
    Scroll(*form, V::IDC_MAX_RAMP_BAR, SB_THUMBPOSITION, 10);
    EXPECT_EQ(Pos(V::IDC_RAMP_BAR), 10);
    EXPECT_EQ(ItemText(*form, V::IDC_RAMP_VALUE), u"10 min");
}

TEST_F(OspreySettingsForm, ThePatientPressureIsClampedByTheAutoRangeExceptWhenTheCPAPBarMoves) {
    COspreySettings s = Record(kCPAP);
    // Without this flag the patient pressure would not count as altered.
    s.SetEnableDisableFlag(V::ENABLE_PRESSURE_ALTER);
    s.SetPatientPressure(110);
    CPAPSettingsView& f = Open(s);
    EXPECT_TRUE(Checked(f, modkit::IDC_RADIO_ALTER_P10)) << "patient minus CPAP pressure is +1.0";
    EXPECT_TRUE(Visible(f, modkit::IDC_PATIENT_PRESSURE));
    EXPECT_EQ(ItemText(f, modkit::IDC_PATIENT_PRESSURE), u"11.0 cmH2O");

    // Whether the thumb grid is 5 or 10, the result is 200: 190 + 10 reaches it exactly, and 195 +
    // 10 is cut to it. Either way it lies above the auto maximum of 150.
    Scroll(f, V::IDC_CPAP_BAR, SB_THUMBPOSITION, 195);
    EXPECT_EQ(f.GetShownPatientPressure(), 200) << "into the device's limits, not the auto range";
    // Choosing the same +1.0 again leaves the CPAP bar alone but applies the other limit, so 200
    // falls to 150.
    f.SendMessage(WM_COMMAND, modkit::IDC_RADIO_ALTER_P10, 0);
    EXPECT_EQ(f.GetShownPatientPressure(), 150) << "an alteration choice: into [min., max.]";
    EXPECT_EQ(Result().GetPatientPressure(), 150u);
}

// ---- Save, Default, step -----------------------------------------------------------------------

TEST_F(OspreySettingsForm, SaveWritesTheFlagByteAndTheModeWords) {
    // Of the flag byte, the bits 0x70 are carried over and the low ones are set anew from the
    // controls, 0x01 for the alteration and 0x08 for slow decrease: 0xF6 becomes 0x70. An altered
    // pressure of 105 is kept as long as nothing is clicked, while the -1.0 choice recomputes it
    // from the CPAP pressure: 100 - 10 = 90.
    struct Case {
        Mode mode;
        int flags;
        int patient;
        int click;  // a control clicked before Save, 0 for none
        int expectedFlags;
        unsigned expectedPatient;
        int expectedMode;
    } cases[] = {
        {kCPAP, 0xF6, 100, 0, 0x70, 100, 0},  // low bits rebuilt, titration cleared
        {kCPAP, 0x06, 100, 0, 0x00, 100, 0},
        {kAuto, 0x00, 100, V::IDC_RADIO_SLOW, 0x08, 100, kAutoFlags},
        {kAuto, 0x08, 100, V::IDC_RADIO_FAST, 0x00, 100, kAutoFlags},
        {kCPAP, 0x01, 105, 0, 0x01, 105, 0},
        {kCPAP, 0x01, 95, modkit::IDC_RADIO_ALTER_M10, 0x01, 90, 0},
        {kCPAP, 0x01, 100, modkit::IDC_CHECK_PRESSURE_ALTER, 0x00, 100, 0},
        {kAuto, 0x00, 100, V::IDC_CHECK_FL, 0x00, 100, kAutoFlags | osprey::MODE_FLOW_LIMITATION},
    };
    for (const Case& c : cases) {
        COspreySettings s = Record(c.mode);
        s.SetEnableDisableFlag(c.flags);
        s.SetPatientPressure(static_cast<unsigned>(c.patient));
        Open(s);
        if (c.click) driver.ClickDlgItem(form, c.click);
        const COspreySettings out = Result();
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " click " << c.click);
        EXPECT_EQ(out.GetEnableDisableFlag(), c.expectedFlags);
        EXPECT_EQ(out.GetPatientPressure(), c.expectedPatient);
        EXPECT_EQ(out.GetModeOsprey(), c.expectedMode);
        // In auto mode the memory follows the new mode word. In CPAP it keeps the old auto flags,
        // because storing the 0 would leave the A-PAP button nothing to restore.
        EXPECT_EQ(out.GetOspreyMemory(), c.mode == kAuto ? c.expectedMode : kAutoFlags);
        EXPECT_FALSE(out.IsTitrationEnabled());
    }
}

TEST_F(OspreySettingsForm, DefaultLoadsTheDefaultRecordButKeepsTheDevicesUnit) {
    // Step, mode and decrease speed all start out different from what Default should give, so each
    // check below proves a change.
    WriteIncrement(u"5");
    COspreySettings s = Record(kCPAP, MORVANE_CEDAR, PRESSURE_UNIT_HPA);
    s.SetEnableDisableFlag(V::ENABLE_SLOW_DECREASE);
    CPAPSettingsView& f = Open(s);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_DEFAULT);
    // Built just as Open builds the default record it passes to the form.
    const COspreySettings d(MORVANE_CEDAR);
    EXPECT_EQ(f.GetIncrement(), 10);
    EXPECT_TRUE(Checked(f, V::IDC_RADIO_STEP_10));
    EXPECT_TRUE(Checked(f, V::IDC_RADIO_FAST)) << "the default's speed";
    EXPECT_TRUE(Visible(f, V::IDC_MIN_BAR)) << "the default is A-PAP";
    EXPECT_FALSE(Visible(f, V::IDC_CPAP_BAR));
    const COspreySettings out = Result();
    EXPECT_EQ(out.GetPressureUnit(), PRESSURE_UNIT_HPA);
    EXPECT_EQ(out.GetModeOsprey(), d.GetModeOsprey());
    EXPECT_EQ(out.GetConsPressure(), d.GetConsPressure());
    EXPECT_EQ(out.GetMinPressure(), d.GetMinPressure());
    EXPECT_EQ(out.GetMaxPressure(), d.GetMaxPressure());
    EXPECT_EQ(out.GetComfortPressure(), d.GetComfortPressure());
    EXPECT_EQ(out.GetRampTime(), d.GetRampTime());
    EXPECT_EQ(out.GetMaxRampTime(), d.GetMaxRampTime());
    EXPECT_EQ(out.GetPresMaxCmdPause(), d.GetPresMaxCmdPause());
}

TEST_F(OspreySettingsForm, TheProfilesStepChoosesTheRadioAndTheBarsStep) {
    // A step of 7 is used as it stands, though only 5 has a radio of its own and the rest show the
    // 10 radio. Zero, negative and non-numeric values fall back to 10.
    struct Case {
        const char16_t* value;
        int step;
        int radio;
    } cases[] = {
        {u"5", 5, V::IDC_RADIO_STEP_05},  {u"10", 10, V::IDC_RADIO_STEP_10}, {u"7", 7, V::IDC_RADIO_STEP_10},
        {u"0", 10, V::IDC_RADIO_STEP_10}, {u"-5", 10, V::IDC_RADIO_STEP_10}, {u"abc", 10, V::IDC_RADIO_STEP_10},
    };
    for (const Case& c : cases) {
        WriteIncrement(c.value);
        CPAPSettingsView& f = Open(Record(kCPAP));
        EXPECT_EQ(f.GetIncrement(), c.step) << static_cast<int>(c.value[0]);
        EXPECT_TRUE(Checked(f, c.radio));
        Scroll(f, V::IDC_CPAP_BAR, SB_LINERIGHT);
        EXPECT_EQ(Pos(V::IDC_CPAP_BAR), 100 + c.step);
    }
    // The form is still that of the last case, with its bar at 110. The radio takes effect at
    // once, without a Save: 110 + 5 = 115.
    driver.ClickDlgItem(form, V::IDC_RADIO_STEP_05);
    Scroll(*form, V::IDC_CPAP_BAR, SB_LINERIGHT);
    EXPECT_EQ(Pos(V::IDC_CPAP_BAR), 115);
}

// ---- Modes and pictures ------------------------------------------------------------------------

TEST_F(OspreySettingsForm, ModesShowTheirControlsAndTheBirchHasOnlyCPAP) {
    CPAPSettingsView& f = Open(Record(kAuto, MORVANE_CEDAR, PRESSURE_UNIT_HPA));
    EXPECT_TRUE(Visible(f, V::IDC_MIN_BAR));
    EXPECT_FALSE(Visible(f, V::IDC_CPAP_BAR));
    // The button of the mode already in use is disabled.
    EXPECT_FALSE(Enabled(f, V::IDC_BUTTON_APAP));
    EXPECT_EQ(ItemText(f, V::IDC_RAMP_CAPTION), u"Latency time");
    EXPECT_EQ(ItemText(f, V::IDC_MAX_VALUE), u"14.7hPa") << "15.0 cmH2O in hPa";
    driver.GrabToPng(&f, ShotPath("osprey-settings-apap-hpa"));

    driver.ClickDlgItem(&f, V::IDC_BUTTON_CPAP);
    // The mode word becomes 0 while the memory keeps the auto flags, which the A-PAP click below
    // brings back.
    EXPECT_EQ(f.EditedSettings().GetModeOsprey(), 0);
    EXPECT_TRUE(Visible(f, V::IDC_CPAP_BAR));
    EXPECT_FALSE(Visible(f, V::IDC_MIN_BAR));
    EXPECT_EQ(ItemText(f, V::IDC_RAMP_CAPTION), u"Ramp time");
    driver.GrabToPng(&f, ShotPath("osprey-settings-cpap-hpa"));
    driver.ClickDlgItem(&f, V::IDC_BUTTON_APAP);
    EXPECT_EQ(f.EditedSettings().GetModeOsprey(), kAutoFlags) << "the remembered auto flags";

    // Opened in CPAP on a model without auto mode: the A-PAP button itself is hidden here, not
    // just disabled.
    Open(Record(kCPAP, MORVANE_BIRCH));
    EXPECT_FALSE(Visible(*form, V::IDC_BUTTON_APAP));
    EXPECT_TRUE(Visible(*form, V::IDC_CPAP_BAR));
    EXPECT_FALSE(Visible(*form, V::IDC_MIN_BAR));
    EXPECT_FALSE(Visible(*form, V::IDC_CHECK_TITRATION));
    driver.GrabToPng(form, ShotPath("osprey-settings-birch"));
}

}  // namespace
