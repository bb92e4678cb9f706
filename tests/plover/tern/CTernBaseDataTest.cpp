// The Tern-platform data object: filing records, the logs from device memory and from answer
// buffers, error counters, time-stamping the settings, joining downloads, copies and the archive.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/base/MessageDialog.h"
#include "heron/resources/ProgramResources.h"
#include "tests/plover/ArchiveBytes.h"
#include "tests/plover/tern/TernTestData.h"

namespace {

using plover_test::Bytes;
using plover_test::Hex;
using tern_test::TestData;

// Drives a data object through what happens to it after a download: sessions, settings and log
// entries are filed, undated settings are stamped and registered, two downloads are joined, and
// the result is copied, cleared, filtered or archived. Small builders make the records and byte
// arrays, and expected values are written out as literal bytes or counts. The string table is
// registered before each test, ahead of the checks on message and label texts. Records built with
// new are handed over to the data object when the last argument of the Add calls is false.
class CTernBaseDataTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

CByteArray Array(const Bytes& v) {
    CByteArray a;
    for (BYTE b : v) a.Add(b);
    return a;
}

// Builds a session in June 2013 that lasts an hour unless told otherwise. The caller owns the
// returned pointer until it passes it on. Day 0 is no calendar day, which is how the tests below
// get a session without a usable date.
CTernBaseSession* Session(int day, int hour, SESSION_STATE state = SESSION_VALID, int minutes = 60) {
    auto* s = new CTernBaseSession;
    s->SetState(state);
    s->SetDateTime(CMyOleDateTime(2013, 6, day, hour, 0, 0));
    s->SetGlobalDuration(CMyOleDateTimeSpan(0, 0, minutes, 0));
    return s;
}

// Noon on the given June day is the time stamp, and the ramp time doubles as a tag by which the
// tests recognise a record after sorting. The stamp is marked reliable only on request.
CTernBaseSettings* Settings(int day, DWORD rampTime, bool reliable = false) {
    auto* s = new CTernBaseSettings;
    s->SetDate(CMyOleDateTime(2013, 6, day, 12, 0, 0));
    s->SetRampTime(rampTime);
    if (reliable) s->SetTimeStampReliable();
    return s;
}

// Usable sessions go to the sorted list and the call returns 0 or more, while the refused ones go
// to a separate list and return -1. A refused session equal to one already there is not stored
// again, unless it has no date to match on.
TEST_F(CTernBaseDataTest, SessionsAreFiledByState) {
    TestData data;
    EXPECT_GE(data.AddSession(Session(1, 22), false), 0);
    EXPECT_EQ(data.AddSession(Session(2, 22, SESSION_BAD_CHECKSUM), false), -1);
    EXPECT_EQ(data.AddSession(Session(2, 22, SESSION_BAD_CHECKSUM), false), -1) << "the same refused twice";
    auto* undated = Session(3, 22);
    // 30 February does not exist, so the state still says valid but the date cannot be ordered
    // against others.
    undated->SetDateTime(CMyOleDateTime(2013, 2, 30, 0, 0, 0));
    EXPECT_EQ(data.AddSession(undated, false), -1) << "a valid session the list cannot sort";
    EXPECT_EQ(data.AddInvalidSession(Session(0, 0, SESSION_INVALID_DATE), false), -1);
    EXPECT_EQ(data.AddInvalidSession(Session(0, 0, SESSION_INVALID_DATE), false), -1) << "no date: never matched";
    EXPECT_EQ(data.GetSessionCount(), 1);
    // One bad checksum, its repeat being dropped, plus the undated session, plus both sessions
    // with an invalid date: 1 + 1 + 2 = 4. The valid indexes are therefore 0 to 3, and index 4
    // gives null.
    EXPECT_EQ(data.GetNotOKSessionCount(), 4);
    EXPECT_EQ(data.GetNotOKSession(4), nullptr);
    EXPECT_EQ(data.GetSession(5), nullptr);
    EXPECT_EQ(data.GetSession(-1), nullptr);
    EXPECT_NE(data.GetSession(CMyOleDateTime(2013, 6, 1, 22, 0, 0)), nullptr);

    // With true as the last argument the test keeps ownership, hence the unique_ptr. Handing over
    // this pointer with false would leave two owners.
    std::unique_ptr<CTernBaseSession> kept(Session(9, 22));
    EXPECT_GE(data.AddSession(kept.get(), true), 0);
    kept->SetNumber(77);
    EXPECT_EQ(data.GetSession(CMyOleDateTime(2013, 6, 9, 22, 0, 0))->GetDateTime().GetDay(), 9);
    // Index 1 is the session of 9 June, sorted after that of 1 June. Number 77 was set after
    // filing, so the filed record still has 0.
    EXPECT_EQ(data.GetTernSession(1)->GetNumber(), 0u) << "a copy was filed";
}

// What one call of the replaced message box received. The strings are held by value so that they
// can be checked after the call has returned.
struct ShownBox {
    UINT kind;
    CString line1, line2, line3;
    int withCancel;
};
// Global because the replacement routine captures nothing and needs somewhere to write. It
// outlives a single test, so it is cleared before use.
std::vector<ShownBox> g_boxes;

TEST_F(CTernBaseDataTest, OverlappingSessionsAreToldInAWarningBox) {
    // The real box would wait for a user. The replacement records its arguments and answers at
    // once, and the routine it displaces is kept to be put back.
    const common::MessageDialogRoutine previous = common::SetMessageDialog(
        [](UINT kind, const CString& a, const CString& b, const CString& c, int withCancel) -> std::intptr_t {
            g_boxes.push_back({kind, a, b, c, withCancel});
            return 1;  // OK
        });
    g_boxes.clear();
    TestData data;
    data.DisplaySessionOverlapProblem();
    EXPECT_TRUE(g_boxes.empty()) << "nothing refused, nothing said";
    // This session runs from 22:00 to midnight, so the one starting at 23:00 falls inside it. That
    // is refused with -2, distinct from the -1 for unusable records, and is what the box later
    // counts.
    data.AddSession(Session(1, 22, SESSION_VALID, 120), false);
    EXPECT_EQ(data.AddSession(Session(1, 23), false), -2);
    data.DisplaySessionOverlapProblem();
    // Restored before the first ASSERT, because a failing ASSERT leaves the function at once and
    // later tests would still run with the replacement.
    common::SetMessageDialog(previous);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].kind, 2628u);  // "Warning"
    EXPECT_EQ(g_boxes[0].line1,
              CString(u"The program has detected an overlapping session, and rejected 1 session(s)."));
    EXPECT_EQ(g_boxes[0].line2, CString(u"The time change of the device can cause this problem."));
    EXPECT_EQ(g_boxes[0].line3, CString());
    EXPECT_EQ(g_boxes[0].withCancel, 0);
}

