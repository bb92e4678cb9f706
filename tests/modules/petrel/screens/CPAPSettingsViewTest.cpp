// The bilevel settings form: the kit's contracts of its three hosts on Petrel's configuration,
// then the limit rules of its bars (the I:E bound at the backup rate, the rise check, IPAP and
// EPAP pulling each other, the ramp bars), the controls written back into the record, Default
// by the card's groups, and the pictures of both models in both modes.

#include <QColor>
#include <QImage>

#include "common/dialogs/MsgDlg.h"
#include "modules/petrel/screens/CPAPSettingsView.h"
#include "modules/petrel/screens/DlgCPAPSettings.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/DialogTemplate.h"
#include "plover/card/CTernDeviceSCard.h"
#include "tests/modules/kit/screens/SettingsFormContract.h"

// Opens the bilevel settings form on a known record, works its bars, buttons and radios through
// messages, and compares positions, labels, enabled states and the record that comes back. Record
// builds the starting values, PetrelForm tells the shared contract suite how to create the form
// and read results, and PetrelSettingsForm adds the device's own rules. EditedSettings() shows the
// form's working values during a test, while Result() reads what the form hands out as new
// settings. Pressures are in tenths of cmH2O and backup rates in tenths of a breath per minute;
// the I:E ratio is a code, where 120 means 1/2.0. A test that needs a certain pressure step writes
// it with WriteIncrement before opening the form.
HERON_DECLARE_EMBEDDED_RESOURCES(petrel)

namespace {

using namespace screens_test;
using petrel::CPAPSettingsView;
using petrel::CTernBilSettings;
using settings_contract::SettingsFormContract;
using V = CPAPSettingsView;

enum Mode { kCPAP, kBilevel };

// A device's settings: bilevel IPAP 15.0 over EPAP 5.0, or CPAP 10.0 cmH2O; backup 10 bpm at 1/2.0
// on the MapleST, rise 3; ramp 15 of 30 minutes from 4.0; humidifier level 3 with a water tank.
CTernBilSettings Record(DeviceType code = SOMNIVALE_MAPLEST, Mode mode = kBilevel, int unit = 0) {
    // The tests below lean on these exact numbers (for example 150 over 50, ramp 15 of 30), so a
    // change here moves their expected positions and labels.
    CTernBilSettings s(code);
    s.SetBilevelMode(mode == kBilevel);
    // Unit 0 labels pressures in cmH2O and 1 in hPa; the stored pressures stay in tenths of cmH2O
    // either way.
    s.SetPressureUnit(static_cast<CPAP_PRESSURE_UNIT>(unit));
    // Prescribed and patient pressure start equal, so a CPAP record opens with no alteration
    // between them. Tests that need an offset change one of the two.
    s.SetConsPressure(100);
    s.SetPatientPressure(100);
    s.SetHighPressureSetting(150);
    s.SetLowPressureSetting(50);
    // Only the MapleST record carries a backup rate. With 0 there is no limit on the I:E code and
    // the rise check passes.
    s.SetBackUpFrequency(code == SOMNIVALE_MAPLEST ? 100 : 0);
    s.SetIERatio(120);
    s.SetRiseTime(3);
    s.SetComfortPressure(40);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    // The humidifier board, the validated heating and the water tank are set together so that
    // humidifier and circuit agree. With the heating flag at 0 and the tank still present, Save
    // first asks a question.
    s.SetHumidificerPCBDetected(1);
    s.SetHumidifierLevel(3);
    s.SetValidatedHH(1);
    s.SetCalibH2OTank(true);
    return s;
}

// The contract suite takes this struct as its type parameter and reaches the form, the dialog and
// the expected values through its members, so their names and signatures have to fit what the
// suite uses.
struct PetrelForm {
    using Form = CPAPSettingsView;
    using Settings = CTernBilSettings;
    using Dialog = petrel::DlgCPAPSettings;

    static constexpr UINT kDeviceChildId = V::kDeviceChildId;
    static bool Create(Form& f, CWnd& parent) {
        return f.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 660), &parent, kDeviceChildId);
    }
    static void RegisterResources() {
        // The motor dialog tests register the same embedded resources in the same way. Looking for
        // the template first lets whichever suite runs first do it, and the function statics keep
        // the table and its registration alive for the rest of the process.
        if (platform::ui::FindDialogTemplate(V::kTemplate)) return;
        static platform::ResourceTable table("PetrelSettingsForm");
        static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(petrel), "petrel");
    }
    // The leading :: is needed because inside this struct the plain name Record means this member,
    // which takes no arguments.
    static Settings Record() { return ::Record(); }
    // A Maple record is bilevel too, but with a backup rate of 0.
    static Settings CardRecord() { return ::Record(SOMNIVALE_MAPLE); }
    // Reads the settings straight from the form without pressing Save, so neither the
    // compatibility question nor the write warning has to be answered.
    static Settings Result(Form& f) {
        Settings out;
        f.GetNewSettings(&out);
        return out;
    }
    static Settings DialogResult(Dialog& d) {
        Settings out;
        d.GetSettings(&out);
        return out;
    }
    // IPAP, 15.0 cmH2O.
    static constexpr int kEditedBar = V::IDC_IPAP_BAR;
    static int Edited(const Settings& s) { return s.GetIPAPSetting(); }
    // Has to equal the IPAP that Record stores with SetHighPressureSetting(150), as Edited reads
    // that same field back.
    static constexpr int kEditedBefore = 150;

    static constexpr DeviceType kDialogDefaults = SOMNIVALE_MAPLEST;
    static void Caption(Dialog& d) { d.SetCaption(u"Device Settings"); }
    static constexpr const char16_t* kShownCaption = u"Device Settings";
    static constexpr UINT kDialogFormId = 9063;
    static constexpr const char* kDialogShot = "petrel-settings-dialog";
    static constexpr const char* kCardShot = "petrel-settings-card";
};

