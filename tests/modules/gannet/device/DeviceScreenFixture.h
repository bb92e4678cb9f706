#pragma once
// A device screen (Gannet's, or another configuration of the kit's device view on the simulated
// auto-CPAP device) in a frame of the test's own, handed the real link worker connected to
// the simulated device over a pseudo-terminal as the program's frame hands it over; the frame
// keeps what the screen posts it (the data objects of its downloads, its disconnections).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/dialogs/MsgDlg.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "platform/core/Profile.h"
#include "platform/serial/UsbXpress.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tests/wren/SynchroLine.h"
#include "tools/devsim/modules/gannet/GannetDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace screentest {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;
using gannet::CTernAutoDevice;

class ScreenFrame : public CFrameWnd {
public:
    ScreenFrame() {
        AddMessage(UM_TASK_DEVICE, [this](WPARAM, LPARAM) {
            ++taskDevice;
            return LRESULT(0);
        });
        AddMessage(UM_SET_ANALYSIS_DATA, [this](WPARAM w, LPARAM) {
            posted.emplace_back(reinterpret_cast<gannet::CTernAutoData*>(w));
            return LRESULT(0);
        });
    }
    int taskDevice = 0;
    std::vector<std::unique_ptr<gannet::CTernAutoData>> posted;
};

// The simulator, the link worker that detected it and the frame with the device screen.
template <class View>
class ScreenOf {
public:
    // `prepare` changes the simulated device before the link worker finds it; `usb` puts it
    // behind a USB-serial bridge (the link settings file must then say so); `model` is its model
    // byte ('(' 2460, ')' 2470).
    explicit ScreenOf(const std::function<void(devsim::gannet::GannetDevice&)>& prepare = {}, bool paced = false,
                      unsigned speed = 38400, int com = 1, bool usb = false, std::uint8_t model = ')') {
        devsim::DeviceSimulator::Options o = linktest::Device(!usb, speed);
        o.pacing = paced;
        sim = std::make_unique<devsim::DeviceSimulator>(o);
        gannet = devsim::gannet::Install(*sim, model);
        if (prepare) sim->Update([&](devsim::DeviceState&) { prepare(*gannet); });
        if (usb)
            linktest::AsBridge(*sim);
        else
            linktest::OnCom(com, *sim);
        worker.CreateDeviceThread(usb ? CSerialLink::PORT_USB : CSerialLink::PORT_RS232);
        if (!worker.IsBegin()) return;
        worker.RunThread();
        worker.SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
        const auto start = linktest::Clock::now();
        while (worker.GetType() != ProtocolRSThread::THREAD_IDLE && linktest::ElapsedMs(start) < 20000) Sleep(10);
        sim->ClearReceived();
        frame = new ScreenFrame;
        AfxSetMainWnd(frame);
        CCreateContext context;
        context.m_pNewViewClass = View::GetThisClass();
        if (!frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, nullptr, 0,
                           &context))
            return;
        view = dynamic_cast<View*>(frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
        if (!view) return;
        handOver = view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&worker), 0);
        handOverSent = sim->Received();
        view->SendMessage(UM_SHOW_PAGE, static_cast<WPARAM>(-1), 0);
        view->SendMessage(UM_SET_BASE_SETTING, 0, 0);
        view->SendMessage(UM_SET_MEMORY_CARD, 0, 0);
        frame->InitialUpdateFrame(nullptr, TRUE);
        sim->ClearReceived();
    }
    ~ScreenOf() {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        AfxSetMainWnd(nullptr);
        worker.Kill();
        platform::ClearSerialDevices();
        platform::SetUsbBridgeDevices({});
    }
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id, 0); }
    Texts Sent() {
        Texts t = sim->Received();
        sim->ClearReceived();
        return t;
    }
    // The memory reads sent since the last ClearReceived, as their parameter texts.
    Texts MemoryReads() {
        Texts reads;
        for (const std::string& t : sim->Received())
            if (t.size() > 2 && t[1] == 'U') reads.push_back(t.substr(2));
        return reads;
    }
    template <class F>
    auto Device(F&& f) {
        decltype(f(*gannet)) result{};
        sim->Update([&](devsim::DeviceState&) { result = f(*gannet); });
        return result;
    }

    std::unique_ptr<devsim::DeviceSimulator> sim;
    std::shared_ptr<devsim::gannet::GannetDevice> gannet;
    ProtocolRSThread worker;
    ScreenFrame* frame = nullptr;
    View* view = nullptr;
    // What the hand-over answered and what it sent the device.
    LRESULT handOver = 0;
    Texts handOverSent;
};

using Screen = ScreenOf<CTernAutoDevice>;

using SynchroLine = linktest::SynchroLine;

class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(const std::string& link = "Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n") : settings(link) {
        heron::RegisterStringTable();
        SetProfileFile(CString::FromUtf8(profile.string()));
        driver.AnswerBoxesWith([this](const platform::ui::TestDriver::Box& box) { return answer(box); });
    }
    ~ScreenTest() override {
        SetProfileFile(CString());
        fs::remove(profile);
    }
    bool Until(const std::function<bool()>& done, DWORD ms = 15000) { return driver.PumpUntil(done, ms); }
    bool HasBox(const char16_t* text) const {
        for (const auto& b : driver.Boxes())
            if (b.text.Find(text) >= 0) return true;
        return false;
    }

    // The next common message box is answered with `button`; its title and first line are kept.
    void AnswerNextMessage(int button) {
        driver.OnNextDialog([this, button](CDialog& d) {
            auto* box = dynamic_cast<MsgDlg*>(&d);
            ASSERT_NE(box, nullptr);
            CWnd* line = d.GetDlgItem(6028);
            messages.push_back(box->GetTitle() + u" | " + (line ? line->GetWindowTextString() : CString()));
            driver.ClickDlgItem(&d, button);
        });
    }

    platform::ui::TestDriver driver;
    std::vector<CString> messages;
    std::function<int(const platform::ui::TestDriver::Box&)> answer = [](const auto&) { return IDOK; };
    linktest::SettingsFile settings;
    fs::path profile = fs::temp_directory_path() / ("heron-gannet-screen-" + std::to_string(::getpid()) + ".ini");
};

}  // namespace screentest
