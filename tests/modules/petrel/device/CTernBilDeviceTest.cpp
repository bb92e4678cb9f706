// The bilevel device screen in a frame of the test's own, handed the real link worker connected
// to the simulated Petrel device over a pseudo-terminal, as the program's frame hands it over:
// what it reads to identify either model and in which order, the model it refuses, its worker's
// polling, its park after a link failure with the one-second keep-alive, and its disconnection.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/dialogs/MsgDlg.h"
#include "heron/resources/ProgramResources.h"
#include "modules/petrel/device/CTernBilDevice.h"
#include "modules/petrel/screens/DebugView.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "tests/modules/petrel/device/BilevelScreenFixture.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tests/wren/SynchroLine.h"
#include "tools/devsim/modules/petrel/PetrelDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

namespace fs = std::filesystem;
using devsim::DeviceSimulator;
using devsim::Fault;
using petrel::CTernBilDevice;
using Texts = std::vector<std::string>;

// The device screen with its settings form opened as the settings command opens it.
class SettingsOpenDevice : public CTernBilDevice {
    DECLARE_DYNCREATE(SettingsOpenDevice)

public:
    void OpenSettingsForm() {
        auto* form = new petrel::CPAPSettingsView;
        if (form->Create(nullptr, u"Settings", WS_CHILD | WS_VISIBLE, GetPageRect(), this, 10010))
            m_pSettingsView = form;
        else
            delete form;
        if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
    }
    bool HasSettingsForm() const { return m_pSettingsView != nullptr; }
};
IMPLEMENT_DYNCREATE(SettingsOpenDevice, CTernBilDevice)

using Connection = bileveltest::ScreenOf<SettingsOpenDevice>;

class BilevelDeviceView : public ::testing::Test {
protected:
    BilevelDeviceView() {
        heron::RegisterStringTable();
        SetProfileFile(CString::FromUtf8(profile.string()));
        driver.AnswerBoxesWith([](const platform::ui::TestDriver::Box&) { return IDOK; });
    }
    ~BilevelDeviceView() override {
        SetProfileFile(CString());
        fs::remove(profile);
    }
    bool Until(const std::function<bool()>& done, DWORD ms = 8000) { return driver.PumpUntil(done, ms); }

    platform::ui::TestDriver driver;
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    fs::path profile = fs::temp_directory_path() / ("heron-petrel-device-" + std::to_string(::getpid()) + ".ini");
};

TEST_F(BilevelDeviceView, IdentifiesBothModelsWithTheReadsInOrderAndPolls) {
    const struct {
        BYTE linkId;
        DeviceType code;
        const char16_t* caption;
    } cases[] = {{42, SOMNIVALE_MAPLE, u"Somnivale Maple"}, {43, SOMNIVALE_MAPLEST, u"Somnivale MapleST"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Connection link(c.linkId);
        ASSERT_NE(link.view, nullptr);
        EXPECT_EQ(link.handOver, 0);
        // Software version, patient reference, serial number, inventory number, hour meter,
        // configuration (after the model check), detection settings, card type, user settings,
        // default parameters; then the worker's first poll.
        const Texts expected = {"@i", "@%", "@&", "@Q", "@+", "@g", "@!", "@O", "@r", "@T", "@d", "@t"};
        const Texts sent = link.Sent();
        ASSERT_GE(sent.size(), expected.size()) << ::testing::PrintToString(sent);
        EXPECT_EQ(Texts(sent.begin(), sent.begin() + static_cast<long>(expected.size())), expected)
            << ::testing::PrintToString(sent);

        petrel::CTernBilData& data = link.view->GetData();
        EXPECT_EQ(data.GetDeviceType(), c.code);
        EXPECT_EQ(data.CurrentSettings().GetDeviceType(), c.code);
        EXPECT_EQ(data.CurrentSettings().GetClientNumber(), CString(u"INV0000001"));
        EXPECT_EQ(data.GetDefaultSettings().GetIPAPSetting(), 150);
        EXPECT_EQ(link.worker.GetType(), ProtocolRSThread::THREAD_IDLE);
        EXPECT_EQ(link.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);
        EXPECT_NE(link.view->GetKeepAliveTimer(), 0u);
        // The poll brings the hour meter into the data object on the user-interface thread.
        link.sim->Update([](devsim::DeviceState& s) { s.hours = 4321; });
        EXPECT_TRUE(Until([&] { return link.view->GetData().CurrentSettings().GetTimeCounterHour() == 4321; }));
        EXPECT_TRUE(driver.Boxes().empty());
        // The setup box names the model identified.
        link.view->ShowSetupFinished();
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].caption, CString(c.caption));
        driver.ClearBoxes();
        // The main page is shown: going back leaves the device screen.
        EXPECT_EQ(link.view->SendMessage(UM_GO_BACK, 0, 0), 2);
    }
}

