/*
 * Asks for a patient reference in a single edit field. SetReference fills it before the dialog
 * opens, DoDataExchange carries it both ways, and GetReference reads it after OK.
 */
#include "plover/dialogs/CSetReferenceDlg.h"

#include "platform/ui/CDataExchange.h"
#include "platform/ui/CEdit.h"
#include "plover/dialogs/ValueDialogIds.h"

IMPLEMENT_DYNAMIC(CSetReferenceDlg, CNTRDialog)

using namespace plover::dialogs;

CSetReferenceDlg::CSetReferenceDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CSetReferenceDlg::~CSetReferenceDlg() = default;

void CSetReferenceDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_REF_EDIT, m_reference);
}

BOOL CSetReferenceDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    CString title;
    title.LoadString(IDS_NEW_PATIENT_RECONFIGURATION);
    // The text is used as a group title, so one closing full stop is dropped.
    if (title.Right(1) == u".") title = title.Left(title.GetLength() - 1);
    SetDlgItemText(IDC_REF_GROUP, title);
    SetDlgItemTextIDS(IDC_REF_LABEL, IDS_PATIENT_REFERENCE);
    SetDlgItemTextIDS(IDC_VALUE_NOTE, IDS_EIGHT_CHARACTERS);
    SetDlgItemTextIDS(IDC_REF_ERASED, IDS_DATA_ERASED);
    SetDlgItemTextIDS(IDC_REF_CARD, IDS_CARD_SETTINGS_AFTER);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_REF_EDIT))) {
        // The length is limited at typing; DoDataExchange makes no check of its own.
        edit->LimitText(kReferenceLength);
        edit->SetFocus();
    }
    // FALSE because the focus has been set on the edit field.
    return FALSE;
}
