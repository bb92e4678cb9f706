#include "platform/ui/CWnd.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <map>
#include <unordered_set>

#include "platform/ui/Application.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Resources.h"
#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/DcAccess.h"
#include "platform/ui/detail/GdiHandles.h"
#include "platform/ui/detail/Keys.h"
#include "platform/ui/detail/Queue.h"
#include "platform/ui/detail/ScrollBarBridge.h"
#include "platform/ui/detail/WindowBase.h"

using platform::ui::detail::CurrentMessage;
using platform::ui::detail::WindowBase;
using platform::ui::detail::WindowWidget;

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

namespace {

// Activation of a top-level window takes effect at once, so that focus set right after it
// holds (offscreen and in tests the window system answers only later).
void Activate(QWidget* top) {
    if (!top || !top->isVisible()) return;
    top->activateWindow();
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (!top->isActiveWindow()) QApplication::setActiveWindow(top);
#endif
}

std::atomic<CWnd*> g_mainWnd{nullptr};
QPointer<QWidget> g_capture;
std::unordered_set<CDC*> g_dcsFromGetDC;
std::vector<QPointer<QWidget>> g_needPaint;
bool g_paintTickPosted = false;

QString ToQString(const CString& s) {
    return QString::fromUtf16(s.GetString(), s.GetLength());
}

std::vector<platform::ui::detail::ControlClass>& Classes() {
    static std::vector<platform::ui::detail::ControlClass> classes;
    return classes;
}

// Whether the WM_PAINT cycle runs for windows whose update region is not empty.
void RunScheduledPaints() {
    g_paintTickPosted = false;
    auto pending = std::move(g_needPaint);
    g_needPaint.clear();
    for (const QPointer<QWidget>& q : pending) {
        if (!q) continue;
        WindowBase* w = WindowBase::FromWidget(q);
        if (!w || !w->owner || w->invalid.isEmpty()) continue;
        if (!q->isVisible() || !w->redraw) continue;  // painted once shown again
        const QRect dirty = w->invalid.boundingRect();
        if (w->paintKind == platform::ui::detail::PaintKind::Surface) {
            w->owner->UpdateWindow();
            if (q) q->update(dirty);
        } else {
            q->update(dirty);
        }
    }
}

}  // namespace

namespace platform::ui::detail {

void RegisterControlClass(const ControlClass& cls) {
    Classes().push_back(cls);
}

const ControlClass* FindControlClass(const CString& name) {
    for (const ControlClass& c : Classes())
        if (name.CompareNoCase(c.name) == 0) return &c;
    return nullptr;
}

void SchedulePaint(WindowBase* window) {
    if (std::none_of(g_needPaint.begin(), g_needPaint.end(),
                     [&](const QPointer<QWidget>& q) { return q == window->widget; }))
        g_needPaint.emplace_back(window->widget);
    if (!g_paintTickPosted && QCoreApplication::instance()) {
        g_paintTickPosted = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { RunScheduledPaints(); }, Qt::QueuedConnection);
    }
}

HBRUSH RequestCtlColor(CWnd* control, UINT kind, CDC& dc) {
    CWnd* parent = control->GetParent();
    if (!parent) return nullptr;
    CtlColorRequest req{&dc, control->m_hWnd};
    const auto brush = reinterpret_cast<HBRUSH>(parent->SendMessage(WM_CTLCOLOR, kind, reinterpret_cast<LPARAM>(&req)));
    return brush;
}

void NotifyParent(CWnd* control, UINT code) {
    CWnd* parent = control->GetParent();
    if (!parent || !control->m_hWnd) return;
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->GetDlgCtrlID()), static_cast<WORD>(code)),
                        reinterpret_cast<LPARAM>(control->m_hWnd));
}

CWnd* MakeTemplateObject(const CString& className) {
    const ControlClass* cls = FindControlClass(className);
    CWnd* o = cls ? cls->makeObject() : new CWnd;
    o->m_autoDelete = true;
    return o;
}

void DestroyWindowTree(WindowBase* root, bool deleteWidget) {  // NOLINT
    // Pre-order for WM_DESTROY (parent first), post-order for WM_NCDESTROY.
    std::vector<QPointer<QWidget>> order;
    std::function<void(QWidget*)> collect = [&](QWidget* q) {
        WindowBase* w = WindowBase::FromWidget(q);
        if (w && w->owner) order.emplace_back(q);
        for (QObject* child : q->children())
            if (auto* cw = qobject_cast<QWidget*>(child)) collect(cw);
    };
    collect(root->widget);
    for (const QPointer<QWidget>& q : order) {
        WindowBase* w = q ? WindowBase::FromWidget(q) : nullptr;
        if (w && w->owner) w->owner->SendMessage(WM_DESTROY);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        WindowBase* w = *it ? WindowBase::FromWidget(*it) : nullptr;
        if (!w || !w->owner) continue;
        QueueForgetWindow(w->Handle());
        if (g_capture == w->widget) {
            w->widget->releaseMouse();
            g_capture = nullptr;
        }
        w->owner->SendMessage(WM_NCDESTROY);
        if (CWnd* o = w->owner; o && o == AfxGetMainWnd()) {
            // The main window's end ends the program's loop.
            if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == o) app->m_pMainWnd = nullptr;
            AfxSetMainWnd(nullptr);
            PostQuitMessage(0);
        }
        if (CWnd* o = w->owner) {
            o->DetachWidget();
            o->PostNcDestroy();  // may delete the object
        }
        if (w->font) {
            GdiHandle::Release(w->font);
            w->font = nullptr;
        }
        if (w->parentWindow) {
            auto& siblings = w->parentWindow->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
            w->parentWindow = nullptr;
        }
        for (WindowBase* c : w->children) c->parentWindow = nullptr;
        w->children.clear();
    }
    if (deleteWidget && root->widget) {
        QWidget* q = root->widget;
        q->hide();
        // Inside a handler, the widget goes once the event being handled is over.
        if (InDispatch())
            q->deleteLater();
        else
            delete q;
    }
}

}  // namespace platform::ui::detail

// ---------------------------------------------------------------------------------------------
// Commands

BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
    for (const CommandEntry& e : m_commands)
        if (id >= e.first && id <= e.last && static_cast<UINT>(code) == e.code) {
            auto run = e.run;  // the handler may change the table
            run(id);
            return TRUE;
        }
    return FALSE;
}

