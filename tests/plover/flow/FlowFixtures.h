#pragma once
// Flow buffers made to measure: flow sessions (samples, then their 12-byte header) laid in a
// ring behind the device's 4-byte write pointer, and that ring behind a Tern download image's
// memory, named by its head.

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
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

// --- Flow sessions as the Tern devices record them ---
// One flow byte a sample at ten a second, then the 12-byte header, in the ring behind the write
// pointer.

// The flow byte of a sample the device did not record.
inline constexpr BYTE kNoSample = 255;

struct FlowPlan {
    int year = 2024, month = 3, day = 1, hour = 22, minute = 30;  // the therapy session's start
    int minutes = 60;                                             // the duration the header gives
    int samples = -1;  // samples kept, the newest; -1: all of them (the older ones were overwritten)
    // The byte of sample i of the kept ones; none: a breath every four seconds about zero flow.
    std::function<BYTE(int i)> flow;
};

// Breathing: 15 breaths a minute, about +-36 l/min around byte 100 (zero flow).
inline BYTE Breathing(int i) {
    constexpr double kPi = 3.14159265358979323846;
    return static_cast<BYTE>(std::lround(100.0 + 20.0 * std::sin(2.0 * kPi * i / 40.0)));
}

// The ring as the device leaves it, oldest session first. An odd byte count gets one byte more
// in front of the oldest session, so that the area is whole words.
inline Bytes FlowRing(const std::vector<FlowPlan>& sessions) {
    Bytes ring;
    for (const FlowPlan& s : sessions) {
        const int kept = s.samples >= 0 ? s.samples : s.minutes * 600;
        ring.reserve(ring.size() + static_cast<std::size_t>(kept) + 12);
        for (int i = 0; i < kept; ++i) ring.push_back(s.flow ? s.flow(i) : Breathing(i));
        const Bytes header = Header(s.year, s.month, s.day, s.hour, s.minute, s.minutes / 60, s.minutes % 60);
        ring.insert(ring.end(), header.begin(), header.end());
    }
    if (ring.size() % 2 != 0) ring.insert(ring.begin(), BYTE{100});
    return ring;
}

// The flow area of `sessions` behind a Tern download image's memory, at word `start`, its place
// and size written in the image's head (bytes 58 to 69) as the device reports them.
inline void AddFlowArea(Bytes& image, unsigned start, const std::vector<FlowPlan>& sessions) {
    const Bytes area = Area(FlowRing(sessions), 0, start);
    char numbers[13];
    std::snprintf(numbers, sizeof numbers, "%06X%06X", start, static_cast<unsigned>(area.size() / 2));
    for (std::size_t i = 0; i < 12; ++i) image[58 + i] = static_cast<BYTE>(numbers[i]);
    image.insert(image.end(), area.begin(), area.end());
}

}  // namespace flow_test
