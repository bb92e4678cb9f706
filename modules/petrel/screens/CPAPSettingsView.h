#pragma once
// The settings form of the Tern-platform bilevel devices (2480 Maple, 2490 MapleST): the therapy
// mode, the CPAP pressure with the patient's pressure alteration, IPAP and EPAP, the backup rate
// and I:E ratio (MapleST only), the triggers and rise time, the ramp with its diagram, the
// humidifier and the patient circuit. The bars keep every value within the limits of the record
// and its defaults; a rise the inspiration cannot reach blocks Save until it can.
//
// Three hosts: the memory-card editing of the main program (its run-time class), the device view
// (Save asks and sends 10167, Cancel sends 10001) and DlgCPAPSettings (Save posts IDOK, Cancel
// sends IDCANCEL). The form never talks to the device: hosts read its values with GetNewSettings.

#include "common/controls/MyStaticCtrl.h"
#include "modules/kit/screens/PressureForm.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/dialogs/CTernBaseSettingsView.h"

namespace petrel {

class CPAPSettingsView : public modkit::PressureForm<CTernBaseSettingsView, CTernBilSettings> {
    DECLARE_DYNCREATE(CPAPSettingsView)
public:
    static constexpr UINT kTemplate = 9063;
    // The device view's child id for the form.
    static constexpr UINT kDeviceChildId = 9062;

    // The controls of template 9063.
    enum : int {
        IDC_TITLE = 13005,
        IDC_MODE_GROUP = 10167,
        IDC_BUTTON_CPAP = 10002,
        IDC_BUTTON_BILEVEL = 9005,
        IDC_PRESSURE_GROUP = 13145,
        IDC_RADIO_STEP_05 = 13148,
        IDC_RADIO_STEP_10 = 13056,
        IDC_CPAP_CAPTION = 5032,
        IDC_CPAP_VALUE = 13174,
        IDC_CPAP_BAR = 13169,
        IDC_CHECK_TITRATION = 10490,
        IDC_BILEVEL_GROUP = 9004,
        IDC_EPAP_CAPTION = 9019,
        IDC_EPAP_VALUE = 9022,
        IDC_EPAP_BAR = 9018,
        IDC_IPAP_CAPTION = 9020,
        IDC_IPAP_VALUE = 9021,
        IDC_IPAP_BAR = 9017,
        IDC_CHECK_BACKUP = 9082,
        IDC_BACKUP_CAPTION = 9010,
        IDC_BACKUP_VALUE = 9015,
        IDC_BACKUP_BAR = 9023,
        IDC_IE_CAPTION = 9011,
        IDC_IE_VALUE = 9016,
        IDC_IE_BAR = 9006,
        IDC_RISE_CAPTION = 9012,
        IDC_RISE_VALUE = 9025,
        IDC_RISE_BAR = 9009,
        IDC_EXP_SENS_CAPTION = 9013,
        IDC_EXP_SENS_VALUE = 9024,
        IDC_EXP_SENS_BAR = 9007,
        IDC_INSP_SENS_CAPTION = 9014,
        IDC_INSP_SENS_VALUE = 9026,
        IDC_INSP_SENS_BAR = 9008,
        IDC_WARNING_BAND = 9031,
        IDC_RAMP_GROUP = 13067,
        IDC_RAMP_PLACEHOLDER = 13173,
        IDC_COMFORT_CAPTION = 13167,
        IDC_COMFORT_VALUE = 13143,
        IDC_COMFORT_BAR = 13168,
        IDC_MAX_RAMP_CAPTION = 13166,
        IDC_MAX_RAMP_VALUE = 13142,
        IDC_MAX_RAMP_BAR = 13165,
        IDC_RAMP_CAPTION = 13147,
        IDC_RAMP_VALUE = 13141,
        IDC_RAMP_BAR = 13146,
        IDC_HH_GROUP = 10660,
        IDC_BUTTON_ADVANCED = 10044,
        IDC_BUTTON_PROGRAMMED = 10036,
        IDC_BUTTON_DEFAULT = 13140,
        IDC_BUTTON_SAVE = 13172,
    };
    // The I:E bar's position is 245 less the code.
    static constexpr int kIECodeSum = 245;
    // A backup bar's position is the frequency less 30 (tenths of a breath per minute).
    static constexpr int kBackupOffset = 30;

    CPAPSettingsView();
    ~CPAPSettingsView() override;

    // The controls into the edited settings (no question asked), then those into `out`.
    void GetNewSettings(CTernBilSettings* out);
    void GetNewSettings(CTernBilSettings& out) { GetNewSettings(&out); }

    // Set by the hosts that edit a connected device's settings (device view, DlgCPAPSettings).
    bool m_bOnline = false;
    // The device view's technician flag: shows Advanced Settings.
    bool m_bAdvanced = false;

    void UpdateCTRL() override;
    void InitializeControlsSettingsGroups() override;
    void UpdateHiding() override;
    void UpdateStatic(CScrollBar* bar) override;
    void UpdateRampScrolls() override;
    void UpdateRampDiagram() override;

    // The limit rules, on the edited settings.
    void CheckSetting();
    void CheckPatientPressure(int& pressure) const;
    // `code` raised to the smallest code whose inspiration at the backup rate lasts at most 3 s.
    int CheckRatioIEBound(int code) const;
    // The rise against the inspiratory time; Save is enabled only when it passes.
    bool CheckSlope();

    void OnBnClickedButtonCpap();
    void OnBnClickedButtonBilevel();
    void OnBnClickedRadio05();
    void OnBnClickedRadio10();
    void OnSetPressureAlter(UINT id);
    void OnBnClickedCheckBackupRate();
    void DisableBackUpRate();
    void OnBnClickedButtonAdvancedSettings();
    void OnBnClickedButtonDefault();
    void OnBnClickedButtonSave();
    void UpdateScrollBarsInc();

    // For the hosts and the tests.
    bool IsBilevelMode() const { return m_bBilevel; }
    const CString& GetWarning() const { return m_WarningBand.GetMessage(); }
    const CString& GetWarningText(int index) const { return m_WarningTexts[index]; }

    // A warning text laid out for the two-row band: one over 50 characters is broken at its last
    // space within the first 50 (a line feed in front when there is none).
    static CString PrepareWarning(const CString& text);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;

    // The controls into the edited settings; false when the user declines going on with a
    // humidifier and a circuit that do not match (only asked when `ask`).
    bool SaveCTRL(bool ask);
    void ShowBilevelCTRL(bool show);
    void ShowCPAPCTRL(bool show);

private:
    void RefreshBilevelLabels();
    // The I:E bar's range at bound `bound`, its thumb at `code`.
    void SetIERange(int bound, int code);
    // The rise check after a change of `warning`'s setting: the warning shown when it fails.
    void CheckSlopeAfter(int warning);
    CScrollBar* OwnBar(const CScrollBar* reported);

    CScrollBar m_EPAPBar, m_IPAPBar, m_BackupBar, m_IEBar, m_ExpSensBar, m_InspSensBar, m_RiseBar;
    CStatic m_EPAPValue, m_IPAPValue, m_BackupValue, m_IEValue, m_ExpSensValue, m_InspSensValue, m_RiseValue;
    MyStaticCtrl m_WarningBand;
    CString m_WarningTexts[5];

    bool m_bBilevel = false;
    int m_BackupRate = 0;
};

}  // namespace petrel