BOOL CCmdTarget::DispatchNotify(UINT id, UINT code, NMHDR* header, LRESULT* result) {
    for (const NotifyEntry& e : m_notifies)
        if (id >= e.first && id <= e.last && code == e.code) {
            LRESULT dummy = 0;
            auto run = e.run;
            run(header, result ? result : &dummy);
            return TRUE;
        }
    return FALSE;
}

void CCmdTarget::AddCommand(UINT first, UINT last, UINT code, std::function<void(UINT)> run) {
    m_commands.push_back({first, last, code, std::move(run)});
}

void CCmdTarget::AddNotify(UINT first, UINT last, UINT code, std::function<void(NMHDR*, LRESULT*)> run) {
    m_notifies.push_back({first, last, code, std::move(run)});
}

// ---------------------------------------------------------------------------------------------
// Windows

CWnd::CWnd() = default;

CWnd::~CWnd() {
    m_inDestructor = true;
    if (WindowBase* w = Window()) {
        // The window outlives no object: destroy it, with the framework's handlers of this
        // class only (the derived parts are gone).
        platform::ui::detail::DestroyWindowTree(w, true);
    }
}

WindowBase* CWnd::Window() const {
    return WindowBase::FromHandle(m_hWnd);
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    WindowBase* w = WindowBase::FromHandle(hwnd);
    if (!w) return nullptr;
    if (!w->owner) {
        // A window that lost its object (unsubclassed): a plain object takes it.
        platform::ui::detail::MakeTemplateObject(w->className)->AttachWidget(w);
    }
    return w->owner;
}

QWidget* CWnd::GetQWidget() const {
    WindowBase* w = Window();
    return w ? w->widget : nullptr;
}

CWnd* CWnd::FromQWidget(const QWidget* widget) {
    return platform::ui::detail::OwnerOf(const_cast<QWidget*>(widget));
}

void CWnd::AttachWidget(WindowBase* window) {
    window->owner = this;
    std::atomic_ref<HWND>(m_hWnd).store(window->Handle());
}

void CWnd::DetachWidget() {
    if (WindowBase* w = Window()) w->owner = nullptr;
    std::atomic_ref<HWND>(m_hWnd).store(nullptr);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {
    if (m_autoDelete && !m_inDestructor) delete this;
}

QWidget* CWnd::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    if (cs.lpszClass && *cs.lpszClass) {
        if (const auto* cls = platform::ui::detail::FindControlClass(cs.lpszClass)) {
            // A control class on a plain object: its own object makes the widget.
            std::unique_ptr<CWnd> proto(cls->makeObject());
            return proto->CreateWidget(cs, parent);
        }
    }
    auto* w = new WindowWidget<QWidget>(parent);
    w->setMouseTracking(true);
    w->setFocusPolicy(Qt::NoFocus);
    return w;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    return CreateEx(exStyle, className, windowName, style, CRect(x, y, x + width, y + height), FromHandle(parent),
                    static_cast<UINT>(reinterpret_cast<std::uintptr_t>(idOrMenu)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
    if (m_hWnd) return FALSE;
    platform::ui::EnsureApplication();
    const CString cls = className ? CString(className) : CString(DefaultClassName());
    const CString name = windowName ? CString(windowName) : CString();
    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    // CW_USEDEFAULT in the rectangle's corner: the platform chooses position and size.
    constexpr LONG kUseDefault = static_cast<LONG>(0x80000000);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.left == kUseDefault ? 0 : static_cast<int>(static_cast<long long>(rect.right) - rect.left);
    cs.cy = rect.top == kUseDefault ? 0 : static_cast<int>(static_cast<long long>(rect.bottom) - rect.top);
    cs.style = static_cast<LONG>(style);
    cs.dwExStyle = exStyle;
    cs.lpszName = name.GetString();
    cs.lpszClass = cls.GetString();
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id));
    if (!PreCreateWindow(cs)) return FALSE;
    style = static_cast<DWORD>(cs.style);
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent) return FALSE;
    QWidget* parentWidget = parent ? parent->GetQWidget() : nullptr;
    if (parent && !parentWidget) return FALSE;

    QWidget* widget = CreateWidget(cs, child ? parentWidget : nullptr);
    WindowBase* w = WindowBase::FromWidget(widget);
    if (!w) {
        delete widget;
        return FALSE;
    }
    if (!child) {
        Qt::WindowFlags flags = Qt::Window;
        if ((style & WS_POPUP) && !(style & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
        if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
        if (exStyle & WS_EX_TOOLWINDOW) flags = Qt::Tool | Qt::FramelessWindowHint;
        widget->setParent(parentWidget ? parentWidget->window() : nullptr, flags);
        widget->setWindowTitle(QString::fromUtf16(name.GetString(), name.GetLength()));
    }
    w->dwStyle = style & ~WS_VISIBLE;
    w->dwExStyle = exStyle;
    w->id = child ? id : 0;
    w->className = cls;
    w->text = name;
    if (parent && child) {
        w->parentWindow = parent->Window();
        w->parentWindow->children.push_back(w);
    }
    AttachWidget(w);
    // Qt shows every child that was never hidden along with its parent: one made without
    // WS_VISIBLE is hidden outright, so that it waits for ShowWindow.
    if (child && !(style & WS_VISIBLE)) widget->hide();
    PreSubclassWindow();
    if (!m_hWnd) return FALSE;

    w->inGeometryChange = true;
    if (child || cs.x != static_cast<int>(0x80000000)) {
        widget->setGeometry(cs.x, cs.y, std::max(0, cs.cx), w->fixedHeight ? w->fixedHeight : std::max(0, cs.cy));
    } else {
        widget->resize(800, 600);
    }
    w->inGeometryChange = false;
    if (style & WS_DISABLED) widget->setEnabled(false);
    // Controls scroll with their own bars (a list's, an edit's); only plain windows get these.
    if ((style & (WS_HSCROLL | WS_VSCROLL)) && w->paintKind == platform::ui::detail::PaintKind::Surface) {
        if (style & WS_HSCROLL) w->Bar(SB_HORZ, true)->Bar()->show();
        if (style & WS_VSCROLL) w->Bar(SB_VERT, true)->Bar()->show();
        w->LayoutBars();
    }
    if (w->paintKind == platform::ui::detail::PaintKind::Surface)
        w->Invalidate(QRect(QPoint(0, 0), widget->size()), true);

    QPointer<QWidget> alive(widget);
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (alive && m_hWnd) DestroyWindow();
        return FALSE;
    }
    if (!m_hWnd) return FALSE;
    const QRect client = w->ClientRect();
    SendMessage(WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
    SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(widget->x()), static_cast<WORD>(widget->y())));
    if (!m_hWnd) return FALSE;
    if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    WindowBase* w = Window();
    if (!w) return FALSE;
    platform::ui::detail::DestroyWindowTree(w, true);
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    WindowBase* w = WindowBase::FromHandle(hwnd);
    if (!w || m_hWnd) return FALSE;
    if (CWnd* old = w->owner; old && old != this) {
        const bool autoDelete = old->m_autoDelete;
        old->DetachWidget();
        if (autoDelete) delete old;
    }
    AttachWidget(w);
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    CWnd* item = parent->GetDlgItem(static_cast<int>(id));
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    HWND h = m_hWnd;
    DetachWidget();
    return h;
}

