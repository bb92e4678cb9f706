/*
 * Edits two notes in two edit boxes that share one page, of which the selected tab shows one. The
 * constructor takes copies of the texts, OnInitDialog attaches the control members to the
 * template's controls and fills them, and DoDataExchange moves the texts between boxes and
 * members. GetNotes hands out the members, so the caller's own strings change only when it asks
 * for them.
 */
#include "common/dialogs/CDlgComments.h"

#include "common/base/CMyOleDateTime.h"
#include "common/base/CommonLibrary.h"
#include "common/resources/SmartControlResourceIds.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/Resources.h"

IMPLEMENT_DYNAMIC(CDlgComments, CDialog)

namespace {

constexpr UINT IDS_TAB_FREE = 2727;         // "Free notes"
constexpr UINT IDS_TAB_TECHNICAL = 2726;    // "Technical notes"
constexpr UINT IDS_CANCEL = 2464;           // "Cancel"
constexpr UINT IDS_OK = 2528;               // "OK"
constexpr UINT IDS_INSERT_DATE_TIP = 2670;  // "Insert current date"
constexpr COLORREF kControlBackground = RGB(235, 235, 235);

}  // namespace

CDlgComments::CDlgComments(const CString& freeNotes, const CString& technicalNotes, CWnd* parent)
    : CDialog(kTemplate, parent), m_freeNotes(freeNotes), m_technicalNotes(technicalNotes) {
    // Made once and kept as a member, because OnCtlColor hands out its handle at each request and
    // the brush must outlive the painting.
    m_greyBrush.CreateSolidBrush(kControlBackground);
    MapNotify(TCN_SELCHANGE, common::res::IDC_NOTES_TABS, &CDlgComments::OnSelChangeTab);
    MapCommand(common::res::IDC_INSERT_DATE, &CDlgComments::OnInsertDate);
}

CDlgComments::~CDlgComments() = default;

// Gives the members, not the boxes' present contents: edits count only once DoDataExchange has
// saved them. The result is true in every case.
bool CDlgComments::GetNotes(CString& freeNotes, CString& technicalNotes) const {
    freeNotes = m_freeNotes;
    technicalNotes = m_technicalNotes;
    return true;
}

void CDlgComments::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, static_cast<int>(common::res::IDC_FREE_NOTES), m_freeNotes);
    DDX_Text(dx, static_cast<int>(common::res::IDC_TECHNICAL_NOTES), m_technicalNotes);
}

BOOL CDlgComments::OnInitDialog() {
    CDialog::OnInitDialog();
    // The members must be attached to the template's controls before the calls below can reach a
    // window.
    m_tabs.SubclassDlgItem(common::res::IDC_NOTES_TABS, this);
    m_freeBox.SubclassDlgItem(common::res::IDC_FREE_NOTES, this);
    m_technicalBox.SubclassDlgItem(common::res::IDC_TECHNICAL_NOTES, this);
    m_dateButton.SubclassDlgItem(common::res::IDC_INSERT_DATE, this);

    CString text;
    text.LoadString(IDS_TAB_FREE);
    m_tabs.InsertItem(0, text);
    // The technical tab has to be index 1, as OnSelChangeTab tests for that number. Without it the
    // technical box stays hidden and its text passes through unchanged.
    if (!m_technicalNotes.IsEmpty()) {
        text.LoadString(IDS_TAB_TECHNICAL);
        m_tabs.InsertItem(1, text);
    }
    // Tab 0 is shown first, so the technical box starts hidden.
    m_technicalBox.ShowWindow(SW_HIDE);

    if (text.LoadString(IDS_CANCEL)) SetDlgItemText(IDCANCEL, text);
    if (text.LoadString(IDS_OK)) SetDlgItemText(IDOK, text);
    SetDefID(IDOK);

    m_freeBox.SetWindowText(m_freeNotes);
    m_technicalBox.SetWindowText(m_technicalNotes);
    m_freeBox.SetFocus();
    // Puts the caret behind the existing text with nothing selected, so typing or an inserted date
    // adds to the note and replaces nothing.
    const int end = m_freeBox.GetWindowTextLength();
    m_freeBox.SetSel(end, end);

    m_dateButton.SetIcon(platform::ui::LoadIconResource(common::res::IDI_INSERT_DATE, GetGraphicsHINSTANCE()));
    if (m_toolTip.Create(this, TTS_ALWAYSTIP)) {
        m_toolTip.AddTool(&m_dateButton, IDS_INSERT_DATE_TIP);
        m_toolTip.Activate(TRUE);
    }
    // FALSE tells the dialog manager to leave the focus where it was set above, in the free notes.
    return FALSE;
}

BOOL CDlgComments::PreTranslateMessage(MSG* msg) {
    // Messages can arrive before OnInitDialog has made the tool tip, hence the test of its window.
    if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}

void CDlgComments::OnSelChangeTab(NMHDR*, LRESULT* result) {
    const bool technical = m_tabs.GetCurSel() == 1;
    // The date button goes with the free box, the only one it writes to.
    m_freeBox.ShowWindow(technical ? SW_HIDE : SW_SHOW);
    m_dateButton.ShowWindow(technical ? SW_HIDE : SW_SHOW);
    m_technicalBox.ShowWindow(technical ? SW_SHOW : SW_HIDE);
    if (result) *result = 0;
}

void CDlgComments::OnInsertDate() {
    const CString today = CMyOleDateTime::GetTickCount().FormatDate(1);
    // Replaces the selected text, or inserts at the caret when nothing is selected; TRUE lets the
    // user undo it. The focus then returns from the button to the box for further typing.
    m_freeBox.ReplaceSel(today, TRUE);
    m_freeBox.SetFocus();
}

HBRUSH CDlgComments::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    // Edit boxes keep their default colours; all other kinds get the grey brush, with a matching
    // colour behind their text.
    if (kind == CTLCOLOR_EDIT) return CDialog::OnCtlColor(dc, control, kind);
    dc->SetBkColor(kControlBackground);
    return static_cast<HBRUSH>(m_greyBrush);
}
