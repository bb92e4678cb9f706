#pragma once
// The table of programmed settings sets in a Tern-platform device's memory bank 0, as the "@/"
// descriptor gives it: N slots of R words, each word carrying one value byte (its second byte).
// A slot begins with its date in binary-coded decimal: day, month, year in the century (0 to 96
// for 2000 to 2096, 97 to 99 for 1997 to 1999), hour, minute; its values follow, laid out by the
// module's settings record.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit {

class ProgrammedSetTable {
public:
    static constexpr UINT kDateBytes = 5;

    // The value bytes of the table read from bank 0 (two bytes a word): false, `values` empty,
    // when the answer does not hold exactly `recordWords` x `slotCount` words, or a slot is too
    // short for its date.
    static bool ValueImage(const CByteArray& words, UINT recordWords, UINT slotCount, std::vector<BYTE>& values);
    // The date of a slot; false when its day, month, hour or minute is out of range or the day
    // does not exist in that month (the slot then holds no set).
    static bool SlotDate(const BYTE* slot, CMyOleDateTime& date);
};

}  // namespace modkit
