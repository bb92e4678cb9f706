/*
 * Lets the user change the settings of one programmed set in DlgCPAPSettings, under a title that
 * names the set's mode and the model. The record passed in is both the form's starting point and
 * the place for the result.
 */
#include "modules/gannet/screens/ConfigSettingsDlg.h"

#include "modules/gannet/screens/DlgCPAPSettings.h"
#include "modules/gannet/screens/SettingsResourceIds.h"

namespace gannet {

IMPLEMENT_DYNAMIC_NAMED(ConfigSettingsDlg, "ConfigSettingsDlg", ConfigSetVisuDlg)

namespace {
constexpr const char16_t* kModelName = u"Somnivale Cedar";
}

ConfigSettingsDlg::ConfigSettingsDlg(CTernAutoData* data, CWnd* parent)
    : ConfigSettingsDlgT(settings_ids::IDD_PROGRAMMED_SETS_EDIT, data, parent) {}

ConfigSettingsDlg::~ConfigSettingsDlg() = default;

bool ConfigSettingsDlg::EditSettings(CTernAutoSettings& settings) {
    DlgCPAPSettings dialog(this);
    dialog.SetDeviceDefaultSettings(m_DefaultSettings);
    dialog.SetDeviceSettings(settings);
    dialog.SetUnit(settings.GetStringPressureUnit());
    dialog.SetDispProgReg(false);
    dialog.SetInitCTRLDone(false);
    CString title;
    settings.GetPilotModeString(title);
    dialog.SetTitle(title + u"  " + kModelName);
    // Any result but IDCANCEL counts as accepted. On a cancel the function returns before
    // GetNewSettings, so the caller's record stays as it was.
    if (dialog.DoModal() == IDCANCEL) return false;
    dialog.GetNewSettings(settings);
    return true;
}

}  // namespace gannet
