// The averaged auto-CPAP session: a night over sessions and a period over nights, checked
// against hand-computed figures; windows, empty sets and sets without usage.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoAvSession.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "tests/modules/gannet/data/SessionFixtures.h"

namespace {

using gannet::CTernAutoAvSession;
using gannet::CTernAutoSession;
using gannet_test::Bytes;

// Sessions made from one sample record are averaged into a night, and nights into a period,
// through the overloads of ProcessAverageSession, with or without a time window. The sessions
// differ only in day, duration, usage and mean pressure, which keeps the expected figures easy to
// work out by hand. An averaged record refers to its sessions by pointer, so the tests own them in
// unique_ptrs that live as long as the records. The same record is often processed several times,
// to show what a later call clears and what it leaves.
constexpr double kHour = 1.0 / 24.0;
constexpr double kMinute = kHour / 60.0;

// A span converts to a number of days, so an hour is 1/24 and a minute 1/1440. The tolerance of
// 1e-9 days used below is less than a tenth of a millisecond.
double Days(const COleDateTimeSpan& span) {
    return static_cast<double>(span);
}

// kSessionV0 (15 obstructive and 3 central apnoeas, 6 and 1 hypopnoeas, 300 s in apnoea, 15 min
// in ramp, 12 min in INFO1, usage 7 h 30) on day `day` of March 2021, lasting `hours`, at mean
// pressure `pressure`; the checksum is not that of the record.
std::unique_ptr<CTernAutoSession> Session(BYTE day, BYTE hours, BYTE pressure, BYTE usageHours = 7,
                                          BYTE usageMinutes = 30) {
    Bytes b = gannet_test::kSessionV0;
    b[1] = day;
    b[11] = hours;
    b[13] = 0;
    // Durations and usage are plain binary numbers: the default 30 means thirty minutes, and two
    // sessions of 7 h 30 add up to 15 h.
    b[15] = usageHours;
    b[17] = usageMinutes;
    b[19] = pressure;
    // The buffer ends with this function, so the session must have taken what it needs from it by
    // the time its constructor returns.
    return std::make_unique<CTernAutoSession>(1, b.data(), static_cast<int>(b.size()), 0, 0);
}

// The sample record starts at 22:45, so At(3, 22, 45) is exactly the start of a session made with
// day 0x03.
CMyOleDateTime At(int d, int h, int mi = 0) {
    return CMyOleDateTime(2021, 3, d, h, mi, 0);
}

class CTernAutoAvSessionTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

TEST_F(CTernAutoAvSessionTest, NightIsTheDurationWeightedMeanAndTheTotalsOfItsSessions) {
    const auto shorter = Session(0x14, 2, 80);
    const auto longer = Session(0x14, 6, 100);
    CArray<CTernAutoSession*> sessions;
    sessions.Add(shorter.get());
    sessions.Add(longer.get());
    CTernAutoAvSession night;
    ASSERT_EQ(night.ProcessAverageSession(sessions), 1);

    // Weighted by duration: (2 × 80 + 6 × 100) / 8 = 95. A plain mean of the two pressures would
    // give 90.
    EXPECT_NEAR(night.GetPressure(), 95.0, 1e-9);
    EXPECT_NEAR(Days(night.GetGlobalDuration()), 8 * kHour, 1e-9);
    EXPECT_NEAR(Days(night.GetMinGlobalDuration()), 2 * kHour, 1e-9);
    EXPECT_NEAR(Days(night.GetMaxGlobalDuration()), 6 * kHour, 1e-9);
    EXPECT_NEAR(Days(night.GetUsageDuration()), 15 * kHour, 1e-9);
    EXPECT_EQ(night.GetApneasOBS(), 30u);
    EXPECT_EQ(night.GetAH_OBS(), 42u);  // (15 + 6) × 2
    EXPECT_EQ(night.GetAH_CNT(), 8u);   // (3 + 1) × 2
    EXPECT_EQ(night.GetAH(), 50u);
    // The index divides by hours of use, not by duration; over the 8 h of duration it would be
    // 3.75.
    EXPECT_DOUBLE_EQ(night.GetApneasOBSIndex(), 2.0);  // 30 in 15 h of use
    EXPECT_DOUBLE_EQ(night.GetAHIndex(), 50.0 / 15.0);
    // The divisor counts apnoeas only, 2 × (15 + 3) = 36, without hypopnoeas. The quotient 16.67
    // is cut to whole seconds and not rounded.
    EXPECT_DOUBLE_EQ(night.GetAverageDurationApnea(), 16.0);  // 600 s / 36, whole
    EXPECT_NEAR(Days(night.GetTimeInRamp()), 30 * kMinute, 1e-9);
    EXPECT_NEAR(Days(night.GetAverageTimeInRamp()), 15 * kMinute, 1e-9);
    EXPECT_NEAR(Days(night.GetINFO1Duration()), 24 * kMinute, 1e-9);
    EXPECT_EQ(night.Get1mnBlocks(), 6u);
    EXPECT_DOUBLE_EQ(night.GetLeakOverflowPct(), 100.0 * night.GetLeakOverflowCount() / 6.0);
    EXPECT_EQ(night.GetAH_HR(), night.GetAH_OBS_HR() + night.GetAH_CNT_HR());
    EXPECT_EQ(night.GetSessionCount(), 2);
    EXPECT_EQ(night.GetLastSessionPtr(), longer.get());
    EXPECT_EQ(night.GetSessionPtrAt(2), nullptr);
    EXPECT_EQ(night.GetIndexByPressLevel(4, 0), 0u);
    EXPECT_EQ(night.GetIndexByPressLevel(0, 18), 0u);

    // Every level's share sums to the whole time; the copy shares the sessions.
    double shares = 0;
    for (const double s : night.GetPressuresPercentageArray()) shares += s;
    EXPECT_NEAR(shares, 100.0, 1e-9);
    const CTernAutoAvSession copy = night;
    // The copy points to the same session object and not to a clone, so the sessions must outlive
    // both records.
    EXPECT_EQ(copy.GetSessionPtrAt(0), shorter.get());
    EXPECT_DOUBLE_EQ(copy.GetPressure(), night.GetPressure());
}

// Usage is the divisor of the indices, so zero usage has to be caught and give 0. The mean
// pressure is weighted by duration, which is still 2 h, and stays 80.
TEST_F(CTernAutoAvSessionTest, SetsOfNothingGiveZerosAndClearTheRecord) {
    const auto session = Session(0x14, 2, 80, 0, 0);
    CArray<CTernAutoSession*> one;
    one.Add(session.get());
    CTernAutoAvSession night;
    ASSERT_EQ(night.ProcessAverageSession(one), 1);
    // Without usage the indices stay 0 while the means are computed.
    EXPECT_DOUBLE_EQ(night.GetApneasOBSIndex(), 0.0);
    EXPECT_DOUBLE_EQ(night.GetAHIndex_HR(), 0.0);
    EXPECT_DOUBLE_EQ(night.GetPressure(), 80.0);

    // An empty list returns 0 but still resets the record, so the figures of the earlier night do
    // not linger.
    EXPECT_EQ(night.ProcessAverageSession(CArray<CTernAutoSession*>()), 0);
    EXPECT_EQ(night.GetSessionCount(), 0);
    EXPECT_DOUBLE_EQ(night.GetPressure(), 0.0);
    EXPECT_EQ(night.GetApneasOBS(), 0u);
    EXPECT_EQ(night.GetGlobalDuration(), CMyOleDateTimeSpan());
    EXPECT_EQ(night.ProcessAverageSession(CArray<CTernAutoAvSession*>()), 0);
    EXPECT_EQ(night.ProcessPressureEfficient(90), 0.0);
}

TEST_F(CTernAutoAvSessionTest, SessionWindowKeepsItsStartsAndDatesTheRecordAtItsOpening) {
    const auto early = Session(0x03, 2, 80);
    const auto late = Session(0x05, 6, 100);
    CArray<CTernAutoSession*> sessions;
    sessions.Add(early.get());
    sessions.Add(late.get());
    CTernAutoAvSession record;
    // The window opens at the very moment the early session starts and the session is kept, so the
    // opening counts as inside. The session of the 5th starts after the close and is left out.
    ASSERT_EQ(record.ProcessAverageSession(sessions, At(3, 22, 45), At(4, 12)), 1);
    EXPECT_EQ(record.GetSessionCount(), 1);
    EXPECT_DOUBLE_EQ(record.GetPressure(), 80.0);
    EXPECT_EQ(record.GetDateTime(), At(3, 22, 45));
    // With a window the longest duration is the length of the window, 22:45 to 12:00 or 13 h 15,
    // and not the 2 h of the session in it.
    EXPECT_NEAR(Days(record.GetMaxGlobalDuration()), (13 * 60 + 15) * kMinute, 1e-9);

    // A window later than its end changes nothing; a window holding no session still dates it.
    EXPECT_EQ(record.ProcessAverageSession(sessions, At(4, 12), At(3, 12)), 0);
    EXPECT_EQ(record.GetSessionCount(), 1);
    EXPECT_EQ(record.ProcessAverageSession(sessions, At(10, 0), At(11, 0)), 0);
    EXPECT_EQ(record.GetSessionCount(), 0);
    EXPECT_EQ(record.GetDateTime(), At(10, 0));
    EXPECT_NEAR(Days(record.GetMaxGlobalDuration()), 1.0, 1e-9);
}

TEST_F(CTernAutoAvSessionTest, PeriodTakesTheEarliestNightAndWeighsTheNightsByDuration) {
    std::vector<std::unique_ptr<CTernAutoSession>> sessions;
    sessions.push_back(Session(0x05, 2, 80));
    sessions.push_back(Session(0x03, 6, 100));
    sessions.push_back(Session(0x04, 4, 110));
    // All three nights exist before their addresses are taken. Growing the vector later could move
    // them and leave the pointers in records dangling.
    std::vector<CTernAutoAvSession> nights(3);
    CArray<CTernAutoAvSession*> records;
    for (std::size_t i = 0; i < 3; ++i) {
        CArray<CTernAutoSession*> one;
        one.Add(sessions[i].get());
        ASSERT_EQ(nights[i].ProcessAverageSession(one), 1);
        records.Add(&nights[i]);
    }
    CTernAutoAvSession period;
    ASSERT_EQ(period.ProcessAverageSession(records), 1);
    // The nights were added as 5, 3, 4, so the date has to come from a search for the earliest and
    // not from the first entry.
    EXPECT_EQ(period.GetDateTime(), At(3, 22, 45));
    // The weighted sum is 160 + 600 + 440 = 1200 over 12 h, which gives 100.
    EXPECT_NEAR(period.GetPressure(), (2 * 80 + 6 * 100 + 4 * 110) / 12.0, 1e-9);
    EXPECT_NEAR(Days(period.GetMinGlobalDuration()), 2 * kHour, 1e-9);
    EXPECT_NEAR(Days(period.GetMaxGlobalDuration()), 6 * kHour, 1e-9);
    EXPECT_EQ(period.GetApneasOBS(), 45u);
    EXPECT_NEAR(Days(period.GetAverageTimeInRamp()), 15 * kMinute, 1e-9);
    EXPECT_EQ(period.GetSessionCount(), 3);
    // Last means last in the list: the night of the 4th was added last, although the 5th is the
    // later date.
    EXPECT_EQ(period.GetLastSessionPtr(), sessions[2].get());

    CTernAutoAvSession window;
    ASSERT_EQ(window.ProcessAverageSession(records, At(3, 0), At(4, 23)), 1);
    EXPECT_EQ(window.GetSessionCount(), 2);
    // Unlike a window over sessions, a window over nights dates the record by its earliest night,
    // 22:45 on the 3rd, and not by its opening at midnight.
    EXPECT_EQ(window.GetDateTime(), At(3, 22, 45));
    EXPECT_EQ(window.ProcessAverageSession(records, At(5, 0), At(4, 0)), 0);
    EXPECT_EQ(window.GetSessionCount(), 2);
}

}  // namespace
