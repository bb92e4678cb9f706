/*
 * Asks for a password under a caption that the caller must set before the dialog opens, because it
 * is applied once, during initialisation.
 */
#include "common/dialogs/CEditPassWord.h"

#include "common/resources/CommonResourceIds.h"
#include "platform/ui/CDataExchange.h"

IMPLEMENT_DYNAMIC(CEditPassWord, CNTRDialog)

CEditPassWord::CEditPassWord(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CEditPassWord::~CEditPassWord() = default;

void CEditPassWord::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Text(dx, common::res::IDC_PASSWORD, m_password);
}

BOOL CEditPassWord::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    SetWindowText(m_caption.GetString());
    if (CWnd* box = GetDlgItem(common::res::IDC_PASSWORD)) {
        box->SetFocus();
        box->SendMessage(EM_SETSEL, 0, -1);
    }
    // FALSE keeps the focus on the password box selected above.
    return FALSE;
}
