#include "modules/gannet/screens/CPAPSettingsView.h"

#include <algorithm>
#include <typeinfo>

#include "modules/gannet/screens/CDlgAdvancedSettings.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "platform/ui/CDataExchange.h"

namespace gannet {

IMPLEMENT_DYNCREATE_NAMED(CPAPSettingsView, "CPAPSettingsView", CTernBaseSettingsView)

using namespace settings_ids;

namespace {

enum : UINT {
    IDS_SETTINGS = 2448,
    IDS_MODE = 2495,
    IDS_CPAP = 2575,
    IDS_APAP = 2570,
    IDS_PRESSURE = 2424,
    IDS_MIN_PRESSURE = 2525,
    IDS_MAX_PRESSURE = 2526,
    IDS_PRESSURE_ALTER = 2340,
    IDS_AUTO_PARAMETERS = 2262,
    IDS_PRESSURE_DECREASE = 2227,
    IDS_FAST = 2346,
    IDS_SLOW = 2347,
    IDS_FL_COMMAND = 2644,
    IDS_APNEA_COMMAND = 2515,
    IDS_COMFORT_PRESSURE = 2667,
    IDS_HUMIDIFIER = 2461,
    IDS_HEATING_BLOCKED = 2717,
    IDS_PATIENT_CIRCUIT = 2720,
    IDS_CCPLUS = 2721,
    IDS_BLOCKED = 2718,
    IDS_ACTIVE = 2719,
    IDS_PROGRAMMED_SETTINGS = 2645,
    IDS_DEFAULT = 2529,
    IDS_OK = 2528,
    IDS_CANCEL = 2464,
    IDS_MAX_RAMP_TIME = 2666,
    IDS_RAMP_TIME = 2571,
    IDS_RAMP = 2514,
    IDS_MAX_LATENCY_TIME = 2349,
    IDS_LATENCY_TIME = 2359,
    IDS_TIME_MIN = 2587,
};

constexpr int kRampPage = 5;
constexpr int kMaxRampTimeLimit = 45;

using modkit::AlterRadio;
constexpr const auto& kAlter = modkit::kAlterRadios;

constexpr int kCPAPControls[] = {IDC_PRESSURE_CAPTION, IDC_PRESSURE_VALUE, IDC_PRESSURE_BAR, IDC_CHECK_PRESSURE_ALTER};
constexpr int kAutoControls[] = {IDC_MIN_CAPTION, IDC_MIN_VALUE,  IDC_MIN_BAR,          IDC_MAX_CAPTION,
                                 IDC_MAX_VALUE,   IDC_MAX_BAR,    IDC_DECREASE_CAPTION, IDC_RADIO_FAST,
                                 IDC_RADIO_SLOW,  IDC_FL_CAPTION, IDC_CHECK_FL,         IDC_APNEA_CAPTION,
                                 IDC_APNEA_VALUE, IDC_APNEA_BAR,  IDC_AUTO_GROUP};

}  // namespace

CPAPSettingsView::CPAPSettingsView() : SettingsForm(IDD_SETTINGS_FORM) {
    MapMessage(UM_SET_BASE_SETTING, &CPAPSettingsView::OnSetBaseSetting);
    MapCommand(IDC_BUTTON_CPAP, &CPAPSettingsView::OnBnClickedButtonCpap);
    MapCommand(IDC_BUTTON_AUTO, &CPAPSettingsView::OnBnClickedButtonOsprey);
    MapCommand(IDC_RADIO_STEP_05, &CPAPSettingsView::OnBnClickedRadio05);
    MapCommand(IDC_RADIO_STEP_10, &CPAPSettingsView::OnBnClickedRadio10);
    MapCommand(IDC_CHECK_PRESSURE_ALTER, &CPAPSettingsView::OnBnClickedCheckPressurealter);
    MapCommandRange(IDC_RADIO_ALTER_M10, IDC_RADIO_ALTER_P10, &CPAPSettingsView::OnSetPressureAlter);
    MapCommand(IDC_CHECK_CCPLUS_LOCK, &CPAPSettingsView::OnBnClickedCheckCcplusLock);
    MapCommand(IDC_CHECK_HH_INHIBITED, &CPAPSettingsView::OnBnClickedCheckHhInhibited);
    MapCommand(IDC_BUTTON_PROGRAMMED, &CPAPSettingsView::OnBnClickedButtonPrgReg);
    MapCommand(IDC_BUTTON_ADVANCED, &CPAPSettingsView::OnBnClickedButtonAdvancedSettings);
    MapCommand(IDC_BUTTON_DEFAULT, &CPAPSettingsView::OnBnClickedButtonDefault);
    MapCommand(IDC_BUTTON_SAVE, &CPAPSettingsView::OnBnClickedButtonSave);
}

CPAPSettingsView::~CPAPSettingsView() = default;

void CPAPSettingsView::SetDeviceSettings(const CTernAutoSettings& current, const CTernAutoSettings& limits) {
    SetDeviceSettings(current);
    SetDeviceDefaultSettings(limits);
}

void CPAPSettingsView::SetDeviceSettings(const CTernAutoSettings& current) {
    m_Settings = current;
    // Default puts this unit back: the device's own, not cmH2O.
    m_RememberedPressureUnit = m_Settings.GetPressureUnit();
}

void CPAPSettingsView::SetDeviceDefaultSettings(const CTernAutoSettings& limits) {
    m_LimitSettings = limits;
}

void CPAPSettingsView::GetNewSettings(CTernBaseSettings& out) {
    auto* target = dynamic_cast<CTernAutoSettings*>(&out);
    if (!target) throw std::bad_cast();
    SaveCTRL(false);
    *target = m_Settings;
}

LRESULT CPAPSettingsView::OnSetBaseSetting(WPARAM settings, LPARAM) {
    auto* record = dynamic_cast<CTernAutoSettings*>(reinterpret_cast<CPPCSettings*>(settings));
    if (!record) return 0;
    m_Settings = *record;
    m_pBaseSettings = record;
    m_LimitSettings = CTernAutoSettings(m_Settings.GetDeviceType());
    m_RememberedPressureUnit = m_Settings.GetPressureUnit();
    return 0;
}

void CPAPSettingsView::DoDataExchange(CDataExchange* dx) {
    CTernBaseSettingsView::DoDataExchange(dx);
    DDX_Check(dx, IDC_CHECK_TITRATION, m_Titration);
}

// ---------------------------------------------------------------------------------------------
// Small helpers

CString CPAPSettingsView::PressureText(const char16_t* format, int raw) const {
    CString text;
    text.Format(format, static_cast<double>(static_cast<float>(raw) * m_UnitFactor), m_Unit);
    return text;
}

void CPAPSettingsView::ShowControls(std::initializer_list<int> ids, bool show) {
    for (int id : ids) ShowItem(id, show);
}

void CPAPSettingsView::ShowPatientPressure() {
    m_PatientPressureText = PressureText(u"%.01f %s", m_PatientPressure);
    SetDlgItemText(IDC_PATIENT_PRESSURE, m_PatientPressureText);
}

void CPAPSettingsView::CheckSetting() {
    const int lowest = m_Settings.GetLimMiniPressure();
    const int highest = m_Settings.GetLimMaxiPressure();
    m_Settings.SetConsPressure(std::clamp(m_Settings.GetConsPressure(), lowest, std::max(lowest, highest)));
    const int comfort =
        std::max(std::min(static_cast<int>(m_Settings.GetComfortPressure()), m_Settings.GetConsPressure()), lowest);
    m_Settings.SetComfortPressure(static_cast<DWORD>(comfort));
}

void CPAPSettingsView::CheckPatientPressure(int& pressure) {
    if (pressure < m_Settings.GetMinPressure())
        pressure = m_Settings.GetMinPressure();
    else if (pressure > m_Settings.GetMaxPressure())
        pressure = m_Settings.GetMaxPressure();
}

// ---------------------------------------------------------------------------------------------
// First update

void CPAPSettingsView::UpdateCTRL() {
    if (m_InitCTRLDone) return;
    const bool autoCapable = m_Settings.GetDeviceType() != SOMNIVALE_BIRCH;

    // 1. What this host shows.
    ShowCalibrationControls(m_DispProgReg);
    ShowHHControls(m_DispProgReg && m_Settings.IsHumidifierPCB());
    ShowItem(IDC_BUTTON_ADVANCED, m_bAdvanced);
    ShowItem(IDC_BUTTON_PROGRAMMED, m_DispProgReg && m_bOnline);
    if (CWnd* title = GetDlgItem(IDC_TITLE)) title->SetFont(&m_LargeFont);

    // 2. Unit and window text.
    m_Unit = m_Settings.GetStringPressureUnit();
    m_UnitFactor = m_Settings.GetPressureUnitCoeff();
    if (!m_Title.IsEmpty()) SetWindowText(m_Title);

    // 3. Pressure step.
    if (!m_Radio05.GetSafeHwnd()) m_Radio05.SubclassDlgItem(IDC_RADIO_STEP_05, this);
    if (!m_Radio10.GetSafeHwnd()) m_Radio10.SubclassDlgItem(IDC_RADIO_STEP_10, this);
    m_Radio05.SetCheck(BST_UNCHECKED);
    m_Radio10.SetCheck(BST_UNCHECKED);
    CString step;
    step.Format(u"%.02f %s", static_cast<double>(5 * m_UnitFactor), m_Unit);
    m_Radio05.SetWindowText(step);
    step.Format(u"%.02f %s", static_cast<double>(10 * m_UnitFactor), m_Unit);
    m_Radio10.SetWindowText(step);
    m_Increment = modkit::ReadSettingsIncrement();
    (m_Increment == 5 ? m_Radio05 : m_Radio10).SetCheck(BST_CHECKED);

    // 4. Scroll bars.
    const int lowest = m_LimitSettings.GetLimMiniPressure();
    const int highest = m_LimitSettings.GetLimMaxiPressure();
    InitScrollBar(m_MinValue, IDC_MIN_VALUE, m_MinBar, IDC_MIN_BAR, m_Settings.GetMinPressure(), lowest, highest,
                  m_Increment);
    InitScrollBar(m_MaxValue, IDC_MAX_VALUE, m_MaxBar, IDC_MAX_BAR, m_Settings.GetMaxPressure(), lowest, highest,
                  m_Increment);
    InitScrollBar(m_PressureValue, IDC_PRESSURE_VALUE, m_PressureBar, IDC_PRESSURE_BAR, m_Settings.GetConsPressure(),
                  lowest, highest, m_Increment);
    InitScrollBar(m_RampValue, IDC_RAMP_VALUE, m_RampBar, IDC_RAMP_BAR, static_cast<int>(m_Settings.GetRampTime()), 0,
                  static_cast<int>(m_Settings.GetMaxRampTime()), kRampPage);
    InitScrollBar(m_ComfortValue, IDC_COMFORT_VALUE, m_ComfortBar, IDC_COMFORT_BAR,
                  static_cast<int>(m_Settings.GetComfortPressure()), lowest,
                  IsAutoMode() ? m_Settings.GetMaxPressure() : m_Settings.GetConsPressure(), m_Increment);
    InitScrollBar(m_MaxRampValue, IDC_MAX_RAMP_VALUE, m_MaxRampBar, IDC_MAX_RAMP_BAR,
                  static_cast<int>(m_Settings.GetMaxRampTime()), 0, kMaxRampTimeLimit, kRampPage);

    // 5. Ramp diagram in the place of its group box.
    if (!m_RampPlaceholder.GetSafeHwnd()) m_RampPlaceholder.SubclassDlgItem(IDC_RAMP_PLACEHOLDER, this);
    CRect frame;
    m_RampPlaceholder.GetWindowRect(&frame);
    ScreenToClient(&frame);
    frame.top += 18;
    frame.bottom -= 3;
    frame.DeflateRect(10, 0);
    m_Rampe.CreateRamp(this, frame);
    m_Rampe.SetTextX(LoadText(IDS_TIME_MIN));
    m_Rampe.SetRampTime(static_cast<int>(m_Settings.GetRampTime()));
    m_Rampe.SetTimeRamp();
    m_Rampe.SetPressure(static_cast<int>(m_Settings.GetPatientPressure()));
    m_Rampe.SetMaxPressure(m_Settings.GetLimMaxiPressure());
    m_Rampe.SetMinPressure(m_Settings.GetLimMiniPressure());
    m_Rampe.SetInitPressure(static_cast<int>(m_Settings.GetComfortPressure()));
    m_Rampe.SetMaxRampTimeLimit(kMaxRampTimeLimit);
    m_Rampe.SetMaxPressureLimit(highest);
    if (IsAutoMode()) {
        m_Rampe.SetOtherRamp();
        m_Rampe.SetMaxPressure(m_Settings.GetMaxPressure());
        m_Rampe.SetMinPressure(m_Settings.GetMinPressure());
        m_Rampe.SetPressure(static_cast<int>(m_Settings.GetComfortPressure()));
    }
    m_RampPlaceholder.ShowWindow(SW_HIDE);

    // 6. Auto-CPAP parameters and the pressure alteration.
    InitScrollBar(m_ApneaValue, IDC_APNEA_VALUE, m_ApneaBar, IDC_APNEA_BAR, m_Settings.GetPresMaxCmdPause(),
                  m_Settings.GetMinPressure(), m_Settings.GetMaxPressure(), m_Increment);
    if (!m_CheckFL.GetSafeHwnd()) m_CheckFL.SubclassDlgItem(IDC_CHECK_FL, this);
    m_CheckFL.SetCheck((m_Settings.GetModeOsprey() & MODE_FL_RUN_COMMAND) ? BST_CHECKED : BST_UNCHECKED);
    if (!m_RadioFast.GetSafeHwnd()) m_RadioFast.SubclassDlgItem(IDC_RADIO_FAST, this);
    if (!m_RadioSlow.GetSafeHwnd()) m_RadioSlow.SubclassDlgItem(IDC_RADIO_SLOW, this);
    const bool slow = (m_Settings.GetEnableDisableFlag() & ENABLE_SLOW_DECREASE) != 0;
    m_RadioSlow.SetCheck(slow ? BST_CHECKED : BST_UNCHECKED);
    m_RadioFast.SetCheck(slow ? BST_UNCHECKED : BST_CHECKED);
    if (!m_CheckPressureAlter.GetSafeHwnd()) m_CheckPressureAlter.SubclassDlgItem(IDC_CHECK_PRESSURE_ALTER, this);
    m_CheckPressureAlter.SetCheck(BST_UNCHECKED);
    for (int i = 0; i < 5; ++i) {
        if (!m_AlterRadios[i].GetSafeHwnd()) m_AlterRadios[i].SubclassDlgItem(static_cast<UINT>(kAlter[i].radio), this);
        if (!m_AlterLabels[i].GetSafeHwnd()) m_AlterLabels[i].SubclassDlgItem(static_cast<UINT>(kAlter[i].label), this);
        m_AlterRadios[i].SetCheck(BST_UNCHECKED);
        m_AlterLabels[i].SetWindowText(CString(kAlter[i].text) + m_Unit);
    }
    if (m_Settings.GetEnableDisableFlag() & ENABLE_PRESSURE_ALTER) {
        m_CheckPressureAlter.SetCheck(BST_CHECKED);
        SelectAlterRadio(m_Settings.GetConsPressure(), static_cast<int>(m_Settings.GetPatientPressure()));
    }

    // 7. The patient's pressure.
    m_PatientPressure = static_cast<int>(m_Settings.GetPatientPressure());
    CheckPatientPressure(m_PatientPressure);
    ShowPatientPressure();

    // 8. The mode's controls.
    if (autoCapable) {
        ShowOspreyCTRL(IsAutoMode());
        ShowCPAPCTRL(!IsAutoMode());
    }

    // 9. Texts.
    SetCaption(IDC_TITLE, IDS_SETTINGS);
    SetCaption(IDC_MODE_GROUP, IDS_MODE);
    SetCaption(IDC_BUTTON_CPAP, IDS_CPAP);
    SetCaption(IDC_BUTTON_AUTO, IDS_APAP);
    SetCaption(IDC_PRESSURE_GROUP, IDS_PRESSURE);
    SetCaption(IDC_PRESSURE_CAPTION, IDS_PRESSURE);
    SetCaption(IDC_MIN_CAPTION, IDS_MIN_PRESSURE);
    SetCaption(IDC_MAX_CAPTION, IDS_MAX_PRESSURE);
    SetCaption(IDC_CHECK_PRESSURE_ALTER, IDS_PRESSURE_ALTER);
    SetCaption(IDC_AUTO_GROUP, IDS_AUTO_PARAMETERS);
    SetCaption(IDC_DECREASE_CAPTION, IDS_PRESSURE_DECREASE);
    SetCaption(IDC_RADIO_FAST, IDS_FAST);
    SetCaption(IDC_RADIO_SLOW, IDS_SLOW);
    SetCaption(IDC_FL_CAPTION, IDS_FL_COMMAND);
    SetCaption(IDC_APNEA_CAPTION, IDS_APNEA_COMMAND);
    SetCaption(IDC_COMFORT_CAPTION, IDS_COMFORT_PRESSURE);
    SetCaption(IDC_HH_GROUP, IDS_HUMIDIFIER);
    SetCaption(IDC_CHECK_HH_INHIBITED, IDS_HEATING_BLOCKED);
    SetCaption(IDC_CIRCUIT_GROUP, IDS_PATIENT_CIRCUIT);
    SetCaption(IDC_CCPLUS_GROUP, IDS_CCPLUS);
    SetCaption(IDC_CHECK_CCPLUS_LOCK, IDS_BLOCKED);
    SetCaption(IDC_CHECK_CCPLUS_ON, IDS_ACTIVE);
    SetCaption(IDC_BUTTON_PROGRAMMED, IDS_PROGRAMMED_SETTINGS);
    SetCaption(IDC_BUTTON_DEFAULT, IDS_DEFAULT);
    SetCaption(IDC_BUTTON_SAVE, IDS_OK);
    SetCaption(IDCANCEL, IDS_CANCEL);
    SetRampTexts(autoCapable && IsAutoMode());
    UpdateHiding();

    // 10. Titration is a test switch that stays off.
    ShowItem(IDC_CHECK_TITRATION, false);
    m_Titration = 0;
    CheckDlgButton(IDC_CHECK_TITRATION, BST_UNCHECKED);

    // 11. The CPAP-only model.
    if (!autoCapable) {
        ShowCPAPCTRL(true);
        ShowOspreyCTRL(false);
        ShowItem(IDC_BUTTON_AUTO, false);
    }

    // 12. Humidifier, circuit and CC+.
    if (!m_RadioSpecific.GetSafeHwnd()) m_RadioSpecific.SubclassDlgItem(IDC_RADIO_SPECIFIC, this);
    if (!m_CheckHHInhibited.GetSafeHwnd()) m_CheckHHInhibited.SubclassDlgItem(IDC_CHECK_HH_INHIBITED, this);
    if (!m_CheckCCPlusLock.GetSafeHwnd()) m_CheckCCPlusLock.SubclassDlgItem(IDC_CHECK_CCPLUS_LOCK, this);
    if (!m_CheckCCPlusOn.GetSafeHwnd()) m_CheckCCPlusOn.SubclassDlgItem(IDC_CHECK_CCPLUS_ON, this);
    UpdateCalibrationControls();
    UpdateHHControls();
    UpdateCCPlusControls();
    m_InitCTRLDone = true;
}

void CPAPSettingsView::SetRampTexts(bool autoMode) {
    SetCaption(IDC_MAX_RAMP_CAPTION, autoMode ? IDS_MAX_LATENCY_TIME : IDS_MAX_RAMP_TIME);
    SetCaption(IDC_RAMP_CAPTION, autoMode ? IDS_LATENCY_TIME : IDS_RAMP_TIME);
    SetCaption(IDC_RAMP_GROUP, autoMode ? IDS_LATENCY_TIME : IDS_RAMP);
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

void CPAPSettingsView::UpdateStatic(CScrollBar* bar) {
    if (!bar || !bar->GetSafeHwnd() || !bar->IsWindowEnabled()) return;
    const int position = bar->GetScrollPos();
    CString text;
    if (bar == &m_PressureBar) {
        m_PressureValue.SetWindowText(PressureText(u"%2.1f %s", position));
        m_Rampe.SetPressure(position);
    } else if (bar == &m_MinBar) {
        m_MinValue.SetWindowText(PressureText(u" %2.1f%s", position));
        m_Rampe.SetMinPressure(position);
    } else if (bar == &m_MaxBar) {
        m_MaxValue.SetWindowText(PressureText(u"%2.1f%s", position));
        m_Rampe.SetMaxPressure(position);
    } else if (bar == &m_RampBar) {
        text.Format(u"%d min", position);
        m_RampValue.SetWindowText(text);
        m_Rampe.SetRampTime(position);
    } else if (bar == &m_ComfortBar) {
        m_ComfortValue.SetWindowText(PressureText(u"%2.1f %s", position));
        m_Rampe.SetInitPressure(position);
        if (IsAutoMode()) m_Rampe.SetPressure(position);
    } else if (bar == &m_MaxRampBar) {
        text.Format(u"%d min", position);
        m_MaxRampValue.SetWindowText(text);
        m_Rampe.SetMaxRampTime(position);
    } else if (bar == &m_ApneaBar) {
        m_ApneaValue.SetWindowText(PressureText(u"%2.1f %s", position));
    }
}

void CPAPSettingsView::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    CScrollBar* bars[] = {&m_PressureBar, &m_MinBar, &m_MaxBar, &m_RampBar, &m_ComfortBar, &m_MaxRampBar, &m_ApneaBar};
    // The bar reported is the platform's object for the item; ours by its id.
    CScrollBar* own = nullptr;
    for (CScrollBar* b : bars)
        if (bar && b->GetSafeHwnd() && b->GetSafeHwnd() == bar->GetSafeHwnd()) own = b;
    if (!own) {
        SettingsForm::OnHScroll(code, pos, bar);
        return;
    }
    const int thumbStep = own == &m_RampBar ? kRampPage : m_Increment;
    if (!modkit::ApplyScroll(*own, code, pos, thumbStep)) return;
    UpdateStatic(own);
    const int value = own->GetScrollPos();

    if (own == &m_MaxBar) {
        m_Rampe.SetMaxPressure(value);
        if (value <= m_MinBar.GetScrollPos()) SetBarPosition(m_MinBar, value);
        // Taken before the new range pulls the thumb in, so that its label follows.
        const int comfort = m_ComfortBar.GetScrollPos();
        modkit::SetReachableRange(m_ComfortBar, m_LimitSettings.GetLimMiniPressure(), value);
        if (value < comfort) {
            SetBarPosition(m_ComfortBar, value);
            m_Rampe.SetInitPressure(value);
            m_Rampe.SetPressure(value);
        }
        modkit::SetReachableRange(m_ApneaBar, m_MinBar.GetScrollPos(), value);
        UpdateStatic(&m_ApneaBar);
    } else if (own == &m_MinBar) {
        m_Rampe.SetMinPressure(value);
        if (value >= m_MaxBar.GetScrollPos()) SetBarPosition(m_MaxBar, value);
        const int maximum = m_MaxBar.GetScrollPos();
        modkit::SetReachableRange(m_ComfortBar, m_Settings.GetLimMiniPressure(), maximum);
        UpdateStatic(&m_ComfortBar);
        modkit::SetReachableRange(m_ApneaBar, value, maximum);
        UpdateStatic(&m_ApneaBar);
    } else if (own == &m_PressureBar) {
        int comfortMin = 0, comfortMax = 0;
        m_ComfortBar.GetScrollRange(&comfortMin, &comfortMax);
        modkit::SetReachableRange(m_ComfortBar, comfortMin, value);
        if (m_ComfortBar.GetScrollPos() >= value) {
            SetBarPosition(m_ComfortBar, value);
            SetBarPosition(m_RampBar, 0);
            m_Rampe.SetInitPressure(value);
            m_Rampe.SetRampTime(0);
        }
        int patient = value + SelectedAlterOffset();
        patient = std::clamp(patient, m_Settings.GetLimMiniPressure(),
                             std::max(m_Settings.GetLimMiniPressure(), m_Settings.GetLimMaxiPressure()));
        m_PatientPressure = patient;
        ShowPatientPressure();
    } else if (own == &m_MaxRampBar) {
        int rampMin = 0, rampMax = 0;
        m_RampBar.GetScrollRange(&rampMin, &rampMax);
        modkit::SetReachableRange(m_RampBar, rampMin, value);
        UpdateStatic(&m_RampBar);
    }
}

void CPAPSettingsView::UpdateScrollBars() {
    for (CScrollBar* bar : {&m_PressureBar, &m_MinBar, &m_MaxBar, &m_ComfortBar, &m_ApneaBar})
        if (bar->GetSafeHwnd()) modkit::SetPage(*bar, m_Increment);
}

void CPAPSettingsView::OnBnClickedRadio05() {
    m_Increment = 5;
    UpdateScrollBars();
}

void CPAPSettingsView::OnBnClickedRadio10() {
    m_Increment = 10;
    UpdateScrollBars();
}

// ---------------------------------------------------------------------------------------------
// Pressure alteration and modes

void CPAPSettingsView::UpdateHiding() {
    const bool show = IsDlgButtonChecked(IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED && !IsAutoMode();
    for (const AlterRadio& r : kAlter) {
        ShowItem(r.radio, show);
        ShowItem(r.label, show);
    }
    ShowItem(IDC_PATIENT_PRESSURE, show);
}

void CPAPSettingsView::OnSetPressureAlter(UINT id) {
    int value = m_PressureBar.GetScrollPos() + modkit::AlterOffsetOf(id);
    CheckPatientPressure(value);
    m_PatientPressure = value;
    ShowPatientPressure();
}

void CPAPSettingsView::ShowCPAPCTRL(bool show) {
    if (CWnd* button = GetDlgItem(IDC_BUTTON_CPAP)) button->EnableWindow(!show);
    for (int id : kCPAPControls) ShowItem(id, show);
    if (show) SetRampTexts(false);
    UpdateHiding();
}

void CPAPSettingsView::ShowOspreyCTRL(bool show) {
    if (CWnd* button = GetDlgItem(IDC_BUTTON_AUTO)) button->EnableWindow(!show);
    for (int id : kAutoControls) ShowItem(id, show);
    if (show) SetRampTexts(true);
}

void CPAPSettingsView::OnBnClickedButtonCpap() {
    m_Settings.SetModeOsprey(0, false);
    ShowCPAPCTRL(true);
    ShowOspreyCTRL(false);
    SetFocus();
    m_Rampe.SetTimeRamp();
    m_Rampe.SetMaxPressure(m_Settings.GetLimMaxiPressure());
    m_Rampe.SetMinPressure(m_Settings.GetLimMiniPressure());
    const int pressure = m_PressureBar.GetScrollPos();
    modkit::SetReachableRange(m_ComfortBar, m_Settings.GetLimMiniPressure(), pressure);
    if (pressure < m_ComfortBar.GetScrollPos()) SetBarPosition(m_ComfortBar, pressure);
    UpdateStatic(&m_ComfortBar);
    m_Rampe.SetPressure(pressure);
    m_Rampe.SetInitPressure(m_ComfortBar.GetScrollPos());
    m_Rampe.SetRampTime(m_RampBar.GetScrollPos());
    m_Rampe.Display();
}

void CPAPSettingsView::OnBnClickedButtonOsprey() {
    m_Settings.SetModeOsprey(m_Settings.GetOspreyMemory(), false);
    ShowOspreyCTRL(true);
    ShowCPAPCTRL(false);
    SetFocus();
    m_Rampe.SetOtherRamp();
    m_Rampe.SetMaxPressure(m_MaxBar.GetScrollPos());
    m_Rampe.SetMinPressure(m_MinBar.GetScrollPos());
    m_CheckFL.SetCheck((m_Settings.GetModeOsprey() & MODE_FL_RUN_COMMAND) ? BST_CHECKED : BST_UNCHECKED);
    const int lowest = m_LimitSettings.GetLimMiniPressure();
    const int maximum = m_MaxBar.GetScrollPos();
    modkit::SetReachableRange(m_ComfortBar, lowest, maximum);
    if (m_ComfortBar.GetScrollPos() < lowest)
        SetBarPosition(m_ComfortBar, lowest);
    else if (m_ComfortBar.GetScrollPos() > maximum)
        SetBarPosition(m_ComfortBar, maximum);
    UpdateStatic(&m_ComfortBar);
    m_Rampe.SetPressure(m_ComfortBar.GetScrollPos());
    m_Rampe.SetInitPressure(m_ComfortBar.GetScrollPos());
    m_Rampe.SetRampTime(m_RampBar.GetScrollPos());
    m_Rampe.Display();
}

// ---------------------------------------------------------------------------------------------
// Humidifier, circuit, CC+

void CPAPSettingsView::UpdateHHControls() {
    SettingsForm::UpdateHHControls(m_Settings);
}

void CPAPSettingsView::UpdateCalibrationControls() {
    SettingsForm::UpdateCalibrationControls(m_Settings);
}

void CPAPSettingsView::UpdateCCPlusControls() {
    m_CheckCCPlusLock.SetCheck(m_Settings.IsCCPlusPossible() ? BST_UNCHECKED : BST_CHECKED);
    m_CheckCCPlusOn.SetCheck(m_Settings.IsCCPlusOn() ? BST_CHECKED : BST_UNCHECKED);
    OnBnClickedCheckCcplusLock();
}

void CPAPSettingsView::OnBnClickedCheckCcplusLock() {
    if (m_CheckCCPlusLock.GetCheck() == BST_CHECKED) {
        m_CheckCCPlusOn.SetCheck(BST_UNCHECKED);
        m_CheckCCPlusOn.EnableWindow(FALSE);
    } else {
        m_CheckCCPlusOn.EnableWindow(TRUE);
    }
}

// ---------------------------------------------------------------------------------------------
// Save, Default, advanced settings

bool CPAPSettingsView::SaveCTRL(bool ask) {
    UpdateData(TRUE);

    int flags = (m_Settings.GetEnableDisableFlag() & 0xFF) & ~0x0F;
    if (IsDlgButtonChecked(IDC_RADIO_SLOW) == BST_CHECKED) flags |= ENABLE_SLOW_DECREASE;
    int patient = m_PressureBar.GetScrollPos();
    if (IsDlgButtonChecked(IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED) {
        flags |= ENABLE_PRESSURE_ALTER;
        patient += SelectedAlterOffset();
        CheckPatientPressure(patient);
    }
    m_Settings.SetPatientPressure(static_cast<unsigned>(std::max(patient, 0)));
    m_Settings.SetEnableDisableFlag(flags);

    m_Settings.SetRampTime(static_cast<DWORD>(m_RampBar.GetScrollPos()));
    m_Settings.SetMaxRampTime(static_cast<DWORD>(m_MaxRampBar.GetScrollPos()));
    m_Settings.SetComfortPressure(static_cast<DWORD>(m_ComfortBar.GetScrollPos()));
    m_Settings.SetMinPressure(m_MinBar.GetScrollPos());
    m_Settings.SetMaxPressure(m_MaxBar.GetScrollPos());
    m_Settings.SetConsPressure(m_PressureBar.GetScrollPos());
    m_Settings.SetPresMaxCmdPause(m_ApneaBar.GetScrollPos());

    if (IsAutoMode()) {
        int mode = m_Settings.GetModeOsprey();
        mode = m_CheckFL.GetCheck() == BST_CHECKED ? (mode | MODE_FL_RUN_COMMAND) : (mode & ~MODE_FL_RUN_COMMAND);
        m_Settings.SetModeOsprey(mode, false);
        m_Settings.SetOspreyMemory(mode, false);
    }
    m_Settings.SetTitrationFlag(m_Titration != 0);

    CollectCalibrationControls(m_Settings);
    CollectHHControls(m_Settings);
    m_Settings.SetCCPlusConfig(m_CheckCCPlusLock.GetCheck() != BST_CHECKED, m_CheckCCPlusOn.GetCheck() == BST_CHECKED);

    return !ask || ConfirmCircuitAndHumidifier(m_Settings, m_DispProgReg);
}

void CPAPSettingsView::OnBnClickedButtonSave() {
    modkit::WriteSettingsIncrement(m_Increment);
    if (!SaveCTRL(true)) return;
    SaveToHost(m_bOnline, [this] {
        if (m_pBaseSettings) *m_pBaseSettings = m_Settings;
    });
}

void CPAPSettingsView::OnBnClickedButtonDefault() {
    const CTernAutoSettings& d = m_LimitSettings;
    if (IsSettingsGroupActivated(m_ChkPressures)) {
        m_Settings.SetConsPressure(d.GetConsPressure());
        m_Settings.SetRampTime(d.GetRampTime());
        m_Settings.SetMaxRampTime(d.GetMaxRampTime());
        m_Settings.SetComfortPressure(d.GetComfortPressure());
        m_Settings.SetPatientPressure(d.GetPatientPressure());
        m_Settings.SetMinPressure(d.GetMinPressure());
        m_Settings.SetMaxPressure(d.GetMaxPressure());
        m_Settings.SetLimMaxiPressure(d.GetLimMaxiPressure());
        m_Settings.SetLimMiniPressure(d.GetLimMiniPressure());
        m_Settings.SetOspreyMemory(d.GetOspreyMemory(), false);
        m_Settings.SetModeOsprey(d.GetModeOsprey(), false);
        m_Settings.SetPresMaxCmdPause(d.GetPresMaxCmdPause());
        m_Settings.SetPressureUnit(static_cast<CPAP_PRESSURE_UNIT>(m_RememberedPressureUnit));

        const bool autoMode = d.GetModeOsprey() != 0 && m_Settings.GetDeviceType() != SOMNIVALE_BIRCH;
        ShowOspreyCTRL(autoMode);
        ShowCPAPCTRL(!autoMode);
        m_Increment = kDefaultIncrement;
        m_Radio05.SetCheck(BST_UNCHECKED);
        m_Radio10.SetCheck(BST_CHECKED);
        UpdateScrollBars();

        // The prescribed pressure goes on the bar that Save stores as the prescribed pressure.
        SetBarPosition(m_PressureBar, d.GetConsPressure());
        SetBarPosition(m_MinBar, d.GetMinPressure());
        SetBarPosition(m_MaxBar, d.GetMaxPressure());
        if (autoMode)
            m_Rampe.SetOtherRamp();
        else
            m_Rampe.SetTimeRamp();
        m_Rampe.SetPressure(static_cast<int>(d.GetComfortPressure()));
        m_Rampe.SetMaxPressure(autoMode ? d.GetMaxPressure() : d.GetLimMaxiPressure());
        m_Rampe.SetMinPressure(autoMode ? d.GetMinPressure() : d.GetLimMiniPressure());
        m_Rampe.SetInitPressure(static_cast<int>(d.GetComfortPressure()));
        m_Rampe.SetRampTime(static_cast<int>(d.GetRampTime()));
        SetBarPosition(m_MaxRampBar, static_cast<int>(d.GetMaxRampTime()));
        int rampMin = 0, rampMax = 0;
        m_RampBar.GetScrollRange(&rampMin, &rampMax);
        modkit::SetReachableRange(m_RampBar, rampMin, static_cast<int>(d.GetMaxRampTime()));
        SetBarPosition(m_RampBar, static_cast<int>(d.GetRampTime()));
        modkit::SetReachableRange(m_ComfortBar, d.GetLimMiniPressure(),
                                  autoMode ? d.GetMaxPressure() : d.GetConsPressure());
        SetBarPosition(m_ComfortBar, static_cast<int>(d.GetComfortPressure()));
        modkit::SetReachableRange(m_ApneaBar, d.GetMinPressure(), d.GetMaxPressure());
        SetBarPosition(m_ApneaBar, d.GetPresMaxCmdPause());
        m_CheckFL.SetCheck((d.GetModeOsprey() & MODE_FL_RUN_COMMAND) ? BST_CHECKED : BST_UNCHECKED);
        const bool slow = (d.GetEnableDisableFlag() & ENABLE_SLOW_DECREASE) != 0;
        m_RadioSlow.SetCheck(slow ? BST_CHECKED : BST_UNCHECKED);
        m_RadioFast.SetCheck(slow ? BST_UNCHECKED : BST_CHECKED);
        for (CButton& radio : m_AlterRadios) radio.SetCheck(BST_UNCHECKED);
        m_CheckPressureAlter.SetCheck(BST_UNCHECKED);
        if (d.GetEnableDisableFlag() & ENABLE_PRESSURE_ALTER) {
            m_CheckPressureAlter.SetCheck(BST_CHECKED);
            SelectAlterRadio(d.GetConsPressure(), static_cast<int>(d.GetPatientPressure()));
        }
        UpdateHiding();
        m_PatientPressure = m_PressureBar.GetScrollPos();
        CheckPatientPressure(m_PatientPressure);
        ShowPatientPressure();
    }
    if (IsSettingsGroupActivated(m_ChkHumidifier)) {
        m_Settings.SetHumidifierLevel(d.GetHumidifierLevel());
        UpdateHHControls();
    }
    if (IsSettingsGroupActivated(m_ChkPatientCircuit)) {
        m_Settings.SetCalibTube15mm(d.IsCalibTube15mm());
        m_Settings.SetCalibH2OTank(d.IsCalibH2OTank());
        m_Settings.SetCalibrationFlag((m_Settings.GetCalibrationFlag() & ~(CALIB_SPECIFIC | CALIB_SPECIFIC_DEFINED)) |
                                      (d.GetCalibrationFlag() & (CALIB_SPECIFIC | CALIB_SPECIFIC_DEFINED)));
        UpdateCalibrationControls();
    }
    if (IsSettingsGroupActivated(m_ChkCCPlus)) {
        m_Settings.SetCCPlusConfig(d.IsCCPlusPossible(), d.IsCCPlusOn());
        UpdateCCPlusControls();
    }
}

void CPAPSettingsView::OnBnClickedButtonAdvancedSettings() {
    CDlgAdvancedSettings dialog(nullptr);
    dialog.m_Settings = m_Settings;
    dialog.m_DefaultSettings = m_LimitSettings;
    if (dialog.DoModal() == IDOK) m_Settings = dialog.m_Settings;
    SetFocus();
}

// ---------------------------------------------------------------------------------------------
// Card groups and painting

void CPAPSettingsView::InitializeControlsSettingsGroups() {
    static constexpr int kPressures[] = {
        IDC_MODE_GROUP,       IDC_BUTTON_CPAP,      IDC_BUTTON_AUTO,      IDC_PRESSURE_GROUP,
        IDC_RADIO_STEP_05,    IDC_RADIO_STEP_10,    IDC_PRESSURE_CAPTION, IDC_PRESSURE_VALUE,
        IDC_PRESSURE_BAR,     IDC_MIN_CAPTION,      IDC_MIN_VALUE,        IDC_MIN_BAR,
        IDC_MAX_CAPTION,      IDC_MAX_VALUE,        IDC_MAX_BAR,          IDC_CHECK_PRESSURE_ALTER,
        IDC_PATIENT_PRESSURE, IDC_RADIO_ALTER_M10,  IDC_RADIO_ALTER_M05,  IDC_RADIO_ALTER_0,
        IDC_RADIO_ALTER_P05,  IDC_RADIO_ALTER_P10,  IDC_LABEL_ALTER_M10,  IDC_LABEL_ALTER_M05,
        IDC_LABEL_ALTER_0,    IDC_LABEL_ALTER_P05,  IDC_LABEL_ALTER_P10,  IDC_CHECK_TITRATION,
        IDC_AUTO_GROUP,       IDC_DECREASE_CAPTION, IDC_RADIO_FAST,       IDC_RADIO_SLOW,
        IDC_FL_CAPTION,       IDC_CHECK_FL,         IDC_APNEA_CAPTION,    IDC_APNEA_VALUE,
        IDC_APNEA_BAR,        IDC_RAMP_GROUP,       IDC_RAMP_PLACEHOLDER, IDC_COMFORT_CAPTION,
        IDC_COMFORT_VALUE,    IDC_COMFORT_BAR,      IDC_MAX_RAMP_CAPTION, IDC_MAX_RAMP_VALUE,
        IDC_MAX_RAMP_BAR,     IDC_RAMP_CAPTION,     IDC_RAMP_VALUE,       IDC_RAMP_BAR,
    };
    for (int id : kPressures) LinkControlSettingsGroup(m_ChkPressures, id);
    LinkControlSettingsGroup(m_ChkHumidifier, IDC_HH_GROUP);
    for (int id = IDC_CHECK_HH_INHIBITED; id <= IDC_LABEL_HH_LAST; ++id) LinkControlSettingsGroup(m_ChkHumidifier, id);
    for (int id :
         {IDC_CIRCUIT_GROUP, IDC_RADIO_22MM, IDC_RADIO_22MM_HH, IDC_RADIO_SPECIFIC, IDC_RADIO_15MM, IDC_RADIO_15MM_HH})
        LinkControlSettingsGroup(m_ChkPatientCircuit, id);
    for (int id : {IDC_CCPLUS_GROUP, IDC_CHECK_CCPLUS_LOCK, IDC_CHECK_CCPLUS_ON})
        LinkControlSettingsGroup(m_ChkCCPlus, id);
}

void CPAPSettingsView::OnPaint() {
    SettingsForm::OnPaint();
    m_Rampe.Display();
}

}  // namespace gannet
