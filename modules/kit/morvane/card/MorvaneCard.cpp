/*
 * Decodes stack entries whose date words carry BCD in their low byte, and lists the prescription
 * ring's slots from newest to oldest.
 */
#include "modules/kit/morvane/card/MorvaneCard.h"

#include "modules/kit/data/Bcd.h"

namespace modkit::morvane {

int LowByteBcd(const CardSectionReader& r, std::size_t at) {
    return BcdToDecimal(r.U8(at + 1));
}

StackEntry ReadStackEntry(const CardSectionReader& r, std::size_t at) {
    StackEntry e;
    e.number = r.BE16(at);
    e.day = static_cast<BYTE>(LowByteBcd(r, at + 2));
    e.month = static_cast<BYTE>(LowByteBcd(r, at + 4));
    e.year = static_cast<BYTE>(LowByteBcd(r, at + 6));
    e.hour = static_cast<BYTE>(LowByteBcd(r, at + 8));
    e.minute = static_cast<BYTE>(LowByteBcd(r, at + 10));
    // Tests the raw bytes, not the decoded fields, so a nonzero high byte that decoding drops
    // still marks the slot as written.
    for (std::size_t i = 0; i < kStackEntryBytes; ++i)
        if (r.U8(at + i) != 0) e.empty = false;
    return e;
}

std::array<std::size_t, kPrescriptionSlots> PrescriptionOrder(std::size_t newest) {
    std::array<std::size_t, kPrescriptionSlots> order{};
    std::size_t k = newest % kPrescriptionSlots;
    for (std::size_t i = 0; i < kPrescriptionSlots; ++i) {
        order[i] = k;
        // The index is unsigned, so 0 must step to 9 explicitly: newest 3 gives 3, 2, 1, 0, 9 down
        // to 4.
        k = k == 0 ? kPrescriptionSlots - 1 : k - 1;
    }
    return order;
}

}  // namespace modkit::morvane
