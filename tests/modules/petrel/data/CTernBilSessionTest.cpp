// The bilevel session record parsed from hand-written device bytes: the header and its checksum,
// the date rules, the running sums of the session in progress, the blocks and what is derived from
// them, sessions longer than their hourly tables, buffers that do not hold what the header
// announces, the windowed rate, copies and comparisons.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "modules/petrel/data/CTernBilSession.h"
#include "tests/modules/petrel/data/SessionFixtures.h"

namespace {

using petrel::CTernBilSession;
using petrel_test::Bytes;
using Channel = CTernBilSession::Channel;

// Parsed from a heap copy of exactly `size` bytes (the whole fixture by default), so that a read
// past the end is caught by the address sanitizer.
CTernBilSession Parse(const Bytes& bytes, unsigned long currentLength = 0, int number = 7, int cardFlag = 0,
                      int size = -1) {
    // A negative `size` takes the whole fixture, and a larger one is capped at the fixture's
    // length, so the copy below cannot run past the source.
    const std::size_t n = size < 0 ? bytes.size() : std::min<std::size_t>(bytes.size(), size);
    // An empty fixture still gets one allocated byte: the constructor then sees a real pointer
    // with length 0, a different case from the null buffer tested on its own further down.
    const auto copy = std::make_unique<BYTE[]>(std::max<std::size_t>(n, 1));
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), copy.get());
    // The heap copy is freed on return, while the tests go on reading channels and tables from the
    // result. A session that kept a pointer into the buffer instead of its own data would fail
    // here.
    return CTernBilSession(number, copy.get(), static_cast<int>(n), nullptr, currentLength, cardFlag);
}

CMyOleDateTime At(int y, int mo, int d, int h, int mi) {
    return CMyOleDateTime(y, mo, d, h, mi, 0);
}

// Gives the expected channel contents a type. A bare braced list cannot stand as an argument of
// EXPECT_EQ, because the preprocessor would split it at its commas.
std::vector<WORD> W(std::initializer_list<WORD> v) {
    return v;
}

// `blocks` copies of one block after the header, with the block count and duration patched.
Bytes LongSession(unsigned blocks, BYTE hours, BYTE minutes, const Bytes& early, const Bytes& late, unsigned lateFrom) {
    // The checksum byte at 0x53 stays as the fixture has it, so the tests built on these bytes
    // look at the tables and do not expect SESSION_VALID.
    Bytes b = petrel_test::kHeader;
    // Hours and minutes go in as plain binary, 30 minutes being 0x1E, unlike the date bytes, whose
    // hex digits are read as decimal (0x14 is the 14th).
    b[0x0B] = hours;
    b[0x0D] = minutes;
    // The block count is stored high byte first: 1,500 blocks become 0x05 and 0xDC.
    b[0x32] = static_cast<BYTE>(blocks >> 8);
    b[0x33] = static_cast<BYTE>(blocks & 0xFF);
    for (unsigned i = 0; i < blocks; ++i) {
        // `lateFrom` is the index of the first late block, so 60 makes minutes 0 to 59 early, and
        // 0 makes the whole session late.
        const Bytes& block = i < lateFrom ? early : late;
        b.insert(b.end(), block.begin(), block.end());
    }
    return b;
}

