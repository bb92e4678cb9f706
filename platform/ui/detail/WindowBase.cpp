/*
 * Turns Qt events into window messages for the CWnd that owns a widget, and keeps the register of
 * live windows that handles are checked against. HandleEvent sends each event to its handler;
 * mouse, wheel and key input passes PreTranslateInput first, then DispatchFromQt calls the window
 * procedure, and Qt's own processing follows where the default was asked for. Painting has two
 * forms: a Surface window draws into an image that is copied to the screen, while a Control paints
 * itself with that image laid over it. A handler may destroy its own window, so liveness is tested
 * after calls out before members are used again.
 */
#include "platform/ui/detail/WindowBase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <unordered_set>

#include "platform/core/ResourceScope.h"
#include "platform/ui/CDC.h"
#include "platform/ui/DroppedFiles.h"
#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/DcAccess.h"
#include "platform/ui/detail/GdiHandles.h"
#include "platform/ui/detail/Keys.h"
#include "platform/ui/detail/Queue.h"
#include "platform/ui/detail/ScrollBarBridge.h"

namespace platform::ui::detail {
namespace {

// An HWND here is the address of a WindowBase, and this set tells whether that address still
// stands for a window without reading through it. As a function-local static it is built on first
// use, whenever the first window is made.
std::unordered_set<const WindowBase*>& Live() {
    static std::unordered_set<const WindowBase*> live;
    return live;
}

AppPreTranslate g_appPreTranslate = nullptr;
// QPointer turns null when the widget is deleted, so a window that is gone is never handed out as
// the last focus or the cursor's widget.
QPointer<QWidget> g_lastFocus;
QPointer<QWidget> g_underMouse;

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

LPARAM PackPoint(QPoint p) {
    // Going through short keeps negative coordinates, which occur when the pointer is dragged out
    // of the window: (-5, 10) packs as 0x000AFFFB, and reading the words back as signed gives -5
    // and 10.
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(p.x())), static_cast<WORD>(static_cast<short>(p.y())));
}

}  // namespace

QWidget* CursorWidget() {
    return g_underMouse;
}

namespace {
// A stack, because handling one event can run another inside it; the innermost event's modifiers
// are on top and the outer ones return when its scope ends. HandleMouse and HandleKey push here,
// so EventModifiers is nullopt when neither is running.
std::vector<Qt::KeyboardModifiers> g_modifiers;
struct ModifierScope {
    explicit ModifierScope(Qt::KeyboardModifiers m) { g_modifiers.push_back(m); }
    ~ModifierScope() { g_modifiers.pop_back(); }
    ModifierScope(const ModifierScope&) = delete;
    ModifierScope& operator=(const ModifierScope&) = delete;
};
}  // namespace

std::optional<Qt::KeyboardModifiers> EventModifiers() {
    if (g_modifiers.empty()) return std::nullopt;
    return g_modifiers.back();
}

WindowBase::WindowBase(QWidget* self) : widget(self), resourceScope(platform::CurrentResourceScope()) {
    Live().insert(this);
}

// The class's own scope wins; the current one is used only for a class without an owner.
const char* CreationScope(CWnd& window) {
    const char* owner = platform::RuntimeClassOwner(window.GetRuntimeClass());
    return owner ? owner : platform::CurrentResourceScope();
}

// Unlike CreationScope, falls back first to the scope recorded when the window was constructed, so
// that a later lookup does not depend on which scope is current by then. Only without a live
// window does the current one count.
const char* ResourceScopeOf(CWnd& window) {
    if (const char* owner = platform::RuntimeClassOwner(window.GetRuntimeClass())) return owner;
    const WindowBase* base = WindowBase::FromHandle(window.GetSafeHwnd());
    return base ? base->resourceScope : platform::CurrentResourceScope();
}

WindowBase::~WindowBase() {
    // Leaves the register first, so that from here on FromHandle answers null for this window.
    Live().erase(this);
    if (font) GdiHandle::Release(font);
}

// The pointer is only compared until the register confirms it, so a stale handle gives null
// instead of a read of freed memory.
WindowBase* WindowBase::FromHandle(HWND hwnd) {
    auto* w = reinterpret_cast<WindowBase*>(hwnd);
    return w && Live().count(w) ? w : nullptr;
}

