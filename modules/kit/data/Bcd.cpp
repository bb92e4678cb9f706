/*
 * Packs and unpacks two-digit decimal bytes and widens two-digit years, giving a fallback number
 * instead of an error when the input is malformed.
 */
#include "modules/kit/data/Bcd.h"

namespace modkit {

int BcdToDecimal(BYTE bcd) {
    const int high = bcd >> 4;
    const int low = bcd & 0x0F;
    if (high == 0) return low <= 9 ? low : 0;  // a single printed digit
    if (high > 9) return 0;
    return low <= 9 ? high * 10 + low : high;
}

BYTE DecimalToBcd(int value) {
    if (value < 0 || value > 99) return 0;
    // 42 becomes 4 << 4 | 2, which is 0x42.
    return static_cast<BYTE>((value / 10) << 4 | value % 10);
}

int FullYear(int twoDigitYear, int pivot) {
    return twoDigitYear < pivot ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

}  // namespace modkit