// ---------------------------------------------------------------------------------------------
// Messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND h = std::atomic_ref<HWND>(m_hWnd).load();
    if (!h) return 0;
    if (!platform::ui::IsUiThread()) return platform::ui::detail::QueueSendFromWorker(h, message, wParam, lParam);
    return platform::ui::detail::CallWindowProc(*this, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND h = std::atomic_ref<HWND>(m_hWnd).load();
    if (!h) return FALSE;
    return platform::ui::detail::QueuePost(h, message, wParam, lParam, {}) ? TRUE : FALSE;
}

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
        QPointer<QWidget> alive(child->GetQWidget());
        child->SendMessage(message, wParam, lParam);
        if (deep && alive) {
            if (CWnd* c = CWnd::FromQWidget(alive)) c->SendMessageToDescendants(message, wParam, lParam, TRUE);
        }
    }
}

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
        CurrentMessage* top = w->current.empty() ? nullptr : w->current.back();
        if (top && !top->entered && top->msg.message == message && top->msg.wParam == wParam &&
            top->msg.lParam == lParam) {
            top->entered = true;  // the message of a Qt event, recorded by the widget
        } else {
            own.msg = MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}};
            own.entered = true;
            w->current.push_back(&own);
            pushed = true;
        }
    }
    LRESULT result = 0;
    QPointer<QWidget> alive(w ? w->widget : nullptr);
    // The record leaves the window's list also when a handler throws.
    struct Pop {
        bool pushed;
        QPointer<QWidget>& alive;
        WindowBase* w;
        CurrentMessage* own;
        ~Pop() {
            if (pushed && alive && WindowBase::IsLive(w))
                w->current.erase(std::remove(w->current.begin(), w->current.end(), own), w->current.end());
        }
    } pop{pushed, alive, w, &own};
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

bool CWnd::DispatchTables(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    for (const MessageEntry& e : m_messages)
        if (e.message == message) {
            auto run = e.run;
            *result = run(wParam, lParam);
            return true;
        }
    return false;
}

void CWnd::AddMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> run) {
    m_messages.push_back({message, std::move(run)});
}
void CWnd::AddReflect(UINT code, std::function<void()> run) {
    m_reflects.push_back({code, std::move(run)});
}
void CWnd::AddNotifyReflect(UINT code, std::function<void(NMHDR*, LRESULT*)> run) {
    m_notifyReflects.push_back({code, std::move(run)});
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (DispatchTables(message, wParam, lParam, result)) return TRUE;
    const CPoint pt(lParam);
    *result = 0;
    switch (message) {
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
        case WM_SYSCOMMAND:
            OnSysCommand(static_cast<UINT>(wParam), lParam);
            break;
        case WM_ENABLE:
            OnEnable(static_cast<BOOL>(wParam));
            break;
        default:
            return FALSE;
    }
    return TRUE;
}

