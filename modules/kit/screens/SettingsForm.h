#pragma once
// What every device module's settings form does the same way, whatever its fields: where Cancel
// and the programmed-sets button go for each of the form's three hosts (the memory-card editing of
// the main program, the device view, a settings dialog), the pale panel colour of its background
// and controls, the link hand-over asked of the device view, and showing or hiding the circuit and
// humidifier groups. `Base` is the form view the module's form derives from; it holds the card
// being edited in `m_pSCard` (null when the form edits a connected device), or declares it a
// `std::nullptr_t` when its forms never edit one.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/dialogs/MsgDlg.h"
#include "modules/kit/screens/ScrollSetting.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CGdiObject.h"
#include "plover/card/CDeviceSCard.h"

namespace modkit {

// Commands the forms send.
enum : UINT {
    IDC_SETTINGS_CANCEL = 2,
    CMD_LEAVE_SETTINGS = 10001,
    CMD_WRITE_SETTINGS = 10167,
    CMD_PROGRAMMED_SETS = 10168,
    CMD_CARD_SETTINGS_DONE = 1115,
};

// The controls the two group switches show or hide.
enum : int {
    IDC_CIRCUIT_FIRST = 10643,
    IDC_CIRCUIT_LAST = 10647,
    IDC_CIRCUIT_GROUP = 10658,
    IDC_HUMIDIFIER_GROUP = 10660,
    IDC_HUMIDIFIER_FIRST = 10666,
    IDC_HUMIDIFIER_LAST = 10687,
};

// The patient circuit's radios, the humidifier's switch and level radios (off, then 1 to 10) and
// the patient's pressure alteration: the same controls on every Tern form.
enum : int {
    IDC_RADIO_22MM = 10643,
    IDC_RADIO_22MM_HH = 10644,
    IDC_RADIO_15MM = 10645,
    IDC_RADIO_15MM_HH = 10646,
    IDC_RADIO_SPECIFIC = 10647,
    IDC_CHECK_HH_INHIBITED = 10666,
    IDC_RADIO_HH_OFF = 10667,
    IDC_RADIO_HH_LAST = 10677,
    IDC_CHECK_PRESSURE_ALTER = 13158,
    IDC_PATIENT_PRESSURE = 5031,
    IDC_RADIO_ALTER_M10 = 13159,
    IDC_RADIO_ALTER_M05 = 13160,
    IDC_RADIO_ALTER_0 = 13161,
    IDC_RADIO_ALTER_P05 = 13162,
    IDC_RADIO_ALTER_P10 = 13163,
    IDC_LABEL_ALTER_M10 = 13154,
    IDC_LABEL_ALTER_M05 = 13151,
    IDC_LABEL_ALTER_0 = 13152,
    IDC_LABEL_ALTER_P05 = 13155,
    IDC_LABEL_ALTER_P10 = 13153,
};

// The alteration radios in order, with their labels, their offset from the prescribed pressure in
// tenths of cmH2O and the label's text before the unit.
struct AlterRadio {
    int radio;
    int label;
    int offset;
    const char16_t* text;
};
inline constexpr AlterRadio kAlterRadios[5] = {
    {IDC_RADIO_ALTER_M10, IDC_LABEL_ALTER_M10, -10, u"-1.0"}, {IDC_RADIO_ALTER_M05, IDC_LABEL_ALTER_M05, -5, u"-0.5"},
    {IDC_RADIO_ALTER_0, IDC_LABEL_ALTER_0, 0, u" 0.0"},       {IDC_RADIO_ALTER_P05, IDC_LABEL_ALTER_P05, 5, u"+0.5"},
    {IDC_RADIO_ALTER_P10, IDC_LABEL_ALTER_P10, 10, u"+1.0"},
};
// The offset of an alteration radio; 0 for any other id.
inline int AlterOffsetOf(UINT radio) {
    for (const AlterRadio& r : kAlterRadios)
        if (static_cast<UINT>(r.radio) == radio) return r.offset;
    return 0;
}

// The pressure step of the forms, [Settings] "Increment" of the program's profile, in tenths of
// cmH2O. 0, a negative number or garbage in the file would be a step of nothing: read as 10.
inline constexpr int kDefaultIncrement = 10;
inline int ReadSettingsIncrement() {
    const int increment = CWinAppProfile().GetProfileInt(u"Settings", u"Increment", kDefaultIncrement);
    return increment > 0 ? increment : kDefaultIncrement;
}
inline void WriteSettingsIncrement(int increment) {
    CWinAppProfile().WriteProfileInt(u"Settings", u"Increment", increment);
}

// Texts the forms' shared steps use.
enum : UINT {
    IDS_FORM_WARNING = 2628,
    IDS_FORM_CONFIRMATION = 2629,
    IDS_FORM_ABOUT_TO_CHANGE = 2127,
    IDS_FORM_CONTINUE = 2128,
    IDS_FORM_INCOMPATIBLE = 2774,
    IDS_FORM_SPECIFIC = 2722,
    IDS_FORM_CONFIGURED = 2723,
    IDS_FORM_NOT_CONFIGURED = 2724,
};

template <class Base>
class SettingsForm : public Base {
    using CardPointer = std::remove_cv_t<decltype(Base::m_pSCard)>;

public:
    // False on a platform whose forms never edit a memory card.
    static constexpr bool kEditsCards = !std::is_same_v<CardPointer, std::nullptr_t>;

