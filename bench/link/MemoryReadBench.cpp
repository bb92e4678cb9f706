// Reading a device memory bank through the link, from a simulated device that sends at the
// pace of a real line. Reports how much of the line the transfer uses and how much of what the
// framing allows it delivers.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/serial/SerialPortNames.h"
#include "platform/serial/UsbXpress.h"
#include "tools/devsim/sim/DeviceSimulator.h"
#include "wren/protocol/LinkSettings.h"
#include "wren/protocol/NewProtocol.h"

namespace {

// Args: line speed, 1 for the USB bridge (0: an echoing COM port), memory units to read.
void BM_ReadMemoryBank(benchmark::State& state) {
    const auto baud = static_cast<unsigned>(state.range(0));
    const bool usb = state.range(1) != 0;
    const auto units = static_cast<UINT>(state.range(2));

    devsim::DeviceSimulator::Options options;
    options.echo = !usb;
    options.speed = baud;
    options.pacing = true;
    devsim::DeviceSimulator sim(options);
    sim.Update([units](devsim::DeviceState& s) {
        s.banks[0].resize(units);
        for (UINT i = 0; i < units; ++i) s.banks[0][i] = static_cast<std::uint8_t>(i * 31);
    });

    const std::string ini = "/tmp/heron-bench-" + std::to_string(::getpid()) + ".ini";
    std::ofstream(ini, std::ios::binary) << "[Serial port]\r\nID=COM1\r\nPort type=" << (usb ? 2 : 1)
                                         << "\r\nBaudRate=" << baud << "\r\nUSBSpeed=" << baud << "\r\n";
    wren::settings::SetFilePath(CString::FromUtf8(ini));
    platform::SetSerialDevice(1, sim.SlavePath());
    platform::SetUsbBridgeDevices({{sim.SlavePath(), "10c4", "8357", "", ""}});

    NewProtocol protocol;
    protocol.Build();
    std::size_t wire = 0;
    for (auto _ : state) {
        CByteArray data;
        wire = 0;
        const auto start = std::chrono::steady_clock::now();
        for (UINT address = 0; address < units; address += NewProtocol::kRamBlock) {
            const UINT n = std::min(NewProtocol::kRamBlock, units - address);
            protocol.GetRAMdata(0, address, n, data);
            wire += 15 + 2 * n + 4;  // command frame, then "@U", the data, CR and checksum
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        if (data.GetSize() != 2 * static_cast<INT_PTR>(units)) state.SkipWithError("short read");

        const double lineBytesPerSecond = baud / 10.0;
        const double payload = units / elapsed.count() / lineBytesPerSecond;  // memory bytes over line rate
        const double framing = static_cast<double>(units) / static_cast<double>(wire);
        state.counters["payload_of_line"] = payload;
        state.counters["framing_allows"] = framing;
        state.counters["of_framing_limit"] = payload / framing;
        state.counters["line_busy"] = wire / elapsed.count() / lineBytesPerSecond;
    }
    protocol.Close();
    std::remove(ini.c_str());
    platform::ClearSerialDevices();
    platform::SetUsbBridgeDevices({});
}

BENCHMARK(BM_ReadMemoryBank)
    ->Args({115200, 0, 28672})
    ->Args({921600, 1, 4 * 28672})
    ->ArgNames({"baud", "usb", "units"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
