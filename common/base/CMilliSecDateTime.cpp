/*
 * Pairs a date with a separate millisecond count, and compares, shifts and prints the two
 * together. The constructor and IncMilliSeconds both end in ConvertMsExcedent, which moves whole
 * seconds into the date. Comparisons rely on that carry, since they look at the date first and the
 * count second.
 */
#include "common/base/CMilliSecDateTime.h"

CMilliSecDateTime::CMilliSecDateTime(int year, int month, int day, int hour, int minute, int second,
                                     unsigned int milliSeconds)
    : m_dt(year, month, day, hour, minute, second), m_milliSeconds(milliSeconds) {
    ConvertMsExcedent();
}

bool CMilliSecDateTime::operator==(const CMilliSecDateTime& other) const {
    return m_dt == other.m_dt && m_milliSeconds == other.m_milliSeconds;
}

bool CMilliSecDateTime::operator<(const CMilliSecDateTime& other) const {
    // The milliseconds decide only between equal dates: 10:30:45 with 900 ms comes before 10:30:46
    // with 100 ms.
    return m_dt < other.m_dt || (m_dt == other.m_dt && m_milliSeconds < other.m_milliSeconds);
}

bool CMilliSecDateTime::operator>(const CMilliSecDateTime& other) const {
    return m_dt > other.m_dt || (m_dt == other.m_dt && m_milliSeconds > other.m_milliSeconds);
}

CMilliSecDateTime& CMilliSecDateTime::operator+=(const COleDateTimeSpan& span) {
    m_dt += span;
    return *this;
}

CMilliSecDateTime CMilliSecDateTime::operator+(const COleDateTimeSpan& span) const {
    const CMyOleDateTime sum = m_dt + span;
    return CMilliSecDateTime(sum.GetYear(), sum.GetMonth(), sum.GetDay(), sum.GetHour(), sum.GetMinute(),
                             sum.GetSecond(), m_milliSeconds);
}

void CMilliSecDateTime::IncMilliSeconds(int n) {
    m_milliSeconds += static_cast<unsigned int>(n);
    ConvertMsExcedent();
}

CString CMilliSecDateTime::FormatCString(const char16_t* format, bool withMilliSeconds) const {
    CString text = m_dt.Format(format);
    if (withMilliSeconds) text.AppendFormat(u" %03dms", GetMilliSecond());
    return text;
}

CString CMilliSecDateTime::FormatFullCString(int /*unused1*/, int /*unused2*/) const {
    // The seconds carry their own separator: without it "10:30" and "45" ran together.
    return m_dt.FormatDateTime() + FormatCString(u":%S", true);
}

void CMilliSecDateTime::ConvertMsExcedent() {
    if (m_milliSeconds < 1000) return;
    // Must run before the remainder is taken, which discards the whole seconds: 2345 adds 2
    // seconds to the date, then leaves 345.
    m_dt += COleDateTimeSpan(0, 0, 0, static_cast<int>(m_milliSeconds / 1000));
    m_milliSeconds %= 1000;
}
