#pragma once
// A new serial number (digits and capital letters, at most 20) and time counter (hours up to
// 65000, minutes up to 59) for the after-sales service of the fixed-pressure modules.

#include "common/dialogs/CNTRDialog.h"

class CSetSerialNumberDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CSetSerialNumberDlg)
public:
    static constexpr UINT kTemplate = 13027;

    explicit CSetSerialNumberDlg(CWnd* parent = nullptr);
    ~CSetSerialNumberDlg() override;

    void SetSerialNumber(const CString& serial) { m_serialNumber = serial; }
    void SetHour(int hours) { m_hours = hours; }
    void SetMinute(int minutes) { m_minutes = minutes; }
    CString GetSerialNumber() const { return m_serialNumber; }
    void GetTimeCounter(int& hours, int& minutes) const {
        hours = m_hours;
        minutes = m_minutes;
    }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnSerialChange();

    CString m_serialNumber;
    int m_hours = 0;
    int m_minutes = 0;
    CString m_lastAccepted;
};
