#pragma once
// The fixed-pressure prescription form of both platforms, whatever else a module's form shows: the
// set pressure with its step radios, the patient's alteration of it, the comfort pressure, the
// maximum ramp time and the ramp time on four bars that follow each other, and the ramp diagram
// that follows them all. The module's form gives its texts, fonts and title, what Default and Save
// do besides the bars, and whatever groups of its own it has. `Settings` is the module's record
// (pressures in tenths of cmH2O, times in minutes); the form edits the record it was handed.

#include <algorithm>

#include "modules/kit/screens/CpapRules.h"
#include "modules/kit/screens/SettingsForm.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CStatic.h"
#include "plover/drawings/Rampe.h"

namespace modkit {

// Where the two modules' forms differ in the bars' rules.
struct FixedFormRules {
    // The ramp-time caption's text.
    UINT rampTimeCaption = 2571;
    // After the set pressure moved, the comfort bar is re-ranged under the patient pressure as it
    // stood before the move (true) or as the move made it (false); the ramp goes to 0 when the
    // comfort pressure then equals that same pressure.
    bool comfortUnderPreviousPatientPressure = true;
};

template <class Base, class Settings>
class FixedPressureForm : public SettingsForm<Base> {
    using Form = SettingsForm<Base>;

public:
    // The controls of the fixed-pressure templates, the same numbers on both platforms.
    enum : int {
        IDC_TITLE = 13005,
        IDC_PRESSURE_TITLE = 13030,
        IDC_RAMP_TITLE = 13171,
        IDC_PRESSURE_GROUP = 13145,
        IDC_RAMP_GROUP = 13067,
        IDC_RAMP_DIAGRAM = 13173,
        IDC_RADIO_STEP_05 = 13148,
        IDC_RADIO_STEP_10 = 13056,
        IDC_PRESSURE_LABEL = 5032,
        IDC_PRESSURE_VALUE = 13174,
        IDC_PRESSURE_BAR = 13169,
        IDC_ALTER_LABEL_FIRST = 5048,  // to 5052, beside 13159 to 13163
        IDC_COMFORT_LABEL = 13167,
        IDC_COMFORT_VALUE = 13143,
        IDC_COMFORT_BAR = 13168,
        IDC_MAX_RAMP_LABEL = 13166,
        IDC_MAX_RAMP_VALUE = 13142,
        IDC_MAX_RAMP_BAR = 13165,
        IDC_RAMP_LABEL = 13147,
        IDC_RAMP_VALUE = 13141,
        IDC_RAMP_BAR = 13146,
        IDC_BUTTON_DEFAULT = 13140,
        IDC_BUTTON_SAVE = 13172,
    };

    template <class... A>
    explicit FixedPressureForm(FixedFormRules rules, A&&... args) : Form(std::forward<A>(args)...), m_rules(rules) {
        this->MapCommand(IDC_RADIO_STEP_05, &FixedPressureForm::OnBnClickedRadio05);
        this->MapCommand(IDC_RADIO_STEP_10, &FixedPressureForm::OnBnClickedRadio10);
        this->MapCommand(IDC_CHECK_PRESSURE_ALTER, &FixedPressureForm::OnBnClickedCheckPressureAlter);
        this->MapCommandRange(IDC_RADIO_ALTER_M10, IDC_RADIO_ALTER_P10, &FixedPressureForm::OnSetPressureAlter);
    }

    void SetSettings(Settings* settings) { m_pSettings = settings; }
    Settings* GetSettings() const { return m_pSettings; }

    int GetIncrement() const { return m_nIncrement; }
    int GetWorkingPatientPressure() const { return m_nPatientPressure; }
    const Rampe& GetRamp() const { return m_Rampe; }
    CScrollBar& GetPressureBar() { return m_PressureBar; }
    CScrollBar& GetComfortBar() { return m_ComfortBar; }
    CScrollBar& GetRampBar() { return m_RampBar; }
    CScrollBar& GetMaxRampBar() { return m_MaxRampBar; }

