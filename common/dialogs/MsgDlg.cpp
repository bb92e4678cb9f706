/*
 * Shows a modal message box laid out around its texts. The DoModal overloads store the lines and
 * go through Run, which sets the kind, the title and the Cancel flag before the modal loop starts,
 * because OnInitDialog reads them. Initialisation then fills the controls, measures the lines,
 * picks the icon, widens the window and the text controls, and finally gives wrapped lines more
 * height. The order matters, since each step relies on sizes left by the earlier ones.
 */
#include "common/dialogs/MsgDlg.h"

#include <QFontMetricsF>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/base/MessageDialog.h"
#include "common/dialogs/DialogSizing.h"
#include "common/dialogs/DialogTexts.h"
#include "common/resources/CommonResourceIds.h"

IMPLEMENT_DYNAMIC(MsgDlg, CNTRDialog)

namespace {

using namespace common::res;
using namespace common::texts;

// The data layers' warnings come up in this box once the dialogs are loaded.
const common::MessageDialogRoutine g_previous = common::SetMessageDialog(
    [](UINT kind, const CString& line1, const CString& line2, const CString& line3, int withCancel) -> std::intptr_t {
        MsgDlg box;
        return box.DoModal(kind, line1, line2, line3, withCancel);
    });

void Show(CWnd* dialog, UINT id, bool show) {
    if (CWnd* item = dialog->GetDlgItem(static_cast<int>(id))) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

QLabel* LabelOf(CWnd* dialog, UINT id) {
    CWnd* item = dialog->GetDlgItem(static_cast<int>(id));
    return item ? qobject_cast<QLabel*>(item->GetQWidget()) : nullptr;
}

// The width a line takes in its own control: the control lays its text out in fractions of a
// pixel, so a width measured in whole pixels can fall short of it and push the last word onto a
// second line.
int LaidOutWidth(CWnd* dialog, UINT id, const CString& text) {
    QLabel* label = LabelOf(dialog, id);
    if (!label || text.IsEmpty()) return 0;
    // Measures the label's own text and font, so the caption must be set before this is called.
    // Rounding up keeps the fraction: 120.2 becomes 121.
    return static_cast<int>(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())));
}

// A line that still needs more room than its control has (a text of several lines) gets the
// height it wraps to, and whatever lies below it moves down with the window's bottom.
void GiveLinesTheirHeight(CWnd* dialog, const UINT* ids, int count) {
    for (int i = 0; i < count; ++i) {
        QLabel* label = LabelOf(dialog, ids[i]);
        // During initialisation the dialog is not yet on screen, so the test asks whether the
        // label would be visible once its parent is.
        if (!label || !label->isVisibleTo(label->parentWidget())) continue;
        // A label 20 high whose text wraps to 45 gives an extra of 25; zero or less means that the
        // text fits.
        const int extra = label->heightForWidth(label->width()) - label->height();
        if (extra <= 0) continue;
        CWnd* line = dialog->GetDlgItem(static_cast<int>(ids[i]));
        CRect r;
        line->GetWindowRect(&r);
        dialog->ScreenToClient(&r);
        // The old bottom edge, taken before the line grows, decides which controls count as below
        // it. One that starts higher, such as a picture beside the text, stays put.
        const int below = r.bottom;
        line->MoveWindow(r.left, r.top, r.Width(), r.Height() + extra, TRUE);
        for (CWnd* child : dialog->GetChildren()) {
            if (child == line) continue;
            CRect c;
            child->GetWindowRect(&c);
            dialog->ScreenToClient(&c);
            if (c.top >= below) child->MoveWindow(c.left, c.top + extra, c.Width(), c.Height(), TRUE);
        }
        CRect window;
        dialog->GetWindowRect(&window);
        window.bottom += extra;
        // The window grows within the loop, so each further line that wraps adds its own extra
        // height.
        common::dialogs::SetDialogWindowPos(*dialog, window);
    }
}

}  // namespace

MsgDlg::MsgDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

MsgDlg::~MsgDlg() = default;

INT_PTR MsgDlg::Run(UINT kind, int withCancel) {
    m_kind = kind;
    m_withCancel = withCancel;
    m_title = LoadText(IDS_APP_TITLE) + u" : " + LoadText(kind);
    return CNTRDialog::DoModal();
}

INT_PTR MsgDlg::DoModal(UINT kind, UINT messageId, int withCancel) {
    m_messageId = messageId;
    m_line1 = LoadText(messageId);
    m_line2.Empty();
    m_line3.Empty();
    return Run(kind, withCancel);
}

INT_PTR MsgDlg::DoModal(UINT kind, const char* line1, const char* line2, const char* line3, int withCancel) {
    // A null pointer becomes an empty line, so callers may leave out lines they do not need.
    const auto convert = [](const char* text) { return text ? CString::FromAnsi(text) : CString(); };
    return DoModal(kind, convert(line1), convert(line2), convert(line3), withCancel);
}

