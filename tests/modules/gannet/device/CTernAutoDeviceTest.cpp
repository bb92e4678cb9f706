// The Gannet device screen in a frame of the test's own, handed the real link worker connected
// to the simulated device over a pseudo-terminal, as the program's frame hands it over: what it
// reads to identify the device and in which order, its worker's polling, pauses and stops, its
// park after a link failure, its keep-alive and its disconnection, and what it posts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/gannet/screens/Page_MainView.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/gannet/GannetDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

namespace fs = std::filesystem;
using devsim::DeviceSimulator;
using devsim::Fault;
using devsim::gannet::GannetDevice;
using gannet::CTernAutoDevice;
using gannet::CTernAutoProtocol;
using Texts = std::vector<std::string>;

// The device screen, recording the commands it is given.
class RecordingDevice : public CTernAutoDevice {
    DECLARE_DYNCREATE(RecordingDevice)
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(static_cast<UINT>(wParam));
        // The end of a download kept from the screen: the worker's cycles after it are seen.
        if (holdEnd && wParam == ID_END_DOWNLOAD) return TRUE;
        return CTernAutoDevice::OnCommand(wParam, lParam);
    }
    int CountOf(UINT command) const { return static_cast<int>(std::count(commands.begin(), commands.end(), command)); }
    void SetStreaming(bool streaming) { m_bStreaming = streaming; }
    std::vector<UINT> commands;
    bool holdEnd = false;
};
IMPLEMENT_DYNCREATE(RecordingDevice, CTernAutoDevice)

// The screen's handlers and tools under the names its command map and the module's other code
// know them by: one renamed or folded into another breaks this build.
struct NamedHandlers : CTernAutoDevice {
    using Handler = void (CTernAutoDevice::*)();
    using Message = LRESULT (CTernAutoDevice::*)(WPARAM, LPARAM);
    static constexpr Handler kHandlers[] = {
        &NamedHandlers::OnSAVOptions,
        &NamedHandlers::OnHiddenOptions,
        &NamedHandlers::OnLeaveDevicePage,
        &NamedHandlers::OnSettings,
        &NamedHandlers::OnRealTimeAcq,
        &NamedHandlers::OnSampling,
        &NamedHandlers::OnUpdateProgress,
        &NamedHandlers::OnCloseSynchroPort,
        &NamedHandlers::OnSetDateHour,
        &NamedHandlers::OnEraseData,
        &NamedHandlers::OnDownloadCompliance,
        &NamedHandlers::OnCurrentSession,
        &NamedHandlers::OnAllSessions,
        &NamedHandlers::OnPreviousSession,
        &NamedHandlers::OnNextSession,
        &NamedHandlers::OnSaveSettings,
        &NamedHandlers::OnProgrammedSettings,
        &NamedHandlers::OnInventoryNumber,
        &NamedHandlers::OnSerialPort,
        &NamedHandlers::OnPatientInformation,
        &NamedHandlers::OnUserConfiguration,
        &NamedHandlers::OnToggleOnline,
        &NamedHandlers::OnSettingsKey,
        &NamedHandlers::OnSamplingPause,
        &NamedHandlers::OnSynchroPort,
        &NamedHandlers::OnEndDownload,
        &NamedHandlers::OnPrint,
        &NamedHandlers::OnDeviceConnection,
        &NamedHandlers::OnDeviceDisconnection,
        &NamedHandlers::DownloadCompliance,
        &NamedHandlers::ReadInfoErrorStacks,
        &NamedHandlers::ShowInfoErrorStacks,
        &NamedHandlers::ShowVoltageReferences,
        &NamedHandlers::ChangeSerialNumberAndCounter,
        &NamedHandlers::ReadSettingsStack,
        &NamedHandlers::SendRawCommand,
        &NamedHandlers::CopyMemoryFile,
    };
    static constexpr Message kMessages[] = {&NamedHandlers::OnRefreshConfiguration, &NamedHandlers::OnGoBack,
                                            &NamedHandlers::OnSetProtocolThread};
    static constexpr bool (CTernAutoDevice::*kResetDeviceSetup)() = &NamedHandlers::ResetDeviceSetup;
};

