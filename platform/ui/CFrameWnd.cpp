/*
 * Implements the frame window that holds a view and lays out the bars around it. OnCreate builds
 * the client view from the creation context; InitialUpdateFrame then makes the pane the active
 * view if none is set, updates it and shows the frame. Commands go to the active view before the
 * frame, and resizing leads to RecalcLayout, which gives the view the space the other children
 * leave. The frame deletes itself once its window is gone, so it must be allocated with new.
 */
#include "platform/ui/CFrameWnd.h"

#include <QWidget>
#include <algorithm>

#include "platform/core/ResourceScope.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DroppedFiles.h"
#include "platform/ui/Monitors.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(static_cast<int>(0x80000000), static_cast<int>(0x80000000), 0, 0);

CFrameWnd::CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style &= ~static_cast<LONG>(WS_CHILD);
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, LPCTSTR,
                       DWORD exStyle, CCreateContext* context) {
    return CreateEx(exStyle, className, windowName, style & ~WS_CHILD, rect, parent, 0, context);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // The context given to Create arrives here through the creation parameters; it may be null,
    // and then no view is made.
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (!OnCreateClient(cs, context)) return -1;
    // The platform's minimum track size becomes the window's minimum size. It is the outer size:
    // the frame's breadth comes off the inside once the window system tells it (PlaceFrame).
    MINMAXINFO info{};
    // Starts from zero so that a size left unset by the message puts no minimum on the window.
    info.ptMinTrackSize = POINT{0, 0};
    SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (info.ptMinTrackSize.x > 0 || info.ptMinTrackSize.y > 0)
        if (QWidget* q = GetQWidget()) {
            // Keeps the outer size as a property, since the minimum set on the widget itself is an
            // inside size and has to be corrected from it later.
            q->setProperty(platform::ui::kMinTrackSizeProperty, QSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y));
            q->setMinimumSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y);
        }
    return 0;
}

// A context without a view class counts as success: the frame is simply created without a view.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
    if (context && context->m_pNewViewClass) return CreateView(context) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    if (!context || !context->m_pNewViewClass) return nullptr;
    CObject* object = context->m_pNewViewClass->CreateObject();
    // The class may create something that is not a window, or nothing; the cast yields null in
    // both cases, and deleting a null object is harmless.
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id, context)) {
        // A view that failed to create deletes itself in PostNcDestroy only when it had a window.
        if (!view->m_hWnd) delete view;
        return nullptr;
    }
    return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* old = m_pActiveView;
    if (view == old) return;
    // Set before the notifications, so a handler that asks the frame for its active view gets the
    // new one. The old view is told first, and both calls receive the new and the old view.
    m_pActiveView = view;
    if (notify) {
        if (old) old->OnActivateView(FALSE, view, old);
        if (view) view->OnActivateView(TRUE, view, old);
    }
}

CDocument* CFrameWnd::GetActiveDocument() {
    return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL) {
    CRect client;
    GetClientRect(&client);
    // The rectangle starts as the whole client area and is passed by address to one child after
    // another, so each can cut off its share. If a bar takes 30 pixels from the top of 800 by 600,
    // the pane gets 800 by 570 at (0, 30). The pane is left out of the round because it takes the
    // remainder, and its size is held at zero or more if the bars use up everything.
    AFX_SIZEPARENTPARAMS layout{nullptr, client, {0, 0}, TRUE};
    CWnd* pane = GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST));
    for (CWnd* child : GetChildren())
        if (child != pane) child->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    if (pane) {
        const CRect& r = static_cast<const CRect&>(layout.rect);
        pane->MoveWindow(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
    }
}

void CFrameWnd::ActivateFrame(int cmdShow) {
    ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
    BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
    if (!m_pActiveView)
        if (auto* v = dynamic_cast<CView*>(GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)))) SetActiveView(v);
    if (m_pActiveView) {
        // As if sent to the view: a module's view updates itself with the module's resources.
        const platform::ResourceScope scope(platform::ui::detail::ResourceScopeOf(*m_pActiveView));
        m_pActiveView->OnInitialUpdate();
    }
    // Runs after the view's initial update and before the frame is shown, so the frame appears
    // with its children in place.
    RecalcLayout();
    if (makeVisible) ActivateFrame();
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code) {
    // The active view first, then the frame itself.
    if (m_pActiveView && m_pActiveView->OnCmdMsg(id, code)) return TRUE;
    return CWnd::OnCmdMsg(id, code);
}

BOOL CFrameWnd::LoadAccelTable(UINT) {
    return !m_accelerators.empty();
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN || m_accelerators.empty()) return CWnd::PreTranslateMessage(msg);
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = (HIWORD(msg->lParam) & KF_ALTDOWN) != 0;
    for (const ACCEL& a : m_accelerators) {
        if (!(a.fVirt & FVIRTKEY) || a.key != msg->wParam) continue;
        // The modifiers must match exactly: an entry for Ctrl+S does not fire while Shift is held
        // too.
        if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl || ((a.fVirt & FALT) != 0) != alt)
            continue;
        // The 1 in the high word marks the command as coming from an accelerator, as in Win32;
        // returning TRUE then keeps the key from being dispatched as input.
        SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimised window has no useful client area, so the layout from before is kept.
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnClose() {
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    // Both pointers are cleared before the windows go: the view is destroyed along with the frame,
    // and PostNcDestroy deletes the frame itself, so neither may still be reachable afterwards.
    m_pActiveView = nullptr;
    if (AfxGetMainWnd() == this) AfxSetMainWnd(nullptr);
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() {
    // Frames are heap objects that go with their window.
    delete this;
}

void CFrameWnd::OnDropFiles(HDROP drop) {
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    CWinApp* app = AfxGetApp();
    for (UINT i = 0; i < count && app; ++i) {
        // The reported length leaves out the terminating zero, so a path of 6 characters gets a
        // buffer of 7 and is then cut back to 6.
        std::u16string path(DragQueryFile(drop, i, nullptr, 0) + 1, u'\0');
        const UINT length = DragQueryFile(drop, i, path.data(), static_cast<UINT>(path.size()));
        path.resize(length);
        app->OpenDocumentFile(path.c_str());
    }
    // Releases the drop handle, so it comes after the last query; it also runs when there is no
    // application and the loop is skipped.
    DragFinish(drop);
}
