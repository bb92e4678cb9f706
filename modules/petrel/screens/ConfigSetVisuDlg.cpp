/*
 * Shows the programmed settings sets as texts and, on the modification button, has them edited in
 * a ConfigSettingsDlg.
 */
#include "modules/petrel/screens/ConfigSetVisuDlg.h"

#include "modules/kit/screens/ProgrammedSetTexts.h"
#include "modules/kit/screens/ProgrammedSets.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/ConfigSettingsDlg.h"

namespace petrel {

IMPLEMENT_DYNAMIC_NAMED(ConfigSetVisuDlg, "ConfigSetVisuDlg", CNTRDialog)

ConfigSetVisuDlg::ConfigSetVisuDlg(CTernBilData* data, CWnd* parent) : ConfigSetVisuDlg(kTemplateId, data, parent) {
    // Mapped only here; the constructor that takes a template id leaves this command out.
    MapCommand(IDC_BUTTON_MODIFICATION, &ConfigSetVisuDlg::OnBnClickedButtonModification);
}

ConfigSetVisuDlg::ConfigSetVisuDlg(UINT templateId, CTernBilData* data, CWnd* parent)
    : ConfigSetVisuDlgT(templateId, parent), m_pData(data) {}

ConfigSetVisuDlg::~ConfigSetVisuDlg() = default;

void ConfigSetVisuDlg::SetTexts(const CTernBilSettings& s, CString& mode, CString& ramp, CString& pressure) {
    modkit::BilevelProgrammedSetTexts(s, mode, ramp, pressure);
}

void ConfigSetVisuDlg::OnBnClickedButtonModification() {
    if (!m_pData) return;
    ConfigSettingsDlg editing(m_pData, this);
    // Given before EditSets runs, because the editing dialog passes these defaults on to its
    // settings window.
    editing.m_DefaultSettings = m_pData->GetDefaultSettings();
    // The device's current settings, wrapped as a set, go along with the editing dialog.
    EditSets(editing, ConfigSet(m_pData->CurrentSettings()));
}

}  // namespace petrel
