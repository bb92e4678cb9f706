#pragma once
// The settings form of the Tern-platform bilevel devices (2480 Maple, 2490 MapleST): the kit's
// bilevel form (mode, CPAP pressure with the patient's pressure alteration, IPAP and EPAP, the
// backup rate and I:E ratio on the MapleST, the triggers and rise time, the ramp with its
// diagram) with this platform's humidifier and patient circuit and its memory-card groups.
//
// Three hosts: the memory-card editing of the main program (its run-time class), the device view
// (Save asks and sends 10167, Cancel sends 10001) and DlgCPAPSettings (Save posts IDOK, Cancel
// sends IDCANCEL). The form never talks to the device: hosts read its values with GetNewSettings.

#include "modules/kit/screens/BilevelForm.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/dialogs/CTernBaseSettingsView.h"

namespace petrel {

// Where this platform's records and template differ from the Morvane bilevel ones.
struct BilevelFormTraits {
    static int MinCpapPressure(const CTernBilSettings& s) { return s.GetMinCPAPPressure(); }
    static bool HasBackupRate(const CTernBilSettings& s) { return s.GetDeviceType() == SOMNIVALE_MAPLEST; }
    static constexpr int kCancelId = IDCANCEL;
    // The flag is one byte on this platform.
    static constexpr int kKeptFlagBits = 0xFF;
    static constexpr bool kStepRadiosRefineBars = false;
};

class CPAPSettingsView : public modkit::BilevelForm<CTernBaseSettingsView, CTernBilSettings, BilevelFormTraits> {
    DECLARE_DYNCREATE(CPAPSettingsView)
public:
    static constexpr UINT kTemplate = 9063;
    // The device view's child id for the form.
    static constexpr UINT kDeviceChildId = 9062;

    enum : int {
        IDC_HH_GROUP = 10660,
    };

    CPAPSettingsView();
    ~CPAPSettingsView() override;

    // The controls into the edited settings (no question asked), then those into `out`.
    void GetNewSettings(CTernBilSettings* out);
    void GetNewSettings(CTernBilSettings& out) { GetNewSettings(&out); }

    void UpdateCTRL() override;
    void InitializeControlsSettingsGroups() override;

    void OnBnClickedButtonAdvancedSettings();
    void OnBnClickedButtonDefault();
    void OnBnClickedButtonSave();

protected:
    // The controls into the edited settings; false when the user declines going on with a
    // humidifier and a circuit that do not match (only asked when `ask`).
    bool SaveCTRL(bool ask);
};

}  // namespace petrel
