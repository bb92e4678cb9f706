/*
 * Checks dates held as a double count of days from 1899-12-30 beside a status. Values are built
 * from numbers, fields, system times, DOS words and clock times, then read back through Read,
 * which gathers the getters into one Broken for comparison as a whole. Later tests cover
 * arithmetic, ordering and text. Time zone and locale come from environment variables shared by
 * the whole process, so the two fixtures save what they change and restore it after the test.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "platform/core/CException.h"
#include "platform/core/COleDateTime.h"
#include "platform/core/ResourceChain.h"

namespace {

// Seconds of a time of day as a fraction of a day.
constexpr double At(int h, int m, double s) {
    // At(10, 30, 45) is 37845 / 86400, about 0.438. The seconds are a double so that rows can sit
    // just below or above a rounding point, as 59.6 does.
    return (h * 3600 + m * 60 + s) / 86400.0;
}

// Days of the week run from 1 for Sunday to 7 for Saturday, and days of the year start at 1. The
// defaulted comparison covers all the fields, so one wrong getter fails a row.
struct Broken {
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
    bool operator==(const Broken&) const = default;
};

// GoogleTest prints a mismatch through this operator. It must stay in the namespace of Broken to
// be found.
std::ostream& operator<<(std::ostream& os, const Broken& b) {
    return os << b.year << '-' << b.month << '-' << b.day << ' ' << b.hour << ':' << b.minute << ':' << b.second
              << " dow " << b.dayOfWeek << " doy " << b.dayOfYear;
}

Broken Read(const COleDateTime& d) {
    return {d.GetYear(),   d.GetMonth(),  d.GetDay(),       d.GetHour(),
            d.GetMinute(), d.GetSecond(), d.GetDayOfWeek(), d.GetDayOfYear()};
}

// What Read returns when no getter can answer. A single getter that still gave a number would make
// the comparison fail.
constexpr Broken kUnreadable{-1, -1, -1, -1, -1, -1, -1, -1};

// Local time is Paris for every test here, so that conversions cross known DST changes.
class COleDateTimeLocal : public ::testing::Test {
protected:
    // The old zone is copied before setenv, which may invalidate the pointer from getenv. tzset
    // then makes the C library take up the new zone.
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) m_oldTz = tz;
        setenv("TZ", "Europe/Paris", 1);
        tzset();
    }
    void TearDown() override {
        // An unset variable and an empty one mean different things, so a zone that wasn't set is
        // removed, not set to empty text.
        if (m_oldTz)
            setenv("TZ", m_oldTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_oldTz;
};

// The user's locale for one test: LC_ALL (and LOCPATH, where a locale was compiled for it).
class UserLocale : public ::testing::Test {
protected:
    // Values are put back in the order they were saved, so a test should Set a given name only
    // once: after a second Set, the value from the first would be the one left behind.
    void TearDown() override {
        for (const auto& [name, value] : m_saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        // The folder name is stored only once mkdtemp has succeeded, so an empty one means there
        // is nothing to delete.
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
    }
    // The old value is copied into m_saved before setenv can overwrite it. A variable that didn't
    // exist is kept as nullopt, which tells TearDown to unset it.
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }
    // An installed Japanese locale, else one compiled into a temporary folder; false when neither.
    bool UseJapanese() {
        // mkdtemp writes the final name over the X characters, so this must be a writable array,
        // not a pointer to a literal.
        char folder[] = "/tmp/heron-locale-XXXXXX";
        if (!mkdtemp(folder)) return false;
        // Stored before the compiler runs, so TearDown removes the folder even if a later step
        // returns false.
        m_folder = folder;
        // The C library looks for a folder named after the locale inside LOCPATH, so this last
        // part must match the LC_ALL value set below.
        const std::string target = m_folder + "/ja_JP.UTF-8";
        const char* argv[] = {"localedef", "-i", "ja_JP", "-f", "UTF-8", target.c_str(), nullptr};
        pid_t pid = 0;
        int status = 0;
        // A nonzero result means localedef could not be started, for example because it isn't
        // installed.
        if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
            return false;
        // Waits until the output is complete. Success is then judged by whether the locale exists
        // and not by the exit status, as localedef can report warnings and still write it.
        waitpid(pid, &status, 0);
        if (!std::filesystem::exists(target)) return false;
        Set("LOCPATH", m_folder);
        Set("LC_ALL", "ja_JP.UTF-8");
        return true;
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
    std::string m_folder;
};

}  // namespace

TEST(COleDateTime, DefaultIsTheValidEpoch) {
    const COleDateTime d;
    EXPECT_EQ(d.m_dt, 0.0);
    EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(Read(d), (Broken{1899, 12, 30, 0, 0, 0, 7, 364}));
}

TEST(COleDateTime, BreaksDownToTheNearestSecond) {
    // The value is rounded to a second before it is split. For 41639, which is 2013-12-31, plus
    // 23:59:59.6, the carry passes through minute, hour, day and month into 2014. Since the
    // fraction counts forward even below zero, -0.25 and 0.25 both mean 06:00 on 1899-12-30.
    const struct {
        double value;
        Broken expected;
    } cases[] = {
        {2.0, {1900, 1, 1, 0, 0, 0, 2, 1}},
        {60.0, {1900, 2, 28, 0, 0, 0, 4, 59}},
        {61.0, {1900, 3, 1, 0, 0, 0, 5, 60}},  // 1900 has no 29 February
        {36526.5, {2000, 1, 1, 12, 0, 0, 7, 1}},
        {45351.0, {2024, 2, 29, 0, 0, 0, 5, 60}},
        {41439 + At(10, 30, 45), {2013, 6, 14, 10, 30, 45, 6, 165}},
        // Below zero the whole part counts back and the fraction forward.
        {-1.25, {1899, 12, 29, 6, 0, 0, 6, 363}},
        {-1.0, {1899, 12, 29, 0, 0, 0, 6, 363}},
        {-0.25, {1899, 12, 30, 6, 0, 0, 7, 364}},
        {-657434.0, {100, 1, 1, 0, 0, 0, 6, 1}},
        {-657434.5, {100, 1, 1, 12, 0, 0, 6, 1}},
        {2958465 + At(23, 59, 59), {9999, 12, 31, 23, 59, 59, 6, 365}},
        // More than half a second rounds up, with the carry running up to the year.
        {41439 + At(10, 30, 45.4), {2013, 6, 14, 10, 30, 45, 6, 165}},
        {41439 + At(10, 30, 45.6), {2013, 6, 14, 10, 30, 46, 6, 165}},
        {41439 + At(10, 59, 59.6), {2013, 6, 14, 11, 0, 0, 6, 165}},
        {41639 + At(23, 59, 59.6), {2014, 1, 1, 0, 0, 0, 4, 1}},
        {-1 - At(23, 59, 59.6), {1899, 12, 30, 0, 0, 0, 7, 364}},
    };
    for (const auto& c : cases) {
        const COleDateTime d(c.value);
        EXPECT_EQ(Read(d), c.expected) << "value " << c.value;
        SYSTEMTIME st{};
        ASSERT_TRUE(d.GetAsSystemTime(st)) << "value " << c.value;
        EXPECT_EQ(st.wYear, c.expected.year);
        EXPECT_EQ(st.wDay, c.expected.day);
        EXPECT_EQ(st.wSecond, c.expected.second);
        // SYSTEMTIME numbers Sunday 0 where GetDayOfWeek gives 1, so Friday is 5 here and 6 there.
        EXPECT_EQ(st.wDayOfWeek, c.expected.dayOfWeek - 1) << "value " << c.value;
    }
}

TEST(COleDateTime, GettersGiveMinusOneWhenNotReadable) {
    const double unbreakable[] = {
        2958466.0,                   // 10000-01-01
        2958465 + At(23, 59, 59.6),  // rounds into year 10000
        -657435.0,                   // 99-12-31
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
    };
    for (const double v : unbreakable) {
        const COleDateTime d(v);
        // Construction from a number takes any double and leaves the status valid. That the value
        // has no calendar date shows only when its fields are asked for.
        EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(Read(d), kUnreadable) << "value " << v;
        SYSTEMTIME st{};
        EXPECT_FALSE(d.GetAsSystemTime(st));
    }
    // The reverse case: 36526.5 is a readable noon, and the status alone blocks the getters.
    for (const auto status : {COleDateTime::invalid, COleDateTime::null}) {
        COleDateTime d(36526.5);
        d.SetStatus(status);
        EXPECT_EQ(Read(d), kUnreadable) << "status " << status;
    }
}

TEST(COleDateTime, SetDateTimeAcceptsOnlyRealDates) {
    // A value that no row produces, so finding it afterwards proves that the call left m_dt alone.
    constexpr double kBefore = 12345.5;
    // There are three outcomes: real dates are stored as valid; fields slightly out of range are
    // stored rolled over but marked invalid, as 31 April becomes 1 May, 41395; and fields further
    // out change only the status. Day 31 can therefore roll over in a short month, while day 32 is
    // refused.
    const struct {
        int y, mo, d, h, mi, s;
        bool valid;
        double value;  // kBefore: left as it was
    } cases[] = {
        {2013, 6, 14, 10, 30, 45, true, 41439 + At(10, 30, 45)},
        {1899, 12, 29, 6, 0, 0, true, -1.25},
        {100, 1, 1, 0, 0, 0, true, -657434.0},
        {9999, 12, 31, 0, 0, 0, true, 2958465.0},
        {2000, 2, 29, 0, 0, 0, true, 36585.0},
        {2024, 2, 29, 0, 0, 0, true, 45351.0},
        {1900, 2, 29, 0, 0, 0, false, 61.0},
        {2023, 2, 29, 0, 0, 0, false, 44986.0},
        {2100, 2, 29, 0, 0, 0, false, 73110.0},
        // Units that overflow roll into the next one; the date is still invalid.
        {2013, 4, 31, 0, 0, 0, false, 41395.0},
        {2013, 6, 0, 0, 0, 0, false, 41425.0},
        {2013, 6, 14, 24, 0, 0, false, 41440.0},
        {2013, 6, 14, 10, 60, 0, false, 41439 + At(11, 0, 0)},
        {2013, 6, 14, 10, 30, 60, false, 41439 + At(10, 31, 0)},
        // Fields no conversion takes.
        {0, 0, 0, 0, 0, 0, false, kBefore},
        {2013, 0, 1, 0, 0, 0, false, kBefore},
        {2013, 13, 1, 0, 0, 0, false, kBefore},
        {2013, 6, 32, 0, 0, 0, false, kBefore},
        {99, 12, 31, 0, 0, 0, false, kBefore},
        {10000, 1, 1, 0, 0, 0, false, kBefore},
        {2013, 6, 14, -1, 0, 0, false, kBefore},
    };
    for (const auto& c : cases) {
        COleDateTime d(kBefore);
        const int status = d.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s);
        const auto expected = c.valid ? COleDateTime::valid : COleDateTime::invalid;
        EXPECT_EQ(status, expected) << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi << ':' << c.s;
        EXPECT_EQ(d.GetStatus(), expected);
        // The tolerance of 1e-9 days is under a tenth of a millisecond, enough for rounding in the
        // fractions but far less than a second.
        EXPECT_NEAR(d.m_dt, c.value, 1e-9) << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi;
        // The constructor from parts must judge the same fields as SetDateTime does.
        EXPECT_EQ(COleDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s).GetStatus(), expected);
    }
}

TEST(COleDateTime, SetDateAndSetTimeFillTheOtherHalfWithZero) {
    COleDateTime d;
    EXPECT_EQ(d.SetDate(2000, 1, 1), COleDateTime::valid);
    EXPECT_EQ(d.m_dt, 36526.0);
    // SetTime replaces the whole value and doesn't add to it: the date set above is lost, leaving
    // 0.25 and not 36526.25.
    EXPECT_EQ(d.SetTime(6, 0, 0), COleDateTime::valid);
    EXPECT_EQ(d.m_dt, 0.25);
    EXPECT_EQ(d.SetTime(24, 0, 0), COleDateTime::invalid);
}

TEST(COleDateTime, FromSystemTimeIgnoresWeekdayAndMilliseconds) {
    // The weekday sits between month and day, so 14 is the day. The 999 milliseconds are dropped,
    // since rounding them would give second 46.
    const SYSTEMTIME st{2013, 6, 3 /* wrong weekday */, 14, 10, 30, 45, 999};
    const COleDateTime d(st);
    EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(Read(d), (Broken{2013, 6, 14, 10, 30, 45, 6, 165}));
    const SYSTEMTIME april31{2013, 4, 0, 31, 0, 0, 0, 0};
    EXPECT_EQ(COleDateTime(april31).GetStatus(), COleDateTime::invalid);
}

