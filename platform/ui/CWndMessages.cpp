/*
 * Routes each window message to a handler and, failing that, to default processing. On the UI
 * thread SendMessage leads to WindowProc, which keeps a record of the message in the window's list
 * while OnWndMsg tries the registered table and then the On... methods; what they leave goes to
 * DefWindowProc. The stock handlers call Default, which replays the newest record, so that record
 * must be in place before a handler runs. Messages from controls reach the parent, which offers
 * them back to the control through OnChildNotify before handling them itself. Posted messages,
 * sends from other threads and timers go through the queue functions.
 */
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "platform/ui/CDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/GdiHandles.h"
#include "platform/ui/detail/Queue.h"
#include "platform/ui/detail/WindowBase.h"
#include "platform/ui/detail/WndShared.h"

using platform::ui::detail::CurrentMessage;
using platform::ui::detail::WindowBase;

namespace {

// The explicit length makes fromUtf16 take exactly that many UTF-16 units, so a zero inside the
// text does not cut it short.
QString ToQString(const CString& s) {
    return QString::fromUtf16(s.GetString(), s.GetLength());
}

}  // namespace

namespace platform::ui::detail {

// Packs the id in the low word and the code in the high word: id 5 with code 2 gives wParam
// 0x00020005. The nonzero lParam is what tells OnCommand that a control is the sender and not a
// menu. Without a parent or a handle nothing is sent.
void NotifyParent(CWnd* control, UINT code) {
    CWnd* parent = control->GetParent();
    if (!parent || !control->m_hWnd) return;
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->GetDlgCtrlID()), static_cast<WORD>(code)),
                        reinterpret_cast<LPARAM>(control->m_hWnd));
}

}  // namespace platform::ui::detail

// ---------------------------------------------------------------------------------------------
// Messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Read atomically because this method may run on a worker thread while the UI thread changes
    // the handle. Without a window the answer is 0.
    const HWND h = std::atomic_ref<HWND>(m_hWnd).load();
    if (!h) return 0;
    // Handlers run directly on the UI thread only. A call from another thread is passed on by
    // handle, so it does not carry a pointer to this object.
    if (!platform::ui::IsUiThread()) return platform::ui::detail::QueueSendFromWorker(h, message, wParam, lParam);
    return platform::ui::detail::CallWindowProc(*this, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND h = std::atomic_ref<HWND>(m_hWnd).load();
    if (!h) return FALSE;
    return platform::ui::detail::QueuePost(h, message, wParam, lParam, {}) ? TRUE : FALSE;
}

// For messages whose parameters own memory. Without a window the payload is dropped here, so the
// caller must not release it again, and dropPayload must be callable. Otherwise the function moves
// into the queue along with the message.
BOOL CWnd::PostOwning(UINT message, WPARAM wParam, LPARAM lParam, std::function<void()> dropPayload) {
    const HWND h = std::atomic_ref<HWND>(m_hWnd).load();
    if (!h) {
        dropPayload();
        return FALSE;
    }
    return platform::ui::detail::QueuePost(h, message, wParam, lParam, std::move(dropPayload)) ? TRUE : FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
    for (CWnd* child : GetChildren()) {
        // The handler may destroy the child, so the widget is watched and its CWnd is looked up
        // again before going deeper; the old child pointer is not used after the send.
        QPointer<QWidget> alive(child->GetQWidget());
        child->SendMessage(message, wParam, lParam);
        if (deep && alive) {
            if (CWnd* c = CWnd::FromQWidget(alive)) c->SendMessageToDescendants(message, wParam, lParam, TRUE);
        }
    }
}

// A result of 0 can mean either that there is no such item or that the item itself answered 0.
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* item = GetDlgItem(id);
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    platform::ui::detail::DispatchScope scope;
    WindowBase* w = Window();
    CurrentMessage own;
    bool pushed = false;
    if (w) {
        // A widget that turns a Qt event into a message has already pushed a record for it. It is
        // taken over when the message and both parameters match and nobody has entered it yet. The
        // entered flag keeps the same message, sent again from inside its handler, from sharing
        // that record: the nested call pushes its own.
        CurrentMessage* top = w->current.empty() ? nullptr : w->current.back();
        if (top && !top->entered && top->msg.message == message && top->msg.wParam == wParam &&
            top->msg.lParam == lParam) {
            top->entered = true;  // the message of a Qt event, recorded by the widget
        } else {
            // This record lives on the stack while the window's list holds its address, so it has
            // to leave the list before this call returns.
            own.msg = MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}};
            own.entered = true;
            w->current.push_back(&own);
            pushed = true;
        }
    }
    LRESULT result = 0;
    // A handler may destroy the window. The guard reads this pointer before it touches w, and
    // being declared later it is destroyed first, while alive and own still exist.
    QPointer<QWidget> alive(w ? w->widget : nullptr);
    // The record leaves the window's list also when a handler throws.
    struct Pop {
        bool pushed;
        QPointer<QWidget>& alive;
        WindowBase* w;
        CurrentMessage* own;
        // Removes the record by address, not by position, so other records stay whatever the list
        // holds by then.
        ~Pop() {
            if (pushed && alive && WindowBase::IsLive(w))
                w->current.erase(std::remove(w->current.begin(), w->current.end(), own), w->current.end());
        }
    } pop{pushed, alive, w, &own};
    // The value from OnWndMsg says whether the message was handled, while result carries the
    // answer. A FALSE discards result and lets DefWindowProc supply it.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