// The form as the device view makes it: Open.
class PetrelSettingsForm : public SettingsFormContract<PetrelForm> {
protected:
    // Forwards whatever the test passes: a record alone, a record with the defaults to use, or a
    // record with the technician flag. The form it opens is also the one that Result() reads
    // afterwards.
    template <class... A>
    CPAPSettingsView& Open(A&&... args) {
        return OpenOnDevice(std::forward<A>(args)...);
    }
};

// The bound is the lowest I:E code allowed at a backup rate, and it falls as the rate rises: 140
// at 4 breaths a minute, 105 from 14 upward. The pairs 99/100 and 139/140 pin the exact tenths
// where it switches. A rate of 0 means no backup, hence the lowest code, 105.
TEST_F(PetrelSettingsForm, IEBoundFollowsTheBackupRateAndStaysACodeTheDeviceKnows) {
    const struct {
        int frequency;  // tenths of a breath per minute
        int bound;
    } cases[] = {
        {0, 105},
        {40, 140},
        {50, 130},
        {60, 125},
        {70, 120},
        {80, 115},
        {99, 115},
        {100, 110},
        {139, 110},
        {140, 105},
        {250, 105},
        // Below 4 breaths a minute the rule asks for 155, which no device code is.
        {30, 140},
        {10, 140},
    };
    CPAPSettingsView& f = Open(Record());
    for (const auto& c : cases) {
        CTernBilSettings s = Record();
        s.SetBackUpFrequency(c.frequency);
        f.SetDeviceSettings(s);
        EXPECT_EQ(f.CheckRatioIEBound(105), c.bound) << c.frequency;
        // The check only raises a code that lies below the bound. 140 is the highest code, so it
        // comes back unchanged at every rate in the table.
        EXPECT_EQ(f.CheckRatioIEBound(140), 140) << c.frequency;
    }
}

// The I:E bar runs against its codes: position = 245 - code, so 140 sits at the left end (105) and
// 105 at the right end (140). Raising the lowest allowed code therefore cuts off the right side of
// the bar.
TEST_F(PetrelSettingsForm, BackupBarNarrowsTheIEBarAndRaisesTheCode) {
    CPAPSettingsView& f = Open(Record());
    CScrollBar& ie = Bar(f, V::IDC_IE_BAR);
    EXPECT_EQ(ie.GetScrollPos(), 125) << "code 120 at position 245 - 120";
    EXPECT_EQ(ItemText(f, V::IDC_IE_VALUE), u"1/2.0 (33%)");
    EXPECT_EQ(ItemText(f, V::IDC_BACKUP_VALUE), u"10 bpm");

    // The left end is a rate of 40, whose bound is 140. The stored code 120 is below it and gets
    // raised, and the bar's limit becomes 245 - 140 = 105, equal to its minimum.
    Scroll(f, V::IDC_BACKUP_BAR, SB_LEFT);  // 4 breaths a minute
    EXPECT_EQ(f.EditedSettings().GetBackUpFrequency(), 40);
    EXPECT_EQ(f.EditedSettings().GetIERatio(), 140);
    EXPECT_EQ(ItemText(f, V::IDC_IE_VALUE), u"1/4.0 (20%)");
    EXPECT_EQ(ItemText(f, V::IDC_BACKUP_VALUE), u" 4 bpm");
    int minimum = 0, maximum = 0;
    ie.GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 105);
    EXPECT_EQ(ie.GetScrollLimit(), 105) << "only code 140 left";
    Scroll(f, V::IDC_IE_BAR, SB_RIGHT);
    EXPECT_EQ(f.EditedSettings().GetIERatio(), 140);

    // At a rate of 250 the bound drops to 105, which widens the bar again but leaves the chosen
    // code alone. Only the scroll to the right end that follows moves it to 245 - 140 = 105.
    Scroll(f, V::IDC_BACKUP_BAR, SB_RIGHT);  // 25 breaths a minute
    EXPECT_EQ(f.EditedSettings().GetBackUpFrequency(), 250);
    EXPECT_EQ(f.EditedSettings().GetIERatio(), 140) << "raised, never lowered";
    Scroll(f, V::IDC_IE_BAR, SB_RIGHT);
    EXPECT_EQ(f.EditedSettings().GetIERatio(), 105);
    EXPECT_EQ(ItemText(f, V::IDC_IE_VALUE), u"1/0.5 (66%)");
}

// The bound also applies on loading, not just when a bar moves: the stored 120 is shown and saved
// as 140, the highest code, because at 3 breaths a minute the rule's own value is not a valid
// code.
TEST_F(PetrelSettingsForm, StoredBackupRateBelowFourBreathsLoadsAKnownCode) {
    CTernBilSettings s = Record();
    s.SetBackUpFrequency(30);
    s.SetIERatio(120);
    CPAPSettingsView& f = Open(s);
    EXPECT_EQ(ItemText(f, V::IDC_IE_VALUE), u"1/4.0 (20%)");
    EXPECT_EQ(Result().GetIERatio(), 140);
}

