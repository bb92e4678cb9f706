#pragma once
// What every device module's settings form does the same way, whatever its fields: where Cancel
// and the programmed-sets button go for each of the form's three hosts (the memory-card editing of
// the main program, the device view, a settings dialog), the pale panel colour of its background
// and controls, the link hand-over asked of the device view, and showing or hiding the circuit and
// humidifier groups. `Base` is the form view the module's form derives from; it holds the card
// being edited in `m_pSCard` (null when the form edits a connected device).

#include <type_traits>
#include <utility>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "modules/kit/screens/ScrollSetting.h"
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

template <class Base>
class SettingsForm : public Base {
public:
    template <class... A>
    explicit SettingsForm(A&&... args) : Base(std::forward<A>(args)...) {
        CColor panel(BC_PANEL_GRAY, CS_RGB);
        m_panelColour = panel.GetCOLORREF();
        m_panelBrush.CreateSolidBrush(m_panelColour);
        this->MapCommand(IDC_SETTINGS_CANCEL, &SettingsForm::OnBnClickedButtonCancel);
        this->MapMessage(UM_GO_BACK, &SettingsForm::OnGoBack);
        this->MapMessage(UM_SET_MEMORY_CARD, &SettingsForm::OnSetMemoryCard);
        this->MapMessage(UM_SET_PROTOCOL_THREAD, &SettingsForm::OnSetProtocolThread);
    }

    // The form sits in a settings dialog rather than in a view's place.
    bool IsHostedByDialog() const {
        CWnd* parent = this->GetParent();
        return parent && parent->IsKindOf(RUNTIME_CLASS(CDialog));
    }

    // Inside a dialog: Cancel to it; editing a card: back to the main program's card page;
    // otherwise leave the device view's form.
    void OnBnClickedButtonCancel() {
        if (IsHostedByDialog()) {
            this->GetParent()->SendMessage(WM_COMMAND, IDC_SETTINGS_CANCEL, 0);
        } else if (this->m_pSCard) {
            if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, CMD_CARD_SETTINGS_DONE, 0);
        } else if (CWnd* parent = this->GetParent()) {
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
        using Card = std::remove_pointer_t<decltype(Base::m_pSCard)>;
        this->m_pSCard = dynamic_cast<Card*>(reinterpret_cast<CDeviceSCard*>(card));
        return 0;
    }
    // The device view owns the link; inside a dialog there is nobody to ask.
    LRESULT OnSetProtocolThread(WPARAM, LPARAM) {
        if (IsHostedByDialog()) return 0;
        CWnd* parent = this->GetParent();
        return parent ? parent->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0) : 0;
    }

protected:
    void ShowItem(int id, bool show) {
        if (CWnd* item = this->GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }

    COLORREF m_panelColour = 0;
    CBrush m_panelBrush;
};

}  // namespace modkit
