#pragma once
// The auto-CPAP device of the Morvane platform (2410 Birch, 2420 Cedar) as the simulator plays it:
// what the auto-CPAP devices of both platforms answer alike (tools/devsim/modules/autocpap) over
// the word memory of tools/devsim/modules/tern, laid out as a Morvane device keeps it. Its memory
// counts from 0x100000, where a download starts: the identity block with its stacks, the patient
// block, the global counters and configuration data, the record of the session in progress (one
// field a unit), the settings stack, the programmed sets and the session ring up to the
// memory's last unit. A session in the ring is its start marker (units 0x00FE, 0x00A1), its
// header of 36 fields one byte a unit (high byte first), the end marker (0x0003, 0x0092) and
// six units a minute; each header points at the record before it (the oldest at itself) and
// carries the device's checksum. "@Y" has four fields: the size, the ring's start, its length and
// where the session in progress begins.
//
// The state is read and changed under the simulator's lock (DeviceSimulator::Update).

#include <cstdint>
#include <memory>
#include <string>

#include "tools/devsim/modules/autocpap/AutoCpapDevice.h"
#include "tools/devsim/modules/morvane/MorvaneLayout.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace devsim::osprey {

// Unit addresses of the memory layout: the Morvane devices' (tools/devsim/modules/morvane) and
// Osprey's own.
struct Layout : morvane::Layout {
    static constexpr unsigned kBirchWords = 32 * 1024;  // two download blocks
    static constexpr unsigned kCedarWords = 40 * 1024;  // two blocks and a remainder of 8192 units
    static constexpr unsigned kPatientInfo = kBase + 0x0200;
    static constexpr unsigned kPatientInfoSize = 0x0040;
    static constexpr unsigned kHeaderFields = 36;  // "@T": the header's fields, two bytes each
    static constexpr unsigned kHeaderWords = kHeaderFields;
    static constexpr unsigned kSettingsEntrySize = 12;
    static constexpr unsigned kSetSize = 56;
    // The patient block with the names (one byte a unit), beside the short area above.
    static constexpr unsigned kFullPatientInfo = kBase + 0x0800;
    static constexpr unsigned kFullPatientInfoSize = 0x0200;
    // Units of a record before its minutes: two markers, the header, two markers.
    static constexpr unsigned kRecordHead = 2 + 2 * kHeaderFields + 2;
    static constexpr unsigned kMinuteUnits = 6;
};

// The layout of a model whose memory holds `words` units from its base; the ring ends one unit
// before the memory does.
tern::MemoryLayout MemoryLayout(unsigned words);

using autocpap::Therapy;

struct OspreyDevice : autocpap::AutoCpapDevice {
    explicit OspreyDevice(unsigned words) : AutoCpapDevice(MemoryLayout(words)) {}

    // Appends a session of `minutes` minute blocks starting at the given date (year in the
    // century) to the ring, recorded with `therapy` at `pressure`; one that passes the ring's end
    // goes on at its start. False, nothing written, when it does not fit.
    bool AddSession(int day, int month, int year, int hour, int minute, int minutes, int pressure);
    // The patient block with the names, high byte first, at its own place (what "@w" reports).
    void SetPatientNames(const std::u16string& last, const std::u16string& first);
    // The record of the session in progress: `records` minutes, their units in the ring behind
    // the newest session.
    void SetCurrentSession(unsigned records) override;
    unsigned CurrentSessionSize() const override { return Layout::kHeaderFields; }
    unsigned CurrentSessionAddress() const override { return Layout::kCurrentSession; }
};

// Makes the simulator an Osprey device of the model byte given ('#' 2410, '$' 2420), with three
// nights in memory; the state it answers from.
std::shared_ptr<OspreyDevice> Install(DeviceSimulator& sim, std::uint8_t model = '$');

}  // namespace devsim::osprey
