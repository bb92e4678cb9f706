// The Osprey device screen's memory download from a simulated Morvane auto-CPAP device, at the
// pace of a real line.

#include <cstdint>

#include "bench/DeviceDownload.h"
#include "modules/osprey/device/COspreyDevice.h"
#include "tools/devsim/modules/osprey/OspreyDevice.h"

namespace {

// The third argument: the model byte ('#' 32 K units, two blocks; '$' 40 K units, two blocks and a
// remainder).
struct OspreyDownload {
    using View = osprey::COspreyDevice;
    using Data = osprey::COspreyData;
    static constexpr INT_PTR kHeaderBytes = 47;
    static constexpr bool kLinkAfterShow = true;
    static unsigned Install(devsim::DeviceSimulator& sim, std::int64_t model) {
        devsim::osprey::Install(sim, static_cast<std::uint8_t>(model));
        return model == '#' ? devsim::osprey::Layout::kBirchWords : devsim::osprey::Layout::kCedarWords;
    }
    static CSerialLink::SerialPortType Port(bool usb) { return usb ? CSerialLink::PORT_USB : CSerialLink::PORT_RS232; }
};

[[maybe_unused]] auto* const registered = bench::download::Register<OspreyDownload>("BM_OspreyDownload")
                                              -> Args({38400, 0, '$'}) -> Args({115200, 1, '$'})
                                                  -> Args({115200, 1, '#'}) -> ArgNames({"baud", "usb", "model"});

}  // namespace
