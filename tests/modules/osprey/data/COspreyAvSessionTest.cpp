/*
 * Checks how sessions are averaged into statistics, and how such statistics are averaged again
 * over a longer period. Raw records made from a header and minutes are parsed into sessions, whose
 * pointers go to ProcessAverageSession; the getters then read the results kept in the statistics
 * object. Mean pressure and weights come from the session headers, while extremes and time shares
 * come from the recorded minutes, so the two are often set apart on purpose. The averaging works
 * on bare pointers, so the sessions have to outlive it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modules/osprey/data/COspreyAvSession.h"
#include "tests/modules/osprey/data/SessionRecords.h"

namespace osprey {
namespace {

using test::Minute;
using test::Minutes;
using test::SessionHeader;
using test::SessionRecord;

// Sessions built from records, kept alive for the statistics' pointers.
struct Night {
    // The sessions sit behind unique_ptr so that growth of the vector moves the owners and not the
    // sessions; the addresses collected in pointers stay good.
    std::vector<std::unique_ptr<COspreySession>> sessions;
    CArray<COspreySession*> pointers;

    COspreySession& Add(const SessionHeader& h, const std::vector<Minute>& minutes) {
        const auto record = SessionRecord(h, minutes);
        sessions.push_back(std::make_unique<COspreySession>(1, record.data(), record.size(), 72, 0, 0));
        pointers.Add(sessions.back().get());
        return *sessions.back();
    }
};

// Usage equals duration, so the weight of a session is plain from the call. Pressures are in
// tenths of cmH2O.
SessionHeader Hours(BYTE hours, BYTE meanPressure, BYTE meanLeak = 10) {
    return {.durationHours = hours,
            .durationMinutes = 0,
            .usageHours = hours,
            .usageMinutes = 0,
            .meanPressure = meanPressure,
            .meanLeak = meanLeak};
}

TEST(COspreyAvSession, EmptySetGivesNothing) {
    COspreyAvSession av;
    CArray<COspreySession*> none;
    // An empty set returns 0 and leaves default values, for sessions and for nights alike.
    EXPECT_EQ(av.ProcessAverageSession(none), 0);
    EXPECT_EQ(av.GetDateTime(), CMyOleDateTime());
    EXPECT_EQ(av.GetPressure(), 0);
    EXPECT_EQ(av.GetSessionCount(), 0);
    EXPECT_EQ(av.GetLastSessionPtr(), nullptr);
    CArray<COspreyAvSession*> noNights;
    EXPECT_EQ(av.ProcessAverageSession(noNights), 0);
}

TEST(COspreyAvSession, OneSessionKeepsItsValues) {
    Night night;
    // The header says 8 hours though 30 minutes are recorded; the total duration expected below is
    // the header's.
    night.Add(Hours(8, 95, 12), Minutes(30, {.pressure = 95, .leak = 12}));
    COspreyAvSession av;
    EXPECT_EQ(av.ProcessAverageSession(night.pointers), 1);
    EXPECT_DOUBLE_EQ(av.GetPressure(), 95);
    EXPECT_DOUBLE_EQ(av.GetLeak(), 12);
    EXPECT_EQ(av.GetGlobalDuration(), CMyOleDateTimeSpan(0, 8, 0, 0));
    CArray<double, double> shares;
    EXPECT_EQ(av.GetPressuresPercentageArray(shares), 20);
    // There is one bin per whole cmH2O, the first for 2: 9.5 rounds to 10, and 10 - 2 is bin 8.
    EXPECT_NEAR(shares[8], 100.0, 1e-9);
    CArray<double, double> leaks;
    av.GetAvLeakPressPerPressArray(leaks);
    EXPECT_NEAR(leaks[8], 12.0, 1e-9);
    CArray<double, double> hours;
    EXPECT_EQ(av.GetPressuresHourPerHourArray(hours), 24);
    EXPECT_NEAR(hours[0], 10.0, 1e-9);  // 9.5 rounds to 10 whole cmH2O
    EXPECT_EQ(av.GetLastSessionPtr(), night.sessions[0].get());
}

TEST(COspreyAvSession, DurationWeightedMeansAndExtremes) {
    Night night;
    SessionHeader fixed = Hours(2, 80);
    fixed.deviceMode = 0;  // fixed CPAP: the set pressure is the prescribed one
    // The set pressure of 70 lies inside the other session's 50 to 150, so the extremes expected
    // below come from the automatic session.
    fixed.setPressure = 70;
    night.Add(fixed, Minutes(10, {.pressure = 80, .leak = 5}));
    SessionHeader automatic = Hours(6, 120);
    automatic.minPressure = 50;
    automatic.maxPressure = 150;
    automatic.rampMinutes = 20;
    automatic.obstructiveApneas = 3;
    night.Add(automatic, Minutes(10, {.pressure = 130, .leak = 40}));
    COspreyAvSession av;
    av.ProcessAverageSession(night.pointers);
    // Weighted by hours: (2 * 80 + 6 * 120) / 8 = 110, where a plain mean would give 100.
    EXPECT_DOUBLE_EQ(av.GetPressure(), 110);
    EXPECT_DOUBLE_EQ(av.GetMinSetPressure(), 50);
    EXPECT_DOUBLE_EQ(av.GetMaxSetPressure(), 150);
    EXPECT_DOUBLE_EQ(av.GetMinPressure(), 80);
    // From the recorded minutes, not from the header mean of 120.
    EXPECT_DOUBLE_EQ(av.GetMaxPressure(), 130);
    EXPECT_DOUBLE_EQ(av.GetMaxLeak(), 40);
    EXPECT_EQ(av.GetMinGlobalDuration(), CMyOleDateTimeSpan(0, 2, 0, 0));
    EXPECT_EQ(av.GetMaxGlobalDuration(), CMyOleDateTimeSpan(0, 6, 0, 0));
    EXPECT_EQ(av.GetApneasOBS(), 3u);
    // Spans count in days, so 20 minutes are 20 / 1440. The session that sets no ramp minutes does
    // not pull the average down.
    EXPECT_NEAR(static_cast<double>(av.GetAverageTimeInRamp()), 20 / 1440.0, 1e-12);
    EXPECT_EQ(av.GetSessionCount(), 2);

    // The nights' statistics of two such nights average the same way.
    COspreyAvSession second = av;
    CArray<COspreyAvSession*> nights;
    nights.Add(&av);
    nights.Add(&second);
    COspreyAvSession period;
    EXPECT_EQ(period.ProcessAverageSession(nights), 1);
    EXPECT_DOUBLE_EQ(period.GetPressure(), 110);
    // Durations and event counts add up over the nights, 8 + 8 hours and 3 + 3 apneas, while means
    // and ramp time stay as they were.
    EXPECT_EQ(period.GetGlobalDuration(), CMyOleDateTimeSpan(0, 16, 0, 0));
    EXPECT_EQ(period.GetApneasOBS(), 6u);
    EXPECT_NEAR(static_cast<double>(period.GetAverageTimeInRamp()), 20 / 1440.0, 1e-12);
    // The count stands for sessions handed over directly; this object was given nights.
    EXPECT_EQ(period.GetSessionCount(), 0);
}

TEST(COspreyAvSession, ZeroDurationsGiveZeroMeans) {
    Night night;
    night.Add(Hours(0, 95), Minutes(3));
    night.Add(Hours(0, 120), Minutes(3));
    COspreyAvSession av;
    // The weights add up to zero here. The set still counts as processed, but the means must come
    // out as 0 and not as the result of a division by zero.
    EXPECT_EQ(av.ProcessAverageSession(night.pointers), 1);
    EXPECT_EQ(av.GetPressure(), 0);
    EXPECT_EQ(av.GetLeak(), 0);
    EXPECT_EQ(av.GetAverageTimeInRamp(), CMyOleDateTimeSpan());
}

TEST(COspreyAvSession, DateWindows) {
    Night night;
    // Header dates are in BCD: 0x10 is the 10th and 0x22 is 22 hours. The window from noon to noon
    // takes in this session and not the one two days later.
    night.Add({.day = 0x10, .hour = 0x22}, Minutes(3));
    night.Add({.day = 0x12, .hour = 0x22}, Minutes(3));
    const CMyOleDateTime from(2024, 3, 10, 12, 0, 0), to(2024, 3, 11, 12, 0, 0);

    COspreyAvSession av;
    av.ProcessAverageSession(night.pointers);
    EXPECT_EQ(av.ProcessAverageSession(night.pointers, to, from), 0);  // from after to
    EXPECT_EQ(av.GetSessionCount(), 2);                                // untouched

    EXPECT_EQ(av.ProcessAverageSession(night.pointers, from, to), 1);
    EXPECT_EQ(av.GetSessionCount(), 1);
    // With a window the statistics carry its start, noon, and not the session's 22:00. The longest
    // duration is likewise the window's own 24 hours.
    EXPECT_EQ(av.GetDateTime(), from);
    EXPECT_EQ(av.GetMaxGlobalDuration(), CMyOleDateTimeSpan(1, 0, 0, 0));

    COspreyAvSession n1, n2;
    CArray<COspreySession*> one, two;
    one.Add(night.pointers[0]);
    two.Add(night.pointers[1]);
    n1.ProcessAverageSession(one);
    n2.ProcessAverageSession(two);
    CArray<COspreyAvSession*> nights;
    nights.Add(&n1);
    nights.Add(&n2);
    COspreyAvSession period;
    // The overload for nights picks by date too, but the result keeps the start and the duration
    // of the night it found.
    EXPECT_EQ(period.ProcessAverageSession(nights, from, to), 1);
    EXPECT_EQ(period.GetDateTime(), n1.GetDateTime());  // the statistics' own start
    EXPECT_EQ(period.GetGlobalDuration(), n1.GetGlobalDuration());
}

TEST(COspreyAvSession, EffectivePressure) {
    // 10 %, 30 % and 60 % of the time in bins 0, 1 and 2.
    std::vector<Minute> minutes = Minutes(10, {.pressure = 20});
    // One minute stays at 20, three become 30 and six become 40, which gives the shares of 10, 30
    // and 60 %.
    for (std::size_t i = 1; i < 4; ++i) minutes[i].pressure = 30;
    for (std::size_t i = 4; i < 10; ++i) minutes[i].pressure = 40;
    Night night;
    night.Add(Hours(8, 90), minutes);
    COspreyAvSession av;
    av.ProcessAverageSession(night.pointers);
    const struct {
        unsigned percentage;
        double pressure;
    } cases[] = {{0, 20}, {10, 20}, {40, 30}, {41, 40}, {100, 40}, {101, 0}};
    // The answer is the lowest pressure whose running share reaches the percentage. The shares add
    // up to 10, 40 and 100, so 40 is met at 30 while 41 needs 40; 101 is out of reach and gives 0.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(av.ProcessPressureEfficient(c.percentage), c.pressure) << c.percentage;
}

}  // namespace
}  // namespace osprey