// The main window: records what the device screen posts it.
class DeviceFrame : public CFrameWnd {
public:
    DeviceFrame() {
        AddMessage(UM_TASK_DEVICE, [this](WPARAM, LPARAM) {
            ++taskDevice;
            return LRESULT(0);
        });
        // A download's data object is the frame's once posted.
        AddMessage(UM_SET_ANALYSIS_DATA, [](WPARAM w, LPARAM) {
            delete reinterpret_cast<gannet::CTernAutoData*>(w);
            return LRESULT(0);
        });
    }
    int taskDevice = 0;
};

// One connection: the simulator, the link worker that detected it and the frame holding the
// device screen, which got the worker as the program's frame hands it over.
class Connection {
public:
    explicit Connection(BYTE model, bool paced = false) {
        DeviceSimulator::Options o = linktest::Device(true, 38400);
        o.pacing = paced;
        sim = std::make_unique<DeviceSimulator>(o);
        gannet = devsim::gannet::Install(*sim, model);
        linktest::OnCom(1, *sim);
        worker.CreateDeviceThread(CSerialLink::PORT_RS232);
        if (!worker.IsBegin()) return;
        worker.RunThread();
        worker.SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
        const auto start = linktest::Clock::now();
        while (worker.GetType() != ProtocolRSThread::THREAD_IDLE && linktest::ElapsedMs(start) < 20000) Sleep(10);
        sim->ClearReceived();
        frame = new DeviceFrame;
        AfxSetMainWnd(frame);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(RecordingDevice);
        if (!frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, nullptr, 0,
                           &context))
            return;
        view = dynamic_cast<RecordingDevice*>(frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
        if (!view) return;
        // The frame's order: all four before the initial update.
        handOver = view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&worker), 0);
        view->SendMessage(UM_SHOW_PAGE, static_cast<WPARAM>(-1), 0);
        view->SendMessage(UM_SET_BASE_SETTING, 0, 0);
        view->SendMessage(UM_SET_MEMORY_CARD, 0, 0);
        frame->InitialUpdateFrame(nullptr, TRUE);
    }
    ~Connection() {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        AfxSetMainWnd(nullptr);
        worker.Kill();
        platform::ClearSerialDevices();
    }
    Texts Sent() {
        Texts t = sim->Received();
        sim->ClearReceived();
        return t;
    }
    int Count(const std::string& text) {
        int n = 0;
        for (const std::string& t : sim->Received()) n += t == text;
        return n;
    }

    std::unique_ptr<DeviceSimulator> sim;
    std::shared_ptr<GannetDevice> gannet;
    ProtocolRSThread worker;
    DeviceFrame* frame = nullptr;
    RecordingDevice* view = nullptr;
    LRESULT handOver = 0;
};

class DeviceView : public ::testing::Test {
protected:
    DeviceView() {
        heron::RegisterStringTable();
        SetProfileFile(CString::FromUtf8(profile.string()));
        driver.AnswerBoxesWith([](const platform::ui::TestDriver::Box&) { return IDOK; });
    }
    ~DeviceView() override {
        modkit::DeviceWorker::SetWaitLimit(modkit::DeviceWorker::kDefaultWaitLimit);
        SetProfileFile(CString());
        fs::remove(profile);
    }
    bool Until(const std::function<bool()>& done, DWORD ms = 8000) { return driver.PumpUntil(done, ms); }

    platform::ui::TestDriver driver;
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    fs::path profile = fs::temp_directory_path() / ("heron-gannet-device-" + std::to_string(::getpid()) + ".ini");
};

