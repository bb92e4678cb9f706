/*
 * Moves values between dialog controls and variables, in the direction m_bSaveAndValidate gives:
 * saving reads the controls, loading fills them. A DDX function prepares its control, which the
 * exchange object remembers, and converts the text; a DDV function then checks the value. Bad
 * input goes through Refuse to Fail, which returns to the remembered control and throws, so the
 * rest of the exchange is abandoned. A DDV call must therefore directly follow the DDX call for
 * the same field.
 */
#include "platform/ui/CDataExchange.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"

IMPLEMENT_DYNAMIC(CUserException, CException)

void AfxThrowUserException() {
    // Thrown by pointer, so a handler has to catch CUserException*, not a reference.
    throw new CUserException;
}

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

// A missing control ends in an exception, so callers get a handle only for a control that was
// found.
HWND CDataExchange::PrepareCtrl(int id) {
    CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    if (!control) {
        std::fprintf(stderr, "Data exchange: no control %d in the dialog\n", id);
        AfxThrowUserException();
    }
    m_lastControl = control->m_hWnd;
    m_lastIsEdit = false;
    return m_lastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    // Set after PrepareCtrl, which clears the flag.
    m_lastIsEdit = true;
    return h;
}

// Does not return. Only when saving does the user have input to correct, so loading throws without
// moving the focus. Selecting from 0 to -1 marks the whole text, ready to be typed over.
void CDataExchange::Fail() {
    if (!m_bSaveAndValidate) AfxThrowUserException();
    if (CWnd* control = CWnd::FromHandle(m_lastControl)) {
        control->SetFocus();
        if (m_lastIsEdit) control->SendMessage(EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {

CWnd* Control(CDataExchange* dx, int id, bool edit) {
    return CWnd::FromHandle(edit ? dx->PrepareEditCtrl(id) : dx->PrepareCtrl(id));
}

// The message comes first because Fail throws; the focus then moves to the field after the box has
// closed. Callers rely on this not returning and go on as if the input were good.
[[noreturn]] void Refuse(CDataExchange* dx, const CString& message) {
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    dx->Fail();
}

// The text of an integer field: blanks around, a sign, digits; false for anything else or a
// number beyond `lo`..`hi`.
bool ParseInteger(const CString& text, long long lo, long long hi, long long& out) {
    CString t = text;
    t.Trim(u" \t\r\n");
    std::string s = t.ToUtf8();
    // std::from_chars does not accept a leading plus, so it is taken off first.
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    if (s.empty()) return false;
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end must be reached as well, or "12abc" would pass as 12. On failure out keeps its old
    // value.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseReal(const CString& text, double& out) {
    CString t = text;
    t.Trim(u" \t\r\n");
    std::string s = t.ToUtf8();
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    if (s.empty()) return false;
    double v = 0;
    // std::from_chars ignores the locale: the decimal separator is a point, and "1,5" is refused
    // because parsing stops at the comma.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

// "%.*g" in the C locale, as the framework shows floating-point members.
CString FormatReal(double v, int digits) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, digits);
    return CString::FromUtf8(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
}

CString Range(const char16_t* format, const CString& a, const CString& b) {
    CString s(format);
    // The second replacement also scans the text put in by the first, so the arguments must not
    // contain placeholders; the callers pass numbers or an empty string.
    s.Replace(u"%1", a);
    s.Replace(u"%2", b);
    return s;
}

CString Number(long long v) {
    CString s;
    s.Format(u"%lld", v);
    return s;
}

// Reading goes through long long so that a number too large for T is noticed before the cast: 300
// for a BYTE parses, exceeds 255 and is refused. The variable is assigned only after that check.
template <class T>
void ExchangeInteger(CDataExchange* dx, int id, T& value, const char16_t* parseMessage) {
    CWnd* c = Control(dx, id, true);
    if (!dx->m_bSaveAndValidate) {
        c->SetWindowText(Number(static_cast<long long>(value)));
        return;
    }
    long long v = 0;
    if (!ParseInteger(c->GetWindowTextString(), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v))
        Refuse(dx, parseMessage);
    value = static_cast<T>(v);
}

template <class T>
void CheckRange(CDataExchange* dx, T value, T lo, T hi, bool real) {
    // Both bounds are allowed. A NaN fails both comparisons and is refused. The real flag only
    // selects the wording and number format of the message.
    if (!dx->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
    if (real)
        Refuse(dx, Range(u"Please enter a number between %1 and %2.", FormatReal(static_cast<double>(lo), 15),
                         FormatReal(static_cast<double>(hi), 15)));
    Refuse(dx, Range(u"Please enter an integer between %1 and %2.", Number(static_cast<long long>(lo)),
                     Number(static_cast<long long>(hi))));
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    CWnd* c = Control(dx, id, true);
    if (dx->m_bSaveAndValidate)
        c->GetWindowText(value);
    else
        c->SetWindowText(value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    ExchangeInteger(dx, id, value, u"Please enter an integer.");
}
void DDX_Text(CDataExchange* dx, int id, long& value) {
    ExchangeInteger(dx, id, value, u"Please enter an integer.");
}
void DDX_Text(CDataExchange* dx, int id, short& value) {
    ExchangeInteger(dx, id, value, u"Please enter an integer.");
}
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    ExchangeInteger(dx, id, value, u"Please enter a positive integer.");
}
void DDX_Text(CDataExchange* dx, int id, unsigned long& value) {
    ExchangeInteger(dx, id, value, u"Please enter a positive integer.");
}
void DDX_Text(CDataExchange* dx, int id, BYTE& value) {
    ExchangeInteger(dx, id, value, u"Please enter an integer between 0 and 255.");
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
    CWnd* c = Control(dx, id, true);
    if (!dx->m_bSaveAndValidate) {
        c->SetWindowText(FormatReal(value, 15));
        return;
    }
    double v = 0;
    if (!ParseReal(c->GetWindowTextString(), v)) Refuse(dx, u"Please enter a number.");
    value = v;
}

void DDX_Text(CDataExchange* dx, int id, float& value) {
    CWnd* c = Control(dx, id, true);
    if (!dx->m_bSaveAndValidate) {
        // Six digits are what a float reliably holds; more would show conversion noise, as 0.1f
        // widened to double is about 0.100000001.
        c->SetWindowText(FormatReal(value, 6));
        return;
    }
    double v = 0;
    // Checked before narrowing: 1e39 is a valid double but lies beyond the float range.
    if (!ParseReal(c->GetWindowTextString(), v) || std::abs(v) > std::numeric_limits<float>::max())
        Refuse(dx, u"Please enter a number.");
    value = static_cast<float>(v);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // A control that already has a window is left alone, so repeated exchanges subclass it only
    // once, whichever direction runs first.
    if (control.m_hWnd) return;
    HWND h = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(h)) AfxThrowUserException();
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int lo, int hi) {
    CheckRange(dx, value, lo, hi, false);
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT lo, UINT hi) {
    CheckRange(dx, value, lo, hi, false);
}
void DDV_MinMaxLong(CDataExchange* dx, long value, long lo, long hi) {
    CheckRange(dx, value, lo, hi, false);
}
void DDV_MinMaxShort(CDataExchange* dx, short value, short lo, short hi) {
    CheckRange(dx, value, lo, hi, false);
}
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE lo, BYTE hi) {
    CheckRange(dx, value, lo, hi, false);
}
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double lo, double hi) {
    CheckRange(dx, value, lo, hi, true);
}
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float lo, float hi) {
    CheckRange(dx, value, lo, hi, true);
}

// Loading caps what can be typed into the field, and saving checks the length again; exactly count
// characters pass.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count) {
    if (!dx->m_bSaveAndValidate) {
        // Loading limits the field the last exchange prepared.
        if (CWnd* last = CWnd::FromHandle(dx->LastControl()))
            last->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(count));
        return;
    }
    if (value.GetLength() > count)
        Refuse(dx, Range(u"Please enter no more than %1 characters.", Number(count), CString()));
}