WindowBase* WindowBase::FromWidget(const QWidget* widget) {
    return widget ? dynamic_cast<WindowBase*>(const_cast<QWidget*>(widget)) : nullptr;
}

bool WindowBase::IsLive(const WindowBase* window) {
    return window && Live().count(window);
}

// Brings the image to the widget's size, at least 1 x 1 so that it can be painted on. Old pixels
// stay at the top left: going from 100 x 50 to 120 x 40 keeps 100 columns, adds 20 transparent
// ones and loses the bottom 10 rows. The reference is to the member itself, so its content is
// replaced by a later call after a resize.
QImage& WindowBase::Surface() {
    const QSize size = widget->size().expandedTo(QSize(1, 1));
    if (surface.size() != size) {
        // Must come before the image is replaced below, since a painter cannot stay open on an
        // image that is being assigned over.
        EndPaintersOn(&surface);
        QImage grown(size, QImage::Format_ARGB32_Premultiplied);
        grown.fill(Qt::transparent);
        if (!surface.isNull()) {
            QPainter p(&grown);
            // Source mode copies the alpha values as they are instead of blending them.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, surface);
        }
        surface = std::move(grown);
    }
    return surface;
}

void WindowBase::Invalidate(const QRegion& region, bool erase) {
    // What lies outside the widget is cut off, and a region with nothing left schedules no paint.
    const QRegion r = region.intersected(QRect(QPoint(0, 0), widget->size()));
    if (r.isEmpty()) return;
    invalid += r;
    // One request to erase holds for the whole pending paint; a later call with `erase` false does
    // not withdraw it.
    eraseNeeded = eraseNeeded || erase;
    if (paintKind == PaintKind::Surface) SchedulePaint(this);
    if (paintKind == PaintKind::Control && overlayActive && !surface.isNull()) {
        // The control repaints itself there, over whatever client DCs drew.
        EndPaintersOn(&surface);
        QPainter p(&surface);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        for (const QRect& rect : r) p.fillRect(rect, Qt::transparent);
    }
    widget->update(r);
}

// Only the region shrinks: a pending erase and an update already asked of Qt stay.
void WindowBase::Validate(const QRegion& region) {
    invalid -= region;
}

void WindowBase::SurfaceChanged(const QRect& rect) {
    // From now on HandlePaint lays the surface over the control at each paint, even when the
    // handler of that paint draws nothing.
    if (paintKind == PaintKind::Control) overlayActive = true;
    widget->update(rect);
}

QRect WindowBase::ClientRect() const {
    QRect r(QPoint(0, 0), widget->size());
    // The index doubles as the bar's kind, SB_HORZ being 0 and SB_VERT 1. With a vertical bar 17
    // wide, a widget 200 wide has its right edge moved from 199 to 182, leaving 183 columns.
    for (int i = 0; i < 2; ++i) {
        if (!bars[i] || !bars[i]->Bar()->isVisible()) continue;
        const int extent = GetSystemMetrics(i == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL);
        if (i == SB_VERT)
            r.setRight(r.right() - extent);
        else
            r.setBottom(r.bottom() - extent);
    }
    return r;
}

// A bar is made on first demand and starts hidden. The result is null for a `which` other than the
// two window bars, and for a bar not made yet when `create` is false.
ScrollBarBridge* WindowBase::Bar(int which, bool create) {
    if (which != SB_HORZ && which != SB_VERT) return nullptr;
    if (!bars[which] && create) {
        auto* bar = new QScrollBar(which == SB_VERT ? Qt::Vertical : Qt::Horizontal, widget);
        bar->hide();
        const UINT message = which == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        bars[which] = std::make_unique<ScrollBarBridge>(bar, [this, message](UINT code, int pos) {
            // The message has 16 bits for the position: 70000 arrives as 4464. The full value is
            // in the bridge, whose GetInfo reports it as nTrackPos.
            if (owner) owner->SendMessage(message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), 0);
        });
    }
    return bars[which].get();
}