TEST(CTernBilSessionTest, HeaderOfAStoredSession) {
    const CTernBilSession s = Parse(petrel_test::kStoredSession);
    EXPECT_EQ(s.GetState(), SESSION_VALID);
    EXPECT_EQ(s.GetNumber(), 7u);
    EXPECT_EQ(s.GetDataOrigin(), ORIGIN_DEVICE);
    EXPECT_TRUE(s.GetDateTime() == At(2024, 3, 14, 22, 30));
    EXPECT_TRUE(s.GetNCDate() == At(2024, 3, 14, 22, 30).GetNCDate());
    EXPECT_EQ(s.GetAnnee(), 2024u);
    // Durations are fractions of a day, as in OLE dates: 3 minutes are 3 / 1440.
    EXPECT_DOUBLE_EQ(static_cast<double>(s.GetGlobalDuration()), 3.0 / 1440);
    EXPECT_DOUBLE_EQ(static_cast<double>(s.GetUsingDuration()), 3.0 / 1440);
    // The qualified call is needed because the derived class has a GetRampDuration of its own,
    // which hides this one. The base gives the minute spent in the ramp as a duration, the derived
    // one the setting, 15 in the table below.
    EXPECT_DOUBLE_EQ(static_cast<double>(s.CTernBaseSession::GetRampDuration()), 1.0 / 1440);
    // The means expected here differ on purpose from what the blocks would give: the rate is 14
    // where the blocks average about 11, the leak 20 where they average 43. A stored session must
    // therefore take them from its header.
    const struct {
        const char* name;
        unsigned value, expected;
    } fields[] = {
        {"FrequenceMoyenneSeance", s.GetFrequenceMoyenneSeance(), 14},
        {"ISurERatioMoyenSeance", s.GetISurERatioMoyenSeance(), 40},
        {"PourcentCycleSponSnc", s.GetPourcentCycleSponSnc(), 30},
        {"NombreCycleTotalSnc", s.GetNombreCycleTotalSnc(), 42},
        {"FuitemoyenneSeance", s.GetFuitemoyenneSeance(), 20},
        {"NombrePauseSncObs", s.GetNombrePauseSncObs(), 2},
        {"NombrePauseSncCent", s.GetNombrePauseSncCent(), 1},
        {"NombreHypopneeSncObs", s.GetNombreHypopneeSncObs(), 3},
        {"NombreHypopneeSncCent", s.GetNombreHypopneeSncCent(), 0},
        {"NombreRonflementSnc", s.GetNombreRonflementSnc(), 5},
        {"NombreRunSnc", s.GetNombreRunSnc(), 1},
        {"PreviousSessionPointer", s.GetPreviousSessionPointer(), 0x00012340},
        {"CompteurChangeReglage", s.GetCompteurChangeReglage(), 1},
        {"TempsEnInfo01", s.GetTempsEnInfo01(), 2},
        {"TimeInRampe", s.GetTimeInRampe(), 1},
        {"1mnBlocNumber", s.Get1mnBlocNumber(), 3},
        {"TimeWithoutCycle", s.GetTimeWithoutCycle(), 4},
        {"PressionCPAP", s.GetPressionCPAP(), 80},
        {"PressionCPAPPatient", s.GetPressionCPAPPatient(), 75},
        {"ConfortPressure", s.GetConfortPressure(), 60},
        {"RampDuration", s.GetRampDuration(), 15},
        {"MaxRampTime", s.GetMaxRampTime(), 45},
        {"EnableDisableFlag", s.GetEnableDisableFlag(), 0x08},
        {"IPAPSetting", s.GetIPAPSetting(), 150},
        {"EPAPSetting", s.GetEPAPSetting(), 50},
        {"BackUpFrequency", s.GetBackUpFrequency(), 120},
        {"ItoEQuotient", s.GetItoEQuotient(), 115},
        {"SensibiliteInspiBil", s.GetSensibiliteInspiBil(), 5},
        {"SensibiliteExpiBil", s.GetSensibiliteExpiBil(), 4},
        {"RiseTime", s.GetRiseTime(), 2},
        {"SessionChecksum", s.GetSessionChecksum(), 0x28},
        {"PCSessionChecksum", s.GetPCSessionChecksum(), 0x28},
        {"PressionmoyenneSeance", s.GetPressionmoyenneSeance(), 0},  // a stored session has no sums
        {"SommeAllPressure", s.GetSommeAllPressure(), 0},
    };
    for (const auto& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
}

TEST(CTernBilSessionTest, SettingsInForceComeFromTheHeader) {
    const CTernBilSession s = Parse(petrel_test::kStoredSession);
    // The same header values as the getters of the previous test, now read through the settings
    // object the session carries. The two must agree, for example 15 for the ramp time and 45 for
    // its maximum.
    const petrel::CTernBilSettings& settings = s.GetSessionSettings();
    EXPECT_EQ(settings.GetDeviceType(), SOMNIVALE_MAPLE);
    EXPECT_EQ(settings.GetConsPressure(), 80);
    EXPECT_EQ(settings.GetPatientPressure(), 75u);
    EXPECT_EQ(settings.GetComfortPressure(), 60u);
    EXPECT_EQ(settings.GetRampTime(), 15u);
    EXPECT_EQ(settings.GetMaxRampTime(), 45u);
    EXPECT_EQ(settings.GetEnableDisableFlag(), 0x08);
    EXPECT_EQ(settings.GetIPAPSetting(), 150);
    EXPECT_EQ(settings.GetEPAPSetting(), 50);
    EXPECT_EQ(settings.GetBackUpFrequency(), 120);
    EXPECT_EQ(settings.GetIERatio(), 115);
    EXPECT_EQ(settings.GetSensibiliteInspiBil(), 5);
    EXPECT_EQ(settings.GetSensibiliteExpiBil(), 4);
    EXPECT_EQ(settings.GetRiseTime(), 2);
    // Comes from header byte 0x51, the one the comparison test flips to show that a difference in
    // the settings makes two sessions differ.
    EXPECT_EQ(settings.GetCalibrationFlag(), 0x03);
    EXPECT_EQ(settings.GetNormalLimit(), 76);  // not in the header: the default
}

TEST(CTernBilSessionTest, BlocksFillChannelsDistributionsHoursAndCounts) {
    const CTernBilSession s = Parse(petrel_test::kStoredSession);
    // A block is eight bytes for one minute, and a channel collects the same byte of each block in
    // time order: the rate is byte 0, the leak byte 2, the volume byte 7. The values stay raw, so
    // the second minute's 0x13 is still in the apnea channel although the counts below leave it
    // out.
    EXPECT_EQ(s.GetChannel(Channel::CHANNEL_RESP_RATE), W({12, 10, 11}));
    EXPECT_EQ(s.GetChannel(Channel::CHANNEL_CYCLE_SPON), W({50, 30, 40}));
    EXPECT_EQ(s.GetChannel(Channel::CHANNEL_LEAK), W({16, 15, 100}));
    EXPECT_EQ(s.GetChannel(Channel::CHANNEL_APNEA), W({0x21, 0x13, 0x01}));
    EXPECT_EQ(s.GetChannel(Channel::CHANNEL_FLAGS1), W({0x00, 0x80, 0x00}));
    EXPECT_EQ(s.GetChannel(Channel::CHANNEL_FLAGS2), W({0x00, 0x80, 0x00}));
    EXPECT_EQ(s.GetChannel(Channel::CHANNEL_BYTE6), W({0x07, 0x00, 0xFF}));
    EXPECT_EQ(s.GetChannel(Channel::CHANNEL_VOLUME), W({40, 50, 30}));

    // Rates 12, 10, 11 in bins 10, 8, 9, a third of the time each, with their volumes.
    for (std::size_t bin = 0; bin < petrel::kRateBinCount; ++bin) {
        // For these rates the bin is the rate less 2, so 12 falls in bin 10. The loop runs over
        // the whole table to show that the other bins stay at 0.
        const double share = bin >= 8 && bin <= 10 ? 100.0 / 3 : 0.0;
        EXPECT_DOUBLE_EQ(s.GetRespRatesPercentageArray()[bin], share) << bin;
    }
    // With one minute in each of the three bins, the expected volume is simply that minute's own.
    EXPECT_EQ(s.GetVolumePerRespRatesArray()[10], 40);
    EXPECT_EQ(s.GetVolumePerRespRatesArray()[8], 50);
    EXPECT_EQ(s.GetVolumePerRespRatesArray()[9], 30);
    EXPECT_EQ(s.GetVolumePerRespRatesArray()[0], 0);
    // Leaks 16, 15, 100: l/s bins 2, 1, 10; l/min (10, 9, 60) bins 1, 1, 6.
    const auto& ls = s.GetLeaksPercentageArrayLS();
    // The same leaks fall differently by unit. 16 and 15 sit on either side of a l/s bin limit,
    // but converted they are 9.6, rounded to 10, and 9, which share l/min bin 1; hence two thirds
    // of the time there.
    const auto& lmin = s.GetLeaksPercentageArrayLMIN();
    EXPECT_DOUBLE_EQ(ls[1], 100.0 / 3);
    EXPECT_DOUBLE_EQ(ls[2], 100.0 / 3);
    EXPECT_DOUBLE_EQ(ls[10], 100.0 / 3);
    EXPECT_DOUBLE_EQ(lmin[1], 200.0 / 3);
    EXPECT_DOUBLE_EQ(lmin[6], 100.0 / 3);
    // Shares are not negative, so a sum of 0 shows both first bins empty.
    EXPECT_DOUBLE_EQ(ls[0] + lmin[0], 0.0);

    // The second minute's counts are left out.
    EXPECT_EQ(s.GetAH_OBSNumber_HR(), 2u);
    // Taken by hex digit, the minutes that count, 0x21 and 0x01, give 2 + 0 and 1 + 1, so 2 of
    // each kind and 4 together. With the second minute's 0x13 they would be 3 and 5.
    EXPECT_EQ(s.GetAH_CNTNumber_HR(), 2u);
    EXPECT_EQ(s.GetAHNumber_HR(), 4u);

    // The hourly rate is weighted by itself, Σr²/Σr, which means it is weighted by breaths and not
    // by minutes.
    EXPECT_EQ(s.GetRespRatePerHourArray()[0], 11);  // (144 + 100 + 121) / 33 = 11.06
    // 131 / 3 is 43.67, so the hourly leak drops its fraction, whereas the hourly rate is rounded:
    // 16.7 becomes 17 in the test of the session longer than a day.
    EXPECT_EQ(s.GetLeakPerHourArray()[0], 43);      // 131 / 3
    EXPECT_EQ(s.GetCycleSponPerHourArray()[0], 40);
    EXPECT_EQ(s.GetRespRatePerHourArray()[1], 0);

    // ASSERT and not EXPECT, so that the test stops before it reads element 0 of a list with no
    // date in it.
    ASSERT_EQ(s.GetDatesChangeSettingsCount(), 1);
    EXPECT_TRUE(s.GetArrayDatesChangeSettings()[0] == At(2024, 3, 14, 22, 32));
    EXPECT_EQ(s.GetMinSessionFreq(), 10);
    EXPECT_EQ(s.GetMaxSessionFreq(), 12);
    EXPECT_EQ(s.GetMinSessionLeak(), 15);
    EXPECT_EQ(s.GetMaxSessionLeak(), 100);
    EXPECT_EQ(s.GetMinSessionVolum(), 30);
    EXPECT_EQ(s.GetMaxSessionVolum(), 50);
    EXPECT_EQ(s.GetVolumeMoyenSeance(), 40u);
}

TEST(CTernBilSessionTest, ChecksumAndDateDecideTheState) {
    // Works on a fresh copy of the fixture for each case, so one patch never carries over into the
    // next.
    const auto patched = [](std::size_t at, int delta) {
        Bytes b = petrel_test::kStoredSession;
        b[at] = static_cast<BYTE>(b[at] + delta);
        return b;
    };
    Bytes noMonth = petrel_test::kStoredSession;
    noMonth[0x03] = 0x00;
    // The checksum is a plain byte sum: taking the month's 3 away lowers it from 0x28 to 0x25.
    // Without this adjustment the case would end as a bad checksum and never reach the date test.
    noMonth[0x53] = 0x28 - 3;  // the sum without the month: the checksum still matches
    Bytes noMonthBadSum = noMonth;
    // Date and checksum are both wrong here, and the checksum decides the state.
    noMonthBadSum[0x53] = 0x28;
    Bytes highByte = petrel_test::kStoredSession;
    highByte[0x12] = 0x55;  // high byte of a one-byte field: neither read nor summed

    // Offsets 9 and 23 after the header are the second byte of the second block and the last byte
    // of the third, so the sum is shown to run to the very end of the blocks. One up and one down
    // show that neither direction is tolerated.
    const struct {
        const char* name;
        Bytes bytes;
        SESSION_STATE state;
    } cases[] = {
        {"as written", petrel_test::kStoredSession, SESSION_VALID},
        {"a block byte one more", patched(0x54 + 9, +1), SESSION_BAD_CHECKSUM},
        {"a block byte one less", patched(0x54 + 23, -1), SESSION_BAD_CHECKSUM},
        {"a header word one more", patched(0x1D, +1), SESSION_BAD_CHECKSUM},
        {"the checksum one less", patched(0x53, -1), SESSION_BAD_CHECKSUM},
        {"high byte of a byte field", highByte, SESSION_VALID},
        {"no month, checksum right", noMonth, SESSION_INVALID_DATE},
        {"no month, checksum wrong", noMonthBadSum, SESSION_BAD_CHECKSUM},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.bytes).GetState(), c.state) << c.name;
}

