/*
 * Asks how a waveform or flow report should be output and holds the answer for the caller. Both
 * buttons end in Choose, which records the answer and closes the dialog with IDOK; cancelling goes
 * through OnCancel. The caller reads the result with GetUserChoice once the dialog has ended.
 */
#include "common/reports/DlgEditionWaveForm.h"

#include "common/reports/CPDFOptions.h"
#include "common/resources/CommonResourceIds.h"

IMPLEMENT_DYNAMIC(DlgEditionWaveForm, CNTRDialog)

using namespace common::res;

namespace {
constexpr int IDS_PRINT_REPORT = 2620;
constexpr int IDS_PDF_FILE = 2143;
constexpr int IDS_CANCEL = 2464;
constexpr int IDS_DISPLAY_AFTER_SAVING = 2833;
constexpr int IDS_WAVEFORMS = 2034;
constexpr int IDS_FLOW = 2503;
constexpr int IDS_SECURITY = 2255;
}  // namespace

DlgEditionWaveForm::DlgEditionWaveForm(CWnd* owner, bool pdfProtected, bool flow)
    : CNTRDialog(IDD_EDITION_WAVEFORM, owner), m_protected(pdfProtected), m_flow(flow) {
    MapCommand(IDC_EW_PRINT, &DlgEditionWaveForm::OnPrint);
    MapCommand(IDC_EW_PDF, &DlgEditionWaveForm::OnPdf);
}

DlgEditionWaveForm::~DlgEditionWaveForm() = default;

BOOL DlgEditionWaveForm::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    CString title;
    if (title.LoadString(m_flow ? IDS_FLOW : IDS_WAVEFORMS)) SetWindowText(title);
    SetDlgItemTextIDS(IDC_EW_PRINT, IDS_PRINT_REPORT);
    SetDlgItemTextIDS(IDC_EW_PDF, IDS_PDF_FILE);
    SetDlgItemTextIDS(IDCANCEL, IDS_CANCEL);
    SetDlgItemTextIDS(IDC_EW_OPEN, IDS_DISPLAY_AFTER_SAVING);
    SetDlgItemTextIDS(IDC_EW_PROTECTED, IDS_SECURITY);
    if (CWnd* mark = GetDlgItem(IDC_EW_PROTECTED)) mark->ShowWindow(m_protected ? SW_SHOW : SW_HIDE);
    CheckDlgButton(IDC_EW_OPEN, GetPDFOptions().DISPLAY_AS ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// The check box is read before EndDialog, while its window still exists; GetUserChoice then works
// from the members alone.
void DlgEditionWaveForm::Choose(ACTION_WAVEFORM choice) {
    m_choice = choice;
    m_open = IsDlgButtonChecked(IDC_EW_OPEN) == BST_CHECKED;
    EndDialog(IDOK);
}

void DlgEditionWaveForm::OnCancel() {
    m_choice = ACTION_WAVEFORM_CANCEL;
    m_open = false;
    CNTRDialog::OnCancel();
}

// Opening applies only to a PDF: with the box ticked, OnPrint still yields open = false, and OnPdf
// yields true. Before any choice the result is ACTION_WAVEFORM_CANCEL.
void DlgEditionWaveForm::GetUserChoice(ACTION_WAVEFORM& choice, bool& open) const {
    choice = m_choice;
    open = m_choice == ACTION_WAVEFORM_PDF && m_open;
}
