// The Morvane fixed-pressure data object: the sessions' order and duplicates, the prescriptions
// seen in them, the lists by index, the text export of a small card, and the data file, archived
// by version and parsed again from its card image on load.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/finch/card/CFinchSCard.h"
#include "modules/finch/data/CFinchData.h"
#include "modules/finch/data/CFinchSession.h"
#include "modules/finch/data/CFinchSettings.h"
#include "platform/core/CArchive.h"
#include "tests/modules/finch/data/CardImages.h"
#include "tests/plover/ArchiveBytes.h"

namespace {

using finch::CFinchData;
using finch::CFinchSCard;
using finch::CFinchSession;
using finch::CFinchSettings;
using finch_test::BuildCard;
using finch_test::CardSpec;
using finch_test::SessionBytes;
using plover_test::Bytes;

// Checks the data object that holds one card's sessions, settings, error counters and raw image.
// Helpers turn short plans into sessions and a card layout into an image, which
// CFinchSCard::ParseData reads into the object; the result is then read back by index, as text or
// as archive bytes. A data file has two sources for the same content, the body written field by
// field and the card image in the base record, and the archive tests show which one wins on load.
// The string table is registered before each test.
class CFinchDataTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

// The defaults let a case name only what it is about: {1, 7} is session 1, started on 7 March at
// 22:00, used for 7 hours at pressure 80 and valid.
struct Plan {
    unsigned number;
    int day;  // of March 2026, 22:00
    int usageHours = 7;
    double pressure = 80;
    SESSION_STATE state = SESSION_VALID;
};

// The total is fixed at 8 hours, and the ramp time and mean pressure are left unset; the export
// test below sees those two as 00:00 and 0.
CFinchSession Session(const Plan& p) {
    CFinchSession s;
    s.SetNumber(p.number);
    s.SetState(p.state);
    s.SetDateTime(CMyOleDateTime(2026, 3, p.day, 22, 0, 0));
    s.SetGlobalDuration(CMyOleDateTimeSpan(0, 8, 0, 0));
    s.SetUsingDuration(CMyOleDateTimeSpan(0, p.usageHours, 0, 0));
    s.SetPressure(p.pressure);
    return s;
}

// Walks the list until GetFinchSession gives null past the last index. It does not use the count,
// so the two can be checked against each other.
std::vector<unsigned> Numbers(const CFinchData& data) {
    std::vector<unsigned> numbers;
    for (int i = 0; data.GetFinchSession(i); ++i) numbers.push_back(data.GetFinchSession(i)->GetNumber());
    return numbers;
}

// AddSession returns the index where the session went in, or -1 when it is refused. Starts on days
// 9, 7 and 8 give 0, 0, 1: day 7 goes before day 9, then day 8 between them, so the numbers read
// 2, 3, 1. A session with a start already present but another usage goes in after it, at index 1.
TEST_F(CFinchDataTest, SessionsGoInStartOrderAndAnEqualOneWithTheSameStartIsRefused) {
    const struct {
        const char* name;
        std::vector<Plan> sessions;
        // One entry per AddSession call, while order is the list after the last call: a refused
        // session has a result but no place in order.
        std::vector<int> results;
        std::vector<unsigned> order;
    } cases[] = {
        {"descending starts", {{1, 9}, {2, 7}, {3, 8}}, {0, 0, 1}, {2, 3, 1}},
        {"same start and content", {{1, 7}, {2, 9}, {2, 9}}, {0, 1, -1}, {1, 2}},
        // The pressures are not compared: a base-equal session is the same session.
        {"only the pressure differs", {{1, 7}, {1, 7, 7, 95.0}}, {0, -1}, {1}},
        {"same start, another usage", {{1, 7}, {2, 8}, {1, 7, 5}}, {0, 1, 1}, {1, 1, 2}},
        // Whatever their state, all sessions share the one list.
        {"states mixed",
         {{1, 8, 7, 80, SESSION_BAD_CHECKSUM}, {2, 7}, {3, 9, 7, 80, SESSION_INVALID_DATE}},
         {0, 0, 2},
         {2, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFinchData data;
        std::vector<int> results;
        for (const Plan& p : c.sessions) {
            const CFinchSession s = Session(p);
            results.push_back(data.AddSession(s));
        }
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(Numbers(data), c.order);
        EXPECT_EQ(data.GetSessionCount(), static_cast<int>(c.order.size()));
        // The state does not feed this count: it stays 0 even for the case with a bad checksum and
        // an invalid date.
        EXPECT_EQ(data.GetNotOKSessionCount(), 0);
    }
}

// A return to an earlier pressure counts again: the valid sessions run 80, 80, 90, 80, which is
// two changes and so three prescriptions. Without a valid session the answer is 1, not 0.
TEST_F(CFinchDataTest, PrescriptionsCountTheValidSessionsPressureChanges) {
    const struct {
        const char* name;
        std::vector<Plan> sessions;
        int expected;
    } cases[] = {
        {"no session", {}, 1},
        {"80 80 (invalid 90) 90 80",
         {{1, 1, 7, 80}, {2, 2, 7, 80}, {3, 3, 7, 90, SESSION_INVALID_DATE}, {4, 4, 7, 90}, {5, 5, 7, 80}},
         3},
        {"no valid session", {{1, 1, 7, 80, SESSION_BAD_CHECKSUM}, {2, 2, 7, 90, SESSION_INVALID_DATE}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFinchData data;
        for (const Plan& p : c.sessions) data.AddSession(Session(p));
        EXPECT_EQ(data.GetApparentSettingsCount(), c.expected);
    }
}

TEST_F(CFinchDataTest, ListsByIndexAndNoCurrentSettings) {
    CFinchData data;
    CFinchSettings s;
    s.SetPressure(95);
    // The return value is the new index, and the list keeps its own copy: s is changed to 100
    // right after, yet index 0 still reads 95 below.
    EXPECT_EQ(data.AddSettings(s), 0);
    s.SetPressure(100);
    EXPECT_EQ(data.AddSettings(s), 1);
    data.AddSession(Session({1, 3}));
    // The card's settings are reached by index, never as the current ones.
    EXPECT_EQ(data.GetCurrentSettings(), nullptr);
    ASSERT_NE(data.GetSettings(0), nullptr);
    EXPECT_EQ(data.GetSettings(0)->GetPressure(), 95u);
    EXPECT_EQ(data.GetSettings(1)->GetPressure(), 100u);
    // An index past the end and one below zero both give null, so a caller may probe without
    // knowing the count.
    EXPECT_EQ(data.GetSettings(2), nullptr);
    EXPECT_EQ(data.GetSettings(-1), nullptr);
    EXPECT_NE(data.GetSession(0), nullptr);
    EXPECT_EQ(data.GetSession(1), nullptr);
    // Sorting and joining are not offered by this object: both calls answer -1, and both
    // capability flags below are false.
    EXPECT_EQ(data.SortSessionFromDLD(), -1);
    EXPECT_EQ(data.ConcatenateWith(&data, 0, 0), -1);
    EXPECT_FALSE(data.IsFiltrable());
    EXPECT_FALSE(data.IsConcatenable());
}

// A separator follows the last title too, as it does the last value of each data line. The titles
// are written even when there is no session.
constexpr const char16_t* kTitles =
    u"Number;State;Date;Time;Duration;Usage time;Ramp time;Patient pressure;Average pressure;\r\n";

// Lines come in start order, not record order: the month 13 session has no valid date and comes
// first, though it is the third record and keeps number 3.
TEST_F(CFinchDataTest, SmallCardExportsAsWrittenByHand) {
    CardSpec layout;
    // Each row follows the record: day, month, year, start hour and minute, total, usage, mean
    // pressure, ramp minutes, set pressure. The export puts the set pressure before the mean, so
    // 92 and 95 in the first row come out as 95;92.
    layout.sessions = {
        SessionBytes{3, 2, 26, 22, 30, 25, 0, 7, 5, 92, 10, 95},  // 25 hours: days count in the hours
        SessionBytes{4, 2, 26, 23, 0, 8, 0, 7, 50, 94, 5, 97, true},
        SessionBytes{5, 13, 26, 23, 0, 8, 0, 7, 50, 94, 5, 97},  // month 13
    };
    CFinchData data;
    ASSERT_EQ(CFinchSCard::ParseData(data, BuildCard(layout)), 0);
    CFinchSession odd = Session({9, 20});
    // A state of 7 is exported as N/A, with the date and durations still written normally.
    odd.SetState(static_cast<SESSION_STATE>(7));
    data.AddSession(odd);
    // Starts with text in it because the export appends: what the caller already had must stay in
    // front of the titles.
    CString text = u"before\r\n";
    data.ASCIIExport(text);
    const CString expected = CString(u"before\r\n") + kTitles +
                             u"3;Invalid data;Invalid DateTime;Invalid DateTime;08h00;07h50;00:05;97;94;\r\n"
                             u"1;OK;02/03/2026;22:30;25h00;07h05;00:10;95;92;\r\n"
                             u"2;Checksum error;02/04/2026;23:00;08h00;07h50;00:05;97;94;\r\n"
                             u"9;N/A;03/20/2026;22:00;08h00;07h00;00:00;80;0;\r\n";
    EXPECT_EQ(text, expected);

    CFinchData empty;
    CString none;
    empty.ASCIIExport(none);
    EXPECT_EQ(none, CString(kTitles));
}

// Parsing into a used object must start from nothing. Merging the two cards would leave three
// sessions, two prescriptions and the counter still at 4.
TEST_F(CFinchDataTest, ASecondCardReplacesWhatTheFirstLeft) {
    CardSpec first;
    first.errorArea[1] = 4;
    CardSpec second;
    second.sessions = {SessionBytes{.day = 20}};
    second.prescription[0] = 120;
    CFinchData data;
    ASSERT_EQ(CFinchSCard::ParseData(data, BuildCard(first)), 0);
    ASSERT_EQ(data.GetDeviceErrorCounter(1), 4u);
    ASSERT_EQ(CFinchSCard::ParseData(data, BuildCard(second)), 0);
    EXPECT_EQ(Numbers(data), (std::vector<unsigned>{1}));
    ASSERT_EQ(data.GetSettingsCount(), 1);
    EXPECT_EQ(data.GetSettings(0)->GetPressure(), 120u);
    EXPECT_EQ(data.GetDeviceErrorCounter(1), 0u);
}

// A data object of a card, its image kept as a download keeps it.
void FromCard(CFinchData& data, const CardSpec& layout) {
    const CByteArray image = BuildCard(layout);
    data.SetDeviceType(MORVANE_ALDER);
    // The image is kept as well as parsed, because a load rebuilds the object from it. Without an
    // image the load would keep the records of the body instead.
    data.SetRawData(image);
    ASSERT_EQ(CFinchSCard::ParseData(data, image), 0);
}

// The session operator returns an int, hence the comparison with 1. The settings' pressures are
// checked beside their own operator, so a difference is reported by value and does not hang on
// what that operator covers.
void ExpectSameContent(CFinchData& a, CFinchData& b) {
    // A count mismatch has to end the helper here: the loop dereferences the entry of b at each
    // index, and an index past the end gives null.
    ASSERT_EQ(a.GetSessionCount(), b.GetSessionCount());
    for (int i = 0; i < a.GetSessionCount(); ++i) EXPECT_EQ(*a.GetFinchSession(i) == *b.GetFinchSession(i), 1) << i;
    ASSERT_EQ(a.GetSettingsCount(), b.GetSettingsCount());
    for (int i = 0; i < a.GetSettingsCount(); ++i) {
        EXPECT_TRUE(*a.GetSettings(i) == *b.GetSettings(i)) << i;
        EXPECT_EQ(a.GetSettings(i)->GetPressure(), b.GetSettings(i)->GetPressure()) << i;
        EXPECT_EQ(a.GetSettings(i)->GetPatientPressure(), b.GetSettings(i)->GetPatientPressure()) << i;
    }
    EXPECT_EQ(a.GetSerialNumber(), b.GetSerialNumber());
    EXPECT_EQ(a.GetDownloadDateTime(), b.GetDownloadDateTime());
    for (unsigned n = 1; n <= 14; ++n) EXPECT_EQ(a.GetDeviceErrorCounter(n), b.GetDeviceErrorCounter(n)) << n;
    CArray<CDeviceError> ea, eb;
    EXPECT_EQ(a.GetErrorsStack(ea), b.GetErrorsStack(eb));
}

// The body of a data file written field by field: the base record, `version`, the sessions and
// settings given, and the counters only from version 2.
Bytes Body(CFinchData& base, int version, std::vector<CFinchSession> sessions, std::vector<CFinchSettings> settings) {
    return plover_test::Stored([&](CArchive& ar) {
        // The qualified call writes only the base record, with the card image in it, and bypasses
        // CFinchData::Serialize, so the test decides everything that follows.
        base.CBaseData::Serialize(ar);
        // The cast fixes the width of the count in the archive, whatever size_t is on the build.
        ar << version << static_cast<int>(sessions.size());
        for (CFinchSession& s : sessions) s.Serialize(ar);
        ar << static_cast<int>(settings.size());
        for (CFinchSettings& s : settings) s.Serialize(ar);
        if (version >= 2) base.SerializeErrorsCounter(ar);
    });
}

TEST_F(CFinchDataTest, StoredFileIsTheCardImageParsedAgain) {
    CardSpec layout;
    layout.errorArea[3] = 6;
    // Error record 0 starts at byte 20 of the area. These bytes are minute 5, hour 8, day 2, month
    // 2, year 26 and number 12: error 12 on 2 February 2026 at 08:05.
    for (int i = 0; i < 6; ++i) layout.errorArea[20 + i] = std::array<BYTE, 6>{5, 8, 2, 2, 26, 12}[i];
    CFinchData data;
    FromCard(data, layout);
    CFinchData stored(data);
    const Bytes file = plover_test::Stored([&](CArchive& ar) { stored.Serialize(ar); });
    CFinchData loaded;
    EXPECT_EQ(plover_test::Loaded(file, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_EQ(loaded.GetArchiveVersion(), 2);
    ExpectSameContent(loaded, data);
    // Storing the loaded object must repeat the file byte for byte, so opening and saving a file
    // does not alter it.
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { loaded.Serialize(ar); }), file);

    // Whatever the body holds and whichever version wrote it, the card image decides.
    const Plan other{9, 25};
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        CFinchSettings settings;
        settings.SetPressure(140);
        CFinchData again;
        // The body holds session 9 and a pressure of 140, neither of them on the card, and in
        // version 1 it ends before the counters. Counter 3 must still come out as 6, which for
        // version 1 only the image can supply.
        const Bytes body = Body(data, version, {Session(other)}, {settings});
        EXPECT_EQ(plover_test::Loaded(body, [&](CArchive& ar) { again.Serialize(ar); }), 0u);
        EXPECT_EQ(again.GetArchiveVersion(), version);
        ExpectSameContent(again, data);
    }
}

TEST_F(CFinchDataTest, FileThatCannotBeParsedAgainFailsAndKeepsWhatItHeld) {
    CFinchData data;
    FromCard(data, CardSpec{});
    CardSpec broken;
    // Block 5 is the prescription; its wrong sum makes ParseData refuse the image.
    broken.badSumBlock = 5;
    const struct {
        const char* name;
        std::function<void(CFinchData&)> change;
        int version;
        int failure;
    } cases[] = {
        {"image that no longer parses", [&](CFinchData& d) { d.SetRawData(BuildCard(broken)); }, 2,
         CArchiveException::badSchema},
        {"a newer body", [](CFinchData&) {}, 3, CArchiveException::badSchema},
        {"no image at all", [](CFinchData& d) { d.SetRawData(CByteArray()); }, 2, plover_test::kNoFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy, so the good card in data is still there for the next
        // one.
        CFinchData base(data);
        c.change(base);
        // Numbers 8 and 9 tell the body's sessions from the card's 1 and 2. They are written
        // latest first, and after the load they stand in start order, day 24 before day 25.
        const Bytes body = Body(base, c.version, {Session({9, 25}), Session({8, 24})}, {CFinchSettings()});
        CFinchData loaded;
        EXPECT_EQ(plover_test::LoadFailure(body, [&](CArchive& ar) { loaded.Serialize(ar); }), c.failure);
        if (c.version > 2) continue;
        // What the body held stays: no half-rebuilt card passes for the whole one.
        EXPECT_EQ(Numbers(loaded), (std::vector<unsigned>{8, 9}));
        EXPECT_EQ(loaded.GetSettingsCount(), 1);
    }
}

TEST_F(CFinchDataTest, CopyTakesTheSessionsSettingsAndDownloadDate) {
    CFinchData data;
    FromCard(data, CardSpec{});
    CFinchData copy;
    // The target holds a session beforehand, so the assignment has to replace the list: keeping
    // session 7 would give three sessions against two.
    copy.AddSession(Session({7, 1}));
    copy = data;
    ExpectSameContent(copy, data);
    CByteArray a, b;
    // GetRawData returns the size of the image, so a copy that dropped the image would show 0
    // here.
    EXPECT_EQ(copy.GetRawData(a), data.GetRawData(b));
    EXPECT_EQ(copy.GetDeviceType(), MORVANE_ALDER);
}

}  // namespace