TEST_F(CTernBaseDataTest, LogsFromDeviceMemory) {
    // Six words an entry, the value in the second byte: number, then BCD day, month, year, hour, minute.
    const Bytes memory =
        Hex("AA AA"                                // two bytes before the log
            "00 07 00 14 00 05 00 09 00 22 00 30"  // 7, 14/05/2009 22:30
            "00 03 00 01 00 1A 00 13 00 00 00 59"  // 3, month 0x1A read as 1: 01/01/2013 00:59
            "00 00 00 01 00 01 00 13 00 00 00 00"  // number 0: the end
            "00 05 00 02 00 02 00 13 00 00 00 00");
    const CByteArray image = Array(memory);
    TestData data;
    // Room for five unpacked entries of six bytes each: number, day, month, year, hour, minute.
    BYTE out[30] = {};
    EXPECT_EQ(data.ExtractStackDataFromRaw(2, out, &image), 2);
    // The BCD digits come out as binary: 14 becomes 0E, 22 becomes 16 and 30 becomes 1E. The two
    // entries fill 12 bytes, and the zero number stops the reading, so the entry numbered 5 behind
    // it is not reached.
    EXPECT_EQ(Bytes(out, out + 12), Hex("07 0E 05 09 16 1E 03 01 01 0D 00 3B"));

    data.LoadDeviceErrorsStack(2, &image);
    ASSERT_EQ(data.GetErrorsStackCount(), 2);
    // The description is written month first, so the stored 14/05/2009 appears as 05/14/2009.
    EXPECT_EQ(data.GetErrorAt(0)->GetDescription(1, 1), CString(u"05/14/2009 - 22:30 : Blower failure (Er 07)"));
    EXPECT_EQ(data.GetErrorAt(1)->GetDescription(1, 1),
              CString(u"01/01/2013 - 00:59 : Device error stack overflow (Er 03)"));
    EXPECT_EQ(data.GetErrorAt(2), nullptr);

    // Each case must stop at the end of the image. The second entry takes bytes 14 to 25, so an
    // image of 25 bytes lacks its last byte and only the first entry counts. The far offset lies
    // so near the 32-bit limit that adding two entry lengths, 24, would wrap round to 8.
    struct Case {
        const char* name;
        unsigned int offset;
        std::size_t imageBytes;
        int entries;
    } cases[] = {{"second entry cut by the image's end", 2, 25, 1},
                 {"offset at the end", static_cast<unsigned int>(memory.size()), memory.size(), 0},
                 {"offset far beyond", 0xFFFFFFF0u, memory.size(), 0}};
    for (const Case& c : cases) {
        const CByteArray cut = Array(Bytes(memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(c.imageBytes)));
        EXPECT_EQ(data.ExtractStackDataFromRaw(c.offset, out, &cut), c.entries) << c.name;
    }

    // Without an image the raw image is read.
    TestData fromRaw;
    fromRaw.SetRawData(image);
    fromRaw.LoadDeviceInfosStack(2);
    // Offset 14 is 2 + 12, the start of the second entry, so this log holds one entry where the
    // one read from offset 2 holds two.
    fromRaw.LoadDeviceHHErrorsStack(14);
    EXPECT_EQ(fromRaw.GetInfosStackCount(), 2);
    EXPECT_EQ(fromRaw.GetHHErrorsStackCount(), 1);
    // The first argument 0 leaves the date out of the text. The same number 3 that is known as a
    // device error is unknown as an information code, and the suffix changes from Er to In.
    EXPECT_EQ(fromRaw.GetInfoAt(1)->GetDescription(0, 1), CString(u"Unknown error code. (In 03)"));
}

