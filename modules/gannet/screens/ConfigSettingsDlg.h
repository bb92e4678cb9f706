#pragma once
// The programmed settings sets, edited: new sets with their dates, the latest set deleted, any
// set changed in the settings dialog. The list is this dialog's own copy; the viewing dialog takes
// it on OK.

#include "modules/gannet/screens/ConfigSetVisuDlg.h"

namespace gannet {

class ConfigSettingsDlg : public modkit::ConfigSettingsDlgT<ConfigSetVisuDlg, ConfigSet> {
    DECLARE_DYNAMIC(ConfigSettingsDlg)
public:
    ConfigSettingsDlg(CTernAutoData* data, CWnd* parent);
    ~ConfigSettingsDlg() override;

    // The limits and defaults the settings form is given.
    CTernAutoSettings m_DefaultSettings{SOMNIVALE_CEDAR};

protected:
    // DlgCPAPSettings on a copy, titled with the mode and the model.
    bool EditSettings(CTernAutoSettings& settings) override;
};

}  // namespace gannet
