// The auto-CPAP data object: the device download image parsed field by field (its wrapping
// session ring, its settings ring, identity block, patient reference and patient block), images
// whose addresses point outside them, the archive form, merging, the settings periods and the
// BCD conversions.

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "platform/core/CObject.h"
#include "tests/modules/gannet/data/DataImages.h"
#include "tests/plover/ArchiveBytes.h"

namespace {

using gannet::CTernAutoData;
using gannet::CTernAutoSession;
using gannet::CTernAutoSettings;
using namespace gannet_test;

// Device images built in memory are handed to the data object as raw bytes and parsed by
// SortSessionFromDLD, after which its sessions, settings, identity and dates are read back. Array
// makes the byte array that SetRawData takes. The parse also relies on values set beforehand, such
// as the device type and the start of the inventory number, which Prepare supplies. Later tests
// use the parsed object as the starting point for archiving, copying, merging, clearing and asking
// for settings periods.
CByteArray Array(const Bytes& b) {
    CByteArray a;
    a.SetSize(static_cast<INT_PTR>(b.size()));
    std::copy(b.begin(), b.end(), a.GetData());
    return a;
}

// Exposes the temporary settings, which the parse registers and drops.
struct Probe : CTernAutoData {
    using CTernBaseData::m_TempSettings;
};

class CTernAutoDataTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }

    // As the device view leaves the object before parsing.
    static void Prepare(CTernAutoData& data, const Bytes& image) {
        data.SetDeviceType(SOMNIVALE_CEDAR);
        data.SetTotalSessionsCount(1);
        // The parse appends the image's part to this text, giving ABINV0000042, so the beginning
        // must be set before parsing.
        data.SetInventoryNumber(u"AB");
        data.SetRawData(Array(image));
    }
};

TEST_F(CTernAutoDataTest, DeviceImageParsesEveryBlock) {
    CTernAutoData data;
    Prepare(data, MakeDeviceImage().bytes());
    EXPECT_EQ(data.SortSessionFromDLD(), 0);

    // The one session, read across the end of the ring.
    ASSERT_EQ(data.GetSessionCount(), 1);
    auto* session = dynamic_cast<CTernAutoSession*>(data.GetSession(0));
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetNumber(), 1u);
    EXPECT_EQ(session->GetState(), SESSION_VALID);
    EXPECT_EQ(session->Get1mnBlocNumber(), 3u);
    EXPECT_EQ(session->GetDataOrigin(), ORIGIN_DEVICE);

    EXPECT_EQ(CString(data.GetInventoryNumber()), CString(u"ABINV0000042"));
    EXPECT_EQ(data.CurrentSettings().GetPatientReference(), CString(u"PATREF01"));
    CByteArray info;
    data.GetInfosPat(info);
    ASSERT_EQ(info.GetSize(), 4);
    EXPECT_EQ(std::string(info.GetData(), info.GetData() + 4), "ABCD");
    ASSERT_EQ(data.GetInfosStackCount(), 1);
    ASSERT_EQ(data.GetErrorsStackCount(), 1);
    EXPECT_EQ(data.GetHHErrorsStackCount(), 0);

    // One settings change in the session's minute 1 and the session's start: two periods. The
    // ring's newest record (0) took effect at the change, the one before it (3) is dated by the
    // session's start, a guess; the newest is in force.
    EXPECT_EQ(data.GetApparentSettingsCount(), 2);
    ASSERT_EQ(data.GetSettingsCount(), 2);
    const auto& older = dynamic_cast<const CTernAutoSettings&>(*data.GetSettings(0));
    const auto& newer = dynamic_cast<const CTernAutoSettings&>(*data.GetSettings(1));
    // Ring record n has a pressure of 80 + n, so 83 identifies record 3 and 80 record 0. Going
    // back from record 0 the ring wraps to 3, which makes that the older one.
    EXPECT_EQ(older.GetConsPressure(), 83);
    EXPECT_EQ(older.GetDate(), CMyOleDateTime(2021, 3, 14, 22, 45, 0));
    EXPECT_FALSE(older.IsReliableTimeStamp());
    EXPECT_EQ(newer.GetConsPressure(), 80);
    // Minutes count from 0, so minute 1 runs from 22:46 to 22:47, and the change is dated at its
    // end.
    EXPECT_EQ(newer.GetDate(), CMyOleDateTime(2021, 3, 14, 22, 47, 0));
    EXPECT_TRUE(newer.IsReliableTimeStamp());
    EXPECT_EQ(data.CurrentSettings().GetConsPressure(), 80);
    EXPECT_EQ(data.CurrentSettings().GetDeviceType(), SOMNIVALE_CEDAR);
}

