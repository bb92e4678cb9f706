// The Morvane fixed-pressure device view as the program gets it: libfinch.so loaded by path, its
// view made from the class InitDll gives, in a frame of the test's own, handed the real link worker
// connected to the simulated Finch device over a pseudo-terminal. The test driver answers every box
// and dialog.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Module.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/ValueDialogIds.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/finch/FinchDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

namespace fs = std::filesystem;
using devsim::finch::FinchDevice;
using platform::ui::TestDriver;
using Texts = std::vector<std::string>;
using InitEntry = int (*)(CRuntimeClass**);

enum : UINT {
    kToggleEcho = 1033,
    kConsole = 1034,
    kConnection = 1036,
    kDisconnection = 1055,
    kService = 1116,
    kHidden = 1117,
};
constexpr int kWordEdit = 6036;
constexpr int kCommandEdit = 6022;
constexpr int kPage = 1031;

// The main window: counts the disconnections the view asks for.
class MainWindow : public CFrameWnd {
public:
    MainWindow() {
        AddMessage(UM_TASK_DEVICE, [this](WPARAM, LPARAM) {
            ++disconnections;
            return LRESULT(0);
        });
    }
    int disconnections = 0;
};

class FinchView : public ::testing::Test {
protected:
    FinchView() {
        heron::RegisterStringTable();
        SetProfileFile(CString::FromUtf8(profile.string()));
        driver.AnswerBoxesWith([](const TestDriver::Box&) { return IDOK; });
    }
    ~FinchView() override {
        if (main && main->GetSafeHwnd()) main->DestroyWindow();
        AfxSetMainWnd(nullptr);
        worker.Kill();
        platform::ClearSerialDevices();
        if (plugin) FreeLibrary(plugin);
        SetProfileFile(CString());
        fs::remove(profile);
    }

    // The device found by the worker, then the plug-in's view in the main window, given the worker
    // unless `lend` is false.
    void Connect(bool lend = true) {
        plugin = LoadLibrary(CString(HERON_FINCH_PLUGIN));
        ASSERT_NE(plugin, nullptr) << platform::LastModuleError();
        const auto initDll = reinterpret_cast<InitEntry>(GetProcAddress(plugin, "InitDll"));
        ASSERT_NE(initDll, nullptr);
        CRuntimeClass* viewClass = nullptr;
        ASSERT_EQ(initDll(&viewClass), 0);
        ASSERT_NE(viewClass, nullptr);
        finch = devsim::finch::Install(sim);
        linktest::OnCom(1, sim);
        worker.CreateDeviceThread(CSerialLink::PORT_RS232);
        ASSERT_TRUE(worker.IsBegin());
        worker.RunThread();
        worker.SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
        ASSERT_TRUE(driver.PumpUntil([&] { return worker.GetType() == ProtocolRSThread::THREAD_IDLE; }, 20000));
        ASSERT_TRUE(worker.m_bDeviceFound.load());
        EXPECT_EQ(worker.GetDeviceType(), FinchDevice::kModel) << "link id 34";
        main = new MainWindow;
        AfxSetMainWnd(main);
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        ASSERT_TRUE(
            main->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 420), nullptr, nullptr, 0, &context));
        view = main->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST));
        ASSERT_NE(view, nullptr);
        if (lend) view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&worker), 0);
        EXPECT_EQ(view->SendMessage(UM_SET_BASE_SETTING, 0, 0), 0) << "the settings are not the view's";
        main->InitialUpdateFrame(nullptr, TRUE);
        sim.ClearReceived();
    }
    void Send(UINT command) { view->SendMessage(WM_COMMAND, command, 0); }
    // The service command, the window pumped while its steps hold the line.
    void RunService() {
        Send(kService);
        ASSERT_TRUE(driver.PumpUntil([&] { return view->SendMessage(UM_STOP_DOWNLOAD, 0, 0) == 0; }, 30000));
    }
    Texts Received() {
        Texts texts = sim.Received();
        sim.ClearReceived();
        return texts;
    }
    void OnLine(bool on) {
        sim.Update([&](devsim::DeviceState&) {
            finch->prescription[6] =
                static_cast<std::uint8_t>(on ? finch->prescription[6] | 0x01 : finch->prescription[6] & ~0x01);
        });
    }
    // The next dialog's edit `control` filled with `text`, then `button`.
    void Type(int control, const CString& text, int button = IDOK) {
        driver.OnNextDialog([this, control, text, button](CDialog& d) {
            d.GetDlgItem(control)->SetWindowText(text);
            driver.ClickDlgItem(&d, button);
        });
    }
    // The serial-number dialog: what it shows, then the new values and OK.
    void AnswerSerialDialog(const CString& serial, const CString& hours, const CString& minutes) {
        driver.OnNextDialog([this, serial, hours, minutes](CDialog& d) {
            shownSerial = d.GetDlgItem(plover::dialogs::IDC_SN_SERIAL)->GetWindowTextString();
            d.GetDlgItem(plover::dialogs::IDC_SN_SERIAL)->SetWindowText(serial);
            d.GetDlgItem(plover::dialogs::IDC_SN_HOURS)->SetWindowText(hours);
            d.GetDlgItem(plover::dialogs::IDC_SN_MINUTES)->SetWindowText(minutes);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    // The confirmation: its three lines kept, answered with `button`.
    void AnswerConfirmation(int button) {
        driver.OnNextDialog([this, button](CDialog& d) {
            CString lines;
            for (int id : {6028, 6030, 6032})
                if (CWnd* line = d.GetDlgItem(id)) lines += line->GetWindowTextString() + u"|";
            confirmations.push_back(lines);
            driver.ClickDlgItem(&d, button);
        });
    }
    std::vector<CString> BoxTexts() const {
        std::vector<CString> texts;
        for (const auto& b : driver.Boxes()) texts.push_back(b.text);
        return texts;
    }
    // Not paused: the view started it again after its command.
    bool Runs() const { return worker.GetBusyState(); }

    TestDriver driver;
    linktest::SettingsFile wren{"Port type=1\r\nID=COM1\r\nBaudRate=9600\r\n"};
    fs::path profile = fs::temp_directory_path() / ("heron-finch-view-" + std::to_string(::getpid()) + ".ini");
    devsim::DeviceSimulator sim{linktest::Device(true, 9600)};
    std::shared_ptr<FinchDevice> finch;
    ProtocolRSThread worker;
    HMODULE plugin = nullptr;
    MainWindow* main = nullptr;
    CWnd* view = nullptr;
    CString shownSerial;
    std::vector<CString> confirmations;
};

TEST_F(FinchView, TakesTheLinkIdleTogglesTheEchoAndGivesItBack) {
    Connect();
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_TRUE(Runs());
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);
    EXPECT_EQ(view->SendMessage(UM_GO_BACK, 0, 0), 2);
    CWnd* page = view->GetDlgItem(kPage);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsWindowVisible());
    shots::Save(driver.Grab(main), "finch_device_view.png");

    Send(kToggleEcho);
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_ECHO);
    ASSERT_TRUE(driver.PumpUntil([&] { return sim.FramesReceived('Z') > 0; }, 10000)) << "the worker echoes";
    Send(kToggleEcho);
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);
    EXPECT_TRUE(Runs());

    // The stub of 1036 says so and changes nothing.
    Send(kConnection);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"CFinchDevice::OnDeviceConnection : implementation à faire"));
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);
    EXPECT_TRUE(Runs());
    EXPECT_EQ(main->disconnections, 0);

    // Given back, the view keeps nothing of the link: the service does not even ask its word.
    view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0);
    Send(kService);
    EXPECT_TRUE(driver.DialogsShown().empty());
    EXPECT_EQ(main->disconnections, 0);
}

