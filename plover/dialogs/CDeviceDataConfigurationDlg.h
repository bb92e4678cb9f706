#pragma once
// The kind of device data erasure: sessions only or sessions and global data (same patient), or
// a new patient with a complete reconfiguration of the device.

#include "common/dialogs/CNTRDialog.h"

class CDeviceDataConfigurationDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CDeviceDataConfigurationDlg)
public:
    static constexpr UINT kTemplate = 13253;
    static constexpr int IDC_TITLE = 13261;
    static constexpr int IDC_SAME_PATIENT = 13255;
    static constexpr int IDC_ERASE_SESSIONS = 13256;
    static constexpr int IDC_ERASE_SESSIONS_AND_GLOBAL = 13257;
    static constexpr int IDC_NEW_PATIENT_RECONFIGURE = 13258;
    static constexpr int IDC_ERASE_SESSIONS_TEXT = 13260;
    static constexpr int IDC_ERASE_SESSIONS_AND_GLOBAL_TEXT = 13263;
    static constexpr int IDC_NEW_PATIENT = 13254;
    static constexpr int IDC_NEW_PATIENT_ICON = 13264;
    enum EraseKind { kSessionsOnly = 1, kSessionsAndGlobal = 2, kNewPatient = 3 };

    explicit CDeviceDataConfigurationDlg(CWnd* parent = nullptr);
    ~CDeviceDataConfigurationDlg() override;

    // After OK: the radio button's id minus 13255.
    int m_EraseKind = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
