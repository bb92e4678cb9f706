/*
 * Runs a settings form over two records, the one being edited and the defaults. The first update
 * fills the controls once; after that the handlers keep the bars, the ramp diagram, the texts and
 * the visible groups in step with each other. A mode button changes the record's mode word at
 * once, while the controls are collected into the record when the form is saved or when a host
 * asks for the values. Save then either ends the dialog that hosts the form or, in a linked form
 * without such a dialog, goes through a confirmation.
 */
#include "modules/osprey/screens/CPAPSettingsView.h"

#include <typeinfo>

#include "modules/osprey/screens/CDlgAdvancedSettings.h"
#include "modules/osprey/screens/DeviceDialogs.h"
#include "platform/ui/CFrameWnd.h"

namespace osprey {

IMPLEMENT_DYNCREATE_NAMED(CPAPSettingsView, "CPAPSettingsView", CFormView)

CPAPSettingsView::CPAPSettingsView() : AutoCpapForm(kTemplate) {
    m_bAlterationWithCpapControls = true;
    MapCommand(IDC_BUTTON_DEFAULT, &CPAPSettingsView::OnBnClickedButtonDefault);
    MapCommand(IDC_BUTTON_CANCEL, &CPAPSettingsView::OnBnClickedButtonCancel);
    MapCommand(IDC_BUTTON_SAVE, &CPAPSettingsView::OnBnClickedButtonSave);
    MapCommand(modkit::IDC_CHECK_PRESSURE_ALTER, &CPAPSettingsView::OnBnClickedCheckPressurealter);
    // One handler serves the whole range of alteration radios, so their ids must stay consecutive
    // from M10 to P10.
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

// The type is checked before the controls are collected, so a wrong record type throws with the
// edited record still untouched. The caller gets a copy, and later changes on the form do not
// reach it.
void CPAPSettingsView::GetNewSettings(CBaseSettings& out) {
    auto* target = dynamic_cast<COspreySettings*>(&out);
    if (!target) throw std::bad_cast();
    SaveCTRL();
    *target = m_Settings;
}

// The old font handles are released first, so the fonts can be created again if the form is
// attached to another window. The negative heights ask for a character height (14 and 12) instead
// of a cell height.
void CPAPSettingsView::PreSubclassWindow() {
    m_TitleFont.DeleteObject();
    m_SectionFont.DeleteObject();
    m_TitleFont.CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           PROOF_QUALITY, FF_ROMAN, u"Verdana");
    m_SectionFont.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             PROOF_QUALITY, FF_ROMAN, u"Verdana");
    AutoCpapForm::PreSubclassWindow();
}

BOOL CPAPSettingsView::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                              UINT id, CCreateContext* context) {
    if (!AutoCpapForm::Create(className, windowName, style, rect, parent, id, context)) return FALSE;
    // The scroll area is the size the form is created with: a rectangle from 10 to 810 gives a
    // width of 800. Scroll bars are therefore needed only once the window becomes smaller than
    // that.
    SetScrollSizes(MM_TEXT, CSize(rect.right - rect.left, rect.bottom - rect.top));
    return TRUE;
}

void CPAPSettingsView::OnInitialUpdate() {
    AutoCpapForm::OnInitialUpdate();
    UpdateCTRL();
    // This also runs when UpdateCTRL returned early because the controls were already loaded, so a
    // Birch ends up with its CPAP controls and no A-PAP button either way.
    if (m_Settings.GetDeviceType() == MORVANE_BIRCH) {
        ShowCPAPCTRL(true);
        ShowOspreyCTRL(false);
        ShowItem(IDC_BUTTON_APAP, false);
    }
    // The frame lays out its bars before the parent is fitted, because the fit is computed from
    // the resulting layout.
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    ResizeParentToFit();
}

// ---------------------------------------------------------------------------------------------
// Loading

void CPAPSettingsView::UpdateCTRL() {
    // A second call must not reload the controls, as that would replace what the user has changed
    // on the form with the record's values.
    if (m_InitCTRLDone) return;

    // 1. Fonts, unit, window text.
    if (CWnd* title = GetDlgItem(IDC_TITLE)) title->SetFont(&m_TitleFont);
    for (int id : {IDC_PRESSURE_SECTION, IDC_RAMP_SECTION})
        if (CWnd* section = GetDlgItem(id)) section->SetFont(&m_SectionFont);
    LoadUnit();

    // 2. Pressure step: the value read stays the bars' step, whatever radio it checks.
    LoadStepRadios(u"%.02f %s");

    // 3-8. Bars, the ramp diagram, the apnoea bar, the flow-limitation command, the speed of
    // pressure decrease, the alteration, the patient's pressure.
    if (IsAutoMode())
        LoadBars(m_Settings.GetMinPressure(), m_Settings.GetMaxPressure());
    else
        LoadBars(m_Settings.GetLimMiniPressure(), m_Settings.GetConsPressure());
    LoadRampDiagram();
    LoadAutoParameters();
    LoadAlteration(true);
    LoadPatientPressure();

    // 9. The mode's controls.
    const bool birch = m_Settings.GetDeviceType() == MORVANE_BIRCH;
    // Only a Cedar chooses its group of controls by mode; the Birch is settled in step 11, after
    // the texts and the hiding, so that nothing before it can bring the auto controls back.
    if (m_Settings.GetDeviceType() == MORVANE_CEDAR) {
        ShowOspreyCTRL(IsAutoMode());
        ShowCPAPCTRL(!IsAutoMode());
    }

    // 10. Texts, then the alteration's visibility; titration is a test switch that stays off.
    SetFormCaptions(IDC_BUTTON_CANCEL);
    SetCaption(IDC_PRESSURE_SECTION, modkit::IDS_FORM_PRESSURE);
    SetRampTexts(!birch && IsAutoMode());
    UpdateHiding();
    HideTitration();

    // 11. The CPAP-only model.
    if (birch) {
        ShowCPAPCTRL(true);
        ShowOspreyCTRL(false);
        ShowItem(IDC_BUTTON_APAP, false);
    }
    // Set at the very end, so only a load that ran through blocks the next one.
    m_InitCTRLDone = true;
}

