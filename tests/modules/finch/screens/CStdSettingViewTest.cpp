// The Morvane fixed-pressure prescription form on a record: what it shows of a record (limits,
// step, alteration radio, ramp), where its bars go and how they follow each other, what Save and
// Default write into the record, Cancel and UM_GO_BACK leaving it as it stands, the hPa captions
// and the picture of the form.

#include <QColor>
#include <QImage>

#include "modules/finch/screens/CStdSettingView.h"
#include "platform/ui/CWinApp.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

namespace {

using namespace screens_test;
using finch::CFinchSettings;
using finch::CStdSettingView;
using V = CStdSettingView;

// The record's limits are 3.0 to 20.0 cmH2O.
constexpr int kMinimum = 30;

// Pressures are in tenths of a cmH2O, ramp times in minutes. The defaults describe a patient
// pressure 1.0 below the set 10.0. A shorter brace list keeps the defaults of the members it
// leaves out: {100, 105, 1} still has comfort 40, ramp 15 and maximum ramp 30.
struct Prescription {
    int set = 100, patient = 90, alter = 1, comfort = 40, ramp = 15, maxRamp = 30;
};

// The casts only bridge the signed test fields and the unsigned setters. What Prescription does
// not carry, such as the unit or the ramp activation, stays as the record's constructor leaves it,
// so a test that needs it sets it afterwards.
CFinchSettings Record(const Prescription& p = {}) {
    CFinchSettings s;
    s.SetPressure(static_cast<unsigned>(p.set));
    s.SetPatientPressure(static_cast<unsigned>(p.patient));
    s.SetPressureAlter(p.alter);
    s.SetComfortPressure(static_cast<unsigned>(p.comfort));
    s.SetRampTime(static_cast<unsigned>(p.ramp));
    s.SetMaxRampTime(static_cast<unsigned>(p.maxRamp));
    return s;
}

// The inverse of Record. The list is positional and its values are all int, so two swapped lines
// would still compile; keep the order of the members of Prescription.
Prescription Held(const CFinchSettings& s) {
    return {static_cast<int>(s.GetPressure()),
            static_cast<int>(s.GetPatientPressure()),
            s.IsPressureAlter(),
            static_cast<int>(s.GetComfortPressure()),
            static_cast<int>(s.GetRampTime()),
            static_cast<int>(s.GetMaxRampTime())};
}

// A member added to Prescription must be added here too, or the comparisons of Held with an
// expected record would pass over a difference in it.
bool operator==(const Prescription& a, const Prescription& b) {
    return a.set == b.set && a.patient == b.patient && a.alter == b.alter && a.comfort == b.comfort &&
           a.ramp == b.ramp && a.maxRamp == b.maxRamp;
}

class FinchSettingsForm : public ScreensTest {
protected:
    // The parent must exist before Open, which creates the form as its child. It is also made the
    // application's main window for the length of the test.
    FinchSettingsForm() {
        parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 560), nullptr, 0);
        AfxSetMainWnd(&parent);
    }
    // Taken down in reverse: the form before its parent, and the main window cleared before the
    // window it points to goes. The test of the handle covers a test that opened no form or whose
    // form is already gone.
    ~FinchSettingsForm() override {
        if (form && ::IsWindow(form->GetSafeHwnd())) form->DestroyWindow();
        AfxSetMainWnd(nullptr);
        parent.DestroyWindow();
    }
    // The form as the main program makes it: the record first, then its first update.
    CStdSettingView& Open(CFinchSettings& settings) {
        // A table test opens one form for each row, so the previous one is closed first. Its
        // record was a local of the finished pass and no longer exists by then, so closing a form
        // must not touch the record.
        if (form) form->DestroyWindow();
        form = new CStdSettingView;
        EXPECT_TRUE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 560), &parent, 1));
        // The form is given the record's address, not a copy of the test's own: the tests read
        // what Save and Default wrote straight from their local record. It has to be handed over
        // before OnInitialUpdate, which fills the controls from it.
        EXPECT_EQ(form->SendMessage(UM_SET_BASE_SETTING, reinterpret_cast<WPARAM>(&settings), 0), 0);
        form->OnInitialUpdate();
        driver.Pump();
        return *form;
    }

    RecordingParent parent;
    CStdSettingView* form = nullptr;
};

