#include "modules/petrel/screens/CPAPSettingsView.h"

#include <algorithm>
#include <cmath>

#include "common/base/CDM.h"
#include "modules/petrel/screens/CDlgAdvancedSettings.h"

namespace petrel {

IMPLEMENT_DYNCREATE_NAMED(CPAPSettingsView, "CPAPSettingsView", CTernBaseSettingsView)

namespace {

enum : UINT {
    IDS_SETTINGS = 2448,
    IDS_DEFAULT = 2529,
    IDS_CANCEL = 2464,
    IDS_OK = 2528,
    IDS_COMFORT_PRESSURE = 2667,
    IDS_PROGRAMMED_SETTINGS = 2645,
    IDS_MAX_RAMP_TIME = 2666,
    IDS_RAMP_TIME = 2571,
    IDS_RAMP = 2514,
    IDS_MODE = 2495,
    IDS_PRESSURE = 2424,
    IDS_BACKUP_FREQUENCY = 2336,
    IDS_IE_RATIO = 2655,
    IDS_RISE_TIME = 2654,
    IDS_EXP_SENS = 2633,
    IDS_INSP_SENS = 2631,
    IDS_EPAP = 2650,
    IDS_IPAP = 2649,
    IDS_BILEVEL_PARAMETERS = 2273,
    IDS_CPAP = 2575,
    IDS_BILEVEL = 2638,
    IDS_PRESSURE_ALTER = 2340,
    IDS_HUMIDIFIER = 2461,
    IDS_HEATING_BLOCKED = 2717,
    IDS_PATIENT_CIRCUIT = 2720,
    IDS_BPM = 2665,
    IDS_WARNING_FIRST = 2660,
};

// Which warning a failed rise check shows, by the setting just changed.
enum : int {
    WARN_BACKUP = 0,
    WARN_IE = 1,
    WARN_RISE = 2,
    WARN_DELTA = 3,
};

using modkit::kMaxRampTimeLimit;
constexpr int kRampPage = modkit::kRampStep;
constexpr int kBackupMin = 10, kBackupMax = 220, kBackupPage = 10;
constexpr int kIEMin = 105, kIEMax = 140, kIEPage = 5;
constexpr int kWarningWidth = 50;

using modkit::kAlterRadios;

constexpr int kBilevelControls[] = {
    CPAPSettingsView::IDC_EPAP_CAPTION,      CPAPSettingsView::IDC_EPAP_VALUE,      CPAPSettingsView::IDC_EPAP_BAR,
    CPAPSettingsView::IDC_IPAP_CAPTION,      CPAPSettingsView::IDC_IPAP_VALUE,      CPAPSettingsView::IDC_IPAP_BAR,
    CPAPSettingsView::IDC_EXP_SENS_CAPTION,  CPAPSettingsView::IDC_EXP_SENS_VALUE,  CPAPSettingsView::IDC_EXP_SENS_BAR,
    CPAPSettingsView::IDC_INSP_SENS_CAPTION, CPAPSettingsView::IDC_INSP_SENS_VALUE, CPAPSettingsView::IDC_INSP_SENS_BAR,
    CPAPSettingsView::IDC_RISE_CAPTION,      CPAPSettingsView::IDC_RISE_VALUE,      CPAPSettingsView::IDC_RISE_BAR,
    CPAPSettingsView::IDC_BILEVEL_GROUP,
};
constexpr int kBackupControls[] = {CPAPSettingsView::IDC_BACKUP_CAPTION, CPAPSettingsView::IDC_BACKUP_VALUE,
                                   CPAPSettingsView::IDC_BACKUP_BAR, CPAPSettingsView::IDC_WARNING_BAND,
                                   CPAPSettingsView::IDC_CHECK_BACKUP};
constexpr int kIEControls[] = {CPAPSettingsView::IDC_IE_CAPTION, CPAPSettingsView::IDC_IE_VALUE,
                               CPAPSettingsView::IDC_IE_BAR};
constexpr int kCPAPControls[] = {CPAPSettingsView::IDC_CPAP_CAPTION, CPAPSettingsView::IDC_CPAP_VALUE,
                                 CPAPSettingsView::IDC_CPAP_BAR, modkit::IDC_CHECK_PRESSURE_ALTER};

bool IsMapleST(const CTernBilSettings& s) {
    return s.GetDeviceType() == SOMNIVALE_MAPLEST;
}

}  // namespace

CPAPSettingsView::CPAPSettingsView() : PressureForm(kTemplate) {
    MapMessage(UM_SET_BASE_SETTING, &CPAPSettingsView::OnSetBaseSetting);
    MapCommand(IDC_BUTTON_SAVE, &CPAPSettingsView::OnBnClickedButtonSave);
    MapCommand(IDC_BUTTON_DEFAULT, &CPAPSettingsView::OnBnClickedButtonDefault);
    MapCommand(IDC_BUTTON_CPAP, &CPAPSettingsView::OnBnClickedButtonCpap);
    MapCommand(IDC_BUTTON_BILEVEL, &CPAPSettingsView::OnBnClickedButtonBilevel);
    MapCommand(modkit::IDC_CHECK_PRESSURE_ALTER, &CPAPSettingsView::OnBnClickedCheckPressurealter);
    MapCommandRange(modkit::IDC_RADIO_ALTER_M10, modkit::IDC_RADIO_ALTER_P10, &CPAPSettingsView::OnSetPressureAlter);
    MapCommand(IDC_RADIO_STEP_05, &CPAPSettingsView::OnBnClickedRadio05);
    MapCommand(IDC_RADIO_STEP_10, &CPAPSettingsView::OnBnClickedRadio10);
    MapCommand(IDC_CHECK_BACKUP, &CPAPSettingsView::OnBnClickedCheckBackupRate);
    MapCommand(IDC_BUTTON_PROGRAMMED, &CPAPSettingsView::OnBnClickedButtonPrgReg);
    MapCommand(IDC_BUTTON_ADVANCED, &CPAPSettingsView::OnBnClickedButtonAdvancedSettings);
    MapCommand(modkit::IDC_CHECK_HH_INHIBITED, &CPAPSettingsView::OnBnClickedCheckHhInhibited);
}

CPAPSettingsView::~CPAPSettingsView() = default;

void CPAPSettingsView::GetNewSettings(CTernBilSettings* out) {
    SaveCTRL(false);
    if (out) *out = m_Settings;
}

void CPAPSettingsView::DoDataExchange(CDataExchange* dx) {
    PressureForm::DoDataExchange(dx);
    DDX_Check(dx, IDC_CHECK_BACKUP, m_BackupRate);
}

// ---------------------------------------------------------------------------------------------
// Small helpers

CString CPAPSettingsView::PrepareWarning(const CString& text) {
    if (text.GetLength() <= kWarningWidth) return text;
    const int space = text.Left(kWarningWidth).ReverseFind(u' ');
    if (space < 0) return u"\n" + text;
    return text.Left(space) + u"\n" + text.Mid(space + 1);
}

CScrollBar* CPAPSettingsView::OwnBar(const CScrollBar* reported) {
    if (!reported) return nullptr;
    CScrollBar* bars[] = {&m_CPAPBar,     &m_EPAPBar, &m_IPAPBar, &m_BackupBar,  &m_IEBar,     &m_ExpSensBar,
                          &m_InspSensBar, &m_RiseBar, &m_RampBar, &m_MaxRampBar, &m_ComfortBar};
    // The bar reported is the platform's object for the item; ours by its window.
    for (CScrollBar* b : bars)
        if (b->GetSafeHwnd() && b->GetSafeHwnd() == reported->GetSafeHwnd()) return b;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Limit rules

void CPAPSettingsView::CheckPatientPressure(int& pressure) const {
    if (m_bBilevel) {
        if (pressure < m_Settings.GetEPAPSetting())
            pressure = m_Settings.GetEPAPSetting();
        else if (pressure > m_Settings.GetIPAPSetting())
            pressure = m_Settings.GetIPAPSetting();
    } else {
        if (pressure < m_Settings.GetMinCPAPPressure())
            pressure = m_Settings.GetMinCPAPPressure();
        else if (pressure > m_Settings.GetMaxCPAPPressure())
            pressure = m_Settings.GetMaxCPAPPressure();
    }
}

void CPAPSettingsView::CheckSetting() {
    const int lower = m_bBilevel ? m_Settings.GetMinPressure() : m_Settings.GetMinCPAPPressure();
    const int upper = m_Settings.GetMaxCPAPPressure();
    if (m_Settings.GetConsPressure() < lower)
        m_Settings.SetConsPressure(lower);
    else if (m_Settings.GetConsPressure() > upper)
        m_Settings.SetConsPressure(upper);
    DWORD comfort = m_Settings.GetComfortPressure();
    const auto top = static_cast<DWORD>(m_bBilevel ? m_Settings.GetEPAPSetting()
                                                   : static_cast<int>(m_Settings.GetPatientPressure()));
    if (comfort > top) comfort = top;
    if (comfort < static_cast<DWORD>(lower)) comfort = static_cast<DWORD>(lower);
    m_Settings.SetComfortPressure(comfort);
}

int CPAPSettingsView::CheckRatioIEBound(int code) const {
    const int f = m_Settings.GetBackUpFrequency() / 10;
    if (f <= 0) return code;
    int bound = kIEMin;
    while (((600 / f) * (1000 / (bound - 90))) / 10 > 300) bound += 5;
    // Below 4 breaths a minute no code of the device's (105 to 140) keeps the inspiration within
    // 3 s: the bound would be a code the device does not know, stored and sent on Save.
    bound = std::min(bound, kIEMax);
    return std::max(code, bound);
}

bool CPAPSettingsView::CheckSlope() {
    EnableItem(IDC_BUTTON_SAVE, false);
    const float e = static_cast<float>(m_Settings.GetIERatio());
    const float r = static_cast<float>(m_Settings.GetBackUpFrequency());
    const int t = m_Settings.GetRiseTime();
    const float ti = 600.0f / (r * ((e - 100.0f) / 10.0f + 1.0f));
    float d = 0.6f;
    if (t == 1)
        d = 0.2f;
    else if (t == 2)
        d = 0.3f;
    else if (t == 3)
        d = 0.4f;
    else if (t == 4)
        d = 0.5f;
    const float needed = static_cast<float>(m_Settings.GetIPAPSetting() - m_Settings.GetEPAPSetting()) * d / 100.0f;
    // A backup frequency of 0 makes the inspiratory time infinite.
    if (r == 0.0f || ti >= needed) {
        EnableItem(IDC_BUTTON_SAVE, true);
        return true;
    }
    return false;
}

void CPAPSettingsView::CheckSlopeAfter(int warning) {
    if (!CheckSlope()) m_WarningBand.SetMessage(m_WarningTexts[warning]);
}

// ---------------------------------------------------------------------------------------------
// First update

void CPAPSettingsView::UpdateCTRL() {
    if (m_InitCTRLDone) return;

    // 1-2. What this host shows.
    ShowCalibrationControls(m_DispProgReg);
    ShowHHControls(m_DispProgReg && m_Settings.IsHumidifierPCB());
    ShowHostedButtons(m_bAdvanced, m_bOnline);

    // 3. Warnings and title font.
    for (int i = 0; i < 5; ++i) m_WarningTexts[i] = PrepareWarning(LoadText(IDS_WARNING_FIRST + static_cast<UINT>(i)));
    if (!m_WarningBand.GetSafeHwnd()) m_WarningBand.SubclassDlgItem(IDC_WARNING_BAND, this);
    if (CWnd* title = GetDlgItem(IDC_TITLE)) title->SetFont(&m_LargeFont);

    // 4. Mode and the record's own limits.
    m_bBilevel = m_Settings.IsBilevelEnabled();
    CheckSetting();

    // 5-6. Unit, window text, pressure step.
    LoadUnit();
    LoadStepRadios(u"%.01f %s");

    // 7. The bars, in order.
    const CTernBilSettings& s = m_Settings;
    InitScrollBar(m_CPAPValue, IDC_CPAP_VALUE, m_CPAPBar, IDC_CPAP_BAR, s.GetConsPressure(),
                  m_DefaultSettings.GetMinCPAPPressure(), m_DefaultSettings.GetMaxCPAPPressure(), m_Increment);
    InitScrollBar(m_EPAPValue, IDC_EPAP_VALUE, m_EPAPBar, IDC_EPAP_BAR, s.GetEPAPSetting(), s.GetMinPressure(),
                  s.GetMaxCPAPPressure(), m_Increment);
    InitScrollBar(m_IPAPValue, IDC_IPAP_VALUE, m_IPAPBar, IDC_IPAP_BAR, s.GetIPAPSetting(), s.GetMinPressure(),
                  s.GetMaxPressure(), m_Increment);
    const int bound = CheckRatioIEBound(kIEMin);
    const int code = CheckRatioIEBound(s.GetIERatio());
    m_Settings.SetIERatio(code);
    InitScrollBar(m_IEValue, IDC_IE_VALUE, m_IEBar, IDC_IE_BAR, kIECodeSum - code, kIEMin, kIEMax, kIEPage);
    SetIERange(bound, code);

    // 8. Backup rate.
    const bool backup = s.GetBackUpFrequency() != 0;
    InitScrollBar(m_BackupValue, IDC_BACKUP_VALUE, m_BackupBar, IDC_BACKUP_BAR,
                  (backup ? s.GetBackUpFrequency() : m_DefaultSettings.GetBackUpFrequency()) - kBackupOffset,
                  kBackupMin, kBackupMax, kBackupPage);
    if (!backup) DisableBackUpRate();
    m_BackupRate = 0;
    if (IsMapleST(s)) {
        if (backup) {
            CheckDlgButton(IDC_CHECK_BACKUP, BST_CHECKED);
            m_BackupRate = 1;
        } else {
            CheckDlgButton(IDC_CHECK_BACKUP, BST_UNCHECKED);
        }
    } else {
        ShowItem(IDC_CHECK_BACKUP, false);
    }
    InitScrollBar(m_ExpSensValue, IDC_EXP_SENS_VALUE, m_ExpSensBar, IDC_EXP_SENS_BAR, s.GetSensibiliteExpiBil(), 1, 10,
                  1);
    InitScrollBar(m_InspSensValue, IDC_INSP_SENS_VALUE, m_InspSensBar, IDC_INSP_SENS_BAR, s.GetSensibiliteInspiBil(), 1,
                  10, 1);
    InitScrollBar(m_RiseValue, IDC_RISE_VALUE, m_RiseBar, IDC_RISE_BAR, s.GetRiseTime(), 1, 5, 1);

    // 9. Pressure alteration.
    CheckDlgButton(modkit::IDC_CHECK_PRESSURE_ALTER, BST_UNCHECKED);
    for (const modkit::AlterRadio& r : kAlterRadios) {
        CheckDlgButton(r.radio, BST_UNCHECKED);
        SetDlgItemText(r.label, CString(r.text) + m_Unit);
    }
    if (s.IsPressureAlter()) {
        CheckDlgButton(modkit::IDC_CHECK_PRESSURE_ALTER, BST_CHECKED);
        for (const modkit::AlterRadio& r : kAlterRadios) EnableItem(r.radio, true);
        SelectAlterRadio(s.GetConsPressure(), static_cast<int>(s.GetPatientPressure()));
    }

    // 10. The patient's pressure.
    if (s.IsPressureAlter()) {
        m_PatientPressure = static_cast<int>(s.GetPatientPressure());
        CheckPatientPressure(m_PatientPressure);
    } else {
        m_PatientPressure = s.GetConsPressure();
    }
    ShowPatientPressure();

    // 11. Ramp bars.
    InitScrollBar(m_RampValue, IDC_RAMP_VALUE, m_RampBar, IDC_RAMP_BAR, static_cast<int>(s.GetRampTime()), 0,
                  static_cast<int>(s.GetMaxRampTime()), kRampPage);
    InitScrollBar(m_MaxRampValue, IDC_MAX_RAMP_VALUE, m_MaxRampBar, IDC_MAX_RAMP_BAR,
                  static_cast<int>(s.GetMaxRampTime()), 0, kMaxRampTimeLimit, kRampPage);
    InitScrollBar(m_ComfortValue, IDC_COMFORT_VALUE, m_ComfortBar, IDC_COMFORT_BAR,
                  static_cast<int>(s.GetComfortPressure()), m_bBilevel ? s.GetMinPressure() : s.GetMinCPAPPressure(),
                  s.GetMaxPressure(), m_Increment);
    if (m_bBilevel) {
        UpdateStatic(&m_EPAPBar);
        UpdateStatic(&m_IPAPBar);
    } else {
        SetBarPosition(m_CPAPBar, s.GetConsPressure());
    }
    UpdateStatic(&m_ComfortBar);

    // 12. The ramp diagram in the place of its group box.
    PlaceRampDiagram();
    m_Rampe.SetMaxRampTimeLimit(kMaxRampTimeLimit);
    m_Rampe.SetTimeRamp();
    m_Rampe.SetMinPressure(s.GetLimMiniPressure());
    m_Rampe.SetMaxPressureLimit(s.GetMaxPressure());
    UpdateRampGroup();

    // 13. Captions, the mode's controls, titration off.
    static constexpr struct {
        int id;
        UINT text;
    } kCaptions[] = {
        {IDC_TITLE, IDS_SETTINGS},
        {IDC_BUTTON_DEFAULT, IDS_DEFAULT},
        {IDCANCEL, IDS_CANCEL},
        {IDC_BUTTON_SAVE, IDS_OK},
        {IDC_COMFORT_CAPTION, IDS_COMFORT_PRESSURE},
        {IDC_BUTTON_PROGRAMMED, IDS_PROGRAMMED_SETTINGS},
        {IDC_MAX_RAMP_CAPTION, IDS_MAX_RAMP_TIME},
        {IDC_RAMP_CAPTION, IDS_RAMP_TIME},
        {IDC_RAMP_GROUP, IDS_RAMP},
        {IDC_MODE_GROUP, IDS_MODE},
        {IDC_CPAP_CAPTION, IDS_PRESSURE},
        {IDC_PRESSURE_GROUP, IDS_PRESSURE},
        {IDC_BACKUP_CAPTION, IDS_BACKUP_FREQUENCY},
        {IDC_IE_CAPTION, IDS_IE_RATIO},
        {IDC_RISE_CAPTION, IDS_RISE_TIME},
        {IDC_EXP_SENS_CAPTION, IDS_EXP_SENS},
        {IDC_INSP_SENS_CAPTION, IDS_INSP_SENS},
        {IDC_EPAP_CAPTION, IDS_EPAP},
        {IDC_IPAP_CAPTION, IDS_IPAP},
        {IDC_BILEVEL_GROUP, IDS_BILEVEL_PARAMETERS},
        {IDC_BUTTON_CPAP, IDS_CPAP},
        {IDC_BUTTON_BILEVEL, IDS_BILEVEL},
        {modkit::IDC_CHECK_PRESSURE_ALTER, IDS_PRESSURE_ALTER},
        {IDC_HH_GROUP, IDS_HUMIDIFIER},
        {modkit::IDC_CHECK_HH_INHIBITED, IDS_HEATING_BLOCKED},
        {modkit::IDC_CIRCUIT_GROUP, IDS_PATIENT_CIRCUIT},
    };
    for (const auto& c : kCaptions) SetCaption(c.id, c.text);
    ShowBilevelCTRL(m_bBilevel);
    ShowCPAPCTRL(!m_bBilevel);
    UpdateHiding();
    HideTitration();
    m_InitCTRLDone = true;

    // 14. Circuit and humidifier.
    UpdateCalibrationControls();
    UpdateHHControls();
}

// ---------------------------------------------------------------------------------------------
// Bars

void CPAPSettingsView::UpdateStatic(CScrollBar* bar) {
    if (!bar || !bar->GetSafeHwnd() || !bar->IsWindowEnabled()) return;
    const int position = bar->GetScrollPos();
    CString text;
    if (bar == &m_CPAPBar) {
        m_CPAPValue.SetWindowText(PressureText(u"%2.1f %s", position));
    } else if (bar == &m_EPAPBar) {
        m_EPAPValue.SetWindowText(PressureText(u" %2.1f%s", position));
    } else if (bar == &m_IPAPBar) {
        m_IPAPValue.SetWindowText(PressureText(u"%2.1f%s", position));
    } else if (bar == &m_BackupBar) {
        text.Format(u"%2.f %s", position / 10.0 + 3, LoadText(IDS_BPM));
        m_BackupValue.SetWindowText(text);
    } else if (bar == &m_IEBar) {
        CTernBilSettings::GetIERatioString(kIECodeSum - position, text);
        m_IEValue.SetWindowText(text);
    } else if (bar == &m_ExpSensBar || bar == &m_InspSensBar || bar == &m_RiseBar) {
        text.Format(u"%d", position);
        (bar == &m_ExpSensBar    ? m_ExpSensValue
         : bar == &m_InspSensBar ? m_InspSensValue
                                 : m_RiseValue)
            .SetWindowText(text);
    } else if (bar == &m_ComfortBar) {
        m_ComfortValue.SetWindowText(PressureText(u"%2.1f %s", position));
        m_Rampe.SetInitPressure(position);
    } else {
        UpdateRampLabel(bar, position);
    }
}

void CPAPSettingsView::SetIERange(int bound, int code) {
    // Codes from the bound up to the longest ratio the bar offers can be chosen.
    m_IEBar.SetScrollRange(kIECodeSum - std::max(kIEMax, bound), kIECodeSum + 4 - bound, TRUE);
    m_IEBar.SetScrollPos(kIECodeSum - code, TRUE);
}

void CPAPSettingsView::OnHScroll(UINT code, UINT pos, CScrollBar* reported) {
    CScrollBar* bar = OwnBar(reported);
    if (!bar) {
        SettingsForm::OnHScroll(code, pos, reported);
        return;
    }
    int thumbStep = 1;
    if (bar == &m_RampBar || bar == &m_MaxRampBar || bar == &m_IEBar)
        thumbStep = 5;
    else if (bar == &m_ComfortBar || bar == &m_CPAPBar || bar == &m_EPAPBar || bar == &m_IPAPBar)
        thumbStep = m_Increment;
    else if (bar == &m_BackupBar)
        thumbStep = 10;
    if (!modkit::ApplyScroll(*bar, code, pos, thumbStep)) return;
    CString space(u" ");
    m_WarningBand.SetMessage(space);
    UpdateStatic(bar);
    const int value = bar->GetScrollPos();

    if (bar == &m_BackupBar) {
        m_Settings.SetBackUpFrequency(value + kBackupOffset);
        const int bound = CheckRatioIEBound(kIEMin);
        m_Settings.SetIERatio(std::max(m_Settings.GetIERatio(), bound));
        SetIERange(bound, m_Settings.GetIERatio());
        UpdateStatic(&m_IEBar);
        CheckSlopeAfter(WARN_BACKUP);
    } else if (bar == &m_IEBar) {
        int position = value;
        if (position % 5 != 0) position = CDM::Round(position / 5.0) * 5;
        const int ie = CheckRatioIEBound(kIECodeSum - position);
        m_IEBar.SetScrollPos(kIECodeSum - ie, TRUE);
        m_Settings.SetIERatio(ie);
        UpdateStatic(&m_IEBar);
        CheckSlopeAfter(WARN_IE);
    } else if (bar == &m_RiseBar) {
        m_Settings.SetRiseTime(value);
        CheckSlopeAfter(WARN_RISE);
    } else if (bar == &m_IPAPBar) {
        m_Settings.SetHighPressureSetting(value);
        const int epap = m_EPAPBar.GetScrollPos();
        if (value < epap + m_Increment - 1) {
            m_RampBar.SetScrollPos(0, m_RampBar.IsWindowEnabled());
            UpdateStatic(&m_RampBar);
            if (value <= epap) {
                m_EPAPBar.SetScrollPos(value, TRUE);
                m_Settings.SetLowPressureSetting(value);
                UpdateStatic(&m_EPAPBar);
            }
        }
        UpdateRampGroup();
        CheckSlopeAfter(WARN_DELTA);
    } else if (bar == &m_EPAPBar) {
        m_Settings.SetLowPressureSetting(value);
        const int ipap = m_IPAPBar.GetScrollPos();
        if (value > ipap - m_Increment - 1) {
            m_RampBar.SetScrollPos(0, m_RampBar.IsWindowEnabled());
            UpdateStatic(&m_RampBar);
            if (value > ipap) {
                m_IPAPBar.SetScrollPos(value, TRUE);
                UpdateStatic(&m_IPAPBar);
                m_Settings.SetHighPressureSetting(value);
            }
        }
        UpdateRampGroup();
        CheckSlopeAfter(WARN_DELTA);
    } else if (bar == &m_CPAPBar) {
        int patient = value;
        if (IsDlgButtonChecked(modkit::IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED) patient += SelectedAlterOffset();
        if (patient < m_Settings.GetMinCPAPPressure())
            patient = m_Settings.GetMinCPAPPressure();
        else if (patient > m_Settings.GetMaxCPAPPressure())
            patient = m_Settings.GetMaxCPAPPressure();
        m_PatientPressure = patient;
        ShowPatientPressure();
        UpdateRampGroup();
    } else if (bar == &m_RampBar || bar == &m_ComfortBar || bar == &m_MaxRampBar) {
        UpdateRampGroup();
    }
}

void CPAPSettingsView::UpdateScrollBarsInc() {
    for (CScrollBar* bar : {&m_CPAPBar, &m_ComfortBar, &m_EPAPBar, &m_IPAPBar})
        if (bar->GetSafeHwnd()) modkit::SetPage(*bar, m_Increment);
}

void CPAPSettingsView::OnBnClickedRadio05() {
    m_Increment = 5;
    UpdateScrollBarsInc();
}

void CPAPSettingsView::OnBnClickedRadio10() {
    m_Increment = 10;
    UpdateScrollBarsInc();
    for (CScrollBar* bar : {&m_CPAPBar, &m_IPAPBar, &m_EPAPBar, &m_ComfortBar}) {
        if (!bar->GetSafeHwnd()) continue;
        const int position = bar->GetScrollPos();
        if (position % 10 == 0) continue;
        const int next = (position / 10 + 1) * 10;
        SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(next)),
                    reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
    }
}

void CPAPSettingsView::OnSetPressureAlter(UINT id) {
    int value = m_CPAPBar.GetScrollPos() + modkit::AlterOffsetOf(id);
    CheckPatientPressure(value);
    m_PatientPressure = value;
    ShowPatientPressure();
    UpdateRampGroup();
}

void CPAPSettingsView::OnBnClickedCheckBackupRate() {
    UpdateData(TRUE);
    if (m_BackupRate) {
        m_BackupBar.EnableWindow(TRUE);
        for (int id : kIEControls) ShowItem(id, true);
        m_Settings.SetBackUpFrequency(m_BackupBar.GetScrollPos() + kBackupOffset);
        UpdateStatic(&m_BackupBar);
    } else {
        DisableBackUpRate();
    }
}

void CPAPSettingsView::DisableBackUpRate() {
    m_BackupRate = 0;
    m_BackupBar.EnableWindow(FALSE);
    for (int id : kIEControls) ShowItem(id, false);
    m_BackupValue.SetWindowText(u"0" + LoadText(IDS_BPM));
    m_Settings.SetBackUpFrequency(0);
}

void CPAPSettingsView::UpdateRampScrolls() {
    const int epap = m_EPAPBar.GetScrollPos();
    const int ipap = m_IPAPBar.GetScrollPos();
    const int p = m_PatientPressure;
    const int pmin = m_Settings.GetMinPressure();
    const int s = std::max(m_Increment, 1);
    const int maxRamp = m_MaxRampBar.GetScrollPos();
    const int ramp = m_RampBar.GetScrollPos();

    // 1. Comfort pressure: a ramp that rises and has time to.
    const bool comfort =
        ((m_bBilevel && epap < ipap && epap != pmin) || (!m_bBilevel && pmin + s < p)) && maxRamp != 0 && ramp != 0;
    if (comfort != (m_ComfortBar.IsWindowEnabled() != FALSE)) {
        m_ComfortBar.EnableWindow(comfort);
        EnableItem(IDC_COMFORT_VALUE, comfort);
        EnableItem(IDC_COMFORT_CAPTION, comfort);
    }
    // 2. The maximum ramp time is always open.
    if (!m_MaxRampBar.IsWindowEnabled()) {
        m_MaxRampBar.EnableWindow(TRUE);
        EnableItem(IDC_MAX_RAMP_VALUE, true);
        EnableItem(IDC_MAX_RAMP_CAPTION, true);
    }
    // 3. Ramp time.
    const bool rampOn = ((m_bBilevel && epap < ipap) || (!m_bBilevel && pmin < p)) && maxRamp != 0;
    if (rampOn != (m_RampBar.IsWindowEnabled() != FALSE)) {
        m_RampBar.EnableWindow(rampOn);
        EnableItem(IDC_RAMP_VALUE, rampOn);
        EnableItem(IDC_RAMP_CAPTION, rampOn);
    }
    // 4. The comfort pressure reaches EPAP, or one step below the rounded patient pressure.
    {
        const int bottom = m_bBilevel ? m_Settings.GetMinPressure() : m_Settings.GetMinCPAPPressure();
        const int top = m_bBilevel ? epap : (p + s - 1) / s * s;
        int minimum = 0, maximum = 0;
        m_ComfortBar.GetScrollRange(&minimum, &maximum);
        if (top != maximum) {
            const int newMax = std::max(m_bBilevel ? top + s : top, bottom);
            m_ComfortBar.SetScrollRange(bottom, newMax - 1, m_ComfortBar.IsWindowEnabled());
            const int position = m_ComfortBar.GetScrollPos();
            if (position < bottom || position > newMax) m_ComfortBar.SetScrollPos(newMax, TRUE);
        }
    }
    // 5. The ramp time reaches the maximum ramp time.
    {
        int minimum = 0, maximum = 0;
        m_RampBar.GetScrollRange(&minimum, &maximum);
        int newMax = maxRamp + kRampPage;
        if (newMax != maximum) {
            newMax = std::max(newMax, minimum);
            m_RampBar.SetScrollRange(minimum, newMax - 1, m_RampBar.IsWindowEnabled());
            const int position = m_RampBar.GetScrollPos();
            if (position < minimum || position > newMax) m_RampBar.SetScrollPos(newMax, TRUE);
        }
    }
    // 6. The labels feed the diagram.
    UpdateStatic(&m_ComfortBar);
    UpdateStatic(&m_MaxRampBar);
    UpdateStatic(&m_RampBar);
}

void CPAPSettingsView::UpdateRampDiagram() {
    if (m_bBilevel) {
        m_Rampe.SetMinPressure(m_Settings.GetMinPressure());
        m_Rampe.SetMaxPressureLimit(m_Settings.GetMaxPressure());
        m_Rampe.SetMaxPressure(m_IPAPBar.GetScrollPos());
        m_Rampe.SetDeltaPressure(m_EPAPBar.GetScrollPos());
        m_Rampe.SetPressure(m_IPAPBar.GetScrollPos());
    } else {
        m_Rampe.SetMinPressure(m_Settings.GetMinCPAPPressure());
        m_Rampe.SetMaxPressure(m_PatientPressure);
        m_Rampe.SetPressure(m_PatientPressure);
    }
    m_Rampe.SetMaxRampTime(m_MaxRampBar.GetScrollPos());
    m_Rampe.SetInitPressure(m_ComfortBar.GetScrollPos());
    m_Rampe.SetTimeRamp();
    m_Rampe.SetRampTime(m_RampBar.GetScrollPos());
}

// ---------------------------------------------------------------------------------------------
// Modes and the pressure alteration

void CPAPSettingsView::ShowBilevelCTRL(bool show) {
    EnableItem(IDC_BUTTON_BILEVEL, !show);
    if (show) EnableItem(IDC_BUTTON_CPAP, true);
    for (int id : kBilevelControls) ShowItem(id, show);
    const bool mapleST = IsMapleST(m_Settings);
    for (int id : kBackupControls) ShowItem(id, show && mapleST);
    for (int id : kIEControls) ShowItem(id, show && mapleST && m_BackupRate != 0);
    if (show) {
        for (int id : kCPAPControls) ShowItem(id, false);
        ShowItem(modkit::IDC_PATIENT_PRESSURE, false);
        for (const modkit::AlterRadio& r : kAlterRadios) {
            ShowItem(r.radio, false);
            ShowItem(r.label, false);
        }
    }
}

void CPAPSettingsView::ShowCPAPCTRL(bool show) {
    EnableItem(IDC_BUTTON_CPAP, !show);
    if (show) EnableItem(IDC_BUTTON_BILEVEL, true);
    for (int id : kCPAPControls) ShowItem(id, show);
    const bool alter = show && IsDlgButtonChecked(modkit::IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED;
    ShowItem(modkit::IDC_PATIENT_PRESSURE, alter);
    for (const modkit::AlterRadio& r : kAlterRadios) {
        ShowItem(r.radio, alter);
        ShowItem(r.label, alter);
    }
    if (show) {
        for (int id : kBilevelControls) ShowItem(id, false);
        for (int id : kBackupControls) ShowItem(id, false);
        for (int id : kIEControls) ShowItem(id, false);
    }
}

void CPAPSettingsView::RefreshBilevelLabels() {
    for (CScrollBar* bar : {&m_IPAPBar, &m_EPAPBar, &m_BackupBar, &m_IEBar, &m_ExpSensBar, &m_InspSensBar, &m_RiseBar})
        UpdateStatic(bar);
}

void CPAPSettingsView::OnBnClickedButtonBilevel() {
    ShowBilevelCTRL(true);
    ShowCPAPCTRL(false);
    SetFocus();
    m_bBilevel = true;
    RefreshBilevelLabels();
    m_PatientPressure = static_cast<int>(m_Settings.GetPatientPressure());
    UpdateRampGroup();
}

void CPAPSettingsView::OnBnClickedButtonCpap() {
    ShowCPAPCTRL(true);
    ShowBilevelCTRL(false);
    SetFocus();
    m_bBilevel = false;
    m_PatientPressure = static_cast<int>(m_Settings.GetPatientPressure());
    SetBarPosition(m_CPAPBar, m_Settings.GetConsPressure());
    UpdateHiding();
    m_Rampe.SetMinPressure(m_Settings.GetMinPressure());
    m_Rampe.SetDeltaPressure(0);
    UpdateRampGroup();
}

void CPAPSettingsView::UpdateHiding() {
    if (m_bBilevel) return;
    const bool show = IsDlgButtonChecked(modkit::IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED;
    for (const modkit::AlterRadio& r : kAlterRadios) {
        ShowItem(r.radio, show);
        ShowItem(r.label, show);
    }
    ShowItem(modkit::IDC_PATIENT_PRESSURE, show);
    if (!show) return;
    if (GetCheckedRadioButton(modkit::IDC_RADIO_ALTER_M10, modkit::IDC_RADIO_ALTER_P10) == 0)
        CheckRadioButton(modkit::IDC_RADIO_ALTER_M10, modkit::IDC_RADIO_ALTER_P10, modkit::IDC_RADIO_ALTER_0);
    int patient = m_CPAPBar.GetScrollPos() + SelectedAlterOffset();
    CheckPatientPressure(patient);
    m_PatientPressure = patient;
}

// ---------------------------------------------------------------------------------------------
// Save, Default, advanced settings

bool CPAPSettingsView::SaveCTRL(bool ask) {
    UpdateData(TRUE);

    // 1. The flag byte: the low bits are the form's; what lies above the low byte is dropped.
    int flags = (m_Settings.GetEnableDisableFlag() & 0xFF) & ~0x0F;
    if (m_bBilevel) flags |= ENABLE_BILEVEL;
    // 2. CPAP pressure and the patient's.
    if (!m_bBilevel) {
        const int position = m_CPAPBar.GetScrollPos();
        m_Settings.SetConsPressure(position);
        int patient = position;
        if (IsDlgButtonChecked(modkit::IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED) {
            flags |= ENABLE_PRESSURE_ALTER;
            patient += SelectedAlterOffset();
            CheckPatientPressure(patient);
        }
        m_Settings.SetPatientPressure(static_cast<unsigned>(std::max(patient, 0)));
    }
    // 3. Flag word and titration.
    m_Settings.SetEnableDisableFlag(flags);
    m_Settings.SetTitrationFlag(m_Titration != 0);
    // 4. Ramp.
    m_Settings.SetRampTime(static_cast<DWORD>(m_RampBar.GetScrollPos()));
    m_Settings.SetMaxRampTime(static_cast<DWORD>(m_MaxRampBar.GetScrollPos()));
    m_Settings.SetComfortPressure(static_cast<DWORD>(m_ComfortBar.GetScrollPos()));
    // 5. Bilevel settings; the backup rate only on the MapleST.
    if (m_bBilevel) {
        m_Settings.SetLowPressureSetting(m_EPAPBar.GetScrollPos());
        m_Settings.SetHighPressureSetting(m_IPAPBar.GetScrollPos());
        if (!IsMapleST(m_Settings)) {
            m_Settings.SetBackUpFrequency(0);
            m_Settings.SetIERatio(120);
        } else if (m_BackupRate) {
            m_Settings.SetBackUpFrequency(m_BackupBar.GetScrollPos() + kBackupOffset);
            m_Settings.SetIERatio(kIECodeSum - m_IEBar.GetScrollPos());
        } else {
            m_Settings.SetBackUpFrequency(0);
            m_Settings.SetIERatio(m_DefaultSettings.GetIERatio());
        }
        m_Settings.SetSensibiliteInspiBil(m_InspSensBar.GetScrollPos());
        m_Settings.SetSensibiliteExpiBil(m_ExpSensBar.GetScrollPos());
        m_Settings.SetRiseTime(m_RiseBar.GetScrollPos());
    }
    // 6-7. Circuit and humidifier.
    CollectCalibrationControls(m_Settings);
    if (m_Settings.IsHumidifierPCB()) CollectHHControls(m_Settings);
    // 8. The question.
    return !ask || ConfirmCircuitAndHumidifier(m_Settings, m_DispProgReg);
}

void CPAPSettingsView::OnBnClickedButtonSave() {
    modkit::WriteSettingsIncrement(m_Increment);
    if (!SaveCTRL(true)) return;
    SaveToHost(m_bOnline, [this] { StoreBaseSettings(); });
}

void CPAPSettingsView::OnBnClickedButtonDefault() {
    const CTernBilSettings& d = m_DefaultSettings;
    if (IsSettingsGroupActivated(m_ChkPressures)) {
        m_Settings.SetHighPressureSetting(d.GetIPAPSetting());
        m_Settings.SetLowPressureSetting(d.GetEPAPSetting());
        m_Settings.SetRampTime(d.GetRampTime());
        m_Settings.SetMaxRampTime(d.GetMaxRampTime());
        m_Settings.SetComfortPressure(d.GetComfortPressure());
        m_Settings.SetPatientPressure(d.GetPatientPressure());
        m_Settings.SetConsPressure(d.GetConsPressure());
        m_Settings.SetBackUpFrequency(d.GetBackUpFrequency());
        m_Settings.SetIERatio(d.GetIERatio());
        m_Settings.SetSensibiliteInspiBil(d.GetSensibiliteInspiBil());
        m_Settings.SetSensibiliteExpiBil(d.GetSensibiliteExpiBil());
        m_Settings.SetRiseTime(d.GetRiseTime());
        m_Settings.SetMinPressure(d.GetMinPressure());
        m_Settings.SetMaxPressure(d.GetMaxPressure());
        m_bBilevel = d.IsBilevelEnabled();
        ShowBilevelCTRL(m_bBilevel);
        ShowCPAPCTRL(!m_bBilevel);
        m_Settings.SetPressureUnit(m_PressureUnit);
        // The labels stay in the unit the record now has.
        m_Settings.GetPressureUnitString(m_Unit);
        m_UnitFactor = m_Settings.GetPressureUnitCoeff();
        ResetStep();
        UpdateScrollBarsInc();
        if (!m_bBilevel) m_PatientPressure = static_cast<int>(d.GetPatientPressure());
        m_EPAPBar.SetScrollPos(d.GetEPAPSetting(), TRUE);
        m_IPAPBar.SetScrollPos(d.GetIPAPSetting(), TRUE);
        m_CPAPBar.SetScrollPos(d.GetConsPressure(), TRUE);
        UpdateStatic(m_bBilevel ? &m_IPAPBar : &m_CPAPBar);
        UpdateStatic(&m_EPAPBar);
        m_ComfortBar.SetScrollPos(static_cast<int>(d.GetComfortPressure()), TRUE);
        m_ComfortBar.EnableWindow(TRUE);
        EnableItem(IDC_COMFORT_VALUE, true);
        EnableItem(IDC_COMFORT_CAPTION, true);
        UpdateStatic(&m_ComfortBar);
        SetBarPosition(m_MaxRampBar, static_cast<int>(d.GetMaxRampTime()));
        int rampMin = 0, rampMax = 0;
        m_RampBar.GetScrollRange(&rampMin, &rampMax);
        m_RampBar.SetScrollRange(0, m_MaxRampBar.GetScrollPos() + kRampPage - 1, FALSE);
        SetBarPosition(m_RampBar, static_cast<int>(d.GetRampTime()));
        UpdateHiding();
        SetBarPosition(m_BackupBar, d.GetBackUpFrequency() - kBackupOffset);
        SetBarPosition(m_IEBar, kIECodeSum - d.GetIERatio());
        SetBarPosition(m_ExpSensBar, d.GetSensibiliteExpiBil());
        SetBarPosition(m_InspSensBar, d.GetSensibiliteInspiBil());
        SetBarPosition(m_RiseBar, d.GetRiseTime());
        CheckDlgButton(modkit::IDC_CHECK_PRESSURE_ALTER, BST_UNCHECKED);
        if (d.GetEnableDisableFlag() & ENABLE_PRESSURE_ALTER) {
            CheckDlgButton(modkit::IDC_CHECK_PRESSURE_ALTER, BST_CHECKED);
            SelectAlterRadio(d.GetConsPressure(), static_cast<int>(d.GetPatientPressure()));
        }
        m_PatientPressure = m_CPAPBar.GetScrollPos();
        CheckPatientPressure(m_PatientPressure);
        ShowPatientPressure();
        UpdateRampGroup();
    }
    DefaultCircuitAndHumidifier();
}

void CPAPSettingsView::OnBnClickedButtonAdvancedSettings() {
    EditAdvancedSettings<CDlgAdvancedSettings>(this);
}

// ---------------------------------------------------------------------------------------------
// Card groups

void CPAPSettingsView::InitializeControlsSettingsGroups() {
    static constexpr int kPressures[] = {
        10167, 10002, 9005,  13145, 13148, 13056, 5032,  13174, 13169, 9019,  9022,  9018,  9020,  9021, 9017,
        13158, 5031,  13159, 13160, 13161, 13162, 13163, 13154, 13151, 13152, 13155, 13153, 10490, 9004, 9082,
        9010,  9015,  9023,  9011,  9016,  9006,  9012,  9025,  9009,  9014,  9026,  9008,  9013,  9024, 9007,
        9031,  13067, 13173, 13167, 13143, 13168, 13166, 13142, 13165, 13147, 13141, 13146,
    };
    for (int id : kPressures) LinkControlSettingsGroup(m_ChkPressures, id);
    LinkControlSettingsGroup(m_ChkHumidifier, IDC_HH_GROUP);
    for (int id = modkit::IDC_CHECK_HH_INHIBITED; id <= modkit::IDC_HUMIDIFIER_LAST; ++id)
        LinkControlSettingsGroup(m_ChkHumidifier, id);
    for (int id : {static_cast<int>(modkit::IDC_CIRCUIT_GROUP), 10643, 10644, 10647, 10645, 10646})
        LinkControlSettingsGroup(m_ChkPatientCircuit, id);
}

}  // namespace petrel
