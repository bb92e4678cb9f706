// The Bilevel settings form in the device view and in a settings dialog: what Save, Cancel and
// the programmed-sets button send by host, the bars' ranges, steps and texts for both models,
// both modes, both steps and both units, IPAP and EPAP pulling each other and the ramp, the I:E
// bound at the backup rate, the rise check, what Save writes into the record, Default, and the
// pictures of both modes.

#include <QColor>
#include <QImage>

#include "common/dialogs/MsgDlg.h"
#include "modules/bilevel/screens/CPAPSettingsView.h"
#include "modules/kit/screens/SettingsDialog.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/core/ResourceScript.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

// Drives a real settings form window with clicks and scroll messages and checks the records,
// control states and parent commands that come back. Record() builds a device's settings, Open()
// creates the form under a recording parent and loads it, and Result() reads what a save would
// store; a second path runs the same form inside HostDialog under DoModal. EditedSettings() is the
// record as the form edits it, while GetNewSettings() also applies the mode, the checkboxes and
// the ramp state. The form takes its pressure step from a stored increment, so a test that needs
// another step writes it before Open(). Pressures are tenths of cmH2O and backup rates tenths of a
// breath per minute: 150 is 15.0 and 100 is 10 bpm.
HERON_DECLARE_EMBEDDED_RESOURCES(bilevel)

namespace {

using namespace screens_test;
using bilevel::CBILSettings;
using bilevel::CPAPSettingsView;
using V = CPAPSettingsView;

enum Mode { kCPAP, kBilevel };

// A device's settings: bilevel IPAP 15.0 over EPAP 5.0, or CPAP 10.0 cmH2O; backup 10 bpm at 1/2.0
// on the MapleST, rise 3; ramp 15 of 30 minutes from 4.0.
CBILSettings Record(DeviceType code = MORVANE_MAPLEST, Mode mode = kBilevel, int unit = 0) {
    CBILSettings s(code);
    // The mode sets only a flag. The CPAP pressure and the IPAP/EPAP pair are both filled below
    // whatever the mode, so a test can switch modes on a loaded form and still know the values
    // behind the other one.
    s.SetBilevelMode(mode == kBilevel);
    s.SetPressureUnit(static_cast<CPAP_PRESSURE_UNIT>(unit));
    s.SetConsPressure(100);
    s.SetPatientPressure(100);
    s.SetHighPressureSetting(150);
    s.SetLowPressureSetting(50);
    s.SetBackUpFrequency(code == MORVANE_MAPLEST ? 100 : 0);
    // An I:E code is 100 plus ten times the expiratory part: 120 is 1/2.0, an inspiration of
    // 1/(1+2) = 33% of the breath, and 140 is 1/4.0, or 20%.
    s.SetIERatio(120);
    s.SetRiseTime(3);
    s.SetComfortPressure(40);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    return s;
}

// The flags a host gives the form: the hosted flag, the technician's, the programmed sets'.
struct Host {
    // The defaults describe the device view of an ordinary user. Tests change single flags with
    // designated initialisers, so a new flag needs a default that leaves the existing cases as
    // they are.
    bool hosted = true;
    bool advanced = false;
    bool programmed = true;
};

// The settings window's part the form relies on: the form over its client area, the result
// taken on IDOK; the commands it hears are kept.
constexpr UINT kHostTemplate = 9062;
class HostDialog : public modkit::SettingsDialog<CPAPSettingsView, CBILSettings> {
public:
    // The MapleST record is only a starting value; a test hands over its own with
    // SetDeviceSettings() before DoModal().
    explicit HostDialog(CWnd* parent)
        : SettingsDialog(kHostTemplate, V::kDialogChildId, parent, CBILSettings(MORVANE_MAPLEST)) {}
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        // Recorded before the base class handles the command, so the list keeps the order of
        // arrival even when handling one command leads to another or ends the dialog.
        commands.push_back(LOWORD(w));
        return SettingsDialog::OnCommand(w, l);
    }
    const CBILSettings& Result() const { return EditedSettings(); }
    std::vector<UINT> commands;

protected:
    // The values reach Result() through this hook when the dialog is left with OK. After Cancel,
    // Result() still gives the record the dialog was handed.
    void TakeFormSettings(CPAPSettingsView& form, CBILSettings& out) override { form.GetNewSettings(&out); }
};

