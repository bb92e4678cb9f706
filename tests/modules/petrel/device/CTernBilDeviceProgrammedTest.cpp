// The bilevel device screen's programmed settings sets against the simulated device: the table
// read into the set dialog as the device keeps it (the set in force, the dates and their
// refusals), an edited list written in date order and found in the device's memory byte for
// byte, nothing written unless the list changed and the user agreed, a write that fails half-way
// leaving the device with its previous table and the user told, and an area that cannot be read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/dialogs/MsgDlg.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/resources/ProgramResources.h"
#include "modules/petrel/screens/ConfigSetVisuDlg.h"
#include "modules/petrel/screens/ConfigSettingsDlg.h"
#include "platform/core/Profile.h"
#include "tests/modules/kit/device/ProgrammedSetsContract.h"
#include "tests/modules/petrel/device/BilevelScreenFixture.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using bileveltest::Texts;
using devsim::petrel::PetrelDevice;
using petrel::ConfigSet;
using petrel::CTernBilDevice;
using petrel::CTernBilSettings;
using L = devsim::petrel::Layout;
using Screen = bileveltest::ScreenOf<CTernBilDevice>;
using Slot = std::vector<BYTE>;
using Values = std::vector<std::pair<unsigned, BYTE>>;
using screenkit::SetCommands;
using screenkit::SpoilSecondHalves;

int Count(const Texts& sent, const std::string& prefix) {
    return screenkit::CountOf(sent, prefix);
}

// The simulator's clock.
const CMyOleDateTime kDeviceClock(2024, 3, 3, 14, 5, 9);

void PutSlot(PetrelDevice& p, unsigned h, std::array<BYTE, 5> date, const Values& values) {
    const unsigned at = L::kProgrammedSets + h * L::kSetSize;
    for (unsigned i = 0; i < L::kSetSize; ++i) p.memory[at + i] = 0;
    for (unsigned i = 0; i < 5; ++i) p.memory[at + i] = date[i];
    for (const auto& [offset, value] : values) p.memory[at + offset] = value;
    // The device's check byte over the 24 values, as its own write leaves it.
    unsigned sum = 0;
    for (unsigned i = 5; i <= 28; ++i) sum += p.memory[at + i];
    p.memory[at + 30] = static_cast<std::uint16_t>(sum & 0xFF);
}

// The device's settings as the form keeps them (its comfort pressure not above the EPAP): the
// form opened shows no edit of its own.
void FormKept(PetrelDevice& p) {
    p.configuration[4] = 40;
}
// A Maple's settings as the form keeps them: no backup rate, the I:E ratio at its default.
void MapleKept(PetrelDevice& p) {
    FormKept(p);
    p.configuration[5] = 0;
    p.configuration[6] = 120;
}

// Two programmed sets already on the device: a CPAP one, then a bilevel one.
void TwoSets(PetrelDevice& p) {
    FormKept(p);
    PutSlot(p, 1, {0x15, 0x06, 0x25, 0x08, 0x30}, {{5, 90}, {6, 90}, {11, 160}, {12, 60}, {13, 155}, {28, 25}});
    PutSlot(p, 2, {0x01, 0x09, 0x25, 0x21, 0x00}, {{5, 100}, {10, 0x08}, {11, 170}, {12, 70}, {17, 4}});
}

void MapleWithTwoSets(PetrelDevice& p) {
    TwoSets(p);
    MapleKept(p);
}

std::vector<int> Pressures(const std::list<ConfigSet>& sets) {
    std::vector<int> out;
    for (const ConfigSet& set : sets) out.push_back(set.m_Settings.GetConsPressure());
    return out;
}

