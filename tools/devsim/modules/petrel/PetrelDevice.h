#pragma once
// The bilevel device of the Tern platform (2480 Maple, 2490 MapleST) as the simulator plays it:
// what both platforms' bilevel devices answer alike (tools/devsim/modules/bilevelshared: the
// configuration with Petrel's calibration byte, defaults, detection settings and programmed sets
// kept as written and answered back, debug state, samples), its 28-byte stream frames; its
// memory bank 0 is the Tern word memory (tools/devsim/modules/tern) in Petrel's layout: nights
// of sessions with 84-byte headers and 8-byte blocks, a session in progress (its header and
// running sums kept apart, its blocks in the ring behind a marked header), the configuration area
// with its stacks, a patient area of 512 words with names, the settings stack, the
// programmed-sets table and a flow buffer.
//
// The state is read and changed under the simulator's lock (DeviceSimulator::Update).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/devsim/modules/bilevelshared/SharedBilevelDevice.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace devsim::petrel {

// Word addresses of the memory layout.
struct Layout {
    static constexpr unsigned kWords = 0x4000;  // the whole of bank 0, downloaded from 0
    static constexpr unsigned kIdentity = 0x0100;
    static constexpr unsigned kIdentitySize = 0x0100;
    static constexpr unsigned kInfoStack = 35;  // words into the configuration area
    static constexpr unsigned kErrorStack = 68;
    static constexpr unsigned kHHErrorStack = 122;
    static constexpr unsigned kInventory = 20;
    static constexpr unsigned kPatientInfo = 0x0800;
    static constexpr unsigned kPatientInfoSize = 0x0200;
    static constexpr unsigned kCompliance = 0x0300;
    static constexpr unsigned kComplianceSize = 3;
    static constexpr unsigned kConfigBlock = 0x0310;
    static constexpr unsigned kConfigBlockSize = 15;
    static constexpr unsigned kSettingsStack = 0x0400;
    static constexpr unsigned kSettingsEntries = 10;
    static constexpr unsigned kSettingsEntrySize = 16;
    static constexpr unsigned kSettingsNewest = 2;
    static constexpr unsigned kProgrammedSets = 0x0600;
    static constexpr unsigned kSetSize = 32;
    static constexpr unsigned kSetCount = 8;
    static constexpr unsigned kRing = 0x1000;
    static constexpr unsigned kRingSize = 0x2000;
    static constexpr unsigned kFlow = 0x3000;
    static constexpr unsigned kFlowSize = 0x0800;
    // The session in progress's header and running sums, as "@w" reports them.
    static constexpr unsigned kCurrentSession = 0x0C00;
    static constexpr unsigned kHeaderWords = 42;  // a session header, between its two markers
    static constexpr unsigned kPreviousWord = 20;
    static constexpr unsigned kBlockCountWord = 25;
    static constexpr unsigned kBlockWords = 4;
    static constexpr unsigned kRunningSumsWords = 16;
};

struct PetrelDevice : bilevelshared::SharedBilevelDevice {
    PetrelDevice();

    // Appends a night of `minutes` one-minute blocks starting at the given date to the ring, its
    // checksum the device's; bilevel with `ipap` and `epap` (tenths of cmH2O), or CPAP at `ipap`
    // when `epap` is 0.
    void AddSession(int day, int month, int year, int hour, int minute, int minutes, int ipap, int epap);
    // The session in progress, `blocks` minutes long: its header and running sums at
    // kCurrentSession; in the ring at the write position, where it will be stored, the markers
    // round a copy of its header and its blocks (block b: rate 10 + b % 17, spontaneous cycles
    // 20 + b % 50, leak 5 + b % 40, volume 30 + b % 60; a settings change every 25th).
    void SetSessionInProgress(unsigned blocks);
    void SetCurrentSession(unsigned blocks) override { SetSessionInProgress(blocks); }
    unsigned CurrentSessionSize() const override { return Layout::kHeaderWords + Layout::kRunningSumsWords; }
    unsigned CurrentSessionAddress() const override { return Layout::kCurrentSession; }
};

// Makes the simulator a Petrel device of the model byte given ('*' 2480, '+' 2490), with three
// nights in memory; the state it answers from.
std::shared_ptr<PetrelDevice> Install(DeviceSimulator& sim, std::uint8_t model = '*');

}  // namespace devsim::petrel