class BilevelSettingsForm : public ScreensTest {
protected:
    BilevelSettingsForm() {
        // The fixture is built anew for each test but the resource chain outlives it, so the
        // lookup keeps the templates from being registered a second time.
        if (!platform::ui::FindDialogTemplate(V::kTemplate)) {
            static platform::ResourceTable table("BilevelSettingsForm");
            static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(bilevel),
                                                                     "bilevel");
        }
        if (!platform::ui::FindDialogTemplate(kHostTemplate)) {
            // Static because the chain is given the table's address below and must find it alive
            // after this constructor has returned. The template itself has no controls; the form
            // fills its client area.
            static platform::ResourceTable host("BilevelSettingsHost");
            platform::AddResourceScript(host,
                                        "9062 DIALOGEX 0, 0, 485, 398\n"
                                        "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                                        "CAPTION \"Device Settings\"\n"
                                        "FONT 8, \"MS Shell Dlg\"\nBEGIN\nEND\n");
            platform::ResourceChain::Instance().Register(&host);
        }
        // The parent is created visible because a Win32 child counts as visible only while its
        // ancestors are; under a hidden parent the checks on shown controls would fail.
        parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 760, 660), nullptr, 0);
    }
    ~BilevelSettingsForm() override {
        // A test that uses only HostDialog leaves form null, and a window may already be gone,
        // hence both conditions. The child goes before its parent.
        if (form && ::IsWindow(form->GetSafeHwnd())) form->DestroyWindow();
        parent.DestroyWindow();
    }
    // The form as the device view makes it: flags, records, loaded, then shown.
    CPAPSettingsView& Open(const CBILSettings& settings, const CBILSettings& defaults, Host host = {}) {
        // Each call replaces the previous form, so a reference returned by an earlier Open() must
        // not be used after the next one.
        if (form) form->DestroyWindow();
        form = new CPAPSettingsView;
        // The flags are set before Create(), so the form already knows its host while its controls
        // are made and loaded.
        form->m_bOnline = host.hosted;
        form->m_bAdvanced = host.advanced;
        form->SetDispProgReg(host.programmed);
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning
        // void. The window is created without WS_VISIBLE and shown only once its values are
        // loaded.
        EXPECT_TRUE(form->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 760, 660), &parent, V::kDeviceChildId));
        form->SetDeviceSettings(settings, defaults);
        form->UpdateCTRL();
        form->ShowWindow(SW_SHOW);
        driver.Pump();
        return *form;
    }
    CPAPSettingsView& Open(const CBILSettings& settings, Host host = {}) {
        // The defaults are a freshly constructed record of the same model. Tests that depend on
        // particular defaults use the other overload.
        return Open(settings, CBILSettings(settings.GetDeviceType()), host);
    }
    CBILSettings Result() {
        // Starts from a blank record, so what a test reads here was put there by GetNewSettings()
        // or by the constructor. It reads the form directly and presses no button.
        CBILSettings out;
        form->GetNewSettings(&out);
        return out;
    }
    int Pos(int bar) { return Bar(*form, bar).GetScrollPos(); }
    // In MFC the scroll limit is nMax less (page - 1), the highest position the thumb can reach.
    // With a page of 10, a limit of 200 means an nMax of 209.
    int Limit(int bar) { return Bar(*form, bar).GetScrollLimit(); }
    // Answers the next common message box; its first line is kept.
    void AnswerNextBox(int answer) {
        // Must be queued before the click that opens the box: a message box is modal, so that
        // click does not return until the box is answered. The answer is captured by value because
        // the handler runs after this method has returned.
        driver.OnNextDialog([this, answer](CDialog& d) {
            ASSERT_NE(dynamic_cast<MsgDlg*>(&d), nullptr);
            // Kept in a member so that a test can check how many boxes came and what they said
            // after the click has returned.
            boxLines.push_back(ItemText(d, 6028));
            driver.ClickDlgItem(&d, answer);
        });
    }

    RecordingParent parent;
    CPAPSettingsView* form = nullptr;
    std::vector<CString> boxLines;
};

// ---- Hosts -------------------------------------------------------------------------------------

TEST_F(BilevelSettingsForm, DeviceViewWritesOnlyAfterTheWarningAndLeavesOnCancel) {
    CPAPSettingsView& f = Open(Record());
    EXPECT_EQ(f.GetDlgCtrlID(), static_cast<int>(V::kDeviceChildId));
    EXPECT_TRUE(Visible(f, V::IDC_BUTTON_PROGRAMMED));
    EXPECT_FALSE(Visible(f, V::IDC_BUTTON_ADVANCED)) << "hidden options locked";

    // One arrow moves IPAP by the default step, 15.0 to 16.0. The edit has to survive the declined
    // Save, which the 160 read further down confirms.
    Scroll(f, V::IDC_IPAP_BAR, SB_LINERIGHT);
    AnswerNextBox(IDCANCEL);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_SAVE);
    EXPECT_TRUE(parent.commands.empty()) << "declined: nothing for the device view";
    ASSERT_EQ(boxLines.size(), 1u);
    EXPECT_EQ(boxLines[0], u"Warning. You are about to change device settings.");
    // Declining the warning holds back the command to the device view but not the stored step,
    // which is written either way.
    EXPECT_EQ(ReadIncrement(), 10) << "the step is written on Save";

    AnswerNextBox(IDOK);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_SAVE);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_PROGRAMMED);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_CANCEL);
    f.SendMessage(UM_GO_BACK, 0, 0);
    // In order: Save sends 10167, the programmed-sets button 10168, and both Cancel and the
    // go-back message 10001. The declined Save left no entry.
    EXPECT_EQ(parent.commands, (std::vector<UINT>{10167, 10168, 10001, 10001}));
    EXPECT_EQ(Result().GetIPAPSetting(), 160);

    // The main program hands every settings view its card: this form edits none, so Cancel
    // still leaves the device view's form.
    CDeviceSCard card;
    f.SendMessage(UM_SET_MEMORY_CARD, reinterpret_cast<WPARAM>(&card), 0);
    // Cleared so that the next comparison sees only what Cancel sends once a card has been handed
    // over.
    parent.commands.clear();
    driver.ClickDlgItem(&f, V::IDC_BUTTON_CANCEL);
    EXPECT_EQ(parent.commands, (std::vector<UINT>{10001}));

    // The panel colour behind the form and its labels.
    const QImage picture = driver.Grab(&f);
    EXPECT_EQ(picture.pixelColor(5, 300), QColor(228, 233, 235));

    Open(Record(), Host{.advanced = true});
    EXPECT_TRUE(Visible(*form, V::IDC_BUTTON_ADVANCED)) << "hidden options unlocked";
}

// Both extra buttons need the hosted flag. The programmed-sets button also needs its own flag and
// the advanced button the technician's, so outside a host the programmed flag alone shows nothing.
TEST_F(BilevelSettingsForm, ButtonsOfEachHost) {
    const struct {
        const char* what;
        Host host;
        bool programmed, advanced;
    } cases[] = {
        {"device view", {true, false, true}, true, false},
        {"device view, technician", {true, true, true}, true, true},
        {"shown outside a host: no programmed sets", {false, false, true}, false, false},
    };
    for (const auto& c : cases) {
        CPAPSettingsView& f = Open(Record(), c.host);
        EXPECT_EQ(Visible(f, V::IDC_BUTTON_PROGRAMMED), c.programmed) << c.what;
        EXPECT_EQ(Visible(f, V::IDC_BUTTON_ADVANCED), c.advanced) << c.what;
    }
    // Outside a host Save writes the step and asks nothing.
    CPAPSettingsView& f = Open(Record(), Host{.hosted = false});
    // Written after Open() on purpose. The form has already loaded step 10, so Save must overwrite
    // this 5 with its own step, and reading 10 back proves that a write took place.
    WriteIncrement(u"5");
    driver.ClickDlgItem(&f, V::IDC_BUTTON_SAVE);
    EXPECT_TRUE(driver.DialogsShown().empty());
    EXPECT_TRUE(parent.commands.empty());
    EXPECT_EQ(ReadIncrement(), 10);
}

