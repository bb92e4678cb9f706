// The bilevel device screen's technician menus against the simulated device: the service word in
// any case but nothing else, the hidden options unlocked once for the screen's life, the stack of
// last settings read at the device's own record size and listed newest first, the stacks dialog
// on what the device holds, and the ring order of a stack parse.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dialogs/MsgDlg.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "plover/dialogs/CBDDSAV.h"
#include "plover/dialogs/CDlgHiddenOptions.h"
#include "plover/dialogs/CTernInfosErrorsDlg.h"
#include "tests/modules/kit/device/ServiceKeyContract.h"
#include "tests/modules/petrel/device/BilevelScreenFixture.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using bileveltest::Texts;
using devsim::petrel::Layout;
using devsim::petrel::PetrelDevice;
using petrel::CTernBilDevice;
using petrel::CTernBilSettings;
using Screen = bileveltest::ScreenOf<CTernBilDevice>;

constexpr int kPasswordBox = 6036;
// A worker mode with no cycle of its own: what the simulator receives is the handlers' alone.
constexpr int kQuietMode = 99;

constexpr int kServiceRadios[] = {13369, 13373, 13372, 13370};

std::vector<CString> Lines(const CDialog& d, int id) {
    std::vector<CString> out;
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(id));
    for (int i = 0; list && i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        out.push_back(text);
    }
    return out;
}

class BilevelMenus : public ::testing::Test {
protected:
    BilevelMenus() {
        heron::RegisterStringTable();
        SetProfileFile(CString::FromUtf8(profile.string()));
        driver.AnswerBoxesWith([](const platform::ui::TestDriver::Box&) { return IDOK; });
    }
    ~BilevelMenus() override {
        SetProfileFile(CString());
        fs::remove(profile);
    }
    void TypeWord(const CString& word, int button = IDOK) {
        driver.OnNextDialog([this, word, button](CDialog& d) {
            d.GetDlgItem(kPasswordBox)->SetWindowText(word);
            driver.ClickDlgItem(&d, button);
        });
    }
    void Answer(int button) {
        driver.OnNextDialog([this, button](CDialog& d) { driver.ClickDlgItem(&d, button); });
    }
    void ChooseHidden(int option) {
        driver.OnNextDialog([this, option](CDialog& d) {
            driver.ClickDlgItem(&d, CDlgHiddenOptions::IDC_FIRST_OPTION + option);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    size_t Shown(UINT id) const {
        size_t n = 0;
        for (UINT shown : driver.DialogsShown()) n += shown == id;
        return n;
    }
    static void Quiet(Screen& s) {
        ASSERT_TRUE(s.view->PauseWorkerThread());
        s.view->Worker().SetMode(kQuietMode);
        s.Sent();
    }

    platform::ui::TestDriver driver;
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    fs::path profile = fs::temp_directory_path() / ("heron-petrel-menus-" + std::to_string(::getpid()) + ".ini");
};

TEST_F(BilevelMenus, TheServiceWordOpensTheMenuInAnyCaseButNotWithABlankAfterIt) {
    Screen s('*');
    ASSERT_NE(s.view, nullptr);
    TypeWord(u"quillet ");
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_SAV_OPTIONS, 0);
    EXPECT_EQ(Shown(CBDDSAV::kTemplate), 0u);

    TypeWord(u"QUILLET");
    Answer(IDOK);  // the warning
    driver.OnNextDialog([this](CDialog& d) {
        shots::Save(driver.Grab(&d), "petrel_service_menu.png");
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_SAV_OPTIONS, 0);
    EXPECT_EQ(Shown(CBDDSAV::kTemplate), 1u);
    EXPECT_FALSE(s.view->IsDisconnected());
}

TEST_F(BilevelMenus, AltSAsksTheServiceWordWhereverOnTheScreenTheLastClickWent) {
    Screen s('*');
    ASSERT_NE(s.view, nullptr);
    servicekey::ExpectAltSAcrossTheScreen(driver, *s.view);
}

TEST_F(BilevelMenus, TheHiddenOptionsStayUnlockedAndListTheLastSettingsNewestFirst) {
    // Records of sixteen words, longer than the fourteen they fill: the device's settings at a
    // prescribed 8.0 cmH2O in record 8, then two changes to 9.0 and 10.0 written round the
    // stack's end, the newest record 0; the others empty.
    Screen s('+', [](devsim::petrel::PetrelDevice& d) {
        std::vector<std::uint16_t> record = d.RunningSettings();
        record[0] = 80;
        d.layout.settingsNewest = 8;
        d.StartSettingsStack(record);
        for (std::uint16_t pressure : {90, 100}) {
            record[0] = pressure;
            d.PushSettingsRecord(record);
        }
    });
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    TypeWord(u"Marzipan");
    driver.OnNextDialog([this](CDialog& d) {
        shots::Save(driver.Grab(&d), "petrel_hidden_options_menu.png");
        driver.ClickDlgItem(&d, CDlgHiddenOptions::IDC_FIRST_OPTION + 8);
        driver.ClickDlgItem(&d, IDOK);
    });
    Answer(IDCANCEL);
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_HIDDEN_OPTIONS, 0);
    ASSERT_TRUE(s.view->IsHiddenOptionsUnlocked());
    EXPECT_FALSE(s.view->IsDisconnected()) << "sixteen-word records are read, not refused";
    const Texts sent = s.Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "@x");
    EXPECT_EQ(sent[1].substr(0, 2), "@U");
    // Newest first, back round the ten records: 0, 9, 8, then the empty 7 and 6.
    const int expected[] = {100, 90, 80, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.view->GetSettingsStack(i).GetConsPressure(), expected[i]) << i;
    ASSERT_FALSE(driver.Boxes().empty());
    const CString listing = driver.Boxes().back().text;
    EXPECT_EQ(listing.Left(8), CString(u"#\tPcons\t")) << listing.ToUtf8();
    EXPECT_GE(listing.Find(u"\n1\t64\t"), 0) << "100 = 0x64: " << listing.ToUtf8();
    EXPECT_GE(listing.Find(u"\n10\t"), 0) << listing.ToUtf8();

    // Unlocked for the screen's life: a cancelled word still shows the options.
    const size_t before = Shown(CDlgHiddenOptions::kTemplate);
    TypeWord(u"", IDCANCEL);
    Answer(IDCANCEL);
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_HIDDEN_OPTIONS, 0);
    EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), before + 1);
}