TEST_F(CTernAutoDataTest, SettingsRingIsReadBackwardsFromTheNewestAndKeepsEmptyRecords) {
    for (BYTE newest : {0, 1, 3}) {
        DeviceImage image = MakeDeviceImage();
        image.bytes()[57] = newest;
        Probe data;
        data.SetDeviceType(SOMNIVALE_CEDAR);
        data.SetRawData(Array(image.bytes()));
        // The ring parser is called directly, with the record count, the ring's place in the image
        // and the newest index, so the list can be examined before a full parse would have dropped
        // it.
        ASSERT_TRUE(data.ParseLastSettingsBuf(4, 0, image.Offset(kRing), newest));
        ASSERT_EQ(data.m_TempSettings.size(), 4u) << "newest " << int(newest);
        for (unsigned n = 0; n < 4; ++n) {
            // Stepping back from the newest with a wrap: for newest 1 the records come as 1, 0, 3,
            // 2.
            const unsigned record = (newest + 4 - n) % 4;
            const auto& s = dynamic_cast<const CTernAutoSettings&>(*data.m_TempSettings[n]);
            EXPECT_EQ(s.GetConsPressure(), static_cast<int>(80 + record)) << "newest " << int(newest) << " n " << n;
            EXPECT_EQ(s.GetCalibrationFlag(), static_cast<int>(record));
        }
        // Record 2 has no patient pressure and is kept all the same.
        const unsigned at2 = (newest + 4 - 2) % 4;
        EXPECT_EQ(dynamic_cast<const CTernAutoSettings&>(*data.m_TempSettings[at2]).GetPatientPressure(), 0u);
    }
}

TEST_F(CTernAutoDataTest, AddressesOutsideTheImageEndTheParseWithoutReadingThem) {
    struct Case {
        const char* what;
        std::size_t at;
        Bytes value;
    };
    // Each case overwrites one address, length or index in the head and leaves the rest valid. The
    // address 0x0010F0 lies inside the image and only the end of the block runs out, so checking
    // where a block starts is not enough.
    const Case cases[] = {
        {"identity block past the end", 24, {0x00, 0x20, 0x00}},
        {"identity block below the download start", 24, {0x00, 0x0F, 0xFF}},
        {"identity block reaching past the end", 24, {0x00, 0x10, 0xF0}},
        {"patient reference past the end", 44, {0xFF, 0xFF, 0xFF}},
        {"patient block longer than the image", 27, {0xFF, 0xFF}},
        {"settings ring past the end", 52, {0x00, 0x11, 0x00}},
        {"newest ring record outside the ring", 57, {0x04}},
        {"ring of 255 records", 55, {0xFF}},
    };
    for (const Case& c : cases) {
        DeviceImage image = MakeDeviceImage();
        std::copy(c.value.begin(), c.value.end(), image.bytes().begin() + static_cast<std::ptrdiff_t>(c.at));
        CTernAutoData data;
        Prepare(data, image.bytes());
        EXPECT_EQ(data.SortSessionFromDLD(), -1) << c.what;
    }
    // Too short for its head, and empty.
    CTernAutoData data;
    // The head has fields up to at least offset 57, so 40 bytes cannot hold it, and the parse must
    // give up before reading any address from it.
    Prepare(data, Bytes(40, 1));
    EXPECT_EQ(data.SortSessionFromDLD(), -1);
    data.SetRawData(CByteArray());
    EXPECT_EQ(data.SortSessionFromDLD(), -1);
}