// Positions are raw bar units. The backup bar sits 30 below the rate, so Record's 100 starts at
// 70, an arrow gives 80, and the ends 10 and 220 stand for 40 and 250. Dragging rounds down to the
// bar's multiple: 178 becomes 170 with the 1.0 step and 173 becomes 170 with the 0.5 step.
TEST_F(PetrelSettingsForm, BarsStepByThePageAndDragOnTheirOwnMultiples) {
    const struct {
        const char* what;
        const char16_t* increment;
        int bar;
        UINT code;
        UINT thumb;
        int expected;
    } cases[] = {
        {"backup right end", u"10", V::IDC_BACKUP_BAR, SB_RIGHT, 0, 220},
        {"backup left end", u"10", V::IDC_BACKUP_BAR, SB_LEFT, 0, 10},
        {"backup dragged on tens", u"10", V::IDC_BACKUP_BAR, SB_THUMBTRACK, 137, 130},
        {"backup arrow by 10", u"10", V::IDC_BACKUP_BAR, SB_LINERIGHT, 0, 80},
        {"IPAP dragged with the 0.5 step", u"5", V::IDC_IPAP_BAR, SB_THUMBTRACK, 173, 170},
        {"IPAP dragged with the 1.0 step", u"10", V::IDC_IPAP_BAR, SB_THUMBPOSITION, 178, 170},
        {"IPAP arrow with the 0.5 step", u"5", V::IDC_IPAP_BAR, SB_LINERIGHT, 0, 155},
        {"IPAP right end", u"10", V::IDC_IPAP_BAR, SB_RIGHT, 0, 250},
        {"EPAP right end at the CPAP maximum", u"10", V::IDC_EPAP_BAR, SB_RIGHT, 0, 200},
        {"rise time right end", u"10", V::IDC_RISE_BAR, SB_RIGHT, 0, 5},
        {"sensitivity page", u"10", V::IDC_INSP_SENS_BAR, SB_PAGELEFT, 0, 4},
        {"sensitivity left end", u"10", V::IDC_EXP_SENS_BAR, SB_LEFT, 0, 1},
        {"I:E dragged on fives", u"10", V::IDC_IE_BAR, SB_THUMBTRACK, 119, 115},
        {"ramp time stops at its maximum", u"10", V::IDC_RAMP_BAR, SB_THUMBTRACK, 44, 30},
        {"max ramp time arrows by 5", u"10", V::IDC_MAX_RAMP_BAR, SB_LINERIGHT, 0, 35},
        {"end scroll moves nothing", u"10", V::IDC_IPAP_BAR, SB_ENDSCROLL, 0, 150},
    };
    for (const auto& c : cases) {
        // The increment has to be stored before the form opens, and the form is opened anew for
        // each row so that one row's movement does not shift the next row's start.
        WriteIncrement(c.increment);
        CPAPSettingsView& f = Open(Record());
        Scroll(f, c.bar, c.code, c.thumb);
        EXPECT_EQ(Bar(f, c.bar).GetScrollPos(), c.expected) << c.what;
    }
    // The backup bar's range: minimum 10, maximum 220 + 10 - 1, page 10.
    CPAPSettingsView& f = Open(Record());
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // A scroll bar's reachable end is nMax - nPage + 1, so 229 with a page of 10 stops the thumb
    // at 220. Without the extra page in nMax the highest rate could not be reached.
    Bar(f, V::IDC_BACKUP_BAR).GetScrollInfo(&info, SIF_ALL);
    EXPECT_EQ(info.nMin, 10);
    EXPECT_EQ(info.nMax, 229);
    EXPECT_EQ(info.nPage, 10u);
}

// The 0.5/1.0 radios set the pressure step only. With 0.5 chosen, the backup rate still goes from
// 100 to 110, a whole breath, rather than by 5 tenths.
TEST_F(PetrelSettingsForm, StepRadiosLeaveTheBackupBarOnWholeBreaths) {
    CPAPSettingsView& f = Open(Record());
    driver.ClickDlgItem(&f, V::IDC_RADIO_STEP_05);
    Scroll(f, V::IDC_BACKUP_BAR, SB_LINERIGHT);
    EXPECT_EQ(f.EditedSettings().GetBackUpFrequency(), 110);
    EXPECT_EQ(ItemText(f, V::IDC_BACKUP_VALUE), u"11 bpm");
}

TEST_F(PetrelSettingsForm, RiseCheckBlocksSaveUntilTheInspirationCanReachIPAP) {
    const struct {
        const char* what;
        int ipap, epap, rise, frequency, ie;
        bool passes;
    } cases[] = {
        {"1.33 s for 0.96 s", 200, 40, 5, 150, 120, true},
        {"0.80 s for 0.96 s", 200, 40, 5, 250, 120, false},
        {"rise 1 needs 0.32 s", 200, 40, 1, 250, 120, true},
        {"no backup rate", 250, 30, 5, 0, 105, true},
        {"1/0.5 at 25 bpm: 1.60 s for 1.32 s", 250, 30, 5, 250, 105, true},
        {"1/4.0 at 25 bpm: 0.48 s for 1.32 s", 250, 30, 5, 250, 140, false},
    };
    for (const auto& c : cases) {
        CTernBilSettings s = Record();
        s.SetHighPressureSetting(c.ipap);
        s.SetLowPressureSetting(c.epap);
        s.SetRiseTime(c.rise);
        s.SetBackUpFrequency(c.frequency);
        s.SetIERatio(c.ie);
        CPAPSettingsView& f = Open(s);
        f.SetDeviceSettings(s);
        EXPECT_EQ(f.CheckSlope(), c.passes) << c.what;
        // Save follows the check as soon as a record is loaded, before any control is touched.
        EXPECT_EQ(Enabled(f, V::IDC_BUTTON_SAVE), c.passes) << c.what;
    }
}

