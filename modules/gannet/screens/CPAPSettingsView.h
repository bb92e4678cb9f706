#pragma once
// The settings form of the Tern-platform auto-CPAP devices (2460 CPAP only, 2470 CPAP or
// auto-CPAP): mode, prescribed pressure and the patient's pressure alteration, the auto-CPAP
// range and parameters, the ramp (latency in auto-CPAP mode) with its comfort pressure, the
// humidifier, the patient circuit and CC+, with a ramp diagram that follows every change.
//
// Three hosts: the memory-card editing of the main program (the card's group boxes choose what the
// card carries), the device view (Save asks and sends 10167, Cancel sends 10001) and
// DlgCPAPSettings (Save posts IDOK, Cancel sends IDCANCEL). The form never talks to the device:
// hosts read its values with GetNewSettings.

#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/kit/screens/AutoCpapForm.h"
#include "platform/ui/CButton.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/dialogs/CTernBaseSettingsView.h"

namespace gannet {

// The record's mode word as the form sets it.
struct AutoFormTraits {
    static constexpr int kFlowLimitation = MODE_FL_RUN_COMMAND;
    static void SetMode(CTernAutoSettings& s, int mode) { s.SetModeOsprey(mode, false); }
    static void SetMemory(CTernAutoSettings& s, int mode) { s.SetOspreyMemory(mode, false); }
};

class CPAPSettingsView : public modkit::AutoCpapForm<CTernBaseSettingsView, CTernAutoSettings, AutoFormTraits> {
    DECLARE_DYNCREATE(CPAPSettingsView)
public:
    // The device view creates the form with these.
    static constexpr const char16_t* kClassName = u"SettingsView";
    static constexpr const char16_t* kWindowName = u"WindowsSettings";
    static constexpr UINT kChildId = 10000;
    static constexpr int kDefaultIncrement = modkit::kDefaultIncrement;

    CPAPSettingsView();
    ~CPAPSettingsView() override;

    // The controls into the edited settings (no question asked), then those into `out`, which must
    // be a CTernAutoSettings.
    void GetNewSettings(CTernBaseSettings& out);

    void SetDispIncFL(bool on) { m_DispIncFL = on; }
    bool GetDispIncFL() const { return m_DispIncFL; }

    // Set by the hosts that edit a connected device's settings (device view, DlgCPAPSettings).
    bool m_bOnline = false;
    // Shows "Advanced Settings (DEBUG)": the device view's hidden options are unlocked.
    bool m_bAdvanced = false;

    void UpdateCTRL() override;
    void InitializeControlsSettingsGroups() override;

    void OnBnClickedButtonCpap();
    void OnBnClickedButtonOsprey();
    void OnBnClickedCheckCcplusLock();
    void OnBnClickedButtonAdvancedSettings();
    void OnBnClickedButtonDefault();
    void OnBnClickedButtonSave();

    // The limit record, for the hosts and the tests.
    const CTernAutoSettings& LimitSettings() const { return m_DefaultSettings; }

protected:
    void OnPressureRangeMoved(bool maxMoved, int value) override;
    // The controls into the edited settings; false when the user declines going on with a
    // humidifier and a circuit that do not match (only asked when `ask`).
    bool SaveCTRL(bool ask);
    void UpdateCCPlusControls();

private:
    CButton m_RadioSpecific;
    CButton m_CheckHHInhibited;
    CButton m_CheckCCPlusLock;
    CButton m_CheckCCPlusOn;
    bool m_DispIncFL = false;
};

}  // namespace gannet