TEST(CTernBilSessionTest, TwoDigitYearsBecomeFullYearsOnlyWithDayAndMonth) {
    // 96 to 99 belong to the 1900s and 00 to 95 to the 2000s, tested on both sides of the limit.
    // With a day or month of 0 the year stays at its two digits. 31 February has both, so its year
    // becomes 2024 although the date is invalid.
    const struct {
        BYTE day, month, year;
        unsigned expected;
        bool valid;
    } cases[] = {
        {0x14, 0x03, 0x95, 2095, true},  {0x14, 0x03, 0x96, 1996, true}, {0x14, 0x03, 0x00, 2000, true},
        {0x14, 0x03, 0x99, 1999, true},  {0x00, 0x03, 0x21, 21, false},  {0x14, 0x00, 0x21, 21, false},
        {0x31, 0x02, 0x24, 2024, false},  // 31 February
    };
    for (const auto& c : cases) {
        Bytes b = petrel_test::kStoredSession;
        b[0x01] = c.day;
        b[0x03] = c.month;
        b[0x05] = c.year;
        const CTernBilSession s = Parse(b);
        EXPECT_EQ(s.GetAnnee(), c.expected) << int(c.year);
        EXPECT_EQ(s.GetDateTime().GetStatus() == COleDateTime::valid, c.valid) << int(c.year);
        if (!c.valid) {
            // The patched date bytes also alter the sum, and the checksum byte is not corrected
            // for it, so this asks just for a state other than valid. The exact states belong to
            // the previous test.
            EXPECT_NE(s.GetState(), SESSION_VALID) << int(c.day) << "/" << int(c.month);
        }
    }
}

