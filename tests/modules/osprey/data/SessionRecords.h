#pragma once
// Osprey session records as the device and the memory card write them: the 72-byte header of 36
// big-endian fields (one-byte fields in the low byte), the 20 bytes of format 2, then one block
// per minute (12 bytes, six 16-bit values; 6 bytes, one byte each, in a format-0 card record).
// The checksum byte is the low byte of the sum of the fields and, in format 0, of every minute
// value.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/WinTypes.h"

namespace osprey::test {

struct SessionHeader {
    BYTE day = 0x14, month = 0x03, year = 0x24, hour = 0x22, minute = 0x30;  // BCD: 14/03/2024 22:30
    BYTE durationHours = 8, durationMinutes = 0, usageHours = 7, usageMinutes = 45;
    BYTE meanPressure = 90, meanLeak = 10;
    WORD obstructiveApneas = 0, centralApneas = 0, obstructiveHypopneas = 0, centralHypopneas = 0;
    WORD snorings = 0, runs = 0;
    BYTE settingsChanges = 0;
    DWORD previousSession = 0;
    WORD maskOff = 0, rampMinutes = 0;
    std::optional<WORD> blocks = std::nullopt;  // the minutes given, unless set
    BYTE setPressure = 80, patientPressure = 80, comfortPressure = 60, rampTime = 15, maxRampTime = 45;
    BYTE optionBits = 0, maxPressure = 200, minPressure = 40;
    BYTE deviceMode = 0x3C, rememberedMode = 0x3C;  // device order: 0x10 apnoea, 0x04 hypopnoea
    BYTE maxCommandPressure = 100, spare = 0;
    std::optional<BYTE> checksum = std::nullopt;  // the right one, unless set
};

struct Minute {
    short pressure = 90, leak = 10, event = 0, flow = 0, snoring = 0, status = 0;
};

struct Extension {
    WORD invalid = 0, normal = 0, intermediate = 0, flowLimited = 0;
    DWORD pressureSum = 0;
    WORD pressureSamples = 0, leakSamples = 0;
    DWORD leakSum = 0;
};

inline std::vector<Minute> Minutes(std::size_t count, Minute m = {}) {
    return std::vector<Minute>(count, m);
}

// The record a device (or, with `card`, a memory card) writes in `format`.
inline std::vector<BYTE> SessionRecord(const SessionHeader& h, const std::vector<Minute>& minutes, unsigned format = 0,
                                       bool card = false, const Extension& x = {}) {
    const WORD blocks = h.blocks.value_or(static_cast<WORD>(minutes.size()));
    const WORD fields[36] = {h.day,
                             h.month,
                             h.year,
                             h.hour,
                             h.minute,
                             h.durationHours,
                             h.durationMinutes,
                             h.usageHours,
                             h.usageMinutes,
                             h.meanPressure,
                             h.meanLeak,
                             h.obstructiveApneas,
                             h.centralApneas,
                             h.obstructiveHypopneas,
                             h.centralHypopneas,
                             h.snorings,
                             h.runs,
                             h.settingsChanges,
                             static_cast<WORD>(h.previousSession & 0xFFFF),
                             static_cast<WORD>(h.previousSession >> 16),
                             h.maskOff,
                             h.rampMinutes,
                             blocks,
                             h.setPressure,
                             h.patientPressure,
                             h.comfortPressure,
                             h.rampTime,
                             h.maxRampTime,
                             h.optionBits,
                             h.maxPressure,
                             h.minPressure,
                             h.deviceMode,
                             h.rememberedMode,
                             h.maxCommandPressure,
                             h.spare,
                             0};
    std::vector<BYTE> out;
    const auto put16 = [&](WORD w) {
        out.push_back(static_cast<BYTE>(w >> 8));
        out.push_back(static_cast<BYTE>(w));
    };
    std::uint32_t sum = 0;
    for (int i = 0; i < 35; ++i) {
        put16(fields[i]);
        sum += fields[i];
    }
    put16(0);  // the checksum, below
    if (format >= 2) {
        for (WORD w : {x.invalid, x.normal, x.intermediate, x.flowLimited}) put16(w);
        put16(static_cast<WORD>(x.pressureSum & 0xFFFF));
        put16(static_cast<WORD>(x.pressureSum >> 16));
        put16(x.pressureSamples);
        put16(x.leakSamples);
        put16(static_cast<WORD>(x.leakSum & 0xFFFF));
        put16(static_cast<WORD>(x.leakSum >> 16));
    }
    for (const Minute& m : minutes) {
        for (short v : {m.pressure, m.leak, m.event, m.flow, m.snoring, m.status}) {
            if (card && format == 0) {
                out.push_back(static_cast<BYTE>(v));
                sum += static_cast<BYTE>(v);
            } else {
                put16(static_cast<WORD>(v));
                sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
            }
        }
    }
    out[71] = h.checksum.value_or(static_cast<BYTE>(sum));
    return out;
}

}  // namespace osprey::test
