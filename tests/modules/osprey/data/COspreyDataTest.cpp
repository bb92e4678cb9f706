// The Morvane auto-CPAP data object: the download image's walk through the session ring, the
// archive of the patient data files, the first-compliance date, the settings periods and the
// text export.

#include <gtest/gtest.h>

#include <functional>

#include "heron/resources/ProgramResources.h"
#include "modules/osprey/data/COspreyData.h"
#include "platform/core/CArchive.h"
#include "tests/modules/osprey/data/DeviceImages.h"
#include "tests/plover/ArchiveBytes.h"

namespace osprey {
namespace {

using test::BuildDeviceImage;
using test::DeviceImageSpec;
using test::DeviceNight;
using test::Minute;
using test::Minutes;
using test::SessionHeader;

class COspreyDataTest : public ::testing::Test {
protected:
    // Done before each test, so that no test depends on another having registered the texts.
    void SetUp() override { heron::RegisterStringTable(); }
};

// A night that differs from the default header in its day alone. The day is in BCD, so 0x10 is the
// 10th.
DeviceNight Night(BYTE day, std::size_t minutes = 3) {
    DeviceNight n;
    n.header.day = day;
    n.minutes = Minutes(minutes);
    return n;
}

// The walk takes both the image and the total from the object, so they have to be set first. The
// total limits how many records are read and gives the newest session its number. The result is 0,
// or -1 for an image or a pointer that cannot be followed.
int Parse(COspreyData& data, const CByteArray& image, unsigned total) {
    data.SetRawData(image);
    data.SetTotalSessionsCount(total);
    return data.SortSessionFromDLD();
}

TEST_F(COspreyDataTest, WalkReadsTheRingNewestFirstAndSortsByStart) {
    DeviceImageSpec plan;
    // Nights are listed oldest first. The middle one gets 30 minutes so that it can be told from
    // its neighbours after sorting.
    plan.nights = {Night(0x10), Night(0x11, 30), Night(0x12)};
    plan.nights[1].header.checksum = 0x00;  // a checksum error: kept with the others
    const auto built = BuildDeviceImage(plan);
    COspreyData data;
    data.SetDeviceType(MORVANE_BIRCH);
    EXPECT_EQ(Parse(data, built.image, 3), 0);
    ASSERT_EQ(data.GetSessionCount(), 2);
    // A session with a wrong checksum goes into a list of its own, parsed in full, instead of
    // being dropped.
    ASSERT_EQ(data.GetNotOKSessionCount(), 1);
    // Numbered from the total count down, newest first.
    EXPECT_EQ(data.GetOspreySession(0)->GetNumber(), 1u);
    EXPECT_EQ(data.GetOspreySession(0)->GetDateTime().GetDay(), 10);
    EXPECT_EQ(data.GetOspreySession(1)->GetNumber(), 3u);
    // The bad session used up number 2, which is why the two good ones are 1 and 3.
    EXPECT_EQ(data.GetNotOKSession(0)->GetNumber(), 2u);
    EXPECT_EQ(data.GetNotOKSession(0)->GetState(), SESSION_BAD_CHECKSUM);
    EXPECT_EQ(data.GetNotOKSession(0)->GetPressureChannel().size(), 30u);
    EXPECT_EQ(data.GetOspreySession(0)->GetSessionSettings().GetDeviceType(), MORVANE_BIRCH);
    // An index outside the list gives a null pointer; the next line checks the first index past
    // the end, 2 of 2.
    EXPECT_EQ(data.GetOspreySession(5), nullptr);
    EXPECT_EQ(data.GetSession(2), nullptr);
    CByteArray infos;
    data.GetInfosPat(infos);
    ASSERT_EQ(infos.GetSize(), 7);
    EXPECT_EQ(infos[0], 'P');
}

// Tells a normal end of the walk from a failure: a missing marker, the oldest record or the full
// count ends it with 0, a pointer outside the ring with -1.
TEST_F(COspreyDataTest, WalkCases) {
    const struct {
        // Edits a fresh default plan before the image is built, so that a case spells out just
        // what sets it apart.
        const char* what;
        std::function<void(DeviceImageSpec&)> change;
        unsigned total;
        int result;
        int sessions;
    } cases[] = {
        {"no session announced", [](DeviceImageSpec& s) { s.nights = {Night(0x10)}; }, 0, 0, 0},
        {"newest lacks its start marker",
         [](DeviceImageSpec& s) {
             // The walk begins at the newest record, so a fault there leaves nothing to collect,
             // though the older night is intact.
             s.nights = {Night(0x10), Night(0x11)};
             s.nights[1].startMarker = false;
         },
         2, 0, 0},
        {"older lacks its end marker",
         [](DeviceImageSpec& s) {
             // The newest session is already taken when the walk meets the damaged older one, so
             // one remains.
             s.nights = {Night(0x10), Night(0x11)};
             s.nights[0].endMarker = false;
         },
         2, 0, 1},
        {"oldest points at itself",
         [](DeviceImageSpec& s) {
             // Nine are announced but two recorded. The oldest record refers back to itself, which
             // has to end the walk, or the last session would be read again until the count ran
             // out.
             s.nights = {Night(0x10), Night(0x11)};
         },
         9, 0, 2},
        {"count reached first",
         [](DeviceImageSpec& s) {
             // The limit cuts off the oldest night, since reading goes from the newest back.
             s.nights = {Night(0x10), Night(0x11), Night(0x12)};
         },
         2, 0, 2},
        {"pointer out of the ring",
         [](DeviceImageSpec& s) {
             s.nights = {Night(0x10), Night(0x11)};
             // The newest record itself is intact and stays in the list, although the walk reports
             // failure because of its pointer.
             s.nights[1].previous = 0x10;  // below the copy
         },
         2, -1, 1},
        {"records across the ring's end",
         [](DeviceImageSpec& s) {
             s.ringUnits = 400;
             s.firstUnit = 300;  // the second record starts near the end and wraps
             s.nights = {Night(0x10, 5), Night(0x11, 10), Night(0x12, 4)};
         },
         3, 0, 3},
    };
    for (const auto& c : cases) {
        DeviceImageSpec plan;
        c.change(plan);
        const auto built = BuildDeviceImage(plan);
        COspreyData data;
        EXPECT_EQ(Parse(data, built.image, c.total), c.result) << c.what;
        EXPECT_EQ(data.GetSessionCount(), c.sessions) << c.what;
        // For the records that wrap, a valid state also means that the bytes were joined in the
        // right order, since otherwise the checksum would not match.
        for (int i = 0; i < data.GetSessionCount(); ++i)
            EXPECT_EQ(data.GetOspreySession(i)->GetState(), SESSION_VALID) << c.what;
    }
}

TEST_F(COspreyDataTest, WrappedRecordKeepsItsMinutes) {
    DeviceImageSpec plan;
    plan.ringUnits = 400;
    plan.firstUnit = 300;
    std::vector<Minute> minutes = Minutes(20);
    // Rising values from 60 to 79 give each minute its own pressure, so a minute lost, doubled or
    // out of place at the wrap would show.
    for (std::size_t i = 0; i < minutes.size(); ++i) minutes[i].pressure = static_cast<short>(60 + i);
    // Five minutes in the first record bring the second, with its twenty, across the end of the
    // 400 units.
    plan.nights = {Night(0x10, 5), DeviceNight{.header = {.day = 0x11}, .minutes = minutes}};
    COspreyData data;
    ASSERT_EQ(Parse(data, BuildDeviceImage(plan).image, 2), 0);
    ASSERT_EQ(data.GetSessionCount(), 2);
    const auto& pressure = data.GetOspreySession(1)->GetPressureChannel();
    ASSERT_EQ(pressure.size(), 20u);
    EXPECT_EQ(pressure.front(), 60);
    EXPECT_EQ(pressure.back(), 79);
}

TEST_F(COspreyDataTest, ImagesThatCannotBeWalked) {
    COspreyData data;
    // Without raw data the walk must refuse instead of reading from an empty array.
    EXPECT_EQ(data.SortSessionFromDLD(), -1);  // nothing downloaded

    DeviceImageSpec plan;
    plan.nights = {Night(0x10)};
    const auto good = BuildDeviceImage(plan).image;
    const struct {
        const char* what;
        std::function<void(CByteArray&)> change;
    } cases[] = {
        {"head only", [](CByteArray& i) { i.SetSize(47); }},
        {"shorter than its copy", [](CByteArray& i) { i.SetSize(i.GetSize() - 2); }},
        {"newest record outside the copy", [](CByteArray& i) { i[15] = 0x7F; }},
        {"ring start outside the copy", [](CByteArray& i) { i[9] = 0x7F; }},
        {"patient information past the image", [](CByteArray& i) { i[27] = 0x7F; }},
    };
    for (const auto& c : cases) {
        // Each case damages its own copy, leaving the good image as it was for the next.
        CByteArray image;
        image.Copy(good);
        c.change(image);
        COspreyData d;
        const int result = Parse(d, image, 1);
        // This case is apart from the rest: the sessions do not depend on the patient information,
        // so the walk succeeds and just that block comes back empty.
        if (std::string(c.what) == "patient information past the image") {
            EXPECT_EQ(result, 0) << c.what;
            CByteArray infos;
            d.GetInfosPat(infos);
            EXPECT_EQ(infos.GetSize(), 0) << c.what;
        } else {
            EXPECT_EQ(result, -1) << c.what;
            // A refused image must leave no half-read sessions behind.
            EXPECT_EQ(d.GetSessionCount(), 0) << c.what;
        }
    }
}

// The archive as bytes, so that two states can be compared whole and single fields altered before
// loading.
plover_test::Bytes Store(COspreyData& data) {
    return plover_test::Stored([&](CArchive& ar) { data.Serialize(ar); });
}

TEST_F(COspreyDataTest, ArchiveRoundTripFilesSessionsByState) {
    DeviceImageSpec plan;
    plan.nights = {Night(0x10), Night(0x11), Night(0x12)};
    // One session with a wrong checksum, so that both session lists have something to store.
    plan.nights[0].header.checksum = 0x01;
    COspreyData data;
    data.SetDeviceType(MORVANE_CEDAR);
    ASSERT_EQ(Parse(data, BuildDeviceImage(plan).image, 3), 0);
    // From here on the parts of the archive get values that differ from the defaults; a field
    // skipped on loading would otherwise go unnoticed.
    data.SetInventoryNumber(u"INV-7");
    data.AddSettings(COspreySettings(MORVANE_CEDAR));
    data.GetCurrentSettings()->SetMinPressure(55);
    data.GetDefaultSettings().SetMaxPressure(150);
    data.SetDateTime1stCompliance(CMyOleDateTime(2024, 1, 2, 3, 4, 0));
    const auto bytes = Store(data);

    COspreyData loaded;
    EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_EQ(loaded.GetLoadedVersion(), 2);
    EXPECT_EQ(loaded.GetSessionCount(), 2);
    EXPECT_EQ(loaded.GetNotOKSessionCount(), 1);
    EXPECT_EQ(loaded.GetSettingsCount(), 1);
    EXPECT_EQ(loaded.GetInventoryNumber(), CString(u"INV-7"));
    EXPECT_EQ(loaded.GetCurrentSettings()->GetMinPressure(), 55);
    EXPECT_EQ(loaded.GetDefaultSettings().GetMaxPressure(), 150);
    // The version is current and the compliance date is valid, so loading had nothing to repair
    // and the data counts as unchanged.
    EXPECT_FALSE(loaded.IsDataModified());
    // Storing what was loaded must give the same bytes. This also covers fields that have no check
    // of their own above.
    EXPECT_EQ(Store(loaded), bytes);

    // A newer body is refused.
    const auto base = plover_test::Stored([&](CArchive& ar) { data.CBaseData::Serialize(ar); }).size();
    auto newer = bytes;
    // The base class writes first, so its length is the offset of this body's version. The
    // assertion confirms the place before the byte is changed.
    ASSERT_EQ(newer[base], 2);
    newer[base] = 3;
    COspreyData refused;
    EXPECT_EQ(plover_test::LoadFailure(newer, [&](CArchive& ar) { refused.Serialize(ar); }),
              CArchiveException::badSchema);
}

// Sessions are numbered down from the device's counter, which passes the device codes on a
// device used nightly for some years.
TEST_F(COspreyDataTest, HighSessionNumbersLoadBack) {
    // The three sessions take the counter and the two numbers below it. The values are chosen so
    // that these stay below 2400 (2397 to 2399), reach it (2398 to 2400), or lie above it.
    for (unsigned counter : {2399u, 2400u, 2420u, 5000u}) {
        SCOPED_TRACE(counter);
        DeviceImageSpec plan;
        plan.nights = {Night(0x10), Night(0x11), Night(0x12)};
        COspreyData data;
        data.SetDeviceType(MORVANE_CEDAR);
        ASSERT_EQ(Parse(data, BuildDeviceImage(plan).image, counter), 0);
        const auto bytes = Store(data);

        COspreyData loaded;
        EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
        ASSERT_EQ(loaded.GetSessionCount(), 3);
        EXPECT_EQ(loaded.GetNotOKSessionCount(), 0);
        // Sorting by start puts the oldest first, and it has the lowest number: a counter of 2400
        // gives 2398, 2399 and 2400.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(loaded.GetOspreySession(i)->GetNumber(), counter - 2 + i);
        // The minutes come after the number in a session, so their count shows that reading stayed
        // in step with the archive.
        EXPECT_EQ(loaded.GetOspreySession(2)->GetPressureChannel().size(), 3u);
        EXPECT_EQ(Store(loaded), bytes);
    }
}

TEST_F(COspreyDataTest, VersionOneBodyHasNoCurrentSettings) {
    COspreyData data;
    data.SetDateTime1stCompliance(CMyOleDateTime(2024, 1, 2, 3, 4, 0));
    // A value other than the default, which must not turn up after loading, as the older body does
    // not carry it.
    data.GetCurrentSettings()->SetMinPressure(55);
    auto bytes = Store(data);
    const auto base = plover_test::Stored([&](CArchive& ar) { data.CBaseData::Serialize(ar); }).size();
    // The version follows the base class part, at the offset equal to that part's length.
    bytes[base] = 1;
    // The version, the inventory text, no session, no settings record; the two settings dropped.
    const std::size_t text = plover_test::Stored([&](CArchive& ar) { ar << CString(); }).size();
    // Four bytes of version, the empty text, and four bytes for each of the two empty counts. What
    // is cut off behind are the current and the default settings.
    const std::size_t version1 = base + 4 + text + 4 + 4;
    bytes.resize(version1);
    COspreyData loaded;
    EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_EQ(loaded.GetLoadedVersion(), 1);
    // Data read from an older body counts as changed, although its compliance date was sound.
    EXPECT_TRUE(loaded.IsDataModified());
    // The current settings keep the default of 30 and not the 55 that was stored.
    EXPECT_EQ(loaded.GetCurrentSettings()->GetMinPressure(), 30);
}

TEST_F(COspreyDataTest, FirstComplianceRecovered) {
    // The reference's characters one a unit, then day, month, year, hour, minute in BCD.
    CByteArray raw;
    // Three leading bytes put the reference at an odd offset, so the search cannot count on
    // starting at a unit of two bytes.
    for (BYTE b : {0x00, 0x00, 0x00}) raw.Add(b);
    for (char c : std::string("REF12345")) {
        raw.Add(static_cast<BYTE>(c));
        raw.Add(0);
    }
    // Read as BCD this is 15, 03, 24, 21, 30: 15 March 2024 at 21:30, the date expected in the
    // second case.
    for (BYTE b : {0x15, 0x03, 0x24, 0x21, 0x30}) {
        raw.Add(b);
        raw.Add(0);
    }
    const struct {
        const char* what;
        CMyOleDateTime stored;
        bool invalid;
        CString reference;
        bool valid;
        CMyOleDateTime expected;
    } cases[] = {
        {"not zero: marked valid", CMyOleDateTime(2024, 1, 2, 0, 0, 0), true, u"REF12345", true,
         CMyOleDateTime(2024, 1, 2, 0, 0, 0)},
        {"zero: found after the reference", CMyOleDateTime(), true, u"REF12345", true,
         CMyOleDateTime(2024, 3, 15, 21, 30, 0)},
        {"zero, reference absent", CMyOleDateTime(), true, u"OTHER123", false, {}},
        {"zero, reference too short", CMyOleDateTime(), true, u"REF1", false, {}},
    };
    for (const auto& c : cases) {
        COspreyData data;
        data.SetRawData(raw);
        // The stored reference is the search key for the date. REF1 does occur at the start of the
        // raw text, but it is too short to be accepted as a key.
        data.GetCurrentSettings()->SetPatientReference(c.reference);
        CMyOleDateTime date = c.stored;
        // The status is set apart from the value, so a date can hold a real day and still be
        // marked invalid; the first case needs exactly that.
        if (c.invalid) date.SetStatus(COleDateTime::invalid);
        data.SetDateTime1stCompliance(date);
        const auto bytes = Store(data);
        COspreyData loaded;
        plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        const CMyOleDateTime got = loaded.GetDateTime1stCompliance();
        EXPECT_EQ(got.GetStatus() == COleDateTime::valid, c.valid) << c.what;
        if (c.valid) {
            EXPECT_EQ(got, c.expected) << c.what;
        }
        // The data counts as changed even where no date was found.
        EXPECT_TRUE(loaded.IsDataModified()) << c.what;
    }
}

TEST_F(COspreyDataTest, ApparentSettingsCount) {
    // Counts the stretches of unchanged settings: one to begin with and one more at each marker. A
    // marker in the very first minute opens no new stretch, so three markers give 4, or 3 if one
    // of them is at minute 0.
    const struct {
        const char* what;
        std::vector<std::size_t> markers;  // minutes of the first session with the marker
        int expected;
    } cases[] = {{"none", {}, 1}, {"three, none first", {1, 2, 4}, 4}, {"three, one first", {0, 2, 4}, 3}};
    for (const auto& c : cases) {
        DeviceImageSpec plan;
        DeviceNight first = Night(0x10, 6);
        // Bit 0x80 of the flow value is the marker for a settings change.
        for (std::size_t m : c.markers) first.minutes[m].flow = 0x80;
        plan.nights = {first, Night(0x11)};
        COspreyData data;
        ASSERT_EQ(Parse(data, BuildDeviceImage(plan).image, 2), 0);
        EXPECT_EQ(data.GetApparentSettingsCount(), c.expected) << c.what;
    }
}

TEST_F(COspreyDataTest, ClearParsedDataLeavesFreshCedarSettings) {
    COspreyData data;
    // Birch is set on the data and on its settings, so that Cedar afterwards cannot be a leftover.
    data.SetDeviceType(MORVANE_BIRCH);
    data.GetCurrentSettings()->ChangeDeviceType(MORVANE_BIRCH);
    data.SetInventoryNumber(u"X");
    data.AddSettings(COspreySettings());
    data.ClearParsedData();
    // The two types part here: the data has no device type any more, while its current settings
    // are new ones for a Cedar.
    EXPECT_EQ(data.GetDeviceType(), DEVICE_TYPE_NONE);
    EXPECT_EQ(data.GetCurrentSettings()->GetDeviceType(), MORVANE_CEDAR);
    EXPECT_EQ(data.GetCurrentSettings()->GetModeOsprey(), 0xBC);
    EXPECT_EQ(data.GetSettingsCount(), 0);
    // With the list emptied even index 0 gives a null pointer.
    EXPECT_EQ(data.GetSettings(0), nullptr);
    EXPECT_TRUE(data.GetInventoryNumber().IsEmpty());
}

TEST_F(COspreyDataTest, TextExport) {
    DeviceImageSpec plan;
    // A fixed pressure night. Its row fills in the set and patient pressures, 95 as 9.5 and 80 as
    // 8.0, and has dashes in the columns that belong to automatic mode.
    DeviceNight fixed = Night(0x10, 2);
    fixed.header.deviceMode = 0;
    fixed.header.setPressure = 95;
    fixed.header.patientPressure = 80;
    // More than a day, to see that hours are written on as 25:05 and not folded into a day and
    // 01:05.
    fixed.header.durationHours = 25;
    fixed.header.durationMinutes = 5;
    // Leaks are in hundredths, so this comes out as 0.07.
    fixed.header.meanLeak = 7;
    DeviceNight automatic = Night(0x11, 2);
    // Together with the option bits this gives A-PAP with the flow limitation command disabled and
    // a slow decrease; the third night keeps the header's defaults and gives the opposite of both.
    automatic.header.deviceMode = 0x18;  // device order: apnoea, snoring
    automatic.header.optionBits = 0x08;
    DeviceNight broken = Night(0x12, 2);
    // A session with a wrong checksum is exported as well, with the error in the state column and
    // its values written like the others.
    broken.header.checksum = 0;
    plan.nights = {fixed, automatic, broken};
    COspreyData data;
    ASSERT_EQ(Parse(data, BuildDeviceImage(plan).image, 3), 0);
    // The text is not empty beforehand, because the export has to append and keep what is there.
    CString text = u"before\r\n";
    data.ASCIIExport(text);
    const CString date10 = data.GetOspreySession(0)->GetDateTime().Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT);
    // Date and time follow the user's locale, so the expected text is built with the same calls
    // instead of fixed strings. One time serves the three rows, as the nights share their start
    // hour.
    const CString time = data.GetOspreySession(0)->GetDateTime().Format(VAR_TIMEVALUEONLY, LOCALE_USER_DEFAULT);
    const CString date11 = data.GetOspreySession(1)->GetDateTime().Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT);
    const CString date12 = data.GetNotOKSession(0)->GetDateTime().Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT);
    const CString expected =
        CString(u"before\r\n") +
        u"Number;State;Date;Time;Duration;Usage;Mask disconnected;Time in ramp;Average pressure;Average leaks;"
        u"Apnea number;CNT Apneas;Hypopnea number;Hypopnea number CNT ;Acoustical Vibrations number;FL Runs;"
        u"setting change;Mode;Pressure level;Patient pressure;Min. pressure;Max. pressure;"
        u"Max. pressure for command on Apnea;Command on Flow Limitation Run;Pressure decrease;Ramp time;"
        u"Max ramp time;Comfort pressure;\r\n" +
        u"1;OK;" + date10 + u";" + time +
        u";25:05;07:45;0;00:00;9.0;0.07;0;0;0;0;0;0;0;CPAP;9.5;8.0;-;-;-;-;-;15min;"
        u"45min;6.0;\r\n" +
        u"2;OK;" + date11 + u";" + time +
        u";08:00;07:45;0;00:00;9.0;0.10;0;0;0;0;0;0;0;A-PAP;-;-;4.0;20.0;10.0;"
        u"disabled ;slow ;15min;45min;6.0;\r\n" +
        u"3;Checksum error;" + date12 + u";" + time +
        u";08:00;07:45;0;00:00;9.0;0.10;0;0;0;0;0;0;0;A-PAP+FL;-;-;"
        u"4.0;20.0;10.0;enabled ;fast ;15min;45min;6.0;\r\n" +
        u"\r\n";
    EXPECT_EQ(text, expected);

    COspreyData empty;
    CString none;
    empty.ASCIIExport(none);
    // Without sessions the headings still end their line and the closing blank line follows, hence
    // the two line ends in a row.
    EXPECT_TRUE(none.Right(4) == CString(u"\r\n\r\n"));
}

}  // namespace
}  // namespace osprey