TEST(CTernBilSessionTest, SessionInProgressTakesItsMeansFromTheRunningSums) {
    Bytes bytes = petrel_test::kSessionInProgress;
    bytes[0x53] = 0x00;  // no checksum yet
    // The length of 2 is what makes the parser expect running sums: 32 bytes between the header's
    // end at 0x54 and the blocks at 0x74.
    const CTernBilSession s = Parse(bytes, 2);
    EXPECT_EQ(s.GetState(), SESSION_NOT_CHECKED);
    EXPECT_EQ(s.GetCurrentSessionLength(), 2u);
    // Means are rounded to the nearest, halves upwards. Pressure: 100000 / 1000 = 100. Leak: 90 /
    // 4 = 22.5, so 23. The other three divide by the header's 42 cycles: 620 / 42 = 14.8 gives 15,
    // 1491 / 42 = 35.5 gives 36, and 21 spontaneous cycles are 50 %.
    const struct {
        const char* name;
        unsigned value, expected;
    } fields[] = {
        {"PressionmoyenneSeance", s.GetPressionmoyenneSeance(), 100},
        {"NombreCycleNonValide", s.GetNombreCycleNonValide(), 1},
        {"NombreCycleNormal", s.GetNombreCycleNormal(), 40},
        {"NombreCycleIntermediaire", s.GetNombreCycleIntermediaire(), 1},
        {"NombreCycleFlowLimite", s.GetNombreCycleFlowLimite(), 2},
        {"ComptEchToutePressSansInfo1", s.GetComptEchToutePressSansInfo1(), 1000},
        {"SommeAllPressure", s.GetSommeAllPressure(), 100000},
        {"LeakSampleCounterSnc", s.GetLeakSampleCounterSnc(), 4},
        {"CompteurCycleSpontaneTotal", s.GetCompteurCycleSpontaneTotal(), 21},
        {"LeakSampleSumSnc", s.GetLeakSampleSumSnc(), 90},
        {"SommeFrequenceSnc", s.GetSommeFrequenceSnc(), 620},
        {"SommeRatioIsurESnc", s.GetSommeRatioIsurESnc(), 1491},
        {"FuitemoyenneSeance", s.GetFuitemoyenneSeance(), 23},
        {"FrequenceMoyenneSeance", s.GetFrequenceMoyenneSeance(), 15},
        {"ISurERatioMoyenSeance", s.GetISurERatioMoyenSeance(), 36},
        {"PourcentCycleSponSnc", s.GetPourcentCycleSponSnc(), 50},
    };
    for (const auto& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
    EXPECT_EQ(s.GetChannel(Channel::CHANNEL_RESP_RATE), W({12, 10, 11}));  // the blocks at 0x74

    // A divisor of 0 keeps the header's value.
    Bytes none = petrel_test::kSessionInProgress;
    // Clears the two sample counters, for pressure and for leak; the cycle count cleared next is
    // the divisor of the other three means.
    for (std::size_t at : {0x5E, 0x5F, 0x64, 0x65}) none[at] = 0;
    none[0x18] = none[0x19] = 0;  // no cycles
    const CTernBilSession kept = Parse(none, 5);
    // The record holds 99 where its sums would give 100, so the kept value and the computed one
    // can be told apart.
    EXPECT_EQ(kept.GetPressionmoyenneSeance(), 99);
    EXPECT_EQ(kept.GetFuitemoyenneSeance(), 20);
    EXPECT_EQ(kept.GetFrequenceMoyenneSeance(), 14);
    EXPECT_EQ(kept.GetISurERatioMoyenSeance(), 40);
    EXPECT_EQ(kept.GetPourcentCycleSponSnc(), 30);

    // Sums of a damaged record far beyond what their bytes hold: the means stay at the bytes' top.
    Bytes huge = petrel_test::kSessionInProgress;
    // Fills the three four-byte sums of leak, rate and ratio. Rounding has to be done in more than
    // 32 bits: 0xFFFFFFFF plus half the divisor of 4 would wrap to 1 and give a mean of 0 instead
    // of 255.
    for (std::size_t at = 0x68; at < 0x74; ++at) huge[at] = 0xFF;
    huge[0x18] = 0x00;
    huge[0x19] = 0x01;  // one cycle
    const CTernBilSession top = Parse(huge, 2);
    EXPECT_EQ(top.GetFuitemoyenneSeance(), 255);
    EXPECT_EQ(top.GetFrequenceMoyenneSeance(), 255);
    EXPECT_EQ(top.GetISurERatioMoyenSeance(), 255);
    // 21 spontaneous cycles out of one make 2100 %. The limit is what a byte can hold, not 100.
    EXPECT_EQ(top.GetPourcentCycleSponSnc(), 255);

    // Length 1: no running sums, the blocks right after the header, still no checksum test.
    Bytes one = petrel_test::kStoredSession;
    one[0x53] = 0x00;
    // Running sums begin with length 2. At length 1 the blocks are read from 0x54, and a parser
    // that skipped 32 bytes here would run past the end of the record.
    const CTernBilSession first = Parse(one, 1);
    EXPECT_EQ(first.GetState(), SESSION_NOT_CHECKED);
    EXPECT_EQ(first.GetChannel(Channel::CHANNEL_RESP_RATE), W({12, 10, 11}));
    EXPECT_EQ(first.GetFuitemoyenneSeance(), 20);
}

TEST(CTernBilSessionTest, SessionNumberZeroStopsAfterTheHeader) {
    const CTernBilSession s = Parse(petrel_test::kStoredSession, 0, 0);
    // The fixture's checksum is right, yet the state stays unchecked, because the parser returns
    // before it gets to the blocks and the sum over them.
    EXPECT_EQ(s.GetState(), SESSION_NOT_CHECKED);
    EXPECT_EQ(s.Get1mnBlocNumber(), 3u);
    EXPECT_TRUE(s.GetChannel(Channel::CHANNEL_RESP_RATE).empty());
    EXPECT_DOUBLE_EQ(s.GetRespRatesPercentageArray()[10], 0.0);
    // Minimum and maximum start at the opposite ends of a byte, so that the first block read
    // replaces both. With no block read they keep these values, which a caller must not take for
    // measurements.
    EXPECT_EQ(s.GetMinSessionFreq(), 255);
    EXPECT_EQ(s.GetMaxSessionFreq(), 0);
    EXPECT_EQ(s.GetDatesChangeSettingsCount(), 0);
}

TEST(CTernBilSessionTest, CardFlagMarksTheOrigin) {
    EXPECT_EQ(Parse(petrel_test::kStoredSession, 0, 7, 1).GetDataOrigin(), ORIGIN_MEMORY_CARD);
    // The flag is compared with 1 and not merely tested for non-zero: 2 still means the device.
    EXPECT_EQ(Parse(petrel_test::kStoredSession, 0, 7, 2).GetDataOrigin(), ORIGIN_DEVICE);
}

TEST(CTernBilSessionTest, NinetyBlocksMakeAFullAndAHalfHour) {
    // Minutes 0-59: 10/min, 50 %, leak 30; minutes 60-89: 20/min, 20 %, leak 60.
    const Bytes early = {10, 50, 30, 0, 0, 0, 0, 40};
    const Bytes late = {20, 20, 60, 0, 0, 0, 0, 40};
    const CTernBilSession s = Parse(LongSession(90, 1, 30, early, late, 60));
    EXPECT_EQ(s.GetRespRatePerHourArray()[0], 10);
    EXPECT_EQ(s.GetLeakPerHourArray()[0], 30);
    EXPECT_EQ(s.GetCycleSponPerHourArray()[0], 50);
    EXPECT_EQ(s.GetRespRatePerHourArray()[1], 20);
    // 30 minutes of leak 60 add up to 1,800. Divided by a full hour that would be 30.
    EXPECT_EQ(s.GetLeakPerHourArray()[1], 60);  // over the 30 minutes of the hour, not 60
    EXPECT_EQ(s.GetCycleSponPerHourArray()[1], 20);
    EXPECT_EQ(s.GetRespRatePerHourArray()[2], 0);
    // 60 of the 90 minutes were at 10/min, in bin 8. The shares are taken over the whole session
    // and not by hour.
    EXPECT_DOUBLE_EQ(s.GetRespRatesPercentageArray()[8], 200.0 / 3);
    EXPECT_DOUBLE_EQ(s.GetRespRatesPercentageArray()[18], 100.0 / 3);
}

TEST(CTernBilSessionTest, SessionLongerThanADayKeepsItsLastHoursInTheTableEnd) {
    // 1,500 blocks: 10/min and leak 30 for the first day, 20/min and leak 90 after it. Hour 23
    // holds minutes 1380 to 1499: Σr²/Σr = (60 × 100 + 60 × 400) / (60 × 10 + 60 × 20) = 16.7.
    const Bytes early = {10, 0, 30, 0, 0, 0, 0, 0};
    const Bytes late = {20, 0, 90, 0, 0, 0, 0, 0};
    const CTernBilSession s = Parse(LongSession(1500, 25, 0, early, late, 1440));
    // The channel keeps every minute; it is the hourly tables that stop at 24 entries, with
    // minutes from 1440 on added to the last.
    EXPECT_EQ(s.GetChannel(Channel::CHANNEL_RESP_RATE).size(), 1500u);
    for (std::size_t h = 0; h < 23; ++h) {
        EXPECT_EQ(s.GetRespRatePerHourArray()[h], 10) << h;
        EXPECT_EQ(s.GetLeakPerHourArray()[h], 30) << h;
    }
    EXPECT_EQ(s.GetRespRatePerHourArray()[23], 17);
    // Both halves of the last entry count equally: (60 × 30 + 60 × 90) / 120 = 60. Dividing by 60
    // minutes would give 120.
    EXPECT_EQ(s.GetLeakPerHourArray()[23], 60);
}

TEST(CTernBilSessionTest, BuffersShorterThanTheirRecordMakeABrokenSession) {
    // The sizes stop just short of what is needed: 23 of 24 block bytes, 31 of 32 bytes of sums,
    // two blocks of three. The last case is not cut but announces three blocks, 24 bytes, with
    // three bytes behind the header.
    const struct {
        const char* name;
        Bytes bytes;
        unsigned long currentLength;
        int size;
    } cases[] = {
        {"no bytes", {}, 0, 0},
        {"half a header", petrel_test::kStoredSession, 0, 40},
        {"header without its blocks", petrel_test::kStoredSession, 0, 0x54},
        {"the last block cut", petrel_test::kStoredSession, 0, 0x54 + 23},
        {"running sums cut", petrel_test::kSessionInProgress, 2, 0x54 + 31},
        {"blocks after the sums cut", petrel_test::kSessionInProgress, 2, 0x74 + 16},
        {"block count beyond the buffer", LongSession(3, 0, 3, {1}, {1}, 0), 0, -1},
    };
    for (const auto& c : cases) {
        const CTernBilSession s = Parse(c.bytes, c.currentLength, 7, 0, c.size);
        EXPECT_EQ(s.GetState(), SESSION_BAD_CHECKSUM) << c.name;
        // Blocks that did arrive whole are dropped too, so a broken session never shows part of
        // its minutes. Its state is a bad checksum even in progress, where no checksum is tested.
        EXPECT_TRUE(s.GetChannel(Channel::CHANNEL_RESP_RATE).empty()) << c.name;
    }
    // A null buffer with a length.
    const CTernBilSession none(7, nullptr, 100, nullptr, 0, 0);
    // 100 is more than the header's 84 bytes, so a test of the length alone would let the null
    // pointer through.
    EXPECT_EQ(none.GetState(), SESSION_BAD_CHECKSUM);
}

TEST(CTernBilSessionTest, AverageRespRateOverAWindow) {
    const CTernBilSession s = Parse(petrel_test::kStoredSession);  // 22:30 to 22:33, rates 12, 10, 11
    // The window is cut to the session, and its end is exclusive: up to 22:31 takes in the first
    // minute alone. Part of a session is weighted like the hourly rate, (100 + 121) / (10 + 11) =
    // 221 / 21, but not rounded. A window covering it all returns the header's 14 and ignores the
    // blocks.
    const struct {
        const char* name;
        CMyOleDateTime from, to;
        double expected;
    } cases[] = {
        {"the whole session: the header's mean", At(2024, 3, 14, 22, 0), At(2024, 3, 14, 23, 0), 14},
        {"the last two minutes", At(2024, 3, 14, 22, 31), At(2024, 3, 14, 22, 40), 221.0 / 21},
        {"the first minute", At(2024, 3, 14, 22, 0), At(2024, 3, 14, 22, 31), 12},
        {"after the session", At(2024, 3, 15, 1, 0), At(2024, 3, 15, 2, 0), 0},
        {"before the session", At(2024, 3, 14, 20, 0), At(2024, 3, 14, 21, 0), 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(s.GetAverageRespRate(c.from, c.to), c.expected) << c.name;

    // A duration longer than its blocks: the minutes without a block are not read.
    Bytes longer = petrel_test::kStoredSession;
    // The session now claims 2 hours and 3 minutes but still has three blocks, so both windows lie
    // inside its duration while the second has no block at all. That one must give 0 and not
    // divide by an empty sum.
    longer[0x0B] = 2;
    const CTernBilSession l = Parse(longer);
    EXPECT_DOUBLE_EQ(l.GetAverageRespRate(At(2024, 3, 14, 22, 32), At(2024, 3, 14, 23, 50)), 11);
    EXPECT_DOUBLE_EQ(l.GetAverageRespRate(At(2024, 3, 14, 23, 0), At(2024, 3, 14, 23, 50)), 0);
}

TEST(CTernBilSessionTest, CopiesAreWholeAndComparisonsUseTheirFieldList) {
    const CTernBilSession s = Parse(petrel_test::kStoredSession);
    const CTernBilSession copy(s);
    EXPECT_FALSE(copy != s);
    EXPECT_EQ(copy.GetChannel(Channel::CHANNEL_LEAK), s.GetChannel(Channel::CHANNEL_LEAK));
    EXPECT_EQ(copy.GetSessionChecksum(), 0x28);
    EXPECT_EQ(copy.GetDatesChangeSettingsCount(), 1);
    EXPECT_EQ(copy.GetLeakPerHourArray(), s.GetLeakPerHourArray());
    CTernBilSession assigned;
    assigned = s;
    EXPECT_FALSE(assigned != s);
    const CTernBilSession& same = assigned;
    // Self-assignment has to leave the channels as they were; an operator that emptied its own
    // vectors before copying would lose them here.
    assigned = same;
    EXPECT_EQ(assigned.GetChannel(Channel::CHANNEL_VOLUME), W({40, 50, 30}));
    // The caller owns what AllocCopy returns and deletes it through the base type. The cast below
    // shows that the copy is a whole session and not just its base part.
    const std::unique_ptr<TimeStampedElement> allocated(s.AllocCopy());
    const auto* asSession = dynamic_cast<const CTernBilSession*>(allocated.get());
    ASSERT_NE(asSession, nullptr);
    EXPECT_TRUE(*asSession == s);

    // Read as a first session in progress, which has no checksum, so that the state stays the
    // same whatever byte changes.
    const CTernBilSession unchecked = Parse(petrel_test::kStoredSession, 1);
    // Flips the lowest bit of one byte and compares the result with the unpatched parse, both read
    // with length 1.
    const auto differs = [&](std::size_t at) {
        Bytes b = petrel_test::kStoredSession;
        b[at] ^= 0x01;
        return Parse(b, 1) != unchecked;
    };
    // Equality covers header fields and settings but neither the checksum nor the blocks. Two
    // sessions whose minutes differ under the same header therefore compare equal, so != cannot be
    // used to detect changed block data.
    const struct {
        const char* name;
        std::size_t at;
        bool differs;
    } cases[] = {
        {"minute", 0x09, true},         {"mean leak", 0x1B, true},         {"previous pointer", 0x2B, true},
        {"time in ramp", 0x31, true},   {"rise time", 0x4F, true},         {"calibration (settings)", 0x51, true},
        {"checksum byte", 0x53, false}, {"block volume", 0x54 + 7, false}, {"block rate", 0x54 + 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(differs(c.at), c.differs) << c.name;
    EXPECT_TRUE(Parse(petrel_test::kStoredSession, 0, 8) != s);  // the number is the base's

    Bytes later = petrel_test::kStoredSession;
    // One hour later, 23:30 instead of 22:30. The checksum no longer matches, which does not
    // matter to the ordering.
    later[0x07] = 0x23;
    const CTernBilSession t = Parse(later);
    EXPECT_TRUE(s < t);
    EXPECT_TRUE(t > s);
    EXPECT_FALSE(s > t);
}

}  // namespace
