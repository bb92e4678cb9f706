// The Morvane bilevel data object: the download image's walk through the session ring, the
// sessions it keeps and refuses, the archive of the patient data files (the oldest layout too),
// the first-compliance date, the settings periods and the text export.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "platform/core/CArchive.h"
#include "tests/modules/bilevel/data/DeviceImages.h"
#include "tests/plover/ArchiveBytes.h"

namespace bilevel {
namespace {

using test::BuildDeviceImage;
using test::DeviceImageSpec;
using test::DeviceNight;
using test::Minutes;

// Builds download images in memory, hands them to a CBilevelData and compares what it then holds
// with values worked out by hand. Parse sets the image and the device's session counter before it
// starts the walk; Numbers reads the valid sessions back in the object's order. Several tests
// share FillDownload as a filled object, Store turns an object into archive bytes, and BaseBytes
// tells where the derived part of those bytes begins, so that single bytes can be altered in
// place.
class CBilevelDataTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

// The day is BCD, so 0x10 is the tenth. Other header fields keep their defaults, so these nights
// differ in day and length alone until a test changes them.
DeviceNight Night(BYTE day, std::size_t minutes = 3) {
    DeviceNight n;
    n.header.day = day;
    n.minutes = Minutes(minutes);
    return n;
}

// The counter must be set before the walk, where it does two jobs: it limits how many records are
// read and numbers them downwards from the newest. Three records at a counter of 9 become 9, 8 and
// 7. The result is 0, or -1 for an image or pointer that cannot be followed.
int Parse(CBilevelData& data, const CByteArray& image, unsigned total) {
    data.SetRawData(image);
    data.SetTotalSessionsCount(total);
    return data.SortSessionFromDLD();
}

// Ends at the first null, so it relies on GetBilevelSession returning null one past the last valid
// session.
std::vector<unsigned> Numbers(const CBilevelData& data) {
    std::vector<unsigned> numbers;
    for (int i = 0; CBilevelSession* s = data.GetBilevelSession(i); ++i) numbers.push_back(s->GetNumber());
    return numbers;
}

// Counter 3 numbers the nights 3, 2, 1 from the newest back, so the damaged middle one leaves a
// gap in the valid list. Its 30 minutes, against 3 for its neighbours, show that it is still read
// in full and that the walk goes on behind it.
TEST_F(CBilevelDataTest, WalkReadsTheRingNewestFirstAndFilesByState) {
    DeviceImageSpec plan;
    plan.nights = {Night(0x10), Night(0x11, 30), Night(0x12)};
    plan.nights[1].header.checksum = 0x00;  // a checksum error: kept with the others
    CBilevelData data;
    data.SetDeviceType(MORVANE_MAPLEST);
    EXPECT_EQ(Parse(data, BuildDeviceImage(plan).image, 3), 0);
    EXPECT_EQ(Numbers(data), (std::vector<unsigned>{1, 3}));
    ASSERT_EQ(data.GetNotOKSessionCount(), 1);
    EXPECT_EQ(data.GetNotOKSession(0)->GetNumber(), 2u);
    EXPECT_EQ(data.GetNotOKSession(0)->GetState(), SESSION_BAD_CHECKSUM);
    EXPECT_EQ(data.GetNotOKSession(0)->GetMinuteCount(), 30u);
    EXPECT_EQ(data.GetBilevelSession(0)->GetDateTime().GetDay(), 10);
    EXPECT_EQ(data.GetBilevelSession(0)->GetSessionSettings().GetDeviceType(), MORVANE_MAPLEST);
    EXPECT_EQ(data.GetBilevelSession(0)->GetDataOrigin(), ORIGIN_DEVICE);
    EXPECT_EQ(data.GetSession(2), nullptr);
    EXPECT_EQ(data.GetNotOKSession(1), nullptr);
    CByteArray infos;
    data.GetInfosPat(infos);
    ASSERT_EQ(infos.GetSize(), 7);
    EXPECT_EQ(infos[0], 'P');
}

// A walk that meets a record lacking a marker stops with result 0, one that meets a pointer
// outside the ring stops with -1. Either way the sessions read before that point stay in the
// object.
TEST_F(CBilevelDataTest, WalkCases) {
    // At a counter of 9 the walk ends because the oldest record points at itself. With four nights
    // and a counter of 3 it is the counter that ends it: days 13, 12 and 11 become 3, 2 and 1, and
    // day 10 is left unread.
    const struct {
        const char* what;
        std::function<void(DeviceImageSpec&)> change;
        unsigned total;
        int result;
        std::vector<unsigned> numbers;  // of the valid sessions, in start order
    } cases[] = {
        {"no session announced", [](DeviceImageSpec&) {}, 0, 0, {}},
        {"the oldest points at itself", [](DeviceImageSpec&) {}, 9, 0, {7, 8, 9}},
        {"a counter below the ring's count",
         [](DeviceImageSpec& s) { s.nights.push_back(Night(0x13)); },
         3,
         0,
         {1, 2, 3}},
        {"newest without its start marker", [](DeviceImageSpec& s) { s.nights[2].startMarker = false; }, 3, 0, {}},
        {"older without its end marker", [](DeviceImageSpec& s) { s.nights[1].endMarker = false; }, 3, 0, {3}},
        {"a pointer outside the ring keeps what was read",
         [](DeviceImageSpec& s) { s.nights[1].previous = s.copyStart; },
         3,
         -1,
         {2, 3}},
        {"records across the ring's end",
         [](DeviceImageSpec& s) {
             s.ringUnits = 400;
             s.firstUnit = 250;  // the second record's header and minutes cross the end
             s.nights = {Night(0x10, 5), Night(0x11, 10), Night(0x12, 4)};
         },
         3,
         0,
         {1, 2, 3}},
        {"the clock set back between sessions: sorted by start",
         [](DeviceImageSpec& s) { s.nights[1].header.day = 0x05; },
         3,
         0,
         {2, 1, 3}},
        {"equal starts keep the ring's order",
         [](DeviceImageSpec& s) { s.nights[1].header.day = 0x12; },
         3,
         0,
         {1, 2, 3}},
    };
    for (const auto& c : cases) {
        DeviceImageSpec plan;
        plan.nights = {Night(0x10), Night(0x11), Night(0x12)};
        c.change(plan);
        CBilevelData data;
        EXPECT_EQ(Parse(data, BuildDeviceImage(plan).image, c.total), c.result) << c.what;
        EXPECT_EQ(Numbers(data), c.numbers) << c.what;
        // A record that lacks a marker is dropped altogether; unlike one with a wrong checksum it
        // is not filed with the sessions of other states.
        EXPECT_EQ(data.GetNotOKSessionCount(), 0) << c.what;
    }
}

// The rates count up from 10, so 20 minutes end at 29. Size, first and last value show that the
// part at the ring's start is joined to the part before its end.
TEST_F(CBilevelDataTest, WrappedRecordKeepsItsMinutes) {
    DeviceImageSpec plan;
    plan.ringUnits = 400;
    plan.firstUnit = 300;
    DeviceNight wrapped = Night(0x11, 20);
    for (std::size_t i = 0; i < wrapped.minutes.size(); ++i) wrapped.minutes[i].rate = static_cast<short>(10 + i);
    plan.nights = {Night(0x10, 5), wrapped};
    CBilevelData data;
    ASSERT_EQ(Parse(data, BuildDeviceImage(plan).image, 2), 0);
    ASSERT_EQ(data.GetSessionCount(), 2);
    const auto& rate = data.GetBilevelSession(1)->GetSignal(CBilevelSession::SIGNAL_RESP_RATE);
    ASSERT_EQ(rate.size(), 20u);
    EXPECT_EQ(rate.front(), 10);
    EXPECT_EQ(rate.back(), 29);
}

// These images fail with -1 and leave no session behind, unlike a bad pointer met later in the
// ring, after which the sessions already read are kept.
TEST_F(CBilevelDataTest, ImagesThatCannotBeWalked) {
    CBilevelData data;
    EXPECT_EQ(data.SortSessionFromDLD(), -1);  // nothing downloaded

    DeviceImageSpec plan;
    plan.nights = {Night(0x10)};
    const auto good = BuildDeviceImage(plan).image;
    const struct {
        const char* what;
        std::function<void(CByteArray&)> change;
    } cases[] = {
        {"the head alone", [](CByteArray& i) { i.SetSize(47); }},
        {"shorter than its copy", [](CByteArray& i) { i.SetSize(i.GetSize() - 2); }},
        {"newest record outside the copy", [](CByteArray& i) { i[15] = 0x7F; }},
        {"ring start outside the copy", [](CByteArray& i) { i[9] = 0x7F; }},
    };
    for (const auto& c : cases) {
        CByteArray image;
        image.Copy(good);
        c.change(image);
        CBilevelData d;
        EXPECT_EQ(Parse(d, image, 1), -1) << c.what;
        EXPECT_EQ(d.GetSessionCount(), 0) << c.what;
    }
}

// The return value tells whether a session joined the valid list, not whether it was kept: an
// invalid one gives -1 and is still filed with the others. A duplicate of a valid session gives -1
// too but is dropped.
TEST_F(CBilevelDataTest, AddSessionRefusesDuplicatesAndFilesByState) {
    DeviceImageSpec plan;
    plan.nights = {Night(0x10)};
    CBilevelData source;
    ASSERT_EQ(Parse(source, BuildDeviceImage(plan).image, 1), 0);
    const CBilevelSession valid = *source.GetBilevelSession(0);
    CBilevelSession invalid = valid;
    invalid.SetState(SESSION_INVALID_DATE);

    CBilevelData data;
    EXPECT_EQ(data.AddSession(valid), 0);
    EXPECT_EQ(data.AddSession(valid), -1);
    EXPECT_EQ(data.GetSessionCount(), 1);
    EXPECT_EQ(data.AddSession(invalid), -1);
    EXPECT_EQ(data.AddSession(invalid), -1);  // the others are not checked for duplicates
    EXPECT_EQ(data.GetNotOKSessionCount(), 2);
    // Inserted at a position, without the check.
    data.InsertSession(valid, 0);
    EXPECT_EQ(data.GetSessionCount(), 2);
}

// The count is one plus the marks, less a mark on the very first minute, which opens no second
// period. Marks at session 0 minute 2 and session 2 minute 1 give 1 + 2 = 3; with the first at
// minute 0 the count is 2.
TEST_F(CBilevelDataTest, ApparentSettingsCount) {
    const struct {
        const char* what;
        std::vector<std::pair<std::size_t, std::size_t>> marks;  // (session, minute), oldest first
        int expected;
    } cases[] = {
        {"no session", {}, 1},
        {"two marks, none on the first minute", {{0, 2}, {2, 1}}, 3},
        {"two marks, one on the first minute", {{0, 0}, {2, 1}}, 2},
        {"one mark on the first minute alone: no new period", {{0, 0}}, 1},
    };
    for (const auto& c : cases) {
        CBilevelData data;
        // The case is recognised by its text, so a change of that text must be made here too;
        // otherwise three nights would be parsed and the empty object would go untested.
        if (std::string(c.what) != "no session") {
            DeviceImageSpec plan;
            plan.nights = {Night(0x10, 4), Night(0x11, 4), Night(0x12, 4)};
            for (auto [session, minute] : c.marks) plan.nights[session].minutes[minute].runs = 0x80;
            ASSERT_EQ(Parse(data, BuildDeviceImage(plan).image, 3), 0);
            ASSERT_EQ(data.GetSessionCount(), 3);
        }
        EXPECT_EQ(data.GetApparentSettingsCount(), c.expected) << c.what;
    }
}

plover_test::Bytes Store(CBilevelData& data) {
    return plover_test::Stored([&](CArchive& ar) { data.Serialize(ar); });
}

// The qualified call runs the base class's part alone, so its length is the offset of the first
// byte CBilevelData adds, its version. That holds because the base is written first.
std::size_t BaseBytes(CBilevelData& data) {
    return plover_test::Stored([&](CArchive& ar) { data.CBaseData::Serialize(ar); }).size();
}

// A parsed download with a settings history, as the device view posts it.
void FillDownload(CBilevelData& data, unsigned counter = 3) {
    // The oldest night gets a wrong checksum, so counter 3 leaves 2 and 3 valid and 1 with the
    // others. The values set below differ from one another, so a mix-up between fields is noticed.
    DeviceImageSpec plan;
    plan.nights = {Night(0x10), Night(0x11), Night(0x12)};
    plan.nights[0].header.checksum = 0x01;
    data.SetDeviceType(MORVANE_MAPLEST);
    // A failed ASSERT returns from this helper only; the calling test goes on with a partly filled
    // object.
    ASSERT_EQ(Parse(data, BuildDeviceImage(plan).image, counter), 0);
    data.SetInventoryNumber(u"INV-7");
    CBILSettings history(MORVANE_MAPLE);
    history.SetHighPressureSetting(170);
    data.AddSettings(history);
    data.AddSettings(CBILSettings(MORVANE_MAPLE));
    data.CurrentSettings().SetLowPressureSetting(55);
    data.GetDefaultSettings().SetHighPressureSetting(190);
    data.SetDateTime1stCompliance(CMyOleDateTime(2024, 1, 2, 3, 4, 0));
    _BILEVEL_TEMP_PARAMETERS t;
    t.Field3 = 77;
    data.SetTemporaryParameters(t);
    data.SetTargetDateReminderMask(CMyOleDateTime(2026, 5, 1, 0, 0, 0));
}

TEST_F(CBilevelDataTest, ArchiveRoundTrip) {
    CBilevelData data;
    FillDownload(data);
    const auto bytes = Store(data);
    // After the base: the version, then the inventory text.
    EXPECT_EQ(bytes[BaseBytes(data)], 1);

    CBilevelData loaded;
    loaded.SetDeviceType(MORVANE_MAPLEST);
    EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_EQ(loaded.GetLoadedVersion(), 1);
    EXPECT_EQ(Numbers(loaded), (std::vector<unsigned>{2, 3}));
    EXPECT_EQ(loaded.GetNotOKSessionCount(), 1);
    ASSERT_EQ(loaded.GetSettingsCount(), 2);
    // GetIPAPSetting reads what SetHighPressureSetting wrote, and GetEPAPSetting what
    // SetLowPressureSetting wrote.
    EXPECT_EQ(loaded.GetSettings(0)->GetIPAPSetting(), 170);
    EXPECT_EQ(loaded.GetInventoryNumber(), CString(u"INV-7"));
    EXPECT_EQ(loaded.CurrentSettings().GetEPAPSetting(), 55);
    EXPECT_EQ(loaded.CurrentSettings().GetDeviceType(), MORVANE_MAPLEST);
    EXPECT_EQ(loaded.GetDefaultSettings().GetIPAPSetting(), 190);
    EXPECT_EQ(loaded.GetBilevelSession(0)->GetSessionSettings().GetDeviceType(), MORVANE_MAPLEST);
    EXPECT_FALSE(loaded.IsDataModified());
    // Neither the temporary parameters nor the reminder dates are in the file.
    _BILEVEL_TEMP_PARAMETERS t;
    loaded.GetTemporaryParameters(t);
    EXPECT_EQ(t.Field3, 0);
    EXPECT_EQ(loaded.GetTargetDateReminderMask(), CMyOleDateTime());
    EXPECT_EQ(Store(loaded), bytes);
}

TEST_F(CBilevelDataTest, RefusedBodies) {
    CBilevelData data;
    FillDownload(data);
    const auto bytes = Store(data);
    const std::size_t version = BaseBytes(data);
    const std::size_t text = plover_test::Stored([&](CArchive& ar) { ar << CString(u"INV-7"); }).size();
    const std::size_t sessions = version + 4 + text;
    // Counts are four bytes, low byte first, so offset 3 is the high byte: 0x10 there means at
    // least 268,435,456 sessions, which runs out of file, while 0x80 sets the sign bit and makes
    // the count negative, refused as a bad schema.
    const struct {
        const char* what;
        std::size_t at;
        BYTE value;
        UINT cause;
    } cases[] = {
        {"a newer version", version, 2, CArchiveException::badSchema},
        {"more sessions than the file holds", sessions + 3, 0x10, CArchiveException::endOfFile},
        {"a negative session count", sessions + 3, 0x80, CArchiveException::badSchema},
    };
    for (const auto& c : cases) {
        auto body = bytes;
        body[c.at] = c.value;
        CBilevelData refused;
        EXPECT_EQ(plover_test::LoadFailure(body, [&](CArchive& ar) { refused.Serialize(ar); }), c.cause) << c.what;
    }
    // A settings count beyond what is left.
    CBilevelData none;
    // With no sessions stored, the settings count follows directly on the four bytes of the
    // session count, hence the last + 4 in the offset.
    auto empty = Store(none);
    const std::size_t settings =
        BaseBytes(none) + 4 + plover_test::Stored([&](CArchive& ar) { ar << CString(); }).size() + 4;
    empty[settings + 3] = 0x10;
    CBilevelData refused;
    EXPECT_EQ(plover_test::LoadFailure(empty, [&](CArchive& ar) { refused.Serialize(ar); }),
              CArchiveException::endOfFile);
}

// Sessions are numbered down from the device's counter, which passes the device codes on a device
// used nightly for some years: such a session is no settings record of the oldest layout.
TEST_F(CBilevelDataTest, HighSessionNumbersLoadBack) {
    // At 2401 the valid sessions are 2400 and 2401, and 2399 has the wrong checksum. The sessions
    // must come back as sessions and the two settings records as settings.
    for (unsigned counter : {2401u, 2432u, 5000u}) {
        SCOPED_TRACE(counter);
        CBilevelData data;
        FillDownload(data, counter);
        const auto bytes = Store(data);
        CBilevelData loaded;
        EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
        EXPECT_EQ(Numbers(loaded), (std::vector<unsigned>{counter - 1, counter}));
        EXPECT_EQ(loaded.GetSettingsCount(), 2);
        EXPECT_EQ(Store(loaded), bytes);
    }
}

TEST_F(CBilevelDataTest, OldestLayoutReadsSettingsWhereTheSessionsStand) {
    // The oldest body: a count of 1 where the session count stands now, then the settings count
    // and the records, the first beginning with its class version and its device code.
    CBilevelData data;
    // No session is added, so the session count is written as 0 with the settings count and
    // records right behind it. Turning that 0 into 1 therefore gives the oldest layout without
    // writing one by hand.
    data.SetInventoryNumber(u"OLD");
    CBILSettings first(MORVANE_MAPLE);
    first.SetHighPressureSetting(171);
    data.AddSettings(first);
    CBILSettings second(MORVANE_MAPLE);
    second.SetHighPressureSetting(172);
    data.AddSettings(second);
    data.CurrentSettings().SetLowPressureSetting(44);
    auto bytes = Store(data);
    const std::size_t sessions =
        BaseBytes(data) + 4 + plover_test::Stored([&](CArchive& ar) { ar << CString(u"OLD"); }).size();
    ASSERT_EQ(bytes[sessions], 0);
    bytes[sessions] = 1;
    CBilevelData loaded;
    EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_EQ(loaded.GetSessionCount() + loaded.GetNotOKSessionCount(), 0);
    ASSERT_EQ(loaded.GetSettingsCount(), 2);
    EXPECT_EQ(loaded.GetSettings(0)->GetIPAPSetting(), 171);
    EXPECT_EQ(loaded.GetSettings(0)->GetDeviceType(), MORVANE_MAPLE);
    EXPECT_EQ(loaded.GetSettings(1)->GetIPAPSetting(), 172);
    EXPECT_EQ(loaded.CurrentSettings().GetEPAPSetting(), 44);
    EXPECT_EQ(loaded.GetInventoryNumber(), CString(u"OLD"));
}

// The date is put right while loading, from the raw image and patient reference that came with the
// archive. An invalid date with a value is only marked valid. A zero one is looked up behind the
// reference, here BCD 15 06 12 08 30, which gives 15 June 2012, 08:30.
TEST_F(CBilevelDataTest, FirstComplianceRepaired) {
    // The reference's characters a unit each, then day, month, year, hour, minute in BCD.
    CByteArray raw;
    // Three bytes in front put the reference at offset 3, an odd one, so a search stepping by
    // two-byte units from the image's start would miss it.
    for (BYTE b : {0x00, 0x00, 0x00}) raw.Add(b);
    for (char c : std::string("REF12345")) {
        raw.Add(static_cast<BYTE>(c));
        raw.Add(0);
    }
    // The reference takes 16 bytes, so the day stands at offset 19, the hour at 25 and the minute
    // at 27, the end of a 28-byte image. A reader expecting a filler byte after the minute would
    // run past the end.
    for (BYTE b : {0x15, 0x06, 0x12, 0x08}) {
        raw.Add(b);
        raw.Add(0);
    }
    raw.Add(0x30);  // the minute is the image's last byte
    const struct {
        const char* what;
        CMyOleDateTime stored;
        bool invalid;
        CString reference;
        bool modified;
        bool valid;
        CMyOleDateTime expected;
    } cases[] = {
        {"valid: left alone", CMyOleDateTime(2024, 1, 2, 0, 0, 0), false, u"REF12345", false, true,
         CMyOleDateTime(2024, 1, 2, 0, 0, 0)},
        {"not zero: marked valid", CMyOleDateTime(2024, 1, 2, 0, 0, 0), true, u"REF12345", true, true,
         CMyOleDateTime(2024, 1, 2, 0, 0, 0)},
        {"zero: found after the reference", CMyOleDateTime(), true, u"REF12345", true, true,
         CMyOleDateTime(2012, 6, 15, 8, 30, 0)},
        {"zero, reference absent", CMyOleDateTime(), true, u"OTHER123", true, false, {}},
        {"zero, reference too short", CMyOleDateTime(), true, u"REF1", true, false, {}},
    };
    for (const auto& c : cases) {
        CBilevelData data;
        data.SetRawData(raw);
        data.CurrentSettings().SetPatientReference(c.reference);
        CMyOleDateTime date = c.stored;
        // Changes the status and leaves the value, which is how an invalid date can still be other
        // than zero.
        if (c.invalid) date.SetStatus(COleDateTime::invalid);
        data.SetDateTime1stCompliance(date);
        const auto bytes = Store(data);
        CBilevelData loaded;
        plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        const CMyOleDateTime got = loaded.GetDateTime1stCompliance();
        EXPECT_EQ(got.GetStatus() == COleDateTime::valid, c.valid) << c.what;
        if (c.valid) {
            EXPECT_EQ(got, c.expected) << c.what;
        }
        // A failed lookup sets the flag too; only the date that was valid from the start leaves
        // the object unmodified.
        EXPECT_EQ(loaded.IsDataModified(), c.modified) << c.what;
    }
}

// The copy takes along the reminder date and the temporary parameters, neither of which the
// archive keeps. Clearing drops sessions, settings and inventory text but leaves the raw image.
TEST_F(CBilevelDataTest, CopyCarriesTheReminderDatesAndClearStartsAnew) {
    CBilevelData data;
    FillDownload(data);
    CBilevelData copy(data);
    EXPECT_EQ(copy.GetSessionCount(), 2);
    EXPECT_EQ(copy.GetSettingsCount(), 2);
    EXPECT_EQ(copy.GetInventoryNumber(), CString(u"INV-7"));
    EXPECT_EQ(copy.GetTargetDateReminderMask(), CMyOleDateTime(2026, 5, 1, 0, 0, 0));
    _BILEVEL_TEMP_PARAMETERS t;
    copy.GetTemporaryParameters(t);
    EXPECT_EQ(t.Field3, 77);

    copy.ClearParsedData();
    EXPECT_EQ(copy.GetDeviceType(), DEVICE_TYPE_NONE);
    EXPECT_EQ(copy.GetSessionCount() + copy.GetNotOKSessionCount() + copy.GetSettingsCount(), 0);
    EXPECT_TRUE(copy.GetInventoryNumber().IsEmpty());
    EXPECT_EQ(copy.CurrentSettings().GetDeviceType(), MORVANE_MAPLE);
    EXPECT_EQ(copy.CurrentSettings().GetEPAPSetting(), CBILSettings(MORVANE_MAPLE).GetEPAPSetting());
    EXPECT_EQ(copy.GetTargetDateReminderMask(), CMyOleDateTime());
    CByteArray raw;
    EXPECT_GT(copy.GetRawData(raw), 0);  // the image stays for a new parse
}

// Pressures are held in tenths, so 80 prints as 8.0, and leaks in hundredths, 37 as 0.37. Ramp
// minutes turn into hours, 75 into 01:15. Obstructive and central events are added up: 2 + 1 = 3
// apneas, 4 + 5 = 9 hypopneas.
TEST_F(CBilevelDataTest, TextExport) {
    DeviceImageSpec plan;
    DeviceNight cpap = Night(0x10, 2);
    cpap.header.flags = 0x00;
    cpap.header.cpapPressure = 80;
    cpap.header.patientPressure = 85;
    cpap.header.rampTime = 15;
    // More than a day, to show that the hours run on past 24: 26:05, not 02:05.
    cpap.header.durationHours = 26;
    cpap.header.durationMinutes = 5;
    cpap.header.usageHours = 26;
    cpap.header.usageMinutes = 5;
    cpap.header.meanLeak = 37;
    cpap.header.rampMinutes = 75;
    cpap.header.obstructiveApneas = 2;
    cpap.header.centralApneas = 1;
    cpap.header.obstructiveHypopneas = 4;
    cpap.header.centralHypopneas = 5;
    // Backup 105 prints as 10, its tenth cut off. I:E 120 prints as 1/2.0, and 33% is the
    // inspiration's share of the cycle, 1 / (1 + 2).
    DeviceNight bil = Night(0x11, 2);  // EPAP 50, IPAP 150, backup 105, I:E 120
    DeviceNight broken = Night(0x12, 2);
    broken.header.checksum = 0;
    plan.nights = {cpap, bil, broken};
    CBilevelData data;
    ASSERT_EQ(Parse(data, BuildDeviceImage(plan).image, 3), 0);
    CString text = u"before\r\n";
    data.ASCIIExport(text);
    const auto date = [](const CBilevelSession* s) {
        return s->GetDateTime().Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT);
    };
    // One time serves all three rows, since the nights differ in day but share the default start
    // time.
    const CString time = data.GetBilevelSession(0)->GetDateTime().Format(VAR_TIMEVALUEONLY, LOCALE_USER_DEFAULT);
    // Columns foreign to the mode hold a dash: seven in the CPAP row, the two CPAP pressures in
    // the bilevel rows. The session with the checksum error follows the valid ones.
    const CString expected =
        CString(u"before\r\n") +
        u"Number;State;Date;Time;Duration;Usage;Mask disconnected;Time in ramp;Average respiratory rate;"
        u"Average leaks;Apnea number;Hypopnea number;setting change;Mode;Prescribed pressure;Patient pressure;"
        u"EPAP;IPAP;Backup frequency;I/E ratio;pressure rise time(rt);Insp. Sens;Exp. Sens;Ramp time;"
        u"Max ramp time;Comfort pressure;\r\n" +
        u"1;OK;" + date(data.GetBilevelSession(0)) + u";" + time +
        u";26:05;26:05;0;01:15;15;0.37;3;9;0;CPAP;8.0;8.5;-;-;-;-;-;-;-;15min;45min;4.0;\r\n" + u"2;OK;" +
        date(data.GetBilevelSession(1)) + u";" + time +
        u";08:00;07:45;0;00:00;15;0.20;0;0;0;Bilevel;-;-;5.0;15.0;10;1/2.0 (33%);2;3;2;15min;45min;4.0;\r\n" +
        u"3;Checksum error;" + date(data.GetNotOKSession(0)) + u";" + time +
        u";08:00;07:45;0;00:00;15;0.20;0;0;0;Bilevel;-;-;5.0;15.0;10;1/2.0 (33%);2;3;2;15min;45min;4.0;\r\n" + u"\r\n";
    EXPECT_EQ(text, expected);

    CBilevelData empty;
    CString none;
    empty.ASCIIExport(none);
    EXPECT_EQ(none.Right(4), CString(u"\r\n\r\n"));
    // The first line end found is also four characters from the end, so there is exactly one line,
    // the column heads, and then the empty line.
    EXPECT_EQ(none.Find(u"\r\n"), none.GetLength() - 4);
}

}  // namespace
}  // namespace bilevel
