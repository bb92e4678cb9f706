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
#include "modules/kit/screens/SettingsForm.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CStatic.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/dialogs/CTernBaseSettingsView.h"
#include "plover/drawings/Rampe.h"

namespace gannet {

class CPAPSettingsView : public modkit::SettingsForm<CTernBaseSettingsView> {
    DECLARE_DYNCREATE(CPAPSettingsView)
public:
    // The device view creates the form with these.
    static constexpr const char16_t* kClassName = u"SettingsView";
    static constexpr const char16_t* kWindowName = u"WindowsSettings";
    static constexpr UINT kChildId = 10000;
    static constexpr int kDefaultIncrement = modkit::kDefaultIncrement;

    CPAPSettingsView();
    ~CPAPSettingsView() override;

    void SetDeviceSettings(const CTernAutoSettings& current, const CTernAutoSettings& limits);
    void SetDeviceSettings(const CTernAutoSettings& current);
    void SetDeviceDefaultSettings(const CTernAutoSettings& limits);
    // The controls into the edited settings (no question asked), then those into `out`, which must
    // be a CTernAutoSettings.
    void GetNewSettings(CTernBaseSettings& out);

    void SetTitle(const CString& title) { m_Title = title; }
    CString GetTitle() const { return m_Title; }
    void SetUnit(const CString& unit) { m_Unit = unit; }
    CString GetUnit() const { return m_Unit; }
    void SetDispProgReg(bool on) { m_DispProgReg = on; }
    bool GetDispProgReg() const { return m_DispProgReg; }
    void SetInitCTRLDone(bool done) { m_InitCTRLDone = done; }
    bool GetInitCTRLDone() const { return m_InitCTRLDone; }
    void SetDispIncFL(bool on) { m_DispIncFL = on; }
    bool GetDispIncFL() const { return m_DispIncFL; }

    // Set by the hosts that edit a connected device's settings (device view, DlgCPAPSettings).
    bool m_bOnline = false;
    // Shows "Advanced Settings (DEBUG)": the device view's hidden options are unlocked.
    bool m_bAdvanced = false;

    void UpdateCTRL() override;
    void InitializeControlsSettingsGroups() override;
    void UpdateHiding() override;
    void UpdateStatic(CScrollBar* bar) override;

    void OnBnClickedButtonCpap();
    void OnBnClickedButtonOsprey();
    void OnBnClickedRadio05();
    void OnBnClickedRadio10();
    void OnSetPressureAlter(UINT id);
    void OnBnClickedCheckCcplusLock();
    void OnBnClickedButtonAdvancedSettings();
    void OnBnClickedButtonDefault();
    void OnBnClickedButtonSave();

    // The edited and the limit records, for the hosts and the tests.
    const CTernAutoSettings& EditedSettings() const { return m_Settings; }
    const CTernAutoSettings& LimitSettings() const { return m_LimitSettings; }
    int GetIncrement() const { return m_Increment; }
    int GetShownPatientPressure() const { return m_PatientPressure; }
    const Rampe& GetRamp() const { return m_Rampe; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnPaint() override;

    void CheckSetting();
    void CheckPatientPressure(int& pressure);
    // The controls into the edited settings; false when the user declines going on with a
    // humidifier and a circuit that do not match (only asked when `ask`).
    bool SaveCTRL(bool ask);

    void ShowCPAPCTRL(bool show);
    void ShowOspreyCTRL(bool show);
    void UpdateScrollBars();
    void UpdateHHControls();
    void UpdateCalibrationControls();
    void UpdateCCPlusControls();

    LRESULT OnSetBaseSetting(WPARAM settings, LPARAM);

private:
    bool IsAutoMode() const { return m_Settings.GetModeOsprey() != 0; }
    void ShowPatientPressure();
    CString PressureText(const char16_t* format, int raw) const;
    void ShowControls(std::initializer_list<int> ids, bool show);
    void SetRampTexts(bool autoMode);

    CString m_Title;
    CTernAutoSettings m_Settings{SOMNIVALE_CEDAR};
    CTernAutoSettings m_LimitSettings{SOMNIVALE_CEDAR};

    CStatic m_RampPlaceholder;
    CButton m_Radio05;
    CButton m_Radio10;
    CScrollBar m_PressureBar, m_MinBar, m_MaxBar, m_RampBar, m_ComfortBar, m_MaxRampBar, m_ApneaBar;
    CStatic m_PressureValue, m_MinValue, m_MaxValue, m_RampValue, m_ComfortValue, m_MaxRampValue, m_ApneaValue;
    CButton m_RadioFast;
    CButton m_RadioSlow;
    CButton m_CheckPressureAlter;
    CButton m_AlterRadios[5];
    CStatic m_AlterLabels[5];
    CButton m_CheckFL;
    CButton m_RadioSpecific;
    CButton m_CheckHHInhibited;
    CButton m_CheckCCPlusLock;
    CButton m_CheckCCPlusOn;
    Rampe m_Rampe;

    bool m_DispIncFL = false;
    CString m_Unit = u"cmH2O";
    float m_UnitFactor = 0.1f;
    int m_Increment = kDefaultIncrement;
    int m_PatientPressure = 0;
    CString m_PatientPressureText = u"0";
    bool m_DispProgReg = true;
    bool m_InitCTRLDone = false;
    // The main program's settings record that Save fills in the card host (not owned).
    CTernAutoSettings* m_pBaseSettings = nullptr;
    int m_RememberedPressureUnit = 0;
    int m_Titration = 0;
};

}  // namespace gannet
