#pragma once
// The system's date and time: the framework's date with the operations the clinical views need
// (ages, truncation, the night a session belongs to, month and week steps, the fixed text formats
// of the string table), and equality to the second.

#include <ctime>

#include "common/base/CMyOleDateTimeSpan.h"
#include "platform/core/COleDateTime.h"
#include "platform/core/CString.h"
#include "platform/core/SystemTime.h"
#include "platform/core/WinTypes.h"

class CArchive;

class CMyOleDateTime : public COleDateTime {
public:
    // Text ids of the fixed formats and of the weekday abbreviations (id = 2153 + day of week).
    static constexpr UINT kDateFormatId = 2350;      // "%m/%d/%Y"
    static constexpr UINT kDateTimeFormatId = 2352;  // "%m/%d/%Y - %H:%M"
    static constexpr UINT kWeekdayTextBase = 2153;   // 2154 "Su" ... 2160 "Sa"

    CMyOleDateTime() = default;
    CMyOleDateTime(DATE value) : COleDateTime(value) {}               // NOLINT: implicit, as the framework's
    CMyOleDateTime(time_t time) : COleDateTime(time) {}               // NOLINT
    CMyOleDateTime(const SYSTEMTIME& st) : COleDateTime(st) {}        // NOLINT
    CMyOleDateTime(const FILETIME& ft) : COleDateTime(ft) {}          // NOLINT
    CMyOleDateTime(const COleDateTime& date) : COleDateTime(date) {}  // NOLINT
    CMyOleDateTime(int year, int month, int day, int hour, int minute, int second)
        : COleDateTime(year, month, day, hour, minute, second) {}
    CMyOleDateTime(WORD dosDate, WORD dosTime) : COleDateTime(dosDate, dosTime) {}

    CMyOleDateTime& operator=(DATE value) {
        COleDateTime::operator=(value);
        return *this;
    }
    CMyOleDateTime& operator=(time_t time) {
        COleDateTime::operator=(time);
        return *this;
    }
    CMyOleDateTime& operator=(const SYSTEMTIME& st) {
        COleDateTime::operator=(st);
        return *this;
    }
    CMyOleDateTime& operator=(const FILETIME& ft) {
        COleDateTime::operator=(ft);
        return *this;
    }

    // The local wall clock to the second (not a tick counter), status valid.
    static CMyOleDateTime GetTickCount();

    // Equal when year, month, day, hour, minute and second agree (each value rounded to the
    // second); two dates that are not valid read -1 everywhere and are therefore equal.
    bool operator==(const COleDateTime& other) const;
    // The framework's exact test, deliberately not the negation of ==: true for different
    // statuses, for two valid dates whose values differ at all, and for two invalid dates.
    bool operator!=(const COleDateTime& other) const { return COleDateTime::operator!=(other); }
    // Exact-type overloads: without them C++20 finds the reversed form equally good, and a
    // rewritten !(a == b) would win over the framework's != for two system dates.
    bool operator==(const CMyOleDateTime& other) const { return operator==(static_cast<const COleDateTime&>(other)); }
    bool operator!=(const CMyOleDateTime& other) const { return COleDateTime::operator!=(other); }
    // <, >, <= and >= are the framework's (exact; false unless both are valid, <= and >= add
    // the framework's exact equality).

    CMyOleDateTime operator+(const COleDateTimeSpan& span) const { return COleDateTime::operator+(span); }
    CMyOleDateTime operator-(const COleDateTimeSpan& span) const { return COleDateTime::operator-(span); }
    CMyOleDateTime& operator+=(const COleDateTimeSpan& span) {
        COleDateTime::operator+=(span);
        return *this;
    }
    CMyOleDateTime& operator-=(const COleDateTimeSpan& span) {
        COleDateTime::operator-=(span);
        return *this;
    }
    CMyOleDateTimeSpan operator-(const COleDateTime& other) const { return COleDateTime::operator-(other); }

    // Whole years from this date to today's local date; false (years -1) for a date that is not
    // valid or lies in the future.
    bool GetAge(int& years) const;

    // Truncates to the start of the year 'y', month 'm', day 'd', hour 'H' or minute 'M' (from
    // the value rounded to the second). False, date unchanged, for another code or a date that
    // is not valid.
    bool Truncate(char code);
    CMyOleDateTime GetTruncate(char code) const;

    // Text 2350, with the weekday abbreviation and a blank in front when withWeekday is not 0
    // (a date that is not valid gets no weekday). A null date gives "", an invalid one the
    // framework's "Invalid DateTime". Throws CResourceException* when the format cannot be loaded.
    CString FormatDate(int withWeekday = 0, int unused = 0) const;
    static CString FormatDate(int day, int month, int year);
    // Text 2352.
    CString FormatDateTime() const;
    static CString FormatDateTime(int day, int month, int year, int hour, int minute);

    // Moves by n calendar months; a month's last day stays the last day of the target month,
    // any other day that the target month lacks makes the date invalid. Returns the status.
    int AddMonths(int n);
    // Moves by 7 * n days; returns the status.
    int AddWeeks(int n);

    // The night a session belongs to: a start before noon belongs to the night that began on
    // the evening before. The date becomes that night's day at 00:00; false when not valid.
    bool ToNCDate();
    CMyOleDateTime GetNCDate() const;
};

// Stored as the status (32-bit) followed by the value (double).
CArchive& operator<<(CArchive& ar, const CMyOleDateTime& date);
CArchive& operator>>(CArchive& ar, CMyOleDateTime& date);
