#pragma once
// One entry of a Tern-platform device's logs: a code and the minute it happened. Raw form, 6
// bytes: number, day, month, year - 2000, hour, minute. A log holds at most 5 entries.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "plover/model/TimeStampedElement.h"

class CTernStackData : public TimeStampedElement {
public:
    static constexpr int _STACKDATA_SIZE = 5;
    static constexpr int kRawSize = 6;

    CTernStackData() = default;
    // Null bytes give the default entry.
    explicit CTernStackData(const BYTE* raw);
    CTernStackData(const CTernStackData&) = default;
    // Number and date only: the kind (and with it the type text) is the target's.
    CTernStackData& operator=(const CTernStackData&) = default;

    // Number and date; the kind is not compared.
    bool operator==(const CTernStackData& other) const;

    void GetNumber(int& number) const { number = m_number; }
    void GetDate(BYTE& day, BYTE& month, BYTE& year, BYTE& hour, BYTE& minute) const;
    // Year 2000 + the year byte, second 0; invalid when the bytes form no date.
    void GetDate(CMyOleDateTime& date) const;

    CMyOleDateTime GetDateTime() const override;
    CMyOleDateTime GetNCDate() const override { return GetDateTime().GetNCDate(); }
    CMyOleDateTimeSpan GetGlobalDuration() const override { return CMyOleDateTimeSpan(0.0); }
    bool IsContentEqual(const TimeStampedElement& other) const override;

    // The text of the code.
    virtual CString GetLabel() const;
    // "In", "Er" for the kinds; nothing here.
    virtual CString GetTypeText() const { return CString(); }
    // The label, after "<date> : " when withDate is 1, before " (<type> <number, two digits>)"
    // when withNumber is 1.
    CString GetDescription(int withDate, int withNumber) const;

    TimeStampedElement* AllocCopy() const override { return new CTernStackData(*this); }

protected:
    CTernStackData(int number, BYTE day, BYTE month, BYTE year, BYTE hour, BYTE minute)
        : m_number(number), m_day(day), m_month(month), m_year(year), m_hour(hour), m_minute(minute) {}

    int m_number = 0;
    BYTE m_day = 0;
    BYTE m_month = 0;
    BYTE m_year = 0;
    BYTE m_hour = 0;
    BYTE m_minute = 0;
};
