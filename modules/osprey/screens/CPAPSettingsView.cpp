#include "modules/osprey/screens/CPAPSettingsView.h"

#include <algorithm>
#include <typeinfo>

#include "modules/osprey/screens/CDlgAdvancedSettings.h"
#include "modules/osprey/screens/DeviceDialogs.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CFrameWnd.h"

namespace osprey {

IMPLEMENT_DYNCREATE_NAMED(CPAPSettingsView, "CPAPSettingsView", CFormView)

namespace {

enum : UINT {
    IDS_SETTINGS = 2448,
    IDS_MODE = 2495,
    IDS_CPAP = 2575,
    IDS_APAP = 2570,
    IDS_PRESSURE = 2424,
    IDS_MIN_PRESSURE = 2525,
    IDS_MAX_PRESSURE = 2526,
    IDS_AUTO_PARAMETERS = 2262,
    IDS_PRESSURE_DECREASE = 2227,
    IDS_FAST = 2346,
    IDS_SLOW = 2347,
    IDS_FL_COMMAND = 2644,
    IDS_APNEA_COMMAND = 2515,
    IDS_COMFORT_PRESSURE = 2667,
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

constexpr int kRampStep = 5;
constexpr int kMaxRampTimeLimit = 45;

using modkit::AlterRadio;
constexpr const auto& kAlter = modkit::kAlterRadios;

constexpr int kCPAPControls[] = {CPAPSettingsView::IDC_CPAP_CAPTION, CPAPSettingsView::IDC_CPAP_VALUE,
                                 CPAPSettingsView::IDC_CPAP_BAR, modkit::IDC_CHECK_PRESSURE_ALTER};
constexpr int kAutoControls[] = {
    CPAPSettingsView::IDC_MIN_CAPTION,      CPAPSettingsView::IDC_MIN_VALUE,  CPAPSettingsView::IDC_MIN_BAR,
    CPAPSettingsView::IDC_MAX_CAPTION,      CPAPSettingsView::IDC_MAX_VALUE,  CPAPSettingsView::IDC_MAX_BAR,
    CPAPSettingsView::IDC_DECREASE_CAPTION, CPAPSettingsView::IDC_RADIO_FAST, CPAPSettingsView::IDC_RADIO_SLOW,
    CPAPSettingsView::IDC_FL_CAPTION,       CPAPSettingsView::IDC_CHECK_FL,   CPAPSettingsView::IDC_APNEA_CAPTION,
    CPAPSettingsView::IDC_APNEA_VALUE,      CPAPSettingsView::IDC_APNEA_BAR,  CPAPSettingsView::IDC_AUTO_GROUP};

void Bind(CWnd& control, int id, CWnd* parent) {
    if (!control.GetSafeHwnd()) control.SubclassDlgItem(static_cast<UINT>(id), parent);
}

}  // namespace

CPAPSettingsView::CPAPSettingsView() : SettingsForm(kTemplate) {
    MapCommand(IDC_BUTTON_DEFAULT, &CPAPSettingsView::OnBnClickedButtonDefault);
    MapCommand(IDC_BUTTON_CANCEL, &CPAPSettingsView::OnBnClickedButtonCancel);
    MapCommand(IDC_BUTTON_SAVE, &CPAPSettingsView::OnBnClickedButtonSave);
    MapCommand(modkit::IDC_CHECK_PRESSURE_ALTER, &CPAPSettingsView::OnBnClickedCheckPressurealter);
    MapCommandRange(modkit::IDC_RADIO_ALTER_M10, modkit::IDC_RADIO_ALTER_P10, &CPAPSettingsView::OnSetPressureAlter);
    MapCommand(IDC_RADIO_STEP_05, &CPAPSettingsView::OnBnClickedRadio05);
    MapCommand(IDC_RADIO_STEP_10, &CPAPSettingsView::OnBnClickedRadio10);
    MapCommand(IDC_BUTTON_CPAP, &CPAPSettingsView::OnBnClickedButtonCpap);
    MapCommand(IDC_BUTTON_APAP, &CPAPSettingsView::OnBnClickedButtonOsprey);
    MapCommand(IDC_BUTTON_PROGRAMMED, &CPAPSettingsView::OnBnClickedButtonPrgReg);
    MapCommand(IDC_BUTTON_ADVANCED, &CPAPSettingsView::OnBnClickedButtonAdvancedSettings);
    MapCommand(kShownCommand, &CPAPSettingsView::OnShown);
}

CPAPSettingsView::~CPAPSettingsView() = default;

void CPAPSettingsView::SetDeviceSettings(const COspreySettings& current, const COspreySettings& defaults) {
    SetDeviceSettings(current);
    SetDeviceDefaultSettings(defaults);
}

void CPAPSettingsView::SetDeviceSettings(const COspreySettings& current) {
    m_Settings = current;
    m_PressureUnit = current.GetPressureUnit();
}

void CPAPSettingsView::SetDeviceDefaultSettings(const COspreySettings& defaults) {
    m_DefaultSettings = defaults;
}

void CPAPSettingsView::GetNewSettings(CBaseSettings& out) {
    auto* target = dynamic_cast<COspreySettings*>(&out);
    if (!target) throw std::bad_cast();
    SaveCTRL();
    *target = m_Settings;
}

void CPAPSettingsView::PreSubclassWindow() {
    m_TitleFont.DeleteObject();
    m_SectionFont.DeleteObject();
    m_TitleFont.CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           PROOF_QUALITY, FF_ROMAN, u"Verdana");
    m_SectionFont.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             PROOF_QUALITY, FF_ROMAN, u"Verdana");
    SettingsForm::PreSubclassWindow();
}

