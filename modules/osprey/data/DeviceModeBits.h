#pragma once
// The auto-mode flags as the device and its card store them: apnoea (0x10 there) and hypopnoea
// (0x04 there) exchanged. Every reader and writer of device bytes translates.

#include "platform/core/WinTypes.h"

namespace osprey {

// Device order to the system's; bits other than the five flags are dropped.
inline BYTE ModeFromDevice(BYTE device) {
    BYTE mode = device & (0x08 | 0x20 | 0x80);
    if (device & 0x10) mode |= 0x04;
    if (device & 0x04) mode |= 0x10;
    return mode;
}

}  // namespace osprey
