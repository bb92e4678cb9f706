// The auto-CPAP session record parsed from hand-written device bytes: the header of each record
// version, the device checksum and date verdicts, the minute records and what is derived from
// them, buffers that do not hold what the header announces, copies and comparisons.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "tests/modules/gannet/data/SessionFixtures.h"

namespace {

using gannet::CTernAutoSession;
using gannet_test::Bytes;

// Parses fixture bytes into session records and reads the results back through the getters, with
// the string table registered before each test. Parse hands the constructor a private copy of the
// buffer plus a session number, a record version and an origin. The header is read first, then
// six-byte minute records from which the series and the per-level, per-hour and hourly-rate
// figures are derived. A version 0 record is judged by a checksum over header and records, so
// tests that alter single bytes mostly start from a version 1 buffer, where that verdict is not
// made.
class CTernAutoSessionTest : public ::testing::Test {
protected:
    // GoogleTest calls this on a new fixture object for each test, so the registration is repeated
    // within one process and has to bear that.
    void SetUp() override { heron::RegisterStringTable(); }
};

// Parsed from a heap copy of exactly `size` bytes, so that a read past the end is caught by the
// address sanitizer.
constexpr int kWhole = std::numeric_limits<int>::min();

// `size` is what the constructor is told, but the copy never holds more than bytes.size() bytes,
// so callers keep `size` within the fixture. kWhole is the smallest int, which leaves 0 and -3
// free as sizes under test. The copy is freed on return, so the session must not hold on to the
// buffer.
CTernAutoSession Parse(const Bytes& bytes, unsigned long version = 0, int number = 5, int origin = 0,
                       int size = kWhole) {
    const int n = size == kWhole ? static_cast<int>(bytes.size()) : size;
    const std::size_t kept = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(std::max(n, 0)));
    // At least one byte is allocated, so sizes 0 and -3 still come with a real pointer; the null
    // pointer has its own case in the short-buffer test.
    const auto copy = std::make_unique<BYTE[]>(std::max<std::size_t>(kept, 1));
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept), copy.get());
    return CTernAutoSession(number, copy.get(), n, version, origin);
}

// Gives the braced list a type that EXPECT_EQ can compare with a series. The call's parentheses
// also keep the preprocessor from splitting the list at its commas.
std::vector<WORD> W(std::initializer_list<WORD> v) {
    return v;
}

// Seconds are fixed at zero because the record's date has five bytes, from day to minute.
CMyOleDateTime At(int y, int mo, int d, int h, int mi) {
    return CMyOleDateTime(y, mo, d, h, mi, 0);
}

