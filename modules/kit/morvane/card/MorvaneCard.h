#pragma once
// What the Morvane patient cards share beyond the common chain of sections: words read as
// low-byte BCD, the 12-byte entries of the information, error and humidifier-error stacks, and
// the ten-slot prescription ring read backwards from its newest index.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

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

// The five entries of a stack from `at`, each built as a `Record` from its number (as `Number`)
// and its date and given to `add`. A slot the device never wrote is no entry: it was listed as an
// event of number 0.
template <class Record, class Number, class Add>
void ReadStack(const CardSectionReader& r, std::size_t at, Add&& add) {
    for (std::size_t i = 0; i < kStackEntries; ++i) {
        const StackEntry e = ReadStackEntry(r, at + i * kStackEntryBytes);
        if (e.empty) continue;
        add(Record(static_cast<Number>(e.number), e.day, e.month, e.year, e.hour, e.minute));
    }
}

// The sessions found on a card (newest first) given to `add` oldest first: each pass starts from
// the first one left and takes, scanning from the last one back, any strictly earlier; of equal
// starts the first one left goes first, or else the last one.
template <class Session, class Add>
void AddOldestFirst(std::vector<std::unique_ptr<Session>>& found, Add&& add) {
    while (!found.empty()) {
        std::size_t taken = 0;
        for (std::size_t j = found.size(); j-- > 1;)
            if (found[j]->GetDateTime() < found[taken]->GetDateTime()) taken = j;
        add(*found[taken]);
        found.erase(found.begin() + static_cast<std::ptrdiff_t>(taken));
    }
}

// The slots of the ring from the newest index back: newest, newest - 1, ..., 0, 9, ...
// `newest` is taken modulo the ring (the callers refuse an index outside it).
std::array<std::size_t, kPrescriptionSlots> PrescriptionOrder(std::size_t newest);

}  // namespace modkit::morvane
