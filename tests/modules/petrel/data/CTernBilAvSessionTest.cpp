// Averages of bilevel sessions and of nights, checked against values worked out by hand from
// the session fixture: duration-weighted means, the cycle-weighted rate, extremes, sums,
// weighted distributions, date ranges, and sets that hold nothing.

#include <gtest/gtest.h>

#include <deque>

#include "modules/petrel/data/CTernBilAvSession.h"
#include "tests/modules/petrel/data/SessionFixtures.h"

namespace {

using petrel::CTernBilAvSession;
using petrel::CTernBilSession;
using petrel_test::Bytes;

// Durations are fractions of a day, as in OLE dates, so an hour is 1/24 and a minute 1/1440.
constexpr double kHour = 1.0 / 24;
constexpr double kMinute = 1.0 / 1440;

CMyOleDateTime At(int y, int mo, int d, int h, int mi) {
    return CMyOleDateTime(y, mo, d, h, mi, 0);
}

// The fixture session (bins 8, 9, 10 a third each; volumes 40, 50, 30; leaks 16, 15, 100;
// 2 + 2 block counts; INFO01 2; ramp 1 minute) on another day and with other header means.
struct Night {
    // The day's decimal digits are written as hex digits, so 0x14 is the 14th. The hours below are
    // plain binary. Tests fill this struct by position, so the order of the fields must stay.
    BYTE day = 0x14;
    BYTE hours = 2;
    BYTE leak = 10;
    BYTE rate = 12;
    WORD cycles = 1000;
    // In tenths: 120 is a backup rate of 12.0.
    BYTE backup = 120;
    BYTE ramp = 1;
    BYTE firstVolume = 40;
};

// Patches a copy of the stored fixture, so each session differs from the others only in the bytes
// set here.
CTernBilSession Make(const Night& n) {
    Bytes b = petrel_test::kStoredSession;
    b[0x01] = n.day;
    // Duration and use get the same whole hours, and the next line clears their minutes. This
    // keeps the weights exact, 2 and 6 in the main fixture.
    b[0x0B] = b[0x0F] = n.hours;
    b[0x0D] = b[0x11] = 0;
    b[0x1B] = n.leak;
    b[0x13] = n.rate;
    // High byte first: 1000 is 0x03E8, stored as 0x03 and then 0xE8.
    b[0x18] = static_cast<BYTE>(n.cycles >> 8);
    b[0x19] = static_cast<BYTE>(n.cycles & 0xFF);
    b[0x47] = n.backup;
    b[0x31] = n.ramp;
    // The minute blocks start at 0x54 and take 8 bytes each. This is the last byte of the first
    // block, which holds that minute's volume.
    b[0x54 + 7] = n.firstVolume;
    return CTernBilSession(1, b.data(), static_cast<int>(b.size()), nullptr, 0, 0);
}

// Taking the getter as a member pointer lets one helper serve all four distributions. The element
// added beforehand would make the size one too large if a getter appended instead of replacing.
CArray<double> Array(const CTernBilAvSession& a, int (CTernBilAvSession::*get)(CArray<double>&) const) {
    CArray<double> out;
    out.Add(-1);  // emptied first
    (a.*get)(out);
    return out;
}

class CTernBilAvSessionTest : public ::testing::Test {
protected:
    // 2 h with leak 10, rate 12 over 1000 cycles; 6 h the next night with leak 30, rate 18 over
    // 3000 cycles, backup 15.0, no ramp, and a first-minute volume of 60 (mean volume 46).
    CTernBilAvSessionTest() : first(Make({})), second(Make({0x15, 6, 30, 18, 3000, 150, 0, 60})) {
        both.Add(&first);
        both.Add(&second);
    }