// The two programmed sets the tests write after the set in force: the later one first.
std::list<ConfigSet> EditedSets(const std::list<ConfigSet>& shown) {
    std::list<ConfigSet> sets{shown.front()};
    CTernBilSettings late = shown.front().m_Settings;
    late.SetBilevelMode(true);
    late.SetHighPressureSetting(180);
    late.SetLowPressureSetting(80);
    late.SetBackUpFrequency(140);
    late.SetRiseTime(2);
    late.SetSeuilDetPauseCentrale(33);
    late.SetConfigDateTime(CMyOleDateTime(2026, 6, 1, 8, 30, 0));
    CTernBilSettings early = shown.front().m_Settings;
    early.SetBilevelMode(false);
    early.SetConsPressure(100);
    early.SetConfigDateTime(CMyOleDateTime(2025, 1, 15, 22, 0, 0));
    sets.emplace_back(late);
    sets.emplace_back(early);
    return sets;
}

// The program's settings file in a scratch place, the link settings, and boxes answered OK.
class BilevelSetsBase : public ::testing::Test {
protected:
    BilevelSetsBase() {
        heron::RegisterStringTable();
        SetProfileFile(CString::FromUtf8(profile.string()));
        driver.AnswerBoxesWith([](const platform::ui::TestDriver::Box&) { return IDOK; });
    }
    ~BilevelSetsBase() override {
        SetProfileFile(CString());
        fs::remove(profile);
    }

    platform::ui::TestDriver driver;
    std::vector<CString> messages;
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    fs::path profile = fs::temp_directory_path() / ("heron-petrel-sets-" + std::to_string(::getpid()) + ".ini");
};

class BilevelProgrammedSets : public screenkit::SetsTestOf<BilevelSetsBase, Screen, petrel::ConfigSetVisuDlg> {
protected:
    template <class F>
    static auto Device(Screen& s, F&& f) {
        decltype(f(*s.device)) result{};
        s.sim->Update([&](devsim::DeviceState&) { result = f(*s.device); });
        return result;
    }
    // The next common message box answered with `button`; its first line kept.
    void AnswerNextMessage(int button) {
        driver.OnNextDialog([this, button](CDialog& d) {
            ASSERT_NE(dynamic_cast<MsgDlg*>(&d), nullptr) << "a message box expected";
            CWnd* line = d.GetDlgItem(static_cast<int>(common::res::IDC_MSG_LINE1));
            messages.push_back(line ? line->GetWindowTextString() : CString());
            driver.ClickDlgItem(&d, button);
        });
    }
    std::list<ConfigSet> Edited() const { return EditedSets(shown); }
};