TEST_F(DeviceView, IdentifiesBothModelsWithTheReadsInOrderAndPollsInMode2) {
    const struct {
        BYTE model;
        DeviceType code;
    } cases[] = {{'(', SOMNIVALE_BIRCH}, {')', SOMNIVALE_CEDAR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Connection link(c.model);
        ASSERT_NE(link.view, nullptr);
        EXPECT_EQ(link.handOver, 0);
        // Software version, patient reference, serial number, inventory number, hour meter,
        // configuration (after the model check), advanced settings, card type, user settings,
        // default parameters; then the worker's first poll.
        const Texts expected = {"@i", "@%", "@&", "@Q", "@+", "@g", "@!", "@O", "@r", "@u", "@T", "@d", "@t"};
        Texts sent = link.Sent();
        ASSERT_GE(sent.size(), expected.size()) << ::testing::PrintToString(sent);
        EXPECT_EQ(Texts(sent.begin(), sent.begin() + static_cast<long>(expected.size())), expected)
            << ::testing::PrintToString(sent);

        gannet::CTernAutoData& data = link.view->GetData();
        const devsim::DeviceState state = link.sim->Snapshot();
        EXPECT_EQ(data.GetDeviceType(), c.code);
        EXPECT_EQ(data.CurrentSettings().GetDeviceType(), c.code);
        EXPECT_EQ(data.GetSerialNumber(), CString::FromAnsi(state.serialNumber));
        EXPECT_EQ(data.GetSoftwareVersion(), CString::FromAnsi(state.softwareVersion).Trim());
        EXPECT_EQ(data.CurrentSettings().GetClientNumber(), CString(u"INV0000001"));
        EXPECT_EQ(data.CurrentSettings().GetTimeCounterHour(), state.hours);
        EXPECT_EQ(link.worker.GetType(), ProtocolRSThread::THREAD_IDLE);
        EXPECT_FALSE(link.worker.GetBusyState()) << "the link worker's loop stays stopped";

        modkit::DeviceWorker& worker = link.view->Worker();
        EXPECT_TRUE(worker.Exists());
        EXPECT_TRUE(worker.IsReleased());
        EXPECT_EQ(worker.GetMode(), CTernAutoDevice::MODE_CONFIGURATION);
        EXPECT_NE(link.view->GetKeepAliveTimer(), 0u);
        // The poll brings the hour meter and the configuration twice a second into the data
        // object, on the user-interface thread.
        link.sim->Update([](devsim::DeviceState& s) { s.hours = 4321; });
        EXPECT_TRUE(Until([&] { return link.view->GetData().CurrentSettings().GetTimeCounterHour() == 4321; }));
        EXPECT_TRUE(Until([&] { return link.Count("@!") >= 1; })) << "polled again";
        EXPECT_TRUE(driver.Boxes().empty());
    }
}

TEST_F(DeviceView, PauseReturnsWithinOneExchangeAndResumeAndStopDoWhatTheySay) {
    Connection link(')', true);
    ASSERT_NE(link.view, nullptr);
    ASSERT_TRUE(Until([&] { return link.Count("@!") >= 2; }));
    long worst = 0;
    for (int i = 0; i < 12; ++i) {
        driver.PumpFor(static_cast<DWORD>(40 + 43 * i));
        const auto start = linktest::Clock::now();
        ASSERT_TRUE(link.view->PauseWorkerThread());
        worst = std::max(worst, linktest::ElapsedMs(start));
        link.Sent();
        driver.PumpFor(i < 3 ? 600 : 20);
        EXPECT_TRUE(link.Sent().empty()) << "a paused worker sends nothing";
        ASSERT_TRUE(link.view->ResumeWorkerThread());
    }
    // Against the paced line a configuration exchange takes a few tens of milliseconds; the
    // 500 ms rest of the cycle is not waited out.
    // Asked for just as a poll begins: the pause waits for that poll's exchanges only.
    long inExchange = 0;
    for (int i = 0; i < 5; ++i) {
        const int polls = link.sim->FramesReceived('g');
        const auto seen = linktest::Clock::now();
        while (link.sim->FramesReceived('g') == polls && linktest::ElapsedMs(seen) < 3000) Sleep(1);
        const auto start = linktest::Clock::now();
        ASSERT_TRUE(link.view->PauseWorkerThread());
        inExchange = std::max(inExchange, linktest::ElapsedMs(start));
        ASSERT_TRUE(link.view->ResumeWorkerThread());
    }
    // What is measured is that the rest is not waited out; a loaded machine may stretch the
    // exchange itself, never to the length of the rest.
    EXPECT_LT(worst, static_cast<long>(CTernAutoDevice::kPollingRest)) << "worst pause " << worst << " ms";
    EXPECT_LT(inExchange, static_cast<long>(CTernAutoDevice::kPollingRest))
        << "worst pause in a poll " << inExchange << " ms";
    std::cout << "worst pause of the polling worker: " << worst << " ms at any time, " << inExchange
              << " ms asked for as a poll begins\n";
    EXPECT_TRUE(Until([&] { return link.Count("@!") >= 1; }));

    EXPECT_TRUE(link.view->StopWorkerThread());
    EXPECT_FALSE(link.view->Worker().Exists());
    link.Sent();
    driver.PumpFor(700);
    EXPECT_TRUE(link.Sent().empty());
    // Stopped again, released twice: nothing to stop, no timer to kill.
    EXPECT_EQ(link.view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0), 0);
    EXPECT_EQ(link.view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0), 0);
    EXPECT_EQ(link.view->GetProtocolThread(), nullptr);
    EXPECT_EQ(link.view->GetKeepAliveTimer(), 0u);
    EXPECT_EQ(link.frame->taskDevice, 0) << "the frame's own release posts nothing";
}

