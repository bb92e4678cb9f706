#include "plover/dialogs/CSetTimeShiftDlg.h"

#include "platform/ui/CComboBox.h"
#include "plover/dialogs/DeviceDialogTexts.h"

IMPLEMENT_DYNAMIC(CSetTimeShiftDlg, CNTRDialog)

namespace {

constexpr int kMinus = 0;
constexpr int kPlus = 1;
// Above this a preset is the byte form of a negative shift.
constexpr int kByteFormFrom = 128;
constexpr int kByteFormBase = 255;

}  // namespace

CSetTimeShiftDlg::CSetTimeShiftDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CSetTimeShiftDlg::~CSetTimeShiftDlg() = default;

BOOL CSetTimeShiftDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    SetDlgItemTextIDS(IDC_TIME_SHIFT_GROUP, static_cast<int>(plover::texts::IDS_TIME_SHIFT));
    auto* sign = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SIGN));
    auto* shift = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SHIFT));
    if (!sign || !shift) return TRUE;
    sign->ResetContent();
    sign->AddString(u"-");
    sign->AddString(u"+");
    shift->ResetContent();
    for (int step = 1; step <= kSteps; ++step) {
        CString text;
        text.Format(u"%02d:%02d", step * 15 / 60, step * 15 % 60);
        shift->AddString(text);
    }

    // A preset no entry stands for (0, or a byte value between the two ranges) shows no entry,
    // and OK then keeps it: picking 12:00 for it would change the shift without the user.
    const int v = m_TimeShift;
    int signIndex = kPlus;
    int entry = -1;
    if (v > kByteFormFrom) {
        signIndex = kMinus;
        if (kByteFormBase - v < kSteps) entry = kByteFormBase - v;
    } else if (v >= 1 && v <= kSteps) {
        entry = v - 1;
    } else if (v <= -1 && v >= -kSteps) {
        signIndex = kMinus;
        entry = -v - 1;
    }
    sign->SetCurSel(signIndex);
    shift->SetCurSel(entry);
    return TRUE;
}

void CSetTimeShiftDlg::OnOK() {
    auto* sign = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SIGN));
    auto* shift = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SHIFT));
    const int entry = shift ? shift->GetCurSel() : CB_ERR;
    if (entry >= 0 && entry < kSteps) {
        const bool negative = sign && sign->GetCurSel() == kMinus;
        m_TimeShift = negative ? -(entry + 1) : entry + 1;
    }
    CNTRDialog::OnOK();
}
