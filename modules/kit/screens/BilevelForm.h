#pragma once
// The bilevel settings form of both platforms (template 9063 under the same numbers): CPAP with
// the patient's pressure alteration, or bilevel with IPAP over EPAP, the triggers and rise time
// and, on the model that has one, the backup rate with its I:E ratio; the ramp group with its
// diagram. Every bar keeps its value within the limits of the record and its defaults, IPAP and
// EPAP pull each other and the ramp, and a rise the backup inspiration cannot reach disables
// Save with a warning in the message line. What each module adds stays in the module: its base
// view and hosts (a card and its groups, humidifier and circuit on the Tern form), the buttons a
// host shows, Save's road and the extra captions.
//
// `Traits` gives:
//   static int MinCpapPressure(const Settings&)  the lowest CPAP pressure of a record
//   static bool HasBackupRate(const Settings&)   the record is of the model with a backup rate
//   static constexpr int kCancelId               the Cancel button of the template
//   static constexpr int kKeptFlagBits           the flag word's bits Save keeps beside the form's
//   static constexpr bool kStepRadiosRefineBars  a step radio gives the backup bar page 1

#include <algorithm>
#include <span>

#include "common/base/CDM.h"
#include "common/controls/MyStaticCtrl.h"
#include "modules/kit/screens/CpapRules.h"
#include "modules/kit/screens/PressureForm.h"
#include "platform/ui/CFont.h"

namespace modkit {

// The flag word's bits the form edits; the low nibble is the form's.
inline constexpr int kBilevelFlagAlter = 0x01;
inline constexpr int kBilevelFlagMode = 0x08;
inline constexpr int kBilevelFormFlagBits = 0x0F;

// A control's caption from the string table.
struct FormCaption {
    int id;
    UINT text;
};

template <class Base, class Settings, class Traits>
class BilevelForm : public PressureForm<Base, Settings> {
    using Form = PressureForm<Base, Settings>;

public:
    // The controls of template 9063.
    enum : int {
        IDC_TITLE = 13005,
        IDC_MODE_GROUP = 10167,
        IDC_BUTTON_CPAP = 10002,
        IDC_BUTTON_BILEVEL = 9005,
        IDC_PRESSURE_GROUP = 13145,
        IDC_RADIO_STEP_05 = 13148,
        IDC_RADIO_STEP_10 = 13056,
        IDC_CPAP_CAPTION = 5032,
        IDC_CPAP_VALUE = 13174,
        IDC_CPAP_BAR = 13169,
        IDC_CHECK_TITRATION = 10490,
        IDC_BILEVEL_GROUP = 9004,
        IDC_EPAP_CAPTION = 9019,
        IDC_EPAP_VALUE = 9022,
        IDC_EPAP_BAR = 9018,
        IDC_IPAP_CAPTION = 9020,
        IDC_IPAP_VALUE = 9021,
        IDC_IPAP_BAR = 9017,
        IDC_CHECK_BACKUP = 9082,
        IDC_BACKUP_CAPTION = 9010,
        IDC_BACKUP_VALUE = 9015,
        IDC_BACKUP_BAR = 9023,
        IDC_IE_CAPTION = 9011,
        IDC_IE_VALUE = 9016,
        IDC_IE_BAR = 9006,
        IDC_RISE_CAPTION = 9012,
        IDC_RISE_VALUE = 9025,
        IDC_RISE_BAR = 9009,
        IDC_EXP_SENS_CAPTION = 9013,
        IDC_EXP_SENS_VALUE = 9024,
        IDC_EXP_SENS_BAR = 9007,
        IDC_INSP_SENS_CAPTION = 9014,
        IDC_INSP_SENS_VALUE = 9026,
        IDC_INSP_SENS_BAR = 9008,
        IDC_WARNING_BAND = 9031,
        IDC_RAMP_GROUP = 13067,
        IDC_RAMP_PLACEHOLDER = 13173,
        IDC_COMFORT_CAPTION = 13167,
        IDC_COMFORT_VALUE = 13143,
        IDC_COMFORT_BAR = 13168,
        IDC_MAX_RAMP_CAPTION = 13166,
        IDC_MAX_RAMP_VALUE = 13142,
        IDC_MAX_RAMP_BAR = 13165,
        IDC_RAMP_CAPTION = 13147,
        IDC_RAMP_VALUE = 13141,
        IDC_RAMP_BAR = 13146,
        IDC_BUTTON_ADVANCED = 10044,
        IDC_BUTTON_PROGRAMMED = 10036,
        IDC_BUTTON_DEFAULT = 13140,
        IDC_BUTTON_SAVE = 13172,
    };
    // The I:E bar's position is 245 less the code.
    static constexpr int kIECodeSum = 245;
    // A backup bar's position is the frequency less 30 (tenths of a breath per minute).
    static constexpr int kBackupOffset = 30;
    // The I:E codes the devices know.
    static constexpr int kIEMin = 105, kIEMax = 140;

