#pragma once
// One cell of a smart list: the text shown and, for dates, durations and numbers, the key by
// which the list sorts its column.

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CSmartList2Cell : public CObject {
public:
    enum Type { kText = 0, kDate = 1, kDuration = 2, kInteger = 3 };

    CSmartList2Cell() = default;
    explicit CSmartList2Cell(const CString& text) : m_text(text) {}
    CSmartList2Cell(const CString& text, const CMyOleDateTime& date) : m_type(kDate), m_text(text), m_date(date) {}
    CSmartList2Cell(const CString& text, const CMyOleDateTimeSpan& duration)
        : m_type(kDuration), m_text(text), m_duration(duration) {}
    CSmartList2Cell(const CString& text, int value) : m_type(kInteger), m_text(text), m_value(value) {}
    CSmartList2Cell(const CSmartList2Cell&) = default;
    CSmartList2Cell& operator=(const CSmartList2Cell&) = default;

    int GetType() const { return m_type; }
    int GetCellStr(CString& text) const;
    int SetCellStr(const CString& text);
    // Each gives its key; 0 when the cell is of that type, else -1.
    int GetCellDate(CMyOleDateTime& date) const;
    int GetCellDuration(CMyOleDateTimeSpan& duration) const;
    int GetCellInt(int& value) const;

    // The list's column order, by the type of this cell: texts by unsigned 16-bit units (a
    // prefix first); dates and durations never greater when either is not valid; numbers signed.
    bool operator>(const CSmartList2Cell& other) const;

private:
    int m_type = kText;
    CString m_text;
    CMyOleDateTime m_date{0.0};
    CMyOleDateTimeSpan m_duration{0.0};
    int m_value = 0;
};
