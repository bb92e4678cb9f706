/*
 * Shows a question as two lead texts, a list of further lines and an optional picture, all painted
 * directly on the dialog. The number of lines drives the layout: OnInitDialog sets the window's
 * height from it, OnSize the buttons' row, and OnPaint the text rows. These share a step of 15
 * pixels per line and must be changed together. Texts, lines, button captions and the picture id
 * have to be set before the dialog is shown, as the height and captions are settled once at the
 * start.
 */
#include "common/dialogs/CDlgConfirmation.h"

#include "common/controls/ControlFonts.h"
#include "common/dialogs/DialogSizing.h"
#include "platform/ui/CDC.h"

IMPLEMENT_DYNAMIC(CDlgConfirmation, CDialog)

namespace {
constexpr COLORREF kGround = RGB(191, 215, 219);
constexpr COLORREF kEdge = RGB(255, 212, 140);
constexpr COLORREF kTransparentKey = RGB(255, 0, 255);
}  // namespace

CDlgConfirmation::CDlgConfirmation(CWnd* parent) : CDialog(kTemplate, parent) {
    common::controls::CreateControlFont(m_font, {u"Verdana", -11, 500});
}

CDlgConfirmation::~CDlgConfirmation() = default;

void CDlgConfirmation::SetTextID(int firstId, int secondId) {
    m_firstId = firstId;
    m_secondId = secondId;
}

void CDlgConfirmation::SetTextStr(CString first, CString second) {
    m_first = std::move(first);
    m_second = std::move(second);
}

// Adds to the lines already there, so repeated calls build up one list.
void CDlgConfirmation::SetStrings(const std::vector<CString>& lines) {
    m_lines.insert(m_lines.end(), lines.begin(), lines.end());
}

void CDlgConfirmation::SetButtonTextID(int okId, int cancelId) {
    m_okTextId = okId;
    m_cancelTextId = cancelId;
}

// An id other than 0 wins over the text; the text is used only when the id is 0.
CString CDlgConfirmation::Line(int id, const CString& text) const {
    if (id == 0) return text;
    CString loaded;
    loaded.LoadString(static_cast<UINT>(id));
    return loaded;
}

int CDlgConfirmation::OnCreate(LPCREATESTRUCT cs) {
    if (CDialog::OnCreate(cs) == -1) return -1;
    // Id 0 means no picture: the bitmap then has no handle and OnPaint leaves it out.
    if (m_bitmapId != 0) m_bitmap.LoadBitmap(static_cast<UINT>(m_bitmapId));
    return 0;
}

BOOL CDlgConfirmation::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_withCancel)
        if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->ShowWindow(SW_HIDE);
    CString caption;
    if (caption.LoadString(static_cast<UINT>(m_okTextId))) SetDlgItemText(IDOK, caption.GetString());
    if (caption.LoadString(static_cast<UINT>(m_cancelTextId))) SetDlgItemText(IDCANCEL, caption.GetString());
    CRect window;
    GetWindowRect(&window);
    // Leaves 40 pixels from the top of the buttons to the window's lower edge. Four lines give a
    // height of 340, with the last line drawn at y = 145 and the buttons at y = 300.
    window.bottom = window.top + 15 * static_cast<int>(m_lines.size()) + 280;
    common::dialogs::SetDialogWindowPos(*this, window);
    return TRUE;
}

void CDlgConfirmation::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    // A size message can come before the controls exist; there is nothing to place then.
    if (!ok || !cancel) return;
    const auto place = [this](CWnd* button) {
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    };
    CRect okRect = place(ok);
    CRect cancelRect = place(cancel);
    // The template's places, taken once: later sizes move the buttons away from them.
    if (m_okX == 0 && m_cancelX == 0) {
        // Zero in both means not taken yet. Reading the places again at each size would start from
        // an OK button already moved to the middle, and it would creep towards Cancel.
        m_okX = okRect.left;
        m_cancelX = cancelRect.left;
    }
    const int y = 15 * static_cast<int>(m_lines.size()) + 240;
    // Without Cancel, OK goes halfway between the two places: 60 and 160 give 110.
    const int okX = m_withCancel ? m_okX : (m_okX + m_cancelX) / 2;
    ok->MoveWindow(okX, y, okRect.Width(), okRect.Height(), TRUE);
    cancel->MoveWindow(m_cancelX, y, cancelRect.Width(), cancelRect.Height(), TRUE);
}

void CDlgConfirmation::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush ground(kGround);
    CPen edge(PS_SOLID, 1, kEdge);
    CBrush* oldBrush = dc.SelectObject(&ground);
    CPen* oldPen = dc.SelectObject(&edge);
    dc.Rectangle(&client);
    CFont* oldFont = dc.SelectObject(&m_font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // The two lead texts have fixed rows at 50 and 70; the list starts at 100 whether or not they
    // are empty.
    dc.TextOut(20, 50, Line(m_firstId, m_first));
    dc.TextOut(20, 70, Line(m_secondId, m_second));
    for (std::size_t i = 0; i < m_lines.size(); ++i) dc.TextOut(20, 100 + 15 * static_cast<int>(i), m_lines[i]);
    if (m_bitmap.GetSafeHandle()) {
        BITMAP info{};
        m_bitmap.GetBitmap(&info);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* oldBitmap = memory.SelectObject(&m_bitmap);
        // Sets the picture 30 pixels from the right edge and centres it in height: 48 by 48 in a
        // client area of 400 by 300 lands at (322, 126). Magenta pixels let the ground show
        // through.
        dc.TransparentBlt(client.right - 30 - info.bmWidth, (client.Height() - info.bmHeight) / 2, info.bmWidth,
                          info.bmHeight, &memory, 0, 0, info.bmWidth, info.bmHeight, kTransparentKey);
        memory.SelectObject(oldBitmap);
    }
    dc.SetBkMode(oldMode);
    // The font, pen and brush must leave the device context here, as the local pen and brush are
    // destroyed before it when the function ends.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}