TEST_F(FinchSettingsForm, TheRecordIsShownWithinItsLimits) {
    const struct {
        const char* what;
        Prescription record;
        // The text stored as the step before the form opens. 7 and 0 are not steps the form
        // offers, and both open it with 10.
        const char16_t* increment;
        int step, shownSet, shownComfort, radio;  // the alteration radio checked; 0 none
        int shownRamp;
        bool comfortEnabled, rampEnabled;
    } cases[] = {
        {"the patient 1.0 below", {}, u"10", 10, 100, 40, modkit::IDC_RADIO_ALTER_M10, 15, true, true},
        {"0.5 above with step 0.5", {100, 105, 1}, u"5", 5, 100, 40, modkit::IDC_RADIO_ALTER_P05, 15, true, true},
        {"no offset of the radios", {100, 130, 1}, u"7", 10, 100, 40, modkit::IDC_RADIO_ALTER_0, 15, true, true},
        // A set pressure under the limit is raised to it and the comfort pressure with it; an
        // "Increment" of 0 is a step of 1.0, not of nothing.
        {"under the minimum", {20, 30, 0, 25}, u"0", 10, kMinimum, kMinimum, 0, 15, false, true},
        {"no ramp time", {100, 100, 0, 40, 0}, u"10", 10, 100, 40, 0, 0, false, true},
        {"no maximum ramp time", {100, 100, 0, 40, 0, 0}, u"10", 10, 100, 40, 0, 0, false, false},
        {"a ramp above 30 minutes", {100, 100, 0, 40, 40, 45}, u"10", 10, 100, 40, 0, 40, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored step has to be written before Open, since the form takes it over while
        // opening.
        WriteIncrement(c.increment);
        CFinchSettings s = Record(c.record);
        CStdSettingView& f = Open(s);
        EXPECT_EQ(f.GetIncrement(), c.step);
        EXPECT_TRUE(Checked(f, c.step == 5 ? V::IDC_RADIO_STEP_05 : V::IDC_RADIO_STEP_10));
        EXPECT_EQ(f.GetPressureBar().GetScrollPos(), c.shownSet);
        EXPECT_EQ(f.GetComfortBar().GetScrollPos(), c.shownComfort);
        EXPECT_EQ(f.GetRampBar().GetScrollPos(), c.shownRamp);
        EXPECT_EQ(Checked(f, modkit::IDC_CHECK_PRESSURE_ALTER), c.record.alter == 1);
        EXPECT_EQ(Visible(f, modkit::IDC_PATIENT_PRESSURE), c.record.alter == 1);
        // The loop needs the radio identifiers to be consecutive from M10 to P10. A row with radio
        // 0 matches none of them, so it demands that every one is unchecked.
        for (int radio = modkit::IDC_RADIO_ALTER_M10; radio <= modkit::IDC_RADIO_ALTER_P10; ++radio) {
            EXPECT_EQ(Checked(f, radio), radio == c.radio) << radio;
            EXPECT_EQ(Visible(f, radio), c.record.alter == 1) << radio;
        }
        // The comfort pressure stays at least one step under the patient pressure, but its limit
        // does not fall below the minimum. First row: 90 - 10 = 80. Under the minimum: 30 - 10 =
        // 20, so 30 holds.
        EXPECT_EQ(modkit::ReachableMaximum(f.GetComfortBar()), std::max(kMinimum, c.record.patient - c.step));
        EXPECT_EQ(Enabled(f, V::IDC_COMFORT_BAR), c.comfortEnabled);
        // Compared both ways: the dashes must appear when the bar is disabled and must be absent
        // when it is enabled.
        EXPECT_EQ(ItemText(f, V::IDC_COMFORT_VALUE) == CString(u" : ---"), !c.comfortEnabled);
        EXPECT_EQ(Enabled(f, V::IDC_RAMP_BAR), c.rampEnabled);
        EXPECT_EQ(ItemText(f, V::IDC_RAMP_VALUE) == CString(u" : ---"), !c.rampEnabled);
        EXPECT_EQ(ItemText(f, V::IDC_TITLE), CString(u"Morvane Alder"));
    }
}

TEST_F(FinchSettingsForm, BarsStepAndFollowEachOther) {
    WriteIncrement(u"10");
    CFinchSettings s = Record({100, 100, 0, 60, 15, 45});
    CStdSettingView& f = Open(s);
    EXPECT_EQ(modkit::ReachableMaximum(f.GetComfortBar()), 90);

    // The maximum ramp time's thumb falls on the pressure step, its arrows on 5 minutes.
    for (const auto& [thumb, position] : std::vector<std::pair<int, int>>{{27, 20}, {45, 40}, {19, 10}}) {
        // The thumb is rounded down to a multiple of the step of 10, so even 45 gives 40. 19 comes
        // last on purpose: it leaves the maximum at 10, which the checks below start from.
        Scroll(f, V::IDC_MAX_RAMP_BAR, SB_THUMBTRACK, static_cast<UINT>(thumb));
        EXPECT_EQ(f.GetMaxRampBar().GetScrollPos(), position) << thumb;
    }
    Scroll(f, V::IDC_MAX_RAMP_BAR, SB_LINERIGHT);
    EXPECT_EQ(f.GetMaxRampBar().GetScrollPos(), 15);
    EXPECT_EQ(modkit::ReachableMaximum(f.GetRampBar()), 15);
    // The maximum of 10 had cut the ramp time from 15 to 10. Raising the maximum to 15 widens the
    // bar's range but does not bring the old value back.
    EXPECT_EQ(f.GetRampBar().GetScrollPos(), 10) << "the ramp time capped at the new maximum";
    EXPECT_EQ(ItemText(f, V::IDC_RAMP_VALUE), CString(u"10 min"));
    Scroll(f, V::IDC_RAMP_BAR, SB_THUMBTRACK, 14);
    EXPECT_EQ(f.GetRampBar().GetScrollPos(), 10);

    // One step down: the comfort pressure stays one step under the new patient pressure.
    Scroll(f, V::IDC_COMFORT_BAR, SB_RIGHT);
    EXPECT_EQ(f.GetComfortBar().GetScrollPos(), 90);
    // With the alteration off the patient pressure follows the set pressure from 100 to 90, so the
    // comfort limit becomes 90 - 10 = 80 and pulls the comfort pressure down from 90.
    Scroll(f, V::IDC_PRESSURE_BAR, SB_LINELEFT);
    EXPECT_EQ(f.GetPressureBar().GetScrollPos(), 90);
    EXPECT_EQ(f.GetWorkingPatientPressure(), 90);
    EXPECT_EQ(f.GetComfortBar().GetScrollPos(), 80);
    EXPECT_EQ(f.GetRampBar().GetScrollPos(), 10);

    // A maximum ramp time of 0: no ramp to set.
    Scroll(f, V::IDC_MAX_RAMP_BAR, SB_LEFT);
    EXPECT_EQ(f.GetRampBar().GetScrollPos(), 0);
    EXPECT_FALSE(Enabled(f, V::IDC_RAMP_BAR));
    EXPECT_EQ(ItemText(f, V::IDC_RAMP_VALUE), CString(u" : ---"));
    // The comfort pressure is where a ramp starts, so it is disabled along with the ramp although
    // its own range still has room.
    EXPECT_FALSE(Enabled(f, V::IDC_COMFORT_BAR));
    EXPECT_EQ(ItemText(f, V::IDC_COMFORT_VALUE), CString(u" : ---"));
}

TEST_F(FinchSettingsForm, AlterationMovesThePatientPressure) {
    WriteIncrement(u"10");
    // The patient 1.0 below a set pressure of 4.0: at the minimum, where no ramp fits under it.
    CFinchSettings s = Record({40, 30, 1, 30, 15, 45});
    CStdSettingView& f = Open(s);
    // 30 - 10 would be 20, so the limit is held at 30. The comfort bar then has nowhere to move
    // and is disabled, even though the record has a ramp time of 15.
    EXPECT_EQ(modkit::ReachableMaximum(f.GetComfortBar()), kMinimum);
    EXPECT_FALSE(Enabled(f, V::IDC_COMFORT_BAR));
    Scroll(f, V::IDC_PRESSURE_BAR, SB_LINELEFT);
    EXPECT_EQ(f.GetWorkingPatientPressure(), kMinimum) << "held at the limit";
    // The move of the bar clears the ramp time. Opening a record with equally little room does
    // not: the "under the minimum" row above still shows its 15 minutes.
    EXPECT_EQ(f.GetRampBar().GetScrollPos(), 0) << "no room for a ramp";

    // 127 is rounded down to 120, and the radio still chosen, 1.0 below, makes the patient
    // pressure 110.
    Scroll(f, V::IDC_PRESSURE_BAR, SB_THUMBTRACK, 127);
    EXPECT_EQ(f.GetPressureBar().GetScrollPos(), 120);
    EXPECT_EQ(f.GetWorkingPatientPressure(), 110);
    EXPECT_EQ(ItemText(f, modkit::IDC_PATIENT_PRESSURE), s.FormatPressure(110));
    driver.ClickDlgItem(&f, modkit::IDC_RADIO_ALTER_P10);
    // 120 + 10 = 130, which puts the comfort limit at 130 - 10 = 120. The smaller step below then
    // moves it to 130 - 5 = 125 without touching the pressures.
    EXPECT_EQ(f.GetWorkingPatientPressure(), 130);
    EXPECT_EQ(modkit::ReachableMaximum(f.GetComfortBar()), 120);
    driver.ClickDlgItem(&f, V::IDC_RADIO_STEP_05);
    EXPECT_EQ(f.GetIncrement(), 5);
    EXPECT_EQ(modkit::ReachableMaximum(f.GetComfortBar()), 125);
    EXPECT_EQ(f.GetPressureBar().GetScrollPos(), 120) << "a step change moves no bar";

    // Switched off: the patient pressure is the set pressure, the radios gone.
    driver.ClickDlgItem(&f, modkit::IDC_CHECK_PRESSURE_ALTER);
    EXPECT_EQ(f.GetWorkingPatientPressure(), 120);
    EXPECT_FALSE(Visible(f, modkit::IDC_RADIO_ALTER_M10));
    EXPECT_FALSE(Visible(f, modkit::IDC_PATIENT_PRESSURE));
    EXPECT_FALSE(Visible(f, V::IDC_ALTER_LABEL_FIRST));
    // On again: the 0.0 radio.
    driver.ClickDlgItem(&f, modkit::IDC_CHECK_PRESSURE_ALTER);
    // The radio chosen before the switch, 1.0 above, is not restored, so the patient pressure
    // shown equals the set pressure of 120.
    EXPECT_TRUE(Checked(f, modkit::IDC_RADIO_ALTER_0));
    EXPECT_TRUE(Enabled(f, modkit::IDC_RADIO_ALTER_P10));
    EXPECT_EQ(ItemText(f, modkit::IDC_PATIENT_PRESSURE), s.FormatPressure(120));
}

TEST_F(FinchSettingsForm, SaveWritesTheRecordAndCancelKeepsIt) {
    WriteIncrement(u"10");
    CFinchSettings s = Record();
    CStdSettingView& f = Open(s);
    driver.ClickDlgItem(&f, V::IDC_RADIO_STEP_05);
    Scroll(f, V::IDC_PRESSURE_BAR, SB_LINERIGHT);  // 10.5
    driver.ClickDlgItem(&f, modkit::IDC_RADIO_ALTER_P05);
    Scroll(f, V::IDC_RAMP_BAR, SB_LINERIGHT);  // 20 minutes
    driver.ClickDlgItem(&f, V::IDC_BUTTON_SAVE);
    // From the default record: 100 + 5 = 105 set, 105 + 5 = 110 for the patient, ramp 15 + 5 = 20.
    // Comfort and maximum ramp were not touched.
    const Prescription saved{105, 110, 1, 40, 20, 30};
    EXPECT_EQ(Held(s), saved);
    // The step is no part of the record; Save stores it separately, replacing the 10 written at
    // the start.
    EXPECT_EQ(ReadIncrement(), 5);
    EXPECT_TRUE(parent.commands.empty()) << "Save sends nothing";

    // What Cancel and UM_GO_BACK leave is what Save wrote.
    Scroll(f, V::IDC_PRESSURE_BAR, SB_RIGHT);
    // The bar now stands at its right end, 200, while the record still holds 105. Cancel must not
    // carry the one into the other.
    driver.ClickDlgItem(&f, V::IDC_BUTTON_CANCEL);
    EXPECT_EQ(f.SendMessage(UM_GO_BACK, 0, 0), 0);
    EXPECT_EQ(Held(s), saved);
    EXPECT_TRUE(parent.commands.empty());

    // Alteration off: the patient pressure is the set pressure, whatever radio was chosen.
    driver.ClickDlgItem(&f, modkit::IDC_CHECK_PRESSURE_ALTER);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_SAVE);
    EXPECT_EQ(s.IsPressureAlter(), 0);
    EXPECT_EQ(s.GetPatientPressure(), s.GetPressure());
    // 200 is where the bar was sent before Cancel: Cancel does not put the controls back, so this
    // later Save takes the value up.
    EXPECT_EQ(s.GetPressure(), 200u);
}

