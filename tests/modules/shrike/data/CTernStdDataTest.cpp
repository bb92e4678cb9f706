// The fixed-pressure data object: the error area, the apparent prescriptions, the text export of
// a small card, copying, and the data file that parses its card again on load.

#include <gtest/gtest.h>

#include <memory>

#include "heron/resources/ProgramResources.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/CTernStdSession.h"
#include "modules/shrike/data/CTernStdSettings.h"
#include "platform/core/CArchive.h"
#include "tests/modules/shrike/data/CardImages.h"
#include "tests/plover/ArchiveBytes.h"

namespace {

using shrike::CTernStdData;
using shrike::CTernStdSCard;
using shrike::CTernStdSession;
using shrike_test::BuildCard;
using shrike_test::Bytes;
using shrike_test::CardSpec;
using shrike_test::SessionBytes;

// A card image built from a CardSpec, or sessions added by hand, fill a data object whose counts,
// text and records are then read back. ParseData fills the object from an image. SetRawData gives
// it the image that Serialize stores and that is parsed again on load, so the storing tests must
// call it first. Each test builds its own data objects, and the string table is registered before
// each one.
class CTernStdDataTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

// Pairs are offset and value. SetSize zeroes the new bytes, so an offset that is not listed reads
// as 0. Offsets must stay below kErrorAreaSize.
CByteArray Area(std::initializer_list<std::pair<int, BYTE>> bytes) {
    CByteArray area;
    area.SetSize(CTernStdData::kErrorAreaSize);
    for (auto [at, value] : bytes) area[at] = value;
    return area;
}

// Device counter n lies at byte n. Humidifier counters share the area: 104 reads byte 3, 100 reads
// byte 15 and 105 reads byte 19. From byte 20 on come entries of six bytes: minute, hour, day,
// month, year less 2000, code.
TEST_F(CTernStdDataTest, ErrorAreaCountersAndStacks) {
    {
        // With the whole area zero each entry has code 0, which means empty, so neither stack gets
        // an element although the call succeeds.
        CTernStdData data;
        EXPECT_TRUE(data.SetErrorsStackAndCounterFromBuffer(Area({})));
        for (unsigned n = 1; n <= 14; ++n) EXPECT_EQ(data.GetDeviceErrorCounter(n), 0u) << n;
        for (unsigned n = 100; n <= 105; ++n) EXPECT_EQ(data.GetHHErrorCounter(n), 0u) << n;
        EXPECT_EQ(data.GetErrorsStackCount(), 0);
        EXPECT_EQ(data.GetHHErrorsStackCount(), 0);
    }
    CTernStdData data;
    // Entry n starts at 20 + 6 * (n - 1), so the third one starts at 32. The second has time bytes
    // but its code byte 31 is left out and stays 0, which must be enough to drop it.
    const CByteArray area = Area({
        {1, 7},   // device counter 1
        {3, 5},   // device counter 3, also humidifier counter 104
        {14, 9},  // device counter 14
        {15, 2},  // humidifier counter 100
        {19, 4},  // humidifier counter 105
        // entry 1: 10:20 on 3 Feb 2026, device error 99
        {20, 20},
        {21, 10},
        {22, 3},
        {23, 2},
        {24, 26},
        {25, 99},
        // entry 2: empty (code 0)
        {26, 5},
        {27, 5},
        {28, 5},
        {29, 5},
        {30, 26},
        // entry 3: 23:59 on 28 Feb 2026, humidifier error 100
        {32, 59},
        {33, 23},
        {34, 28},
        {35, 2},
        {36, 26},
        {37, 100},
    });
    EXPECT_TRUE(data.SetErrorsStackAndCounterFromBuffer(area));
    EXPECT_EQ(data.GetDeviceErrorCounter(1), 7u);
    EXPECT_EQ(data.GetDeviceErrorCounter(2), 0u);
    EXPECT_EQ(data.GetDeviceErrorCounter(3), 5u);
    EXPECT_EQ(data.GetDeviceErrorCounter(14), 9u);
    EXPECT_EQ(data.GetHHErrorCounter(104), 5u);
    EXPECT_EQ(data.GetHHErrorCounter(100), 2u);
    EXPECT_EQ(data.GetHHErrorCounter(101), 0u);
    EXPECT_EQ(data.GetHHErrorCounter(105), 4u);
    int code = 0;
    // Of three entries one lands in each stack, and the code alone decides: 99 is still a device
    // error, 100 already a humidifier error.
    ASSERT_EQ(data.GetErrorsStackCount(), 1);
    data.GetErrorAt(0)->GetNumber(code);
    EXPECT_EQ(code, 99);
    ASSERT_EQ(data.GetHHErrorsStackCount(), 1);
    data.GetHHErrorAt(0)->GetNumber(code);
    EXPECT_EQ(code, 100);
}

// The session is allocated here and handed straight to AddSession; the test keeps no pointer to it
// and does not delete it. The number is also the day in February 2026, so it must stay within 1 to
// 28.
CTernStdSession* Session(int number, double pressure, SESSION_STATE state) {
    auto* s = new CTernStdSession();
    s->SetNumber(static_cast<unsigned>(number));
    s->SetDateTime(CMyOleDateTime(2026, 2, number, 22, 0, 0));
    s->SetGlobalDuration(CMyOleDateTimeSpan(0, 7, 0, 0));
    s->SetPressure(pressure);
    s->SetState(state);
    return s;
}

// The count is the number of runs of equal pressure among the valid sessions, not of distinct
// pressures: 80 80 90 80 has two values but three runs. A session that is not valid neither starts
// nor breaks a run, and no session at all still counts as 1.
TEST_F(CTernStdDataTest, ApparentSettingsCountFollowsOKSessions) {
    const struct {
        const char* name;
        std::vector<std::pair<double, SESSION_STATE>> sessions;
        int expected;
    } cases[] = {
        {"no session", {}, 1},
        {"80 80 90 80", {{80, SESSION_VALID}, {80, SESSION_VALID}, {90, SESSION_VALID}, {80, SESSION_VALID}}, 3},
        {"invalid first, then 80 80", {{60, SESSION_BAD_CHECKSUM}, {80, SESSION_VALID}, {80, SESSION_VALID}}, 1},
        {"a bad one between is passed over", {{80, SESSION_VALID}, {90, SESSION_BAD_CHECKSUM}, {80, SESSION_VALID}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTernStdData data;
        int n = 1;
        // Numbers rise from 1, so the sessions are added in date order and neighbours in the case
        // list are neighbours in time.
        for (auto [pressure, state] : c.sessions) data.AddSession(Session(n++, pressure, state), false);
        EXPECT_EQ(data.GetApparentSettingsCount(), c.expected);
    }
}

// Without a settings record the result is null rather than a default record, so a caller has to
// test it before use.
TEST_F(CTernStdDataTest, NoSettingsNoCurrentSettings) {
    CTernStdData data;
    EXPECT_EQ(data.GetCurrentSettings(), nullptr);
}

// The rows include a session with a bad checksum, told apart by its state only. Dates are month
// first, and the pressures are the stored numbers: 95 is written as 95, not as 9.5.
TEST_F(CTernStdDataTest, SmallCardExportsAsWrittenByHand) {
    CardSpec layout;
    layout.sessions = {
        SessionBytes{3, 2, 26, 22, 30, 25, 0, 7, 5, 92, 10, 95},  // 25 hours: days count in the hours
        SessionBytes{4, 2, 26, 23, 0, 8, 0, 7, 50, 94, 5, 95, true},
    };
    CTernStdData data;
    ASSERT_EQ(CTernStdSCard::ParseData(data, BuildCard(layout)), 0);
    CString text;
    data.ASCIIExport(text);
    const CString expected =
        u"Session;State;Date;Time;Duration;Usage time;Ramp time;Prescribed pressure;Average pressure;\r\n"
        u"1;OK;02/03/2026;22:30;25h00;07h05;00:10;95;92;\r\n"
        u"2;Checksum error;02/04/2026;23:00;08h00;07h50;00:05;95;94;\r\n";
    EXPECT_EQ(text, expected);
}

// What was parsed goes, but the image stays, so the object can be parsed again from its own bytes.
// The serial number and the download date stay as well, while the software version and the session
// total are reset.
TEST_F(CTernStdDataTest, ClearKeepsImageSerialAndDownloadDate) {
    CTernStdData data;
    const CByteArray image = BuildCard(CardSpec{});
    data.SetRawData(image);
    ASSERT_EQ(CTernStdSCard::ParseData(data, image), 0);
    // The card must have given sessions first, or the zero counts after clearing would prove
    // nothing.
    ASSERT_EQ(data.GetSessionCount(), 2);
    const CMyOleDateTime downloaded = data.GetDownloadDateTime();
    data.ClearParsedData();
    EXPECT_EQ(data.GetSessionCount(), 0);
    EXPECT_EQ(data.GetSettingsCount(), 0);
    EXPECT_EQ(data.GetTotalSessionsCount(), 0u);
    EXPECT_EQ(data.GetSoftwareVersion(), CString());
    EXPECT_EQ(data.GetSerialNumber(), CString(u"AL2450-000123"));
    EXPECT_EQ(data.GetDownloadDateTime(), downloaded);
    EXPECT_EQ(data.RawData().GetSize(), image.GetSize());
}

// The data file's body; `trailer` replaces the integer after the base data, its last four bytes.
Bytes Stored(CTernStdData& data, int trailer) {
    // Serialize both stores and loads; the direction comes from the archive it is given.
    Bytes bytes = plover_test::Stored([&](CArchive& ar) { data.Serialize(ar); });
    // The integer is written low byte first, so a trailer of 3 becomes 3, 0, 0, 0. The bytes are
    // replaced in place and the length of the file does not change.
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<BYTE>(trailer >> (8 * i));
    return bytes;
}

void Load(CTernStdData& data, const Bytes& bytes) {
    EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { data.Serialize(ar); }), 0u);
}

TEST_F(CTernStdDataTest, StoredCardIsParsedAgainOnLoad) {
    CTernStdData data;
    data.SetDeviceType(SOMNIVALE_ALDER);
    const CByteArray image = BuildCard(CardSpec{});
    data.SetRawData(image);
    ASSERT_EQ(CTernStdSCard::ParseData(data, image), 0);
    const Bytes file = Stored(data, 0);
    EXPECT_EQ(Bytes(file.end() - 4, file.end()), (Bytes{0, 0, 0, 0}));

    // The trailer decides only the deprecated flag: 0 leaves it clear, 3 sets it. Sessions,
    // settings, serial number and download date must come out the same either way.
    for (int trailer : {0, 3}) {
        SCOPED_TRACE(trailer);
        CTernStdData loaded;
        Load(loaded, Stored(data, trailer));
        EXPECT_EQ(loaded.IsSerializeVersionDeprecated(), trailer != 0);
        ASSERT_EQ(loaded.GetSessionCount(), data.GetSessionCount());
        for (int i = 0; i < data.GetSessionCount(); ++i)
            EXPECT_TRUE(loaded.GetTernSession(i)->IsContentEqual(*data.GetTernSession(i))) << i;
        // Current settings may be null, and the next lines dereference them, so the test has to
        // stop here if there are none.
        ASSERT_NE(loaded.GetCurrentSettings(), nullptr);
        EXPECT_TRUE(loaded.GetCurrentSettings()->IsContentEqual(*data.GetCurrentSettings()));
        EXPECT_EQ(loaded.GetCurrentSettings()->GetPressure(), 95u);
        EXPECT_EQ(loaded.GetSerialNumber(), data.GetSerialNumber());
        EXPECT_EQ(loaded.GetDownloadDateTime(), data.GetDownloadDateTime());
        EXPECT_EQ(loaded.GetDeviceErrorCounter(3), data.GetDeviceErrorCounter(3));
    }
}

// The image is set without being parsed, so storing succeeds even though block 5 has a bad sum.
// The fault shows only when the load parses the image, and it comes out as an archive exception,
// not as an empty object.
TEST_F(CTernStdDataTest, StoredImageThatNoLongerParsesFailsTheLoad) {
    CTernStdData data;
    CardSpec layout;
    layout.badSumBlock = 5;
    data.SetRawData(BuildCard(layout));
    const Bytes file = Stored(data, 0);
    CTernStdData loaded;
    EXPECT_EQ(plover_test::LoadFailure(file, [&](CArchive& ar) { loaded.Serialize(ar); }),
              CArchiveException::badSchema);
}

TEST_F(CTernStdDataTest, CopyTakesTheDownloadDateNotTheDeprecatedFlag) {
    CTernStdData data;
    CTernStdData loaded;
    const CByteArray image = BuildCard(CardSpec{});
    data.SetRawData(image);
    ASSERT_EQ(CTernStdSCard::ParseData(data, image), 0);
    Load(loaded, Stored(data, 1));
    // The source must carry the flag, otherwise a clear flag in the copy would not show that
    // copying leaves it out.
    ASSERT_TRUE(loaded.IsSerializeVersionDeprecated());
    CTernStdData copy(loaded);
    EXPECT_FALSE(copy.IsSerializeVersionDeprecated());
    EXPECT_EQ(copy.GetDownloadDateTime(), loaded.GetDownloadDateTime());
    EXPECT_EQ(copy.GetSessionCount(), 2);
}

}  // namespace
