#pragma once
// The platform's clock and calendar records: SYSTEMTIME (broken-down fields), FILETIME
// (100-nanosecond intervals since 1601-01-01 UTC) and the conversions between them. Local time
// follows the TZ environment variable through the C library. The millisecond tick count lives
// with the waits (Sync.h).

#include "platform/core/WinTypes.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;      // 1 = January
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// The present time, to the millisecond, in UTC and in local time.
void GetSystemTime(SYSTEMTIME* st);
void GetLocalTime(SYSTEMTIME* st);

// FALSE when the fields do not form an instant between 1601 and 30827 (month 13, 31 April,
// hour 24, 1000 ms); wDayOfWeek is not read.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
// FALSE for values with the top bit set, as the platform refuses them.
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
// Shifts a UTC file time by the local offset in force at that instant. (The original platform
// applied today's offset to every instant, so that a summer time read in winter came out an
// hour off.)
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);

namespace platform {

// Proleptic Gregorian calendar, as the framework's dates count it.
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1-12
// Days from 1970-01-01 to the given date, and back; month 1-12, day 1-31.
long long DaysFromCivil(int year, int month, int day);
void CivilFromDays(long long days, int& year, int& month, int& day);

inline unsigned long long FileTimeValue(const FILETIME& ft) {
    return (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
inline FILETIME MakeFileTime(unsigned long long value) {
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

}  // namespace platform