BOOL CPAPSettingsView::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                              UINT id, CCreateContext* context) {
    if (!SettingsForm::Create(className, windowName, style, rect, parent, id, context)) return FALSE;
    SetScrollSizes(MM_TEXT, CSize(rect.right - rect.left, rect.bottom - rect.top));
    return TRUE;
}

void CPAPSettingsView::DoDataExchange(CDataExchange* dx) {
    SettingsForm::DoDataExchange(dx);
    DDX_Check(dx, IDC_CHECK_TITRATION, m_Titration);
}

void CPAPSettingsView::OnInitialUpdate() {
    SettingsForm::OnInitialUpdate();
    UpdateCTRL();
    if (m_Settings.GetDeviceType() == MORVANE_BIRCH) {
        ShowCPAPCTRL(true);
        ShowOspreyCTRL(false);
        ShowItem(IDC_BUTTON_APAP, false);
    }
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    ResizeParentToFit();
}

// ---------------------------------------------------------------------------------------------
// Helpers

CString CPAPSettingsView::PressureText(const char16_t* format, int raw) const {
    CString text;
    text.Format(format, static_cast<double>(static_cast<float>(raw) * m_UnitFactor), m_Unit);
    return text;
}

void CPAPSettingsView::ShowPatientPressure() {
    m_PatientPressureText = PressureText(u"%.01f %s", m_PatientPressure);
    SetDlgItemText(modkit::IDC_PATIENT_PRESSURE, m_PatientPressureText);
}

void CPAPSettingsView::CheckSetting() {
    const int lowest = m_Settings.GetLimMiniPressure();
    const int highest = std::max(lowest, m_Settings.GetLimMaxiPressure());
    m_Settings.SetConsPressure(std::clamp(m_Settings.GetConsPressure(), lowest, highest));
    const int comfort = std::clamp(static_cast<int>(m_Settings.GetComfortPressure()), lowest,
                                   std::max(lowest, m_Settings.GetConsPressure()));
    m_Settings.SetComfortPressure(static_cast<unsigned>(comfort));
}

void CPAPSettingsView::CheckPatientPressure(int& pressure) const {
    if (pressure < m_Settings.GetMinPressure())
        pressure = m_Settings.GetMinPressure();
    else if (pressure > m_Settings.GetMaxPressure())
        pressure = m_Settings.GetMaxPressure();
}

void CPAPSettingsView::SetRampTexts(bool autoMode) {
    SetCaption(IDC_MAX_RAMP_CAPTION, autoMode ? IDS_MAX_LATENCY_TIME : IDS_MAX_RAMP_TIME);
    SetCaption(IDC_RAMP_CAPTION, autoMode ? IDS_LATENCY_TIME : IDS_RAMP_TIME);
    SetCaption(IDC_RAMP_SECTION, autoMode ? IDS_LATENCY_TIME : IDS_RAMP);
    SetCaption(IDC_RAMP_GROUP, autoMode ? IDS_LATENCY_TIME : IDS_RAMP);
}