TEST(COleDateTime, FromDosWords) {
    // Seconds are stored halved, so only even ones occur and the highest valid field is 29, for 58
    // s. The field has room for 30 and 31, and the hour field for 24 to 31, so such words must be
    // refused.
    const struct {
        WORD date, time;
        Broken expected;  // kUnreadable: invalid
    } cases[] = {
        // date: year-1980 (7 bits) | month (4) | day (5); time: hour (5) | minute (6) | seconds/2 (5)
        {0x42CE, 0x53D6, {2013, 6, 14, 10, 30, 44, 6, 165}},  // 33|6|14, 10|30|22
        {0x0021, 0x0000, {1980, 1, 1, 0, 0, 0, 3, 1}},
        {0xFF9F, 0xBF7D, {2107, 12, 31, 23, 59, 58, 7, 365}},  // 127|12|31, 23|59|29
        {0x0000, 0x0000, kUnreadable},                         // month 0, day 0
        {0x42CE, 0x53DE, kUnreadable},                         // seconds field 30: 60 s
        {0x42CE, 0xC000, kUnreadable},                         // hour 24
        {0x409F, 0x0000, kUnreadable},                         // 31 April 2012
    };
    for (const auto& c : cases) {
        const COleDateTime d(c.date, c.time);
        // The table has no status column: a row expecting unreadable fields also expects the
        // status invalid.
        EXPECT_EQ(d.GetStatus(), c.expected == kUnreadable ? COleDateTime::invalid : COleDateTime::valid)
            << std::hex << c.date << ' ' << c.time;
        EXPECT_EQ(Read(d), c.expected) << std::hex << c.date << ' ' << c.time;
    }
}

