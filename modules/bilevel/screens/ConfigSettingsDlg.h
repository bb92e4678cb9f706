#pragma once
// The programmed settings sets of the bilevel device, edited (template 10187): a new set at a
// chosen date, the latest set deleted, any set changed in the settings window titled with its
// mode and model. The list is this dialog's own copy; the viewing dialog takes it on OK.

#include "modules/bilevel/screens/ConfigSetVisuDlg.h"

namespace bilevel {

class ConfigSettingsDlg : public modkit::ConfigSettingsDlgT<ConfigSetVisuDlg, ConfigSet> {
    DECLARE_DYNAMIC(ConfigSettingsDlg)
public:
    static constexpr UINT kTemplateId = 10187;

    // The settings window's defaults and limits are the data's default settings.
    ConfigSettingsDlg(CBilevelData* data, CWnd* parent);
    ~ConfigSettingsDlg() override;

protected:
    // DlgCPAPSettings on a copy, titled "CPAP  " or "BILEVEL  " and the set's model.
    bool EditSettings(CBILSettings& settings) override;
    // The model of the current settings.
    CString RefusalCaption() const override;
};

}  // namespace bilevel
