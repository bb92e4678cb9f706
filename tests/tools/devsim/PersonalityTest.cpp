/*
 * Checks that a name leads to an installer and what that installer leaves in a DeviceSimulator.
 * The tests look a personality up, run the installer on a new simulator and read the result back
 * through Snapshot and HandlerFor. Where a model is given, its byte goes into the state before the
 * install, because the installer keeps a byte it finds there and falls back on a default when none
 * was set.
 */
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
    // The installer changes the version and leaves the model as a default-constructed state has
    // it.
    EXPECT_EQ(sim.Snapshot().deviceType, devsim::DeviceState{}.deviceType);
}

}  // namespace

namespace {

TEST(Personality, TheGannetDevicePlaysTheModelItIsGiven) {
    const devsim::InstallPersonality install = devsim::FindPersonality("gannet");
    ASSERT_NE(install, nullptr);
    struct Case {
        int given;  // -1: none
        // 0x22 is neither '(' nor ')' and is still kept, while no byte at all ends as '('.
        std::uint8_t model;
    } cases[] = {{0x28, '('}, {0x29, ')'}, {-1, '('}, {0x22, 0x22}};
    for (const Case& c : cases) {
        devsim::DeviceSimulator sim;
        if (c.given >= 0)
            sim.Update([&](devsim::DeviceState& s) { s.deviceType = static_cast<std::uint8_t>(c.given); });
        install(sim);
        EXPECT_EQ(sim.Snapshot().deviceType, c.model) << c.given;
        EXPECT_TRUE(sim.HandlerFor('!')) << "its own letters answer";
        EXPECT_TRUE(sim.HandlerFor('Z')) << "beside the shared ones";
    }
}

}  // namespace

namespace {

TEST(Personality, TheOspreyDevicePlaysEitherModel) {
    const devsim::InstallPersonality install = devsim::FindPersonality("osprey");
    ASSERT_NE(install, nullptr);
    struct Case {
        int given;  // -1: none
        std::uint8_t model;
    } cases[] = {{'#', '#'}, {'$', '$'}, {-1, '$'}};
    // Without a given byte the update is skipped and '$' is expected.
    for (const Case& c : cases) {
        devsim::DeviceSimulator sim;
        if (c.given >= 0)
            sim.Update([&](devsim::DeviceState& s) { s.deviceType = static_cast<std::uint8_t>(c.given); });
        install(sim);
        EXPECT_EQ(sim.Snapshot().deviceType, c.model) << c.given;
        EXPECT_TRUE(sim.HandlerFor('!')) << "the auto-CPAP letters answer";
        EXPECT_TRUE(sim.HandlerFor('Y')) << "and the memory's";
    }
}

}  // namespace