LRESULT CWnd::Default() {
    WindowBase* w = Window();
    if (!w || w->current.empty()) return 0;
    const MSG m = w->current.back()->msg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() const {
    WindowBase* w = Window();
    return w && !w->current.empty() ? &w->current.back()->msg : nullptr;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    WindowBase* w = Window();
    if (!w) return 0;
    CWnd* parent = GetParent();
    const bool child = (w->dwStyle & WS_CHILD) != 0;
    if (!w->current.empty()) {
        CurrentMessage* cm = w->current.back();
        if (cm->qtEvent && cm->msg.message == message && !cm->defaultRan) {
            cm->defaultRan = true;
            // A generic window's wheel turn goes on to its parent, as on the platform.
            if (message == WM_MOUSEWHEEL && w->paintKind == platform::ui::detail::PaintKind::Surface)
                return child && parent ? parent->SendMessage(message, wParam, lParam) : 0;
            if (!cm->deferBase) return w->BaseEvent(cm->qtEvent) ? 1 : 0;
            return 0;
        }
    }
    switch (message) {
        case WM_SETTEXT:
            w->text = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
            if (w->widget->isWindow()) w->widget->setWindowTitle(ToQString(w->text));
            return TRUE;
        case WM_GETTEXT: {
            if (wParam == 0 || !lParam) return 0;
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
            if (w->classBrush) {
                auto* dc = reinterpret_cast<CDC*>(wParam);
                CRect box;
                dc->GetClipBox(&box);
                dc->FillRect(&box, CBrush::FromHandle(w->classBrush));
                return TRUE;
            }
            return FALSE;
        case WM_PAINT: {
            CPaintDC dc(this);
            return 0;
        }
        case WM_CTLCOLOR:
            return reinterpret_cast<LRESULT>(
                GetSysColorBrush(wParam == CTLCOLOR_EDIT || wParam == CTLCOLOR_LISTBOX ? COLOR_WINDOW : COLOR_BTNFACE));
        case WM_MOUSEWHEEL:
            return child && parent ? parent->SendMessage(message, wParam, lParam) : 0;
        case WM_SETCURSOR:
            if (child && parent && parent->SendMessage(message, wParam, lParam)) return TRUE;
            return FALSE;
        case WM_MOUSEACTIVATE:
            if (child && parent) {
                if (const LRESULT r = parent->SendMessage(message, wParam, lParam)) return r;
            }
            return MA_ACTIVATE;
        case WM_SETFONT: {
            auto* h = reinterpret_cast<HFONT>(wParam);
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
            if (w->redraw && !w->invalid.isEmpty()) platform::ui::detail::SchedulePaint(w);
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) return SendMessage(WM_CLOSE);
            return 0;
        default:
            return 0;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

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
                LRESULT dummy = 0;
                auto run = e.run;
                run(h, result ? result : &dummy);
                return TRUE;
            }
    }
    return FALSE;
}

HBRUSH CWnd::CtlColor(CDC*, UINT) {
    return nullptr;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (lParam) {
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
    if (CWnd* control = FromHandle(h->hwndFrom); control && control != this)
        if (control->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
    return DispatchNotify(static_cast<UINT>(h->idFrom), h->code, h, result);
}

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

// ---------------------------------------------------------------------------------------------
// Family

CWnd* CWnd::GetParent() const {
    QWidget* q = GetQWidget();
    return q ? platform::ui::detail::OwnerOf(q->parentWidget()) : nullptr;
}

CWnd* CWnd::SetParent(CWnd* newParent) {
    WindowBase* w = Window();
    if (!w) return nullptr;
    CWnd* old = GetParent();
    const bool visible = w->widget->isVisible();
    if (w->parentWindow) {
        auto& s = w->parentWindow->children;
        s.erase(std::remove(s.begin(), s.end(), w), s.end());
        w->parentWindow = nullptr;
    }
    QWidget* np = newParent ? newParent->GetQWidget() : nullptr;
    if (w->dwStyle & WS_CHILD) {
        w->widget->setParent(np);
        if (newParent) {
            w->parentWindow = newParent->Window();
            w->parentWindow->children.push_back(w);
        }
    } else {
        w->widget->setParent(np ? np->window() : nullptr, w->widget->windowFlags());
    }
    if (visible) w->widget->show();
    return old;
}

CWnd* CWnd::GetTopLevelParent() const {
    QWidget* q = GetQWidget();
    return q ? platform::ui::detail::OwnerOf(q->window()) : nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (auto* f = dynamic_cast<CFrameWnd*>(p)) return f;
    return nullptr;
}

std::vector<CWnd*> CWnd::GetChildren() const {
    std::vector<CWnd*> out;
    WindowBase* w = Window();
    if (!w) return out;
    const auto children = w->children;
    for (WindowBase* c : children)
        if (WindowBase::IsLive(c))
            if (CWnd* o = FromHandle(c->Handle())) out.push_back(o);
    return out;
}

CWnd* CWnd::GetDlgItem(int id) const {
    WindowBase* w = Window();
    if (!w) return nullptr;
    for (WindowBase* c : w->children)
        if (WindowBase::IsLive(c) &&
            static_cast<int>(static_cast<WORD>(c->id)) == static_cast<int>(static_cast<WORD>(id)))
            return FromHandle(c->Handle());
    return nullptr;
}

int CWnd::GetDlgCtrlID() const {
    WindowBase* w = Window();
    return w ? static_cast<int>(w->id) : 0;
}

int CWnd::SetDlgCtrlID(int id) {
    WindowBase* w = Window();
    if (!w) return 0;
    const int old = static_cast<int>(w->id);
    w->id = static_cast<UINT>(id);
    return old;
}

BOOL CWnd::IsChild(const CWnd* wnd) const {
    QWidget* me = GetQWidget();
    QWidget* other = wnd ? wnd->GetQWidget() : nullptr;
    if (!me || !other || me == other) return FALSE;
    for (QWidget* p = other->parentWidget(); p; p = p->parentWidget()) {
        if (p == me) return TRUE;
        if (p->isWindow()) break;
    }
    return FALSE;
}

CWnd* CWnd::GetWindow(UINT cmd) const {
    WindowBase* w = Window();
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : FromHandle(w->children.front()->Handle());
    if (cmd == GW_OWNER) return w->widget->isWindow() ? GetParent() : nullptr;
    if (!w->parentWindow) return nullptr;
    const auto& s = w->parentWindow->children;
    const auto it = std::find(s.begin(), s.end(), w);
    if (it == s.end()) return nullptr;
    switch (cmd) {
        case GW_HWNDFIRST:
            return FromHandle(s.front()->Handle());
        case GW_HWNDLAST:
            return FromHandle(s.back()->Handle());
        case GW_HWNDNEXT:
            return it + 1 == s.end() ? nullptr : FromHandle((*(it + 1))->Handle());
        case GW_HWNDPREV:
            return it == s.begin() ? nullptr : FromHandle((*(it - 1))->Handle());
        default:
            return nullptr;
    }
}

CWnd* CWnd::ChildWindowFromPoint(POINT p) const {
    WindowBase* w = Window();
    if (!w) return nullptr;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if ((*it)->widget->geometry().contains(p.x, p.y)) return FromHandle((*it)->Handle());
    return w->ClientRect().contains(p.x, p.y) ? const_cast<CWnd*>(this) : nullptr;
}

CWnd* CWnd::WindowFromPoint(POINT p) {
    return platform::ui::detail::OwnerOf(QApplication::widgetAt(p.x, p.y));
}

DWORD CWnd::GetStyle() const {
    WindowBase* w = Window();
    if (!w) return 0;
    return w->dwStyle | (w->widget->isHidden() ? 0 : WS_VISIBLE);
}

DWORD CWnd::GetExStyle() const {
    WindowBase* w = Window();
    return w ? w->dwExStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    WindowBase* w = Window();
    if (!w) return FALSE;
    const DWORD old = GetStyle();
    const DWORD now = (old & ~remove) | add;
    if (now == old) return FALSE;
    w->dwStyle = now & ~WS_VISIBLE;
    if ((now ^ old) & WS_DISABLED) w->widget->setEnabled(!(now & WS_DISABLED));
    if ((now ^ old) & WS_VISIBLE) w->widget->setVisible((now & WS_VISIBLE) != 0);
    StyleChanged(old);
    if (swpFlags) SetWindowPos(nullptr, 0, 0, 0, 0, swpFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
    WindowBase* w = Window();
    if (!w) return FALSE;
    const DWORD now = (w->dwExStyle & ~remove) | add;
    if (now == w->dwExStyle) return FALSE;
    w->dwExStyle = now;
    return TRUE;
}

void CWnd::StyleChanged(DWORD) {}

// ---------------------------------------------------------------------------------------------
// Text and font

void CWnd::SetWindowText(LPCTSTR text) {
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u""));
}

void CWnd::GetWindowText(CString& text) const {
    auto* self = const_cast<CWnd*>(this);
    const int n = static_cast<int>(self->SendMessage(WM_GETTEXTLENGTH));
    std::u16string buffer(static_cast<std::size_t>(n) + 1, u'\0');
    const int got =
        static_cast<int>(self->SendMessage(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data())));
    buffer.resize(static_cast<std::size_t>(std::max(0, got)));
    text = CString(buffer);
}

int CWnd::GetWindowTextLength() const {
    return static_cast<int>(const_cast<CWnd*>(this)->SendMessage(WM_GETTEXTLENGTH));
}

CString CWnd::GetWindowTextString() const {
    CString s;
    GetWindowText(s);
    return s;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? static_cast<HFONT>(*font) : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
    auto h = reinterpret_cast<HFONT>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT));
    return h ? CFont::FromHandle(h) : nullptr;
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
    if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    text.Empty();
    if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    CString s;
    if (isSigned)
        s.Format(u"%d", static_cast<int>(value));
    else
        s.Format(u"%u", value);
    SetDlgItemText(id, s);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    if (translated) *translated = FALSE;
    CString s;
    if (!GetDlgItem(id)) return 0;
    GetDlgItemText(id, s);
    s.Trim();
    if (s.IsEmpty()) return 0;
    int i = 0;
    bool negative = false;
    if (s[0] == u'-' && isSigned) {
        negative = true;
        i = 1;
    }
    if (i >= s.GetLength()) return 0;
    unsigned long long v = 0;
    for (; i < s.GetLength(); ++i) {
        const char16_t c = s[i];
        if (c < u'0' || c > u'9') return 0;
        v = v * 10 + static_cast<unsigned>(c - u'0');
        if (v > (isSigned ? 0x80000000ULL : 0xFFFFFFFFULL)) return 0;
    }
    if (isSigned && !negative && v > 0x7FFFFFFFULL) return 0;
    if (translated) *translated = TRUE;
    return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int id, UINT check) {
    SendDlgItemMessage(id, BM_SETCHECK, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    return static_cast<UINT>(const_cast<CWnd*>(this)->SendDlgItemMessage(id, BM_GETCHECK));
}

void CWnd::CheckRadioButton(int first, int last, int check) {
    for (int id = first; id <= last; ++id) CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int first, int last) const {
    for (int id = first; id <= last; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Visibility and geometry

BOOL CWnd::ShowWindow(int cmd) {
    WindowBase* w = Window();
    if (!w) return FALSE;
    QWidget* q = w->widget;
    const bool wasVisible = !q->isHidden();
    const bool show = cmd != SW_HIDE;
    QPointer<QWidget> alive(q);
    if (show != wasVisible) SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!alive || !m_hWnd) return wasVisible;
    w->showCmd = cmd;
    switch (cmd) {
        case SW_HIDE:
            q->hide();
            break;
        case SW_SHOWMAXIMIZED:
            if (q->isWindow())
                q->showMaximized();
            else
                q->show();
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            if (q->isWindow())
                q->showMinimized();
            else
                q->show();
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            if (q->isWindow())
                q->showNormal();
            else
                q->show();
            break;
        default:
            q->show();
            break;
    }
    if (show && !wasVisible && w->paintKind == platform::ui::detail::PaintKind::Surface)
        w->Invalidate(QRect(QPoint(0, 0), q->size()), true);
    if (show && q->isWindow() && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE) Activate(q);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    QWidget* q = GetQWidget();
    return q && q->isVisible();
}

BOOL CWnd::EnableWindow(BOOL enable) {
    WindowBase* w = Window();
    if (!w) return FALSE;
    const bool wasDisabled = (w->dwStyle & WS_DISABLED) != 0;
    if (enable)
        w->dwStyle &= ~WS_DISABLED;
    else
        w->dwStyle |= WS_DISABLED;
    w->widget->setEnabled(enable != FALSE);
    if (wasDisabled == (enable != FALSE)) SendMessage(WM_ENABLE, enable);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    WindowBase* w = Window();
    return w && !(w->dwStyle & WS_DISABLED);
}

BOOL CWnd::IsIconic() const {
    QWidget* q = GetQWidget();
    return q && q->isMinimized();
}

BOOL CWnd::IsZoomed() const {
    QWidget* q = GetQWidget();
    return q && q->isMaximized();
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowBase* w = Window();
    if (!w) return FALSE;
    QWidget* q = w->widget;
    const QRect old = q->geometry();
    QRect now = old;
    if (!(flags & SWP_NOMOVE)) now.moveTopLeft(QPoint(x, y));
    if (!(flags & SWP_NOSIZE)) now.setSize(QSize(std::max(0, cx), w->fixedHeight ? w->fixedHeight : std::max(0, cy)));
    if (now != old) {
        w->inGeometryChange = true;
        q->setGeometry(now);
        w->inGeometryChange = false;
        if (now.size() != old.size()) {
            w->LayoutBars();
            if (w->paintKind == platform::ui::detail::PaintKind::Surface)
                w->Invalidate(QRect(QPoint(0, 0), now.size()), true);
        }
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == &wndTop || insertAfter == nullptr)
            q->raise();
        else if (insertAfter == &wndBottom)
            q->lower();
        else if (insertAfter == &wndTopMost || insertAfter == &wndNoTopMost) {
            const bool top = insertAfter == &wndTopMost;
            if (q->isWindow()) {
                const bool shown = q->isVisible();
                q->setWindowFlag(Qt::WindowStaysOnTopHint, top);
                if (shown) q->show();
            }
            if (top)
                w->dwExStyle |= WS_EX_TOPMOST;
            else
                w->dwExStyle &= ~WS_EX_TOPMOST;
        } else if (QWidget* after = insertAfter->GetQWidget()) {
            q->stackUnder(after);
        }
    }
    QPointer<QWidget> alive(q);
    if (now.topLeft() != old.topLeft())
        SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(now.x()), static_cast<WORD>(now.y())));
    if (alive && m_hWnd && now.size() != old.size()) {
        const QRect c = w->ClientRect();
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(c.width()), static_cast<WORD>(c.height())));
    }
    if (!alive || !m_hWnd) return TRUE;
    if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::GetWindowRect(LPRECT rect) const {
    QWidget* q = GetQWidget();
    if (!q || !rect) return;
    const QPoint tl = q->isWindow() ? q->frameGeometry().topLeft() : q->mapToGlobal(QPoint(0, 0));
    const QSize size = q->isWindow() ? q->frameGeometry().size() : q->size();
    *rect = RECT{tl.x(), tl.y(), tl.x() + size.width(), tl.y() + size.height()};
}

