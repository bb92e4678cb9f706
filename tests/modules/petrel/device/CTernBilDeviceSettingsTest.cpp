// The bilevel device screen's settings form and settings write against the simulated device: the
// form opened once in place of the main page with the device's settings, the write that keeps
// the device's online and ramp flags whatever the form shows, its "Operation Done!" with the
// printout offered only under the print option (and then not offered again on the way back), the
// write without a form, and a link failure during the write told and disconnected.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/dialogs/MsgDlg.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "tests/modules/petrel/device/BilevelScreenFixture.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using bileveltest::Texts;
using devsim::petrel::PetrelDevice;
using petrel::CTernBilDevice;

// A worker mode with no cycle of its own: what the simulator receives is the handlers' alone.
constexpr int kQuietMode = 99;
// "@!" status bits of the simulated device, at its configuration byte 14.
constexpr std::size_t kStatusByte = 14;
constexpr std::uint8_t kOnline = 0x01;
constexpr std::uint8_t kRamp = 0x04;

// The screen with its technician flag settable, as the hidden-options word sets it.
class TechnicianDevice : public CTernBilDevice {
    DECLARE_DYNCREATE(TechnicianDevice)

public:
    void Unlock() { m_bHiddenOptionsUnlocked = true; }
};
IMPLEMENT_DYNCREATE(TechnicianDevice, CTernBilDevice)

using Screen = bileveltest::ScreenOf<TechnicianDevice>;

// The commands of `sent` that begin with one of `letters`' frames ("@" and the letter).
Texts Commands(const Texts& sent, const std::string& letters) {
    Texts kept;
    for (const std::string& t : sent)
        if (t.size() >= 2 && t[0] == '@' && letters.find(t[1]) != std::string::npos) kept.push_back(t.substr(0, 2));
    return kept;
}

// `commands` up to the first `last`, which the worker's polling may follow.
Texts UpTo(Texts commands, const std::string& last) {
    const auto end = std::find(commands.begin(), commands.end(), last);
    if (end != commands.end()) commands.erase(std::next(end), commands.end());
    return commands;
}

class BilevelSettings : public ::testing::Test {
protected:
    BilevelSettings() {
        heron::RegisterStringTable();
        SetProfileFile(CString::FromUtf8(profile.string()));
        driver.AnswerBoxesWith([](const platform::ui::TestDriver::Box&) { return IDOK; });
    }
    ~BilevelSettings() override {
        SetProfileFile(CString());
        fs::remove(profile);
        fs::remove_all(dir);
    }
    static void Quiet(Screen& s) {
        ASSERT_TRUE(s.view->PauseWorkerThread());
        s.view->Worker().SetMode(kQuietMode);
        ASSERT_TRUE(s.view->ResumeWorkerThread());
        s.Sent();
    }
    static void SetStatus(Screen& s, std::uint8_t bits) {
        s.sim->Update([&](devsim::DeviceState&) {
            s.device->configuration[kStatusByte] =
                static_cast<std::uint8_t>((s.device->configuration[kStatusByte] & ~(kOnline | kRamp)) | bits);
        });
    }
    static std::uint8_t Status(Screen& s) {
        std::uint8_t bits = 0;
        s.sim->Update([&](devsim::DeviceState&) { bits = s.device->configuration[kStatusByte] & (kOnline | kRamp); });
        return bits;
    }
    // The next common message box: its title, lines and whether it offers Cancel are kept, then
    // `button` answers it.
    struct Message {
        CString title;
        CString lines[3];
        bool cancel = false;
    };
    void AnswerNextMessage(int button) {
        driver.OnNextDialog([this, button](CDialog& d) {
            auto* box = dynamic_cast<MsgDlg*>(&d);
            ASSERT_NE(box, nullptr) << "a message box expected";
            Message m;
            m.title = box->GetTitle();
            const UINT ids[] = {common::res::IDC_MSG_LINE1, common::res::IDC_MSG_LINE2, common::res::IDC_MSG_LINE3};
            for (int i = 0; i < 3; ++i)
                if (CWnd* line = d.GetDlgItem(static_cast<int>(ids[i]))) m.lines[i] = line->GetWindowTextString();
            CWnd* cancel = d.GetDlgItem(IDCANCEL);
            m.cancel = cancel && cancel->IsWindowVisible();
            messages.push_back(m);
            driver.ClickDlgItem(&d, button);
        });
    }
    // A stand-in spooler on the path, so that a printout goes nowhere.
    void StandInSpooler() {
        const fs::path bin = dir / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "lp") << "#!/bin/sh\necho printed >> '" << (dir / "printed").string() << "'\n";
        fs::permissions(bin / "lp", fs::perms::owner_all);
        path = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    }
    void RestorePath() { setenv("PATH", path.c_str(), 1); }

    platform::ui::TestDriver driver;
    std::vector<Message> messages;
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    fs::path profile = fs::temp_directory_path() / ("heron-petrel-settings-" + std::to_string(::getpid()) + ".ini");
    fs::path dir = fs::temp_directory_path() / ("heron-petrel-settings-" + std::to_string(::getpid()));
    std::string path;
};