    void UpdateStatic(CScrollBar* bar) override {
        if (!bar || !bar->GetSafeHwnd() || !m_pSettings) return;
        const int position = bar->GetScrollPos();
        if (bar == &m_RampBar) {
            m_RampValue.SetWindowText(Minutes(position));
            if (m_bRampMade) m_Rampe.SetRampTime(position);
        } else if (bar == &m_PressureBar) {
            SetText(IDC_PRESSURE_LABEL, LoadText(kTextPrescribedPressure));
            m_PressureValue.SetWindowText(Pressure(position));
            if (m_bRampMade) m_Rampe.SetPressure(position);
        } else if (bar == &m_ComfortBar) {
            // A comfort pressure only means something with a ramp below the patient's pressure.
            const bool enable = m_RampBar.GetSafeHwnd() && m_RampBar.GetScrollPos() != 0 &&
                                m_pSettings->GetLimMiniPressure() < m_nPatientPressure;
            m_ComfortBar.EnableWindow(enable);
            if (enable) {
                SetText(IDC_COMFORT_LABEL, LoadText(kTextComfortPressure) + u":");
                m_ComfortValue.SetWindowText(Pressure(position));
            } else {
                SetText(IDC_COMFORT_LABEL, LoadText(kTextComfortPressure));
                m_ComfortValue.SetWindowText(NoValue());
                SetText(IDC_RAMP_LABEL, LoadText(m_rules.rampTimeCaption));
                m_RampValue.SetWindowText(NoValue());
            }
            if (m_bRampMade) m_Rampe.SetInitPressure(position);
        } else if (bar == &m_MaxRampBar) {
            SetText(IDC_MAX_RAMP_LABEL, LoadText(kTextMaxRampTime) + u":");
            m_MaxRampValue.SetWindowText(Minutes(position));
            if (m_RampBar.GetSafeHwnd()) {
                m_RampBar.EnableWindow(position != 0);
                if (position != 0) {
                    SetText(IDC_RAMP_LABEL, LoadText(m_rules.rampTimeCaption) + u":");
                    m_RampValue.SetWindowText(Minutes(m_RampBar.GetScrollPos()));
                } else {
                    m_RampValue.SetWindowText(NoValue());
                }
            }
            if (m_bRampMade) m_Rampe.SetMaxRampTime(position);
        }
    }

    // The alteration radios, their captions and the patient pressure shown only while the
    // alteration is allowed.
    void UpdateHiding() override { ShowAlteration(IsAlterationChecked()); }

    void OnBnClickedRadio05() {
        m_nIncrement = 5;
        UpdateScrollBars();
    }
    void OnBnClickedRadio10() {
        m_nIncrement = 10;
        UpdateScrollBars();
    }
    // Switched either way, the patient pressure starts again at the set pressure.
    void OnBnClickedCheckPressureAlter() {
        UpdateHiding();
        m_nPatientPressure = m_PressureBar.GetScrollPos();
        this->CheckRadioButton(IDC_RADIO_ALTER_M10, IDC_RADIO_ALTER_P10, IDC_RADIO_ALTER_0);
        ShowPatientPressure();
        UpdateScrollBars();
        UpdateStatic(&m_ComfortBar);
    }
    void OnSetPressureAlter(UINT id) {
        m_nPatientPressure = cpap::PatientPressure(m_PressureBar.GetScrollPos(), AlterOffsetOf(id), Limits());
        ShowPatientPressure();
        UpdateScrollBars();
        UpdateStatic(&m_ComfortBar);
    }