    CTernBilSession first;
    CTernBilSession second;
    // Holds the addresses of the two members above, so tests can check by pointer which session an
    // average refers to.
    CTernBilAvSession::SessionArray both;
};

// The figures that must come out the same whether the sessions are averaged directly, through a
// copy, through nights or through a date range. The extremes of the rate are left out, because
// they depend on the path taken.
void ExpectTheTwoSessions(const CTernBilAvSession& a) {
    // An unweighted mean would give 20, so this also proves the weighting by duration.
    EXPECT_DOUBLE_EQ(a.GetLeak(), 25.0);      // (2 × 10 + 6 × 30) / 8
    EXPECT_DOUBLE_EQ(a.GetRespRate(), 16.5);  // (12 × 1000 + 18 × 3000) / 4000
    // The second session's minutes hold 60, 50 and 30, a mean of 46.67 that enters as the whole
    // number 46.
    EXPECT_DOUBLE_EQ(a.GetVolum(), 44.5);     // (2 × 40 + 6 × 46) / 8
    EXPECT_DOUBLE_EQ(a.GetPourcentCycleSpon(), 30.0);
    // Durations are sums of binary fractions of a day, so they are compared with a small tolerance
    // rather than exactly.
    EXPECT_NEAR(static_cast<double>(a.GetGlobalDuration()), 8 * kHour, 1e-12);
    EXPECT_NEAR(static_cast<double>(a.GetMinGlobalDuration()), 2 * kHour, 1e-12);
    EXPECT_NEAR(static_cast<double>(a.GetMaxGlobalDuration()), 6 * kHour, 1e-12);
    EXPECT_NEAR(static_cast<double>(a.GetUsageDuration()), 8 * kHour, 1e-12);
    EXPECT_NEAR(static_cast<double>(a.GetMinUsageDuration()), 2 * kHour, 1e-12);
    EXPECT_NEAR(static_cast<double>(a.GetMaxUsageDuration()), 6 * kHour, 1e-12);
    EXPECT_DOUBLE_EQ(a.GetBackupFrMin(), 12.0);
    EXPECT_DOUBLE_EQ(a.GetBackupFrMax(), 15.0);
    const struct {
        const char* name;
        int value, expected;
    } sums[] = {
        {"ApneasOBS", a.GetApneasOBS(), 4},
        {"ApneasCA", a.GetApneasCA(), 2},
        {"HypopneasOBS", a.GetHypopneasOBS(), 6},
        {"HypopneasCA", a.GetHypopneasCA(), 0},
        {"Snorings", a.GetSnorings(), 10},
        {"Runs", a.GetRuns(), 2},
        {"SettingsChanges", a.GetSettingsChanges(), 2},
        {"1mnBlocNumber", a.Get1mnBlocNumber(), 6},
        {"AH_OBS_HR", a.GetAH_OBS_HR(), 4},
        {"AH_CNT_HR", a.GetAH_CNT_HR(), 4},
        {"AH_HR", a.GetAH_HR(), 8},
        {"DatesChangeSettings", a.GetDatesChangeSettingsCount(), 2},
        {"Sessions", a.GetSessionCount(), 2},
    };
    // Both sessions keep the fixture's minute blocks, so counts add up: 3 one-minute blocks each
    // make 6.
    for (const auto& s : sums) EXPECT_EQ(s.value, s.expected) << s.name;
    EXPECT_NEAR(static_cast<double>(a.GetINFO1Duration()), 4 * kMinute, 1e-12);
    EXPECT_NEAR(static_cast<double>(a.GetTimeInRamp()), 1 * kMinute, 1e-12);
    // Dividing by both sessions would give half a minute. The one without ramp time is left out of
    // the divisor.
    EXPECT_NEAR(static_cast<double>(a.GetAverageTimeInRamp()), 1 * kMinute, 1e-12);  // one used the ramp

    const CArray<double> rates = Array(a, &CTernBilAvSession::GetRespRatesPercentageArray);
    const CArray<double> volumes = Array(a, &CTernBilAvSession::GetVolumePerRespRatesArray);
    ASSERT_EQ(rates.GetSize(), 30);
    ASSERT_EQ(volumes.GetSize(), 30);
    for (INT_PTR bin = 0; bin < 30; ++bin) {
        EXPECT_NEAR(rates[bin], bin >= 8 && bin <= 10 ? 100.0 / 3 : 0.0, 1e-9) << bin;
        if (bin < 8 || bin > 10) {
            EXPECT_EQ(volumes[bin], 0.0) << bin;  // no time, no volume
        }
    }
    // Only this bin differs between the sessions: it holds the first minute, 40 in one and 60 in
    // the other. The two bins below have the same volume in both, so weighting leaves them at 50
    // and 30.
    EXPECT_NEAR(volumes[10], 55.0, 1e-9);  // (2 × 40 + 6 × 60) / 8
    EXPECT_NEAR(volumes[8], 50.0, 1e-9);
    EXPECT_NEAR(volumes[9], 30.0, 1e-9);
    const CArray<double> ls = Array(a, &CTernBilAvSession::GetLeaksPercentageArrayLS);
    const CArray<double> lmin = Array(a, &CTernBilAvSession::GetLeaksPercentageArrayLMIN);
    ASSERT_EQ(ls.GetSize(), 27);
    ASSERT_EQ(lmin.GetSize(), 17);
    EXPECT_NEAR(ls[2], 100.0 / 3, 1e-9);
    EXPECT_NEAR(ls[10], 100.0 / 3, 1e-9);
    // Two of the three minutes share a bin on this scale, while bins 2 and 10 of the other scale
    // hold one minute each.
    EXPECT_NEAR(lmin[1], 200.0 / 3, 1e-9);
    EXPECT_EQ(ls[26], 0.0);
    EXPECT_EQ(lmin[16], 0.0);
}

TEST_F(CTernBilAvSessionTest, NothingToAverageLeavesTheDefaults) {
    CTernBilAvSession a;
    // The type of the empty array picks the overload, so both the session and the average version
    // are covered.
    EXPECT_EQ(a.ProcessAverageSession(CTernBilAvSession::SessionArray()), 0);
    EXPECT_EQ(a.ProcessAverageSession(CTernBilAvSession::AverageArray()), 0);
    // With nothing averaged, the backup limits stay at their starting values of 0 and 25, not at a
    // computed rate.
    EXPECT_DOUBLE_EQ(a.GetBackupFrMax(), 25.0);
    EXPECT_DOUBLE_EQ(a.GetBackupFrMin(), 0.0);
    EXPECT_DOUBLE_EQ(a.GetLeak(), 0.0);
    EXPECT_EQ(a.GetSessionCount(), 0);
    EXPECT_EQ(a.GetLastSessionPtr(), nullptr);
    // The arrays keep their full length even when empty of data, so a caller can index by bin
    // without checking for a result first.
    EXPECT_EQ(Array(a, &CTernBilAvSession::GetRespRatesPercentageArray).GetSize(), 30);
    EXPECT_EQ(Array(a, &CTernBilAvSession::GetVolumePerRespRatesArray).GetSize(), 30);
    EXPECT_EQ(Array(a, &CTernBilAvSession::GetLeaksPercentageArrayLS).GetSize(), 27);
    EXPECT_EQ(Array(a, &CTernBilAvSession::GetLeaksPercentageArrayLMIN).GetSize(), 17);
}

TEST_F(CTernBilAvSessionTest, AverageOfSessions) {
    CTernBilAvSession a;
    ASSERT_EQ(a.ProcessAverageSession(both), 1);
    ExpectTheTwoSessions(a);
    EXPECT_TRUE(a.GetDateTime() == At(2024, 3, 14, 22, 30));
    // Extremes start from the first session's means and take each session's own.
    EXPECT_DOUBLE_EQ(a.GetRespRateMin(), 10.0);
    // The second session's mean rate of 18 does not raise the maximum. Only the first session's
    // mean of 12 is a starting value; after that the sessions' own extremes count.
    EXPECT_DOUBLE_EQ(a.GetRespRateMax(), 12.0);
    // The first session's mean of 10 is lower than its lowest single minute of 15, so here the
    // starting value wins.
    EXPECT_DOUBLE_EQ(a.GetMinLeak(), 10.0);
    EXPECT_DOUBLE_EQ(a.GetMaxLeak(), 100.0);
    EXPECT_DOUBLE_EQ(a.GetVolumMin(), 30.0);
    EXPECT_DOUBLE_EQ(a.GetVolumMax(), 60.0);
    EXPECT_EQ(a.GetSessionPtrAt(0), &first);
    EXPECT_EQ(a.GetLastSessionPtr(), &second);
    // An index just past the last session gives null instead of reading outside the array.
    EXPECT_EQ(a.GetSessionPtrAt(2), nullptr);

    // A copy shares the sessions, never copies them.
    const CTernBilAvSession copy(a);
    // The pointers are equal, so the sessions must outlive the copy as well as the original.
    EXPECT_EQ(copy.GetLastSessionPtr(), &second);
    ExpectTheTwoSessions(copy);
}

TEST_F(CTernBilAvSessionTest, AverageOfNights) {
    CTernBilAvSession night1, night2;
    CTernBilAvSession::SessionArray one, two;
    one.Add(&first);
    two.Add(&second);
    ASSERT_EQ(night1.ProcessAverageSession(one), 1);
    ASSERT_EQ(night2.ProcessAverageSession(two), 1);
    CTernBilAvSession::AverageArray nights;
    nights.Add(&night2);  // the later night first: the date is the earliest
    nights.Add(&night1);
    CTernBilAvSession period;
    ASSERT_EQ(period.ProcessAverageSession(nights), 1);
    // Averaging in two steps loses nothing, because each night passes on its duration and its
    // cycles as weights: 2 h and 6 h, 1000 and 3000.
    ExpectTheTwoSessions(period);
    EXPECT_TRUE(period.GetDateTime() == At(2024, 3, 14, 22, 30));
    // From the first night's rate (18), then the nights' own extremes.
    EXPECT_DOUBLE_EQ(period.GetRespRateMin(), 10.0);
    // The later night was added first, so its mean of 18 is the starting value. The direct average
    // of the same sessions gave 12.
    EXPECT_DOUBLE_EQ(period.GetRespRateMax(), 18.0);
    EXPECT_DOUBLE_EQ(period.GetMaxLeak(), 100.0);
    // Sessions keep the order in which the nights were added and are not sorted by date.
    EXPECT_EQ(period.GetSessionPtrAt(0), &second);
}

TEST_F(CTernBilAvSessionTest, EqualBackupRatesStayThemselves) {
    CTernBilSession a = Make({});
    CTernBilSession b = Make({0x15});
    CTernBilAvSession::SessionArray sessions;
    sessions.Add(&a);
    sessions.Add(&b);
    CTernBilAvSession night;
    night.ProcessAverageSession(sessions);
    // Equal rates are the case where the limits could be left at their starting values of 0 and
    // 25. Both must become 12.0.
    EXPECT_DOUBLE_EQ(night.GetBackupFrMin(), 12.0);
    EXPECT_DOUBLE_EQ(night.GetBackupFrMax(), 12.0);
    CTernBilAvSession::AverageArray nights;
    nights.Add(&night);
    // Adding the same night twice gives the second level equal limits to merge as well.
    nights.Add(&night);
    CTernBilAvSession period;
    period.ProcessAverageSession(nights);
    EXPECT_DOUBLE_EQ(period.GetBackupFrMin(), 12.0);
    EXPECT_DOUBLE_EQ(period.GetBackupFrMax(), 12.0);
}

TEST_F(CTernBilAvSessionTest, DateRangesIncludeBothEnds) {
    CTernBilAvSession a;
    // Only the first night, dated from the range's start.
    ASSERT_EQ(a.ProcessAverageSession(both, At(2024, 3, 14, 12, 0), At(2024, 3, 15, 12, 0)), 1);
    EXPECT_EQ(a.GetSessionCount(), 1);
    // The leak of 10 is the first session's own, so the second did not enter the mean.
    EXPECT_DOUBLE_EQ(a.GetLeak(), 10.0);
    // The date is the start of the range, not the session's own 22:30.
    EXPECT_TRUE(a.GetDateTime() == At(2024, 3, 14, 12, 0));
    // A session starting exactly at the end is in.
    ASSERT_EQ(a.ProcessAverageSession(both, At(2024, 3, 14, 22, 30), At(2024, 3, 15, 22, 30)), 1);
    ExpectTheTwoSessions(a);
    // From later than to: 0 and nothing changed.
    EXPECT_EQ(a.ProcessAverageSession(both, At(2024, 3, 16, 0, 0), At(2024, 3, 15, 0, 0)), 0);
    // Both this call and the next one with an empty range return 0, but a reversed range keeps the
    // former results while an empty one clears them.
    ExpectTheTwoSessions(a);
    // Nothing inside: cleared, dated from the start.
    EXPECT_EQ(a.ProcessAverageSession(both, At(2024, 4, 1, 0, 0), At(2024, 4, 2, 0, 0)), 0);
    EXPECT_EQ(a.GetSessionCount(), 0);
    EXPECT_TRUE(a.GetDateTime() == At(2024, 4, 1, 0, 0));

    CTernBilAvSession night1, night2;
    CTernBilAvSession::SessionArray one, two;
    one.Add(&first);
    two.Add(&second);
    night1.ProcessAverageSession(one);
    night2.ProcessAverageSession(two);
    CTernBilAvSession::AverageArray nights;
    nights.Add(&night1);
    nights.Add(&night2);
    CTernBilAvSession period;
    ASSERT_EQ(period.ProcessAverageSession(nights, At(2024, 3, 15, 0, 0), At(2024, 3, 15, 22, 30)), 1);
    // The second night starts exactly at the end of the range and is counted, as with sessions.
    EXPECT_EQ(period.GetSessionCount(), 1);
    EXPECT_DOUBLE_EQ(period.GetLeak(), 30.0);
    EXPECT_TRUE(period.GetDateTime() == At(2024, 3, 15, 22, 30));  // the night's own date
    EXPECT_EQ(period.ProcessAverageSession(nights, At(2024, 3, 16, 0, 0), At(2024, 3, 15, 0, 0)), 0);
    EXPECT_DOUBLE_EQ(period.GetLeak(), 30.0);
}

// The totals used as divisors are 0 here, and each mean must come out as 0 rather than as a
// division by zero.
TEST_F(CTernBilAvSessionTest, SessionsWithoutDurationOrCyclesGiveZeroMeans) {
    CTernBilSession a = Make({0x14, 0, 10, 12, 1000});
    CTernBilSession b = Make({0x15, 0, 30, 18, 0});
    CTernBilAvSession::SessionArray sessions;
    sessions.Add(&a);
    sessions.Add(&b);
    CTernBilAvSession night;
    // The sessions are still taken, so the result is 1 even though they add no duration.
    ASSERT_EQ(night.ProcessAverageSession(sessions), 1);
    EXPECT_DOUBLE_EQ(night.GetLeak(), 0.0);
    EXPECT_DOUBLE_EQ(night.GetVolum(), 0.0);
    // The first session has 1000 cycles at a rate of 12, yet the rate is 0: without any duration
    // the cycles are not used either.
    EXPECT_DOUBLE_EQ(night.GetRespRate(), 0.0);
    EXPECT_DOUBLE_EQ(night.GetPourcentCycleSpon(), 0.0);
    // The shares must be plain zeros. A NaN from 0 / 0 would fail this comparison.
    for (const double share : Array(night, &CTernBilAvSession::GetRespRatesPercentageArray)) EXPECT_EQ(share, 0.0);
    CTernBilAvSession::AverageArray nights;
    nights.Add(&night);
    CTernBilAvSession period;
    ASSERT_EQ(period.ProcessAverageSession(nights), 1);
    EXPECT_DOUBLE_EQ(period.GetLeak(), 0.0);
    EXPECT_DOUBLE_EQ(period.GetRespRate(), 0.0);

    // Duration but no cycle at all: the rate is 0, the other means are not.
    CTernBilSession c = Make({0x14, 2, 10, 12, 0});
    CTernBilAvSession::SessionArray noCycles;
    noCycles.Add(&c);
    // The same object is used again, so this also shows that a new call replaces the earlier
    // results.
    night.ProcessAverageSession(noCycles);
    EXPECT_DOUBLE_EQ(night.GetRespRate(), 0.0);
    EXPECT_DOUBLE_EQ(night.GetLeak(), 10.0);
}

}  // namespace
