#pragma once
// The auto-CPAP settings form of both platforms (template 10027 under the same numbers): CPAP or
// auto mode, the prescribed pressure with the patient's alteration, the auto range, the speed of
// pressure decrease, the flow-limitation command, the maximum pressure for the command on
// apnoea, and the ramp (latency in auto mode) with its comfort pressure and diagram. What each
// module's rules say their own way stays in the module: how the two range bars pull the others
// (`OnPressureRangeMoved`), the comfort bar's range at load and on a mode switch, the hosts'
// buttons, the captions, Default's order.
//
// `Traits` gives the record's mode setters (`SetMode`, `SetMemory`) and the flow-limitation bit
// of the mode word (`kFlowLimitation`).

#include <algorithm>
#include <initializer_list>

#include "modules/kit/screens/PressureForm.h"

namespace modkit {

// The auto-CPAP controls of template 10027.
enum : int {
    IDC_FORM_BUTTON_AUTO = 10003,
    IDC_FORM_MIN_CAPTION = 10015,
    IDC_FORM_MIN_VALUE = 10016,
    IDC_FORM_MIN_BAR = 10037,
    IDC_FORM_MAX_CAPTION = 10017,
    IDC_FORM_MAX_VALUE = 10018,
    IDC_FORM_MAX_BAR = 10038,
    IDC_FORM_AUTO_GROUP = 10043,
    IDC_FORM_DECREASE_CAPTION = 13150,
    IDC_FORM_RADIO_FAST = 13157,
    IDC_FORM_RADIO_SLOW = 13156,
    IDC_FORM_FL_CAPTION = 10023,
    IDC_FORM_CHECK_FL = 10022,
    IDC_FORM_APNEA_CAPTION = 10020,
    IDC_FORM_APNEA_VALUE = 10021,
    IDC_FORM_APNEA_BAR = 10039,
    IDC_FORM_RAMP_SECTION = 13171,
};

// The enable/disable flag byte's bits the form edits; the low nibble is the form's.
enum : int {
    FORM_ENABLE_PRESSURE_ALTER = 0x01,
    FORM_ENABLE_SLOW_DECREASE = 0x08,
};

// The texts of the ramp group, by mode.
enum : UINT {
    IDS_FORM_RAMP = 2514,
    IDS_FORM_RAMP_TIME = 2571,
    IDS_FORM_MAX_RAMP_TIME = 2666,
    IDS_FORM_LATENCY_TIME = 2359,
    IDS_FORM_MAX_LATENCY_TIME = 2349,
};

// The captions the form's controls take at load, the same on both platforms.
enum : UINT {
    IDS_FORM_SETTINGS = 2448,
    IDS_FORM_MODE = 2495,
    IDS_FORM_CPAP = 2575,
    IDS_FORM_APAP = 2570,
    IDS_FORM_PRESSURE = 2424,
    IDS_FORM_MIN_PRESSURE = 2525,
    IDS_FORM_MAX_PRESSURE = 2526,
    IDS_FORM_AUTO_PARAMETERS = 2262,
    IDS_FORM_PRESSURE_DECREASE = 2227,
    IDS_FORM_FAST = 2346,
    IDS_FORM_SLOW = 2347,
    IDS_FORM_FL_COMMAND = 2644,
    IDS_FORM_APNEA_COMMAND = 2515,
    IDS_FORM_COMFORT_PRESSURE = 2667,
    IDS_FORM_PROGRAMMED_SETTINGS = 2645,
    IDS_FORM_DEFAULT = 2529,
    IDS_FORM_OK = 2528,
    IDS_FORM_CANCEL = 2464,
};

template <class Base, class Settings, class Traits>
class AutoCpapForm : public PressureForm<Base, Settings> {
    using Form = PressureForm<Base, Settings>;

public:
    using Form::Form;