// The warning names the control that was moved last, not the values that clash: the same failing
// combination of rate 250 and rise 5 gives one text when the rate caused it and another when the
// rise did. A passing check puts back a single space, not an empty text.
TEST_F(PetrelSettingsForm, FailedRiseCheckShowsTheWarningOfTheSettingChanged) {
    CTernBilSettings s = Record();
    s.SetHighPressureSetting(200);
    s.SetLowPressureSetting(40);
    s.SetRiseTime(5);
    s.SetBackUpFrequency(150);
    CPAPSettingsView& f = Open(s);
    // From 15 to 25 breaths a minute the inspiration shrinks from 1.33 s to 0.80 s, below the 0.96
    // s that rise 5 needs for a gap of 160.
    Scroll(f, V::IDC_BACKUP_BAR, SB_RIGHT);
    EXPECT_EQ(f.GetWarning(), u"New Backup f. value too high");
    EXPECT_FALSE(Enabled(f, V::IDC_BUTTON_SAVE));
    driver.GrabToPng(&f, ShotPath("petrel-settings-warning"));
    // Time needed and time available are equal here and the check passes, so its comparison must
    // allow equality.
    Scroll(f, V::IDC_RISE_BAR, SB_LINELEFT);  // rise 4: 0.80 s for 0.80 s
    EXPECT_EQ(f.GetWarning(), u" ");
    EXPECT_TRUE(Enabled(f, V::IDC_BUTTON_SAVE));
    Scroll(f, V::IDC_RISE_BAR, SB_LINERIGHT);
    EXPECT_EQ(f.GetWarning(), u"New rise time too high");
    // The failed state carries over the change of mode. Moving the EPAP bar runs the check again
    // even in CPAP mode, and that is what enables Save.
    driver.ClickDlgItem(&f, V::IDC_BUTTON_CPAP);
    EXPECT_FALSE(Enabled(f, V::IDC_BUTTON_SAVE)) << "switching to CPAP runs no check";
    Scroll(f, V::IDC_EPAP_BAR, SB_THUMBTRACK, 140);  // 200 over 140: 0.36 s
    EXPECT_EQ(f.GetWarning(), u" ");
    EXPECT_TRUE(Enabled(f, V::IDC_BUTTON_SAVE));
}

// The ramp reset depends on which bar moves. With a step of 10, lowering IPAP resets the ramp when
// the gap is below 9, while raising EPAP resets it when the gap is below 11. The same gap of 10
// therefore keeps the ramp time in the first half and clears it in the second.
TEST_F(PetrelSettingsForm, IPAPAndEPAPPullEachOtherAndResetTheRamp) {
    CPAPSettingsView& f = Open(Record());  // IPAP 150, EPAP 50, step 10
    Scroll(f, V::IDC_IPAP_BAR, SB_THUMBTRACK, 60);
    EXPECT_EQ(Bar(f, V::IDC_EPAP_BAR).GetScrollPos(), 50) << "EPAP follows only when IPAP reaches it";
    EXPECT_EQ(Bar(f, V::IDC_RAMP_BAR).GetScrollPos(), 15) << "a gap of 1.0 is no reset";
    Scroll(f, V::IDC_IPAP_BAR, SB_LINELEFT);  // 50: the gap below step - 1
    EXPECT_EQ(Bar(f, V::IDC_RAMP_BAR).GetScrollPos(), 0);
    EXPECT_EQ(Bar(f, V::IDC_EPAP_BAR).GetScrollPos(), 50);
    // IPAP now passes below EPAP, so EPAP is pulled down with it and the gap never turns negative.
    Scroll(f, V::IDC_IPAP_BAR, SB_LINELEFT);  // 40
    EXPECT_EQ(Bar(f, V::IDC_EPAP_BAR).GetScrollPos(), 40);
    EXPECT_EQ(f.EditedSettings().GetEPAPSetting(), 40);
    EXPECT_EQ(ItemText(f, V::IDC_EPAP_VALUE), u" 4.0cmH2O");

    CPAPSettingsView& g = Open(Record());
    Scroll(g, V::IDC_EPAP_BAR, SB_THUMBTRACK, 140);  // a gap of 1.0: below step + 1
    EXPECT_EQ(Bar(g, V::IDC_RAMP_BAR).GetScrollPos(), 0);
    EXPECT_EQ(Bar(g, V::IDC_IPAP_BAR).GetScrollPos(), 150);
    // The pull works the other way too: EPAP at 170 lies above IPAP's 150 and lifts it to 170.
    Scroll(g, V::IDC_EPAP_BAR, SB_THUMBTRACK, 170);
    EXPECT_EQ(Bar(g, V::IDC_IPAP_BAR).GetScrollPos(), 170);
    EXPECT_EQ(ItemText(g, V::IDC_IPAP_VALUE), u"17.0cmH2O");
    EXPECT_EQ(Result().GetIPAPSetting(), 170);
}

// The bars depend on each other in a chain: the maximum ramp time limits the ramp time, and the
// comfort pressure is available only while there is a ramp time. The comfort limit itself comes
// from EPAP in bilevel mode and from the patient pressure in CPAP mode.
TEST_F(PetrelSettingsForm, RampBarsFollowTheMaximumRampTimeAndThePressures) {
    CTernBilSettings r = Record();
    r.SetRampTime(25);
    CPAPSettingsView& f = Open(r);
    EXPECT_EQ(Bar(f, V::IDC_COMFORT_BAR).GetScrollLimit(), 50) << "comfort reaches EPAP in bilevel mode";
    Scroll(f, V::IDC_MAX_RAMP_BAR, SB_THUMBTRACK, 20);
    EXPECT_EQ(Bar(f, V::IDC_RAMP_BAR).GetScrollLimit(), 20);
    EXPECT_EQ(Bar(f, V::IDC_RAMP_BAR).GetScrollPos(), 20) << "pulled into the shorter range";
    EXPECT_EQ(ItemText(f, V::IDC_RAMP_VALUE), u"20 min");
    // A maximum of 0 switches the ramp off. The label still reads 20 min, so the saved ramp time
    // of 0 has to be checked through Result() and not through the label.
    Scroll(f, V::IDC_MAX_RAMP_BAR, SB_LEFT);
    EXPECT_FALSE(Enabled(f, V::IDC_RAMP_BAR));
    EXPECT_FALSE(Enabled(f, V::IDC_COMFORT_BAR));
    EXPECT_FALSE(Enabled(f, V::IDC_COMFORT_CAPTION));
    EXPECT_EQ(ItemText(f, V::IDC_RAMP_VALUE), u"20 min") << "a disabled bar's label stays";
    EXPECT_EQ(Result().GetRampTime(), 0u);
    // The maximum is now 5 minutes but the ramp time is still 0, so only the ramp bar comes back.
    // The comfort bar follows once the ramp bar has been moved off 0.
    Scroll(f, V::IDC_MAX_RAMP_BAR, SB_LINERIGHT);
    EXPECT_TRUE(Enabled(f, V::IDC_RAMP_BAR));
    EXPECT_FALSE(Enabled(f, V::IDC_COMFORT_BAR)) << "no comfort pressure without a ramp time";
    Scroll(f, V::IDC_RAMP_BAR, SB_RIGHT);
    EXPECT_EQ(ItemText(f, V::IDC_RAMP_VALUE), u"5 min");
    EXPECT_TRUE(Enabled(f, V::IDC_COMFORT_BAR));

    // CPAP: one step below the patient pressure rounded up.
    CTernBilSettings s = Record(SOMNIVALE_MAPLE, kCPAP);
    // 105 is rounded up to 110, and one step of 10 less makes the limit 100.
    s.SetConsPressure(105);
    s.SetPatientPressure(105);
    CPAPSettingsView& g = Open(s);
    EXPECT_EQ(Bar(g, V::IDC_COMFORT_BAR).GetScrollLimit(), 100);
}

