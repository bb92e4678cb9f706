#include "modules/shrike/screens/CStdSettingView.h"

#include <algorithm>

#include "common/base/HeronMessages.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CWinApp.h"

namespace shrike {

IMPLEMENT_DYNCREATE_NAMED(CStdSettingView, "CStdSettingView", CTernBaseSettingsView)

namespace {

enum : UINT {
    IDS_MODEL = 2694,
    IDS_PRESSURE = 2424,
    IDS_RAMP = 2514,
    IDS_PRESCRIBED_PRESSURE = 2574,
    IDS_PRESSURE_ALTER = 2340,
    IDS_COMFORT_PRESSURE = 2667,
    IDS_MAX_RAMP_TIME = 2666,
    IDS_RAMP_TIME = 2571,
    IDS_TIME_MIN = 2587,
    IDS_PRESSURE_AXIS = 2573,
    IDS_HUMIDIFIER = 2461,
    IDS_HEATING_BLOCKED = 2717,
    IDS_DEFAULT = 2529,
    IDS_OK = 2528,
    IDS_CANCEL = 2464,
};

using modkit::cpap::kMaxRampTimeLimit;
using modkit::cpap::kRampStep;

// The controls the card's pressure group carries, and the humidifier group's.
constexpr int kPressureGroup[] = {13030, 13171, 13145, 13148, 13056, 5032,  13174, 13169, 13158, 5031,  13159,
                                  13160, 13161, 13162, 13163, 5048,  5049,  5050,  5051,  5052,  13067, 13173,
                                  13167, 13143, 13168, 13166, 13142, 13165, 13147, 13141, 13146};

CString NoValue() {
    return u" : ---";
}

}  // namespace

CStdSettingView::CStdSettingView() : SettingsForm(kTemplate) {
    // Outside the card page Cancel has nowhere to go.
    m_bLeaveOnCancel = false;
    MapMessage(UM_SET_BASE_SETTING, &CStdSettingView::OnSetBaseSetting);
    MapCommand(IDC_RADIO_STEP_05, &CStdSettingView::OnBnClickedRadio05);
    MapCommand(IDC_RADIO_STEP_10, &CStdSettingView::OnBnClickedRadio10);
    MapCommand(modkit::IDC_CHECK_PRESSURE_ALTER, &CStdSettingView::OnBnClickedCheckPressureAlter);
    MapCommandRange(modkit::IDC_RADIO_ALTER_M10, modkit::IDC_RADIO_ALTER_P10, &CStdSettingView::OnSetPressureAlter);
    MapCommand(modkit::IDC_CHECK_HH_INHIBITED, &CStdSettingView::OnBnClickedCheckHhInhibited);
    MapCommand(IDC_BUTTON_DEFAULT, &CStdSettingView::OnBnClickedButtonDefault);
    MapCommand(IDC_BUTTON_OK, &CStdSettingView::OnBnClickedButtonOk);
}

CStdSettingView::~CStdSettingView() = default;

BOOL CStdSettingView::DestroyWindow() {
    return SettingsForm::DestroyWindow();
}

LRESULT CStdSettingView::OnSetBaseSetting(WPARAM settings, LPARAM) {
    m_pSettings = dynamic_cast<CTernStdSettings*>(reinterpret_cast<CPPCSettings*>(settings));
    m_defaultRampActivated.reset();
    return 0;
}

void CStdSettingView::DoDataExchange(CDataExchange* dx) {
    CTernBaseSettingsView::DoDataExchange(dx);
}

modkit::cpap::PressureLimits CStdSettingView::Limits() const {
    return m_pSettings
               ? modkit::cpap::PressureLimits{m_pSettings->GetLimMiniPressure(), m_pSettings->GetLimMaxiPressure()}
               : modkit::cpap::PressureLimits{};
}

CString CStdSettingView::Pressure(int tenths) const {
    return m_pSettings ? m_pSettings->FormatPressure(tenths) : CString();
}

void CStdSettingView::SetText(int id, const CString& text) {
    if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

void CStdSettingView::SetBar(CScrollBar& bar, int position) {
    if (!bar.GetSafeHwnd()) return;
    bar.SetScrollPos(position, TRUE);
    UpdateStatic(&bar);
}

void CStdSettingView::CheckSetting() {
    int set = static_cast<int>(m_pSettings->GetPressure());
    int comfort = static_cast<int>(m_pSettings->GetComfortPressure());
    modkit::cpap::CheckSetting(set, comfort, Limits());
    m_pSettings->SetPressure(static_cast<unsigned>(set));
    m_pSettings->SetComfortPressure(static_cast<DWORD>(comfort));
}

void CStdSettingView::ShowPatientPressure() {
    m_strPatientPressure = Pressure(m_nPatientPressure);
    SetText(modkit::IDC_PATIENT_PRESSURE, m_strPatientPressure);
}

void CStdSettingView::ShowAlteration(bool show) {
    for (int i = 0; i < 5; ++i) {
        ShowItem(modkit::kAlterRadios[i].radio, show);
        ShowItem(IDC_ALTER_LABEL_FIRST + i, show);
    }
    ShowItem(modkit::IDC_PATIENT_PRESSURE, show);
}

void CStdSettingView::UpdateCTRL() {
    if (!m_pSettings) return;
    if (!m_TitleFont.GetSafeHandle()) m_TitleFont.CreatePointFont(140, u"Arial");
    if (CWnd* title = GetDlgItem(IDC_TITLE)) title->SetFont(&m_TitleFont);
    SetText(IDC_TITLE, LoadText(IDS_MODEL));
    SetText(IDC_PRESSURE_TITLE, LoadText(IDS_PRESSURE));
    SetText(IDC_RAMP_TITLE, LoadText(IDS_RAMP));
    SetText(modkit::IDC_CHECK_PRESSURE_ALTER, LoadText(IDS_PRESSURE_ALTER));
    SetText(IDC_BUTTON_DEFAULT, LoadText(IDS_DEFAULT));
    SetText(IDC_BUTTON_OK, LoadText(IDS_OK));
    SetText(modkit::IDC_SETTINGS_CANCEL, LoadText(IDS_CANCEL));

    CheckSetting();
    // A step the radios do not show reads as the 1.0 radio's.
    m_nIncrement = modkit::cpap::StepOfIncrement(modkit::ReadSettingsIncrement());
    SetText(IDC_RADIO_STEP_05, Pressure(5));
    SetText(IDC_RADIO_STEP_10, Pressure(10));
    CheckRadioButton(IDC_RADIO_STEP_05, IDC_RADIO_STEP_10, m_nIncrement == 5 ? IDC_RADIO_STEP_05 : IDC_RADIO_STEP_10);
    CheckDlgButton(IDC_RADIO_STEP_10, m_nIncrement == 5 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_RADIO_STEP_05, m_nIncrement == 5 ? BST_CHECKED : BST_UNCHECKED);

    const int set = static_cast<int>(m_pSettings->GetPressure());
    m_nPatientPressure = static_cast<int>(m_pSettings->GetPatientPressure());

    const CString unit = m_pSettings->GetStringPressureUnit();
    SetText(IDC_ALTER_LABEL_FIRST, Pressure(-10));
    SetText(IDC_ALTER_LABEL_FIRST + 1, Pressure(-5));
    SetText(IDC_ALTER_LABEL_FIRST + 2, u"+0.0 " + unit);
    SetText(IDC_ALTER_LABEL_FIRST + 3, u"+" + Pressure(5));
    SetText(IDC_ALTER_LABEL_FIRST + 4, u"+" + Pressure(10));
    CheckRadioButton(modkit::IDC_RADIO_ALTER_M10, modkit::IDC_RADIO_ALTER_P10, 0);
    if (m_pSettings->GetPressureAlter() == 1) {
        CheckDlgButton(modkit::IDC_CHECK_PRESSURE_ALTER, BST_CHECKED);
        SelectAlterRadio(set, m_nPatientPressure);
    } else {
        CheckDlgButton(modkit::IDC_CHECK_PRESSURE_ALTER, BST_UNCHECKED);
    }

    if (!m_RampPlaceholder.GetSafeHwnd()) m_RampPlaceholder.SubclassDlgItem(IDC_RAMP_DIAGRAM, this);
    CRect frame;
    m_RampPlaceholder.GetWindowRect(&frame);
    ScreenToClient(&frame);
    frame.DeflateRect(10, 10);
    m_Rampe.CreateRamp(this, frame);
    m_Rampe.SetTimeRamp();
    m_Rampe.SetTextX(LoadText(IDS_TIME_MIN));
    m_Rampe.SetTextY(LoadText(IDS_PRESSURE_AXIS));
    m_Rampe.SetRampTime(static_cast<int>(m_pSettings->GetRampTime()));
    m_Rampe.SetPressure(set);
    m_Rampe.SetInitPressure(static_cast<int>(m_pSettings->GetComfortPressure()));
    m_Rampe.SetMaxRampTime(kMaxRampTimeLimit);
    m_Rampe.SetMaxRampTimeLimit(kMaxRampTimeLimit);
    m_Rampe.SetMaxPressureLimit(m_pSettings->GetLimMaxiPressure());
    m_Rampe.SetMaxPressure(m_pSettings->GetLimMaxiPressure());
    m_Rampe.SetMinPressure(m_pSettings->GetLimMiniPressure());
    m_RampPlaceholder.ShowWindow(SW_HIDE);
    m_bRampMade = true;

    const modkit::cpap::PressureLimits limits = Limits();
    const int maxRamp = modkit::cpap::RampMaximum(static_cast<int>(m_pSettings->GetMaxRampTime()));
    InitScrollBar(m_PressureValue, IDC_PRESSURE_VALUE, m_PressureBar, IDC_PRESSURE_BAR, set, limits.minimum,
                  std::max(limits.minimum, limits.maximum), m_nIncrement);
    InitScrollBar(m_MaxRampValue, IDC_MAX_RAMP_VALUE, m_MaxRampBar, IDC_MAX_RAMP_BAR, maxRamp, 0, kMaxRampTimeLimit,
                  kRampStep);
    InitScrollBar(m_ComfortValue, IDC_COMFORT_VALUE, m_ComfortBar, IDC_COMFORT_BAR,
                  static_cast<int>(m_pSettings->GetComfortPressure()), limits.minimum,
                  modkit::cpap::ComfortMaximum(m_nPatientPressure, m_nIncrement, limits), m_nIncrement);
    InitScrollBar(m_RampValue, IDC_RAMP_VALUE, m_RampBar, IDC_RAMP_BAR,
                  std::min(static_cast<int>(m_pSettings->GetRampTime()), maxRamp), 0, maxRamp, kRampStep);

    ShowPatientPressure();
    SetText(modkit::IDC_HUMIDIFIER_GROUP, LoadText(IDS_HUMIDIFIER));
    SetText(modkit::IDC_CHECK_HH_INHIBITED, LoadText(IDS_HEATING_BLOCKED));
    UpdateHHControls(*m_pSettings);
    ShowAlteration(IsDlgButtonChecked(modkit::IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED);
    for (CScrollBar* bar : {&m_RampBar, &m_ComfortBar, &m_MaxRampBar}) UpdateStatic(bar);
    m_Rampe.Display();
}

void CStdSettingView::InitializeControlsSettingsGroups() {
    for (int id : kPressureGroup) LinkControlSettingsGroup(m_ChkPressures, id);
    LinkControlSettingsGroup(m_ChkHumidifier, modkit::IDC_HUMIDIFIER_GROUP);
    for (int id = modkit::IDC_HUMIDIFIER_FIRST; id <= modkit::IDC_HUMIDIFIER_LAST; ++id)
        LinkControlSettingsGroup(m_ChkHumidifier, id);
}

void CStdSettingView::UpdateStatic(CScrollBar* bar) {
    if (!bar || !bar->GetSafeHwnd() || !m_pSettings) return;
    const int position = bar->GetScrollPos();
    CString text;
    if (bar == &m_RampBar) {
        text.Format(u"%d min", position);
        m_RampValue.SetWindowText(text);
        if (m_bRampMade) m_Rampe.SetRampTime(position);
    } else if (bar == &m_PressureBar) {
        SetText(IDC_PRESSURE_LABEL, LoadText(IDS_PRESCRIBED_PRESSURE));
        m_PressureValue.SetWindowText(Pressure(position));
        if (m_bRampMade) m_Rampe.SetPressure(position);
    } else if (bar == &m_ComfortBar) {
        // A comfort pressure only means something with a ramp below the patient's pressure.
        const bool enable = m_RampBar.GetSafeHwnd() && m_RampBar.GetScrollPos() != 0 &&
                            m_pSettings->GetLimMiniPressure() < m_nPatientPressure;
        m_ComfortBar.EnableWindow(enable);
        if (enable) {
            SetText(IDC_COMFORT_LABEL, LoadText(IDS_COMFORT_PRESSURE) + u":");
            m_ComfortValue.SetWindowText(Pressure(position));
        } else {
            SetText(IDC_COMFORT_LABEL, LoadText(IDS_COMFORT_PRESSURE));
            m_ComfortValue.SetWindowText(NoValue());
            SetText(IDC_RAMP_LABEL, LoadText(IDS_RAMP_TIME));
            m_RampValue.SetWindowText(NoValue());
        }
        if (m_bRampMade) m_Rampe.SetInitPressure(position);
    } else if (bar == &m_MaxRampBar) {
        SetText(IDC_MAX_RAMP_LABEL, LoadText(IDS_MAX_RAMP_TIME) + u":");
        text.Format(u"%d min", position);
        m_MaxRampValue.SetWindowText(text);
        if (m_RampBar.GetSafeHwnd()) {
            m_RampBar.EnableWindow(position != 0);
            if (position != 0) {
                SetText(IDC_RAMP_LABEL, LoadText(IDS_RAMP_TIME) + u":");
                text.Format(u"%d min", m_RampBar.GetScrollPos());
                m_RampValue.SetWindowText(text);
            } else {
                m_RampValue.SetWindowText(NoValue());
            }
        }
        if (m_bRampMade) m_Rampe.SetMaxRampTime(position);
    }
}

void CStdSettingView::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    CScrollBar* own = nullptr;
    for (CScrollBar* b : {&m_PressureBar, &m_ComfortBar, &m_MaxRampBar, &m_RampBar})
        if (bar && b->GetSafeHwnd() && b->GetSafeHwnd() == bar->GetSafeHwnd()) own = b;
    if (!own || !m_pSettings) {
        SettingsForm::OnHScroll(code, pos, bar);
        return;
    }
    if (!modkit::ApplyScroll(*own, code, pos, own == &m_RampBar ? kRampStep : m_nIncrement)) return;
    UpdateStatic(own);
    const modkit::cpap::PressureLimits limits = Limits();
    if (own == &m_PressureBar) {
        // The comfort range follows the patient pressure as it stood before the move.
        const int before = m_nPatientPressure;
        modkit::SetReachableRange(m_ComfortBar, limits.minimum,
                                  modkit::cpap::ComfortMaximum(before, m_nIncrement, limits));
        const bool alter = IsDlgButtonChecked(modkit::IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED;
        m_nPatientPressure =
            modkit::cpap::PatientPressure(own->GetScrollPos(), alter ? SelectedAlterOffset() : 0, limits);
        ShowPatientPressure();
        if (m_ComfortBar.GetScrollPos() == before) m_RampBar.SetScrollPos(0);
    } else if (own == &m_RampBar) {
        modkit::SetReachableRange(m_ComfortBar, limits.minimum,
                                  modkit::cpap::ComfortMaximum(m_nPatientPressure, m_nIncrement, limits));
        if (m_ComfortBar.GetScrollPos() > m_PressureBar.GetScrollPos())
            m_ComfortBar.SetScrollPos(m_PressureBar.GetScrollPos());
    } else if (own == &m_MaxRampBar) {
        modkit::SetReachableRange(m_RampBar, 0, own->GetScrollPos());
        if (m_RampBar.GetScrollPos() > own->GetScrollPos()) m_RampBar.SetScrollPos(own->GetScrollPos());
    }
    for (CScrollBar* b : {&m_RampBar, &m_ComfortBar, &m_MaxRampBar}) UpdateStatic(b);
}

void CStdSettingView::UpdateRanges() {
    if (!m_pSettings || !m_PressureBar.GetSafeHwnd()) return;
    modkit::SetPage(m_PressureBar, m_nIncrement);
    modkit::SetPage(m_ComfortBar, m_nIncrement);
    modkit::SetReachableRange(m_ComfortBar, m_pSettings->GetLimMiniPressure(),
                              modkit::cpap::ComfortMaximum(m_nPatientPressure, m_nIncrement, Limits()));
}

void CStdSettingView::OnBnClickedRadio05() {
    m_nIncrement = 5;
    UpdateRanges();
}

void CStdSettingView::OnBnClickedRadio10() {
    m_nIncrement = 10;
    UpdateRanges();
}

void CStdSettingView::OnBnClickedCheckPressureAlter() {
    const bool on = IsDlgButtonChecked(modkit::IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED;
    ShowAlteration(on);
    m_nPatientPressure = m_PressureBar.GetScrollPos();
    CheckRadioButton(modkit::IDC_RADIO_ALTER_M10, modkit::IDC_RADIO_ALTER_P10, modkit::IDC_RADIO_ALTER_0);
    ShowPatientPressure();
    UpdateRanges();
    UpdateStatic(&m_ComfortBar);
}

void CStdSettingView::OnSetPressureAlter(UINT id) {
    m_nPatientPressure =
        modkit::cpap::PatientPressure(m_PressureBar.GetScrollPos(), modkit::AlterOffsetOf(id), Limits());
    ShowPatientPressure();
    UpdateRanges();
    UpdateStatic(&m_ComfortBar);
}

void CStdSettingView::OnBnClickedButtonDefault() {
    if (!m_pSettings) return;
    const modkit::cpap::PressureLimits limits = Limits();
    if (IsSettingsGroupActivated(m_ChkPressures)) {
        // Only the controls: the record changes with OK.
        const CTernStdSettings& d = m_DefaultSettings;
        m_defaultRampActivated = d.IsRampActivated();
        m_nIncrement = 10;
        CheckRadioButton(IDC_RADIO_STEP_05, IDC_RADIO_STEP_10, IDC_RADIO_STEP_10);
        const int maxRamp = modkit::cpap::RampMaximum(static_cast<int>(d.GetMaxRampTime()));
        const int set = modkit::cpap::ClampPressure(static_cast<int>(d.GetPressure()), limits);
        modkit::InitScrollSetting(*this, m_RampValue, IDC_RAMP_VALUE, m_RampBar, IDC_RAMP_BAR,
                                  std::min(static_cast<int>(d.GetRampTime()), maxRamp), 0, maxRamp, kRampStep);
        modkit::InitScrollSetting(*this, m_PressureValue, IDC_PRESSURE_VALUE, m_PressureBar, IDC_PRESSURE_BAR, set,
                                  limits.minimum, std::max(limits.minimum, limits.maximum), 10);
        modkit::InitScrollSetting(*this, m_ComfortValue, IDC_COMFORT_VALUE, m_ComfortBar, IDC_COMFORT_BAR,
                                  static_cast<int>(d.GetComfortPressure()), limits.minimum,
                                  std::max(limits.minimum, set - 10), 10);
        modkit::InitScrollSetting(*this, m_MaxRampValue, IDC_MAX_RAMP_VALUE, m_MaxRampBar, IDC_MAX_RAMP_BAR,
                                  kMaxRampTimeLimit, 0, kMaxRampTimeLimit, kRampStep);
        CheckDlgButton(modkit::IDC_CHECK_PRESSURE_ALTER, BST_UNCHECKED);
        CheckRadioButton(modkit::IDC_RADIO_ALTER_M10, modkit::IDC_RADIO_ALTER_P10, modkit::IDC_RADIO_ALTER_0);
        ShowAlteration(false);
        m_nPatientPressure = modkit::cpap::ClampPressure(static_cast<int>(d.GetPatientPressure()), limits);
        ShowPatientPressure();
        for (CScrollBar* bar : {&m_PressureBar, &m_RampBar, &m_ComfortBar, &m_MaxRampBar}) UpdateStatic(bar);
    }
    if (IsSettingsGroupActivated(m_ChkHumidifier)) {
        CTernStdSettings shown(*m_pSettings);
        shown.SetHumidifierLevel(m_DefaultSettings.GetHumidifierLevel());
        UpdateHHControls(shown);
    }
    m_Rampe.Display();
}

void CStdSettingView::OnBnClickedButtonOk() {
    if (!m_pSettings) return;
    UpdateData(TRUE);
    const modkit::cpap::PressureLimits limits = Limits();
    const bool alter = IsDlgButtonChecked(modkit::IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED;
    m_pSettings->SetComfortPressure(static_cast<DWORD>(m_ComfortBar.GetScrollPos()));
    m_pSettings->SetMaxRampTime(static_cast<DWORD>(m_MaxRampBar.GetScrollPos()));
    m_pSettings->SetPressureAlter(alter ? 1 : 0);
    const int set = modkit::cpap::ClampPressure(m_PressureBar.GetScrollPos(), limits);
    m_pSettings->SetPatientPressure(
        static_cast<unsigned>(modkit::cpap::PatientPressure(set, alter ? SelectedAlterOffset() : 0, limits)));
    m_pSettings->SetPressure(static_cast<unsigned>(set));
    modkit::WriteSettingsIncrement(m_nIncrement);
    m_pSettings->SetRampTime(static_cast<DWORD>(m_RampBar.GetScrollPos()));
    if (m_defaultRampActivated) m_pSettings->SetRampActivated(*m_defaultRampActivated);
    CollectHHControls(*m_pSettings);
    if (m_pSCard) {
        SaveSettingsGroupsToSCard();
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, modkit::CMD_CARD_SETTINGS_DONE, 0);
    }
}

void CStdSettingView::OnPaint() {
    SettingsForm::OnPaint();
    if (m_bRampMade) m_Rampe.Display();
}

}  // namespace shrike
