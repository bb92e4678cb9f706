/*
 * Installs the fixed-pressure device under this model's identity and registers it as the "finch"
 * personality.
 */
#include "tools/devsim/modules/finch/FinchDevice.h"

#include "tools/devsim/modules/Personality.h"

namespace devsim::finch {

std::shared_ptr<FinchDevice> Install(DeviceSimulator& sim) {
    auto device = std::make_shared<FinchDevice>();
    fixed::Install(sim, device, {FinchDevice::kModel, FinchDevice::kSoftwareVersion});
    return device;
}

namespace {

void InstallPersonality(DeviceSimulator& sim) {
    // The returned pointer can be dropped, because the registered handlers keep the device alive.
    Install(sim);
}

const PersonalityRegistration g_finch("finch", &InstallPersonality);

}  // namespace

}  // namespace devsim::finch
