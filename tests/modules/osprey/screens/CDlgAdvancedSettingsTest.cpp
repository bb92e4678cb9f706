// The Osprey advanced settings on this module's template: every bar bound and labelled, the unit
// in hPa, the fixed-CPAP record's switches, the Pause rule and the untouched flow-limitation bit,
// the square-root row, the thumb step, Default storing nothing before OK, the settings form's
// button, and a record read from the simulated device, edited and written back.

#include <QImage>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/link/COspreyProtocol.h"
#include "modules/osprey/screens/CDlgAdvancedSettings.h"
#include "modules/osprey/screens/CPAPSettingsView.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"
#include "tests/plover/dialogs/DialogTestSupport.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/osprey/OspreyDevice.h"

// Drives the advanced settings dialog the way a user does and checks the record it leaves behind.
// A test puts an edited and a default record into the dialog, Run opens it modally, a script reads
// or works the controls, and OK or Cancel closes it. Assertions inside the script see the open
// dialog, while those after Run see what was stored. The last two tests go further out, one
// through the settings form's button and one through the protocol to a simulated device and back.
HERON_DECLARE_EMBEDDED_RESOURCES(osprey)

namespace {

using namespace screens_test;
using osprey::CDlgAdvancedSettings;
using osprey::COspreySettings;
using D = CDlgAdvancedSettings;

// The check box for this bit stays hidden in the dialog, so tests send the bit in and expect OK to
// hand it back unchanged.
constexpr int kFlowLimitationBit = 0x20;
constexpr int kTpsPauseBar = 10076;
// This bar runs in tenths of the pressure unit while its label shows whole units by integer
// division: position 125 is labelled 12, and 200 is labelled 20.
constexpr int kMaskBar = 10139;
constexpr int kNormalBar = 10096;
constexpr int kSensInspiBar = 10148;

// Bar and label of each of the 32 rows.
constexpr std::array<std::array<int, 2>, 32> kRows = {{
    {10076, 10060}, {10074, 10056}, {10119, 10117}, {10082, 10066}, {10073, 10062}, {10141, 10083}, {10070, 10059},
    {10072, 10163}, {10164, 10162}, {10144, 10092}, {10143, 10089}, {10142, 10087}, {10079, 10065}, {10077, 10061},
    {10160, 10161}, {10146, 10145}, {10139, 10140}, {10128, 10127}, {10125, 10147}, {10096, 10097}, {10099, 10101},
    {10102, 10104}, {10105, 10106}, {10116, 10112}, {10130, 10129}, {10132, 10131}, {10133, 10134}, {10109, 10110},
    {10136, 10135}, {10138, 10137}, {10148, 10121}, {10122, 10123},
}};

// An A-PAP record (or fixed CPAP: flags 0) with flow limitation on, limits 4.0 to 20.0.
COspreySettings Record(int flags, CPAP_PRESSURE_UNIT unit = PRESSURE_UNIT_CMH2O) {
    COspreySettings s(MORVANE_CEDAR);
    s.SetPressureUnit(unit);
    s.SetModeOsprey(flags);
    s.SetLimMiniPressure(40);
    s.SetLimMaxiPressure(200);
    s.SetTpsPause(10);
    s.SetIncrePause(20);
    // Not a multiple of ten, so the label test can tell cutting the tenths off (12) from rounding
    // up (13).
    s.SetMaskPressureLimit(125);
    s.SetPressionHauteMaxi(150);
    s.SetNormalLimit(50);
    s.SetSensibiliteInspi(3);
    s.SetCoefficient_A_fuite(12);
    return s;
}

class OspreyAdvanced : public ScreensTest {
protected:
    OspreyAdvanced() {
        // The fixture is built anew for each test, so the template is registered only when a
        // lookup fails. Both objects are static because the registration has to outlive the test
        // that made it, and the table comes first because the registration refers to it.
        if (!platform::ui::FindDialogTemplate(D::kTemplate)) {
            static platform::ResourceTable table("OspreyAdvancedSettings");
            static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(osprey), "osprey");
        }
    }
    // Runs the dialog; `script` acts on it, then `end` closes it.
    INT_PTR Run(D& dlg, const std::function<void(CDialog&)>& script, int end) {
        // The handler must be queued before DoModal, which does not return until the dialog
        // closes. A failed ASSERT in `script` returns from the script alone, so the closing click
        // still happens and the test cannot hang there.
        driver.OnNextDialog([&, end](CDialog& d) {
            script(d);
            driver.ClickDlgItem(&d, end);
        });
        return dlg.DoModal();
    }
    // The default record is fixed CPAP unless a test cares about it. Both records are in place
    // before Run opens the dialog.
    static void Fill(D& dlg, const COspreySettings& edited, const COspreySettings& defaults = Record(0)) {
        dlg.m_Settings = edited;
        dlg.m_DefaultSettings = defaults;
    }
};

