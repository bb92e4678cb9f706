#pragma once
// The bilevel settings form in a modal dialog: the caller gives one settings record and its
// defaults, the user edits it on the form, and after IDOK GetSettings gives the result. Used for
// the device's current settings from the real-time page and for one programmed set.

#include "common/dialogs/CNTRDialog.h"
#include "modules/petrel/data/CTernBilSettings.h"

namespace petrel {

class CPAPSettingsView;

class DlgCPAPSettings : public CNTRDialog {
    DECLARE_DYNAMIC(DlgCPAPSettings)
public:
    static constexpr UINT kTemplate = 9062;
    // The form's child id inside the dialog.
    static constexpr UINT kFormId = 9063;
    // Sent to the form once it is shown; the form has no handler for it.
    static constexpr UINT kFormShownCommand = 261;

    explicit DlgCPAPSettings(CWnd* parent = nullptr);
    ~DlgCPAPSettings() override;

    void SetDeviceSettings(const CTernBilSettings& settings);
    void SetDeviceDefaultSettings(const CTernBilSettings& defaults);
    void SetTitle(const CString& title);
    void SetUnit(const CString& unit);
    void SetDispProgReg(bool on);
    void SetInitCTRLDone(bool done);
    // What the window edits, for its caption ("Device Settings" when none is given).
    void SetCaption(const CString& caption) { m_Caption = caption; }
    // The edited record; meaningful after IDOK.
    void GetSettings(CTernBilSettings* out) const {
        if (out) *out = m_Settings;
    }

    // The form while the dialog is open (the window owns it); null before and after.
    CPAPSettingsView* GetForm() const { return m_pForm; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;

private:
    // Made by the constructor; its window, once created, destroys it (a view deletes itself).
    CPAPSettingsView* m_pForm = nullptr;
    bool m_formCreated = false;
    CTernBilSettings m_Settings{SOMNIVALE_MAPLE};
    CString m_Caption;
};

}  // namespace petrel
