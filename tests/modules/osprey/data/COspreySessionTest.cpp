/*
 * Checks how a session is built from the bytes of a device or card record, and how it is then
 * compared, averaged and archived. Most tests describe a header and its minutes, let SessionRecord
 * turn them into bytes, and read the result of Parse through the getters. One record is written
 * out by hand instead, so that a mistake shared by the builder and the parser cannot hide. Store
 * and Load then take parsed sessions through an archive and back. The tests share only that
 * constant record and these helpers, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "modules/osprey/data/COspreySession.h"
#include "platform/core/CArchive.h"
#include "tests/modules/osprey/data/SessionRecords.h"
#include "tests/plover/ArchiveBytes.h"

namespace osprey {
namespace {

using test::Minute;
using test::Minutes;
using test::SessionHeader;
using test::SessionRecord;

// A format-0 device record of two minutes, written out field by field.
const std::vector<BYTE> kTwoMinuteRecord = {
    0x00, 0x31,  // start day 31 (BCD)
    0x00, 0x12,  // month 12
    0x00, 0x99,  // year 99: 1999
    0x00, 0x23,  // hour 23
    0x00, 0x59,  // minute 59
    0x00, 0x08,  // device on 8 h
    0x00, 0x00,  //   0 min
    0x00, 0x07,  // used 7 h
    0x00, 0x1E,  //   30 min
    0x00, 0x5F,  // mean pressure 9.5 cmH2O
    0x00, 0x0C,  // mean leak 0.12 l/s
    0x00, 0x03,  // obstructive apnoeas 3
    0x00, 0x01,  // central apnoeas 1
    0x00, 0x02,  // obstructive hypopnoeas 2
    0x00, 0x01,  // central hypopnoeas 1
    0x00, 0x04,  // snorings 4
    0x00, 0x01,  // flow-limitation runs 1
    0x00, 0x01,  // settings changes 1
    0x56, 0x78,  // previous session, low half
    0x12, 0x34,  //   high half: 0x12345678
    0x00, 0x0A,  // mask off 10 min
    0x00, 0x14,  // ramp 20 min
    0x00, 0x02,  // 2 minute blocks
    0x00, 0x50,  // set pressure 8.0
    0x00, 0x50,  // patient pressure 8.0
    0x00, 0x3C,  // comfort pressure 6.0
    0x00, 0x0F,  // ramp time 15 min
    0x00, 0x2D,  // maximum ramp time 45 min
    0x00, 0x81,  // option bits: titration, pressure alteration
    0x00, 0xC8,  // maximum pressure 20.0
    0x00, 0x28,  // minimum pressure 4.0
    0x00, 0x18,  // auto flags, device order: 0x10 apnoea, 0x08 snoring
    0x00, 0xFF,  // remembered flags as stored
    0x00, 0x64,  // maximum pressure for a command on apnoea 10.0
    0x00, 0x00,  // spare
    0x00, 0xC8,  // checksum: low byte of 0x70C8
    // minute 0: pressure 85, leak 12, events 1 obstructive 2 central, 1 run, ramp + 2 snorings, status 3
    0x00, 0x55, 0x00, 0x0C, 0x00, 0x21, 0x00, 0x01, 0x00, 0x82, 0x00, 0x03,
    // minute 1: pressure 90, leak 16, 4 obstructive, settings changed, 2 snorings, status 3
    0x00, 0x5A, 0x00, 0x10, 0x00, 0x04, 0x00, 0x80, 0x00, 0x02, 0x00, 0x03};

// Builds a session with a 72-byte header: 36 fields of two bytes, high byte first. The defaults
// mean format 0, read from the device, and a number other than 0, without which the minutes would
// be left unread. Callers often pass a temporary record that is gone after the statement, so the
// session must keep its own copy of what it reads.
COspreySession Parse(const std::vector<BYTE>& record, unsigned format = 0, int origin = 0, unsigned number = 5) {
    return COspreySession(number, record.data(), record.size(), 72, format, origin);
}

// The expected values can be followed by hand from the bytes above: 0x005F is 95, a pressure in
// tenths of a cmH2O, and the obstructive total of 5 is 3 apnoeas plus 2 hypopnoeas.
TEST(COspreySession, ReadsTheHandWrittenRecord) {
    const COspreySession s = Parse(kTwoMinuteRecord);
    EXPECT_EQ(s.GetState(), SESSION_VALID);
    EXPECT_EQ(s.GetDateTime(), CMyOleDateTime(1999, 12, 31, 23, 59, 0));
    EXPECT_EQ(s.GetGlobalDuration(), CMyOleDateTimeSpan(0, 8, 0, 0));
    EXPECT_EQ(s.GetUsingDuration(), CMyOleDateTimeSpan(0, 7, 30, 0));
    // The derived class hides the base method of the same name, hence the qualified call. The base
    // gives the 20 minutes of ramp in the record as a fraction of a day; the derived one gives the
    // 15 minutes set.
    EXPECT_DOUBLE_EQ(static_cast<double>(s.CBaseSession::GetRampDuration()), 20 / 1440.0);
    EXPECT_EQ(s.GetRampDuration(), 15);  // the ramp time in force
    EXPECT_EQ(s.GetPressionmoyenneSeance(), 95);
    EXPECT_EQ(s.GetNombreHypopneeSncCent(), 1u);
    EXPECT_EQ(s.GetPreviousSessionPointer(), 0x12345678u);
    EXPECT_EQ(s.GetObstructiveTotal(), 5);
    EXPECT_EQ(s.GetCentralTotal(), 2);
    // The flags are stored in device order, 0x18, and come out in the program's order.
    EXPECT_EQ(s.GetFonctionOsprey(), MODE_APNEA | MODE_SNORING);
    EXPECT_EQ(s.GetModeMemoryByte(), 0xFF);
    EXPECT_EQ(s.GetPCSessionChecksum(), 0xC8);
    EXPECT_EQ(s.GetDataOrigin(), ORIGIN_DEVICE);

    const COspreySettings& in = s.GetSessionSettings();
    EXPECT_EQ(in.GetDeviceType(), MORVANE_CEDAR);
    EXPECT_EQ(in.GetConsPressure(), 80);
    EXPECT_EQ(in.GetMinPressure(), 40);
    EXPECT_EQ(in.GetModeOsprey(), MODE_APNEA | MODE_SNORING);
    // The remembered flags are kept twice: raw as 0xFF in the session, and converted as 0xBC in
    // its settings.
    EXPECT_EQ(in.GetOspreyMemory(), 0xBC);
    EXPECT_EQ(in.IsPressureAlter(), 1);
    EXPECT_TRUE(in.IsTitrationEnabled());
    EXPECT_EQ(in.GetPresMaxCmdPause(), 100);

    ASSERT_EQ(s.GetPressureChannel().size(), 2u);
    // The channel keeps the byte whole: the ramp bit 0x80 and a count of 2.
    EXPECT_EQ(s.GetSnoringChannel()[0], 0x82);
    EXPECT_EQ(s.GetMinSessionPressure(), 85);
    EXPECT_EQ(s.GetMaxSessionPressure(), 90);
    EXPECT_EQ(s.GetMaxSessionLeak(), 16);
    // 85 rounds to 9 cmH2O (bin 7), 90 to 9 as well.
    EXPECT_DOUBLE_EQ(s.GetPressuresPercentageArray()[7], 100.0);
    EXPECT_EQ(s.GetAvLeakPressPerPressArray()[7], 14);
    // The hour's mean, 87.5 tenths, becomes 9 whole cmH2O, whereas the leak stays in its own unit:
    // 12 and 16 give 14.
    EXPECT_EQ(s.GetPressuresHourPerHourArray()[0], 9);
    EXPECT_EQ(s.GetLeaksHourPerHourArray()[0], 14);
}

TEST(COspreySession, ChecksumJudgesFormatZeroOnly) {
    std::vector<BYTE> bad = kTwoMinuteRecord;
    // Byte 71 is the low byte of the last header word, the checksum; the good value is 0xC8.
    bad[71] = 0xC9;
    const COspreySession wrong = Parse(bad);
    EXPECT_EQ(wrong.GetState(), SESSION_BAD_CHECKSUM);
    EXPECT_EQ(wrong.GetPressureChannel().size(), 2u);  // still parsed whole
    EXPECT_EQ(Parse(bad, 1).GetState(), SESSION_NOT_CHECKED);
}

TEST(COspreySession, CardMinutesAreOneByteEach) {
    SessionHeader h;
    const std::vector<Minute> minutes = {{.pressure = 120, .leak = 200, .event = 0, .flow = 0, .snoring = 0x81}};
    // The total has to match the one snoring in 0x81, or the session would adjust the minute and
    // the last check would see another value.
    h.snorings = 1;
    const COspreySession s = Parse(SessionRecord(h, minutes, 0, true), 0, 1);
    EXPECT_EQ(s.GetState(), SESSION_VALID);
    EXPECT_EQ(s.GetDataOrigin(), ORIGIN_MEMORY_CARD);
    EXPECT_EQ(s.GetLeakChannel()[0], 200);  // unsigned byte
    EXPECT_EQ(s.GetSnoringChannel()[0], 0x81);
}

// The date fields are BCD with a two-digit year: 96 and 99 fall in the 1900s, 05 in the 2000s. A
// date that does not exist marks the session but does not stop the parse, so its minutes are still
// there.
TEST(COspreySession, StartDateRules) {
    struct Case {
        BYTE day, month, year, hour, minute;
        bool valid;
        CMyOleDateTime start;
    } cases[] = {
        {0x31, 0x12, 0x99, 0x23, 0x59, true, CMyOleDateTime(1999, 12, 31, 23, 59, 0)},
        {0x31, 0x12, 0x05, 0x23, 0x59, true, CMyOleDateTime(2005, 12, 31, 23, 59, 0)},
        {0x01, 0x01, 0x96, 0x00, 0x00, true, CMyOleDateTime(1996, 1, 1, 0, 0, 0)},
        {0x31, 0x00, 0x05, 0x23, 0x59, false, {}},  // no month: the year stays 5
        {0x00, 0x00, 0x00, 0x00, 0x00, false, {}},  // erased memory
        {0x31, 0x04, 0x20, 0x10, 0x00, false, {}},  // 31 April
    };
    for (const Case& c : cases) {
        SessionHeader h{.day = c.day, .month = c.month, .year = c.year, .hour = c.hour, .minute = c.minute};
        const COspreySession s = Parse(SessionRecord(h, Minutes(3)));
        if (c.valid) {
            EXPECT_EQ(s.GetState(), SESSION_VALID) << int(c.day) << "/" << int(c.month);
            EXPECT_EQ(s.GetDateTime(), c.start);
        } else {
            EXPECT_EQ(s.GetState(), SESSION_INVALID_DATE) << int(c.day) << "/" << int(c.month);
            EXPECT_EQ(s.GetPressureChannel().size(), 3u);  // the rest is kept
        }
    }
    // With the date alone wrong the state would be SESSION_INVALID_DATE, as in the rows above; two
    // faults show which verdict wins.
    SessionHeader h{.day = 0x31, .month = 0x00, .year = 0x05};
    h.checksum = 0;  // wrong as well: the checksum's verdict comes last
    EXPECT_EQ(Parse(SessionRecord(h, Minutes(3))).GetState(), SESSION_BAD_CHECKSUM);
}

// Number 0 asks for a look at the header: the link to the previous session and the block count are
// filled in, the minutes and statistics are not. The checksum is not judged either, though the
// format is 0.
TEST(COspreySession, SessionNumberZeroReadsTheHeaderOnly) {
    SessionHeader h{.previousSession = 0x00012340};
    const COspreySession s = Parse(SessionRecord(h, Minutes(10)), 0, 0, 0);
    EXPECT_EQ(s.GetState(), SESSION_NOT_CHECKED);
    EXPECT_EQ(s.GetPreviousSessionPointer(), 0x00012340u);
    EXPECT_EQ(s.Get1mnBlocNumber(), 10u);
    EXPECT_TRUE(s.GetPressureChannel().empty());
    EXPECT_DOUBLE_EQ(s.GetPressuresPercentageArray()[8], 0.0);
}

// 1440 minutes are exactly one day and are read; with one more, none are, rather than the first
// 1440. The block count still reports what the header says. Format 0 has no such limit, as the
// next test shows.
TEST(COspreySession, FormatOneReadsAtMostADay) {
    for (WORD blocks : {WORD{1440}, WORD{1441}}) {
        SessionHeader h;
        h.blocks = blocks;
        const auto record = SessionRecord(h, Minutes(blocks), 1);
        const COspreySession s = Parse(record, 1);
        EXPECT_EQ(s.Get1mnBlocNumber(), blocks);
        EXPECT_EQ(s.GetPressureChannel().size(), blocks == 1440 ? 1440u : 0u);
        EXPECT_EQ(s.GetState(), SESSION_NOT_CHECKED);
    }
}

TEST(COspreySession, FormatZeroOverADayStaysInTheLastHour) {
    // 25 hours of minutes: the hour tables keep 24 entries, the 24th takes the last two hours.
    std::vector<Minute> minutes = Minutes(25 * 60, {.pressure = 100, .leak = 20});
    // Minutes 1380 to 1499 all hold the same values, so the mean of the last entry is 140 tenths
    // however its 120 minutes are summed, and entry 22 must stay at 10.
    for (std::size_t i = 23 * 60; i < minutes.size(); ++i) minutes[i] = {.pressure = 140, .leak = 40};
    const COspreySession s = Parse(SessionRecord({}, minutes));
    EXPECT_EQ(s.GetState(), SESSION_VALID);
    EXPECT_EQ(s.GetPressureChannel().size(), 1500u);
    EXPECT_EQ(s.GetPressuresHourPerHourArray()[22], 10);
    EXPECT_EQ(s.GetPressuresHourPerHourArray()[23], 14);
    EXPECT_EQ(s.GetLeaksHourPerHourArray()[23], 40);
}

// Below 30 tenths everything falls in bin 0 and above 200 in bin 19. Between them the bin is the
// pressure rounded to whole cmH2O, less 2: 34 rounds to 3 and gives bin 1, 35 rounds to 4 and
// gives bin 2. So 29 is in bin 0 although it would round to 3.
TEST(COspreySession, PressureBins) {
    const struct {
        short pressure;
        std::size_t bin;
    } cases[] = {{29, 0}, {30, 1}, {34, 1}, {35, 2}, {95, 8}, {199, 18}, {200, 18}, {201, 19}, {-5, 0}};
    // Four equal minutes put the full 100 percent in one bin, and the inner loop makes sure that
    // the others stay empty.
    for (const auto& c : cases) {
        const COspreySession s = Parse(SessionRecord({}, Minutes(4, {.pressure = c.pressure, .leak = 30})));
        for (std::size_t k = 0; k < kPressureBinCount; ++k) {
            EXPECT_DOUBLE_EQ(s.GetPressuresPercentageArray()[k], k == c.bin ? 100.0 : 0.0)
                << c.pressure << " bin " << k;
            EXPECT_EQ(s.GetAvLeakPressPerPressArray()[k], k == c.bin ? 30 : 0) << c.pressure;
        }
    }
}

// The second hour has only 30 minutes, and its mean must be taken over those: divided by 60, a
// leak of 31 would come out near 15. The two pressures lie on either side of the rounding point,
// 8.5 giving 9 and 8.4 giving 8.
TEST(COspreySession, NinetyMinutesGiveTwoHours) {
    for (short pressure : {short{85}, short{84}}) {
        std::vector<Minute> minutes = Minutes(90, {.pressure = pressure, .leak = 15});
        for (std::size_t i = 60; i < 90; ++i) minutes[i].leak = 31;
        const COspreySession s = Parse(SessionRecord({}, minutes));
        const int whole = pressure == 85 ? 9 : 8;
        EXPECT_EQ(s.GetPressuresHourPerHourArray()[0], whole) << pressure;
        EXPECT_EQ(s.GetPressuresHourPerHourArray()[1], whole) << pressure;
        EXPECT_EQ(s.GetPressuresHourPerHourArray()[2], 0);
        EXPECT_EQ(s.GetLeaksHourPerHourArray()[0], 15);
        EXPECT_EQ(s.GetLeaksHourPerHourArray()[1], 31);
    }
}

// Format 2 carries sums and sample counts, and its means come from them instead of the header.
// Both quotients here are 1007 / 12 = 83.9, yet pressure gives 83 and leak 84, so the two must not
// be merged into one helper that rounds alike.
TEST(COspreySession, FormatTwoMeansFromTheExtension) {
    test::Extension x{.normal = 7, .pressureSum = 1007, .pressureSamples = 12, .leakSamples = 12, .leakSum = 1007};
    const COspreySession s = Parse(SessionRecord({}, Minutes(2), 2, false, x), 2);
    EXPECT_EQ(s.GetPressionmoyenneSeance(), 83);  // the quotient, truncated
    EXPECT_EQ(s.GetFuitemoyenneSeance(), 84);     // rounded
    EXPECT_EQ(s.GetNombreCycleNormal(), 7u);
    EXPECT_EQ(s.GetPressureChannel().size(), 2u);

    // A sum held in both halves, and a mean past a byte kept in its byte.
    x = {.pressureSum = 0x00010000 + 20, .pressureSamples = 256};
    const COspreySession big = Parse(SessionRecord({}, Minutes(1), 2, false, x), 2);
    EXPECT_EQ(big.GetSommeAllPressure(), 0x00010014u);
    // The sum is 65536 + 20 = 65556, and 65556 / 256 is 256 once truncated; its low byte is 0.
    EXPECT_EQ(big.GetPressionmoyenneSeance(), 0);  // 256 in one byte
    EXPECT_EQ(big.GetFuitemoyenneSeance(), 10);    // no leak samples: the header's
}

// An event byte holds the obstructive count in its low nibble and the central one in its high
// nibble; a snoring byte holds seven bits of count under the ramp bit. Where the minutes count
// more than the header, the excess comes off the first minute, if that has enough. Where they
// count less, the last minute takes the rest, up to 15 or 127. In the shortfall row the minutes
// hold 2 and 2 against 5 and 3, so 0x11 gains 3 and 1 and becomes 0x24.
TEST(COspreySession, ReconcilesMinuteCountsWithTheTotals) {
    struct Case {
        const char* what;
        WORD obstructive, central;  // header totals (apnoeas; hypopnoeas 0)
        WORD snorings;
        short firstEvent, lastEvent, firstSnoring, lastSnoring;
        short wantFirstEvent, wantLastEvent, wantFirstSnoring, wantLastSnoring;
    } cases[] = {
        {"agree", 3, 1, 2, 0x12, 0x01, 0x01, 0x01, 0x12, 0x01, 0x01, 0x01},
        {"obstructive excess taken from the first", 1, 1, 2, 0x13, 0x00, 0x01, 0x01, 0x11, 0x00, 0x01, 0x01},
        {"first minute too small: nothing taken", 3, 0, 2, 0x01, 0x04, 0x01, 0x01, 0x01, 0x04, 0x01, 0x01},
        {"shortfall to the last minute", 5, 3, 2, 0x11, 0x11, 0x01, 0x01, 0x11, 0x24, 0x01, 0x01},
        {"snoring shortfall, ramp bit kept", 0, 0, 9, 0x00, 0x00, 0x81, 0x81, 0x00, 0x00, 0x81, 0x88},
        {"snoring excess from the first", 0, 0, 1, 0x00, 0x00, 0x83, 0x00, 0x00, 0x00, 0x81, 0x00},
        // 14 + 4 would carry into the central nibble; the count stays in its own.
        {"no carry into the next nibble", 18, 0, 2, 0x00, 0x0E, 0x01, 0x01, 0x00, 0x0F, 0x01, 0x01},
        {"no carry into the ramp bit", 0, 0, 200, 0x00, 0x00, 0x00, 0x7E, 0x00, 0x00, 0x00, 0x7F},
    };
    for (const Case& c : cases) {
        // Designated initializers have to follow the order in which SessionHeader declares its
        // members.
        SessionHeader h{.obstructiveApneas = c.obstructive, .centralApneas = c.central, .snorings = c.snorings};
        // The middle minute counts nothing, so the first and last are distinct and make up the
        // whole sum.
        std::vector<Minute> minutes = Minutes(3);
        minutes[0].event = c.firstEvent;
        minutes[2].event = c.lastEvent;
        minutes[0].snoring = c.firstSnoring;
        minutes[2].snoring = c.lastSnoring;
        const COspreySession s = Parse(SessionRecord(h, minutes));
        EXPECT_EQ(s.GetEventChannel()[0], c.wantFirstEvent) << c.what;
        EXPECT_EQ(s.GetEventChannel()[2], c.wantLastEvent) << c.what;
        EXPECT_EQ(s.GetSnoringChannel()[0], c.wantFirstSnoring) << c.what;
        EXPECT_EQ(s.GetSnoringChannel()[2], c.wantLastSnoring) << c.what;
    }
}

// The totals exceed the minutes' count, but there is no last minute to take the difference; the
// adjustment must not index an empty channel.
TEST(COspreySession, ShortfallWithoutMinutesTouchesNothing) {
    SessionHeader h{.obstructiveApneas = 4, .snorings = 3};
    const COspreySession s = Parse(SessionRecord(h, {}));
    EXPECT_EQ(s.GetState(), SESSION_VALID);
    EXPECT_TRUE(s.GetEventChannel().empty());
}

// Each cut ends in a different part: one byte short of the header, inside the last minute, inside
// the extension, and one whole format-2 minute of 12 bytes short. A record that is too short
// yields no minutes at all, not those that would fit.
TEST(COspreySession, NothingIsReadPastTheBuffer) {
    const auto full = SessionRecord({}, Minutes(10), 0);
    const auto extended = SessionRecord({}, Minutes(10), 2);
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        unsigned format;
    } cases[] = {
        {"no header", std::vector<BYTE>(full.begin(), full.begin() + 71), 0},
        {"last minute cut", std::vector<BYTE>(full.begin(), full.end() - 1), 0},
        {"extension cut", std::vector<BYTE>(extended.begin(), extended.begin() + 80), 2},
        {"format-2 minutes cut", std::vector<BYTE>(extended.begin(), extended.end() - 12), 2},
    };
    for (const auto& c : cases) {
        // A copy of exactly the given length, so that a read past it is the sanitizer's to see.
        std::vector<BYTE> exact(c.bytes);
        // The number must not be 0 here, or only the header would be read and the cuts behind it
        // would go untested.
        const COspreySession s(1, exact.data(), exact.size(), 72, c.format, 0);
        EXPECT_EQ(s.GetState(), SESSION_INVALID_DATE) << c.what;
        EXPECT_TRUE(s.GetPressureChannel().empty()) << c.what;
    }
}

TEST(COspreySession, AveragePressureOverAWindow) {
    // The header's mean of 77 differs from the minutes' own mean of 90, so the result tells which
    // of the two was used.
    SessionHeader h{.durationHours = 0, .durationMinutes = 4, .meanPressure = 77};
    std::vector<Minute> minutes = {{.pressure = 60}, {.pressure = 80}, {.pressure = 100}, {.pressure = 120}};
    const COspreySession s = Parse(SessionRecord(h, minutes));
    const CMyOleDateTime start = s.GetDateTime();
    const auto at = [&](int minute) { return start + CMyOleDateTimeSpan(0, 0, minute, 0); };
    EXPECT_DOUBLE_EQ(s.GetAveragePressure(at(-10), at(10)), 77);  // the whole session: the header's mean
    EXPECT_DOUBLE_EQ(s.GetAveragePressure(at(1), at(3)), 90);
    // The window is clipped to the session: minutes 2 and 3 give (100 + 120) / 2 = 110. An empty
    // window, or one wholly outside, gives 0.
    EXPECT_DOUBLE_EQ(s.GetAveragePressure(at(2), at(60)), 110);
    EXPECT_DOUBLE_EQ(s.GetAveragePressure(at(2), at(2)), 0);
    EXPECT_DOUBLE_EQ(s.GetAveragePressure(at(20), at(30)), 0);

    // A header that claims longer than the minutes recorded: the mean stays within them.
    SessionHeader longer{.durationHours = 2, .durationMinutes = 0};
    const COspreySession s2 = Parse(SessionRecord(longer, minutes));
    const CMyOleDateTime start2 = s2.GetDateTime();
    EXPECT_DOUBLE_EQ(
        s2.GetAveragePressure(start2 + CMyOleDateTimeSpan(0, 0, 2, 0), start2 + CMyOleDateTimeSpan(0, 1, 0, 0)), 110);
    EXPECT_DOUBLE_EQ(
        s2.GetAveragePressure(start2 + CMyOleDateTimeSpan(0, 0, 30, 0), start2 + CMyOleDateTimeSpan(0, 1, 0, 0)), 0);
}

// Equality looks at the header values and settings, not at the minutes, so equal sessions may
// still have different channels. The order goes by start time, and sessions with the same start
// are not less than each other.
TEST(COspreySession, ComparisonLeavesChannelsOut) {
    const COspreySession a = Parse(SessionRecord({}, Minutes(3, {.pressure = 80})));
    const COspreySession b = Parse(SessionRecord({}, Minutes(3, {.pressure = 120})));
    EXPECT_TRUE(a == b);
    const COspreySession c = Parse(SessionRecord({.meanLeak = 11}, Minutes(3, {.pressure = 80})));
    EXPECT_TRUE(a != c);
    const COspreySession d = Parse(SessionRecord({.maxCommandPressure = 90}, Minutes(3)));
    EXPECT_TRUE(a != d);
    COspreySession copy;
    // Assignment has to carry the channels and tables too, which the comparison above would not
    // notice.
    copy = b;
    EXPECT_EQ(copy.GetPressureChannel(), b.GetPressureChannel());
    EXPECT_EQ(copy.GetPressuresHourPerHourArray(), b.GetPressuresHourPerHourArray());
    EXPECT_FALSE(a < b);
    const COspreySession later = Parse(SessionRecord({.day = 0x15}, Minutes(3)));
    EXPECT_TRUE(a < later);
    EXPECT_TRUE(later > a);
}

// Serialize works in both directions and so can change the session, which is why this takes a
// reference that is not const.
std::vector<BYTE> Store(COspreySession& s) {
    return plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
}

// Loads into a new session, so whatever the caller finds in it came from the archive. The check is
// an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
COspreySession Load(const std::vector<BYTE>& bytes) {
    COspreySession s;
    EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { s.Serialize(ar); }), 0u);
    return s;
}

TEST(COspreySession, ArchiveRoundTrip) {
    for (bool signedMinutes : {false, true}) {
        COspreySession s = Parse(kTwoMinuteRecord);
        if (signedMinutes) {
            // Values past 0x7FFF (negative as stored) give the same statistics after a load.
            std::vector<Minute> minutes = Minutes(70, {.pressure = 90, .leak = -20});
            // -300 is 0xFED4 as a word; taken back as unsigned it would be 65236 and upset the
            // minimum and the tables.
            minutes[3].pressure = -300;
            s = Parse(SessionRecord({}, minutes));
        }
        const COspreySession loaded = Load(Store(s));
        // This comparison passes over the channels and tables, so they are compared one by one
        // below.
        EXPECT_FALSE(loaded != s);
        EXPECT_EQ(loaded.GetState(), s.GetState());
        EXPECT_EQ(loaded.GetLoadedVersion(), 1);
        EXPECT_EQ(loaded.GetPressureChannel(), s.GetPressureChannel());
        EXPECT_EQ(loaded.GetUAStatusChannel(), s.GetUAStatusChannel());
        EXPECT_EQ(loaded.GetEventChannel(), s.GetEventChannel());
        EXPECT_EQ(loaded.GetPressuresPercentageArray(), s.GetPressuresPercentageArray());
        EXPECT_EQ(loaded.GetAvLeakPressPerPressArray(), s.GetAvLeakPressPerPressArray());
        EXPECT_EQ(loaded.GetPressuresHourPerHourArray(), s.GetPressuresHourPerHourArray());
        EXPECT_EQ(loaded.GetLeaksHourPerHourArray(), s.GetLeaksHourPerHourArray());
        EXPECT_EQ(loaded.GetMinSessionPressure(), s.GetMinSessionPressure());
        EXPECT_EQ(loaded.GetMinSessionLeak(), s.GetMinSessionLeak());
        EXPECT_EQ(loaded.GetSessionChecksum(), s.GetSessionChecksum());
        EXPECT_EQ(loaded.GetPCSessionChecksum(), s.GetPCSessionChecksum());
        EXPECT_TRUE(loaded.GetSessionSettings() == s.GetSessionSettings());
    }
}

// The counters of the extension come back as 0, but the mean worked out from them, 1007 / 12 = 83,
// is archived as an ordinary header field and survives.
TEST(COspreySession, FormatTwoCountersAreNotArchived) {
    test::Extension x{.normal = 7, .pressureSum = 1007, .pressureSamples = 12};
    COspreySession s = Parse(SessionRecord({}, Minutes(2), 2, false, x), 2);
    const COspreySession loaded = Load(Store(s));
    EXPECT_EQ(loaded.GetNombreCycleNormal(), 0u);
    EXPECT_EQ(loaded.GetSommeAllPressure(), 0u);
    EXPECT_EQ(loaded.GetPressionmoyenneSeance(), 83);
}

TEST(COspreySession, NewerArchiveIsRefused) {
    COspreySession s = Parse(kTwoMinuteRecord);
    std::vector<BYTE> bytes = Store(s);
    // The base session is 4 ints, 1 date, 3 spans and an int; the class version follows.
    const std::size_t at = 4 * 3 + 12 + 3 * 12 + 4;
    // Makes sure that offset 64 really is the version byte: if the base session's layout changes,
    // the test stops here instead of altering some other field.
    ASSERT_EQ(bytes[at], 1);
    bytes[at] = 2;
    COspreySession s2;
    EXPECT_EQ(plover_test::LoadFailure(bytes, [&](CArchive& ar) { s2.Serialize(ar); }), CArchiveException::badSchema);
}

}  // namespace
}  // namespace osprey

namespace osprey {
namespace {

// The stored layout of the session's own fields after its settings: bytes, counters, then bytes,
// each in its place (a store and a load in the same wrong order would still round-trip).
TEST(COspreySession, ArchiveEndsWithTheHeaderFieldsInTheirOrder) {
    // Nearly every field gets a value of its own, so two that change places are noticed. The date
    // fields are expected back as the raw BCD bytes, not as converted numbers.
    SessionHeader h{.day = 0x21, .month = 0x02, .year = 0x24, .hour = 0x23, .minute = 0x45};
    h.durationHours = 9;
    h.durationMinutes = 10;
    h.usageHours = 11;
    h.usageMinutes = 12;
    h.meanPressure = 13;
    h.meanLeak = 14;
    h.obstructiveApneas = 101;
    h.centralApneas = 102;
    h.obstructiveHypopneas = 103;
    h.centralHypopneas = 104;
    h.snorings = 105;
    h.runs = 106;
    h.settingsChanges = 15;
    h.previousSession = 0x00123456;
    h.maskOff = 107;
    h.rampMinutes = 108;
    h.comfortPressure = 16;
    h.optionBits = 0x11;
    h.deviceMode = 0x08;  // the same in both orders
    h.maxCommandPressure = 18;
    h.rememberedMode = 19;
    h.spare = 20;
    h.setPressure = 21;
    h.patientPressure = 22;
    h.maxPressure = 23;
    h.minPressure = 24;
    h.rampTime = 25;
    h.maxRampTime = 26;
    std::vector<Minute> minutes = Minutes(2);
    minutes[0].event = 0x31;  // the totals above are not what the minutes count: no matter here
    COspreySession s = Parse(SessionRecord(h, minutes));
    const auto bytes = Store(s);
    const std::vector<int> tailBytes = {
        16, 0x11, 0x08, 18, 19, 20, 21, 22, 23, 24, 25, 26, static_cast<int>(s.GetSessionChecksum())};
    const std::vector<unsigned> counters = {0x00123456, 107, 108, 2};
    const std::vector<unsigned> events = {101, 102, 103, 104, 105, 106};
    const std::vector<int> leading = {0x21, 0x02, 0x24, 0x23, 0x45, 9, 10, 11, 12, 13, 14};
    // 11 bytes, 6 counters of 4 bytes, 1 byte, 4 counters of 4 bytes and 13 bytes: 65 in all.
    const std::size_t tail = leading.size() + 4 * events.size() + 1 + 4 * counters.size() + tailBytes.size();
    // The sizes are unsigned, so with a shorter archive the subtraction below would wrap to a huge
    // offset.
    ASSERT_GE(bytes.size(), tail);
    // Counting from the end leaves the size of whatever is stored before these fields out of the
    // test. A field added at the end moves them all, and the lists above must then follow.
    std::size_t at = bytes.size() - tail;
    // Puts a counter together from four bytes, the lowest first.
    const auto u32 = [&](std::size_t p) {
        return static_cast<unsigned>(bytes[p] | bytes[p + 1] << 8 | bytes[p + 2] << 16 | bytes[p + 3] << 24);
    };
    for (int v : leading) EXPECT_EQ(bytes[at++], v) << "leading byte " << at;
    for (unsigned v : events) {
        EXPECT_EQ(u32(at), v);
        at += 4;
    }
    EXPECT_EQ(bytes[at++], 15);  // settings changes
    for (unsigned v : counters) {
        EXPECT_EQ(u32(at), v);
        at += 4;
    }
    for (int v : tailBytes) EXPECT_EQ(bytes[at++], v) << "trailing byte " << at;
}

}  // namespace
}  // namespace osprey
