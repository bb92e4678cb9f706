#pragma once
// The 56-byte error area of the fixed-pressure devices (on the memory card, and in the device's
// error pages): byte 0 not read; bytes 1 to 14 the counters of device errors 1 to 14; bytes 15
// to 19 those of humidifier errors 100, 101, 102, 103 and 105; bytes 20 to 55 six error records
// of six bytes (minute, hour, day, month, year minus 2000, number). Decoded once here; each data
// class files what it yields in its own stacks.

#include <cstddef>
#include <vector>

#include "platform/core/WinTypes.h"

namespace modkit::fixed {

inline constexpr std::size_t kErrorAreaSize = 56;

struct ErrorCounter {
    unsigned number = 0;
    unsigned count = 0;
};

struct ErrorRecord {
    BYTE number = 0;
    BYTE day = 0, month = 0, year = 0;  // year minus 2000
    BYTE hour = 0, minute = 0;
};

struct ErrorArea {
    // Only the counters whose byte is not 0; a device error 3 counts as humidifier error 104 too.
    std::vector<ErrorCounter> deviceCounters;
    std::vector<ErrorCounter> humidifierCounters;
    // In the area's order; number 0 (an empty record) is in neither, 1 to 99 a device error,
    // 100 and above a humidifier error.
    std::vector<ErrorRecord> deviceErrors;
    std::vector<ErrorRecord> humidifierErrors;
};

// A shorter buffer is read as far as it goes: what it lacks counts as 0.
ErrorArea DecodeErrorArea(const BYTE* bytes, std::size_t count);

}  // namespace modkit::fixed
