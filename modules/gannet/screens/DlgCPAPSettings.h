#pragma once
// The settings form in a modal dialog: the caller gives one settings record and its limits, the
// user edits it on the form, and after IDOK GetNewSettings gives the result. Used for one
// programmed set and for the device's current settings from the real-time page.

#include "common/dialogs/CNTRDialog.h"
#include "modules/gannet/data/CTernAutoSettings.h"

namespace gannet {

class CPAPSettingsView;

class DlgCPAPSettings : public CNTRDialog {
    DECLARE_DYNAMIC(DlgCPAPSettings)
public:
    // The form's child id inside the dialog.
    static constexpr UINT kFormId = 10027;

    explicit DlgCPAPSettings(CWnd* parent = nullptr);
    ~DlgCPAPSettings() override;

    void SetDeviceSettings(const CTernAutoSettings& settings);
    void SetDeviceDefaultSettings(const CTernAutoSettings& limits);
    void SetTitle(const CString& title);
    void SetUnit(const CString& unit);
    void SetDispProgReg(bool on);
    void SetInitCTRLDone(bool done);
    // The edited record; meaningful after IDOK.
    void GetNewSettings(CTernAutoSettings& out) const { out = m_Settings; }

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
    CTernAutoSettings m_Settings{SOMNIVALE_CEDAR};
};

}  // namespace gannet
