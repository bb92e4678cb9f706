#pragma once
// Download images and memory-card images of the auto-CPAP device, written out field by field:
// a device image (the 76-byte head, then device memory, one 16-bit word per two bytes with the
// value in the low byte) and a card image (a header and its sum, seven summed sections, the
// patient-information block, the session records).

#include <string>

#include "tests/modules/gannet/data/SessionFixtures.h"

namespace gannet_test {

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

class DeviceImage {
public:
    DeviceImage() : m_bytes(kDeviceHead) { m_bytes.resize(kDeviceHead.size() + 2 * kMemoryWords, 0); }

    std::size_t Offset(unsigned address) const { return kDeviceHead.size() + 2 * (address - kBase); }
    void Word(unsigned address, BYTE value) { m_bytes[Offset(address) + 1] = value; }
    void Text(unsigned address, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            Word(address + static_cast<unsigned>(i), static_cast<BYTE>(text[i]));
    }
    // Session ring bytes from ring byte `at`, wrapping at the ring's end.
    void RingBytes(std::size_t at, const Bytes& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) m_bytes[Offset(kSram) + (at + i) % (2 * kSramWords)] = bytes[i];
    }
    Bytes& bytes() { return m_bytes; }

private:
    Bytes m_bytes;
};

// One session record as it lies in memory or on a card: markers around the header, then the data.
inline Bytes SessionRecord(const Bytes& header, const Bytes& records) {
    return Join({{0xFE, 0xA1}, header, {0x03, 0x92}, records});
}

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

// A summed card section: length, body, sum.
inline Bytes Section(const Bytes& body) {
    BYTE sum = 0;
    for (BYTE b : body) sum = static_cast<BYTE>(sum + b);
    return Join({{static_cast<BYTE>(body.size() >> 8), static_cast<BYTE>(body.size())}, body, {sum}});
}

inline Bytes Utf16BE(const std::string& text, std::size_t chars) {
    Bytes out(2 * chars, 0);
    for (std::size_t i = 0; i < text.size() && i < chars; ++i) out[2 * i + 1] = static_cast<BYTE>(text[i]);
    return out;
}

inline const Bytes kCardHeader = {
    0x10,                                                               // 0      N = 16 header bytes
    0x02,                                                               // 1      control: data written by the device
    0x01,                                                               // 2      layout version 1
    0x29,                                                               // 3      link identifier 41 (Cedar)
    'V',  'E', 'R', ':', ' ', 'S', '0', '1', '2', '3', '4', '5', 0x00,  // 4-16  software version
};

inline Bytes CardHeader(const Bytes& fields = kCardHeader) {
    BYTE sum = 0;
    for (std::size_t i = 1; i < fields.size(); ++i) sum = static_cast<BYTE>(sum + fields[i]);
    return Join({fields, {sum}});
}

inline const Bytes kClock = {0x30, 0x15, 0x09, 0x03, 0x22, 0x04, 0x21};  // 09:15:30, (day of week), 22/04/21

inline const Bytes kCompliance = {
    0x01, 0x2C,  // 0-1  compliance 300 h
    0x00, 0x1E,  // 2-3  30 min
    0x00, 0x78,  // 4-5  120 sessions
};

// clang-format off
inline Bytes TempParameters(WORD counter, WORD ringIndex) {
    const BYTE counterHigh = static_cast<BYTE>(counter >> 8), counterLow = static_cast<BYTE>(counter);
    const BYTE indexHigh = static_cast<BYTE>(ringIndex >> 8), indexLow = static_cast<BYTE>(ringIndex);
    return {
        0x00, 0x01,                    // 0-1    field 1
        0x00, 0x02,                    // 2-3    field 2
        counterHigh, counterLow,       // 4-5    field 3: session counter
        0x00, 0x04,                    // 6-7    field 4
        0x56, 0x78, 0x12, 0x34,        // 8-11   field 5: 0x12345678, low word first
        0x00, 0x06, 0x00, 0x00,        // 12-15  field 6: 6
        0x00, 0x07, 0x00, 0x08, 0x00, 0x09, 0x00, 0x0A, 0x00, 0x0B,  // 16-25  fields 7-11
        indexHigh, indexLow,           // 26-27  field 12: ring index
        0x00, 0x0D,                    // 28-29  field 13
        0x00, 0x00,                    // 30-31  not used
    };
}
// clang-format on

inline Bytes FirstCompliance() {
    return Join({Utf16BE("REF12345", 8),  // 0-15   patient reference
                 {0x00, 0x05,             // 16-17  day 05 (BCD)
                  0x00, 0x01,             // 18-19  month 01
                  0x00, 0x20,             // 20-21  year 20
                  0x00, 0x21,             // 22-23  hour 21
                  0x00, 0x45,             // 24-25  minute 45
                  0x00, 0x02,             // 26-27  hour meter 2 h
                  0x00, 0x0F}});          // 28-29  15 min
}

inline Bytes Identity() {
    Bytes b(306, 0);
    const Bytes serial = Utf16BE("SN2470000123", 20);   // 0-39
    const Bytes inventory = Utf16BE("INV0000042", 10);  // 40-59
    std::copy(serial.begin(), serial.end(), b.begin());
    std::copy(inventory.begin(), inventory.end(), b.begin() + 40);
    b[62] = 0x01;  // 60-63: languages 0x0102
    b[63] = 0x02;
    const BYTE info[] = {3, 0x14, 0x03, 0x21, 0x10, 0x30};  // 70: one information entry
    for (int i = 0; i < 6; ++i) b[71 + 2 * i] = info[i];
    const BYTE hh[] = {2, 0x01, 0x04, 0x21, 0x07, 0x00};  // 244: one humidifier error
    for (int i = 0; i < 6; ++i) b[245 + 2 * i] = hh[i];
    b[196] = 0x04;
    b[197] = 0xD2;  // hour meter 1234 h
    b[199] = 0x2A;  // 42 min
    b[201] = 0xFF;  // pressure unit: hPa
    b[203] = 0x03;  // language 3
    b[205] = 0x06;  // filter reminder 6
    b[207] = 0x00;  // mask reminder off
    b[209] = 0x0C;  // service reminder 12
    b[211] = 0x01;  // card reminder 1
    b[213] = 10;
    b[215] = 5;
    b[217] = 21;  // filter target 10/05/2021
    b[219] = 1;
    b[221] = 6;
    b[223] = 21;  // mask target 01/06/2021
    b[225] = 2;
    b[227] = 7;
    b[229] = 22;  // service target 02/07/2022
    b[231] = 3;
    b[233] = 8;
    b[235] = 23;    // card target 03/08/2023
    b[237] = 0x05;  // LCD contrast 5
    b[305] = 0x33;  // humidifier setting
    return b;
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

inline Bytes PatientInfoBlock() {
    Bytes b(512, 0);
    b[1] = 'D';
    b[3] = 'O';
    b[5] = 'E';
    return b;
}

// A whole card: header, sections 1-7, the patient block, then `sessions`.
inline Bytes MakeCard(WORD counter, WORD ringIndex, const Bytes& sessions) {
    return Join({CardHeader(), Section(kClock), Section(kCompliance), Section(TempParameters(counter, ringIndex)),
                 Section(FirstCompliance()), Section(Identity()), Section(Ring()), Section(SettingsInForce()),
                 PatientInfoBlock(), sessions});
}

}  // namespace gannet_test
