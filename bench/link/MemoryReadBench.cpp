// Reading a device memory bank through the link, from a simulated device that sends at the
// pace of a real line. Reports how much of the line the transfer uses and how much of what the
// framing allows it delivers. And the same read from a device that sends as fast as the
// pseudo-terminal takes it, beside, in the same run, the link reading one byte a call as it did
// before: the memory bytes a second of each (MBps, byte_per_call_MBps) and their ratio
// (x_byte_per_call).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/serial/SerialPortNames.h"
#include "platform/serial/UsbXpress.h"
#include "tools/devsim/sim/DeviceSimulator.h"
#include "wren/link/CRS232Link.h"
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

// The link as it read before: one byte a call.
class BytePerCallLink : public CRS232Link {
public:
    BytePerCallLink() : CRS232Link(true) {}
    DWORD ReadSome(BYTE* buffer, DWORD capacity, DWORD timeout) override {
        return CSerialLink::ReadSome(buffer, capacity, timeout);
    }
};

// Memory bytes a second of reading `units` of bank 0 in blocks.
double ReadRate(NewProtocol& protocol, UINT units) {
    CByteArray data;
    const auto start = std::chrono::steady_clock::now();
    for (UINT address = 0; address < units; address += NewProtocol::kRamBlock)
        protocol.GetRAMdata(0, address, std::min(NewProtocol::kRamBlock, units - address), data);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return data.GetSize() == 2 * static_cast<INT_PTR>(units) ? units / elapsed.count() : 0;
}

// Arg: memory units to read, from a device that does not keep to a line's pace.
void BM_ReadMemoryBankUnpaced(benchmark::State& state) {
    const auto units = static_cast<UINT>(state.range(0));
    constexpr unsigned kBaud = 921600;
    devsim::DeviceSimulator::Options options;
    options.echo = true;
    options.speed = kBaud;
    options.pacing = false;
    devsim::DeviceSimulator sim(options);
    sim.Update([units](devsim::DeviceState& s) {
        s.banks[0].resize(units);
        for (UINT i = 0; i < units; ++i) s.banks[0][i] = static_cast<std::uint8_t>(i * 31);
    });
    const std::string ini = "/tmp/heron-bench-" + std::to_string(::getpid()) + ".ini";
    std::ofstream(ini, std::ios::binary) << "[Serial port]\r\nID=COM1\r\nPort type=1\r\nBaudRate=" << kBaud << "\r\n";
    wren::settings::SetFilePath(CString::FromUtf8(ini));
    platform::SetSerialDevice(1, sim.SlavePath());

    std::vector<double> rates, byteRates;
    for (auto _ : state) {
        NewProtocol protocol;
        protocol.Build();
        const auto start = std::chrono::steady_clock::now();
        rates.push_back(ReadRate(protocol, units));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        BytePerCallLink byteLink;
        byteLink.SetPortType(CSerialLink::PORT_RS232);
        protocol.SetSerialLink(&byteLink);
        byteLink.Open(0, kBaud);
        byteRates.push_back(ReadRate(protocol, units));
        protocol.Close();
        if (rates.back() == 0 || byteRates.back() == 0) state.SkipWithError("short read");
    }
    std::sort(rates.begin(), rates.end());
    std::sort(byteRates.begin(), byteRates.end());
    const double rate = rates[rates.size() / 2], byteRate = byteRates[byteRates.size() / 2];
    state.counters["MBps"] = rate / 1e6;
    state.counters["byte_per_call_MBps"] = byteRate / 1e6;
    state.counters["x_byte_per_call"] = rate / byteRate;
    std::remove(ini.c_str());
    platform::ClearSerialDevices();
}

BENCHMARK(BM_ReadMemoryBankUnpaced)
    ->Arg(4 * 28672)
    ->ArgNames({"units"})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReadMemoryBank)
    ->Args({115200, 0, 28672})
    ->Args({921600, 1, 4 * 28672})
    ->ArgNames({"baud", "usb", "units"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
