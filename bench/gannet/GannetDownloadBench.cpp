// The auto-CPAP device screen's memory download, at the pace of a real line.

#include <cstdint>

#include "bench/DeviceDownload.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "tools/devsim/modules/gannet/GannetDevice.h"

namespace {

// The third argument: kilowords of memory. An echoing COM port is found at 38,400 baud at most.
struct GannetDownload {
    using View = gannet::CTernAutoDevice;
    using Data = gannet::CTernAutoData;
    static constexpr INT_PTR kHeaderBytes = 76;
    static constexpr bool kLinkAfterShow = false;
    static unsigned Install(devsim::DeviceSimulator& sim, std::int64_t kilowords) {
        const auto words = static_cast<unsigned>(kilowords) * 1024;
        auto device = devsim::gannet::Install(sim, ')');
        sim.Update([&](devsim::DeviceState&) { device->Resize(words); });
        return words;
    }
    static CSerialLink::SerialPortType Port(bool) { return CSerialLink::PORT_RS232; }
};

[[maybe_unused]] auto* const registered = bench::download::Register<GannetDownload>("BM_DownloadCompliance")
                                              -> Args({38400, 0, 24}) -> Args({921600, 1, 72})
                                                  -> ArgNames({"baud", "usb", "kwords"});

}  // namespace
