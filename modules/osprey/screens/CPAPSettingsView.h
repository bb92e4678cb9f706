#pragma once
// The settings form of the Morvane-platform auto-CPAP devices (Birch 2410 CPAP only, Cedar 2420
// CPAP or A-PAP): mode, fixed pressure with the patient's pressure alteration, the auto range and
// parameters, the ramp (latency in A-PAP mode) with its comfort pressure, and a ramp diagram that
// follows every change.
//
// Three hosts: the device view (child 10000; Save asks and sends 10167, Cancel sends 10001),
// DlgCPAPSettings (Save ends it with IDOK and sends 10167, Cancel with IDCANCEL) and a frame of
// its own (its run-time class). The form never talks to the device: hosts read its values with
// GetNewSettings.

#include "modules/kit/morvane/screens/SettingsFormView.h"
#include "modules/kit/screens/AutoCpapForm.h"
#include "modules/osprey/data/COspreySettings.h"
#include "platform/ui/CFont.h"

namespace osprey {

// The record's mode word as the form sets it.
struct AutoFormTraits {
    static constexpr int kFlowLimitation = MODE_FLOW_LIMITATION;
    static void SetMode(COspreySettings& s, int mode) { s.SetModeOsprey(mode); }
    static void SetMemory(COspreySettings& s, int mode) { s.SetOspreyMemory(mode); }
};

class CPAPSettingsView
    : public modkit::AutoCpapForm<modkit::morvane::SettingsFormView, COspreySettings, AutoFormTraits> {
    DECLARE_DYNCREATE(CPAPSettingsView)
public:
    static constexpr UINT kTemplate = 10027;
    static constexpr UINT kChildId = 10000;
    static constexpr const char16_t* kClassName = u"SettingsView";
    static constexpr const char16_t* kWindowName = u"WindowsSettings";
    static constexpr UINT kSaveCommand = modkit::CMD_WRITE_SETTINGS;
    static constexpr UINT kProgrammedSetsCommand = modkit::CMD_PROGRAMMED_SETS;
    // Sent by the hosts once the form is shown.
    static constexpr UINT kShownCommand = 261;

    // The controls of template 10027.
    enum : int {
        IDC_TITLE = 13005,
        IDC_MODE_GROUP = 10167,
        IDC_BUTTON_CPAP = 10002,
        IDC_BUTTON_APAP = 10003,
        IDC_PRESSURE_GROUP = 13145,
        IDC_RADIO_STEP_05 = 13148,
        IDC_RADIO_STEP_10 = 13056,
        IDC_CPAP_CAPTION = 5032,
        IDC_CPAP_VALUE = 13174,
        IDC_CPAP_BAR = 13169,
        IDC_MIN_CAPTION = 10015,
        IDC_MIN_VALUE = 10016,
        IDC_MIN_BAR = 10037,
        IDC_MAX_CAPTION = 10017,
        IDC_MAX_VALUE = 10018,
        IDC_MAX_BAR = 10038,
        IDC_AUTO_GROUP = 10043,
        IDC_DECREASE_CAPTION = 13150,
        IDC_RADIO_FAST = 13157,
        IDC_RADIO_SLOW = 13156,
        IDC_FL_CAPTION = 10023,
        IDC_CHECK_FL = 10022,
        IDC_APNEA_CAPTION = 10020,
        IDC_APNEA_VALUE = 10021,
        IDC_APNEA_BAR = 10039,
        IDC_RAMP_GROUP = 13067,
        IDC_RAMP_SECTION = 13171,
        IDC_PRESSURE_SECTION = 13030,
        IDC_COMFORT_CAPTION = 13167,
        IDC_COMFORT_VALUE = 13143,
        IDC_COMFORT_BAR = 13168,
        IDC_RAMP_CAPTION = 13147,
        IDC_RAMP_VALUE = 13141,
        IDC_RAMP_BAR = 13146,
        IDC_MAX_RAMP_CAPTION = 13166,
        IDC_MAX_RAMP_VALUE = 13142,
        IDC_MAX_RAMP_BAR = 13165,
        IDC_RAMP_PLACEHOLDER = 13173,
        IDC_BUTTON_PROGRAMMED = 10036,
        IDC_BUTTON_ADVANCED = 10044,
        IDC_CHECK_TITRATION = 10490,
        IDC_BUTTON_DEFAULT = 13140,
        IDC_BUTTON_CANCEL = 6349,
        IDC_BUTTON_SAVE = 13172,
    };
    // The enable/disable flag byte's bits the form edits.
    enum : int {
        ENABLE_PRESSURE_ALTER = modkit::FORM_ENABLE_PRESSURE_ALTER,
        ENABLE_SLOW_DECREASE = modkit::FORM_ENABLE_SLOW_DECREASE,
    };

    CPAPSettingsView();
    ~CPAPSettingsView() override;

    // Loads the controls once from the two records.
    void UpdateCTRL();
    // The controls into the edited record, then the record into `out`, which must be a
    // COspreySettings (std::bad_cast otherwise).
    void GetNewSettings(CBaseSettings& out);

    // Set by the device view and by DlgCPAPSettings: Save then sends 10167.
    bool LinkedToDevice = false;
    // The device view's hidden-options state: shows Advanced Settings.
    bool AdvancedAllowed = false;
    // The names the device view and the settings window use for the two flags.
    void SetHostedByDevice(bool hosted) { LinkedToDevice = hosted; }
    bool IsHostedByDevice() const { return LinkedToDevice; }
    void SetHiddenOptions(bool unlocked) { AdvancedAllowed = unlocked; }
    bool HasHiddenOptions() const { return AdvancedAllowed; }

    void OnBnClickedButtonCpap();
    void OnBnClickedButtonOsprey();
    void OnBnClickedButtonAdvancedSettings();
    void OnBnClickedButtonDefault();
    void OnBnClickedButtonSave();

    // For the hosts and the tests.
    const COspreySettings& GetShownSettings() const { return m_Settings; }
    bool WasShown() const { return m_bShown; }

    void OnInitialUpdate() override;
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;

protected:
    void PreSubclassWindow() override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnPressureRangeMoved(bool maxMoved, int value) override;
    void SaveCTRL();

private:
    void OnShown();
    void ShowHostButtons();

    CFont m_TitleFont;
    CFont m_SectionFont;
    bool m_bShown = false;
};

}  // namespace osprey
