#pragma once
// Inside the window layer: the per-window record that every Qt widget of a CWnd carries, and the
// template that joins it to a Qt widget class. Only the platform's own sources include this.

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/CWnd.h"

class QScrollBar;
class QEvent;
class QPaintEvent;
class QMouseEvent;
class QKeyEvent;
class QDropEvent;
class QWheelEvent;

namespace platform::ui::detail {

class ScrollBarBridge;

// The message a window is handling, so that Default() can run the default processing.
struct CurrentMessage {
    MSG msg{};
    QEvent* qtEvent = nullptr;  // the Qt event behind the message, when there is one
    bool deferBase = false;     // the caller runs the Qt default itself, after the handlers
    bool defaultRan = false;
    bool entered = false;  // WindowProc took it up
};

// What kind of Qt default processing a window has: generic windows paint only through WM_PAINT
// into their surface; controls paint themselves (unless owner-drawn).
enum class PaintKind { Surface, Control };

// What a control keeps beside its Qt widget (it outlives the object that took the control over).
struct ControlData {
    virtual ~ControlData() = default;
};

class WindowBase {
public:
    explicit WindowBase(QWidget* self);
    virtual ~WindowBase();
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND Handle() { return reinterpret_cast<HWND>(this); }
    // The live window of a handle; nullptr for a null, destroyed or foreign handle.
    static WindowBase* FromHandle(HWND hwnd);
    static WindowBase* FromWidget(const QWidget* widget);
    static bool IsLive(const WindowBase* window);

    QWidget* widget;
    CWnd* owner = nullptr;
    // The resource scope the window was made in (platform/core/ResourceScope.h).
    const char* resourceScope;
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    UINT id = 0;
    CString className;
    CString text;
    PaintKind paintKind = PaintKind::Surface;
    HBRUSH classBrush = nullptr;  // WM_ERASEBKGND default fill; nullptr = none
    HFONT font = nullptr;
    HICON icon = nullptr;
    CMenu* menu = nullptr;
    bool trackLeave = false;
    bool cursorSet = false;     // ::SetCursor gave this window its cursor
    bool cursorSetNow = false;  // ... during the WM_SETCURSOR being handled
    bool redraw = true;
    bool inGeometryChange = false;
    // Controls whose visible height is their own (combo boxes: the template's is the list's).
    int fixedHeight = 0;
    // The colour request a control makes of its parent before painting (CTLCOLOR_*); none: -1.
    int ctlColorKind = -1;
    // Asks the parent for the control's colours and applies them.
    void ApplyCtlColor();
    int showCmd = SW_SHOWNORMAL;
    // Children in creation order (dialog template order), for GetWindow and radio groups.
    std::vector<WindowBase*> children;
    WindowBase* parentWindow = nullptr;

    // The surface: the whole content of a generic window, or what client DCs drew over a control.
    QImage surface;
    bool surfaceUsed = false;    // something drew into the surface during this paint cycle
    bool overlayActive = false;  // a control carries client-DC drawing over its own painting
    QRegion invalid;             // the update region (WM_PAINT pending while not empty)
    bool eraseNeeded = false;
    bool inPaint = false;
    QImage& Surface();
    void Invalidate(const QRegion& region, bool erase);
    void Validate(const QRegion& region);
    // The Qt widget's area to repaint after drawing into the surface outside a paint cycle.
    void SurfaceChanged(const QRect& rect);

    // Own scroll bars (WS_HSCROLL / WS_VSCROLL).
    ScrollBarBridge* Bar(int which, bool create);
    void LayoutBars();
    // The bars stand outside the client area: above every child, which would otherwise cover
    // them (a child made or raised after a bar stacks over it).
    void KeepBarsOnTop();
    QRect ClientRect() const;
    std::unique_ptr<ScrollBarBridge> bars[2];

    std::vector<CurrentMessage*> current;
    std::unique_ptr<ControlData> control;

    // The Qt default processing of the widget's class.
    virtual bool BaseEvent(QEvent* e) = 0;
    // Translates one Qt event into window messages.
    bool HandleEvent(QEvent* e);
    // Called by the widget's destructor: the window is gone even if DestroyWindow was not called.
    void Destroying();

    // Sends one message that stands for a Qt event; returns whether its default processing ran.
    bool DispatchFromQt(UINT message, WPARAM wParam, LPARAM lParam, QEvent* e, bool deferBase,
                        LRESULT* result = nullptr);

private:
    bool HandlePaint(QPaintEvent* e);
    bool HandleMouse(QMouseEvent* e);
    bool HandleWheel(QWheelEvent* e);
    bool HandleKey(QKeyEvent* e);
    bool HandleDrop(QDropEvent* e);
    void RunPaintCycle();
};

template <class Base>
class WindowWidget : public Base, public WindowBase {
public:
    template <class... A>
    explicit WindowWidget(A&&... args) : Base(std::forward<A>(args)...), WindowBase(this) {}
    ~WindowWidget() override {
        Destroying();
        m_gone = true;
    }
    bool BaseEvent(QEvent* e) override { return Base::event(e); }

protected:
    // Events that reach the widget while its window part is being torn down get Qt's handling.
    bool event(QEvent* e) override { return m_gone ? Base::event(e) : HandleEvent(e); }

private:
    bool m_gone = false;
};

// Runs the translation of input messages through PreTranslateMessage of the target window, its
// ancestors and the application. True when one of them took the message.
bool PreTranslateInput(MSG& msg);
using AppPreTranslate = BOOL (*)(MSG*);
void SetAppPreTranslate(AppPreTranslate hook);

// Logical destruction of a window and its descendants: WM_DESTROY, WM_NCDESTROY, detach; the
// widget itself is deleted later, outside whatever event is being handled.
void DestroyWindowTree(WindowBase* window, bool deleteWidget);
// Message handling under way (windows are then deleted later, not at once).
// The resource scope a window's messages run in: that of the module whose class the window is,
// else the one it was made in.
const char* ResourceScopeOf(CWnd& window);
// The scope a window is made in: its module's when its class is a module's, else the caller's.
const char* CreationScope(CWnd& window);

struct DispatchScope {
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};
bool InDispatch();

QWidget* WidgetOf(const CWnd* wnd);
// The window the pointer was last over (the one ::SetCursor applies to).
QWidget* CursorWidget();
// The modifiers of the input event being handled, if one is.
std::optional<Qt::KeyboardModifiers> EventModifiers();
CWnd* OwnerOf(QWidget* widget);
QRect ToQRect(const RECT& r);
RECT FromQRect(const QRect& r);

}  // namespace platform::ui::detail
