// The Morvane bilevel memory card: the chain of summed sections, the settings history read back
// from its newest record, the backward search of the session records, the download's codes and
// texts, and both card backends (an image file, and PC/SC with the virtual reader, skipped where
// pcscd cannot run here).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/card/CBilevelSCard.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/kit/card/CardTexts.h"
#include "tests/modules/bilevel/data/CardImages.h"
#include "tests/modules/kit/card/MorvaneCardContract.h"
#include "tests/plover/card/MemoryCard.h"

namespace bilevel {
namespace {

using test::BuildCard;
using test::CardNight;
using test::CardSpec;
using test::Minutes;

// Builds card images from a plan and passes them to the card code at two levels: straight to the
// static ParseData, and through DownloadData on a card backed by memory. A CardSpec starts out as
// a good card, and the cases change it from there. Parsing either fills the data object or returns
// -1 and leaves it as it was; the tests read sessions, settings and the texts told to the user to
// see which.
class CBilevelSCardTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

int Parse(CBilevelData& data, const CardSpec& plan) {
    return CBilevelSCard::ParseData(data, BuildCard(plan));
}

std::vector<unsigned> Numbers(const CBilevelData& data) {
    std::vector<unsigned> numbers;
    for (int i = 0; CBilevelSession* s = data.GetBilevelSession(i); ++i) numbers.push_back(s->GetNumber());
    return numbers;
}

TEST_F(CBilevelSCardTest, GoodCardFillsTheDataObject) {
    CardSpec plan;
    plan.deviceType = '&';
    CBilevelData data;
    ASSERT_EQ(Parse(data, plan), 0);
    EXPECT_EQ(data.GetDeviceType(), MORVANE_MAPLEST);
    EXPECT_EQ(data.GetDownloadDateTime(), CMyOleDateTime(2026, 2, 10, 9, 12, 5));
    EXPECT_EQ(data.GetComplianceDuration(), CMyOleDateTimeSpan(0, 310, 25, 0));
    EXPECT_EQ(data.GetTotalSessionsCount(), 42u);
    _BILEVEL_TEMP_PARAMETERS t;
    data.GetTemporaryParameters(t);
    // The counter on the card: numbering starts one below it, so 100 gives 99 to the session
    // stored last and 98 to the one before, whatever the total of 42 says.
    EXPECT_EQ(t.Field3, 100);
    // Two 16-bit values joined, 5 as the high half and 6 as the low one; Field6 is made up the
    // same way from 7 and 8.
    EXPECT_EQ(t.Field5, 0x00050006u);
    EXPECT_EQ(t.Field6, 0x00070008u);
    EXPECT_EQ(t.Field13, 13);
    EXPECT_EQ(data.GetDateTime1stCompliance(), CMyOleDateTime(2026, 1, 5, 21, 40, 0));
    EXPECT_EQ(data.GetHourMeterAt1stCompliance(), CMyOleDateTimeSpan(0, 12, 30, 0));
    // Texts keep their stated length, zero characters too.
    EXPECT_EQ(data.GetSerialNumber().GetLength(), 20);
    EXPECT_EQ(data.GetSerialNumber().Left(14), CString(u"BIL2430-000123"));
    EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV0000042"));

    const CBILSettings& c = data.CurrentSettings();
    EXPECT_EQ(c.GetDeviceType(), MORVANE_MAPLEST);
    EXPECT_EQ(c.GetSoftVersion().Left(10), CString(u"BIL-M 1.30"));
    EXPECT_EQ(c.GetPatientReference(), CString(u"REF12345"));
    EXPECT_EQ(c.GetLanguageDefined(), 0x0103u);
    EXPECT_EQ(c.GetHourMeter(), CMyOleDateTimeSpan(0, 1234, 56, 0));
    EXPECT_EQ(c.GetTimeCounterHour(), 1234);
    EXPECT_EQ(c.GetTimeCounterMinute(), 56);
    EXPECT_EQ(c.GetLanguage(), static_cast<CPAP_LANGUAGE>(3));
    EXPECT_EQ(c.GetReminderFilter(), 6u);
    EXPECT_TRUE(c.IsReminderFilter());
    EXPECT_FALSE(c.IsReminderMask());  // a value of 0
    EXPECT_TRUE(c.IsReminderMemoryCard());
    EXPECT_EQ(data.GetTargetDateReminderFilter(), CMyOleDateTime(2026, 8, 1, 0, 0, 0));
    EXPECT_EQ(data.GetTargetDateReminderMemoryCard(), CMyOleDateTime(2026, 11, 4, 0, 0, 0));
    EXPECT_EQ(c.GetLCDContrast(), 7);
    EXPECT_EQ(c.GetHumidifierSetting(), 4);
    // Section 7: byte 13 NormalLimit (value 14) to byte 22 SeuilDetPauseCentrale (value 23).
    EXPECT_EQ(c.GetNormalLimit(), 14);
    // Each value is one more than its byte's position, so 17 comes from byte 16 and 21 from byte
    // 20; a field read one place off would show.
    EXPECT_EQ(c.GetSurfaceLimit(), 17);
    EXPECT_EQ(c.GetTpsPause(), 21);
    EXPECT_EQ(c.GetSeuilDetPauseCentrale(), 23);

    // The stacks take the written entries only.
    CArray<CDeviceInfo> infos;
    CArray<CDeviceError> errors;
    CArray<CDeviceHHError> hh;
    EXPECT_EQ(data.GetInfosStack(infos), 1);
    EXPECT_EQ(data.GetErrorsStack(errors), 2);
    EXPECT_EQ(data.GetHHErrorsStack(hh), 1);
    CMyOleDateTime when;
    errors[1].GetDate(when);
    EXPECT_EQ(when, CMyOleDateTime(2026, 2, 5, 3, 4, 0));

    CByteArray block;
    data.GetInfosPat(block);
    ASSERT_EQ(block.GetSize(), 512);
    EXPECT_EQ(block[511], 0xFF);

    // Numbered down from the card's counter, the one stored last the highest, added oldest first.
    EXPECT_EQ(Numbers(data), (std::vector<unsigned>{98, 99}));
    EXPECT_EQ(data.GetBilevelSession(0)->GetDateTime().GetDay(), 12);
    EXPECT_EQ(data.GetBilevelSession(0)->GetMinuteCount(), 10u);
    EXPECT_EQ(data.GetBilevelSession(0)->GetDataOrigin(), ORIGIN_MEMORY_CARD);
}

// The ten records form a ring, and temp[11] gives the position of the newest. The list runs
// backwards from there: with newest 3, index 0 is position 3, index 3 is position 0 and index 4
// wraps to position 9. Each record's pressure is 80 plus its position, which makes the order
// visible.
TEST_F(CBilevelSCardTest, SettingsHistoryFromItsNewestRecord) {
    for (WORD newest : {WORD{0}, WORD{3}}) {
        SCOPED_TRACE(newest);
        CardSpec plan;
        plan.temp[11] = newest;
        plan.history[newest][7] = 61;  // EPAP of the newest
        CBilevelData data;
        ASSERT_EQ(Parse(data, plan), 0);
        ASSERT_EQ(data.GetSettingsCount(), 10);
        for (int i = 0; i < 10; ++i) {
            // Adding 10 keeps the remainder from going negative: newest 0 and index 1 give 9,
            // where -1 % 10 would be -1.
            const int position = (newest - i + 10) % 10;
            EXPECT_EQ(data.GetSettings(i)->GetConsPressure(), 80 + position) << i;
            EXPECT_EQ(data.GetSettings(i)->GetDeviceType(), MORVANE_MAPLE) << i;
        }
        const CBILSettings& s = *data.GetSettings(0);
        EXPECT_EQ(s.GetPatientPressure(), 80);
        EXPECT_EQ(s.GetIPAPSetting(), 150);
        EXPECT_EQ(s.GetEPAPSetting(), 61);
        EXPECT_EQ(s.GetBackUpFrequency(), 105);
        EXPECT_EQ(s.GetIERatio(), 120);
        EXPECT_EQ(s.GetRiseTime(), 2);
        EXPECT_TRUE(s.IsBilevelEnabled());
        // The newest is also the settings in force.
        EXPECT_EQ(data.CurrentSettings().GetConsPressure(), 80 + newest);
        EXPECT_EQ(data.CurrentSettings().GetEPAPSetting(), 61);
    }
}

// The search goes from the image's end towards its start, and a start marker counts only if its
// record ends where it should: at the image's end for the last one. A last record whose count is
// one off therefore leaves nothing, however good the earlier one is.
TEST_F(CBilevelSCardTest, SessionSearch) {
    CardNight stray{.header = {.day = 0x12}, .minutes = Minutes(10)};
    stray.minutes[4] = {.rate = 0xFE, .spontaneous = 0xA1};  // a start marker inside the records
    // The end marker is absent from its place, but the pair 0x03 0x92 stands among the minutes,
    // and that is enough for the record to be accepted.
    CardNight noMarkerButPairLater{.header = {.day = 0x13}, .minutes = Minutes(5), .endMarker = false};
    noMarkerButPairLater.minutes[1] = {.rate = 0x03, .spontaneous = 0x92};
    // The highest number is the counter less one in 16 bits, so a counter of 0 wraps to 65535 and
    // the session before gets 65534.
    const struct {
        const char* what;
        std::function<void(CardSpec&)> change;
        std::vector<unsigned> numbers;  // in start order
    } cases[] = {
        {"two records", [](CardSpec&) {}, {98, 99}},
        {"three records, the last stored the highest",
         [](CardSpec& c) { c.nights.push_back(CardNight{.header = {.day = 0x14}}); },
         {97, 98, 99}},
        {"none: the image ends after the patient block", [](CardSpec& c) { c.nights.clear(); }, {}},
        {"a stray start marker in the records does not split them",
         [&](CardSpec& c) { c.nights[0] = stray; },
         {98, 99}},
        {"the last record not ending at the image's end: none",
         [](CardSpec& c) { c.nights.back().countAdjust = 1; },
         {}},
        {"no end marker after a fitting start marker ends the search, the later kept",
         [](CardSpec& c) { c.nights.front().endMarker = false; },
         {99}},
        {"no end marker in place but a pair further in its records: accepted",
         [&](CardSpec& c) { c.nights[1] = noMarkerButPairLater; },
         {98, 99}},
        {"bytes before the first record",
         [](CardSpec& c) {
             // The start marker's bytes with only zeros after them: no record fits there, so the
             // two real ones remain the whole result.
             c.beforeSessions = {0xFE, 0xA1, 0, 0};
         },
         {98, 99}},
        {"the later record first on the card",
         [](CardSpec& c) {
             // Numbers go by place on the card, the list by start: day 20, stored first, gets 98,
             // while day 05, stored last, gets 99 and comes out first.
             c.nights = {CardNight{.header = {.day = 0x20}}, CardNight{.header = {.day = 0x05}}};
         },
         {99, 98}},
        {"a counter of 0 numbers from 65535", [](CardSpec& c) { c.temp[2] = 0; }, {65534, 65535}},
    };
    for (const auto& c : cases) {
        CardSpec plan;
        c.change(plan);
        CBilevelData data;
        // A search that ends early is no failure: these cases return 0 even with one session or
        // none.
        ASSERT_EQ(Parse(data, plan), 0) << c.what;
        EXPECT_EQ(Numbers(data), c.numbers) << c.what;
    }
}

TEST_F(CBilevelSCardTest, EqualStartsGoInTheOrderOfTheScan) {
    // Found newest first: 99 (day 11), 98 and 97 (day 12). 99 first; then 98, the first one left
    // and among the earliest; then 97.
    CardSpec plan;
    // Stored in this order they are numbered 97, 98 and 99. In a device image equal starts come
    // out with the lower number first; here the two of day 12 come out as 98, 97.
    plan.nights = {CardNight{.header = {.day = 0x12}}, CardNight{.header = {.day = 0x12}},
                   CardNight{.header = {.day = 0x11}}};
    CBilevelData data;
    ASSERT_EQ(Parse(data, plan), 0);
    EXPECT_EQ(Numbers(data), (std::vector<unsigned>{99, 98, 97}));
}

// A wrong sum in the header or in sections 1, 3 and 5 is told to the user as text 2125. The other
// cases in the table return the same -1 without a text, so a caller has to act on the result. An
// empty image is told as 2126.
TEST_F(CBilevelSCardTest, RefusedCards) {
    const struct {
        const char* what;
        std::function<void(CardSpec&)> change;
        std::vector<UINT> texts;
    } cases[] = {
        {"header sum", [](CardSpec& c) { c.badSumSection = 0; }, {2125}},
        {"section 1 sum", [](CardSpec& c) { c.badSumSection = 1; }, {2125}},
        {"section 3 sum", [](CardSpec& c) { c.badSumSection = 3; }, {2125}},
        {"section 5 sum", [](CardSpec& c) { c.badSumSection = 5; }, {2125}},
        // Reading on as a success without sessions would hide the damage: the card is refused, and
        // that is what the user is told.
        {"section 6 sum", [](CardSpec& c) { c.badSumSection = 6; }, {}},
        {"section 7 sum", [](CardSpec& c) { c.badSumSection = 7; }, {}},
        {"section 7 shorter than its sum", [](CardSpec& c) { c.advancedLength = 20; }, {}},
        {"newest history record past the ten", [](CardSpec& c) { c.temp[11] = 10; }, {}},
        {"patient block cut",
         [](CardSpec& c) {
             c.nights.clear();
             c.cutAt = 1000;
         },
         {}},
    };
    for (const auto& c : cases) {
        CardSpec plan;
        c.change(plan);
        CBilevelData data;
        // A value from before the parse; if it is still there afterwards, the refused card has not
        // overwritten it.
        data.SetInventoryNumber(u"BEFORE");
        modkit::CardTextGathering told;
        EXPECT_EQ(Parse(data, plan), -1) << c.what;
        EXPECT_EQ(told.Texts(), c.texts) << c.what;
        // Nothing of a refused card reaches the data object.
        EXPECT_EQ(data.GetInventoryNumber(), CString(u"BEFORE")) << c.what;
        EXPECT_EQ(data.GetSessionCount() + data.GetSettingsCount(), 0) << c.what;
    }
    {
        CBilevelData data;
        modkit::CardTextGathering told;
        EXPECT_EQ(CBilevelSCard::ParseData(data, CByteArray()), -1);
        EXPECT_EQ(told.Texts(), (std::vector<UINT>{2126}));
    }
    // A longer section 7 is summed over its first 26 bytes.
    CardSpec longer;
    longer.advancedLength = 40;
    CBilevelData data;
    EXPECT_EQ(Parse(data, longer), 0);
    EXPECT_EQ(data.GetSessionCount(), 2);
    // Cut anywhere, a card is refused without a read past its end.
    const CByteArray whole = BuildCard(CardSpec{});
    // The result is dropped: what counts here is that each size, 0 included, is read within its
    // bounds. Steps of 29 put the cuts on odd and even offsets.
    for (INT_PTR size = 0; size < whole.GetSize(); size += 29) {
        CByteArray cut;
        cut.Copy(whole);
        cut.SetSize(size);
        CBilevelData d;
        (void)CBilevelSCard::ParseData(d, cut);
    }
}

// Each of these outcomes is reported by its code, without a text. An image of the right kind that
// does not parse gets the same code as another device's card, kNotBilevelData.
TEST_F(CBilevelSCardTest, DownloadCodes) {
    const struct {
        const char* name;
        std::function<void(CardSpec&)> change;
        int expected;
        DeviceType type;
    } cases[] = {
        {"Maple card", [](CardSpec&) {}, 0, MORVANE_MAPLE},
        {"MapleST card", [](CardSpec& c) { c.deviceType = '&'; }, 0, MORVANE_MAPLEST},
        {"erased", [](CardSpec& c) { c.control = 0x10; }, CBilevelSCard::kErasedCard, DEVICE_TYPE_NONE},
        {"control 0x12", [](CardSpec& c) { c.control = 0x12; }, CBilevelSCard::kNotBilevelData, DEVICE_TYPE_NONE},
        {"version 1", [](CardSpec& c) { c.version = 1; }, CBilevelSCard::kUnknownVersion, DEVICE_TYPE_NONE},
        {"an Osprey card", [](CardSpec& c) { c.deviceType = '$'; }, CBilevelSCard::kNotBilevelData, DEVICE_TYPE_NONE},
        {"an image that does not parse", [](CardSpec& c) { c.badSumSection = 6; }, CBilevelSCard::kNotBilevelData,
         DEVICE_TYPE_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardSpec plan;
        c.change(plan);
        CBilevelSCard card(std::make_unique<card_test::MemoryCard>(card_test::CardHolding(BuildCard(plan))));
        CBilevelData data;
        CEvent cancel;
        modkit::CardTextGathering told;
        EXPECT_EQ(card.DownloadData(data, cancel), c.expected);
        EXPECT_TRUE(told.Texts().empty());
        EXPECT_EQ(data.GetDeviceType(), c.type);
        // MORVANE_MAPLE is also the type that unfilled settings have, so after a failed download
        // it shows they were left alone. The raw image, too, is kept only on success.
        EXPECT_EQ(data.CurrentSettings().GetDeviceType(), c.expected == 0 ? c.type : MORVANE_MAPLE);
        CByteArray raw;
        EXPECT_EQ(data.GetRawData(raw) != 0, c.expected == 0);
        EXPECT_EQ(data.GetSessionCount(), c.expected == 0 ? 2 : 0);
    }
    // A reader that fails tells "Could not read the memory card"; a stopped read tells nothing.
    for (LONG failure : {static_cast<LONG>(0x8010000C), LONG{-2}}) {
        auto state = card_test::CardHolding(BuildCard(CardSpec{}));
        state->failure = failure;
        CBilevelSCard card(std::make_unique<card_test::MemoryCard>(state));
        CBilevelData data;
        CEvent cancel;
        modkit::CardTextGathering told;
        // The reader's code comes back unchanged, so a caller can tell a stopped read, -2, from a
        // reader that failed.
        EXPECT_EQ(card.DownloadData(data, cancel), failure);
        EXPECT_EQ(told.Texts(), failure == -2 ? std::vector<UINT>{} : std::vector<UINT>{2124});
        EXPECT_EQ(data.GetSessionCount(), 0);
    }
}

// SortSessionFromDLD takes a card's image as well. Neither counter nor type is set here, as both
// come from the card, and the numbers are 98 and 99 as in a direct parse.
TEST_F(CBilevelSCardTest, ARawCardImageKeepsItsNumbersAndModel) {
    CBilevelData data;
    data.SetRawData(BuildCard(CardSpec{}));
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    EXPECT_EQ(Numbers(data), (std::vector<unsigned>{98, 99}));
    EXPECT_EQ(data.GetDeviceType(), MORVANE_MAPLE);
}

}  // namespace
}  // namespace bilevel

namespace card_test {

// Runs the shared card contract under the name Bilevel with this module's card, data object, plan
// and image builder. It stands in card_test, outside namespace bilevel, hence the qualified names.
MORVANE_CARD_CONTRACTS(
    Bilevel,
    MorvaneCardOf<bilevel::CBilevelSCard, bilevel::CBilevelData, bilevel::test::CardSpec, bilevel::test::BuildCard>);

}  // namespace card_test
