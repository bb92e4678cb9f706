#pragma once
// What the download images and memory cards of every Tern model share, written out field by
// field for the modules' tests: a session record between its markers, a device image (the 76-byte
// head, then device memory, one 16-bit word per two bytes with a byte value in the low byte), and
// a card's summed blocks with the fields laid out alike on every model.

#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace tern_test {

using Bytes = std::vector<BYTE>;

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// One session record as it lies in memory or on a card: markers around the header, then the data.
inline Bytes SessionRecord(const Bytes& header, const Bytes& records) {
    return Join({{0xFE, 0xA1}, header, {0x03, 0x92}, records});
}

// A download image: `head`, then `memoryWords` words of device memory from word address `base`,
// with the session ring of `ringWords` words at `ringStart`.
class DeviceImage {
public:
    DeviceImage(const Bytes& head, unsigned base, unsigned memoryWords, unsigned ringStart, unsigned ringWords)
        : m_bytes(head), m_headSize(head.size()), m_base(base), m_ringStart(ringStart), m_ringWords(ringWords) {
        m_bytes.resize(m_headSize + 2 * memoryWords, 0);
    }

    std::size_t Offset(unsigned address) const { return m_headSize + 2 * (address - m_base); }
    void Word(unsigned address, BYTE value) { m_bytes[Offset(address) + 1] = value; }
    void Text(unsigned address, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            Word(address + static_cast<unsigned>(i), static_cast<BYTE>(text[i]));
    }
    // Session ring bytes from ring byte `at`, wrapping at the ring's end.
    void RingBytes(std::size_t at, const Bytes& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            m_bytes[Offset(m_ringStart) + (at + i) % (2 * m_ringWords)] = bytes[i];
    }
    Bytes& bytes() { return m_bytes; }

private:
    Bytes m_bytes;
    std::size_t m_headSize;
    unsigned m_base;
    unsigned m_ringStart;
    unsigned m_ringWords;
};

// A summed card block: length, body, sum.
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

// The header block: its fields (byte 0 their count), then their sum.
inline Bytes CardHeader(const Bytes& fields) {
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

// The configuration area with the device's serial number.
inline Bytes Identity(const std::string& serialNumber) {
    Bytes b(306, 0);
    const Bytes serial = Utf16BE(serialNumber, 20);     // 0-39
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

inline Bytes PatientInfoBlock() {
    Bytes b(512, 0);
    b[1] = 'D';
    b[3] = 'O';
    b[5] = 'E';
    return b;
}

}  // namespace tern_test