TEST_F(FinchSettingsForm, DefaultPutsTheDevicesDefaultsIntoTheRecord) {
    WriteIncrement(u"5");
    // Each value here, and the stored step of 5, differs from the device's default, so a field
    // that Default left alone would show up below.
    CFinchSettings s = Record({150, 160, 1, 40, 5, 20});
    s.SetRampActivated(1);
    CStdSettingView& f = Open(s);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_DEFAULT);
    // Default writes into the record at once, before any Save.
    EXPECT_EQ(Held(s), (Prescription{80, 80, 0, 60, 15, 45}));
    // Prescription does not carry the ramp activation, so it needs its own check.
    EXPECT_EQ(s.IsRampActivated(), 0);
    EXPECT_EQ(f.GetIncrement(), 10);
    EXPECT_TRUE(Checked(f, V::IDC_RADIO_STEP_10));
    EXPECT_FALSE(Checked(f, V::IDC_RADIO_STEP_05));
    EXPECT_EQ(ReadIncrement(), 5) << "Default writes no step";
    EXPECT_EQ(f.GetPressureBar().GetScrollPos(), 80);
    EXPECT_EQ(f.GetComfortBar().GetScrollPos(), 60);
    EXPECT_EQ(modkit::ReachableMaximum(f.GetComfortBar()), 70);
    EXPECT_EQ(f.GetRampBar().GetScrollPos(), 15);
    EXPECT_EQ(f.GetMaxRampBar().GetScrollPos(), 45);
    EXPECT_FALSE(Checked(f, modkit::IDC_CHECK_PRESSURE_ALTER));
    EXPECT_FALSE(Visible(f, modkit::IDC_RADIO_ALTER_0));
    EXPECT_EQ(ItemText(f, modkit::IDC_PATIENT_PRESSURE), s.FormatPressure(80));
    // Then Save keeps them.
    driver.ClickDlgItem(&f, V::IDC_BUTTON_SAVE);
    // Save writes the form's working values. Had Default changed the record but not those, this
    // would bring the 150 and its companions back.
    EXPECT_EQ(Held(s), (Prescription{80, 80, 0, 60, 15, 45}));
}

