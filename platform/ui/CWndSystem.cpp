/*
 * Provides the Win32 and MFC calls for focus, capture, activation, messages, keys, colours and
 * metrics on top of Qt. A call on a CWnd or a handle is carried out on the QWidget behind it, and
 * OwnerOf() turns Qt's answer back into a CWnd. Mouse capture is shared through g_capture:
 * SetCapture() takes it, ReleaseCapture() gives it up, and both send WM_CAPTURECHANGED to the
 * window that lost it. Sent messages go straight to Deliver() on the UI thread and to the queue
 * from other threads. Colours and frame sizes are fixed numbers, so they do not vary with the
 * desktop.
 */
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <atomic>
#include <map>

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Resources.h"
#include "platform/ui/detail/GdiHandles.h"
#include "platform/ui/detail/Keys.h"
#include "platform/ui/detail/Queue.h"
#include "platform/ui/detail/WindowBase.h"
#include "platform/ui/detail/WndShared.h"

using platform::ui::detail::Activate;
using platform::ui::detail::g_capture;
using platform::ui::detail::WindowBase;

namespace {

// Not owned. It is the fallback of AfxGetMainWnd() while the application object has no main window
// of its own; storing null clears it.
std::atomic<CWnd*> g_mainWnd{nullptr};

}  // namespace

namespace platform::ui::detail {

// A QPointer, so that it turns null by itself when the capturing widget is destroyed and
// GetCapture() then reports no capture.
QPointer<QWidget> g_capture;

void Activate(QWidget* top) {
    if (!top || !top->isVisible()) return;
    // Only a request to the window system, which may grant it later. Before Qt 6.5 the active
    // window is therefore also set directly, so that focus calls right after this one find it
    // active.
    top->activateWindow();
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (!top->isActiveWindow()) QApplication::setActiveWindow(top);
#endif
}

}  // namespace platform::ui::detail

// ---------------------------------------------------------------------------------------------
// Focus, capture, activation

CWnd* CWnd::SetFocus() {
    // Read before anything changes, because activating the window below can already move the
    // focus.
    CWnd* old = GetFocus();
    QWidget* q = GetQWidget();
    if (!q) return old;
    // Activation comes first: Qt gives the keyboard focus at once only to a widget whose window is
    // active.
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
    // Taking the capture again for the same widget skips this block, so the window gets no
    // WM_CAPTURECHANGED for a capture it keeps.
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

// The result says that there is a widget, not that it came to the front: Activate() does nothing
// for a hidden window and TRUE is still returned.
BOOL CWnd::SetForegroundWindow() {
    QWidget* q = GetQWidget();
    if (!q) return FALSE;
    q->window()->raise();
    Activate(q->window());
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Global forms

BOOL IsWindow(HWND hwnd) {
    return WindowBase::FromHandle(hwnd) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Widgets may be touched on the UI thread only, so a worker's message is handed over to that
    // thread and not delivered here.
    if (!platform::ui::IsUiThread()) return platform::ui::detail::QueueSendFromWorker(hwnd, message, wParam, lParam);
    return platform::ui::detail::Deliver(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null handle is refused before the queue sees it, so nothing is posted and the result is
    // FALSE.
    return hwnd && platform::ui::detail::QueuePost(hwnd, message, wParam, lParam, {}) ? TRUE : FALSE;
}

BOOL ReleaseCapture() {
    if (!g_capture) return TRUE;
    QWidget* q = g_capture;
    q->releaseMouse();
    // Cleared before the message goes out: a handler that asks GetCapture() gets null, and one
    // that calls ReleaseCapture() again returns at the first test instead of sending a second
    // message.
    g_capture = nullptr;
    if (CWnd* o = platform::ui::detail::OwnerOf(q)) o->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    if (!track) return FALSE;
    WindowBase* w = WindowBase::FromHandle(track->hwndTrack);
    if (!w) return FALSE;
    // TME_LEAVE alone turns leave tracking on and TME_LEAVE | TME_CANCEL turns it off. Other flags
    // change nothing, yet the call still returns TRUE.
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
    // Only the high bit is used. As a short, 0x8000 is -32768, so both a test for a negative
    // result and a test with & 0x8000 work; the toggle bit of lock keys is not reported.
    return down ? static_cast<short>(0x8000) : 0;
}

// Gives the same answer as GetKeyState(), so during an input message the modifiers are those of
// the message.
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
    // An unknown index gives 0, which is also the value of black: a caller cannot tell it from
    // COLOR_WINDOWTEXT.
    const auto it = colours.find(index);
    return it == colours.end() ? 0 : it->second;
}

HBRUSH GetSysColorBrush(int index) {
    return platform::ui::detail::SysColorBrush(index);
}

int GetSystemMetrics(int index) {
    // Null until the application object exists, as Qt has no screens before that. The screen
    // metrics then fall back to one monitor of 1024 x 768.
    QScreen* s = QCoreApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    switch (index) {
        case SM_CXSCREEN:
            return s ? s->geometry().width() : 1024;
        case SM_CYSCREEN:
            return s ? s->geometry().height() : 768;
        case SM_CXFULLSCREEN:
            // The available geometry leaves out task bars and panels, so this can be smaller than
            // SM_CXSCREEN.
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
    // A null result here means that no CWnd belongs to the handle; it counts as not visible.
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->IsWindowVisible() : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->EnableWindow(enable) : FALSE;
}

CWnd* AfxGetMainWnd() {
    // The application's own main window wins over the one given to AfxSetMainWnd().
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd) return app->m_pMainWnd;
    return g_mainWnd.load();
}
void AfxSetMainWnd(CWnd* wnd) {
    g_mainWnd.store(wnd);
}
