// The Osprey device screen's memory download from a simulated Morvane auto-CPAP device that sends
// at the pace of a real line: from the command to the data object posted to the main window.
// Reports how much of what the framing and the 100 ms rest before each block allow it reaches.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "common/base/HeronMessages.h"
#include "heron/resources/ProgramResources.h"
#include "modules/osprey/device/COspreyDevice.h"
#include "platform/core/Profile.h"
#include "platform/serial/SerialPortNames.h"
#include "platform/serial/UsbXpress.h"
#include "platform/ui/CFrameWnd.h"
#include "tests/support/TestDriver.h"
#include "tools/devsim/modules/osprey/OspreyDevice.h"
#include "tools/devsim/sim/DeviceSimulator.h"
#include "wren/protocol/LinkSettings.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

using osprey::COspreyDevice;

class Frame : public CFrameWnd {
public:
    Frame() {
        AddMessage(UM_SET_ANALYSIS_DATA, [this](WPARAM w, LPARAM) {
            posted.reset(reinterpret_cast<osprey::COspreyData*>(w));
            return LRESULT(0);
        });
    }
    std::unique_ptr<osprey::COspreyData> posted;
};

// Args: line speed, 1 for the USB bridge (0: an echoing COM port), the model byte ('#' 32 K units,
// two blocks; '$' 40 K units, two blocks and a remainder).
void BM_OspreyDownload(benchmark::State& state) {
    const auto baud = static_cast<unsigned>(state.range(0));
    const bool usb = state.range(1) != 0;
    const auto model = static_cast<std::uint8_t>(state.range(2));
    const unsigned units = model == '#' ? devsim::osprey::Layout::kBirchWords : devsim::osprey::Layout::kCedarWords;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::TestDriver driver;
    heron::RegisterStringTable();

    devsim::DeviceSimulator::Options options;
    options.echo = !usb;
    options.speed = baud;
    options.pacing = true;
    devsim::DeviceSimulator sim(options);
    devsim::osprey::Install(sim, model);

    const std::string ini = "/tmp/heron-bench-" + std::to_string(::getpid()) + ".ini";
    const std::string profile = "/tmp/heron-bench-profile-" + std::to_string(::getpid()) + ".ini";
    std::ofstream(ini, std::ios::binary) << "[Serial port]\r\nID=COM1\r\nPort type=" << (usb ? 2 : 1)
                                         << "\r\nBaudRate=" << baud << "\r\nUSBSpeed=" << baud << "\r\n";
    wren::settings::SetFilePath(CString::FromUtf8(ini));
    SetProfileFile(CString::FromUtf8(profile));
    platform::SetSerialDevice(1, sim.SlavePath());
    platform::SetUsbBridgeDevices({{sim.SlavePath(), "10c4", "8357", "", ""}});

    ProtocolRSThread worker;
    worker.CreateDeviceThread(usb ? CSerialLink::PORT_USB : CSerialLink::PORT_RS232);
    worker.RunThread();
    worker.SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
    driver.PumpUntil([&] { return worker.GetType() == ProtocolRSThread::THREAD_IDLE; }, 30000);
    auto* frame = new Frame;
    AfxSetMainWnd(frame);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(COspreyDevice);
    frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, nullptr, 0, &context);
    auto* view = dynamic_cast<COspreyDevice*>(frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
    if (!view || !worker.m_bDeviceFound) {
        state.SkipWithError("no device screen");
    } else {
        frame->InitialUpdateFrame(nullptr, TRUE);
        view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&worker), 0);
    }

    // What the line and the rests allow for the blocks: each read is a 15-byte command and an
    // answer of "@U", two bytes a unit, CR and checksum, after a 100 ms rest.
    double allowed = 0;
    for (unsigned at = 0; at < units; at += 0x4000) {
        const unsigned n = std::min(0x4000u, units - at);
        allowed += (15.0 + 2 + 2.0 * n + 2) * 10.0 / baud + 0.1;
    }
    for (auto _ : state) {
        if (!view) break;
        frame->posted.reset();
        const auto start = std::chrono::steady_clock::now();
        view->SendMessage(WM_COMMAND, COspreyDevice::ID_DOWNLOAD_COMPLIANCE, 0);
        driver.PumpUntil([&] { return frame->posted != nullptr; }, 600000);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        CByteArray raw;
        if (frame->posted) frame->posted->GetRawData(raw);
        if (raw.GetSize() != 47 + 2 * static_cast<INT_PTR>(units)) state.SkipWithError("incomplete download");
        state.counters["seconds_allowed"] = allowed;
        state.counters["of_allowed"] = allowed / elapsed.count();
    }
    if (frame->GetSafeHwnd()) frame->DestroyWindow();
    AfxSetMainWnd(nullptr);
    worker.Kill();
    std::remove(ini.c_str());
    std::remove(profile.c_str());
    SetProfileFile(CString());
    wren::settings::SetFilePath(CString());
    platform::ClearSerialDevices();
    platform::SetUsbBridgeDevices({});
}

BENCHMARK(BM_OspreyDownload)
    ->Args({38400, 0, '$'})
    ->Args({115200, 1, '$'})
    ->Args({115200, 1, '#'})
    ->ArgNames({"baud", "usb", "model"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