TEST_F(CTernBaseDataTest, LogsFromAnswerBuffers) {
    TestData empty;
    // A buffer of zeros is an empty log and not a failure, so the calls still return true.
    EXPECT_TRUE(empty.SetInfosErrorsFromBuffer(Array(Bytes(60, 0))));
    EXPECT_TRUE(empty.SetHHErrorsFromBuffer(Array(Bytes(30, 0))));
    EXPECT_EQ(empty.GetInfosStackCount() + empty.GetErrorsStackCount() + empty.GetHHErrorsStackCount(), 0);

    Bytes buffer(60, 0);
    const Bytes info = Hex("01 0E 05 09 16 1E");   // mask disconnected, 14/05/2009 22:30
    const Bytes error = Hex("07 0F 05 09 06 00");  // blower failure, 15/05/2009 06:00
    // Bytes 0 to 29 hold five information entries and bytes 30 to 59 five errors. Offset 12 is the
    // third information slot: the two empty ones before it are skipped, whereas in device memory a
    // zero number ends the log.
    std::copy(info.begin(), info.end(), buffer.begin() + 12);
    std::copy(error.begin(), error.end(), buffer.begin() + 30);
    TestData data;
    EXPECT_TRUE(data.SetInfosErrorsFromBuffer(Array(buffer)));
    ASSERT_EQ(data.GetInfosStackCount(), 1);
    ASSERT_EQ(data.GetErrorsStackCount(), 1);
    EXPECT_EQ(data.GetInfoAt(0)->GetLabel(), CString(u"Mask disconnected"));
    EXPECT_EQ(data.GetErrorAt(0)->GetLabel(), CString(u"Blower failure"));

    TestData shortBuffer;
    // The error at offset 30 needs bytes 30 to 35, and 35 bytes end at index 34. The call reports
    // failure, yet the information entry read before the cut stays filed.
    EXPECT_FALSE(shortBuffer.SetInfosErrorsFromBuffer(Array(Bytes(buffer.begin(), buffer.begin() + 35))));
    EXPECT_EQ(shortBuffer.GetInfosStackCount(), 1);
    EXPECT_EQ(shortBuffer.GetErrorsStackCount(), 0) << "the cut error entry is not read";
    EXPECT_FALSE(shortBuffer.SetHHErrorsFromBuffer(Array(Hex("65 0E 05 09 16"))));
}