    template <class... A>
    explicit BilevelForm(A&&... args) : Form(std::forward<A>(args)...) {
        this->MapCommand(IDC_BUTTON_CPAP, &BilevelForm::OnBnClickedButtonCpap);
        this->MapCommand(IDC_BUTTON_BILEVEL, &BilevelForm::OnBnClickedButtonBilevel);
        this->MapCommand(IDC_CHECK_PRESSURE_ALTER, &BilevelForm::OnBnClickedCheckPressurealter);
        this->MapCommandRange(IDC_RADIO_ALTER_M10, IDC_RADIO_ALTER_P10, &BilevelForm::OnSetPressureAlter);
        this->MapCommand(IDC_RADIO_STEP_05, &BilevelForm::OnBnClickedRadio05);
        this->MapCommand(IDC_RADIO_STEP_10, &BilevelForm::OnBnClickedRadio10);
        this->MapCommand(IDC_CHECK_BACKUP, &BilevelForm::OnBnClickedCheckBackupRate);
        this->MapCommand(IDC_BUTTON_PROGRAMMED, &BilevelForm::OnBnClickedButtonPrgReg);
        if constexpr (Traits::kCancelId != static_cast<int>(IDC_SETTINGS_CANCEL))
            this->MapCommand(Traits::kCancelId, &BilevelForm::OnBnClickedButtonCancel);
    }

    // Set by the hosts that edit a connected device's settings (the device view, the settings
    // dialog): Save then has the settings written.
    bool m_bOnline = false;
    // The device view's technician flag: shows Advanced Settings.
    bool m_bAdvanced = false;

    // ---- Limit rules, on the edited settings ----

    // The set pressure into the CPAP limits; the comfort pressure no higher than the patient
    // pressure (EPAP in bilevel mode) and no lower than the minimum.
    void CheckSetting() {
        Settings& s = this->m_Settings;
        const int lower = m_bBilevel ? s.GetMinPressure() : Traits::MinCpapPressure(s);
        s.SetConsPressure(cpap::ClampPressure(s.GetConsPressure(), {lower, s.GetMaxCPAPPressure()}));
        DWORD comfort = s.GetComfortPressure();
        const auto top = static_cast<DWORD>(m_bBilevel ? s.GetEPAPSetting() : static_cast<int>(s.GetPatientPressure()));
        if (comfort > top) comfort = top;
        if (comfort < static_cast<DWORD>(lower)) comfort = static_cast<DWORD>(lower);
        s.SetComfortPressure(comfort);
    }
    // Within EPAP and IPAP in bilevel mode, within the CPAP limits otherwise.
    void CheckPatientPressure(int& pressure) const {
        const Settings& s = this->m_Settings;
        if (m_bBilevel) {
            if (pressure < s.GetEPAPSetting())
                pressure = s.GetEPAPSetting();
            else if (pressure > s.GetIPAPSetting())
                pressure = s.GetIPAPSetting();
        } else {
            pressure = cpap::ClampPressure(pressure, CpapLimits());
        }
    }
    // `code` raised to the smallest code whose inspiration at the backup rate lasts at most 3 s.
    int CheckRatioIEBound(int code) const {
        const int f = this->m_Settings.GetBackUpFrequency() / 10;
        if (f <= 0) return code;
        int bound = kIEMin;
        while (((600 / f) * (1000 / (bound - 90))) / 10 > 300) bound += 5;
        // Below 4 breaths a minute no code of the device's (105 to 140) keeps the inspiration
        // within 3 s: the bound would be a code the device does not know, stored and sent on Save.
        bound = std::min(bound, kIEMax);
        return std::max(code, bound);
    }
    // The rise against the inspiratory time; Save is enabled only when it passes.
    bool CheckSlope() {
        const Settings& s = this->m_Settings;
        this->EnableItem(IDC_BUTTON_SAVE, false);
        const float e = static_cast<float>(s.GetIERatio());
        const float r = static_cast<float>(s.GetBackUpFrequency());
        const int t = s.GetRiseTime();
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
        const float needed = static_cast<float>(s.GetIPAPSetting() - s.GetEPAPSetting()) * d / 100.0f;
        // A backup frequency of 0 makes the inspiratory time infinite.
        if (r == 0.0f || ti >= needed) {
            this->EnableItem(IDC_BUTTON_SAVE, true);
            return true;
        }
        return false;
    }

    // ---- Modes, the pressure step, the alteration, the backup rate ----

    void OnBnClickedButtonCpap() {
        ShowCPAPCTRL(true);
        ShowBilevelCTRL(false);
        this->SetFocus();
        m_bBilevel = false;
        this->m_PatientPressure = static_cast<int>(this->m_Settings.GetPatientPressure());
        this->SetBarPosition(this->m_CPAPBar, this->m_Settings.GetConsPressure());
        UpdateHiding();
        this->m_Rampe.SetMinPressure(this->m_Settings.GetMinPressure());
        this->m_Rampe.SetDeltaPressure(0);
        this->UpdateRampGroup();
    }
    void OnBnClickedButtonBilevel() {
        ShowBilevelCTRL(true);
        ShowCPAPCTRL(false);
        this->SetFocus();
        m_bBilevel = true;
        RefreshBilevelLabels();
        this->m_PatientPressure = static_cast<int>(this->m_Settings.GetPatientPressure());
        this->UpdateRampGroup();
    }
    void OnBnClickedRadio05() {
        this->m_Increment = 5;
        UpdateScrollBarsInc();
    }
    // The four pressure bars off the 1.0 grid move up to it, as a thumb released there would.
    void OnBnClickedRadio10() {
        this->m_Increment = 10;
        UpdateScrollBarsInc();
        for (CScrollBar* bar : {&this->m_CPAPBar, &m_IPAPBar, &m_EPAPBar, &this->m_ComfortBar}) {
            if (!bar->GetSafeHwnd()) continue;
            const int position = bar->GetScrollPos();
            if (position % 10 == 0) continue;
            const int next = (position / 10 + 1) * 10;
            this->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(next)),
                              reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
        }
    }
    // The bars' pages after a step radio, each keeping its highest position.
    void UpdateScrollBarsInc() {
        SetPressurePages();
        if constexpr (Traits::kStepRadiosRefineBars) {
            for (CScrollBar* bar : {&m_BackupBar, &m_ExpSensBar, &m_InspSensBar, &m_RiseBar})
                if (bar->GetSafeHwnd()) SetPage(*bar, 1);
            if (m_IEBar.GetSafeHwnd()) SetPage(m_IEBar, kIEPage);
        }
    }
    void OnSetPressureAlter(UINT id) {
        int value = this->m_CPAPBar.GetScrollPos() + AlterOffsetOf(id);
        CheckPatientPressure(value);
        this->m_PatientPressure = value;
        this->ShowPatientPressure();
        this->UpdateRampGroup();
    }
    void OnBnClickedCheckBackupRate() {
        this->UpdateData(TRUE);
        if (m_BackupRate) {
            m_BackupBar.EnableWindow(TRUE);
            for (int id : kIEControls) this->ShowItem(id, true);
            this->m_Settings.SetBackUpFrequency(m_BackupBar.GetScrollPos() + kBackupOffset);
            UpdateStatic(&m_BackupBar);
        } else {
            DisableBackUpRate();
        }
    }
    void DisableBackUpRate() {
        m_BackupRate = 0;
        m_BackupBar.EnableWindow(FALSE);
        for (int id : kIEControls) this->ShowItem(id, false);
        m_BackupValue.SetWindowText(u"0" + LoadText(IDS_BPM));
        this->m_Settings.SetBackUpFrequency(0);
    }

