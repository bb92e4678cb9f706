/*
 * Edits one set at a time in DlgCPAPSettings, and picks the model name for captions from whatever
 * record is at hand.
 */
#include "modules/bilevel/screens/ConfigSettingsDlg.h"

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/screens/DlgCPAPSettings.h"

namespace bilevel {

IMPLEMENT_DYNAMIC_NAMED(ConfigSettingsDlg, "ConfigSettingsDlg", ConfigSetVisuDlg)

ConfigSettingsDlg::ConfigSettingsDlg(CBilevelData* data, CWnd* parent)
    : ConfigSettingsDlgT(kTemplateId, data, parent) {}

ConfigSettingsDlg::~ConfigSettingsDlg() = default;

bool ConfigSettingsDlg::EditSettings(CBILSettings& settings) {
    // Without a data object the defaults are built for the set's own device type, so they match
    // the model edited.
    const CBILSettings defaults = m_pData ? m_pData->GetDefaultSettings() : CBILSettings(settings.GetDeviceType());
    const CString mode = settings.IsBilevelEnabled() ? u"BILEVEL  " : u"CPAP  ";
    return modkit::EditSetInSettingsDialog<DlgCPAPSettings>(this, defaults, settings, mode + ModelName(settings));
}

CString ConfigSettingsDlg::RefusalCaption() const {
    // The first set in the list names the model, then the data's current settings, then a default
    // record.
    if (!m_Sets.empty()) return ModelName(m_Sets.front().m_Settings);
    return m_pData ? ModelName(m_pData->CurrentSettings()) : ModelName(CBILSettings());
}

}  // namespace bilevel