// Runs the dialog once for Save and once for Cancel with the same EPAP edit, 5.0 to 6.0, so the
// two results differ only by the button pressed.
TEST_F(BilevelSettingsForm, DialogHostGetsOkThenTheWriteRequestWithoutAQuestion) {
    for (const int button : {static_cast<int>(V::IDC_BUTTON_SAVE), static_cast<int>(V::IDC_BUTTON_CANCEL)}) {
        HostDialog dialog(&parent);
        dialog.SetDeviceSettings(Record());
        dialog.SetDeviceDefaultSettings(CBILSettings(MORVANE_MAPLEST));
        dialog.SetDispProgReg(false);
        // The handler runs inside DoModal(), when the dialog is up and its form exists; GetForm()
        // is therefore called here and not before. The captures by reference hold because
        // DoModal() returns within the same loop pass.
        driver.OnNextDialog([&](CDialog& d) {
            CPAPSettingsView* f = dialog.GetForm();
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetDlgCtrlID(), static_cast<int>(V::kDialogChildId));
            EXPECT_FALSE(Visible(*f, V::IDC_BUTTON_PROGRAMMED));
            Scroll(*f, V::IDC_EPAP_BAR, SB_LINERIGHT);
            if (button == V::IDC_BUTTON_SAVE) driver.GrabToPng(&d, ShotPath("bilevel-settings-dialog"));
            driver.ClickDlgItem(f, button);
            driver.Pump();
        });
        const INT_PTR result = dialog.DoModal();
        if (button == V::IDC_BUTTON_SAVE) {
            EXPECT_EQ(result, IDOK);
            // OK has to arrive first: it makes the dialog take the form's values, so the write
            // request that follows finds the new record and not the old one.
            EXPECT_EQ(dialog.commands, (std::vector<UINT>{IDOK, 10167}));
            EXPECT_EQ(dialog.Result().GetEPAPSetting(), 60) << "the form's values taken with OK";
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(dialog.commands, (std::vector<UINT>{IDCANCEL}));
            EXPECT_EQ(dialog.Result().GetEPAPSetting(), 50) << "the record given, untouched";
        }
    }
    // The list runs over both passes of the loop, so two entries, both the host's own template,
    // mean that no message box came up in either.
    EXPECT_EQ(driver.DialogsShown(), (std::vector<UINT>{kHostTemplate, kHostTemplate})) << "no question asked";
    EXPECT_TRUE(parent.commands.empty());
}

// ---- Bars ---------------------------------------------------------------------------------------

TEST_F(BilevelSettingsForm, BarsStartWithinTheirLimitsAndShowTheirValues) {
    // Limits come from different places: pressures from the defaults, the ramp time from the
    // record's maximum of 30, and comfort from EPAP (50) in bilevel mode but one step below the
    // patient pressure (100 - 10 = 90) in CPAP mode. The I:E bar runs against its codes, position
    // = 245 - code, so codes 110 to 140 give positions 135 down to 105. In hPa, 15.0 cmH2O shows
    // as 15.0 x 0.98 = 14.7.
    const struct {
        const char* what;
        Mode mode;
        int unit;
        int bar;
        int minimum, highest, page;
        int valueId;
        const char16_t* text;
    } cases[] = {
        {"CPAP from the defaults' limits", kCPAP, 0, V::IDC_CPAP_BAR, 30, 200, 10, V::IDC_CPAP_VALUE, u"10.0 cmH2O"},
        {"CPAP in hPa", kCPAP, 1, V::IDC_CPAP_BAR, 30, 200, 10, V::IDC_CPAP_VALUE, u"9.8 hPa"},
        {"EPAP to the CPAP maximum", kBilevel, 0, V::IDC_EPAP_BAR, 30, 200, 10, V::IDC_EPAP_VALUE, u" 5.0cmH2O"},
        {"IPAP to the maximum", kBilevel, 0, V::IDC_IPAP_BAR, 30, 250, 10, V::IDC_IPAP_VALUE, u"15.0cmH2O"},
        {"IPAP in hPa", kBilevel, 1, V::IDC_IPAP_BAR, 30, 250, 10, V::IDC_IPAP_VALUE, u"14.7hPa"},
        {"comfort up to EPAP", kBilevel, 0, V::IDC_COMFORT_BAR, 30, 50, 10, V::IDC_COMFORT_VALUE, u"4.0 cmH2O"},
        {"comfort below CPAP", kCPAP, 0, V::IDC_COMFORT_BAR, 30, 90, 10, V::IDC_COMFORT_VALUE, u"4.0 cmH2O"},
        {"maximum ramp time", kBilevel, 0, V::IDC_MAX_RAMP_BAR, 0, 45, 5, V::IDC_MAX_RAMP_VALUE, u"30 min"},
        {"ramp time", kBilevel, 0, V::IDC_RAMP_BAR, 0, 30, 5, V::IDC_RAMP_VALUE, u"15 min"},
        {"backup", kBilevel, 0, V::IDC_BACKUP_BAR, 10, 220, 10, V::IDC_BACKUP_VALUE, u"10 bpm"},
        {"I:E at 10 bpm: 1/1.0 to 1/4.0", kBilevel, 0, V::IDC_IE_BAR, 105, 135, 5, V::IDC_IE_VALUE, u"1/2.0 (33%)"},
        {"expiratory trigger", kBilevel, 0, V::IDC_EXP_SENS_BAR, 1, 10, 1, V::IDC_EXP_SENS_VALUE, u"5"},
        {"inspiratory trigger", kBilevel, 0, V::IDC_INSP_SENS_BAR, 1, 10, 1, V::IDC_INSP_SENS_VALUE, u"5"},
        {"rise time", kBilevel, 0, V::IDC_RISE_BAR, 1, 5, 1, V::IDC_RISE_VALUE, u"3"},
    };
    for (const auto& c : cases) {
        CPAPSettingsView& f = Open(Record(MORVANE_MAPLEST, c.mode, c.unit));
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        Bar(f, c.bar).GetScrollInfo(&info, SIF_ALL);
        EXPECT_EQ(info.nMin, c.minimum) << c.what;
        EXPECT_EQ(Limit(c.bar), c.highest) << c.what;
        EXPECT_EQ(info.nPage, static_cast<UINT>(c.page)) << c.what;
        EXPECT_EQ(ItemText(f, c.valueId), c.text) << c.what;
    }
}

