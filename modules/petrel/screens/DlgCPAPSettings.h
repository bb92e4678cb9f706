#pragma once
// The bilevel settings form in the kit's settings window (template 9062, "Device Settings"):
// the caller gives one settings record and its defaults, the user edits it on the form, and
// after IDOK GetSettings gives the result. Used for the device's current settings from the
// real-time page and for one programmed set.

#include "modules/kit/screens/SettingsDialog.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "modules/petrel/screens/CPAPSettingsView.h"

namespace petrel {

class DlgCPAPSettings : public modkit::SettingsDialog<CPAPSettingsView, CTernBilSettings> {
    DECLARE_DYNAMIC(DlgCPAPSettings)
public:
    static constexpr UINT kTemplate = 9062;
    // The form's child id inside the dialog.
    static constexpr UINT kFormId = 9063;

    explicit DlgCPAPSettings(CWnd* parent = nullptr)
        : SettingsDialog(kTemplate, kFormId, parent, CTernBilSettings(SOMNIVALE_MAPLE)) {}

    // The edited record; meaningful after IDOK.
    void GetSettings(CTernBilSettings* out) const {
        if (out) *out = EditedSettings();
    }

protected:
    void TakeFormSettings(CPAPSettingsView& form, CTernBilSettings& out) override { form.GetNewSettings(&out); }
};

}  // namespace petrel
