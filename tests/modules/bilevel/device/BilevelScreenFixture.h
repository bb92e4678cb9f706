#pragma once
// The Bilevel device screen on the kit's Morvane screen fixture, with the simulated Maple or
// MapleST, and a scratch data folder for its recordings.

#include <cstdint>
#include <functional>
#include <memory>

#include "modules/bilevel/device/CBilevelDevice.h"
#include "tests/modules/kit/device/MorvaneScreenFixture.h"
#include "tests/wren/SynchroLine.h"
#include "tools/devsim/modules/bilevel/BilevelDevice.h"

namespace bileveltest {

using Texts = screenkit::Texts;
using bilevel::CBilevelData;
using bilevel::CBilevelDevice;
using devsim::bilevel::BilevelDevice;

struct BilevelScreen {
    using View = CBilevelDevice;
    using Data = CBilevelData;
    using Device = BilevelDevice;
    // Another module's model byte is played by a Maple that answers with it.
    static std::shared_ptr<Device> Install(devsim::DeviceSimulator& sim, std::uint8_t model) {
        auto device = devsim::bilevel::Install(sim, model == '&' ? '&' : '%');
        sim.Update([model](devsim::DeviceState& s) { s.deviceType = model; });
        return device;
    }
};

class Screen : public screenkit::morvane::Screen<BilevelScreen> {
public:
    // `model` is the simulated device's model byte ('%' 2430, '&' 2440, or another module's);
    // `prepare` changes it before the link worker finds it.
    explicit Screen(std::uint8_t model = '%', const std::function<void(BilevelDevice&)>& prepare = {},
                    bool deviceFound = true)
        : screenkit::morvane::Screen<BilevelScreen>(model, prepare, deviceFound) {}
};

using SynchroLine = linktest::SynchroLine;

class DataFolder : public screenkit::morvane::DataFolder {
public:
    DataFolder() : screenkit::morvane::DataFolder("heron-bilevel-data-") {}
};

class ScreenTest : public screenkit::morvane::ScreenTest {
protected:
    ScreenTest() : screenkit::morvane::ScreenTest("heron-bilevel-screen-") {}
};

}  // namespace bileveltest