// The first entry for a message wins; a later duplicate is not reached.
bool CWnd::DispatchTables(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    for (const MessageEntry& e : m_messages)
        if (e.message == message) {
            // A copy is called because the handler may change the table or destroy this window,
            // and the callable must outlive its entry.
            auto run = e.run;
            *result = run(wParam, lParam);
            return true;
        }
    return false;
}

// Table entries come before the virtual handlers, so a registered message does not reach its On...
// method from here. The cases unpack the parameters; those that do not set a result answer 0.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (DispatchTables(message, wParam, lParam, result)) return TRUE;
    const CPoint pt(lParam);
    *result = 0;
    switch (message) {
        // The return value is passed through, so a command nobody takes still goes on to
        // DefWindowProc.
        case WM_COMMAND:
            return OnCommand(wParam, lParam);
        case WM_NOTIFY:
            return OnNotify(wParam, lParam, result);
        case WM_CREATE:
            *result = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
            break;
        case WM_DESTROY:
            OnDestroy();
            break;
        case WM_NCDESTROY:
            OnNcDestroy();
            break;
        case WM_PAINT:
            OnPaint();
            break;
        case WM_ERASEBKGND:
            *result = OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
            break;
        case WM_SIZE:
            OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        // Positions may be negative, hence the signed casts: a low word of 0xFFF6 means -10, not
        // 65526. The sizes above stay unsigned.
        case WM_MOVE:
            OnMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            break;
        case WM_SHOWWINDOW:
            OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
            break;
        case WM_TIMER:
            OnTimer(wParam);
            break;
        case WM_CLOSE:
            OnClose();
            break;
        case WM_MOUSEMOVE:
            OnMouseMove(static_cast<UINT>(wParam), pt);
            break;
        case WM_LBUTTONDOWN:
            OnLButtonDown(static_cast<UINT>(wParam), pt);
            break;
        case WM_LBUTTONUP:
            OnLButtonUp(static_cast<UINT>(wParam), pt);
            break;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(static_cast<UINT>(wParam), pt);
            break;
        case WM_RBUTTONDOWN:
            OnRButtonDown(static_cast<UINT>(wParam), pt);
            break;
        case WM_RBUTTONUP:
            OnRButtonUp(static_cast<UINT>(wParam), pt);
            break;
        case WM_RBUTTONDBLCLK:
            OnRButtonDblClk(static_cast<UINT>(wParam), pt);
            break;
        case WM_MBUTTONDOWN:
            OnMButtonDown(static_cast<UINT>(wParam), pt);
            break;
        case WM_MBUTTONUP:
            OnMButtonUp(static_cast<UINT>(wParam), pt);
            break;
        // The turn in the high word is signed: 0xFF88 is -120, a turn towards the user.
        case WM_MOUSEWHEEL:
            *result = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt);
            break;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            break;
        case WM_MOUSEACTIVATE:
            *result = OnMouseActivate(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
            break;
        case WM_SETCURSOR:
            *result = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
            break;
        case WM_KEYDOWN:
            OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case WM_KEYUP:
            OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case WM_CHAR:
            OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case WM_SYSKEYDOWN:
            OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case WM_SYSKEYUP:
            OnSysKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case WM_SETFOCUS:
            OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
            break;
        case WM_KILLFOCUS:
            OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
            break;
        case WM_CAPTURECHANGED:
            OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam)));
            break;
        case WM_HSCROLL:
        case WM_VSCROLL: {
            // Trackbars report here as scroll bars do; handlers compare the pointer or ask its id.
            auto* bar = reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam)));
            if (message == WM_HSCROLL)
                OnHScroll(LOWORD(wParam), HIWORD(wParam), bar);
            else
                OnVScroll(LOWORD(wParam), HIWORD(wParam), bar);
            break;
        }
        case WM_CTLCOLOR: {
            // The request sits on the stack of RequestCtlColor and is valid just while that send
            // runs, so a handler must not keep the pointer.
            const auto* req = reinterpret_cast<const platform::ui::detail::CtlColorRequest*>(lParam);
            *result = reinterpret_cast<LRESULT>(OnCtlColor(req->dc, FromHandle(req->child), static_cast<UINT>(wParam)));
            break;
        }
        case WM_DRAWITEM:
            OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            *result = TRUE;
            break;
        case WM_GETMINMAXINFO:
            OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
            break;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            break;
        case WM_SYSCOMMAND:
            OnSysCommand(static_cast<UINT>(wParam), lParam);
            break;
        case WM_ENABLE:
            OnEnable(static_cast<BOOL>(wParam));
            break;
        // Messages without a case, such as WM_SETTEXT or WM_SETFONT, get their behaviour from
        // DefWindowProc.
        default:
            return FALSE;
    }
    return TRUE;
}

