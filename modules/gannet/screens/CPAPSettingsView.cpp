/*
 * Runs the settings form: UpdateCTRL loads the record into the controls once, the handlers keep
 * bars, mode and ramp diagram in step, and SaveCTRL gathers the controls back into m_Settings. Two
 * records are in play: m_Settings is the edited one, while m_DefaultSettings supplies limits and
 * the values for Default. Save and GetNewSettings both go through SaveCTRL, the first with the
 * question about a mismatched circuit and the second without. The mode buttons write their mode to
 * m_Settings at once, without waiting for SaveCTRL.
 */
#include "modules/gannet/screens/CPAPSettingsView.h"

#include <initializer_list>
#include <typeinfo>

#include "modules/gannet/screens/CDlgAdvancedSettings.h"
#include "modules/gannet/screens/SettingsResourceIds.h"

namespace gannet {

IMPLEMENT_DYNCREATE_NAMED(CPAPSettingsView, "CPAPSettingsView", CTernBaseSettingsView)

using namespace settings_ids;

namespace {

enum : UINT {
    IDS_PRESSURE_ALTER = 2340,
    IDS_HUMIDIFIER = 2461,
    IDS_HEATING_BLOCKED = 2717,
    IDS_PATIENT_CIRCUIT = 2720,
    IDS_CCPLUS = 2721,
    IDS_BLOCKED = 2718,
    IDS_ACTIVE = 2719,
};

}  // namespace

CPAPSettingsView::CPAPSettingsView() : AutoCpapForm(IDD_SETTINGS_FORM) {
    MapMessage(UM_SET_BASE_SETTING, &CPAPSettingsView::OnSetBaseSetting);
    MapCommand(IDC_BUTTON_CPAP, &CPAPSettingsView::OnBnClickedButtonCpap);
    MapCommand(IDC_BUTTON_AUTO, &CPAPSettingsView::OnBnClickedButtonOsprey);
    MapCommand(IDC_RADIO_STEP_05, &CPAPSettingsView::OnBnClickedRadio05);
    MapCommand(IDC_RADIO_STEP_10, &CPAPSettingsView::OnBnClickedRadio10);
    MapCommand(modkit::IDC_CHECK_PRESSURE_ALTER, &CPAPSettingsView::OnBnClickedCheckPressurealter);
    // One handler takes the whole id range, so the radio ids from M10 to P10 have to stay
    // together, with no other control's id between them.
    MapCommandRange(modkit::IDC_RADIO_ALTER_M10, modkit::IDC_RADIO_ALTER_P10, &CPAPSettingsView::OnSetPressureAlter);
    MapCommand(IDC_CHECK_CCPLUS_LOCK, &CPAPSettingsView::OnBnClickedCheckCcplusLock);
    MapCommand(modkit::IDC_CHECK_HH_INHIBITED, &CPAPSettingsView::OnBnClickedCheckHhInhibited);
    MapCommand(IDC_BUTTON_PROGRAMMED, &CPAPSettingsView::OnBnClickedButtonPrgReg);
    MapCommand(IDC_BUTTON_ADVANCED, &CPAPSettingsView::OnBnClickedButtonAdvancedSettings);
    MapCommand(IDC_BUTTON_DEFAULT, &CPAPSettingsView::OnBnClickedButtonDefault);
    MapCommand(IDC_BUTTON_SAVE, &CPAPSettingsView::OnBnClickedButtonSave);
}

CPAPSettingsView::~CPAPSettingsView() = default;

void CPAPSettingsView::GetNewSettings(CTernBaseSettings& out) {
    // The type is checked before the controls are read, so a wrong record type throws
    // std::bad_cast and leaves both `out` and m_Settings untouched.
    auto* target = dynamic_cast<CTernAutoSettings*>(&out);
    if (!target) throw std::bad_cast();
    // Has to precede the copy, because m_Settings lags behind the controls until they are
    // collected. The result is ignored since SaveCTRL(false) cannot return false.
    SaveCTRL(false);
    *target = m_Settings;
}

// ---------------------------------------------------------------------------------------------
// First update

void CPAPSettingsView::UpdateCTRL() {
    // The form is loaded once; a later call would put the record's values back over what the user
    // has changed since.
    if (m_InitCTRLDone) return;
    const bool autoCapable = m_Settings.GetDeviceType() != SOMNIVALE_BIRCH;

    // 1. What this host shows.
    ShowCalibrationControls(m_DispProgReg);
    ShowHHControls(m_DispProgReg && m_Settings.IsHumidifierPCB());
    ShowHostedButtons(m_bAdvanced, m_bOnline);
    if (CWnd* title = GetDlgItem(IDC_TITLE)) title->SetFont(&m_LargeFont);

    // 2-3. Unit, window text, pressure step.
    LoadUnit();
    LoadStepRadios(u"%.02f %s");

    // 4-8. Bars, ramp diagram, auto-CPAP parameters, the alteration, the patient's pressure, the
    // mode's controls.
    LoadBars(m_DefaultSettings.GetLimMiniPressure(),
             IsAutoMode() ? m_Settings.GetMaxPressure() : m_Settings.GetConsPressure());
    LoadRampDiagram();
    LoadAutoParameters();
    LoadAlteration(false);
    LoadPatientPressure();
    if (autoCapable) {
        ShowOspreyCTRL(IsAutoMode());
        ShowCPAPCTRL(!IsAutoMode());
    }

    // 9. Texts.
    SetFormCaptions(IDCANCEL);
    static constexpr struct {
        int id;
        UINT text;
    } kCaptions[] = {
        {modkit::IDC_CHECK_PRESSURE_ALTER, IDS_PRESSURE_ALTER},
        {IDC_HH_GROUP, IDS_HUMIDIFIER},
        {modkit::IDC_CHECK_HH_INHIBITED, IDS_HEATING_BLOCKED},
        {modkit::IDC_CIRCUIT_GROUP, IDS_PATIENT_CIRCUIT},
        {IDC_CCPLUS_GROUP, IDS_CCPLUS},
        {IDC_CHECK_CCPLUS_LOCK, IDS_BLOCKED},
        {IDC_CHECK_CCPLUS_ON, IDS_ACTIVE},
    };
    for (const auto& c : kCaptions) SetCaption(c.id, c.text);
    // The capability test comes first, so the CPAP-only model gets the CPAP texts whatever mode
    // its record holds.
    SetRampTexts(autoCapable && IsAutoMode());
    UpdateHiding();

    // 10. Titration is a test switch that stays off.
    HideTitration();

    // 11. The CPAP-only model.
    if (!autoCapable) {
        ShowCPAPCTRL(true);
        ShowOspreyCTRL(false);
        ShowItem(IDC_BUTTON_AUTO, false);
    }

    // 12. Humidifier, circuit and CC+.
    modkit::BindItem(m_RadioSpecific, modkit::IDC_RADIO_SPECIFIC, this);
    modkit::BindItem(m_CheckHHInhibited, modkit::IDC_CHECK_HH_INHIBITED, this);
    modkit::BindItem(m_CheckCCPlusLock, IDC_CHECK_CCPLUS_LOCK, this);
    modkit::BindItem(m_CheckCCPlusOn, IDC_CHECK_CCPLUS_ON, this);
    UpdateCalibrationControls();
    UpdateHHControls();
    UpdateCCPlusControls();
    m_InitCTRLDone = true;
}

// ---------------------------------------------------------------------------------------------
// Scroll bars and modes

void CPAPSettingsView::OnPressureRangeMoved(bool maxMoved, int value) {
    // The two ends push each other so that the minimum does not pass the maximum. With the minimum
    // bar at 80, moving the maximum to 70 also sets the minimum bar to 70; a comfort pressure of
    // 75 then drops to 70, together with the diagram's initial and current pressure.
    if (maxMoved) {
        m_Rampe.SetMaxPressure(value);
        if (value <= m_MinBar.GetScrollPos()) SetBarPosition(m_MinBar, value);
        // Taken before the new range pulls the thumb in, so that its label follows.
        const int comfort = m_ComfortBar.GetScrollPos();
        modkit::SetReachableRange(m_ComfortBar, m_DefaultSettings.GetLimMiniPressure(), value);
        if (value < comfort) {
            SetBarPosition(m_ComfortBar, value);
            m_Rampe.SetInitPressure(value);
            m_Rampe.SetPressure(value);
        }
        // The minimum bar is read after the push above, so the range starts from its new position;
        // in the example it becomes 70 to 70.
        modkit::SetReachableRange(m_ApneaBar, m_MinBar.GetScrollPos(), value);
        UpdateStatic(&m_ApneaBar);
    } else {
        m_Rampe.SetMinPressure(value);
        if (value >= m_MaxBar.GetScrollPos()) SetBarPosition(m_MaxBar, value);
        // Read after the push, so that both ranges below end at the maximum bar's new position
        // when the minimum has driven it up.
        const int maximum = m_MaxBar.GetScrollPos();
        modkit::SetReachableRange(m_ComfortBar, m_Settings.GetLimMiniPressure(), maximum);
        UpdateStatic(&m_ComfortBar);
        modkit::SetReachableRange(m_ApneaBar, value, maximum);
        UpdateStatic(&m_ApneaBar);
    }
}

void CPAPSettingsView::OnBnClickedButtonCpap() {
    // Mode 0 is CPAP. The auto mode cannot be recovered from this word afterwards, so the auto
    // handler takes it from GetOspreyMemory().
    m_Settings.SetModeOsprey(0, false);
    ShowCPAPCTRL(true);
    ShowOspreyCTRL(false);
    SetFocus();
    SwitchRampToCpap();
    m_Rampe.Display();
}

void CPAPSettingsView::OnBnClickedButtonOsprey() {
    // The mode word also feeds the flow-limitation box, as the Default handler shows, so the
    // remembered word is restored rather than a plain "auto" value.
    m_Settings.SetModeOsprey(m_Settings.GetOspreyMemory(), false);
    ShowOspreyCTRL(true);
    ShowCPAPCTRL(false);
    SetFocus();
    const int lowest = m_DefaultSettings.GetLimMiniPressure();
    const int maximum = m_MaxBar.GetScrollPos();
    SwitchRampToAuto(lowest, maximum, lowest, maximum);
    m_Rampe.Display();
}

// ---------------------------------------------------------------------------------------------
// CC+

void CPAPSettingsView::UpdateCCPlusControls() {
    // The box has the opposite sense to the record: ticked means CC+ is not possible.
    m_CheckCCPlusLock.SetCheck(m_Settings.IsCCPlusPossible() ? BST_UNCHECKED : BST_CHECKED);
    m_CheckCCPlusOn.SetCheck(m_Settings.IsCCPlusOn() ? BST_CHECKED : BST_UNCHECKED);
    // Called directly to apply the lock rule to the loaded record: one that says locked but on
    // ends with the On box cleared and greyed.
    OnBnClickedCheckCcplusLock();
}

// Locking clears the On box as well as greying it, so SaveCTRL stores a locked CC+ as off.
// Unlocking only enables the box; the user has to tick it again.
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
    CollectAutoControls();
    CollectCalibrationControls(m_Settings);
    CollectHHControls(m_Settings);
    m_Settings.SetCCPlusConfig(m_CheckCCPlusLock.GetCheck() != BST_CHECKED, m_CheckCCPlusOn.GetCheck() == BST_CHECKED);
    // The controls are collected before the question is put, so answering no stops the save but
    // leaves the new values in m_Settings.
    return !ask || ConfirmCircuitAndHumidifier(m_Settings, m_DispProgReg);
}

