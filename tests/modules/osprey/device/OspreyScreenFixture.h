#pragma once
// The Osprey device screen on the kit's screen fixture, with the simulated Osprey device, and a
// scratch data folder for its recordings.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "modules/osprey/device/COspreyDevice.h"
#include "tests/modules/kit/device/MorvaneScreenFixture.h"
#include "tests/wren/SynchroLine.h"
#include "tools/devsim/modules/osprey/OspreyDevice.h"

namespace ospreytest {

namespace fs = std::filesystem;
using Texts = screenkit::Texts;
using devsim::osprey::OspreyDevice;
using osprey::COspreyData;
using osprey::COspreyDevice;

using ScreenFrame = screenkit::ScreenFrame<COspreyData>;

struct OspreyScreen {
    using View = COspreyDevice;
    using Data = COspreyData;
    using Device = OspreyDevice;
    // Another module's model byte is played by a Cedar that answers with it.
    static std::shared_ptr<Device> Install(devsim::DeviceSimulator& sim, std::uint8_t model) {
        auto device = devsim::osprey::Install(sim, model == '#' ? '#' : '$');
        sim.Update([model](devsim::DeviceState& s) { s.deviceType = model; });
        return device;
    }
};

class Screen : public screenkit::morvane::Screen<OspreyScreen> {
public:
    // `prepare` changes the simulated device before the link worker finds it; `model` is its
    // model byte ('#' 2410, '$' 2420, or another module's).
    // With `deviceFound` false the link worker is handed over as if it had not found the device.
    explicit Screen(std::uint8_t model = '$', const std::function<void(OspreyDevice&)>& prepare = {},
                    bool deviceFound = true)
        : screenkit::morvane::Screen<OspreyScreen>(model, prepare, deviceFound) {}
};

using SynchroLine = linktest::SynchroLine;

// A scratch folder beside the "program" for the recordings' "DATA" and "ACQ_AUTO.INI".
class DataFolder : public screenkit::morvane::DataFolder {
public:
    DataFolder() : screenkit::morvane::DataFolder("heron-osprey-data-") {}
};

class ScreenTest : public screenkit::morvane::ScreenTest {
protected:
    ScreenTest() : screenkit::morvane::ScreenTest("heron-osprey-screen-") {}
};

}  // namespace ospreytest
