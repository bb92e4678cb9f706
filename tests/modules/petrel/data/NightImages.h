#pragma once
// Two nights of the bilevel device as its memory and its memory card hold them: the session of
// 13 March 2024 22:30 and that of 14 March 2024 22:30 (the fixture session, three blocks, one
// settings change each). The device image keeps them in a ring they wrap round; the card after
// its seven summed blocks and the patient bytes.

#include <string>

#include "tests/modules/kit/tern/TernImages.h"
#include "tests/modules/petrel/data/SessionFixtures.h"

namespace petrel_test {

using tern_test::Section;
using tern_test::SessionRecord;

// The older night: day 13, no previous session. Its values add up to 0x07E6 with the blocks.
inline Bytes OlderHeader() {
    Bytes h = kHeader;
    h[0x01] = 0x13;                      // day 13
    h[0x28] = h[0x29] = h[0x2B] = 0x00;  // previous session 0
    h[0x53] = 0xE6;
    return h;
}

// Device memory, in words from kBase.
inline constexpr unsigned kBase = 0x1000;
inline constexpr unsigned kConfiguration = 0x1000;  // 152 words
inline constexpr unsigned kPatientRef = 0x1098;     // 8 words
inline constexpr unsigned kPatientInfo = 0x10A0;    // 4 words
inline constexpr unsigned kStack = 0x10A4;          // 5 records of 16 words
inline constexpr unsigned kRing = 0x10F4;           // 128 words
inline constexpr unsigned kRingWords = 128;
inline constexpr unsigned kMemoryWords = 0x174;
// Each night's record is 56 words. The newer one starts 102 words into the ring and wraps round
// to the write position, word 30; the older lies just before it, from word 46.
inline constexpr unsigned kOlderSession = kRing + 46;   // 0x1122
inline constexpr unsigned kNewerSession = kRing + 102;  // 0x115A
inline constexpr unsigned kWritePosition = kRing + 30;  // 0x1112

// The newer night: its previous session is the older one. Its values add up to 0x1909.
inline Bytes NewerHeader() {
    Bytes h = kHeader;
    h[0x28] = 0x11;  // previous session 0x1122, low word first
    h[0x29] = 0x22;
    h[0x2B] = 0x00;
    h[0x53] = 0x09;
    return h;
}

inline const Bytes kDeviceHead = {
    0x01,                               // 0      an image read from the device
    0x00, 0x10, 0x00,                   // 1-3    dump base 0x1000 (LE24)
    0x74, 0x01, 0x00,                   // 4-6    dump size 0x174 words
    0xF4, 0x10, 0x00,                   // 7-9    ring start 0x10F4
    0x80, 0x00, 0x00,                   // 10-12  ring length 128 words
    0x5A, 0x11, 0x00,                   // 13-15  last stored session 0x115A
    0x12, 0x11, 0x00,                   // 16-18  next-session pointer 0x1112
    0x2A,                               // 19     session header of 42 words
    0x00, 0x00,                         // 20-21  "@w": not used
    0x00, 0x98,                         // 22-23  configuration area: 152 words
    0x00, 0x10, 0x00,                   // 24-26  at 0x1000
    0x00, 0x04,                         // 27-28  patient bytes: 4 words
    0x00, 0x10, 0xA0,                   // 29-31  at 0x10A0
    0x00, 0x00, 0x00, 0x00, 0x00,       // 32-36  session in progress, not used here
    0x00, 0x00, 0x00, 0x00, 0x00,       // 37-41  not used
    0x00, 0x08,                         // 42-43  patient reference: 8 words
    0x00, 0x10, 0x98,                   // 44-46  at 0x1098
    0x00, 0x00, 0x00, 0x00, 0x00,       // 47-51  not used
    0x00, 0x10, 0xA4,                   // 52-54  settings stack at 0x10A4
    0x05,                               // 55     5 records
    0x10,                               // 56     of 16 words
    0x00,                               // 57     current index 0
    '0',  '0',  '0',  '0',  '0',  '0',  // 58-75  flow buffer start,
    '0',  '0',  '0',  '0',  '0',  '0',  //        end (none),
    '0',  '0',  '0',  '0',  '0',  '0',  //        a third value not used
};

// Stack record r: prescribed 80 + r, patient 70 + r, comfort 40, ramp 10, maximum ramp 30,
// bilevel, IPAP 150 + r, EPAP 50 + r, backup 100, I:E 120, sensitivities 5 and 6, rise 3,
// calibration r; words 14 and 15 are not settings.
inline Bytes StackRecord(int r) {
    return {static_cast<BYTE>(80 + r),
            static_cast<BYTE>(70 + r),
            40,
            10,
            30,
            0x08,
            static_cast<BYTE>(150 + r),
            static_cast<BYTE>(50 + r),
            100,
            120,
            5,
            6,
            3,
            static_cast<BYTE>(r),
            0xEE,
            0xEE};
}

inline Bytes DeviceImage() {
    tern_test::DeviceImage image(kDeviceHead, kBase, kMemoryWords, kRing, kRingWords);
    image.Text(kConfiguration + 20, "INV0000042");  // words 20-29: inventory number
    // Information stack at byte 70 (word 35): number 3, 14/03/24 10:30 in BCD.
    const BYTE info[] = {3, 0x14, 0x03, 0x24, 0x10, 0x30};
    for (unsigned i = 0; i < 6; ++i) image.Word(kConfiguration + 35 + i, info[i]);
    image.Text(kPatientRef, "PATREF01");
    image.Text(kPatientInfo, "ABCD");
    for (int r = 0; r < 5; ++r) {
        const Bytes w = StackRecord(r);
        for (unsigned k = 0; k < w.size(); ++k) image.Word(kStack + 16 * static_cast<unsigned>(r) + k, w[k]);
    }
    image.RingBytes(2 * (kOlderSession - kRing), SessionRecord(OlderHeader(), kBlocks3));
    image.RingBytes(2 * (kNewerSession - kRing), SessionRecord(NewerHeader(), kBlocks3));
    return image.bytes();
}

inline const Bytes kCardHeader = {
    0x10,                                                               // 0      N = 16 header bytes
    0x02,                                                               // 1      control: data of the device
    0x00,                                                               // 2      layout version 0
    0x2B,                                                               // 3      MapleST
    'V',  'E', 'R', ':', ' ', 'B', '0', '1', '2', '3', '4', '5', 0x00,  // 4-16  software version
};

// Ten stack records of 14 bytes: record r has prescribed pressure 90 + r and IPAP 160 + r.
inline Bytes CardStack() {
    Bytes b;
    for (int r = 0; r < 10; ++r) {
        const Bytes rec = {
            static_cast<BYTE>(90 + r), 85, 45, 15, 30, 0x08, static_cast<BYTE>(160 + r), 60, 125, 105, 4, 7, 2, 0x02};
        b.insert(b.end(), rec.begin(), rec.end());
    }
    return b;
}

// The current settings: the fourteen stack fields, the ten detection values 21 to 30, two bytes
// not used.
inline Bytes CardCurrentSettings() {
    Bytes b = {95, 88, 50, 20, 40, 0x09, 170, 65, 130, 110, 3, 8, 4, 0x0F};
    for (BYTE v = 21; v <= 30; ++v) b.push_back(v);
    b.push_back(0xAB);
    b.push_back(0xCD);
    return b;
}

// A card of the given session records (oldest first) after its header fields and blocks;
// `counter` numbers the sessions (counter - 1 the newest), `stackIndex` is the newest stack record.
inline Bytes CardOfSessions(const Bytes& sessions, WORD counter, WORD stackIndex = 2,
                            const Bytes& header = kCardHeader) {
    return Join({tern_test::CardHeader(header), Section(tern_test::kClock), Section(tern_test::kCompliance),
                 Section(tern_test::TempParameters(counter, stackIndex)), Section(tern_test::FirstCompliance()),
                 Section(tern_test::Identity("SN2490000123")), Section(CardStack()), Section(CardCurrentSettings()),
                 tern_test::PatientInfoBlock(), sessions});
}

// A card holding both nights, the older first.
inline Bytes NightsCard(WORD counter = 3, WORD stackIndex = 2, const Bytes& header = kCardHeader) {
    return CardOfSessions(Join({SessionRecord(OlderHeader(), kBlocks3), SessionRecord(NewerHeader(), kBlocks3)}),
                          counter, stackIndex, header);
}

}  // namespace petrel_test
