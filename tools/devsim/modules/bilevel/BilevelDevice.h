#pragma once
// The bilevel device of the Morvane platform (2430 Maple, 2440 MapleST) as the simulator plays it:
// what both platforms' bilevel devices answer alike (tools/devsim/modules/bilevelshared) over the
// word memory of tools/devsim/modules/tern, laid out as a Morvane device keeps it. Its memory
// counts from 0x100000, where a download starts: the identity block with its stacks, the patient
// block (names two units a character, high byte first), the global counters and configuration
// data, the header of the session in progress (one field a unit; "@w"), the settings stack of
// ten 13-unit entries ("@x"), the programmed sets (a date and 23 values each; "@/") and the
// session ring up to the memory's last unit. A session in the ring is written as
// SessionRecords.h lays it out (the tests' download images use the same records): markers, its
// 84 header bytes one a unit, seven units a minute; each header points at the record before it
// (the oldest at itself) and carries the device's checksum. The session in progress lies in the
// ring at the write position, where it will be stored, as the device records it: the start
// marker, then its header and its minutes one byte a unit, 14 units a minute. "@Y" has four fields: the size, the
// ring's start, its length and where the session in progress begins; "@T" gives the header's 42 fields.
//
// The state is read and changed under the simulator's lock (DeviceSimulator::Update).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/devsim/modules/bilevel/SessionRecords.h"
#include "tools/devsim/modules/bilevelshared/SharedBilevelDevice.h"
#include "tools/devsim/modules/morvane/MorvaneLayout.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace devsim::bilevel {

// Unit addresses of the memory layout: the Morvane devices' (tools/devsim/modules/morvane) and
// Bilevel's own.
struct Layout : morvane::Layout {
    static constexpr unsigned kMapleWords = 32 * 1024;    // two download blocks
    static constexpr unsigned kMapleSTWords = 40 * 1024;  // two blocks and a remainder of 8192 units
    static constexpr unsigned kHeaderFields = 42;         // "@T": the header's fields, two bytes each
    static constexpr unsigned kHeaderWords = kHeaderFields;
    static constexpr unsigned kHeaderBytes = 2 * kHeaderFields;
    static constexpr unsigned kPreviousWord = 20;  // header fields 20 and 21, low half first
    static constexpr unsigned kBlockCountWord = 25;
    static constexpr unsigned kSettingsEntrySize = 13;
    static constexpr unsigned kSetSize = 32;
    static constexpr unsigned kPatientInfo = kBase + 0x0800;
    static constexpr unsigned kPatientInfoSize = 0x0200;
    // Units of a record before its minutes: two markers, the header, two markers.
    static constexpr unsigned kRecordHead = 2 + kHeaderBytes + 2;
    static constexpr unsigned kMinuteUnits = 7;
    // The session in progress: the start marker and the header, then 14 units a minute.
    static constexpr unsigned kRunningHead = 2 + kHeaderBytes;
    static constexpr unsigned kRunningMinuteUnits = 2 * kMinuteUnits;
};

// The layout of a model whose memory holds `words` units from its base; the ring ends one unit
// before the memory does.
tern::MemoryLayout MemoryLayout(unsigned words);

struct BilevelDevice : bilevelshared::SharedBilevelDevice {
    explicit BilevelDevice(unsigned words);

    // Appends a stored session to the ring: its header (the previous session's address and the
    // checksum are set here) and its minutes. One that passes the ring's end goes on at its start.
    // False, nothing written, when it does not fit.
    bool WriteSession(SessionHeader header, const std::vector<Minute>& minutes);
    // A night of `minutes` minutes starting at the given date (year in the century), bilevel at
    // `ipap` and `epap` (tenths of cmH2O), or CPAP at `ipap` when `epap` is 0; its counters are
    // what its minutes mark (an obstructive event every 11th minute, a third of them hypopnoeas,
    // snoring every 13th).
    bool AddSession(int day, int month, int year, int hour, int minute, int minutes, int ipap, int epap);
    // The session in progress, `records` minutes long: its header at kCurrentSession, pointing at
    // the newest stored session; in the ring at the write position, where it will be stored, the
    // start marker, a copy of its header and its minutes, one byte a unit.
    void SetCurrentSession(unsigned records) override;
    unsigned CurrentSessionSize() const override { return Layout::kHeaderFields; }
    unsigned CurrentSessionAddress() const override { return Layout::kCurrentSession; }

    // The header of a night (its previous pointer left 0, its checksum the right one).
    SessionHeader NightHeader(int day, int month, int year, int hour, int minute, int minutes, int ipap,
                              int epap) const;
    static std::vector<Minute> NightMinutes(int minutes, bool changed);
    // A record in the ring at `at` (markers, header bytes, minutes), wrapping; where it ends.
    unsigned WriteRecord(unsigned at, const SessionHeader& header, const std::vector<Minute>& minutes);
};

// Makes the simulator a Bilevel device of the model byte given ('%' 2430, '&' 2440), with three
// nights in memory; the state it answers from.
std::shared_ptr<BilevelDevice> Install(DeviceSimulator& sim, std::uint8_t model = '%');

}  // namespace devsim::bilevel
