#pragma once
// The settings form of the Morvane-platform bilevel devices (2430 Maple, 2440 MapleST): the kit's
// bilevel form (mode, CPAP pressure with the patient's pressure alteration, IPAP and EPAP, the
// backup rate and I:E ratio on the MapleST, the triggers and rise time, the ramp with its
// diagram) on the Morvane form view, which edits no memory card.
//
// Three hosts: the device view (child 9062; Save asks and sends 10167, Cancel sends 10001), the
// settings dialog (child 9063; Save sends IDOK then 10167, Cancel sends IDCANCEL) and the
// module's settings entry (its run-time class). The form never talks to the device: hosts read
// its values with GetNewSettings.

#include "modules/bilevel/data/CBILSettings.h"
#include "modules/kit/morvane/screens/SettingsFormView.h"
#include "modules/kit/screens/BilevelForm.h"
#include "platform/ui/CFont.h"

namespace bilevel {

// Where this platform's records and template differ from the Tern bilevel ones.
struct BilevelFormTraits {
    static int MinCpapPressure(const CBILSettings& s) { return s.GetMinPressure(); }
    static bool HasBackupRate(const CBILSettings& s) { return s.GetDeviceType() == MORVANE_MAPLEST; }
    static constexpr int kCancelId = 6349;
    static constexpr int kKeptFlagBits = ~0;
    static constexpr bool kStepRadiosRefineBars = true;
};

class CPAPSettingsView
    : public modkit::BilevelForm<modkit::morvane::SettingsFormView, CBILSettings, BilevelFormTraits> {
    DECLARE_DYNCREATE(CPAPSettingsView)
public:
    static constexpr UINT kTemplate = 9063;
    // The form's child id in the device view and in the settings dialog.
    static constexpr UINT kDeviceChildId = 9062;
    static constexpr UINT kDialogChildId = 9063;

    enum : int {
        IDC_BUTTON_CANCEL = BilevelFormTraits::kCancelId,
        // Kept hidden: the template's second pressure and ramp titles.
        IDC_PRESSURE_SECTION = 13030,
        IDC_RAMP_SECTION = 13171,
    };

    CPAPSettingsView();
    ~CPAPSettingsView() override;

    // Loads the controls once from the two records; later calls keep the user's edits.
    void UpdateCTRL();
    // The controls into the edited settings, then those into `out`.
    void GetNewSettings(CBILSettings* out);
    void GetNewSettings(CBILSettings& out) { GetNewSettings(&out); }

    // A message text laid out for the two-row message line, in place.
    static void PrepareStringForCtrl(CString& text) { text = PrepareWarning(text); }

    void OnBnClickedButtonDefault();
    // The detection parameters of the edited record (shown to the technician only).
    void OnBnClickedButtonAdvancedSettings();
    void OnBnClickedButtonSave();

    void OnInitialUpdate() override;

protected:
    void PreSubclassWindow() override;
    void OnShowWindow(BOOL show, UINT status) override;
    void SaveCTRL();

private:
    // Verdana bold; only the 12-high one is used, by the title.
    CFont m_Font14, m_Font9, m_Font12;
};

}  // namespace bilevel