    // ---- The form's hooks ----

    void UpdateHiding() override {
        if (m_bBilevel) return;
        const bool show = this->IsDlgButtonChecked(IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED;
        for (const AlterRadio& r : kAlterRadios) {
            this->ShowItem(r.radio, show);
            this->ShowItem(r.label, show);
        }
        this->ShowItem(IDC_PATIENT_PRESSURE, show);
        if (!show) return;
        if (this->GetCheckedRadioButton(IDC_RADIO_ALTER_M10, IDC_RADIO_ALTER_P10) == 0)
            this->CheckRadioButton(IDC_RADIO_ALTER_M10, IDC_RADIO_ALTER_P10, IDC_RADIO_ALTER_0);
        int patient = this->m_CPAPBar.GetScrollPos() + this->SelectedAlterOffset();
        CheckPatientPressure(patient);
        this->m_PatientPressure = patient;
    }
    // A disabled bar's text stays as it was.
    void UpdateStatic(CScrollBar* bar) override {
        if (!bar || !bar->GetSafeHwnd() || !bar->IsWindowEnabled()) return;
        const int position = bar->GetScrollPos();
        CString text;
        if (bar == &this->m_CPAPBar) {
            this->m_CPAPValue.SetWindowText(this->PressureText(u"%2.1f %s", position));
        } else if (bar == &m_EPAPBar) {
            m_EPAPValue.SetWindowText(this->PressureText(u" %2.1f%s", position));
        } else if (bar == &m_IPAPBar) {
            m_IPAPValue.SetWindowText(this->PressureText(u"%2.1f%s", position));
        } else if (bar == &m_BackupBar) {
            text.Format(u"%2.f %s", position / 10.0 + 3, LoadText(IDS_BPM));
            m_BackupValue.SetWindowText(text);
        } else if (bar == &m_IEBar) {
            Settings::GetIERatioString(kIECodeSum - position, text);
            m_IEValue.SetWindowText(text);
        } else if (bar == &m_ExpSensBar || bar == &m_InspSensBar || bar == &m_RiseBar) {
            text.Format(u"%d", position);
            (bar == &m_ExpSensBar    ? m_ExpSensValue
             : bar == &m_InspSensBar ? m_InspSensValue
                                     : m_RiseValue)
                .SetWindowText(text);
        } else if (bar == &this->m_ComfortBar) {
            this->m_ComfortValue.SetWindowText(this->PressureText(u"%2.1f %s", position));
            this->m_Rampe.SetInitPressure(position);
        } else {
            this->UpdateRampLabel(bar, position);
        }
    }
    void UpdateRampScrolls() override {
        const Settings& s = this->m_Settings;
        const int epap = m_EPAPBar.GetScrollPos();
        const int ipap = m_IPAPBar.GetScrollPos();
        const int p = this->m_PatientPressure;
        const int pmin = s.GetMinPressure();
        const int step = std::max(this->m_Increment, 1);
        const int maxRamp = this->m_MaxRampBar.GetScrollPos();
        const int ramp = this->m_RampBar.GetScrollPos();

        // 1. Comfort pressure: a ramp that rises and has time to.
        const bool comfort = ((m_bBilevel && epap < ipap && epap != pmin) || (!m_bBilevel && pmin + step < p)) &&
                             maxRamp != 0 && ramp != 0;
        if (comfort != (this->m_ComfortBar.IsWindowEnabled() != FALSE)) {
            this->m_ComfortBar.EnableWindow(comfort);
            this->EnableItem(IDC_COMFORT_VALUE, comfort);
            this->EnableItem(IDC_COMFORT_CAPTION, comfort);
        }
        // 2. The maximum ramp time is always open.
        if (!this->m_MaxRampBar.IsWindowEnabled()) {
            this->m_MaxRampBar.EnableWindow(TRUE);
            this->EnableItem(IDC_MAX_RAMP_VALUE, true);
            this->EnableItem(IDC_MAX_RAMP_CAPTION, true);
        }
        // 3. Ramp time.
        const bool rampOn = ((m_bBilevel && epap < ipap) || (!m_bBilevel && pmin < p)) && maxRamp != 0;
        if (rampOn != (this->m_RampBar.IsWindowEnabled() != FALSE)) {
            this->m_RampBar.EnableWindow(rampOn);
            this->EnableItem(IDC_RAMP_VALUE, rampOn);
            this->EnableItem(IDC_RAMP_CAPTION, rampOn);
        }
        // 4. The comfort pressure reaches EPAP, or one step below the rounded patient pressure.
        {
            const int bottom = m_bBilevel ? pmin : Traits::MinCpapPressure(s);
            const int top = m_bBilevel ? std::max(epap, bottom)
                                       : cpap::RoundedComfortMaximum(p, step, {bottom, s.GetMaxPressure()});
            KeepWithin(this->m_ComfortBar, bottom, top);
        }
        // 5. The ramp time reaches the maximum ramp time.
        {
            int minimum = 0, maximum = 0;
            this->m_RampBar.GetScrollRange(&minimum, &maximum);
            KeepWithin(this->m_RampBar, minimum, std::max(maxRamp, minimum));
        }
        // 6. The labels feed the diagram.
        UpdateStatic(&this->m_ComfortBar);
        UpdateStatic(&this->m_MaxRampBar);
        UpdateStatic(&this->m_RampBar);
    }
    void UpdateRampDiagram() override {
        const Settings& s = this->m_Settings;
        Rampe& r = this->m_Rampe;
        if (m_bBilevel) {
            r.SetMinPressure(s.GetMinPressure());
            r.SetMaxPressureLimit(s.GetMaxPressure());
            r.SetMaxPressure(m_IPAPBar.GetScrollPos());
            r.SetDeltaPressure(m_EPAPBar.GetScrollPos());
            r.SetPressure(m_IPAPBar.GetScrollPos());
        } else {
            r.SetMinPressure(Traits::MinCpapPressure(s));
            r.SetMaxPressure(this->m_PatientPressure);
            r.SetPressure(this->m_PatientPressure);
        }
        r.SetMaxRampTime(this->m_MaxRampBar.GetScrollPos());
        r.SetInitPressure(this->m_ComfortBar.GetScrollPos());
        r.SetTimeRamp();
        r.SetRampTime(this->m_RampBar.GetScrollPos());
    }

    // ---- For the hosts and the tests ----

    bool IsBilevelMode() const { return m_bBilevel; }
    const CString& GetWarning() const { return m_WarningBand.GetMessage(); }
    const CString& GetWarningText(int index) const { return m_WarningTexts[index]; }

    // A warning text laid out for the two-row band: one over 50 characters is broken at its last
    // space within the first 50 (a line feed in front when there is none).
    static CString PrepareWarning(const CString& text) {
        if (text.GetLength() <= kWarningWidth) return text;
        const int space = text.Left(kWarningWidth).ReverseFind(u' ');
        if (space < 0) return u"\n" + text;
        return text.Left(space) + u"\n" + text.Mid(space + 1);
    }

protected:
    // The texts the form's steps use.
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

    void DoDataExchange(CDataExchange* dx) override {
        Form::DoDataExchange(dx);
        DDX_Check(dx, IDC_CHECK_BACKUP, m_BackupRate);
    }

    // Everything the form loads from the two records, in order: the warnings and the title's
    // font, the mode and the record's own limits, the unit and window text, the pressure step,
    // the bars, the alteration and the patient's pressure, the ramp bars and diagram, the
    // captions (`moduleCaptions` after the form's own), the mode's controls, titration off.
    // Marks the controls loaded.
    void LoadBilevelControls(CFont* titleFont, std::span<const FormCaption> moduleCaptions) {
        // Warnings and title font.
        for (int i = 0; i < 5; ++i)
            m_WarningTexts[i] = PrepareWarning(LoadText(IDS_WARNING_FIRST + static_cast<UINT>(i)));
        if (!m_WarningBand.GetSafeHwnd()) m_WarningBand.SubclassDlgItem(IDC_WARNING_BAND, this);
        if (CWnd* title = this->GetDlgItem(IDC_TITLE); title && titleFont) title->SetFont(titleFont);

        // Mode and the record's own limits.
        m_bBilevel = this->m_Settings.IsBilevelEnabled();
        CheckSetting();

        // Unit, window text, pressure step.
        this->LoadUnit();
        this->LoadStepRadios(u"%.01f %s");

        // The bars, in order.
        const Settings& s = this->m_Settings;
        const Settings& d = this->m_DefaultSettings;
        const int step = this->m_Increment;
        this->InitScrollBar(this->m_CPAPValue, IDC_CPAP_VALUE, this->m_CPAPBar, IDC_CPAP_BAR, s.GetConsPressure(),
                            Traits::MinCpapPressure(d), d.GetMaxCPAPPressure(), step);
        this->InitScrollBar(m_EPAPValue, IDC_EPAP_VALUE, m_EPAPBar, IDC_EPAP_BAR, s.GetEPAPSetting(),
                            s.GetMinPressure(), s.GetMaxCPAPPressure(), step);
        this->InitScrollBar(m_IPAPValue, IDC_IPAP_VALUE, m_IPAPBar, IDC_IPAP_BAR, s.GetIPAPSetting(),
                            s.GetMinPressure(), s.GetMaxPressure(), step);
        const int bound = CheckRatioIEBound(kIEMin);
        const int code = CheckRatioIEBound(s.GetIERatio());
        this->m_Settings.SetIERatio(code);
        this->InitScrollBar(m_IEValue, IDC_IE_VALUE, m_IEBar, IDC_IE_BAR, kIECodeSum - code, kIEMin, kIEMax, kIEPage);
        SetIERange(bound, code);

        // Backup rate.
        const bool backup = s.GetBackUpFrequency() != 0;
        this->InitScrollBar(m_BackupValue, IDC_BACKUP_VALUE, m_BackupBar, IDC_BACKUP_BAR,
                            (backup ? s.GetBackUpFrequency() : d.GetBackUpFrequency()) - kBackupOffset, kBackupMin,
                            kBackupMax, kBackupPage);
        if (!backup) DisableBackUpRate();
        m_BackupRate = 0;
        if (Traits::HasBackupRate(s)) {
            if (backup) {
                this->CheckDlgButton(IDC_CHECK_BACKUP, BST_CHECKED);
                m_BackupRate = 1;
            } else {
                this->CheckDlgButton(IDC_CHECK_BACKUP, BST_UNCHECKED);
            }
        } else {
            this->ShowItem(IDC_CHECK_BACKUP, false);
        }
        this->InitScrollBar(m_ExpSensValue, IDC_EXP_SENS_VALUE, m_ExpSensBar, IDC_EXP_SENS_BAR,
                            s.GetSensibiliteExpiBil(), 1, 10, 1);
        this->InitScrollBar(m_InspSensValue, IDC_INSP_SENS_VALUE, m_InspSensBar, IDC_INSP_SENS_BAR,
                            s.GetSensibiliteInspiBil(), 1, 10, 1);
        this->InitScrollBar(m_RiseValue, IDC_RISE_VALUE, m_RiseBar, IDC_RISE_BAR, s.GetRiseTime(), 1, 5, 1);

        // Pressure alteration.
        this->CheckDlgButton(IDC_CHECK_PRESSURE_ALTER, BST_UNCHECKED);
        for (const AlterRadio& r : kAlterRadios) {
            this->CheckDlgButton(r.radio, BST_UNCHECKED);
            this->SetDlgItemText(r.label, CString(r.text) + this->m_Unit);
        }
        if (s.IsPressureAlter()) {
            this->CheckDlgButton(IDC_CHECK_PRESSURE_ALTER, BST_CHECKED);
            for (const AlterRadio& r : kAlterRadios) this->EnableItem(r.radio, true);
            this->SelectAlterRadio(s.GetConsPressure(), static_cast<int>(s.GetPatientPressure()));
        }

        // The patient's pressure.
        if (s.IsPressureAlter()) {
            this->m_PatientPressure = static_cast<int>(s.GetPatientPressure());
            CheckPatientPressure(this->m_PatientPressure);
        } else {
            this->m_PatientPressure = s.GetConsPressure();
        }
        this->ShowPatientPressure();

        // Ramp bars.
        this->InitScrollBar(this->m_RampValue, IDC_RAMP_VALUE, this->m_RampBar, IDC_RAMP_BAR,
                            static_cast<int>(s.GetRampTime()), 0, static_cast<int>(s.GetMaxRampTime()), kRampStep);
        this->InitScrollBar(this->m_MaxRampValue, IDC_MAX_RAMP_VALUE, this->m_MaxRampBar, IDC_MAX_RAMP_BAR,
                            static_cast<int>(s.GetMaxRampTime()), 0, kMaxRampTimeLimit, kRampStep);
        this->InitScrollBar(this->m_ComfortValue, IDC_COMFORT_VALUE, this->m_ComfortBar, IDC_COMFORT_BAR,
                            static_cast<int>(s.GetComfortPressure()),
                            m_bBilevel ? s.GetMinPressure() : Traits::MinCpapPressure(s), s.GetMaxPressure(), step);
        if (m_bBilevel) {
            UpdateStatic(&m_EPAPBar);
            UpdateStatic(&m_IPAPBar);
        } else {
            this->SetBarPosition(this->m_CPAPBar, s.GetConsPressure());
        }
        UpdateStatic(&this->m_ComfortBar);

        // The ramp diagram in the place of its group box.
        this->PlaceRampDiagram();
        this->m_Rampe.SetMaxRampTimeLimit(kMaxRampTimeLimit);
        this->m_Rampe.SetTimeRamp();
        this->m_Rampe.SetMinPressure(s.GetLimMiniPressure());
        this->m_Rampe.SetMaxPressureLimit(s.GetMaxPressure());
        this->UpdateRampGroup();

        // Captions, the mode's controls, titration off.
        static constexpr FormCaption kCaptions[] = {
            {IDC_TITLE, IDS_SETTINGS},
            {IDC_BUTTON_DEFAULT, IDS_DEFAULT},
            {Traits::kCancelId, IDS_CANCEL},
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
            {IDC_CHECK_PRESSURE_ALTER, IDS_PRESSURE_ALTER},
        };
        for (const FormCaption& c : kCaptions) this->SetCaption(c.id, c.text);
        for (const FormCaption& c : moduleCaptions) this->SetCaption(c.id, c.text);
        ShowBilevelCTRL(m_bBilevel);
        ShowCPAPCTRL(!m_bBilevel);
        UpdateHiding();
        this->HideTitration();
        this->m_InitCTRLDone = true;
    }

    // The controls into the edited settings: the mode and alteration bits (the others below
    // `Traits::kKeptFlagBits` kept, titration cleared), the CPAP pressures in CPAP mode, the
    // ramp, and in bilevel mode IPAP, EPAP, the backup rate by model and check box, the triggers
    // and rise time.
    void CollectPressures() {
        Settings& s = this->m_Settings;
        this->UpdateData(TRUE);

        int flags = (s.GetEnableDisableFlag() & Traits::kKeptFlagBits) & ~kBilevelFormFlagBits;
        if (m_bBilevel) flags |= kBilevelFlagMode;
        if (!m_bBilevel) {
            const int position = this->m_CPAPBar.GetScrollPos();
            s.SetConsPressure(position);
            int patient = position;
            if (this->IsDlgButtonChecked(IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED) {
                flags |= kBilevelFlagAlter;
                patient += this->SelectedAlterOffset();
                CheckPatientPressure(patient);
            }
            s.SetPatientPressure(static_cast<unsigned>(std::max(patient, 0)));
        }
        s.SetEnableDisableFlag(flags);
        s.SetTitrationFlag(this->m_Titration != 0);
        s.SetRampTime(static_cast<DWORD>(this->m_RampBar.GetScrollPos()));
        s.SetMaxRampTime(static_cast<DWORD>(this->m_MaxRampBar.GetScrollPos()));
        s.SetComfortPressure(static_cast<DWORD>(this->m_ComfortBar.GetScrollPos()));
        if (m_bBilevel) {
            s.SetLowPressureSetting(m_EPAPBar.GetScrollPos());
            s.SetHighPressureSetting(m_IPAPBar.GetScrollPos());
            if (!Traits::HasBackupRate(s)) {
                s.SetBackUpFrequency(0);
                s.SetIERatio(kIENoBackup);
            } else if (m_BackupRate) {
                s.SetBackUpFrequency(m_BackupBar.GetScrollPos() + kBackupOffset);
                s.SetIERatio(kIECodeSum - m_IEBar.GetScrollPos());
            } else {
                s.SetBackUpFrequency(0);
                s.SetIERatio(this->m_DefaultSettings.GetIERatio());
            }
            s.SetSensibiliteInspiBil(m_InspSensBar.GetScrollPos());
            s.SetSensibiliteExpiBil(m_ExpSensBar.GetScrollPos());
            s.SetRiseTime(m_RiseBar.GetScrollPos());
        }
    }

    // Default's pressures, ramp and bilevel fields from the default record, the device's unit
    // kept, the 1.0 step, every bar placed, the alteration of the defaults, the mode's controls.
    void DefaultPressures() {
        Settings& s = this->m_Settings;
        const Settings& d = this->m_DefaultSettings;
        s.SetHighPressureSetting(d.GetIPAPSetting());
        s.SetLowPressureSetting(d.GetEPAPSetting());
        s.SetRampTime(d.GetRampTime());
        s.SetMaxRampTime(d.GetMaxRampTime());
        s.SetComfortPressure(d.GetComfortPressure());
        s.SetPatientPressure(d.GetPatientPressure());
        s.SetConsPressure(d.GetConsPressure());
        s.SetBackUpFrequency(d.GetBackUpFrequency());
        s.SetIERatio(d.GetIERatio());
        s.SetSensibiliteInspiBil(d.GetSensibiliteInspiBil());
        s.SetSensibiliteExpiBil(d.GetSensibiliteExpiBil());
        s.SetRiseTime(d.GetRiseTime());
        s.SetMinPressure(d.GetMinPressure());
        s.SetMaxPressure(d.GetMaxPressure());
        m_bBilevel = d.IsBilevelEnabled();
        ShowBilevelCTRL(m_bBilevel);
        ShowCPAPCTRL(!m_bBilevel);
        s.SetPressureUnit(this->m_PressureUnit);
        // The labels stay in the unit the record now has.
        s.GetPressureUnitString(this->m_Unit);
        this->m_UnitFactor = s.GetPressureUnitCoeff();
        this->ResetStep();
        SetPressurePages();
        if (!m_bBilevel) this->m_PatientPressure = static_cast<int>(d.GetPatientPressure());
        m_EPAPBar.SetScrollPos(d.GetEPAPSetting(), TRUE);
        m_IPAPBar.SetScrollPos(d.GetIPAPSetting(), TRUE);
        this->m_CPAPBar.SetScrollPos(d.GetConsPressure(), TRUE);
        UpdateStatic(m_bBilevel ? &m_IPAPBar : &this->m_CPAPBar);
        UpdateStatic(&m_EPAPBar);
        this->m_ComfortBar.SetScrollPos(static_cast<int>(d.GetComfortPressure()), TRUE);
        this->m_ComfortBar.EnableWindow(TRUE);
        this->EnableItem(IDC_COMFORT_VALUE, true);
        this->EnableItem(IDC_COMFORT_CAPTION, true);
        UpdateStatic(&this->m_ComfortBar);
        this->SetBarPosition(this->m_MaxRampBar, static_cast<int>(d.GetMaxRampTime()));
        this->m_RampBar.SetScrollRange(0, this->m_MaxRampBar.GetScrollPos() + kRampStep - 1, FALSE);
        this->SetBarPosition(this->m_RampBar, static_cast<int>(d.GetRampTime()));
        UpdateHiding();
        this->SetBarPosition(m_BackupBar, d.GetBackUpFrequency() - kBackupOffset);
        this->SetBarPosition(m_IEBar, kIECodeSum - d.GetIERatio());
        this->SetBarPosition(m_ExpSensBar, d.GetSensibiliteExpiBil());
        this->SetBarPosition(m_InspSensBar, d.GetSensibiliteInspiBil());
        this->SetBarPosition(m_RiseBar, d.GetRiseTime());
        this->CheckDlgButton(IDC_CHECK_PRESSURE_ALTER, BST_UNCHECKED);
        if (d.GetEnableDisableFlag() & kBilevelFlagAlter) {
            this->CheckDlgButton(IDC_CHECK_PRESSURE_ALTER, BST_CHECKED);
            this->SelectAlterRadio(d.GetConsPressure(), static_cast<int>(d.GetPatientPressure()));
        }
        this->m_PatientPressure = this->m_CPAPBar.GetScrollPos();
        CheckPatientPressure(this->m_PatientPressure);
        this->ShowPatientPressure();
        this->UpdateRampGroup();
    }

    void OnHScroll(UINT code, UINT pos, CScrollBar* reported) override {
        CScrollBar* bar = OwnBar(reported);
        if (!bar) {
            Form::OnHScroll(code, pos, reported);
            return;
        }
        int thumbStep = 1;
        if (bar == &this->m_RampBar || bar == &this->m_MaxRampBar || bar == &m_IEBar)
            thumbStep = 5;
        else if (bar == &this->m_ComfortBar || bar == &this->m_CPAPBar || bar == &m_EPAPBar || bar == &m_IPAPBar)
            thumbStep = this->m_Increment;
        else if (bar == &m_BackupBar)
            thumbStep = 10;
        if (!ApplyScroll(*bar, code, pos, thumbStep)) return;
        CString space(u" ");
        m_WarningBand.SetMessage(space);
        UpdateStatic(bar);
        const int value = bar->GetScrollPos();
        Settings& s = this->m_Settings;
        const int step = this->m_Increment;

        if (bar == &m_BackupBar) {
            s.SetBackUpFrequency(value + kBackupOffset);
            const int bound = CheckRatioIEBound(kIEMin);
            s.SetIERatio(std::max(s.GetIERatio(), bound));
            SetIERange(bound, s.GetIERatio());
            UpdateStatic(&m_IEBar);
            CheckSlopeAfter(WARN_BACKUP);
        } else if (bar == &m_IEBar) {
            int position = value;
            if (position % 5 != 0) position = CDM::Round(position / 5.0) * 5;
            const int ie = CheckRatioIEBound(kIECodeSum - position);
            m_IEBar.SetScrollPos(kIECodeSum - ie, TRUE);
            s.SetIERatio(ie);
            UpdateStatic(&m_IEBar);
            CheckSlopeAfter(WARN_IE);
        } else if (bar == &m_RiseBar) {
            s.SetRiseTime(value);
            CheckSlopeAfter(WARN_RISE);
        } else if (bar == &m_IPAPBar) {
            // IPAP resets the ramp only once it comes to EPAP, and then pulls EPAP down with it.
            s.SetHighPressureSetting(value);
            const int epap = m_EPAPBar.GetScrollPos();
            if (value < epap + step - 1) {
                this->m_RampBar.SetScrollPos(0, this->m_RampBar.IsWindowEnabled());
                UpdateStatic(&this->m_RampBar);
                if (value <= epap) {
                    m_EPAPBar.SetScrollPos(value, TRUE);
                    s.SetLowPressureSetting(value);
                    UpdateStatic(&m_EPAPBar);
                }
            }
            this->UpdateRampGroup();
            CheckSlopeAfter(WARN_DELTA);
        } else if (bar == &m_EPAPBar) {
            // EPAP resets the ramp as soon as it comes within a step of IPAP, and pushes IPAP up.
            s.SetLowPressureSetting(value);
            const int ipap = m_IPAPBar.GetScrollPos();
            if (value > ipap - step - 1) {
                this->m_RampBar.SetScrollPos(0, this->m_RampBar.IsWindowEnabled());
                UpdateStatic(&this->m_RampBar);
                if (value > ipap) {
                    m_IPAPBar.SetScrollPos(value, TRUE);
                    UpdateStatic(&m_IPAPBar);
                    s.SetHighPressureSetting(value);
                }
            }
            this->UpdateRampGroup();
            CheckSlopeAfter(WARN_DELTA);
        } else if (bar == &this->m_CPAPBar) {
            int patient = value;
            if (this->IsDlgButtonChecked(IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED)
                patient += this->SelectedAlterOffset();
            this->m_PatientPressure = cpap::ClampPressure(patient, CpapLimits());
            this->ShowPatientPressure();
            this->UpdateRampGroup();
        } else if (bar == &this->m_RampBar || bar == &this->m_ComfortBar || bar == &this->m_MaxRampBar) {
            this->UpdateRampGroup();
        }
    }

    void ShowBilevelCTRL(bool show) {
        this->EnableItem(IDC_BUTTON_BILEVEL, !show);
        if (show) this->EnableItem(IDC_BUTTON_CPAP, true);
        for (int id : kBilevelControls) this->ShowItem(id, show);
        const bool backup = Traits::HasBackupRate(this->m_Settings);
        for (int id : kBackupControls) this->ShowItem(id, show && backup);
        for (int id : kIEControls) this->ShowItem(id, show && backup && m_BackupRate != 0);
        if (show) {
            for (int id : kCPAPControls) this->ShowItem(id, false);
            this->ShowItem(IDC_PATIENT_PRESSURE, false);
            for (const AlterRadio& r : kAlterRadios) {
                this->ShowItem(r.radio, false);
                this->ShowItem(r.label, false);
            }
        }
    }
    void ShowCPAPCTRL(bool show) {
        this->EnableItem(IDC_BUTTON_CPAP, !show);
        if (show) this->EnableItem(IDC_BUTTON_BILEVEL, true);
        for (int id : kCPAPControls) this->ShowItem(id, show);
        const bool alter = show && this->IsDlgButtonChecked(IDC_CHECK_PRESSURE_ALTER) == BST_CHECKED;
        this->ShowItem(IDC_PATIENT_PRESSURE, alter);
        for (const AlterRadio& r : kAlterRadios) {
            this->ShowItem(r.radio, alter);
            this->ShowItem(r.label, alter);
        }
        if (show) {
            for (int id : kBilevelControls) this->ShowItem(id, false);
            for (int id : kBackupControls) this->ShowItem(id, false);
            for (int id : kIEControls) this->ShowItem(id, false);
        }
    }

    CScrollBar m_EPAPBar, m_IPAPBar, m_BackupBar, m_IEBar, m_ExpSensBar, m_InspSensBar, m_RiseBar;
    CStatic m_EPAPValue, m_IPAPValue, m_BackupValue, m_IEValue, m_ExpSensValue, m_InspSensValue, m_RiseValue;
    MyStaticCtrl m_WarningBand;
    CString m_WarningTexts[5];

    bool m_bBilevel = false;
    int m_BackupRate = 0;

private:
    static constexpr int kBackupMin = 10, kBackupMax = 220, kBackupPage = 10;
    static constexpr int kIEPage = 5;
    // The I:E code Save writes for a model without a backup rate.
    static constexpr int kIENoBackup = 120;
    static constexpr int kWarningWidth = 50;

    static constexpr int kBilevelControls[] = {
        IDC_EPAP_CAPTION, IDC_EPAP_VALUE,        IDC_EPAP_BAR,         IDC_IPAP_CAPTION,
        IDC_IPAP_VALUE,   IDC_IPAP_BAR,          IDC_EXP_SENS_CAPTION, IDC_EXP_SENS_VALUE,
        IDC_EXP_SENS_BAR, IDC_INSP_SENS_CAPTION, IDC_INSP_SENS_VALUE,  IDC_INSP_SENS_BAR,
        IDC_RISE_CAPTION, IDC_RISE_VALUE,        IDC_RISE_BAR,         IDC_BILEVEL_GROUP,
    };
    static constexpr int kBackupControls[] = {IDC_BACKUP_CAPTION, IDC_BACKUP_VALUE, IDC_BACKUP_BAR, IDC_WARNING_BAND,
                                              IDC_CHECK_BACKUP};
    static constexpr int kIEControls[] = {IDC_IE_CAPTION, IDC_IE_VALUE, IDC_IE_BAR};
    static constexpr int kCPAPControls[] = {IDC_CPAP_CAPTION, IDC_CPAP_VALUE, IDC_CPAP_BAR, IDC_CHECK_PRESSURE_ALTER};

    // The four pressure bars step by the pressure step.
    void SetPressurePages() {
        for (CScrollBar* bar : {&this->m_CPAPBar, &this->m_ComfortBar, &m_EPAPBar, &m_IPAPBar})
            if (bar->GetSafeHwnd()) SetPage(*bar, this->m_Increment);
    }
    cpap::PressureLimits CpapLimits() const {
        return {Traits::MinCpapPressure(this->m_Settings), this->m_Settings.GetMaxCPAPPressure()};
    }
    void RefreshBilevelLabels() {
        for (CScrollBar* bar :
             {&m_IPAPBar, &m_EPAPBar, &m_BackupBar, &m_IEBar, &m_ExpSensBar, &m_InspSensBar, &m_RiseBar})
            UpdateStatic(bar);
    }
    // The I:E bar's range from code 140 down to `bound`, its thumb at `code`.
    void SetIERange(int bound, int code) {
        m_IEBar.SetScrollRange(kIECodeSum - std::max(kIEMax, bound), kIECodeSum + kIEPage - 1 - bound, TRUE);
        m_IEBar.SetScrollPos(kIECodeSum - code, TRUE);
    }
    // The bar's reachable range [minimum, highest]; a position outside is brought inside.
    static void KeepWithin(CScrollBar& bar, int minimum, int highest) {
        SetReachableRange(bar, minimum, highest);
        const int position = bar.GetScrollPos();
        if (position > highest)
            bar.SetScrollPos(highest, TRUE);
        else if (position < minimum)
            bar.SetScrollPos(minimum, TRUE);
    }
    // The rise check after a change of `warning`'s setting: the warning shown when it fails.
    void CheckSlopeAfter(int warning) {
        if (!CheckSlope()) m_WarningBand.SetMessage(m_WarningTexts[warning]);
    }
    // The bar reported is the platform's object for the item; ours by its window.
    CScrollBar* OwnBar(const CScrollBar* reported) {
        if (!reported) return nullptr;
        CScrollBar* bars[] = {&this->m_CPAPBar, &m_EPAPBar,          &m_IPAPBar,         &m_BackupBar,
                              &m_IEBar,         &m_ExpSensBar,       &m_InspSensBar,     &m_RiseBar,
                              &this->m_RampBar, &this->m_MaxRampBar, &this->m_ComfortBar};
        for (CScrollBar* b : bars)
            if (b->GetSafeHwnd() && b->GetSafeHwnd() == reported->GetSafeHwnd()) return b;
        return nullptr;
    }
};

}  // namespace modkit
