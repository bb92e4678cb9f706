// The device screen's programmed settings sets against the simulated device: the table read into
// the set dialog as the device keeps it (slot 0 as the settings in force, impossible dates left
// out, the set numbers the slots'), a list edited in both set dialogs written and held by the
// device byte for byte, a write that fails half-way restored and told, a Birch's sets without the
// automatic mode, an area without slots erased only once the user agrees, and the form's edits
// saved first only when the user wants them.

#include <QImage>
#include <array>
#include <list>
#include <utility>

#include "modules/osprey/screens/CPAPSettingsView.h"
#include "modules/osprey/screens/ConfigSetVisuDlg.h"
#include "modules/osprey/screens/ConfigSettingsDlg.h"
#include "tests/modules/kit/device/ProgrammedSetsContract.h"
#include "tests/modules/osprey/device/OspreyScreenFixture.h"
#include "tests/support/Shots.h"

namespace {

using devsim::osprey::OspreyDevice;
using osprey::ConfigSet;
using osprey::COspreyDevice;
using osprey::CPAPSettingsView;
using ospreytest::Screen;
using ospreytest::Texts;
using L = devsim::osprey::Layout;
using Slot = std::vector<BYTE>;
using Values = std::vector<std::pair<unsigned, BYTE>>;
using screenkit::SetCommands;
using screenkit::SpoilSecondHalves;

void PutSlot(OspreyDevice& d, unsigned h, std::array<BYTE, 5> date, const Values& values) {
    const unsigned at = L::kProgrammedSets + h * L::kSetSize;
    for (unsigned i = 0; i < L::kSetSize; ++i) d.memory[at + i] = 0;
    for (unsigned i = 0; i < 5; ++i) d.memory[at + i] = date[i];
    for (const auto& [offset, value] : values) d.memory[at + offset] = value;
    // The device's check byte over the values, as its own write leaves it.
    unsigned sum = 0;
    for (unsigned i = 5; i < 55; ++i) sum += d.memory[at + i];
    d.memory[at + 55] = static_cast<std::uint16_t>(sum & 0xFF);
}

// The device's record as the settings form keeps it (no enable flags, the memory flags those of
// the mode): the form then shows no edit of its own.
void FormKept(OspreyDevice& d) {
    d.configuration[8] = 0;
    d.configuration[devsim::autocpap::kMemoryByte] = d.configuration[devsim::autocpap::kFlags] & 0xBC;
}

// Two programmed sets on the device, the second one with the automatic mode (device order).
void TwoSets(OspreyDevice& d) {
    FormKept(d);
    PutSlot(d, 1, {0x15, 0x06, 0x25, 0x08, 0x30}, {{5, 90}, {8, 15}, {9, 45}, {11, 150}, {12, 50}});
    PutSlot(d, 2, {0x01, 0x09, 0x25, 0x21, 0x00}, {{5, 100}, {11, 160}, {12, 60}, {13, 0x10}, {53, 7}});
}

// The two sets the tests write after the set in force: the later one first, automatic.
std::list<ConfigSet> EditedSets(const std::list<ConfigSet>& shown) {
    std::list<ConfigSet> sets{shown.front()};
    osprey::COspreySettings late = shown.front().m_Settings;
    late.SetConsPressure(120);
    late.SetMaxPressure(170);
    late.SetModeOsprey(0x04 | 0x20);
    late.SetConfigDateTime(CMyOleDateTime(2026, 6, 1, 8, 30, 0));
    osprey::COspreySettings early = shown.front().m_Settings;
    early.SetConsPressure(100);
    early.SetModeOsprey(0);
    early.SetConfigDateTime(CMyOleDateTime(2025, 1, 15, 22, 0, 0));
    sets.emplace_back(late);
    sets.emplace_back(early);
    return sets;
}

class ProgrammedSets : public screenkit::SetsTestOf<ospreytest::ScreenTest, Screen, osprey::ConfigSetVisuDlg> {
protected:
    std::list<ConfigSet> Edited() const { return EditedSets(shown); }
};

TEST_F(ProgrammedSets, TheTableReachesTheSetDialogAsTheDeviceKeepsIt) {
    Screen s('$', TwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    // The simulator's clock dates the settings in force; slots 1 and 2 hold the two sets.
    const char* now = "2024-03-03 14:05";
    const char* set1 = "2025-06-15 08:30";
    const char* set2 = "2025-09-01 21:00";
    const struct {
        const char* what;
        unsigned slot;
        std::array<BYTE, 5> date;
        Values values;
        // The sets' dates in list order; the mode of the set from `slot`, at `at` (-1 unchecked).
        std::vector<std::string> dates;
        int mode;
        std::size_t at;
    } cases[] = {
        {"slot 0 without pressures: the settings in force", 0, {0, 0, 0, 0, 0}, {}, {now, set1, set2}, -1, 0},
        {"slot 0 with its own pressures, dated 1 February 1970",
         0,
         {0x99, 0x99, 0x99, 0x99, 0x99},
         {{5, 70}, {13, 0x14}},
         {"1970-02-01 00:00", set1, set2},
         0x14,
         0},
        {"day 0 left out", 3, {0x00, 0x12, 0x25, 0x10, 0x00}, {{5, 110}}, {now, set1, set2}, -1, 0},
        {"month 13 left out", 3, {0x01, 0x13, 0x25, 0x10, 0x00}, {{5, 110}}, {now, set1, set2}, -1, 0},
        {"year 0x96 is 2096",
         3,
         {0x01, 0x01, 0x96, 0x10, 0x00},
         {{5, 110}, {13, 0x10}},
         {now, set1, set2, "2096-01-01 10:00"},
         0x04,
         3},
        {"year 0x97 is 1997",
         3,
         {0x01, 0x01, 0x97, 0x10, 0x00},
         {{5, 110}, {13, 0x04}},
         {"1997-01-01 10:00", now, set1, set2},
         0x10,
         0},
        {"year 0x05 is 2005",
         3,
         {0x01, 0x01, 0x05, 0x10, 0x00},
         {{5, 110}},
         {"2005-01-01 10:00", now, set1, set2},
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.Device([&](OspreyDevice& d) {
            TwoSets(d);
            for (unsigned h : {0u, 3u}) PutSlot(d, h, {0, 0, 0, 0, 0}, {});
            PutSlot(d, c.slot, c.date, c.values);
            return 0;
        });
        s.Sent();
        OnSetDialog(s, [this](osprey::ConfigSetVisuDlg& d) { driver.ClickDlgItem(&d, IDCANCEL); });
        s.Command(COspreyDevice::ID_PROGRAMMED_SETS);
        EXPECT_EQ(slotCount, static_cast<int>(L::kSetCount)) << "as many sets as the device has slots";
        std::vector<std::string> dates;
        for (const ConfigSet& set : shown) dates.push_back(set.GetConfigDateTime().Format(u"%Y-%m-%d %H:%M").ToUtf8());
        EXPECT_EQ(dates, c.dates);
        std::size_t i = 0;
        for (const ConfigSet& set : shown) {
            if (c.mode >= 0 && i == c.at) {
                EXPECT_EQ(set.m_Settings.GetModeOsprey(), c.mode);
            }
            EXPECT_EQ(set.m_Settings.GetDeviceType(), MORVANE_CEDAR);
            ++i;
        }
        EXPECT_EQ(modeWhileShown, COspreyDevice::MODE_KEEP_ALIVE);
        EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_CONFIGURATION) << "back to polling";
        EXPECT_TRUE(SetCommands(s.Sent()).empty()) << "Cancel writes nothing";
    }
    // Slot 2's values where the device keeps them.
    const ConfigSet& automatic = shown.back();
    EXPECT_EQ(automatic.m_Settings.GetModeOsprey(), 0x04);
    EXPECT_EQ(automatic.m_Settings.GetMaxPressure(), 160);
    EXPECT_EQ(automatic.m_Settings.GetMinPressure(), 60);
    EXPECT_EQ(automatic.m_Settings.GetSensibiliteExpi(), 7);
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(ProgrammedSets, AListEditedInBothDialogsIsWrittenAndTheDeviceHoldsIt) {
    Screen s('$', TwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    // Modification, the latest set deleted, OK there, the writing confirmed.
    OnSetDialog(s, [this](osprey::ConfigSetVisuDlg& d) {
        shots::Save(driver.Grab(&d), "osprey_device_programmed_sets.png");
        driver.OnNextDialog([this](CDialog& e) {
            shots::Save(driver.Grab(&e), "osprey_device_programmed_sets_edit.png");
            driver.ClickDlgItem(&e, osprey::ConfigSettingsDlg::IDC_BUTTON_DELETE_SET);
            AnswerNextMessage(IDOK);
            driver.ClickDlgItem(&e, IDOK);
        });
        driver.ClickDlgItem(&d, osprey::ConfigSetVisuDlg::IDC_BUTTON_MODIFICATION);
    });
    s.Sent();
    driver.ClickDlgItem(s.view->GetSettingsForm(), CPAPSettingsView::IDC_BUTTON_PROGRAMMED);
    EXPECT_EQ(SetCommands(s.Sent()), (std::vector<std::string>{"@o80", "@]A01", "@]B01"}));
    const std::vector<Slot> table = Table(s);
    EXPECT_EQ(Slot(table[1].begin(), table[1].begin() + 6), (Slot{0x15, 0x06, 0x25, 0x08, 0x30, 90}));
    EXPECT_EQ(table[1][8], 15);
    EXPECT_EQ(table[2], Slot(L::kSetSize, 0));
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"Programming change of settings done."));
    EXPECT_EQ(driver.Boxes()[0].caption, CString(u"Morvane Cedar"));
}

TEST_F(ProgrammedSets, ABirchShowsAndWritesEverySetWithoutTheAutomaticMode) {
    Screen s('#', TwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    OnSetDialog(s, [this](osprey::ConfigSetVisuDlg& d) {
        d.m_Sets = Edited();
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    AnswerNextMessage(IDOK);
    s.Command(COspreyDevice::ID_PROGRAMMED_SETS);
    // The sets after the settings in force, as the device's table gave them.
    for (auto it = std::next(shown.begin()); it != shown.end(); ++it) EXPECT_EQ(it->m_Settings.GetModeOsprey(), 0);
    const std::vector<Slot> table = Table(s);
    EXPECT_EQ(table[1][5], 100);
    EXPECT_EQ(table[2][5], 120);
    EXPECT_EQ(table[2][13], 0) << "no automatic mode written for a Birch";
    EXPECT_EQ(driver.Boxes().back().caption, CString(u"Morvane Birch"));
}

}  // namespace

namespace screenkit {

struct OspreySets {
    using Screen = ospreytest::Screen;
    using Device = OspreyDevice;
    using VisuDlg = osprey::ConfigSetVisuDlg;
    using ConfigSet = osprey::ConfigSet;
    static constexpr const char16_t* kCaption = u"Morvane Cedar";
    static constexpr UINT kSetsTemplate = osprey::ConfigSetVisuDlg::kTemplateId;
    static constexpr const char16_t* kSaveQuestion = u"Do you want to save ?";
    static Texts FormWrites() { return {"@#"}; }
    static std::unique_ptr<Screen> Make(std::function<void(Device&)> prepare) {
        return std::make_unique<Screen>('$', prepare);
    }
    static constexpr const char16_t* kAreaCaption = kCaption;
    static std::unique_ptr<Screen> MakeArea(std::function<void(Device&)> prepare) {
        return Make([prepare](Device& d) {
            ::FormKept(d);
            prepare(d);
        });
    }
    static void FormKept(Device& d) { ::FormKept(d); }
    static void TwoSets(Device& d) { ::TwoSets(d); }
    static std::list<ConfigSet> Edited(const std::list<ConfigSet>& shown) { return EditedSets(shown); }
    static UINT PressureBar() { return CPAPSettingsView::IDC_CPAP_BAR; }
    static int FormPressure(Device& d) { return d.configuration[devsim::autocpap::kCons]; }
    static std::vector<unsigned> ShortSlots() { return {20}; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Osprey, ProgrammedSetsContract, ::testing::Types<OspreySets>);

}  // namespace screenkit