void WindowBase::LayoutBars() {
    const QSize size = widget->size();
    // isVisibleTo asks whether the bar would show together with the widget, so bars are also
    // placed while the window itself is still hidden.
    const bool v = bars[SB_VERT] && bars[SB_VERT]->Bar()->isVisibleTo(widget);
    const bool h = bars[SB_HORZ] && bars[SB_HORZ]->Bar()->isVisibleTo(widget);
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    // When both bars show, each stops short of the corner: in a 200 x 100 widget with bars 17
    // thick the vertical one is 83 high and the horizontal one 183 wide.
    if (v) bars[SB_VERT]->Bar()->setGeometry(size.width() - cx, 0, cx, size.height() - (h ? cy : 0));
    if (h) bars[SB_HORZ]->Bar()->setGeometry(0, size.height() - cy, size.width() - (v ? cx : 0), cy);
    KeepBarsOnTop();
}

void WindowBase::KeepBarsOnTop() {
    for (const auto& bar : bars)
        if (bar) bar->Bar()->raise();
}

// Calls the window procedure with the message recorded in `current`, together with the Qt event it
// came from. Returns whether the default processing was asked for, which tells a caller that
// deferred it to run BaseEvent itself. When the widget died in the handler the answer is false and
// `result` is left unset.
bool WindowBase::DispatchFromQt(UINT message, WPARAM wParam, LPARAM lParam, QEvent* e, bool deferBase,
                                LRESULT* result) {
    CurrentMessage cm;
    cm.msg = MSG{Handle(), message, wParam, lParam, 0, {0, 0}};
    cm.qtEvent = e;
    cm.deferBase = deferBase;
    current.push_back(&cm);
    QPointer<QWidget> alive(widget);
    const LRESULT r = owner ? CallWindowProc(*owner, message, wParam, lParam) : 0;
    // The record lives on this stack frame but the list belongs to the window, so once the window
    // is gone the list must not be touched.
    if (!alive) return false;  // the widget went away under its own handler
    current.erase(std::remove(current.begin(), current.end(), &cm), current.end());
    if (result) *result = r;
    return cm.defaultRan;
}

bool WindowBase::HandleEvent(QEvent* e) {
    if (!owner) return BaseEvent(e);
    // Marks the whole event as being dispatched, nested ones included; InDispatch reads this.
    DispatchScope scope;
    switch (e->type()) {
        case QEvent::Paint:
            return HandlePaint(static_cast<QPaintEvent*>(e));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return HandleMouse(static_cast<QMouseEvent*>(e));
        case QEvent::Wheel:
            return HandleWheel(static_cast<QWheelEvent*>(e));
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return HandleKey(static_cast<QKeyEvent*>(e));
        case QEvent::FocusIn: {
            QWidget* old = g_lastFocus;
            // Replaced before the message goes out, so that a focus change made by the handler
            // finds this widget as the previous one.
            g_lastFocus = widget;
            const bool ran = DispatchFromQt(
                WM_SETFOCUS, reinterpret_cast<WPARAM>(OwnerOf(old) ? OwnerOf(old)->m_hWnd : nullptr), 0, e, true);
            (void)ran;
            return BaseEvent(e);
        }
        case QEvent::FocusOut: {
            CWnd* next = OwnerOf(QApplication::focusWidget());
            DispatchFromQt(WM_KILLFOCUS, reinterpret_cast<WPARAM>(next ? next->m_hWnd : nullptr), 0, e, true);
            return BaseEvent(e);
        }
        case QEvent::Leave:
            if (trackLeave) {
                // Cleared before the message, so that a handler can ask for the next leave while
                // answering this one.
                trackLeave = false;
                DispatchFromQt(WM_MOUSELEAVE, 0, 0, e, true);
            }
            return BaseEvent(e);
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return HandleDrop(static_cast<QDropEvent*>(e));
        case QEvent::Close: {
            e->ignore();  // the window decides through WM_CLOSE
            DispatchFromQt(WM_CLOSE, 0, 0, nullptr, false);
            return true;
        }
        case QEvent::Show:
            if (paintKind == PaintKind::Surface) Invalidate(QRect(QPoint(0, 0), widget->size()), true);
            return BaseEvent(e);
        case QEvent::Resize: {
            // Read before Qt's processing, so that the test below goes by the state at the event's
            // arrival.
            const bool ours = inGeometryChange;
            const bool r = BaseEvent(e);
            LayoutBars();
            if (paintKind == PaintKind::Surface) Invalidate(QRect(QPoint(0, 0), widget->size()), true);
            // WM_SIZE is sent here for a top-level window when the size change did not come from a
            // geometry change marked by inGeometryChange. The bars are laid out by now, and the
            // size sent is that of the client area without them.
            if (!ours && widget->isWindow()) {
                const QRect c = ClientRect();
                owner->SendMessage(WM_SIZE, SIZE_RESTORED,
                                   MAKELPARAM(static_cast<WORD>(c.width()), static_cast<WORD>(c.height())));
            }
            return r;
        }
        case QEvent::Move: {
            const bool r = BaseEvent(e);
            if (!inGeometryChange && widget->isWindow())
                owner->SendMessage(WM_MOVE, 0,
                                   MAKELPARAM(static_cast<WORD>(widget->x()), static_cast<WORD>(widget->y())));
            return r;
        }
        default:
            return BaseEvent(e);
    }
}