TEST_F(CTernBaseDataTest, ErrorCounters) {
    TestData data;
    data.SetDeviceErrorStackCounter(3, 8);
    data.SetHHErrorStackCounter(101, 2);
    data.SetDeviceErrorStackCounter(256, 5);  // no such code
    data.SetDeviceErrorStackCounter(0xFFFFFFFF, 5);
    EXPECT_EQ(data.GetDeviceErrorCounter(3), 8u);
    // The neighbours of code 3 stay at zero, so the write reached one counter only. A code outside
    // the range also reads as 0, with no separate error result.
    EXPECT_EQ(data.GetDeviceErrorCounter(2), 0u);
    EXPECT_EQ(data.GetDeviceErrorCounter(4), 0u);
    EXPECT_EQ(data.GetDeviceErrorCounter(256), 0u);
    EXPECT_EQ(data.GetHHErrorCounter(101), 2u);
    EXPECT_EQ(data.GetHHErrorCounter(100000), 0u);
}

// Pairs the temporary records with the dates by position, newest with newest. With three records
// and two dates, ramp time 1 gets 20 June, 2 gets 10 June and 3 is dropped. The registered list is
// sorted oldest first, hence the expected order 2, 1.
TEST_F(CTernBaseDataTest, TemporarySettingsGetTheDatesNewestFirst) {
    const CMyOleDateTime newest(2013, 6, 20, 12, 0, 0), older(2013, 6, 10, 12, 0, 0);
    struct Case {
        const char* name;
        int temps;
        std::vector<CMyOleDateTime> dates;
        bool guess;
        std::vector<DWORD> keptRampTimes;  // oldest first
        // Parallel to keptRampTimes. A guessed oldest date costs only the oldest kept record its
        // reliable mark.
        std::vector<bool> reliable;
    } cases[] = {
        {"two dates for three records", 3, {newest, older}, false, {2, 1}, {true, true}},
        {"oldest date a guess", 3, {newest, older}, true, {2, 1}, {false, true}},
        {"more dates than records", 1, {newest, older}, false, {1}, {true}},
        {"no date", 2, {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        TestData data;
        // Already registered before the stamping. No case expects ramp time 99 afterwards, so
        // stamping replaces the registered list, even when there are no dates and it ends up
        // empty.
        data.AddSettings(Settings(1, 99), false);
        // Newest first, as the devices' settings rings are read: ramp time 1 is the newest.
        for (int i = 1; i <= c.temps; ++i) data.AddTempSettings(Settings(1, static_cast<DWORD>(i)));
        data.settingsDates = c.dates;
        data.oldestDateIsGuess = c.guess;
        data.TimeStampAndRegisterSettings();
        // The temporary list is emptied in every case, including records that found no date.
        EXPECT_EQ(data.GetTempSettingsCount(), 0) << c.name;
        ASSERT_EQ(static_cast<std::size_t>(data.GetSettingsCount()), c.keptRampTimes.size()) << c.name;
        for (std::size_t i = 0; i < c.keptRampTimes.size(); ++i) {
            EXPECT_EQ(data.GetSettings(static_cast<int>(i))->GetRampTime(), c.keptRampTimes[i]) << c.name;
            // Ramp times count from 1 in the order of adding, so ramp time n must carry the date
            // at index n - 1.
            EXPECT_TRUE(data.GetSettings(static_cast<int>(i))->GetDate() == c.dates[c.keptRampTimes[i] - 1]) << c.name;
            EXPECT_EQ(data.GetSettings(static_cast<int>(i))->IsReliableTimeStamp(), c.reliable[i]) << c.name;
        }
    }
}

TEST_F(CTernBaseDataTest, AtMostTenSettingsAreStamped) {
    TestData data;
    for (int i = 1; i <= 12; ++i) {
        data.AddTempSettings(Settings(1, static_cast<DWORD>(i)));
        // The dates run backwards with i: record 1 gets 24 June and record 12 gets 13 June.
        data.settingsDates.push_back(CMyOleDateTime(2013, 6, 25 - i, 12, 0, 0));
    }
    data.TimeStampAndRegisterSettings();
    // The ten newest, the first added.
    ASSERT_EQ(data.GetSettingsCount(), 10);
    // Records 11 and 12 are beyond the limit, so the oldest one kept is record 10, dated 15 June.
    EXPECT_EQ(data.GetSettings(0)->GetRampTime(), 10u);
    EXPECT_EQ(data.GetSettings(9)->GetRampTime(), 1u);
    EXPECT_TRUE(data.GetSettings(9)->GetDate() == CMyOleDateTime(2013, 6, 24, 12, 0, 0));
    // With true, 18:00 finds the settings in force since 12:00 that day. With false the same time
    // finds nothing.
    EXPECT_NE(data.GetSettings(CMyOleDateTime(2013, 6, 24, 18, 0, 0), true), nullptr);
    EXPECT_EQ(data.GetSettings(CMyOleDateTime(2013, 6, 24, 18, 0, 0), false), nullptr);
}

// Two downloads of one device, the second one later.
struct Downloads {
    TestData first;
    TestData second;
    Downloads() {
        // Model and serial number must agree, or the join is refused. The refusal test changes
        // them one at a time.
        for (TestData* d : {&first, &second}) {
            d->SetDeviceType(SOMNIVALE_BIRCH);
            d->SetSerialNumber(u"N123");
        }
        first.SetDateTimeDownload(CMyOleDateTime(2013, 6, 10, 9, 0, 0));
        first.SetHourMeter(CMyOleDateTimeSpan(10.0));
        first.SetNotes(u"first");
        first.SetTotalSessionsCount(4);
        first.AddSession(Session(1, 22), false);
        first.AddSession(Session(2, 22), false);
        first.AddSettings(Settings(1, 5), false);
        second.SetDateTimeDownload(CMyOleDateTime(2013, 6, 20, 9, 0, 0));
        second.SetHourMeter(CMyOleDateTimeSpan(12.0));
        second.SetSoftwareVersion(u"VER: S012345");
        second.SetNotes(u"second");
        second.SetTotalSessionsCount(9);
        second.SetComplianceDuration(CMyOleDateTimeSpan(3.0));
        second.SetDateTime1stCompliance(CMyOleDateTime(2013, 5, 1, 0, 0, 0));
        // The night of 2 June is in both downloads, so joining must recognise it and file it once.
        second.AddSession(Session(2, 22), false);
        second.AddSession(Session(3, 22), false);
        // The dropping happens on joining, where the first download already has ramp time 5 from 1
        // June. Within the second download alone the three settings all stay, as the copy test
        // counts.
        second.AddSettings(Settings(2, 5), false);        // same content, not reliable: dropped
        second.AddSettings(Settings(3, 5, true), false);  // same content, reliable: kept
        second.AddSettings(Settings(4, 6), false);
        second.AddErrorToStack(new CTernDeviceError(TERN_ERR_BLOWER_FAILURE, 2, 6, 13, 1, 0), false);
    }
};

TEST_F(CTernBaseDataTest, JoiningANewerDownload) {
    Downloads d;
    ASSERT_EQ(d.first.ConcatenateWith(&d.second, 0, 0), 0);
    EXPECT_TRUE(d.first.GetDownloadDateTime() == CMyOleDateTime(2013, 6, 20, 9, 0, 0));
    EXPECT_DOUBLE_EQ(static_cast<double>(d.first.GetHourMeter()), 12.0);
    EXPECT_EQ(d.first.GetSoftwareVersion(), CString(u"VER: S012345"));
    EXPECT_EQ(d.first.GetTotalSessionsCount(), 9u);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.first.GetComplianceDuration()), 3.0);
    EXPECT_TRUE(d.first.GetDateTime1stCompliance() == CMyOleDateTime(2013, 5, 1, 0, 0, 0));
    // Two sessions plus two, less the shared one of 2 June, make three.
    EXPECT_EQ(d.first.GetSessionCount(), 3);
    ASSERT_EQ(d.first.GetSettingsCount(), 3);
    // Index 0 is still the first download's record of 1 June. The unreliable repeat of 2 June is
    // gone, so the next one is dated 3 June.
    EXPECT_EQ(d.first.GetSettings(1)->GetDate().GetDay(), 3);
    EXPECT_EQ(d.first.GetSettings(2)->GetRampTime(), 6u);
    EXPECT_EQ(d.first.GetErrorsStackCount(), 1);
    // Notes are appended after a line break, while the download date, the meters and the version
    // are taken over from the newer download.
    EXPECT_EQ(d.first.GetNotes(), CString(u"first\r\nsecond"));

    // The same download joined again adds nothing, its notes included.
    ASSERT_EQ(d.first.ConcatenateWith(&d.second, 0, 0), 0);
    // Both objects now have the same download date, and the join still returned 0: an equal date
    // is accepted and only an earlier one is refused.
    EXPECT_EQ(d.first.GetNotes(), CString(u"first\r\nsecond"));
    EXPECT_EQ(d.first.GetSessionCount(), 3);
    EXPECT_EQ(d.first.GetSettingsCount(), 3);
}

