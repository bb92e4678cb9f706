#pragma once
// A module's device screen in a frame of the test's own, handed the real link worker connected to
// the module's simulated device over a pseudo-terminal as the program's frame hands it over; the
// frame keeps what the screen posts it (the data objects of its downloads, its disconnections)
// and the commands it is sent. Each module's fixture header configures it:
//
//   struct MyScreen {
//       using View = ...;    // the device screen
//       using Data = ...;    // the data object its downloads post
//       using Device = ...;  // the simulator's personality
//       static std::shared_ptr<Device> Install(devsim::DeviceSimulator&, std::uint8_t model);
//   };

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/dialogs/CDlgEdit.h"
#include "common/dialogs/MsgDlg.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/resources/ProgramResources.h"
#include "modules/kit/device/DeviceWorker.h"
#include "platform/core/Profile.h"
#include "platform/serial/UsbXpress.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "wren/worker/ProtocolRSThread.h"

namespace screenkit {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

template <class Data>
class ScreenFrame : public CFrameWnd {
public:
    ScreenFrame() {
        AddMessage(UM_TASK_DEVICE, [this](WPARAM, LPARAM) {
            ++taskDevice;
            return LRESULT(0);
        });
        AddMessage(UM_SET_ANALYSIS_DATA, [this](WPARAM w, LPARAM) {
            posted.emplace_back(reinterpret_cast<Data*>(w));
            return LRESULT(0);
        });
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(static_cast<UINT>(LOWORD(wParam)));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    int taskDevice = 0;
    std::vector<std::unique_ptr<Data>> posted;
    std::vector<UINT> commands;
};

// When the link is handed over, as each module's tests were written against: before the frame's
// first update, followed by the page, base-settings and card messages the program's frame sends
// (what the screen sent then kept apart); before the update alone; or after it.
enum class HandOver { kBeforeUpdateWithPages, kBeforeUpdate, kAfterUpdate };

struct ScreenOptions {
    std::uint8_t model = 0;
    bool paced = false;
    unsigned speed = 38400;
    int com = 1;
    bool usb = false;         // behind a USB-serial bridge: the link settings file must say so
    bool deviceFound = true;  // false: handed over as if the worker had not found the device
    HandOver handOver = HandOver::kBeforeUpdateWithPages;
};

// The simulator, the link worker that detected it and the frame with the device screen.
template <class M, class View = typename M::View>
class ScreenOf {
public:
    using Personality = typename M::Device;

    // `prepare` changes the simulated device before the link worker finds it.
    ScreenOf(const ScreenOptions& o, const std::function<void(Personality&)>& prepare) {
        devsim::DeviceSimulator::Options options = linktest::Device(!o.usb, o.speed);
        options.pacing = o.paced;
        sim = std::make_unique<devsim::DeviceSimulator>(options);
        device = M::Install(*sim, o.model);
        if (prepare) sim->Update([&](devsim::DeviceState&) { prepare(*device); });
        if (o.usb)
            linktest::AsBridge(*sim);
        else
            linktest::OnCom(o.com, *sim);
        worker.CreateDeviceThread(o.usb ? CSerialLink::PORT_USB : CSerialLink::PORT_RS232);
        if (!worker.IsBegin()) return;
        worker.RunThread();
        worker.SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
        const auto start = linktest::Clock::now();
        while (worker.GetType() != ProtocolRSThread::THREAD_IDLE && linktest::ElapsedMs(start) < 20000) Sleep(10);
        sim->ClearReceived();
        frame = new ScreenFrame<typename M::Data>;
        AfxSetMainWnd(frame);
        CCreateContext context;
        context.m_pNewViewClass = View::GetThisClass();
        if (!frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, nullptr, 0,
                           &context))
            return;
        view = dynamic_cast<View*>(frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
        if (!view) return;
        if (o.handOver == HandOver::kAfterUpdate) frame->InitialUpdateFrame(nullptr, TRUE);
        if (!o.deviceFound) worker.m_bDeviceFound = false;
        handOver = view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&worker), 0);
        handOverSent = sim->Received();
        switch (o.handOver) {
            case HandOver::kBeforeUpdateWithPages:
                view->SendMessage(UM_SHOW_PAGE, static_cast<WPARAM>(-1), 0);
                view->SendMessage(UM_SET_BASE_SETTING, 0, 0);
                view->SendMessage(UM_SET_MEMORY_CARD, 0, 0);
                frame->InitialUpdateFrame(nullptr, TRUE);
                sim->ClearReceived();
                break;
            case HandOver::kBeforeUpdate:
                frame->InitialUpdateFrame(nullptr, TRUE);
                break;
            case HandOver::kAfterUpdate:
                sim->ClearReceived();
                break;
        }
    }
    ~ScreenOf() {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        AfxSetMainWnd(nullptr);
        worker.Kill();
        platform::ClearSerialDevices();
        platform::SetUsbBridgeDevices({});
    }
    ScreenOf(const ScreenOf&) = delete;
    ScreenOf& operator=(const ScreenOf&) = delete;

