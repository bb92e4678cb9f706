#pragma once
// The high-resolution flow buffer of a download, made to measure: flow sessions as the device
// writes them (one flow byte a sample at ten a second, then the 12-byte header), in its ring
// behind the write pointer, read from a device image and joined to a data object as a newer
// download of the same device would be.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "modules/gannet/data/CTernAutoData.h"
#include "tests/modules/gannet/data/DataImages.h"
#include "tests/plover/flow/FlowFixtures.h"

namespace gannet_test {

struct FlowPlan {
    int year = 2024, month = 3, day = 1, hour = 22, minute = 30;  // the therapy session's start
    int minutes = 60;                                            // the duration the header gives
    int samples = -1;  // samples kept, the newest; -1: all of them (the older ones were overwritten)
    // The byte of sample i of the kept ones; none: a breath every four seconds about zero flow.
    std::function<BYTE(int i)> flow;
};

// Breathing: 15 breaths a minute, about +-36 l/min around byte 100 (zero flow).
inline BYTE Breathing(int i) {
    constexpr double kPi = 3.14159265358979323846;
    return static_cast<BYTE>(std::lround(100.0 + 20.0 * std::sin(2.0 * kPi * i / 40.0)));
}

inline int KeptSamples(const FlowPlan& plan) {
    return plan.samples >= 0 ? plan.samples : plan.minutes * 600;
}

// The ring as the device leaves it, oldest session first. An odd byte count gets one byte more
// in front of the oldest session, so that the area is whole words.
inline Bytes FlowRing(const std::vector<FlowPlan>& sessions) {
    Bytes ring;
    for (const FlowPlan& s : sessions) {
        const int kept = KeptSamples(s);
        for (int i = 0; i < kept; ++i) ring.push_back(s.flow ? s.flow(i) : Breathing(i));
        const Bytes header =
            flow_test::Header(s.year, s.month, s.day, s.hour, s.minute, s.minutes / 60, s.minutes % 60);
        ring.insert(ring.end(), header.begin(), header.end());
    }
    if (ring.size() % 2 != 0) ring.insert(ring.begin(), BYTE{100});
    return ring;
}

// Gives `data` a flow buffer holding `sessions` (oldest first), as a newer download of the same
// device joined to it brings one: its sessions, settings and texts stay as they are.
inline bool AddFlowBuffer(gannet::CTernAutoData& data, const std::vector<FlowPlan>& sessions) {
    DeviceImage image;
    Bytes& bytes = image.bytes();
    bytes[55] = 0;  // no settings ring to read
    const unsigned start = kBase + kMemoryWords;
    const Bytes area = flow_test::Area(FlowRing(sessions), 0, start);
    const std::string numbers = CString::Formatted(u"%06X%06X", start, static_cast<unsigned>(area.size() / 2)).ToUtf8();
    for (std::size_t i = 0; i < 12; ++i) bytes[58 + i] = static_cast<BYTE>(numbers[i]);
    bytes.insert(bytes.end(), area.begin(), area.end());

    gannet::CTernAutoData download;
    CByteArray raw;
    raw.SetSize(static_cast<INT_PTR>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), raw.GetData());
    download.SetRawData(raw);
    download.SortSessionFromDLD();
    download.SetDeviceType(data.GetDeviceType());
    download.SetSerialNumber(data.GetSerialNumber());
    download.SetDateTimeDownload(data.GetDownloadDateTime());
    const CString version = data.GetSoftwareVersion();
    const bool joined = data.ConcatenateWith(&download, 0, 1) == 0;
    data.SetSoftwareVersion(version);
    return joined;
}

}  // namespace gannet_test
