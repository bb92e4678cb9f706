#pragma once
// The bilevel settings form in the kit's settings window (template 9062, the form child 9063):
// the caller gives one settings record and its defaults, the user edits it on the form, and after
// IDOK GetSettings gives the result. Used for one programmed set and for the device's current
// settings from the real-time page, which the device view then writes.

#include "modules/bilevel/data/CBILSettings.h"
#include "modules/bilevel/screens/CPAPSettingsView.h"
#include "modules/kit/screens/SettingsDialog.h"

namespace bilevel {

class DlgCPAPSettings : public modkit::SettingsDialog<CPAPSettingsView, CBILSettings> {
    DECLARE_DYNAMIC(DlgCPAPSettings)
public:
    static constexpr UINT kTemplate = 9062;
    // The form's child id inside the dialog.
    static constexpr UINT kFormId = CPAPSettingsView::kDialogChildId;

    explicit DlgCPAPSettings(CWnd* parent = nullptr);
    ~DlgCPAPSettings() override;

    CString GetTitle() const { return GetForm() ? GetForm()->GetTitle() : CString(); }
    // The edited record; meaningful after IDOK.
    void GetSettings(CBILSettings& out) const { out = EditedSettings(); }
    void GetSettings(CBILSettings* out) const {
        if (out) *out = EditedSettings();
    }

protected:
    // The window's caption is a blank: the form's title names what is edited.
    CString DefaultCaption() const override { return u" "; }
    void TakeFormSettings(CPAPSettingsView& form, CBILSettings& out) override { form.GetNewSettings(out); }
};

}  // namespace bilevel
