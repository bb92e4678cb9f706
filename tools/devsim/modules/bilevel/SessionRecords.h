#pragma once
// Bilevel session records as the Morvane bilevel devices write them, for the simulator's ring and
// for the tests' download images alike: the 84-byte header of 42 big-endian words (a one-byte
// field in the word's low byte, a 32-bit field low word first), then one block per minute: 14
// bytes (seven 16-bit values) from the device, 7 bytes (one byte each) on a memory card. The
// checksum (header byte 83) is the low byte of the sum of the header's values (bytes 1 to 81) and
// of every minute value. In the device's ring a record takes the start marker (units 0x00FE,
// 0x00A1), its header one byte a unit, the end marker (0x0003, 0x0092), then its minutes two
// bytes a unit; the session in progress the start marker, then header and minutes one byte a
// unit. Header-only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace devsim::bilevel {

struct SessionHeader {
    std::uint8_t day = 0x14, month = 0x03, year = 0x24, hour = 0x22, minute = 0x30;  // BCD: 14/03/2024 22:30
    std::uint8_t durationHours = 8, durationMinutes = 0, usageHours = 7, usageMinutes = 45;
    std::uint8_t meanRate = 15, meanIE = 40, spontaneous = 80;
    std::uint16_t totalCycles = 7000;
    std::uint8_t meanLeak = 20;
    std::uint16_t obstructiveApneas = 0, centralApneas = 0, obstructiveHypopneas = 0, centralHypopneas = 0;
    std::uint16_t snorings = 0, runs = 0;
    std::uint32_t previousSession = 0;
    std::uint8_t settingsChanges = 0;
    std::uint16_t maskOff = 0, rampMinutes = 0;
    std::optional<std::uint16_t> blocks = std::nullopt;  // the minutes given, unless set
    std::uint16_t withoutCycle = 0;
    std::uint8_t cpapPressure = 80, patientPressure = 80, comfortPressure = 40, rampTime = 15, maxRampTime = 45;
    std::uint8_t flags = 0x08;  // bit 3: bilevel mode
    std::uint8_t ipap = 150, epap = 50, backupRate = 105, ieCode = 120;
    std::uint8_t inspiratorySensitivity = 3, expiratorySensitivity = 2, riseTime = 2, spare = 0;
    std::optional<std::uint8_t> checksum = std::nullopt;  // the right one, unless set
};

// One minute: rate, spontaneous share, leak, events (obstructive low nibble, central high), runs
// (bit 7 a settings change), snores (bit 7 in ramp), the seventh value.
struct Minute {
    short rate = 15, spontaneous = 80, leak = 20, events = 0, runs = 0, snores = 0, seventh = 0;
};

inline std::vector<Minute> Minutes(std::size_t count, Minute m = {}) {
    return std::vector<Minute>(count, m);
}

inline constexpr std::size_t kHeaderBytes = 84;
inline constexpr std::size_t kDeviceMinuteBytes = 14;
inline constexpr std::size_t kCardMinuteBytes = 7;
inline constexpr std::size_t kBlockCountByte = 50;

// The header's settings in the settings stack's order (prescribed and patient pressure, comfort,
// ramp, maximum ramp, flags, IPAP, EPAP, backup frequency, I:E code, the two sensitivities, rise
// time); what `values` does not give stays.
inline void SetHeaderSettings(SessionHeader& h, const std::vector<std::uint16_t>& values) {
    std::uint8_t* fields[] = {&h.cpapPressure,
                              &h.patientPressure,
                              &h.comfortPressure,
                              &h.rampTime,
                              &h.maxRampTime,
                              &h.flags,
                              &h.ipap,
                              &h.epap,
                              &h.backupRate,
                              &h.ieCode,
                              &h.inspiratorySensitivity,
                              &h.expiratorySensitivity,
                              &h.riseTime};
    for (std::size_t i = 0; i < values.size() && i < std::size(fields); ++i)
        *fields[i] = static_cast<std::uint8_t>(values[i]);
}

