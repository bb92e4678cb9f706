/*
 * Joins CWnd objects to Qt widgets and gives them Win32-style creation, destruction, family,
 * style, text and dialog-item calls. An object holds just a handle; the WindowBase behind it holds
 * the owner pointer, styles, id and child list, and AttachWidget and DetachWidget keep both ends
 * in step. CreateEx builds the widget, attaches it, then sends WM_CREATE, WM_SIZE and WM_MOVE
 * before showing it. DestroyWindowTree undoes this for a whole tree. Handlers run in the middle of
 * both and may destroy windows or objects, so state is looked up again after they return.
 */
#include "platform/ui/CWnd.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/GdiHandles.h"
#include "platform/ui/detail/Queue.h"
#include "platform/ui/detail/ScrollBarBridge.h"
#include "platform/ui/detail/WindowBase.h"
#include "platform/ui/detail/WndShared.h"

using platform::ui::detail::WindowBase;
using platform::ui::detail::WindowWidget;

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

namespace {

// Built on first use, so control classes can be registered from static initialisers in any order.
std::vector<platform::ui::detail::ControlClass>& Classes() {
    static std::vector<platform::ui::detail::ControlClass> classes;
    return classes;
}

}  // namespace

namespace platform::ui::detail {

void RegisterControlClass(const ControlClass& cls) {
    Classes().push_back(cls);
}

const ControlClass* FindControlClass(const CString& name) {
    // The name is compared without case, and the first of two equal registrations wins. The result
    // points into the vector, so it holds only until the next registration.
    for (const ControlClass& c : Classes())
        if (name.CompareNoCase(c.name) == 0) return &c;
    return nullptr;
}

// Makes the object for a window that nobody supplied one for. An unknown class gets a plain CWnd,
// and m_autoDelete lets PostNcDestroy free it.
CWnd* MakeTemplateObject(const CString& className) {
    const ControlClass* cls = FindControlClass(className);
    CWnd* o = cls ? cls->makeObject() : new CWnd;
    o->m_autoDelete = true;
    return o;
}

void DestroyWindowTree(WindowBase* root, bool deleteWidget) {  // NOLINT
    // Pre-order for WM_DESTROY (parent first), post-order for WM_NCDESTROY.
    std::vector<QPointer<QWidget>> order;
    // Lists parents before children. A widget without an owner is left out, but its children are
    // still visited. The QPointers turn null if a handler deletes a widget later on.
    std::function<void(QWidget*)> collect = [&](QWidget* q) {
        WindowBase* w = WindowBase::FromWidget(q);
        if (w && w->owner) order.emplace_back(q);
        for (QObject* child : q->children())
            if (auto* cw = qobject_cast<QWidget*>(child)) collect(cw);
    };
    collect(root->widget);
    for (const QPointer<QWidget>& q : order) {
        // Looked up afresh each time, since an earlier handler may have deleted or detached this
        // window.
        WindowBase* w = q ? WindowBase::FromWidget(q) : nullptr;
        if (w && w->owner) w->owner->SendMessage(WM_DESTROY);
    }
    // For a parent A with children B and C, WM_DESTROY went to A, B, C; this pass goes C, B, A, so
    // a parent's final cleanup finds its children already done.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        WindowBase* w = *it ? WindowBase::FromWidget(*it) : nullptr;
        if (!w || !w->owner) continue;
        QueueForgetWindow(w->Handle());
        // The capture must not go on pointing at a widget that is about to disappear.
        if (g_capture == w->widget) {
            w->widget->releaseMouse();
            g_capture = nullptr;
        }
        w->owner->SendMessage(WM_NCDESTROY);
        // The owner is read again because the WM_NCDESTROY handler may have detached it.
        if (CWnd* o = w->owner; o && o == AfxGetMainWnd()) {
            // The main window's end ends the program's loop.
            if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == o) app->m_pMainWnd = nullptr;
            AfxSetMainWnd(nullptr);
            PostQuitMessage(0);
        }
        if (CWnd* o = w->owner) {
            // Detaching first empties the handle, so if PostNcDestroy deletes the object, its
            // destructor finds no window and does not start a second destruction.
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
        // Children still listed lose their link to this window, so none keeps a pointer to a
        // parent that is gone.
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
// Windows

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // Set before the tree is destroyed: PostNcDestroy is called on this same object on the way and
    // must not delete it again.
    m_inDestructor = true;
    if (WindowBase* w = Window()) {
        // The window outlives no object: destroy it, with the framework's handlers of this
        // class only (the derived parts are gone).
        platform::ui::detail::DestroyWindowTree(w, true);
    }
}

// Resolved from the handle at each call and never cached. The result is null without a window,
// which callers have to test.
WindowBase* CWnd::Window() const {
    return WindowBase::FromHandle(m_hWnd);
}

// Never returns null for a live window: one without an owner gets a new self-deleting object here,
// so even a lookup can create an object.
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
    // The store is atomic, so an atomic read of the handle on another thread does not race with
    // it.
    std::atomic_ref<HWND>(m_hWnd).store(window->Handle());
}

