#pragma once
// A drop-down list of analysis periods ("Last 4 weeks", "Last 3 months", ...) over one fixed
// table of 19 periods. The owner chooses which periods are offered, selects one by its code
// (type letter and length, "M3", "*0") and asks for the date range the period covers inside the
// range of the available data.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/Collections.h"
#include "platform/ui/CComboBox.h"

class CComboPeriod : public CComboBox {
    DECLARE_DYNAMIC(CComboPeriod)
public:
    struct PERIOD {
        UINT labelId;
        char type;  // 'S' remembered by the owner, '*' all the data, 'H' hours, 'D' days, 'W' weeks, 'M' months
        int length;
    };
    static constexpr int m_nMaxCount = 19;
    static const PERIOD m_AllPeriods[m_nMaxCount];
    // The labels in the interface language, shared by all boxes; reloaded when the language
    // text (2810) differs from the one they were loaded with.
    static CStringArray m_AllLabels;
    static CString m_sCurrentLanguage;
    static constexpr UINT IDS_LANGUAGE_MARK = 2810;

    CComboPeriod();

    int Load();
    bool ShowHidePeriod(bool show, char type, int length);
    void HideAllPeriods();
    int SelectPeriod(char type, int length);
    int SelectPeriod(const CString& code);
    bool GetPeriod(char& type, int& length) const;
    bool GetPeriod(CString& code) const;
    bool SetInitialRange(const CMyOleDateTime& start, const CMyOleDateTime& end);
    bool GetRealRange(CMyOleDateTime& start, CMyOleDateTime& end, int& days, bool fullLength);

    bool IsPeriodVisible(int row) const { return row >= 0 && row < m_nMaxCount && m_visible[row]; }

protected:
    bool ExtractTypeAndLength(const CString& code, char& type, int& length) const;
    int GetPosInAllPeriods(char type, int length) const;
    // Writes the rows of that type into `indices` (room for m_nMaxCount) and returns their count.
    int GetMultiplePosInAllPeriods(char type, int* indices) const;
    bool ComputeStartDate(bool fullLength);

private:
    void ReloadIfLoaded();

    bool m_visible[m_nMaxCount];
    bool m_loaded = false;
    CMyOleDateTime m_rangeStart;
    CMyOleDateTime m_rangeEnd;
    bool m_rangeValid = false;
    CMyOleDateTime m_start;
};
