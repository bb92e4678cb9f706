// The skeleton module's device: the shared commands only, and a software version that says which
// personality answers. The slot every module's personality takes.

#include "tools/devsim/modules/Personality.h"

namespace devsim {
namespace {

void Install(DeviceSimulator& sim) {
    sim.Update([](DeviceState& s) { s.softwareVersion = "SKELETON 1.0"; });
}

const PersonalityRegistration g_skeleton("skeleton", &Install);

}  // namespace
}  // namespace devsim
