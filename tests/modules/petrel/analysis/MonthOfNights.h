#pragma once
// Nights of the bilevel device chosen by a test, written as the device's session records and as a
// memory card that holds them: each night's start, length, respiratory rate (hour by hour) and
// whether its settings changed. Every record carries its device checksum, so that it reads as a
// stored session.

#include <vector>

#include "tests/modules/petrel/data/NightImages.h"

namespace petrel_test {

struct BilNight {
    int year = 2024;
    int month = 3;
    int day = 1;
    int hour = 22;
    int minute = 30;
    int minutes = 420;  // length and use
    int rate = 14;      // per minute, in the first hour; one more each later hour, wrapping below 30
    bool settingsChanged = false;
    int blocks = -1;      // one-minute blocks; one a minute of the night unless given
    int volume = -1;      // every minute's, in 0.01 l; unless given 35 to 44 in turn
    int leak = -1;        // every minute's and the night's mean, in 0.01 l/s; unless given 10 to 29 in turn, mean 20
    int events = 0;       // the first minute's apnoeas and hypopnoeas: low four bits obstructive, high four central
    int rampMinutes = 0;  // the first minutes in the ramp, their counts not to be added
    int maskOff = 2;      // minutes
    // The settings in force: the flag byte (0x08 bilevel, 0x01 pressure alteration) and the
    // backup frequency in 0.1 per minute.
    int settingsFlags = 0x08;
    int backup = 120;
};

inline BYTE Bcd(int value) {
    return static_cast<BYTE>((value / 10) << 4 | (value % 10));
}

// The rate of a night's minute k.
inline int RateAt(const BilNight& n, int minute) {
    return 3 + (n.rate - 3 + minute / 60) % 28;
}

inline Bytes BilBlocks(const BilNight& n) {
    const int count = n.blocks >= 0 ? n.blocks : n.minutes;
    Bytes blocks;
    for (int k = 0; k < count; ++k) {
        const BYTE flags = k == 0 && n.settingsChanged ? 0x80 : 0x00;
        const BYTE leak = static_cast<BYTE>(n.leak >= 0 ? n.leak : 10 + k % 20);
        const BYTE volume = static_cast<BYTE>(n.volume >= 0 ? n.volume : 35 + k % 10);
        const BYTE events = static_cast<BYTE>(k == 0 ? n.events : 0);
        const BYTE ramp = static_cast<BYTE>(k < n.rampMinutes ? 0x80 : 0x00);
        const Bytes b = {static_cast<BYTE>(RateAt(n, k)), 40, leak, events, flags, ramp, 0x00, volume};
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    return blocks;
}

// The header of kHeader with the night's fields, its checksum the low byte of its field values
// (one-byte fields by their low byte, the others as words) and of every block byte.
inline Bytes BilHeader(const BilNight& n, const Bytes& blocks) {
    Bytes h = kHeader;
    auto byteField = [&](std::size_t at, int value) { h[at + 1] = static_cast<BYTE>(value); };
    auto wordField = [&](std::size_t at, int value) {
        h[at] = static_cast<BYTE>(value >> 8);
        h[at + 1] = static_cast<BYTE>(value);
    };
    byteField(0x00, Bcd(n.day));
    byteField(0x02, Bcd(n.month));
    byteField(0x04, Bcd(n.year % 100));
    byteField(0x06, Bcd(n.hour));
    byteField(0x08, Bcd(n.minute));
    byteField(0x0A, n.minutes / 60);
    byteField(0x0C, n.minutes % 60);
    byteField(0x0E, n.minutes / 60);
    byteField(0x10, n.minutes % 60);
    byteField(0x12, n.rate);
    if (n.leak >= 0) byteField(0x1A, n.leak);
    byteField(0x2C, n.settingsChanged ? 1 : 0);
    wordField(0x2E, n.maskOff);
    byteField(0x40, n.settingsFlags);
    byteField(0x46, n.backup);
    wordField(0x32, static_cast<int>(blocks.size() / 8));
    const auto isByteField = [](std::size_t at) {
        return at <= 0x16 || at == 0x1A || at == 0x2C || (at >= 0x36 && at <= 0x50);
    };
    unsigned sum = 0;
    for (std::size_t at = 0; at <= 0x50; at += 2)
        sum += isByteField(at) ? h[at + 1] : static_cast<unsigned>(h[at] << 8 | h[at + 1]);
    for (BYTE b : blocks) sum += b;
    h[0x53] = static_cast<BYTE>(sum);
    return h;
}

inline Bytes BilSessionRecord(const BilNight& n) {
    const Bytes blocks = BilBlocks(n);
    return SessionRecord(BilHeader(n, blocks), blocks);
}

// A card of the nights, oldest first, of the model `deviceByte` (0x2A Maple, 0x2B MapleST) with
// the card layout `version`.
inline Bytes BilNightsCard(const std::vector<BilNight>& nights, BYTE deviceByte = 0x2B, BYTE version = 0) {
    Bytes sessions;
    for (const BilNight& n : nights) {
        const Bytes record = BilSessionRecord(n);
        sessions.insert(sessions.end(), record.begin(), record.end());
    }
    Bytes header = kCardHeader;
    header[2] = version;
    header[3] = deviceByte;
    return CardOfSessions(sessions, static_cast<WORD>(nights.size() + 1), 2, header);
}

// The card as the card holds it: every byte scrambled.
inline Bytes ScrambledCard(Bytes card) {
    for (BYTE& b : card) b ^= 0x5A;
    return card;
}

// A month of nights from 1 March 2024: lengths from 4 to 9 hours, rates from 8 to 26 per minute,
// the settings changed on the 1st, the 10th and the 20th; no night on the 15th.
inline std::vector<BilNight> AMonthOfNights() {
    std::vector<BilNight> nights;
    for (int day = 1; day <= 31; ++day) {
        if (day == 15) continue;
        BilNight n;
        n.day = day;
        n.hour = 21 + day % 3;
        n.minute = (day * 7) % 60;
        n.minutes = 240 + (day * 37) % 300;
        n.rate = 8 + (day * 5) % 19;
        n.settingsChanged = day == 1 || day == 10 || day == 20;
        nights.push_back(n);
    }
    return nights;
}

// A year of nights from 1 January 2024: 6 to 9 hours each, every third night in two sessions
// half an hour apart, rates and leaks changing from night to night, the settings changed on the
// first night of each month.
inline std::vector<BilNight> AYearOfNights() {
    std::vector<BilNight> nights;
    const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int i = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= monthDays[month - 1]; ++day, ++i) {
            BilNight n;
            n.month = month;
            n.day = day;
            n.hour = 22;
            n.minute = (i * 7) % 60;
            n.minutes = 360 + (i * 53) % 181;
            n.rate = 8 + (i * 5) % 19;
            n.leak = 10 + (i * 3) % 40;
            n.settingsChanged = day == 1;
            if (i % 3 != 2) {
                nights.push_back(n);
                continue;
            }
            // Two sessions: the first to 01:00 less the minutes before 22:00, the second from
            // half past one.
            BilNight second = n;
            n.minutes = 180 - n.minute;
            second.settingsChanged = false;
            second.minutes -= n.minutes;
            second.hour = 1;
            second.minute = 30;
            if (++second.day > monthDays[month - 1]) {
                second.day = 1;
                if (++second.month > 12) {
                    second.month = 1;
                    ++second.year;
                }
            }
            nights.push_back(n);
            nights.push_back(second);
        }
    return nights;
}

}  // namespace petrel_test
