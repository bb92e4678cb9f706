#pragma once
// Picks the Tern-platform model whose settings a maintenance card will carry.

#include "common/dialogs/CNTRDialog.h"

class CTargetDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CTargetDlg)
public:
    static constexpr UINT kTemplate = 13176;
    static constexpr int IDC_TITLE = 13005;
    static constexpr int IDC_DEVICE_TYPE_GROUP = 13230;
    static constexpr int IDC_FIRST_MODEL = 13036;  // 13036 to 13040: 2450 to 2490
    static constexpr int IDC_LAST_MODEL = 13040;

    explicit CTargetDlg(CWnd* parent = nullptr);
    ~CTargetDlg() override;

    void SetDeviceType(int code) { m_DeviceType = code; }
    // 2450 to 2490, or -1 when nothing was chosen.
    int GetDeviceType() const { return m_DeviceType; }

    int m_DeviceType = -1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnModel(UINT id);
    void OnModelDoubleClick(UINT id);
};
