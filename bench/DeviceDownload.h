#pragma once
// A device screen's memory download from a simulated device that sends at the pace of a real line:
// from the command to the data object posted to the main window. Reports how much of what the
// framing and the 100 ms rest before each block allow the download reaches. Each module's bench is
// a configuration of it:
//
//   struct MyDownload {
//       using View = ...;  // its device view
//       using Data = ...;  // the data object the download posts
//       static constexpr INT_PTR kHeaderBytes;  // the image's head before the memory's words
//       // The module's device on the simulator, from the benchmark's third argument; its words.
//       static unsigned Install(devsim::DeviceSimulator&, std::int64_t argument);
//       static CSerialLink::SerialPortType Port(bool usb);  // the worker's link
//       static constexpr bool kLinkAfterShow;  // the link handed over after the frame's update
//   };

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
#include "platform/core/Profile.h"
#include "platform/serial/SerialPortNames.h"
#include "platform/serial/UsbXpress.h"
#include "platform/ui/CFrameWnd.h"
#include "tests/support/TestDriver.h"
#include "tools/devsim/sim/DeviceSimulator.h"
#include "wren/protocol/LinkSettings.h"
#include "wren/worker/ProtocolRSThread.h"

namespace bench::download {

template <class Data>
class Frame : public CFrameWnd {
public:
    Frame() {
        AddMessage(UM_SET_ANALYSIS_DATA, [this](WPARAM w, LPARAM) {
            posted.reset(reinterpret_cast<Data*>(w));
            return LRESULT(0);
        });
    }
    std::unique_ptr<Data> posted;
};

// Args: line speed, 1 for the USB bridge (0: an echoing COM port), the module's device argument.
template <class M>
void Download(benchmark::State& state) {
    using View = typename M::View;
    const auto baud = static_cast<unsigned>(state.range(0));
    const bool usb = state.range(1) != 0;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::TestDriver driver;
    heron::RegisterStringTable();

    devsim::DeviceSimulator::Options options;
    options.echo = !usb;
    options.speed = baud;
    options.pacing = true;
    devsim::DeviceSimulator sim(options);
    const unsigned words = M::Install(sim, state.range(2));

    const std::string ini = "/tmp/heron-bench-" + std::to_string(::getpid()) + ".ini";
    const std::string profile = "/tmp/heron-bench-profile-" + std::to_string(::getpid()) + ".ini";
    std::ofstream(ini, std::ios::binary) << "[Serial port]\r\nID=COM1\r\nPort type=" << (usb ? 2 : 1)
                                         << "\r\nBaudRate=" << baud << "\r\nUSBSpeed=" << baud << "\r\n";
    wren::settings::SetFilePath(CString::FromUtf8(ini));
    SetProfileFile(CString::FromUtf8(profile));
    platform::SetSerialDevice(1, sim.SlavePath());
    platform::SetUsbBridgeDevices({{sim.SlavePath(), "10c4", "8357", "", ""}});

    ProtocolRSThread worker;
    worker.CreateDeviceThread(M::Port(usb));
    worker.RunThread();
    worker.SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
    driver.PumpUntil([&] { return worker.GetType() == ProtocolRSThread::THREAD_IDLE; }, 30000);
    auto* frame = new Frame<typename M::Data>;
    AfxSetMainWnd(frame);
    CCreateContext context;
    context.m_pNewViewClass = View::GetThisClass();
    frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, nullptr, 0, &context);
    auto* view = dynamic_cast<View*>(frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
    if (!view || !worker.m_bDeviceFound) {
        state.SkipWithError("no device screen");
    } else {
        if (!M::kLinkAfterShow) view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&worker), 0);
        frame->InitialUpdateFrame(nullptr, TRUE);
        if (M::kLinkAfterShow) view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&worker), 0);
    }

    // What the line and the rests allow for the blocks: each read is a 15-byte command and an
    // answer of "@U", two bytes a word, CR and checksum, after a 100 ms rest.
    double allowed = 0;
    for (unsigned at = 0; at < words; at += 0x4000) {
        const unsigned n = std::min(0x4000u, words - at);
        allowed += (15.0 + 2 + 2.0 * n + 2) * 10.0 / baud + 0.1;
    }
    for (auto _ : state) {
        if (!view) break;
        frame->posted.reset();
        const auto start = std::chrono::steady_clock::now();
        view->SendMessage(WM_COMMAND, View::ID_DOWNLOAD_COMPLIANCE, 0);
        driver.PumpUntil([&] { return frame->posted != nullptr; }, 600000);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        CByteArray raw;
        if (frame->posted) frame->posted->GetRawData(raw);
        if (raw.GetSize() != M::kHeaderBytes + 2 * static_cast<INT_PTR>(words))
            state.SkipWithError("incomplete download");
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

// The benchmark under the module's name, timed by hand, one download a line.
template <class M>
benchmark::internal::Benchmark* Register(const char* name) {
    return benchmark::RegisterBenchmark(name, Download<M>)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace bench::download
