/*
 * Shows the programmed settings sets as text lines and opens the editing dialog on them. Both
 * dialogs work on the same device data object, which is held by pointer and may be null; the
 * button then does nothing.
 */
#include "modules/gannet/screens/ConfigSetVisuDlg.h"

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/ConfigSettingsDlg.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "modules/kit/screens/ProgrammedSetTexts.h"
#include "modules/kit/screens/ProgrammedSets.h"

namespace gannet {

IMPLEMENT_DYNAMIC_NAMED(ConfigSetVisuDlg, "ConfigSetVisuDlg", CNTRDialog)

namespace {

enum : UINT {
    IDS_CCPLUS = 2721,
};

}  // namespace

ConfigSetVisuDlg::ConfigSetVisuDlg(CTernAutoData* data, CWnd* parent)
    : ConfigSetVisuDlgT(settings_ids::IDD_PROGRAMMED_SETS_VIEW, parent), m_pData(data) {
    MapCommand(IDC_BUTTON_MODIFICATION, &ConfigSetVisuDlg::OnBnClickedButtonModification);
}

// For derived dialogs with a template of their own. Unlike the public constructor it maps no
// command to the Modification button.
ConfigSetVisuDlg::ConfigSetVisuDlg(UINT templateId, CTernAutoData* data, CWnd* parent)
    : ConfigSetVisuDlgT(templateId, parent), m_pData(data) {}

ConfigSetVisuDlg::~ConfigSetVisuDlg() = default;

void ConfigSetVisuDlg::SetTexts(const CTernAutoSettings& s, CString& mode, CString& ramp, CString& pressure) {
    modkit::ProgrammedSetTexts(s, mode, ramp, pressure);
    CString ccplus;
    s.GetCCPlusString(ccplus);
    // The bracketed part is added to the end of the pressure line, so the kit's texts must be made
    // first.
    pressure += u" [" + LoadText(IDS_CCPLUS) + u" : " + ccplus + u"]";
}

void ConfigSetVisuDlg::OnBnClickedButtonModification() {
    if (!m_pData) return;
    ConfigSettingsDlg editing(m_pData, this);
    // The defaults have to be in place before EditSets runs the dialog, which hands them to the
    // settings form for each set edited.
    editing.m_DefaultSettings = m_pData->GetDefaultSettings();
    EditSets(editing, ConfigSet(m_pData->CurrentSettings()));
}

}  // namespace gannet
