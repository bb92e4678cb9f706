#pragma once
// What the pressure-device settings forms hold and do alike, whatever their therapy fields: the
// edited record and the device's default record, the pressure unit and its display factor, the
// pressure step and its two radios, the CPAP pressure bar and the ramp group (comfort pressure,
// ramp time, maximum ramp time, the diagram in the place of its group box), the patient's
// pressure shown beside the alteration radios, the titration switch that stays off, and the
// record the main program hands over for a card. `Settings` is the module's record; its form
// derives from this and keeps its own bars, rules and texts.

#include <algorithm>

#include "modules/kit/screens/SettingsForm.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CStatic.h"
#include "plover/drawings/Rampe.h"
#include "plover/model/CPPCSettings.h"
#include "plover/model/DeviceEnums.h"

namespace modkit {

// The controls every pressure form's template has under the same numbers.
enum : int {
    IDC_FORM_TITLE = 13005,
    IDC_FORM_MODE_GROUP = 10167,
    IDC_FORM_BUTTON_CPAP = 10002,
    IDC_FORM_PRESSURE_GROUP = 13145,
    IDC_FORM_RADIO_STEP_05 = 13148,
    IDC_FORM_RADIO_STEP_10 = 13056,
    IDC_FORM_CPAP_CAPTION = 5032,
    IDC_FORM_CPAP_VALUE = 13174,
    IDC_FORM_CPAP_BAR = 13169,
    IDC_FORM_CHECK_TITRATION = 10490,
    IDC_FORM_RAMP_GROUP = 13067,
    IDC_FORM_RAMP_PLACEHOLDER = 13173,
    IDC_FORM_COMFORT_CAPTION = 13167,
    IDC_FORM_COMFORT_VALUE = 13143,
    IDC_FORM_COMFORT_BAR = 13168,
    IDC_FORM_MAX_RAMP_CAPTION = 13166,
    IDC_FORM_MAX_RAMP_VALUE = 13142,
    IDC_FORM_MAX_RAMP_BAR = 13165,
    IDC_FORM_RAMP_CAPTION = 13147,
    IDC_FORM_RAMP_VALUE = 13141,
    IDC_FORM_RAMP_BAR = 13146,
    IDC_FORM_BUTTON_PROGRAMMED = 10036,
    IDC_FORM_BUTTON_ADVANCED = 10044,
    IDC_FORM_BUTTON_DEFAULT = 13140,
    IDC_FORM_BUTTON_SAVE = 13172,
};

// The ramp bars' step and the longest ramp the maximum-ramp bar offers, in minutes.
inline constexpr int kRampStep = 5;
inline constexpr int kMaxRampTimeLimit = 45;
// The calibration word's specific-circuit bits (specific, and defined), the same on the Tern
// records.
inline constexpr int kCalibSpecificBits = 0x04 | 0x08;
// The diagram's time axis text.
inline constexpr UINT IDS_FORM_TIME_MIN = 2587;

// Binds a control object to its dialog item once.
inline void BindItem(CWnd& control, int id, CWnd* parent) {
    if (!control.GetSafeHwnd()) control.SubclassDlgItem(static_cast<UINT>(id), parent);
}

template <class Base, class Settings>
class PressureForm : public SettingsForm<Base> {
public:
    using SettingsForm<Base>::SettingsForm;

    void SetDeviceSettings(const Settings& current, const Settings& defaults) {
        SetDeviceSettings(current);
        SetDeviceDefaultSettings(defaults);
    }
    // Default puts the unit of this record back: the device's own, not cmH2O.
    void SetDeviceSettings(const Settings& current) {
        m_Settings = current;
        m_PressureUnit = m_Settings.GetPressureUnit();
    }
    void SetDeviceDefaultSettings(const Settings& defaults) { m_DefaultSettings = defaults; }

    void SetTitle(const CString& title) { m_Title = title; }
    CString GetTitle() const { return m_Title; }
    void SetUnit(const CString& unit) { m_Unit = unit; }
    CString GetUnit() const { return m_Unit; }
    void SetDispProgReg(bool on) { m_DispProgReg = on; }
    bool GetDispProgReg() const { return m_DispProgReg; }
    void SetInitCTRLDone(bool done) { m_InitCTRLDone = done; }
    bool GetInitCTRLDone() const { return m_InitCTRLDone; }