    void Command(UINT id) { view->SendMessage(WM_COMMAND, id, 0); }
    Texts Sent() {
        Texts t = sim->Received();
        sim->ClearReceived();
        return t;
    }
    int Count(const std::string& text) const {
        const Texts t = sim->Received();
        return static_cast<int>(std::count(t.begin(), t.end(), text));
    }
    // The memory reads sent since the last ClearReceived, as their parameter texts.
    Texts MemoryReads() {
        Texts reads;
        for (const std::string& t : sim->Received())
            if (t.size() > 2 && t[1] == 'U') reads.push_back(t.substr(2));
        return reads;
    }
    // `f` run on the simulated device under the simulator's lock; what it returns.
    template <class F>
    auto Device(F&& f) {
        decltype(f(*device)) result{};
        sim->Update([&](devsim::DeviceState&) { result = f(*device); });
        return result;
    }

    std::unique_ptr<devsim::DeviceSimulator> sim;
    std::shared_ptr<Personality> device;
    ProtocolRSThread worker;
    ScreenFrame<typename M::Data>* frame = nullptr;
    View* view = nullptr;
    // What the hand-over answered and what it sent the device.
    LRESULT handOver = 0;
    Texts handOverSent;
};

// The program's settings file in a scratch place, the link settings, and message boxes and
// dialogs answered by script.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest(const std::string& link, const std::string& profileStem)
        : settings(link), profile(fs::temp_directory_path() / (profileStem + std::to_string(::getpid()) + ".ini")) {
        heron::RegisterStringTable();
        SetProfileFile(CString::FromUtf8(profile.string()));
        driver.AnswerBoxesWith([this](const platform::ui::TestDriver::Box& box) { return answer(box); });
    }
    ~ScreenTest() override {
        modkit::DeviceWorker::SetWaitLimit(modkit::DeviceWorker::kDefaultWaitLimit);
        SetProfileFile(CString());
        fs::remove(profile);
    }
    bool Until(const std::function<bool()>& done, DWORD ms = 15000) { return driver.PumpUntil(done, ms); }
    bool HasBox(const char16_t* text) const {
        for (const auto& b : driver.Boxes())
            if (b.text.Find(text) >= 0) return true;
        return false;
    }
    // The next common message box is answered with `button`; its title and lines are kept.
    void AnswerNextMessage(int button) {
        driver.OnNextDialog([this, button](CDialog& d) {
            auto* box = dynamic_cast<MsgDlg*>(&d);
            ASSERT_NE(box, nullptr) << "a message box, not dialog " << d.GetTemplateID();
            CString text = box->GetTitle();
            for (UINT id : {common::res::IDC_MSG_LINE1, common::res::IDC_MSG_LINE2, common::res::IDC_MSG_LINE3})
                if (CWnd* line = d.GetDlgItem(static_cast<int>(id))) text += u" | " + line->GetWindowTextString();
            messages.push_back(text);
            driver.ClickDlgItem(&d, button);
        });
    }
    // The next record-name prompt answered with `name` and OK.
    void AnswerName(const CString& name) {
        driver.OnNextDialog([this, name](CDialog& d) {
            auto& prompt = static_cast<CDlgEdit&>(d);
            prompt.m_edit.SetWindowText(name);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    // The next dialog ends with `result` as it opened.
    void EndNextDialog(int result) {
        driver.OnNextDialog([result](CDialog& d) { d.EndDialog(result); });
    }

    platform::ui::TestDriver driver;
    std::vector<CString> messages;
    std::function<int(const platform::ui::TestDriver::Box&)> answer = [](const auto&) { return IDOK; };
    linktest::SettingsFile settings;
    fs::path profile;
};

}  // namespace screenkit