    template <class... A>
    explicit SettingsForm(A&&... args) : Base(std::forward<A>(args)...) {
        CColor panel(BC_PANEL_GRAY, CS_RGB);
        m_panelColour = panel.GetCOLORREF();
        m_panelBrush.CreateSolidBrush(m_panelColour);
        this->MapCommand(IDC_SETTINGS_CANCEL, &SettingsForm::OnBnClickedButtonCancel);
        this->MapMessage(UM_GO_BACK, &SettingsForm::OnGoBack);
        if constexpr (kEditsCards) this->MapMessage(UM_SET_MEMORY_CARD, &SettingsForm::OnSetMemoryCard);
        this->MapMessage(UM_SET_PROTOCOL_THREAD, &SettingsForm::OnSetProtocolThread);
    }

    // The form sits in a settings dialog rather than in a view's place.
    bool IsHostedByDialog() const {
        CWnd* parent = this->GetParent();
        return parent && parent->IsKindOf(RUNTIME_CLASS(CDialog));
    }

    // Inside a dialog: Cancel to it; editing a card: back to the main program's card page;
    // otherwise leave the device view's form (when the form leaves on Cancel).
    void OnBnClickedButtonCancel() {
        if (IsHostedByDialog()) {
            this->GetParent()->SendMessage(WM_COMMAND, IDC_SETTINGS_CANCEL, 0);
        } else if (EditsCard()) {
            if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, CMD_CARD_SETTINGS_DONE, 0);
        } else if (CWnd* parent = this->GetParent(); parent && m_bLeaveOnCancel) {
            parent->SendMessage(WM_COMMAND, CMD_LEAVE_SETTINGS, 0);
        }
    }

    // The device view reads and writes the programmed sets.
    void OnBnClickedButtonPrgReg() {
        if (CWnd* parent = this->GetParent()) parent->SendMessage(WM_COMMAND, CMD_PROGRAMMED_SETS, 0);
    }

    void OnBnClickedCheckPressurealter() { UpdateHiding(); }

    void ShowCalibrationControls(bool show) {
        for (int id = IDC_CIRCUIT_FIRST; id <= IDC_CIRCUIT_LAST; ++id) ShowItem(id, show);
        ShowItem(IDC_CIRCUIT_GROUP, show);
    }
    void ShowHHControls(bool show) {
        ShowItem(IDC_HUMIDIFIER_GROUP, show);
        for (int id = IDC_HUMIDIFIER_FIRST; id <= IDC_HUMIDIFIER_LAST; ++id) ShowItem(id, show);
    }

    // Shows or hides the patient's pressure alteration controls for the mode shown.
    virtual void UpdateHiding() {}
    // Writes a bar's value into its label (and wherever else the value is shown).
    virtual void UpdateStatic(CScrollBar* bar) { (void)bar; }
    // The ramp group: the module's rules for the ramp bars, then the diagram from the bars.
    virtual void UpdateRampScrolls() {}
    virtual void UpdateRampDiagram() {}
    void UpdateRampGroup() {
        UpdateRampScrolls();
        UpdateRampDiagram();
    }