TEST_F(CTernBaseDataTest, JoiningIsRefusedForAnotherDeviceOrAnOlderDownload) {
    struct Case {
        const char* name;
        std::function<void(Downloads&)> change;
        bool self;
    } cases[] = {
        {"itself", [](Downloads&) {}, true},
        {"another model", [](Downloads& d) { d.second.SetDeviceType(SOMNIVALE_CEDAR); }, false},
        {"another serial number", [](Downloads& d) { d.second.SetSerialNumber(u"N124"); }, false},
        {"an older download", [](Downloads& d) { d.second.SetDateTimeDownload(CMyOleDateTime(2013, 6, 1, 0, 0, 0)); },
         false},
    };
    for (const Case& c : cases) {
        // A new pair per case, because each change alters the objects and must not carry over into
        // the next.
        Downloads d;
        c.change(d);
        EXPECT_EQ(d.first.ConcatenateWith(c.self ? &d.first : &d.second, 0, 0), -1) << c.name;
        // A refusal must come before anything is merged: sessions, notes and hour meter still have
        // the values of the first download.
        EXPECT_EQ(d.first.GetSessionCount(), 2) << c.name;
        EXPECT_EQ(d.first.GetNotes(), CString(u"first")) << c.name;
        EXPECT_DOUBLE_EQ(static_cast<double>(d.first.GetHourMeter()), 10.0) << c.name;
    }
    Downloads d;
    EXPECT_EQ(d.first.ConcatenateWith(nullptr, 0, 0), -1);
}

