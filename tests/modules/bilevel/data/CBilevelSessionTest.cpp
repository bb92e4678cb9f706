/*
 * Parses hand-made session records through CBilevelSession and compares the result with values
 * worked out by hand. Raw bytes reach the constructor through Parse, where the record size selects
 * the layout and the card flag selects byte-wide minutes; the getters then show the header fields,
 * the per-minute signals and the averages derived from them. Most cases start from the same stored
 * record and patch a few bytes, so the byte offsets used here depend on an 84-byte header followed
 * by 14 bytes a minute. The archive tests store a parsed session, alter or compare the bytes, and
 * load them into a fresh object. Several expectations are tied to the two sample minutes, so a
 * change to the shared records has to be carried through to the numbers here.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "modules/bilevel/data/CBilevelSession.h"
#include "tests/modules/bilevel/data/SessionRecords.h"
#include "tests/plover/ArchiveBytes.h"

namespace bilevel {
namespace {

using plover_test::Bytes;

// The defaults describe a stored device record: size 0 has its checksum verified, while sizes 1, 2
// and 7 leave the state at SESSION_NOT_CHECKED. The fourth constructor argument is 0 throughout.
CBilevelSession Parse(const Bytes& record, int number = 1, unsigned long recordSize = 0, int cardFlag = 0) {
    return CBilevelSession(number, record.data(), record.size(), 0, recordSize, cardFlag);
}

// This is the start coded in the sample header as 25 12 07 22 30, two decimal digits a byte. Tests
// that patch the date bytes must give their own expected start.
const CMyOleDateTime kStart(2007, 12, 25, 22, 30, 0);

// The span is counted in days, so minutes are divided by 1440; a fractional or negative count is
// fine, and -1 gives 22:29.
CMyOleDateTime AtMinute(double minutes) {
    return kStart + CMyOleDateTimeSpan(minutes / (24.0 * 60.0));
}

// Minutes of the same values, as 14-byte device blocks.
std::string DeviceMinutes(int count, int rate, int spontaneous, int leak) {
    // Each block is 28 hex digits, seven 16-bit words with the high byte first: rate, spontaneous
    // share, leak, then four zero words. The mask keeps a negative leak at four digits, since %X
    // would otherwise print eight and shift what follows.
    char block[64];
    std::snprintf(block, sizeof block, "%04X%04X%04X0000000000000000", rate, spontaneous, leak & 0xFFFF);
    std::string out;
    for (int i = 0; i < count; ++i) out += block;
    return out;
}

// The stored header announcing `minutes` minutes.
Bytes HeaderFor(int minutes) {
    // The count goes in with its high byte first, so 1440 becomes 05 A0. The checksum byte is left
    // as it was, so a caller must not expect SESSION_VALID from this header; the tests use it with
    // record size 1 or look at the minute count alone.
    Bytes header = plover_test::Hex(bilevel_test::kHeader);
    header[bilevel_test::kMinuteCountWord] = static_cast<BYTE>(minutes >> 8);
    header[bilevel_test::kMinuteCountWord + 1] = static_cast<BYTE>(minutes);
    return header;
}

// The first argument is taken by value, so the caller's bytes stay unchanged and calls can be
// nested to chain several parts.
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CBilevelSessionTest, StoredRecordFromTheDevice) {
    // The whole test rests on this one record, so the expectations below must agree with each
    // other: the same two minutes feed the signals, the percentages, the hourly averages and the
    // extremes.
    const CBilevelSession s = Parse(bilevel_test::StoredRecord());
    EXPECT_EQ(s.GetState(), SESSION_VALID);
    EXPECT_EQ(s.GetDataOrigin(), ORIGIN_DEVICE);
    EXPECT_EQ(s.GetNumber(), 1u);
    EXPECT_EQ(s.GetDateTime(), kStart);
    EXPECT_EQ(s.GetGlobalDuration(), CMyOleDateTimeSpan(0, 1, 30, 0));
    EXPECT_EQ(s.GetUsingDuration(), CMyOleDateTimeSpan(0, 1, 20, 0));
    // The call is qualified to reach the base class's ramp duration, which is a time span; the
    // session's own count is read through GetTimeInRampe below, and both must say 10 minutes.
    EXPECT_EQ(s.CBaseSession::GetRampDuration().GetTotalMinutes(), 10);  // the time in ramp
    // The start bytes keep the device's coding.
    EXPECT_EQ(s.GetDate(), 0x25);
    EXPECT_EQ(s.GetMois(), 0x12);
    EXPECT_EQ(s.GetAnnee(), 0x07);
    EXPECT_EQ(s.GetHeureDebut(), 0x22);
    EXPECT_EQ(s.GetMinuteDebut(), 0x30);
    EXPECT_EQ(s.GetFrequenceMoyenneSeance(), 15);
    EXPECT_EQ(s.GetNombreCycleTotalSnc(), 500u);
    EXPECT_EQ(s.GetFuitemoyenneSeance(), 40);
    EXPECT_EQ(s.GetNombrePauseSncObs(), 2u);
    EXPECT_EQ(s.GetNombreRonflementSnc(), 3u);
    EXPECT_EQ(s.GetPreviousSessionPointer(), 0x12345678ul);
    EXPECT_EQ(s.GetCompteurChangeReglage(), 2);
    EXPECT_EQ(s.GetTempsEnInfo01(), 5u);
    EXPECT_EQ(s.GetTimeInRampe(), 10u);
    EXPECT_EQ(s.Get1mnBlocNumber(), 2u);
    EXPECT_EQ(s.GetTimeWithoutCycle(), 7u);
    // The first value is the byte the device recorded, the second is the sum computed while
    // parsing. They are held separately, and their agreement is what makes this record
    // SESSION_VALID.
    EXPECT_EQ(s.GetSessionChecksum(), 0x2Fu);
    EXPECT_EQ(s.GetPCSessionChecksum(), 0x2Fu);

    // The settings in force, in the header's order; the model is the caller's to set.
    const CBILSettings& set = s.GetSessionSettings();
    EXPECT_EQ(set.GetDeviceType(), MORVANE_MAPLE);
    // The values are gathered as int because the getters return different types; one loop can then
    // compare them and print the index of the one that differs.
    const int snapshot[] = {set.GetConsPressure(),
                            static_cast<int>(set.GetPatientPressure()),
                            static_cast<int>(set.GetComfortPressure()),
                            static_cast<int>(set.GetRampTime()),
                            static_cast<int>(set.GetMaxRampTime()),
                            set.GetEnableDisableFlag(),
                            set.GetIPAPSetting(),
                            set.GetEPAPSetting(),
                            set.GetBackUpFrequency(),
                            set.GetIERatio(),
                            set.GetSensibiliteInspiBil(),
                            set.GetSensibiliteExpiBil(),
                            set.GetRiseTime()};
    const int expected[] = {80, 85, 40, 15, 45, 8, 150, 50, 100, 120, 5, 4, 3};
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(snapshot[i], expected[i]) << i;

    // Two minutes: rates 12 and 18, leaks 30 and 50, shares 50 and 40.
    ASSERT_EQ(s.GetMinuteCount(), 2u);
    EXPECT_EQ(s.GetSignal(CBilevelSession::SIGNAL_DEVICE)[0], 7);
    // A rate falls in the slot two below its value, 12 in slot 10 and 18 in slot 16. With two
    // minutes recorded, each one weighs 50 percent.
    EXPECT_DOUBLE_EQ(s.GetRespRatesPercentageArray()[10], 50.0);
    EXPECT_DOUBLE_EQ(s.GetRespRatesPercentageArray()[16], 50.0);
    // Leaks are in hundredths of a litre per second, with ten to a slot here: 30 falls in slot 3
    // and 50 in slot 5. The same leaks are 0.30 * 60 = 18 and 0.50 * 60 = 30 litres per minute in
    // the next array.
    EXPECT_DOUBLE_EQ(s.GetLeaksPercentageArrayLS()[3], 50.0);
    EXPECT_DOUBLE_EQ(s.GetLeaksPercentageArrayLS()[5], 50.0);
    EXPECT_DOUBLE_EQ(s.GetLeaksPercentageArrayLMIN()[2], 50.0);  // 18 l/min
    EXPECT_DOUBLE_EQ(s.GetLeaksPercentageArrayLMIN()[3], 50.0);  // 30 l/min
    // The hourly rate weights each minute by its own rate, that is, the sum of squares over the
    // sum, 12 * 12 + 18 * 18 over 12 + 18, rounded to the nearest whole number. A plain mean would
    // give 15.
    EXPECT_EQ(s.GetRespRatePerHourArray()[0], 16);               // (144 + 324) / 30 = 15.6
    // Leak and spontaneous share use the plain mean over the minutes: (30 + 50) / 2 = 40 and (50 +
    // 40) / 2 = 45.
    EXPECT_EQ(s.GetLeakPerHourArray()[0], 40);
    EXPECT_EQ(s.GetCycleSponPerHourArray()[0], 45);
    EXPECT_EQ(s.GetMinSessionFreq(), 12);
    EXPECT_EQ(s.GetMaxSessionFreq(), 18);
    EXPECT_EQ(s.GetMinSessionLeak(), 30);
    EXPECT_EQ(s.GetMaxSessionLeak(), 50);
}

TEST(CBilevelSessionTest, CardRecordsHoldByteMinutes) {
    const CBilevelSession device = Parse(bilevel_test::StoredRecord());
    const CBilevelSession card = Parse(bilevel_test::CardRecord(), 1, 0, 1);
    EXPECT_EQ(card.GetDataOrigin(), ORIGIN_MEMORY_CARD);
    EXPECT_EQ(card.GetState(), SESSION_VALID);
    // Card minutes take 7 bytes and device minutes 14, yet both must end up as the same signals,
    // so that later calculations need not know where a session came from.
    for (std::size_t k = 0; k < kSignalCount; ++k)
        EXPECT_EQ(card.GetSignal(static_cast<CBilevelSession::Signal>(k)),
                  device.GetSignal(static_cast<CBilevelSession::Signal>(k)))
            << k;
}

TEST(CBilevelSessionTest, ChecksumAndDateDecideTheState) {
    const struct {
        const char* what;
        // When a row changes the month or year, its checksum moves by the same amount: year 07 to
        // 96 adds 0x8F, month 12 to 00 takes off 0x12. Without that the row would test the
        // checksum and not the date.
        BYTE month, year, checksum;
        // Two rules show in the rows. A bad checksum outranks an invalid date when both occur, and
        // a two-digit year of 96 is read as 1996 while 95 is read as 2095.
        SESSION_STATE state;
        bool validStart;
        CMyOleDateTime start;
    } cases[] = {
        {"as recorded", 0x12, 0x07, 0x2F, SESSION_VALID, true, kStart},
        {"checksum one off", 0x12, 0x07, 0x30, SESSION_BAD_CHECKSUM, true, kStart},
        {"year 96", 0x12, 0x96, 0x2F + 0x8F, SESSION_VALID, true, CMyOleDateTime(1996, 12, 25, 22, 30, 0)},
        {"year 95", 0x12, 0x95, 0x2F + 0x8E, SESSION_VALID, true, CMyOleDateTime(2095, 12, 25, 22, 30, 0)},
        {"month 0, good checksum", 0x00, 0x07, 0x2F - 0x12, SESSION_INVALID_DATE, false, {}},
        {"month 0, bad checksum", 0x00, 0x07, 0x2F, SESSION_BAD_CHECKSUM, false, {}},
    };
    for (const auto& c : cases) {
        // Each row patches a fresh copy, so no change carries over to the next one.
        Bytes record = bilevel_test::StoredRecord();
        record[bilevel_test::kMonthByte] = c.month;
        record[5] = c.year;
        record[bilevel_test::kChecksumByte] = c.checksum;
        const CBilevelSession s = Parse(record);
        EXPECT_EQ(s.GetState(), c.state) << c.what;
        if (c.validStart) {
            EXPECT_EQ(s.GetDateTime(), c.start) << c.what;
        } else {
            // An impossible start must leave a date whose status is not valid; comparing it with a
            // date would say nothing useful.
            EXPECT_NE(s.GetDateTime().GetStatus(), COleDateTime::valid) << c.what;
        }
        EXPECT_EQ(s.GetMinuteCount(), 2u) << c.what;  // the data are kept
    }
}

TEST(CBilevelSessionTest, RecordSizesOfTheSessionInProgress) {
    // Record size 1 means the plain header followed directly by device minutes. The state stays at
    // SESSION_NOT_CHECKED even though the computed sum is kept.
    const CBilevelSession plain = Parse(plover_test::Hex(bilevel_test::kHeader + bilevel_test::kDeviceMinutes), 1, 1);
    EXPECT_EQ(plain.GetState(), SESSION_NOT_CHECKED);
    EXPECT_EQ(plain.GetRecordSize(), 1u);
    EXPECT_EQ(plain.GetPCSessionChecksum(), 0x6F39u);  // the header's sum alone, never checked
    EXPECT_EQ(plain.GetMinuteCount(), 2u);
    EXPECT_EQ(plain.GetFrequenceMoyenneSeance(), 15);

    // Sizes 2 and 7 must read the same extended layout. The last minute is checked as well, since
    // a wrong length for the extended header would shift the minutes.
    for (unsigned long size : {2ul, 7ul}) {
        const CBilevelSession s = Parse(bilevel_test::ExtendedRecord(), 1, size);
        EXPECT_EQ(s.GetState(), SESSION_NOT_CHECKED) << size;
        EXPECT_EQ(s.GetMinuteCount(), 2u) << size;
        EXPECT_EQ(s.GetSignal(CBilevelSession::SIGNAL_RESP_RATE)[1], 18) << size;
        // The sample's numbers fit together: 3 + 450 + 20 + 27 makes the 500 cycles of the stored
        // record, 60000 / 500 is the I:E value 120, and 100 of 500 is the 20 percent share.
        EXPECT_EQ(s.GetNombreCycleNonValide(), 3u) << size;
        EXPECT_EQ(s.GetNombreCycleNormal(), 450u) << size;
        EXPECT_EQ(s.GetNombreCycleIntermediaire(), 20u) << size;
        EXPECT_EQ(s.GetNombreCycleFlowLimite(), 27u) << size;
        EXPECT_EQ(s.GetSommeAllPressure(), 1234u) << size;
        EXPECT_EQ(s.GetCompteurCycleSpontaneTotal(), 100u) << size;
        EXPECT_EQ(s.GetSommeRatioIsurESnc(), 60000ul) << size;
        EXPECT_EQ(s.GetPressionmoyenneSeance(), 123) << size;
        // These replace the plain header's means: 41 instead of a leak of 40, and 16 instead of a
        // rate of 15.
        EXPECT_EQ(s.GetFuitemoyenneSeance(), 41) << size;
        EXPECT_EQ(s.GetFrequenceMoyenneSeance(), 16) << size;
        EXPECT_EQ(s.GetISurERatioMoyenSeance(), 120) << size;
        EXPECT_EQ(s.GetPourcentCycleSponSnc(), 20) << size;
    }

    // Number 0: the header alone, nothing derived.
    const CBilevelSession current = Parse(bilevel_test::ExtendedRecord(), 0, 2);
    EXPECT_EQ(current.GetState(), SESSION_NOT_CHECKED);
    EXPECT_EQ(current.GetPreviousSessionPointer(), 0x12345678ul);
    EXPECT_EQ(current.GetMinuteCount(), 0u);
    EXPECT_EQ(current.GetFuitemoyenneSeance(), 40);
    // With no minutes scanned, the minimum stays at 255 and the maximum at 0. A minimum above the
    // maximum therefore means there were no data, and a caller has to expect it.
    EXPECT_EQ(current.GetMinSessionFreq(), 255);
    EXPECT_EQ(current.GetMaxSessionLeak(), 0);
    EXPECT_EQ(current.GetRespRatePerHourArray()[0], 0);
}

TEST(CBilevelSessionTest, ARecordTheBufferDoesNotHoldIsBroken) {
    const Bytes stored = bilevel_test::StoredRecord();
    const Bytes extended = bilevel_test::ExtendedRecord();
    const struct {
        const char* what;
        // Every row stops short of what its layout needs. Two device minutes need 84 + 28 = 112
        // bytes; the card record has only 14 bytes of minutes, and 100 bytes cover the plain
        // header but not the extended one.
        Bytes record;
        unsigned long recordSize;
    } cases[] = {
        {"header short by a byte", Bytes(stored.begin(), stored.begin() + 83), 0},
        {"last minute short by a byte", Bytes(stored.begin(), stored.end() - 1), 0},
        {"card minutes read as device minutes", bilevel_test::CardRecord(), 0},
        {"extended header short", Bytes(extended.begin(), extended.begin() + 100), 2},
        {"minutes after the extended header short", Bytes(extended.begin(), extended.end() - 1), 2},
        {"no buffer", Bytes(), 0},
    };
    for (const auto& c : cases) {
        const CBilevelSession s = Parse(c.record, 1, c.recordSize);
        // A short buffer gives SESSION_BAD_CHECKSUM even for record size 2, whose complete records
        // are never checked. No minutes may be kept, not even those that did fit.
        EXPECT_EQ(s.GetState(), SESSION_BAD_CHECKSUM) << c.what;
        EXPECT_EQ(s.GetMinuteCount(), 0u) << c.what;
    }
    // The claimed size of 500 would be enough for a record, so the null pointer must be caught by
    // itself and not through the length.
    const CBilevelSession none(1, nullptr, 500, 0, 0ul, 0);
    EXPECT_EQ(none.GetState(), SESSION_BAD_CHECKSUM);
}

TEST(CBilevelSessionTest, NinetyMinutesMakeAFullAndAHalfHour) {
    const Bytes record =
        Join(HeaderFor(90), plover_test::Hex(DeviceMinutes(60, 10, 30, 60) + DeviceMinutes(30, 20, 60, 30)));
    // Record size 1 is used because HeaderFor does not correct the checksum byte.
    const CBilevelSession s = Parse(record, 1, 1);
    ASSERT_EQ(s.GetMinuteCount(), 90u);
    // Hour 0 takes minutes 0 to 59 and hour 1 the remaining 30. Dividing the second by 60 would
    // give a leak of 15 instead of 30.
    EXPECT_EQ(s.GetLeakPerHourArray()[0], 60);
    EXPECT_EQ(s.GetLeakPerHourArray()[1], 30);  // over its own 30 minutes
    EXPECT_EQ(s.GetCycleSponPerHourArray()[0], 30);
    EXPECT_EQ(s.GetCycleSponPerHourArray()[1], 60);
    EXPECT_EQ(s.GetRespRatePerHourArray()[0], 10);
    EXPECT_EQ(s.GetRespRatePerHourArray()[1], 20);
    // Hours the session does not reach stay at 0.
    EXPECT_EQ(s.GetRespRatePerHourArray()[2], 0);
    // Percentages are taken over the whole session and not by the hour: rate 10 fills 60 of the 90
    // minutes, rate 20 the other 30.
    EXPECT_NEAR(s.GetRespRatesPercentageArray()[8], 200.0 / 3, 1e-9);
    EXPECT_NEAR(s.GetRespRatesPercentageArray()[18], 100.0 / 3, 1e-9);
}

TEST(CBilevelSessionTest, MoreThanADayOfMinutes) {
    // Announced: none read, in every layout.
    for (unsigned long size : {0ul, 1ul}) {
        // All 1441 minutes are really in the buffer, so it is the announced count that is refused
        // and not a short record. 1440, tried next, is the largest count accepted.
        const Bytes record = Join(HeaderFor(1441), plover_test::Hex(DeviceMinutes(1441, 10, 0, 0)));
        EXPECT_EQ(Parse(record, 1, size).GetMinuteCount(), 0u) << size;
    }

    // Loaded: the minutes past the 24th hour stay in the last.
    const Bytes record = Join(HeaderFor(1440), plover_test::Hex(DeviceMinutes(1440, 10, 0, 20)));
    CBilevelSession day = Parse(record, 1, 1);
    ASSERT_EQ(day.GetMinuteCount(), 1440u);
    Bytes bytes = plover_test::Stored([&](CArchive& ar) { day.Serialize(ar); });
    // The qualified call through the base reference writes only the base class's part. Its size is
    // where the session's own part begins, so the offsets hold if the base part grows.
    CBaseSession& base = day;
    const std::size_t own = plover_test::Stored([&](CArchive& ar) { base.CBaseSession::Serialize(ar); }).size();
    // Five 4-byte values come before the minute count: the class version, duration hours, duration
    // minutes, record size and computed checksum.
    const std::size_t countAt = own + 5 * 4;
    ASSERT_EQ(bytes[countAt], 0xA0);  // 1440
    ASSERT_EQ(bytes[countAt + 1], 0x05);
    // The archive is little-endian: 1440 is A0 05 and 1500 is DC 05, so changing the low byte is
    // enough.
    bytes[countAt] = 0xDC;  // 1500
    std::string more;
    for (int i = 0; i < 60; ++i) more += "5000 0000 2800 0000 0000 0000 0000";  // rate 80, leak 40
    const Bytes extra = plover_test::Hex(more);
    // The extra minutes go right after the 4-byte count and the 1440 stored minutes of 14 bytes
    // each. Count and data must change together, or the fields that follow would be read from the
    // wrong place.
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(countAt + 4 + 1440 * 14), extra.begin(), extra.end());
    CBilevelSession loaded;
    plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetMinuteCount(), 1500u);
    EXPECT_EQ(loaded.GetLeakPerHourArray()[22], 20);
    // The last hour then holds 120 minutes, and its mean is (1200 + 2400) / 120 = 30. An hour
    // index of minute / 60 with no upper limit would reach 24, past the last slot.
    EXPECT_EQ(loaded.GetLeakPerHourArray()[23], (60 * 20 + 60 * 40) / 120);
    EXPECT_EQ(loaded.GetMaxSessionFreq(), 80);
}

TEST(CBilevelSessionTest, SurplusEventsComeOffTheFirstMinute) {
    // Minute 0 events at byte 84 + 6 (low byte 91), snores at 84 + 10 (low byte 95); minute 1 at
    // 98 + 6 and 98 + 10. The header counts 3 obstructive events, 1 central and 3 snores.
    const struct {
        const char* what;
        // In an events byte the low nibble counts obstructive events and the high nibble central
        // ones; in a snores byte the top bit marks the ramp and is not part of the count.
        BYTE events0, events1, snores0, snores1;
        // The surplus is the sum over both minutes less the header's count. In the first row 2 + 3
        // - 3 = 2, which the first minute's 2 can cover, leaving 0. In the third row 1 + 4 - 3 = 2
        // is more than the 1 there, so nothing is taken off, not even a part.
        BYTE expectedEvents0, expectedSnores0;
    } cases[] = {
        {"surplus 2 on a nibble of 2", 0x02, 0x03, 0x02, 0x01, 0x00, 0x02},
        {"surplus 2 on a nibble of 3", 0x03, 0x02, 0x02, 0x01, 0x01, 0x02},
        {"surplus 2 on a nibble of 1 stays", 0x01, 0x04, 0x02, 0x01, 0x01, 0x02},
        {"central surplus 1, obstructive none", 0x12, 0x11, 0x02, 0x01, 0x02, 0x02},
        {"central surplus beyond its nibble stays", 0x11, 0x21, 0x02, 0x01, 0x11, 0x02},
        {"snore surplus 2, ramp bit kept", 0x02, 0x01, 0x84, 0x01, 0x02, 0x82},
        {"no surplus", 0x02, 0x01, 0x02, 0x01, 0x02, 0x02},
    };
    for (const auto& c : cases) {
        Bytes record = bilevel_test::StoredRecord();
        record[91] = c.events0;
        record[105] = c.events1;
        record[95] = c.snores0;
        record[109] = c.snores1;
        const CBilevelSession s = Parse(record);
        EXPECT_EQ(s.GetSignal(CBilevelSession::SIGNAL_EVENTS)[0], c.expectedEvents0) << c.what;
        // The second minute must come through unchanged, whether or not the first could absorb the
        // surplus.
        EXPECT_EQ(s.GetSignal(CBilevelSession::SIGNAL_EVENTS)[1], c.events1) << c.what;
        EXPECT_EQ(s.GetSignal(CBilevelSession::SIGNAL_SNORES)[0], c.expectedSnores0) << c.what;
    }
}

TEST(CBilevelSessionTest, AverageRespRateOverAWindow) {
    const CBilevelSession s = Parse(bilevel_test::StoredRecord());
    const struct {
        const char* what;
        // A window around the whole session gives 15, the header's mean rate, while the window
        // over both minutes gives the weighted 468 / 30 = 15.6. The end minute is excluded: from 1
        // to 2 counts the second minute alone, and an empty window gives 0 with no division by
        // zero.
        double from, to, rate;
    } cases[] = {
        {"the whole session", -1, 120, 15},       {"outside the session", 180, 240, 0},
        {"the second minute", 1, 2, 18},          {"both minutes", 0, 2, (144.0 + 324.0) / 30.0},
        {"past the minutes recorded", 10, 90, 0}, {"empty window", 1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(s.GetAverageRespRate(AtMinute(c.from), AtMinute(c.to)), c.rate) << c.what;
}

TEST(CBilevelSessionTest, CopiesAndComparisons) {
    const CBilevelSession parsed = Parse(bilevel_test::StoredRecord());
    // A session not parsed holds checksum byte 0; a copy carries everything but that byte.
    EXPECT_EQ(CBilevelSession().GetSessionChecksum(), 0u);
    EXPECT_EQ(CBilevelSession(4).GetNumber(), 4u);
    const CBilevelSession copy(parsed);
    EXPECT_EQ(copy.GetSessionChecksum(), 0u);
    EXPECT_EQ(copy.GetPCSessionChecksum(), 0x2Fu);
    EXPECT_EQ(copy.GetSignal(CBilevelSession::SIGNAL_LEAK), parsed.GetSignal(CBilevelSession::SIGNAL_LEAK));
    EXPECT_EQ(copy.GetRespRatePerHourArray(), parsed.GetRespRatePerHourArray());
    EXPECT_EQ(copy.GetSessionSettings().GetIPAPSetting(), 150);
    EXPECT_TRUE(copy == parsed);

    Bytes other = bilevel_test::StoredRecord();
    other[bilevel_test::kChecksumByte] = 0x77;
    CBilevelSession target = Parse(other);
    target = parsed;
    // Assignment, like copying, leaves the checksum byte alone, so the target keeps its own 0x77.
    // The state does come across, which is why a session can be SESSION_VALID while its byte and
    // sum disagree.
    EXPECT_EQ(target.GetSessionChecksum(), 0x77u);
    EXPECT_EQ(target.GetState(), SESSION_VALID);

    const struct {
        const char* what;
        // Each change is applied to a new copy of the parsed session, so a row shows the effect of
        // its own change on both operators.
        std::function<void(CBilevelSession&)> change;
        bool equal;
    } cases[] = {
        {"the card's copy", [](CBilevelSession& s) { s = Parse(bilevel_test::CardRecord(), 1, 0, 1); }, true},
        {"another checksum byte",
         [&](CBilevelSession& s) {
             s = Parse(other);
             // The wrong checksum byte also gave a different state, so the state is set back to
             // valid; otherwise it could decide the comparison.
             s.SetState(SESSION_VALID);
         },
         true},
        {"settings in force", [](CBilevelSession& s) { s.GetSessionSettings().SetRiseTime(9); }, false},
        {"record size",
         [](CBilevelSession& s) {
             s = Parse(plover_test::Hex(bilevel_test::kHeader + bilevel_test::kDeviceMinutes), 1, 1);
             // Record size 1 leaves the state at SESSION_NOT_CHECKED; setting it to valid keeps
             // the state from being what makes the sessions unequal.
             s.SetState(SESSION_VALID);
         },
         false},
        {"number", [](CBilevelSession& s) { s.SetNumber(2); }, false},
    };
    for (const auto& c : cases) {
        CBilevelSession changed(parsed);
        c.change(changed);
        EXPECT_EQ(changed == parsed, c.equal) << c.what;
        EXPECT_EQ(changed != parsed, !c.equal) << c.what;
    }
    // The start moves from 22:30 to 22:31 and the checksum byte rises by one with it, so the later
    // session remains consistent and is ordered by its start.
    const CBilevelSession later = Parse([] {
        Bytes r = bilevel_test::StoredRecord();
        r[9] = 0x31;  // 22:31
        r[bilevel_test::kChecksumByte] += 1;
        return r;
    }());
    EXPECT_TRUE(parsed < later);
    EXPECT_TRUE(later > parsed);
    EXPECT_TRUE(later != parsed);
}

// The own part of the stored record's archive, written by hand, around the settings in force.
const char* const kOwnHead =
    "01000000"                            // class version
    "01000000"                            // duration hours
    "1E000000"                            // duration minutes
    "00000000"                            // record size
    "2F000000"                            // computed checksum
    "02000000"                            // minutes
    "0C00 3200 1E00 0200 0100 0200 0700"  // minute 0, its surplus central event taken off
    "1200 2800 3200 1100 0000 0100 0000";
// Numbers wider than a byte are little-endian: 78563412 is the pointer 0x12345678 and F4010000 is
// 500 cycles. The start bytes keep the device's coding, while 01 1E and 01 14 are plain numbers, 1
// h 30 and 1 h 20. In the settings row the flags byte 08 comes before the two ramp times. The
// sample counts and sums are zero because a stored record has no extended header.
const char* const kOwnTail =
    "25 12 07 22 30 01 1E 01 14 28"                          // start, durations, mean leak
    "02000000 01000000 01000000 00000000 03000000 01000000"  // pauses, hypopnoeas, snores, runs
    "02 78563412 05000000 0A000000 02000000"                 // changes, pointer, INFO01, ramp, minutes
    "0F 78 32 F4010000 07000000"                             // rate, I:E, share, cycles, no cycle
    "50 55 28 08 0F 2D 96 32 64 78 05 04 03 00"              // settings in force, mean pressure
    "00000000 00000000 00000000 00000000 00000000 00000000"  // sample and cycle counts
    "00000000 00000000 00000000 00000000 00000000"           // sums
    "2F";                                                    // checksum byte

TEST(CBilevelSessionTest, ArchiveLayoutAndRoundTrip) {
    CBilevelSession s = Parse(bilevel_test::StoredRecord());
    const Bytes bytes = plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    CBaseSession& base = s;
    // The base part and the settings are taken from their own Serialize calls, so this test fixes
    // only the session's own bytes and where the other two parts sit among them.
    const Bytes basePart = plover_test::Stored([&](CArchive& ar) { base.CBaseSession::Serialize(ar); });
    const Bytes settings = plover_test::Stored([&](CArchive& ar) { s.GetSessionSettings().Serialize(ar); });
    const Bytes expected = Join(Join(Join(basePart, plover_test::Hex(kOwnHead)), settings), plover_test::Hex(kOwnTail));
    EXPECT_EQ(bytes, expected);

    CBilevelSession loaded;
    EXPECT_EQ(plover_test::Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_TRUE(loaded == s);
    // Unlike a copy, the archive does carry the checksum byte, so it must be there after loading.
    EXPECT_EQ(loaded.GetSessionChecksum(), 0x2Fu);
    EXPECT_EQ(loaded.GetPCSessionChecksum(), 0x2Fu);
    EXPECT_EQ(loaded.GetNCDate(), s.GetNCDate());
    for (std::size_t k = 0; k < kSignalCount; ++k)
        EXPECT_EQ(loaded.GetSignal(static_cast<CBilevelSession::Signal>(k)),
                  s.GetSignal(static_cast<CBilevelSession::Signal>(k)))
            << k;
    // The session's own bytes hold no percentages or hourly averages; loading has to rebuild them
    // from the stored minutes.
    EXPECT_EQ(loaded.GetRespRatesPercentageArray(), s.GetRespRatesPercentageArray());
    EXPECT_EQ(loaded.GetLeaksPercentageArrayLMIN(), s.GetLeaksPercentageArrayLMIN());
    EXPECT_EQ(loaded.GetRespRatePerHourArray(), s.GetRespRatePerHourArray());
    EXPECT_EQ(loaded.GetLeakPerHourArray(), s.GetLeakPerHourArray());
    EXPECT_EQ(loaded.GetMinSessionLeak(), 30);
    EXPECT_EQ(loaded.GetMaxSessionFreq(), 18);
    // Storing again must give the same bytes. This also shows that a surplus event already taken
    // off the first minute is not taken off a second time after loading.
    EXPECT_EQ(plover_test::Stored([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
}

TEST(CBilevelSessionTest, ArchivesNotOfThisLayout) {
    CBilevelSession s = Parse(bilevel_test::StoredRecord());
    Bytes bytes = plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    CBaseSession& base = s;
    const std::size_t own = plover_test::Stored([&](CArchive& ar) { base.CBaseSession::Serialize(ar); }).size();
    Bytes newer = bytes;
    // This is the low byte of the class version, the first value of the session's own part. A
    // version above 1 must be refused as a bad schema before the unknown layout is read.
    newer[own] = 2;
    CBilevelSession refused;
    EXPECT_EQ(plover_test::LoadFailure(newer, [&](CArchive& ar) { refused.Serialize(ar); }),
              CArchiveException::badSchema);
    Bytes negative = bytes;
    // Offset 20 is the minute count; four FF bytes make it -1. Loading must fail instead of using
    // it as a size, but the kind of failure is left open.
    for (std::size_t i = 0; i < 4; ++i) negative[own + 20 + i] = 0xFF;
    EXPECT_NE(plover_test::LoadFailure(negative, [&](CArchive& ar) { refused.Serialize(ar); }),
              plover_test::kNoFailure);

    // The oldest layout: settings records where a session was expected; nothing more is read.
    const Bytes oldest = plover_test::Hex("02000000 01000000 7E090000 FFFEFF00");
    CBilevelSession old;
    // The 4 matches the closing FFFEFF00, which stays unread. Loading this layout succeeds without
    // an exception, so a caller has to ask the flag below to learn that settings follow and not a
    // session.
    EXPECT_EQ(plover_test::Loaded(oldest, [&](CArchive& ar) { old.Serialize(ar); }), 4u);
    EXPECT_TRUE(old.__SettingsIsSerialized());
}

}  // namespace
}  // namespace bilevel