    // The set-pressure bar's page and the comfort bar's range after the step or the patient
    // pressure changed.
    void UpdateScrollBars() {
        if (!m_pSettings || !m_PressureBar.GetSafeHwnd()) return;
        SetPage(m_PressureBar, m_nIncrement);
        SetPage(m_ComfortBar, m_nIncrement);
        SetReachableRange(m_ComfortBar, m_pSettings->GetLimMiniPressure(),
                          cpap::ComfortMaximum(m_nPatientPressure, m_nIncrement, Limits()));
    }

protected:
    enum : UINT {
        kTextPrescribedPressure = 2574,
        kTextComfortPressure = 2667,
        kTextMaxRampTime = 2666,
        kTextTimeAxis = 2587,
        kTextPressureAxis = 2573,
    };

    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override {
        CScrollBar* own = nullptr;
        for (CScrollBar* b : {&m_PressureBar, &m_ComfortBar, &m_MaxRampBar, &m_RampBar})
            if (bar && b->GetSafeHwnd() && b->GetSafeHwnd() == bar->GetSafeHwnd()) own = b;
        if (!own || !m_pSettings) {
            Form::OnHScroll(code, pos, bar);
            return;
        }
        // The ramp-time thumb falls on 5 minutes, every other one (the maximum ramp time's too)
        // on the pressure step.
        if (!ApplyScroll(*own, code, pos, own == &m_RampBar ? cpap::kRampStep : m_nIncrement)) return;
        UpdateStatic(own);
        const cpap::PressureLimits limits = Limits();
        if (own == &m_PressureBar) {
            const int before = m_nPatientPressure;
            const bool alter = IsAlterationChecked();
            m_nPatientPressure =
                cpap::PatientPressure(own->GetScrollPos(), alter ? this->SelectedAlterOffset() : 0, limits);
            const int under = m_rules.comfortUnderPreviousPatientPressure ? before : m_nPatientPressure;
            SetReachableRange(m_ComfortBar, limits.minimum, cpap::ComfortMaximum(under, m_nIncrement, limits));
            ShowPatientPressure();
            // No room for a ramp under the patient pressure.
            if (m_ComfortBar.GetScrollPos() == under) m_RampBar.SetScrollPos(0);
        } else if (own == &m_RampBar) {
            SetReachableRange(m_ComfortBar, limits.minimum,
                              cpap::ComfortMaximum(m_nPatientPressure, m_nIncrement, limits));
            if (m_ComfortBar.GetScrollPos() > m_PressureBar.GetScrollPos())
                m_ComfortBar.SetScrollPos(m_PressureBar.GetScrollPos());
        } else if (own == &m_MaxRampBar) {
            SetReachableRange(m_RampBar, 0, own->GetScrollPos());
            if (m_RampBar.GetScrollPos() > own->GetScrollPos()) m_RampBar.SetScrollPos(own->GetScrollPos());
        }
        for (CScrollBar* b : {&m_RampBar, &m_ComfortBar, &m_MaxRampBar}) UpdateStatic(b);
    }

    void OnPaint() override {
        Form::OnPaint();
        if (m_bRampMade) m_Rampe.Display();
    }