bool WindowBase::HandleDrop(QDropEvent* e) {
    std::vector<CString> paths;
    if (e->mimeData())
        for (const QUrl& url : e->mimeData()->urls())
            if (url.isLocalFile()) {
                const QString path = url.toLocalFile();
                paths.emplace_back(reinterpret_cast<const char16_t*>(path.utf16()));
            }
    // Only files, and only where the window said it takes them.
    if (!(dwExStyle & WS_EX_ACCEPTFILES) || paths.empty()) {
        e->ignore();
        return false;
    }
    e->acceptProposedAction();
    // Entering and moving only answer whether a drop would be taken; the paths are delivered once,
    // at the drop itself.
    if (e->type() == QEvent::Drop) SendDroppedFiles(*owner, paths);
    return true;
}

void WindowBase::RunPaintCycle() {
    // WM_PAINT; a handler that never opened a paint DC leaves the region validated all the same.
    DispatchFromQt(WM_PAINT, 0, 0, nullptr, false);
    // The handler may have destroyed this window, and then these members no longer exist.
    if (IsLive(this)) {
        invalid = QRegion();
        eraseNeeded = false;
    }
}

bool WindowBase::HandlePaint(QPaintEvent* e) {
    QPointer<QWidget> alive(widget);
    if (paintKind == PaintKind::Surface) {
        // inPaint keeps a paint that arrives during WM_PAINT from starting another cycle; it then
        // only copies what the surface holds. With nothing invalid, as when the window is merely
        // uncovered, no message is sent either.
        if (redraw && !invalid.isEmpty() && !inPaint) RunPaintCycle();
        if (!alive) return true;
        // Surface() also brings the image to the current size, which the copy below relies on.
        EndPaintersOn(&Surface());
        QPainter p(widget);
        p.setClipRegion(e->region());
        p.drawImage(0, 0, surface);
        return true;
    }
    // A control paints itself (Qt's default processing of WM_PAINT) unless a handler drew it;
    // client-DC drawing shows over it. Its parent chooses its colours first.
    if (ctlColorKind >= 0) ApplyCtlColor();
    if (!alive || !owner) return true;
    // Cleared before the message so that afterwards it tells about this paint alone.
    surfaceUsed = false;
    if (!inPaint) {
        inPaint = true;
        DispatchFromQt(WM_PAINT, 0, 0, e, false);
        // Comes before inPaint is reset because that flag is a member of the window that may be
        // gone.
        if (!alive) return true;
        inPaint = false;
    }
    invalid = QRegion();
    eraseNeeded = false;
    if (surfaceUsed || overlayActive) {
        EndPaintersOn(&Surface());
        QPainter p(widget);
        p.setClipRegion(e->region());
        p.drawImage(0, 0, surface);
    }
    return true;
}

