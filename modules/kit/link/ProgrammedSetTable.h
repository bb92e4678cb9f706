#pragma once
// The table of programmed settings sets in a Tern-platform device's memory bank 0, as the "@/"
// descriptor gives it: N slots of R words, each word carrying one value byte (its second byte).
// A slot begins with its date in binary-coded decimal: day, month, year in the century (0 to 96
// for 2000 to 2096, 97 to 99 for 1997 to 1999), hour, minute; its values follow, laid out by the
// module's settings record.

#include <span>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit {

// One value byte of a slot and the settings field it holds.
template <class Settings>
struct SlotField {
    UINT offset;
    int (*get)(const Settings&);
    void (*set)(Settings&, int);
};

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
    // Whether a slot is dated `date`, to the minute, as the device keeps it.
    static bool SlotDated(const BYTE* slot, const CMyOleDateTime& date);

    // The bytes a slot needs for its date and `fields`.
    template <class Settings>
    static UINT SlotSize(std::span<const SlotField<Settings>> fields) {
        UINT size = kDateBytes;
        for (const auto& f : fields) size = f.offset + 1 > size ? f.offset + 1 : size;
        return size;
    }
    // Sets each field from its byte; the slot holds at least SlotSize bytes.
    template <class Settings>
    static void DecodeSlot(const BYTE* slot, std::span<const SlotField<Settings>> fields, Settings& settings) {
        for (const auto& f : fields) f.set(settings, slot[f.offset]);
    }
    // Whether the slot holds, byte for byte, the date and the fields of `settings` as a write of
    // them leaves it.
    template <class Settings>
    static bool SlotHolds(const BYTE* slot, std::span<const SlotField<Settings>> fields, const Settings& settings,
                          const CMyOleDateTime& date) {
        if (!SlotDated(slot, date)) return false;
        for (const auto& f : fields)
            if (slot[f.offset] != f.get(settings)) return false;
        return true;
    }
};

}  // namespace modkit
