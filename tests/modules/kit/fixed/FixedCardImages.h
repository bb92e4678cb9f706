#pragma once
// Memory-card images of the fixed-pressure devices of both platforms for the tests, written with
// the card kit's image writer: the header and the five summed blocks, the session area (its count
// one or two bytes wide) and the error area where the device keeps it, each as a test chooses it.
// The default card is a good one of the Tern model: one prescription, two OK sessions; each
// module's tests start from their own defaults (tests/modules/<module>/data/CardImages.h).

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "modules/kit/card/CardSections.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace fixed_test {

using Bytes = std::vector<BYTE>;

// One session record's twelve data bytes; the sum byte is the builder's.
struct SessionBytes {
    BYTE day = 3, month = 2, year = 26;  // year minus 2000
    BYTE hour = 22, minute = 30;
    BYTE totalHours = 7, totalMinutes = 45;
    BYTE usageHours = 7, usageMinutes = 15;
    BYTE meanPressure = 92;
    BYTE rampMinutes = 10;
    BYTE setPressure = 95;
    bool badSum = false;
};

struct CardSpec {
    std::size_t size = 34816;
    // Header block.
    BYTE control = 0x02;
    BYTE version = 0;
    BYTE deviceType = 39;
    std::string softVersion = "SHK 2.05";
    // Block 1: download date.
    BYTE dlMinute = 12, dlHour = 9, dlDay = 10, dlMonth = 2, dlYear = 26;
    // Block 2: compliance duration and total session count.
    WORD complianceHours = 310;
    BYTE complianceMinutes = 25;
    WORD totalSessions = 42;
    // Block 3: identity and first compliance.
    std::string serial = "AL2450-000123";
    std::string reference = "PAT00077";
    BYTE firstDay = 5, firstMonth = 1, firstYear = 26, firstHour = 21, firstMinute = 40;
    WORD firstHourMeterHours = 12;
    BYTE firstHourMeterMinutes = 30;
    // Block 4: hour meter and pressure unit.
    WORD hourMeterHours = 1234;
    BYTE hourMeterMinutes = 56;
    BYTE unitByte = 0x00;
    // Block 5: set, comfort, maximum ramp, ramp, patient pressure, pressure alter, humidifier,
    // language, the four reminders.
    std::array<BYTE, 12> prescription{95, 40, 30, 15, 70, 1, 0x23, 2, 6, 3, 12, 1};
    // A block (0 to 5) whose sum byte is written wrong; -1 none.
    int badSumBlock = -1;
    // The session area: the records, the count written (the records' count unless set), the
    // record-length byte.
    std::vector<SessionBytes> sessions{SessionBytes{}, SessionBytes{4, 2, 26, 23, 0, 8, 0, 7, 50, 94, 5, 95}};
    int sessionCount = -1;
    // The session count's bytes, high byte first.
    std::size_t countWidth = 2;
    BYTE recordLength = 13;
    // The 56 bytes from errorAreaOffset (none written beyond the image).
    std::size_t errorAreaOffset = 8192;
    std::array<BYTE, 56> errorArea{};
};

// Where the session area begins in a built card: right after block 5.
inline constexpr std::size_t kSessionAreaOffset = 91;

inline CByteArray BuildCard(const CardSpec& layout) {
    modkit::CardImageWriter w(layout.size);
    std::size_t at = 0;
    int block = 0;
    const auto put = [&](const Bytes& body) {
        w.Put(at, static_cast<BYTE>(body.size()));
        for (std::size_t i = 0; i < body.size(); ++i) w.Put(at + 1 + i, body[i]);
        BYTE sum = modkit::Sum8(body.data(), body.size());
        if (block == layout.badSumBlock) sum = static_cast<BYTE>(sum + 1);
        w.Put(at + 1 + body.size(), sum);
        at += body.size() + 2;
        ++block;
    };
    const auto text = [](Bytes& b, const std::string& s, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) b.push_back(i < s.size() ? static_cast<BYTE>(s[i]) : 0);
    };
    const auto be16 = [](Bytes& b, WORD v) {
        b.push_back(static_cast<BYTE>(v >> 8));
        b.push_back(static_cast<BYTE>(v & 0xFF));
    };

    Bytes header{layout.control, layout.version, layout.deviceType};
    text(header, layout.softVersion, 13);
    put(header);
    put({layout.dlMinute, layout.dlHour, 0, layout.dlDay, layout.dlMonth, layout.dlYear});
    Bytes compliance;
    be16(compliance, layout.complianceHours);
    compliance.push_back(layout.complianceMinutes);
    be16(compliance, layout.totalSessions);
    put(compliance);
    Bytes identity;
    text(identity, layout.serial, 20);
    text(identity, layout.reference, 8);
    for (BYTE b : {layout.firstDay, layout.firstMonth, layout.firstYear, layout.firstHour, layout.firstMinute})
        identity.push_back(b);
    be16(identity, layout.firstHourMeterHours);
    identity.push_back(layout.firstHourMeterMinutes);
    put(identity);
    Bytes meter;
    be16(meter, layout.hourMeterHours);
    meter.push_back(layout.hourMeterMinutes);
    meter.push_back(layout.unitByte);
    put(meter);
    put(Bytes(layout.prescription.begin(), layout.prescription.end()));

    const WORD count = static_cast<WORD>(layout.sessionCount >= 0 ? layout.sessionCount : layout.sessions.size());
    if (layout.countWidth == 1) {
        w.Put(at, static_cast<BYTE>(count));
    } else {
        w.PutBE16(at, count);
    }
    at += layout.countWidth;
    w.Put(at, layout.recordLength);
    at += 1;
    for (const SessionBytes& s : layout.sessions) {
        const Bytes r{s.day,          s.month,      s.year,         s.hour,         s.minute,      s.totalHours,
                      s.totalMinutes, s.usageHours, s.usageMinutes, s.meanPressure, s.rampMinutes, s.setPressure};
        for (std::size_t i = 0; i < r.size(); ++i) w.Put(at + i, r[i]);
        BYTE sum = modkit::Sum8(r.data(), r.size());
        if (s.badSum) sum = static_cast<BYTE>(sum ^ 0xFF);
        w.Put(at + 12, sum);
        at += 13;
    }
    for (std::size_t i = 0; i < layout.errorArea.size(); ++i) w.Put(layout.errorAreaOffset + i, layout.errorArea[i]);
    return w.Image();
}

inline Bytes ToBytes(const CByteArray& image) {
    return Bytes(image.GetData(), image.GetData() + image.GetSize());
}

}  // namespace fixed_test