TEST_F(OspreyAdvanced, EveryBarIsBoundAndLabelledInTheRecordsUnit) {
    D dlg;
    // Only the edited record is in hPa; the defaults stay in cmH2O. The hPa labels below therefore
    // prove that the unit comes from the record being edited.
    dlg.m_Settings = Record(0x1C | kFlowLimitationBit, PRESSURE_UNIT_HPA);
    dlg.m_DefaultSettings = Record(0);
    Run(
        dlg,
        [&](CDialog& d) {
            dialog_test::ExpectTemplateSize(d, 384, 294);
            for (const auto& [bar, label] : kRows) {
                // Stops the loop at an unbound bar, since the position and label checks after it
                // would mean nothing.
                ASSERT_NE(dlg.Bars().Bar(bar), nullptr) << bar;
                CString number;
                // The colon is part of the compared tail so that the whole number has to match:
                // with position 5, a label ending in ":15" fails, though its last digit agrees.
                number.Format(u":%d", bar == kMaskBar ? Bar(d, bar).GetScrollPos() / 10 : Bar(d, bar).GetScrollPos());
                EXPECT_EQ(ItemText(d, label).Right(number.GetLength()), number)
                    << label << " " << ItemText(d, label).ToUtf8();
                EXPECT_EQ(ItemText(d, label).Find(u" : "), -1) << "the placeholder is gone: " << label;
            }
            EXPECT_FALSE(Visible(d, 10113)) << "the hidden pair";
            EXPECT_FALSE(Visible(d, D::IDC_CHECK_FLOW_LIMITATION));
            // Full texts for a sample of rows, covering what the tail comparison misses: the
            // wording, the unit and the scaled values. The mask limit 125 reads 12, and the stored
            // normal limit 50 reads 71 because its bar has a square-root scale.
            const struct {
                int label;
                const char16_t* text;
            } shown[] = {
                {10060, u"Time Apnea(s):10"},         {10056, u"Inc.Apnea(1/10hPa):20"},
                {10140, u"Mask Pres. Limit(hPa):12"}, {10147, u"PresHauteMax(1/10hPa):150"},
                {10097, u"Normal Limit:71"},          {10135, u"Fuite A(1/10.l/(mn.hPa)):12"},
                {10117, u"SeuilDetPauseCent(%):0"},
            };
            for (const auto& s : shown) EXPECT_EQ(ItemText(d, s.label), s.text) << s.label;
            EXPECT_EQ(ItemText(d, D::IDC_BUTTON_DEFAULT), u"Default");
            driver.GrabToPng(&d, ShotPath("osprey-advanced-settings-hpa"));
        },
        IDCANCEL);
}