TEST_F(BilevelDeviceView, EachModeRunsItsOwnCycle) {
    Connection link(43);
    ASSERT_NE(link.view, nullptr);
    const struct {
        int mode;
        bool streaming;
        std::string text;
    } cases[] = {
        {CTernBilDevice::MODE_KEEP_ALIVE, true, "@Z"},
        {CTernBilDevice::MODE_REAL_TIME, true, "@p"},
        // Converter samples, then the pressure-scale word.
        {CTernBilDevice::MODE_SAMPLING, false, "@U017FFFF0001"},
        {CTernBilDevice::MODE_REAL_CURVE, false, "@k"},
        {CTernBilDevice::MODE_CONFIGURATION, true, "@!"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(link.view->Worker().IsParkedAfterFailure()) << c.mode;
        ASSERT_TRUE(link.view->PauseWorkerThread());
        link.view->SetStreaming(c.streaming);
        link.view->Worker().SetMode(c.mode);
        link.view->EmptyStreamBuffer();
        link.Sent();
        ASSERT_TRUE(link.view->ResumeWorkerThread());
        EXPECT_TRUE(Until([&] { return link.Count(c.text) >= 1; }))
            << c.mode << ::testing::PrintToString(link.sim->Received());
        if (c.mode == CTernBilDevice::MODE_SAMPLING) {
            // The converter's samples reach the page's buffer, the scale the page.
            EXPECT_TRUE(Until([&] {
                CByteArray b;
                link.view->CopyStreamBuffer(b);
                return b.GetSize() > 0;
            }));
            EXPECT_TRUE(Until([&] { return link.view->GetSamplingView()->GetPressureScaleFlag() == 0x01; }));
        }
    }
}

TEST_F(BilevelDeviceView, LeavingTheSettingsOffersTheirPrintoutWhenThePrintOptionIsSet) {
    CWinAppProfile().WriteProfileInt(u"General", u"PrintOption", 1);
    Connection link(42);
    ASSERT_NE(link.view, nullptr);
    link.view->OpenSettingsForm();
    ASSERT_TRUE(link.view->HasSettingsForm());
    // Back from the settings: the printout is asked for (answered yes), the form goes, the main
    // page comes back and the worker polls again.
    driver.OnNextDialog([&](CDialog& d) { driver.ClickDlgItem(&d, IDOK); });
    EXPECT_EQ(link.view->SendMessage(UM_GO_BACK, 0, 0), 0);
    ASSERT_EQ(driver.DialogsShown().size(), 1u);
    EXPECT_EQ(driver.DialogsShown()[0], MsgDlg::kTemplate);
    EXPECT_EQ(std::count(link.frame->commands.begin(), link.frame->commands.end(), CTernBilDevice::ID_PRINT_SETTINGS),
              1);
    EXPECT_FALSE(link.view->HasSettingsForm());
    EXPECT_EQ(link.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);
    EXPECT_EQ(link.view->SendMessage(UM_GO_BACK, 0, 0), 2);
}

TEST_F(BilevelDeviceView, AModelOfAnotherModuleIsRefusedWithoutTouchingTheLink) {
    Connection link(41);  // a Cedar's link identifier
    ASSERT_NE(link.view, nullptr);
    EXPECT_EQ(link.handOver, -1);
    EXPECT_TRUE(link.Sent().empty());
    EXPECT_FALSE(link.view->Worker().Exists());
    EXPECT_TRUE(link.worker.GetBusyState()) << "the link worker was not stopped";
    EXPECT_EQ(link.view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0), 0);
    EXPECT_EQ(link.view->GetProtocolThread(), nullptr);
}

