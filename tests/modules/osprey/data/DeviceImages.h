#pragma once
// Download images of the Morvane auto-CPAP device for the tests, as the download writes them: the
// 47-byte head, then the memory copy, two bytes a unit. The session area is a ring of units: a
// record is the start marker (units 0xFE, 0xA1), the session header one byte a unit, the end
// marker (0x03, 0x92), then the minute blocks two bytes a unit; each header points at the record
// before it. The nights are written oldest first from a chosen unit of the ring, so that a test
// can make a record cross the ring's end.

#include <cstddef>
#include <optional>
#include <vector>

#include "modules/kit/morvane/data/DownloadImageHead.h"
#include "platform/core/Collections.h"
#include "tests/modules/osprey/data/SessionRecords.h"

namespace osprey::test {

struct DeviceNight {
    SessionHeader header;
    std::vector<Minute> minutes = Minutes(3);
    bool startMarker = true;
    bool endMarker = true;
    // The previous-session pointer written instead of the older record's address.
    std::optional<DWORD> previous = std::nullopt;
};

struct DeviceImageSpec {
    DWORD copyStart = 0x2000;  // A1
    DWORD areaOffset = 64;     // A3 - A1: the units before the ring (the patient information there)
    DWORD ringUnits = 2000;    // units of the ring
    DWORD firstUnit = 0;       // where the oldest record starts in the ring
    BYTE headerFields = 36;
    std::vector<BYTE> patientInfo = {'P', 'A', 'T', 'I', 'E', 'N', 'T'};
    DWORD patientInfoUnit = 4;        // from A1
    std::vector<DeviceNight> nights;  // oldest first
};

struct BuiltImage {
    CByteArray image;
    std::vector<DWORD> addresses;  // each night's record, oldest first
};

inline BuiltImage BuildDeviceImage(const DeviceImageSpec& plan) {
    using modkit::morvane::DownloadImageHead;
    // The unit at the copy's end is the ring's end: never written, the ring continues at its start.
    const DWORD copyUnits = plan.areaOffset + plan.ringUnits + 1;
    const DWORD areaStart = plan.copyStart + plan.areaOffset;
    std::vector<BYTE> units(2 * static_cast<std::size_t>(copyUnits), 0);
    const auto unitAt = [&](DWORD ringUnit) -> std::size_t {
        return 2 * static_cast<std::size_t>(plan.areaOffset + ringUnit % plan.ringUnits);
    };
    BuiltImage built;
    DWORD u = plan.firstUnit;
    DWORD previousAddress = areaStart + plan.firstUnit % plan.ringUnits;  // the oldest points at itself
    DWORD last = 0, end = 0;
    for (const DeviceNight& night : plan.nights) {
        const DWORD address = areaStart + u % plan.ringUnits;
        SessionHeader h = night.header;
        h.previousSession = night.previous.value_or(previousAddress);
        const std::vector<BYTE> record = SessionRecord(h, night.minutes);
        const auto oneByte = [&](BYTE b) {
            units[unitAt(u) + 1] = b;
            ++u;
        };
        oneByte(night.startMarker ? 0xFE : 0x00);
        oneByte(0xA1);
        for (std::size_t i = 0; i < 72; ++i) oneByte(record[i]);
        for (std::size_t i = 72; i < 2 * std::size_t{plan.headerFields}; ++i) oneByte(0);
        oneByte(night.endMarker ? 0x03 : 0x00);
        oneByte(0x92);
        for (std::size_t i = 72; i + 1 < record.size(); i += 2) {
            units[unitAt(u)] = record[i];
            units[unitAt(u) + 1] = record[i + 1];
            ++u;
        }
        built.addresses.push_back(address);
        previousAddress = address;
        last = address;
        end = areaStart + u % plan.ringUnits;
    }
    for (std::size_t i = 0; i < plan.patientInfo.size(); ++i)
        units[2 * (plan.patientInfoUnit + i) + 1] = plan.patientInfo[i];

    DownloadImageHead head;
    head.copyStart = plan.copyStart;
    head.copyUnits = copyUnits;
    head.sessionArea = areaStart;
    head.lastSession = last;
    head.sessionEnd = end;
    head.headerFields = plan.headerFields;
    head.SetPatientInfo(static_cast<WORD>(plan.patientInfo.size()), plan.copyStart + plan.patientInfoUnit);
    modkit::morvane::WriteDownloadImageHead(head, built.image);
    for (BYTE b : units) built.image.Add(b);
    return built;
}

}  // namespace osprey::test
