#pragma once
// The Osprey device screen in a frame of the test's own, handed the real link worker connected
// to the simulated Osprey device over a pseudo-terminal as the program's frame hands it over;
// the frame keeps what the screen posts it (the data objects of its downloads, its
// disconnections).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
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
#include "modules/osprey/device/COspreyDevice.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/osprey/OspreyDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace ospreytest {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;
using devsim::osprey::OspreyDevice;
using osprey::COspreyData;
using osprey::COspreyDevice;

class ScreenFrame : public CFrameWnd {
public:
    ScreenFrame() {
        AddMessage(UM_TASK_DEVICE, [this](WPARAM, LPARAM) {
            ++taskDevice;
            return LRESULT(0);
        });
        AddMessage(UM_SET_ANALYSIS_DATA, [this](WPARAM w, LPARAM) {
            posted.emplace_back(reinterpret_cast<COspreyData*>(w));
            return LRESULT(0);
        });
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(static_cast<UINT>(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    int taskDevice = 0;
    std::vector<std::unique_ptr<COspreyData>> posted;
    std::vector<UINT> commands;
};

// The simulator, the link worker that detected it and the frame with the device screen.
class Screen {
public:
    // `prepare` changes the simulated device before the link worker finds it; `model` is its
    // model byte ('#' 2410, '$' 2420, or another module's).
    // With `deviceFound` false the link worker is handed over as if it had not found the device.
    explicit Screen(std::uint8_t model = '$', const std::function<void(OspreyDevice&)>& prepare = {},
                    bool deviceFound = true) {
        sim = std::make_unique<devsim::DeviceSimulator>(linktest::Device(true, 38400));
        device = devsim::osprey::Install(*sim, model == '#' ? '#' : '$');
        sim->Update([model](devsim::DeviceState& s) { s.deviceType = model; });
        if (prepare) sim->Update([&](devsim::DeviceState&) { prepare(*device); });
        linktest::OnCom(1, *sim);
        worker.CreateDeviceThread(CSerialLink::PORT_RS232);
        if (!worker.IsBegin()) return;
        worker.RunThread();
        worker.SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
        const auto start = linktest::Clock::now();
        while (worker.GetType() != ProtocolRSThread::THREAD_IDLE && linktest::ElapsedMs(start) < 20000) Sleep(10);
        sim->ClearReceived();
        frame = new ScreenFrame;
        AfxSetMainWnd(frame);
        CCreateContext context;
        context.m_pNewViewClass = COspreyDevice::GetThisClass();
        if (!frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, nullptr, 0,
                           &context))
            return;
        view = dynamic_cast<COspreyDevice*>(frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
        if (!view) return;
        frame->InitialUpdateFrame(nullptr, TRUE);
        if (!deviceFound) worker.m_bDeviceFound = false;
        handOver = view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&worker), 0);
        handOverSent = sim->Received();
        sim->ClearReceived();
    }
    ~Screen() {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        AfxSetMainWnd(nullptr);
        worker.Kill();
        platform::ClearSerialDevices();
    }
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id, 0); }
    Texts Sent() {
        Texts t = sim->Received();
        sim->ClearReceived();
        return t;
    }
    int Count(const std::string& text) {
        const Texts t = sim->Received();
        return static_cast<int>(std::count(t.begin(), t.end(), text));
    }
    template <class F>
    auto Device(F&& f) {
        decltype(f(*device)) result{};
        sim->Update([&](devsim::DeviceState&) { result = f(*device); });
        return result;
    }

    std::unique_ptr<devsim::DeviceSimulator> sim;
    std::shared_ptr<OspreyDevice> device;
    ProtocolRSThread worker;
    ScreenFrame* frame = nullptr;
    COspreyDevice* view = nullptr;
    LRESULT handOver = 0;
    Texts handOverSent;
};

// The outside recording system's synchro line: a pseudo-terminal whose other end the test writes.
class SynchroLine {
public:
    SynchroLine() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = ptsname(master);
    }
    ~SynchroLine() {
        if (master >= 0) close(master);
    }
    SynchroLine(const SynchroLine&) = delete;
    SynchroLine& operator=(const SynchroLine&) = delete;
    void Send(char c) const { (void)!write(master, &c, 1); }
    int master = -1;
    std::string slave;
};

// A scratch folder beside the "program" for the recordings' "DATA" and "ACQ_AUTO.INI".
class DataFolder {
public:
    DataFolder() {
        char pattern[] = "/tmp/heron-osprey-data-XXXXXX";
        if (::mkdtemp(pattern)) root = pattern;
        ::setenv("HERON_DATA_DIR", root.c_str(), 1);
    }
    ~DataFolder() {
        ::unsetenv("HERON_DATA_DIR");
        if (!root.empty()) fs::remove_all(root);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    fs::path Data() const { return root / "DATA"; }
    fs::path root;
};

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() : settings("Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n") {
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
    // The next record-name prompt answered with `name` and OK.
    void AnswerName(const CString& name) {
        driver.OnNextDialog([this, name](CDialog& d) {
            auto& prompt = static_cast<CDlgEdit&>(d);
            prompt.m_edit.SetWindowText(name);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    bool HasBox(const char16_t* text) const {
        for (const auto& b : driver.Boxes())
            if (b.text.Find(text) >= 0) return true;
        return false;
    }
    // The next common message box is answered with `button`; its title and three lines are kept.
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
    // The next dialog ends with `result` as it opened.
    void EndNextDialog(int result) {
        driver.OnNextDialog([result](CDialog& d) { d.EndDialog(result); });
    }
    std::vector<CString> messages;

    platform::ui::TestDriver driver;
    std::function<int(const platform::ui::TestDriver::Box&)> answer = [](const auto&) { return IDOK; };
    linktest::SettingsFile settings;
    fs::path profile = fs::temp_directory_path() / ("heron-osprey-screen-" + std::to_string(::getpid()) + ".ini");
};

}  // namespace ospreytest