bool WindowBase::HandleMouse(QMouseEvent* e) {
    const ModifierScope modifiers(e->modifiers());
    const QPoint pos = e->position().toPoint();
    // Qt's buttons() includes a button being pressed and leaves out one being released, as the MK
    // flags do: a left press with Shift gives 0x0005, its release 0x0004.
    const UINT flags = MouseFlags(e->buttons(), e->modifiers());
    UINT message = 0;
    switch (e->type()) {
        case QEvent::MouseMove: {
            g_underMouse = widget;
            // The cursor is chosen first, the parent having the first word; a cursor that no handler
            // sets again goes back to the class's.
            if (!QWidget::mouseGrabber()) {
                cursorSetNow = false;
                owner->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()),
                                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                if (!IsLive(this) || !owner) return true;
                if (cursorSet && !cursorSetNow) {
                    widget->unsetCursor();
                    cursorSet = false;
                }
            }
            message = WM_MOUSEMOVE;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const bool dbl = e->type() == QEvent::MouseButtonDblClick;
            switch (e->button()) {
                case Qt::LeftButton:
                    message = dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
                    break;
                case Qt::RightButton:
                    message = dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
                    break;
                case Qt::MiddleButton:
                    message = dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
                    break;
                default:
                    return BaseEvent(e);
            }
            // A child window is asked before each press whether the click may go on. The two
            // ANDEAT answers end it here, before PreTranslateInput and the button message.
            if (!widget->isWindow()) {
                CWnd* top = owner->GetTopLevelParent();
                const LRESULT activate =
                    owner->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top ? top->m_hWnd : nullptr),
                                       MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
                if (!IsLive(this) || !owner) return true;
                if (activate == MA_ACTIVATEANDEAT || activate == MA_NOACTIVATEANDEAT) {
                    e->accept();
                    return true;
                }
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            switch (e->button()) {
                case Qt::LeftButton:
                    message = WM_LBUTTONUP;
                    break;
                case Qt::RightButton:
                    message = WM_RBUTTONUP;
                    break;
                case Qt::MiddleButton:
                    message = WM_MBUTTONUP;
                    break;
                default:
                    return BaseEvent(e);
            }
            break;
        default:
            return BaseEvent(e);
    }
    MSG msg{Handle(), message, flags, PackPoint(pos), 0, {0, 0}};
    const QPoint global = e->globalPosition().toPoint();
    msg.pt = POINT{global.x(), global.y()};
    QPointer<QWidget> alive(widget);
    if (PreTranslateInput(msg)) {
        e->accept();
        return true;
    }
    if (!alive || !IsLive(this) || !owner) return true;
    // wParam and lParam are taken from msg, so what a pre-translate hook changed in them reaches
    // the handler.
    const bool ran = DispatchFromQt(message, msg.wParam, msg.lParam, e, true);
    if (!alive) return true;
    // Where the handler did not pass the message on to the default, the Qt widget never sees the
    // event.
    if (ran) BaseEvent(e);
    // Mouse messages go to the window under the pointer only, never on to its parent.
    e->accept();
    return true;
}

bool WindowBase::HandleWheel(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    const UINT flags = MouseFlags(e->buttons(), e->modifiers());
    const QPoint global = e->globalPosition().toPoint();
    // The signed delta goes in the high word. A notch is 120 in both systems, so one notch towards
    // the user with Ctrl held gives 0xFF880008.
    const WPARAM w = MAKEWPARAM(static_cast<WORD>(flags), static_cast<WORD>(static_cast<short>(delta)));
    // A wheel message carries screen coordinates, unlike the button and move messages, which carry
    // client ones.
    MSG msg{Handle(), WM_MOUSEWHEEL, w, PackPoint(global), 0, {global.x(), global.y()}};
    QPointer<QWidget> alive(widget);
    if (PreTranslateInput(msg)) return true;
    if (!alive || !owner) return true;
    const bool ran = DispatchFromQt(WM_MOUSEWHEEL, w, msg.lParam, e, true);
    // Qt's processing is for controls, which scroll by themselves; a Surface window has only its
    // handler.
    if (alive && ran && paintKind == PaintKind::Control) BaseEvent(e);
    e->accept();
    return true;
}