TEST_F(DeviceView, ALinkFailureParksTheWorkerTheTimerKeepsTheLinkAndAnUnplugDisconnects) {
    Connection link(')');
    ASSERT_NE(link.view, nullptr);
    ASSERT_TRUE(Until([&] { return link.Count("@!") >= 1; }));
    Fault silent;
    silent.kind = Fault::Kind::Silent;
    link.sim->Inject(silent);
    ASSERT_TRUE(Until([&] { return link.view->Worker().IsParkedAfterFailure(); }));
    EXPECT_EQ(link.view->Worker().GetMode(), CTernAutoDevice::MODE_FAILED);
    ASSERT_TRUE(Until([&] { return !driver.Boxes().empty(); }));
    EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty())
        << driver.Boxes()[0].caption.ToUtf8() << " / " << link.view->GetProtocol().GetMsgStrID();
    EXPECT_EQ(link.frame->taskDevice, 0) << "a worker's failure alone does not disconnect";

    // A command that sets another mode leaves the worker parked; the timer polls all the same.
    ASSERT_TRUE(link.view->PauseWorkerThread());
    link.view->Worker().SetMode(CTernAutoDevice::MODE_CONFIGURATION);
    ASSERT_TRUE(link.view->ResumeWorkerThread());
    link.Sent();
    link.sim->Update([](devsim::DeviceState& s) { s.hours = 77; });
    EXPECT_TRUE(Until([&] { return link.Count("@Z") >= 3; })) << ::testing::PrintToString(link.sim->Received());
    EXPECT_TRUE(link.view->Worker().IsParkedAfterFailure());

    link.sim->Unplug();
    ASSERT_TRUE(Until([&] { return link.frame->taskDevice == 1; }, 15000));
    EXPECT_GE(driver.Boxes().size(), 2u);
    EXPECT_FALSE(link.view->Worker().Exists());
    EXPECT_EQ(link.view->GetKeepAliveTimer(), 0u);
    EXPECT_TRUE(link.view->IsDisconnected());
    EXPECT_EQ(link.worker.GetType(), ProtocolRSThread::THREAD_IDLE);
    driver.PumpFor(300);
    EXPECT_EQ(link.frame->taskDevice, 1) << "posted once";
}