// Both values start above their limits and then below them. Comfort is held to the record's
// patient pressure, 10.0, not to the corrected CPAP pressure of 20.0, so 300 becomes 100.
TEST_F(BilevelSettingsForm, RecordOutsideItsLimitsIsPulledBackSilently) {
    CBILSettings s = Record(MORVANE_MAPLE, kCPAP);
    s.SetConsPressure(260);     // above the CPAP maximum
    s.SetComfortPressure(300);  // above the patient pressure
    CPAPSettingsView& f = Open(s);
    EXPECT_EQ(f.EditedSettings().GetConsPressure(), 200);
    EXPECT_EQ(f.EditedSettings().GetComfortPressure(), 100u);
    EXPECT_TRUE(driver.DialogsShown().empty());
    s.SetConsPressure(10);
    s.SetComfortPressure(10);
    CPAPSettingsView& g = Open(s);
    EXPECT_EQ(g.EditedSettings().GetConsPressure(), 30);
    EXPECT_EQ(g.EditedSettings().GetComfortPressure(), 30u) << "the minimum wins";
}

// A stored step must be a positive number; zero, a negative one or text falls back to 10, so the
// grid is never divided by zero. Other steps are taken as they are: 7 works although no radio
// stands for it, and the 1.0 radio shows as checked.
TEST_F(BilevelSettingsForm, ProfileIncrementChoosesTheStepNeverOfNothing) {
    const struct {
        const char16_t* stored;
        int step;
        bool radio05;
    } cases[] = {{u"5", 5, true},   {u"10", 10, false},      {u"7", 7, false},
                 {u"0", 10, false}, {u"garbage", 10, false}, {u"-5", 10, false}};
    for (const auto& c : cases) {
        WriteIncrement(c.stored);
        CPAPSettingsView& f = Open(Record());
        EXPECT_EQ(f.GetIncrement(), c.step) << CString(c.stored).ToUtf8();
        EXPECT_EQ(Checked(f, V::IDC_RADIO_STEP_05), c.radio05);
        EXPECT_EQ(Checked(f, V::IDC_RADIO_STEP_10), !c.radio05);
        Scroll(f, V::IDC_IPAP_BAR, SB_LINERIGHT);
        EXPECT_EQ(Pos(V::IDC_IPAP_BAR), 150 + c.step) << CString(c.stored).ToUtf8();
        Scroll(f, V::IDC_IPAP_BAR, SB_THUMBTRACK, 173);
        // Integer division snaps the thumb down to a multiple of the step, counted from zero and
        // not from the bar's minimum of 30. Position 173 becomes 170 at step 5 or 10, and 24 x 7 =
        // 168 at step 7.
        EXPECT_EQ(Pos(V::IDC_IPAP_BAR), 173 / c.step * c.step) << CString(c.stored).ToUtf8();
    }
}

// Going from step 0.5 to 1.0 can leave a pressure between grid points, and it is then rounded up:
// 155 becomes 160. Clicking a step radio also changes the backup bar's arrow from a whole breath
// to a tenth, here 100 to 101.
TEST_F(BilevelSettingsForm, StepRadiosMoveThePressuresOntoTheGridAndRefineTheBackupBar) {
    WriteIncrement(u"5");
    CBILSettings s = Record();
    s.SetHighPressureSetting(155);
    CPAPSettingsView& f = Open(s);
    driver.ClickDlgItem(&f, V::IDC_RADIO_STEP_10);
    EXPECT_EQ(Pos(V::IDC_IPAP_BAR), 160) << "up to the next whole centimetre";
    EXPECT_EQ(f.EditedSettings().GetIPAPSetting(), 160);
    EXPECT_EQ(ItemText(f, V::IDC_IPAP_VALUE), u"16.0cmH2O");
    EXPECT_EQ(Limit(V::IDC_IPAP_BAR), 250) << "the highest pressure kept";
    // One arrow on the backup bar is now 0.1 breath a minute; the whole breaths shown stay.
    Scroll(f, V::IDC_BACKUP_BAR, SB_LINERIGHT);
    EXPECT_EQ(f.EditedSettings().GetBackUpFrequency(), 101);
    EXPECT_EQ(ItemText(f, V::IDC_BACKUP_VALUE), u"10 bpm");
    EXPECT_EQ(Limit(V::IDC_BACKUP_BAR), 220);
    // Backup position plus 30 gives tenths of a breath: the bar's ends, 10 and 220, are 4 and 25
    // bpm. Dragging to 137 falls back to 130, which is 16 bpm.
    Scroll(f, V::IDC_BACKUP_BAR, SB_THUMBTRACK, 137);
    EXPECT_EQ(Pos(V::IDC_BACKUP_BAR), 130) << "a dragged thumb still falls on whole breaths";
}