// Counts and means come from the header and need not agree with the minute records:
// GetNombrePauseSncObs is 15 here, while the three records of the same buffer add up to 4 in
// GetAH_OBSNumber_HR.
TEST_F(CTernAutoSessionTest, HeaderOfAVersion0Record) {
    const CTernAutoSession s = Parse(gannet_test::kSessionV0);
    EXPECT_EQ(s.GetState(), SESSION_VALID);
    EXPECT_EQ(s.GetNumber(), 5u);
    EXPECT_EQ(s.GetDataOrigin(), ORIGIN_DEVICE);
    EXPECT_EQ(s.GetRecordVersion(), 0u);
    EXPECT_TRUE(s.GetDateTime() == At(2021, 3, 14, 22, 45));
    EXPECT_TRUE(s.GetNCDate() == At(2021, 3, 14, 22, 45).GetNCDate());
    // The raw date stays in binary-coded decimal, so 0x21 is year 21. The outer parentheses stop
    // the macro from splitting the braces at their commas.
    EXPECT_EQ(s.GetRawDate(), (std::array<BYTE, 5>{0x14, 0x03, 0x21, 0x22, 0x45}));
    // A time span converts to a number of days, so 7 h 30 is 7.5 / 24 and the ramp's 15 minutes
    // are 15 / 1440.
    EXPECT_DOUBLE_EQ(static_cast<double>(s.GetGlobalDuration()), 7.5 / 24);
    EXPECT_DOUBLE_EQ(static_cast<double>(s.GetUsingDuration()), 7.5 / 24);
    // The qualified name is needed because the derived class has its own GetRampDuration, which
    // hides this one and gives plain minutes (15, checked below).
    EXPECT_DOUBLE_EQ(static_cast<double>(s.CTernBaseSession::GetRampDuration()), 15.0 / (24 * 60));
    EXPECT_EQ(s.GetDurationHour(), 7);
    EXPECT_EQ(s.GetDurationMin(), 30);
    EXPECT_EQ(s.GetDureeUtileHeure(), 7);
    EXPECT_EQ(s.GetDureeUtileMinute(), 30);
    EXPECT_EQ(s.GetPressionmoyenneSeance(), 95);
    EXPECT_EQ(s.GetFuitemoyenneSeance(), 20);
    EXPECT_EQ(s.GetNombrePauseSncObs(), 15u);
    EXPECT_EQ(s.GetNombrePauseSncCent(), 3u);
    EXPECT_EQ(s.GetNombreHypopneeSncObs(), 6u);
    EXPECT_EQ(s.GetNombreHypopneeSncCent(), 1u);
    EXPECT_EQ(s.GetNombreRonflementSnc(), 30u);
    EXPECT_EQ(s.GetNombreRunSnc(), 9u);
    EXPECT_EQ(s.GetCompteurChangeReglage(), 2);
    EXPECT_EQ(s.GetPreviousSessionPointer(), 0x00012340u);
    EXPECT_EQ(s.GetTempsEnInfo01(), 12u);
    EXPECT_EQ(s.GetTimeInRampe(), 15u);
    EXPECT_EQ(s.Get1mnBlocNumber(), 3u);
    EXPECT_EQ(s.GetSecondInApneaCounter(), 300u);
    EXPECT_EQ(s.GetSecondInHypopneaCounter(), 200u);
    EXPECT_EQ(s.GetPressionCPAP(), 80);
    EXPECT_EQ(s.GetPressionCPAPPatient(), 80);
    EXPECT_EQ(s.GetConfortPressure(), 60);
    EXPECT_EQ(s.GetRampDuration(), 15);
    EXPECT_EQ(s.GetMaxRampTime(), 45);
    EXPECT_EQ(s.GetEnableDisableFlag(), 0x09);
    EXPECT_EQ(s.GetPressionMaxi(), 200);
    EXPECT_EQ(s.GetPressionMini(), 40);
    // Device bits 0x10 and 0x04 trade places: 0x30 is 0x20 | 0x10 and becomes 0x20 | 0x04 = 0x24.
    EXPECT_EQ(s.GetFonctionOsprey(), 0x24);  // device 0x30 in host order
    EXPECT_EQ(s.GetMemoireOsprey(), 0x3C);
    EXPECT_EQ(s.GetPressionMaxCmdPause(), 100);
    EXPECT_EQ(s.GetCalibrationByte(), 0x13);
    EXPECT_EQ(s.GetSessionChecksum(), 0x2A);
    // For version 0 the computed sum is cut to one byte to match the device's byte; the two being
    // equal is what makes the state SESSION_VALID.
    EXPECT_EQ(s.GetPCSessionChecksum(), 0x2Au);

    // Apneas and hypopneas are added by kind: 15 + 6 = 21 and 3 + 1 = 4, together 25.
    EXPECT_EQ(s.GetAH_OBSNumber(), 21u);
    EXPECT_EQ(s.GetAH_CNTNumber(), 4u);
    EXPECT_EQ(s.GetAHNumber(), 25u);
    // Each index is a header count divided by the 7.5 hours of use, so 15 events give 2 per hour.
    // The name only labels a failing row.
    const struct {
        const char* name;
        double value;
        double expected;
    } indices[] = {
        {"ApneasOBS", s.GetApneasOBSIndex(), 15 / 7.5},
        {"ApneasCA", s.GetApneasCAIndex(), 3 / 7.5},
        {"HypopneasOBS", s.GetHypopneasOBSIndex(), 6 / 7.5},
        {"HypopneasCA", s.GetHypopneasCAIndex(), 1 / 7.5},
        {"Snorings", s.GetSnoringsIndex(), 30 / 7.5},
        {"Runs", s.GetRunsIndex(), 9 / 7.5},
        {"IAH_OBS", s.GetIAH_OBS(), 21 / 7.5},
        {"IAH_CNT", s.GetIAH_CNT(), 4 / 7.5},
        {"IAH", s.GetIAH(), 25 / 7.5},
    };
    for (const auto& i : indices) EXPECT_DOUBLE_EQ(i.value, i.expected) << i.name;
}

// The session holds a settings record of its own, filled while parsing, so the values must match
// the session's getters for the same header bytes.
TEST_F(CTernAutoSessionTest, SettingsInForceComeFromTheHeader) {
    const CTernAutoSession s = Parse(gannet_test::kSessionV0);
    const gannet::CTernAutoSettings& settings = s.GetSessionSettings();
    EXPECT_EQ(settings.GetDeviceType(), SOMNIVALE_CEDAR);
    EXPECT_EQ(settings.GetConsPressure(), 80);
    EXPECT_EQ(settings.GetPatientPressure(), 80u);
    EXPECT_EQ(settings.GetComfortPressure(), 60u);
    EXPECT_EQ(settings.GetRampTime(), 15u);
    EXPECT_EQ(settings.GetMaxRampTime(), 45u);
    EXPECT_EQ(settings.GetEnableDisableFlag(), 0x09);
    // Bit 0 of the flag byte 0x09 is what switches this on; bit 3, the other one set, does not
    // affect it.
    EXPECT_EQ(settings.IsPressureAlter(), 1);
    EXPECT_EQ(settings.GetMaxPressure(), 200);
    EXPECT_EQ(settings.GetMinPressure(), 40);
    EXPECT_EQ(settings.GetModeOsprey(), 0x24);
    EXPECT_EQ(settings.GetOspreyMemory(), 0x3C);
    EXPECT_EQ(settings.GetPresMaxCmdPause(), 100);
    EXPECT_EQ(settings.GetCalibrationFlag(), 0x13);
    EXPECT_EQ(settings.GetCoefficient_A_fuite(), 25);
    EXPECT_EQ(settings.GetCoefficient_B_fuite(), 50);

    // The mode memory is masked, not mapped: 0xFF keeps 0xBC.
    Bytes b = gannet_test::kSessionV1;
    b[69] = 0xFF;
    b[67] = 0x43;  // device 0x40 | 0x03 are unknown bits
    const CTernAutoSession masked = Parse(b, 1);
    EXPECT_EQ(masked.GetSessionSettings().GetOspreyMemory(), 0xBC);
    // The session getter and the settings record must agree: 0x43 is 0x40 | 0x02 | 0x01, and none
    // of these bits has a place in the host value.
    EXPECT_EQ(masked.GetFonctionOsprey(), 0x00);
    EXPECT_EQ(masked.GetSessionSettings().GetModeOsprey(), 0x00);
}

