/*
 * Splits the error area into counters and records with one running offset: byte 0 is passed over,
 * then come 14 device counters, 5 humidifier counters and 6 records, 56 bytes in all. The three
 * loops depend on this order, and each must advance the offset even for an entry it drops.
 */
#include "modules/kit/fixed/data/FixedErrorArea.h"

namespace modkit::fixed {

namespace {

constexpr unsigned kDeviceCounters = 14;
// The device counter that also counts as a humidifier counter, and that humidifier counter.
constexpr unsigned kSharedDeviceCounter = 3;
constexpr unsigned kSharedHumidifierCounter = 104;
constexpr unsigned kHumidifierCounters[] = {100, 101, 102, 103, 105};
constexpr std::size_t kRecords = 6;
constexpr std::size_t kRecordBytes = 6;
constexpr BYTE kFirstHumidifierNumber = 100;

}  // namespace

ErrorArea DecodeErrorArea(const BYTE* bytes, std::size_t count) {
    const auto at = [&](std::size_t offset) -> BYTE { return offset < count ? bytes[offset] : 0; };
    ErrorArea area;
    std::size_t offset = 1;
    for (unsigned n = 1; n <= kDeviceCounters; ++n, ++offset) {
        const BYTE value = at(offset);
        if (value == 0) continue;
        area.deviceCounters.push_back({n, value});
        if (n == kSharedDeviceCounter) area.humidifierCounters.push_back({kSharedHumidifierCounter, value});
    }
    for (const unsigned number : kHumidifierCounters) {
        if (const BYTE value = at(offset); value != 0) area.humidifierCounters.push_back({number, value});
        ++offset;
    }
    for (std::size_t e = 0; e < kRecords; ++e, offset += kRecordBytes) {
        // Bytes 30, 22, 15, 3, 24, 101 become error 101 of 15 March 2024, 22:30, filed under the
        // humidifier.
        const ErrorRecord r{at(offset + 5), at(offset + 2), at(offset + 3), at(offset + 4), at(offset + 1), at(offset)};
        if (r.number == 0) continue;
        (r.number < kFirstHumidifierNumber ? area.deviceErrors : area.humidifierErrors).push_back(r);
    }
    return area;
}

}  // namespace modkit::fixed