// Going from the 0.5 to the 1.0 step leaves 105 off the new grid, and it is moved up to 110 rather
// than down to 100. The page grows to 10 with the step, and the range has to grow along with it or
// the reachable maximum would drop below 200.
TEST_F(PetrelSettingsForm, OneCentimetreStepRoundsThePressuresUp) {
    WriteIncrement(u"5");
    CTernBilSettings s = Record(SOMNIVALE_MAPLE, kCPAP);
    CPAPSettingsView& f = Open(s);
    Scroll(f, V::IDC_CPAP_BAR, SB_LINERIGHT);
    EXPECT_EQ(Bar(f, V::IDC_CPAP_BAR).GetScrollPos(), 105);
    driver.ClickDlgItem(&f, V::IDC_RADIO_STEP_10);
    EXPECT_EQ(Bar(f, V::IDC_CPAP_BAR).GetScrollPos(), 110);
    EXPECT_EQ(ItemText(f, V::IDC_CPAP_VALUE), u"11.0 cmH2O");
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    Bar(f, V::IDC_CPAP_BAR).GetScrollInfo(&info, SIF_ALL);
    EXPECT_EQ(info.nPage, 10u);
    EXPECT_EQ(Bar(f, V::IDC_CPAP_BAR).GetScrollLimit(), 200) << "the highest pressure kept";
}

// ---- Pressure alteration, Save ------------------------------------------------------------------

TEST_F(PetrelSettingsForm, AlterationRadioComesFromThePrescribedAndPatientPressures) {
    const struct {
        int patient;
        int radio;
        const char16_t* label;
    } cases[] = {
        {90, modkit::IDC_RADIO_ALTER_M10, u"9.0 cmH2O"},   {95, modkit::IDC_RADIO_ALTER_M05, u"9.5 cmH2O"},
        {100, modkit::IDC_RADIO_ALTER_0, u"10.0 cmH2O"},   {105, modkit::IDC_RADIO_ALTER_P05, u"10.5 cmH2O"},
        {110, modkit::IDC_RADIO_ALTER_P10, u"11.0 cmH2O"}, {120, modkit::IDC_RADIO_ALTER_0, u"12.0 cmH2O"},
    };
    for (const auto& c : cases) {
        CTernBilSettings s = Record(SOMNIVALE_MAPLE, kCPAP);
        s.SetPressureAlter(true);
        s.SetPatientPressure(static_cast<unsigned>(c.patient));
        CPAPSettingsView& f = Open(s);
        EXPECT_TRUE(Checked(f, c.radio)) << c.patient;
        EXPECT_EQ(ItemText(f, modkit::IDC_PATIENT_PRESSURE), c.label) << c.patient;
        EXPECT_TRUE(Visible(f, c.radio));
    }
    CPAPSettingsView& f = Open(Record(SOMNIVALE_MAPLE, kCPAP));
    EXPECT_EQ(ItemText(f, modkit::IDC_LABEL_ALTER_M10), u"-1.0cmH2O");
    EXPECT_FALSE(Visible(f, modkit::IDC_RADIO_ALTER_0)) << "alteration off";
    // Moving the bar with the box unchecked: the patient's pressure is the bar, clamped.
    Scroll(f, V::IDC_CPAP_BAR, SB_RIGHT);
    EXPECT_EQ(f.GetShownPatientPressure(), 200);
}

// With the box checked, the patient pressure is the CPAP bar plus the radio's offset, so both the
// radio and the bar change it.
TEST_F(PetrelSettingsForm, AlterationRadiosShiftThePatientPressureFromTheBar) {
    CPAPSettingsView& f = Open(Record(SOMNIVALE_MAPLE, kCPAP));  // 10.0 cmH2O
    driver.ClickDlgItem(&f, modkit::IDC_CHECK_PRESSURE_ALTER);
    EXPECT_TRUE(Visible(f, modkit::IDC_RADIO_ALTER_M10));
    EXPECT_TRUE(Visible(f, modkit::IDC_PATIENT_PRESSURE));
    EXPECT_TRUE(Checked(f, modkit::IDC_RADIO_ALTER_0)) << "0.0 when none was checked";
    const struct {
        int radio;
        int patient;
        const char16_t* label;
    } cases[] = {
        {modkit::IDC_RADIO_ALTER_M10, 90, u"9.0 cmH2O"},   {modkit::IDC_RADIO_ALTER_M05, 95, u"9.5 cmH2O"},
        {modkit::IDC_RADIO_ALTER_P05, 105, u"10.5 cmH2O"}, {modkit::IDC_RADIO_ALTER_P10, 110, u"11.0 cmH2O"},
        {modkit::IDC_RADIO_ALTER_0, 100, u"10.0 cmH2O"},
    };
    for (const auto& c : cases) {
        driver.ClickDlgItem(&f, c.radio);
        EXPECT_EQ(f.GetShownPatientPressure(), c.patient) << c.radio;
        EXPECT_EQ(ItemText(f, modkit::IDC_PATIENT_PRESSURE), c.label) << c.radio;
        const CTernBilSettings out = Result();
        EXPECT_EQ(out.GetPatientPressure(), static_cast<unsigned>(c.patient)) << c.radio;
        EXPECT_TRUE(out.IsPressureAlter()) << c.radio;
    }
    // At the lowest pressure the patient's is kept within the CPAP limits.
    driver.ClickDlgItem(&f, modkit::IDC_RADIO_ALTER_M10);
    // The bar at 40 with -1.0 would give 30; the result is held at 40, the lowest CPAP pressure.
    Scroll(f, V::IDC_CPAP_BAR, SB_LEFT);
    EXPECT_EQ(ItemText(f, modkit::IDC_PATIENT_PRESSURE), u"4.0 cmH2O");
    EXPECT_EQ(Result().GetPatientPressure(), 40u);
    // Unchecked: hidden, and Save stores the bar with bit 0 cleared.
    Scroll(f, V::IDC_CPAP_BAR, SB_PAGERIGHT);
    driver.ClickDlgItem(&f, modkit::IDC_CHECK_PRESSURE_ALTER);
    EXPECT_FALSE(Visible(f, modkit::IDC_RADIO_ALTER_M10));
    const CTernBilSettings out = Result();
    EXPECT_EQ(out.GetConsPressure(), 50);
    EXPECT_EQ(out.GetPatientPressure(), 50u);
    EXPECT_FALSE(out.IsPressureAlter());
}