TEST_F(CTernAutoSessionTest, MinuteRecordsFillSeriesLevelsHoursAndCounts) {
    const CTernAutoSession s = Parse(gannet_test::kSessionV0);
    EXPECT_EQ(s.GetPressureArray(), W({80, 100, 201}));
    EXPECT_EQ(s.GetLeakArray(), W({16, 128, 5}));
    // The series keep whole bytes. The apnea byte packs two counts of four bits, and the run and
    // snoring bytes can carry bit 7 as well as a count, so nothing may be masked off here.
    EXPECT_EQ(s.GetApneaArray(), W({0x21, 0x00, 0x03}));
    EXPECT_EQ(s.GetRunArray(), W({0x00, 0x81, 0x02}));
    EXPECT_EQ(s.GetSnoringArray(), W({0x02, 0x83, 0x01}));
    EXPECT_EQ(s.GetStatusArray(), W({0x07, 0x00, 0xFF}));
    // The division truncates: 80 gives 7000 / 60 = 116.67, stored as 116, and 201 gives 10025 / 60
    // = 167.08, stored as 167.
    EXPECT_EQ(s.GetLeakLimitArray(), W({116, 125, 167}));  // (p × 25 + 5000) / 60

    const auto& time = s.GetPressuresPercentageArray();
    const auto& leak = s.GetAvLeakPressPerPressArray();
    for (std::size_t level = 0; level < gannet::kPressureLevelCount; ++level) {
        // The level is the pressure in whole cmH2O minus 3: 80 tenths are 8 and give level 5, 100
        // give 7, and 201 are taken as 20 and give 17. One minute of three at each level makes a
        // third of the time.
        const bool used = level == 5 || level == 7 || level == 17;
        EXPECT_DOUBLE_EQ(time[level], used ? 100.0 / 3 : 0.0) << level;
    }
    // Each level was reached for a single minute, so its mean leak is that minute's leak; a level
    // never reached stays at 0.
    EXPECT_EQ(leak[5], 16);
    EXPECT_EQ(leak[7], 128);
    EXPECT_EQ(leak[17], 5);
    EXPECT_EQ(leak[0], 0);

    // Rows 0 and 1 take the low and high four bits of the apnea byte, so 0x21 at level 5 counts 1
    // and 2. Row 2 counts snoring, 0x83 giving 3, and row 3 runs, 0x81 giving 1. Row 4 and step 18
    // are out of range and must read as 0.
    const struct {
        UINT row, step, count;
    } events[] = {{0, 5, 1}, {0, 17, 3}, {1, 5, 2}, {2, 5, 2},  {2, 7, 3}, {2, 17, 1},
                  {3, 7, 1}, {3, 17, 2}, {0, 7, 0}, {1, 17, 0}, {4, 5, 0}, {0, 18, 0}};
    for (const auto& e : events) EXPECT_EQ(s.GetIndexByPressLevel(e.row, e.step), e.count) << e.row << "/" << e.step;

    // The second minute is in ramp: its events stay out of the counts per hour of use.
    EXPECT_EQ(s.GetAH_OBSNumber_HR(), 4u);
    // Only the first and third minutes count: 2 + 0 here, 2 + 1 for snoring and 0 + 2 for runs.
    // The counts per level above do include the second minute, so the two sets of totals differ on
    // purpose.
    EXPECT_EQ(s.GetAH_CNTNumber_HR(), 2u);
    EXPECT_EQ(s.GetAHNumber_HR(), 6u);
    EXPECT_EQ(s.GetRFL_HR(), 3u);
    EXPECT_EQ(s.GetRun_HR(), 2u);
    // The rate divides by the header's 7.5 hours of use, not by the three minutes recorded.
    EXPECT_DOUBLE_EQ(s.GetIAH_OBS_HR(), 4 / 7.5);
    EXPECT_DOUBLE_EQ(s.GetIAH_CNT_HR(), 2 / 7.5);
    EXPECT_DOUBLE_EQ(s.GetIAH_HR(), 6 / 7.5);
    EXPECT_DOUBLE_EQ(s.GetSnoringsIndex_HR(), 3 / 7.5);
    EXPECT_DOUBLE_EQ(s.GetRunsIndex_HR(), 2 / 7.5);

    // ASSERT ends the test here if the count is wrong, because the next line reads element 0.
    ASSERT_EQ(s.GetDatesChangeSettingsCount(), 1);
    EXPECT_TRUE(s.GetArrayDatesChangeSettings()[0] == At(2021, 3, 14, 22, 47));

    // Pressures are averaged over recorded minutes and rounded to whole cmH2O, 12.7 becoming 13,
    // whereas leaks are truncated, 49.67 becoming 49.
    EXPECT_EQ(s.GetPressurePerHourArray()[0], 13);  // 381 / 30.0 rounds to 13
    EXPECT_EQ(s.GetLeakPerHourArray()[0], 49);      // 149 / 3
    EXPECT_EQ(s.GetPressurePerHourArray()[1], 0);
    EXPECT_EQ(s.GetMinSessionPressure(), 80);
    EXPECT_EQ(s.GetMaxSessionPressure(), 201);
    EXPECT_EQ(s.GetMinSessionLeak(), 5);
    EXPECT_EQ(s.GetMaxSessionLeak(), 128);
    EXPECT_EQ(s.GetLeakOverflowCount(), 1u);
}

