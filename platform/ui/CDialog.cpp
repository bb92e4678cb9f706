/*
 * Builds a dialog window from a template and runs it either modally, in a nested Qt event loop, or
 * modelessly. DoModal and Create both pick a template and hand it to CreateFromTemplate, which
 * makes the window, its font and its controls and then sends WM_INITDIALOG. EndDialog stores the
 * result and asks the loop to exit; DoModal then reads the result and destroys the window. Enter,
 * Escape and closing become WM_COMMAND messages, so they take the same route as a click.
 * Namespace-level state records the waiting loops, so that they can all be abandoned at once.
 */
#include "platform/ui/CDialog.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/core/ResourceScope.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CFont.h"
#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/ModalHooks.h"
#include "platform/ui/detail/Queue.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

using platform::ui::DialogTemplate;

namespace {

// Loops that are waiting in DoModal, outermost first. They are locals of DoModal, which adds its
// loop just before exec and removes it right after, while the pointer is still valid.
std::vector<QEventLoop*>& RunningLoops() {
    static std::vector<QEventLoop*> loops;
    return loops;
}
bool g_abandoned = false;
int g_modalDepth = 0;

}  // namespace

// The flag is set first, so a DoModal started while the loops unwind returns -1 at once. exit()
// merely asks a loop to stop, so the list does not change during the walk.
void platform::ui::AbandonModalLoops() {
    g_abandoned = true;
    for (QEventLoop* loop : RunningLoops()) loop->exit();
    // The boxes and choosers that run their own loops.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
}

void platform::ui::ResumeModalLoops() {
    g_abandoned = false;
}

bool platform::ui::ModalLoopsAbandoned() {
    return g_abandoned;
}

int platform::ui::ModalLoopDepth() {
    return g_modalDepth;
}

// Counts one wait for as long as the object lives; the destructor takes it back on every way out
// of the scope.
platform::ui::detail::ModalWait::ModalWait() {
    ++g_modalDepth;
}

platform::ui::detail::ModalWait::~ModalWait() {
    --g_modalDepth;
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), m_nIDTemplate(templateId) {}

CDialog::~CDialog() {
    if (m_loop) m_loop->exit();
}

// A template set here wins over the numbered one in both DoModal and Create.
void CDialog::SetTemplate(DialogTemplate t) {
    m_template = std::move(t);
}

// Each control is made as a child of the host with its rectangle converted from dialog units. One
// that cannot be made is reported and left out, and the others are still built.
BOOL CDialog::BuildControls(CWnd* host, const DialogTemplate& t, CSize base) {
    CFont* font = host->GetFont();
    for (const platform::ui::DialogItem& item : t.items) {
        const CRect r =
            platform::ui::DialogUnitsToPixels(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy), base);
        CWnd* control = platform::ui::detail::MakeTemplateObject(item.className);
        // The cast through WORD keeps the low 16 bits of the id, so an item with id -1 becomes a
        // control with id 65535.
        if (!control->CreateEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, r, host,
                               static_cast<UINT>(static_cast<WORD>(item.id)))) {
            delete control;
            std::fprintf(stderr, "Dialog control %d of class %s could not be made\n", item.id,
                         item.className.ToUtf8().c_str());
            continue;
        }
        if (font) control->SetFont(font, FALSE);
    }
    return TRUE;
}

