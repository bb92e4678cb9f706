#include "platform/ui/Monitors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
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

namespace {

QSize FrameBreadth(const QWidget& q) {
    return q.frameGeometry().size() - q.geometry().size();
}

void ApplyOuter(QWidget& q, const QRect& outer) {
    const QSize breadth = FrameBreadth(q);
    // A minimum given as an outer size holds the frame too.
    const QVariant track = q.property(kMinTrackSizeProperty);
    if (track.isValid()) q.setMinimumSize((track.toSize() - breadth).expandedTo(QSize(0, 0)));
    q.resize(std::max(1, outer.width() - breadth.width()), std::max(1, outer.height() - breadth.height()));
    // A window's move places its frame.
    q.move(outer.topLeft());
}

// Waits for the first event of the window that shows a frame the window system had not told yet,
// puts the outer rectangle right once, and goes. It goes as well when no frame comes in time. Under
// X11 the frame's extents come with no move or resize of their own, only with the next paint.
class LateFrame : public QObject {
public:
    LateFrame(QWidget& window, const QRect& outer) : QObject(&window), m_window(&window), m_outer(outer) {
        window.installEventFilter(this);
        QTimer::singleShot(kPatienceMs, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && !m_done && event->type() != QEvent::Destroy && !FrameBreadth(*m_window).isNull()) {
            m_done = true;
            m_window->removeEventFilter(this);
            QPointer<QWidget> window = m_window;
            const QRect outer = m_outer;
            // Not inside the event that told the frame: the window system is still placing it.
            QTimer::singleShot(0, window, [window, outer] {
                if (window) ApplyOuter(*window, outer);
            });
            deleteLater();
        }
        return false;
    }

private:
    static constexpr int kPatienceMs = 5000;
    QWidget* m_window;
    QRect m_outer;
    bool m_done = false;
};

}  // namespace

void PlaceFrame(CWnd& wnd, const RECT& outer) {
    QWidget* q = wnd.GetQWidget();
    if (!q) return;
    const QRect want(outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
    if (!q->isWindow()) {
        wnd.SetWindowPos(nullptr, want.x(), want.y(), want.width(), want.height(), SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    ApplyOuter(*q, want);
    // No frame known yet on a window that is to have one: the window system tells it later.
    const bool frameless = q->windowFlags().testFlag(Qt::FramelessWindowHint);
    if (FrameBreadth(*q).isNull() && !frameless && q->isVisible()) new LateFrame(*q, want);
}

}  // namespace platform::ui