TEST_F(CTernAutoDataTest, ArchiveEndsWithAZeroAndReadsAnyValueAsDeprecated) {
    CTernAutoData data;
    Prepare(data, MakeDeviceImage().bytes());
    data.SetSerialNumber(u"SN1");
    const Bytes stored = plover_test::Stored([&](CArchive& ar) { data.Serialize(ar); });
    ASSERT_GE(stored.size(), 4u);
    EXPECT_EQ(Bytes(stored.end() - 4, stored.end()), (Bytes{0, 0, 0, 0}));

    CTernAutoData loaded;
    EXPECT_EQ(plover_test::Loaded(stored, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_FALSE(loaded.IsSerializeVersionDeprecated());
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { loaded.Serialize(ar); }), stored);

    Bytes five = stored;
    // The closing number is stored low byte first, so changing the first of the last four bytes
    // turns 0 into 5.
    five[five.size() - 4] = 5;
    CTernAutoData old;
    EXPECT_EQ(plover_test::Loaded(five, [&](CArchive& ar) { old.Serialize(ar); }), 0u);
    EXPECT_TRUE(old.IsSerializeVersionDeprecated());
    EXPECT_EQ(old.GetSerialNumber(), CString(u"SN1"));
    // An archive with another closing number still loads in full and is only flagged. Storing it
    // again writes 0, so the bytes equal those of the first archive.
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { old.Serialize(ar); }), stored);
}

TEST_F(CTernAutoDataTest, CopyLeavesReminderDatesAndFlagBehind) {
    CTernAutoData data;
    Prepare(data, MakeDeviceImage().bytes());
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    // The date is set so that it differs from the default; otherwise a copy that did take it over
    // would look just like one that did not.
    data.SetTargetDateReminderMask(CMyOleDateTime(2024, 1, 2, 0, 0, 0));
    const CTernAutoData copy(data);
    EXPECT_EQ(copy.GetInventoryNumber(), data.GetInventoryNumber());
    EXPECT_EQ(copy.CurrentSettings().GetConsPressure(), data.CurrentSettings().GetConsPressure());
    // The cast is there because GetSessionCount cannot be called on a const object.
    EXPECT_EQ(const_cast<CTernAutoData&>(copy).GetSessionCount(), 1);
    EXPECT_EQ(copy.GetTargetDateReminderMask(), CMyOleDateTime());
}

TEST_F(CTernAutoDataTest, MergeTakesTheNewerIdentityAndTheLaterReminderDates) {
    const auto make = [](int day, const CString& inventory) {
        auto d = std::make_unique<CTernAutoData>();
        d->SetDeviceType(SOMNIVALE_CEDAR);
        d->SetSerialNumber(u"SN");
        d->SetDateTimeDownload(CMyOleDateTime(2024, 3, day, 8, 0, 0));
        d->SetInventoryNumber(inventory);
        return d;
    };
    auto older = make(1, u"OLD");
    auto newer = make(5, u"NEW");
    newer->SetTargetDateReminderFilter(CMyOleDateTime(2025, 1, 1, 0, 0, 0));
    newer->SetTargetDateReminderMask(CMyOleDateTime(2025, 2, 1, 0, 0, 0));
    newer->SetTargetDateReminderService(CMyOleDateTime(2025, 3, 1, 0, 0, 0));
    newer->SetTargetDateReminderMemoryCard(CMyOleDateTime(2025, 4, 1, 0, 0, 0));
    // Each reminder date is settled by itself. The filter date is taken from the newer download,
    // while the mask date of 2026 stays although the rest of the identity is replaced.
    older->SetTargetDateReminderMask(CMyOleDateTime(2026, 1, 1, 0, 0, 0));  // later than the other's
    EXPECT_EQ(older->ConcatenateWith(newer.get(), 0, 1), 0);
    EXPECT_EQ(older->GetInventoryNumber(), CString(u"NEW"));
    EXPECT_EQ(older->GetTargetDateReminderFilter(), CMyOleDateTime(2025, 1, 1, 0, 0, 0));
    EXPECT_EQ(older->GetTargetDateReminderMask(), CMyOleDateTime(2026, 1, 1, 0, 0, 0));
    EXPECT_EQ(older->GetTargetDateReminderMemoryCard(), CMyOleDateTime(2025, 4, 1, 0, 0, 0));

    // An older download merged into a newer one leaves its identity; the base refuses an older
    // download, and then nothing has changed.
    auto oldest = make(1, u"OLDEST");
    auto latest = make(9, u"LATEST");
    // The order of the downloads decides: merging the 1st into the 9th is refused with -1, while
    // merging the 5th into the 1st above gives 0.
    EXPECT_EQ(latest->ConcatenateWith(oldest.get(), 0, 1), -1);
    EXPECT_EQ(latest->GetInventoryNumber(), CString(u"LATEST"));
}

