/*
 * Binds device contexts to a window's drawing surface for painting, client-area drawing or
 * whole-window drawing. Each constructor looks the window up by handle and attaches a region of
 * it, and each destructor closes m_impl. Without a window, the client and window contexts fall
 * back to the screen, while the paint context attaches nothing.
 */
#include "platform/ui/CDC.h"
#include "platform/ui/detail/DcAccess.h"
#include "platform/ui/detail/DcImpl.h"

// ---------------------------------------------------------------------------------------------
// Window contexts

CPaintDC::CPaintDC(CWnd* wnd) {
    using platform::ui::detail::WindowBase;
    WindowBase* w = wnd ? WindowBase::FromHandle(wnd->m_hWnd) : nullptr;
    if (!w) return;
    m_hWnd = wnd->m_hWnd;
    QRegion region = w->invalid;
    if (region.isEmpty() || w->paintKind == platform::ui::detail::PaintKind::Control) region = QRegion(w->ClientRect());
    const bool erase = w->eraseNeeded;
    // Beginning to paint validates the region.
    w->invalid = QRegion();
    w->eraseNeeded = false;
    platform::ui::detail::AttachWindowSurface(*this, w, region, true);
    m_ps.hdc = this;
    const QRect b = region.boundingRect();
    // RECT's right and bottom are exclusive, while QRect::right() is one less: left 10 and width 5
    // must give 15.
    m_ps.rcPaint = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    m_ps.fErase = FALSE;
    w->surfaceUsed = true;
    // Sent last, because the handler may draw through this context, which needs its surface by
    // then. A zero reply leaves the erasing to the caller.
    if (erase) m_ps.fErase = wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(this)) ? FALSE : TRUE;
}

CPaintDC::~CPaintDC() {
    m_impl->Close();
}

CClientDC::CClientDC(CWnd* wnd) {
    using platform::ui::detail::WindowBase;
    WindowBase* w = wnd ? WindowBase::FromHandle(wnd->m_hWnd) : nullptr;
    if (!w) {
        CreateScreenDC();
        return;
    }
    m_hWnd = wnd->m_hWnd;
    platform::ui::detail::AttachWindowSurface(*this, w, QRegion(w->ClientRect()), false);
}

CClientDC::~CClientDC() {
    m_impl->Close();
}

CWindowDC::CWindowDC(CWnd* wnd) {
    using platform::ui::detail::WindowBase;
    WindowBase* w = wnd ? WindowBase::FromHandle(wnd->m_hWnd) : nullptr;
    if (!w) {
        CreateScreenDC();
        return;
    }
    m_hWnd = wnd->m_hWnd;
    platform::ui::detail::AttachWindowSurface(*this, w, QRegion(QRect(QPoint(0, 0), w->widget->size())), false);
}

CWindowDC::~CWindowDC() {
    m_impl->Close();
}