void CPAPSettingsView::OnBnClickedButtonSave() {
    // The pressure step is stored ahead of the question, so it is kept even when the user declines
    // the save.
    modkit::WriteSettingsIncrement(m_Increment);
    if (!SaveCTRL(true)) return;
    SaveToHost(m_bOnline, [this] { StoreBaseSettings(); });
}

// Puts m_DefaultSettings into the form group by group. The pressures and CC+ keep their values
// when their group is not activated; DefaultCircuitAndHumidifier takes care of the other two
// groups. Mode, bars, diagram and patient pressure are reset together because they depend on one
// another.
void CPAPSettingsView::OnBnClickedButtonDefault() {
    const CTernAutoSettings& d = m_DefaultSettings;
    if (IsSettingsGroupActivated(m_ChkPressures)) {
        LoadDefaultRecord();

        const bool autoMode = d.GetModeOsprey() != 0 && m_Settings.GetDeviceType() != SOMNIVALE_BIRCH;
        ShowOspreyCTRL(autoMode);
        ShowCPAPCTRL(!autoMode);
        ResetStep();
        UpdateScrollBars();

        // The prescribed pressure goes on the bar that Save stores as the prescribed pressure.
        SetBarPosition(m_CPAPBar, d.GetConsPressure());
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
        // The range is set ahead of the position, as with the comfort and apnea bars below. With
        // the ramp bar still ending at 20, a default time of 25 would be out of reach until the
        // end moves to the default maximum, say 30. The lower end is kept as it was read.
        modkit::SetReachableRange(m_RampBar, rampMin, static_cast<int>(d.GetMaxRampTime()));
        SetBarPosition(m_RampBar, static_cast<int>(d.GetRampTime()));
        modkit::SetReachableRange(m_ComfortBar, d.GetLimMiniPressure(),
                                  autoMode ? d.GetMaxPressure() : d.GetConsPressure());
        SetBarPosition(m_ComfortBar, static_cast<int>(d.GetComfortPressure()));
        modkit::SetReachableRange(m_ApneaBar, d.GetMinPressure(), d.GetMaxPressure());
        SetBarPosition(m_ApneaBar, d.GetPresMaxCmdPause());
        SetFlowLimitationCheck(d.GetModeOsprey());
        SetDecreaseRadios(d.GetEnableDisableFlag());
        for (CButton& radio : m_AlterRadios) radio.SetCheck(BST_UNCHECKED);
        SetAlteration(d.GetEnableDisableFlag(), d.GetConsPressure(), static_cast<int>(d.GetPatientPressure()), false);
        UpdateHiding();
        m_PatientPressure = m_CPAPBar.GetScrollPos();
        CheckPatientPressure(m_PatientPressure);
        ShowPatientPressure();
    }
    DefaultCircuitAndHumidifier();
    if (IsSettingsGroupActivated(m_ChkCCPlus)) {
        // The record comes first because UpdateCCPlusControls reads the state of both boxes from
        // m_Settings.
        m_Settings.SetCCPlusConfig(d.IsCCPlusPossible(), d.IsCCPlusOn());
        UpdateCCPlusControls();
    }
}

