#pragma once
// A new serial number (20 characters at most) and hour counter (0 to 65535) for the device.

#include "common/dialogs/CNTRDialog.h"

class CDlgSNandCounterChange : public CNTRDialog {
    DECLARE_DYNAMIC(CDlgSNandCounterChange)
public:
    static constexpr UINT kTemplate = 13418;
    static constexpr int IDC_SERIAL_NUMBER = 13419;
    static constexpr int IDC_HOUR_COUNTER = 13420;
    static constexpr int kSerialChars = 20;
    static constexpr UINT kMaxHourCounter = 65535;

    explicit CDlgSNandCounterChange(CWnd* parent = nullptr);
    ~CDlgSNandCounterChange() override;

    CString m_SerialNumber;
    UINT m_HourCounter = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
