#pragma once
// The settings form in the kit's settings window: the caller gives one settings record and its
// limits, the user edits it on the form, and after IDOK GetNewSettings gives the result. Used
// for one programmed set and for the device's current settings from the real-time page.

#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/gannet/screens/CPAPSettingsView.h"
#include "modules/kit/screens/SettingsDialog.h"

namespace gannet {

class DlgCPAPSettings : public modkit::SettingsDialog<CPAPSettingsView, CTernAutoSettings> {
    DECLARE_DYNAMIC(DlgCPAPSettings)
public:
    // The form's child id inside the dialog.
    static constexpr UINT kFormId = 10027;

    explicit DlgCPAPSettings(CWnd* parent = nullptr);

    // The edited record; meaningful after IDOK.
    void GetNewSettings(CTernAutoSettings& out) const { out = EditedSettings(); }

protected:
    CString DefaultCaption() const override;
    void TakeFormSettings(CPAPSettingsView& form, CTernAutoSettings& out) override { form.GetNewSettings(out); }
};

}  // namespace gannet
