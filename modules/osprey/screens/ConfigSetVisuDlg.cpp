/*
 * Shows the programmed sets and hands them to an editing dialog, whose list is taken over only
 * when it ends with OK.
 */
#include "modules/osprey/screens/ConfigSetVisuDlg.h"

#include "modules/kit/screens/ProgrammedSetTexts.h"
#include "modules/kit/screens/ProgrammedSets.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/screens/ConfigSettingsDlg.h"

namespace osprey {

IMPLEMENT_DYNAMIC_NAMED(ConfigSetVisuDlg, "ConfigSetVisuDlg", CNTRDialog)

ConfigSetVisuDlg::ConfigSetVisuDlg(COspreyData& data, CWnd* parent) : ConfigSetVisuDlg(kTemplateId, data, parent) {
    MapCommand(IDC_BUTTON_MODIFICATION, &ConfigSetVisuDlg::OnBnClickedButtonModification);
}

ConfigSetVisuDlg::ConfigSetVisuDlg(UINT templateId, COspreyData& data, CWnd* parent)
    : ConfigSetVisuDlgT(templateId, parent), m_pData(&data) {}

ConfigSetVisuDlg::~ConfigSetVisuDlg() = default;

void ConfigSetVisuDlg::SetTexts(const COspreySettings& s, CString& mode, CString& ramp, CString& pressure) {
    modkit::ProgrammedSetTexts(s, mode, ramp, pressure);
}

// The current settings are read at each click, because they decide which sets are still to come.
// The editor works on its own list and must have its slots, defaults and sets before DoModal. Any
// result but IDOK leaves this dialog open with its list unchanged.
void ConfigSetVisuDlg::OnBnClickedButtonModification() {
    const ConfigSet current(m_pData->CurrentSettings());
    ConfigSettingsDlg editing(*m_pData, this);
    editing.m_SlotCount = m_SlotCount;
    editing.m_DefaultSettings = m_pData->GetDefaultSettings();
    editing.m_Sets = modkit::SetsStillToCome(current, m_Sets);
    if (editing.DoModal() != IDOK) return;
    m_Sets = editing.m_Sets;
    EndDialog(IDOK);
}

}  // namespace osprey