TEST_F(BilevelProgrammedSets, TheTableReachesTheSetDialogAsTheDeviceKeepsIt) {
    Screen s('+', TwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    const CMyOleDateTime first(2025, 6, 15, 8, 30, 0), second(2025, 9, 1, 21, 0, 0);
    const struct {
        const char* what;
        unsigned slot;
        std::array<BYTE, 5> date;
        Values values;
        // The dates of the sets in list order and their prescribed pressures; 0 for the device's
        // own settings.
        std::vector<CMyOleDateTime> dates;
        std::vector<int> pressures;
    } cases[] = {
        {"slot 0 without pressures: the settings in force, dated by the device's clock",
         0,
         {0, 0, 0, 0, 0},
         {},
         {kDeviceClock, first, second},
         {0, 90, 100}},
        {"slot 0 with a patient pressure of its own: its values, dated 1 February 1970",
         0,
         {0x99, 0x99, 0x99, 0x99, 0x99},
         {{6, 70}},
         {CMyOleDateTime(1970, 2, 1, 0, 0, 0), first, second},
         {0, 90, 100}},
        {"day 0x32 skipped",
         3,
         {0x32, 0x12, 0x25, 0x10, 0x00},
         {{5, 110}},
         {kDeviceClock, first, second},
         {0, 90, 100}},
        {"month 0x00 skipped",
         3,
         {0x01, 0x00, 0x25, 0x10, 0x00},
         {{5, 110}},
         {kDeviceClock, first, second},
         {0, 90, 100}},
        {"hour 0x24 skipped",
         3,
         {0x01, 0x12, 0x25, 0x24, 0x00},
         {{5, 110}},
         {kDeviceClock, first, second},
         {0, 90, 100}},
        {"year 0x99 is 1999, first",
         3,
         {0x01, 0x01, 0x99, 0x10, 0x00},
         {{5, 110}},
         {CMyOleDateTime(1999, 1, 1, 10, 0, 0), kDeviceClock, first, second},
         {110, 0, 90, 100}},
        {"year 0x05 is 2005",
         3,
         {0x01, 0x01, 0x05, 0x10, 0x00},
         {{5, 110}},
         {CMyOleDateTime(2005, 1, 1, 10, 0, 0), kDeviceClock, first, second},
         {110, 0, 90, 100}},
        {"a digit above 9 ends the number: day 0x3A is the 3rd",
         3,
         {0x3A, 0x12, 0x25, 0x10, 0x00},
         {{5, 110}},
         {kDeviceClock, first, second, CMyOleDateTime(2025, 12, 3, 10, 0, 0)},
         {0, 90, 100, 110}},
    };
    const int inForce = s.view->GetData().CurrentSettings().GetConsPressure();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Device(s, [&](PetrelDevice& p) {
            TwoSets(p);
            for (unsigned h : {0u, 3u}) PutSlot(p, h, {0, 0, 0, 0, 0}, {});
            PutSlot(p, c.slot, c.date, c.values);
            return 0;
        });
        s.Sent();
        OnSetDialog(s, [this](petrel::ConfigSetVisuDlg& d) { driver.ClickDlgItem(&d, IDCANCEL); });
        Sets(s);
        EXPECT_EQ(slotCount, static_cast<int>(L::kSetCount));
        std::vector<int> pressures = Pressures(shown);
        std::vector<CMyOleDateTime> dates;
        for (std::size_t i = 0; const ConfigSet& set : shown) {
            // The device's own settings are those the screen read (slot 0's own values are not).
            if (set.GetConfigDateTime() == kDeviceClock) pressures[i] = pressures[i] == inForce ? 0 : -1;
            if (set.GetConfigDateTime() == CMyOleDateTime(1970, 2, 1, 0, 0, 0)) {
                EXPECT_EQ(set.m_Settings.GetPatientPressure(), 70u);
                pressures[i] = 0;
            }
            dates.push_back(set.GetConfigDateTime());
            EXPECT_EQ(set.m_Settings.GetDeviceType(), SOMNIVALE_MAPLEST);
            ++i;
        }
        EXPECT_EQ(pressures, c.pressures);
        EXPECT_EQ(dates, c.dates);
        EXPECT_EQ(modeWhileShown, CTernBilDevice::MODE_KEEP_ALIVE);
        EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION) << "back to polling";
        const Texts sent = s.Sent();
        EXPECT_EQ(Count(sent, "@/"), 1);
        EXPECT_EQ(Count(sent, "@U"), 1) << "the whole area in one read";
        EXPECT_TRUE(SetCommands(sent).empty()) << "Cancel writes nothing";
        EXPECT_TRUE(s.view->GetSettingsForm()->IsWindowVisible());
    }
    // The bilevel set read from slot 2 holds its values where the device keeps them.
    const CTernBilSettings& later = std::next(shown.begin(), 2)->m_Settings;
    EXPECT_TRUE(later.IsBilevelEnabled());
    EXPECT_EQ(later.GetIPAPSetting(), 170);
    EXPECT_EQ(later.GetEPAPSetting(), 70);
    EXPECT_EQ(later.GetRiseTime(), 4);
    const CTernBilSettings& cpap = std::next(shown.begin(), 1)->m_Settings;
    EXPECT_EQ(cpap.GetBackUpFrequency(), 155);
    EXPECT_EQ(cpap.GetSeuilDetPauseCentrale(), 25);
    EXPECT_EQ(s.frame->taskDevice, 0);
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(BilevelProgrammedSets, AnEditedListIsWrittenInDateOrderAndTheDeviceHoldsItByteForByte) {
    Screen s('*', MapleWithTwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    s.Sent();
    OnSetDialog(s, [this](petrel::ConfigSetVisuDlg& d) {
        d.m_Sets = Edited();
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    AnswerNextMessage(IDOK);
    // Asked from the form's own button.
    CWnd* button = s.view->GetSettingsForm()->GetDlgItem(petrel::CPAPSettingsView::IDC_BUTTON_PROGRAMMED);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsWindowEnabled());
    driver.ClickDlgItem(s.view->GetSettingsForm(), petrel::CPAPSettingsView::IDC_BUTTON_PROGRAMMED);
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"Warning. You are about to change device settings.");

    EXPECT_EQ(SetCommands(s.Sent()), (Texts{"@o80", "@]A01", "@]B01", "@]A02", "@]B02"}));
    const std::vector<Slot> table = Table(s);
    // The earlier set first, in CPAP.
    EXPECT_EQ(Slot(table[1].begin(), table[1].begin() + 6), (Slot{0x15, 0x01, 0x25, 0x22, 0x00, 100}));
    EXPECT_EQ(table[1][10] & 0x08, 0);
    // The later one bilevel, each value at its place.
    EXPECT_EQ(Slot(table[2].begin(), table[2].begin() + 5), (Slot{0x01, 0x06, 0x26, 0x08, 0x30}));
    EXPECT_EQ(table[2][10] & 0x08, 0x08);
    EXPECT_EQ(table[2][11], 180);
    EXPECT_EQ(table[2][12], 80);
    EXPECT_EQ(table[2][13], 140);
    EXPECT_EQ(table[2][17], 2);
    EXPECT_EQ(table[2][28], 33);
    const CTernBilSettings& base = shown.front().m_Settings;
    for (unsigned h : {1u, 2u}) {
        EXPECT_EQ(table[h][14], base.GetIERatio()) << h;
        EXPECT_EQ(table[h][19], base.GetNormalLimit()) << h;
        EXPECT_EQ(table[h][25], base.GetTpsMiniHypop()) << h;
    }
    for (unsigned h : {0u, 3u, 4u, 5u, 6u, 7u}) EXPECT_EQ(table[h], Slot(L::kSetSize, 0)) << h;

    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, u"Programming change of settings done.");
    EXPECT_EQ(driver.Boxes()[0].caption, u"Somnivale Maple");
    EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);

    // Read again, the dialog shows what was written, and OK on it unchanged writes nothing.
    OnSetDialog(s, [this](petrel::ConfigSetVisuDlg& d) {
        driver.GrabToPng(&d, shots::Path("petrel-device-programmed-sets.png"));
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    Sets(s);
    EXPECT_EQ(Pressures(shown), (std::vector<int>{shown.front().m_Settings.GetConsPressure(), 100,
                                                  shown.front().m_Settings.GetConsPressure()}));
    EXPECT_EQ(shown.back().m_Settings.GetIPAPSetting(), 180);
    EXPECT_TRUE(SetCommands(s.Sent()).empty());
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(s.frame->taskDevice, 0);
}

TEST_F(BilevelProgrammedSets, CancelAtEachStepWritesNothing) {
    Screen s('*', MapleWithTwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    const std::vector<Slot> before = Table(s);
    enum Step { kViewer, kEditor, kWarning, kNone };
    const struct {
        const char* what;
        Step cancelAt;
        Texts written;
    } cases[] = {
        {"the set dialog cancelled", kViewer, {}},
        {"the editing cancelled", kEditor, {}},
        {"the warning declined", kWarning, {}},
        {"the latest set deleted and confirmed", kNone, {"@o80", "@]A01", "@]B01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnSetDialog(s, [this, &c](petrel::ConfigSetVisuDlg& d) {
            if (c.cancelAt == kViewer) {
                driver.ClickDlgItem(&d, IDCANCEL);
                return;
            }
            driver.OnNextDialog([this, &c](CDialog& e) {
                driver.ClickDlgItem(&e, petrel::ConfigSettingsDlg::IDC_BUTTON_DELETE_SET);
                if (c.cancelAt == kEditor) {
                    driver.ClickDlgItem(&e, IDCANCEL);
                    return;
                }
                AnswerNextMessage(c.cancelAt == kWarning ? IDCANCEL : IDOK);
                driver.ClickDlgItem(&e, IDOK);
            });
            driver.ClickDlgItem(&d, petrel::ConfigSetVisuDlg::IDC_BUTTON_MODIFICATION);
            // The editor cancelled leaves the viewer open.
            if (c.cancelAt == kEditor) driver.ClickDlgItem(&d, IDCANCEL);
        });
        s.Sent();
        Sets(s);
        EXPECT_EQ(SetCommands(s.Sent()), c.written);
        if (c.written.empty()) {
            EXPECT_EQ(Table(s), before);
        }
        EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);
    }
    const std::vector<Slot> table = Table(s);
    EXPECT_EQ(Slot(table[1].begin(), table[1].begin() + 6), (Slot{0x15, 0x06, 0x25, 0x08, 0x30, 90}));
    EXPECT_EQ(table[1][13], 155);
    EXPECT_EQ(table[2], Slot(L::kSetSize, 0));
    EXPECT_EQ(s.frame->taskDevice, 0);
}

// A viewer that ends with 4 writes nothing and has the link's present error told.
TEST_F(BilevelProgrammedSets, AViewerEndingWithFourTellsTheLinksError) {
    Screen s('*', MapleWithTwoSets);
    ASSERT_NE(s.view, nullptr);
    OpenForm(s);
    const std::vector<Slot> before = Table(s);
    OnSetDialog(s, [](petrel::ConfigSetVisuDlg& d) { d.EndDialog(4); });
    s.Sent();
    Sets(s);
    EXPECT_TRUE(SetCommands(s.Sent()).empty());
    EXPECT_EQ(Table(s), before);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, LoadText(s.view->GetProtocol().GetMsgStrID()));
    EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);
}

}  // namespace