bool WindowBase::HandleKey(QKeyEvent* e) {
    const ModifierScope modifiers(e->modifiers());
    const UINT vk = VirtualKeyOf(e->key(), e->modifiers());
    // A character without a key of its own (an accented letter) still goes through WM_CHAR.
    if (vk == 0 && (e->text().isEmpty() || e->type() == QEvent::KeyRelease)) return BaseEvent(e);
    const bool up = e->type() == QEvent::KeyRelease;
    // Recorded before the hooks and handlers run, so that IsKeyDown already shows the new state to
    // them.
    SetKeyDown(vk, !up);
    // Alt's own press and release may come without the modifier set, so the key itself counts as
    // well.
    const bool alt = (e->modifiers() & Qt::AltModifier) || vk == VK_MENU;
    const UINT flags = KeyFlags(vk, up, e->isAutoRepeat(), alt);
    // The low word is the repeat count, 1 for each event. The release of the left arrow thus has
    // the lParam 0xC14B0001.
    const LPARAM lParam = MAKELPARAM(1, static_cast<WORD>(flags));
    const UINT message = up ? WM_KEYUP : WM_KEYDOWN;
    MSG msg{Handle(), message, vk, lParam, 0, {0, 0}};
    QPointer<QWidget> alive(widget);
    bool keyDefault = true;
    if (vk != 0) {
        if (PreTranslateInput(msg)) {
            e->accept();
            return true;
        }
        if (!alive || !owner) return true;
        keyDefault = DispatchFromQt(message, vk, lParam, e, true);
    }
    if (!alive || !owner) return true;
    // A release or a key without text has no WM_CHAR to wait for, so Qt's processing can follow at
    // once.
    if (up || e->text().isEmpty()) {
        if (keyDefault) BaseEvent(e);
        e->accept();
        return true;
    }
    // The characters of the key, each as WM_CHAR; only those whose default ran reach the control.
    QString accepted;
    const QString text = e->text();
    // Each step is one UTF-16 unit, so a character outside the basic plane arrives as two WM_CHAR
    // messages.
    for (const QChar ch : text) {
        MSG cm{Handle(), WM_CHAR, ch.unicode(), lParam, 0, {0, 0}};
        if (PreTranslateInput(cm)) continue;
        if (!alive || !owner) return true;
        if (DispatchFromQt(WM_CHAR, ch.unicode(), lParam, e, true)) accepted += ch;
        if (!alive || !owner) return true;
    }
    // Qt handles the key and its text in one event, so that event is held back until the
    // characters are decided. If every character is refused, or the key message's default did not
    // run, the control gets nothing.
    if (keyDefault && !accepted.isEmpty()) {
        if (accepted == text) {
            BaseEvent(e);
        } else {
            // With the text "ab" and 'a' refused, the control gets a copy of the event carrying
            // "b" only.
            QKeyEvent filtered(e->type(), e->key(), e->modifiers(), accepted, e->isAutoRepeat(),
                               static_cast<ushort>(e->count()));
            BaseEvent(&filtered);
        }
    }
    e->accept();
    return true;
}