    // For the hosts and the tests.
    const Settings& EditedSettings() const { return m_Settings; }
    const Settings& DefaultSettings() const { return m_DefaultSettings; }
    int GetIncrement() const { return m_Increment; }
    int GetShownPatientPressure() const { return m_PatientPressure; }
    float GetUnitFactor() const { return m_UnitFactor; }
    const Rampe& GetRamp() const { return m_Rampe; }

    using SettingsForm<Base>::UpdateHHControls;
    using SettingsForm<Base>::UpdateCalibrationControls;
    void UpdateHHControls() { SettingsForm<Base>::UpdateHHControls(m_Settings); }
    void UpdateCalibrationControls() { SettingsForm<Base>::UpdateCalibrationControls(m_Settings); }

protected:
    void DoDataExchange(CDataExchange* dx) override {
        Base::DoDataExchange(dx);
        DDX_Check(dx, IDC_FORM_CHECK_TITRATION, m_Titration);
    }
    void OnPaint() override {
        Base::OnPaint();
        m_Rampe.Display();
    }

    // The card host's record: edited, and filled by Save; the defaults are its model's.
    LRESULT OnSetBaseSetting(WPARAM settings, LPARAM) {
        auto* record = dynamic_cast<Settings*>(reinterpret_cast<CPPCSettings*>(settings));
        if (!record) return 0;
        m_Settings = *record;
        m_pBaseSettings = record;
        SetDeviceDefaultSettings(Settings(m_Settings.GetDeviceType()));
        m_PressureUnit = m_Settings.GetPressureUnit();
        return 0;
    }

    CString PressureText(const char16_t* format, int raw) const {
        CString text;
        text.Format(format, static_cast<double>(static_cast<float>(raw) * m_UnitFactor), m_Unit);
        return text;
    }
    void ShowPatientPressure() {
        m_PatientPressureText = PressureText(u"%.01f %s", m_PatientPressure);
        this->SetDlgItemText(IDC_PATIENT_PRESSURE, m_PatientPressureText);
    }
    void EnableItem(int id, bool enable) {
        if (CWnd* item = this->GetDlgItem(id)) item->EnableWindow(enable);
    }