namespace screenkit {

// A Maple, whose sets the write-back and form cases use; the area's case a MapleST.
struct PetrelSets {
    using Screen = ::Screen;
    using Device = PetrelDevice;
    using VisuDlg = petrel::ConfigSetVisuDlg;
    using ConfigSet = petrel::ConfigSet;
    static constexpr const char16_t* kCaption = u"Somnivale Maple";
    static constexpr UINT kSetsTemplate = petrel::ConfigSetVisuDlg::kTemplateId;
    static constexpr const char16_t* kSaveQuestion = u"Modification";
    static Texts FormWrites() { return {"@#", "@P"}; }
    static std::unique_ptr<Screen> Make(std::function<void(Device&)> prepare) {
        return std::make_unique<Screen>('*', prepare);
    }
    static constexpr const char16_t* kAreaCaption = u"Somnivale MapleST";
    static std::unique_ptr<Screen> MakeArea(std::function<void(Device&)> prepare) {
        return std::make_unique<Screen>('+', [prepare](Device& p) {
            ::FormKept(p);
            prepare(p);
        });
    }
    static void FormKept(Device& p) { MapleKept(p); }
    static void TwoSets(Device& p) { MapleWithTwoSets(p); }
    static std::list<ConfigSet> Edited(const std::list<ConfigSet>& shown) { return EditedSets(shown); }
    static UINT PressureBar() { return petrel::CPAPSettingsView::IDC_IPAP_BAR; }
    static int FormPressure(Device& p) { return p.configuration[2]; }
    // Records too short for a set's 29 values.
    static std::vector<unsigned> ShortSlots() { return {28, 5}; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Petrel, ProgrammedSetsContract, ::testing::Types<PetrelSets>);

}  // namespace screenkit
