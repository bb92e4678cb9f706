// The Morvane fixed-pressure memory card: parsing the chain of summed blocks, the session area and
// the error area behind its version gate; the download's codes; and both card backends (an image
// file, and PC/SC with the virtual reader, skipped where pcscd cannot run here).

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "heron/resources/ProgramResources.h"
#include "modules/finch/card/CFinchSCard.h"
#include "modules/finch/data/CFinchData.h"
#include "modules/finch/data/CFinchSession.h"
#include "modules/finch/data/CFinchSettings.h"
#include "platform/scard/CSCard.h"
#include "tests/modules/finch/data/CardImages.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/plover/ArchiveBytes.h"
#include "tests/plover/card/MemoryCard.h"

namespace {

using finch::CFinchData;
using finch::CFinchSCard;
using finch::CFinchSession;
using finch::CFinchSettings;
using finch_test::BuildCard;
using finch_test::Bytes;
using finch_test::CardSpec;
using finch_test::SessionBytes;
using finch_test::ToBytes;

// Tests reading a card at two levels. ParseData gets plain images built from a CardSpec and fills
// a CFinchData, while DownloadData goes through a card backend that holds scrambled bytes, judges
// the header and ends with the image kept and parsed in the object. Most cases start from a good
// default card and change a field or two, so each shows one reason for accepting or refusing it. A
// refused card must leave the data object as it was, which is checked after the return code. The
// last two tests run one read, store and load sequence over an image file and over PC/SC.
class CFinchSCardTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

// XOR with a fixed byte undoes itself, so the same step would also turn card bytes back into a
// plain image. The argument is taken by value, and the caller's bytes stay plain.
Bytes Scrambled(Bytes b) {
    for (BYTE& x : b) x ^= 0x5A;
    return b;
}

// The six error records from byte 20 of the area: minute, hour, day, month, year, number.
void PutErrorRecord(CardSpec& layout, int record, std::array<BYTE, 6> bytes) {
    // Record r fills bytes 20 + 6r to 25 + 6r: record 2 starts at byte 32, and record 5 ends at
    // byte 55, the last of the 56 bytes in the area.
    for (int i = 0; i < 6; ++i) layout.errorArea[static_cast<std::size_t>(20 + 6 * record + i)] = bytes[i];
}

TEST_F(CFinchSCardTest, GoodCardFillsTheDataObject) {
    CardSpec layout;
    // The five values all differ, so two swapped bytes would show. The year byte counts from 2000:
    // 9 is 2009.
    layout.dlMinute = 30, layout.dlHour = 14, layout.dlDay = 5, layout.dlMonth = 6, layout.dlYear = 9;
    // This unit byte is read as hPa, which the settings check below expects.
    layout.unitByte = 0xFF;
    CFinchData data;
    ASSERT_EQ(CFinchSCard::ParseData(data, BuildCard(layout)), 0);

    EXPECT_EQ(data.GetDeviceType(), MORVANE_ALDER);
    EXPECT_EQ(data.GetDownloadDateTime(), CMyOleDateTime(2009, 6, 5, 14, 30, 0));
    EXPECT_EQ(data.GetComplianceDuration(), CMyOleDateTimeSpan(0, 310, 25, 0));
    EXPECT_EQ(data.GetTotalSessionsCount(), 42u);
    EXPECT_EQ(data.GetSerialNumber(), CString(u"FN2400-000456"));
    EXPECT_EQ(data.GetDateTime1stCompliance(), CMyOleDateTime(2026, 1, 5, 21, 40, 0));
    EXPECT_EQ(data.GetHourMeterAt1stCompliance(), CMyOleDateTimeSpan(0, 12, 30, 0));

    // A card gives exactly one prescription, and that record repeats the serial number the data
    // object holds itself.
    ASSERT_EQ(data.GetSettingsCount(), 1);
    const CFinchSettings* s = data.GetSettings(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetDeviceType(), MORVANE_ALDER);
    EXPECT_EQ(s->GetSoftVersion(), CString(u"VER:1S010600"));
    EXPECT_EQ(s->GetPatientReference(), CString(u"PAT00042"));
    EXPECT_EQ(s->GetSerialNumber(), CString(u"FN2400-000456"));
    EXPECT_EQ(s->GetHourMeter(), CMyOleDateTimeSpan(0, 1234, 56, 0));
    EXPECT_EQ(s->GetPressureUnit(), PRESSURE_UNIT_HPA);
    EXPECT_EQ(s->GetPressure(), 95u);
    EXPECT_EQ(s->GetComfortPressure(), 40u);
    EXPECT_EQ(s->GetMaxRampTime(), 30u);
    EXPECT_EQ(s->GetRampTime(), 15u);
    EXPECT_EQ(s->GetPatientPressure(), 70u);
    EXPECT_EQ(s->IsPressureAlter(), 1);
    EXPECT_EQ(s->GetHumidifierSetting(), 0x23);
    EXPECT_EQ(s->GetLanguage(), static_cast<CPAP_LANGUAGE>(2));
    EXPECT_EQ(s->GetReminderFilter(), 6u);
    EXPECT_EQ(s->GetReminderMask(), 3u);
    EXPECT_EQ(s->GetReminderService(), 12u);
    EXPECT_EQ(s->GetReminderMemoryCard(), 1u);

    ASSERT_EQ(data.GetSessionCount(), 2);
    const CFinchSession* first = data.GetFinchSession(0);
    ASSERT_NE(first, nullptr);
    // The number is not stored in the record: it is the record's place on the card, counted from
    // 1.
    EXPECT_EQ(first->GetNumber(), 1u);
    EXPECT_EQ(first->GetState(), SESSION_VALID);
    EXPECT_EQ(first->GetDataOrigin(), ORIGIN_MEMORY_CARD);
    EXPECT_EQ(first->GetDateTime(), CMyOleDateTime(2026, 2, 3, 22, 30, 0));
    EXPECT_EQ(first->GetGlobalDuration(), CMyOleDateTimeSpan(0, 7, 45, 0));
    EXPECT_EQ(first->GetUsingDuration(), CMyOleDateTimeSpan(0, 7, 15, 0));
    EXPECT_EQ(first->GetRampDuration(), CMyOleDateTimeSpan(0, 0, 10, 0));
    // The mean pressure comes before the set pressure in the record, so the distinct values 92 and
    // 95 show that the two are not swapped.
    EXPECT_EQ(first->GetMeanPressure(), 92.0);
    EXPECT_EQ(first->GetPressure(), 95.0);
    EXPECT_EQ(data.GetFinchSession(1)->GetNumber(), 2u);
}

// A damaged record is kept and marked, not dropped. The date outranks the sum: month 13 with a bad
// sum is reported as an invalid date. A minute of 60 makes the date invalid just as a wrong month
// does.
TEST_F(CFinchSCardTest, SessionsKeptWithTheirState) {
    const struct {
        const char* name;
        std::vector<SessionBytes> sessions;
        std::vector<SESSION_STATE> states;
    } cases[] = {
        {"good", {SessionBytes{}}, {SESSION_VALID}},
        {"bad sum, valid values", {SessionBytes{.badSum = true}}, {SESSION_BAD_CHECKSUM}},
        {"month 13", {SessionBytes{.month = 13}}, {SESSION_INVALID_DATE}},
        {"month 13 and a bad sum", {SessionBytes{.month = 13, .badSum = true}}, {SESSION_INVALID_DATE}},
        {"minute 60", {SessionBytes{.minute = 60}}, {SESSION_INVALID_DATE}},
        // The numbers differ, so neither is a duplicate of the other.
        {"two identical records", {SessionBytes{}, SessionBytes{}}, {SESSION_VALID, SESSION_VALID}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardSpec layout;
        layout.sessions = c.sessions;
        CFinchData data;
        ASSERT_EQ(CFinchSCard::ParseData(data, BuildCard(layout)), 0);
        ASSERT_EQ(data.GetSessionCount(), static_cast<int>(c.states.size()));
        for (int i = 0; i < data.GetSessionCount(); ++i) {
            EXPECT_EQ(data.GetFinchSession(i)->GetState(), c.states[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(data.GetFinchSession(i)->GetNumber(), static_cast<unsigned>(i + 1));
        }
    }
}

TEST_F(CFinchSCardTest, RecordLengthByteOnlyMovesTheSum) {
    // With R = 12 the sum of the first 11 bytes is looked for at byte 11, the session pressure.
    CardSpec layout;
    SessionBytes s;
    // The cast keeps the low eight bits, since the sum is a single byte: a total of 259 would be
    // stored as 3. Put in place of the set pressure, it gives the first record a matching sum at
    // byte 11.
    s.setPressure = static_cast<BYTE>(s.day + s.month + s.year + s.hour + s.minute + s.totalHours + s.totalMinutes +
                                      s.usageHours + s.usageMinutes + s.meanPressure + s.rampMinutes);
    // The second record keeps its ordinary set pressure, which is not the sum of the bytes before
    // it, so it fails where the first one passes.
    layout.sessions = {s, SessionBytes{.day = 9}};
    layout.recordLength = 12;
    CFinchData data;
    ASSERT_EQ(CFinchSCard::ParseData(data, BuildCard(layout)), 0);
    ASSERT_EQ(data.GetSessionCount(), 2);
    EXPECT_EQ(data.GetFinchSession(0)->GetState(), SESSION_VALID);
    // The second record is still read 13 bytes on: its date is its own.
    EXPECT_EQ(data.GetFinchSession(1)->GetState(), SESSION_BAD_CHECKSUM);
    EXPECT_EQ(data.GetFinchSession(1)->GetDateTime(), CMyOleDateTime(2026, 2, 9, 22, 30, 0));
}

// A wrong sum in a block fails the whole card, unlike one in a session record. BETA 1.0 software
// is let off for the compliance and hour meter blocks, but not for the identity block or the
// prescription. Every area the card announces must also lie inside the image, or the card is
// refused.
TEST_F(CFinchSCardTest, BlocksAndImagesThatFailTheCard) {
    // The session area of the default card: the count and length bytes at 91, the records from 93.
    constexpr std::size_t kRecords = finch_test::kSessionAreaOffset + 2;
    const struct {
        const char* name;
        // Applied to the default card, whose software version calls for an error area. An image
        // cut right after its records is therefore accepted only when the case also sets an
        // earlier version such as VER:1S010500.
        std::function<void(CardSpec&)> change;
        int expected;
    } cases[] = {
        {"bad sum in the header", [](CardSpec& c) { c.badSumBlock = 0; }, -1},
        {"bad sum in the download date", [](CardSpec& c) { c.badSumBlock = 1; }, -1},
        {"bad sum in the compliance block", [](CardSpec& c) { c.badSumBlock = 2; }, -1},
        {"bad sum in the identity block", [](CardSpec& c) { c.badSumBlock = 3; }, -1},
        {"bad sum in the hour meter block", [](CardSpec& c) { c.badSumBlock = 4; }, -1},
        {"bad sum in the prescription", [](CardSpec& c) { c.badSumBlock = 5; }, -1},
        {"BETA 1.0, bad compliance block", [](CardSpec& c) { c.softVersion = "BETA 1.0", c.badSumBlock = 2; }, 0},
        {"BETA 1.0, bad hour meter block", [](CardSpec& c) { c.softVersion = "BETA 1.0", c.badSumBlock = 4; }, 0},
        {"BETA 1.0, bad identity block", [](CardSpec& c) { c.softVersion = "BETA 1.0", c.badSumBlock = 3; }, -1},
        {"BETA 1.0, bad prescription", [](CardSpec& c) { c.softVersion = "BETA 1.0", c.badSumBlock = 5; }, -1},
        {"BETA 1.1, bad compliance block", [](CardSpec& c) { c.softVersion = "BETA 1.1", c.badSumBlock = 2; }, -1},
        {"empty session area", [](CardSpec& c) { c.sessions.clear(); }, 0},
        {"image ends inside the identity block", [](CardSpec& c) { c.size = 40; }, -1},
        {"image ends before the record length", [](CardSpec& c) { c.size = kRecords - 1; }, -1},
        {"records fit, the error area does not", [](CardSpec& c) { c.size = kRecords + 2 * 13; }, -1},
        // 255 records would end at byte 3408.
        {"count beyond a kept image of 3000 bytes", [](CardSpec& c) { c.size = 3000, c.sessionCount = 0xFF; }, -1},
        {"count of 255 within the card", [](CardSpec& c) { c.sessionCount = 0xFF; }, 0},
        {"count one more than a short image holds",
         [](CardSpec& c) { c.size = kRecords + 2 * 13, c.sessionCount = 3, c.softVersion = "VER:1S010500"; }, -1},
        {"short image without an error area",
         [](CardSpec& c) { c.size = kRecords + 2 * 13, c.softVersion = "VER:1S010500"; }, 0},
        {"image ends inside the error area", [](CardSpec& c) { c.size = finch_test::kErrorAreaOffset + 55; }, -1},
        {"image just holds the error area", [](CardSpec& c) { c.size = finch_test::kErrorAreaOffset + 56; }, 0},
    };
    // A card read before: a refused card leaves it as it was.
    CardSpec before;
    // The serial number and the single session tell this card from the default one, which has two
    // sessions.
    before.serial = "BEFORE";
    before.sessions = {SessionBytes{.day = 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardSpec layout;
        c.change(layout);
        CFinchData data;
        // Parsed first into the same object, so that a refused card would be noticed if it
        // overwrote part of what was there.
        ASSERT_EQ(CFinchSCard::ParseData(data, BuildCard(before)), 0);
        EXPECT_EQ(CFinchSCard::ParseData(data, BuildCard(layout)), c.expected);
        EXPECT_EQ(data.GetSerialNumber(), CString(c.expected == 0 ? u"FN2400-000456" : u"BEFORE"));
        // Checked for refused cards only, because accepted ones differ in their session count,
        // down to 0 for the empty area.
        if (c.expected != 0) {
            EXPECT_EQ(data.GetSessionCount(), 1);
        }
        // One in both outcomes: the old prescription after a refusal, or the new one in its place,
        // not beside it, after a success.
        EXPECT_EQ(data.GetSettingsCount(), 1);
    }
    CFinchData data;
    EXPECT_EQ(CFinchSCard::ParseData(data, CByteArray()), -1);
}

// The gate wants the VER: prefix in upper or lower case, the letter S and a number from 010600 up.
// A card that does not pass it still parses with 0; its counters read 0 and both error stacks stay
// empty.
TEST_F(CFinchSCardTest, ErrorAreaReadOnlyFromSSoftware106) {
    CardSpec errors;
    errors.errorArea[1] = 7;   // device error 1
    errors.errorArea[3] = 5;   // device error 3, also humidifier error 104
    errors.errorArea[15] = 2;  // humidifier error 100
    errors.errorArea[19] = 4;  // humidifier error 105
    // The number decides which stack a record joins: 99 goes to the device errors and 100 to the
    // humidifier errors, so records 0 and 2 sit on either side of the limit. Record 0 reads as 3
    // February 2026, 10:20.
    PutErrorRecord(errors, 0, {20, 10, 3, 2, 26, 99});
    // The date bytes here would be valid; the number 0 alone makes the slot empty.
    PutErrorRecord(errors, 1, {5, 5, 5, 5, 26, 0});  // empty
    PutErrorRecord(errors, 2, {59, 23, 28, 2, 26, 100});
    const struct {
        const char* version;
        bool read;
    } cases[] = {
        {"VER:1S010600", true}, {"VER:1S020000", true},  {"VER:1S010500", false}, {"VER:1C010600", false},
        {"ver:1S010600", true}, {"XXX:1S010600", false}, {"BETA 1.0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CardSpec layout = errors;
        layout.softVersion = c.version;
        CFinchData data;
        ASSERT_EQ(CFinchSCard::ParseData(data, BuildCard(layout)), 0);
        CArray<CDeviceError> device;
        CArray<CDeviceHHError> humidifier;
        data.GetErrorsStack(device);
        data.GetHHErrorsStack(humidifier);
        if (!c.read) {
            EXPECT_EQ(data.GetDeviceErrorCounter(3), 0u);
            EXPECT_EQ(data.GetHHErrorCounter(104), 0u);
            EXPECT_EQ(device.GetSize() + humidifier.GetSize(), 0);
            continue;
        }
        EXPECT_EQ(data.GetDeviceErrorCounter(1), 7u);
        EXPECT_EQ(data.GetDeviceErrorCounter(2), 0u);
        EXPECT_EQ(data.GetDeviceErrorCounter(3), 5u);
        EXPECT_EQ(data.GetHHErrorCounter(104), 5u);
        EXPECT_EQ(data.GetHHErrorCounter(100), 2u);
        EXPECT_EQ(data.GetHHErrorCounter(101), 0u);
        EXPECT_EQ(data.GetHHErrorCounter(105), 4u);
        // One entry in each stack: neither the empty record 1 nor the three untouched slots may
        // add to them.
        ASSERT_EQ(device.GetSize(), 1);
        CPAP_ERROR_NUMBER number = ERR_NONE;
        device[0].GetNumber(number);
        EXPECT_EQ(number, 99);
        CMyOleDateTime when;
        device[0].GetDate(when);
        EXPECT_EQ(when, CMyOleDateTime(2026, 2, 3, 10, 20, 0));
        ASSERT_EQ(humidifier.GetSize(), 1);
        CPAP_HH_ERROR hh{};
        humidifier[0].GetNumber(hh);
        EXPECT_EQ(static_cast<int>(hh), 100);
    }
}

// A card in memory with `image` on it, as the card stores it (scrambled).
std::shared_ptr<card_test::MemoryCardState> CardHolding(const CByteArray& image) {
    // The state is shared with the MemoryCard built on it, so a test can hold on to it and set how
    // reads fail.
    auto state = std::make_shared<card_test::MemoryCardState>();
    state->bytes = Scrambled(ToBytes(image));
    return state;
}

// The order of the checks shows in the codes. Control 0x10 gives kErasedCard even with layout 3
// and another device type, either of which alone gives kOtherCard. A bad sum in the header is
// answered with SCARD_E_CANCELLED, whereas a bad block behind a good header gives -1, as ParseData
// does.
TEST_F(CFinchSCardTest, DownloadCodes) {
    const struct {
        const char* name;
        std::function<void(CardSpec&)> change;
        int expected;
    } cases[] = {
        {"data card", [](CardSpec&) {}, 0},
        {"control 0x12", [](CardSpec& c) { c.control = 0x12; }, 0},
        {"layout 2", [](CardSpec& c) { c.version = 2; }, 0},
        {"erased, before any other check", [](CardSpec& c) { c.control = 0x10, c.version = 3, c.deviceType = 35; },
         CFinchSCard::kErasedCard},
        {"layout 3 of this device", [](CardSpec& c) { c.version = 3; }, CFinchSCard::kOtherCard},
        {"another device", [](CardSpec& c) { c.deviceType = 35; }, CFinchSCard::kOtherCard},
        {"the Tern model's card", [](CardSpec& c) { c.deviceType = 39; }, CFinchSCard::kOtherCard},
        {"control 0x21", [](CardSpec& c) { c.control = 0x21; }, CFinchSCard::kNoTherapyData},
        {"image that does not parse", [](CardSpec& c) { c.badSumBlock = 5; }, -1},
        {"header with a bad sum", [](CardSpec& c) { c.badSumBlock = 0; }, SCARD_E_CANCELLED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardSpec layout;
        c.change(layout);
        CFinchSCard card(std::make_unique<card_test::MemoryCard>(CardHolding(BuildCard(layout))));
        CFinchData data;
        // Nothing sets this event, so no code below comes from a cancel request.
        CEvent cancel;
        EXPECT_EQ(card.DownloadData(data, cancel), c.expected);
        CByteArray raw;
        if (c.expected == 0) {
            EXPECT_EQ(data.GetDeviceType(), MORVANE_ALDER);
            // The whole card image is kept, not just the part that was parsed, because a data file
            // is parsed again from it on load.
            EXPECT_EQ(data.GetRawData(raw), CFinchSCard::kCardSize);
            EXPECT_EQ(data.GetSessionCount(), 2);
        } else {
            // Nothing of a card that is refused reaches the data object.
            EXPECT_EQ(data.GetRawData(raw), 0);
            EXPECT_EQ(data.GetSessionCount(), 0);
            EXPECT_EQ(data.GetDeviceType(), DEVICE_TYPE_NONE);
        }
    }
    // The reader's own failure is passed on as it came, on the header or on the image.
    for (int goodReads : {0, 1}) {
        auto state = CardHolding(BuildCard(CardSpec{}));
        state->failure = 0x8010000C;
        // The number of reads that succeed before the failure: 0 fails on the header, 1 lets the
        // header through and fails on the image.
        state->goodReads = goodReads;
        CFinchSCard card(std::make_unique<card_test::MemoryCard>(state));
        CFinchData data;
        CEvent cancel;
        // The code has its top bit set and is negative as an int, so the expected value is cast to
        // the type DownloadData returns.
        EXPECT_EQ(card.DownloadData(data, cancel), static_cast<int>(0x8010000C)) << goodReads;
        EXPECT_EQ(data.GetDeviceType(), DEVICE_TYPE_NONE);
    }
    // A card made from another keeps its type.
    CFinchSCard maintenance;
    maintenance.SetCardType(SCARD_MAINTENANCE_CARD);
    // The cast selects the constructor that takes a base class pointer, which has to carry the
    // card type over.
    EXPECT_EQ(CFinchSCard(static_cast<const CDeviceSCard*>(&maintenance)).GetCardType(), SCARD_MAINTENANCE_CARD);
}

// Reads the card in the reader, keeps it in a data file and loads that again.
void ReadAndStore() {
    // Made without a backend, so it reads through whatever the fixture of the calling test has set
    // up.
    CFinchSCard card;
    CFinchData data;
    CEvent cancel;
    // A failed assertion leaves only this helper, not the test that called it; both callers make
    // it their last step.
    ASSERT_EQ(card.DownloadData(data, cancel), 0);
    ASSERT_EQ(data.GetSessionCount(), 2);
    // The 5 is the byte set in CardWithErrors, so a caller must put that card in place first.
    EXPECT_EQ(data.GetDeviceErrorCounter(3), 5u);

    const Bytes file = plover_test::Stored([&](CArchive& ar) { data.Serialize(ar); });
    CFinchData loaded;
    EXPECT_EQ(plover_test::Loaded(file, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    ASSERT_EQ(loaded.GetSessionCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(*loaded.GetFinchSession(i) == *data.GetFinchSession(i), 1) << i;
    ASSERT_NE(loaded.GetSettings(0), nullptr);
    EXPECT_TRUE(*loaded.GetSettings(0) == *data.GetSettings(0));
    EXPECT_EQ(loaded.GetDeviceErrorCounter(3), 5u);
    // The loaded object must write the same file again, byte for byte, with the image that came
    // through the real backend.
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { loaded.Serialize(ar); }), file);
}

// The error area lies behind the sessions, so one counter that is not zero shows that the backend
// delivered that part of the card too.
CardSpec CardWithErrors() {
    CardSpec layout;
    layout.errorArea[3] = 5;
    return layout;
}

using FinchCardImageFile = card_test::CardImageFileTest;

// TEST_F builds a class name from both of its arguments, so ReadAndStore in the body still means
// the helper above.
TEST_F(FinchCardImageFile, ReadAndStore) {
    // The file stands for the card itself and must hold scrambled bytes; a plain image would come
    // out wrong after reading.
    m_file.Put(Scrambled(ToBytes(BuildCard(CardWithErrors()))));
    ReadAndStore();
}

using FinchCardOnPcsc = card_test::CardOnPcscTest;

TEST_F(FinchCardOnPcsc, ReadAndStore) {
    // Without a card in the virtual reader the download could not succeed, so the test stops here
    // if the insert fails.
    ASSERT_TRUE(m_reader.Insert(Scrambled(ToBytes(BuildCard(CardWithErrors())))));
    ReadAndStore();
}

}  // namespace
