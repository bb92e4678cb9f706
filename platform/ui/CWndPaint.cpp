/*
 * Collects the areas of windows that need painting and drives their repaint. Invalidating adds to
 * a window's region and calls SchedulePaint, which queues one tick for all waiting widgets; the
 * tick, or a direct UpdateWindow, then sends WM_PAINT to windows with a surface and leaves other
 * widgets to Qt's own painting. The lists and the flag are shared by all windows and have no lock,
 * so this code must stay on one thread. Device contexts handed out to callers and scrolling are
 * handled here too.
 */
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <unordered_set>

#include "platform/ui/CDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/DcAccess.h"
#include "platform/ui/detail/GdiHandles.h"
#include "platform/ui/detail/WindowBase.h"

using platform::ui::detail::WindowBase;

namespace {

// Holds the contexts from GetDC and GetWindowDC that are still out, so ReleaseDC can tell them
// from any other pointer.
std::unordered_set<CDC*> g_dcsFromGetDC;
std::vector<QPointer<QWidget>> g_needPaint;
bool g_paintTickPosted = false;

// Whether the WM_PAINT cycle runs for windows whose update region is not empty.
void RunScheduledPaints() {
    // The flag is reset and the list emptied before painting, so a handler that invalidates again
    // queues a new tick and does not change the list being walked.
    g_paintTickPosted = false;
    auto pending = std::move(g_needPaint);
    g_needPaint.clear();
    for (const QPointer<QWidget>& q : pending) {
        if (!q) continue;
        WindowBase* w = WindowBase::FromWidget(q);
        if (!w || !w->owner || w->invalid.isEmpty()) continue;
        if (!q->isVisible() || !w->redraw) continue;  // painted once shown again
        // Taken now because UpdateWindow empties the region.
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

void SchedulePaint(WindowBase* window) {
    if (std::none_of(g_needPaint.begin(), g_needPaint.end(),
                     [&](const QPointer<QWidget>& q) { return q == window->widget; }))
        g_needPaint.emplace_back(window->widget);
    // Many calls share one tick. Without an application object the widget stays listed, and a
    // later call can still queue the tick.
    if (!g_paintTickPosted && QCoreApplication::instance()) {
        g_paintTickPosted = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { RunScheduledPaints(); }, Qt::QueuedConnection);
    }
}

HBRUSH RequestCtlColor(CWnd* control, UINT kind, CDC& dc) {
    CWnd* parent = control->GetParent();
    if (!parent) return nullptr;
    // A stack object is enough, since SendMessage returns only after the parent has answered.
    CtlColorRequest req{&dc, control->m_hWnd};
    const auto brush = reinterpret_cast<HBRUSH>(parent->SendMessage(WM_CTLCOLOR, kind, reinterpret_cast<LPARAM>(&req)));
    return brush;
}

}  // namespace platform::ui::detail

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
    // A missing region means the whole window.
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
    // A hidden window, or one with redraw off, keeps its region for later.
    if (!w || w->invalid.isEmpty() || !w->redraw || !w->widget->isVisible()) return;
    if (w->paintKind == platform::ui::detail::PaintKind::Surface) {
        // A WM_PAINT handler that calls UpdateWindow returns here and does not recurse.
        if (w->inPaint) return;
        const QRect dirty = w->invalid.boundingRect();
        w->inPaint = true;
        QPointer<QWidget> alive(w->widget);
        SendMessage(WM_PAINT);
        // The handler may have destroyed the window; w must not be touched then.
        if (!alive) return;
        w->inPaint = false;
        // Cleared even if the handler validated nothing, so the window does not stay pending.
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
        // RDW_UPDATENOW is withheld so children are first marked and painted further down. That
        // later loop covers direct children; deeper ones wait for the tick.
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
    // One box around all dirty parts: areas (0,0,10,10) and (50,50,60,60) give (0,0,60,60).
    const QRect b = w->invalid.boundingRect();
    if (rect) *rect = w->invalid.isEmpty() ? RECT{0, 0, 0, 0} : platform::ui::detail::FromQRect(b);
    return w->invalid.isEmpty() ? FALSE : TRUE;
}

// The caller must hand the context back to ReleaseDC, which deletes it.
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

// With an area 100 pixels high and dy -10, the picture moves up and rows 90 to 99 are left to
// repaint.
void CWnd::ScrollWindow(int dx, int dy, LPCRECT scrollRect, LPCRECT clipRect) {
    WindowBase* w = Window();
    if (!w) return;
    const QRect client = w->ClientRect();
    const QRect area = scrollRect ? platform::ui::detail::ToQRect(*scrollRect).intersected(client) : client;
    const QRect clip = clipRect ? platform::ui::detail::ToQRect(*clipRect).intersected(client) : client;
    if (w->paintKind == platform::ui::detail::PaintKind::Surface && !w->surface.isNull()) {
        QImage& s = w->Surface();
        // Qt allows one active painter per image, so others must end first.
        platform::ui::detail::EndPaintersOn(&s);
        // Source and target overlap in the same image, hence the copy.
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
    // Child windows move along only when the whole client area scrolls.
    if (!scrollRect)
        for (WindowBase* c : w->children) c->widget->move(c->widget->pos() + QPoint(dx, dy));
}