TEST_F(OspreyAdvanced, TheSwitchesFollowTheFlagsAndPauseRulesTheCardiacBox) {
    // Clicks run in order and `expected` is the mode after OK. In the last case the first cardiac
    // click hits a disabled box and does nothing, Pause then enables it, and the second click sets
    // it. Had the first click counted, the second would have cleared the bit again.
    const struct {
        const char* what;
        int flags;
        std::vector<int> clicks;
        int expected;
    } cases[] = {
        {"fixed CPAP: nothing to switch", 0, {}, 0},
        {"as loaded",
         kFlowLimitationBit | D::MODE_PAUSE | D::MODE_CARDIAC,
         {},
         kFlowLimitationBit | D::MODE_PAUSE | D::MODE_CARDIAC},
        {"Pause off takes the cardiac bit",
         D::MODE_PAUSE | D::MODE_CARDIAC | D::MODE_HYPOPNEA,
         {D::IDC_CHECK_PAUSE},
         D::MODE_HYPOPNEA},
        {"hypopnoea and snoring on",
         kFlowLimitationBit,
         {D::IDC_CHECK_HYPOPNEA, D::IDC_CHECK_SNORING},
         kFlowLimitationBit | D::MODE_HYPOPNEA | D::MODE_SNORING},
        {"cardiac only once Pause is on",
         D::MODE_SNORING,
         {D::IDC_CHECK_CARDIAC, D::IDC_CHECK_PAUSE, D::IDC_CHECK_CARDIAC},
         D::MODE_SNORING | D::MODE_PAUSE | D::MODE_CARDIAC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        D dlg;
        Fill(dlg, Record(c.flags));
        // The bar starts at 5, so a stored 3 shows whether the dialog pulls an out-of-range value
        // up to the bound.
        dlg.m_Settings.SetTpsPause(3);  // below its bar
        Run(
            dlg,
            [&](CDialog& d) {
                // These are checked before any click. The three boxes need some flag set,
                // whichever it is: the flow-limitation bit alone is enough to enable them.
                for (int id : {D::IDC_CHECK_PAUSE, D::IDC_CHECK_HYPOPNEA, D::IDC_CHECK_SNORING})
                    EXPECT_EQ(Enabled(d, id), c.flags != 0) << id;
                // The cardiac box depends on Pause itself, not merely on a non-zero mode.
                EXPECT_EQ(Enabled(d, D::IDC_CHECK_CARDIAC), (c.flags & D::MODE_PAUSE) != 0);
                EXPECT_EQ(Bar(d, kTpsPauseBar).GetScrollPos(), 5);
                for (int id : c.clicks) driver.ClickDlgItem(&d, id);
            },
            IDOK);
        EXPECT_EQ(dlg.m_Settings.GetModeOsprey(), c.expected);
        // No case moves this bar, so OK writes back every bar's position, not just changed ones;
        // here 3 becomes 5 even for fixed CPAP.
        EXPECT_EQ(dlg.m_Settings.GetTpsPause(), 5) << "stored in every mode, at its bar's bound";
    }
}

// The position is ten times the square root of the stored value, and the way back is position
// squared over 100, both rounded. So 50 gives 70.7, shown as 71, and 71 gives 50.41, stored as 50.
// The bar's lower bound is 45, so a stored 10 (31.6) opens at 45 and returns as 20, even though
// nobody touched it.
TEST_F(OspreyAdvanced, TheNormalLimitRidesASquareRootScale) {
    const struct {
        int stored;
        int position;
        int back;
    } cases[] = {{50, 71, 50}, {100, 100, 100}, {10, 45, 20}, {21, 46, 21}};
    for (const auto& c : cases) {
        COspreySettings s = Record(D::MODE_PAUSE);
        s.SetNormalLimit(c.stored);
        D dlg;
        Fill(dlg, s);
        Run(
            dlg, [&](CDialog& d) { EXPECT_EQ(Bar(d, kNormalBar).GetScrollPos(), c.position) << c.stored; }, IDOK);
        EXPECT_EQ(dlg.m_Settings.GetNormalLimit(), c.back) << c.stored;
    }
}

TEST_F(OspreyAdvanced, DraggingKeepsToTheProfilesStepAndTheArrowsToTheBarsOwn) {
    // Both profile values must give the same results, since a step of zero falls back to ten.
    for (const char16_t* increment : {u"10", u"0"}) {
        SCOPED_TRACE(CString(increment).ToUtf8());
        WriteIncrement(increment);  // 0 reads as 10
        D dlg;
        Fill(dlg, Record(D::MODE_PAUSE));
        Run(
            dlg,
            [&](CDialog& d) {
                // The moves build on one another, so their order matters. Thumb values drop to a
                // multiple of ten and are then held to the bar's range: 7 becomes 0, 27 becomes
                // 20, and 3 becomes 0 but stops at the bar's minimum of 5. Arrows use the bar's
                // own step, which is 1 for the first two bars and 10 for the mask bar, taking it
                // from 125 to 135.
                const struct {
                    int bar;
                    UINT code;
                    UINT thumb;
                    int position;
                } moves[] = {
                    {kSensInspiBar, SB_THUMBTRACK, 7, 0},     {kSensInspiBar, SB_THUMBPOSITION, 10, 10},
                    {kSensInspiBar, SB_LINELEFT, 0, 9},       {kTpsPauseBar, SB_THUMBTRACK, 3, 5},
                    {kTpsPauseBar, SB_THUMBPOSITION, 27, 20}, {kTpsPauseBar, SB_LINERIGHT, 0, 21},
                    {kMaskBar, SB_LINERIGHT, 0, 135},         {kMaskBar, SB_RIGHT, 0, 200},
                };
                for (const auto& m : moves) {
                    Scroll(d, m.bar, m.code, m.thumb);
                    EXPECT_EQ(Bar(d, m.bar).GetScrollPos(), m.position) << m.bar << " " << m.code << " " << m.thumb;
                }
                EXPECT_EQ(ItemText(d, 10140), u"Mask Pres. Limit(cmH2O):20");
            },
            IDOK);
        // OK stores the last position of each bar, including arrow steps that are off the
        // multiple-of-ten grid, such as 9 and 21.
        EXPECT_EQ(dlg.m_Settings.GetSensibiliteInspi(), 9);
        EXPECT_EQ(dlg.m_Settings.GetTpsPause(), 21);
        EXPECT_EQ(dlg.m_Settings.GetMaskPressureLimit(), 200);
    }
}

TEST_F(OspreyAdvanced, DefaultMovesTheControlsAndStoresNothingBeforeOk) {
    // The defaults differ from the edited record in each value checked (40 against 10, 100 against
    // 50), so a control that failed to move would show.
    COspreySettings defaults = Record(0);
    defaults.SetTpsPause(40);
    defaults.SetNormalLimit(100);
    // Record(0) switches nothing on, so this call is what gives Default its two switches.
    defaults.SetOspreyMemory(D::MODE_HYPOPNEA | D::MODE_SNORING);
    // `tpsPause` and `mode` are what the record holds after closing. Cancel must leave the
    // original 10 and flags, and fixed CPAP takes the default bar values but keeps mode 0.
    const struct {
        const char* what;
        int flags;
        UINT button;
        int end;
        int tpsPause;
        int mode;
    } cases[] = {
        {"OK after Default", D::MODE_PAUSE | D::MODE_CARDIAC, D::IDC_BUTTON_DEFAULT, IDOK, 40,
         D::MODE_HYPOPNEA | D::MODE_SNORING},
        {"Cancel after Default", D::MODE_PAUSE | D::MODE_CARDIAC, D::IDC_BUTTON_DEFAULT, IDCANCEL, 10,
         D::MODE_PAUSE | D::MODE_CARDIAC},
        {"the command without a button", D::MODE_PAUSE, D::ID_DEFAULT_COMMAND, IDOK, 40,
         D::MODE_HYPOPNEA | D::MODE_SNORING},
        {"fixed CPAP: the switches stay", 0, D::IDC_BUTTON_DEFAULT, IDOK, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        D dlg;
        Fill(dlg, Record(c.flags), defaults);
        Run(
            dlg,
            [&](CDialog& d) {
                // Sent as a command instead of a click because one case uses an identifier that
                // has no button. SendMessage returns after the command is handled, so the checks
                // can follow at once.
                d.SendMessage(WM_COMMAND, c.button, 0);
                EXPECT_EQ(Bar(d, kTpsPauseBar).GetScrollPos(), 40);
                EXPECT_EQ(ItemText(d, 10060), u"Time Apnea(s):40");
                EXPECT_EQ(Bar(d, kNormalBar).GetScrollPos(), 100);
                // In fixed CPAP the default switches are not applied, so this box stays clear
                // although the defaults include hypopnoea.
                EXPECT_EQ(Checked(d, D::IDC_CHECK_HYPOPNEA), c.flags != 0);
                EXPECT_FALSE(Checked(d, D::IDC_CHECK_PAUSE));
                EXPECT_EQ(dlg.m_Settings.GetTpsPause(), 10) << "nothing stored yet";
            },
            c.end);
        EXPECT_EQ(dlg.m_Settings.GetTpsPause(), c.tpsPause);
        EXPECT_EQ(dlg.m_Settings.GetModeOsprey(), c.mode);
    }
}

// The settings form's Advanced Settings button (shown once the hidden options are unlocked): the
// form's edited record goes in, and comes back only after OK.
TEST_F(OspreyAdvanced, TheSettingsFormsButtonEditsTheFormsRecord) {
    RecordingParent parent;
    parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 760, 660), nullptr, 0);
    using V = osprey::CPAPSettingsView;
    // A new form for each ending keeps the edits accepted by OK apart from the Cancel run.
    for (const int end : {IDCANCEL, IDOK}) {
        auto* form = new V;
        form->SetHostedByDevice(true);
        form->SetHiddenOptions(true);
        ASSERT_TRUE(form->Create(V::kClassName, V::kWindowName, WS_CHILD | WS_VISIBLE, CRect(0, 0, 760, 660), &parent,
                                 V::kChildId));
        form->SetDeviceSettings(Record(D::MODE_PAUSE | D::MODE_HYPOPNEA), Record(0));
        form->UpdateCTRL();
        form->ShowWindow(SW_SHOW);
        form->SendMessage(WM_COMMAND, V::kShownCommand, 0);
        driver.Pump();
        ASSERT_TRUE(Visible(*form, V::IDC_BUTTON_ADVANCED));
        // Expectations inside the handler are silent if it never runs; this flag turns a dialog
        // that did not open into a failure.
        bool shown = false;
        // Queued before the button is clicked, because the click opens the modal dialog and comes
        // back only when it has closed.
        driver.OnNextDialog([&, end](CDialog& d) {
            auto* dlg = dynamic_cast<D*>(&d);
            ASSERT_NE(dlg, nullptr);
            shown = true;
            EXPECT_EQ(Bar(d, kTpsPauseBar).GetScrollPos(), 10);
            Scroll(d, kTpsPauseBar, SB_LINERIGHT);
            driver.ClickDlgItem(&d, D::IDC_CHECK_PAUSE);
            driver.ClickDlgItem(&d, end);
        });
        driver.ClickDlgItem(form, V::IDC_BUTTON_ADVANCED);
        EXPECT_TRUE(shown);
        // One arrow step takes 10 to 11, and the Pause click leaves hypopnoea alone. With Cancel
        // both edits are dropped.
        EXPECT_EQ(form->EditedSettings().GetTpsPause(), end == IDOK ? 11 : 10);
        EXPECT_EQ(form->EditedSettings().GetModeOsprey(),
                  end == IDOK ? D::MODE_HYPOPNEA : D::MODE_PAUSE | D::MODE_HYPOPNEA);
        form->DestroyWindow();
    }
    parent.DestroyWindow();
}

