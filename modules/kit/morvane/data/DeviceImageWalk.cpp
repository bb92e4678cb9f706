/*
 * Sorts sessions by start time and repairs an invalid first-compliance date, if need be by
 * searching the raw image for the patient reference. Both work in place on the caller's objects.
 */
#include "modules/kit/morvane/data/DeviceImageWalk.h"

#include "modules/kit/data/Bcd.h"

namespace modkit::morvane {

void SortValidSessions(std::vector<std::unique_ptr<CBaseSession>>& sessions) {
    for (std::size_t i = 0; i + 1 < sessions.size(); ++i) {
        std::size_t earliest = i;
        for (std::size_t j = i + 1; j < sessions.size(); ++j)
            if (sessions[j]->GetDateTime() < sessions[earliest]->GetDateTime()) earliest = j;
        if (earliest != i) {
            // Reinserting instead of swapping keeps equal starts in order: 3a, 3b, 1 becomes 1,
            // 3a, 3b, where a swap would give 1, 3b, 3a.
            auto moved = std::move(sessions[earliest]);
            sessions.erase(sessions.begin() + static_cast<std::ptrdiff_t>(earliest));
            sessions.insert(sessions.begin() + static_cast<std::ptrdiff_t>(i), std::move(moved));
        }
    }
}

bool RecoverFirstCompliance(CMyOleDateTime& date, const CByteArray& raw, const CString& reference) {
    if (date.GetStatus() == COleDateTime::valid) return false;
    if (static_cast<DATE>(date) != 0) {
        date.SetStatus(COleDateTime::valid);
        return true;
    }
    constexpr std::size_t kReference = 8;
    // The last byte read is the minute's, 24 bytes after the match.
    constexpr std::size_t kSpan = 2 * kReference + 9;
    const std::size_t size = static_cast<std::size_t>(raw.GetSize());
    // A reference shorter than its eight characters matches nothing.
    if (reference.GetLength() < static_cast<int>(kReference)) return true;
    const BYTE* bytes = raw.GetData();
    // Steps by single bytes, so a match may begin on either byte of a unit.
    for (std::size_t i = 0; i + kSpan <= size; ++i) {
        bool match = true;
        for (std::size_t k = 0; k < kReference && match; ++k)
            match = bytes[i + 2 * k] == reference[static_cast<int>(k)];
        if (!match) continue;
        // The date follows the reference's 16 bytes: day at 16, month 18, year 20, hour 22, minute
        // 24.
        const auto bcd = [&](std::size_t unit) { return BcdToDecimal(bytes[i + 16 + 2 * unit]); };
        const CMyOleDateTime found(bcd(2) + 2000, bcd(1), bcd(0), bcd(3), bcd(4), 0);
        if (found.GetStatus() == COleDateTime::valid) date = found;
        // The first match ends the search even when its date is invalid; `date` is then left as it
        // was.
        break;
    }
    return true;
}

}  // namespace modkit::morvane