TEST_F(BilevelSettings, TheFormOpensOnceInPlaceOfTheMainPageWithTheDevicesSettings) {
    for (const bool technician : {false, true}) {
        SCOPED_TRACE(technician ? "after the hidden-options word" : "without it");
        Screen s('+');
        ASSERT_NE(s.view, nullptr);
        if (technician) s.view->Unlock();
        Quiet(s);
        s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_SETTINGS, 0);
        petrel::CPAPSettingsView* form = s.view->GetSettingsForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GetDlgCtrlID(), 9062);
        EXPECT_TRUE(form->IsWindowVisible());
        EXPECT_TRUE(form->m_bOnline) << "inside the device screen";
        EXPECT_EQ(form->m_bAdvanced, technician);
        EXPECT_FALSE(s.view->Pages().MainPage()->IsWindowVisible());
        EXPECT_EQ(Commands(s.Sent(), "!Ord"), (Texts{"@!", "@O", "@r", "@d"}));
        petrel::CTernBilSettings shown;
        form->GetNewSettings(shown);
        EXPECT_EQ(shown.GetIPAPSetting(), 150) << "the device's IPAP";
        EXPECT_EQ(shown.GetDeviceType(), SOMNIVALE_MAPLEST);
        EXPECT_TRUE(s.view->Worker().IsRunning());

        // Again while it is open: the same form, nothing read.
        s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_SETTINGS, 0);
        EXPECT_EQ(s.view->GetSettingsForm(), form);
        EXPECT_TRUE(s.Sent().empty());
        EXPECT_TRUE(s.view->Worker().IsRunning());
        if (technician) {
            driver.PumpFor(200);
            const QImage image = driver.Grab(s.frame);
            ASSERT_FALSE(image.isNull());
            EXPECT_TRUE(shots::Save(image, "petrel-device-settings.png"));
        }
        EXPECT_TRUE(driver.Boxes().empty());
        EXPECT_EQ(s.frame->taskDevice, 0);
    }
}

TEST_F(BilevelSettings, TheWriteKeepsTheDevicesFlagsSaysDoneAndOffersThePrintoutOnlyUnderThePrintOption) {
    const struct {
        const char* what;
        int printOption;  // -1: absent
        int answer;
        bool printed;
    } cases[] = {
        {"no print option", -1, IDOK, false},
        {"print option 0", 0, IDOK, false},
        {"print option, printout wanted", 1, IDOK, true},
        {"print option, printout declined", 1, IDCANCEL, false},
    };
    Screen s('*');
    ASSERT_NE(s.view, nullptr);
    StandInSpooler();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.printOption >= 0) CWinAppProfile().WriteProfileInt(u"General", u"PrintOption", c.printOption);
        SetStatus(s, 0);
        s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_SETTINGS, 0);
        ASSERT_NE(s.view->GetSettingsForm(), nullptr);
        // The therapy starts on the device while the form is open: the write keeps it running,
        // with its ramp.
        SetStatus(s, kOnline | kRamp);
        Quiet(s);
        messages.clear();
        s.frame->commands.clear();
        AnswerNextMessage(c.answer);
        s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_SAVE_SETTINGS, 0);
        // The device's flags read, then the advanced settings, the configuration and the user
        // configuration written.
        EXPECT_EQ(UpTo(Commands(s.Sent(), "!OrdPs#c"), "@c"), (Texts{"@!", "@O", "@r", "@d", "@P", "@s", "@#", "@c"}));
        EXPECT_EQ(Status(s), kOnline | kRamp);
        ASSERT_EQ(messages.size(), 1u);
        const Message& m = messages[0];
        EXPECT_GE(m.title.Find(u": Successful"), 0) << m.title.ToUtf8();
        EXPECT_EQ(m.lines[0], u"Operation Done!");
        EXPECT_EQ(m.lines[2], c.printOption > 0 ? u"Do you want to print these settings ?" : u" ");
        EXPECT_EQ(m.cancel, c.printOption > 0) << "one OK button without the print option";
        EXPECT_EQ(std::count(s.frame->commands.begin(), s.frame->commands.end(), CTernBilDevice::ID_PRINT_SETTINGS),
                  c.printed ? 1 : 0);
        // Back on the main page without a second offer, polling again.
        EXPECT_EQ(s.view->GetSettingsForm(), nullptr);
        EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
        EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 2);
    }
    RestorePath();
    EXPECT_EQ(s.frame->taskDevice, 0);
}

TEST_F(BilevelSettings, WithoutTheFormTheConfigurationIsWrittenAgainWithTheDevicesFlagsAndNothingIsShown) {
    Screen s('*');
    ASSERT_NE(s.view, nullptr);
    SetStatus(s, kRamp);
    Quiet(s);
    // What the screen last read says online, without ramp; the device says otherwise.
    s.view->GetData().CurrentSettings().SetOnline(1);
    s.view->GetData().CurrentSettings().SetRampActivated(0);
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_SAVE_SETTINGS, 0);
    EXPECT_EQ(Commands(s.Sent(), "!OrdPs#c"), (Texts{"@!", "@O", "@r", "@P", "@s", "@#"}));
    EXPECT_EQ(Status(s), kRamp);
    EXPECT_TRUE(driver.DialogsShown().empty());
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_TRUE(s.view->Worker().IsRunning());
}

TEST_F(BilevelSettings, ALinkFailureDuringTheWriteIsToldAndTheScreenDisconnects) {
    Screen s('*');
    ASSERT_NE(s.view, nullptr);
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_SETTINGS, 0);
    ASSERT_NE(s.view->GetSettingsForm(), nullptr);
    // The device refuses the configuration.
    s.sim->Register('#', [](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) {
        return devsim::Reply::Error("02");
    });
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_SAVE_SETTINGS, 0);
    EXPECT_TRUE(driver.DialogsShown().empty()) << "no \"Operation Done!\"";
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty());
    EXPECT_TRUE(driver.PumpUntil([&] { return s.frame->taskDevice > 0; }, 5000));
    EXPECT_TRUE(s.view->IsDisconnected());
}

}  // namespace