TEST_F(CTernBaseDataTest, CopiesAreDeepAndComplete) {
    Downloads d;
    TestData& original = d.second;
    original.AddSession(Session(4, 22, SESSION_BAD_CHECKSUM), false);
    original.AddInfoToStack(new CTernDeviceInfo(TERN_INFO_MASK_DISCONNECTED, 3, 6, 13, 2, 0), false);
    original.SetDeviceErrorStackCounter(7, 3);
    original.AddTempSettings(Settings(9, 1));
    original.SetRawData(Array(Hex("01 02 03")));
    original.SetInfosPat(Array(Hex("0A 0B")));
    // Declared first and assigned afterwards, so that the assignment operator runs. Initialising
    // in one statement would use the copy constructor, which the next object covers.
    TestData copy;
    copy = original;
    TestData constructed(original);
    // The original is emptied before the copies are looked at. A copy that shared its lists would
    // lose its records here.
    original.ClearParsedData();
    original.RemoveAllTempSettings();
    for (TestData* c : {&copy, &constructed}) {
        EXPECT_EQ(c->GetSessionCount(), 2);
        EXPECT_EQ(c->GetNotOKSessionCount(), 1);
        EXPECT_EQ(c->GetSettingsCount(), 3);
        EXPECT_EQ(c->GetInfosStackCount(), 1);
        EXPECT_EQ(c->GetErrorsStackCount(), 1);
        EXPECT_EQ(c->GetDeviceErrorCounter(7), 3u);
        EXPECT_EQ(c->GetTempSettingsCount(), 1);
        EXPECT_EQ(c->GetSerialNumber(), CString(u"N123"));
        EXPECT_EQ(c->GetNotes(), CString(u"second"));
        CByteArray raw, pat;
        EXPECT_EQ(c->GetRawData(raw), 3);
        c->GetInfosPat(pat);
        EXPECT_EQ(pat.GetSize(), 2);
    }
}

