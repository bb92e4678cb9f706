#pragma once
// A Morvane-platform device's user configuration: the Tern dialog's languages, reminders, unit and
// contrast on template 13475, with the humidifier level. The humidifier radios answer only when
// the settings record reports a humidifier board that is permanent or validated. The level chosen
// is kept for the caller, who stores it into its record once the change is confirmed.

#include "platform/ui/CButton.h"
#include "plover/dialogs/CTernUserConfigDlg.h"

class CBaseSettings;

namespace modkit::morvane {

class UserConfigDlg : public CTernUserConfigDlg {
    DECLARE_DYNAMIC(UserConfigDlg)
public:
    static constexpr UINT kTemplate = 13475;
    static constexpr int IDC_HUMIDIFIER_GROUP = 13487;
    static constexpr int IDC_HH_OFF = 13476;  // + level, 0 to 10
    static constexpr int kHHLevels = 11;
    static constexpr int IDC_PERMANENT_HH = 13488;
    static constexpr int IDC_VALIDATED_HH = 13489;
    static constexpr int IDC_NOT_VALIDATED_HH = 13490;

    explicit UserConfigDlg(CWnd* parent = nullptr);
    ~UserConfigDlg() override;

    // The caller's current settings (not owned): the humidifier's board, state and level.
    CBaseSettings* m_pSettings = nullptr;
    int m_PermanentHH = 0;
    int m_ValidatedHH = 0;
    // After IDOK: the level checked (0 off, 1 to 10), or -1 when none is.
    int m_HumidifierSetting = -1;

    // Stores the chosen level into `settings`; nothing when none was chosen.
    void ApplyHumidifierSetting(CBaseSettings& settings) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    void UpdatePermanentHumidifier();

    CButton m_HHLevels[kHHLevels];
    CButton m_PermanentCheck, m_ValidatedRadio, m_NotValidatedRadio;
};

}  // namespace modkit::morvane
