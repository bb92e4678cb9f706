#include "platform/ui/Monitors.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <limits>

#include "platform/ui/CWnd.h"

namespace {

HMONITOR ToHandle(QScreen* screen) {
    return reinterpret_cast<HMONITOR>(screen);
}

// The handle is checked against the screens there are now, so a stale one is refused rather
// than read.
QScreen* FromHandle(HMONITOR monitor) {
    if (!monitor || !QCoreApplication::instance()) return nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (ToHandle(s) == monitor) return s;
    return nullptr;
}

RECT ToRect(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

long long DistanceSquared(const QRect& r, const QPoint& p) {
    const long long dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
    const long long dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
    return dx * dx + dy * dy;
}

}  // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    if (!QCoreApplication::instance()) return nullptr;
    const QPoint p(point.x, point.y);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* s : screens)
        if (s->geometry().contains(p)) return ToHandle(s);
    if (flags == MONITOR_DEFAULTTOPRIMARY) return ToHandle(QGuiApplication::primaryScreen());
    if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
    QScreen* nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (QScreen* s : screens) {
        const long long d = DistanceSquared(s->geometry(), p);
        if (d < best) {
            best = d;
            nearest = s;
        }
    }
    return ToHandle(nearest);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
    QScreen* s = FromHandle(monitor);
    if (!s || !info) return FALSE;
    info->rcMonitor = ToRect(s->geometry());
    info->rcWork = ToRect(s->availableGeometry());
    info->dwFlags = s == QGuiApplication::primaryScreen() ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

namespace platform::ui {

void MoveFrameTo(CWnd& wnd, POINT topLeft) {
    QWidget* q = wnd.GetQWidget();
    if (!q) return;
    if (!q->isWindow()) {
        wnd.SetWindowPos(nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // A window's move places its frame, which Qt keeps until the frame is known.
    q->move(topLeft.x, topLeft.y);
}

}  // namespace platform::ui

namespace platform::ui {

void PrepareFrame(CWnd& wnd) {
    if (QWidget* q = wnd.GetQWidget(); q && q->isWindow()) q->winId();
}

}  // namespace platform::ui
