#pragma once
// The fixed-pressure devices as the simulator plays them (the Tern platform's 2450, the Morvane
// platform's 2400): they keep the prescription and the user settings as written, their live
// blower sample follows the set pressure while on line, and they answer the error counters and
// last errors in three pages from an error area a test may set, the pressure sensor's type and
// offset, and erasure by code. They have no memory to download; the shared commands give serial
// number, hour meter, patient reference, clock and software version. Each module's personality
// gives its identity and adds the letters only its device knows.
//
// The state is read and changed under the simulator's lock (DeviceSimulator::Update).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/devsim/sim/DeviceSimulator.h"

namespace devsim::fixed {

struct FixedDevice {
    // "@#" fields: set pressure, comfort pressure, maximum ramp, ramp, patient pressure,
    // pressure alter, flags (0x01 on line, 0x02 compliance, 0x40 ramp).
    std::array<std::uint8_t, 7> prescription{100, 40, 45, 10, 90, 1, 0x02};
    // "@!" bytes 9 to 12: a 16-bit value, the keys and humidifier-board byte, the humidifier
    // error.
    std::array<std::uint8_t, 4> status{0x12, 0x34, 0x00, 0x00};
    // "@d" bytes 2 to 21: unit, humidifier, language, the four reminder counts, four dates (day,
    // month, year - 2000), contrast.
    std::array<std::uint8_t, 20> userSettings{0x00, 0x23, 1, 6, 12, 12, 3, 1, 9, 24, 15, 3, 26, 9, 1, 27, 1, 6, 24, 5};
    // The set mask "@c" wrote last (the device does not report it).
    std::uint8_t reminderSetMask = 0;
    // Raw blower bytes of "@F" after the pressure: speed, temperature, voltage, current.
    std::array<std::uint8_t, 4> blower{50, 31, 100, 100};
    // The error area of "@n0" to "@n2", 20 bytes a page.
    std::array<std::uint8_t, 60> errorArea{};
    std::uint8_t sensorType = 2;
    std::uint8_t sensorOffset = 0x3C;
    int erasures = 0;

    bool Online() const { return (prescription[6] & 0x01) != 0; }
};

struct Identity {
    std::uint8_t model;  // "@g"
    const char* softwareVersion;
};

// Makes the simulator a fixed-pressure device answering from `device`; erasing everything puts
// back the prescription and user settings `device` held here.
void Install(DeviceSimulator& sim, const std::shared_ptr<FixedDevice>& device, const Identity& identity);

// The command's two hexadecimal digits into `target`, answered with `answer`.
Reply OneByte(std::uint8_t& target, const char* answer, const Command& c);

}  // namespace devsim::fixed