    // The edited record's CPAP pressure into its limits, its comfort pressure between the lower
    // limit and the CPAP pressure.
    void CheckSetting() {
        const int lowest = this->m_Settings.GetLimMiniPressure();
        const int highest = std::max(lowest, this->m_Settings.GetLimMaxiPressure());
        this->m_Settings.SetConsPressure(std::clamp(this->m_Settings.GetConsPressure(), lowest, highest));
        const int comfort = std::max(
            std::min(static_cast<int>(this->m_Settings.GetComfortPressure()), this->m_Settings.GetConsPressure()),
            lowest);
        this->m_Settings.SetComfortPressure(static_cast<unsigned>(comfort));
    }

    // Into [min. pressure, max. pressure] of the edited record.
    void CheckPatientPressure(int& pressure) const {
        if (pressure < this->m_Settings.GetMinPressure())
            pressure = this->m_Settings.GetMinPressure();
        else if (pressure > this->m_Settings.GetMaxPressure())
            pressure = this->m_Settings.GetMaxPressure();
    }

    // The patient's pressure from the alteration radio chosen.
    void OnSetPressureAlter(UINT id) {
        int value = this->m_CPAPBar.GetScrollPos() + AlterOffsetOf(id);
        CheckPatientPressure(value);
        this->m_PatientPressure = value;
        this->ShowPatientPressure();
    }

    void OnBnClickedRadio05() {
        this->m_Increment = 5;
        UpdateScrollBars();
    }
    void OnBnClickedRadio10() {
        this->m_Increment = 10;
        UpdateScrollBars();
    }
    // The five pressure bars step by the pressure step.
    void UpdateScrollBars() {
        for (CScrollBar* bar : {&this->m_CPAPBar, &m_MinBar, &m_MaxBar, &this->m_ComfortBar, &m_ApneaBar})
            if (bar->GetSafeHwnd()) SetPage(*bar, this->m_Increment);
    }

