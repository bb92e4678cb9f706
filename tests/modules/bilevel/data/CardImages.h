#pragma once
// Memory-card images of the Morvane bilevel devices for the tests, as the device writes them (the
// plain image, before the card's scrambling): the header (a one-byte length, its sum), sections 1
// to 7 (a two-byte length, the data, the data's sum; section 7's sum covers its first 26 bytes),
// the 512-byte patient block, then the session records packed up to the image's end. The default
// card is a good Maple card with two sessions.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "modules/kit/card/CardSections.h"
#include "modules/kit/data/Bcd.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "tests/modules/bilevel/data/NightRecords.h"
#include "tests/modules/kit/card/MorvaneCardBytes.h"

namespace bilevel::test {

using card_test::Bytes;

inline constexpr std::size_t kIdentitySectionBytes = 306;
inline constexpr std::size_t kHistoryRecordBytes = 13;
inline constexpr std::size_t kAdvancedSectionBytes = 26;

using card_test::StackEntrySpec;

struct CardNight {
    SessionHeader header;
    std::vector<Minute> minutes = Minutes(5);
    // Written on top of the record's minute count.
    int countAdjust = 0;
    bool endMarker = true;
};

struct CardSpec {
    BYTE control = 0x02;
    BYTE version = 0;
    BYTE deviceType = '%';  // the device letter: '%' Maple 2430, '&' MapleST 2440
    std::string softVersion = "BIL-M 1.30";
    // Section 1 (BCD): second, minute, hour, day, month, year - 2000.
    BYTE dlSecond = 5, dlMinute = 12, dlHour = 9, dlDay = 10, dlMonth = 2, dlYear = 26;
    // Section 2.
    WORD complianceHours = 310, complianceMinutes = 25, totalSessions = 42;
    // Section 3: the thirteen fields (5 and 6 two words each, high word in bytes 10-11 and 14-15).
    std::array<DWORD, 13> temp{1, 2, 100, 4,  0x00050006, 0x00070008, 7,
                               8, 9, 10,  11, 1,          13};  // [2] counter, [11] newest
    // Section 4.
    std::u16string reference = u"REF12345";
    BYTE firstDay = 5, firstMonth = 1, firstYear = 26, firstHour = 21, firstMinute = 40;
    WORD firstMeterHours = 12, firstMeterMinutes = 30;
    // Section 5.
    std::u16string serial = u"BIL2430-000123";
    std::u16string inventory = u"INV0000042";
    DWORD languagesDefined = 0x00000103;
    std::array<StackEntrySpec, 5> infos{{{1, 3, 2, 26, 22, 10}}};
    std::array<StackEntrySpec, 5> errors{{{7, 4, 2, 26, 1, 2}, {9, 5, 2, 26, 3, 4}}};
    std::array<StackEntrySpec, 5> hhErrors{{{2, 6, 2, 26, 5, 6}}};
    WORD meterHours = 1234, meterMinutes = 56;
    WORD unitWord = 0;
    WORD language = 3;
    std::array<WORD, 4> reminders{6, 0, 12, 3};  // filter, mask, service, memory card
    std::array<std::array<WORD, 3>, 4> targetDates{{{1, 8, 26}, {2, 9, 26}, {3, 10, 26}, {4, 11, 26}}};
    WORD lcdContrast = 7, humidifier = 4;
    // Section 6: ten records of set, patient and comfort pressure, ramp and maximum ramp time,
    // flags, IPAP, EPAP, backup rate, I:E code, inspiratory and expiratory sensitivity, rise time.
    std::array<std::array<BYTE, kHistoryRecordBytes>, 10> history{};
    // Section 7; its length, 26 unless set longer.
    std::array<BYTE, kAdvancedSectionBytes> advanced{};
    std::size_t advancedLength = kAdvancedSectionBytes;
    std::array<BYTE, 512> patientBlock{};
    std::vector<CardNight> nights;  // in image order: the last ends at the image's end
    Bytes beforeSessions;           // bytes between the patient block and the first record
    int badSumSection = -1;         // 0 (the header) to 7; -1 none
    std::size_t cutAt = 0;          // the image cut to this size; 0 none