void CPAPSettingsView::OnBnClickedButtonAdvancedSettings() {
    EditAdvancedSettings<CDlgAdvancedSettings>(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Card groups

void CPAPSettingsView::InitializeControlsSettingsGroups() {
    // A pressure control added to the form needs its id here, or it stays outside the
    // m_ChkPressures group.
    static constexpr int kPressures[] = {
        IDC_MODE_GROUP,
        IDC_BUTTON_CPAP,
        IDC_BUTTON_AUTO,
        IDC_PRESSURE_GROUP,
        IDC_RADIO_STEP_05,
        IDC_RADIO_STEP_10,
        IDC_PRESSURE_CAPTION,
        IDC_PRESSURE_VALUE,
        IDC_PRESSURE_BAR,
        IDC_MIN_CAPTION,
        IDC_MIN_VALUE,
        IDC_MIN_BAR,
        IDC_MAX_CAPTION,
        IDC_MAX_VALUE,
        IDC_MAX_BAR,
        modkit::IDC_CHECK_PRESSURE_ALTER,
        modkit::IDC_PATIENT_PRESSURE,
        modkit::IDC_RADIO_ALTER_M10,
        modkit::IDC_RADIO_ALTER_M05,
        modkit::IDC_RADIO_ALTER_0,
        modkit::IDC_RADIO_ALTER_P05,
        modkit::IDC_RADIO_ALTER_P10,
        modkit::IDC_LABEL_ALTER_M10,
        modkit::IDC_LABEL_ALTER_M05,
        modkit::IDC_LABEL_ALTER_0,
        modkit::IDC_LABEL_ALTER_P05,
        modkit::IDC_LABEL_ALTER_P10,
        IDC_CHECK_TITRATION,
        IDC_AUTO_GROUP,
        IDC_DECREASE_CAPTION,
        IDC_RADIO_FAST,
        IDC_RADIO_SLOW,
        IDC_FL_CAPTION,
        IDC_CHECK_FL,
        IDC_APNEA_CAPTION,
        IDC_APNEA_VALUE,
        IDC_APNEA_BAR,
        IDC_RAMP_GROUP,
        IDC_RAMP_PLACEHOLDER,
        IDC_COMFORT_CAPTION,
        IDC_COMFORT_VALUE,
        IDC_COMFORT_BAR,
        IDC_MAX_RAMP_CAPTION,
        IDC_MAX_RAMP_VALUE,
        IDC_MAX_RAMP_BAR,
        IDC_RAMP_CAPTION,
        IDC_RAMP_VALUE,
        IDC_RAMP_BAR,
    };
    for (int id : kPressures) LinkControlSettingsGroup(m_ChkPressures, id);
    LinkControlSettingsGroup(m_ChkHumidifier, IDC_HH_GROUP);
    // Each id from the inhibit box to IDC_LABEL_HH_LAST is linked, so that block of ids must hold
    // humidifier controls and nothing else.
    for (int id = modkit::IDC_CHECK_HH_INHIBITED; id <= IDC_LABEL_HH_LAST; ++id)
        LinkControlSettingsGroup(m_ChkHumidifier, id);
    for (int id :
         std::initializer_list<int>{modkit::IDC_CIRCUIT_GROUP, modkit::IDC_RADIO_22MM, modkit::IDC_RADIO_22MM_HH,
                                    modkit::IDC_RADIO_SPECIFIC, modkit::IDC_RADIO_15MM, modkit::IDC_RADIO_15MM_HH})
        LinkControlSettingsGroup(m_ChkPatientCircuit, id);
    for (int id : {IDC_CCPLUS_GROUP, IDC_CHECK_CCPLUS_LOCK, IDC_CHECK_CCPLUS_ON})
        LinkControlSettingsGroup(m_ChkCCPlus, id);
}

}  // namespace gannet