// The two bars treat a gap of one step differently. IPAP brought down to 1.0 above EPAP keeps the
// ramp, while EPAP brought up to 1.0 below IPAP clears it. The pressure that was not moved changes
// only when the other passes it, and then ends level with it.
TEST_F(BilevelSettingsForm, IPAPAndEPAPPullEachOtherAndResetTheRamp) {
    const struct {
        const char* what;
        int bar, to;
        int ipap, epap, ramp;
    } cases[] = {
        // EPAP 8.0, IPAP 12.0, step 1.0.
        {"IPAP to 9.0: nothing else", V::IDC_IPAP_BAR, 90, 90, 80, 15},
        {"IPAP to 8.0: no ramp", V::IDC_IPAP_BAR, 80, 80, 80, 0},
        {"IPAP to 7.0: EPAP follows", V::IDC_IPAP_BAR, 70, 70, 70, 0},
        {"EPAP to 10.0: nothing else", V::IDC_EPAP_BAR, 100, 120, 100, 15},
        {"EPAP to 11.0: no ramp, IPAP stays", V::IDC_EPAP_BAR, 110, 120, 110, 0},
        {"EPAP to 13.0: IPAP follows", V::IDC_EPAP_BAR, 130, 130, 130, 0},
    };
    for (const auto& c : cases) {
        CBILSettings s = Record();
        s.SetLowPressureSetting(80);
        s.SetHighPressureSetting(120);
        CPAPSettingsView& f = Open(s);
        // SB_THUMBPOSITION lands on the target in one message, so no position in between can clear
        // the ramp or drag the other pressure along.
        Scroll(f, c.bar, SB_THUMBPOSITION, static_cast<UINT>(c.to));
        EXPECT_EQ(Pos(V::IDC_IPAP_BAR), c.ipap) << c.what;
        EXPECT_EQ(Pos(V::IDC_EPAP_BAR), c.epap) << c.what;
        EXPECT_EQ(Pos(V::IDC_RAMP_BAR), c.ramp) << c.what;
        EXPECT_EQ(f.EditedSettings().GetIPAPSetting(), c.ipap) << c.what;
        EXPECT_EQ(f.EditedSettings().GetEPAPSetting(), c.epap) << c.what;
    }
}

// The slower the backup rate, the higher the lowest I:E code allowed, which keeps the inspiration
// from growing too long. The bound falls in stages: 99 still gives 115, while 100 gives 110. A
// rate of 0 means no backup and sets no bound beyond the lowest code, 105.
TEST_F(BilevelSettingsForm, BackupRateBoundsTheIERatio) {
    const struct {
        int frequency;  // tenths of a breath per minute
        int bound;
    } cases[] = {{0, 105},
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
                 // Below 4 breaths a minute the rule asks for codes the device does not know.
                 {30, 140},
                 {10, 140}};
    CPAPSettingsView& f = Open(Record());
    for (const auto& c : cases) {
        CBILSettings s = Record();
        s.SetBackUpFrequency(c.frequency);
        f.SetDeviceSettings(s);
        // Asking with the lowest code, 105, returns the bound itself. Asking with the highest,
        // 140, must return it unchanged at any rate.
        EXPECT_EQ(f.CheckRatioIEBound(105), c.bound) << c.frequency;
        EXPECT_EQ(f.CheckRatioIEBound(140), 140) << c.frequency;
    }
    // 4 a minute leaves the I:E bar one position, 1/4.0.
    CPAPSettingsView& g = Open(Record());
    // The far left of the bar is 4 bpm, where the bound equals the highest code. The I:E ratio is
    // pulled from 1/2.0 to 1/4.0 without its own bar being touched.
    Scroll(g, V::IDC_BACKUP_BAR, SB_LEFT);
    EXPECT_EQ(g.EditedSettings().GetIERatio(), 140);
    EXPECT_EQ(ItemText(g, V::IDC_IE_VALUE), u"1/4.0 (20%)");
    EXPECT_EQ(Bar(g, V::IDC_IE_BAR).GetScrollLimit(), 105);
    // With a single position left, scrolling to the far end must change nothing.
    Scroll(g, V::IDC_IE_BAR, SB_RIGHT);
    EXPECT_EQ(g.EditedSettings().GetIERatio(), 140);
    // A device's 3 per minute loads as 1/4.0 and is saved as a code the device knows.
    CBILSettings slow = Record();
    // A loaded rate of 30 lies below what the bar can reach, so this path is not covered by the
    // scroll above. The ratio is limited to 140 on loading, and Save passes that value on.
    slow.SetBackUpFrequency(30);
    Open(slow);
    EXPECT_EQ(ItemText(*form, V::IDC_IE_VALUE), u"1/4.0 (20%)");
    EXPECT_EQ(Result().GetIERatio(), 140);
}

TEST_F(BilevelSettingsForm, RiseTheBackupInspirationCannotReachDisablesSave) {
    const struct {
        const char* what;
        int ipap, epap, rise, frequency, ie;
        bool passes;
    } cases[] = {
        {"10 bpm at 1/2.0: 2.0 s for 0.6 s", 150, 50, 5, 100, 120, true},
        {"25 bpm at 1/4.0: 0.48 s for 0.6 s", 150, 50, 5, 250, 140, false},
        {"rise 1 needs 0.2 s", 150, 50, 1, 250, 140, true},
        {"no backup rate", 250, 30, 5, 0, 140, true},
    };
    for (const auto& c : cases) {
        CBILSettings s = Record();
        s.SetHighPressureSetting(c.ipap);
        s.SetLowPressureSetting(c.epap);
        s.SetRiseTime(c.rise);
        s.SetBackUpFrequency(c.frequency);
        s.SetIERatio(c.ie);
        CPAPSettingsView& f = Open(s);
        EXPECT_EQ(f.CheckSlope(), c.passes) << c.what;
        EXPECT_EQ(Enabled(f, V::IDC_BUTTON_SAVE), c.passes) << c.what;
    }
    // The warning of the bar moved, until a later move passes: IPAP 14.0 over EPAP 5.0 at rise 5
    // needs 0.54 s.
    CBILSettings s = Record();
    s.SetHighPressureSetting(140);
    s.SetRiseTime(5);
    // At 24 bpm and 1/3.5 the inspiration lasts 2.5 / 4.5 = 0.56 s, just enough for the 0.54 s
    // needed, so the form opens without a warning and the next move tips it over.
    s.SetBackUpFrequency(240);
    s.SetIERatio(135);
    CPAPSettingsView& f = Open(s);
    Scroll(f, V::IDC_BACKUP_BAR, SB_RIGHT);  // 25 bpm at 1/3.5: 0.53 s
    EXPECT_EQ(f.GetWarning(), u"New Backup f. value too high");
    EXPECT_FALSE(Enabled(f, V::IDC_BUTTON_SAVE));
    driver.GrabToPng(&f, ShotPath("bilevel-settings-warning"));
    // An arrow to the right lowers the I:E code, because the bar runs against the codes: 135
    // becomes 130, a longer inspiration.
    Scroll(f, V::IDC_IE_BAR, SB_LINERIGHT);  // 1/3.0: 0.6 s
    EXPECT_EQ(f.GetWarning(), u" ");
    EXPECT_TRUE(Enabled(f, V::IDC_BUTTON_SAVE));
    Scroll(f, V::IDC_IE_BAR, SB_LINELEFT);
    EXPECT_EQ(f.GetWarning(), u"New I/E ratio too low");
    Scroll(f, V::IDC_RISE_BAR, SB_LINELEFT);  // rise 4 needs 0.45 s
    EXPECT_EQ(f.GetWarning(), u" ");
    Scroll(f, V::IDC_RISE_BAR, SB_LINERIGHT);
    EXPECT_EQ(f.GetWarning(), u"New rise time too high");
    // The check was already failing here, and this move makes it worse. The text changes because
    // the warning names the bar moved last, not the one that first broke the rule.
    Scroll(f, V::IDC_IPAP_BAR, SB_LINERIGHT);  // 15.0 over 5.0 needs 0.6 s
    EXPECT_EQ(f.GetWarning(), u"New Delta Pressure too high");
    EXPECT_FALSE(Enabled(f, V::IDC_BUTTON_SAVE));
    Scroll(f, V::IDC_EPAP_BAR, SB_THUMBPOSITION, 70);  // 15.0 over 7.0 needs 0.48 s
    EXPECT_EQ(f.GetWarning(), u" ");
    EXPECT_TRUE(Enabled(f, V::IDC_BUTTON_SAVE));
}

