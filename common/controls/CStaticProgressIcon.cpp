/*
 * Shows either a cycling set of frames or a blinking icon, with at most one timer running; m_timer
 * holds its id, or 0. Both start methods first stop the old timer, clear the icon and show the
 * window. Timer ticks then either load the next frame into m_icon, which DrawItem paints, or
 * toggle the window's visibility.
 */
#include "common/controls/CStaticProgressIcon.h"

#include "common/base/CommonLibrary.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/CDC.h"
#include "platform/ui/Resources.h"

IMPLEMENT_DYNAMIC(CStaticProgressIcon, CStatic)

CStaticProgressIcon::CStaticProgressIcon() = default;

CStaticProgressIcon::~CStaticProgressIcon() = default;

BOOL CStaticProgressIcon::Create(const RECT& rect, CWnd* parent, UINT id) {
    if (!CStatic::Create(u"ProgressIcon", kStyle, rect, parent, id)) return FALSE;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    return TRUE;
}

// The window is transparent, so the parent has to repaint the area beneath for an earlier icon to
// go away.
void CStaticProgressIcon::InvalidateParentArea(BOOL erase) {
    CWnd* parent = GetParent();
    if (!parent) return;
    CRect rect;
    GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    parent->InvalidateRect(&rect, erase);
}

HICON CStaticProgressIcon::SetIcon(HICON icon) {
    // DrawItem is called only for an owner-drawn static.
    if ((GetStyle() & SS_TYPEMASK) != SS_OWNERDRAW) ModifyStyle(SS_TYPEMASK, SS_OWNERDRAW);
    m_icon = icon;
    InvalidateParentArea(TRUE);
    return CStatic::SetIcon(icon);
}

void CStaticProgressIcon::StopTimer() {
    if (m_timer != 0) KillTimer(m_timer);
    m_timer = 0;
}

void CStaticProgressIcon::StartAnimation(UINT periodMs) {
    StopTimer();
    SetIcon(nullptr);
    ShowWindow(SW_SHOW);
    m_timer = SetTimer(kAnimationTimer, periodMs) ? kAnimationTimer : 0;
}

void CStaticProgressIcon::StartFlash(HICON icon, UINT periodMs) {
    StopTimer();
    SetIcon(nullptr);
    ShowWindow(SW_SHOW);
    if (icon) SetIcon(icon);
    m_timer = SetTimer(kFlashTimer, periodMs) ? kFlashTimer : 0;
}

void CStaticProgressIcon::Stop() {
    StopTimer();
    SetIcon(nullptr);
    // Flashing may have been stopped in its hidden half.
    ShowWindow(SW_SHOW);
}

void CStaticProgressIcon::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (m_icon) dis->hDC->DrawIcon(0, 0, m_icon);
}

void CStaticProgressIcon::OnTimer(UINT_PTR id) {
    if (id == kAnimationTimer) {
        m_icon = platform::ui::LoadIconResource(common::res::IDI_PROGRESS_FIRST + static_cast<UINT>(m_frame),
                                                GetGraphicsHINSTANCE());
        CStatic::SetIcon(m_icon);
        // Wraps after the last frame, 7 to 0 with eight; StartAnimation leaves m_frame alone, so a
        // restart goes on from there.
        m_frame = (m_frame + 1) % static_cast<int>(common::res::IDI_PROGRESS_COUNT);
        InvalidateParentArea(FALSE);
        Invalidate(TRUE);
    } else if (id == kFlashTimer) {
        ShowWindow(IsWindowVisible() ? SW_HIDE : SW_SHOW);
    }
    CStatic::OnTimer(id);
}
