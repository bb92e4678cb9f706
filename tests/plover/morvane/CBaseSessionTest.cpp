/*
 * Checks a session's stored form, its equality and the ownership of its raw bytes. Sample and
 * kFixture describe the same session, once as an object and once as bytes, and most tests compare
 * against one of them. A large part deals with an older layout in which a count of settings
 * records, a class version and a device type stand where a session has its version, state and
 * number. The session reader has to tell the two apart and, for the older one, stop after those
 * three numbers so that the settings can be read next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "plover/morvane/CBaseSession.h"
#include "plover/morvane/CBaseSettings.h"
#include "tests/plover/ArchiveBytes.h"

namespace {

using plover_test::Bytes;
using plover_test::Hex;

// Shared by Sample, the equality cases and, in encoded form, kBody; a new value has to be entered
// there too.
const CMyOleDateTime kStart(2013, 3, 4, 22, 0, 0);

CBaseSession Sample() {
    CBaseSession s;
    s.SetState(SESSION_VALID);
    s.SetNumber(7);
    s.SetDateTime(kStart);
    // Durations are fractions of a day. A third has no exact binary form, so it is computed as 8.0
    // / 24 to give the very bits written in kBody.
    s.SetGlobalDuration(CMyOleDateTimeSpan(8.0 / 24));
    s.SetUsingDuration(CMyOleDateTimeSpan(0.25));
    s.SetRampDuration(CMyOleDateTimeSpan(2.0 / 24));
    s.SetDataOrigin(ORIGIN_MEMORY_CARD);
    const BYTE raw[] = {1, 2, 3};
    s.SetData(raw, 3, ORIGIN_MEMORY_CARD);
    return s;
}

const std::string kHead =
    "01000000"   // class version 1
    "01000000"   // state: valid
    "07000000";  // number 7
const std::string kBody =
    "00000000 555555553D2FE440"  // start: valid, 4 March 2013 22:00
    "00000000 555555555555D53F"  // global duration: 8 h
    "00000000 000000000000D03F"  // using duration: 6 h
    "00000000 555555555555B53F"  // ramp duration: 2 h
    "02000000";                  // data origin: memory card (the raw bytes are not stored)
// Comes to 64 bytes: three integers, four dates or durations of 12 bytes each, and the origin.
const Bytes kFixture = Hex(kHead + kBody);

TEST(BaseSession, StoresTheLayoutByteForByte) {
    CBaseSession s = Sample();
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); }), kFixture);
}

TEST(BaseSession, LoadsTheLayoutAndItsNightDate) {
    CBaseSession s;
    EXPECT_EQ(plover_test::Loaded(kFixture, [&](CArchive& ar) { s.Serialize(ar); }), 0u);
    EXPECT_TRUE(s == Sample());
    // Checked on its own because equality ignores the origin.
    EXPECT_EQ(s.GetDataOrigin(), ORIGIN_MEMORY_CARD);
    EXPECT_EQ(s.GetRampDuration(), CMyOleDateTimeSpan(2.0 / 24));
    // Not in the archive: it follows the start (it used to stay at 30 December 1899).
    EXPECT_EQ(s.GetNCDate(), CMyOleDateTime(2013, 3, 4, 0, 0, 0));
    EXPECT_FALSE(s.__SettingsIsSerialized());
}

TEST(BaseSession, OlderLayoutHoldsSettingsWhereSessionsWere) {
    const struct {
        const char* what;
        std::string bytes;
        bool settings;
        int count, version, deviceType;
        // Bytes the reader may consume: 12 for the older layout, the whole fixture for a session.
        std::size_t read;
    } cases[] = {
        {"five settings records of device 2450", "05000000 01000000 92090000" + kBody, true, 5, 1, 2450, 12},
        {"no settings records, device 2400", "00000000 01000000 60090000" + kBody, true, 0, 1, 2400, 12},
        {"one settings record of device 2420, a UTF-16 reference next", "01000000 01000000 74090000 FFFEFF00", true, 1,
         1, 2420, 12},
        {"one settings record of device 2400, an 8-bit reference next", "01000000 01000000 60090000 0431323334", true,
         1, 1, 2400, 12},
        {"session number 2399 is a session", "01000000 01000000 5F090000" + kBody, false, -1, 0, 0, kFixture.size()},
        // Devices used nightly for years count past the device codes.
        {"session number 2400 is a session", "01000000 01000000 60090000" + kBody, false, -1, 0, 0, kFixture.size()},
        {"session number 5000 is a session", "01000000 01000000 88130000" + kBody, false, -1, 0, 0, kFixture.size()},
        {"a null start date after number 2420",
         "01000000 01000000 74090000 02000000 0000000000000000" + kBody.substr(25), false, -1, 0, 0, kFixture.size()},
    };
    // One record of class version 1 looks like a session of state 1, and a number such as 2420 may
    // be either. The rows differ in what follows: a string reference means settings, a date
    // status, even that of a null date, means a session. The reader therefore has to look beyond
    // the 12 bytes and still leave them unread. In the null date row, substr(25) cuts off the
    // first date, which takes 25 characters with its spaces.
    for (const auto& c : cases) {
        CBaseSession s;
        const Bytes bytes = Hex(c.bytes);
        // Loaded returns the bytes left over, so the difference is what the reader consumed.
        EXPECT_EQ(bytes.size() - plover_test::Loaded(bytes, [&](CArchive& ar) { s.Serialize(ar); }), c.read) << c.what;
        EXPECT_EQ(s.__SettingsIsSerialized(), c.settings) << c.what;
        EXPECT_EQ(s.__SettingsGetSize(), c.count) << c.what;
        if (c.settings) {
            EXPECT_EQ(s.__SettingsGetClassVersion(), c.version) << c.what;
            EXPECT_EQ(s.__SettingsGetDeviceType(), c.deviceType) << c.what;
            // Recognising the older layout leaves the session's own fields as in a new object.
            EXPECT_TRUE(s == CBaseSession()) << c.what;
        }
    }
}

// The layout that looks most like a session: one settings record, of class version 1, where a
// session of state 1 would begin. The data object's reader goes on with the settings.
TEST(BaseSession, OlderLayoutOfOneSettingsRecordReadsOn) {
    CBaseSettings stored;
    stored.SetDeviceType(MORVANE_CEDAR);
    stored.SetPatientReference(u"REF00001");
    stored.SetSerialNumber(u"SN-2420");
    stored.SetRampTime(25);
    const Bytes bytes = plover_test::Stored([&](CArchive& ar) {
        // Writes the record count that precedes the settings in the older layout.
        ar << 1;
        stored.Serialize(ar);
    });
    CBaseSession session;
    CBaseSettings loaded;
    EXPECT_EQ(plover_test::Loaded(bytes,
                                  [&](CArchive& ar) {
                                      session.Serialize(ar);
                                      // A failed ASSERT leaves only this lambda; the checks after
                                      // it still run.
                                      ASSERT_TRUE(session.__SettingsIsSerialized());
                                      // The session reader has already consumed the class version
                                      // and device type that open the settings record. They are
                                      // handed over here, before Serialize, or the settings would
                                      // take the following bytes for them.
                                      loaded.__DontSerializeClassVersionAndDeviceType(
                                          session.__SettingsGetClassVersion(), session.__SettingsGetDeviceType());
                                      loaded.Serialize(ar);
                                  }),
              0u);
    EXPECT_EQ(session.__SettingsGetSize(), 1);
    EXPECT_TRUE(loaded == stored);
}

// A derived session would read its own fields from wherever the base stopped.
TEST(BaseSession, AnotherVersionIsRefused) {
    // Number 7 is no device code, so these bytes cannot pass for the older layout, where a leading
    // 0 is a valid count. The refusal comes before the object is changed.
    for (const char* version : {"02000000", "00000000"}) {
        CBaseSession s;
        EXPECT_EQ(plover_test::LoadFailure(Hex(version + (" 01000000 07000000" + kBody)),
                                           [&](CArchive& ar) { s.Serialize(ar); }),
                  CArchiveException::badSchema)
            << version;
        EXPECT_TRUE(s == CBaseSession()) << version;
        EXPECT_EQ(s.GetState(), SESSION_NOT_CHECKED) << version;
    }
}

TEST(BaseSession, DamagedArchivesFailAsArchives) {
    // Covers each length from 0 to 63, so cuts inside the header and those after it must both
    // report the end of the file.
    for (std::size_t size = 0; size < kFixture.size(); ++size) {
        CBaseSession s;
        EXPECT_EQ(plover_test::LoadFailure(Bytes(kFixture.begin(), kFixture.begin() + static_cast<long>(size)),
                                           [&](CArchive& ar) { s.Serialize(ar); }),
                  CArchiveException::endOfFile)
            << "cut after " << size << " bytes";
    }
    CBaseSession s;
    // With device type 2450 in third place the first number is taken as a record count, here -1,
    // and not as a class version.
    EXPECT_EQ(plover_test::LoadFailure(Hex("FFFFFFFF 01000000 92090000"), [&](CArchive& ar) { s.Serialize(ar); }),
              CArchiveException::genericException)
        << "a negative count of settings records";
}

// The version read is no part of equality: a loaded session used to differ from the same
// session built afresh.
TEST(BaseSession, Equality) {
    CBaseSession loaded;
    // The loaded session has no raw bytes while Sample has three, so even the row that changes
    // nothing depends on equality leaving them out.
    plover_test::Loaded(kFixture, [&](CArchive& ar) { loaded.Serialize(ar); });
    const struct {
        const char* what;
        std::function<void(CBaseSession&)> change;
        bool equal;
    } cases[] = {
        {"nothing", [](CBaseSession&) {}, true},
        {"the origin", [](CBaseSession& s) { s.SetDataOrigin(ORIGIN_DEVICE); }, true},
        {"the raw bytes", [](CBaseSession& s) { s.SetData(nullptr, 0, ORIGIN_MEMORY_CARD); }, true},
        {"the start within the same second",
         [](CBaseSession& s) { s.SetDateTime(kStart + CMyOleDateTimeSpan(0.4 / 86400)); }, true},
        {"the start a second later", [](CBaseSession& s) { s.SetDateTime(kStart + CMyOleDateTimeSpan(1.0 / 86400)); },
         false},
        {"the state", [](CBaseSession& s) { s.SetState(SESSION_BAD_CHECKSUM); }, false},
        {"the number", [](CBaseSession& s) { s.SetNumber(8); }, false},
        {"the ramp duration", [](CBaseSession& s) { s.SetRampDuration(CMyOleDateTimeSpan(0.0)); }, false},
    };
    // Starts are compared to the second: 0.4 s later is still equal, 1 s later is not. Both
    // operators are checked so that they cannot drift apart.
    for (const auto& c : cases) {
        CBaseSession fresh = Sample();
        c.change(fresh);
        EXPECT_EQ(fresh == loaded, c.equal) << c.what;
        EXPECT_EQ(fresh != loaded, !c.equal) << c.what;
    }
}

TEST(BaseSession, RawBytesAreCopiedDeeply) {
    std::vector<BYTE> raw(500);
    // The values wrap after 255, so byte 256 is 0 again.
    std::iota(raw.begin(), raw.end(), BYTE(0));
    CBaseSession original;
    original.SetData(raw.data(), 500, ORIGIN_DEVICE);
    CBaseSession copy(original);
    // Dropping the original's bytes after the copy shows that the two share no buffer.
    original.SetData(nullptr, 0, ORIGIN_NONE);

    int count = 0;
    COMPLIANCE_ORIGIN origin = ORIGIN_NONE;
    // Each call returns a new array owned by the caller and sets the count; without bytes the
    // pointer is null and the count 0.
    const std::unique_ptr<BYTE[]> bytes = copy.GetData(count, origin);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(count, 500);
    EXPECT_EQ(origin, ORIGIN_DEVICE);
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), bytes.get()));
    bytes[0] = 99;
    EXPECT_EQ(copy.GetData(count)[0], 0) << "the caller's copy is its own";
    EXPECT_FALSE(original.GetData(count));
    EXPECT_EQ(count, 0);

    const struct {
        const BYTE* bytes;
        int count;
    } none[] = {{nullptr, 5}, {raw.data(), 0}, {raw.data(), -4}};
    // A null pointer, a zero count and a negative count all mean no bytes, yet the origin passed
    // along is still recorded.
    for (const auto& c : none) {
        CBaseSession s;
        s.SetData(c.bytes, c.count, ORIGIN_DEVICE);
        EXPECT_FALSE(s.GetData(count)) << c.count;
        EXPECT_EQ(count, 0) << c.count;
        EXPECT_EQ(s.GetDataOrigin(), ORIGIN_DEVICE) << c.count;
    }
}

TEST(BaseSession, ResetKeepsTheNightAndTheOlderLayoutsAnswers) {
    CBaseSession s;
    // Loads the older layout first, so that there is a settings count of 5 for the reset to
    // preserve.
    plover_test::Loaded(Hex("05000000 01000000 92090000"), [&](CArchive& ar) { s.Serialize(ar); });
    s.SetDateTime(kStart);
    const BYTE raw[] = {1};
    s.SetData(raw, 1, ORIGIN_DEVICE);
    s.SetNumber(3);
    s.ResetSession();
    EXPECT_EQ(s.GetNCDate(), CMyOleDateTime(2013, 3, 4, 0, 0, 0));
    EXPECT_EQ(s.__SettingsGetSize(), 5);
    // State, number, start and durations are back at their initial values, although the night date
    // and the settings count checked above stay.
    EXPECT_TRUE(s == CBaseSession());
    EXPECT_EQ(s.GetDataOrigin(), ORIGIN_NONE);
    int count = 1;
    EXPECT_FALSE(s.GetData(count));

    CBaseSession assigned;
    assigned = s;
    EXPECT_FALSE(assigned.__SettingsIsSerialized()) << "the older layout's answers are not copied";
    // Unlike those answers, the night date does travel with an assignment.
    EXPECT_EQ(assigned.GetNCDate(), s.GetNCDate());
}

}  // namespace
