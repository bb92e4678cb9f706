#pragma once
// The programmed settings sets, edited: new sets with their dates, the latest set deleted, any
// set changed in the settings dialog. The list is this dialog's own copy; the viewing dialog takes
// it on OK.

#include <vector>

#include "modules/gannet/screens/ConfigSetVisuDlg.h"
#include "platform/ui/CButton.h"

namespace gannet {

class ConfigSettingsDlg : public ConfigSetVisuDlg {
    DECLARE_DYNAMIC(ConfigSettingsDlg)
public:
    enum : int {
        IDC_BUTTON_NEW_SET = 10231,
        IDC_BUTTON_CHANGE_FIRST = 10232,
        IDC_BUTTON_CHANGE_LAST = 10235,
        IDC_BUTTON_DELETE_SET = 10241,
    };

    ConfigSettingsDlg(CTernAutoData* data, CWnd* parent);
    ~ConfigSettingsDlg() override;

    // Opens the settings dialog on set `number`; true when the user confirmed the change.
    bool ModifySet(unsigned number);

    // The limits and defaults the settings form is given.
    CTernAutoSettings m_DefaultSettings{SOMNIVALE_CEDAR};

protected:
    BOOL OnInitDialog() override;
    void OnBnClickedButtonNewSet();
    void OnBnClickedButtonDeleteSet();
    void OnChange(UINT id);

private:
    // The date of a new set, starting from `start`; false when the user cancels.
    bool AskSetDate(CMyOleDateTime& date, const CMyOleDateTime& start);
    void EnableButtons();

    CButton m_DeleteButton;
    CButton m_NewButton;
    std::vector<CButton> m_ChangeButtons;
};

}  // namespace gannet
