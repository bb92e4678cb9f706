/*
 * Checks how CBilevelAvSession averages sessions into a night and nights into a period, with or
 * without a window of dates. Make builds each session from a stored header with some bytes patched
 * and identical minutes appended, so the expected means can be worked out by hand. Long, Short and
 * Next are the shared inputs. A night hands back the very pointers it was given, so sessions have
 * to outlive it, and a period reads nights that were averaged before.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "modules/bilevel/data/CBilevelAvSession.h"
#include "tests/modules/bilevel/data/SessionRecords.h"
#include "tests/plover/ArchiveBytes.h"

namespace bilevel {
namespace {

using plover_test::Bytes;

// A session of the stored header's counts (2 + 1 pauses, 1 + 0 hypopnoeas, 3 snores, 1 run, 2
// settings changes, 5 in INFO01) with its own start, length, means and minutes, all alike.
struct Night {
    BYTE day = 0x25;  // BCD, December 2007
    BYTE hour = 0x22;
    int hours = 6, minutes = 0;
    int rate = 10, leak = 40, spontaneous = 30;
    int blocks = 60;
    int backup = 140;
    int ramp = 10;
};

CBilevelSession Make(const Night& n) {
    Bytes r = plover_test::Hex(bilevel_test::kHeader);
    r[1] = n.day;
    r[7] = n.hour;
    r[9] = 0x00;
    r[11] = static_cast<BYTE>(n.hours);
    r[13] = static_cast<BYTE>(n.minutes);
    r[19] = static_cast<BYTE>(n.rate);
    r[23] = static_cast<BYTE>(n.spontaneous);
    r[27] = static_cast<BYTE>(n.leak);
    r[49] = static_cast<BYTE>(n.ramp);
    // The minute count is split over two bytes, high byte first; the other numbers are cut to one
    // byte, so a value above 255 would wrap.
    r[50] = static_cast<BYTE>(n.blocks >> 8);
    r[51] = static_cast<BYTE>(n.blocks);
    r[71] = static_cast<BYTE>(n.backup);
    char block[64];
    // A minute is 14 bytes: three big-endian words, then eight zero bytes. The words run rate,
    // spontaneous, leak, while Night lists leak before spontaneous, which matters for the brace
    // lists below.
    std::snprintf(block, sizeof block, "%04X%04X%04X0000000000000000", n.rate, n.spontaneous, n.leak);
    std::string minutes;
    for (int i = 0; i < n.blocks; ++i) minutes += block;
    const Bytes m = plover_test::Hex(minutes);
    r.insert(r.end(), m.begin(), m.end());
    // Record size 1: the minutes follow the header, no checksum to forge.
    return CBilevelSession(1, r.data(), r.size(), 0, 1ul, 0);
}

const CMyOleDateTime kFirstStart(2007, 12, 25, 22, 0, 0);

// Two sessions of one night: 6 h at rate 10 over 60 minutes, leak 40, share 30, backup 14.0;
// 2 h at rate 20 over 30 minutes, leak 80, share 60, backup 16.0, no ramp.
const CBilevelSession& Long() {
    // Built once on first use and kept at one address, which the pointer checks rely on.
    static const CBilevelSession s = Make({});
    return s;
}
const CBilevelSession& Short() {
    static const CBilevelSession s = Make({0x25, 0x23, 2, 0, 20, 80, 60, 30, 160, 0});
    return s;
}
// The next night: 4 h at rate 30 over 40 minutes, leak 20, share 90.
const CBilevelSession& Next() {
    static const CBilevelSession s = Make({0x26, 0x22, 4, 0, 30, 20, 90, 40, 150, 20});
    return s;
}

CArray<double> Out(int (CBilevelAvSession::*get)(CArray<double>&) const, const CBilevelAvSession& a,
                   int expectedCount) {
    CArray<double> out;
    out.Add(99);  // emptied first
    EXPECT_EQ((a.*get)(out), expectedCount);
    EXPECT_EQ(out.GetSize(), expectedCount);
    return out;
}

TEST(CBilevelAvSessionTest, ANightOfTwoSessions) {
    CBilevelAvSession::SessionArray sessions;
    sessions.Add(&Long());
    sessions.Add(&Short());
    CBilevelAvSession night;
    ASSERT_EQ(night.ProcessAverageSession(sessions), 1);

    EXPECT_EQ(night.GetDateTime(), kFirstStart);
    EXPECT_EQ(night.GetGlobalDuration(), CMyOleDateTimeSpan(0, 8, 0, 0));
    EXPECT_EQ(night.GetMinGlobalDuration(), CMyOleDateTimeSpan(0, 2, 0, 0));
    EXPECT_EQ(night.GetMaxGlobalDuration(), CMyOleDateTimeSpan(0, 6, 0, 0));
    // Sessions weigh by their length; weighting by the 60 and 30 recorded minutes would give 53.3.
    EXPECT_DOUBLE_EQ(night.GetLeak(), 50.0);               // (6 x 40 + 2 x 80) / 8
    // Each minute weighs by its own rate, the sum of squares over the plain sum; an ordinary mean
    // over the 90 minutes would be 1200 / 90 = 13.3.
    EXPECT_DOUBLE_EQ(night.GetRespRate(), 15.0);           // (100 x 60 + 400 x 30) / (600 + 600)
    EXPECT_DOUBLE_EQ(night.GetPourcentCycleSpon(), 37.5);  // (6 x 30 + 2 x 60) / 8
    EXPECT_DOUBLE_EQ(night.GetMinLeak(), 40.0);
    EXPECT_DOUBLE_EQ(night.GetMaxLeak(), 80.0);
    EXPECT_DOUBLE_EQ(night.GetRespRateMin(), 10.0);
    EXPECT_DOUBLE_EQ(night.GetRespRateMax(), 20.0);
    EXPECT_DOUBLE_EQ(night.GetBackupFrMin(), 14.0);
    EXPECT_DOUBLE_EQ(night.GetBackupFrMax(), 16.0);
    // Counts add up: both sessions carry the same header, so these totals are twice its numbers.
    EXPECT_EQ(night.GetApneasOBS(), 4u);
    EXPECT_EQ(night.GetApneasCA(), 2u);
    EXPECT_EQ(night.GetHypopneasOBS(), 2u);
    EXPECT_EQ(night.GetSnorings(), 6u);
    EXPECT_EQ(night.GetRuns(), 2u);
    EXPECT_EQ(night.GetSettingsChanges(), 4u);
    EXPECT_EQ(night.Get1mnBlocNumber(), 90u);
    EXPECT_EQ(night.GetINFO1Duration().GetTotalMinutes(), 10);
    EXPECT_EQ(night.GetTimeInRamp().GetTotalMinutes(), 10);
    EXPECT_EQ(night.GetAverageTimeInRamp().GetTotalMinutes(), 10);  // one session used it

    // Entry 0 is the first hour of a session, not of the clock: starts at 22:00 and 23:00 both
    // land there. Neither session has more than 60 minutes, so entry 1 stays 0.
    const CArray<double> leakHours = Out(&CBilevelAvSession::GetLeaksHourPerHourArray, night, 24);
    EXPECT_DOUBLE_EQ(leakHours[0], 50.0);
    EXPECT_DOUBLE_EQ(leakHours[1], 0.0);
    const CArray<double> rateHours = Out(&CBilevelAvSession::GetRespRateHourPerHourArray, night, 24);
    // The value is (10 x 10 + 20 x 20) / (10 + 20), with no regard to the 60 and 30 minutes behind
    // the two rates.
    EXPECT_DOUBLE_EQ(rateHours[0], 500.0 / 30);  // the hourly rates 10 and 20, each by itself
    // Shares of the total length: 6 of 8 hours and 2 of 8. Rates 10 and 20 land two entries below
    // their value, at 8 and 18.
    const CArray<double> rates = Out(&CBilevelAvSession::GetRespRatesPercentageArray, night, 30);
    EXPECT_DOUBLE_EQ(rates[8], 75.0);
    EXPECT_DOUBLE_EQ(rates[18], 25.0);
    const CArray<double> ls = Out(&CBilevelAvSession::GetLeaksPercentageArrayLS, night, 27);
    EXPECT_DOUBLE_EQ(ls[4], 75.0);
    EXPECT_DOUBLE_EQ(ls[8], 25.0);
    EXPECT_DOUBLE_EQ(ls[26], 0.0);
    // The same leaks turned into litres per minute, 40 x 0.6 = 24 and 80 x 0.6 = 48, so the
    // entries change and the shares do not.
    const CArray<double> lmin = Out(&CBilevelAvSession::GetLeaksPercentageArrayLMIN, night, 17);
    EXPECT_DOUBLE_EQ(lmin[2], 75.0);  // 24 l/min
    EXPECT_DOUBLE_EQ(lmin[5], 25.0);  // 48 l/min
    EXPECT_DOUBLE_EQ(lmin[16], 0.0);

    EXPECT_EQ(night.GetSessionCount(), 2);
    EXPECT_EQ(night.GetSessionPtrAt(0), &Long());
    EXPECT_EQ(night.GetLastSessionPtr(), &Short());
    EXPECT_EQ(night.GetSessionPtrAt(2), nullptr);
    EXPECT_EQ(night.GetSessionPtrAt(-1), nullptr);

    const CBilevelAvSession copy(night);
    EXPECT_DOUBLE_EQ(copy.GetLeak(), 50.0);
    EXPECT_EQ(copy.GetLastSessionPtr(), &Short());
}

TEST(CBilevelAvSessionTest, RampMeanOverTheSessionsThatUsedIt) {
    const CBilevelSession a = Make({0x25, 0x20, 1, 0, 10, 40, 30, 60, 140, 0});
    const CBilevelSession b = Make({0x25, 0x21, 1, 0, 10, 40, 30, 60, 140, 10});
    const CBilevelSession c = Make({0x25, 0x22, 1, 0, 10, 40, 30, 60, 140, 20});
    CBilevelAvSession::SessionArray sessions;
    for (const CBilevelSession* s : {&a, &b, &c}) sessions.Add(s);
    CBilevelAvSession night;
    night.ProcessAverageSession(sessions);
    // The minutes 0, 10 and 20 add up to 30. The session without ramp is left out of the divisor,
    // giving 30 / 2 = 15 rather than 10.
    EXPECT_EQ(night.GetTimeInRamp().GetTotalMinutes(), 30);
    EXPECT_EQ(night.GetAverageTimeInRamp().GetTotalMinutes(), 15);
}

TEST(CBilevelAvSessionTest, APeriodOfNights) {
    CBilevelAvSession::SessionArray first;
    first.Add(&Long());
    first.Add(&Short());
    CBilevelAvSession::SessionArray second;
    second.Add(&Next());
    CBilevelAvSession a, b;
    a.ProcessAverageSession(first);
    b.ProcessAverageSession(second);
    CBilevelAvSession::AverageArray nights;
    nights.Add(&b);  // later first: the period is dated by its earliest night
    nights.Add(&a);
    CBilevelAvSession period;
    ASSERT_EQ(period.ProcessAverageSession(nights), 1);
    EXPECT_EQ(period.GetDateTime(), kFirstStart);
    EXPECT_EQ(period.GetGlobalDuration(), CMyOleDateTimeSpan(0, 12, 0, 0));
    EXPECT_DOUBLE_EQ(period.GetLeak(), 40.0);                // (8 x 50 + 4 x 20) / 12
    // The sums are 6000 + 12000 + 36000 over 600 + 600 + 1200, which gives 22.5. Starting from the
    // nights' means, 15 over 90 minutes and 30 over 40, would give 22.06 instead.
    EXPECT_DOUBLE_EQ(period.GetRespRate(), 54000.0 / 2400);  // every session of every night
    EXPECT_DOUBLE_EQ(period.GetRespRateMin(), 10.0);
    EXPECT_DOUBLE_EQ(period.GetRespRateMax(), 30.0);
    EXPECT_DOUBLE_EQ(period.GetMinLeak(), 20.0);
    EXPECT_DOUBLE_EQ(period.GetBackupFrMin(), 14.0);
    EXPECT_DOUBLE_EQ(period.GetBackupFrMax(), 16.0);
    EXPECT_EQ(period.Get1mnBlocNumber(), 130u);
    EXPECT_EQ(period.GetApneasOBS(), 6u);
    EXPECT_EQ(period.GetTimeInRamp().GetTotalMinutes(), 30);
    EXPECT_EQ(period.GetAverageTimeInRamp().GetTotalMinutes(), 15);  // two nights used it
    // The squares come to 90 x (50/3) x (50/3) = 25000 and 40 x 900 = 36000, over 1500 + 1200.
    const CArray<double> rateHours = Out(&CBilevelAvSession::GetRespRateHourPerHourArray, period, 24);
    // Each night's hourly rate weighted by its minutes: 90 x 50/3 + 40 x 30 and their squares.
    EXPECT_NEAR(rateHours[0], 61000.0 / 2700, 1e-9);
    const CArray<double> rates = Out(&CBilevelAvSession::GetRespRatesPercentageArray, period, 30);
    EXPECT_NEAR(rates[8], 50.0, 1e-9);  // 8 x 75 / 12
    EXPECT_NEAR(rates[28], 100.0 / 3, 1e-9);
    // A period holds no sessions of its own.
    EXPECT_EQ(period.GetSessionCount(), 0);
    EXPECT_EQ(period.GetLastSessionPtr(), nullptr);
}

TEST(CBilevelAvSessionTest, WindowsOfSessionsAndOfNights) {
    CBilevelAvSession::SessionArray all;
    for (const CBilevelSession* s : {&Long(), &Short(), &Next()}) all.Add(s);
    const CMyOleDateTime from(2007, 12, 25, 22, 0, 0);  // the first start: included
    const CMyOleDateTime to(2007, 12, 26, 12, 0, 0);
    CBilevelAvSession night;
    ASSERT_EQ(night.ProcessAverageSession(all, from, to), 1);
    EXPECT_EQ(night.GetSessionCount(), 2);
    EXPECT_DOUBLE_EQ(night.GetLeak(), 50.0);
    EXPECT_EQ(night.GetDateTime(), from);
    // With a window this is the length of the window, here 14 hours, not the 6 hours of the
    // longest session.
    EXPECT_EQ(night.GetMaxGlobalDuration(), CMyOleDateTimeSpan(to - from));

    const CMyOleDateTime emptyFrom(2008, 1, 1, 12, 0, 0);
    const CMyOleDateTime emptyTo(2008, 1, 2, 12, 0, 0);
    CBilevelAvSession empty;
    // A window without sessions returns 0 and still fills the record: date and maximum come from
    // the window, totals and means are 0. Reversed bounds also return 0 but leave the record
    // alone, so the result by itself does not tell the two apart.
    EXPECT_EQ(empty.ProcessAverageSession(all, emptyFrom, emptyTo), 0);
    EXPECT_EQ(empty.GetDateTime(), emptyFrom);
    EXPECT_EQ(empty.GetMaxGlobalDuration(), CMyOleDateTimeSpan(1.0));
    EXPECT_EQ(empty.GetGlobalDuration(), CMyOleDateTimeSpan());
    EXPECT_DOUBLE_EQ(empty.GetLeak(), 0.0);
    EXPECT_DOUBLE_EQ(empty.GetRespRate(), 0.0);
    EXPECT_EQ(empty.GetApneasOBS(), 0u);
    EXPECT_EQ(empty.GetLastSessionPtr(), nullptr);  // as the analysis view asks of every night

    // First after last: nothing done, the record as it was.
    EXPECT_EQ(night.ProcessAverageSession(all, to, from), 0);
    EXPECT_DOUBLE_EQ(night.GetLeak(), 50.0);
    EXPECT_EQ(night.GetDateTime(), from);

    CBilevelAvSession a, b;
    CBilevelAvSession::SessionArray first, second;
    first.Add(&Long());
    second.Add(&Next());
    a.ProcessAverageSession(first);
    b.ProcessAverageSession(second);
    CBilevelAvSession::AverageArray nights;
    nights.Add(&a);
    nights.Add(&b);
    CBilevelAvSession period;
    EXPECT_EQ(period.ProcessAverageSession(nights, Long().GetDateTime(), Long().GetDateTime()), 1);
    EXPECT_DOUBLE_EQ(period.GetLeak(), 40.0);  // the first night alone, both ends included
    EXPECT_EQ(period.ProcessAverageSession(nights, Next().GetDateTime(), Long().GetDateTime()), 0);
    EXPECT_DOUBLE_EQ(period.GetLeak(), 40.0);
    // Unlike the reversed bounds above, a valid window that matches no night wipes the earlier
    // 40.0.
    EXPECT_EQ(period.ProcessAverageSession(nights, emptyFrom, emptyTo), 0);
    EXPECT_DOUBLE_EQ(period.GetLeak(), 0.0);
}

TEST(CBilevelAvSessionTest, NothingToAverage) {
    CBilevelAvSession a;
    // The array types pick the overload, sessions first and nights second.
    EXPECT_EQ(a.ProcessAverageSession(CBilevelAvSession::SessionArray()), 0);
    EXPECT_EQ(a.ProcessAverageSession(CBilevelAvSession::AverageArray()), 0);
    EXPECT_DOUBLE_EQ(a.GetBackupFrMax(), 25.0);
    EXPECT_DOUBLE_EQ(a.GetBackupFrMin(), 0.0);
    EXPECT_EQ(a.GetSessionPtrAt(0), nullptr);

    // Sessions of no length and no minutes: every mean 0, never a division by zero.
    const CBilevelSession none = Make({0x25, 0x22, 0, 0, 15, 40, 30, 0, 140, 0});
    CBilevelAvSession::SessionArray sessions;
    sessions.Add(&none);
    sessions.Add(&none);
    // Sessions of no length still count as processed, so the result is 1, unlike for an empty
    // array.
    ASSERT_EQ(a.ProcessAverageSession(sessions), 1);
    EXPECT_DOUBLE_EQ(a.GetLeak(), 0.0);
    EXPECT_DOUBLE_EQ(a.GetRespRate(), 0.0);
    EXPECT_DOUBLE_EQ(a.GetPourcentCycleSpon(), 0.0);
    const CArray<double> rateHours = Out(&CBilevelAvSession::GetRespRateHourPerHourArray, a, 24);
    EXPECT_DOUBLE_EQ(rateHours[0], 0.0);
    CBilevelAvSession::AverageArray nights;
    // Carries the zero weights up one level, where the period meets a night of zero length.
    nights.Add(&a);
    CBilevelAvSession period;
    ASSERT_EQ(period.ProcessAverageSession(nights), 1);
    EXPECT_DOUBLE_EQ(period.GetLeak(), 0.0);
    EXPECT_DOUBLE_EQ(period.GetRespRate(), 0.0);
}

}  // namespace
}  // namespace bilevel
