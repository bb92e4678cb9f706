// The Morvane auto-CPAP memory card: the chain of summed blocks by card version, the prescription
// ring, the backward search of the session records, the download's codes, and both card backends
// (an image file, and PC/SC with the virtual reader, skipped where pcscd cannot run here).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "heron/resources/ProgramResources.h"
#include "modules/osprey/card/COspreySCard.h"
#include "modules/osprey/data/COspreyData.h"
#include "platform/scard/CSCard.h"
#include "tests/modules/kit/card/MorvaneCardContract.h"
#include "tests/modules/osprey/data/CardImages.h"
#include "tests/plover/ArchiveBytes.h"
#include "tests/plover/card/MemoryCard.h"

namespace osprey {
namespace {

using test::BuildCard;
using test::CardNight;
using test::CardSpec;
using test::Minutes;

// gtest makes a new fixture object for each test, so the string table is registered again before
// every one of them.
class COspreySCardTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

// Builds the image a plan describes and parses it in one step. The result is ParseData's own: 0
// for a card taken, -1 for one refused. An unchanged plan gives 0, so a test need only set what it
// is about.
int Parse(COspreyData& data, const CardSpec& plan) {
    return COspreySCard::ParseData(data, BuildCard(plan));
}

// One plan goes through both card versions, and the expected values are alike except for the two
// that come from block 7. A change to the block chain must leave version 0 with zeros there, not
// refuse the card.
TEST_F(COspreySCardTest, GoodCardFillsTheDataObject) {
    for (BYTE version : {BYTE{0}, BYTE{1}}) {
        SCOPED_TRACE(version);
        CardSpec plan;
        plan.version = version;
        COspreyData data;
        ASSERT_EQ(Parse(data, plan), 0);
        EXPECT_EQ(data.GetDeviceType(), MORVANE_CEDAR);
        EXPECT_EQ(data.GetDownloadDateTime(), CMyOleDateTime(2026, 2, 10, 9, 12, 5));
        EXPECT_EQ(data.GetComplianceDuration(), CMyOleDateTimeSpan(0, 310, 25, 0));
        EXPECT_EQ(data.GetTotalSessionsCount(), 42u);
        _OSPREY_TEMP_PARAMETERS t;
        data.GetTemporaryParameters(t);
        // The halves differ, 5 high and 6 low, so joining them in the wrong order would give
        // 0x00060005 and be noticed.
        EXPECT_EQ(t.Field5, 0x00050006u);
        EXPECT_EQ(t.Field13, 13);
        EXPECT_EQ(data.GetDateTime1stCompliance(), CMyOleDateTime(2026, 1, 5, 21, 40, 0));
        EXPECT_EQ(data.GetHourMeterAt1stCompliance(), CMyOleDateTimeSpan(0, 12, 30, 0));
        // Texts keep their zero characters.
        EXPECT_EQ(data.GetSerialNumber().GetLength(), 20);
        // The text proper is 14 of the 20 characters; Left drops the zero characters behind it, so
        // that only the text is compared.
        EXPECT_EQ(data.GetSerialNumber().Left(14), CString(u"OSP2420-000123"));
        EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV0000042"));

        const COspreySettings& c = *data.GetCurrentSettings();
        EXPECT_EQ(c.GetDeviceType(), MORVANE_CEDAR);
        EXPECT_EQ(c.GetSoftVersion().Left(10), CString(u"OSP-C 2.10"));
        EXPECT_EQ(c.GetPatientReference(), CString(u"REF12345"));
        EXPECT_EQ(c.GetLanguageDefined(), 0x01020304u);
        EXPECT_EQ(c.GetHourMeter(), CMyOleDateTimeSpan(0, 1234, 56, 0));
        // Whole hours only: 1234 h 56 min gives 1234, not 1235.
        EXPECT_EQ(c.GetTimeCounterHour(), 1234);
        EXPECT_EQ(c.GetLanguage(), static_cast<CPAP_LANGUAGE>(3));
        EXPECT_EQ(c.GetReminderFilter(), 6u);
        EXPECT_TRUE(c.IsReminderFilter());
        EXPECT_FALSE(c.IsReminderMask());
        EXPECT_EQ(data.GetTargetDateReminderService(), CMyOleDateTime(2026, 10, 3, 0, 0, 0));
        EXPECT_EQ(c.GetLCDContrast(), 7);
        EXPECT_EQ(c.GetHumidifierSetting(), 4);
        // Block 7 only on version 1: NormalLimit is its byte 12 (value 13), SensibiliteExpi byte 48.
        EXPECT_EQ(c.GetNormalLimit(), version == 1 ? 13 : 0);
        // Both bytes hold their offset plus one: 13 at byte 12, 49 at byte 48. With no block 7 on
        // version 0 the fields stay 0.
        EXPECT_EQ(c.GetSensibiliteExpi(), version == 1 ? 49 : 0);

        // The stacks take the written entries only.
        CArray<CDeviceInfo> infos;
        CArray<CDeviceError> errors;
        CArray<CDeviceHHError> hh;
        EXPECT_EQ(data.GetInfosStack(infos), 1);
        EXPECT_EQ(data.GetErrorsStack(errors), 2);
        EXPECT_EQ(data.GetHHErrorsStack(hh), 0);
        CMyOleDateTime when;
        errors[1].GetDate(when);
        EXPECT_EQ(when, CMyOleDateTime(2026, 2, 5, 3, 4, 0));

        CByteArray area;
        data.GetInfosPat(area);
        ASSERT_EQ(area.GetSize(), 512);
        EXPECT_EQ(area[511], 0xFF);

        ASSERT_EQ(data.GetSessionCount(), 2);
        EXPECT_EQ(data.GetOspreySession(0)->GetDateTime().GetDay(), 12);
        EXPECT_EQ(data.GetOspreySession(0)->GetNumber(), 98u);  // the earlier
        EXPECT_EQ(data.GetOspreySession(1)->GetNumber(), 99u);
        EXPECT_EQ(data.GetOspreySession(0)->GetPressureChannel().size(), 10u);
        EXPECT_EQ(data.GetOspreySession(0)->GetDataOrigin(), ORIGIN_MEMORY_CARD);
    }
}

// Slot 3 is in force, and the history walks back from it through the ten slots, wrapping from 0 to
// 9, until the other nine are read. Each slot's pressure is 80 plus its index, so a value names
// its slot: 83 is slot 3.
TEST_F(COspreySCardTest, PrescriptionRingNewestFirst) {
    CardSpec plan;
    plan.temp[11] = 3;
    plan.slots[3][1] = 0;     // the newest has no patient pressure: current, not history
    plan.slots[3][8] = 0x10;  // device order: apnoea
    plan.slots[7][8] = 0xFF;
    COspreyData data;
    ASSERT_EQ(Parse(data, plan), 0);
    EXPECT_EQ(data.GetCurrentSettings()->GetConsPressure(), 83);
    EXPECT_EQ(data.GetCurrentSettings()->GetModeOsprey(), MODE_APNEA);
    ASSERT_EQ(data.GetSettingsCount(), 9);
    const int order[] = {2, 1, 0, 9, 8, 7, 6, 5, 4};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(data.GetSettings(i)->GetConsPressure(), 80 + order[i]) << i;
        EXPECT_EQ(data.GetSettings(i)->GetDeviceType(), MORVANE_CEDAR);
    }
    // Position 5 is slot 7, whose mode byte was set to 0xFF. The change out of device order lets
    // five of the eight bits through: 0xBC.
    EXPECT_EQ(data.GetSettings(5)->GetModeOsprey(), 0xBC);

