#pragma once
// The programmed settings sets, edited: new sets with their dates, the latest set deleted, any
// set changed in the settings window. The list is this dialog's own copy; the viewing dialog
// takes it on OK.

#include "modules/osprey/screens/ConfigSetVisuDlg.h"

namespace osprey {

class ConfigSettingsDlg : public modkit::ConfigSettingsDlgT<ConfigSetVisuDlg, ConfigSet> {
    DECLARE_DYNAMIC(ConfigSettingsDlg)
public:
    static constexpr UINT kEditTemplateId = 10187;

    ConfigSettingsDlg(COspreyData& data, CWnd* parent);
    ~ConfigSettingsDlg() override;

    // The limits and defaults the settings form is given.
    COspreySettings m_DefaultSettings{MORVANE_CEDAR};

protected:
    // SetHourDlg from the latest set's date.
    bool AskSetDate(CMyOleDateTime& date, const CMyOleDateTime& start) override;
    // DlgCPAPSettings on a copy, titled with the mode and the model.
    bool EditSettings(COspreySettings& settings) override;
    // The connected model's name.
    CString RefusalCaption() const override;

private:
    CString ModelName() const;
};

}  // namespace osprey