// Asks the parent for the control's colours and turns the answer into a palette. The DC is not
// drawn on: it carries the default colours to the parent and brings its choice back. HandlePaint
// calls this before the control paints, so that the new colours apply to that same paint.
void WindowBase::ApplyCtlColor() {
    CWnd* parent = owner ? owner->GetParent() : nullptr;
    if (!parent) return;
    const bool editLike = ctlColorKind == CTLCOLOR_EDIT || ctlColorKind == CTLCOLOR_LISTBOX;
    const COLORREF defaultText = GetSysColor(COLOR_WINDOWTEXT);
    CDC dc;
    dc.CreateScreenDC();
    dc.SetTextColor(defaultText);
    dc.SetBkColor(GetSysColor(editLike ? COLOR_WINDOW : COLOR_BTNFACE));
    const HBRUSH brush = RequestCtlColor(owner, static_cast<UINT>(ctlColorKind), dc);
    if (!IsLive(this) || !owner) return;
    const COLORREF text = dc.GetTextColor();
    QPalette pal = widget->palette();
    const QPalette base = QApplication::palette(widget);
    // A disabled control keeps the platform's grey text, whatever colour its parent chose.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // An unchanged colour means that the parent chose none, and then the application's palette
        // decides rather than the system colour value.
        const QColor textColour =
            text == defaultText ? base.color(QPalette::Active, QPalette::WindowText) : ToQColor(text);
        pal.setColor(QPalette::Active, role, textColour);
        pal.setColor(QPalette::Inactive, role, textColour);
        pal.setColor(QPalette::Disabled, role, base.color(QPalette::Disabled, role));
    }
    // Buttons fill with their own role (Button), not Window.
    const QPalette::ColorRole back = editLike ? QPalette::Base : widget->backgroundRole();
    bool fill = false;
    const auto* b = static_cast<const BrushHandle*>(brush);
    // No brush and the two system brushes all stand for no choice, so the background returns to
    // the application's palette and a colour from an earlier answer is undone.
    if (!b || b == SysColorBrush(COLOR_BTNFACE) || b == SysColorBrush(COLOR_WINDOW)) {
        pal.setColor(back, base.color(back));  // the platform's default colours
    } else if (b->IsNull()) {
        pal.setColor(back, Qt::transparent);  // the parent's painting shows through
    } else {
        pal.setColor(back, ToQColor(b->color));
        // A group box paints its frame and caption only: what its parent draws inside it shows.
        fill = !editLike && !widget->inherits("QGroupBox");
    }
    // Both setters make the widget repaint, and this runs inside a paint: setting them without a
    // difference would start paint after paint.
    if (pal != widget->palette()) widget->setPalette(pal);
    if (widget->autoFillBackground() != fill) widget->setAutoFillBackground(fill);
}

void WindowBase::Destroying() {
    if (owner) DestroyWindowTree(this, false);
}

namespace {
// A count and not a flag, since a handler can cause further events: when an inner scope ends the
// count falls from 2 to 1, and InDispatch still says true.
int g_dispatchDepth = 0;
}
DispatchScope::DispatchScope() {
    ++g_dispatchDepth;
}
DispatchScope::~DispatchScope() {
    --g_dispatchDepth;
}
bool InDispatch() {
    return g_dispatchDepth > 0;
}

// Offers a message to the target window, then to each parent up to the top-level window, and last
// to the application's hook. The first to answer true consumes it. A handle that is not live
// leaves only the application's hook to ask.
bool PreTranslateInput(MSG& msg) {
    WindowBase* w = WindowBase::FromHandle(msg.hwnd);
    std::vector<QPointer<QWidget>> chain;
    // The chain is collected before any hook runs, as a hook may destroy windows and the walk
    // through their parents with them.
    for (WindowBase* c = w; c; c = c->widget->isWindow() ? nullptr : WindowBase::FromWidget(c->widget->parentWidget()))
        chain.emplace_back(c->widget);
    for (const QPointer<QWidget>& q : chain) {
        // A window of the chain was destroyed by an earlier hook, so the message counts as
        // consumed and goes no further.
        if (!q) return true;
        WindowBase* c = WindowBase::FromWidget(q);
        if (c && c->owner && c->owner->PreTranslateMessage(&msg)) return true;
    }
    if (g_appPreTranslate && g_appPreTranslate(&msg)) return true;
    return false;
}

void SetAppPreTranslate(AppPreTranslate hook) {
    g_appPreTranslate = hook;
}

QWidget* WidgetOf(const CWnd* wnd) {
    if (!wnd) return nullptr;
    WindowBase* w = WindowBase::FromHandle(wnd->m_hWnd);
    return w ? w->widget : nullptr;
}

// Climbs to the nearest widget that is a live window, so an inner widget, such as a part of a
// compound control, gives the window around it. The climb ends there even if that window's owner
// is null.
CWnd* OwnerOf(QWidget* widget) {
    for (QWidget* q = widget; q; q = q->parentWidget()) {
        if (WindowBase* w = WindowBase::FromWidget(q); w && WindowBase::IsLive(w)) return w->owner;
    }
    return nullptr;
}

// RECT excludes its right and bottom edges while QRect's corners are inclusive: {0, 0, 10, 5}
// becomes the corners (0, 0) and (9, 4), still 10 x 5. An empty RECT gives a QRect of width or
// height 0.
QRect ToQRect(const RECT& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// Adds width and height to the origin because QRect's right() and bottom() are one less than the
// edges RECT wants.
RECT FromQRect(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace platform::ui::detail
