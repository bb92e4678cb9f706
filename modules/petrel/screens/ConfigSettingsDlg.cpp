#include "modules/petrel/screens/ConfigSettingsDlg.h"

#include "modules/petrel/screens/DlgCPAPSettings.h"
#include "plover/model/DeviceType.h"

namespace petrel {

IMPLEMENT_DYNAMIC_NAMED(ConfigSettingsDlg, "ConfigSettingsDlg", ConfigSetVisuDlg)

ConfigSettingsDlg::ConfigSettingsDlg(CTernBilData* data, CWnd* parent)
    : ConfigSettingsDlgT(kTemplateId, data, parent) {}

ConfigSettingsDlg::~ConfigSettingsDlg() = default;

bool ConfigSettingsDlg::EditSettings(CTernBilSettings& settings) {
    DlgCPAPSettings dialog(this);
    dialog.SetDeviceDefaultSettings(m_DefaultSettings);
    dialog.SetDeviceSettings(settings);
    dialog.SetUnit(settings.GetStringPressureUnit());
    dialog.SetDispProgReg(false);
    dialog.SetInitCTRLDone(false);
    CString title;
    settings.GetPilotModeString(title);
    // The set's own model: a MapleST's set is not called a Maple's.
    dialog.SetTitle(title + u"  " +
                    (settings.GetDeviceType() == SOMNIVALE_MAPLEST ? u"Somnivale MapleST" : u"Somnivale Maple"));
    if (dialog.DoModal() == IDCANCEL) return false;
    dialog.GetSettings(&settings);
    return true;
}

}  // namespace petrel
