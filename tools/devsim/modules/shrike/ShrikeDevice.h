#pragma once
// The fixed-pressure device of the Tern platform (2450) as the simulator plays it: the
// fixed-pressure device (tools/devsim/modules/fixed) with this model's identity and the
// first-boot flags ("@H"), which only it has.
//
// The state is read and changed under the simulator's lock (DeviceSimulator::Update).

#include <cstdint>
#include <memory>

#include "tools/devsim/modules/fixed/FixedDevice.h"

namespace devsim::shrike {

struct ShrikeDevice : fixed::FixedDevice {
    static constexpr std::uint8_t kModel = 39;  // "@g" of the 2450

    std::uint8_t firstBoot = 1;
};

// Makes the simulator a Shrike device; the state it answers from.
std::shared_ptr<ShrikeDevice> Install(DeviceSimulator& sim);

}  // namespace devsim::shrike
