#include "modules/gannet/screens/DlgCPAPSettings.h"

#include "modules/gannet/screens/CPAPSettingsView.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "platform/ui/MessageBox.h"

namespace gannet {

IMPLEMENT_DYNAMIC_NAMED(DlgCPAPSettings, "DlgCPAPSettings", CNTRDialog)

namespace {
constexpr UINT IDS_PROGRAMMED_SETTINGS = 2645;
}

DlgCPAPSettings::DlgCPAPSettings(CWnd* parent)
    : CNTRDialog(settings_ids::IDD_SETTINGS_DIALOG, parent), m_pForm(new CPAPSettingsView) {}

DlgCPAPSettings::~DlgCPAPSettings() {
    // A form whose window was never made is still ours.
    if (!m_formCreated) delete m_pForm;
    m_pForm = nullptr;
}

void DlgCPAPSettings::SetDeviceSettings(const CTernAutoSettings& settings) {
    if (m_pForm) m_pForm->SetDeviceSettings(settings);
    m_Settings = settings;
}

void DlgCPAPSettings::SetDeviceDefaultSettings(const CTernAutoSettings& limits) {
    if (m_pForm) m_pForm->SetDeviceDefaultSettings(limits);
}

void DlgCPAPSettings::SetTitle(const CString& title) {
    if (m_pForm) m_pForm->SetTitle(title);
}

void DlgCPAPSettings::SetUnit(const CString& unit) {
    if (m_pForm) m_pForm->SetUnit(unit);
}

void DlgCPAPSettings::SetDispProgReg(bool on) {
    if (m_pForm) m_pForm->SetDispProgReg(on);
}

void DlgCPAPSettings::SetInitCTRLDone(bool done) {
    if (m_pForm) m_pForm->SetInitCTRLDone(done);
}

BOOL DlgCPAPSettings::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    if (!m_pForm) return TRUE;
    m_pForm->m_bOnline = true;
    CRect client;
    GetClientRect(&client);
    if (!m_pForm->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, kFormId)) {
        // An empty dialog whose OK would read a form that is not there: say so and leave.
        MessageBeep(MB_ICONERROR);
        AfxMessageBox(u"The settings form could not be created.", MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_formCreated = true;
    CString caption;
    if (caption.LoadString(IDS_PROGRAMMED_SETTINGS)) SetWindowText(caption);
    m_pForm->OnInitialUpdate();
    m_pForm->ShowWindow(SW_SHOW);
    return TRUE;
}

void DlgCPAPSettings::OnOK() {
    if (m_pForm && m_formCreated) m_pForm->GetNewSettings(m_Settings);
    CNTRDialog::OnOK();
}

void DlgCPAPSettings::OnDestroy() {
    // The form's window goes with the dialog and takes the form along.
    if (m_formCreated) m_pForm = nullptr;
    CNTRDialog::OnDestroy();
}

}  // namespace gannet