void CWnd::DetachWidget() {
    // Has to precede clearing the handle, since Window() finds the WindowBase through it.
    if (WindowBase* w = Window()) w->owner = nullptr;
    std::atomic_ref<HWND>(m_hWnd).store(nullptr);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {
    // Only self-deleting objects go here, and not when their destructor is what started the
    // destruction.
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
    // Turns position and size into corners: x 10 with width 200 gives a right edge of 210. The
    // menu argument doubles as the child id.
    return CreateEx(exStyle, className, windowName, style, CRect(x, y, x + width, y + height), FromHandle(parent),
                    static_cast<UINT>(reinterpret_cast<std::uintptr_t>(idOrMenu)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
    // One object holds one window at a time; creating over a live one would lose it.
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
    // A default position has no meaningful width. Otherwise the subtraction is done in 64 bits,
    // because far-apart corners could overflow an int.
    cs.cx = rect.left == kUseDefault ? 0 : static_cast<int>(static_cast<long long>(rect.right) - rect.left);
    cs.cy = rect.top == kUseDefault ? 0 : static_cast<int>(static_cast<long long>(rect.bottom) - rect.top);
    cs.style = static_cast<LONG>(style);
    cs.dwExStyle = exStyle;
    cs.lpszName = name.GetString();
    cs.lpszClass = cls.GetString();
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id));
    // An override may change the structure. Style, position and size are taken from it afterwards,
    // not from the arguments.
    if (!PreCreateWindow(cs)) return FALSE;
    style = static_cast<DWORD>(cs.style);
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent) return FALSE;
    QWidget* parentWidget = parent ? parent->GetQWidget() : nullptr;
    if (parent && !parentWidget) return FALSE;

    // A top-level widget starts without a parent; it is given its owner below, together with its
    // window flags.
    QWidget* widget = CreateWidget(cs, child ? parentWidget : nullptr);
    WindowBase* w = WindowBase::FromWidget(widget);
    // A CreateWidget override must return a widget that carries a WindowBase, as nothing else can
    // be attached.
    if (!w) {
        delete widget;
        return FALSE;
    }
    if (!child) {
        Qt::WindowFlags flags = Qt::Window;
        // WS_CAPTION is two bits, border and dialog frame, so either one keeps the window's frame.
        if ((style & WS_POPUP) && !(style & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
        if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
        if (exStyle & WS_EX_TOOLWINDOW) flags = Qt::Tool | Qt::FramelessWindowHint;
        widget->setParent(parentWidget ? parentWidget->window() : nullptr, flags);
        const CString shown = platform::ui::detail::ShownWindowTitle(name);
        widget->setWindowTitle(QString::fromUtf16(shown.GetString(), shown.GetLength()));
    }
    // WS_VISIBLE is not stored, since GetStyle works it out from the widget and a copy could
    // disagree.
    w->dwStyle = style & ~WS_VISIBLE;
    w->dwExStyle = exStyle;
    // For a top-level window this argument stands for a menu, not an id.
    w->id = child ? id : 0;
    w->className = cls;
    w->text = name;
    if (parent && child) {
        w->parentWindow = parent->Window();
        // Appended last. Child order matters: GetWindow walks it and ChildWindowFromPoint treats
        // later children as lying on top.
        w->parentWindow->children.push_back(w);
    }
    AttachWidget(w);
    if (w->parentWindow) w->parentWindow->KeepBarsOnTop();
    // Qt shows every child that was never hidden along with its parent: one made without
    // WS_VISIBLE is hidden outright, so that it waits for ShowWindow.
    if (child && !(style & WS_VISIBLE)) widget->hide();
    PreSubclassWindow();
    // PreSubclassWindow is overridable and may have destroyed or detached the window.
    if (!m_hWnd) return FALSE;

    w->inGeometryChange = true;
    if (child || cs.x != static_cast<int>(0x80000000)) {
        // Negative sizes become 0, and a widget with a fixed height ignores the height asked for.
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

    // Watches the widget through WM_CREATE. It is tested before m_hWnd, so cleanup is tried only
    // while the widget still exists.
    QPointer<QWidget> alive(widget);
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    // A result of -1 refuses the window, as in Win32, and the half-made one is destroyed.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (alive && m_hWnd) DestroyWindow();
        return FALSE;
    }
    if (!m_hWnd) return FALSE;
    const QRect client = w->ClientRect();
    // Sent even if the size never changes again, so that layout done in OnSize runs at least once,
    // before the window is shown.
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
    // The previous object lets go before it may be deleted; still attached, its destructor would
    // destroy the very window being taken over. The flag is read first because the object may then
    // be gone.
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
    // The window lives on without an owner, and the next FromHandle gives it a fresh object.
    DetachWidget();
    return h;
}

// ---------------------------------------------------------------------------------------------
// Family

CWnd* CWnd::GetParent() const {
    // Follows Qt's parent, so for a top-level window this is its owner.
    QWidget* q = GetQWidget();
    return q ? platform::ui::detail::OwnerOf(q->parentWidget()) : nullptr;
}

CWnd* CWnd::SetParent(CWnd* newParent) {
    WindowBase* w = Window();
    if (!w) return nullptr;
    CWnd* old = GetParent();
    // Qt hides a widget when its parent changes, so visibility is noted here and restored at the
    // end.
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
            w->parentWindow->KeepBarsOnTop();
        }
    } else {
        // The flags are passed again because setParent without them would turn the window into an
        // embedded child.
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
    // Starts at the parent, so a frame does not find itself. The climb goes on through owners of
    // top-level windows.
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (auto* f = dynamic_cast<CFrameWnd*>(p)) return f;
    return nullptr;
}

std::vector<CWnd*> CWnd::GetChildren() const {
    std::vector<CWnd*> out;
    WindowBase* w = Window();
    if (!w) return out;
    // Works on a copy and skips entries that are no longer live.
    const auto children = w->children;
    for (WindowBase* c : children)
        if (WindowBase::IsLive(c))
            if (CWnd* o = FromHandle(c->Handle())) out.push_back(o);
    return out;
}

CWnd* CWnd::GetDlgItem(int id) const {
    WindowBase* w = Window();
    if (!w) return nullptr;
    // Looks at direct children only, and the first match wins. Ids are compared as 16 bits, so -1,
    // stored as 0xFFFFFFFF, and 65535 are the same id.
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
    // The climb ends at the first top-level ancestor, which is itself still compared.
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
    // The remaining commands walk siblings, which only a window listed in a parent has.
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
    // Goes backwards so that the topmost of overlapping children wins. A point on no child gives
    // this window if it lies in the client area, otherwise null.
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
    // Tests isHidden rather than isVisible, so a shown child inside a hidden parent still has
    // WS_VISIBLE, as in Win32.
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
    // Removal comes first, so a bit named in both arguments ends up set.
    const DWORD now = (old & ~remove) | add;
    if (now == old) return FALSE;
    // The visible bit goes to the widget instead, and only the bits that really changed touch it.
    w->dwStyle = now & ~WS_VISIBLE;
    if ((now ^ old) & WS_DISABLED) w->widget->setEnabled(!(now & WS_DISABLED));
    if ((now ^ old) & WS_VISIBLE) w->widget->setVisible((now & WS_VISIBLE) != 0);
    StyleChanged(old);
    // The added flags keep position, size and order, so the zeros passed here have no effect.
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

// The style bit and Qt's own drop setting are changed together, so both report the same state.
void CWnd::DragAcceptFiles(BOOL accept) {
    WindowBase* w = Window();
    if (!w) return;
    if (accept)
        w->dwExStyle |= WS_EX_ACCEPTFILES;
    else
        w->dwExStyle &= ~WS_EX_ACCEPTFILES;
    w->widget->setAcceptDrops(accept != FALSE);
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
    // One extra element for the terminating null, which WM_GETTEXT counts in the buffer size.
    std::u16string buffer(static_cast<std::size_t>(n) + 1, u'\0');
    const int got =
        static_cast<int>(self->SendMessage(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data())));
    // Cuts the buffer to what was really copied, dropping the terminator; a negative result counts
    // as empty text.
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
    // Emptied first, so a missing item gives empty text and length 0 instead of the caller's old
    // string.
    text.Empty();
    if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    CString s;
    // The sign flag picks the reading of the same bits: 0xFFFFFFFF is written as -1 or as
    // 4294967295.
    if (isSigned)
        s.Format(u"%d", static_cast<int>(value));
    else
        s.Format(u"%u", value);
    SetDlgItemText(id, s);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    // Every early return below therefore reports failure, which tells a bad text from a real 0.
    if (translated) *translated = FALSE;
    CString s;
    if (!GetDlgItem(id)) return 0;
    GetDlgItemText(id, s);
    s.Trim();
    if (s.IsEmpty()) return 0;
    int i = 0;
    bool negative = false;
    // A minus is accepted only for signed reads; a plus sign fails as a non-digit.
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
        // Checked after every digit, so a long run of digits is refused before it can overflow v.
        // The signed limit leaves room for -2147483648.
        if (v > (isSigned ? 0x80000000ULL : 0xFFFFFFFFULL)) return 0;
    }
    // 2147483648 passes the loop but is valid only with a minus.
    if (isSigned && !negative && v > 0x7FFFFFFFULL) return 0;
    if (translated) *translated = TRUE;
    // Negated in 64 bits, where even the lowest int fits; -5 comes back as 0xFFFFFFFB for the
    // caller to cast.
    return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int id, UINT check) {
    SendDlgItemMessage(id, BM_SETCHECK, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    return static_cast<UINT>(const_cast<CWnd*>(this)->SendDlgItemMessage(id, BM_GETCHECK));
}

void CWnd::CheckRadioButton(int first, int last, int check) {
    // The group must have consecutive ids. A check outside the range clears every button.
    for (int id = first; id <= last; ++id) CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int first, int last) const {
    // Gives the first checked id, or 0 when none is checked.
    for (int id = first; id <= last; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Menu, message box, data exchange

CMenu* CWnd::GetMenu() const {
    WindowBase* w = Window();
    return w ? w->menu : nullptr;
}

BOOL CWnd::SetMenu(CMenu* menu) {
    WindowBase* w = Window();
    if (!w) return FALSE;
    // Only the pointer is stored, so GetMenu hands back this same object.
    w->menu = menu;
    return TRUE;
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    return platform::ui::ShowMessageBox(this, text ? CString(text) : CString(),
                                        caption ? CString(caption) : CString(u"Error"), type);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    // The flag sets the direction: TRUE reads the controls into the members, FALSE fills the
    // controls.
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        // A CUserException is how an exchange is broken off. It is freed here and becomes FALSE,
        // while other exceptions pass through to the caller.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}