void CPAPSettingsView::SetFlowLimitationCheck(int mode) {
    m_CheckFL.SetCheck((mode & MODE_FLOW_LIMITATION) ? BST_CHECKED : BST_UNCHECKED);
}

void CPAPSettingsView::SetDecreaseRadios(int flags) {
    const bool slow = (flags & ENABLE_SLOW_DECREASE) != 0;
    m_RadioSlow.SetCheck(slow ? BST_CHECKED : BST_UNCHECKED);
    m_RadioFast.SetCheck(slow ? BST_UNCHECKED : BST_CHECKED);
}

void CPAPSettingsView::SetAlterationFromFlags(int flags, int prescribed, int patient) {
    m_CheckPressureAlter.SetCheck(BST_UNCHECKED);
    if (!(flags & ENABLE_PRESSURE_ALTER)) return;
    m_CheckPressureAlter.SetCheck(BST_CHECKED);
    for (CButton& radio : m_AlterRadios) radio.EnableWindow(TRUE);
    SelectAlterRadio(prescribed, patient);
}

// ---------------------------------------------------------------------------------------------
// Loading

void CPAPSettingsView::UpdateCTRL() {
    if (m_InitCTRLDone) return;

    // 1. Fonts, unit, window text.
    if (CWnd* title = GetDlgItem(IDC_TITLE)) title->SetFont(&m_TitleFont);
    for (int id : {IDC_PRESSURE_SECTION, IDC_RAMP_SECTION})
        if (CWnd* section = GetDlgItem(id)) section->SetFont(&m_SectionFont);
    m_Settings.GetPressureUnitString(m_Unit);
    m_UnitFactor = m_Settings.GetPressureUnitCoeff();
    if (!m_Title.IsEmpty()) SetWindowText(m_Title);

    // 2. Pressure step: the value read stays the bars' step, whatever radio it checks.
    Bind(m_Radio05, IDC_RADIO_STEP_05, this);
    Bind(m_Radio10, IDC_RADIO_STEP_10, this);
    m_Radio05.SetCheck(BST_UNCHECKED);
    m_Radio10.SetCheck(BST_UNCHECKED);
    CString step;
    step.Format(u"%.02f %s", static_cast<double>(5 * m_UnitFactor), m_Unit);
    m_Radio05.SetWindowText(step);
    step.Format(u"%.02f %s", static_cast<double>(10 * m_UnitFactor), m_Unit);
    m_Radio10.SetWindowText(step);
    m_Increment = modkit::ReadSettingsIncrement();
    (m_Increment == 5 ? m_Radio05 : m_Radio10).SetCheck(BST_CHECKED);

    // 3. Bars.
    const int lowest = m_DefaultSettings.GetLimMiniPressure();
    const int highest = m_DefaultSettings.GetLimMaxiPressure();
    InitScrollBar(m_MinValue, IDC_MIN_VALUE, m_MinBar, IDC_MIN_BAR, m_Settings.GetMinPressure(), lowest, highest,
                  m_Increment);
    InitScrollBar(m_MaxValue, IDC_MAX_VALUE, m_MaxBar, IDC_MAX_BAR, m_Settings.GetMaxPressure(), lowest, highest,
                  m_Increment);
    InitScrollBar(m_CPAPValue, IDC_CPAP_VALUE, m_CPAPBar, IDC_CPAP_BAR, m_Settings.GetConsPressure(), lowest, highest,
                  m_Increment);
    InitScrollBar(m_RampValue, IDC_RAMP_VALUE, m_RampBar, IDC_RAMP_BAR, static_cast<int>(m_Settings.GetRampTime()), 0,
                  static_cast<int>(m_Settings.GetMaxRampTime()), kRampStep);
    if (IsAutoMode())
        InitScrollBar(m_ComfortValue, IDC_COMFORT_VALUE, m_ComfortBar, IDC_COMFORT_BAR,
                      static_cast<int>(m_Settings.GetComfortPressure()), m_Settings.GetMinPressure(),
                      m_Settings.GetMaxPressure(), m_Increment);
    else
        InitScrollBar(m_ComfortValue, IDC_COMFORT_VALUE, m_ComfortBar, IDC_COMFORT_BAR,
                      static_cast<int>(m_Settings.GetComfortPressure()), m_Settings.GetLimMiniPressure(),
                      m_Settings.GetConsPressure(), m_Increment);
    InitScrollBar(m_MaxRampValue, IDC_MAX_RAMP_VALUE, m_MaxRampBar, IDC_MAX_RAMP_BAR,
                  static_cast<int>(m_Settings.GetMaxRampTime()), 0, kMaxRampTimeLimit, kRampStep);

    // 4. The ramp diagram in the place of its group box.
    Bind(m_RampPlaceholder, IDC_RAMP_PLACEHOLDER, this);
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

    // 5. Apnoea bar and the flow-limitation command.
    InitScrollBar(m_ApneaValue, IDC_APNEA_VALUE, m_ApneaBar, IDC_APNEA_BAR, m_Settings.GetPresMaxCmdPause(),
                  m_Settings.GetMinPressure(), m_Settings.GetMaxPressure(), m_Increment);
    Bind(m_CheckFL, IDC_CHECK_FL, this);
    SetFlowLimitationCheck(m_Settings.GetModeOsprey());

    // 6. Speed of pressure decrease.
    const int flags = m_Settings.GetEnableDisableFlag();
    Bind(m_RadioFast, IDC_RADIO_FAST, this);
    Bind(m_RadioSlow, IDC_RADIO_SLOW, this);
    SetDecreaseRadios(flags);

    // 7. Pressure alteration.
    Bind(m_CheckPressureAlter, modkit::IDC_CHECK_PRESSURE_ALTER, this);
    for (int i = 0; i < 5; ++i) {
        Bind(m_AlterRadios[i], kAlter[i].radio, this);
        Bind(m_AlterLabels[i], kAlter[i].label, this);
        m_AlterLabels[i].SetWindowText(CString(kAlter[i].text) + m_Unit);
    }
    SetAlterationFromFlags(flags, m_Settings.GetConsPressure(), static_cast<int>(m_Settings.GetPatientPressure()));

    // 8. The patient's pressure.
    m_PatientPressure = static_cast<int>(m_Settings.GetPatientPressure());
    CheckPatientPressure(m_PatientPressure);
    ShowPatientPressure();

    // 9. The mode's controls.
    const bool birch = m_Settings.GetDeviceType() == MORVANE_BIRCH;
    if (m_Settings.GetDeviceType() == MORVANE_CEDAR) {
        ShowOspreyCTRL(IsAutoMode());
        ShowCPAPCTRL(!IsAutoMode());
    }

    // 10. Texts, then the alteration's visibility; titration is a test switch that stays off.
    SetCaption(IDC_TITLE, IDS_SETTINGS);
    SetCaption(IDC_MODE_GROUP, IDS_MODE);
    SetCaption(IDC_BUTTON_CPAP, IDS_CPAP);
    SetCaption(IDC_BUTTON_APAP, IDS_APAP);
    SetCaption(IDC_PRESSURE_GROUP, IDS_PRESSURE);
    SetCaption(IDC_CPAP_CAPTION, IDS_PRESSURE);
    SetCaption(IDC_PRESSURE_SECTION, IDS_PRESSURE);
    SetCaption(IDC_MIN_CAPTION, IDS_MIN_PRESSURE);
    SetCaption(IDC_MAX_CAPTION, IDS_MAX_PRESSURE);
    SetCaption(IDC_AUTO_GROUP, IDS_AUTO_PARAMETERS);
    SetCaption(IDC_DECREASE_CAPTION, IDS_PRESSURE_DECREASE);
    SetCaption(IDC_RADIO_FAST, IDS_FAST);
    SetCaption(IDC_RADIO_SLOW, IDS_SLOW);
    SetCaption(IDC_FL_CAPTION, IDS_FL_COMMAND);
    SetCaption(IDC_APNEA_CAPTION, IDS_APNEA_COMMAND);
    SetCaption(IDC_COMFORT_CAPTION, IDS_COMFORT_PRESSURE);
    SetCaption(IDC_BUTTON_PROGRAMMED, IDS_PROGRAMMED_SETTINGS);
    SetCaption(IDC_BUTTON_DEFAULT, IDS_DEFAULT);
    SetCaption(IDC_BUTTON_CANCEL, IDS_CANCEL);
    SetCaption(IDC_BUTTON_SAVE, IDS_OK);
    SetRampTexts(!birch && IsAutoMode());
    UpdateHiding();
    ShowItem(IDC_CHECK_TITRATION, false);
    m_Titration = 0;
    CheckDlgButton(IDC_CHECK_TITRATION, BST_UNCHECKED);

    // 11. The CPAP-only model.
    if (birch) {
        ShowCPAPCTRL(true);
        ShowOspreyCTRL(false);
        ShowItem(IDC_BUTTON_APAP, false);
    }
    m_InitCTRLDone = true;
}

