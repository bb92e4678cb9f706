/*
 * Exchanges the prompt and the entered text between controls and members, and hands the refused
 * characters to the subclassed edit field, which filters the typing.
 */
#include "common/dialogs/CDlgEdit.h"

#include "common/resources/CommonResourceIds.h"
#include "platform/ui/CDataExchange.h"

IMPLEMENT_DYNAMIC(CDlgEdit, CNTRDialog)

CDlgEdit::CDlgEdit(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CDlgEdit::~CDlgEdit() = default;

void CDlgEdit::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Text(dx, common::res::IDC_DLG_EDIT_TEXT, m_text);
    if (m_maxLength > 0) DDV_MaxChars(dx, m_text, m_maxLength);
    DDX_Text(dx, common::res::IDC_DLG_EDIT_PROMPT, m_prompt);
}

BOOL CDlgEdit::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    m_edit.SubclassDlgItem(common::res::IDC_DLG_EDIT_TEXT, this);
    m_edit.SetFocus();
    m_edit.SetSel(0, -1);
    m_edit.m_refused = m_refused;
    // FALSE keeps the focus set above; TRUE would let the dialog manager choose it.
    return FALSE;
}
