#pragma once
// The system's time span: the framework's span under the system's own name, so that sums and
// differences of the system's dates and spans keep this type.

#include "platform/core/COleDateTimeSpan.h"
#include "platform/core/WinTypes.h"

class CArchive;

class CMyOleDateTimeSpan : public COleDateTimeSpan {
public:
    CMyOleDateTimeSpan() = default;
    CMyOleDateTimeSpan(double days) : COleDateTimeSpan(days) {}  // NOLINT: implicit, as the framework's
    CMyOleDateTimeSpan(LONG days, int hours, int minutes, int seconds)
        : COleDateTimeSpan(days, hours, minutes, seconds) {}
    CMyOleDateTimeSpan(const COleDateTimeSpan& span) : COleDateTimeSpan(span) {}  // NOLINT

    CMyOleDateTimeSpan& operator=(double days) {
        COleDateTimeSpan::operator=(days);
        return *this;
    }

    // The framework's arithmetic (null wins over invalid, out of range gives invalid).
    CMyOleDateTimeSpan operator+(const COleDateTimeSpan& other) const { return COleDateTimeSpan::operator+(other); }
    CMyOleDateTimeSpan operator-(const COleDateTimeSpan& other) const { return COleDateTimeSpan::operator-(other); }
    CMyOleDateTimeSpan operator-() const { return COleDateTimeSpan::operator-(); }
    CMyOleDateTimeSpan& operator+=(const COleDateTimeSpan& other) {
        COleDateTimeSpan::operator+=(other);
        return *this;
    }
    CMyOleDateTimeSpan& operator-=(const COleDateTimeSpan& other) {
        COleDateTimeSpan::operator-=(other);
        return *this;
    }
};

// Stored as the status (32-bit) followed by the day count (double).
CArchive& operator<<(CArchive& ar, const CMyOleDateTimeSpan& span);
CArchive& operator>>(CArchive& ar, CMyOleDateTimeSpan& span);
