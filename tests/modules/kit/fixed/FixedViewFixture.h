#pragma once
// A fixed-pressure device view as the program gets it, on either platform: the module's plug-in
// loaded by path, its view made from the class InitDll gives, in a frame of the test's own, handed
// the real link worker that found the simulated device over a pseudo-terminal. The test driver
// answers every box with OK; the dialogs are answered as each test says.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "wren/worker/ProtocolRSThread.h"

namespace fixed_test {

// The main window: counts the disconnections the view asks for.
class ViewFrame : public CFrameWnd {
public:
    ViewFrame() {
        AddMessage(UM_TASK_DEVICE, [this](WPARAM, LPARAM) {
            ++taskDevice;
            return LRESULT(0);
        });
    }
    int taskDevice = 0;
};

template <class DeviceT, std::shared_ptr<DeviceT> (*install)(devsim::DeviceSimulator&)>
class FixedView : public ::testing::Test {
protected:
    using Texts = std::vector<std::string>;
    static constexpr int kPasswordBox = 6036;
    static constexpr int kEditBox = 6022;
    static constexpr UINT kServiceCommand = 1116;

    FixedView(const char* pluginPath, const std::string& profileStem) : plugin(pluginPath) {
        heron::RegisterStringTable();
        profile = std::filesystem::temp_directory_path() / (profileStem + std::to_string(::getpid()) + ".ini");
        SetProfileFile(CString::FromUtf8(profile.string()));
        driver.AnswerBoxesWith([](const platform::ui::TestDriver::Box&) { return IDOK; });
    }
    ~FixedView() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        AfxSetMainWnd(nullptr);
        worker.Kill();
        platform::ClearSerialDevices();
        if (module) FreeLibrary(module);
        SetProfileFile(CString());
        std::filesystem::remove(profile);
    }

    // What the module's view is sent before the frame's first update.
    virtual void BeforeFirstUpdate() {}

    // The device found by the worker, then the plug-in's view in the frame, handed the worker
    // unless `handOver` is false.
    void Open(bool handOver = true) {
        using InitEntry = int (*)(CRuntimeClass**);
        module = LoadLibrary(CString(plugin));
        ASSERT_NE(module, nullptr) << platform::LastModuleError();
        const auto init = reinterpret_cast<InitEntry>(GetProcAddress(module, "InitDll"));
        ASSERT_NE(init, nullptr);
        CRuntimeClass* cls = nullptr;
        ASSERT_EQ(init(&cls), 0);
        ASSERT_NE(cls, nullptr);
        device = install(sim);
        linktest::OnCom(1, sim);
        worker.CreateDeviceThread(CSerialLink::PORT_RS232);
        ASSERT_TRUE(worker.IsBegin());
        worker.RunThread();
        worker.SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
        ASSERT_TRUE(driver.PumpUntil([&] { return worker.GetType() == ProtocolRSThread::THREAD_IDLE; }, 20000));
        ASSERT_TRUE(worker.m_bDeviceFound.load());
        EXPECT_EQ(worker.GetDeviceType(), DeviceT::kModel);
        frame = new ViewFrame;
        AfxSetMainWnd(frame);
        CCreateContext context;
        context.m_pNewViewClass = cls;
        ASSERT_TRUE(frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 420), nullptr, nullptr, 0,
                                  &context));
        view = frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST));
        ASSERT_NE(view, nullptr);
        if (handOver) view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&worker), 0);
        BeforeFirstUpdate();
        frame->InitialUpdateFrame(nullptr, TRUE);
        sim.ClearReceived();
    }
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id, 0); }
    // A service step holds the link (the main window's task is refused meanwhile).
    bool Busy() { return view->SendMessage(UM_STOP_DOWNLOAD, 0, 0) == 1; }
    // The service command, pumped until its steps on the line are over.
    void Service() {
        Command(kServiceCommand);
        ASSERT_TRUE(driver.PumpUntil([&] { return !Busy(); }, 30000));
    }
    // What the device received since the last look.
    Texts Sent() {
        Texts t = sim.Received();
        sim.ClearReceived();
        return t;
    }
    DeviceT State() {
        DeviceT copy;
        sim.Update([&](devsim::DeviceState&) { copy = *device; });
        return copy;
    }
    // The prescription's on-line flag.
    void OnLine(bool on) {
        sim.Update([&](devsim::DeviceState&) {
            device->prescription[6] =
                static_cast<std::uint8_t>(on ? device->prescription[6] | 0x01 : device->prescription[6] & ~0x01);
        });
    }
    void TypeWord(const CString& word) { Type(kPasswordBox, word); }
    void TypeCommand(const CString& text) { Type(kEditBox, text); }
    // The next dialog's edit `control` filled with `text`, then OK.
    void Type(int control, const CString& text) {
        driver.OnNextDialog([this, control, text](CDialog& d) {
            d.GetDlgItem(control)->SetWindowText(text);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    // The serial-number dialog: what it shows kept, then the new values and OK.
    void AnswerSerialDialog(const CString& serial, const CString& hours, const CString& minutes) {
        driver.OnNextDialog([this, serial, hours, minutes](CDialog& d) {
            shownSerial = d.GetDlgItem(plover::dialogs::IDC_SN_SERIAL)->GetWindowTextString();
            d.GetDlgItem(plover::dialogs::IDC_SN_SERIAL)->SetWindowText(serial);
            d.GetDlgItem(plover::dialogs::IDC_SN_HOURS)->SetWindowText(hours);
            d.GetDlgItem(plover::dialogs::IDC_SN_MINUTES)->SetWindowText(minutes);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    // The common message box: its lines kept, answered with `button`.
    void AnswerNextMessage(int button) {
        driver.OnNextDialog([this, button](CDialog& d) {
            CString lines;
            for (int id : {6028, 6030, 6032})
                if (CWnd* line = d.GetDlgItem(id)) lines += line->GetWindowTextString() + u"|";
            messages.push_back(lines);
            driver.ClickDlgItem(&d, button);
        });
    }
    std::vector<CString> BoxTexts() const {
        std::vector<CString> texts;
        for (const auto& b : driver.Boxes()) texts.push_back(b.text);
        return texts;
    }
    bool HasBox(const char16_t* text) const {
        for (const auto& b : driver.Boxes())
            if (b.text.Find(text) >= 0) return true;
        return false;
    }

    platform::ui::TestDriver driver;
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=9600\r\n"};
    const char* plugin;
    std::filesystem::path profile;
    devsim::DeviceSimulator sim{linktest::Device(true, 9600)};
    std::shared_ptr<DeviceT> device;
    ProtocolRSThread worker;
    HMODULE module = nullptr;
    ViewFrame* frame = nullptr;
    CWnd* view = nullptr;
    CString shownSerial;
    std::vector<CString> messages;
};

}  // namespace fixed_test
