#pragma once
// The humidifier level, 0 (off) to 10, and whether its heating is blocked; blocking the heating
// disables the levels and either way of the box sets the level to off.

#include "common/dialogs/CNTRDialog.h"

class CSetHumidifierDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CSetHumidifierDlg)
public:
    static constexpr UINT kTemplate = 13028;

    explicit CSetHumidifierDlg(CWnd* parent = nullptr);
    ~CSetHumidifierDlg() override;

    // The flag kept is the opposite of the first argument: heating blocked.
    void SetHumidifier(bool heatingEnabled, int level);
    int GetHumidifierLevel() const { return m_level; }
    bool IsHHDisabled() const { return m_heatingBlocked; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnHeatingBlockedClicked();
    void EnableLevels(bool enable);

    int m_level = 0;
    bool m_heatingBlocked = false;
};