// The same three minutes start at byte 76 in version 0, at 80 in version 1 and at 100 in version
// 2. Reading them from the wrong offset would change the series compared here.
TEST_F(CTernAutoSessionTest, LaterRecordVersionsMoveTheRecordsAndSkipTheChecksum) {
    const CTernAutoSession v0 = Parse(gannet_test::kSessionV0, 0);
    const CTernAutoSession v1 = Parse(gannet_test::kSessionV1, 1);
    const CTernAutoSession v2 = Parse(gannet_test::kSessionV2, 2);
    // The loop goes over pointers so that the parsed sessions themselves are checked; copying
    // drops the device checksum.
    for (const CTernAutoSession* s : {&v1, &v2}) {
        EXPECT_EQ(s->GetState(), SESSION_NOT_CHECKED);
        EXPECT_EQ(s->GetPCSessionChecksum(), 0x29E5u);  // the header words, not cut to a byte
        EXPECT_EQ(s->GetPressureArray(), v0.GetPressureArray());
        EXPECT_EQ(s->GetStatusArray(), v0.GetStatusArray());
        EXPECT_EQ(s->GetLeakOverflowCount(), 1u);
    }
    EXPECT_EQ(v1.GetPressionmoyenneSeance(), 95);
    // The cycle counters belong to the longer version 2 header, so a version 1 session must leave
    // them at 0.
    EXPECT_EQ(v1.GetNombreCycleNormal(), 0u);

    EXPECT_EQ(v2.GetNombreCycleNonValide(), 100u);
    EXPECT_EQ(v2.GetNombreCycleNormal(), 200u);
    EXPECT_EQ(v2.GetNombreCycleIntermediaire(), 30u);
    EXPECT_EQ(v2.GetNombreCycleFlowLimite(), 40u);
    EXPECT_EQ(v2.GetSommeAllPressure(), 12345u);
    EXPECT_EQ(v2.GetComptEchToutePressSansInfo1(), 130u);
    EXPECT_EQ(v2.GetLeakSampleCounterSnc(), 10u);
    EXPECT_EQ(v2.GetLeakSampleSumSnc(), 105u);
    // In version 2 the means are recomputed from sums and sample counts and replace the header's
    // 95 and 20. Pressure truncates 94.96 to 94, while leak rounds 105 / 10 up to 11.
    EXPECT_EQ(v2.GetPressionmoyenneSeance(), 94);  // 12345 / 130, truncated
    EXPECT_EQ(v2.GetFuitemoyenneSeance(), 11);     // 10.5 rounded away from zero

    // Without samples the header's means stay; the high halves of the sums are bytes 86 and 94.
    Bytes b = gannet_test::kSessionV2;
    // Both sample counters are set to zero, which would make each mean a division by zero if the
    // header's value were not kept.
    b[88] = b[89] = 0;
    b[90] = b[91] = 0;
    b[86] = 0x00;
    b[87] = 0x02;
    const CTernAutoSession noSamples = Parse(b, 2);
    EXPECT_EQ(noSamples.GetPressionmoyenneSeance(), 95);
    EXPECT_EQ(noSamples.GetFuitemoyenneSeance(), 20);
    // The sums are stored high half first: 12345 is 0x3039, and a high half of 2 makes it
    // 0x00023039.
    EXPECT_EQ(noSamples.GetSommeAllPressure(), 0x00023039u);
}

