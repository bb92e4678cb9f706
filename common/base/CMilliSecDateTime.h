#pragma once
// A date and time to the millisecond, for the time stamps of waveform samples: a date to the
// second and a millisecond count kept below 1000 by carrying into the date.

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "platform/core/CString.h"

class CMilliSecDateTime {
public:
    CMilliSecDateTime() = default;
    // The date from the six fields (invalid when they form no date), then the carry.
    CMilliSecDateTime(int year, int month, int day, int hour, int minute, int second, unsigned int milliSeconds);
    CMilliSecDateTime(const CMilliSecDateTime& other) = default;
    CMilliSecDateTime& operator=(const CMilliSecDateTime& other) = default;
    virtual ~CMilliSecDateTime() = default;

    // Date parts equal to the second and the same milliseconds.
    bool operator==(const CMilliSecDateTime& other) const;
    bool operator!=(const CMilliSecDateTime& other) const { return !(*this == other); }
    // The date parts by the exact date order (valid dates only), then the milliseconds when the
    // date parts are equal to the second.
    bool operator<(const CMilliSecDateTime& other) const;
    bool operator>(const CMilliSecDateTime& other) const;

    // Moves the date part only; the milliseconds stay as they are.
    CMilliSecDateTime& operator+=(const COleDateTimeSpan& span);
    // The sum rounded to the whole second, with the milliseconds put back and carried.
    CMilliSecDateTime operator+(const COleDateTimeSpan& span) const;

    CMyOleDateTime GetDt() const { return m_dt; }
    CMyOleDateTime& Dt() { return m_dt; }

    // The date part's fields, -1 when it is not valid.
    int GetYear() const { return m_dt.GetYear(); }
    int GetMonth() const { return m_dt.GetMonth(); }
    int GetDay() const { return m_dt.GetDay(); }
    int GetHour() const { return m_dt.GetHour(); }
    int GetMinute() const { return m_dt.GetMinute(); }
    int GetSecond() const { return m_dt.GetSecond(); }
    int GetMilliSecond() const { return static_cast<int>(m_milliSeconds); }

    // Adds n milliseconds (unsigned arithmetic), then carries whole seconds into the date.
    void IncMilliSeconds(int n);
    bool IsValid() const { return m_dt.GetStatus() == COleDateTime::valid && m_milliSeconds < 1000; }

    // The date part with the format text, then " %03dms" of the milliseconds when asked.
    CString FormatCString(const char16_t* format, bool withMilliSeconds) const;
    // FormatDateTime of the date part, then ":" and the seconds with the milliseconds
    // ("06/14/2013 - 10:30:45 123ms"). Both arguments are ignored.
    CString FormatFullCString(int unused1 = 0, int unused2 = 0) const;

protected:
    // Carries whole seconds out of the millisecond count into the date part.
    void ConvertMsExcedent();

    CMyOleDateTime m_dt;
    unsigned int m_milliSeconds = 0;
};