TEST_F(CTernBaseDataTest, ClearParsedDataKeepsWhatIdentifiesTheDownload) {
    Downloads d;
    TestData& data = d.second;
    data.SetRawData(Array(Hex("01 02")));
    data.SetInfosPat(Array(Hex("0A")));
    data.SetDeviceErrorStackCounter(1, 1);
    data.ClearParsedData();
    // Counts cannot be negative, so a sum of 0 means that the three lists are empty.
    EXPECT_EQ(data.GetSessionCount() + data.GetSettingsCount() + data.GetErrorsStackCount(), 0);
    EXPECT_EQ(data.GetTotalSessionsCount(), 0u);
    EXPECT_TRUE(data.GetSoftwareVersion().IsEmpty());
    EXPECT_DOUBLE_EQ(static_cast<double>(data.GetHourMeter()), 0.0);
    EXPECT_EQ(data.GetDeviceErrorCounter(1), 0u);
    CByteArray bytes;
    data.GetInfosPat(bytes);
    EXPECT_EQ(bytes.GetSize(), 0);
    // The raw image stays although what was read from it is gone. The compliance duration checked
    // below stays too, while the hour meter goes back to 0.
    EXPECT_EQ(data.GetRawData(bytes), 2);
    EXPECT_EQ(data.GetSerialNumber(), CString(u"N123"));
    EXPECT_EQ(data.GetNotes(), CString(u"second"));
    EXPECT_DOUBLE_EQ(static_cast<double>(data.GetComplianceDuration()), 3.0);
}

// The number depends on the letter and digits behind the prefix: S012345 gives 1.2345, which is
// 12345 / 10000. The prefix is matched without regard to case, and another prefix gives the same
// value negated. An unknown letter or an empty text gives 0.
TEST_F(CTernBaseDataTest, SoftwareVersionAsANumber) {
    struct Case {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"VER: S012345", 1.2345}, {u"ver: S012345", 1.2345}, {u"XER: S012345", -1.2345}, {u"VER: T1a", 10.0},
        {u"VER: B99", 99.0},       {u"VER: X012345", 0.0},    {u"VER: S0", 0.0},          {u"", 0.0},
    };
    for (const Case& c : cases) {
        TestData data;
        data.SetSoftwareVersion(c.text);
        EXPECT_NEAR(data.GetSoftVersionInDoubleFormat(), c.value, 1e-12) << CString(c.text).ToUtf8();
    }
}