// ---------------------------------------------------------------------------------------------
// Bars

void CPAPSettingsView::UpdateStatic(CScrollBar* bar) {
    if (!bar || !bar->GetSafeHwnd()) return;
    const int position = bar->GetScrollPos();
    CString text;
    if (bar == &m_CPAPBar) {
        m_CPAPValue.SetWindowText(PressureText(u"%2.1f %s", position));
        m_Rampe.SetPressure(position);
    } else if (bar == &m_MinBar) {
        m_MinValue.SetWindowText(PressureText(u" %2.1f%s", position));
        m_Rampe.SetMinPressure(position);
    } else if (bar == &m_MaxBar) {
        m_MaxValue.SetWindowText(PressureText(u"%2.1f%s", position));
        m_Rampe.SetMaxPressure(position);
    } else if (bar == &m_ComfortBar) {
        m_ComfortValue.SetWindowText(PressureText(u"%2.1f %s", position));
        m_Rampe.SetInitPressure(position);
        if (IsAutoMode()) m_Rampe.SetPressure(position);
    } else if (bar == &m_ApneaBar) {
        m_ApneaValue.SetWindowText(PressureText(u"%2.1f %s", position));
    } else if (bar == &m_RampBar) {
        text.Format(u"%d min", position);
        m_RampValue.SetWindowText(text);
        m_Rampe.SetRampTime(position);
    } else if (bar == &m_MaxRampBar) {
        text.Format(u"%d min", position);
        m_MaxRampValue.SetWindowText(text);
        m_Rampe.SetMaxRampTime(position);
    }
}