TEST_F(CTernAutoDataTest, MergeWithAnotherClassAnswersMinusOneAndChangesNothing) {
    struct OtherTern : CTernBaseData {
        void ASCIIExport(CString&) override {}
        int GetApparentSettingsCount() override { return 0; }
        CPPCSettings* GetCurrentSettings() override { return nullptr; }
    } other;
    // The device type matches and the download is the newer one, so neither can be the reason for
    // a refusal and the -1 must come from the class.
    other.SetDeviceType(SOMNIVALE_CEDAR);
    other.SetDateTimeDownload(CMyOleDateTime(2030, 1, 1, 0, 0, 0));
    CTernAutoData data;
    data.SetDeviceType(SOMNIVALE_CEDAR);
    data.SetInventoryNumber(u"MINE");
    EXPECT_EQ(data.ConcatenateWith(&other, 0, 1), -1);
    EXPECT_EQ(data.GetInventoryNumber(), CString(u"MINE"));
    // The date is still the default, so the refusal has to come before anything of the other
    // object is taken over.
    EXPECT_EQ(data.GetDownloadDateTime(), CMyOleDateTime());
}

TEST_F(CTernAutoDataTest, SettingsPeriodsFollowTheFlaggedMinutes) {
    CTernAutoData none;
    // Without sessions the count is still 1 while the list of dates is empty, so the count must
    // not be used as a bound for that list.
    EXPECT_EQ(none.GetApparentSettingsCount(), 1);
    CArray<CMyOleDateTime> dates;
    // Starting from true shows that the call itself sets the flag to false.
    bool guess = true;
    none.GetSettingsDatesArray(dates, guess);
    EXPECT_EQ(dates.GetSize(), 0);
    EXPECT_FALSE(guess);

    CTernAutoData data;
    Prepare(data, MakeDeviceImage().bytes());
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    data.GetSettingsDatesArray(dates, guess);
    // The dates come newest first, the reverse of GetSettings. The flag is true because the last
    // date is only the session's start and not a recorded change.
    ASSERT_EQ(dates.GetSize(), 2);
    EXPECT_EQ(dates[0], CMyOleDateTime(2021, 3, 14, 22, 47, 0));  // minute 1 flagged: start + 2 min
    EXPECT_EQ(dates[1], CMyOleDateTime(2021, 3, 14, 22, 45, 0));
    EXPECT_TRUE(guess);
}

TEST_F(CTernAutoDataTest, MinMaxPressureOnlyForCedarInAutomaticMode) {
    CTernAutoData data;
    Prepare(data, MakeDeviceImage().bytes());
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    // The value 7 is neither limit, so a call that leaves its outputs alone can be recognised.
    unsigned lo = 7, hi = 7;
    EXPECT_TRUE(data.GetSettingsMinMaxPressure(CMyOleDateTime(2021, 3, 15, 0, 0, 0), lo, hi, true));
    EXPECT_EQ(lo, 40u);
    EXPECT_EQ(hi, 200u);

    CTernAutoData birch;
    Prepare(birch, MakeDeviceImage().bytes());
    // The type is changed after Prepare, which sets Cedar, but before the parse.
    birch.SetDeviceType(SOMNIVALE_BIRCH);
    ASSERT_EQ(birch.SortSessionFromDLD(), 0);
    lo = hi = 7;
    EXPECT_FALSE(birch.GetSettingsMinMaxPressure(CMyOleDateTime(2021, 3, 15, 0, 0, 0), lo, hi, true));
    EXPECT_EQ(lo, 7u);
}

