/*
 * Asks for one folder: dialog data exchange keeps the edit box and m_folder in step, and Browse
 * only fills the edit box, so a picked folder reaches m_folder on OK alone.
 */
#include "heron/patients/CDlgPatientRoot.h"

#include "platform/ui/CDataExchange.h"
#include "platform/ui/CFolderPickerDialog.h"

IMPLEMENT_DYNAMIC(CDlgPatientRoot, CNTRDialog)

namespace {}  // namespace

CDlgPatientRoot::CDlgPatientRoot(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommand(IDC_ROOT_BROWSE, &CDlgPatientRoot::OnBrowse);
}

CDlgPatientRoot::~CDlgPatientRoot() = default;

void CDlgPatientRoot::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ROOT_FOLDER, m_folder);
    DDV_MaxChars(dx, m_folder, kMaxLength);
}

BOOL CDlgPatientRoot::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    SetWindowText(LoadText(kTextTitle));
    SetDlgItemText(IDC_ROOT_PROMPT, LoadText(kTextDirectory));
    SetDlgItemText(IDC_ROOT_BROWSE, LoadText(kTextBrowse));
    return TRUE;
}

void CDlgPatientRoot::OnBrowse() {
    CString typed;
    GetDlgItemText(IDC_ROOT_FOLDER, typed);
    // Kept in a named local because lpstrTitle holds only a pointer, which must stay valid until
    // DoModal returns.
    const CString title = LoadText(kTextTitle);
    CFolderPickerDialog picker(typed.Trim(), 0, this);
    picker.m_ofn.lpstrTitle = title;
    if (picker.DoModal() != IDOK) return;
    SetDlgItemText(IDC_ROOT_FOLDER, picker.GetPathName());
}
