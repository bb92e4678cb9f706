/*
 * Supplies what the shared editing dialog needs for this device family: a date prompt, the
 * settings window for one set, and the model's name for captions.
 */
#include "modules/osprey/screens/ConfigSettingsDlg.h"

#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/screens/DlgCPAPSettings.h"
#include "plover/dialogs/SetHourDlg.h"
#include "plover/model/DeviceType.h"

namespace osprey {

IMPLEMENT_DYNAMIC_NAMED(ConfigSettingsDlg, "ConfigSettingsDlg", ConfigSetVisuDlg)

ConfigSettingsDlg::ConfigSettingsDlg(COspreyData& data, CWnd* parent)
    : ConfigSettingsDlgT(kEditTemplateId, data, parent) {}

ConfigSettingsDlg::~ConfigSettingsDlg() = default;

CString ConfigSettingsDlg::ModelName() const {
    // The model the sets are for: the current settings' (a Birch is not called a Cedar).
    const int type =
        m_Sets.empty() ? m_pData->CurrentSettings().GetDeviceType() : m_Sets.front().m_Settings.GetDeviceType();
    // The first set decides the type, and an empty list falls back to the current settings.
    return plover::DeviceTypeName(type);
}

CString ConfigSettingsDlg::RefusalCaption() const {
    return ModelName();
}

// The caller's date is written only on IDOK, so a cancelled prompt leaves it as it was.
bool ConfigSettingsDlg::AskSetDate(CMyOleDateTime& date, const CMyOleDateTime& start) {
    SetHourDlg dialog(this);
    dialog.m_DateTime = start;
    if (dialog.DoModal() != IDOK) return false;
    date = dialog.m_DateTime;
    return true;
}

bool ConfigSettingsDlg::EditSettings(COspreySettings& settings) {
    // The title is built before editing, so it shows the mode the set had when opened.
    return modkit::EditSetInSettingsDialog<DlgCPAPSettings>(
        this, m_DefaultSettings, settings,
        CString(settings.GetModeOsprey() != 0 ? u"A-PAP  " : u"CPAP  ") + ModelName());
}

}  // namespace osprey
