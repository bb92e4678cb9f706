#pragma once
// A bilevel device screen (or a test's class derived from it) on the kit's screen fixture, with
// the simulated Petrel device.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "modules/petrel/device/CTernBilDevice.h"
#include "tests/modules/kit/device/ScreenFixture.h"
#include "tools/devsim/modules/petrel/PetrelDevice.h"

namespace bileveltest {

using Texts = screenkit::Texts;
using DeviceFrame = screenkit::ScreenFrame<petrel::CTernBilData>;

struct PetrelScreen {
    using View = petrel::CTernBilDevice;
    using Data = petrel::CTernBilData;
    using Device = devsim::petrel::PetrelDevice;
    static std::shared_ptr<Device> Install(devsim::DeviceSimulator& sim, std::uint8_t model) {
        return devsim::petrel::Install(sim, model);
    }
};

// The simulator playing the model byte given (on serial port `com` at `speed`, or behind a
// USB-serial bridge when `usb`: the link settings file must then say so).
template <class View>
class ScreenOf : public screenkit::ScreenOf<PetrelScreen, View> {
public:
    explicit ScreenOf(BYTE model, const std::function<void(devsim::petrel::PetrelDevice&)>& prepare = {}, int com = 1,
                      unsigned speed = 38400, bool usb = false)
        : screenkit::ScreenOf<PetrelScreen, View>(
              {.model = model, .speed = speed, .com = com, .usb = usb, .handOver = screenkit::HandOver::kBeforeUpdate},
              prepare) {}
};

}  // namespace bileveltest