// Works from the recorded message, so a handler that alters its own arguments does not change what
// the default sees. Called outside a message it does nothing and returns 0.
LRESULT CWnd::Default() {
    WindowBase* w = Window();
    if (!w || w->current.empty()) return 0;
    const MSG m = w->current.back()->msg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// The pointer leads into the newest record and is good only while that message is being handled;
// copy the MSG to keep it.
const MSG* CWnd::GetCurrentMessage() const {
    WindowBase* w = Window();
    return w && !w->current.empty() ? &w->current.back()->msg : nullptr;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    WindowBase* w = Window();
    if (!w) return 0;
    CWnd* parent = GetParent();
    const bool child = (w->dwStyle & WS_CHILD) != 0;
    // For a message that came from a Qt event, the default is the widget's own event handling.
    // defaultRan is set before that call, so it happens at most once per record; a second request
    // falls through to the switch below.
    if (!w->current.empty()) {
        CurrentMessage* cm = w->current.back();
        if (cm->qtEvent && cm->msg.message == message && !cm->defaultRan) {
            cm->defaultRan = true;
            // A generic window's wheel turn goes on to its parent, as on the platform.
            if (message == WM_MOUSEWHEEL && w->paintKind == platform::ui::detail::PaintKind::Surface)
                return child && parent ? parent->SendMessage(message, wParam, lParam) : 0;
            // With deferBase set the base handling is not run here; defaultRan alone notes that
            // the default was asked for.
            if (!cm->deferBase) return w->BaseEvent(cm->qtEvent) ? 1 : 0;
            return 0;
        }
    }
    switch (message) {
        case WM_SETTEXT:
            // A null pointer clears the text. Each window stores its text, but only a top-level
            // widget has a title to show it in.
            w->text = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
            if (w->widget->isWindow())
                w->widget->setWindowTitle(ToQString(platform::ui::detail::ShownWindowTitle(w->text)));
            return TRUE;
        case WM_GETTEXT: {
            if (wParam == 0 || !lParam) return 0;
            // wParam is the buffer size in characters, terminator included: with 6 and a text of
            // 10, five characters are copied, out[5] becomes 0 and 5 is returned. The check above
            // rules out a size of 0, which would give a count of -1.
            const int n = std::min<int>(w->text.GetLength(), static_cast<int>(wParam) - 1);
            auto* out = reinterpret_cast<char16_t*>(lParam);
            std::copy_n(w->text.GetString(), n, out);
            out[n] = 0;
            return n;
        }
        case WM_GETTEXTLENGTH:
            return w->text.GetLength();
        case WM_CLOSE:
            DestroyWindow();
            return 0;
        case WM_ERASEBKGND:
            // Fills just the part inside the clip box. The answer tells the sender whether the
            // background was painted; without a class brush it was not.
            if (w->classBrush) {
                auto* dc = reinterpret_cast<CDC*>(wParam);
                CRect box;
                dc->GetClipBox(&box);
                dc->FillRect(&box, CBrush::FromHandle(w->classBrush));
                return TRUE;
            }
            return FALSE;
        case WM_PAINT: {
            // The paint DC is created for what its constructor and destructor do; no drawing is
            // added here.
            CPaintDC dc(this);
            return 0;
        }
        case WM_CTLCOLOR:
            return reinterpret_cast<LRESULT>(
                GetSysColorBrush(wParam == CTLCOLOR_EDIT || wParam == CTLCOLOR_LISTBOX ? COLOR_WINDOW : COLOR_BTNFACE));
        // Reached when the wheel message is not a fresh Qt event, for instance when a child passed
        // it up. It climbs from parent to parent until one handles it or a window is no child.
        case WM_MOUSEWHEEL:
            return child && parent ? parent->SendMessage(message, wParam, lParam) : 0;
        case WM_SETCURSOR:
            // The parent is asked first, and a nonzero answer from it ends the search.
            if (child && parent && parent->SendMessage(message, wParam, lParam)) return TRUE;
            return FALSE;
        case WM_MOUSEACTIVATE:
            if (child && parent) {
                if (const LRESULT r = parent->SendMessage(message, wParam, lParam)) return r;
            }
            return MA_ACTIVATE;
        case WM_SETFONT: {
            auto* h = reinterpret_cast<HFONT>(wParam);
            // The new font is retained before the old one is released: if both are the same
            // handle, the other order could free it while it is still wanted.
            if (h) platform::ui::detail::GdiHandle::Retain(h);
            if (w->font) platform::ui::detail::GdiHandle::Release(w->font);
            w->font = h;
            if (h) w->widget->setFont(h->font);
            if (lParam) w->widget->update();
            return 0;
        }
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(w->font);
        case WM_SETREDRAW:
            w->redraw = wParam != 0;
            w->widget->setUpdatesEnabled(w->redraw);
            // Areas invalidated while drawing was off stayed in the region but were skipped by the
            // paint tick, so a new tick has to be scheduled now.
            if (w->redraw && !w->invalid.isEmpty()) platform::ui::detail::SchedulePaint(w);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are not part of the command: 0xF063 masks to 0xF060, which is
            // SC_CLOSE. Sending WM_CLOSE gives OnClose its say before anything is destroyed.
            if ((wParam & 0xFFF0) == SC_CLOSE) return SendMessage(WM_CLOSE);
            return 0;
        default:
            return 0;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// Called on the control by its parent. TRUE means the control dealt with its own notification and
// the parent stops there; messages other than WM_COMMAND and WM_NOTIFY, such as WM_DRAWITEM, get
// FALSE here.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        const UINT code = HIWORD(wParam);
        for (const ReflectEntry& e : m_reflects)
            if (e.code == code) {
                auto run = e.run;
                run();
                if (result) *result = 0;
                return TRUE;
            }
    } else if (message == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(lParam);
        for (const NotifyReflectEntry& e : m_notifyReflects)
            if (e.code == h->code) {
                // Gives the handler a valid place to write its result even when the caller passed
                // null.
                LRESULT dummy = 0;
                auto run = e.run;
                run(h, result ? result : &dummy);
                return TRUE;
            }
    }
    return FALSE;
}

// Null means the control has no colour of its own, and OnCtlColor then falls back on the default
// brush.
HBRUSH CWnd::CtlColor(CDC*, UINT) {
    return nullptr;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (lParam) {
        // If the handle has no CWnd, or the control declines, the command still goes to this
        // window's own handlers with its id and code.
        if (CWnd* control = FromHandle(reinterpret_cast<HWND>(lParam))) {
            LRESULT r = 0;
            if (control != this && control->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
        }
        return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
    }
    // Menus and accelerators (no control): a command whatever the high word says.
    return OnCmdMsg(LOWORD(wParam), 0);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    (void)wParam;
    auto* h = reinterpret_cast<NMHDR*>(lParam);
    if (!h) return FALSE;
    // The sender and the id are taken from the header, not from wParam. The sending control gets
    // the first chance, then this window's notification handlers.
    if (CWnd* control = FromHandle(h->hwndFrom); control && control != this)
        if (control->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
    return DispatchNotify(static_cast<UINT>(h->idFrom), h->code, h, result);
}

// This and the plain handlers that follow ignore their parameters, as Default takes them from the
// record. An override that does not call its base method leaves out the default step, including
// the widget's own handling of a Qt event.
int CWnd::OnCreate(LPCREATESTRUCT) {
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnNcDestroy() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
// An override that does not call this keeps DefWindowProc from reaching DestroyWindow, which is
// how a window can refuse to close.
void CWnd::OnClose() {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnMouseLeave() {
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return static_cast<int>(Default());
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
void CWnd::OnDropFiles(HDROP) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnEnable(BOOL) {
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    // The control's own answer first (reflection), then the default colours.
    if (wnd && wnd != this)
        if (HBRUSH b = wnd->CtlColor(dc, ctlColor)) return b;
    return reinterpret_cast<HBRUSH>(Default());
}

// The control may draw itself through OnChildNotify; Default runs only if it declines or cannot be
// found. Either way OnWndMsg answers TRUE.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    if (dis)
        if (CWnd* control = FromHandle(dis->hwndItem); control && control != this) {
            LRESULT r = 0;
            if (control->OnChildNotify(WM_DRAWITEM, static_cast<WPARAM>(dis->CtlID), reinterpret_cast<LPARAM>(dis), &r))
                return;
        }
    Default();
}

// ---------------------------------------------------------------------------------------------
// Timers

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*) {
    if (!m_hWnd) return 0;
    return platform::ui::detail::QueueSetTimer(m_hWnd, id, elapseMs);
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    return m_hWnd && platform::ui::detail::QueueKillTimer(m_hWnd, id) ? TRUE : FALSE;
}