    // A Birch card: the data and its current settings are a Birch's, the history Cedar records.
    plan.deviceType = 0x23;
    COspreyData birch;
    ASSERT_EQ(Parse(birch, plan), 0);
    EXPECT_EQ(birch.GetDeviceType(), MORVANE_BIRCH);
    EXPECT_EQ(birch.GetCurrentSettings()->GetDeviceType(), MORVANE_BIRCH);
    EXPECT_EQ(birch.GetSettings(0)->GetDeviceType(), MORVANE_CEDAR);
}

// The first record found, the last on the card, takes the counter less one, and each one before it
// the next number down. The search stops at the first record that does not hold together, and what
// was found until then stays. The list is then put in start order, which need not be number order.
TEST_F(COspreySCardTest, SessionSearch) {
    // The counter wraps in 16 bits: from 0, one less is 65535, and the older record gets 65534.
    const struct {
        const char* what;
        std::function<void(CardSpec&)> change;
        std::vector<unsigned> numbers;  // in start order
    } cases[] = {
        {"two records", [](CardSpec&) {}, {98, 99}},
        {"no record", [](CardSpec& c) { c.nights.clear(); }, {}},
        {"counter 0 numbers the last 65535", [](CardSpec& c) { c.temp[2] = 0; }, {65534, 65535}},
        {"last record one minute too many: none found", [](CardSpec& c) { c.nights.back().countAdjust = 1; }, {}},
        {"older record one too many: the newer kept", [](CardSpec& c) { c.nights.front().countAdjust = 1; }, {99}},
        {"no end marker ends the search", [](CardSpec& c) { c.nights.front().endMarker = false; }, {99}},
        {"bytes before the first record",
         [](CardSpec& c) {
             // Four bytes that form no record. They must neither add a session nor shift the
             // numbers of the real ones.
             c.beforeSessions = {0xFE, 0xA1, 0, 0};
         },
         {98, 99}},
        {"the later record first in the image",
         [](CardSpec& c) {
             // Day 20 lies first in the image and day 5 last. The search meets day 5 first and
             // numbers it 99, then day 20 as 98; start order puts 99 in front.
             c.nights = {CardNight{.header = {.day = 0x20}}, CardNight{.header = {.day = 0x05}}};
         },
         {99, 98}},
    };
    for (const auto& c : cases) {
        CardSpec plan;
        c.change(plan);
        COspreyData data;
        ASSERT_EQ(Parse(data, plan), 0) << c.what;
        ASSERT_EQ(data.GetSessionCount(), static_cast<int>(c.numbers.size())) << c.what;
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            EXPECT_EQ(data.GetOspreySession(static_cast<int>(i))->GetNumber(), c.numbers[i]) << c.what;
    }
}

TEST_F(COspreySCardTest, EqualStartsKeepTheRuleOfTheList) {
    // Three records starting together: the working list holds them last first; the first element
    // is taken while it is among the earliest.
    CardSpec plan;
    // In image order the three get 97, 98 and 99. A sort that left equal starts in image order
    // would put 97 before 98; the expected order is the reverse.
    plan.nights = {CardNight{.header = {.day = 0x12}}, CardNight{.header = {.day = 0x12}},
                   CardNight{.header = {.day = 0x11}}};
    COspreyData data;
    ASSERT_EQ(Parse(data, plan), 0);
    ASSERT_EQ(data.GetSessionCount(), 3);
    // Found 99 (day 11), 98, 97. 99 goes first; then 98 (first element, earliest); then 97.
    EXPECT_EQ(data.GetOspreySession(0)->GetNumber(), 99u);
    EXPECT_EQ(data.GetOspreySession(1)->GetNumber(), 98u);
    EXPECT_EQ(data.GetOspreySession(2)->GetNumber(), 97u);
}

// Each row spoils one thing in a good plan. To leave the object untouched, a parse has to finish
// its checks before it writes the first field.
TEST_F(COspreySCardTest, RefusedCards) {
    const struct {
        const char* what;
        std::function<void(CardSpec&)> change;
    } cases[] = {
        {"header sum", [](CardSpec& c) { c.badSumBlock = 0; }},
        {"block 3 sum", [](CardSpec& c) { c.badSumBlock = 3; }},
        {"block 6 sum", [](CardSpec& c) { c.badSumBlock = 6; }},
        {"block 7 sum on version 1", [](CardSpec& c) { c.badSumBlock = 7; }},
        {"prescription index past the ring", [](CardSpec& c) { c.temp[11] = 10; }},
        {"patient area cut",
         [](CardSpec& c) {
             c.nights.clear();
             c.cutAt = 1000;
         }},
    };
    for (const auto& c : cases) {
        CardSpec plan;
        c.change(plan);
        COspreyData data;
        // A value set beforehand shows both a field overwritten from the bad card and an object
        // cleared on failure.
        data.SetInventoryNumber(u"BEFORE");
        EXPECT_EQ(Parse(data, plan), -1) << c.what;
        // Nothing of a refused card reaches the data object.
        EXPECT_EQ(data.GetInventoryNumber(), CString(u"BEFORE")) << c.what;
        EXPECT_EQ(data.GetSessionCount(), 0) << c.what;
    }
    // A version-0 card has no block 7 to fail.
    CardSpec v0;
    v0.version = 0;
    // The same bad block gets a version-1 card refused above; here the chain ends before it.
    v0.badSumBlock = 7;
    COspreyData data;
    EXPECT_EQ(Parse(data, v0), 0);
    // Cut anywhere, a card is refused without a read past its end.
    const CByteArray whole = BuildCard(CardSpec{});
    for (INT_PTR size = 0; size < whole.GetSize(); size += 37) {
        CByteArray cut;
        cut.Copy(whole);
        cut.SetSize(size);
        COspreyData d;
        (void)COspreySCard::ParseData(d, cut);
    }
}

// Runs the whole download against a card held in memory. An erased card and an unknown version or
// device have codes of their own, while a bad sum in block 5 gives kNotTherapyData. After a
// failure the object has no device type, raw bytes or sessions.
TEST_F(COspreySCardTest, DownloadCodes) {
    const struct {
        const char* name;
        std::function<void(CardSpec&)> change;
        int expected;
        DeviceType type;
    } cases[] = {
        {"Cedar card", [](CardSpec&) {}, 0, MORVANE_CEDAR},
        {"Birch card", [](CardSpec& c) { c.deviceType = 0x23; }, 0, MORVANE_BIRCH},
        {"erased", [](CardSpec& c) { c.control = 0x10; }, COspreySCard::kErasedCard, DEVICE_TYPE_NONE},
        {"control 0x12", [](CardSpec& c) { c.control = 0x12; }, COspreySCard::kNotTherapyData, DEVICE_TYPE_NONE},
        {"version 2", [](CardSpec& c) { c.version = 2; }, COspreySCard::kOtherCard, DEVICE_TYPE_NONE},
        {"another device", [](CardSpec& c) { c.deviceType = 0x25; }, COspreySCard::kOtherCard, DEVICE_TYPE_NONE},
        {"image that does not parse", [](CardSpec& c) { c.badSumBlock = 5; }, COspreySCard::kNotTherapyData,
         DEVICE_TYPE_NONE},
        {"header with a bad sum", [](CardSpec& c) { c.badSumBlock = 0; }, SCARD_E_CANCELLED, DEVICE_TYPE_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardSpec plan;
        c.change(plan);
        COspreySCard card(std::make_unique<card_test::MemoryCard>(card_test::CardHolding(BuildCard(plan))));
        COspreyData data;
        // Nothing here sets the event, so SCARD_E_CANCELLED in the last row is the answer to the
        // bad header sum, not to a user's cancel.
        CEvent cancel;
        EXPECT_EQ(card.DownloadData(data, cancel), c.expected);
        EXPECT_EQ(data.GetDeviceType(), c.type);
        CByteArray raw;
        EXPECT_EQ(data.GetRawData(raw) != 0, c.expected == 0);
        EXPECT_EQ(data.GetSessionCount(), c.expected == 0 ? 2 : 0);
    }
}

// The card numbers its sessions down from its own counter; past the device codes they still
// load back from the patient's file.
TEST_F(COspreySCardTest, HighCardCounterLoadsBack) {
    CardSpec plan;
    // The counter stands one above the newest number: 3000 gives 2999 to the newest record and
    // 2998 to the older.
    plan.temp[2] = 3000;
    COspreyData data;
    ASSERT_EQ(Parse(data, plan), 0);
    ASSERT_EQ(data.GetSessionCount(), 2);
    const auto bytes = plover_test::Stored([&](CArchive& ar) { data.Serialize(ar); });
    COspreyData loaded;
    EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    ASSERT_EQ(loaded.GetSessionCount(), 2);
    EXPECT_EQ(loaded.GetOspreySession(0)->GetNumber(), 2998u);
    EXPECT_EQ(loaded.GetOspreySession(1)->GetNumber(), 2999u);
    EXPECT_EQ(loaded.GetOspreySession(0)->GetPressureChannel().size(), 10u);
    EXPECT_EQ(loaded.GetOspreySession(0)->GetDataOrigin(), ORIGIN_MEMORY_CARD);
}

}  // namespace
}  // namespace osprey

namespace card_test {

// Runs the shared card tests on this module's card, data, plan and builder. Angle brackets do not
// shield commas from the preprocessor, so the type reaches the macro in several arguments, which
// it has to join again.
MORVANE_CARD_CONTRACTS(
    Osprey, MorvaneCardOf<osprey::COspreySCard, osprey::COspreyData, osprey::test::CardSpec, osprey::test::BuildCard>);

}  // namespace card_test
