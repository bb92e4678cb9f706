#pragma once
// A bilevel device screen (or a test's class derived from it) in a frame of the test's own,
// handed the real link worker connected to the simulated Petrel device over a pseudo-terminal,
// as the program's frame hands it over; the frame keeps what the screen posts it (the data
// objects of its downloads, its disconnections) and the commands it is sent.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "modules/petrel/device/CTernBilDevice.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/petrel/PetrelDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace bileveltest {

using Texts = std::vector<std::string>;

// The main window: counts the disconnections the screen posts it and keeps the commands it is
// sent.
class DeviceFrame : public CFrameWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(static_cast<UINT>(LOWORD(wParam)));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    std::vector<UINT> commands;
    DeviceFrame() {
        AddMessage(UM_TASK_DEVICE, [this](WPARAM, LPARAM) {
            ++taskDevice;
            return LRESULT(0);
        });
        AddMessage(UM_SET_ANALYSIS_DATA, [this](WPARAM w, LPARAM) {
            posted.emplace_back(reinterpret_cast<petrel::CTernBilData*>(w));
            return LRESULT(0);
        });
    }
    int taskDevice = 0;
    std::vector<std::unique_ptr<petrel::CTernBilData>> posted;
};

// The simulator playing the model byte given (on serial port `com` at `speed`, or behind a
// USB-serial bridge when `usb`: the link settings file must then say so), the link worker that
// detected it and the frame holding the device screen.
template <class View>
class ScreenOf {
public:
    explicit ScreenOf(BYTE model, const std::function<void(devsim::petrel::PetrelDevice&)>& prepare = {}, int com = 1,
                      unsigned speed = 38400, bool usb = false) {
        sim = std::make_unique<devsim::DeviceSimulator>(linktest::Device(!usb, speed));
        device = devsim::petrel::Install(*sim, model);
        if (prepare) sim->Update([&](devsim::DeviceState&) { prepare(*device); });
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
        frame = new DeviceFrame;
        AfxSetMainWnd(frame);
        CCreateContext context;
        context.m_pNewViewClass = View::GetThisClass();
        if (!frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, nullptr, 0,
                           &context))
            return;
        view = dynamic_cast<View*>(frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
        if (!view) return;
        handOver = view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&worker), 0);
        frame->InitialUpdateFrame(nullptr, TRUE);
    }
    ~ScreenOf() {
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
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& t : sim->Received()) n += t == text;
        return n;
    }

    std::unique_ptr<devsim::DeviceSimulator> sim;
    std::shared_ptr<devsim::petrel::PetrelDevice> device;
    ProtocolRSThread worker;
    DeviceFrame* frame = nullptr;
    View* view = nullptr;
    LRESULT handOver = 0;
};

}  // namespace bileveltest