// The expected flags 0x78 and 0x70 differ in bit 3, which Save sets for bilevel and clears for
// CPAP. When the MapleST's backup rate is switched off, the I:E code comes from the defaults (125)
// and not from the record (120). In CPAP mode the record's backup rate and I:E code are kept
// although their controls are hidden.
TEST_F(PetrelSettingsForm, SaveTakesTheControlsIntoTheRecord) {
    const struct {
        const char* what;
        DeviceType code;
        Mode mode;
        bool backupChecked;
        int frequency, ie, flags;
    } cases[] = {
        {"Maple bilevel: no backup rate", SOMNIVALE_MAPLE, kBilevel, false, 0, 120, 0x78},
        {"MapleST with the backup rate", SOMNIVALE_MAPLEST, kBilevel, true, 100, 120, 0x78},
        {"MapleST without it: the defaults' I:E", SOMNIVALE_MAPLEST, kBilevel, false, 0, 125, 0x78},
        {"CPAP, alteration off", SOMNIVALE_MAPLEST, kCPAP, true, 100, 120, 0x70},
    };
    for (const auto& c : cases) {
        CTernBilSettings s = Record(c.code, c.mode);
        // Bits 1 and 2 and the titration bit go; 4 to 6 stay; the high byte is dropped.
        s.SetEnableDisableFlag(s.GetEnableDisableFlag() | 0x1F6);
        CTernBilSettings defaults(c.code);
        defaults.SetIERatio(125);
        // The defaults differ from the record only where the test needs it, I:E 125 against 120,
        // so the saved code tells which of the two it came from.
        CPAPSettingsView& f = Open(s, defaults);
        EXPECT_EQ(Visible(f, V::IDC_CHECK_BACKUP), c.code == SOMNIVALE_MAPLEST && c.mode == kBilevel) << c.what;
        // The box starts checked when the record has a backup rate, so one click unchecks it. The
        // Maple does not show the box and is left alone.
        if (c.code == SOMNIVALE_MAPLEST && !c.backupChecked) driver.ClickDlgItem(&f, V::IDC_CHECK_BACKUP);
        const CTernBilSettings out = Result();
        EXPECT_EQ(out.GetBackUpFrequency(), c.frequency) << c.what;
        EXPECT_EQ(out.GetIERatio(), c.ie) << c.what;
        EXPECT_EQ(out.GetEnableDisableFlag(), c.flags) << c.what;
        if (c.mode == kCPAP) {
            EXPECT_EQ(out.GetPatientPressure(), 100u) << c.what;
        }
    }
}

TEST_F(PetrelSettingsForm, MapleHidesTheBackupRateAndTheWarningBand) {
    const struct {
        DeviceType code;
        bool backup;
    } cases[] = {{SOMNIVALE_MAPLE, false}, {SOMNIVALE_MAPLEST, true}};
    for (const auto& c : cases) {
        CPAPSettingsView& f = Open(Record(c.code));
        for (int id : {V::IDC_BACKUP_BAR, V::IDC_IE_BAR, V::IDC_CHECK_BACKUP, V::IDC_WARNING_BAND})
            EXPECT_EQ(Visible(f, id), c.backup) << c.code << " " << id;
        EXPECT_TRUE(Visible(f, V::IDC_RISE_BAR));
        EXPECT_FALSE(Visible(f, V::IDC_CPAP_BAR));
        driver.GrabToPng(&f, ShotPath(c.code == SOMNIVALE_MAPLE ? "petrel-settings-2480" : "petrel-settings-2490"));
    }
    // Backup off on the MapleST: the bar is disabled, the I:E ratio hidden, "0bpm".
    CPAPSettingsView& f = Open(Record());
    driver.ClickDlgItem(&f, V::IDC_CHECK_BACKUP);
    EXPECT_FALSE(Enabled(f, V::IDC_BACKUP_BAR));
    EXPECT_FALSE(Visible(f, V::IDC_IE_BAR));
    EXPECT_EQ(ItemText(f, V::IDC_BACKUP_VALUE), u"0bpm");
    // Checking the box again brings back the rate of 100, so switching the backup off does not
    // lose the value.
    driver.ClickDlgItem(&f, V::IDC_CHECK_BACKUP);
    EXPECT_TRUE(Visible(f, V::IDC_IE_BAR));
    EXPECT_EQ(f.EditedSettings().GetBackUpFrequency(), 100);
}