void CWnd::GetClientRect(LPRECT rect) const {
    WindowBase* w = Window();
    if (!rect) return;
    if (!w) {
        *rect = RECT{0, 0, 0, 0};
        return;
    }
    const QRect c = w->ClientRect();
    *rect = RECT{0, 0, c.width(), c.height()};
}

void CWnd::ClientToScreen(LPPOINT p) const {
    QWidget* q = GetQWidget();
    if (!q || !p) return;
    const QPoint g = q->mapToGlobal(QPoint(p->x, p->y));
    *p = POINT{g.x(), g.y()};
}

void CWnd::ClientToScreen(LPRECT r) const {
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *r = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(LPPOINT p) const {
    QWidget* q = GetQWidget();
    if (!q || !p) return;
    const QPoint l = q->mapFromGlobal(QPoint(p->x, p->y));
    *p = POINT{l.x(), l.y()};
}

void CWnd::ScreenToClient(LPRECT r) const {
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *r = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
    for (UINT i = 0; i < count; ++i) {
        ClientToScreen(&points[i]);
        if (to) to->ScreenToClient(&points[i]);
    }
}

void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
    POINT p[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    MapWindowPoints(to, p, 2);
    *rect = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    QWidget* q = GetQWidget();
    if (!q) return;
    QRect area;
    if (!q->isWindow()) {
        area = q->parentWidget()->rect();
    } else {
        QWidget* over = alternateOwner ? alternateOwner->GetQWidget() : q->parentWidget();
        if (over && over->isVisible()) {
            over = over->window();
            area = over->frameGeometry();
        } else if (QScreen* s = q->screen() ? q->screen() : QGuiApplication::primaryScreen()) {
            area = s->availableGeometry();
        }
    }
    const QSize size = q->isWindow() ? q->frameGeometry().size() : q->size();
    const QPoint tl(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
    SetWindowPos(nullptr, tl.x(), tl.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop() {
    if (QWidget* q = GetQWidget()) {
        q->raise();
        if (q->isWindow()) Activate(q);
    }
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
    QWidget* q = GetQWidget();
    if (!q || !placement) return FALSE;
    placement->flags = 0;
    placement->showCmd = q->isMaximized() ? SW_SHOWMAXIMIZED : q->isMinimized() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    const QRect n = q->isWindow() && !q->normalGeometry().isEmpty() ? q->normalGeometry() : q->geometry();
    placement->rcNormalPosition = RECT{n.x(), n.y(), n.x() + n.width(), n.y() + n.height()};
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
    if (!placement || !m_hWnd) return FALSE;
    const RECT& r = placement->rcNormalPosition;
    SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (GetStyle() & WS_VISIBLE || placement->showCmd != SW_HIDE) ShowWindow(static_cast<int>(placement->showCmd));
    return TRUE;
}

void CWnd::SetIcon(HICON icon, BOOL) {
    WindowBase* w = Window();
    if (!w) return;
    w->icon = icon;
    if (icon && w->widget->isWindow())
        w->widget->setWindowIcon(QIcon(QPixmap::fromImage(platform::ui::IconImage(icon))));
}

// ---------------------------------------------------------------------------------------------
// Painting

void CWnd::Invalidate(BOOL erase) {
    InvalidateRect(nullptr, erase);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    WindowBase* w = Window();
    if (!w) return;
    const QRect all(QPoint(0, 0), w->widget->size());
    w->Invalidate(rect ? QRegion(platform::ui::detail::ToQRect(*rect)) : QRegion(all), erase != FALSE);
    platform::ui::detail::SchedulePaint(w);
}

void CWnd::InvalidateRgn(CRgn* region, BOOL erase) {
    WindowBase* w = Window();
    if (!w) return;
    if (!region || !region->m_hObject) {
        InvalidateRect(nullptr, erase);
        return;
    }
    w->Invalidate(static_cast<HRGN>(*region)->region, erase != FALSE);
    platform::ui::detail::SchedulePaint(w);
}

void CWnd::ValidateRect(LPCRECT rect) {
    WindowBase* w = Window();
    if (!w) return;
    if (rect)
        w->Validate(QRegion(platform::ui::detail::ToQRect(*rect)));
    else
        w->Validate(w->invalid);
}

void CWnd::UpdateWindow() {
    WindowBase* w = Window();
    if (!w || w->invalid.isEmpty() || !w->redraw || !w->widget->isVisible()) return;
    if (w->paintKind == platform::ui::detail::PaintKind::Surface) {
        if (w->inPaint) return;
        const QRect dirty = w->invalid.boundingRect();
        w->inPaint = true;
        QPointer<QWidget> alive(w->widget);
        SendMessage(WM_PAINT);
        if (!alive) return;
        w->inPaint = false;
        w->invalid = QRegion();
        w->eraseNeeded = false;
        w->widget->update(dirty);
    } else {
        w->widget->repaint();
    }
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* region, UINT flags) {
    WindowBase* w = Window();
    if (!w) return FALSE;
    if (flags & RDW_INVALIDATE) {
        if (region)
            InvalidateRgn(region, (flags & RDW_ERASE) != 0);
        else
            InvalidateRect(rect, (flags & RDW_ERASE) != 0);
        if (flags & RDW_ALLCHILDREN)
            for (CWnd* c : GetChildren()) c->RedrawWindow(nullptr, nullptr, flags & ~RDW_UPDATENOW);
    }
    if (flags & RDW_VALIDATE) ValidateRect(rect);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateWindow();
        if (flags & RDW_ALLCHILDREN)
            for (CWnd* c : GetChildren()) c->UpdateWindow();
    }
    return TRUE;
}

void CWnd::SetRedraw(BOOL redraw) {
    SendMessage(WM_SETREDRAW, redraw);
}

BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL) {
    WindowBase* w = Window();
    if (!w) return FALSE;
    const QRect b = w->invalid.boundingRect();
    if (rect) *rect = w->invalid.isEmpty() ? RECT{0, 0, 0, 0} : platform::ui::detail::FromQRect(b);
    return w->invalid.isEmpty() ? FALSE : TRUE;
}

CDC* CWnd::GetDC() {
    if (!m_hWnd) return nullptr;
    auto* dc = new CClientDC(this);
    g_dcsFromGetDC.insert(dc);
    return dc;
}

CDC* CWnd::GetWindowDC() {
    if (!m_hWnd) return nullptr;
    auto* dc = new CWindowDC(this);
    g_dcsFromGetDC.insert(dc);
    return dc;
}

int CWnd::ReleaseDC(CDC* dc) {
    if (g_dcsFromGetDC.erase(dc)) {
        delete dc;
        return 1;
    }
    return 0;
}

void CWnd::ScrollWindow(int dx, int dy, LPCRECT scrollRect, LPCRECT clipRect) {
    WindowBase* w = Window();
    if (!w) return;
    const QRect client = w->ClientRect();
    const QRect area = scrollRect ? platform::ui::detail::ToQRect(*scrollRect).intersected(client) : client;
    const QRect clip = clipRect ? platform::ui::detail::ToQRect(*clipRect).intersected(client) : client;
    if (w->paintKind == platform::ui::detail::PaintKind::Surface && !w->surface.isNull()) {
        QImage& s = w->Surface();
        platform::ui::detail::EndPaintersOn(&s);
        const QImage moved = s.copy(area);
        QPainter p(&s);
        p.setClipRect(clip.intersected(area));
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(area.topLeft() + QPoint(dx, dy), moved);
        p.end();
        // The strip the scroll uncovered needs painting.
        QRegion uncovered = QRegion(area.intersected(clip)) - QRegion(area.translated(dx, dy));
        w->widget->update(area.intersected(clip));
        if (!uncovered.isEmpty()) {
            w->Invalidate(uncovered, true);
            platform::ui::detail::SchedulePaint(w);
        }
    } else {
        InvalidateRect(nullptr, TRUE);
    }
    if (!scrollRect)
        for (WindowBase* c : w->children) c->widget->move(c->widget->pos() + QPoint(dx, dy));
}

// ---------------------------------------------------------------------------------------------
// Focus, capture, activation

CWnd* CWnd::SetFocus() {
    CWnd* old = GetFocus();
    QWidget* q = GetQWidget();
    if (!q) return old;
    if (q->window()->isVisible() && !q->window()->isActiveWindow()) Activate(q->window());
    q->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd* CWnd::GetFocus() {
    return platform::ui::detail::OwnerOf(QApplication::focusWidget());
}

CWnd* CWnd::SetCapture() {
    CWnd* old = GetCapture();
    QWidget* q = GetQWidget();
    if (!q) return old;
    if (g_capture && g_capture != q) {
        g_capture->releaseMouse();
        if (old) old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    }
    g_capture = q;
    q->grabMouse();
    return old;
}

CWnd* CWnd::GetCapture() {
    return g_capture ? platform::ui::detail::OwnerOf(g_capture) : nullptr;
}

CWnd* CWnd::SetActiveWindow() {
    CWnd* old = GetActiveWindow();
    if (QWidget* q = GetQWidget()) Activate(q->window());
    return old;
}

CWnd* CWnd::GetActiveWindow() {
    return platform::ui::detail::OwnerOf(QApplication::activeWindow());
}

BOOL CWnd::SetForegroundWindow() {
    QWidget* q = GetQWidget();
    if (!q) return FALSE;
    q->window()->raise();
    Activate(q->window());
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Own scroll bars

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
    if (!info) return FALSE;
    if (bar == SB_CTL) {
        auto* sb = dynamic_cast<CScrollBar*>(this);
        return sb ? sb->SetScrollInfo(info, redraw) : FALSE;
    }
    WindowBase* w = Window();
    if (!w) return FALSE;
    auto* b = w->Bar(bar, true);
    if (!b) return FALSE;
    bool fits = false;
    const bool wasShown = b->Bar()->isVisibleTo(w->widget);
    b->SetInfo(*info, &fits);
    bool shown = wasShown;
    if (info->fMask & SIF_DISABLENOSCROLL) {
        shown = true;
        b->Bar()->setEnabled(!fits);
    } else if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        shown = !fits;
        b->Bar()->setEnabled(true);
    }
    if (shown)
        w->dwStyle |= (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
    else
        w->dwStyle &= ~(bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
    if (shown != wasShown) {
        b->Bar()->setVisible(shown);
        w->LayoutBars();
        // The client area changed with the bar.
        const QRect c = w->ClientRect();
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(c.width()), static_cast<WORD>(c.height())));
        Invalidate();
    }
    return b->Pos();
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) {
    if (!info) return FALSE;
    if (bar == SB_CTL) {
        auto* sb = dynamic_cast<CScrollBar*>(this);
        return sb ? sb->GetScrollInfo(info, mask) : FALSE;
    }
    WindowBase* w = Window();
    auto* b = w ? w->Bar(bar, false) : nullptr;
    if (!b) return FALSE;
    info->fMask = mask;
    b->GetInfo(*info);
    return TRUE;
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
    if (bar == SB_CTL) {
        auto* sb = dynamic_cast<CScrollBar*>(this);
        return sb ? sb->SetScrollPos(pos, redraw) : 0;
    }
    WindowBase* w = Window();
    auto* b = w ? w->Bar(bar, true) : nullptr;
    return b ? b->SetPos(pos) : 0;
}

int CWnd::GetScrollPos(int bar) const {
    if (bar == SB_CTL) {
        auto* sb = dynamic_cast<const CScrollBar*>(this);
        return sb ? sb->GetScrollPos() : 0;
    }
    WindowBase* w = Window();
    auto* b = w ? w->Bar(bar, false) : nullptr;
    return b ? b->Pos() : 0;
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(bar, &si, redraw);
}

void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    const_cast<CWnd*>(this)->GetScrollInfo(bar, &si, SIF_RANGE);
    if (minPos) *minPos = si.nMin;
    if (maxPos) *maxPos = si.nMax;
}

int CWnd::GetScrollLimit(int bar) {
    if (bar == SB_CTL) {
        auto* sb = dynamic_cast<CScrollBar*>(this);
        return sb ? sb->GetScrollLimit() : 0;
    }
    WindowBase* w = Window();
    auto* b = w ? w->Bar(bar, false) : nullptr;
    return b ? b->Limit() : 0;
}

void CWnd::ShowScrollBar(UINT bar, BOOL show) {
    WindowBase* w = Window();
    if (!w) return;
    bool changed = false;
    for (int which : {SB_HORZ, SB_VERT}) {
        if (bar != SB_BOTH && static_cast<int>(bar) != which) continue;
        auto* b = w->Bar(which, show != FALSE);
        if (!b || b->Bar()->isVisibleTo(w->widget) == (show != FALSE)) continue;
        b->Bar()->setVisible(show != FALSE);
        changed = true;
    }
    if (changed) {
        w->LayoutBars();
        const QRect c = w->ClientRect();
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(c.width()), static_cast<WORD>(c.height())));
    }
}

