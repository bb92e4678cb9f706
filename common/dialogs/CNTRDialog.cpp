/*
 * Gives derived dialogs a shared background, fonts and button captions. The colour is chosen at
 * construction or by the setter, but the brush is made from it only in OnInitDialog, so a later
 * change of colour does not reach the brush. The paint handlers then use that brush until
 * OnDestroy releases it with the fonts.
 */
#include "common/dialogs/CNTRDialog.h"

#include "common/controls/ControlFonts.h"
#include "common/dialogs/DialogTexts.h"

IMPLEMENT_DYNAMIC(CNTRDialog, CDialog)

namespace {
constexpr COLORREF kPanelGray = RGB(228, 233, 235);
}

CNTRDialog::CNTRDialog(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CNTRDialog::CNTRDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_backgroundColour(kPanelGray) {}

CNTRDialog::~CNTRDialog() = default;

void CNTRDialog::DoDataExchange(CDataExchange*) {}

void CNTRDialog::SetDlgItemTextIDS(int controlId, int textId) {
    CString text;
    if (text.LoadString(static_cast<UINT>(textId))) SetDlgItemText(controlId, text.GetString());
}

BOOL CNTRDialog::OnInitDialog() {
    using common::controls::CreateControlFont;
    CDialog::OnInitDialog();
    m_backgroundBrush.DeleteObject();
    m_backgroundBrush.CreateSolidBrush(m_backgroundColour);
    CreateControlFont(m_largeFont, {u"Arial", -14, FW_BOLD, false, DEFAULT_CHARSET, OUT_TT_PRECIS, PROOF_QUALITY, 0});
    CreateControlFont(m_smallFont, {u"Arial", -12, FW_BOLD, false, DEFAULT_CHARSET, OUT_TT_PRECIS, PROOF_QUALITY, 0});
    if (GetDlgItem(IDOK)) {
        SetDlgItemTextIDS(IDOK, common::texts::IDS_OK);
        // Makes OK the button that Enter presses.
        SendMessage(DM_SETDEFID, IDOK);
    }
    if (GetDlgItem(IDCANCEL)) SetDlgItemTextIDS(IDCANCEL, common::texts::IDS_CANCEL);
    return TRUE;
}

HBRUSH CNTRDialog::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    HBRUSH brush = CDialog::OnCtlColor(dc, control, kind);
    // Edit fields and list boxes keep the brush chosen by the base class.
    if (kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX) return brush;
    dc->SetBkColor(m_backgroundColour);
    // The system paints with this brush after the handler returns, so it has to be a member that
    // outlives the call.
    return m_backgroundBrush.GetSafeHandle() ? static_cast<HBRUSH>(m_backgroundBrush) : brush;
}

BOOL CNTRDialog::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    const COLORREF oldColour = dc->SetBkColor(m_backgroundColour);
    CBrush* oldBrush = m_backgroundBrush.GetSafeHandle() ? dc->SelectObject(&m_backgroundBrush) : nullptr;
    dc->Rectangle(&client);
    // Deselected here because a brush still selected into a device context must not be deleted.
    if (oldBrush) dc->SelectObject(oldBrush);
    dc->SetBkColor(oldColour);
    return TRUE;
}

void CNTRDialog::OnDestroy() {
    m_largeFont.DeleteObject();
    m_smallFont.DeleteObject();
    m_backgroundBrush.DeleteObject();
    CDialog::OnDestroy();
}

void CNTRDialog::OnRButtonDown(UINT, CPoint) {}
