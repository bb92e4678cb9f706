#pragma once
// Binary-coded decimal as the devices store dates and counters, and the two-digit years of their
// clocks.

#include "platform/core/WinTypes.h"

namespace modkit {

// The byte's hexadecimal digits read as a decimal number, as the devices' tools read them:
// 0x31 is 31, 0x05 is 5. Reading stops at the first digit above 9, so 0x1A is 1 and 0xA1 is 0.
int BcdToDecimal(BYTE bcd);
// 0 to 99 as two decimal digits; other values give 0.
BYTE DecimalToBcd(int value);

// A two-digit year of a device clock: below `pivot` it lies in 2000 + year, from it on in
// 1900 + year.
int FullYear(int twoDigitYear, int pivot);

}  // namespace modkit
