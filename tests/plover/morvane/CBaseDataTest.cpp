/*
 * Checks how the device data object is stored, loaded, cleared and copied, using a minimal
 * concrete subclass. Fill gives an object known values and Layout builds the bytes that the same
 * values take in each class version, so the two have to change together. Most tests store or load
 * through an in-memory archive and compare bytes or fields with that pair. The rest feed in
 * damaged counts, cut archives and device buffers, and fix which state survives a failure, a clear
 * or a copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "plover/morvane/CBaseData.h"
#include "tests/platform/core/ThrowsInvalidArg.h"
#include "tests/plover/ArchiveBytes.h"

namespace {

using plover_test::Bytes;
using plover_test::Hex;

// The least a device module adds: filing of sessions and settings.
class TestData : public CBaseData {
public:
    TestData() = default;
    // Sessions and settings are copied here and not left to the base constructor: while that one
    // runs, a virtual call would not reach the AddSession and AddSettings overrides below.
    TestData(const TestData& other) : CBaseData(other) {
        CopySessions(other);
        CopySettings(other);
    }
    // The base assignment has to bring sessions and settings along by itself, because nothing is
    // added here; CopiesAreDeep counts them after an assignment.
    TestData& operator=(const TestData& other) {
        CBaseData::operator=(other);
        return *this;
    }

    void ASCIIExport(CString&) override {}
    int GetApparentSettingsCount() override { return GetSettingsCount(); }
    // An index outside the list throws std::out_of_range. A negative one does too, since the cast
    // turns it into a huge unsigned value. The session stays owned by this object.
    CPPCSession* GetSession(int index) override { return m_Sessions.at(static_cast<std::size_t>(index)).get(); }
    // The record added last counts as current; without records the result is null.
    CPPCSettings* GetCurrentSettings() override { return m_Settings.empty() ? nullptr : m_Settings.back().get(); }
    // Only SESSION_VALID goes to the main list, and other states go to the not-OK list. The index
    // returned belongs to the list chosen, so the first valid and the first bad session both give
    // 0.
    int AddSession(const CBaseSession& s) override {
        auto& list = s.GetState() == SESSION_VALID ? m_Sessions : m_NotOKSessions;
        list.push_back(std::make_unique<CBaseSession>(s));
        return static_cast<int>(list.size()) - 1;
    }
    int AddSettings(const CBaseSettings& s) override {
        m_Settings.push_back(std::make_unique<CBaseSettings>(s));
        return static_cast<int>(m_Settings.size()) - 1;
    }
    // Lets the tests see which class version the last load found; it is 0 after a clear and in a
    // copy.
    int ClassVersionRead() const { return m_nClassVersion; }
};

// One record of each stack, a raw image and patient bytes.
void Fill(TestData& d) {
    // These values appear again, encoded, in the constants below. The error counters are not set
    // here because they go through SerializeErrorsCounter and have no place in these bytes.
    d.SetDateTimeDownload(CMyOleDateTime(2014, 6, 1, 0, 0, 0));
    d.SetComplianceDuration(CMyOleDateTimeSpan(1.5));
    d.SetDateTime1stCompliance(CMyOleDateTime(2013, 3, 5, 0, 0, 0));
    d.SetHourMeterAt1stCompliance(CMyOleDateTimeSpan(0.25));
    d.SetDeviceType(MORVANE_MAPLE);
    d.SetSerialNumber(u"S1");
    d.SetNotes(u"N");
    d.SetTotalSessionsCount(9);
    // The five date numbers are stored as one byte each: 5, 3, 13, 14, 8 become 05 03 0D 0E 08 in
    // kV4.
    d.AddInfoToStack(CDeviceInfo(INFO_MASK_DISCONNECTED, 5, 3, 13, 14, 8));
    d.AddErrorToStack(CDeviceError(ERR_BLOWER_FAILURE, 5, 3, 13, 14, 8));
    CByteArray raw;
    for (BYTE b : {0xAA, 0xBB, 0xCC}) raw.Add(b);
    d.SetRawData(raw);
    CByteArray infos;
    for (BYTE b : {0x11, 0x22}) infos.Add(b);
    d.SetInfosPat(infos);
}

// Numbers are little-endian. A date or duration is a four-byte status followed by a double
// counting days, so 1.5 is a day and a half and 0.25 is six hours. Dates count from 30 December
// 1899: 1 June 2014 is day 41791. In the serial number, FFFEFF announces UTF-16 text and 02 is its
// length in characters.
const std::string kAlways =
    "00000000 00000000E067E440"           // download date: valid, 1 June 2014
    "00000000 000000000000F83F"           // compliance duration: 1.5 days
    "00000000 00000000402FE440"           // first compliance: 5 March 2013
    "00000000 000000000000D03F"           // hour meter at first compliance: 6 h
    "7E090000"                            // device type 2430
    "FFFEFF02 5300 3100";                 // serial number "S1"
const std::string kV2 = "FFFEFF01 4E00";  // notes "N"
const std::string kV3 = "09000000";       // total sessions count 9
// A stack is a four-byte record count followed by its records, each of 11 bytes here: four of
// version, two of number, five of date. The raw data that follows has a two-byte count instead.
const std::string kV4 =
    "01000000 01000000 0100 05030D0E08"  // information stack: 1 record (version, number 1, date)
    "01000000 01000000 0700 05030D0E08"  // error stack: 1 record, number 7
    "00000000"                           // humidifier error stack: empty
    "0300 AABBCC";                       // raw data: word count 3, the bytes
const std::string kV5 = "0200 1122";     // patient-information bytes

// Builds the bytes of one version by adding to those of the version before, which works because
// fields were only ever appended. Versions 6 and 7 differ from 5 in the version number alone. That
// number is written as one digit after a zero, 7 giving "07000000", so the function holds for 1 to
// 9 only.
std::string Layout(int version) {
    std::string s = "0" + std::to_string(version) + "000000" + kAlways;
    if (version >= 2) s += kV2;
    if (version >= 3) s += kV3;
    if (version >= 4) s += kV4;
    if (version >= 5) s += kV5;
    return s;
}

// Gives the record count of one stack: 0 for information, 1 for errors, other values for the
// humidifier errors. The records are fetched into local arrays and dropped.
int StackSize(TestData& d, int which) {
    CArray<CDeviceInfo> infos;
    CArray<CDeviceError> errors;
    CArray<CDeviceHHError> hh;
    switch (which) {
        case 0:
            return d.GetInfosStack(infos);
        case 1:
            return d.GetErrorsStack(errors);
        default:
            return d.GetHHErrorsStack(hh);
    }
}

TEST(BaseData, StoresTheLayoutByteForByte) {
    TestData d;
    Fill(d);
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { d.Serialize(ar); }), Hex(Layout(7)));
    // Storing leaves the object unmodified.
    EXPECT_FALSE(d.IsDataModified());
}

TEST(BaseData, LoadsEveryLayoutVersion) {
    for (int version = 1; version <= 7; ++version) {
        TestData d;
        // Presets for two fields that the oldest layouts lack. Version 1 has neither notes nor a
        // session total, so both must come through the load unchanged; version 2 replaces the
        // notes only.
        d.SetNotes(u"kept");
        d.SetTotalSessionsCount(4);
        const Bytes bytes = Hex(Layout(version));
        // Loaded returns the number of bytes left unread, so 0 means that the reader consumed the
        // layout to its end.
        EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { d.Serialize(ar); }), 0u) << version;
        EXPECT_EQ(d.ClassVersionRead(), version);
        // Loading an older layout marks the object as modified; loading version 7 does not.
        EXPECT_EQ(d.IsDataModified(), version != 7) << version;
        EXPECT_EQ(d.GetDownloadDateTime(), CMyOleDateTime(2014, 6, 1, 0, 0, 0)) << version;
        EXPECT_EQ(d.GetComplianceDuration(), CMyOleDateTimeSpan(1.5)) << version;
        EXPECT_EQ(d.GetDateTime1stCompliance(), CMyOleDateTime(2013, 3, 5, 0, 0, 0)) << version;
        EXPECT_EQ(d.GetHourMeterAt1stCompliance(), CMyOleDateTimeSpan(0.25)) << version;
        EXPECT_EQ(d.GetDeviceType(), MORVANE_MAPLE) << version;
        EXPECT_EQ(d.GetSerialNumber(), CString(u"S1")) << version;
        EXPECT_EQ(d.GetNotes(), CString(version >= 2 ? u"N" : u"kept")) << version;
        EXPECT_EQ(d.GetTotalSessionsCount(), version >= 3 ? 9u : 4u) << version;
        EXPECT_EQ(StackSize(d, 0), version >= 4 ? 1 : 0) << version;
        EXPECT_EQ(StackSize(d, 1), version >= 4 ? 1 : 0) << version;
        CByteArray raw, infos;
        EXPECT_EQ(d.GetRawData(raw), version >= 4 ? 3 : 0) << version;
        d.GetInfosPat(infos);
        EXPECT_EQ(infos.GetSize(), version >= 5 ? 2 : 0) << version;
    }
    // The loop above only counts the records; this part looks inside one and checks that the
    // stored number 7 comes back as the blower failure.
    TestData d;
    plover_test::Loaded(Hex(Layout(7)), [&](CArchive& ar) { d.Serialize(ar); });
    CArray<CDeviceError> errors;
    d.GetErrorsStack(errors);
    CPAP_ERROR_NUMBER n{};
    errors[0].GetNumber(n);
    EXPECT_EQ(n, ERR_BLOWER_FAILURE);
}

// Compares two stores with a load between them, so a field that is written but not read back shows
// up as a difference in the bytes.
TEST(BaseData, StoringAndLoadingGivesEveryFieldBack) {
    TestData original;
    Fill(original);
    const Bytes bytes = plover_test::Stored([&](CArchive& ar) { original.Serialize(ar); });
    TestData loaded;
    plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
}

// Versions newer than this reader, or below the first, used to be read as the newest layout.
TEST(BaseData, UnknownVersionsAreRefused) {
    // As little-endian integers these are 8, 100, 0 and -1. Cutting eight hex digits off the
    // layout removes its own version, so the rest of the archive is valid and only the version can
    // cause the refusal.
    for (const char* version : {"08000000", "64000000", "00000000", "FFFFFFFF"}) {
        TestData d;
        EXPECT_EQ(plover_test::LoadFailure(Hex(version + Layout(7).substr(8)), [&](CArchive& ar) { d.Serialize(ar); }),
                  CArchiveException::badSchema)
            << version;
    }
}

TEST(BaseData, DamagedArchivesFailAsArchives) {
    const Bytes whole = Hex(Layout(7));
    // Tries each proper prefix, from the empty archive to one byte short, so a cut inside a count,
    // a string or a record must give the same end-of-file cause.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        TestData d;
        EXPECT_EQ(plover_test::LoadFailure(Bytes(whole.begin(), whole.begin() + static_cast<long>(size)),
                                           [&](CArchive& ar) { d.Serialize(ar); }),
                  CArchiveException::endOfFile)
            << "cut after " << size << " bytes";
    }
    // Holds a valid version 7 up to the session total, so that each tail starts exactly at the
    // count of the information stack.
    const std::string head = "07000000" + kAlways + kV2 + kV3;
    const struct {
        const char* what;
        std::string tail;
        int cause;
    } cases[] = {
        {"a huge information count", "FFFFFF7F 01000000 0100 05030D0E08", CArchiveException::endOfFile},
        {"a negative information count", "FFFFFFFF", CArchiveException::genericException},
        {"a huge humidifier error count", "00000000 00000000 00000010", CArchiveException::endOfFile},
        {"a huge raw data count", "00000000 00000000 00000000 FFFF FFFFFFFF AA", CArchiveException::endOfFile},
        {"a huge patient-information count", "00000000 00000000 00000000 0000 FFFE 11", CArchiveException::endOfFile},
    };
    // The first tail claims 2147483647 records and supplies one: the reader has to run out of
    // bytes, not reserve room for the claim. A negative count fails with another cause. In the raw
    // data row FFFF is the escape to a four-byte count, while FFFE in the next row is a plain
    // two-byte count of 65279.
    for (const auto& c : cases) {
        TestData d;
        EXPECT_EQ(plover_test::LoadFailure(Hex(head + c.tail), [&](CArchive& ar) { d.Serialize(ar); }), c.cause)
            << c.what;
    }
}

TEST(BaseData, ErrorCountersArchive) {
    TestData d;
    // Setting counter 3 makes the array four long, and the untouched counters 0 and 2 are stored
    // as zeros. Each array is written as its length followed by its values.
    d.SetDeviceErrorStackCounter(1, 2);
    d.SetDeviceErrorStackCounter(3, 5);
    d.SetHHErrorStackCounter(0, 7);
    const Bytes bytes =
        Hex("04000000 00000000 02000000 00000000 05000000"  // 4 device error counters
            "01000000 07000000");                           // 1 humidifier error counter
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { d.SerializeErrorsCounter(ar); }), bytes);
    TestData loaded;
    loaded.SetDeviceErrorStackCounter(9, 9);
    EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.SerializeErrorsCounter(ar); }), 0u);
    EXPECT_EQ(loaded.GetDeviceErrorCounter(3), 5u);
    EXPECT_EQ(loaded.GetDeviceErrorCounter(9), 0u) << "loading empties the counters first";
    EXPECT_EQ(loaded.GetHHErrorCounter(0), 7u);

    // The first archive claims 2147483647 device counters and holds one. The second has no device
    // counters and then -2 humidifier counters, so the check on a negative count is reached in the
    // second array.
    EXPECT_EQ(
        plover_test::LoadFailure(Hex("FFFFFF7F 00000000"), [&](CArchive& ar) { loaded.SerializeErrorsCounter(ar); }),
        CArchiveException::endOfFile);
    EXPECT_EQ(
        plover_test::LoadFailure(Hex("00000000 FEFFFFFF"), [&](CArchive& ar) { loaded.SerializeErrorsCounter(ar); }),
        CArchiveException::genericException);
}

TEST(BaseData, CountersGrowOnlyOverTheDeviceCodes) {
    TestData d;
    // Setting index 12 extends the array to 13 entries and fills the gap with zeros. Reading past
    // the end gives 0 and does not extend it.
    d.SetDeviceErrorStackCounter(12, 3);
    for (unsigned i = 0; i < 12; ++i) EXPECT_EQ(d.GetDeviceErrorCounter(i), 0u) << i;
    EXPECT_EQ(d.GetDeviceErrorCounter(12), 3u);
    EXPECT_EQ(d.GetDeviceErrorCounter(200), 0u);
    // A number no device sends would once have grown the array to it.
    d.SetDeviceErrorStackCounter(4000000000u, 1);
    // kCounterCount is the first index out of range, so this call is ignored just like the huge
    // one above.
    d.SetHHErrorStackCounter(CBaseData::kCounterCount, 1);
    d.SetHHErrorStackCounter(HH_NO_COMMUNICATION, 6);
    EXPECT_EQ(d.GetDeviceErrorCounter(4000000000u), 0u);
    EXPECT_EQ(d.GetHHErrorCounter(CBaseData::kCounterCount), 0u);
    EXPECT_EQ(d.GetHHErrorCounter(HH_NO_COMMUNICATION), 6u);
    // The stored length is still 13, which shows that the ignored index left no trace in the
    // array.
    const Bytes stored = plover_test::Stored([&](CArchive& ar) { d.SerializeErrorsCounter(ar); });
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 4), Hex("0D000000")) << "13 device error counters";

    // A file with more counters than codes: the rest is read past, not kept.
    std::string many = "2C010000";  // 300 counters
    for (int i = 0; i < 300; ++i) many += "01000000";
    many += "01000000 05000000";  // 1 humidifier counter
    TestData loaded;
    // Of the 300 counters, 0 to 255 are kept. No byte is left unread and the humidifier counter
    // arrives as 5, so the surplus was consumed and the second array was read from its proper
    // start.
    EXPECT_EQ(plover_test::Loaded(Hex(many), [&](CArchive& ar) { loaded.SerializeErrorsCounter(ar); }), 0u);
    EXPECT_EQ(loaded.GetDeviceErrorCounter(255), 1u);
    EXPECT_EQ(loaded.GetDeviceErrorCounter(256), 0u);
    EXPECT_EQ(loaded.GetHHErrorCounter(0), 5u);
}

TEST(BaseData, LogsFromTheDeviceBuffer) {
    CByteArray buffer;
    // Sixty bytes hold five information records followed by five error records, six bytes each.
    // The first half is filled with 1 and the second with 7, so a record taken from the other half
    // would have the other number.
    for (int i = 0; i < 60; ++i) buffer.Add(static_cast<BYTE>(i < 30 ? 1 : 7));
    TestData d;
    EXPECT_TRUE(d.SetInfosErrorsFromBuffer(buffer));
    EXPECT_TRUE(d.SetInfosErrorsFromBuffer(buffer));
    EXPECT_EQ(StackSize(d, 0), 10) << "appended, not de-duplicated";
    EXPECT_EQ(StackSize(d, 1), 10);
    CArray<CDeviceError> errors;
    d.GetErrorsStack(errors);
    CPAP_ERROR_NUMBER n{};
    errors[9].GetNumber(n);
    EXPECT_EQ(n, ERR_BLOWER_FAILURE);

    TestData shortBuffer;
    // Forty bytes are five information records, one whole error record and four bytes of the next.
    // The call throws there and does not undo what it has already added.
    buffer.SetSize(40);
    EXPECT_TRUE(ThrowsInvalidArg([&] { shortBuffer.SetInfosErrorsFromBuffer(buffer); }));
    EXPECT_EQ(StackSize(shortBuffer, 0), 5) << "the records before the missing byte stay";
    EXPECT_EQ(StackSize(shortBuffer, 1), 1);

    buffer.SetSize(30);
    EXPECT_TRUE(shortBuffer.SetHHErrorsFromBuffer(buffer));
    EXPECT_EQ(StackSize(shortBuffer, 2), 5);
    // Twenty-nine bytes are four whole records and five bytes of a fifth. The four join the five
    // already on the stack, which makes nine.
    buffer.SetSize(29);
    EXPECT_TRUE(ThrowsInvalidArg([&] { shortBuffer.SetHHErrorsFromBuffer(buffer); }));
    EXPECT_EQ(StackSize(shortBuffer, 2), 9);
}

// Makes a session with just a state, which decides the list it goes to, and a number.
CBaseSession Session(SESSION_STATE state, unsigned number) {
    CBaseSession s;
    s.SetState(state);
    s.SetNumber(number);
    return s;
}

TEST(BaseData, ClearParsedDataKeepsTheDownloadsIdentity) {
    TestData d;
    Fill(d);
    d.AddSession(Session(SESSION_VALID, 1));
    d.AddSession(Session(SESSION_BAD_CHECKSUM, 2));
    d.AddSettings(CBaseSettings());
    d.SetDeviceErrorStackCounter(2, 2);
    plover_test::Loaded(Hex(Layout(6)), [&](CArchive& ar) { d.Serialize(ar); });  // modified, version 6
    d.ClearParsedData();
    // Everything from here to the patient bytes has to be empty or back at its initial value,
    // including the modified flag and the version that the load had just set.
    EXPECT_EQ(d.GetSessionCount(), 0);
    EXPECT_EQ(d.GetNotOKSessionCount(), 0);
    EXPECT_EQ(d.GetSettingsCount(), 0);
    EXPECT_EQ(StackSize(d, 0) + StackSize(d, 1) + StackSize(d, 2), 0);
    EXPECT_EQ(d.GetDeviceErrorCounter(2), 0u);
    EXPECT_EQ(d.GetDeviceType(), DEVICE_TYPE_NONE);
    EXPECT_FALSE(d.IsDataModified());
    EXPECT_EQ(d.ClassVersionRead(), 0);
    EXPECT_EQ(d.GetTotalSessionsCount(), 0u);
    CByteArray bytes;
    d.GetInfosPat(bytes);
    EXPECT_EQ(bytes.GetSize(), 0);
    // The raw image survives the clear, as do the serial number, the notes, the download date and
    // the compliance duration checked next.
    EXPECT_EQ(d.GetRawData(bytes), 3);
    EXPECT_EQ(d.GetSerialNumber(), CString(u"S1"));
    EXPECT_EQ(d.GetNotes(), CString(u"N"));
    EXPECT_EQ(d.GetDownloadDateTime(), CMyOleDateTime(2014, 6, 1, 0, 0, 0));
    EXPECT_EQ(d.GetComplianceDuration(), CMyOleDateTimeSpan(1.5));
}

TEST(BaseData, CopiesAreDeep) {
    TestData d;
    Fill(d);
    d.AddSession(Session(SESSION_VALID, 1));
    d.AddSession(Session(SESSION_INVALID_DATE, 2));
    d.AddSettings(CBaseSettings());
    d.SetHHErrorStackCounter(HH_SETTING_ERROR, 4);
    // Loading replaces the stacks that Fill had filled, so each still has one record, while
    // sessions, settings and counters are not in these bytes and stay. It also sets the modified
    // flag and a version read of 5, which the copies treat differently below.
    plover_test::Loaded(Hex(Layout(5)), [&](CArchive& ar) { d.Serialize(ar); });

    TestData copy(d);
    TestData assigned;
    // A session already in the target: the count of 1 after the assignment shows that the old
    // content was replaced, not added to.
    assigned.AddSession(Session(SESSION_VALID, 9));
    assigned = d;
    for (TestData* c : {&copy, &assigned}) {
        TestData& x = *c;
        EXPECT_EQ(x.GetSessionCount(), 1);
        EXPECT_EQ(x.GetNotOKSessionCount(), 1);
        EXPECT_EQ(x.GetSettingsCount(), 1);
        // Different addresses prove that the copy owns its own session objects.
        EXPECT_NE(x.GetSession(0), d.GetSession(0));
        EXPECT_EQ(x.GetHHErrorCounter(HH_SETTING_ERROR), 4u);
        EXPECT_EQ(StackSize(x, 0), 1);
        EXPECT_TRUE(x.IsDataModified());
        EXPECT_EQ(x.ClassVersionRead(), 0) << "the version read is not copied";
        // Storing writes the newest layout although the source was loaded from version 5. It comes
        // last in the loop because a store resets the modified flag checked above.
        EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { x.Serialize(ar); }), Hex(Layout(7)));
    }
    // Copying an object onto itself must not empty it first, which would destroy the source along
    // with the target. CopyStacks has to keep the same rule.
    assigned = assigned;
    EXPECT_EQ(assigned.GetSessionCount(), 1);
    assigned.CopyStacks(assigned);
    EXPECT_EQ(StackSize(assigned, 0), 1);
}

TEST(BaseData, NoDateWindowsAndNoJoinedDownloads) {
    TestData d, other;
    Fill(d);
    EXPECT_FALSE(d.IsFiltrable());
    EXPECT_FALSE(d.IsConcatenable());
    // The base class neither filters nor joins: -1 is its answer, and the stored bytes compared
    // below show that both objects are unchanged.
    EXPECT_EQ(d.ConcatenateWith(&other, 0, 0), -1);
    CMyOleDateTime from(2014, 6, 1, 0, 0, 0), to(2014, 6, 2, 0, 0, 0);
    d.SetFilterBounds(from, to);
    EXPECT_EQ(d.SortSessionFromDLD(), -1);
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { d.Serialize(ar); }), Hex(Layout(7)));
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { other.Serialize(ar); }),
              plover_test::Stored([&](CArchive& ar) { TestData().Serialize(ar); }));
}

}  // namespace