// The button of the active mode is the disabled one, so its enabled state doubles as the mode
// indicator.
TEST_F(PetrelSettingsForm, ModeButtonsSwapTheControls) {
    CPAPSettingsView& f = Open(Record(SOMNIVALE_MAPLEST, kCPAP));
    EXPECT_FALSE(f.IsBilevelMode());
    EXPECT_TRUE(Visible(f, V::IDC_CPAP_BAR));
    EXPECT_FALSE(Visible(f, V::IDC_BILEVEL_GROUP));
    EXPECT_FALSE(Enabled(f, V::IDC_BUTTON_CPAP));
    driver.GrabToPng(&f, ShotPath("petrel-settings-cpap"));
    driver.ClickDlgItem(&f, V::IDC_BUTTON_BILEVEL);
    EXPECT_TRUE(f.IsBilevelMode());
    EXPECT_TRUE(Visible(f, V::IDC_IPAP_BAR));
    EXPECT_TRUE(Visible(f, V::IDC_BACKUP_BAR));
    EXPECT_FALSE(Visible(f, V::IDC_CPAP_BAR));
    EXPECT_FALSE(Enabled(f, V::IDC_BUTTON_BILEVEL));
    EXPECT_TRUE(Enabled(f, V::IDC_BUTTON_CPAP));
    EXPECT_TRUE(Result().IsBilevelEnabled());
}

// The factor turns tenths of cmH2O directly into hPa: 100 * 0.098 = 9.8. The steps go through the
// same factor and are rounded to one decimal, so 5 gives 0.49 and shows as 0.5.
TEST_F(PetrelSettingsForm, HectopascalsShowTheConvertedValues) {
    CPAPSettingsView& f = Open(Record(SOMNIVALE_MAPLE, kCPAP, 1));
    EXPECT_FLOAT_EQ(f.GetUnitFactor(), 0.098f);
    EXPECT_EQ(ItemText(f, V::IDC_CPAP_VALUE), u"9.8 hPa");
    EXPECT_EQ(ItemText(f, V::IDC_RADIO_STEP_05), u"0.5 hPa");
    EXPECT_EQ(ItemText(f, V::IDC_RADIO_STEP_10), u"1.0 hPa");
    EXPECT_EQ(ItemText(f, modkit::IDC_LABEL_ALTER_P05), u"+0.5hPa");
    driver.GrabToPng(&f, ShotPath("petrel-settings-cpap-hpa"));
}

TEST_F(PetrelSettingsForm, HumidifierAndCircuitThatDisagreeAreQuestioned) {
    CTernBilSettings s = Record();
    s.SetValidatedHH(0);  // a water tank with the heating blocked
    CPAPSettingsView& f = Open(s);
    // The answer is queued before the click because the box is modal and the click does not return
    // until it is closed. Cancelling stops the save before any command reaches the parent.
    AnswerNextBox(IDCANCEL);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_SAVE);
    ASSERT_EQ(boxLines.size(), 1u);
    EXPECT_EQ(boxLines[0], u"Humidifier and Patient circuit settings are a priori incompatible.");
    EXPECT_TRUE(parent.commands.empty());
    // The second attempt needs two answers, the compatibility question and then the write warning.
    // With the earlier box that makes three texts in all, and one command for the parent.
    AnswerNextBox(IDOK);
    AnswerNextBox(IDOK);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_SAVE);
    EXPECT_EQ(boxLines.size(), 3u) << "then the write warning";
    EXPECT_EQ(parent.commands, (std::vector<UINT>{10167}));
}

// With a card, Default replaces only the groups in its mask: 0x0080 covers mode and pressures,
// 0x0400 the humidifier, and 0x4480 contains both bits. The record's IPAP 180 and level 7 mark the
// values that must stay when their group is absent.
TEST_F(PetrelSettingsForm, DefaultTakesTheDefaultsOfTheActiveGroupsOnly) {
    RecordingParent main;
    main.CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    AfxSetMainWnd(&main);
    const struct {
        WORD mask;
        bool pressures, humidifier;
    } cases[] = {{0x0080, true, false}, {0x0400, false, true}, {0x4480, true, true}};
    for (const auto& c : cases) {
        CTernBilSettings document = Record(SOMNIVALE_MAPLEST, kCPAP);
        document.SetHumidifierLevel(7);
        document.SetHighPressureSetting(180);
        CTernDeviceSCard card;
        card.SetMask(c.mask);
        if (form) form->DestroyWindow();
        form = new CPAPSettingsView;
        ASSERT_TRUE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 660), &parent, 59648));
        // The pointer is converted to the base class before it goes into the WPARAM, because a
        // number carries no type and the receiver has to read it back as that same base. Record
        // and card are both handed over before OnInitialUpdate.
        form->SendMessage(UM_SET_BASE_SETTING, reinterpret_cast<WPARAM>(static_cast<CPPCSettings*>(&document)), 0);
        form->SendMessage(UM_SET_MEMORY_CARD, reinterpret_cast<WPARAM>(static_cast<CDeviceSCard*>(&card)), 0);
        form->OnInitialUpdate();
        driver.ClickDlgItem(form, V::IDC_BUTTON_DEFAULT);
        const CTernBilSettings out = Result();
        const CTernBilSettings d(SOMNIVALE_MAPLEST);
        EXPECT_EQ(out.IsBilevelEnabled(), c.pressures ? d.IsBilevelEnabled() : false) << c.mask;
        EXPECT_EQ(out.GetIPAPSetting(), c.pressures ? d.GetIPAPSetting() : 180) << c.mask;
        EXPECT_EQ(out.GetHumidifierLevel(), c.humidifier ? d.GetHumidifierLevel() : 7) << c.mask;
    }
    // The main window pointer is cleared before the window is destroyed, so the tests that follow
    // do not find a pointer to a dead window.
    AfxSetMainWnd(nullptr);
    main.DestroyWindow();
}

