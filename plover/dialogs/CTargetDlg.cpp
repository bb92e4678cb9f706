/*
 * Offers one radio button per device model and turns the chosen button into a model code.
 * OnInitDialog preselects the button matching m_DeviceType and keeps OK disabled while there is
 * none; a click enables OK, and a double click also confirms.
 */
#include "plover/dialogs/CTargetDlg.h"

#include "plover/dialogs/DeviceDialogTexts.h"

IMPLEMENT_DYNAMIC(CTargetDlg, CNTRDialog)

namespace {

constexpr int kFirstCode = 2450;
constexpr int kCodeStep = 10;

// Relies on consecutive button ids in model order: 13038 is two past the first, so 2450 + 2 * 10 =
// 2470.
int CodeOf(int id) {
    return kFirstCode + (id - CTargetDlg::IDC_FIRST_MODEL) * kCodeStep;
}

}  // namespace

CTargetDlg::CTargetDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommandRange(IDC_FIRST_MODEL, IDC_LAST_MODEL, &CTargetDlg::OnModel);
    MapControlRange(BN_DOUBLECLICKED, IDC_FIRST_MODEL, IDC_LAST_MODEL, &CTargetDlg::OnModelDoubleClick);
}

CTargetDlg::~CTargetDlg() = default;

BOOL CTargetDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    using namespace plover::texts;
    SetDlgItemTextIDS(IDC_TITLE, static_cast<int>(IDS_MAINTENANCE_CARD));
    SetDlgItemTextIDS(IDC_DEVICE_TYPE_GROUP, static_cast<int>(IDS_DEVICE_TYPE));
    // 0 stands for no match, as with the initial -1; no button is then checked and OK stays
    // disabled.
    int checked = 0;
    for (int id = IDC_FIRST_MODEL; id <= IDC_LAST_MODEL; ++id) {
        SetDlgItemTextIDS(id, static_cast<int>(IDS_FIRST_MODEL) + (id - IDC_FIRST_MODEL));
        if (CodeOf(id) == m_DeviceType) checked = id;
    }
    CheckRadioButton(IDC_FIRST_MODEL, IDC_LAST_MODEL, checked);
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(checked != 0);
    return TRUE;
}

void CTargetDlg::OnModel(UINT) {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
}

void CTargetDlg::OnModelDoubleClick(UINT id) {
    OnModel(id);
    // Posted rather than called, so the dialog closes only after this notification has been
    // handled.
    PostMessage(WM_COMMAND, IDOK);
}

void CTargetDlg::OnOK() {
    m_DeviceType = -1;
    const int checked = GetCheckedRadioButton(IDC_FIRST_MODEL, IDC_LAST_MODEL);
    if (checked != 0) m_DeviceType = CodeOf(checked);
    // Without a choice the dialog stays open, even if OK arrives while its button is disabled.
    if (m_DeviceType == -1) return;
    CNTRDialog::OnOK();
}
