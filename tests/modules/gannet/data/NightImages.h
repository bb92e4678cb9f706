#pragma once
// Nights as the device records them, built from what a test chooses (start, length, use,
// pressure, leak, events, a settings change): a session record of version 0 with the device's
// checksum, the session object parsed from it, and a memory card holding such nights.

#include <string>
#include <vector>

#include "modules/gannet/data/CTernAutoSession.h"
#include "tests/modules/gannet/data/DataImages.h"
#include "tests/modules/gannet/data/SessionFixtures.h"

namespace gannet_test {

struct NightPlan {
    int year = 2024, month = 3, day = 1, hour = 22, minute = 30;
    int minutes = 420;            // global duration
    int usageMinutes = -1;        // -1: the whole duration
    int records = -1;             // minute records kept; -1: one per minute of the duration
    BYTE pressure = 90;           // tenths of cmH2O, every minute
    BYTE leak = 20;               // hundredths of l/s, every minute
    int obstructive = 0;          // obstructive apnoeas in the night, one a minute from the first
    bool settingsChange = false;  // marked on the first minute
};

inline BYTE ToBcd(int value) {
    return static_cast<BYTE>((value / 10) << 4 | value % 10);
}

// Minute records: pressure, leak, apnoeas (low nibble obstructive), runs (bit 7 settings
// changed), snoring, upper-airway status.
inline Bytes NightRecords(const NightPlan& n) {
    const int count = n.records >= 0 ? n.records : n.minutes;
    Bytes b;
    b.reserve(static_cast<std::size_t>(count) * 6);
    for (int i = 0; i < count; ++i) {
        const BYTE apnoea = i < n.obstructive ? 1 : 0;
        const BYTE runs = n.settingsChange && i == 0 ? 0x80 : 0;
        for (BYTE v : {n.pressure, n.leak, apnoea, runs, BYTE{0}, BYTE{0}}) b.push_back(v);
    }
    return b;
}

inline Bytes NightHeader(const NightPlan& n, const Bytes& records) {
    const int usage = n.usageMinutes >= 0 ? n.usageMinutes : n.minutes;
    const int count = static_cast<int>(records.size() / 6);
    Bytes h(76, 0);
    auto word = [&h](std::size_t at, int value) {
        h[at] = static_cast<BYTE>(value >> 8);
        h[at + 1] = static_cast<BYTE>(value);
    };
    word(0, ToBcd(n.day));
    word(2, ToBcd(n.month));
    word(4, ToBcd(n.year % 100));
    word(6, ToBcd(n.hour));
    word(8, ToBcd(n.minute));
    word(10, n.minutes / 60);
    word(12, n.minutes % 60);
    word(14, usage / 60);
    word(16, usage % 60);
    word(18, n.pressure);
    word(20, n.leak);
    word(22, std::min(n.obstructive, count));
    word(34, n.settingsChange ? 1 : 0);
    word(44, count);
    for (auto [at, v] :
         {std::pair{50, 80}, {52, 80}, {54, 60}, {56, 15}, {58, 45}, {62, 200}, {64, 40}, {70, 100}, {72, 0x10}})
        word(static_cast<std::size_t>(at), v);
    unsigned sum = 0;
    for (std::size_t i = 0; i < 74; i += 2) sum += static_cast<unsigned>(h[i] << 8 | h[i + 1]);
    for (BYTE r : records) sum += r;
    h[75] = static_cast<BYTE>(sum);
    return h;
}

inline Bytes NightSession(const NightPlan& n) {
    const Bytes records = NightRecords(n);
    return Join({NightHeader(n, records), records});
}

// The session object the device's record of the night gives (session number `number`).
inline gannet::CTernAutoSession* NewNightSession(const NightPlan& n, unsigned number) {
    const Bytes bytes = NightSession(n);
    return new gannet::CTernAutoSession(number, bytes.data(), static_cast<int>(bytes.size()), 0, 0);
}

// A card of the device (link identifier `link`: 40 Birch, 41 Cedar) holding the nights, oldest
// first, unscrambled; `version` is the card layout's, `ring` its settings ring (ten records of
// twelve bytes) whose newest record is `ringIndex`.
inline Bytes NightsCard(const std::vector<NightPlan>& nights, BYTE link = 0x29, BYTE version = 1,
                        const Bytes& ring = Ring(), WORD ringIndex = 3) {
    Bytes sessions;
    for (const NightPlan& n : nights) {
        const Bytes records = NightRecords(n);
        const Bytes record = SessionRecord(NightHeader(n, records), records);
        sessions.insert(sessions.end(), record.begin(), record.end());
    }
    Bytes header = kCardHeader;
    header[2] = version;
    header[3] = link;
    Bytes card =
        Join({CardHeader(header), Section(kClock), Section(kCompliance),
              Section(TempParameters(static_cast<WORD>(nights.size() + 1), ringIndex)), Section(FirstCompliance()),
              Section(Identity()), Section(ring), Section(SettingsInForce()), PatientInfoBlock(), sessions});
    return card;
}

// As a card holds it: every byte scrambled.
inline Bytes ScrambledCard(Bytes card) {
    for (BYTE& b : card) b ^= 0x5A;
    return card;
}

}  // namespace gannet_test