TEST_F(CTernAutoDataTest, TheProgramCreatesItByItsClassName) {
    // The lookup uses the bare class name, without its namespace, so renaming the class would
    // break creation by name.
    const CRuntimeClass* cls = CRuntimeClass::FromName("CTernAutoData");
    ASSERT_NE(cls, nullptr);
    std::unique_ptr<CObject> object(cls->CreateObject());
    auto* data = dynamic_cast<CPPCData*>(object.get());
    ASSERT_NE(data, nullptr);
    // An object created this way has no raw image yet, so parsing answers -1, as it does for an
    // empty array.
    EXPECT_EQ(data->SortSessionFromDLD(), -1);
    EXPECT_EQ(data->GetApparentSettingsCount(), 1);
}

TEST_F(CTernAutoDataTest, BcdConversions) {
    // Each half of the byte is a decimal digit: 0x47 gives 4 × 10 + 7 = 47. In 0x1A the lower half
    // is no digit, and the expected answer is 1, not 20.
    const std::pair<BYTE, BYTE> cases[] = {{0x47, 47}, {0x25, 25}, {0x00, 0}, {0x99, 99}, {0x1A, 1}};
    for (auto [bcd, value] : cases) EXPECT_EQ(CTernAutoData::ConvertBCDbytetoHexa(bcd), value) << int(bcd);
    EXPECT_EQ(CTernAutoData::ConvertHexaBytetoBCD(47), 0x47);
    EXPECT_EQ(CTernAutoData::ConvertHexaBytetoBCD(5), 0x05);
    // Two digits are all a byte can hold, so the hundreds of 147 are dropped and 47 remains.
    EXPECT_EQ(CTernAutoData::ConvertHexaBytetoBCD(147), 0x47);
}

TEST_F(CTernAutoDataTest, ClearKeepsTheRawImageAndResetsTheRest) {
    CTernAutoData data;
    Prepare(data, MakeDeviceImage().bytes());
    ASSERT_EQ(data.SortSessionFromDLD(), 0);
    data.SetTargetDateReminderService(CMyOleDateTime(2024, 1, 1, 0, 0, 0));
    data.ClearParsedData();
    EXPECT_EQ(data.GetSessionCount(), 0);
    // Clearing also removes the beginning set by Prepare, so it has to be set again before another
    // parse if the number is to be complete.
    EXPECT_TRUE(data.GetInventoryNumber().IsEmpty());
    EXPECT_EQ(data.GetTargetDateReminderService(), CMyOleDateTime());
    EXPECT_EQ(data.CurrentSettings().GetConsPressure(), CTernAutoSettings().GetConsPressure());
    CByteArray raw;
    // The image survives, so the object still holds the download its parsed values came from.
    EXPECT_GT(data.GetRawData(raw), 0);
}

TEST_F(CTernAutoDataTest, CurrentSettingsAreTheModulesRecordThroughEitherInterface) {
    // Checked at compile time: the override returns the module's own settings type, so callers
    // that hold a CTernAutoData need no cast.
    static_assert(std::is_same_v<decltype(std::declval<CTernAutoData&>().GetCurrentSettings()), CTernAutoSettings*>);
    CTernAutoData data;
    data.CurrentSettings().SetConsPressure(125);
    CPPCData& base = data;
    // Both interfaces must lead to the same object. A value written through CurrentSettings is
    // therefore seen through either pointer, with no copy to keep in step.
    EXPECT_EQ(base.GetCurrentSettings(), data.GetCurrentSettings());
    EXPECT_EQ(data.GetCurrentSettings()->GetConsPressure(), 125);
}

}  // namespace
