#pragma once
// A device screen (Gannet's, or another configuration of the kit's device view on the simulated
// auto-CPAP device) on the kit's screen fixture.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "modules/gannet/device/CTernAutoDevice.h"
#include "tests/modules/kit/device/ScreenFixture.h"
#include "tests/wren/SynchroLine.h"
#include "tools/devsim/modules/gannet/GannetDevice.h"

namespace screentest {

namespace fs = std::filesystem;
using Texts = screenkit::Texts;
using gannet::CTernAutoDevice;
using ScreenFrame = screenkit::ScreenFrame<gannet::CTernAutoData>;

struct GannetScreen {
    using View = CTernAutoDevice;
    using Data = gannet::CTernAutoData;
    using Device = devsim::gannet::GannetDevice;
    static std::shared_ptr<Device> Install(devsim::DeviceSimulator& sim, std::uint8_t model) {
        return devsim::gannet::Install(sim, model);
    }
};

template <class View>
class ScreenOf : public screenkit::ScreenOf<GannetScreen, View> {
public:
    // `usb` puts the device behind a USB-serial bridge (the link settings file must then say so);
    // `model` is its model byte ('(' 2460, ')' 2470).
    explicit ScreenOf(const std::function<void(devsim::gannet::GannetDevice&)>& prepare = {}, bool paced = false,
                      unsigned speed = 38400, int com = 1, bool usb = false, std::uint8_t model = ')')
        : screenkit::ScreenOf<GannetScreen, View>(
              {.model = model, .paced = paced, .speed = speed, .com = com, .usb = usb}, prepare),
          gannet(this->device) {}
    std::shared_ptr<devsim::gannet::GannetDevice>& gannet;
};

using Screen = ScreenOf<CTernAutoDevice>;

using SynchroLine = linktest::SynchroLine;

class ScreenTest : public screenkit::ScreenTest {
protected:
    explicit ScreenTest(const std::string& link = "Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n")
        : screenkit::ScreenTest(link, "heron-gannet-screen-") {}
};

}  // namespace screentest