    // ---- Pressure alteration ----
    // The offset of the alteration radio checked; 0 when none.
    int SelectedAlterOffset() const {
        for (const AlterRadio& r : kAlterRadios)
            if (this->IsDlgButtonChecked(r.radio) == BST_CHECKED) return r.offset;
        return 0;
    }
    // Checks the radio the prescribed and patient pressures describe (0.0 for anything else).
    void SelectAlterRadio(int prescribed, int patient) {
        int radio = IDC_RADIO_ALTER_0;
        if (prescribed == patient + 10)
            radio = IDC_RADIO_ALTER_M10;
        else if (prescribed == patient + 5)
            radio = IDC_RADIO_ALTER_M05;
        else if (patient == prescribed + 5)
            radio = IDC_RADIO_ALTER_P05;
        else if (patient == prescribed + 10)
            radio = IDC_RADIO_ALTER_P10;
        this->CheckRadioButton(IDC_RADIO_ALTER_M10, IDC_RADIO_ALTER_P10, radio);
    }

    // ---- Humidifier and patient circuit ----
    // The level radio of the record's level, the switch from its validated state, the radios
    // enabled as the switch says.
    template <class Settings>
    void UpdateHHControls(const Settings& s) {
        this->CheckRadioButton(IDC_RADIO_HH_OFF, IDC_RADIO_HH_LAST, IDC_RADIO_HH_OFF + s.GetHumidifierLevel());
        this->CheckDlgButton(IDC_CHECK_HH_INHIBITED, s.IsValidatedHH() ? BST_UNCHECKED : BST_CHECKED);
        OnBnClickedCheckHhInhibited();
    }
    void OnBnClickedCheckHhInhibited() {
        const bool enable = this->IsDlgButtonChecked(IDC_CHECK_HH_INHIBITED) != BST_CHECKED;
        for (int id = IDC_RADIO_HH_OFF; id <= IDC_RADIO_HH_LAST; ++id)
            if (CWnd* radio = this->GetDlgItem(id)) radio->EnableWindow(enable);
    }
    // The circuit radio of the record's calibration word; the specific circuit can only be kept.
    template <class Settings>
    void UpdateCalibrationControls(const Settings& s) {
        int radio = IDC_RADIO_22MM;
        if (s.IsCalibSpecif())
            radio = IDC_RADIO_SPECIFIC;
        else if (s.IsCalibH2OTank() && s.IsCalibTube15mm())
            radio = IDC_RADIO_15MM_HH;
        else if (s.IsCalibH2OTank())
            radio = IDC_RADIO_22MM_HH;
        else if (s.IsCalibTube15mm())
            radio = IDC_RADIO_15MM;
        this->CheckRadioButton(IDC_RADIO_22MM, IDC_RADIO_SPECIFIC, radio);
        CWnd* specific = this->GetDlgItem(IDC_RADIO_SPECIFIC);
        if (!specific) return;
        specific->EnableWindow(s.IsCalibSpecif());
        CString text = LoadText(IDS_FORM_SPECIFIC);
        if (s.IsCalibSpecif())
            text += u" : " + LoadText(s.IsCalibSpecifDefined() ? IDS_FORM_CONFIGURED : IDS_FORM_NOT_CONFIGURED);
        specific->SetWindowText(text);
    }
    // The circuit radios into the record; a specific calibration checked stays as it is.
    template <class Settings>
    void CollectCalibrationControls(Settings& s) const {
        const int circuit = this->GetCheckedRadioButton(IDC_RADIO_22MM, IDC_RADIO_SPECIFIC);
        if (circuit == IDC_RADIO_SPECIFIC) return;
        s.SetCalibSpecif(false);
        s.SetCalibTube15mm(circuit == IDC_RADIO_15MM || circuit == IDC_RADIO_15MM_HH);
        s.SetCalibH2OTank(circuit == IDC_RADIO_22MM_HH || circuit == IDC_RADIO_15MM_HH);
    }
    // The humidifier's level and validated state into the record.
    template <class Settings>
    void CollectHHControls(Settings& s) const {
        if (this->IsDlgButtonChecked(IDC_CHECK_HH_INHIBITED) != BST_CHECKED) {
            const int level = this->GetCheckedRadioButton(IDC_RADIO_HH_OFF, IDC_RADIO_HH_LAST);
            if (level >= IDC_RADIO_HH_OFF) s.SetHumidifierLevel(static_cast<BYTE>(level - IDC_RADIO_HH_OFF));
            s.SetValidatedHH(1);
        } else {
            s.SetValidatedHH(0);
        }
    }
    // A water tank without a validated humidifier, or the reverse, is asked about when the form
    // shows both groups and the card (if any) carries both; false when the user declines.
    template <class Settings>
    bool ConfirmCircuitAndHumidifier(const Settings& s, bool groupsShown) {
        if (!groupsShown || !this->IsSettingsGroupActivated(this->m_ChkHumidifier) ||
            !this->IsSettingsGroupActivated(this->m_ChkPatientCircuit) ||
            s.IsCalibH2OTank() == (s.IsValidatedHH() != 0))
            return true;
        MsgDlg box(this);
        const INT_PTR answer = box.DoModal(IDS_FORM_CONFIRMATION, LoadText(IDS_FORM_INCOMPATIBLE), CString(),
                                           LoadText(IDS_FORM_CONTINUE), 1);
        this->SetFocus();
        return answer == IDOK;
    }

