#pragma once
// The Osprey settings form in the kit's settings window (template 10000): the caller gives one
// settings record and its defaults, the user edits it on the form, and after IDOK GetSettings
// gives the result. Used for the device's current settings from the real-time page and for one
// programmed set.

#include "modules/kit/screens/SettingsDialog.h"
#include "modules/osprey/data/COspreySettings.h"
#include "modules/osprey/screens/CPAPSettingsView.h"

namespace osprey {

class DlgCPAPSettings : public modkit::SettingsDialog<CPAPSettingsView, COspreySettings> {
    DECLARE_DYNAMIC(DlgCPAPSettings)
public:
    static constexpr UINT kTemplate = 10000;
    // The form's child id inside the dialog.
    static constexpr UINT kFormId = 10027;

    explicit DlgCPAPSettings(CWnd* parent = nullptr)
        : SettingsDialog(kTemplate, kFormId, parent, COspreySettings(MORVANE_CEDAR)) {}

    CString GetTitle() const { return GetForm() ? GetForm()->GetTitle() : CString(); }
    // The edited record; meaningful after IDOK.
    void GetSettings(COspreySettings& out) const { out = EditedSettings(); }

protected:
    // The window's caption is a blank: the form's title names what is edited.
    CString DefaultCaption() const override { return u" "; }
    void TakeFormSettings(CPAPSettingsView& form, COspreySettings& out) override { form.GetNewSettings(out); }
};

}  // namespace osprey