// The service menu's stacks: read from the device and listed; a read that fails is told, the
// screen disconnects, and the dialog lists nothing rather than the stacks read before.
TEST_F(BilevelMenus, TheStacksDialogListsTheDevicesStacksAndNothingStaleAfterAFailedRead) {
    Screen s('+');
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    std::vector<std::vector<CString>> shown[2];
    const auto choose = [&](bool failing) {
        driver.OnNextDialog([&, failing](CDialog& d) {
            if (failing) s.sim->Inject({devsim::Fault::Kind::ErrorAnswer, 0, 0, "01", 0, -1});
            driver.ClickDlgItem(&d, kServiceRadios[CBDDSAV::kStacks]);
            driver.ClickDlgItem(&d, IDOK);
        });
        driver.OnNextDialog([&, failing](CDialog& d) {
            EXPECT_NE(dynamic_cast<CTernInfosErrorsDlg*>(&d), nullptr);
            for (int id : {CTernInfosErrorsDlg::IDC_INFOS, CTernInfosErrorsDlg::IDC_ERRORS})
                shown[failing].push_back(Lines(d, id));
            d.EndDialog(IDOK);
        });
    };
    TypeWord(u"quillet");
    Answer(IDOK);  // the warning
    choose(false);
    choose(true);
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_SAV_OPTIONS, 0);
    s.sim->ClearFaults();

    ASSERT_EQ(shown[0].size(), 2u);
    EXPECT_EQ(shown[0][0].size(), 3u) << "the simulator's three information records";
    EXPECT_EQ(shown[0][1].size(), 2u) << "and its two errors";
    ASSERT_EQ(shown[1].size(), 2u) << "shown after the failed read too";
    for (const auto& lines : shown[1]) {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Find(u"    "), -1) << "no record: " << lines[0].ToUtf8();
    }
    EXPECT_TRUE(s.view->IsDisconnected());
    EXPECT_EQ(driver.Boxes().size(), 1u) << "the failure told once";
}

TEST(BilevelStackParse, SetsGoBackFromTheNewestRoundTheRing) {
    // Five records of fourteen words; record r's prescribed pressure (its first value byte) r + 1.
    CByteArray bytes;
    for (int r = 0; r < 5; ++r)
        for (int w = 0; w < 14; ++w) {
            bytes.Add(0);
            bytes.Add(static_cast<BYTE>(w == 0 ? r + 1 : 0x20 + w));
        }
    CTernBilSettings sets[CTernBilDevice::kSettingsStackSize];
    CTernBilDevice::ParseProgrammedSets(sets, 5, bytes, 0);
    const int order[] = {0, 4, 3, 2, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sets[i].GetConsPressure(), order[i] + 1) << i;
    EXPECT_EQ(sets[0].GetRiseTime(), 0x20 + 12);
    EXPECT_EQ(sets[0].GetCalibrationFlag(), 0x20 + 13);
}

}  // namespace