    // Where a collected Save goes: a dialog host gets IDOK posted; the device view writes the
    // settings once the user confirms; the card host stores the record into the document's
    // (`storeDocument`), writes the card's group mask and returns to the main program.
    template <class Store>
    void SaveToHost(bool deviceHosted, Store&& storeDocument) {
        if (deviceHosted) {
            if (IsHostedByDialog()) {
                this->GetParent()->PostMessage(WM_COMMAND, IDOK, 0);
                return;
            }
            ConfirmAndWriteSettings();
            return;
        }
        if (!EditsCard()) return;
        storeDocument();
        this->SaveSettingsGroupsToSCard();
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, CMD_CARD_SETTINGS_DONE, 0);
    }

    // The device view writes the settings once the user confirms the change.
    void ConfirmAndWriteSettings() {
        MsgDlg box(this);
        const INT_PTR answer = box.DoModal(IDS_FORM_WARNING, LoadText(IDS_FORM_ABOUT_TO_CHANGE), CString(),
                                           LoadText(IDS_FORM_CONTINUE), 1);
        this->SetFocus();
        if (answer == IDOK)
            if (CWnd* parent = this->GetParent()) parent->SendMessage(WM_COMMAND, CMD_WRITE_SETTINGS, 0);
    }

    // Binds the bar and its label and sets the bar up (ScrollSetting.h), then writes its label.
    void InitScrollBar(CStatic& label, int labelId, CScrollBar& bar, int barId, int position, int minimum, int maximum,
                       int page) {
        InitScrollSetting(*this, label, labelId, bar, barId, position, minimum, maximum, page);
        UpdateStatic(&bar);
    }

    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override {
        Base::OnCtlColor(dc, control, kind);
        dc->SetBkColor(m_panelColour);
        return static_cast<HBRUSH>(m_panelBrush);
    }
    BOOL OnEraseBkgnd(CDC* dc) override {
        CRect client;
        this->GetClientRect(&client);
        dc->FillSolidRect(&client, m_panelColour);
        return TRUE;
    }
    // A click does not make the form the frame's active view.
    int OnMouseActivate(CWnd*, UINT, UINT) override { return 0; }

    LRESULT OnGoBack(WPARAM, LPARAM) {
        OnBnClickedButtonCancel();
        return 0;
    }
    // Adopts nothing: the card belongs to the main program's document. A card of another
    // platform is no card for this form.
    LRESULT OnSetMemoryCard(WPARAM card, LPARAM) {
        if constexpr (kEditsCards) {
            using Card = std::remove_pointer_t<CardPointer>;
            this->m_pSCard = dynamic_cast<Card*>(reinterpret_cast<CDeviceSCard*>(card));
        }
        return 0;
    }
    // The device view owns the link; inside a dialog there is nobody to ask.
    LRESULT OnSetProtocolThread(WPARAM, LPARAM) {
        if (IsHostedByDialog()) return 0;
        CWnd* parent = this->GetParent();
        return parent ? parent->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0) : 0;
    }

protected:
    // A card is being edited (the main program's card page hosts the form).
    bool EditsCard() const {
        if constexpr (kEditsCards)
            return this->m_pSCard != nullptr;
        else
            return false;
    }
    void ShowItem(int id, bool show) {
        if (CWnd* item = this->GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
    // The control's caption from the string table; a text the table lacks leaves the template's.
    void SetCaption(int id, UINT textId) {
        CString text;
        if (text.LoadString(textId)) this->SetDlgItemText(id, text);
    }
    // The bar to `position`, its label rewritten.
    void SetBarPosition(CScrollBar& bar, int position) {
        if (!bar.GetSafeHwnd()) return;
        bar.SetScrollPos(position, TRUE);
        UpdateStatic(&bar);
    }

    COLORREF m_panelColour = 0;
    CBrush m_panelBrush;
    // Cancel outside a dialog and the card page leaves the device view's form (10001); a form
    // that is never there does nothing.
    bool m_bLeaveOnCancel = true;
};

}  // namespace modkit
