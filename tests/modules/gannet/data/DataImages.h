#pragma once
// Download images and memory-card images of the auto-CPAP device, written out field by field:
// a device image (the 76-byte head, then device memory, one 16-bit word per two bytes with the
// value in the low byte) and a card image (a header and its sum, seven summed sections, the
// patient-information block, the session records).

#include <string>

#include "tests/modules/gannet/data/SessionFixtures.h"
#include "tests/modules/kit/tern/TernImages.h"

namespace gannet_test {

using tern_test::FirstCompliance;
using tern_test::kClock;
using tern_test::kCompliance;
using tern_test::PatientInfoBlock;
using tern_test::Section;
using tern_test::SessionRecord;
using tern_test::TempParameters;
using tern_test::Utf16BE;

// Device memory: word addresses from kBase.
inline constexpr unsigned kBase = 0x1000;
inline constexpr unsigned kIdentity = 0x1000;     // 152 words
inline constexpr unsigned kPatientRef = 0x1098;   // 8 words
inline constexpr unsigned kPatientInfo = 0x10A0;  // 4 words
inline constexpr unsigned kRing = 0x10A4;         // 4 records of 12 words
inline constexpr unsigned kSram = 0x10D4;         // 60 words of session ring
inline constexpr unsigned kSramWords = 60;
inline constexpr unsigned kMemoryWords = 0x110;
// The one session (49 words) starts 30 words into the ring and wraps round to its word 19.
inline constexpr unsigned kNewestSession = kSram + 30;
inline constexpr unsigned kWritePosition = kSram + 19;

inline const Bytes kDeviceHead = {
    0x01,                               // 0      an image read from the device
    0x00, 0x10, 0x00,                   // 1-3    download start 0x1000 (LE24)
    0x10, 0x01, 0x00,                   // 4-6    download length 0x110 words
    0xD4, 0x10, 0x00,                   // 7-9    SRAM start 0x10D4
    0x3C, 0x00, 0x00,                   // 10-12  SRAM length 60 words
    0xF2, 0x10, 0x00,                   // 13-15  previous-session pointer 0x10F2, the newest record
    0xE7, 0x10, 0x00,                   // 16-18  current-session pointer 0x10E7, the write position
    0x26,                               // 19     session header of 38 words
    0x00, 0x00,                         // 20-21  "@w": unused
    0x00, 0x98,                         // 22-23  identity block: 152 words
    0x00, 0x10, 0x00,                   // 24-26  at 0x1000
    0x00, 0x04,                         // 27-28  patient-information block: 4 words
    0x00, 0x10, 0xA0,                   // 29-31  at 0x10A0
    0x00, 0x00,                         // 32-33  third pair, not used
    0x00, 0x00, 0x00,                   // 34-36
    0x00, 0x00,                         // 37-38  fourth pair, not used
    0x00, 0x00, 0x00,                   // 39-41
    0x00, 0x08,                         // 42-43  patient reference: 8 words
    0x00, 0x10, 0x98,                   // 44-46  at 0x1098
    0x00, 0x00, 0x00, 0x00, 0x00,       // 47-51  "@y", not used
    0x00, 0x10, 0xA4,                   // 52-54  "@x": settings ring at 0x10A4
    0x04,                               // 55     4 records
    0x00,                               // 56     not used
    0x00,                               // 57     newest record 0
    '0',  '0',  '0',  '0',  '0',  '0',  // 58-75  "@J": flow buffer start,
    '0',  '0',  '0',  '0',  '0',  '0',  //        its length (none),
    '0',  '0',  '0',  '0',  '0',  '0',  //        a third number not used
};

class DeviceImage : public tern_test::DeviceImage {
public:
    DeviceImage() : tern_test::DeviceImage(kDeviceHead, kBase, kMemoryWords, kSram, kSramWords) {}
};

// The image of kDeviceHead with its memory filled in.
inline DeviceImage MakeDeviceImage() {
    DeviceImage image;
    image.Text(kIdentity + 20, "INV0000042");  // words 20-29: inventory number
    // Information stack at byte 70 (word 35): number 3, 14/03/21 10:30 in BCD.
    const BYTE info[] = {3, 0x14, 0x03, 0x21, 0x10, 0x30};
    for (unsigned i = 0; i < 6; ++i) image.Word(kIdentity + 35 + i, info[i]);
    // Error stack at byte 136 (word 68): number 5, 15/03/21 08:05.
    const BYTE error[] = {5, 0x15, 0x03, 0x21, 0x08, 0x05};
    for (unsigned i = 0; i < 6; ++i) image.Word(kIdentity + 68 + i, error[i]);
    image.Text(kPatientRef, "PATREF01");
    image.Text(kPatientInfo, "ABCD");
    // Ring record r: prescribed 80 + r, patient 60 + r (0 for record 2), comfort 40, ramp 10,
    // maximum ramp 30, flags 1, maximum 200, minimum 40, mode 0x10 (device order), memory 0x3C,
    // pause command 100, calibration r.
    for (unsigned r = 0; r < 4; ++r) {
        const BYTE w[12] = {
            static_cast<BYTE>(80 + r), static_cast<BYTE>(r == 2 ? 0 : 60 + r), 40, 10, 30, 1, 200, 40, 0x10, 0x3C, 100,
            static_cast<BYTE>(r)};
        for (unsigned k = 0; k < 12; ++k) image.Word(kRing + 12 * r + k, w[k]);
    }
    image.RingBytes(2 * (kNewestSession - kSram), SessionRecord(kHeaderV0, kRecords3));
    return image;
}

inline const Bytes kCardHeader = {
    0x10,                                                               // 0      N = 16 header bytes
    0x02,                                                               // 1      control: data written by the device
    0x01,                                                               // 2      layout version 1
    0x29,                                                               // 3      link identifier 41 (Cedar)
    'V',  'E', 'R', ':', ' ', 'S', '0', '1', '2', '3', '4', '5', 0x00,  // 4-16  software version
};

inline Bytes CardHeader(const Bytes& fields = kCardHeader) {
    return tern_test::CardHeader(fields);
}

inline Bytes Identity() {
    return tern_test::Identity("SN2470000123");
}

// Ten 12-byte records; record r has patient pressure 60 + r, record 4 none (empty).
inline Bytes Ring() {
    Bytes b;
    for (int r = 0; r < 10; ++r) {
        const Bytes rec = {
            static_cast<BYTE>(80 + r), static_cast<BYTE>(r == 4 ? 0 : 60 + r), 40, 10, 30, 1, 200, 40, 0x10, 0x3C, 100,
            static_cast<BYTE>(r)};
        b.insert(b.end(), rec.begin(), rec.end());
    }
    return b;
}

// The settings in force: the twelve ring fields, then the algorithm parameters 12-48 as 12, 13 ...
inline Bytes SettingsInForce() {
    Bytes b = {90, 70, 45, 15, 30, 0x09, 180, 50, 0x30, 0x3C, 110, 0x13};
    for (int i = 12; i < 49; ++i) b.push_back(static_cast<BYTE>(i));
    return b;
}

// A whole card: header, sections 1-7, the patient block, then `sessions`.
inline Bytes MakeCard(WORD counter, WORD ringIndex, const Bytes& sessions) {
    return Join({CardHeader(), Section(kClock), Section(kCompliance), Section(TempParameters(counter, ringIndex)),
                 Section(FirstCompliance()), Section(Identity()), Section(Ring()), Section(SettingsInForce()),
                 PatientInfoBlock(), sessions});
}

}  // namespace gannet_test
