/*
 * Lets the user edit one programmed set in the settings window, under a title made for that set.
 */
#include "modules/petrel/screens/ConfigSettingsDlg.h"

#include "modules/petrel/screens/DlgCPAPSettings.h"
#include "plover/model/DeviceType.h"

namespace petrel {

IMPLEMENT_DYNAMIC_NAMED(ConfigSettingsDlg, "ConfigSettingsDlg", ConfigSetVisuDlg)

ConfigSettingsDlg::ConfigSettingsDlg(CTernBilData* data, CWnd* parent)
    : ConfigSettingsDlgT(kTemplateId, data, parent) {}

ConfigSettingsDlg::~ConfigSettingsDlg() = default;

bool ConfigSettingsDlg::EditSettings(CTernBilSettings& settings) {
    CString title;
    settings.GetPilotModeString(title);
    // The set's own model: a MapleST's set is not called a Maple's.
    title +=
        CString(u"  ") + (settings.GetDeviceType() == SOMNIVALE_MAPLEST ? u"Somnivale MapleST" : u"Somnivale Maple");
    // The title is now the set's mode, two spaces and the model name; any type but
    // SOMNIVALE_MAPLEST gets the plain Maple's name.
    return modkit::EditSetInSettingsDialog<DlgCPAPSettings>(this, m_DefaultSettings, settings, title);
}

}  // namespace petrel