// ---------------------------------------------------------------------------------------------
// Bars and modes

void CPAPSettingsView::OnPressureRangeMoved(bool maxMoved, int value) {
    // The moved limit pushes the other one along when they cross: with the range at 8 to 15, a
    // minimum moved to 16 takes the maximum to 16 too. Both positions are read again below because
    // of this push.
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
    // With the range at 8 to 15 and a comfort pressure of 10, lowering the maximum to 9 leaves the
    // comfort at 9, on the upper edge, and the ramp bar keeps its time. Raising the minimum to 12
    // instead leaves it at 12, on the lower edge, and the ramp bar goes to 0, since no pressure is
    // left to climb from there.
    if (comfort <= minimum || comfort >= maximum) {
        if (!maxMoved || comfort <= minimum) SetBarPosition(m_RampBar, 0);
        const int edge = maxMoved ? maximum : minimum;
        SetBarPosition(m_ComfortBar, edge);
        m_Rampe.SetInitPressure(edge);
        m_Rampe.SetPressure(edge);
        // With both limits equal there is nothing to ramp through, so the diagram's time is
        // cleared whichever limit was moved.
        if (minimum == maximum) m_Rampe.SetRampTime(0);
    } else {
        UpdateStatic(&m_ComfortBar);
    }
    modkit::SetReachableRange(m_ApneaBar, minimum, maximum);
    UpdateStatic(&m_ApneaBar);
}

void CPAPSettingsView::OnShowWindow(BOOL show, UINT status) {
    AutoCpapForm::OnShowWindow(show, status);
    ShowHostButtons();
}

// The two flags are public and set by the host, possibly after creation, so they are read again
// each time the form is shown.
void CPAPSettingsView::ShowHostButtons() {
    ShowHostedButtons(AdvancedAllowed, LinkedToDevice);
}

void CPAPSettingsView::OnShown() {
    // A form created visible is told here rather than by a change of its visibility.
    m_bShown = true;
    ShowHostButtons();
}

void CPAPSettingsView::OnBnClickedButtonCpap() {
    ShowCPAPCTRL(true);
    ShowOspreyCTRL(false);
    // Mode 0 is CPAP. The remembered auto mode is not written here, which lets the A-PAP button
    // restore it: a memory of 2 gives mode 2 again.
    m_Settings.SetModeOsprey(0);
    SwitchRampToCpap();
    UpdateHiding();
    Invalidate();
}

void CPAPSettingsView::OnBnClickedButtonOsprey() {
    ShowOspreyCTRL(true);
    ShowCPAPCTRL(false);
    m_Settings.SetModeOsprey(m_Settings.GetOspreyMemory());
    // The record's range, not the bars': the bars reach the record only on Save.
    SwitchRampToAuto(m_Settings.GetMinPressure(), m_Settings.GetMaxPressure(), m_MinBar.GetScrollPos(),
                     m_MaxBar.GetScrollPos());
    UpdateHiding();
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Save, Default, advanced settings

void CPAPSettingsView::SaveCTRL() {
    CollectAutoControls();
}

void CPAPSettingsView::OnBnClickedButtonSave() {
    // The pressure step is stored before any confirmation, so it is kept even if the settings are
    // not written in the end.
    modkit::WriteSettingsIncrement(m_Increment);
    SaveCTRL();
    if (IsHostedByDialog()) {
        // The dialog takes the record on IDOK, so it goes after the record is stored.
        CWnd* dialog = GetParent();
        // SendMessage returns only after the dialog has handled the save command, while the posted
        // IDOK waits in the queue. The dialog is thus not closed from inside this handler.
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
    LoadDefaultRecord();

    // 2. The 1.0 step.
    ResetStep();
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
    // The ramp bar keeps its lower limit and takes the default maximum ramp time as its reachable
    // end. The range comes before the position, so the new value is not held back by the previous
    // maximum.
    int rampMin = 0, rampMax = 0;
    m_RampBar.GetScrollRange(&rampMin, &rampMax);
    modkit::SetReachableRange(m_RampBar, rampMin, static_cast<int>(d.GetMaxRampTime()));
    SetBarPosition(m_RampBar, static_cast<int>(d.GetRampTime()));
    SetBarPosition(m_CPAPBar, d.GetConsPressure());
    SetBarPosition(m_MinBar, d.GetMinPressure());
    SetBarPosition(m_MaxBar, d.GetMaxPressure());
    // The comfort pressure is bounded by the auto range in A-PAP mode and by the lowest pressure
    // and the fixed pressure in CPAP mode, as on loading.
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
    SetAlteration(d.GetEnableDisableFlag(), d.GetConsPressure(), static_cast<int>(d.GetPatientPressure()), true);

    // 6. The patient's pressure.
    m_PatientPressure = m_CPAPBar.GetScrollPos();
    // The patient's pressure starts from the fixed pressure bar, so this step must follow the one
    // that positions the bars.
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
    EditAdvancedSettings<CDlgAdvancedSettings>(nullptr);
}

}  // namespace osprey