    CardSpec() {
        for (std::size_t i = 0; i < history.size(); ++i)
            history[i] = {static_cast<BYTE>(80 + i), 80, 40, 15, 45, 0x08, 150, 50, 105, 120, 3, 2, 2};
        for (std::size_t i = 0; i < advanced.size(); ++i) advanced[i] = static_cast<BYTE>(i + 1);
        for (std::size_t i = 0; i < patientBlock.size(); ++i) patientBlock[i] = static_cast<BYTE>(i);
        nights = {CardNight{.header = {.day = 0x12}, .minutes = Minutes(10)},
                  CardNight{.header = {.day = 0x13}, .minutes = Minutes(5)}};
    }
};

// The bytes of one session on the card: start marker, header, end marker, 7 bytes a minute.
inline Bytes CardSessionBytes(const CardNight& n) {
    std::vector<BYTE> record = SessionRecord(n.header, n.minutes, true);
    const WORD count = static_cast<WORD>(static_cast<int>(n.minutes.size()) + n.countAdjust);
    record[kBlockCountByte] = static_cast<BYTE>(count >> 8);
    record[kBlockCountByte + 1] = static_cast<BYTE>(count);
    Bytes out{0xFE, 0xA1};
    out.insert(out.end(), record.begin(), record.begin() + kHeaderBytes);
    out.push_back(n.endMarker ? 0x03 : 0x00);
    out.push_back(n.endMarker ? 0x92 : 0x00);
    out.insert(out.end(), record.begin() + kHeaderBytes, record.end());
    return out;
}

inline CByteArray BuildCard(const CardSpec& c) {
    using namespace card_test;
    CardChain chain(c.badSumSection);
    PutHeadSections(chain, c, 1);  // temporary-parameter bytes 30-31 not used

    Bytes id;
    PutUtf16BE(id, c.serial, 20);
    PutUtf16BE(id, c.inventory, 10);
    PutBE32(id, c.languagesDefined);
    PutZeroWords(id, 3);
    PutStack(id, c.infos);
    PutZeroWords(id, 3);
    PutStack(id, c.errors);
    for (WORD w : {c.meterHours, c.meterMinutes, c.unitWord, c.language}) PutBE16(id, w);
    for (WORD w : c.reminders) PutBE16(id, w);
    for (const auto& d : c.targetDates)
        for (WORD w : d) PutBE16(id, w);
    PutBE16(id, c.lcdContrast);
    PutZeroWords(id, 3);
    PutStack(id, c.hhErrors);
    PutBE16(id, c.humidifier);
    chain.Put(id);

    Bytes history;
    for (const auto& record : c.history) history.insert(history.end(), record.begin(), record.end());
    chain.Put(history);
    Bytes advanced(c.advanced.begin(), c.advanced.end());
    advanced.resize(c.advancedLength, 0xEE);
    chain.Put(advanced, std::min(advanced.size(), kAdvancedSectionBytes));

    Bytes& out = chain.Out();
    out.insert(out.end(), c.patientBlock.begin(), c.patientBlock.end());
    out.insert(out.end(), c.beforeSessions.begin(), c.beforeSessions.end());
    for (const CardNight& n : c.nights) {
        const Bytes s = CardSessionBytes(n);
        out.insert(out.end(), s.begin(), s.end());
    }
    if (c.cutAt != 0 && c.cutAt < out.size()) out.resize(c.cutAt);
    CByteArray image;
    for (BYTE b : out) image.Add(b);
    return image;
}

inline Bytes ToBytes(const CByteArray& image) {
    return Bytes(image.GetData(), image.GetData() + image.GetSize());
}

}  // namespace bilevel::test