// The maximum ramp time sets the end of the ramp bar, so shortening it must pull the ramp time in
// as well: 25 becomes 20. A maximum of 0 turns the ramp off and disables both the ramp and the
// comfort bar.
TEST_F(BilevelSettingsForm, RampBarsFollowTheMaximumRampTimeAndThePressures) {
    CBILSettings r = Record();
    r.SetRampTime(25);
    CPAPSettingsView& f = Open(r);
    Scroll(f, V::IDC_MAX_RAMP_BAR, SB_THUMBTRACK, 20);
    EXPECT_EQ(Limit(V::IDC_RAMP_BAR), 20);
    EXPECT_EQ(Pos(V::IDC_RAMP_BAR), 20) << "pulled into the shorter range";
    Scroll(f, V::IDC_MAX_RAMP_BAR, SB_LEFT);
    EXPECT_FALSE(Enabled(f, V::IDC_RAMP_BAR));
    EXPECT_FALSE(Enabled(f, V::IDC_COMFORT_BAR));
    EXPECT_EQ(ItemText(f, V::IDC_RAMP_VALUE), u"20 min") << "a disabled bar's text stays";
    // The stored time is 0 even though the disabled bar's label still reads 20 min, so the label
    // must not be taken for the value to save.
    EXPECT_EQ(Result().GetRampTime(), 0u);

    // CPAP: one step below the patient pressure rounded up to the step.
    const struct {
        const char16_t* increment;
        int patient, comfortMax;
    } cases[] = {{u"10", 100, 90}, {u"5", 105, 100}, {u"10", 105, 100}};
    for (const auto& c : cases) {
        // The increment has to be in place before Open() reads it. At step 10, a patient pressure
        // of 105 rounds up to 110 and comfort ends at 100; at step 5 it is already on the grid and
        // 105 - 5 gives 100 too.
        WriteIncrement(c.increment);
        CBILSettings s = Record(MORVANE_MAPLE, kCPAP);
        s.SetConsPressure(c.patient);
        s.SetPatientPressure(static_cast<unsigned>(c.patient));
        Open(s);
        EXPECT_EQ(Limit(V::IDC_COMFORT_BAR), c.comfortMax) << c.patient;
    }
}

// ---- Alteration, modes, Save ------------------------------------------------------------------

TEST_F(BilevelSettingsForm, AlterationRadiosShiftThePatientPressureWithinTheLimits) {
    // The radio is chosen from patient minus CPAP pressure, with CPAP at 100: 95 is -0.5. A
    // difference that no radio offers, such as 120 - 100 = +2.0, checks 0.0, yet the label keeps
    // the record's 12.0.
    const struct {
        int patient;
        int radio;
        const char16_t* label;
    } loaded[] = {
        {90, modkit::IDC_RADIO_ALTER_M10, u"9.0 cmH2O"},   {95, modkit::IDC_RADIO_ALTER_M05, u"9.5 cmH2O"},
        {100, modkit::IDC_RADIO_ALTER_0, u"10.0 cmH2O"},   {105, modkit::IDC_RADIO_ALTER_P05, u"10.5 cmH2O"},
        {110, modkit::IDC_RADIO_ALTER_P10, u"11.0 cmH2O"}, {120, modkit::IDC_RADIO_ALTER_0, u"12.0 cmH2O"},
    };
    for (const auto& c : loaded) {
        CBILSettings s = Record(MORVANE_MAPLE, kCPAP);
        s.SetPressureAlter(true);
        s.SetPatientPressure(static_cast<unsigned>(c.patient));
        CPAPSettingsView& f = Open(s);
        EXPECT_TRUE(Checked(f, c.radio)) << c.patient;
        EXPECT_EQ(ItemText(f, modkit::IDC_PATIENT_PRESSURE), c.label) << c.patient;
    }
    CPAPSettingsView& f = Open(Record(MORVANE_MAPLE, kCPAP));
    EXPECT_EQ(ItemText(f, modkit::IDC_LABEL_ALTER_M10), u"-1.0cmH2O");
    EXPECT_FALSE(Visible(f, modkit::IDC_RADIO_ALTER_0)) << "alteration off";
    driver.ClickDlgItem(&f, modkit::IDC_CHECK_PRESSURE_ALTER);
    EXPECT_TRUE(Checked(f, modkit::IDC_RADIO_ALTER_0)) << "0.0 when none was checked";
    driver.ClickDlgItem(&f, modkit::IDC_RADIO_ALTER_P10);
    EXPECT_EQ(ItemText(f, modkit::IDC_PATIENT_PRESSURE), u"11.0 cmH2O");
    CBILSettings out = Result();
    EXPECT_EQ(out.GetPatientPressure(), 110u);
    EXPECT_TRUE(out.IsPressureAlter());
    // At the highest pressure the patient's stays within the CPAP maximum.
    Scroll(f, V::IDC_CPAP_BAR, SB_RIGHT);
    EXPECT_EQ(ItemText(f, modkit::IDC_PATIENT_PRESSURE), u"20.0 cmH2O");
    EXPECT_EQ(Result().GetPatientPressure(), 200u);
    // Unchecked: hidden, and Save stores the bar with the alteration bit cleared.
    driver.ClickDlgItem(&f, modkit::IDC_CHECK_PRESSURE_ALTER);
    EXPECT_FALSE(Visible(f, modkit::IDC_RADIO_ALTER_M10));
    out = Result();
    EXPECT_EQ(out.GetPatientPressure(), 200u);
    EXPECT_FALSE(out.IsPressureAlter());
}