    cpap::PressureLimits Limits() const {
        return m_pSettings ? cpap::PressureLimits{m_pSettings->GetLimMiniPressure(), m_pSettings->GetLimMaxiPressure()}
                           : cpap::PressureLimits{};
    }
    CString Pressure(int tenths) const { return m_pSettings ? m_pSettings->FormatPressure(tenths) : CString(); }
    bool IsAlterationChecked() const { return this->IsDlgButtonChecked(IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED; }

    // The record's set and comfort pressures brought into its limits.
    void CheckSetting() {
        int set = static_cast<int>(m_pSettings->GetPressure());
        int comfort = static_cast<int>(m_pSettings->GetComfortPressure());
        cpap::CheckSetting(set, comfort, Limits());
        m_pSettings->SetPressure(static_cast<unsigned>(set));
        m_pSettings->SetComfortPressure(static_cast<unsigned>(comfort));
    }
    void CheckPatientPressure(int& pressure) const { pressure = cpap::ClampPressure(pressure, Limits()); }

    // The form from the record: its pressures into their limits, the step of [Settings]
    // "Increment" on its radio, the alteration radios and captions, the diagram in the place of
    // its group box, the four bars and their texts, the patient pressure and what of the
    // alteration shows.
    void FillPrescription() {
        CheckSetting();
        // A step the radios do not show reads as the 1.0 radio's.
        m_nIncrement = cpap::StepOfIncrement(ReadSettingsIncrement());
        SetText(IDC_RADIO_STEP_05, Pressure(5));
        SetText(IDC_RADIO_STEP_10, Pressure(10));
        CheckStepRadio();

        const int set = static_cast<int>(m_pSettings->GetPressure());
        m_nPatientPressure = static_cast<int>(m_pSettings->GetPatientPressure());

        const CString unit = m_pSettings->GetStringPressureUnit();
        SetText(IDC_ALTER_LABEL_FIRST, Pressure(-10));
        SetText(IDC_ALTER_LABEL_FIRST + 1, Pressure(-5));
        SetText(IDC_ALTER_LABEL_FIRST + 2, u"+0.0 " + unit);
        SetText(IDC_ALTER_LABEL_FIRST + 3, u"+" + Pressure(5));
        SetText(IDC_ALTER_LABEL_FIRST + 4, u"+" + Pressure(10));
        this->CheckRadioButton(IDC_RADIO_ALTER_M10, IDC_RADIO_ALTER_P10, 0);
        if (PressureAlterOf(*m_pSettings) == 1) {
            this->CheckDlgButton(IDC_CHECK_PRESSURE_ALTER, BST_CHECKED);
            this->SelectAlterRadio(set, m_nPatientPressure);
        } else {
            this->CheckDlgButton(IDC_CHECK_PRESSURE_ALTER, BST_UNCHECKED);
        }

        if (!m_RampPlaceholder.GetSafeHwnd()) m_RampPlaceholder.SubclassDlgItem(IDC_RAMP_DIAGRAM, this);
        CRect frame;
        m_RampPlaceholder.GetWindowRect(&frame);
        this->ScreenToClient(&frame);
        frame.DeflateRect(10, 10);
        m_Rampe.CreateRamp(this, frame);
        m_Rampe.SetTimeRamp();
        m_Rampe.SetTextX(LoadText(kTextTimeAxis));
        m_Rampe.SetTextY(LoadText(kTextPressureAxis));
        m_Rampe.SetRampTime(static_cast<int>(m_pSettings->GetRampTime()));
        m_Rampe.SetPressure(set);
        m_Rampe.SetInitPressure(static_cast<int>(m_pSettings->GetComfortPressure()));
        m_Rampe.SetMaxRampTime(cpap::kMaxRampTimeLimit);
        m_Rampe.SetMaxRampTimeLimit(cpap::kMaxRampTimeLimit);
        m_Rampe.SetMaxPressureLimit(m_pSettings->GetLimMaxiPressure());
        m_Rampe.SetMaxPressure(m_pSettings->GetLimMaxiPressure());
        m_Rampe.SetMinPressure(m_pSettings->GetLimMiniPressure());
        m_RampPlaceholder.ShowWindow(SW_HIDE);
        m_bRampMade = true;

        const cpap::PressureLimits limits = Limits();
        // A ramp time the record holds up to its maximum ramp time is shown as it is.
        const int maxRamp = cpap::RampMaximum(static_cast<int>(m_pSettings->GetMaxRampTime()));
        this->InitScrollBar(m_PressureValue, IDC_PRESSURE_VALUE, m_PressureBar, IDC_PRESSURE_BAR, set, limits.minimum,
                            std::max(limits.minimum, limits.maximum), m_nIncrement);
        this->InitScrollBar(m_MaxRampValue, IDC_MAX_RAMP_VALUE, m_MaxRampBar, IDC_MAX_RAMP_BAR, maxRamp, 0,
                            cpap::kMaxRampTimeLimit, cpap::kRampStep);
        this->InitScrollBar(m_ComfortValue, IDC_COMFORT_VALUE, m_ComfortBar, IDC_COMFORT_BAR,
                            static_cast<int>(m_pSettings->GetComfortPressure()), limits.minimum,
                            cpap::ComfortMaximum(m_nPatientPressure, m_nIncrement, limits), m_nIncrement);
        this->InitScrollBar(m_RampValue, IDC_RAMP_VALUE, m_RampBar, IDC_RAMP_BAR,
                            std::min(static_cast<int>(m_pSettings->GetRampTime()), maxRamp), 0, maxRamp,
                            cpap::kRampStep);
        ShowPatientPressure();
        UpdateHiding();
        for (CScrollBar* bar : {&m_RampBar, &m_ComfortBar, &m_MaxRampBar}) UpdateStatic(bar);
    }

    // The bars, the step and the alteration as a Default shows them for record `d`: step 1.0, no
    // alteration, the longest ramp the form offers, the comfort bar one 1.0 step under the set
    // pressure.
    void ShowDefaultPrescription(const Settings& d) {
        const cpap::PressureLimits limits = Limits();
        m_nIncrement = 10;
        CheckStepRadio();
        const int maxRamp = cpap::RampMaximum(static_cast<int>(d.GetMaxRampTime()));
        const int set = cpap::ClampPressure(static_cast<int>(d.GetPressure()), limits);
        InitScrollSetting(*this, m_RampValue, IDC_RAMP_VALUE, m_RampBar, IDC_RAMP_BAR,
                          std::min(static_cast<int>(d.GetRampTime()), maxRamp), 0, maxRamp, cpap::kRampStep);
        InitScrollSetting(*this, m_PressureValue, IDC_PRESSURE_VALUE, m_PressureBar, IDC_PRESSURE_BAR, set,
                          limits.minimum, std::max(limits.minimum, limits.maximum), 10);
        InitScrollSetting(*this, m_ComfortValue, IDC_COMFORT_VALUE, m_ComfortBar, IDC_COMFORT_BAR,
                          static_cast<int>(d.GetComfortPressure()), limits.minimum, std::max(limits.minimum, set - 10),
                          10);
        InitScrollSetting(*this, m_MaxRampValue, IDC_MAX_RAMP_VALUE, m_MaxRampBar, IDC_MAX_RAMP_BAR,
                          cpap::kMaxRampTimeLimit, 0, cpap::kMaxRampTimeLimit, cpap::kRampStep);
        this->CheckDlgButton(IDC_CHECK_PRESSURE_ALTER, BST_UNCHECKED);
        this->CheckRadioButton(IDC_RADIO_ALTER_M10, IDC_RADIO_ALTER_P10, IDC_RADIO_ALTER_0);
        ShowAlteration(false);
        m_nPatientPressure = cpap::ClampPressure(static_cast<int>(d.GetPatientPressure()), limits);
        ShowPatientPressure();
        for (CScrollBar* bar : {&m_PressureBar, &m_RampBar, &m_ComfortBar, &m_MaxRampBar}) UpdateStatic(bar);
        m_Rampe.Display();
    }

    // The bars into the record `s` and the step into [Settings] "Increment": the patient
    // pressure is the set pressure, altered only while the alteration is allowed.
    void CollectPrescription(Settings& s) {
        const cpap::PressureLimits limits = Limits();
        const bool alter = IsAlterationChecked();
        s.SetComfortPressure(static_cast<unsigned>(m_ComfortBar.GetScrollPos()));
        s.SetMaxRampTime(static_cast<unsigned>(m_MaxRampBar.GetScrollPos()));
        s.SetPressureAlter(alter ? 1 : 0);
        const int set = cpap::ClampPressure(m_PressureBar.GetScrollPos(), limits);
        int patient = set + (alter ? this->SelectedAlterOffset() : 0);
        CheckPatientPressure(patient);
        s.SetPatientPressure(static_cast<unsigned>(patient));
        s.SetPressure(static_cast<unsigned>(set));
        WriteSettingsIncrement(m_nIncrement);
        s.SetRampTime(static_cast<unsigned>(m_RampBar.GetScrollPos()));
    }

    void ShowPatientPressure() {
        m_strPatientPressure = Pressure(m_nPatientPressure);
        SetText(IDC_PATIENT_PRESSURE, m_strPatientPressure);
    }
    void ShowAlteration(bool show) {
        for (int i = 0; i < 5; ++i) {
            this->ShowItem(kAlterRadios[i].radio, show);
            this->ShowItem(IDC_ALTER_LABEL_FIRST + i, show);
        }
        this->ShowItem(IDC_PATIENT_PRESSURE, show);
    }
    void SetText(int id, const CString& text) {
        if (CWnd* item = this->GetDlgItem(id)) item->SetWindowText(text);
    }

    Settings* m_pSettings = nullptr;  // not owned
    int m_nIncrement = kDefaultIncrement;
    int m_nPatientPressure = 0;
    CString m_strPatientPressure;
    Rampe m_Rampe;
    bool m_bRampMade = false;
    CStatic m_RampPlaceholder;
    CScrollBar m_PressureBar, m_ComfortBar, m_MaxRampBar, m_RampBar;
    CStatic m_PressureValue, m_ComfortValue, m_MaxRampValue, m_RampValue;

private:
    static CString NoValue() { return u" : ---"; }
    static CString Minutes(int minutes) { return CString::Formatted(u"%d min", minutes); }
    void CheckStepRadio() {
        this->CheckRadioButton(IDC_RADIO_STEP_05, IDC_RADIO_STEP_10,
                               m_nIncrement == 5 ? IDC_RADIO_STEP_05 : IDC_RADIO_STEP_10);
        this->CheckDlgButton(IDC_RADIO_STEP_10, m_nIncrement == 5 ? BST_UNCHECKED : BST_CHECKED);
        this->CheckDlgButton(IDC_RADIO_STEP_05, m_nIncrement == 5 ? BST_CHECKED : BST_UNCHECKED);
    }
    // The records name the alteration switch differently.
    static int PressureAlterOf(const Settings& s) {
        if constexpr (requires { s.GetPressureAlter(); })
            return s.GetPressureAlter();
        else
            return s.IsPressureAlter();
    }

    FixedFormRules m_rules;
};

}  // namespace modkit
