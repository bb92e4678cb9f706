#pragma once
// What the Morvane patient cards share beyond the common chain of sections: words read as
// low-byte BCD, the 12-byte entries of the information, error and humidifier-error stacks, and
// the ten-slot prescription ring read backwards from its newest index.

#include <array>
#include <cstddef>

#include "modules/kit/card/CardSections.h"
#include "platform/core/WinTypes.h"

namespace modkit::morvane {

inline constexpr std::size_t kStackEntryBytes = 12;
inline constexpr std::size_t kStackEntries = 5;
inline constexpr std::size_t kPrescriptionSlots = 10;

// The low byte of the word at `at`, as two BCD digits.
int LowByteBcd(const CardSectionReader& r, std::size_t at);

// A stack entry: the record number (a word), then day, month, two-digit year, hour and minute,
// each a word whose low byte is BCD.
struct StackEntry {
    WORD number = 0;
    BYTE day = 0, month = 0, year = 0, hour = 0, minute = 0;
    // Every byte of the entry was 0: a slot the device has not written.
    bool empty = true;
};
StackEntry ReadStackEntry(const CardSectionReader& r, std::size_t at);

// The slots of the ring from the newest index back: newest, newest - 1, ..., 0, 9, ...
// `newest` is taken modulo the ring (the callers refuse an index outside it).
std::array<std::size_t, kPrescriptionSlots> PrescriptionOrder(std::size_t newest);

}  // namespace modkit::morvane