TEST_F(BilevelDeviceView, AParkedWorkerIsKeptAliveEverySecondAndAnUnplugDisconnects) {
    Connection link(42);
    ASSERT_NE(link.view, nullptr);
    ASSERT_TRUE(Until([&] { return link.Count("@!") >= 1; }));
    Fault silent;
    silent.kind = Fault::Kind::Silent;
    link.sim->Inject(silent);
    ASSERT_TRUE(Until([&] { return link.view->Worker().IsParkedAfterFailure(); }));
    EXPECT_EQ(link.view->Worker().GetMode(), CTernBilDevice::MODE_FAILED);
    ASSERT_TRUE(Until([&] { return !driver.Boxes().empty(); }));
    EXPECT_EQ(link.frame->taskDevice, 0) << "a worker's failure alone does not disconnect";

    // The keep-alive echoes, one a second.
    link.Sent();
    ASSERT_TRUE(Until([&] { return link.Count("@Z") >= 1; }));
    link.Sent();
    const auto first = linktest::Clock::now();
    ASSERT_TRUE(Until([&] { return link.Count("@Z") >= 1; }));
    EXPECT_GE(linktest::ElapsedMs(first), 800);
    EXPECT_TRUE(link.view->Worker().IsParkedAfterFailure());

    link.sim->Unplug();
    ASSERT_TRUE(Until([&] { return link.frame->taskDevice == 1; }, 15000));
    EXPECT_FALSE(link.view->Worker().Exists());
    EXPECT_EQ(link.view->GetKeepAliveTimer(), 0u);
    EXPECT_TRUE(link.view->IsDisconnected());
}

