/*
 * Shows, enables, places and centres windows, converts coordinates between windows and the screen,
 * and drives a window's own scroll bars. The work is done on the Qt widget and the WindowBase
 * behind the object, and the style bits kept there are updated alongside the widget. Moving,
 * centring and restoring a placement all end in SetWindowPos, which sends WM_MOVE and WM_SIZE
 * itself once the widget has its new geometry. A scroll bar that appears or goes changes the
 * client area, so that path sends WM_SIZE too. Message handlers run inside these calls and may
 * destroy the window.
 */
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

#include "platform/ui/CScrollBar.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Resources.h"
#include "platform/ui/detail/ScrollBarBridge.h"
#include "platform/ui/detail/WindowBase.h"
#include "platform/ui/detail/WndShared.h"

using platform::ui::detail::Activate;
using platform::ui::detail::WindowBase;

// ---------------------------------------------------------------------------------------------
// Visibility and geometry

BOOL CWnd::ShowWindow(int cmd) {
    WindowBase* w = Window();
    if (!w) return FALSE;
    QWidget* q = w->widget;
    // This is the window's own hidden flag, whatever its parents' state: a child that was shown
    // inside a hidden parent counts as visible here, though IsWindowVisible returns FALSE for it.
    const bool wasVisible = !q->isHidden();
    const bool show = cmd != SW_HIDE;
    QPointer<QWidget> alive(q);
    // Sent before the widget changes, and only on a real change, so showing a window that is
    // already shown sends nothing.
    if (show != wasVisible) SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window; q and w must not be used after
    // that.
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
    // Child windows are not activated, and neither are the two show commands that ask for no
    // activation.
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
    // The two flags have opposite senses, so equal values mean a change: a disabled window (true)
    // being enabled (true), or an enabled one (false) being disabled (false). Enabling an enabled
    // window compares false with true and sends nothing.
    if (wasDisabled == (enable != FALSE)) SendMessage(WM_ENABLE, enable);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    WindowBase* w = Window();
    // Reads the window's own style bit, so a disabled parent does not make its children report
    // disabled.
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

// Applies geometry first, then stacking order, then sends the messages, then shows or hides.
// Handlers therefore see the window already in its new place and order.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowBase* w = Window();
    if (!w) return FALSE;
    QWidget* q = w->widget;
    const QRect old = q->geometry();
    QRect now = old;
    if (!(flags & SWP_NOMOVE)) now.moveTopLeft(QPoint(x, y));
    // A nonzero fixedHeight overrides the requested height: with fixedHeight 21, a call with cy
    // 200 still gives 21. Negative sizes become 0.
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
        // A null insertAfter means the top, so callers that want to keep the order must pass
        // SWP_NOZORDER.
        if (insertAfter == &wndTop || insertAfter == nullptr)
            q->raise();
        else if (insertAfter == &wndBottom)
            q->lower();
        else if (insertAfter == &wndTopMost || insertAfter == &wndNoTopMost) {
            const bool top = insertAfter == &wndTopMost;
            if (q->isWindow()) {
                const bool shown = q->isVisible();
                q->setWindowFlag(Qt::WindowStaysOnTopHint, top);
                // Qt hides a widget when its window flags change, so a window that was on screen
                // has to be shown again.
                if (shown) q->show();
            }
            if (top)
                w->dwExStyle |= WS_EX_TOPMOST;
            else
                w->dwExStyle &= ~WS_EX_TOPMOST;
        } else if (QWidget* after = insertAfter->GetQWidget()) {
            // Qt restacks only siblings this way: both windows need the same parent.
            q->stackUnder(after);
        }
        // Restacking a child may have put it above its parent's scroll bars, so the parent deals
        // with them after each change of order.
        if (w->parentWindow) w->parentWindow->KeepBarsOnTop();
    }
    QPointer<QWidget> alive(q);
    // Each coordinate is cut to 16 bits: x = -5 travels as 0xFFFB, so a receiver has to read the
    // halves as signed values.
    if (now.topLeft() != old.topLeft())
        SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(now.x()), static_cast<WORD>(now.y())));
    // The WM_MOVE handler may have destroyed the window, hence the check before w is used again.
    // WM_SIZE carries the client size, not the window size passed in.
    if (alive && m_hWnd && now.size() != old.size()) {
        const QRect c = w->ClientRect();
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(c.width()), static_cast<WORD>(c.height())));
    }
    if (!alive || !m_hWnd) return TRUE;
    // SW_SHOWNA shows the window without activating it.
    if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::GetWindowRect(LPRECT rect) const {
    QWidget* q = GetQWidget();
    if (!q || !rect) return;
    // A top-level window is measured with its title bar and borders, a child by its widget alone.
    // Right and bottom are one past the last pixel, so right - left is the width; QRect::right()
    // would be one less.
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

// Goes through screen coordinates; a null target leaves the points there. With client origins at
// (100, 50) here and (80, 50) in the target, (10, 10) becomes (110, 60) and then (30, 10).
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
        // A child is positioned in its parent's coordinates, so the area starts at the parent's
        // origin and not at a screen position.
        area = q->parentWidget()->rect();
    } else {
        QWidget* over = alternateOwner ? alternateOwner->GetQWidget() : q->parentWidget();
        // A hidden owner gives no useful place on screen, so the window is then centred on the
        // screen's available area.
        if (over && over->isVisible()) {
            over = over->window();
            area = over->frameGeometry();
        } else if (QScreen* s = q->screen() ? q->screen() : QGuiApplication::primaryScreen()) {
            area = s->availableGeometry();
        }
    }
    const QSize size = q->isWindow() ? q->frameGeometry().size() : q->size();
    // For an area at left 100 that is 800 wide, a window 300 wide goes to 100 + 500 / 2 = 350. One
    // wider than the area sticks out on both sides.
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
    // For a maximized or minimized window this is the rectangle it returns to. Qt gives an empty
    // one for child widgets, which report their current geometry instead.
    const QRect n = q->isWindow() && !q->normalGeometry().isEmpty() ? q->normalGeometry() : q->geometry();
    placement->rcNormalPosition = RECT{n.x(), n.y(), n.x() + n.width(), n.y() + n.height()};
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
    if (!placement || !m_hWnd) return FALSE;
    const RECT& r = placement->rcNormalPosition;
    // The normal rectangle is set before the show command, so a window that is then maximized has
    // it to return to.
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
// Own scroll bars

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
    if (!info) return FALSE;
    // SB_CTL means that this object is itself a scroll bar control; on any other window the call
    // fails.
    if (bar == SB_CTL) {
        auto* sb = dynamic_cast<CScrollBar*>(this);
        return sb ? sb->SetScrollInfo(info, redraw) : FALSE;
    }
    WindowBase* w = Window();
    if (!w) return FALSE;
    auto* b = w->Bar(bar, true);
    if (!b) return FALSE;
    bool fits = false;
    // Asked relative to the window, so the answer is right even while the window itself is hidden.
    const bool wasShown = b->Bar()->isVisibleTo(w->widget);
    b->SetInfo(*info, &fits);
    bool shown = wasShown;
    // With SIF_DISABLENOSCROLL the bar stays in place and is greyed when there is nothing to
    // scroll. Otherwise a new range or page shows or hides it, and a change of position alone
    // leaves its visibility as it was.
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
    // Sending only on a change keeps a WM_SIZE handler that sets the same range again from causing
    // another WM_SIZE. LayoutBars has to run before ClientRect is read.
    if (shown != wasShown) {
        b->Bar()->setVisible(shown);
        w->LayoutBars();
        // The client area changed with the bar.
        const QRect c = w->ClientRect();
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(c.width()), static_cast<WORD>(c.height())));
        Invalidate();
    }
    // The result is the position, so 0 can mean a bar at 0 as well as a failure.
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
    // The mask argument replaces whatever fMask the caller had put in the structure.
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
    // Takes the full path of SetScrollInfo, so a new range can show or hide the bar and send
    // WM_SIZE. Page and position are outside the mask.
    SetScrollInfo(bar, &si, redraw);
}

void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    // Without such a bar the call fails and si keeps its zeros, so the caller gets the range 0 to
    // 0.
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
        // A bar already in the wanted state is skipped; when both bars change, they share the
        // single WM_SIZE sent after the loop.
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
        // Arrows are not disabled one by one: ESB_DISABLE_BOTH disables the whole bar and any
        // other value enables it.
        if (auto* b = w->Bar(which, false)) b->Bar()->setEnabled(arrows != ESB_DISABLE_BOTH);
    }
    return TRUE;
}