TEST_F(DeviceView, WhileTheWorkerIsParkedTheMainPageShowsTheSettingsTheKeepAliveReads) {
    Connection link(')');
    ASSERT_NE(link.view, nullptr);
    ASSERT_TRUE(Until([&] { return link.Count("@!") >= 1; }));
    Fault silent;
    silent.kind = Fault::Kind::Silent;
    link.sim->Inject(silent);
    ASSERT_TRUE(Until([&] { return link.view->Worker().IsParkedAfterFailure(); }));
    const auto comfortShown = [&](const char16_t* value) {
        const auto* page = dynamic_cast<const gannet::Page_MainView*>(link.view->Pages().MainPage());
        if (!page) return false;
        for (const auto& item : page->SettingsGroup().GetTextItems())
            if (item.GetTextItemText().Find(u"Comfort pressure") >= 0 && item.GetTextItemText().Find(value) >= 0)
                return true;
        return false;
    };
    ASSERT_FALSE(comfortShown(u" 5.5 "));

    link.sim->ClearFaults();
    link.sim->Update([&](devsim::DeviceState&) { link.gannet->configuration[4] = 55; });
    link.Sent();
    ASSERT_TRUE(Until([&] { return link.Count("@!") >= 2; })) << ::testing::PrintToString(link.sim->Received());
    ASSERT_TRUE(link.view->Worker().IsParkedAfterFailure());
    EXPECT_TRUE(Until([&] { return comfortShown(u" 5.5 "); }, 2000));
}

TEST_F(DeviceView, AWorkerThatDoesNotParkInTimeEndsInTheDisconnectionWithAMessage) {
    Connection link(')');
    ASSERT_NE(link.view, nullptr);
    ASSERT_TRUE(Until([&] { return link.Count("@!") >= 1; }));
    modkit::DeviceWorker::SetWaitLimit(300);
    // The next answer comes late, but within the command's time-out: the worker is held in it.
    Fault late;
    late.kind = Fault::Kind::DelayByte;
    late.delayMs = 1500;
    // Injected while the worker rests after a poll (its hour meter read), so that the late answer
    // is that of the next poll's first command.
    const int ends = link.sim->FramesReceived('+');
    ASSERT_TRUE(Until([&] { return link.sim->FramesReceived('+') > ends; }));
    const int polls = link.sim->FramesReceived('g');
    link.sim->Inject(late);
    ASSERT_TRUE(Until([&] { return link.sim->FramesReceived('g') > polls; }));
    driver.ClearBoxes();
    link.view->SendMessage(WM_COMMAND, CTernAutoDevice::ID_TOGGLE_ONLINE, 0);
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"Timeout error."));
    EXPECT_TRUE(link.view->IsDisconnected());
    driver.Pump();
    EXPECT_EQ(link.frame->taskDevice, 1);
    // The worker leaves once its exchange is over; the command set works again afterwards.
    ASSERT_TRUE(Until([&] { return link.view->StopWorkerThread(); }, 5000));
    EXPECT_FALSE(link.view->GetProtocol().IsTransferCancelled());
    // Whatever the worker met on its way out was posted before it ended: nothing more is told.
    driver.Pump();
    EXPECT_EQ(driver.Boxes().size(), 1u) << "one failure, one box";
}

TEST_F(DeviceView, AReadThatFailsDuringIdentificationKeepsWhatCameBeforeAndDisconnects) {
    // The device never answers the serial number.
    DeviceSimulator::Options opts = linktest::Device(true, 38400);
    auto sim = std::make_unique<DeviceSimulator>(opts);
    auto device = devsim::gannet::Install(*sim, ')');
    sim->Register('&', [](DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) { return devsim::Reply{}; });
    linktest::OnCom(1, *sim);
    ProtocolRSThread worker;
    worker.CreateDeviceThread(CSerialLink::PORT_RS232);
    ASSERT_TRUE(worker.IsBegin());
    worker.RunThread();
    worker.SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
    ASSERT_TRUE(Until([&] { return worker.GetType() == ProtocolRSThread::THREAD_IDLE; }));
    auto* frame = new DeviceFrame;
    AfxSetMainWnd(frame);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(RecordingDevice);
    ASSERT_TRUE(
        frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, nullptr, 0, &context));
    auto* view = dynamic_cast<RecordingDevice*>(frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&worker), 0), 0);
    const devsim::DeviceState state = sim->Snapshot();
    EXPECT_EQ(view->GetData().GetSoftwareVersion(), CString::FromAnsi(state.softwareVersion).Trim());
    EXPECT_EQ(view->GetData().CurrentSettings().GetPatientReference(), CString::FromAnsi(state.patientReference));
    EXPECT_TRUE(view->GetData().CurrentSettings().GetClientNumber().IsEmpty());
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(view->Worker().Exists());
    EXPECT_TRUE(view->IsDisconnected());
    driver.Pump();
    EXPECT_EQ(frame->taskDevice, 1);
    frame->DestroyWindow();
    AfxSetMainWnd(nullptr);
    worker.Kill();
    platform::ClearSerialDevices();
}

