// The device screen's programmed settings sets against the simulated Maple and MapleST: the table
// read into the set dialog as the device keeps it (slot 0 as the settings in force or dated
// 1 February 1970, impossible dates left out, the century from the year byte, ties in slot
// order), an edited list written in date order and held by the device byte for byte, Cancel at
// each step writing nothing, and the kit's contract: a write failing half-way restored and told,
// an area without slots, the form's edits saved first.

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <initializer_list>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "modules/bilevel/screens/CPAPSettingsView.h"
#include "modules/bilevel/screens/ConfigSetVisuDlg.h"
#include "tests/modules/bilevel/device/BilevelScreenFixture.h"
#include "tests/modules/kit/device/ProgrammedSetsContract.h"
#include "tests/support/Shots.h"

namespace {

using namespace bilevel;
using namespace bileveltest;
using screenkit::SetCommands;
using L = devsim::bilevel::Layout;
using Slot = std::vector<BYTE>;
using Values = std::vector<std::pair<unsigned, BYTE>>;

// A slot as the device's own write leaves it: the date, the values, the check byte at 30.
void PutSlot(BilevelDevice& d, unsigned h, std::array<BYTE, 5> date, const Values& values) {
    const unsigned at = L::kProgrammedSets + h * L::kSetSize;
    for (unsigned i = 0; i < L::kSetSize; ++i) d.memory[at + i] = 0;
    for (unsigned i = 0; i < 5; ++i) d.memory[at + i] = date[i];
    unsigned sum = 0;
    for (const auto& [offset, value] : values) {
        d.memory[at + offset] = value;
        sum += value;
    }
    d.memory[at + 30] = static_cast<std::uint16_t>(sum & 0xFF);
}

// The Maple's settings as the form keeps them (no backup rate, the I:E ratio at its default):
// the form opened shows no edit of its own.
void FormKept(BilevelDevice& d) {
    d.configuration[5] = 0;
    d.configuration[6] = 120;
}

// Two sets already on the device: a CPAP one, then a bilevel one (the settings in force as a
// MapleST's form keeps them).
void TwoSetsOnly(BilevelDevice& d) {
    for (unsigned h = 0; h < L::kSetCount; ++h) PutSlot(d, h, {0, 0, 0, 0, 0}, {});
    PutSlot(d, 1, {0x15, 0x06, 0x25, 0x08, 0x30}, {{5, 90}, {6, 90}, {11, 160}, {12, 60}, {27, 25}});
    PutSlot(d, 2, {0x01, 0x09, 0x25, 0x21, 0x00}, {{5, 100}, {10, 0x08}, {11, 170}, {12, 70}, {17, 4}});
}
// The same on a Maple, whose form keeps its settings so.
void TwoSets(BilevelDevice& d) {
    FormKept(d);
    TwoSetsOnly(d);
}

// The set in force, then the sets of `changes` in their order, each the set in force changed so.
struct Change {
    CMyOleDateTime date;
    bool bilevel;
    int pressure;  // the IPAP in bilevel mode, else the set pressure
    int epap, rise, pauseThreshold;
};
std::list<ConfigSet> WithSets(const std::list<ConfigSet>& shown, std::initializer_list<Change> changes) {
    std::list<ConfigSet> sets{shown.front()};
    for (const Change& c : changes) {
        CBILSettings s = shown.front().m_Settings;
        s.SetBilevelMode(c.bilevel);
        if (c.bilevel) {
            s.SetHighPressureSetting(c.pressure);
            s.SetLowPressureSetting(c.epap);
            s.SetRiseTime(c.rise);
            s.SetSeuilDetPauseCentrale(c.pauseThreshold);
        } else {
            s.SetConsPressure(c.pressure);
        }
        s.SetConfigDateTime(c.date);
        sets.emplace_back(s);
    }
    return sets;
}
const Change kLate{CMyOleDateTime(2026, 6, 1, 8, 30, 0), true, 180, 80, 3, 33};
const Change kEarly{CMyOleDateTime(2025, 1, 15, 22, 0, 0), false, 100, 0, 0, 0};
const Change kBetween{CMyOleDateTime(2025, 9, 1, 7, 0, 0), false, 95, 0, 0, 0};

std::list<ConfigSet> EditedSets(const std::list<ConfigSet>& shown) {
    return WithSets(shown, {kLate, kEarly});
}

class ProgrammedSets : public screenkit::SetsTestOf<bileveltest::ScreenTest, Screen, ConfigSetVisuDlg> {
protected:
    // Each set shown: its date and its set pressure.
    std::vector<std::pair<std::string, int>> ShownSets() const {
        std::vector<std::pair<std::string, int>> out;
        for (const ConfigSet& set : shown)
            out.emplace_back(set.GetConfigDateTime().Format(u"%Y-%m-%d %H:%M").ToUtf8(),
                             set.m_Settings.GetConsPressure());
        return out;
    }
};

TEST_F(ProgrammedSets, EachSlotReachesTheSetDialogDatedAsTheDeviceKeepsIt) {
    // The simulator's clock dates the settings in force; slots 1 and 2 hold the two sets.
    const std::string now = "2024-03-03 14:05", set1 = "2025-06-15 08:30", set2 = "2025-09-01 21:00";
    Screen s('%', TwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    // Each case puts one slot (its date, set and patient pressures) and gives the sets shown:
    // each set's date and pressure, 80 the settings in force.
    using Shown = std::vector<std::pair<std::string, int>>;
    const struct {
        const char* what;
        unsigned slot;
        std::array<BYTE, 5> date;
        BYTE set, patient;
        Shown sets;
    } cases[] = {
        {"slot 0 without pressures: the settings in force", 0, {}, 0, 0, {{now, 80}, {set1, 90}, {set2, 100}}},
        {"slot 0 with its own",
         0,
         {0x99, 0x99, 0x99, 0x99, 0x99},
         0,
         70,
         {{"1970-02-01 00:00", 0}, {set1, 90}, {set2, 100}}},
        {"day 31 of month 13 left out",
         3,
         {0x31, 0x13, 0x25, 0x10, 0x00},
         110,
         0,
         {{now, 80}, {set1, 90}, {set2, 100}}},
        {"24:00 left out", 3, {0x01, 0x12, 0x25, 0x24, 0x00}, 110, 0, {{now, 80}, {set1, 90}, {set2, 100}}},
        {"year 0x98 is 1998",
         3,
         {0x01, 0x01, 0x98, 0x10, 0x00},
         110,
         0,
         {{"1998-01-01 10:00", 110}, {now, 80}, {set1, 90}, {set2, 100}}},
        {"year 0x05 is 2005",
         3,
         {0x01, 0x01, 0x05, 0x10, 0x00},
         110,
         0,
         {{"2005-01-01 10:00", 110}, {now, 80}, {set1, 90}, {set2, 100}}},
        {"a tie keeps the slots' order",
         3,
         {0x15, 0x06, 0x25, 0x08, 0x30},
         110,
         0,
         {{now, 80}, {set1, 90}, {set1, 110}, {set2, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.Device([&](BilevelDevice& d) {
            TwoSets(d);
            PutSlot(d, c.slot, c.date, {{5, c.set}, {6, c.patient}});
            return 0;
        });
        s.Sent();
        OnSetDialog(s, [this](ConfigSetVisuDlg& d) { driver.ClickDlgItem(&d, IDCANCEL); });
        Sets(s);
        EXPECT_EQ(slotCount, static_cast<int>(L::kSetCount)) << "as many sets as the device has slots";
        EXPECT_EQ(ShownSets(), c.sets);
        for (const ConfigSet& set : shown) EXPECT_EQ(set.m_Settings.GetDeviceType(), MORVANE_MAPLE);
        EXPECT_EQ(modeWhileShown, CBilevelDevice::MODE_KEEP_ALIVE);
        EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_CONFIGURATION) << "back to polling";
        EXPECT_TRUE(SetCommands(s.Sent()).empty()) << "Cancel writes nothing";
    }
    // Slot 2's values where the device keeps them: the Part's 23 offsets from byte 5.
    const CBILSettings& bilevel = shown.back().m_Settings;
    EXPECT_EQ(bilevel.GetConsPressure(), 100);
    EXPECT_TRUE(bilevel.IsBilevelEnabled());
    EXPECT_EQ(bilevel.GetIPAPSetting(), 170);
    EXPECT_EQ(bilevel.GetEPAPSetting(), 70);
    EXPECT_EQ(bilevel.GetRiseTime(), 4);
    EXPECT_EQ(std::next(shown.begin())->m_Settings.GetSeuilDetPauseCentrale(), 25);
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(ProgrammedSets, AnEditedListIsWrittenInDateOrderAndTheDeviceHoldsIt) {
    const struct {
        std::uint8_t model;
        const char16_t* caption;
        void (*prepare)(BilevelDevice&);
    } cases[] = {{'%', u"Morvane Maple", TwoSets}, {'&', u"Morvane MapleST", TwoSetsOnly}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        driver.ClearBoxes();
        Screen s(c.model, c.prepare);
        ASSERT_NE(s.view, nullptr);
        OpenForm(s);
        OnSetDialog(s, [&](ConfigSetVisuDlg& d) {
            if (c.model == '%') shots::Save(driver.Grab(&d), "bilevel_device_programmed_sets.png");
            d.m_Sets = WithSets(shown, {kLate, kEarly, kBetween});
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        AnswerNextMessage(IDOK);
        s.Sent();
        driver.ClickDlgItem(s.view->GetSettingsForm(), CPAPSettingsView::IDC_BUTTON_PROGRAMMED);
        const Texts sent = s.Sent();
        EXPECT_EQ(SetCommands(sent), (Texts{"@o80", "@]A01", "@]B01", "@]A02", "@]B02", "@]A03", "@]B03"}))
            << ::testing::PrintToString(sent);
        EXPECT_EQ(screenkit::CountOf(sent, "@#"), 0) << "the settings in force are not the sets' to write";
        // Slot n holds set n in date order, as the device keeps what it was sent.
        const std::vector<Slot> table = Table(s);
        EXPECT_EQ(Slot(table[1].begin(), table[1].begin() + 6), (Slot{0x15, 0x01, 0x25, 0x22, 0x00, 100}));
        EXPECT_EQ(Slot(table[2].begin(), table[2].begin() + 6), (Slot{0x01, 0x09, 0x25, 0x07, 0x00, 95}));
        EXPECT_EQ(Slot(table[3].begin(), table[3].begin() + 5), (Slot{0x01, 0x06, 0x26, 0x08, 0x30}));
        EXPECT_EQ(table[3][10] & 0x08, 0x08) << "bilevel";
        EXPECT_EQ(table[3][11], 180);
        EXPECT_EQ(table[3][12], 80);
        EXPECT_EQ(table[3][17], 3);
        EXPECT_EQ(table[3][27], 33);
        EXPECT_EQ(table[4], Slot(L::kSetSize, 0));
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"Programming change of settings done."));
        EXPECT_EQ(driver.Boxes()[0].caption, CString(c.caption));
        EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_CONFIGURATION);
    }
}

TEST_F(ProgrammedSets, CancelAtEachStepWritesNothing) {
    const struct {
        const char* what;
        bool dialogOk;
        int confirm;
    } cases[] = {{"the set dialog", false, 0}, {"the warning", true, IDCANCEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s('%', TwoSets);
        ASSERT_NE(s.view, nullptr);
        OpenForm(s);
        const auto before = Table(s);
        OnSetDialog(s, [&](ConfigSetVisuDlg& d) {
            if (!c.dialogOk) {
                driver.ClickDlgItem(&d, IDCANCEL);
                return;
            }
            d.m_Sets = EditedSets(shown);
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        if (c.dialogOk) AnswerNextMessage(c.confirm);
        s.Sent();
        Sets(s);
        EXPECT_TRUE(SetCommands(s.Sent()).empty());
        EXPECT_EQ(Table(s), before);
        EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_CONFIGURATION) << "polling whatever the answer";
    }
}

}  // namespace

namespace screenkit {

struct BilevelSets {
    using Screen = bileveltest::Screen;
    using Device = BilevelDevice;
    static std::unique_ptr<Screen> Make(std::function<void(Device&)> prepare) {
        return std::make_unique<Screen>('%', prepare);
    }
    static UINT PressureBar() { return CPAPSettingsView::IDC_IPAP_BAR; }
    using VisuDlg = ConfigSetVisuDlg;
    static void FormKept(Device& d) { ::FormKept(d); }
    static constexpr const char16_t* kCaption = u"Morvane Maple";
    static void TwoSets(Device& d) { ::TwoSets(d); }
    // A save of the form writes its detection settings too.
    static Texts FormWrites() { return {"@P", "@s", "@#"}; }
    using ConfigSet = bilevel::ConfigSet;
    static std::list<ConfigSet> Edited(const std::list<ConfigSet>& shown) { return EditedSets(shown); }
    // Slots that end before the last value, or before the first.
    static std::vector<unsigned> ShortSlots() { return {27, 4}; }
    static int FormPressure(Device& d) { return d.configuration[devsim::bilevelshared::kIPAP]; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Bilevel, ProgrammedSetsContract, ::testing::Types<BilevelSets>);

}  // namespace screenkit