    // The edited record's unit and factor, and the title as the window's text.
    void LoadUnit() {
        m_Settings.GetPressureUnitString(m_Unit);
        m_UnitFactor = m_Settings.GetPressureUnitCoeff();
        if (!m_Title.IsEmpty()) this->SetWindowText(m_Title);
    }
    // The step radios in the unit (`format` takes the step and the unit), the step read from the
    // profile and its radio checked: 5, or 10 for anything else.
    void LoadStepRadios(const char16_t* format) {
        BindItem(m_Radio05, IDC_FORM_RADIO_STEP_05, this);
        BindItem(m_Radio10, IDC_FORM_RADIO_STEP_10, this);
        CString step;
        step.Format(format, static_cast<double>(5 * m_UnitFactor), m_Unit);
        m_Radio05.SetWindowText(step);
        step.Format(format, static_cast<double>(10 * m_UnitFactor), m_Unit);
        m_Radio10.SetWindowText(step);
        m_Increment = ReadSettingsIncrement();
        m_Radio05.SetCheck(m_Increment == 5 ? BST_CHECKED : BST_UNCHECKED);
        m_Radio10.SetCheck(m_Increment == 5 ? BST_UNCHECKED : BST_CHECKED);
    }
    // Default's step: 1.0.
    void ResetStep() {
        m_Increment = kDefaultIncrement;
        m_Radio05.SetCheck(BST_UNCHECKED);
        m_Radio10.SetCheck(BST_CHECKED);
    }
    // The ramp diagram made in the place of its group box, which goes out of sight.
    void PlaceRampDiagram() {
        BindItem(m_RampPlaceholder, IDC_FORM_RAMP_PLACEHOLDER, this);
        if (m_RampPlaceholder.GetSafeHwnd()) {
            CRect frame;
            m_RampPlaceholder.GetWindowRect(&frame);
            this->ScreenToClient(&frame);
            frame.top += 18;
            frame.bottom -= 3;
            frame.DeflateRect(10, 0);
            m_Rampe.CreateRamp(this, frame);
            m_RampPlaceholder.ShowWindow(SW_HIDE);
        }
        m_Rampe.SetTextX(LoadText(IDS_FORM_TIME_MIN));
    }
    // The ramp time's and maximum ramp time's labels and their place in the diagram; false for
    // another bar.
    bool UpdateRampLabel(const CScrollBar* bar, int position) {
        if (bar != &m_RampBar && bar != &m_MaxRampBar) return false;
        CString text;
        text.Format(u"%d min", position);
        if (bar == &m_RampBar) {
            m_RampValue.SetWindowText(text);
            m_Rampe.SetRampTime(position);
        } else {
            m_MaxRampValue.SetWindowText(text);
            m_Rampe.SetMaxRampTime(position);
        }
        return true;
    }
    // The hosts' buttons: Advanced Settings while the device view's hidden options are unlocked,
    // the programmed sets for a connected device when this host shows them.
    void ShowHostedButtons(bool advanced, bool online) {
        this->ShowItem(IDC_FORM_BUTTON_ADVANCED, advanced);
        this->ShowItem(IDC_FORM_BUTTON_PROGRAMMED, m_DispProgReg && online);
    }
    // The titration switch is a test switch that stays off.
    void HideTitration() {
        this->ShowItem(IDC_FORM_CHECK_TITRATION, false);
        m_Titration = 0;
        this->CheckDlgButton(IDC_FORM_CHECK_TITRATION, BST_UNCHECKED);
    }
    // Default in the groups the card carries: the humidifier's level and the circuit of the
    // default record (the specific calibration's two flags with it).
    void DefaultCircuitAndHumidifier() {
        const Settings& d = m_DefaultSettings;
        if (this->IsSettingsGroupActivated(this->m_ChkHumidifier)) {
            m_Settings.SetHumidifierLevel(d.GetHumidifierLevel());
            UpdateHHControls();
        }
        if (this->IsSettingsGroupActivated(this->m_ChkPatientCircuit)) {
            m_Settings.SetCalibTube15mm(d.IsCalibTube15mm());
            m_Settings.SetCalibH2OTank(d.IsCalibH2OTank());
            m_Settings.SetCalibrationFlag((m_Settings.GetCalibrationFlag() & ~kCalibSpecificBits) |
                                          (d.GetCalibrationFlag() & kCalibSpecificBits));
            UpdateCalibrationControls();
        }
    }
    // The module's advanced dialog on the edited record; OK takes its record.
    template <class Dialog>
    void EditAdvancedSettings(CWnd* parent) {
        Dialog dialog(parent);
        dialog.m_Settings = m_Settings;
        dialog.m_DefaultSettings = m_DefaultSettings;
        if (dialog.DoModal() == IDOK) m_Settings = dialog.m_Settings;
        this->SetFocus();
    }
    // Save in the card host fills the main program's record.
    void StoreBaseSettings() {
        if (m_pBaseSettings) *m_pBaseSettings = m_Settings;
    }

    CString m_Title;
    Settings m_Settings;
    Settings m_DefaultSettings;
    Rampe m_Rampe;

    CStatic m_RampPlaceholder;
    CButton m_Radio05, m_Radio10;
    CScrollBar m_CPAPBar, m_ComfortBar, m_RampBar, m_MaxRampBar;
    CStatic m_CPAPValue, m_ComfortValue, m_RampValue, m_MaxRampValue;

    CString m_Unit = u"cmH2O";
    float m_UnitFactor = 0.1f;
    int m_Increment = kDefaultIncrement;
    int m_PatientPressure = 0;
    CString m_PatientPressureText = u"0";
    bool m_DispProgReg = true;
    bool m_InitCTRLDone = false;
    int m_Titration = 0;
    // What Default gives the edited record: the unit the device uses, not cmH2O.
    CPAP_PRESSURE_UNIT m_PressureUnit = CPAP_PRESSURE_UNIT{};
    // The main program's settings record that Save fills in the card host (not owned).
    Settings* m_pBaseSettings = nullptr;
};

}  // namespace modkit
