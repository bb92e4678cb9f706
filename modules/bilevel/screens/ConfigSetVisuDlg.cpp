/*
 * Shows the programmed sets and hands their editing to ConfigSettingsDlg. The data object is only
 * pointed to, and it supplies the current settings as the starting set.
 */
#include "modules/bilevel/screens/ConfigSetVisuDlg.h"

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/screens/ConfigSettingsDlg.h"
#include "modules/kit/screens/ProgrammedSetTexts.h"
#include "plover/model/DeviceType.h"

namespace bilevel {

IMPLEMENT_DYNAMIC_NAMED(ConfigSetVisuDlg, "ConfigSetVisuDlg", CNTRDialog)

ConfigSetVisuDlg::ConfigSetVisuDlg(CBilevelData* data, CWnd* parent) : ConfigSetVisuDlg(kTemplateId, data, parent) {
    // Only this public constructor maps the button; the protected one, which takes another
    // template, leaves it unmapped.
    MapCommand(IDC_BUTTON_MODIFICATION, &ConfigSetVisuDlg::OnBnClickedButtonModification);
}

ConfigSetVisuDlg::ConfigSetVisuDlg(UINT templateId, CBilevelData* data, CWnd* parent)
    : ConfigSetVisuDlgT(templateId, parent), m_pData(data) {}

ConfigSetVisuDlg::~ConfigSetVisuDlg() = default;

void ConfigSetVisuDlg::SetTexts(const CBILSettings& settings, CString& mode, CString& ramp, CString& pressure) {
    modkit::BilevelProgrammedSetTexts(settings, mode, ramp, pressure);
}

CString ConfigSetVisuDlg::ModelName(const CBILSettings& settings) {
    // A MapleST's sets are not called a Maple's.
    return plover::DeviceTypeName(settings.GetDeviceType() == MORVANE_MAPLEST ? MORVANE_MAPLEST : MORVANE_MAPLE);
}

void ConfigSetVisuDlg::OnBnClickedButtonModification() {
    if (!m_pData) return;
    ConfigSettingsDlg editing(m_pData, this);
    // The current settings are wrapped as a set of their own to go with the list into the editor.
    EditSets(editing, ConfigSet(m_pData->CurrentSettings()));
}

}  // namespace bilevel
