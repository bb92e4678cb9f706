#pragma once
// Dialog data exchange and validation. UpdateData(TRUE) takes the controls into the members and
// checks them; a value that does not parse or lies outside its range shows the framework's
// message (a box with an exclamation icon), puts the focus back on the field and makes
// UpdateData return FALSE, so that OnOK keeps the dialog open. UpdateData(FALSE) puts the
// members into the controls.

#include "platform/core/CException.h"
#include "platform/core/CString.h"
#include "platform/ui/MessageTypes.h"

class CWnd;

// Thrown by a failed exchange; its message has already been shown.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() = default;
};
[[noreturn]] void AfxThrowUserException();

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control `id` of the dialog; remembered so that Fail can focus it. A missing control
    // fails the exchange (after a trace).
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Focus back to the last prepared control (its text selected when it is an edit); throws.
    [[noreturn]] void Fail();
    HWND LastControl() const { return m_lastControl; }

private:
    HWND m_lastControl = nullptr;
    bool m_lastIsEdit = false;
};

// Text of an edit (or any control) as the member's type; numbers in the C locale.
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, unsigned long& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, BYTE& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
// Check box state 0, 1, 2.
void DDX_Check(CDataExchange* dx, int id, int& value);
// Index of the checked radio button of the group that starts at `id`, in template order; -1: none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Combo box selection: index (-1 none), or text: loading selects the first entry that begins with
// the text, case ignored (for a drop-down combo the text goes to its edit when none does).
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
void DDX_Slider(CDataExchange* dx, int id, int& value);
void DDX_Scroll(CDataExchange* dx, int id, int& value);
// Binds a member control to the template control `id` (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue);
void DDV_MinMaxShort(CDataExchange* dx, short value, short minValue, short maxValue);
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minValue, BYTE maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue);
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minValue, float maxValue);
// Loading limits the edit to `count` characters; saving refuses a longer text.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count);