    // The alteration's radios, labels and the patient's pressure show in CPAP mode while the
    // alteration is allowed.
    void UpdateHiding() override {
        const bool show = this->IsDlgButtonChecked(IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED && !IsAutoMode();
        for (const AlterRadio& r : kAlterRadios) {
            this->ShowItem(r.radio, show);
            this->ShowItem(r.label, show);
        }
        this->ShowItem(IDC_PATIENT_PRESSURE, show);
    }

    // A bar's label, and its place in the ramp diagram; a disabled bar (a group the card does
    // not carry) keeps its label.
    void UpdateStatic(CScrollBar* bar) override {
        if (!bar || !bar->GetSafeHwnd() || !bar->IsWindowEnabled()) return;
        const int position = bar->GetScrollPos();
        Rampe& ramp = this->m_Rampe;
        if (bar == &this->m_CPAPBar) {
            this->m_CPAPValue.SetWindowText(this->PressureText(u"%2.1f %s", position));
            ramp.SetPressure(position);
        } else if (bar == &m_MinBar) {
            m_MinValue.SetWindowText(this->PressureText(u" %2.1f%s", position));
            ramp.SetMinPressure(position);
        } else if (bar == &m_MaxBar) {
            m_MaxValue.SetWindowText(this->PressureText(u"%2.1f%s", position));
            ramp.SetMaxPressure(position);
        } else if (bar == &this->m_ComfortBar) {
            this->m_ComfortValue.SetWindowText(this->PressureText(u"%2.1f %s", position));
            ramp.SetInitPressure(position);
            if (IsAutoMode()) ramp.SetPressure(position);
        } else if (bar == &m_ApneaBar) {
            m_ApneaValue.SetWindowText(this->PressureText(u"%2.1f %s", position));
        } else {
            this->UpdateRampLabel(bar, position);
        }
    }

    // The CPAP mode's controls shown or hidden; its button is disabled while they show.
    void ShowCPAPCTRL(bool show) {
        this->EnableItem(IDC_FORM_BUTTON_CPAP, !show);
        for (int id : std::initializer_list<int>{IDC_FORM_CPAP_CAPTION, IDC_FORM_CPAP_VALUE, IDC_FORM_CPAP_BAR,
                                                 IDC_CHECK_PRESSURE_ALTER})
            this->ShowItem(id, show);
        if (show) SetRampTexts(false);
        if (!m_bAlterationWithCpapControls) {
            UpdateHiding();
            return;
        }
        const bool alteration = show && this->IsDlgButtonChecked(IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED;
        for (const AlterRadio& r : kAlterRadios) {
            this->ShowItem(r.radio, alteration);
            this->ShowItem(r.label, alteration);
        }
        this->ShowItem(IDC_PATIENT_PRESSURE, alteration);
    }
    // The auto mode's controls shown or hidden; its button is disabled while they show.
    void ShowOspreyCTRL(bool show) {
        this->EnableItem(IDC_FORM_BUTTON_AUTO, !show);
        for (int id : std::initializer_list<int>{IDC_FORM_MIN_CAPTION, IDC_FORM_MIN_VALUE, IDC_FORM_MIN_BAR,
                                                 IDC_FORM_MAX_CAPTION, IDC_FORM_MAX_VALUE, IDC_FORM_MAX_BAR,
                                                 IDC_FORM_DECREASE_CAPTION, IDC_FORM_RADIO_FAST, IDC_FORM_RADIO_SLOW,
                                                 IDC_FORM_FL_CAPTION, IDC_FORM_CHECK_FL, IDC_FORM_APNEA_CAPTION,
                                                 IDC_FORM_APNEA_VALUE, IDC_FORM_APNEA_BAR, IDC_FORM_AUTO_GROUP})
            this->ShowItem(id, show);
        if (show) SetRampTexts(true);
    }

protected:
    bool IsAutoMode() const { return this->m_Settings.GetModeOsprey() != 0; }

    // The min. (`maxMoved` false) or max. pressure bar moved to `value`: how the module's rules
    // pull the other bars.
    virtual void OnPressureRangeMoved(bool maxMoved, int value) = 0;

    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override {
        CScrollBar* bars[] = {&this->m_CPAPBar,    &m_MinBar,           &m_MaxBar,  &this->m_RampBar,
                              &this->m_ComfortBar, &this->m_MaxRampBar, &m_ApneaBar};
        // The bar reported is the platform's object for the item; ours by its window.
        CScrollBar* own = nullptr;
        for (CScrollBar* b : bars)
            if (bar && b->GetSafeHwnd() && b->GetSafeHwnd() == bar->GetSafeHwnd()) own = b;
        if (!own) {
            Form::OnHScroll(code, pos, bar);
            return;
        }
        // A dragged thumb falls on the ramp's own grid for the ramp time, on the pressure step for
        // every other bar (the max. ramp time too).
        const int thumbStep = own == &this->m_RampBar ? kRampStep : this->m_Increment;
        if (!ApplyScroll(*own, code, pos, thumbStep)) return;
        UpdateStatic(own);
        const int value = own->GetScrollPos();

        if (own == &m_MaxBar || own == &m_MinBar) {
            OnPressureRangeMoved(own == &m_MaxBar, value);
        } else if (own == &this->m_CPAPBar) {
            CScrollBar& comfortBar = this->m_ComfortBar;
            int comfortMin = 0, comfortMax = 0;
            comfortBar.GetScrollRange(&comfortMin, &comfortMax);
            SetReachableRange(comfortBar, comfortMin, value);
            if (comfortBar.GetScrollPos() >= value) {
                this->SetBarPosition(comfortBar, value);
                this->SetBarPosition(this->m_RampBar, 0);
                this->m_Rampe.SetInitPressure(value);
                this->m_Rampe.SetRampTime(0);
            }
            const int lowest = this->m_Settings.GetLimMiniPressure();
            this->m_PatientPressure = std::clamp(value + this->SelectedAlterOffset(), lowest,
                                                 std::max(lowest, this->m_Settings.GetLimMaxiPressure()));
            this->ShowPatientPressure();
        } else if (own == &this->m_MaxRampBar) {
            int rampMin = 0, rampMax = 0;
            this->m_RampBar.GetScrollRange(&rampMin, &rampMax);
            SetReachableRange(this->m_RampBar, rampMin, value);
            UpdateStatic(&this->m_RampBar);
        }
    }

    // The captions of the controls both platforms' templates have; `cancel` is the template's
    // Cancel button.
    void SetFormCaptions(int cancel) {
        static constexpr struct {
            int id;
            UINT text;
        } kCaptions[] = {
            {IDC_FORM_TITLE, IDS_FORM_SETTINGS},
            {IDC_FORM_MODE_GROUP, IDS_FORM_MODE},
            {IDC_FORM_BUTTON_CPAP, IDS_FORM_CPAP},
            {IDC_FORM_BUTTON_AUTO, IDS_FORM_APAP},
            {IDC_FORM_PRESSURE_GROUP, IDS_FORM_PRESSURE},
            {IDC_FORM_CPAP_CAPTION, IDS_FORM_PRESSURE},
            {IDC_FORM_MIN_CAPTION, IDS_FORM_MIN_PRESSURE},
            {IDC_FORM_MAX_CAPTION, IDS_FORM_MAX_PRESSURE},
            {IDC_FORM_AUTO_GROUP, IDS_FORM_AUTO_PARAMETERS},
            {IDC_FORM_DECREASE_CAPTION, IDS_FORM_PRESSURE_DECREASE},
            {IDC_FORM_RADIO_FAST, IDS_FORM_FAST},
            {IDC_FORM_RADIO_SLOW, IDS_FORM_SLOW},
            {IDC_FORM_FL_CAPTION, IDS_FORM_FL_COMMAND},
            {IDC_FORM_APNEA_CAPTION, IDS_FORM_APNEA_COMMAND},
            {IDC_FORM_COMFORT_CAPTION, IDS_FORM_COMFORT_PRESSURE},
            {IDC_FORM_BUTTON_PROGRAMMED, IDS_FORM_PROGRAMMED_SETTINGS},
            {IDC_FORM_BUTTON_DEFAULT, IDS_FORM_DEFAULT},
            {IDC_FORM_BUTTON_SAVE, IDS_FORM_OK},
        };
        for (const auto& c : kCaptions) this->SetCaption(c.id, c.text);
        this->SetCaption(cancel, IDS_FORM_CANCEL);
    }
    void SetRampTexts(bool autoMode) {
        this->SetCaption(IDC_FORM_MAX_RAMP_CAPTION, autoMode ? IDS_FORM_MAX_LATENCY_TIME : IDS_FORM_MAX_RAMP_TIME);
        this->SetCaption(IDC_FORM_RAMP_CAPTION, autoMode ? IDS_FORM_LATENCY_TIME : IDS_FORM_RAMP_TIME);
        this->SetCaption(IDC_FORM_RAMP_SECTION, autoMode ? IDS_FORM_LATENCY_TIME : IDS_FORM_RAMP);
        this->SetCaption(IDC_FORM_RAMP_GROUP, autoMode ? IDS_FORM_LATENCY_TIME : IDS_FORM_RAMP);
    }
    void SetFlowLimitationCheck(int mode) {
        m_CheckFL.SetCheck((mode & Traits::kFlowLimitation) ? BST_CHECKED : BST_UNCHECKED);
    }
    void SetDecreaseRadios(int flags) {
        const bool slow = (flags & FORM_ENABLE_SLOW_DECREASE) != 0;
        m_RadioSlow.SetCheck(slow ? BST_CHECKED : BST_UNCHECKED);
        m_RadioFast.SetCheck(slow ? BST_UNCHECKED : BST_CHECKED);
    }

    // ---- Loading, in the order the form loads ----
    // The six bars from the edited record: the three pressures in the default record's limits,
    // the ramp time up to the record's maximum, the comfort pressure in [comfortLow,
    // comfortHigh], the maximum ramp time up to 45 minutes.
    void LoadBars(int comfortLow, int comfortHigh) {
        const Settings& s = this->m_Settings;
        const int lowest = this->m_DefaultSettings.GetLimMiniPressure();
        const int highest = this->m_DefaultSettings.GetLimMaxiPressure();
        const int step = this->m_Increment;
        this->InitScrollBar(m_MinValue, IDC_FORM_MIN_VALUE, m_MinBar, IDC_FORM_MIN_BAR, s.GetMinPressure(), lowest,
                            highest, step);
        this->InitScrollBar(m_MaxValue, IDC_FORM_MAX_VALUE, m_MaxBar, IDC_FORM_MAX_BAR, s.GetMaxPressure(), lowest,
                            highest, step);
        this->InitScrollBar(this->m_CPAPValue, IDC_FORM_CPAP_VALUE, this->m_CPAPBar, IDC_FORM_CPAP_BAR,
                            s.GetConsPressure(), lowest, highest, step);
        this->InitScrollBar(this->m_RampValue, IDC_FORM_RAMP_VALUE, this->m_RampBar, IDC_FORM_RAMP_BAR,
                            static_cast<int>(s.GetRampTime()), 0, static_cast<int>(s.GetMaxRampTime()), kRampStep);
        this->InitScrollBar(this->m_ComfortValue, IDC_FORM_COMFORT_VALUE, this->m_ComfortBar, IDC_FORM_COMFORT_BAR,
                            static_cast<int>(s.GetComfortPressure()), comfortLow, comfortHigh, step);
        this->InitScrollBar(this->m_MaxRampValue, IDC_FORM_MAX_RAMP_VALUE, this->m_MaxRampBar, IDC_FORM_MAX_RAMP_BAR,
                            static_cast<int>(s.GetMaxRampTime()), 0, kMaxRampTimeLimit, kRampStep);
    }
    // The diagram: a time ramp from the comfort pressure to the patient's pressure within the
    // limits, or in auto mode the latency between the auto range's ends.
    void LoadRampDiagram() {
        const Settings& s = this->m_Settings;
        Rampe& ramp = this->m_Rampe;
        this->PlaceRampDiagram();
        ramp.SetRampTime(static_cast<int>(s.GetRampTime()));
        ramp.SetTimeRamp();
        ramp.SetPressure(static_cast<int>(s.GetPatientPressure()));
        ramp.SetMaxPressure(s.GetLimMaxiPressure());
        ramp.SetMinPressure(s.GetLimMiniPressure());
        ramp.SetInitPressure(static_cast<int>(s.GetComfortPressure()));
        ramp.SetMaxRampTimeLimit(kMaxRampTimeLimit);
        ramp.SetMaxPressureLimit(this->m_DefaultSettings.GetLimMaxiPressure());
        if (IsAutoMode()) {
            ramp.SetOtherRamp();
            ramp.SetMaxPressure(s.GetMaxPressure());
            ramp.SetMinPressure(s.GetMinPressure());
            ramp.SetPressure(static_cast<int>(s.GetComfortPressure()));
        }
    }
    // The apnoea bar in the auto range, the flow-limitation check, the decrease radios.
    void LoadAutoParameters() {
        const Settings& s = this->m_Settings;
        this->InitScrollBar(m_ApneaValue, IDC_FORM_APNEA_VALUE, m_ApneaBar, IDC_FORM_APNEA_BAR, s.GetPresMaxCmdPause(),
                            s.GetMinPressure(), s.GetMaxPressure(), this->m_Increment);
        BindItem(m_CheckFL, IDC_FORM_CHECK_FL, this);
        SetFlowLimitationCheck(s.GetModeOsprey());
        BindItem(m_RadioFast, IDC_FORM_RADIO_FAST, this);
        BindItem(m_RadioSlow, IDC_FORM_RADIO_SLOW, this);
        SetDecreaseRadios(s.GetEnableDisableFlag());
    }
    // The alteration's check, radios and labels in the unit; the check and the radio of the
    // record's pressures when the record allows the alteration (its radios enabled when
    // `enableRadios`, as a form without card groups does).
    void LoadAlteration(bool enableRadios) {
        const Settings& s = this->m_Settings;
        BindItem(m_CheckPressureAlter, IDC_CHECK_PRESSURE_ALTER, this);
        m_CheckPressureAlter.SetCheck(BST_UNCHECKED);
        for (int i = 0; i < 5; ++i) {
            BindItem(m_AlterRadios[i], kAlterRadios[i].radio, this);
            BindItem(m_AlterLabels[i], kAlterRadios[i].label, this);
            if (!enableRadios) m_AlterRadios[i].SetCheck(BST_UNCHECKED);
            m_AlterLabels[i].SetWindowText(CString(kAlterRadios[i].text) + this->m_Unit);
        }
        SetAlteration(s.GetEnableDisableFlag(), s.GetConsPressure(), static_cast<int>(s.GetPatientPressure()),
                      enableRadios);
    }
    void SetAlteration(int flags, int prescribed, int patient, bool enableRadios) {
        m_CheckPressureAlter.SetCheck(BST_UNCHECKED);
        if (!(flags & FORM_ENABLE_PRESSURE_ALTER)) return;
        m_CheckPressureAlter.SetCheck(BST_CHECKED);
        if (enableRadios)
            for (CButton& radio : m_AlterRadios) radio.EnableWindow(TRUE);
        this->SelectAlterRadio(prescribed, patient);
    }
    // The patient's pressure of the record, within the auto range.
    void LoadPatientPressure() {
        this->m_PatientPressure = static_cast<int>(this->m_Settings.GetPatientPressure());
        this->CheckPatientPressure(this->m_PatientPressure);
        this->ShowPatientPressure();
    }

    // ---- Mode switches ----
    // CPAP: a time ramp within the limits, the comfort pressure at most the CPAP pressure.
    void SwitchRampToCpap() {
        Rampe& ramp = this->m_Rampe;
        CScrollBar& comfortBar = this->m_ComfortBar;
        ramp.SetTimeRamp();
        ramp.SetMaxPressure(this->m_Settings.GetLimMaxiPressure());
        ramp.SetMinPressure(this->m_Settings.GetLimMiniPressure());
        const int pressure = this->m_CPAPBar.GetScrollPos();
        SetReachableRange(comfortBar, this->m_Settings.GetLimMiniPressure(), pressure);
        if (pressure < comfortBar.GetScrollPos()) this->SetBarPosition(comfortBar, pressure);
        UpdateStatic(&comfortBar);
        ramp.SetPressure(pressure);
        ramp.SetInitPressure(comfortBar.GetScrollPos());
        ramp.SetRampTime(this->m_RampBar.GetScrollPos());
    }
    // Auto: the latency between the auto bars, the comfort bar's range [rangeLow, rangeHigh] and
    // its thumb brought into [low, high].
    void SwitchRampToAuto(int rangeLow, int rangeHigh, int low, int high) {
        Rampe& ramp = this->m_Rampe;
        CScrollBar& comfortBar = this->m_ComfortBar;
        ramp.SetOtherRamp();
        ramp.SetMaxPressure(m_MaxBar.GetScrollPos());
        ramp.SetMinPressure(m_MinBar.GetScrollPos());
        SetFlowLimitationCheck(this->m_Settings.GetModeOsprey());
        const int comfort = comfortBar.GetScrollPos();
        SetReachableRange(comfortBar, rangeLow, rangeHigh);
        if (comfort < low)
            this->SetBarPosition(comfortBar, low);
        else if (comfort > high)
            this->SetBarPosition(comfortBar, high);
        UpdateStatic(&comfortBar);
        ramp.SetPressure(comfortBar.GetScrollPos());
        ramp.SetInitPressure(comfortBar.GetScrollPos());
        ramp.SetRampTime(this->m_RampBar.GetScrollPos());
    }

    // ---- Save and Default ----
    // The controls into the edited record: the flag byte's low nibble (what lies above the low
    // byte is dropped), the patient's pressure, every bar, the flow-limitation bit of the auto
    // word (kept as its memory too) and the titration switch.
    void CollectAutoControls() {
        Settings& s = this->m_Settings;
        this->UpdateData(TRUE);
        int flags = s.GetEnableDisableFlag() & 0xF0;
        if (this->IsDlgButtonChecked(IDC_FORM_RADIO_SLOW) == BST_CHECKED) flags |= FORM_ENABLE_SLOW_DECREASE;
        int patient = this->m_CPAPBar.GetScrollPos();
        if (this->IsDlgButtonChecked(IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED) {
            flags |= FORM_ENABLE_PRESSURE_ALTER;
            patient += this->SelectedAlterOffset();
            this->CheckPatientPressure(patient);
        }
        s.SetPatientPressure(static_cast<unsigned>(std::max(patient, 0)));
        s.SetEnableDisableFlag(flags);
        s.SetRampTime(static_cast<unsigned>(this->m_RampBar.GetScrollPos()));
        s.SetMaxRampTime(static_cast<unsigned>(this->m_MaxRampBar.GetScrollPos()));
        s.SetComfortPressure(static_cast<unsigned>(this->m_ComfortBar.GetScrollPos()));
        s.SetMinPressure(m_MinBar.GetScrollPos());
        s.SetMaxPressure(m_MaxBar.GetScrollPos());
        s.SetConsPressure(this->m_CPAPBar.GetScrollPos());
        s.SetPresMaxCmdPause(m_ApneaBar.GetScrollPos());
        if (IsAutoMode()) {
            int mode = s.GetModeOsprey();
            const bool fl = m_CheckFL.GetSafeHwnd() && m_CheckFL.GetCheck() == BST_CHECKED;
            mode = fl ? (mode | Traits::kFlowLimitation) : (mode & ~Traits::kFlowLimitation);
            Traits::SetMode(s, mode);
            Traits::SetMemory(s, mode);
        }
        s.SetTitrationFlag(this->m_Titration != 0);
    }
    // The default record's pressures, ramp and mode into the edited record; the device's pressure
    // unit stays.
    void LoadDefaultRecord() {
        Settings& s = this->m_Settings;
        const Settings& d = this->m_DefaultSettings;
        s.SetConsPressure(d.GetConsPressure());
        s.SetRampTime(d.GetRampTime());
        s.SetMaxRampTime(d.GetMaxRampTime());
        s.SetComfortPressure(d.GetComfortPressure());
        s.SetPatientPressure(d.GetPatientPressure());
        s.SetMinPressure(d.GetMinPressure());
        s.SetMaxPressure(d.GetMaxPressure());
        s.SetLimMaxiPressure(d.GetLimMaxiPressure());
        s.SetLimMiniPressure(d.GetLimMiniPressure());
        Traits::SetMemory(s, d.GetOspreyMemory());
        Traits::SetMode(s, d.GetModeOsprey());
        s.SetPresMaxCmdPause(d.GetPresMaxCmdPause());
        s.SetPressureUnit(this->m_PressureUnit);
    }

    // The alteration shows with the CPAP controls whatever the mode word says (a CPAP-only
    // model's record may carry one); otherwise as UpdateHiding says.
    bool m_bAlterationWithCpapControls = false;

    CScrollBar m_MinBar, m_MaxBar, m_ApneaBar;
    CStatic m_MinValue, m_MaxValue, m_ApneaValue;
    CButton m_RadioFast, m_RadioSlow, m_CheckFL, m_CheckPressureAlter;
    CButton m_AlterRadios[5];
    CStatic m_AlterLabels[5];
};

}  // namespace modkit