TEST_F(CTernBaseDataTest, ArchiveBytes) {
    TestData data;
    // The whole part counts days and the fraction is the time: 0.9375 x 24 = 22.5, or 22:30. This
    // and the other values here are sums of powers of two, so their stored bytes are exact.
    data.SetDateTimeDownload(CMyOleDateTime(41439.9375));  // 14/06/2013 22:30
    data.SetComplianceDuration(CMyOleDateTimeSpan(1.5));
    data.SetHourMeterAt1stCompliance(CMyOleDateTimeSpan(0.25));
    data.SetDeviceType(SOMNIVALE_BIRCH);
    data.SetSerialNumber(u"SN1");
    data.SetTotalSessionsCount(5);
    data.SetHourMeter(CMyOleDateTimeSpan(1.5));
    data.SetRawData(Array(Hex("01 02 03")));
    data.AddSession(Session(1, 22), false);  // not archived
    // Field order and widths are the archive format, and a change to either makes stored archives
    // unreadable. Numbers are little-endian, and a date or duration is a four-byte status followed
    // by an eight-byte double. A string has a three-byte mark, a length in characters and then
    // UTF-16.
    const Bytes expected =
        Hex("00 00 00 00"                           // class version 0
            "00 00 00 00  00 00 00 00 fe 3b e4 40"  // download date: valid, 41439.9375
            "00 00 00 00  00 00 00 00 00 00 f8 3f"  // compliance duration: valid, 1.5 days
            "00 00 00 00  00 00 00 00 00 00 00 00"  // first compliance: the null date
            "00 00 00 00  00 00 00 00 00 00 d0 3f"  // hour meter at first compliance: 0.25 days
            "9c 09 00 00"                           // device type 2460
            "ff fe ff 03  53 00 4e 00 31 00"        // serial number "SN1"
            "ff fe ff 00"                           // notes: empty
            "05 00 00 00"                           // total sessions count
            "ff fe ff 00"                           // software version: empty
            "00 00 00 00  00 00 00 00 00 00 f8 3f"  // hour meter: 1.5 days
            "03 00  01 02 03"                       // raw image
            "00 00");                               // patient block: empty
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { data.Serialize(ar); }), expected);

    TestData loaded;
    EXPECT_EQ(plover_test::Loaded(expected, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_EQ(loaded.GetSerialNumber(), CString(u"SN1"));
    EXPECT_EQ(loaded.GetDeviceType(), SOMNIVALE_BIRCH);
    EXPECT_EQ(loaded.GetTotalSessionsCount(), 5u);
    EXPECT_TRUE(loaded.GetDownloadDateTime() == CMyOleDateTime(2013, 6, 14, 22, 30, 0));
    CByteArray raw;
    EXPECT_EQ(loaded.GetRawData(raw), 3);
    // The stored object had one session, but the archive carries the raw image and no session
    // list.
    EXPECT_EQ(loaded.GetSessionCount(), 0);
    EXPECT_FALSE(loaded.IsSerializeVersionDeprecated());
}

TEST_F(CTernBaseDataTest, LoadingCutsTheSerialNumberAndNotesTheVersion) {
    TestData data;
    data.SetSerialNumber(u"ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters, stored in full
    Bytes stored = plover_test::Stored([&](CArchive& ar) { data.Serialize(ar); });
    // The version is stored first with its low byte in front, so changing this one byte turns
    // version 0 into 2.
    stored[0] = 2;  // a later class version
    TestData loaded;
    plover_test::Loaded(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    // A to T are the first 20 characters. The cut is made on loading, as storing writes the full
    // 25.
    EXPECT_EQ(loaded.GetSerialNumber(), CString(u"ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(loaded.GetVersionRead(), 2);
    EXPECT_TRUE(loaded.IsSerializeVersionDeprecated());
}

TEST_F(CTernBaseDataTest, DateWindowNarrowsSessionsAndSettings) {
    Downloads d;
    TestData& data = d.second;
    // Both bounds are midnight of the same day, yet the session at 22:00 that day is counted, so
    // the window reaches to the end of its last day.
    CMyOleDateTime from(2013, 6, 3, 0, 0, 0), to(2013, 6, 3, 0, 0, 0);
    data.SetFilterBounds(from, to);
    EXPECT_EQ(data.GetSessionCount(), 1);
    EXPECT_EQ(data.GetSession(0)->GetDateTime().GetDay(), 3);
    // The settings of 3 June at noon lie inside the window. Those of 2 June are added because they
    // still apply at midnight when it opens, and those of 4 June are left out.
    EXPECT_EQ(data.GetSettingsCount(), 2) << "with the settings in force when the window opens";
    CMyOleDateTime a, b;
    EXPECT_TRUE(data.GetFilterBounds(a, b));
    EXPECT_TRUE(a == from);
    EXPECT_TRUE(data.IsFiltrable());
    EXPECT_TRUE(data.IsConcatenable());
    EXPECT_EQ(data.SortSessionFromDLD(), -1);
}

}  // namespace
