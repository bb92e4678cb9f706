/*
 * Checks the conversions between calendar fields, 100 ns file times and local time, and the day
 * arithmetic on the civil calendar. Known instants are converted in both directions, so an error
 * in one cannot hide behind the other. The zone tests change TZ for the whole process through a
 * fixture that puts the old value back. FILETIME values are compared as single 64-bit numbers by
 * way of FileTimeValue and MakeFileTime.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/core/SystemTime.h"

namespace {

// Compares the weekday too, so a conversion back from a file time has to work it out correctly.
bool Same(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek && a.wDay == b.wDay &&
           a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

std::string Text(const SYSTEMTIME& s) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u (%u) %02u:%02u:%02u.%03u", s.wYear, s.wMonth, s.wDay, s.wDayOfWeek,
                  s.wHour, s.wMinute, s.wSecond, s.wMilliseconds);
    return text;
}

class SystemTimeLocal : public ::testing::Test {
protected:
    // The C library caches the zone, so tzset must follow each change of TZ before a conversion
    // can see it.
    void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    void SetUp() override {
        // Copied into a string, because the pointer from getenv may go stale once setenv replaces
        // the variable.
        if (const char* tz = std::getenv("TZ")) m_oldTz = tz;
    }
    void TearDown() override {
        if (m_oldTz)
            setenv("TZ", m_oldTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, which TearDown restores by unsetting it; a TZ set to an
    // empty text is a different state.
    std::optional<std::string> m_oldTz;
};

}  // namespace

TEST(SystemTime, FileTimesOfKnownInstants) {
    const struct {
        // The fields run year, month, weekday, day, then the time, with Sunday as weekday 0:
        // {2013, 6, 5, 14, ...} is Friday 14 June 2013.
        SYSTEMTIME st;
        // One millisecond is 10000 ticks, so the row with 123 ms lies 1230000 above the one
        // without.
        unsigned long long ticks;  // 100 ns since 1601-01-01 UTC
    } cases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, 0ULL},
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ULL},
        {{2013, 6, 5, 14, 8, 30, 45, 0}, 130156722450000000ULL},
        {{2013, 6, 5, 14, 8, 30, 45, 123}, 130156722451230000ULL},
        {{2000, 2, 2, 29, 23, 59, 59, 999}, 125963423999990000ULL},
        {{30827, 12, 5, 31, 23, 59, 59, 999}, 0x7FFF35F4F06C58F0ULL},
    };
    for (const auto& c : cases) {
        FILETIME ft{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft)) << Text(c.st);
        EXPECT_EQ(platform::FileTimeValue(ft), c.ticks) << Text(c.st);
        SYSTEMTIME back{};
        // Starts from the table's ticks and not from ft, so the way back is tested on its own.
        const FILETIME known = platform::MakeFileTime(c.ticks);
        ASSERT_TRUE(FileTimeToSystemTime(&known, &back));
        EXPECT_TRUE(Same(back, c.st)) << Text(back) << " for " << Text(c.st);
    }
}

TEST(SystemTime, RefusesImpossibleFields) {
    // Each row breaks one limit: years outside 1601 to 30827, months 0 and 13, days the month
    // lacks (29 February 2013 among them), hour 24, minute 60, second 60 and millisecond 1000.
    const SYSTEMTIME refused[] = {
        {1600, 12, 0, 31, 0, 0, 0, 0}, {30828, 1, 0, 1, 0, 0, 0, 0},    {2013, 0, 0, 1, 0, 0, 0, 0},
        {2013, 13, 0, 1, 0, 0, 0, 0},  {2013, 4, 0, 31, 0, 0, 0, 0},    {2013, 2, 0, 29, 0, 0, 0, 0},
        {2013, 6, 0, 0, 0, 0, 0, 0},   {2013, 6, 0, 14, 24, 0, 0, 0},   {2013, 6, 0, 14, 0, 60, 0, 0},
        {2013, 6, 0, 14, 0, 0, 60, 0}, {2013, 6, 0, 14, 0, 0, 0, 1000},
    };
    for (const auto& st : refused) {
        FILETIME ft{7, 7};
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << Text(st);
    }
    // A file time with its highest bit set is refused, although it would fit the unsigned 64-bit
    // value.
    const FILETIME topBit = platform::MakeFileTime(1ULL << 63);
    SYSTEMTIME st{};
    EXPECT_FALSE(FileTimeToSystemTime(&topBit, &st));
}

TEST_F(SystemTimeLocal, LocalFileTimeUsesTheOffsetOfThatInstant) {
    UseZone("Europe/Paris");
    // 3600 s at 10000000 ticks each.
    constexpr unsigned long long kHour = 36000000000ULL;
    const struct {
        SYSTEMTIME utc;
        // Paris changes its clocks at 01:00 UTC, so 00:59:59 and 01:00:00 on the same day must get
        // different offsets; one offset for the whole day, or today's offset, would fail.
        int offsetHours;
    } cases[] = {
        {{2013, 1, 2, 15, 12, 0, 0, 0}, 1}, {{2013, 3, 0, 31, 0, 59, 59, 0}, 1},   // just before summer time
        {{2013, 3, 0, 31, 1, 0, 0, 0}, 2},  {{2013, 10, 0, 27, 0, 59, 59, 0}, 2},  // just before winter time
        {{2013, 10, 0, 27, 1, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        FILETIME utc{}, local{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.utc, &utc));
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        EXPECT_EQ(platform::FileTimeValue(local) - platform::FileTimeValue(utc), c.offsetHours * kHour) << Text(c.utc);
    }
    UseZone("America/New_York");
    FILETIME utc{}, local{};
    const SYSTEMTIME summer{2013, 6, 5, 14, 12, 0, 0, 0};
    ASSERT_TRUE(SystemTimeToFileTime(&summer, &utc));
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    // Subtracted the other way round, as New York is behind UTC and the unsigned difference would
    // wrap.
    EXPECT_EQ(platform::FileTimeValue(utc) - platform::FileTimeValue(local), 4 * kHour);
}

TEST_F(SystemTimeLocal, LocalClockIsTheSystemClockShifted) {
    UseZone("UTC-3");  // POSIX form: three hours east of Greenwich, no summer time
    SYSTEMTIME utc{}, local{};
    GetSystemTime(&utc);
    GetLocalTime(&local);
    FILETIME a{}, b{};
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &a)) << Text(utc);
    ASSERT_TRUE(SystemTimeToFileTime(&local, &b)) << Text(local);
    // The cast makes a shift to the west come out negative instead of as a huge number.
    const long long shift = static_cast<long long>(platform::FileTimeValue(b) - platform::FileTimeValue(a));
    // The two clocks are read one after the other, so up to a second between the readings is
    // allowed.
    EXPECT_NEAR(static_cast<double>(shift) / 1e7, 3 * 3600.0, 1.0);
    // And the system clock is UTC: its fields give the C library's present instant.
    const double now = static_cast<double>(std::time(nullptr));
    // 11644473600 is the number of seconds from 1601 to 1970, 134774 days of 86400. The tolerance
    // exceeds a second because time() drops the fraction.
    EXPECT_NEAR(static_cast<double>(platform::FileTimeValue(a)) / 1e7 - 11644473600.0, now, 1.5);
}

TEST(SystemTime, CalendarArithmetic) {
    const struct {
        int y, m, d;
        long long days;  // from 1970-01-01
    } cases[] = {
        {1970, 1, 1, 0},      {1969, 12, 31, -1},  {1899, 12, 30, -25569}, {1601, 1, 1, -134774},
        {2000, 2, 29, 11016}, {2000, 3, 1, 11017}, {100, 1, 1, -683003},   {9999, 12, 31, 2932896},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::DaysFromCivil(c.y, c.m, c.d), c.days) << c.y << '-' << c.m << '-' << c.d;
        int y = 0, m = 0, d = 0;
        platform::CivilFromDays(c.days, y, m, d);
        // Packs the date into one number, 29 February 2000 into 20000229, so that one comparison
        // covers the three parts.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.days;
    }
    // Century years are leap only when divisible by 400, hence 1900 and 2100 against 2000. Months
    // 0 and 13 must yield 0 days.
    const struct {
        int year, month, days;
    } months[] = {{1900, 2, 28}, {2000, 2, 29},  {2024, 2, 29}, {2023, 2, 28}, {2100, 2, 28},
                  {2013, 4, 30}, {2013, 12, 31}, {2013, 0, 0},  {2013, 13, 0}};
    for (const auto& c : months) EXPECT_EQ(platform::DaysInMonth(c.year, c.month), c.days) << c.year << '-' << c.month;
}