// A record read from the simulated device, edited, written back and read again.
TEST_F(OspreyAdvanced, WhatTheDialogEditsIsWhatTheDeviceHoldsAfterTheWrite) {
    // The port and baud rate here have to agree with the simulated device set up below, which
    // answers on COM1 at 38400.
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    devsim::DeviceSimulator sim{linktest::Device(true, 38400)};
    const std::shared_ptr<devsim::osprey::OspreyDevice> device = devsim::osprey::Install(sim, '$');
    linktest::OnCom(1, sim);
    osprey::COspreyProtocol protocol;
    protocol.Build();
    osprey::COspreyData data;
    data.SetDeviceType(MORVANE_CEDAR);
    protocol.GetDeviceCurrentConfiguration(data);
    protocol.ReadAdvancedSettings(data);

    D dlg;
    dlg.m_Settings = data.CurrentSettings();
    dlg.m_DefaultSettings = data.GetDefaultSettings();
    Run(
        dlg,
        [&](CDialog& d) {
            // Nudges every row by one arrow step, so the write carries changes across the whole
            // record and not in one field.
            for (const auto& [bar, label] : kRows) Scroll(d, bar, SB_LINERIGHT);
            // The box is disabled when the device reports fixed CPAP, where a click would do
            // nothing.
            if (Enabled(d, D::IDC_CHECK_SNORING)) driver.ClickDlgItem(&d, D::IDC_CHECK_SNORING);
        },
        IDOK);
    const COspreySettings edited = dlg.m_Settings;
    // Puts the edited record back into the data object, from which the protocol takes what it
    // writes.
    data.CurrentSettings() = edited;
    protocol.WriteAdvancedSettings(data);

    // A fresh data object, so the values compared below can only have come from the device and not
    // from the edit still held in `data`.
    osprey::COspreyData again;
    again.SetDeviceType(MORVANE_CEDAR);
    protocol.GetDeviceCurrentConfiguration(again);
    protocol.ReadAdvancedSettings(again);
    const COspreySettings& held = again.CurrentSettings();
    // One getter for each of the 32 rows. The macro makes the field's name and its getter from the
    // same word, so a failure names the right field, and the cast gives all getters one signature.
    const struct {
        const char* name;
        int (*get)(const COspreySettings&);
    } fields[] = {
#define FIELD(n)                                                                  \
    {                                                                             \
#n, [](const COspreySettings& s) { return static_cast<int>(s.Get##n()); } \
    }
        FIELD(TpsPause),
        FIELD(IncrePause),
        FIELD(SeuilDetPauseCentrale),
        FIELD(DeltaTpsAug),
        FIELD(TpsAttenteRonfl),
        FIELD(TempsMiniRonfHaut),
        FIELD(IncreRonfl),
        FIELD(IncremRonflHyp),
        FIELD(MaxCmdOnSnoring),
        FIELD(TpsMiniHypop),
        FIELD(PourCentDimAmpl),
        FIELD(IncremHypop),
        FIELD(DeltaTpsDim),
        FIELD(DecremConsigne),
        FIELD(DecremConsSlow),
        FIELD(DeltaTmpEvent),
        FIELD(MaskPressureLimit),
        FIELD(DureePressionHaute),
        FIELD(PressionHauteMaxi),
        FIELD(NormalLimit),
        FIELD(FlowLimit),
        FIELD(ExpertLimit),
        FIELD(SurfaceLimit),
        FIELD(IncremFl),
        FIELD(RunRefractoryPeriode),
        FIELD(CmdSurXiemeRun),
        FIELD(CmdSurNiemeCycleEnRun),
        FIELD(NbreCycleMaxRunBas),
        FIELD(Coefficient_A_fuite),
        FIELD(Coefficient_B_fuite),
        FIELD(SensibiliteInspi),
        FIELD(SensibiliteExpi),
#undef FIELD
    };
    // Equality alone would also hold if nothing had been edited. Counting the fields that differ
    // from the device's defaults shows that the comparison had something to prove.
    int moved = 0;
    for (const auto& f : fields) {
        EXPECT_EQ(f.get(held), f.get(edited)) << f.name;
        moved += f.get(edited) != f.get(data.GetDefaultSettings()) ? 1 : 0;
    }
    EXPECT_GT(moved, 0);
    // The protocol lets go of its port before the simulated serial devices are removed, which
    // keeps them from reaching later tests.
    protocol.Close();
    platform::ClearSerialDevices();
}

}  // namespace
