// The device answer reader fed with arbitrary line bytes: each input picks a shared command or one
// of the two auto-CPAP command sets, Tern and Morvane (their answer lengths, the ten-second buffer
// receiver, their decoders),
// whether the answer checksum is checked (off lets the input reach the answer parsers), and the
// bytes the line delivers. No input may crash, hang or overrun a buffer.

#include <cstddef>
#include <cstdint>

#include "fuzz/CommonCommands.h"
#include "fuzz/ScriptedLink.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/osprey/link/COspreyProtocol.h"
#include "wren/protocol/NewProtocol.h"

namespace {

using fuzz::Fuzzing;
using fuzz::ScriptedLink;
using FuzzProtocol = Fuzzing<NewProtocol>;
using FuzzGannet = Fuzzing<gannet::CTernAutoProtocol>;
using FuzzOsprey = Fuzzing<osprey::COspreyProtocol>;

constexpr int kSharedCommands = 18;
constexpr int kGannetCommands = 30;
constexpr int kOspreyCommands = 14;

using fuzz::Kind;
using fuzz::Route;
constexpr Route T(int n) {
    return {Kind::Therapy, n};
}
constexpr Route C(int n) {
    return {Kind::Common, n};
}
constexpr Route O(int n) {
    return {Kind::Own, n};
}

// The auto-CPAP commands that read an answer, those that wait (calibration, pressure, samples)
// left out; the numbers an input gives keep the commands they had.
constexpr Route kGannetRoutes[kGannetCommands] = {
    T(0),  T(0),  T(1),  T(2),  T(3), C(6),  C(7),  C(8),  C(9),  C(10), C(11), C(12), C(13), C(14), C(15),
    C(16), C(17), C(17), C(18), T(4), C(19), C(21), C(22), C(22), C(23), C(20), C(23), T(5),  T(6),  T(7),
};

void RunGannet(FuzzGannet& p, int command) {
    static gannet::CTernAutoData* data = new gannet::CTernAutoData;
    data->SetDeviceType(command & 1 ? SOMNIVALE_CEDAR : DEVICE_TYPE_NONE);
    fuzz::RunRoute<gannet::CTernAutoSample>(p, *data, kGannetRoutes[command], [](int) {});
}

// The Morvane auto-CPAP commands that read an answer, those that wait left out; two are its own.
constexpr Route kOspreyRoutes[kOspreyCommands] = {
    T(0), T(0), T(1), T(2), T(3), O(0), O(1), C(17), C(18), T(4), C(12), C(13), T(5), T(6),
};

void RunOsprey(FuzzOsprey& p, int command) {
    static osprey::COspreyData* data = new osprey::COspreyData;
    data->SetDeviceType(command & 1 ? MORVANE_CEDAR : DEVICE_TYPE_NONE);
    fuzz::RunRoute<osprey::COspreySample>(p, *data, kOspreyRoutes[command], [&p](int own) {
        CByteArray bytes;
        UINT a = 0, b = 0, c = 0, d = 0;
        if (own == 0)
            p.GetSRAMSizeAdr(a, b, c, d);
        else
            p.GetRAMdata(0, 0x100000, 16, bytes);
        p.GetDataReceived(bytes);
    });
}

void Run(FuzzProtocol& p, std::uint8_t command) {
    CByteArray bytes;
    COleDateTime date;
    int hours = 0;
    int minutes = 0;
    UINT a = 0;
    UINT b = 0;
    UINT c = 0;
    switch (command % 18) {
        case 0:
            p.Echo(1000);
            break;
        case 1:
            p.FindDevice();
            break;
        case 2:
            p.GetSerialNumber();
            break;
        case 3:
            p.GetPatientReference();
            break;
        case 4:
            p.GetHourMeter(hours, minutes);
            break;
        case 5:
            p.GetADCSamples(bytes);
            break;
        case 6:
            p.GetHumidifierErrorStack(bytes);
            break;
        case 7:
            p.GetEmbeddedSoftwareVersion();
            break;
        case 8:
            p.GetDeviceDateTime(date);
            break;
        case 9:
            p.GetFlowBufferSizeAdress(a, b, c);
            break;
        case 10:
            p.GetADCRealCurve(bytes);
            break;
        case 11:
            p.GetRAMdata(0, 0x001000, 16, bytes);
            break;
        case 12:
            p.GetRAMdata(0, 0, NewProtocol::kMaxRamLength, bytes);
            break;
        case 13:
            p.GetRAMdata(3, 0xFFFFFF, 0x7000, bytes);
            break;
        case 14:
            p.GetRAMdata(0, 0, 0xFFFF, bytes);
            break;
        case 15:
            p.SetDeviceDateTime(COleDateTime(2024, 3, 3, 14, 5, 9));
            break;
        case 16:
            p.GetFlowBuffer(bytes);
            break;
        default:
            p.RecomputeSensorsOffsets();
            break;
    }
    p.GetDataReceived(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static FuzzProtocol* shared = new FuzzProtocol;  // 128 KiB of buffers each, made once
    static FuzzGannet* gannet = new FuzzGannet;
    static FuzzOsprey* osprey = new FuzzOsprey;
    // The Morvane commands follow the others, so that an input keeps the command it had.
    const int command = data[0] % (kSharedCommands + kGannetCommands + kOspreyCommands);
    const int ospreyFrom = kSharedCommands + kGannetCommands;
    ScriptedLink link(data + 2, size - 2);
    NewProtocol& protocol = command < kSharedCommands ? static_cast<NewProtocol&>(*shared)
                            : command < ospreyFrom    ? static_cast<NewProtocol&>(*gannet)
                                                      : *osprey;
    shared->link = gannet->link = osprey->link = &link;
    shared->checkSums = gannet->checkSums = osprey->checkSums = (data[1] & 1) == 0;
    protocol.SetSerialLink(&link);
    try {
        if (command < kSharedCommands)
            Run(*shared, static_cast<std::uint8_t>(command));
        else if (command < ospreyFrom)
            RunGannet(*gannet, command - kSharedCommands);
        else
            RunOsprey(*osprey, command - ospreyFrom);
    } catch (CException* e) {
        e->Delete();
    }
    protocol.SetSerialLink(nullptr);
    shared->link = gannet->link = osprey->link = nullptr;
    return 0;
}
