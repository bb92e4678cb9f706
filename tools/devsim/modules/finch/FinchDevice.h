#pragma once
// The fixed-pressure device of the Morvane platform (2400, the Morvane Alder) as the simulator
// plays it: the fixed-pressure device (tools/devsim/modules/fixed) with this model's identity.
//
// The state is read and changed under the simulator's lock (DeviceSimulator::Update).

#include <cstdint>
#include <memory>

#include "tools/devsim/modules/fixed/FixedDevice.h"

namespace devsim::finch {

struct FinchDevice : fixed::FixedDevice {
    static constexpr std::uint8_t kModel = 34;  // "@g" of the 2400
    static constexpr const char* kSoftwareVersion = "VER: S010600";
};

// Makes the simulator a Finch device; the state it answers from.
std::shared_ptr<FinchDevice> Install(DeviceSimulator& sim);

}  // namespace devsim::finch
