// The Bilevel device screen's memory download from a simulated Morvane bilevel device, at the
// pace of a real line.

#include <cstdint>

#include "bench/DeviceDownload.h"
#include "modules/bilevel/device/CBilevelDevice.h"
#include "tools/devsim/modules/bilevel/BilevelDevice.h"

namespace {

// The third argument: the model byte ('%' the Maple's 32 K units, two blocks; '&' the MapleST's
// 40 K units, two blocks and a remainder).
struct BilevelDownload {
    using View = bilevel::CBilevelDevice;
    using Data = bilevel::CBilevelData;
    static constexpr INT_PTR kHeaderBytes = 47;
    static constexpr bool kLinkAfterShow = true;
    static unsigned Install(devsim::DeviceSimulator& sim, std::int64_t model) {
        devsim::bilevel::Install(sim, static_cast<std::uint8_t>(model));
        return model == '%' ? devsim::bilevel::Layout::kMapleWords : devsim::bilevel::Layout::kMapleSTWords;
    }
    static CSerialLink::SerialPortType Port(bool usb) { return usb ? CSerialLink::PORT_USB : CSerialLink::PORT_RS232; }
};

[[maybe_unused]] auto* const registered = bench::download::Register<BilevelDownload>("BM_BilevelDownload")
                                              -> Args({38400, 0, '&'}) -> Args({115200, 1, '&'})
                                                  -> Args({115200, 1, '%'}) -> ArgNames({"baud", "usb", "model"});

}  // namespace