TEST_F(COleDateTimeLocal, FromTimeAndFileTimeInLocalTimeAcrossDaylightSaving) {
    // In March one second of UTC moves the local clock from 01:59:59 to 03:00:00. In October it
    // moves from 02:59:59 back to 02:00:00, so two different times can share one local reading.
    const struct {
        time_t utc;
        Broken local;
    } cases[] = {
        {1364691599, {2013, 3, 31, 1, 59, 59, 1, 90}},    // 00:59:59 UTC, winter time
        {1364691600, {2013, 3, 31, 3, 0, 0, 1, 90}},      // 01:00:00 UTC, summer time begins
        {1371198645, {2013, 6, 14, 10, 30, 45, 6, 165}},  // 08:30:45 UTC
        {1382835599, {2013, 10, 27, 2, 59, 59, 1, 300}},  // 00:59:59 UTC, summer time
        {1382835600, {2013, 10, 27, 2, 0, 0, 1, 300}},    // 01:00:00 UTC, winter time again
        {0, {1970, 1, 1, 1, 0, 0, 5, 1}},
    };
    // Seconds from 1601-01-01, where file times start, to 1970-01-01. A file time counts units of
    // 100 ns, hence the factor of ten million below.
    constexpr unsigned long long kUnixToFileTime = 11644473600ULL;
    for (const auto& c : cases) {
        const COleDateTime fromTime(c.utc);
        EXPECT_EQ(fromTime.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(Read(fromTime), c.local) << "time_t " << c.utc;
        // The file time's fraction of a second is dropped, not rounded.
        const unsigned long long ticks = (static_cast<unsigned long long>(c.utc) + kUnixToFileTime) * 10000000ULL;
        // Adding 9999999 ticks stops one short of the next second, so any rounding up would show
        // as a wrong second.
        EXPECT_EQ(Read(COleDateTime(platform::MakeFileTime(ticks + 9999999))), c.local) << "file time " << ticks;
    }
    EXPECT_EQ(COleDateTime(platform::MakeFileTime(1ULL << 63)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(static_cast<time_t>(253402300800)).GetStatus(), COleDateTime::invalid);  // year 10000
}

TEST_F(COleDateTimeLocal, CurrentTimeIsLocalNowToTheSecond) {
    const COleDateTime before(std::time(nullptr));
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const COleDateTime after(std::time(nullptr));
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    // Both bounds are whole seconds and may equal now. If now kept a fraction, it could exceed a
    // second reading taken within the same second.
    EXPECT_TRUE(before <= now && now <= after);
}

TEST(COleDateTime, ArithmeticRunsOnTheContinuousScale) {
    // Stored values below zero don't run in time order, so sums use the true position. -1.25 is
    // day -1 plus 0.25, which is -0.75; adding 0.5 gives -0.25, which is day -1 plus 0.75 and is
    // stored as -1.75.
    const struct {
        double date, span, sum;
    } cases[] = {
        {36526.5, 1.5, 36528.0}, {1.0, -1.25, -1.75},  // 1899-12-31 00:00 less 30 h: 1899-12-29 18:00
        {-1.25, 0.5, -1.75},                           // 06:00 + 12 h on 1899-12-29
        {-1.25, 1.0, 0.25},                            // into 1899-12-30 06:00
        {-1.75, -0.25, -1.5},                          // 18:00 - 6 h
        {0.25, -0.5, -1.75},                           // 1899-12-30 06:00 - 12 h: the evening before
    };
    for (const auto& c : cases) {
        const COleDateTimeSpan span(c.span);
        EXPECT_DOUBLE_EQ((COleDateTime(c.date) + span).m_dt, c.sum) << c.date << " + " << c.span;
        EXPECT_DOUBLE_EQ((COleDateTime(c.sum) - span).m_dt, c.date) << c.sum << " - " << c.span;
        COleDateTime moved(c.date);
        moved += span;
        EXPECT_DOUBLE_EQ(moved.m_dt, c.sum);
        moved -= span;
        EXPECT_DOUBLE_EQ(moved.m_dt, c.date);
        // Differences use the same scale: from -1.25 to -1.75 is +0.5 days, though subtracting the
        // stored numbers would give -0.5.
        EXPECT_DOUBLE_EQ((COleDateTime(c.sum) - COleDateTime(c.date)).m_span, c.span) << c.sum << " - " << c.date;
    }
}

TEST(COleDateTime, ArithmeticStatus) {
    COleDateTime bad(36526.0);
    bad.SetStatus(COleDateTime::invalid);
    // operator+ judges its result afresh and gives a valid date, while += below moves the value
    // and keeps the invalid status.
    EXPECT_EQ((bad + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::valid);
    bad += COleDateTimeSpan(1.0);
    EXPECT_EQ(bad.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(bad.m_dt, 36527.0);

    // The whole breakable range is a little longer than the longest span.
    EXPECT_EQ((COleDateTime(2958465.0) - COleDateTime(-657434.0)).GetStatus(), COleDateTimeSpan::invalid);
    // 3615897 lies past year 9999 and has no calendar date, but subtraction needs only the number.
    // The result sits exactly on the span's limit.
    EXPECT_EQ((COleDateTime(3615897.0) - COleDateTime(0.0)).GetStatus(), COleDateTimeSpan::valid);
    EXPECT_EQ((COleDateTime(0.0) - COleDateTime(3615897.5)).GetStatus(), COleDateTimeSpan::invalid);
}

TEST(COleDateTime, ComparisonsAreTheFrameworks) {
    const auto make = [](double v, COleDateTime::DateTimeStatus s) {
        COleDateTime d(v);
        d.SetStatus(s);
        return d;
    };
    const auto V = COleDateTime::valid, I = COleDateTime::invalid, N = COleDateTime::null;
    // Both read as 10:30:45, yet they must differ, because comparison uses the stored value and
    // not the rounded fields.
    const double t45_1 = 41439 + At(10, 30, 45.1), t45_3 = 41439 + At(10, 30, 45.3);
    const struct {
        COleDateTime a, b;
        // Unlike spans, two null dates also satisfy <= and >=. For valid dates the order is that
        // of time, so -1.25 comes before -1.75 although its number is larger.
        bool eq, ne, lt, gt, le, ge;
    } cases[] = {
        {make(1.0, V), make(1.0, V), true, false, false, false, true, true},
        {make(t45_1, V), make(t45_3, V), false, true, true, false, true, false},  // same second, different values
        {make(-1.25, V), make(-1.75, V), false, true, true, false, true, false},  // 06:00 before 18:00
        {make(-1.25, V), make(0.25, V), false, true, true, false, true, false},
        {make(1.0, I), make(1.0, I), false, true, false, false, false, false},
        {make(1.0, N), make(1.0, N), true, false, false, false, true, true},
        {make(1.0, I), make(1.0, N), false, true, false, false, false, false},
        {make(1.0, V), make(2.0, I), false, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.a.m_dt) + "/" + std::to_string(c.a.m_status) + " vs " +
                                 std::to_string(c.b.m_dt) + "/" + std::to_string(c.b.m_status);
        EXPECT_EQ(c.a == c.b, c.eq) << what;
        EXPECT_EQ(c.a != c.b, c.ne) << what;
        EXPECT_EQ(c.a < c.b, c.lt) << what;
        EXPECT_EQ(c.a > c.b, c.gt) << what;
        EXPECT_EQ(c.a <= c.b, c.le) << what;
        EXPECT_EQ(c.a >= c.b, c.ge) << what;
        // Swapping the operands swaps the orderings.
        EXPECT_EQ(c.b < c.a, c.gt) << what;
        // Turned round, >= must match <=, including the rows where a status makes both false.
        EXPECT_EQ(c.b >= c.a, c.le) << what;
    }
}

TEST(COleDateTime, FormatsEveryConversion) {
    const COleDateTime friday(2013, 6, 14, 10, 30, 45);
    const COleDateTime evening(2013, 6, 4, 22, 5, 9);  // a Tuesday
    const COleDateTime midnight(2003, 1, 5, 0, 7, 3);  // a Sunday, day 5
    // Tells the two week counts apart: %U starts weeks on Sunday, so this day opens week 1, while
    // %W starts them on Monday and is still at 0.
    const COleDateTime noon(2013, 1, 6, 12, 0, 0);     // the first Sunday of 2013
    const struct {
        // A reference, so rows share the dates above, which outlive the table. With #, numbers
        // lose their leading zeros, while %c and %x switch to the long form of the date.
        const COleDateTime& date;
        const char16_t* format;
        const char16_t* text;
    } cases[] = {
        {friday, u"%a %A %b %B", u"Fri Friday Jun June"},
        {friday, u"%c", u"06/14/13 10:30:45"},
        {friday, u"%x|%X", u"06/14/13|10:30:45"},
        {friday, u"%#c", u"Friday, June 14, 2013 10:30:45"},
        {friday, u"%#x", u"Friday, June 14, 2013"},
        {friday, u"%d %H %I %j %m %M %p %S", u"14 10 10 165 06 30 AM 45"},
        {friday, u"%U %W %w %y %Y", u"23 23 5 13 2013"},
        {friday, u"[%z%Z] 100%%", u"[] 100%"},
        {evening, u"%d %H %I %p %M %S", u"04 22 10 PM 05 09"},
        {evening, u"%#d %#m %#I %#M %#S", u"4 6 10 5 9"},
        {midnight, u"%I %p %j %y %U %W %w", u"12 AM 005 03 01 00 0"},
        {midnight, u"%#j %#y %#H %#Y %#U", u"5 3 0 2003 1"},
        {noon, u"%I %p %U %W", u"12 PM 01 00"},
        // Formats of the system's string table and views.
        {friday, u"%m/%d/%Y - %H:%M", u"06/14/2013 - 10:30"},
        {friday, u"%A, %B %d, %Y - %H:%M", u"Friday, June 14, 2013 - 10:30"},
        {friday, u"%d/%m à %H:%M", u"14/06 à 10:30"},
        {friday, u"%Y%m%d%H%M", u"201306141030"},
        // Unknown or unfinished conversions stay as written.
        {friday, u"%Q %#Q %", u"%Q %#Q %"},
        {friday, u"%Y%#", u"2013%#"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.date.Format(c.format), c.text) << CString(c.format);
}

TEST(COleDateTime, FormatOfSpecialValues) {
    // Formatting rounds as the getters do, so the last 0.4 s of 2013 already print as 2014.
    COleDateTime d(41639 + At(23, 59, 59.6));
    EXPECT_EQ(d.Format(u"%Y-%m-%d %H:%M:%S"), u"2014-01-01 00:00:00");
    EXPECT_EQ(COleDateTime(-1.25).Format(u"%Y-%m-%d %H:%M"), u"1899-12-29 06:00");
    // In year 100, %Y pads to four digits and %y shows the remainder after dividing by 100, which
    // is 00.
    EXPECT_EQ(COleDateTime(-657434.0).Format(u"%Y %y %c"), u"0100 00 01/01/00 00:00:00");
    d.SetStatus(COleDateTime::null);
    EXPECT_EQ(d.Format(u"%Y"), u"");
    d.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(d.Format(u"%Y"), u"Invalid DateTime");
    // The status here is valid. The text comes from the value having no calendar date.
    EXPECT_EQ(COleDateTime(2958466.0).Format(u"%Y"), u"Invalid DateTime");
}

TEST(COleDateTime, FormatFitsTheFrameworksBuffer) {
    const COleDateTime d(2013, 6, 14, 10, 30, 45);
    // 255 characters is the most that fits. One more gives empty text, not a shortened one.
    const std::u16string longest(255, u'x');
    EXPECT_EQ(d.Format(longest.c_str()), longest.c_str());
    EXPECT_EQ(d.Format((longest + u'x').c_str()), u"");
    std::u16string years;
    // The limit applies to the result, not the format: 63 years make 252 characters and "abc"
    // fills the 255, from a format of only 129. A 64th year would need 256.
    for (int i = 0; i < 63; ++i) years += u"%Y";
    EXPECT_EQ(d.Format((years + u"abc").c_str()).GetLength(), 255);
    EXPECT_EQ(d.Format((years + u"%Y").c_str()), u"");
}

TEST(COleDateTime, FormatByStringId) {
    platform::ResourceTable table("dates");
    table.AddString(2350, u"%m/%d/%Y");
    auto& chain = platform::ResourceChain::Instance();
    const platform::ResourceModule* previous = chain.Current();
    // Format finds the string through the current module, so the local table must be in place for
    // both calls and taken out again before it is destroyed.
    chain.SetCurrent(&table);
    const COleDateTime d(2013, 6, 14, 10, 30, 45);
    EXPECT_EQ(d.Format(2350u), u"06/14/2013");
    bool thrown = false;
    try {
        // The table has no string 2351, so this throws; the flag proves that the handler ran and
        // saw the right kind.
        d.Format(2351u);
    } catch (CException* e) {
        thrown = e->IsKindOf(RUNTIME_CLASS(CResourceException));
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    chain.SetCurrent(previous);
}

TEST_F(UserLocale, DateOnlyAndTimeOnlyInThePlainLocaleAreUsEnglish) {
    Set("LC_ALL", "C");
    const COleDateTime morning(2013, 6, 14, 10, 30, 45), afternoon(2027, 1, 5, 15, 4, 5), midnight(2027, 1, 5, 0, 0, 0);
    // With flags 0 the date and time are joined, but a time of exactly midnight is left out.
    // Asking for the time alone still prints it, as 12:00:00 AM.
    const struct {
        const COleDateTime& date;
        DWORD flags;
        const char16_t* text;
    } cases[] = {
        {morning, VAR_DATEVALUEONLY, u"6/14/2013"},    {morning, VAR_TIMEVALUEONLY, u"10:30:45 AM"},
        {afternoon, VAR_DATEVALUEONLY, u"1/5/2027"},   {afternoon, VAR_TIMEVALUEONLY, u"3:04:05 PM"},
        {afternoon, 0, u"1/5/2027 3:04:05 PM"},        {midnight, 0, u"1/5/2027"},
        {midnight, VAR_TIMEVALUEONLY, u"12:00:00 AM"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.date.Format(c.flags, LOCALE_USER_DEFAULT), c.text) << c.flags;
    COleDateTime d = morning;
    d.SetStatus(COleDateTime::null);
    EXPECT_EQ(d.Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT), u"");
    d.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(d.Format(VAR_TIMEVALUEONLY, LOCALE_USER_DEFAULT), u"Invalid DateTime");
}

TEST_F(UserLocale, DateOnlyAndTimeOnlyFollowTheUsersLocale) {
    // Skips instead of failing, because whether the locale can be built depends on the machine.
    if (!UseJapanese()) GTEST_SKIP() << "no Japanese locale could be made";
    const COleDateTime d(2013, 6, 14, 10, 30, 45);
    // The locale's own pattern applies, zero padding included: month 06 here, where the plain
    // locale prints 6.
    EXPECT_EQ(d.Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT), u"2013年06月14日");
    EXPECT_EQ(d.Format(VAR_TIMEVALUEONLY, LOCALE_USER_DEFAULT), u"10時30分45秒");
}
