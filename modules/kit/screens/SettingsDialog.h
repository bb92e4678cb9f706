#pragma once
// The settings window of the Tern and Morvane modules: a modal dialog whose client area is the
// module's settings form, so that one settings record can be edited outside the device view (the
// real-time page's current settings, one programmed set). Each module gives its template and the
// form's child id (Osprey 10000 and 10027, Petrel and Bilevel 9062 and 9063). The caller gives the
// record, its defaults and the form's flags before DoModal and reads the edited record after IDOK.

#include "common/dialogs/CNTRDialog.h"
#include "platform/ui/MessageBox.h"

namespace modkit {

template <class Form, class Settings>
class SettingsDialog : public CNTRDialog {
public:
    // Sent to the form once it is shown; the forms have no handler for it.
    static constexpr UINT kFormShownCommand = 261;

    SettingsDialog(UINT templateId, UINT formId, CWnd* parent, const Settings& initial)
        : CNTRDialog(templateId, parent), m_formId(formId), m_pForm(new Form), m_Settings(initial) {}
    ~SettingsDialog() override {
        // A form whose window was never made is still ours.
        if (!m_formCreated) delete m_pForm;
        m_pForm = nullptr;
    }

    void SetDeviceSettings(const Settings& settings) {
        if (m_pForm) m_pForm->SetDeviceSettings(settings);
        m_Settings = settings;
    }
    void SetDeviceDefaultSettings(const Settings& defaults) {
        if (m_pForm) m_pForm->SetDeviceDefaultSettings(defaults);
    }
    void SetTitle(const CString& title) {
        if (m_pForm) m_pForm->SetTitle(title);
    }
    void SetUnit(const CString& unit) {
        if (m_pForm) m_pForm->SetUnit(unit);
    }
    void SetDispProgReg(bool on) {
        if (m_pForm) m_pForm->SetDispProgReg(on);
    }
    void SetInitCTRLDone(bool done) {
        if (m_pForm) m_pForm->SetInitCTRLDone(done);
    }
    // What the window edits, for its caption; without one, the module's default caption.
    void SetCaption(const CString& caption) { m_Caption = caption; }

    // The form while the dialog is open (the window owns it); null before and after.
    Form* GetForm() const { return m_pForm; }

protected:
    // The caption when the caller names nothing; empty keeps the template's.
    virtual CString DefaultCaption() const { return CString(); }
    // The form's edited values into `out` (the module's form names the call).
    virtual void TakeFormSettings(Form& form, Settings& out) = 0;
    const Settings& EditedSettings() const { return m_Settings; }

    BOOL OnInitDialog() override {
        CNTRDialog::OnInitDialog();
        if (!m_pForm) return TRUE;
        // The form edits a connected device's record (its Save then sends 10167).
        if constexpr (requires(Form & f) { f.m_bOnline; })
            m_pForm->m_bOnline = true;
        else
            m_pForm->LinkedToDevice = true;
        CRect client;
        this->GetClientRect(&client);
        if (!m_pForm->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, m_formId)) {
            // An empty dialog whose OK would read a form that is not there: say so and leave.
            MessageBeep(MB_ICONERROR);
            AfxMessageBox(u"The settings form could not be created.", MB_OK | MB_ICONERROR);
            EndDialog(IDCANCEL);
            return TRUE;
        }
        m_formCreated = true;
        const CString caption = m_Caption.IsEmpty() ? DefaultCaption() : m_Caption;
        if (!caption.IsEmpty()) SetWindowText(caption);
        m_pForm->OnInitialUpdate();
        m_pForm->ShowWindow(SW_SHOW);
        m_pForm->SendMessage(WM_COMMAND, kFormShownCommand, 0);
        return TRUE;
    }
    void OnOK() override {
        if (m_pForm && m_formCreated) TakeFormSettings(*m_pForm, m_Settings);
        CNTRDialog::OnOK();
    }
    void OnDestroy() override {
        // The form's window goes with the dialog and takes the form along.
        if (m_formCreated) m_pForm = nullptr;
        CNTRDialog::OnDestroy();
    }

private:
    UINT m_formId;
    // Made by the constructor; its window, once created, destroys it (a view deletes itself).
    Form* m_pForm = nullptr;
    bool m_formCreated = false;
    Settings m_Settings;
    CString m_Caption;
};

// One programmed set's settings in a module's settings window (`Dialog`, made with its parent):
// the defaults, the set's own unit, no programmed-sets button, the controls loaded afresh and the
// title given; the edited record back into `settings` after IDOK. False when the user cancelled.
template <class Dialog, class Settings>
bool EditSetInSettingsDialog(CWnd* parent, const Settings& defaults, Settings& settings, const CString& title) {
    Dialog dialog(parent);
    dialog.SetDeviceDefaultSettings(defaults);
    dialog.SetDeviceSettings(settings);
    dialog.SetUnit(settings.GetStringPressureUnit());
    dialog.SetDispProgReg(false);
    dialog.SetInitCTRLDone(false);
    dialog.SetTitle(title);
    if (dialog.DoModal() != IDOK) return false;
    if constexpr (requires { dialog.GetSettings(settings); })
        dialog.GetSettings(settings);
    else
        dialog.GetSettings(&settings);
    return true;
}

}  // namespace modkit