TEST_F(DeviceView, TheSmallHandlers) {
    Connection link(')');
    ASSERT_NE(link.view, nullptr);
    RecordingDevice& view = *link.view;
    EXPECT_EQ(view.SendMessage(UM_GO_BACK, 0, 0), 2) << "on the main page: end the connection";
    // Alt+S opens the service menu; S alone does nothing.
    view.commands.clear();
    driver.KeyUp(&view, 'S');
    EXPECT_TRUE(view.commands.empty());
    driver.KeyUp(&view, 'S', platform::ui::TestDriver::kAlt);
    EXPECT_EQ(view.commands, std::vector<UINT>{CTernAutoDevice::ID_SAV_OPTIONS});
    driver.ClearBoxes();
    view.SetupFinishedMessage();
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"The setup is finished"));
    EXPECT_EQ(driver.Boxes()[0].caption, CString(u"Somnivale Cedar"));
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONWARNING, MB_ICONWARNING);
    CString face;
    EXPECT_EQ(view.GetPrintFontFace(face), 0);
    EXPECT_EQ(face, CString(u"Arial"));
    // The page layout: every page on the union of the client area and the 915 x 630 page.
    const CRect page = view.GetPageRect();
    EXPECT_GE(page.Width(), 915);
    EXPECT_GE(page.Height(), 630);
    ASSERT_NE(view.Pages().MainPage(), nullptr);
    EXPECT_EQ(view.Pages().MainPage()->GetDlgCtrlID(), 1031);
    EXPECT_EQ(view.Pages().MainPage()->GetWindowTextString(), CString(u"MainView"));
    EXPECT_TRUE(view.Pages().MainPage()->IsWindowVisible());
    ASSERT_NE(view.Pages().RealTimePage(), nullptr);
    EXPECT_FALSE(view.Pages().RealTimePage()->IsWindowVisible());
    ASSERT_NE(view.Pages().SessionDisplay(), nullptr);
    EXPECT_EQ(view.Pages().SessionDisplay()->GetDlgCtrlID(), 10029);
    // Back (10001) from another page shows the main page again and polls.
    view.Pages().MainPage()->ShowWindow(SW_HIDE);
    EXPECT_EQ(view.SendMessage(UM_GO_BACK, 0, 0), 0);
    EXPECT_TRUE(view.Pages().MainPage()->IsWindowVisible());
    EXPECT_EQ(view.Worker().GetMode(), CTernAutoDevice::MODE_CONFIGURATION);
    EXPECT_TRUE(view.Worker().IsRunning());
}

