#pragma once
// The programmed settings sets of a bilevel device, edited: new sets with their dates, the latest
// set deleted, any set changed in the settings window. The list is this dialog's own copy; the
// viewing dialog takes it on OK.

#include "modules/petrel/screens/ConfigSetVisuDlg.h"

namespace petrel {

class ConfigSettingsDlg : public modkit::ConfigSettingsDlgT<ConfigSetVisuDlg, ConfigSet> {
    DECLARE_DYNAMIC(ConfigSettingsDlg)
public:
    static constexpr UINT kTemplateId = 10187;

    ConfigSettingsDlg(CTernBilData* data, CWnd* parent);
    ~ConfigSettingsDlg() override;

    // The limits and defaults the settings window is given.
    CTernBilSettings m_DefaultSettings{SOMNIVALE_MAPLE};

protected:
    // DlgCPAPSettings on a copy, titled with the mode and the set's model.
    bool EditSettings(CTernBilSettings& settings) override;
};

}  // namespace petrel