void CPAPSettingsView::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    CScrollBar* bars[] = {&m_CPAPBar, &m_MinBar, &m_MaxBar, &m_ComfortBar, &m_ApneaBar, &m_RampBar, &m_MaxRampBar};
    // The bar reported is the platform's object for the item; ours by its window.
    CScrollBar* own = nullptr;
    for (CScrollBar* b : bars)
        if (bar && b->GetSafeHwnd() && b->GetSafeHwnd() == bar->GetSafeHwnd()) own = b;
    if (!own) {
        SettingsForm::OnHScroll(code, pos, bar);
        return;
    }
    // A dragged thumb falls on the ramp's own grid for the ramp time, on the pressure step for
    // every other bar (the max. ramp time too).
    const int thumbStep = own == &m_RampBar ? kRampStep : m_Increment;
    if (!modkit::ApplyScroll(*own, code, pos, thumbStep)) return;
    UpdateStatic(own);
    const int value = own->GetScrollPos();

    if (own == &m_MaxBar || own == &m_MinBar) {
        const bool maxMoved = own == &m_MaxBar;
        if (maxMoved) {
            m_Rampe.SetMaxPressure(value);
            if (m_MinBar.GetScrollPos() >= value) SetBarPosition(m_MinBar, value);
        } else {
            m_Rampe.SetMinPressure(value);
            if (value >= m_MaxBar.GetScrollPos()) SetBarPosition(m_MaxBar, value);
        }
        const int minimum = m_MinBar.GetScrollPos();
        const int maximum = m_MaxBar.GetScrollPos();
        // Read once the new range has pulled the thumb in: a comfort pressure left outside sits
        // on an edge.
        modkit::SetReachableRange(m_ComfortBar, minimum, maximum);
        const int comfort = m_ComfortBar.GetScrollPos();
        if (comfort <= minimum || comfort >= maximum) {
            if (!maxMoved || comfort <= minimum) SetBarPosition(m_RampBar, 0);
            const int edge = maxMoved ? maximum : minimum;
            SetBarPosition(m_ComfortBar, edge);
            m_Rampe.SetInitPressure(edge);
            m_Rampe.SetPressure(edge);
            if (minimum == maximum) m_Rampe.SetRampTime(0);
        } else {
            UpdateStatic(&m_ComfortBar);
        }
        modkit::SetReachableRange(m_ApneaBar, minimum, maximum);
        UpdateStatic(&m_ApneaBar);
    } else if (own == &m_CPAPBar) {
        int comfortMin = 0, comfortMax = 0;
        m_ComfortBar.GetScrollRange(&comfortMin, &comfortMax);
        const int comfort = m_ComfortBar.GetScrollPos();
        modkit::SetReachableRange(m_ComfortBar, comfortMin, value);
        if (comfort >= value) {
            SetBarPosition(m_ComfortBar, value);
            SetBarPosition(m_RampBar, 0);
            m_Rampe.SetInitPressure(value);
            m_Rampe.SetRampTime(0);
        }
        const int lowest = m_Settings.GetLimMiniPressure();
        m_PatientPressure =
            std::clamp(value + SelectedAlterOffset(), lowest, std::max(lowest, m_Settings.GetLimMaxiPressure()));
        ShowPatientPressure();
    } else if (own == &m_MaxRampBar) {
        int rampMin = 0, rampMax = 0;
        m_RampBar.GetScrollRange(&rampMin, &rampMax);
        modkit::SetReachableRange(m_RampBar, rampMin, value);
        UpdateStatic(&m_RampBar);
    }
}