TEST_F(BilevelSettingsForm, ModelsShowTheirControlsInEachMode) {
    const struct {
        DeviceType code;
        Mode mode;
        const char* shot;
    } cases[] = {
        {MORVANE_MAPLE, kBilevel, "bilevel-settings-2430"},
        {MORVANE_MAPLEST, kBilevel, "bilevel-settings-2440"},
        {MORVANE_MAPLE, kCPAP, "bilevel-settings-cpap"},
        {MORVANE_MAPLEST, kCPAP, nullptr},
    };
    for (const auto& c : cases) {
        CPAPSettingsView& f = Open(Record(c.code, c.mode));
        const bool bilevel = c.mode == kBilevel;
        const bool backup = bilevel && c.code == MORVANE_MAPLEST;
        EXPECT_EQ(f.IsBilevelMode(), bilevel);
        for (int id : {V::IDC_IPAP_BAR, V::IDC_EPAP_BAR, V::IDC_RISE_BAR, V::IDC_INSP_SENS_BAR, V::IDC_BILEVEL_GROUP})
            EXPECT_EQ(Visible(f, id), bilevel) << c.code << " " << id;
        for (int id : {V::IDC_BACKUP_BAR, V::IDC_IE_BAR, V::IDC_CHECK_BACKUP, V::IDC_WARNING_BAND})
            EXPECT_EQ(Visible(f, id), backup) << c.code << " " << id;
        // The two ids come from different enums, and a braced list in a range-for needs one common
        // type, hence the casts.
        for (int id : {static_cast<int>(V::IDC_CPAP_BAR), static_cast<int>(modkit::IDC_CHECK_PRESSURE_ALTER)})
            EXPECT_EQ(Visible(f, id), !bilevel) << c.code << " " << id;
        // The mode buttons work as a pair: the one for the current mode is disabled, so only the
        // other can be clicked.
        EXPECT_EQ(Enabled(f, V::IDC_BUTTON_BILEVEL), !bilevel);
        EXPECT_EQ(Enabled(f, V::IDC_BUTTON_CPAP), bilevel);
        EXPECT_FALSE(Visible(f, V::IDC_PRESSURE_SECTION));
        EXPECT_FALSE(Visible(f, V::IDC_RAMP_SECTION));
        EXPECT_FALSE(Visible(f, V::IDC_CHECK_TITRATION));
        // The MapleST in CPAP mode has no picture name and is checked without taking one.
        if (c.shot) driver.GrabToPng(&f, ShotPath(c.shot));
    }
    // Switching the mode changes no edited value; Save writes the mode.
    CPAPSettingsView& f = Open(Record(MORVANE_MAPLEST, kCPAP));
    // Compared after each switch. The form keeps the mode apart from the edited record, so the two
    // stay equal even when the form has changed mode; only the record built for Save carries the
    // new mode.
    const CBILSettings before = f.EditedSettings();
    driver.ClickDlgItem(&f, V::IDC_BUTTON_BILEVEL);
    EXPECT_TRUE(Visible(f, V::IDC_BACKUP_BAR));
    EXPECT_FALSE(f.EditedSettings() != before);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_CPAP);
    driver.ClickDlgItem(&f, V::IDC_BUTTON_BILEVEL);
    EXPECT_FALSE(f.EditedSettings() != before);
    EXPECT_TRUE(Result().IsBilevelEnabled());
}

// The defaults' I:E, 125, differs from the record's 120, so the saved code shows where it came
// from. It is used only when the MapleST is saved in bilevel mode with its backup switched off.
TEST_F(BilevelSettingsForm, SaveTakesTheControlsIntoTheRecord) {
    const struct {
        const char* what;
        DeviceType code;
        Mode mode;
        bool backupOn;
        int frequency, ie, flags;
    } cases[] = {
        // Flag bits 1 and 2 and titration go, the mode bit follows the form, the rest stays.
        {"Maple bilevel: no backup rate, 1/2.0", MORVANE_MAPLE, kBilevel, false, 0, 120, 0x178},
        {"MapleST with the backup rate", MORVANE_MAPLEST, kBilevel, true, 100, 120, 0x178},
        {"MapleST without it: the defaults' I:E", MORVANE_MAPLEST, kBilevel, false, 0, 125, 0x178},
        {"CPAP keeps the bilevel values", MORVANE_MAPLEST, kCPAP, true, 100, 120, 0x170},
    };
    for (const auto& c : cases) {
        CBILSettings s = Record(c.code, c.mode);
        // Sets more flag bits than Save may keep. In bilevel mode 0x1F6 with the mode bit 0x08 is
        // 0x1FE; without 0x02, 0x04 and 0x80 that leaves 0x178. In CPAP mode 0x08 is missing as
        // well, giving 0x170.
        s.SetEnableDisableFlag(s.GetEnableDisableFlag() | 0x1F6);
        CBILSettings defaults(c.code);
        defaults.SetIERatio(125);
        CPAPSettingsView& f = Open(s, defaults);
        if (c.code == MORVANE_MAPLEST && !c.backupOn) driver.ClickDlgItem(&f, V::IDC_CHECK_BACKUP);
        const CBILSettings out = Result();
        EXPECT_EQ(out.GetBackUpFrequency(), c.frequency) << c.what;
        EXPECT_EQ(out.GetIERatio(), c.ie) << c.what;
        EXPECT_EQ(out.GetEnableDisableFlag(), c.flags) << c.what;
        EXPECT_EQ(out.GetConsPressure(), 100) << c.what;
        EXPECT_EQ(out.GetIPAPSetting(), 150) << c.what;
        EXPECT_EQ(out.GetRampTime(), 15u) << c.what;
        EXPECT_EQ(out.GetComfortPressure(), 40u) << c.what;
    }
    // Backup off on the MapleST: the bar disabled, the I:E ratio hidden, "0bpm".
    CPAPSettingsView& f = Open(Record());
    driver.ClickDlgItem(&f, V::IDC_CHECK_BACKUP);
    EXPECT_FALSE(Enabled(f, V::IDC_BACKUP_BAR));
    EXPECT_FALSE(Visible(f, V::IDC_IE_BAR));
    EXPECT_EQ(ItemText(f, V::IDC_BACKUP_VALUE), u"0bpm");
    driver.ClickDlgItem(&f, V::IDC_CHECK_BACKUP);
    EXPECT_TRUE(Visible(f, V::IDC_IE_BAR));
    // Switching the backup off does not erase the edited rate; zero goes only into the saved
    // record. Checking the box again therefore brings back 10 bpm.
    EXPECT_EQ(f.EditedSettings().GetBackUpFrequency(), 100);
}