INT_PTR MsgDlg::DoModal(UINT kind, const CString& line1, const CString& line2, const CString& line3, int withCancel) {
    m_line1 = line1;
    m_line2 = line2;
    m_line3 = line3;
    return Run(kind, withCancel);
}

BOOL MsgDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    SetDlgItemTextIDS(IDCANCEL, IDS_CANCEL);
    SetDlgItemTextIDS(IDOK, IDS_OK);
    SetWindowText(m_title.GetString());
    SetDlgItemText(IDC_MSG_LINE1, m_line1.GetString());
    SetDlgItemText(IDC_MSG_LINE2, m_line2.GetString());
    SetDlgItemText(IDC_MSG_LINE3, m_line3.GetString());

    CClientDC screen(nullptr);
    // Text extents depend on the selected font, so the dialog's own font is used. It stays
    // selected through the switch, where the fourth line is measured too.
    CFont* oldFont = GetFont() ? screen.SelectObject(GetFont()) : nullptr;
    int widest = 0;
    for (const CString* line : {&m_line1, &m_line2, &m_line3})
        widest = std::max<int>(widest, screen.GetTextExtent(*line).cx);
    // The larger of the device context's and the label's measurements wins, so neither way of
    // rounding makes a line too narrow.
    widest = std::max({widest, LaidOutWidth(this, IDC_MSG_LINE1, m_line1), LaidOutWidth(this, IDC_MSG_LINE2, m_line2),
                       LaidOutWidth(this, IDC_MSG_LINE3, m_line3)});

    bool line4 = false;
    bool warning = false;
    bool confirm = false;
    bool success = false;
    switch (m_kind) {
        case IDS_SUCCESSFUL:
            success = true;
            break;
        case IDS_CONFIRMATION:
            confirm = true;
            break;
        case IDS_INFORMATION:
            m_line4 = LoadText(IDS_CREATED_FILES) + u":";
            SetDlgItemText(IDC_MSG_LINE4, m_line4.GetString());
            widest = std::max({widest, static_cast<int>(screen.GetTextExtent(m_line4).cx),
                               LaidOutWidth(this, IDC_MSG_LINE4, m_line4)});
            line4 = true;
            break;
        // The warning kind has no case of its own and arrives here with every unlisted kind.
        default:
            warning = true;
            break;
    }
    if (oldFont) screen.SelectObject(oldFont);
    Show(this, IDC_MSG_LINE4, line4);
    Show(this, IDC_MSG_ICON_WARNING, warning);
    Show(this, IDC_MSG_ICON_CONFIRM, confirm);
    Show(this, IDC_MSG_ICON_SUCCESS, success);

    CRect window;
    GetWindowRect(&window);
    if (window.Width() < widest) {
        // Half the shortfall plus 7 goes on each side. For a widest line of 400 in a window of
        // 300, grow is 57 and the window becomes 414 wide.
        const int grow = (widest - window.Width()) / 2 + 7;
        window.InflateRect(grow, 0);
        common::dialogs::SetDialogWindowPos(*this, window);
    }
    CenterWindow(m_pParentWnd);

    CRect client;
    // Read after the resize, so that the positions below use the final client width.
    GetClientRect(&client);
    int line1Width = 0;
    if (CWnd* line1 = GetDlgItem(static_cast<int>(IDC_MSG_LINE1))) {
        CRect r;
        line1->GetWindowRect(&r);
        line1Width = r.Width();
    }
    const UINT texts[] = {IDC_MSG_LINE4, IDC_MSG_LINE1, IDC_MSG_LINE2, IDC_MSG_LINE3};
    for (CWnd* child : GetChildren()) {
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        int width = r.Width();
        // The first line's control ends up exactly as wide as the widest text, and the other text
        // controls change by the same amount. With a control of 280 and a text of 350, each gains
        // 70.
        if (std::find(std::begin(texts), std::end(texts), static_cast<UINT>(child->GetDlgCtrlID())) != std::end(texts))
            width += widest - line1Width;
        child->MoveWindow(client.Width() / 2 - width / 2, r.top, width, r.Height(), TRUE);
    }
    // Has to follow the widening, because the height a text wraps to depends on the final width of
    // its control.
    GiveLinesTheirHeight(this, texts, static_cast<int>(std::size(texts)));

    if (CWnd* ok = GetDlgItem(IDOK)) {
        ok->EnableWindow(TRUE);
        ok->ShowWindow(SW_SHOW);
    }
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
        cancel->EnableWindow(m_withCancel ? TRUE : FALSE);
        cancel->ShowWindow(m_withCancel ? SW_SHOW : SW_HIDE);
    }
    return TRUE;
}