// The record a device (or, with `card`, a memory card) stores: header, then the minutes.
inline std::vector<std::uint8_t> SessionRecord(const SessionHeader& h, const std::vector<Minute>& minutes,
                                               bool card = false) {
    const std::uint16_t blocks = h.blocks.value_or(static_cast<std::uint16_t>(minutes.size()));
    const std::uint16_t words[41] = {h.day,
                                     h.month,
                                     h.year,
                                     h.hour,
                                     h.minute,
                                     h.durationHours,
                                     h.durationMinutes,
                                     h.usageHours,
                                     h.usageMinutes,
                                     h.meanRate,
                                     h.meanIE,
                                     h.spontaneous,
                                     h.totalCycles,
                                     h.meanLeak,
                                     h.obstructiveApneas,
                                     h.centralApneas,
                                     h.obstructiveHypopneas,
                                     h.centralHypopneas,
                                     h.snorings,
                                     h.runs,
                                     static_cast<std::uint16_t>(h.previousSession & 0xFFFF),
                                     static_cast<std::uint16_t>(h.previousSession >> 16),
                                     h.settingsChanges,
                                     h.maskOff,
                                     h.rampMinutes,
                                     blocks,
                                     h.withoutCycle,
                                     h.cpapPressure,
                                     h.patientPressure,
                                     h.comfortPressure,
                                     h.rampTime,
                                     h.maxRampTime,
                                     h.flags,
                                     h.ipap,
                                     h.epap,
                                     h.backupRate,
                                     h.ieCode,
                                     h.inspiratorySensitivity,
                                     h.expiratorySensitivity,
                                     h.riseTime,
                                     h.spare};
    std::vector<std::uint8_t> out;
    const auto put16 = [&](std::uint16_t w) {
        out.push_back(static_cast<std::uint8_t>(w >> 8));
        out.push_back(static_cast<std::uint8_t>(w));
    };
    std::uint32_t sum = 0;
    for (std::uint16_t w : words) {
        put16(w);
        sum += w;
    }
    put16(0);  // the checksum, below
    for (const Minute& m : minutes)
        for (short v : {m.rate, m.spontaneous, m.leak, m.events, m.runs, m.snores, m.seventh}) {
            if (card) {
                out.push_back(static_cast<std::uint8_t>(v));
                sum += static_cast<std::uint8_t>(v);
            } else {
                put16(static_cast<std::uint16_t>(v));
                sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
            }
        }
    out[kHeaderBytes - 1] = h.checksum.value_or(static_cast<std::uint8_t>(sum));
    return out;
}

// The units a stored record takes in the device's ring, in order: markers and header one byte a
// unit (in the unit's low byte), the minutes two bytes a unit. A marker left out is written 0.
inline std::vector<std::uint16_t> RecordUnits(const SessionHeader& h, const std::vector<Minute>& minutes,
                                              bool startMarker = true, bool endMarker = true) {
    const std::vector<std::uint8_t> record = SessionRecord(h, minutes);
    std::vector<std::uint16_t> units;
    units.push_back(startMarker ? 0xFE : 0x00);
    units.push_back(0xA1);
    for (std::size_t i = 0; i < kHeaderBytes; ++i) units.push_back(record[i]);
    units.push_back(endMarker ? 0x03 : 0x00);
    units.push_back(0x92);
    for (std::size_t i = kHeaderBytes; i + 1 < record.size(); i += 2)
        units.push_back(static_cast<std::uint16_t>(record[i] << 8 | record[i + 1]));
    return units;
}

// The units the session in progress takes in the device's ring while it is recorded: the start
// marker, then its header and its minutes one byte a unit (14 units a minute); no end marker yet.
inline std::vector<std::uint16_t> RunningRecordUnits(const SessionHeader& h, const std::vector<Minute>& minutes) {
    const std::vector<std::uint8_t> record = SessionRecord(h, minutes);
    std::vector<std::uint16_t> units = {0xFE, 0xA1};
    units.insert(units.end(), record.begin(), record.end());
    return units;
}

}  // namespace devsim::bilevel