// Default takes over the pressures but not the unit, both with a card and without one. The
// record's EPAP of 70 would read 6.9 hPa; the expected 4.9 is 50 * 0.098, so the label shows the
// default pressure in the record's unit.
TEST_F(PetrelSettingsForm, DefaultKeepsTheRecordsPressureUnit) {
    for (const bool card : {false, true}) {
        CTernBilSettings document = Record(SOMNIVALE_MAPLE, kCPAP, 1);
        document.SetLowPressureSetting(70);
        CTernDeviceSCard memoryCard;
        memoryCard.SetMask(0x0080);
        if (card) {
            if (form) form->DestroyWindow();
            form = new CPAPSettingsView;
            ASSERT_TRUE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 660), &parent, 59648));
            form->SendMessage(UM_SET_BASE_SETTING, reinterpret_cast<WPARAM>(static_cast<CPPCSettings*>(&document)), 0);
            form->SendMessage(UM_SET_MEMORY_CARD, reinterpret_cast<WPARAM>(static_cast<CDeviceSCard*>(&memoryCard)), 0);
            form->OnInitialUpdate();
        } else {
            Open(document);
        }
        driver.ClickDlgItem(form, V::IDC_BUTTON_DEFAULT);
        EXPECT_EQ(Result().GetPressureUnit(), 1) << card;
        EXPECT_EQ(ItemText(*form, V::IDC_EPAP_VALUE), u" 4.9hPa") << card;
    }
}

// In the calibration word, bit 0 is the water tank, bit 1 the 15 mm tube and bit 2 a specific
// circuit. The specific radio is enabled only with bit 2 set, and a configured circuit, as in
// 0x0F, has to come back from the form unchanged.
TEST_F(PetrelSettingsForm, CircuitRadioFollowsTheCalibrationWordAndSaveKeepsASpecificOne) {
    const struct {
        int word;
        int radio;
        bool specificEnabled;
        const char16_t* specificText;
    } cases[] = {
        {0x00, modkit::IDC_RADIO_22MM, false, u"Specific"},
        {0x01, modkit::IDC_RADIO_22MM_HH, false, u"Specific"},
        {0x02, modkit::IDC_RADIO_15MM, false, u"Specific"},
        {0x03, modkit::IDC_RADIO_15MM_HH, false, u"Specific"},
        {0x05, modkit::IDC_RADIO_SPECIFIC, true, u"Specific : not configured"},
        {0x0F, modkit::IDC_RADIO_SPECIFIC, true, u"Specific : configured"},
    };
    for (const auto& c : cases) {
        CTernBilSettings s = Record();
        s.SetCalibrationFlag(c.word);
        // Keeps the heating flag in step with the tank bit, so a row with a tank is not also a
        // humidifier mismatch.
        s.SetValidatedHH((c.word & 0x01) ? 1 : 0);
        CPAPSettingsView& f = Open(s);
        EXPECT_TRUE(Checked(f, c.radio)) << c.word;
        EXPECT_EQ(Enabled(f, modkit::IDC_RADIO_SPECIFIC), c.specificEnabled) << c.word;
        EXPECT_EQ(ItemText(f, modkit::IDC_RADIO_SPECIFIC), c.specificText) << c.word;
        EXPECT_EQ(Result().GetCalibrationFlag(), c.word) << c.word;
    }
    // Another circuit chosen clears the specific calibration and sets the tube and tank bits.
    CTernBilSettings s = Record();
    s.SetCalibrationFlag(0x0D);
    CPAPSettingsView& f = Open(s);
    // From 0x0D the specific bits 0x04 and 0x08 go, the tube bit 0x02 is added and the tank bit
    // 0x01 stays, which gives 0x03.
    driver.ClickDlgItem(&f, modkit::IDC_RADIO_15MM_HH);
    EXPECT_EQ(Result().GetCalibrationFlag(), 0x03);
}

TEST_F(PetrelSettingsForm, AdvancedSettingsShowOnlyForTheTechnician) {
    CPAPSettingsView& f = Open(Record(), true);
    ASSERT_TRUE(Visible(f, V::IDC_BUTTON_ADVANCED));
    // The handler is registered first because the click opens a modal dialog and returns only
    // after it has closed. The handler moves one bar and confirms with OK, which carries the
    // change into the form's working settings.
    driver.OnNextDialog([this](CDialog& d) {
        Scroll(d, 10076, SB_LINERIGHT);
        driver.ClickDlgItem(&d, IDOK);
    });
    const int before = f.EditedSettings().GetTpsPause();
    driver.ClickDlgItem(&f, V::IDC_BUTTON_ADVANCED);
    EXPECT_NE(f.EditedSettings().GetTpsPause(), before);
}

// PrepareWarning is static, so no window is needed. A text of exactly 50 characters stays whole.
// In the longer sentence the space after "and" is the last one within the limit and becomes the
// line break. When the first 50 characters hold no space, a line break goes in front and the text
// itself is left unbroken.
TEST(PetrelSettingsWarning, LongTextsBreakAtTheirLastSpaceWithinFiftyCharacters) {
    const struct {
        const char16_t* text;
        const char16_t* prepared;
    } cases[] = {
        {u"New rise time too high", u"New rise time too high"},
        {u"12345678901234567890123456789012345678901234567890", u"12345678901234567890123456789012345678901234567890"},
        {u"The quick brown fox jumps over the lazy dog and then runs away",
         u"The quick brown fox jumps over the lazy dog and\nthen runs away"},
        {u"123456789012345678901234567890123456789012345678901 x",
         u"\n123456789012345678901234567890123456789012345678901 x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPAPSettingsView::PrepareWarning(c.text), c.prepared) << CString(c.text).ToUtf8();
}

}  // namespace

namespace settings_contract {
// The macro finds the suite's registered tests by their unqualified names, so it has to stand in
// the namespace that defines the suite.
INSTANTIATE_TYPED_TEST_SUITE_P(Petrel, SettingsFormContract, PetrelForm);
}  // namespace settings_contract
