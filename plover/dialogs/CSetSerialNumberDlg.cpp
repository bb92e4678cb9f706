/*
 * Edits a serial number and an hours and minutes counter. OnInitDialog limits and fills the
 * fields, OnSerialChange filters the serial number while it is typed, and OnOK checks the counter.
 * The stored values change only when OnOK succeeds, so cancelling needs no restoring.
 */
#include "plover/dialogs/CSetSerialNumberDlg.h"

#include "platform/ui/CEdit.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/ValueDialogIds.h"

IMPLEMENT_DYNAMIC(CSetSerialNumberDlg, CNTRDialog)

using namespace plover::dialogs;

namespace {

constexpr int kMaxHours = 65000;
constexpr int kMaxMinutes = 59;

// Accepts ASCII digits and letters of either case. An empty text passes, which lets the user clear
// the field.
bool IsSerialText(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
    }
    return true;
}

// The leading decimal number of a field (at most a few digits), 0 when there is none.
int LeadingNumber(const CString& text) {
    int value = 0;
    // Nine digits at most keep the value at 999999999 or below, within a 32-bit int.
    for (int i = 0; i < text.GetLength() && i < 9 && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10 + (text[i] - u'0');
    return value;
}

}  // namespace

CSetSerialNumberDlg::CSetSerialNumberDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapControl(EN_CHANGE, IDC_SN_SERIAL, &CSetSerialNumberDlg::OnSerialChange);
}

CSetSerialNumberDlg::~CSetSerialNumberDlg() = default;

BOOL CSetSerialNumberDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    const struct {
        UINT id;
        int limit;
    } fields[] = {{IDC_SN_SERIAL, kSerialNumberLength}, {IDC_SN_HOURS, kHoursLength}, {IDC_SN_MINUTES, kMinutesLength}};
    for (const auto& f : fields)
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(f.id)))) edit->LimitText(f.limit);
    CString serial = m_serialNumber;
    serial.TrimRight();
    // Set before the field is filled, because SetDlgItemText raises EN_CHANGE and OnSerialChange
    // may need this text to go back to. A stored number with other characters leaves an empty
    // fallback.
    m_lastAccepted = IsSerialText(serial) ? serial : CString();
    SetDlgItemText(IDC_SN_SERIAL, serial);
    CString number;
    number.Format(u"%d", m_hours);
    SetDlgItemText(IDC_SN_HOURS, number);
    number.Format(u"%.2d", m_minutes);
    SetDlgItemText(IDC_SN_MINUTES, number);
    return TRUE;
}

// The whole text is checked at each change: a text with anything but digits and letters goes
// back to the last one accepted.
void CSetSerialNumberDlg::OnSerialChange() {
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_SN_SERIAL));
    if (!edit) return;
    CString text;
    edit->GetWindowText(text);
    if (IsSerialText(text)) {
        m_lastAccepted = text;
        return;
    }
    // This raises EN_CHANGE again, but the accepted text passes the check, so the nested call ends
    // there. The caret then goes to the end, as replacing the text moves it.
    edit->SetWindowText(m_lastAccepted);
    edit->SetSel(m_lastAccepted.GetLength(), m_lastAccepted.GetLength());
}

void CSetSerialNumberDlg::OnOK() {
    CString serial, hours, minutes;
    GetDlgItemText(IDC_SN_SERIAL, serial);
    GetDlgItemText(IDC_SN_HOURS, hours);
    GetDlgItemText(IDC_SN_MINUTES, minutes);
    const int h = LeadingNumber(hours.Left(kHoursLength));
    const int m = LeadingNumber(minutes.Left(kMinutesLength));
    // Minutes of 59 pass and 60 are refused with the dialog left open. An empty field counts as 0.
    if (h < 0 || h > kMaxHours || m < 0 || m > kMaxMinutes) {
        CString text;
        text.LoadString(IDS_INCORRECT_FORMAT);
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return;
    }
    m_serialNumber = serial.Left(kSerialNumberLength);
    m_hours = h;
    m_minutes = m;
    EndDialog(IDOK);
}
