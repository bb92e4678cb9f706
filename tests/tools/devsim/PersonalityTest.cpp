#include <gtest/gtest.h>

#include <algorithm>

#include "tools/devsim/modules/Personality.h"

namespace {

TEST(Personality, AModuleIsFoundByNameAndMakesTheDeviceItsOwn) {
    const auto names = devsim::PersonalityNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "skeleton"), names.end());
    EXPECT_EQ(devsim::FindPersonality("nosuch"), nullptr);
    EXPECT_EQ(devsim::FindPersonality("Skeleton"), nullptr) << "names are the modules' folders";

    const devsim::InstallPersonality install = devsim::FindPersonality("skeleton");
    ASSERT_NE(install, nullptr);
    devsim::DeviceSimulator sim;
    install(sim);
    EXPECT_EQ(sim.Snapshot().softwareVersion, "SKELETON 1.0");
    EXPECT_EQ(sim.Snapshot().deviceType, devsim::DeviceState{}.deviceType);
}

}  // namespace