TEST_F(CTernAutoSessionTest, ChecksumAndDateVerdicts) {
    EXPECT_EQ(Parse(gannet_test::BadChecksumSession()).GetState(), SESSION_BAD_CHECKSUM);

    // This fixture's checksum is right, so the date alone decides the state. A bad date does not
    // stop the parsing.
    const CTernAutoSession invalid = Parse(gannet_test::InvalidDateSession());
    EXPECT_EQ(invalid.GetState(), SESSION_INVALID_DATE);
    EXPECT_NE(invalid.GetDateTime().GetStatus(), COleDateTime::valid);
    EXPECT_EQ(invalid.GetPressureArray().size(), 3u);  // still parsed whole

    // Byte 75 is the device checksum. With both checksum and date wrong, the checksum verdict
    // wins.
    Bytes both = gannet_test::InvalidDateSession();
    both[75] = 0x08;
    EXPECT_EQ(Parse(both).GetState(), SESSION_BAD_CHECKSUM);

    // Changing a minute byte changes the version-0 verdict: records are in the sum.
    Bytes record = gannet_test::kSessionV0;
    record[76 + 5] ^= 0x01;
    EXPECT_EQ(Parse(record).GetState(), SESSION_BAD_CHECKSUM);
}

// The bytes are binary-coded decimal. Years from 96 up belong to 1900 and lower ones to 2000, so
// 0x96 is 1996 and 0x95 is 2095. The invalid rows are 31 February, day 0, months 0 and 13, hour 24
// and minute 60.
TEST_F(CTernAutoSessionTest, DateBytesAndTheYearRule) {
    const struct {
        BYTE day, month, year, hour, minute;
        bool valid;
        int expectedYear;
    } cases[] = {
        {0x14, 0x03, 0x96, 0x22, 0x45, true, 1996}, {0x14, 0x03, 0x95, 0x22, 0x45, true, 2095},
        {0x14, 0x03, 0x09, 0x22, 0x45, true, 2009}, {0x31, 0x12, 0x00, 0x23, 0x59, true, 2000},
        {0x31, 0x02, 0x09, 0x10, 0x30, false, 0},   {0x00, 0x03, 0x09, 0x22, 0x45, false, 0},
        {0x14, 0x00, 0x21, 0x22, 0x45, false, 0},   {0x14, 0x13, 0x21, 0x22, 0x45, false, 0},
        {0x14, 0x03, 0x21, 0x24, 0x00, false, 0},   {0x14, 0x03, 0x21, 0x22, 0x60, false, 0},
    };
    for (const auto& c : cases) {
        // Version 1 leaves the checksum out of the verdict, so the date can be changed without
        // recomputing it. Each field sits in the odd byte of a two-byte word.
        Bytes b = gannet_test::kSessionV1;
        b[1] = c.day;
        b[3] = c.month;
        b[5] = c.year;
        b[7] = c.hour;
        b[9] = c.minute;
        const CTernAutoSession s = Parse(b, 1);
        // Printed in hex, the label shows the date digits as they are: 14 March 96 reads 140396.
        // Hour and minute are not part of it.
        const int label = c.day << 16 | c.month << 8 | c.year;
        EXPECT_EQ(s.GetState(), c.valid ? SESSION_NOT_CHECKED : SESSION_INVALID_DATE) << std::hex << label;
        if (c.valid) {
            EXPECT_EQ(s.GetDateTime().GetYear(), c.expectedYear) << std::hex << label;
        }
    }
}

// The fixture has 60 minutes at 8.0 cmH2O with leak 20, then 30 minutes at 10.1 with leak 7. The
// second hour has to be divided by its 30 recorded minutes, not by 60.
TEST_F(CTernAutoSessionTest, NinetyMinutesMakeAFullAndAPartialHour) {
    const CTernAutoSession s = Parse(gannet_test::Session90(), 0, 7);
    EXPECT_EQ(s.GetState(), SESSION_VALID);
    EXPECT_EQ(s.GetPressureArray().size(), 90u);
    EXPECT_EQ(s.GetPressurePerHourArray()[0], 8);   // 4800 / 600.0
    EXPECT_EQ(s.GetPressurePerHourArray()[1], 10);  // 3030 / (30 × 10.0) = 10.1
    EXPECT_EQ(s.GetLeakPerHourArray()[0], 20);
    EXPECT_EQ(s.GetLeakPerHourArray()[1], 7);
    for (std::size_t h = 2; h < gannet::kHourCount; ++h) EXPECT_EQ(s.GetPressurePerHourArray()[h], 0) << h;
    EXPECT_NEAR(s.GetPressuresPercentageArray()[5], 200.0 / 3, 1e-12);  // 60 of 90 minutes at 8.0
    EXPECT_NEAR(s.GetPressuresPercentageArray()[7], 100.0 / 3, 1e-12);  // 30 at 10.1 round to 10
    EXPECT_EQ(s.GetAvLeakPressPerPressArray()[5], 20);
    EXPECT_EQ(s.GetAvLeakPressPerPressArray()[7], 7);
    EXPECT_EQ(s.GetAH_OBSNumber_HR(), 60u);
    // 60 events over 1.5 hours of use give 40 per hour.
    EXPECT_DOUBLE_EQ(s.GetIAH_HR(), 40.0);
    EXPECT_EQ(s.GetMinSessionPressure(), 80);  // pressure only rises: the first minute's
    EXPECT_EQ(s.GetMaxSessionPressure(), 101);
    EXPECT_EQ(s.GetLeakOverflowCount(), 0u);
}

