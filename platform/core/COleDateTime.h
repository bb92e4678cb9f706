#pragma once
// The framework's date and time: days since 1899-12-30 00:00 as a double, with a status.
// Below zero the whole part counts days backwards while the fraction still counts the time of
// day forwards (-1.25 is 1899-12-29 06:00); arithmetic and ordering therefore go through a
// continuous scale. Dates from year 100 to 9999 can be broken down. Stored files hold the
// status as a 32-bit integer followed by the double.

#include <ctime>

#include "platform/core/COleDateTimeSpan.h"
#include "platform/core/CString.h"
#include "platform/core/SystemTime.h"
#include "platform/core/WinTypes.h"

using DATE = double;
using LCID = DWORD;

// The locale form of Format: the date alone, the time alone, in the user's default locale.
constexpr DWORD VAR_TIMEVALUEONLY = 0x1;
constexpr DWORD VAR_DATEVALUEONLY = 0x2;
constexpr LCID LOCALE_USER_DEFAULT = 0x400;
constexpr LCID LANG_USER_DEFAULT = 0x400;

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    // Now, local time, to the second.
    static COleDateTime GetCurrentTime();

    COleDateTime() = default;
    COleDateTime(DATE value) : m_dt(value) {}  // NOLINT: implicit, as the framework's
    // Seconds since 1970 (UTC), shown in local time.
    COleDateTime(time_t time);           // NOLINT
    COleDateTime(const SYSTEMTIME& st);  // NOLINT
    // A UTC file time, shown in local time.
    COleDateTime(const FILETIME& ft);  // NOLINT
    COleDateTime(int year, int month, int day, int hour, int minute, int second);
    // The packed DOS words: date = (year - 1980) << 9 | month << 5 | day, time = hour << 11 |
    // minute << 5 | seconds / 2.
    COleDateTime(WORD dosDate, WORD dosTime);

    COleDateTime& operator=(DATE value);
    COleDateTime& operator=(time_t time);
    COleDateTime& operator=(const SYSTEMTIME& st);
    COleDateTime& operator=(const FILETIME& ft);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // Status valid only when the fields form a date of years 100-9999 (no 31 April, no hour 24,
    // no month 0 or 13, no day 0). Fields that merely overflow a unit (31 April, 25:00) leave
    // the value they roll over to (1 May, 01:00 the next day); fields the conversion refuses
    // outright (month 0 or 13, day 32, a year outside 100-9999, a negative field) leave the
    // value as it was. Returns the new status.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day);      // at 00:00:00
    int SetTime(int hour, int minute, int second);  // on 1899-12-30

    // The breakdown rounds to the nearest second first (a remainder of more than half a second
    // rounds up, carrying into the minute, hour, day, month and year). Every getter gives -1
    // when the status is not valid or the value cannot be broken down.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday ... 7 = Saturday
    int GetDayOfYear() const;  // 1 = 1 January
    // False when the status is not valid or the value cannot be broken down; milliseconds 0.
    bool GetAsSystemTime(SYSTEMTIME& st) const;

    operator DATE() const { return m_dt; }  // NOLINT: the framework's conversion

    // The framework's comparisons. Equality: same status, and either both valid with identical
    // stored values (dates within the same second differ) or both null; two invalid dates are
    // not equal. != is its negation. < and > are false unless both dates are valid, then
    // compare on the continuous scale; <= and >= are < and > or equality.
    bool operator==(const COleDateTime& other) const;
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    bool operator<(const COleDateTime& other) const;
    bool operator>(const COleDateTime& other) const;
    bool operator<=(const COleDateTime& other) const { return *this < other || *this == other; }
    bool operator>=(const COleDateTime& other) const { return *this > other || *this == other; }

    // Moves on the continuous scale; the new date is valid whatever the operands' status. The
    // in-place forms keep the status as it was.
    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span);
    COleDateTime& operator-=(const COleDateTimeSpan& span);
    // The difference in days on the continuous scale; invalid beyond the span's range.
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    // strftime-style conversions on the broken-down value, C-locale English names:
    // %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %z %Z %%. '#' after '%'
    // drops leading zeros from numbers and gives the long forms of %c and %x. %z and %Z give
    // nothing; an unknown conversion is copied as written. The text is built in the
    // framework's 256-unit buffer (with its terminator): a longer result comes back empty.
    // A null date gives "", an invalid one "Invalid DateTime".
    CString Format(const char16_t* format) const;
    // The format text by string id; a text that cannot be loaded throws CResourceException.
    CString Format(UINT formatId) const;
    // The user's locale's date (VAR_DATEVALUEONLY), time (VAR_TIMEVALUEONLY) or both (the time
    // left out at midnight), the locale being the process environment's (LC_ALL, LC_TIME, LANG);
    // the C and POSIX locales, which have no such forms of their own, take US English's
    // ("1/5/2027", "3:04:05 PM"). Every `locale` stands for the user's default. Null and invalid
    // dates as above.
    CString Format(DWORD flags, LCID locale) const;

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;
};
