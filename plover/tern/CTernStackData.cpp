/*
 * Decodes a raw log entry, rebuilds its date, compares entries and writes the display line,
 * leaving the wording to the virtual label and type text.
 */
#include "plover/tern/CTernStackData.h"

// Reads bytes 0 to 5, so a non-null `raw` must hold 6 bytes; on null the zeros of the member
// initialisers stay.
CTernStackData::CTernStackData(const BYTE* raw) {
    if (!raw) return;
    m_number = raw[0];
    m_day = raw[1];
    m_month = raw[2];
    m_year = raw[3];
    m_hour = raw[4];
    m_minute = raw[5];
}

bool CTernStackData::operator==(const CTernStackData& other) const {
    return m_number == other.m_number && m_day == other.m_day && m_month == other.m_month && m_year == other.m_year &&
           m_hour == other.m_hour && m_minute == other.m_minute;
}

void CTernStackData::GetDate(BYTE& day, BYTE& month, BYTE& year, BYTE& hour, BYTE& minute) const {
    day = m_day;
    month = m_month;
    year = m_year;
    hour = m_hour;
    minute = m_minute;
}

void CTernStackData::GetDate(CMyOleDateTime& date) const {
    date = GetDateTime();
}

// A year byte of 24 gives 2024.
CMyOleDateTime CTernStackData::GetDateTime() const {
    return CMyOleDateTime(2000 + m_year, m_month, m_day, m_hour, m_minute, 0);
}

// Entries of different kinds with the same number and date count as equal.
bool CTernStackData::IsContentEqual(const TimeStampedElement& other) const {
    const auto* entry = dynamic_cast<const CTernStackData*>(&other);
    return entry && *this == *entry;
}

CString CTernStackData::GetLabel() const {
    return CString(u"dans la classe dérivée");
}

// With both flags at 1, code 7 of an error kind gives "<date> : <label> (Er 07)".
CString CTernStackData::GetDescription(int withDate, int withNumber) const {
    CString text = GetLabel();
    if (withDate == 1)
        text = CMyOleDateTime::FormatDateTime(m_day, m_month, 2000 + m_year, m_hour, m_minute) + u" : " + text;
    if (withNumber == 1) text.AppendFormat(u" (%s %02d)", GetTypeText(), m_number);
    return text;
}
