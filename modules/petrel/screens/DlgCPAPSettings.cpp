#include "modules/petrel/screens/DlgCPAPSettings.h"

#include "modules/petrel/screens/CPAPSettingsView.h"
#include "platform/ui/MessageBox.h"

namespace petrel {

IMPLEMENT_DYNAMIC_NAMED(DlgCPAPSettings, "DlgCPAPSettings", CNTRDialog)

DlgCPAPSettings::DlgCPAPSettings(CWnd* parent) : CNTRDialog(kTemplate, parent), m_pForm(new CPAPSettingsView) {}

DlgCPAPSettings::~DlgCPAPSettings() {
    // A form whose window was never made is still ours.
    if (!m_formCreated) delete m_pForm;
    m_pForm = nullptr;
}

void DlgCPAPSettings::SetDeviceSettings(const CTernBilSettings& settings) {
    if (m_pForm) m_pForm->SetDeviceSettings(settings);
    m_Settings = settings;
}

void DlgCPAPSettings::SetDeviceDefaultSettings(const CTernBilSettings& defaults) {
    if (m_pForm) m_pForm->SetDeviceDefaultSettings(defaults);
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
    // The caller names what is edited: the device's current settings are no programmed set.
    if (!m_Caption.IsEmpty()) SetWindowText(m_Caption);
    m_pForm->OnInitialUpdate();
    m_pForm->ShowWindow(SW_SHOW);
    m_pForm->SendMessage(WM_COMMAND, kFormShownCommand, 0);
    return TRUE;
}

void DlgCPAPSettings::OnOK() {
    if (m_pForm && m_formCreated) m_pForm->GetNewSettings(&m_Settings);
    CNTRDialog::OnOK();
}

void DlgCPAPSettings::OnDestroy() {
    // The form's window goes with the dialog and takes the form along.
    if (m_formCreated) m_pForm = nullptr;
    CNTRDialog::OnDestroy();
}

}  // namespace petrel
