#pragma once
// The shape shared by the three logs of a Morvane-platform device (information events, device
// errors, humidifier errors): a number and the minute it happened. The device keeps each entry
// as 6 raw bytes: number, day, month, year - 2000, hour, minute; no seconds.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CArchive.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace plover {

template <class Number>
class MorvaneLogRecord {
public:
    static constexpr int kRawSize = 6;
    static constexpr int kStoredSize = 11;  // in an archive

    MorvaneLogRecord() = default;
    // The arguments in the raw record's order.
    MorvaneLogRecord(const Number& number, const BYTE& day, const BYTE& month, const BYTE& year, const BYTE& hour,
                     const BYTE& minute)
        : m_number(number), m_day(day), m_month(month), m_year(year), m_hour(hour), m_minute(minute) {}

    void GetNumber(Number& number) const { number = m_number; }
    // The raw bytes; the year as year - 2000.
    void GetDate(BYTE& day, BYTE& month, BYTE& year, BYTE& hour, BYTE& minute) const {
        day = m_day;
        month = m_month;
        year = m_year;
        hour = m_hour;
        minute = m_minute;
    }
    // At second 0; an impossible date (month 0, 31 April) has the status invalid.
    void GetDate(CMyOleDateTime& date) const {
        date = CMyOleDateTime(m_year + 2000, m_month, m_day, m_hour, m_minute, 0);
    }

    // 11 bytes: int 1, the number's low 16 bits as a word, the five date bytes. Loading does not
    // check the version and keeps the number's high 16 bits.
    void Serialize(CArchive& ar) {
        if (ar.IsStoring()) {
            ar << 1 << static_cast<WORD>(static_cast<DWORD>(m_number) & 0xFFFF);
            ar << m_day << m_month << m_year << m_hour << m_minute;
        } else {
            int version = 0;
            WORD number = 0;
            ar >> version >> number;
            m_number = static_cast<Number>((static_cast<DWORD>(m_number) & 0xFFFF0000u) | number);
            ar >> m_day >> m_month >> m_year >> m_hour >> m_minute;
        }
    }

protected:
    // "<date> : <text> (<number>)", the date and the number as the flags ask (1 = with).
    CString Describe(UINT textId, int withDate, int withNumber) const {
        CString text;
        text.LoadString(textId);
        if (withDate == 1)
            text = CMyOleDateTime::FormatDateTime(m_day, m_month, m_year + 2000, m_hour, m_minute) + u" : " + text;
        if (withNumber == 1) text.AppendFormat(u" (%d)", static_cast<int>(m_number));
        return text;
    }

    Number m_number{};
    BYTE m_day = 0;
    BYTE m_month = 0;
    BYTE m_year = 0;
    BYTE m_hour = 0;
    BYTE m_minute = 0;
};

}  // namespace plover
