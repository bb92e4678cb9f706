/*
 * Presents a Qt scroll bar as the SCROLLBAR window class. A ScrollBarBridge, kept in the widget's
 * control data, does the scrolling work; the position and range methods find it through BridgeOf
 * and forward to it. In the other direction the bridge calls back with a code and a position, and
 * the callback sends a scroll message to the parent. Without a window the lookup gives null, and
 * those methods report FALSE or 0.
 */
#include "platform/ui/CScrollBar.h"

#include <QScrollBar>

#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/ScrollBarBridge.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

using platform::ui::detail::ScrollBarBridge;
using platform::ui::detail::WindowBase;

namespace {

struct ScrollData : platform::ui::detail::ControlData {
    std::unique_ptr<ScrollBarBridge> bridge;
};

ScrollBarBridge* BridgeOf(const CWnd* wnd) {
    WindowBase* w = WindowBase::FromHandle(wnd->m_hWnd);
    auto* d = w ? dynamic_cast<ScrollData*>(w->control.get()) : nullptr;
    return d ? d->bridge.get() : nullptr;
}

const bool registered = [] {
    platform::ui::detail::RegisterControlClass({u"SCROLLBAR", [] { return static_cast<CWnd*>(new CScrollBar); }});
    return true;
}();

}  // namespace

QWidget* CScrollBar::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    // Read once, at creation: it fixes both the widget's orientation and which of the two messages
    // the parent gets.
    const bool vertical = (static_cast<DWORD>(cs.style) & SBS_VERT) != 0;
    auto* bar = new platform::ui::detail::WindowWidget<QScrollBar>(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    bar->paintKind = platform::ui::detail::PaintKind::Control;
    bar->setFocusPolicy(Qt::NoFocus);
    auto data = std::make_unique<ScrollData>();
    WindowBase* window = bar;
    const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    data->bridge = std::make_unique<ScrollBarBridge>(bar, [window, message](UINT code, int pos) {
        // The captured raw pointer does not keep the window alive, so it is checked on every call.
        if (!WindowBase::IsLive(window) || !window->owner) return;
        CWnd* self = window->owner;
        // The message has room for just the low 16 bits of the position: 70000 arrives as 4464.
        if (CWnd* parent = self->GetParent())
            parent->SendMessage(message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                                reinterpret_cast<LPARAM>(self->m_hWnd));
    });
    bar->control = std::move(data);
    return bar;
}

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"SCROLLBAR", nullptr, style, rect, parent, id);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL) {
    ScrollBarBridge* b = BridgeOf(this);
    if (!b || !info) return FALSE;
    bool fits = false;
    b->SetInfo(*info, &fits);
    // The enabled state is touched only when SIF_DISABLENOSCROLL is given; a later call with the
    // flag enables the bar again once the range no longer fits.
    if (info->fMask & SIF_DISABLENOSCROLL) b->Bar()->setEnabled(!fits);
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) const {
    ScrollBarBridge* b = BridgeOf(this);
    if (!b || !info) return FALSE;
    // The argument replaces whatever fMask the caller left in the structure, so it alone selects
    // the fields asked for.
    info->fMask = mask;
    b->GetInfo(*info);
    return TRUE;
}

int CScrollBar::SetScrollPos(int pos, BOOL) {
    ScrollBarBridge* b = BridgeOf(this);
    return b ? b->SetPos(pos) : 0;
}

int CScrollBar::GetScrollPos() const {
    ScrollBarBridge* b = BridgeOf(this);
    return b ? b->Pos() : 0;
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL redraw) {
    // SIF_RANGE marks only the two bounds as valid, so the zero page and position are not meant to
    // be applied.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(&si, redraw);
}

void CScrollBar::GetScrollRange(LPINT minPos, LPINT maxPos) const {
    ScrollBarBridge* b = BridgeOf(this);
    if (minPos) *minPos = b ? b->Min() : 0;
    if (maxPos) *maxPos = b ? b->Max() : 0;
}

int CScrollBar::GetScrollLimit() const {
    ScrollBarBridge* b = BridgeOf(this);
    return b ? b->Limit() : 0;
}

void CScrollBar::ShowScrollBar(BOOL show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CScrollBar::EnableScrollBar(UINT arrows) {
    ScrollBarBridge* b = BridgeOf(this);
    if (!b) return FALSE;
    // Only ESB_DISABLE_BOTH disables the bar; a value for a single arrow leaves the whole bar
    // enabled.
    b->Bar()->setEnabled(arrows != ESB_DISABLE_BOTH);
    return TRUE;
}
