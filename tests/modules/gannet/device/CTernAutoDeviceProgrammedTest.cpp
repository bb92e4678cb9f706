// The device screen's programmed settings sets against the simulated device: the table read into
// the set dialog as the device keeps it, an edited list written in date order and found in the
// device's memory byte for byte, nothing written unless the list changed and the user agreed, and
// a write that fails half-way leaving the device with its previous table and the user told.

#include <array>
#include <list>
#include <utility>

#include "modules/gannet/screens/ConfigSetVisuDlg.h"
#include "modules/gannet/screens/ConfigSettingsDlg.h"
#include "modules/gannet/screens/DlgCPAPSettings.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "tests/modules/gannet/device/DeviceScreenFixture.h"
#include "tests/modules/kit/device/ProgrammedSetsContract.h"
#include "tests/support/Shots.h"

namespace {

using devsim::gannet::GannetDevice;
using gannet::ConfigSet;
using gannet::CTernAutoDevice;
using screentest::Screen;
using L = devsim::gannet::Layout;
using Slot = std::vector<BYTE>;
using Values = std::vector<std::pair<unsigned, BYTE>>;
using screenkit::SetCommands;
using screenkit::SpoilSecondHalves;

// The device clock of the simulator.
const CMyOleDateTime kDeviceClock(2024, 3, 3, 14, 5, 9);

// Fills slot h of the table: bytes 0 to 4 hold day, month, year, hour and minute with one decimal
// digit in each half byte, so 0x15 0x06 0x25 0x08 0x30 is 15 June 2025, 08:30. The offsets in
// values count from the start of the slot and belong between 5 and 54; byte 55 is overwritten by
// the check byte.
void PutSlot(GannetDevice& g, unsigned h, std::array<BYTE, 5> date, const Values& values) {
    const unsigned at = L::kProgrammedSets + h * L::kSetSize;
    // Cleared first, so that nothing of an earlier set survives in bytes the new one does not
    // name.
    for (unsigned i = 0; i < L::kSetSize; ++i) g.memory[at + i] = 0;
    for (unsigned i = 0; i < 5; ++i) g.memory[at + i] = date[i];
    for (const auto& [offset, value] : values) g.memory[at + offset] = value;
    // The device's check byte over the values, as its own write leaves it.
    unsigned sum = 0;
    // The date bytes stay out of the sum. For values 90, 15, 45, 150 and 50 it is 350, and the
    // check byte keeps 350 - 256 = 94.
    for (unsigned i = 5; i < 55; ++i) sum += g.memory[at + i];
    g.memory[at + 55] = static_cast<std::uint16_t>(sum & 0xFF);
}

// The automatic mode kept for CPAP the same as the mode in force, as the settings form keeps it:
// the form then shows no edit of its own.
void ModeKept(GannetDevice& g) {
    // The mask 0xBC drops bits 0, 1 and 6 of the mode and keeps the others.
    g.configuration[11] = g.configuration[10] & 0xBC;
}

// Two programmed sets already on the device, the second one with the automatic mode.
void TwoSets(GannetDevice& g) {
    ModeKept(g);
    // 15 June 2025 at 08:30, with pressure 90 and mode byte 0, which is CPAP.
    PutSlot(g, 1, {0x15, 0x06, 0x25, 0x08, 0x30}, {{5, 90}, {8, 15}, {9, 45}, {11, 150}, {12, 50}});
    // 1 September 2025 at 21:00, with pressure 100. Byte 13 holds the mode in the device's bit
    // order, where 0x10 is what the settings call 0x04.
    PutSlot(g, 2, {0x01, 0x09, 0x25, 0x21, 0x00}, {{5, 100}, {11, 160}, {12, 60}, {13, 0x10}, {53, 7}});
}

// Keeps the list order, so comparing the result checks the sorting as well as the values.
std::vector<int> Pressures(const std::list<ConfigSet>& sets) {
    std::vector<int> out;
    for (const ConfigSet& set : sets) out.push_back(set.m_Settings.GetConsPressure());
    return out;
}

// The two programmed sets the tests write after the set in force: the later one first, with the
// automatic mode.
std::list<ConfigSet> EditedSets(const std::list<ConfigSet>& shown) {
    // Needs a list that is not empty: its first entry is the set in force, which stays in front
    // and supplies every value not changed below.
    std::list<ConfigSet> sets{shown.front()};
    gannet::CTernAutoSettings late = shown.front().m_Settings;
    late.SetConsPressure(120);
    late.SetMaxPressure(170);
    late.SetModeOsprey(0x04 | 0x20, false);
    late.SetSensibiliteExpi(9);
    late.SetConfigDateTime(CMyOleDateTime(2026, 6, 1, 8, 30, 0));
    gannet::CTernAutoSettings early = shown.front().m_Settings;
    early.SetConsPressure(100);
    early.SetModeOsprey(0, false);
    early.SetConfigDateTime(CMyOleDateTime(2025, 1, 15, 22, 0, 0));
    // Added out of date order on purpose: June 2026 comes before January 2025, so the tests can
    // see that writing sorts them.
    sets.emplace_back(late);
    sets.emplace_back(early);
    return sets;
}

class DeviceProgrammedSets : public screenkit::SetsTestOf<screentest::ScreenTest, Screen, gannet::ConfigSetVisuDlg> {
protected:
    // For use in a handler of the set dialog, when `shown` already holds the list the dialog
    // opened with.
    std::list<ConfigSet> Edited() const { return EditedSets(shown); }
};

// Each case puts one slot on top of the two standing sets and opens the dialog. A slot with an
// impossible date drops out without a message and leaves the others alone. The rest are listed by
// date: the device clock of 2024 puts its own settings after a set of 1997 and before those of
// 2025 and 2096.
TEST_F(DeviceProgrammedSets, TheTableReachesTheSetDialogAsTheDeviceKeepsIt) {
    Screen s(TwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    const struct {
        const char* what;
        unsigned slot;
        std::array<BYTE, 5> date;
        Values values;
        // The dates of the sets in list order and their pressures; 0 for the device's own.
        std::vector<CMyOleDateTime> dates;
        // The device's own pressure is not written out here, so 0 stands for it and the loop below
        // converts the real value.
        std::vector<int> pressures;
        // -1 means that the mode is not checked. The expected values show bits 2 and 4 changing
        // places on reading: 0x10 becomes 0x04, 0x04 becomes 0x10, and 0x14 stays 0x14.
        int mode;  // of the set read from `slot`, at `at` in the list
        std::size_t at;
    } cases[] = {
        {"slot 0 without pressures: the device's current settings",
         0,
         {0, 0, 0, 0, 0},
         {},
         {kDeviceClock, CMyOleDateTime(2025, 6, 15, 8, 30, 0), CMyOleDateTime(2025, 9, 1, 21, 0, 0)},
         {0, 90, 100},
         -1,
         0},
        {"slot 0 with its own pressures, dated 1 February 1970",
         0,
         {0x99, 0x99, 0x99, 0x99, 0x99},
         {{5, 70}, {13, 0x14}},
         {CMyOleDateTime(1970, 2, 1, 0, 0, 0), CMyOleDateTime(2025, 6, 15, 8, 30, 0),
          CMyOleDateTime(2025, 9, 1, 21, 0, 0)},
         {70, 90, 100},
         0x14,
         0},
        {"month 13 skipped", 3, {0x01, 0x13, 0x25, 0x10, 0x00}, {{5, 110}}, {}, {0, 90, 100}, -1, 0},
        {"minute 60 skipped", 3, {0x01, 0x12, 0x25, 0x10, 0x60}, {{5, 110}}, {}, {0, 90, 100}, -1, 0},
        {"day 0 skipped", 3, {0x00, 0x12, 0x25, 0x10, 0x00}, {{5, 110}}, {}, {0, 90, 100}, -1, 0},
        {"year 96 is 2096", 3, {0x01, 0x01, 0x96, 0x10, 0x00}, {{5, 110}, {13, 0x10}}, {}, {0, 90, 100, 110}, 0x04, 3},
        {"year 97 is 1997, first",
         3,
         {0x01, 0x01, 0x97, 0x10, 0x00},
         {{5, 110}, {13, 0x04}},
         {CMyOleDateTime(1997, 1, 1, 10, 0, 0)},
         {110, 0, 90, 100},
         0x10,
         0},
    };
    // The conversion to 0 relies on this pressure differing from the 90, 100 and 110 put into the
    // slots.
    const int devicePressure = s.view->GetData().CurrentSettings().GetConsPressure();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.Device([&](GannetDevice& g) {
            // Builds the table anew for each case; slots 0 and 3 are emptied as well, because an
            // earlier case may have filled them.
            TwoSets(g);
            for (unsigned h : {0u, 3u}) PutSlot(g, h, {0, 0, 0, 0, 0}, {});
            PutSlot(g, c.slot, c.date, c.values);
            return 0;
        });
        s.Sent();
        OnSetDialog(s, [this](gannet::ConfigSetVisuDlg& d) { driver.ClickDlgItem(&d, IDCANCEL); });
        s.Command(CTernAutoDevice::ID_PROGRAMMED_SETS);
        EXPECT_EQ(slotCount, static_cast<int>(L::kSetCount));
        std::vector<int> pressures = Pressures(shown);
        // Turns the device's own pressure into the 0 of the table. Left out when slot 0 brings its
        // own pressures, since the first entry then comes from the slot and must show its 70.
        for (int& p : pressures)
            if (p == devicePressure && !(c.slot == 0 && !c.values.empty())) p = 0;
        EXPECT_EQ(pressures, c.pressures);
        std::size_t i = 0;
        for (const ConfigSet& set : shown) {
            // Cases may list fewer dates than there are sets, or none; only the listed ones are
            // compared.
            if (i < c.dates.size()) {
                EXPECT_EQ(set.GetConfigDateTime(), c.dates[i]) << i;
            }
            if (c.mode >= 0 && i == c.at) {
                EXPECT_EQ(set.m_Settings.GetModeOsprey(), c.mode);
            }
            EXPECT_EQ(set.m_Settings.GetDeviceType(), SOMNIVALE_CEDAR);
            ++i;
        }
        // The worker only keeps the connection alive while the dialog is open, and must be polling
        // again once the command has returned.
        EXPECT_EQ(modeWhileShown, CTernAutoDevice::MODE_KEEP_ALIVE);
        EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_CONFIGURATION) << "back to polling";
        EXPECT_TRUE(SetCommands(s.Sent()).empty()) << "Cancel writes nothing";
    }
    // The set read from slot 2 holds its values where the device keeps them.
    const ConfigSet& automatic = shown.back();
    // `shown` is still the list of the last case. Its extra set of 1997 went to the front, so slot
    // 2, the latest date, is at the back; its mode byte 0x10 reads as 0x04.
    EXPECT_EQ(automatic.m_Settings.GetModeOsprey(), 0x04);
    EXPECT_EQ(automatic.m_Settings.GetMaxPressure(), 160);
    EXPECT_EQ(automatic.m_Settings.GetMinPressure(), 60);
    EXPECT_EQ(automatic.m_Settings.GetSensibiliteExpi(), 7);
    EXPECT_EQ(s.frame->taskDevice, 0);
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(DeviceProgrammedSets, AnEditedListIsWrittenInDateOrderAndTheDeviceHoldsItByteForByte) {
    Screen s(TwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    s.Sent();
    // Asked from the form's own button.
    OnSetDialog(s, [this](gannet::ConfigSetVisuDlg& d) {
        // Replaces the dialog's whole list, as an edit by the user would, before OK hands it on.
        d.m_Sets = Edited();
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    // Has to be prepared before the click, because the dialog and the warning both run inside it.
    AnswerNextMessage(IDOK);
    CWnd* button = s.view->GetSettingsForm()->GetDlgItem(gannet::settings_ids::IDC_BUTTON_PROGRAMMED);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsWindowVisible());
    ASSERT_TRUE(button->IsWindowEnabled());
    driver.ClickDlgItem(s.view->GetSettingsForm(), gannet::settings_ids::IDC_BUTTON_PROGRAMMED);
    EXPECT_FALSE(shown.empty());
    // The warning is recorded in messages, the closing report in the driver's boxes, so the two
    // are counted apart.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_GE(messages[0].Find(u"Warning. You are about to change device settings."), 0) << messages[0].ToUtf8();

    // "@o80" comes first, then two commands, A and B, for each slot. Only slots 1 and 2 are
    // written: the set in force heads the list but takes no slot.
    EXPECT_EQ(SetCommands(s.Sent()), (std::vector<std::string>{"@o80", "@]A01", "@]B01", "@]A02", "@]B02"}));
    // Read from the simulator's memory and not from the screen, so it shows what really arrived.
    // The set of 15 January 2025, 22:00, was second in the edited list and must now be in slot 1.
    const std::vector<Slot> table = Table(s);
    // The earlier set first, in CPAP.
    EXPECT_EQ(Slot(table[1].begin(), table[1].begin() + 6), (Slot{0x15, 0x01, 0x25, 0x22, 0x00, 100}));
    EXPECT_EQ(table[1][13], 0);
    // The later one with its mode in the device's bit order.
    EXPECT_EQ(Slot(table[2].begin(), table[2].begin() + 6), (Slot{0x01, 0x06, 0x26, 0x08, 0x30, 120}));
    EXPECT_EQ(table[2][11], 170);
    // The settings' 0x04 is stored as 0x10 while 0x20 keeps its place, so 0x24 becomes 0x30.
    EXPECT_EQ(table[2][13], 0x10 | 0x20);
    EXPECT_EQ(table[2][53], 9);
    // Both carry the same algorithm values as the set in force, the unread bytes 0.
    const gannet::CTernAutoSettings& base = shown.front().m_Settings;
    // EditedSets copied the set in force and left these values alone, so they have to come through
    // unchanged in both slots.
    for (unsigned h : {1u, 2u}) {
        EXPECT_EQ(table[h][40], base.GetDeltaTpsDim());
        EXPECT_EQ(table[h][52], base.GetSensibiliteInspi());
        for (unsigned unread : {21u, 22u, 23u, 25u, 38u, 54u}) EXPECT_EQ(table[h][unread], 0) << unread;
    }
    // Slot 0 stays empty too, which confirms that the set in force was not stored as a programmed
    // one.
    for (unsigned h : {0u, 3u, 4u, 5u, 6u, 7u}) EXPECT_EQ(table[h], Slot(L::kSetSize, 0)) << h;

    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, u"Programming change of settings done.");
    EXPECT_EQ(driver.Boxes()[0].caption, u"Somnivale Cedar");
    EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_CONFIGURATION);

    // Read again, the dialog shows what was written, and OK on it unchanged writes nothing.
    OnSetDialog(s, [this](gannet::ConfigSetVisuDlg& d) {
        driver.GrabToPng(&d, shots::Path("gannet-device-programmed-sets.png"));
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    s.Command(CTernAutoDevice::ID_PROGRAMMED_SETS);
    // The first entry is compared with itself and only holds the place; the check is that 100
    // comes before 120, the reverse of the edited list.
    EXPECT_EQ(Pressures(shown), (std::vector<int>{shown.front().m_Settings.GetConsPressure(), 100, 120}));
    EXPECT_EQ(std::next(shown.begin(), 2)->m_Settings.GetModeOsprey(), 0x04 | 0x20);
    EXPECT_TRUE(SetCommands(s.Sent()).empty());
    // Still the one box of the write before: an unchanged list brings neither a question nor a
    // report.
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(s.frame->taskDevice, 0);
}

// The first pass declines the warning and must leave the table alone, which gives the second pass
// the same two sets to start from. There the warning is accepted and the deletion reaches the
// device.
TEST_F(DeviceProgrammedSets, TheSetDialogsEditTheListThatIsWritten) {
    Screen s(TwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    // Modification, the latest set deleted, OK; then the warning declined: nothing written.
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        OnSetDialog(s, [this, answer](gannet::ConfigSetVisuDlg& d) {
            // The handler for the inner dialog is queued before the click on Modification, because
            // that click does not return until the inner dialog has closed.
            driver.OnNextDialog([this, answer](CDialog& e) {
                driver.ClickDlgItem(&e, gannet::ConfigSettingsDlg::IDC_BUTTON_DELETE_SET);
                // The answer is set between the deletion and OK, so it is there when OK leads to
                // the warning.
                AnswerNextMessage(answer);
                driver.ClickDlgItem(&e, IDOK);
            });
            driver.ClickDlgItem(&d, gannet::ConfigSetVisuDlg::IDC_BUTTON_MODIFICATION);
        });
        s.Sent();
        s.Command(CTernAutoDevice::ID_PROGRAMMED_SETS);
        const std::vector<std::string> written = SetCommands(s.Sent());
        if (answer == IDCANCEL) {
            EXPECT_TRUE(written.empty());
        } else {
            // Only the remaining set is sent. No command names slot 2, and yet it must be empty
            // afterwards, as checked below.
            EXPECT_EQ(written, (std::vector<std::string>{"@o80", "@]A01", "@]B01"}));
        }
    }
    const std::vector<Slot> table = Table(s);
    // The set that was kept goes back with its own date and pressure, and with its other values
    // such as the 15 at offset 8.
    EXPECT_EQ(Slot(table[1].begin(), table[1].begin() + 6), (Slot{0x15, 0x06, 0x25, 0x08, 0x30, 90}));
    EXPECT_EQ(table[1][8], 15);
    EXPECT_EQ(table[2], Slot(L::kSetSize, 0));
    // One box for both passes: the declined one reports nothing.
    EXPECT_EQ(driver.Boxes().size(), 1u);
}

// Three dialogs lie inside one another here: the set view, the list of sets and the settings of
// one set. Each handler is queued by the one outside it, just before the click that opens its
// dialog.
TEST_F(DeviceProgrammedSets, ASetChangedInTheSettingsDialogIsWhatTheDeviceHolds) {
    Screen s(TwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    // Modification, set 1 changed in its settings dialog (the pressure one step up), OK.
    OnSetDialog(s, [this](gannet::ConfigSetVisuDlg& d) {
        driver.OnNextDialog([this](CDialog& e) {
            driver.OnNextDialog([this](CDialog& settings) {
                auto* dialog = dynamic_cast<gannet::DlgCPAPSettings*>(&settings);
                // A failed ASSERT leaves only this handler, not the test; the checks on the
                // written table then fail in their turn.
                ASSERT_NE(dialog, nullptr);
                gannet::CPAPSettingsView* form = dialog->GetForm();
                ASSERT_NE(form, nullptr);
                // Sent to the form as the bar itself would notify it: one step to the right, with
                // the bar's window handle to say which bar moved.
                form->SendMessage(
                    WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                    reinterpret_cast<LPARAM>(form->GetDlgItem(gannet::settings_ids::IDC_PRESSURE_BAR)->GetSafeHwnd()));
                driver.ClickDlgItem(form, gannet::settings_ids::IDC_BUTTON_SAVE);
                driver.Pump();
            });
            driver.ClickDlgItem(&e, gannet::ConfigSettingsDlg::IDC_BUTTON_CHANGE_FIRST);
            AnswerNextMessage(IDOK);
            driver.ClickDlgItem(&e, IDOK);
        });
        driver.ClickDlgItem(&d, gannet::ConfigSetVisuDlg::IDC_BUTTON_MODIFICATION);
    });
    s.Sent();
    s.Command(CTernAutoDevice::ID_PROGRAMMED_SETS);
    // Both sets are written although only one was changed: a change anywhere sends the list as a
    // whole.
    EXPECT_EQ(SetCommands(s.Sent()), (std::vector<std::string>{"@o80", "@]A01", "@]B01", "@]A02", "@]B02"}));
    const std::vector<Slot> table = Table(s);
    EXPECT_EQ(Slot(table[1].begin(), table[1].begin() + 5), (Slot{0x15, 0x06, 0x25, 0x08, 0x30}));
    // Only a rise is required, so the test does not depend on the size of one step.
    EXPECT_GT(table[1][5], 90) << "the new pressure";
    EXPECT_EQ(table[2][5], 100) << "the other set as it was";
    EXPECT_EQ(table[2][13], 0x10);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, u"Programming change of settings done.");
}

// The faults go on after the failed write, so neither writing back the previous table nor reading
// the result succeeds. The user must get both facts in one error box, and the screen gives up the
// connection.
TEST_F(DeviceProgrammedSets, AWriteThatCannotBeUndoneSaysSoAndDisconnects) {
    Screen s(TwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    // Set up after the form has opened, so that the faults do not disturb the connection or the
    // first reading.
    SpoilSecondHalves(s, 2, 100, false);
    OnSetDialog(s, [this](gannet::ConfigSetVisuDlg& d) {
        // The list has to differ from the one shown, or OK would write nothing and meet no fault.
        d.m_Sets = Edited();
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    AnswerNextMessage(IDOK);
    s.Command(CTernAutoDevice::ID_PROGRAMMED_SETS);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    const CString& text = driver.Boxes()[0].text;
    EXPECT_GE(text.Find(u"could not all be written back"), 0) << text.ToUtf8();
    EXPECT_GE(text.Find(u"What the device now holds could not be read."), 0) << text.ToUtf8();
    EXPECT_TRUE(driver.Boxes()[0].type & MB_ICONERROR);
    // The frame may learn of the loss only after the command has returned, so the test waits for
    // it.
    EXPECT_TRUE(Until([&] { return s.frame->taskDevice > 0; }, 3000));
    EXPECT_TRUE(s.view->IsDisconnected());
}

// Slot 2 holds mode 0x10 and the later edited set asks for 0x24, yet this model must show 0 on
// reading and store 0 on writing. The pressures pass through unchanged.
TEST_F(DeviceProgrammedSets, ABirchReadsAndWritesEverySetInCpap) {
    Screen s(TwoSets, false, 38400, 1, false, '(');
    ASSERT_NE(s.view, nullptr);
    // Everything below depends on the model, so the test stops here if the simulator was not
    // recognised as this one.
    ASSERT_EQ(s.view->GetData().CurrentSettings().GetDeviceType(), SOMNIVALE_BIRCH);
    OpenForm(s);
    OnSetDialog(s, [this](gannet::ConfigSetVisuDlg& d) {
        d.m_Sets = Edited();
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    AnswerNextMessage(IDOK);
    s.Command(CTernAutoDevice::ID_PROGRAMMED_SETS);
    // The sets read from the slots; the first is the device's own settings.
    for (auto it = std::next(shown.begin()); it != shown.end(); ++it) EXPECT_EQ(it->m_Settings.GetModeOsprey(), 0);
    const std::vector<Slot> table = Table(s);
    // The later set in slot 2 is the telling one, since the earlier one was in CPAP already.
    EXPECT_EQ(table[2][5], 120);
    EXPECT_EQ(table[2][13], 0) << "written in CPAP";
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].caption, u"Somnivale Birch");
}

}  // namespace

namespace screenkit {

// Describes this device to the shared ProgrammedSetsContract tests, which reach the screen, the
// simulator and the dialog through these names alone. The functions mostly pass on to the helpers
// above, so the contract works with the same slots and the same edits as the tests in this file.
struct GannetSets {
    using Screen = screentest::Screen;
    using Device = GannetDevice;
    using VisuDlg = gannet::ConfigSetVisuDlg;
    using ConfigSet = gannet::ConfigSet;
    static constexpr const char16_t* kCaption = u"Somnivale Cedar";
    static constexpr UINT kSetsTemplate = gannet::settings_ids::IDD_PROGRAMMED_SETS_VIEW;
    static constexpr const char16_t* kSaveQuestion = u"Modification";
    static Texts FormWrites() { return {"@#"}; }
    static std::unique_ptr<Screen> Make(std::function<void(Device&)> prepare) {
        return std::make_unique<Screen>(prepare);
    }
    static constexpr const char16_t* kAreaCaption = kCaption;
    // ModeKept runs before the caller's preparation, so the preparation sees the adjusted
    // configuration and can still change it.
    static std::unique_ptr<Screen> MakeArea(std::function<void(Device&)> prepare) {
        return Make([prepare](Device& g) {
            ModeKept(g);
            prepare(g);
        });
    }
    static void FormKept(Device& g) { ModeKept(g); }
    // The leading :: is needed: without it the name would mean this member, which would then call
    // itself without end.
    static void TwoSets(Device& g) { ::TwoSets(g); }
    static std::list<ConfigSet> Edited(const std::list<ConfigSet>& shown) { return EditedSets(shown); }
    static UINT PressureBar() { return gannet::settings_ids::IDC_PRESSURE_BAR; }
    // Byte 0 of the configuration is the pressure in force, as the device holds it after the form
    // has written.
    static int FormPressure(Device& g) { return g.configuration[0]; }
    static std::vector<unsigned> ShortSlots() { return {20}; }
};

// Runs every test of the contract once with GannetSets; the prefix Gannet sets them apart in the
// test names from other devices that use the same contract.
INSTANTIATE_TYPED_TEST_SUITE_P(Gannet, ProgrammedSetsContract, ::testing::Types<GannetSets>);

}  // namespace screenkit
