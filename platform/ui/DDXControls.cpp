// The data exchange of check boxes, radio groups, combo and list boxes, trackbars and scroll
// bars (CDataExchange.h).

#include <cstdio>

#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CSliderCtrl.h"

namespace {

// The cast gives null both for a control without a CWnd and for one of another class. Either way
// the id is printed and the exception ends the exchange, so callers use the result without a test.
template <class T>
T* ControlAs(CDataExchange* dx, int id) {
    auto* c = dynamic_cast<T*>(CWnd::FromHandle(dx->PrepareCtrl(id)));
    if (!c) {
        std::fprintf(stderr, "Data exchange: control %d is not of the kind exchanged\n", id);
        AfxThrowUserException();
    }
    return c;
}

bool IsRadio(CWnd* w) {
    auto* b = dynamic_cast<CButton*>(w);
    if (!b) return false;
    // Button types are values, not flags, so they are masked and compared whole: BS_AUTO3STATE (6)
    // contains the bit of BS_RADIOBUTTON (4) without being a radio button.
    const UINT kind = b->GetButtonStyle() & BS_TYPEMASK;
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

}  // namespace

void DDX_Check(CDataExchange* dx, int id, int& value) {
    auto* b = ControlAs<CButton>(dx, id);
    if (dx->m_bSaveAndValidate) {
        value = b->GetCheck();
    } else {
        if (value < 0 || value > 2) value = 0;  // the platform clears an unknown state
        b->SetCheck(value);
    }
}

// The value is the position of the checked button, counted from 0, and -1 stands for none. With
// buttons A, B, C in a group, C checked saves 2; loading 1 checks B and clears A and C, and
// loading -1 clears all three.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
    CWnd* first = CWnd::FromHandle(dx->PrepareCtrl(id));
    if (!IsRadio(first)) {
        std::fprintf(stderr, "Data exchange: control %d does not start a radio group\n", id);
        AfxThrowUserException();
    }
    // Set before the scan, so that -1 remains if no button is checked.
    if (dx->m_bSaveAndValidate) value = -1;
    int index = 0;
    // The group runs from its first button to the control before the next WS_GROUP one.
    for (CWnd* w = first; w && IsRadio(w); w = w->GetWindow(GW_HWNDNEXT), ++index) {
        // The first button normally carries WS_GROUP itself, so it must not end its own group.
        if (w != first && (w->GetStyle() & WS_GROUP)) break;
        auto* b = static_cast<CButton*>(w);
        if (dx->m_bSaveAndValidate) {
            if (b->GetCheck() == BST_CHECKED) value = index;
        } else {
            b->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    auto* c = ControlAs<CComboBox>(dx, id);
    if (dx->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
    auto* c = ControlAs<CComboBox>(dx, id);
    if (dx->m_bSaveAndValidate) {
        const int sel = c->GetCurSel();
        // The low two bits hold the combo's kind as a value from 1 to 3. A drop-down list has no
        // edit field, so its text is taken from the selected item; other kinds may hold typed text
        // that is in no item.
        if ((c->GetStyle() & 0x3) == CBS_DROPDOWNLIST && sel != CB_ERR)
            c->GetLBText(sel, value);
        else
            c->GetWindowText(value);
        return;
    }
    // SelectString() matches beginnings: "Lon" selects "London". Without a match the text goes
    // into the edit field, which a drop-down list lacks.
    if (c->SelectString(-1, value) == CB_ERR && (c->GetStyle() & 0x3) != CBS_DROPDOWNLIST) c->SetWindowText(value);
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
    auto* c = ControlAs<CComboBox>(dx, id);
    if (dx->m_bSaveAndValidate) {
        DDX_CBString(dx, id, value);
        return;
    }
    // Here the whole text must match an item, so "Lon" does not select "London".
    const int i = c->FindStringExact(-1, value);
    if (i != CB_ERR)
        c->SetCurSel(i);
    else if ((c->GetStyle() & 0x3) != CBS_DROPDOWNLIST)
        c->SetWindowText(value);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
    auto* l = ControlAs<CListBox>(dx, id);
    if (dx->m_bSaveAndValidate)
        index = l->GetCurSel();
    else
        l->SetCurSel(index);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
    auto* l = ControlAs<CListBox>(dx, id);
    if (dx->m_bSaveAndValidate) {
        const int sel = l->GetCurSel();
        if (sel == LB_ERR)
            value.Empty();
        else
            l->GetText(sel, value);
        return;
    }
    // A text that matches no item clears the selection, so the box does not go on showing an
    // earlier choice.
    if (l->SelectString(-1, value) == LB_ERR) l->SetCurSel(-1);
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
    auto* s = ControlAs<CSliderCtrl>(dx, id);
    if (dx->m_bSaveAndValidate)
        value = s->GetPos();
    else
        s->SetPos(value);
}

void DDX_Scroll(CDataExchange* dx, int id, int& value) {
    auto* s = ControlAs<CScrollBar>(dx, id);
    if (dx->m_bSaveAndValidate)
        value = s->GetScrollPos();
    else
        s->SetScrollPos(value);
}
