#pragma once
// Flow buffers made to measure: flow sessions (samples, then their 12-byte header) laid in a
// ring behind the device's 4-byte write pointer.

#include <vector>

#include "platform/core/WinTypes.h"

namespace flow_test {

using Bytes = std::vector<BYTE>;

inline BYTE Bcd(int v) {
    return static_cast<BYTE>((v / 10) << 4 | (v % 10));
}

inline Bytes Header(int year, int month, int day, int hour, int minute, int durationHours, int durationMinutes) {
    return {0xFF,
            0x00,
            0xFF,
            0x00,  // tag
            Bcd(day),
            Bcd(month),
            Bcd(year - 2000),
            0x00,  // date, a byte not used
            Bcd(hour),
            Bcd(minute),  // start time
            static_cast<BYTE>(durationHours),
            static_cast<BYTE>(durationMinutes)};  // duration, plain
}

// `samples` samples counting up from `first`, then the header.
inline Bytes Session(int samples, BYTE first, const Bytes& header) {
    Bytes s;
    for (int i = 0; i < samples; ++i) s.push_back(static_cast<BYTE>(first + i));
    s.insert(s.end(), header.begin(), header.end());
    return s;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The area as the device holds it: the write pointer, then the ring in which the oldest byte of
// `oldestFirst` lies at byte `writePosition` (even).
inline Bytes Area(const Bytes& oldestFirst, std::size_t writePosition, DWORD start) {
    const std::size_t n = oldestFirst.size();
    const DWORD pointer = start + static_cast<DWORD>((writePosition + 4) / 2);
    Bytes area(4 + n);
    area[0] = static_cast<BYTE>(pointer >> 8);  // low word, high byte first
    area[1] = static_cast<BYTE>(pointer);
    area[2] = static_cast<BYTE>(pointer >> 24);  // high word
    area[3] = static_cast<BYTE>(pointer >> 16);
    for (std::size_t i = 0; i < n; ++i) area[4 + (writePosition + i) % n] = oldestFirst[i];
    return area;
}

}  // namespace flow_test