TEST_F(BilevelDeviceView, TheOutsideRecordersStartOnTheSynchroPortReachesTheWorker) {
    // The device on the second port, the outside recorder on the first (synchro port ID 0).
    linktest::SettingsFile second("Port type=1\r\nID=COM2\r\nBaudRate=38400\r\n");
    bileveltest::ScreenOf<CTernBilDevice> link(43, {}, 2);
    ASSERT_NE(link.view, nullptr);
    linktest::SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    platform::SetSerialDevice(1, line.slave);
    link.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_SYNCHRO_PORT, 0);
    ASSERT_TRUE(link.view->IsSynchroPortOpen());
    ASSERT_TRUE(link.view->PauseWorkerThread());
    link.view->Worker().SetMode(CTernBilDevice::MODE_REAL_TIME);
    ASSERT_TRUE(link.view->ResumeWorkerThread());
    // Another character is not the start; 'S' resets the device's buffer counter and lets the
    // line go.
    line.Send('x');
    driver.PumpFor(300);
    EXPECT_TRUE(link.view->IsSynchroPortOpen());
    EXPECT_EQ(link.sim->FramesReceived('q'), 0);
    line.Send('S');
    ASSERT_TRUE(Until([&] { return link.sim->FramesReceived('q') == 1 && !link.view->IsSynchroPortOpen(); }));
    // Then the ten-second buffers are asked for again.
    const int asked = link.sim->FramesReceived('p');
    EXPECT_TRUE(Until([&] { return link.sim->FramesReceived('p') > asked; }));
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(BilevelDeviceView, TheDebugViewOpensBehindTheHiddenOptionsWordWithTheWorkerPaused) {
    Connection link(43);
    ASSERT_NE(link.view, nullptr);
    const auto type = [&](const char16_t* word) {
        driver.OnNextDialog([this, word](CDialog& d) {
            d.GetDlgItem(6036)->SetWindowText(word);
            driver.ClickDlgItem(&d, IDOK);
        });
    };
    // A wrong word: nothing opens.
    type(u"quillet");
    link.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_DEBUG_VIEW, 0);
    EXPECT_EQ(driver.DialogsShown().size(), 1u);
    EXPECT_TRUE(driver.Boxes().empty());
    // The word, in any case: told, then the view, with the worker paused while it shows.
    type(u"Marzipan");
    bool paused = false;
    driver.OnNextDialog([&](CDialog& d) {
        paused = !link.view->Worker().IsRunning();
        driver.ClickDlgItem(&d, IDOK);
    });
    link.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_DEBUG_VIEW, 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"CTernBilDevice::OnHiddenOptions activée!"));
    ASSERT_EQ(driver.DialogsShown().size(), 3u);
    EXPECT_EQ(driver.DialogsShown()[2], petrel::DebugView::kTemplate);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(link.view->Worker().IsRunning());
    // Unlocked: a wrong word later still opens it.
    type(u"wrong");
    driver.OnNextDialog([&](CDialog& d) { driver.ClickDlgItem(&d, IDOK); });
    link.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_DEBUG_VIEW, 0);
    EXPECT_EQ(driver.DialogsShown().size(), 5u);
    EXPECT_EQ(link.frame->taskDevice, 0);
}

TEST_F(BilevelDeviceView, ThePageCommandsShowTheirPageAndSetTheirMode) {
    const struct {
        UINT command;
        int mode;
        bool dialog;  // the streaming question first, answered OK unticked
    } cases[] = {{CTernBilDevice::ID_REAL_TIME_ACQ, CTernBilDevice::MODE_REAL_TIME, false},
                 {CTernBilDevice::ID_SAMPLING, CTernBilDevice::MODE_SAMPLING, true},
                 {CTernBilDevice::ID_REAL_CURVE, CTernBilDevice::MODE_REAL_CURVE, false}};
    Connection link(43);
    ASSERT_NE(link.view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        if (c.dialog) driver.OnNextDialog([&](CDialog& d) { driver.ClickDlgItem(&d, IDOK); });
        const int resets = link.sim->FramesReceived('q');
        link.view->SendMessage(WM_COMMAND, c.command, 0);
        EXPECT_EQ(link.view->Worker().GetMode(), c.mode);
        EXPECT_TRUE(link.view->Worker().IsRunning());
        EXPECT_FALSE(link.view->Pages().MainPage()->IsWindowVisible());
        CWnd* page = c.command == CTernBilDevice::ID_REAL_TIME_ACQ ? static_cast<CWnd*>(link.view->GetRLTView())
                     : c.command == CTernBilDevice::ID_SAMPLING    ? static_cast<CWnd*>(link.view->GetSamplingView())
                                                                   : static_cast<CWnd*>(link.view->GetRealCurveView());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsWindowVisible());
        EXPECT_EQ(link.sim->FramesReceived('q') - resets, c.command == CTernBilDevice::ID_REAL_TIME_ACQ ? 1 : 0)
            << "the device's buffer counter reset for the real-time page";
        // Back to the main page, polling.
        EXPECT_EQ(link.view->SendMessage(UM_GO_BACK, 0, 0), 0);
        EXPECT_TRUE(link.view->Pages().MainPage()->IsWindowVisible());
        EXPECT_FALSE(page->IsWindowVisible());
        EXPECT_EQ(link.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);
    }
    EXPECT_TRUE(driver.Boxes().empty());
}

}  // namespace