TEST_F(FinchView, ADetectionFailureIsToldAndTheWorkerLeftStopped) {
    Connect(false);
    // A worker whose link could not be built holds its failure's text.
    ProtocolRSThread lost;
    lost.SetType(ProtocolRSThread::THREAD_ECHO);
    view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&lost), 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty());
    EXPECT_EQ(lost.GetType(), ProtocolRSThread::THREAD_ECHO) << "not set going";
    view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0);
}

TEST_F(FinchView, ServiceWritesSerialAndCounterBehindItsWord) {
    Connect();
    // Wrong words open nothing and send nothing.
    for (const char16_t* wrong : {u"quilet", u"marzipan", u""}) {
        Type(kWordEdit, wrong);
        RunService();
    }
    EXPECT_EQ(driver.DialogsShown().size(), 3u);
    EXPECT_EQ(Received(), Texts{});

    // On line: told, and nothing read after the prescription.
    OnLine(true);
    Type(kWordEdit, u"QUILLET");
    RunService();
    EXPECT_EQ(BoxTexts(), std::vector<CString>{u"Device ON"});
    EXPECT_EQ(Received(), Texts{"@!"});
    EXPECT_TRUE(Runs());
    OnLine(false);

    const struct {
        const char* what;
        const char16_t* typed;
        std::string written;
        const char16_t* counterLine;
    } cases[] = {
        // Four characters go out with sixteen blanks.
        {"short", u"F400", "F400" + std::string(16, ' '), u"F400                    CH: 00042h05"},
        // Longer than the device's twenty characters: cut, not sent as typed.
        {"long", u"ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRST", u"ABCDEFGHIJKLMNOPQRST    CH: 00042h05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        confirmations.clear();
        Type(kWordEdit, u"Quillet");
        AnswerSerialDialog(c.typed, u"42", u"5");
        AnswerConfirmation(IDOK);
        RunService();
        ASSERT_EQ(confirmations.size(), 1u);
        EXPECT_EQ(confirmations[0], CString(u"Warning. You are about to change device settings.|S/N: ") +
                                        c.counterLine + u"|Do you want to continue ?|");
        const Texts sent = Received();
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[sent.size() - 2], "@*" + c.written);
        EXPECT_EQ(sent.back(), "@-002A05");
        const devsim::DeviceState after = sim.Snapshot();
        EXPECT_EQ(after.serialNumber, c.written);
        EXPECT_EQ(after.hours, 42);
        EXPECT_EQ(after.minutes, 5);
        EXPECT_TRUE(Runs());
    }
    EXPECT_TRUE(driver.Boxes().size() == 1u) << "nothing told but the device on line";

    // Read back: the dialog shows what was written. Declined at the confirmation: nothing written,
    // the worker running.
    Type(kWordEdit, u"quillet");
    AnswerSerialDialog(u"ZZZZ", u"1", u"1");
    AnswerConfirmation(IDCANCEL);
    RunService();
    EXPECT_EQ(shownSerial.TrimRight(), CString(u"ABCDEFGHIJKLMNOPQRST"));
    for (const std::string& t : Received()) EXPECT_TRUE(t.rfind("@*", 0) != 0 && t.rfind("@-", 0) != 0) << t;
    EXPECT_EQ(sim.Snapshot().serialNumber, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(Runs());
    EXPECT_EQ(main->disconnections, 0);
}

TEST_F(FinchView, HiddenWordOpensTheConsole) {
    Connect();
    Type(kWordEdit, u"marzipa");
    Send(kHidden);
    EXPECT_EQ(driver.DialogsShown().size(), 1u) << "the word only";

    // From the page, the word in mixed case; on line the blower holds 10.0 cmH2O.
    OnLine(true);
    Type(kWordEdit, u"MarZiPan");
    Type(kCommandEdit, u"@F");
    view->GetDlgItem(kPage)->SendMessage(WM_COMMAND, kHidden, 0);
    EXPECT_EQ(Received(), Texts{"@F"});
    ASSERT_EQ(driver.Boxes().size(), 1u);
    // "@F", pressure 100, speed 50, temperature 31, voltage and current 100, three spare bytes: the
    // bytes in hexadecimal, then as characters ("%x" below 0x20).
    EXPECT_EQ(driver.Boxes()[0].text, CString(u" 40 46 64 32 1F 64 64 00 00 00  @Fd21fdd000"))
        << driver.Boxes()[0].text.ToUtf8();
    EXPECT_TRUE(Runs());
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);

    const struct {
        const char* what;
        CString typed;
        std::size_t boxes;  // told by the entry itself
    } ignored[] = {
        {"not a command", u"F", 0},
        // The command buffer holds 99 characters and the zero byte: 100 are refused by the entry,
        // not cut; it stays open until cancelled.
        {"too long", CString(u"@") + CString(std::u16string(99, u'F').c_str()), 1},
    };
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.what);
        const std::size_t before = driver.Boxes().size();
        Type(kWordEdit, u"marzipan");
        const CString typed = c.typed;
        const bool cancel = c.boxes != 0;
        driver.OnNextDialog([this, typed, cancel](CDialog& d) {
            d.GetDlgItem(kCommandEdit)->SetWindowText(typed);
            driver.ClickDlgItem(&d, IDOK);
            if (cancel) driver.ClickDlgItem(&d, IDCANCEL);
        });
        Send(kHidden);
        EXPECT_EQ(Received(), Texts{});
        EXPECT_EQ(driver.Boxes().size(), before + c.boxes);
        EXPECT_TRUE(Runs());
    }
    EXPECT_EQ(main->disconnections, 0);

    // A failure in the console is told; the worker stays stopped and the connection stays.
    sim.Unplug();
    const std::size_t before = driver.Boxes().size();
    Type(kWordEdit, u"marzipan");
    Type(kCommandEdit, u"@F");
    Send(kHidden);
    ASSERT_EQ(driver.Boxes().size(), before + 1);
    EXPECT_FALSE(driver.Boxes().back().text.IsEmpty());
    EXPECT_FALSE(Runs());
    EXPECT_EQ(main->disconnections, 0);
}

TEST_F(FinchView, AnUnplugInTheServiceIsToldOnceAndDisconnects) {
    Connect();
    sim.Unplug();
    Type(kWordEdit, u"quillet");
    RunService();
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty());
    ASSERT_TRUE(driver.PumpUntil([&] { return main->disconnections == 1; }, 10000));
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);

    Send(kDisconnection);
    ASSERT_TRUE(driver.PumpUntil([&] { return main->disconnections == 2; }, 10000));
}

}  // namespace
