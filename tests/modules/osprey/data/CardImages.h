#pragma once
// Memory-card images of the Morvane auto-CPAP device for the tests, written with the card kit's
// image writer: the header block (a one-byte length), blocks 1 to 6 (two-byte lengths, each with
// its sum), block 7 on version-1 cards, the 512-byte patient area and the session records packed
// up to the image's end. The default card is a good version-1 Cedar card with two sessions.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "modules/kit/card/CardSections.h"
#include "modules/kit/data/Bcd.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "tests/modules/kit/card/MorvaneCardBytes.h"
#include "tests/modules/osprey/data/SessionRecords.h"

namespace osprey::test {

using Bytes = std::vector<BYTE>;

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
    BYTE version = 1;
    BYTE deviceType = 0x24;
    std::string softVersion = "OSP-C 2.10";
    // Block 1 (BCD): second, minute, hour, day, month, year - 2000.
    BYTE dlSecond = 5, dlMinute = 12, dlHour = 9, dlDay = 10, dlMonth = 2, dlYear = 26;
    // Block 2.
    WORD complianceHours = 310, complianceMinutes = 25, totalSessions = 42;
    // Block 3: the thirteen words (5 and 6 two words each, low word first).
    std::array<DWORD, 13> temp{1, 2, 100, 4, 0x00050006, 7, 8, 9, 10, 11, 12, 1, 13};  // [2] counter, [11] newest
    // Block 4.
    std::u16string reference = u"REF12345";
    BYTE firstDay = 5, firstMonth = 1, firstYear = 26, firstHour = 21, firstMinute = 40;
    WORD firstMeterHours = 12, firstMeterMinutes = 30;
    // Block 5.
    std::u16string serial = u"OSP2420-000123";
    std::u16string inventory = u"INV0000042";
    DWORD languagesDefined = 0x01020304;
    std::array<StackEntrySpec, 5> infos{{{1, 3, 2, 26, 22, 10}}};
    std::array<StackEntrySpec, 5> errors{{{7, 4, 2, 26, 1, 2}, {9, 5, 2, 26, 3, 4}}};
    std::array<StackEntrySpec, 5> hhErrors{};
    WORD meterHours = 1234, meterMinutes = 56;
    WORD unitWord = 0;
    WORD language = 3;
    std::array<WORD, 4> reminders{6, 0, 12, 3};
    std::array<std::array<WORD, 3>, 4> targetDates{{{1, 8, 26}, {2, 9, 26}, {3, 10, 26}, {4, 11, 26}}};
    WORD lcdContrast = 7, humidifier = 4;
    // Block 6: ten slots of set, patient, comfort pressure, ramp, maximum ramp, option bits, maximum
    // and minimum pressure, mode and remembered mode (device order), maximum command pressure.
    std::array<std::array<BYTE, 12>, 10> slots{};
    // Block 7 (version 1): 51 bytes.
    std::array<BYTE, 51> advanced{};
    std::array<BYTE, 512> patientArea{};
    std::vector<CardNight> nights;  // in image order: the last ends at the image's end
    Bytes beforeSessions;           // bytes between the patient area and the first record
    int badSumBlock = -1;           // 0 to 7; -1 none
    std::size_t cutAt = 0;          // the image cut to this size; 0 none

    CardSpec() {
        for (std::size_t i = 0; i < slots.size(); ++i)
            slots[i] = {static_cast<BYTE>(80 + i), 80, 40, 15, 45, 0x01, 200, 40, 0x3C, 0x3C, 100, 0};
        for (std::size_t i = 0; i < advanced.size(); ++i) advanced[i] = static_cast<BYTE>(i + 1);
        for (std::size_t i = 0; i < patientArea.size(); ++i) patientArea[i] = static_cast<BYTE>(i);
        nights = {CardNight{.header = {.day = 0x12}, .minutes = Minutes(10)},
                  CardNight{.header = {.day = 0x13}, .minutes = Minutes(5)}};
    }
};

// Block 5's size on a card of the version.
inline std::size_t IdentityBlockBytes(BYTE version) {
    const std::size_t q = 60 + (version >= 1 ? 4 : 0);
    return q + (version >= 1 ? 138 : 144) + 104;
}

inline CByteArray BuildCard(const CardSpec& c) {
    using namespace card_test;
    CardChain chain(c.badSumBlock);
    PutHeadSections(chain, c);

    Bytes id;
    PutUtf16BE(id, c.serial, 20);
    PutUtf16BE(id, c.inventory, 10);
    if (c.version >= 1) PutBE32(id, c.languagesDefined);
    PutZeroWords(id, 3);
    PutStack(id, c.infos);
    PutZeroWords(id, 3);
    PutStack(id, c.errors);
    PutBE16(id, c.meterHours);
    PutBE16(id, c.meterMinutes);
    PutBE16(id, c.unitWord);
    if (c.version == 0) {
        PutBE16(id, 0);
        PutBE32(id, c.languagesDefined);
    }
    PutBE16(id, c.language);
    for (WORD w : c.reminders) PutBE16(id, w);
    for (const auto& d : c.targetDates)
        for (WORD w : d) PutBE16(id, w);
    PutBE16(id, c.lcdContrast);
    PutZeroWords(id, 3);
    PutStack(id, c.hhErrors);
    PutBE16(id, c.humidifier);
    chain.Put(id);

    Bytes history;
    for (const auto& slot : c.slots) history.insert(history.end(), slot.begin(), slot.end());
    chain.Put(history);
    Bytes& out = chain.Out();
    if (c.version >= 1) {
        out.push_back(0x00);  // block 7's length bytes, not read
        out.push_back(0x33);
        out.insert(out.end(), c.advanced.begin(), c.advanced.end());
        BYTE sum = modkit::Sum8(c.advanced.data(), c.advanced.size());
        if (c.badSumBlock == 7) sum = static_cast<BYTE>(sum + 1);
        out.push_back(sum);
    }
    out.insert(out.end(), c.patientArea.begin(), c.patientArea.end());
    out.insert(out.end(), c.beforeSessions.begin(), c.beforeSessions.end());
    for (const CardNight& n : c.nights) {
        std::vector<BYTE> record = SessionRecord(n.header, n.minutes, 0, true);
        const WORD count = static_cast<WORD>(static_cast<int>(n.minutes.size()) + n.countAdjust);
        record[44] = static_cast<BYTE>(count >> 8);
        record[45] = static_cast<BYTE>(count);
        out.push_back(0xFE);
        out.push_back(0xA1);
        out.insert(out.end(), record.begin(), record.begin() + 72);
        out.push_back(n.endMarker ? 0x03 : 0x00);
        out.push_back(n.endMarker ? 0x92 : 0x00);
        out.insert(out.end(), record.begin() + 72, record.end());
    }
    if (c.cutAt != 0 && c.cutAt < out.size()) out.resize(c.cutAt);
    modkit::CardImageWriter w(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) w.Put(i, out[i]);
    return w.Image();
}

inline Bytes ToBytes(const CByteArray& image) {
    return Bytes(image.GetData(), image.GetData() + image.GetSize());
}

}  // namespace osprey::test
