#pragma once
// Bilevel session records as the Morvane bilevel devices write them: the 84-byte header of 42
// big-endian words (a one-byte field in the word's low byte, a 32-bit field low word first), then
// one block per minute: 14 bytes (seven 16-bit values) from the device, 7 bytes (one byte each) on
// a memory card. The checksum (header byte 83) is the low byte of the sum of the header's values
// (bytes 1 to 81) and of every minute value. Header-only; the simulator builds its ring from it too.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/WinTypes.h"

namespace bilevel::test {

struct SessionHeader {
    BYTE day = 0x14, month = 0x03, year = 0x24, hour = 0x22, minute = 0x30;  // BCD: 14/03/2024 22:30
    BYTE durationHours = 8, durationMinutes = 0, usageHours = 7, usageMinutes = 45;
    BYTE meanRate = 15, meanIE = 40, spontaneous = 80;
    WORD totalCycles = 7000;
    BYTE meanLeak = 20;
    WORD obstructiveApneas = 0, centralApneas = 0, obstructiveHypopneas = 0, centralHypopneas = 0;
    WORD snorings = 0, runs = 0;
    DWORD previousSession = 0;
    BYTE settingsChanges = 0;
    WORD maskOff = 0, rampMinutes = 0;
    std::optional<WORD> blocks = std::nullopt;  // the minutes given, unless set
    WORD withoutCycle = 0;
    BYTE cpapPressure = 80, patientPressure = 80, comfortPressure = 40, rampTime = 15, maxRampTime = 45;
    BYTE flags = 0x08;  // bit 3: bilevel mode
    BYTE ipap = 150, epap = 50, backupRate = 105, ieCode = 120;
    BYTE inspiratorySensitivity = 3, expiratorySensitivity = 2, riseTime = 2, spare = 0;
    std::optional<BYTE> checksum = std::nullopt;  // the right one, unless set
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

// The record a device (or, with `card`, a memory card) stores: header, then the minutes.
inline std::vector<BYTE> SessionRecord(const SessionHeader& h, const std::vector<Minute>& minutes, bool card = false) {
    const WORD blocks = h.blocks.value_or(static_cast<WORD>(minutes.size()));
    const WORD words[41] = {h.day,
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
                            static_cast<WORD>(h.previousSession & 0xFFFF),
                            static_cast<WORD>(h.previousSession >> 16),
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
    std::vector<BYTE> out;
    const auto put16 = [&](WORD w) {
        out.push_back(static_cast<BYTE>(w >> 8));
        out.push_back(static_cast<BYTE>(w));
    };
    std::uint32_t sum = 0;
    for (WORD w : words) {
        put16(w);
        sum += w;
    }
    put16(0);  // the checksum, below
    for (const Minute& m : minutes)
        for (short v : {m.rate, m.spontaneous, m.leak, m.events, m.runs, m.snores, m.seventh}) {
            if (card) {
                out.push_back(static_cast<BYTE>(v));
                sum += static_cast<BYTE>(v);
            } else {
                put16(static_cast<WORD>(v));
                sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
            }
        }
    out[kHeaderBytes - 1] = h.checksum.value_or(static_cast<BYTE>(sum));
    return out;
}

}  // namespace bilevel::test