void CPAPSettingsView::UpdateScrollBars() {
    for (CScrollBar* bar : {&m_CPAPBar, &m_MinBar, &m_MaxBar, &m_ComfortBar, &m_ApneaBar})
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
// Alteration, modes, visibility

void CPAPSettingsView::OnSetPressureAlter(UINT id) {
    int value = m_CPAPBar.GetScrollPos() + modkit::AlterOffsetOf(id);
    CheckPatientPressure(value);
    m_PatientPressure = value;
    ShowPatientPressure();
}

void CPAPSettingsView::UpdateHiding() {
    const bool show = IsDlgButtonChecked(modkit::IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED && !IsAutoMode();
    for (const AlterRadio& r : kAlter) {
        ShowItem(r.radio, show);
        ShowItem(r.label, show);
    }
    ShowItem(modkit::IDC_PATIENT_PRESSURE, show);
}

void CPAPSettingsView::ShowCPAPCTRL(bool show) {
    if (CWnd* button = GetDlgItem(IDC_BUTTON_CPAP)) button->EnableWindow(!show);
    for (int id : kCPAPControls) ShowItem(id, show);
    if (show) SetRampTexts(false);
    const bool alteration = show && IsDlgButtonChecked(modkit::IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED;
    ShowItem(modkit::IDC_PATIENT_PRESSURE, alteration);
    for (const AlterRadio& r : kAlter) {
        ShowItem(r.radio, alteration);
        ShowItem(r.label, alteration);
    }
}

void CPAPSettingsView::ShowOspreyCTRL(bool show) {
    if (CWnd* button = GetDlgItem(IDC_BUTTON_APAP)) button->EnableWindow(!show);
    for (int id : kAutoControls) ShowItem(id, show);
    if (show) SetRampTexts(true);
}

void CPAPSettingsView::OnShowWindow(BOOL show, UINT status) {
    SettingsForm::OnShowWindow(show, status);
    ShowHostButtons();
}

void CPAPSettingsView::ShowHostButtons() {
    ShowItem(IDC_BUTTON_ADVANCED, AdvancedAllowed);
    ShowItem(IDC_BUTTON_PROGRAMMED, LinkedToDevice && m_DispProgReg);
}

void CPAPSettingsView::OnShown() {
    // A form created visible is told here rather than by a change of its visibility.
    m_bShown = true;
    ShowHostButtons();
}

void CPAPSettingsView::OnBnClickedButtonCpap() {
    ShowCPAPCTRL(true);
    ShowOspreyCTRL(false);
    m_Settings.SetModeOsprey(0);
    m_Rampe.SetTimeRamp();
    m_Rampe.SetMaxPressure(m_Settings.GetLimMaxiPressure());
    m_Rampe.SetMinPressure(m_Settings.GetLimMiniPressure());
    const int pressure = m_CPAPBar.GetScrollPos();
    const int comfort = m_ComfortBar.GetScrollPos();
    modkit::SetReachableRange(m_ComfortBar, m_Settings.GetLimMiniPressure(), pressure);
    if (pressure < comfort) SetBarPosition(m_ComfortBar, pressure);
    UpdateStatic(&m_ComfortBar);
    m_Rampe.SetPressure(pressure);
    m_Rampe.SetInitPressure(m_ComfortBar.GetScrollPos());
    m_Rampe.SetRampTime(m_RampBar.GetScrollPos());
    UpdateHiding();
    Invalidate();
}

void CPAPSettingsView::OnBnClickedButtonOsprey() {
    ShowOspreyCTRL(true);
    ShowCPAPCTRL(false);
    m_Settings.SetModeOsprey(m_Settings.GetOspreyMemory());
    m_Rampe.SetOtherRamp();
    const int minimum = m_MinBar.GetScrollPos();
    const int maximum = m_MaxBar.GetScrollPos();
    m_Rampe.SetMaxPressure(maximum);
    m_Rampe.SetMinPressure(minimum);
    SetFlowLimitationCheck(m_Settings.GetModeOsprey());
    const int comfort = m_ComfortBar.GetScrollPos();
    // The record's range, not the bars': the bars reach the record only on Save.
    modkit::SetReachableRange(m_ComfortBar, m_Settings.GetMinPressure(), m_Settings.GetMaxPressure());
    if (comfort < minimum)
        SetBarPosition(m_ComfortBar, minimum);
    else if (comfort > maximum)
        SetBarPosition(m_ComfortBar, maximum);
    UpdateStatic(&m_ComfortBar);
    m_Rampe.SetPressure(m_ComfortBar.GetScrollPos());
    m_Rampe.SetInitPressure(m_ComfortBar.GetScrollPos());
    m_Rampe.SetRampTime(m_RampBar.GetScrollPos());
    UpdateHiding();
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Save, Default, advanced settings

void CPAPSettingsView::SaveCTRL() {
    UpdateData(TRUE);
    int flags = m_Settings.GetEnableDisableFlag() & 0xF0;
    if (m_RadioSlow.GetSafeHwnd() && m_RadioSlow.GetCheck() == BST_CHECKED) flags |= ENABLE_SLOW_DECREASE;
    int patient = m_CPAPBar.GetScrollPos();
    if (IsDlgButtonChecked(modkit::IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED) {
        flags |= ENABLE_PRESSURE_ALTER;
        patient += SelectedAlterOffset();
        CheckPatientPressure(patient);
    }
    m_Settings.SetPatientPressure(static_cast<unsigned>(std::max(patient, 0)));
    m_Settings.SetEnableDisableFlag(flags);
    m_Settings.SetRampTime(static_cast<unsigned>(m_RampBar.GetScrollPos()));
    m_Settings.SetMaxRampTime(static_cast<unsigned>(m_MaxRampBar.GetScrollPos()));
    m_Settings.SetComfortPressure(static_cast<unsigned>(m_ComfortBar.GetScrollPos()));
    m_Settings.SetMinPressure(m_MinBar.GetScrollPos());
    m_Settings.SetMaxPressure(m_MaxBar.GetScrollPos());
    m_Settings.SetConsPressure(m_CPAPBar.GetScrollPos());
    m_Settings.SetPresMaxCmdPause(m_ApneaBar.GetScrollPos());
    if (IsAutoMode()) {
        int mode = m_Settings.GetModeOsprey();
        mode = m_CheckFL.GetSafeHwnd() && m_CheckFL.GetCheck() == BST_CHECKED ? (mode | MODE_FLOW_LIMITATION)
                                                                              : (mode & ~MODE_FLOW_LIMITATION);
        m_Settings.SetModeOsprey(mode);
        m_Settings.SetOspreyMemory(mode);
    }
    UpdateData(TRUE);
    m_Settings.SetTitrationFlag(m_Titration != 0);
}

void CPAPSettingsView::OnBnClickedButtonSave() {
    modkit::WriteSettingsIncrement(m_Increment);
    SaveCTRL();
    if (IsHostedByDialog()) {
        // The dialog takes the record on IDOK, so it goes after the record is stored.
        CWnd* dialog = GetParent();
        if (LinkedToDevice) dialog->SendMessage(WM_COMMAND, kSaveCommand, 0);
        dialog->PostMessage(WM_COMMAND, IDOK, 0);
        return;
    }
    if (!LinkedToDevice) return;
    ConfirmAndWriteSettings();
}

void CPAPSettingsView::OnBnClickedButtonDefault() {
    const COspreySettings& d = m_DefaultSettings;
    // 1. The default values into the edited record; the device's pressure unit stays.
    m_Settings.SetConsPressure(d.GetConsPressure());
    m_Settings.SetRampTime(d.GetRampTime());
    m_Settings.SetMaxRampTime(d.GetMaxRampTime());
    m_Settings.SetComfortPressure(d.GetComfortPressure());
    m_Settings.SetPatientPressure(d.GetPatientPressure());
    m_Settings.SetMinPressure(d.GetMinPressure());
    m_Settings.SetMaxPressure(d.GetMaxPressure());
    m_Settings.SetLimMaxiPressure(d.GetLimMaxiPressure());
    m_Settings.SetLimMiniPressure(d.GetLimMiniPressure());
    m_Settings.SetOspreyMemory(d.GetOspreyMemory());
    m_Settings.SetModeOsprey(d.GetModeOsprey());
    m_Settings.SetPresMaxCmdPause(d.GetPresMaxCmdPause());
    m_Settings.SetPressureUnit(m_PressureUnit);

    // 2. The 1.0 step.
    m_Increment = modkit::kDefaultIncrement;
    m_Radio05.SetCheck(BST_UNCHECKED);
    m_Radio10.SetCheck(BST_CHECKED);
    UpdateScrollBars();

    // 3. Diagram.
    m_Rampe.SetPressure(static_cast<int>(d.GetComfortPressure()));
    m_Rampe.SetInitPressure(static_cast<int>(d.GetComfortPressure()));
    m_Rampe.SetMaxPressure(d.GetMaxPressure());
    m_Rampe.SetMinPressure(d.GetMinPressure());
    m_Rampe.SetRampTime(static_cast<int>(d.GetRampTime()));
    m_Rampe.SetTimeRamp();
    UpdateHiding();

    // 4. Bars.
    SetBarPosition(m_MaxRampBar, static_cast<int>(d.GetMaxRampTime()));
    int rampMin = 0, rampMax = 0;
    m_RampBar.GetScrollRange(&rampMin, &rampMax);
    modkit::SetReachableRange(m_RampBar, rampMin, static_cast<int>(d.GetMaxRampTime()));
    SetBarPosition(m_RampBar, static_cast<int>(d.GetRampTime()));
    SetBarPosition(m_CPAPBar, d.GetConsPressure());
    SetBarPosition(m_MinBar, d.GetMinPressure());
    SetBarPosition(m_MaxBar, d.GetMaxPressure());
    if (IsAutoMode())
        modkit::SetReachableRange(m_ComfortBar, d.GetMinPressure(), d.GetMaxPressure());
    else
        modkit::SetReachableRange(m_ComfortBar, d.GetLimMiniPressure(), d.GetConsPressure());
    SetBarPosition(m_ComfortBar, static_cast<int>(d.GetComfortPressure()));
    modkit::SetReachableRange(m_ApneaBar, d.GetMinPressure(), d.GetMaxPressure());
    SetBarPosition(m_ApneaBar, d.GetPresMaxCmdPause());

    // 5. Check boxes and radios.
    SetFlowLimitationCheck(d.GetModeOsprey());
    SetDecreaseRadios(d.GetEnableDisableFlag());
    SetAlterationFromFlags(d.GetEnableDisableFlag(), d.GetConsPressure(), static_cast<int>(d.GetPatientPressure()));

    // 6. The patient's pressure.
    m_PatientPressure = m_CPAPBar.GetScrollPos();
    CheckPatientPressure(m_PatientPressure);
    ShowPatientPressure();

    // 7. The mode's controls (the Birch has only its CPAP ones).
    const bool autoMode = d.GetModeOsprey() != 0 && m_Settings.GetDeviceType() != MORVANE_BIRCH;
    ShowOspreyCTRL(autoMode);
    ShowCPAPCTRL(!autoMode);
    UpdateHiding();
    Invalidate();
}

void CPAPSettingsView::OnBnClickedButtonAdvancedSettings() {
    CDlgAdvancedSettings dialog(nullptr);
    dialog.m_Settings = m_Settings;
    dialog.m_DefaultSettings = m_DefaultSettings;
    if (dialog.DoModal() == IDOK) m_Settings = dialog.m_Settings;
    SetFocus();
}

void CPAPSettingsView::OnPaint() {
    SettingsForm::OnPaint();
    m_Rampe.Display();
}

}  // namespace osprey
