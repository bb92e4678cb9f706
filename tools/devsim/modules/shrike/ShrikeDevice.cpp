/*
 * Sets up the fixed-pressure device with this model's byte and version, then adds the one command
 * that keeps the first-boot flags.
 */
#include "tools/devsim/modules/shrike/ShrikeDevice.h"

#include "tools/devsim/modules/Personality.h"

namespace devsim::shrike {

std::shared_ptr<ShrikeDevice> Install(DeviceSimulator& sim) {
    auto device = std::make_shared<ShrikeDevice>();
    fixed::Install(sim, device, {ShrikeDevice::kModel, "VER: T450100"});
    // The captured pointer keeps the device alive even when the caller drops the returned one.
    sim.Register('H', [device](DeviceSimulator&, DeviceState&, const Command& c) {
        return fixed::OneByte(device->firstBoot, "@H", c);
    });
    return device;
}

namespace {

void InstallPersonality(DeviceSimulator& sim) {
    Install(sim);
}

const PersonalityRegistration g_shrike("shrike", &InstallPersonality);

}  // namespace

}  // namespace devsim::shrike
