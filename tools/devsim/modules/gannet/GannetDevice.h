#pragma once
// The auto-CPAP device of the Tern platform (2460 Birch, 2470 Cedar) as the simulator plays it:
// what both platforms' auto-CPAP devices answer alike (tools/devsim/modules/autocpap) over the
// Tern word memory (tools/devsim/modules/tern) in Gannet's layout, with Gannet's values, sessions
// and patient names.
//
// The state is read and changed under the simulator's lock (DeviceSimulator::Update).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/devsim/modules/autocpap/AutoCpapDevice.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace devsim::gannet {

// Word addresses of the memory layout.
struct Layout {
    static constexpr unsigned kWords = 0x4000;  // the whole of bank 0, downloaded from 0
    static constexpr unsigned kIdentity = 0x0100;
    static constexpr unsigned kIdentitySize = 0x0100;
    static constexpr unsigned kInfoStack = 35;  // words into the identity block
    static constexpr unsigned kErrorStack = 68;
    static constexpr unsigned kHHErrorStack = 122;
    static constexpr unsigned kInventory = 20;
    static constexpr unsigned kPatientInfo = 0x0200;
    static constexpr unsigned kPatientInfoSize = 0x0100;
    // Where a device with the full area of 512 words keeps it (SetPatientNames).
    static constexpr unsigned kFullPatientInfo = 0x0800;
    static constexpr unsigned kFullPatientInfoSize = 0x0200;
    static constexpr unsigned kCompliance = 0x0300;
    static constexpr unsigned kComplianceSize = 3;
    static constexpr unsigned kConfigBlock = 0x0310;
    static constexpr unsigned kConfigBlockSize = 15;
    static constexpr unsigned kSettingsStack = 0x0400;
    static constexpr unsigned kSettingsEntries = 10;
    static constexpr unsigned kSettingsEntrySize = 12;
    static constexpr unsigned kProgrammedSets = 0x0600;
    static constexpr unsigned kSetSize = 56;
    static constexpr unsigned kSetCount = 8;
    static constexpr unsigned kRing = 0x1000;
    static constexpr unsigned kRingSize = 0x2000;
    static constexpr unsigned kFlow = 0x3000;
    static constexpr unsigned kFlowSize = 0x0800;
    static constexpr unsigned kHeaderWords = 38;  // a session header, between its two markers
};

// Gannet's layout of bank 0.
inline constexpr tern::MemoryLayout kMemoryLayout = tern::LayoutOf<Layout>();

struct GannetDevice : autocpap::AutoCpapDevice {
    GannetDevice() : AutoCpapDevice(kMemoryLayout) {}

    // Appends a session of `minutes` minute records starting at the given date to the ring, its
    // checksum the device's; a session that passes the ring's end goes on at its start.
    void AddSession(int day, int month, int year, int hour, int minute, int minutes, int pressure);
    // The patient information area of 512 words that the device keeps, holding the patient's last
    // and first names (30 and 20 characters, two words a character: high byte, low byte) and two
    // empty physician fields.
    void SetPatientNames(const std::u16string& last, const std::u16string& first);
};

using tern::ScriptedBuffer;

// Makes the simulator a Gannet device of the model byte given ('(' 2460, ')' 2470), with three
// nights in memory; the state it answers from.
std::shared_ptr<GannetDevice> Install(DeviceSimulator& sim, std::uint8_t model = ')');

}  // namespace devsim::gannet
