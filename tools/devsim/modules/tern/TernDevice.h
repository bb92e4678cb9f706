#pragma once
// A Tern-platform device as the simulator plays it beside its word memory: what every Tern model
// keeps and answers alike (start-up flags, inventory number, card and session sizes, compliance
// delay, reboot, voltages and sensors, motor block, offset calibration, user configuration and
// live variables). A personality gives the memory layout and the commanded pressure, and
// registers its own letters on top.
//
// The state is read and changed under the simulator's lock (DeviceSimulator::Update).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/devsim/modules/tern/TernMemory.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace devsim::tern {

struct TernDevice : WordMemory {
    explicit TernDevice(const MemoryLayout& layout);

    // "@d" answer bytes 2-29.
    std::array<std::uint8_t, 28> userSettings{};
    // The reminder nibble last written by "@c" (the device does not report it).
    std::uint8_t reminderFlags = 0;
    std::uint8_t firstBoot = 1;
    std::uint8_t bluetooth = 0;
    std::string inventory = "INV0000001";
    std::uint8_t cardType = 1;
    int complianceDelay = 0;
    // "@B" answer bytes 2-16: sensor types, a spare byte, six voltages in millivolts.
    std::array<std::uint8_t, 15> voltages{};
    // "@}" answer bytes 2-30.
    std::array<std::uint8_t, 29> motor{};
    // Live variables: the mask pressure (1/100 cmH2O) follows the commanded pressure.
    int maskPressure = 0;
    // Steps of the live pressure byte per cmH2O: tenths, or fifths on a bilevel model.
    int pressureStepsPerCmH2O = 10;
    int reboots = 0;

    // The pressure the device is set to hold, hundredths of cmH2O; 0 when it does not run.
    virtual int CommandedPressure() const { return 0; }
    // The reminders of the user configuration (code 0x10); a personality erases its own parts
    // and calls this.
    void EraseOwn(unsigned code) override;
    // Writes the inventory number into the identity block too.
    void SetInventory(const std::string& number);
};

// The memory's letters and every letter above, for `device`.
void InstallTernDevice(DeviceSimulator& sim, const std::shared_ptr<TernDevice>& device);

}  // namespace devsim::tern