// Steps shared by modal and modeless creation. The order matters: the font must exist before
// BuildControls reads it from the host, and the controls must exist before WM_INITDIALOG lets the
// dialog fill them. The result fields are reset first, so that an earlier run of the same object
// leaves no old answer behind.
BOOL CDialog::CreateFromTemplate(const DialogTemplate& t, CWnd* parent, bool modal) {
    m_baseUnits = platform::ui::DialogBaseUnits(t.face, t.pointSize, t.weight, t.italic);
    const CRect client = platform::ui::DialogUnitsToPixels(CRect(0, 0, t.cx, t.cy), m_baseUnits);
    const bool child = (t.style & WS_CHILD) != 0;
    CRect where(0, 0, client.Width(), client.Height());
    // Horizontal units are quarters and vertical units eighths of the base size. With a base of 6
    // by 13, x = 40 gives 60 pixels and y = 16 gives 26.
    if (child) where.OffsetRect(MulDiv(t.x, m_baseUnits.cx, 4), MulDiv(t.y, m_baseUnits.cy, 8));
    m_modal = modal;
    m_ended = false;
    m_nModalResult = -1;
    // WS_VISIBLE is held back so that the window does not appear before its controls are made and
    // filled.
    if (!CreateEx(t.exStyle, u"#32770", t.caption, t.style & ~WS_VISIBLE, where, parent, 0)) return FALSE;
    QWidget* q = GetQWidget();
    if (!child) {
        Qt::WindowFlags flags = Qt::Dialog;
        if (!(t.style & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
        if (t.exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
        q->setWindowFlags(flags);
        q->setFixedSize(client.Width(), client.Height());
    }
    m_ownFont = std::make_unique<CFont>();
    // Points become pixels at 96 per inch: 9 points give 12. The minus sign asks for a character
    // height rather than a cell height.
    LOGFONT lf = platform::ui::MakeLogFont(t.face.GetString(), -MulDiv(t.pointSize, 96, 72), t.weight);
    lf.lfItalic = t.italic ? 1 : 0;
    m_ownFont->CreateFontIndirect(&lf);
    SetFont(m_ownFont.get(), FALSE);
    BuildControls(this, t, m_baseUnits);
    // The first default push button in template order is taken, unless an id is already set. The
    // mask is needed because the button kind is a number, not a set of flags: an automatic check
    // box is 3, which also has the bit of BS_DEFPUSHBUTTON, 1.
    for (const platform::ui::DialogItem& item : t.items)
        if ((item.className.CompareNoCase(u"BUTTON") == 0) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            !m_defId)
            m_defId = static_cast<UINT>(item.id);
    if (!child) {
        // A position of 0, 0 counts as no position given and centres the dialog. Any other
        // position is measured from the parent's client area.
        if ((t.style & DS_CENTER) || (t.x == 0 && t.y == 0)) {
            CenterWindow();
        } else if (parent) {
            CPoint origin(MulDiv(t.x, m_baseUnits.cx, 4), MulDiv(t.y, m_baseUnits.cy, 8));
            parent->ClientToScreen(&origin);
            SetWindowPos(nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The WM_INITDIALOG handler may destroy the window, so it is watched from here on.
    QPointer<QWidget> alive(q);
    CWnd* first = GetNextDlgTabItem(nullptr);
    const LRESULT focusDefault =
        SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first ? first->m_hWnd : nullptr), 0);
    // With the window gone, success depends on whether EndDialog was called. If it was, DoModal
    // goes on to return the code it was given.
    if (!alive || !m_hWnd) return m_ended;
    // A nonzero answer asks for the default focus; zero means the handler has placed the focus
    // itself.
    if (focusDefault)
        if (CWnd* f = GetNextDlgTabItem(nullptr)) GotoDlgCtrl(f);
    if (!modal && (t.style & WS_VISIBLE)) ShowWindow(SW_SHOW);
    return TRUE;
}

// Returns -1 early when modal loops are abandoned or no template is found. A dialog that calls
// EndDialog while it is being initialised skips the loop and still returns its code.
INT_PTR CDialog::DoModal() {
    if (platform::ui::ModalLoopsAbandoned()) return -1;
    const platform::ResourceScope scope(platform::ui::detail::CreationScope(*this));
    std::optional<DialogTemplate> t = m_template;
    if (!t) t = platform::ui::FindDialogTemplate(m_nIDTemplate);
    if (!t) return -1;
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    // A dialog that is itself the main window must not become its own owner.
    if (owner == this) owner = nullptr;
    DialogTemplate modalTemplate = *t;
    // A modal dialog is a top-level window even when its template says child, so it gets the
    // window flags, fixed size and placement that CreateFromTemplate gives to non-child dialogs.
    modalTemplate.style &= ~WS_CHILD;
    if (!CreateFromTemplate(modalTemplate, owner ? owner->GetTopLevelParent() : nullptr, true)) {
        if (m_hWnd) DestroyWindow();
        return m_ended ? m_nModalResult : -1;
    }
    if (!m_ended) {
        QEventLoop loop;
        m_loop = &loop;
        platform::ui::detail::LoopFrame frame;
        QWidget* q = GetQWidget();
        // Qt ignores a change of modality on a visible window, so this comes before showing it.
        q->setWindowModality(Qt::ApplicationModal);
        ShowWindow(SW_SHOW);
        // The zero timer delays the hook until events are processed again, and with q as its
        // context the call is dropped if the widget goes first.
        if (const auto& hook = platform::ui::detail::Hooks().dialogShown)
            QTimer::singleShot(0, q, [this, hook] { hook(*this); });
        // Checked again because showing the window can run code that ends the dialog. An exit()
        // made before exec() is lost, so entering the loop then would wait for an end that has
        // already happened.
        if (!m_ended && !platform::ui::ModalLoopsAbandoned()) {
            const platform::ui::detail::ModalWait wait;
            RunningLoops().push_back(&loop);
            loop.exec();
            RunningLoops().erase(std::find(RunningLoops().begin(), RunningLoops().end(), &loop));
        }
        // The loop is about to go out of scope, and EndDialog must not reach it afterwards.
        m_loop = nullptr;
    }
    // A loop that ended without EndDialog (the application quitting) answered nothing.
    const int result = m_ended ? m_nModalResult : -1;
    // The controls stayed until the loop ended; now the window goes.
    if (m_hWnd) DestroyWindow();
    return result;
}

// Returns once the window is built, without waiting. A window left half made by a failure is
// destroyed here.
BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    const platform::ResourceScope scope(platform::ui::detail::CreationScope(*this));
    m_nIDTemplate = templateId;
    if (parent) m_pParentWnd = parent;
    std::optional<DialogTemplate> t = m_template;
    if (!t) t = platform::ui::FindDialogTemplate(templateId);
    if (!t) return FALSE;
    if (!CreateFromTemplate(*t, m_pParentWnd, false)) {
        if (m_hWnd) DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

// The code and the flag are stored before the loop is told to exit, since DoModal reads both
// afterwards. The window is hidden rather than destroyed, so the handler that called this can
// still use its controls.
void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_ended = true;
    if (m_modal) {
        if (QWidget* q = GetQWidget()) q->hide();
        if (m_loop) m_loop->exit();
    } else if (m_hWnd) {
        ShowWindow(SW_HIDE);
    }
}

// Returning TRUE makes CreateFromTemplate put the focus on the first tab stop.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;  // the exchange told the user why; the dialog stays
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// The message map comes first; an unhandled click with IDOK or IDCANCEL goes to the virtual
// handlers. No control with that id has to exist, so Enter and Escape work in a dialog without
// such buttons.
BOOL CDialog::OnCmdMsg(UINT id, int code) {
    if (CWnd::OnCmdMsg(id, code)) return TRUE;
    if (code == static_cast<int>(BN_CLICKED)) {
        if (id == static_cast<UINT>(IDOK)) {
            OnOK();
            return TRUE;
        }
        if (id == static_cast<UINT>(IDCANCEL)) {
            OnCancel();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_INITDIALOG) {
        LRESULT r = 0;
        if (CWnd::OnWndMsg(message, wParam, lParam, &r)) {  // a mapped WM_INITDIALOG
            *result = r;
            return TRUE;
        }
        *result = OnInitDialog();
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Closing acts as a click on Cancel, so OnCancel or a mapped handler decides whether the
        // dialog ends. A disabled Cancel button blocks closing, while a missing one does not.
        case WM_CLOSE: {
            CWnd* cancel = GetDlgItem(IDCANCEL);
            if (cancel && !cancel->IsWindowEnabled()) return 0;
            SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
            return 0;
        }
        // Here wParam carries a CDC pointer. The dialog asks itself for a brush through
        // WM_CTLCOLOR, so a handler can change the background, and the fill covers the clip box.
        case WM_ERASEBKGND: {
            auto* dc = reinterpret_cast<CDC*>(wParam);
            platform::ui::detail::CtlColorRequest req{dc, m_hWnd};
            const auto brush =
                reinterpret_cast<HBRUSH>(SendMessage(WM_CTLCOLOR, CTLCOLOR_DLG, reinterpret_cast<LPARAM>(&req)));
            if (brush) {
                CRect box;
                dc->GetClipBox(&box);
                dc->FillRect(&box, CBrush::FromHandle(brush));
            }
            return TRUE;
        }
        case DM_SETDEFID:
            SetDefID(static_cast<UINT>(wParam));
            return TRUE;
        // The low word is the id and the high word the marker that there is one; with no default
        // set the id is IDOK, 1.
        case DM_GETDEFID:
            return MAKELONG(static_cast<WORD>(LOWORD(GetDefID())), static_cast<WORD>(DC_HASDEFID));
        default:
            return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

void CDialog::SetDefID(UINT id) {
    m_defId = id;
    for (CWnd* c : GetChildren())
        if (auto* b = qobject_cast<QPushButton*>(c->GetQWidget()))
            b->setDefault(static_cast<UINT>(c->GetDlgCtrlID()) == id);
}

DWORD CDialog::GetDefID() const {
    return m_defId ? m_defId : static_cast<DWORD>(IDOK);
}

// Walks the children that are tab stops, visible and enabled, in the order GetChildren gives. A
// control that is not among them leads to the first stop in both directions; with no stops the
// result is null.
CWnd* CDialog::GetNextDlgTabItem(CWnd* from, BOOL previous) const {
    std::vector<CWnd*> stops;
    for (CWnd* c : GetChildren())
        if ((c->GetStyle() & WS_TABSTOP) && c->IsWindowVisible() && c->IsWindowEnabled()) stops.push_back(c);
    if (stops.empty()) return nullptr;
    if (!from) return previous ? stops.back() : stops.front();
    const auto it = std::find(stops.begin(), stops.end(), from);
    if (it == stops.end()) return stops.front();
    const std::size_t i = static_cast<std::size_t>(it - stops.begin());
    // Adding the size before subtracting keeps the unsigned index from wrapping below zero: going
    // back from 0 among 3 stops gives (0 + 3 - 1) % 3 = 2, the last.
    return previous ? stops[(i + stops.size() - 1) % stops.size()] : stops[(i + 1) % stops.size()];
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (!control) return;
    control->SetFocus();
    // The range 0 to -1 selects the whole text, so typing replaces it.
    if (dynamic_cast<CEdit*>(control)) control->SendMessage(EM_SETSEL, 0, -1);
}

void CDialog::NextDlgCtrl() {
    GotoDlgCtrl(GetNextDlgTabItem(GetFocus(), FALSE));
}
void CDialog::PrevDlgCtrl() {
    GotoDlgCtrl(GetNextDlgTabItem(GetFocus(), TRUE));
}

BOOL CDialog::MapDialogRect(LPRECT rect) const {
    if (!rect) return FALSE;
    *rect = platform::ui::DialogUnitsToPixels(CRect(*rect), m_baseUnits);
    return TRUE;
}

// Returns true when the key is used up. Keys aimed at a window outside this dialog are left alone.
bool CDialog::IsDialogKey(MSG* msg) {
    if (msg->message != WM_KEYDOWN || !m_hWnd) return false;
    // Keys arrive at the window that has the focus.
    CWnd* focus = CWnd::FromHandle(msg->hwnd);
    if (focus && focus != this && !IsChild(focus)) return false;
    if (msg->wParam == VK_ESCAPE) {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        return true;
    }
    if (msg->wParam != VK_RETURN) return false;
    // A multiline edit that wants Enter keeps it as a line break.
    if (focus && (focus->GetStyle() & ES_WANTRETURN) && (focus->GetStyle() & ES_MULTILINE) &&
        dynamic_cast<CEdit*>(focus))
        return false;
    // A focused push button is pressed instead of the default one. Check boxes and radio buttons
    // fall through to the default button.
    if (auto* button = dynamic_cast<CButton*>(focus)) {
        const UINT kind = button->GetButtonStyle() & BS_TYPEMASK;
        if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW) {
            SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(button->GetDlgCtrlID()), BN_CLICKED),
                        reinterpret_cast<LPARAM>(button->m_hWnd));
            return true;
        }
    }
    const UINT id = LOWORD(GetDefID());
    CWnd* target = GetDlgItem(static_cast<int>(id));
    // A disabled default button swallows the key with a beep, so Enter cannot get round it.
    if (target && !target->IsWindowEnabled()) {
        MessageBeep(0);
        return true;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(target ? target->m_hWnd : nullptr));
    return true;
}

// The base class sees the message first, and what it takes is not treated as a dialog key.
BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (CWnd::PreTranslateMessage(msg)) return TRUE;
    return IsDialogKey(msg) ? TRUE : FALSE;
}
