#pragma once
// The device model codes that travel with every piece of device data, and the model
// identification that a device reports about itself on the link and on its memory card.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// Stored as a 32-bit int in data objects, settings, patient records and card targets. The five
// codes of a platform run fixed-pressure, two automatic, two bilevel models.
enum DeviceType : int {
    DEVICE_TYPE_NONE = -1,
    MORVANE_ALDER = 2400,
    MORVANE_BIRCH = 2410,
    MORVANE_CEDAR = 2420,
    MORVANE_MAPLE = 2430,
    MORVANE_MAPLEST = 2440,
    SOMNIVALE_ALDER = 2450,
    SOMNIVALE_BIRCH = 2460,
    SOMNIVALE_CEDAR = 2470,
    SOMNIVALE_MAPLE = 2480,
    SOMNIVALE_MAPLEST = 2490,
};

// The device's own model byte; the main program's device table pairs 34 ... 43 with
// 2400 ... 2490 in order.
enum DEVICE_TYPE_HARDWARE : BYTE {
    HW_MORVANE_ALDER = 34,
    HW_MORVANE_BIRCH = 35,
    HW_MORVANE_CEDAR = 36,
    HW_MORVANE_MAPLE = 37,
    HW_MORVANE_MAPLEST = 38,
    HW_SOMNIVALE_ALDER = 39,
    HW_SOMNIVALE_BIRCH = 40,
    HW_SOMNIVALE_CEDAR = 41,
    HW_SOMNIVALE_MAPLE = 42,
    HW_SOMNIVALE_MAPLEST = 43,
};

// The first code of the device codes: a session reader that meets a value this high where a
// session number belongs may have run into settings records (older file layout); the bytes that
// follow decide, since a device's own session counter passes it too.
inline constexpr int kFirstDeviceCode = MORVANE_ALDER;

namespace plover {

// The text number of a model's name: 2400 → 2079 ... 2490 → 2698; any other value → 2070
// "<Unknown>".
UINT DeviceTypeTextId(int deviceType);
// That name from the string table (in the interface language).
CString DeviceTypeName(int deviceType);

}  // namespace plover