// The record and the defaults differ in mode, pressures, ramp and rise, so a value left over from
// the device would show. Run once for each unit, because the unit is the one thing Default must
// leave as the device has it.
TEST_F(BilevelSettingsForm, DefaultTakesTheDefaultsAndKeepsTheDevicesUnit) {
    for (const int unit : {0, 1}) {
        WriteIncrement(u"5");
        CBILSettings s = Record(MORVANE_MAPLEST, kCPAP, unit);
        s.SetMinPressure(40);
        s.SetMaxRampTime(20);
        s.SetRampTime(10);
        CBILSettings d(MORVANE_MAPLEST);
        d.SetHighPressureSetting(180);
        d.SetLowPressureSetting(60);
        d.SetMaxRampTime(40);
        // Chosen beyond the device's own maximum of 20: if the ramp bar's range were not extended
        // to 40 before its position is set, 35 would be cut to 20.
        d.SetRampTime(35);
        d.SetRiseTime(2);
        d.SetEnableDisableFlag(0x08 | 0x01);
        d.SetConsPressure(90);
        // 95 - 90 = +0.5, the difference that the alteration radio must show after Default. Bit
        // 0x01 in the flags above switches the alteration on.
        d.SetPatientPressure(95);
        CPAPSettingsView& f = Open(s, d);
        driver.ClickDlgItem(&f, V::IDC_BUTTON_DEFAULT);
        EXPECT_TRUE(f.IsBilevelMode());
        EXPECT_EQ(Pos(V::IDC_RAMP_BAR), 35) << "the ramp range from the default maximum";
        EXPECT_TRUE(Checked(f, V::IDC_RADIO_STEP_10));
        EXPECT_EQ(f.GetIncrement(), 10);
        EXPECT_EQ(ReadIncrement(), 5) << "the profile is not written";
        EXPECT_TRUE(Checked(f, modkit::IDC_RADIO_ALTER_P05)) << "the defaults' alteration";
        const CBILSettings out = Result();
        EXPECT_EQ(out.GetPressureUnit(), unit) << "the device's own unit";
        EXPECT_EQ(out.GetIPAPSetting(), 180);
        EXPECT_EQ(out.GetEPAPSetting(), 60);
        EXPECT_EQ(out.GetMinPressure(), d.GetMinPressure());
        EXPECT_EQ(out.GetMaxRampTime(), 40u);
        EXPECT_EQ(out.GetRampTime(), 35u);
        EXPECT_EQ(out.GetRiseTime(), 2);
        EXPECT_EQ(out.GetConsPressure(), 90) << "CPAP values come along";
        EXPECT_EQ(out.GetPatientPressure(), 95u);
        // 18.0 x 0.98 = 17.64, shown as 17.6 in hPa.
        EXPECT_EQ(ItemText(f, V::IDC_IPAP_VALUE), unit ? u"17.6hPa" : u"18.0cmH2O");
        EXPECT_TRUE(driver.DialogsShown().empty()) << "nothing asked, nothing written";
        EXPECT_TRUE(parent.commands.empty());
        Scroll(f, V::IDC_BACKUP_BAR, SB_LINERIGHT);
        // Default checks the 1.0 radio itself, which does not count as a click on it, so the
        // backup arrow still moves a whole breath: 100 to 110.
        EXPECT_EQ(f.EditedSettings().GetBackUpFrequency(), 110) << "no step radio clicked: whole breaths";
    }
}

TEST_F(BilevelSettingsForm, LoadingTwiceKeepsTheUsersEditsAndATitleNamesTheForm) {
    CPAPSettingsView& f = Open(Record());
    EXPECT_EQ(f.GetWindowTextString(), u"") << "no title: the window's text is left alone";
    Scroll(f, V::IDC_IPAP_BAR, SB_LINERIGHT);
    f.SetDeviceSettings(Record());
    f.UpdateCTRL();
    // The record handed over again says 15.0, but the bar keeps the 16.0 set by the user, so a
    // host may load the form a second time without losing edits.
    EXPECT_EQ(Pos(V::IDC_IPAP_BAR), 160);

    // Built by hand because Open() sets no title, and here the title is set before the window is
    // created.
    if (form) form->DestroyWindow();
    form = new CPAPSettingsView;
    form->SetTitle(u"Set 2");
    ASSERT_TRUE(form->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 760, 660), &parent, V::kDeviceChildId));
    form->SetDeviceSettings(Record(), CBILSettings(MORVANE_MAPLEST));
    // Set after the record but before UpdateCTRL(), which puts the record's own unit back in its
    // place.
    form->SetUnit(u"mbar");
    form->UpdateCTRL();
    EXPECT_EQ(form->GetWindowTextString(), u"Set 2");
    EXPECT_EQ(form->GetUnit(), u"cmH2O") << "the record's unit replaces the one given";
}

}  // namespace