TEST_F(DeviceView, EachModeRunsItsOwnCycle) {
    Connection link(')');
    ASSERT_NE(link.view, nullptr);
    RecordingDevice& view = *link.view;
    ASSERT_TRUE(Until([&] { return link.Count("@!") >= 1; }));
    const struct {
        int mode;
        const char* frame;  // what each cycle asks
        INT_PTR buffer;     // the stream buffer's size it leaves, -1 untouched
    } cases[] = {
        {CTernAutoDevice::MODE_KEEP_ALIVE, "@Z", -1},                                     // echo, once a second
        {CTernAutoDevice::MODE_REAL_TIME, "@p", CTernAutoProtocol::kRealTimeBufferSize},  // ten-second buffer
        {CTernAutoDevice::MODE_SAMPLING, "@F", 8},                                        // converter samples
        {4, nullptr, -1},                                                                 // any other: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(view.PauseWorkerThread());
        view.EmptyStreamBuffer();
        view.SetStreaming(false);
        view.Worker().SetMode(c.mode);
        link.Sent();
        ASSERT_TRUE(view.ResumeWorkerThread());
        driver.PumpFor(1300);
        ASSERT_TRUE(view.PauseWorkerThread());
        const Texts sent = link.Sent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string("@!")), 0) << ::testing::PrintToString(sent);
        if (c.frame)
            EXPECT_GE(std::count(sent.begin(), sent.end(), std::string(c.frame)), 1) << ::testing::PrintToString(sent);
        else
            EXPECT_TRUE(sent.empty()) << ::testing::PrintToString(sent);
        CByteArray buffer;
        view.CopyStreamBuffer(buffer);
        EXPECT_EQ(buffer.GetSize(), c.buffer < 0 ? 0 : c.buffer);
        ASSERT_TRUE(view.ResumeWorkerThread());
    }
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(DeviceView, TheDownloadReadsItsBlocksAndTheRemainderOnceAndEndsOnce) {
    Connection link(')');
    ASSERT_NE(link.view, nullptr);
    RecordingDevice& view = *link.view;
    const struct {
        UINT remainder;
        int progress;  // 10028 posted to the view: the head's, then one a block
    } cases[] = {{0x400, 4}, {0, 3}};
    view.holdEnd = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remainder);
        const UINT words = 2 * 0x4000 + c.remainder;
        link.sim->Update([&](devsim::DeviceState&) { link.gannet->Resize(words); });
        view.commands.clear();
        view.SendMessage(WM_COMMAND, CTernAutoDevice::ID_DOWNLOAD_COMPLIANCE, 0);
        ASSERT_TRUE(Until([&] { return view.CountOf(CTernAutoDevice::ID_END_DOWNLOAD) >= 1; }));
        // The view is slow to stop the worker: the cycles after the end only keep the link alive.
        const int echoes = link.Count("@Z");
        ASSERT_TRUE(Until([&] { return link.Count("@Z") > echoes; }));
        ASSERT_TRUE(view.PauseWorkerThread());
        EXPECT_EQ(view.CountOf(CTernAutoDevice::ID_END_DOWNLOAD), 1);
        EXPECT_EQ(view.CountOf(CTernAutoDevice::ID_UPDATE_PROGRESS), c.progress);
        CByteArray image;
        view.CopyStreamBuffer(image);
        constexpr INT_PTR kHead = 76;
        ASSERT_EQ(image.GetSize(), kHead + static_cast<INT_PTR>(2 * words));
        std::vector<std::uint16_t> memory;
        link.sim->Update([&](devsim::DeviceState&) { memory = link.gannet->memory; });
        bool same = true;
        for (UINT i = 0; i < words && same; ++i)
            same = image[kHead + 2 * i] == (memory[i] >> 8) && image[kHead + 2 * i + 1] == (memory[i] & 0xFF);
        EXPECT_TRUE(same) << "the image holds the memory, two bytes a word";
        ASSERT_TRUE(view.ResumeWorkerThread());
        // The end let through: the screen takes the download and polls again.
        view.holdEnd = false;
        view.SendMessage(WM_COMMAND, CTernAutoDevice::ID_END_DOWNLOAD, 0);
        ASSERT_TRUE(Until([&] { return !view.IsDownloadRunning(); }));
        EXPECT_EQ(view.Worker().GetMode(), CTernAutoDevice::MODE_CONFIGURATION);
        view.holdEnd = true;
    }
}

TEST_F(DeviceView, TheDeviceScreenShowsTheIdentifiedDevice) {
    Connection link('(');
    ASSERT_NE(link.view, nullptr);
    ASSERT_TRUE(Until([&] { return link.Count("@!") >= 1; }));
    driver.PumpFor(200);
    const QImage image = driver.Grab(link.frame);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(shots::Save(image, "gannet-device-main-page.png"));
}

}  // namespace