// A window that covers the whole session returns the header's mean, 89, although the records
// average (4800 + 3030) / 90 = 87. A narrower window averages the minutes it overlaps, and one
// with no minutes gives 0 instead of dividing by zero.
TEST_F(CTernAutoSessionTest, MeanPressureOverAWindow) {
    const CTernAutoSession s = Parse(gannet_test::Session90(), 0, 7);
    const CMyOleDateTime start = At(2022, 1, 2, 23, 10);
    const auto minutes = [&](int m) { return start + CMyOleDateTimeSpan(0, 0, m, 0); };
    // Windows are clipped to the session: minutes -10 to 30 average only the first 30 records, and
    // 50 to 70 take ten minutes on each side of the change, 1810 / 20 = 90.5.
    const struct {
        const char* name;
        CMyOleDateTime from, to;
        double mean;
    } cases[] = {
        {"whole session: the header's mean, not the records' 87", minutes(-5), minutes(95), 89},
        {"exactly the session", start, minutes(90), 89},
        {"first half hour", minutes(-10), minutes(30), 80},
        {"last half hour", minutes(60), minutes(200), 101},
        {"across the change", minutes(50), minutes(70), (10 * 80 + 10 * 101) / 20.0},
        {"before the session", minutes(-100), minutes(-10), 0},
        {"after the session", minutes(100), minutes(200), 0},
        {"empty window", minutes(20), minutes(20), 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(s.GetAveragePressure(c.from, c.to), c.mean) << c.name;

    // A global duration of 7 h 30 over three minute records: only recorded minutes count.
    const CTernAutoSession shortRecords = Parse(gannet_test::kSessionV0);
    const CMyOleDateTime nightStart = At(2021, 3, 14, 22, 45);
    // Starting one minute late makes this a partial window, so the header's mean is not used; the
    // second and third records give 301 / 2 = 150.5.
    EXPECT_DOUBLE_EQ(
        shortRecords.GetAveragePressure(nightStart + CMyOleDateTimeSpan(0, 0, 1, 0), At(2021, 3, 15, 10, 0)),
        (100 + 201) / 2.0);
    // This window lies within the 7 h 30 of the session but past its last record, so there is
    // nothing to average.
    EXPECT_DOUBLE_EQ(shortRecords.GetAveragePressure(nightStart + CMyOleDateTimeSpan(0, 0, 10, 0),
                                                     nightStart + CMyOleDateTimeSpan(0, 0, 20, 0)),
                     0);
}

// 1500 minutes are 25 hours, and the per-hour arrays have only 24 places. The last one must take
// the surplus minutes, which would otherwise be written past the end.
TEST_F(CTernAutoSessionTest, MinutesPastADayStayInTheLastHour) {
    const CTernAutoSession s = Parse(gannet_test::SessionDayAndMore(), 1);
    EXPECT_EQ(s.GetState(), SESSION_NOT_CHECKED);
    EXPECT_EQ(s.GetPressureArray().size(), 1500u);
    for (std::size_t h = 0; h < 23; ++h) {
        EXPECT_EQ(s.GetPressurePerHourArray()[h], 6) << h;
        EXPECT_EQ(s.GetLeakPerHourArray()[h], 10) << h;
    }
    EXPECT_EQ(s.GetPressurePerHourArray()[23], 9);  // 120 minutes: 60 at 6.0 and 60 at 12.0 cmH2O
    EXPECT_EQ(s.GetLeakPerHourArray()[23], 20);
    // 1440 of the 1500 minutes are at 6.0 cmH2O, level 3, and the last 60 at 12.0, level 9.
    EXPECT_DOUBLE_EQ(s.GetPressuresPercentageArray()[3], 96.0);
    EXPECT_DOUBLE_EQ(s.GetPressuresPercentageArray()[9], 4.0);
    EXPECT_DOUBLE_EQ(s.GetSnoringsIndex(), 2.0);  // 50 over 25 hours
}

// Bytes 15 and 17 hold the hours and minutes of use. With both at zero every rate must stay 0
// instead of becoming infinite or not-a-number, while the plain counts, which need no division,
// are still made.
TEST_F(CTernAutoSessionTest, NoUsageKeepsIndicesAtZeroButCountsEventsPerLevel) {
    Bytes b = gannet_test::kSessionV1;
    b[15] = b[17] = 0;
    const CTernAutoSession s = Parse(b, 1);
    for (double index : {s.GetIAH(), s.GetIAH_OBS(), s.GetApneasOBSIndex(), s.GetSnoringsIndex(), s.GetRunsIndex(),
                         s.GetIAH_HR(), s.GetSnoringsIndex_HR(), s.GetRunsIndex_HR()})
        EXPECT_EQ(index, 0.0);
    EXPECT_EQ(s.GetIndexByPressLevel(0, 17), 3u);
    EXPECT_EQ(s.GetAH_OBSNumber_HR(), 4u);
}

// Session number 0 ends the parsing before the minute records. The same buffer with number 5 is
// SESSION_VALID, so the number alone decides whether records are read and the checksum is judged.
TEST_F(CTernAutoSessionTest, SessionNumberZeroStopsAfterTheHeader) {
    const CTernAutoSession s = Parse(gannet_test::kSessionV0, 0, 0);
    EXPECT_EQ(s.GetState(), SESSION_NOT_CHECKED);
    EXPECT_EQ(s.Get1mnBlocNumber(), 3u);
    EXPECT_TRUE(s.GetPressureArray().empty());
    // This is the header sum before it is cut to a byte, the same value that versions 1 and 2
    // report.
    EXPECT_EQ(s.GetPCSessionChecksum(), 0x29E5u);
    EXPECT_DOUBLE_EQ(s.GetIAH(), 25 / 7.5);
    // 255 and 0 are the starting values of the search for minimum and maximum, left as they are
    // because no minute was read. Callers must not take them for pressures.
    EXPECT_EQ(s.GetMinSessionPressure(), 255);
    EXPECT_EQ(s.GetMaxSessionPressure(), 0);
    // Even a header alone is enough then.
    EXPECT_EQ(Parse(gannet_test::kHeaderV0, 0, 0).GetState(), SESSION_NOT_CHECKED);
}

// The header announces three records of six bytes, so the needed sizes are 94, 98 and 100 + 18
// bytes for versions 0, 1 and 2. The cases stop one byte short, between two records or inside the
// header. Nothing may be kept of a cut series, not even its complete records.
TEST_F(CTernAutoSessionTest, BuffersShorterThanTheHeaderAnnouncesAreBrokenSessions) {
    const struct {
        const char* name;
        const Bytes* bytes;
        unsigned long version;
        int size;
    } cases[] = {
        {"no bytes", &gannet_test::kSessionV0, 0, 0},
        {"negative size", &gannet_test::kSessionV0, 0, -3},
        {"header cut", &gannet_test::kSessionV0, 0, 75},
        {"last record cut", &gannet_test::kSessionV0, 0, 76 + 17},
        {"header only", &gannet_test::kHeaderV0, 0, 76},
        {"version 1, records cut", &gannet_test::kSessionV1, 1, 80 + 12},
        {"version 1, skipped bytes cut", &gannet_test::kSessionV1, 1, 78},
        {"version 2, extended header cut", &gannet_test::kSessionV2, 2, 95},
        {"version 2, records cut", &gannet_test::kSessionV2, 2, 100 + 17},
    };
    for (const auto& c : cases) {
        // The session number has to differ from 0 here, since with 0 the header-only buffer would
        // be accepted.
        const CTernAutoSession s = Parse(*c.bytes, c.version, 5, 0, c.size);
        EXPECT_EQ(s.GetState(), SESSION_BAD_CHECKSUM) << c.name;
        EXPECT_TRUE(s.GetPressureArray().empty()) << c.name;
        EXPECT_EQ(s.GetLeakOverflowCount(), 0u) << c.name;
    }
    // A null buffer must be refused even when the announced size would be large enough.
    const CTernAutoSession none(1, nullptr, 100, 0, 0);
    EXPECT_EQ(none.GetState(), SESSION_BAD_CHECKSUM);

    // A buffer longer than needed is fine.
    Bytes longer = gannet_test::kSessionV0;
    // The surplus bytes must also stay out of the checksum, or the state would not be
    // SESSION_VALID.
    longer.resize(longer.size() + 40, 0xAA);
    EXPECT_EQ(Parse(longer).GetState(), SESSION_VALID);
}

// Only the value 1 means the card; an unknown origin such as 2 falls back to the device.
TEST_F(CTernAutoSessionTest, OriginOneIsTheMemoryCard) {
    EXPECT_EQ(Parse(gannet_test::kSessionV0, 0, 5, 1).GetDataOrigin(), ORIGIN_MEMORY_CARD);
    EXPECT_EQ(Parse(gannet_test::kSessionV0, 0, 5, 0).GetDataOrigin(), ORIGIN_DEVICE);
    EXPECT_EQ(Parse(gannet_test::kSessionV0, 0, 5, 2).GetDataOrigin(), ORIGIN_DEVICE);
}

TEST_F(CTernAutoSessionTest, AnEmptySessionIsCleared) {
    // A default-built session has the cleared values that parsing starts from: 255 and 0 for the
    // extremes, and a Cedar settings record. With no minutes, the average is 0.
    const CTernAutoSession s;
    EXPECT_EQ(s.GetState(), SESSION_NOT_CHECKED);
    EXPECT_EQ(s.GetRecordVersion(), 0u);
    EXPECT_EQ(s.GetMinSessionPressure(), 255);
    EXPECT_EQ(s.GetMinSessionLeak(), 255);
    EXPECT_EQ(s.GetMaxSessionPressure(), 0);
    EXPECT_EQ(s.GetMaxSessionLeak(), 0);
    EXPECT_EQ(s.GetDatesChangeSettingsCount(), 0);
    EXPECT_EQ(s.GetSessionSettings().GetDeviceType(), SOMNIVALE_CEDAR);
    EXPECT_DOUBLE_EQ(s.GetAveragePressure(At(2020, 1, 1, 0, 0), At(2020, 1, 2, 0, 0)), 0);
}

// The copy constructor leaves the device checksum at 0 and assignment leaves the target's own
// value, while the computed sum and the state are copied. Equality still holds because it does not
// look at the device checksum.
TEST_F(CTernAutoSessionTest, CopiesTakeEverythingButTheDeviceChecksum) {
    const CTernAutoSession source = Parse(gannet_test::kSessionV0);
    const CTernAutoSession copy(source);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.GetState(), SESSION_VALID);
    EXPECT_EQ(copy.GetSessionChecksum(), 0);
    EXPECT_EQ(copy.GetPCSessionChecksum(), 0x2Au);
    EXPECT_EQ(copy.GetPressureArray(), source.GetPressureArray());
    EXPECT_EQ(copy.GetPressuresPercentageArray(), source.GetPressuresPercentageArray());
    EXPECT_EQ(copy.GetPressurePerHourArray(), source.GetPressurePerHourArray());
    EXPECT_EQ(copy.GetDatesChangeSettingsCount(), 1);
    EXPECT_EQ(copy.GetIndexByPressLevel(2, 7), 3u);
    EXPECT_TRUE(copy.GetSessionSettings() == source.GetSessionSettings());

    CTernAutoSession target = Parse(gannet_test::Session90(), 0, 7);
    target = source;
    EXPECT_TRUE(target == source);
    EXPECT_EQ(target.GetSessionChecksum(), 0xBC);  // its own
    EXPECT_EQ(target.GetPressureArray(), source.GetPressureArray());
    const CTernAutoSession& self = target;
    // Self-assignment must not empty the series before they are copied.
    target = self;
    EXPECT_EQ(target.GetPressureArray().size(), 3u);

    // AllocCopy returns a new object that the caller owns. The cast proves it is a whole auto
    // session behind the base pointer.
    const std::unique_ptr<TimeStampedElement> allocated(source.AllocCopy());
    const auto* session = dynamic_cast<const CTernAutoSession*>(allocated.get());
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(*session == source);
}

// Two sessions with the same header but different minutes compare equal, so equality must not be
// used to detect changed curves.
TEST_F(CTernAutoSessionTest, ComparisonLooksAtTheHeaderNotTheMinutes) {
    const CTernAutoSession a = Parse(gannet_test::kSessionV1, 1);
    const struct {
        const char* name;
        std::size_t offset;
        bool equal;
    } cases[] = {
        {"a minute record", 80 + 1, true},
        {"the skipped bytes", 77, true},
        {"the checksum byte", 75, true},
        {"mean pressure", 19, false},
        {"runs", 33, false},
        {"previous pointer", 38, false},
        {"minutes in ramp", 43, false},
        {"patient pressure", 53, false},
        {"mode memory", 69, false},
        {"calibration", 73, false},
        {"start minute", 9, false},
    };
    for (const auto& c : cases) {
        Bytes b = gannet_test::kSessionV1;
        // One flipped bit in one byte is enough to show whether the comparison covers that field.
        // Version 1 keeps the checksum verdict out of the result.
        b[c.offset] ^= 0x01;
        const CTernAutoSession other = Parse(b, 1);
        EXPECT_EQ(a == other, c.equal) << c.name;
        EXPECT_EQ(a != other, !c.equal) << c.name;
    }
    CTernAutoSession differentSettings = a;
    // This field counts in the settings' operator== but not in IsContentEqual, so the session has
    // to compare its settings with the stricter of the two.
    differentSettings.GetSessionSettings().SetMaxCmdOnSnoring(9);
    EXPECT_FALSE(a == differentSettings);
}

// The order follows the start time, March 2021 before January 2022. It is strict, so a session is
// neither less nor greater than itself, as sorting requires.
TEST_F(CTernAutoSessionTest, SessionsOrderByStart) {
    const CTernAutoSession early = Parse(gannet_test::kSessionV0);
    const CTernAutoSession late = Parse(gannet_test::Session90());
    EXPECT_TRUE(early < late);
    EXPECT_FALSE(late < early);
    EXPECT_TRUE(late > early);
    EXPECT_FALSE(early > early);
    EXPECT_FALSE(early < early);
}

}  // namespace
