#pragma once
// Download images of the Morvane bilevel devices for the tests, as the download writes them: the
// 47-byte head, then the memory copy, two bytes a unit (the first high). The session ring runs from
// the ring's start unit to the copy's last unit, which is never written: a record that reaches it
// goes on at the ring's start. A stored record is the start marker (units 0x00FE, 0x00A1), the
// 84-byte header one byte a unit, the end marker (0x0003, 0x0092), then seven units a minute; its
// header carries the device's checksum and points at the record before it (the oldest at itself).
// The nights are written oldest first from a chosen unit of the ring, so that a test can make a
// record cross the ring's end. The simulator fills its ring with the same RecordUnits.

#include <cstddef>
#include <optional>
#include <vector>

#include "modules/kit/morvane/data/DownloadImageHead.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "tests/modules/bilevel/data/NightRecords.h"

namespace bilevel::test {

// The header fields a bilevel device reports for its session header ("@T"): 42 words.
inline constexpr BYTE kHeaderFields = kHeaderBytes / 2;

struct DeviceNight {
    SessionHeader header;
    std::vector<Minute> minutes = Minutes(3);
    bool startMarker = true;
    bool endMarker = true;
    // The previous-session pointer written instead of the older record's address.
    std::optional<DWORD> previous = std::nullopt;
};

// The units a stored record takes in the ring, as the simulator writes them; `previous` is the
// older record's address.
inline std::vector<WORD> RecordUnits(const DeviceNight& night, DWORD previous) {
    SessionHeader h = night.header;
    h.previousSession = night.previous.value_or(previous);
    return devsim::bilevel::RecordUnits(h, night.minutes, night.startMarker, night.endMarker);
}

struct DeviceImageSpec {
    DWORD copyStart = 0x100000;  // A: where the memory read starts
    DWORD areaOffset = 64;       // ring start - A: the units before the ring (the patient block there)
    DWORD ringUnits = 2000;      // units of the ring
    DWORD firstUnit = 0;         // where the oldest record starts in the ring
    BYTE headerFields = kHeaderFields;
    std::vector<BYTE> patientInfo = {'P', 'A', 'T', 'I', 'E', 'N', 'T'};
    DWORD patientInfoUnit = 4;        // from A
    std::vector<DeviceNight> nights;  // oldest first
    // Units written past the newest record before the session in progress begins.
    DWORD currentGap = 0;
};

struct BuiltImage {
    CByteArray image;
    std::vector<DWORD> addresses;  // each night's record, oldest first
    DWORD current = 0;             // where the session in progress begins
};

inline BuiltImage BuildDeviceImage(const DeviceImageSpec& plan) {
    using modkit::morvane::DownloadImageHead;
    const DWORD copyUnits = plan.areaOffset + plan.ringUnits + 1;
    const DWORD ringStart = plan.copyStart + plan.areaOffset;
    std::vector<WORD> memory(copyUnits, 0);
    BuiltImage built;
    DWORD u = plan.firstUnit;
    DWORD previous = ringStart + plan.firstUnit % plan.ringUnits;  // the oldest points at itself
    DWORD last = previous;
    for (const DeviceNight& night : plan.nights) {
        const DWORD address = ringStart + u % plan.ringUnits;
        for (WORD unit : RecordUnits(night, previous)) memory[plan.areaOffset + u++ % plan.ringUnits] = unit;
        built.addresses.push_back(address);
        previous = address;
        last = address;
    }
    u += plan.currentGap;
    built.current = ringStart + u % plan.ringUnits;
    for (std::size_t i = 0; i < plan.patientInfo.size(); ++i) memory[plan.patientInfoUnit + i] = plan.patientInfo[i];

    DownloadImageHead head;
    head.copyStart = plan.copyStart;
    head.copyUnits = copyUnits;
    head.sessionArea = ringStart;
    head.fourth = plan.ringUnits;
    head.lastSession = last;
    head.sessionEnd = built.current;
    head.headerFields = plan.headerFields;
    head.SetPatientInfo(static_cast<WORD>(plan.patientInfo.size()), plan.copyStart + plan.patientInfoUnit);
    modkit::morvane::WriteDownloadImageHead(head, built.image);
    for (WORD unit : memory) {
        built.image.Add(static_cast<BYTE>(unit >> 8));
        built.image.Add(static_cast<BYTE>(unit));
    }
    return built;
}

}  // namespace bilevel::test