BOOL CWnd::EnableScrollBar(int bar, UINT arrows) {
    WindowBase* w = Window();
    if (!w) return FALSE;
    for (int which : {SB_HORZ, SB_VERT}) {
        if (bar != SB_BOTH && bar != which) continue;
        if (auto* b = w->Bar(which, false)) b->Bar()->setEnabled(arrows != ESB_DISABLE_BOTH);
    }
    return TRUE;
}

CMenu* CWnd::GetMenu() const {
    WindowBase* w = Window();
    return w ? w->menu : nullptr;
}

BOOL CWnd::SetMenu(CMenu* menu) {
    WindowBase* w = Window();
    if (!w) return FALSE;
    w->menu = menu;
    return TRUE;
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    return platform::ui::ShowMessageBox(this, text ? CString(text) : CString(),
                                        caption ? CString(caption) : CString(u"Error"), type);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// ---------------------------------------------------------------------------------------------
// Global forms

BOOL IsWindow(HWND hwnd) {
    return WindowBase::FromHandle(hwnd) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!platform::ui::IsUiThread()) return platform::ui::detail::QueueSendFromWorker(hwnd, message, wParam, lParam);
    return platform::ui::detail::Deliver(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return hwnd && platform::ui::detail::QueuePost(hwnd, message, wParam, lParam, {}) ? TRUE : FALSE;
}

BOOL ReleaseCapture() {
    if (!g_capture) return TRUE;
    QWidget* q = g_capture;
    q->releaseMouse();
    g_capture = nullptr;
    if (CWnd* o = platform::ui::detail::OwnerOf(q)) o->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    if (!track) return FALSE;
    WindowBase* w = WindowBase::FromHandle(track->hwndTrack);
    if (!w) return FALSE;
    if (track->dwFlags & TME_LEAVE) w->trackLeave = !(track->dwFlags & TME_CANCEL);
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    const QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

short GetKeyState(int vk) {
    // During an input message, the modifiers that came with it.
    const Qt::KeyboardModifiers m =
        platform::ui::detail::EventModifiers().value_or(QGuiApplication::queryKeyboardModifiers());
    const Qt::MouseButtons b = QGuiApplication::mouseButtons();
    bool down = false;
    switch (vk) {
        case VK_SHIFT:
            down = m & Qt::ShiftModifier;
            break;
        case VK_CONTROL:
            down = m & Qt::ControlModifier;
            break;
        case VK_MENU:
            down = m & Qt::AltModifier;
            break;
        case VK_LBUTTON:
            down = b & Qt::LeftButton;
            break;
        case VK_RBUTTON:
            down = b & Qt::RightButton;
            break;
        default:
            down = platform::ui::detail::IsKeyDown(static_cast<UINT>(vk));
            break;
    }
    return down ? static_cast<short>(0x8000) : 0;
}

short GetAsyncKeyState(int vk) {
    return GetKeyState(vk);
}

HCURSOR SetCursor(HCURSOR cursor) {
    return platform::ui::ApplyCursor(cursor);
}

BOOL MessageBeep(UINT type) {
    platform::ui::RecordBeep(type);
    return TRUE;
}

DWORD GetSysColor(int index) {
    static const std::map<int, COLORREF> colours{
        {COLOR_SCROLLBAR, RGB(200, 200, 200)},
        {COLOR_BACKGROUND, RGB(0, 0, 0)},
        {COLOR_ACTIVECAPTION, RGB(153, 180, 209)},
        {COLOR_INACTIVECAPTION, RGB(191, 205, 219)},
        {COLOR_MENU, RGB(240, 240, 240)},
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWFRAME, RGB(100, 100, 100)},
        {COLOR_MENUTEXT, RGB(0, 0, 0)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_CAPTIONTEXT, RGB(0, 0, 0)},
        {COLOR_ACTIVEBORDER, RGB(180, 180, 180)},
        {COLOR_INACTIVEBORDER, RGB(244, 247, 252)},
        {COLOR_APPWORKSPACE, RGB(171, 171, 171)},
        {COLOR_HIGHLIGHT, RGB(51, 153, 255)},
        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {COLOR_BTNFACE, RGB(240, 240, 240)},
        {COLOR_BTNSHADOW, RGB(160, 160, 160)},
        {COLOR_GRAYTEXT, RGB(109, 109, 109)},
        {COLOR_BTNTEXT, RGB(0, 0, 0)},
        {COLOR_INACTIVECAPTIONTEXT, RGB(67, 78, 84)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_3DDKSHADOW, RGB(105, 105, 105)},
        {COLOR_3DLIGHT, RGB(227, 227, 227)},
        {COLOR_INFOTEXT, RGB(0, 0, 0)},
        {COLOR_INFOBK, RGB(255, 255, 225)},
    };
    const auto it = colours.find(index);
    return it == colours.end() ? 0 : it->second;
}

HBRUSH GetSysColorBrush(int index) {
    return platform::ui::detail::SysColorBrush(index);
}

int GetSystemMetrics(int index) {
    QScreen* s = QCoreApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    switch (index) {
        case SM_CXSCREEN:
            return s ? s->geometry().width() : 1024;
        case SM_CYSCREEN:
            return s ? s->geometry().height() : 768;
        case SM_CXFULLSCREEN:
            return s ? s->availableGeometry().width() : 1024;
        case SM_CYFULLSCREEN:
            return s ? s->availableGeometry().height() : 768;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return 17;
        case SM_CYCAPTION:
            return 22;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 8;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYMENU:
            return 20;
        case SM_CMONITORS:
            return s ? static_cast<int>(QGuiApplication::screens().size()) : 1;
        default:
            return 0;
    }
}

BOOL IsWindowVisible(HWND hwnd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->IsWindowVisible() : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->EnableWindow(enable) : FALSE;
}

CWnd* AfxGetMainWnd() {
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd) return app->m_pMainWnd;
    return g_mainWnd.load();
}
void AfxSetMainWnd(CWnd* wnd) {
    g_mainWnd.store(wnd);
}
