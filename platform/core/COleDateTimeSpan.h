#pragma once
// The framework's time span: a signed count of days (the fraction is part of a day) with a
// status. Stored files hold the status as a 32-bit integer followed by the double.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    // Longest span either way; the framework marks anything beyond as invalid.
    static constexpr double kMaxDays = 3615897.0;

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double days);  // NOLINT: implicit, as the framework's
    COleDateTimeSpan(LONG days, int hours, int minutes, int seconds);

    COleDateTimeSpan& operator=(double days);
    // days + hours / 24 + minutes / 1440 + seconds / 86400, status valid unless out of range.
    void SetDateTimeSpan(LONG days, int hours, int minutes, int seconds);

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }

    // Every getter first moves the length half a second away from zero, so that a span a hair
    // short of a unit counts as that unit; the totals are then cut to whole units (toward zero)
    // and the parts are the remainders, negative for a negative span (-1.25 days: -1 day,
    // -6 hours). The status is not consulted.
    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;
    LONG GetDays() const;
    LONG GetHours() const;    // -23 to 23
    LONG GetMinutes() const;  // -59 to 59
    LONG GetSeconds() const;  // -59 to 59

    operator double() const { return m_span; }  // NOLINT: the framework's conversion

    // Arithmetic between spans: a null operand gives null, else an invalid one gives invalid,
    // else the sum, invalid when out of range. The in-place forms behave the same.
    COleDateTimeSpan operator+(const COleDateTimeSpan& other) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& other) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& other);
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& other);
    COleDateTimeSpan operator-() const;

    // Equal: same status, and either both valid with the same length or both null. The order
    // comparisons hold only between two valid spans.
    bool operator==(const COleDateTimeSpan& other) const;
    bool operator!=(const COleDateTimeSpan& other) const { return !(*this == other); }
    bool operator<(const COleDateTimeSpan& other) const;
    bool operator>(const COleDateTimeSpan& other) const;
    bool operator<=(const COleDateTimeSpan& other) const;
    bool operator>=(const COleDateTimeSpan& other) const;

    // Conversions %D (whole days), %H (hours of the day part, 00-23), %M, %S (two digits each,
    // signed parts of a negative span) and %%; '#' after '%' drops the leading zero; anything
    // else is copied as written. A null span gives "", an invalid one "Invalid DateTimeSpan".
    CString Format(const char16_t* format) const;
    // The format text by string id; a text that cannot be loaded throws CResourceException.
    CString Format(UINT formatId) const;

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;

private:
    void CheckRange();
};
