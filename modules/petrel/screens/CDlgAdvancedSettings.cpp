#include "modules/petrel/screens/CDlgAdvancedSettings.h"

#include "modules/kit/screens/DetectionBars.h"

namespace petrel {

IMPLEMENT_DYNAMIC_NAMED(CDlgAdvancedSettings, "CDlgAdvancedSettings", CNTRDialog)

namespace {
constexpr int IDS_DEFAULT = 2529;
}

CDlgAdvancedSettings::CDlgAdvancedSettings(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommand(IDC_BUTTON_DEFAULT, &CDlgAdvancedSettings::OnDefault);
    MapCommand(ID_DEFAULT_COMMAND, &CDlgAdvancedSettings::OnDefault);
}

CDlgAdvancedSettings::~CDlgAdvancedSettings() = default;

BOOL CDlgAdvancedSettings::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    m_Increment = modkit::detection::ThumbStep();
    m_Bars.Clear();
    modkit::detection::AddBars(m_Bars, m_Settings, m_DefaultSettings);
    m_Bars.Init(*this);
    SetDlgItemTextIDS(IDC_BUTTON_DEFAULT, IDS_DEFAULT);
    return TRUE;
}

void CDlgAdvancedSettings::UpdateStatic(CScrollBar* bar) {
    m_Bars.UpdateStatic(bar);
}

void CDlgAdvancedSettings::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    m_Bars.OnHScroll(bar, code, pos, m_Increment);
    CNTRDialog::OnHScroll(code, pos, bar);
}

void CDlgAdvancedSettings::OnDefault() {
    m_Bars.Default();
}

void CDlgAdvancedSettings::OnOK() {
    m_Bars.Store();
    CNTRDialog::OnOK();
}

}  // namespace petrel