TEST_F(FinchSettingsForm, CaptionsInTheRecordsUnit) {
    // In hPa 0.49 and 0.98 show rounded to one decimal.
    const struct {
        CPAP_PRESSURE_UNIT unit;
        const char* step05;
        const char* step10;
    } cases[] = {{PRESSURE_UNIT_CMH2O, "0.5 ", "1.0 "}, {PRESSURE_UNIT_HPA, "0.5 ", "1.0 "}};
    // Both units expect the same figures, so the rows differ in the unit's text alone: 1.0 cmH2O
    // is about 0.98 hPa, which rounds to 1.0.
    for (const auto& c : cases) {
        CFinchSettings s = Record();
        s.SetPressureUnit(c.unit);
        const std::string unit = s.GetStringPressureUnit().ToUtf8();
        CStdSettingView& f = Open(s);
        EXPECT_EQ(ItemText(f, V::IDC_RADIO_STEP_05).ToUtf8(), c.step05 + unit);
        EXPECT_EQ(ItemText(f, V::IDC_RADIO_STEP_10).ToUtf8(), c.step10 + unit);
        // The labels run in the order of the radios, from 1.0 below at offset 0 through no offset
        // at 2 to 1.0 above at 4. Zero carries a plus sign.
        EXPECT_EQ(ItemText(f, V::IDC_ALTER_LABEL_FIRST + 2).ToUtf8(), "+0.0 " + unit);
        EXPECT_EQ(ItemText(f, V::IDC_ALTER_LABEL_FIRST + 4).ToUtf8(), "+1.0 " + unit);
        EXPECT_EQ(ItemText(f, V::IDC_ALTER_LABEL_FIRST).ToUtf8(), "-1.0 " + unit);
    }
}

TEST_F(FinchSettingsForm, TheFormAsTheMainProgramShowsIt) {
    WriteIncrement(u"10");
    CFinchSettings s = Record();
    CStdSettingView& f = Open(s);
    const QImage picture = driver.Grab(&f);
    shots::Save(picture, "finch_settings_form.png");
    // A point near the lower left corner of the 900 by 560 form. The rest of the picture is saved
    // for viewing and not compared.
    EXPECT_EQ(picture.pixelColor(3, 540), QColor(228, 233, 235)) << "the panel colour";
    EXPECT_EQ(ItemText(f, V::IDC_PRESSURE_VALUE), s.FormatPressure(100));
    EXPECT_EQ(ItemText(f, V::IDC_PRESSURE_LABEL), CString(u"Prescribed pressure"));
    EXPECT_EQ(ItemText(f, V::IDC_RAMP_LABEL), CString(u"Ramp duration:"));
    EXPECT_EQ(ItemText(f, V::IDC_BUTTON_SAVE), CString(u"OK"));
}

}  // namespace
