/*
 * Converts between calendar dates, day counts and file times, and reads the clock into calendar
 * fields. Day counts start at 1970-01-01 and file times at 1601-01-01, in ticks of 100
 * nanoseconds; a fixed number of days bridges the two. The file-time conversions return FALSE for
 * input they cannot represent and leave the output untouched.
 */
#include "platform/core/SystemTime.h"

#include <ctime>

namespace {

constexpr unsigned long long kTicksPerSecond = 10000000ULL;
constexpr unsigned long long kTicksPerDay = 86400ULL * kTicksPerSecond;
// 1601-01-01, the file-time origin, counted from 1970-01-01.
constexpr long long kFileTimeEpochDays = -134774;
constexpr long long kUnixEpochSeconds = -kFileTimeEpochDays * 86400;

void FillFromTm(const std::tm& tm, long nanoseconds, SYSTEMTIME* st) {
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);  // a leap second reads :59
    st->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

}  // namespace

namespace platform {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A month outside 1 to 12 has 0 days, which lets SystemTimeToFileTime refuse it through its check
// of the day alone.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Counted in 400-year eras of 146097 days, with years starting on 1 March so that the leap day
// falls at the end of a year.
long long DaysFromCivil(int year, int month, int day) {
    const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
    // Division rounds toward zero, so negative years are shifted first: year -1 belongs to era -1,
    // not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    // Months count from March as 0; (153 * m + 2) / 5 gives the days before month m: 0 for March,
    // 31 for April, 61 for May.
    const long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the count from 0000-03-01 to 1970-01-01, which therefore gives 0.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(long long days, int& year, int& month, int& day) {
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the era's final
    // day: 146096 becomes 145999 and year 399, where 146000 would give 400.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverse of the month formula above: day 31 gives month 1, April, and the next line makes it
    // the 1st.
    const long long mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace platform

void GetSystemTime(SYSTEMTIME* st) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm tm{};
    gmtime_r(&now.tv_sec, &tm);
    FillFromTm(tm, now.tv_nsec, st);
}

void GetLocalTime(SYSTEMTIME* st) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm tm{};
    localtime_r(&now.tv_sec, &tm);
    FillFromTm(tm, now.tv_nsec, st);
}

// The day of the week in the input is not looked at.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
    if (st->wYear < 1601 || st->wYear > 30827 || st->wDay < 1 ||
        st->wDay > platform::DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 ||
        st->wSecond > 59 || st->wMilliseconds > 999)
        return FALSE;
    const auto days =
        static_cast<unsigned long long>(platform::DaysFromCivil(st->wYear, st->wMonth, st->wDay) - kFileTimeEpochDays);
    const unsigned long long ms =
        ((st->wHour * 60ULL + st->wMinute) * 60ULL + st->wSecond) * 1000ULL + st->wMilliseconds;
    *ft = platform::MakeFileTime(days * kTicksPerDay + ms * 10000ULL);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
    const unsigned long long value = platform::FileTimeValue(*ft);
    // Values with the top bit set would be negative as signed numbers and are refused.
    if (value >> 63) return FALSE;
    const auto days = static_cast<long long>(value / kTicksPerDay);
    // Ticks below a millisecond are dropped, so a round trip can lose up to 9999 of them.
    const unsigned long long ms = value % kTicksPerDay / 10000ULL;
    int year = 0, month = 0, day = 0;
    platform::CivilFromDays(days + kFileTimeEpochDays, year, month, day);
    st->wYear = static_cast<WORD>(year);
    st->wMonth = static_cast<WORD>(month);
    st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
    st->wDay = static_cast<WORD>(day);
    st->wHour = static_cast<WORD>(ms / 3600000ULL);
    st->wMinute = static_cast<WORD>(ms / 60000ULL % 60);
    st->wSecond = static_cast<WORD>(ms / 1000ULL % 60);
    st->wMilliseconds = static_cast<WORD>(ms % 1000);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
    const unsigned long long value = platform::FileTimeValue(*utc);
    if (value >> 63) return FALSE;
    // The zone offset is looked up for the moment being converted, so a summer date gets summer
    // time whatever the season now.
    const time_t seconds = static_cast<time_t>(static_cast<long long>(value / kTicksPerSecond) - kUnixEpochSeconds);
    std::tm tm{};
    if (!localtime_r(&seconds, &tm)) return FALSE;
    // The offset is added to the full value, which keeps the fraction of a second; one hour east
    // adds 36000000000 ticks.
    const long long shifted =
        static_cast<long long>(value) + static_cast<long long>(tm.tm_gmtoff) * static_cast<long long>(kTicksPerSecond);
    // West of UTC, a time just after the 1601 origin would fall before it.
    if (shifted < 0) return FALSE;
    *local = platform::MakeFileTime(static_cast<unsigned long long>(shifted));
    return TRUE;
}
