#pragma once
// The table of programmed settings sets in a Tern-platform device's memory bank 0, as the "@/"
// descriptor gives it: N slots of R words, each word carrying one value byte (its second byte).
// A slot begins with its date in binary-coded decimal: day, month, year in the century (0 to 96
// for 2000 to 2096, 97 to 99 for 1997 to 1999), hour, minute; its values follow, laid out by the
// module's settings record.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/BilevelFieldRuns.h"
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
    // The slot bytes that "@]A" carries (from the date's end) and those "@]B" carries after them.
    static constexpr UINT kFirstHalfBytes = 28;
    static constexpr UINT kSecondHalfBytes = 22;

    // The two commands that write a set into slot `setNumber`, 61 characters each, made from the
    // same fields as a slot is read with: "@]A", the set number in hexadecimal and the first half's
    // slot bytes; "@]B", the set number in decimal, the second half's bytes, the low byte of the
    // sum of every field's value, and the date (day, month, the year's last two digits, hour,
    // minute, decimal). Bytes no field holds go as 0. False, nothing made, when a value is not a
    // byte, a field lies outside the two halves, the set number is not 0 to 99 or the date is not
    // valid.
    template <class Settings>
    static bool SetFrames(int setNumber, std::span<const SlotField<Settings>> fields, const Settings& settings,
                          const CMyOleDateTime& date, std::string& first, std::string& second) {
        constexpr UINT secondFrom = kDateBytes + kFirstHalfBytes;
        constexpr UINT end = secondFrom + kSecondHalfBytes;
        if (setNumber < 0 || setNumber > 99) return false;
        std::vector<int> slot(end, 0);
        unsigned sum = 0;
        for (const auto& f : fields) {
            const int v = f.get(settings);
            if (f.offset < kDateBytes || f.offset >= end || v < 0 || v > 0xFF) return false;
            slot[f.offset] = v;
            sum += static_cast<unsigned>(v);
        }
        if (!DateWritable(date)) return false;
        std::string a = "@]A" + Hex2(setNumber);
        for (UINT i = kDateBytes; i < secondFrom; ++i) a += Hex2(slot[i]);
        std::string b = "@]B" + Dec2(setNumber);
        for (UINT i = secondFrom; i < end; ++i) b += Hex2(slot[i]);
        b += Hex2(static_cast<int>(sum & 0xFF)) + DateDigits(date);
        first = std::move(a);
        second = std::move(b);
        return true;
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

private:
    static std::string Hex2(int value);
    static std::string Dec2(int value);
    static bool DateWritable(const CMyOleDateTime& date);
    // Day, month, the year's last two digits, hour and minute, as the set's second half ends.
    static std::string DateDigits(const CMyOleDateTime& date);
};

// A slot's fields from the values a set command carries a byte each, in its order: the first at
// `first`, the byte after the date.
template <class Settings, std::size_t N>
constexpr std::array<SlotField<Settings>, N> SlotFieldsInOrder(const std::array<SettingsField<Settings>, N>& values,
                                                               UINT first = ProgrammedSetTable::kDateBytes) {
    std::array<SlotField<Settings>, N> fields{};
    for (std::size_t i = 0; i < N; ++i) fields[i] = {first + static_cast<UINT>(i), values[i].get, values[i].set};
    return fields;
}

}  // namespace modkit
