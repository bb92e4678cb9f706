/*
 * Ties documents to the views that show them, and gives those views painting, activation and
 * scrolling. A document and its views hold plain pointers to each other, and each side's
 * destructor clears the other's pointer. Painting runs OnPaint, OnPrepareDC, OnDraw, so a scroll
 * view shifts the drawing just by moving the origin in the middle step. The scroll position lives
 * in the window's scroll bars, not in a field: bar, wheel and program scrolling all end in
 * ScrollToPosition.
 */
#include "platform/ui/CView.h"

#include <QWidget>
#include <algorithm>

#include "platform/ui/CDC.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CScrollBar.h"

IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)

CDocument::~CDocument() {
    // Without this, a view that outlives its document would call RemoveView on a dead object from
    // its own destructor.
    for (CView* v : m_views) v->m_pDocument = nullptr;
}

void CDocument::AddView(CView* view) {
    // Adding the same view twice keeps one entry, so it is updated once per change.
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    // A view that has since been attached to another document keeps that newer link.
    if (view->m_pDocument == this) view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    // Iterates over a copy, because an OnUpdate that adds or removes a view would invalidate
    // iterators into m_views.
    const auto views = m_views;
    for (CView* v : views)
        if (v != sender) v->OnUpdate(sender, hint, hintObject);
}

BOOL CDocument::OnNewDocument() {
    // Runs before the flag is cleared, so a DeleteContents that marks the document modified still
    // leaves it unmodified.
    DeleteContents();
    m_modified = FALSE;
    return TRUE;
}

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    // Also covers a direct CreateEx, which refuses a child style without a parent.
    cs.style |= WS_CHILD;
    return TRUE;
}

BOOL CView::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                   CCreateContext* context) {
    // Attached before the window is made, so that GetDocument already works in WM_CREATE handlers.
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    return CWnd::Create(className, windowName, style, rect, parent, id, context);
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(TRUE);
}

void CView::OnDraw(CDC*) {}

void CView::OnPrepareDC(CDC*) {}

void CView::OnActivateView(BOOL activate, CView* activateView, CView*) {
    // The frame's call may name another view as the one being activated; only that one should take
    // the focus.
    if (activate && activateView == this) SetFocus();
}

void CView::OnPaint() {
    CPaintDC dc(this);
    // Has to come before OnDraw, which draws relative to the origin set here.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) {
    const int result = CWnd::OnMouseActivate(topParent, hitTest, message);
    // A refused activation leaves the frame's active view as it was.
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
    if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this);
    return result;
}

void CView::OnDestroy() {
    // WM_DESTROY arrives while the widget still has its parent, so the frame can be found and made
    // to drop its pointer before PostNcDestroy deletes the view.
    if (CFrameWnd* frame = GetParentFrame())
        if (frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy() {
    // Views are heap objects that go with their window.
    delete this;
}

// ---------------------------------------------------------------------------------------------

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line) {
    m_mapMode = mapMode;
    m_total = total;
    // A page with either side non-zero is taken whole; a side left at 0 makes OnScroll page by the
    // client size. By default a total of 2000 x 1000 gives pages of 200 x 100 and lines of 20 x
    // 10.
    m_page = page.cx || page.cy ? CSize(page) : CSize(total.cx / 10, total.cy / 10);
    m_line = line.cx || line.cy ? CSize(line) : CSize(m_page.cx / 10, m_page.cy / 10);
    if (m_line.cx <= 0) m_line.cx = 1;
    if (m_line.cy <= 0) m_line.cy = 1;
    // Before the window exists the sizes are just stored; the WM_SIZE sent during creation then
    // sets the bars.
    if (m_hWnd) UpdateBars();
}

CPoint CScrollView::GetScrollPosition() const {
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

void CScrollView::ScrollToPosition(POINT position) {
    const CPoint old = GetScrollPosition();
    SetScrollPos(SB_HORZ, position.x);
    SetScrollPos(SB_VERT, position.y);
    // Read back from the bars, so the contents move by the distance really taken. Going from y 100
    // to 140 scrolls them by -40, that is, upwards.
    const CPoint now = GetScrollPosition();
    if (now != old) ScrollWindow(old.x - now.x, old.y - now.y);
}

void CScrollView::OnPrepareDC(CDC* dc) {
    const CPoint pos = GetScrollPosition();
    // With the position at y 140, logical y 140 lands on the window's top row.
    dc->SetViewportOrg(-pos.x, -pos.y);
    CView::OnPrepareDC(dc);
}

void CScrollView::UpdateBars() {
    // Showing or hiding a bar sends WM_SIZE, which comes back here: the outer call settles both
    // bars from the window's whole size, so a nested one has nothing to add.
    if (m_insideUpdate) return;
    m_insideUpdate = true;
    QWidget* q = GetQWidget();
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int fullWidth = q ? q->width() : 0, fullHeight = q ? q->height() : 0;
    bool horizontal = m_total.cx > fullWidth;
    bool vertical = m_total.cy > fullHeight;
    // One bar can make the other needed by the room it takes.
    if (vertical && !horizontal) horizontal = m_total.cx > fullWidth - barWidth;
    // Uses the result of the test above. With 800 x 600, bars of 16 and a total of 790 x 1000, the
    // height needs a vertical bar, and 790 > 784 then needs the horizontal one too.
    if (horizontal && !vertical) vertical = m_total.cy > fullHeight - barHeight;
    const int width = std::max(0, fullWidth - (vertical ? barWidth : 0));
    const int height = std::max(0, fullHeight - (horizontal ? barHeight : 0));
    // The range includes its maximum, hence total - 1. A total of 1000 with 584 visible gives
    // 0..999, and so a last position of 416.
    SCROLLINFO h{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, m_total.cx - 1, static_cast<UINT>(width), 0, 0};
    SCROLLINFO v{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, m_total.cy - 1, static_cast<UINT>(height), 0, 0};
    SetScrollInfo(SB_HORZ, &h);
    SetScrollInfo(SB_VERT, &v);
    m_insideUpdate = false;
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (m_total.cx || m_total.cy) UpdateBars();
}

BOOL CScrollView::OnScroll(UINT scrollCode, UINT pos, BOOL doScroll) {
    // The low byte is the horizontal code, the high byte the vertical one. 0xFF matches no case
    // and leaves that direction alone.
    const UINT hCode = LOBYTE(scrollCode), vCode = HIBYTE(scrollCode);
    CPoint target = GetScrollPosition();
    CRect client;
    GetClientRect(&client);
    const auto step = [&](UINT code, int& v, int line, int page, int limit, bool horizontal) {
        switch (code) {
            case SB_LINEUP:
                v -= line;
                break;
            case SB_LINEDOWN:
                v += line;
                break;
            case SB_PAGEUP:
                v -= page;
                break;
            case SB_PAGEDOWN:
                v += page;
                break;
            case SB_TOP:
                v = 0;
                break;
            case SB_BOTTOM:
                v = limit;
                break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: {
                // Asks the bar for the thumb position, since a Win32 scroll message carries only
                // 16 bits of it.
                SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
                GetScrollInfo(horizontal ? SB_HORZ : SB_VERT, &si, SIF_TRACKPOS);
                v = si.nTrackPos;
                (void)pos;
                break;
            }
            default:
                return;
        }
        // std::clamp needs its upper bound not below the lower one, hence the inner max.
        v = std::clamp(v, 0, std::max(0, limit));
    };
    step(hCode, target.x, m_line.cx, m_page.cx ? m_page.cx : client.Width(), GetScrollLimit(SB_HORZ), true);
    step(vCode, target.y, m_line.cy, m_page.cy ? m_page.cy : client.Height(), GetScrollLimit(SB_VERT), false);
    // FALSE means nothing would move; with doScroll FALSE the call only tests for that.
    if (target == GetScrollPosition()) return FALSE;
    if (doScroll) ScrollToPosition(target);
    return TRUE;
}

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    // A non-null bar is a separate scroll bar control, not this window's own bar.
    if (bar) {
        CView::OnHScroll(code, pos, bar);
        return;
    }
    OnScroll(MAKEWORD(static_cast<BYTE>(code), 0xFF), pos);
}

void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (bar) {
        CView::OnVScroll(code, pos, bar);
        return;
    }
    OnScroll(MAKEWORD(0xFF, static_cast<BYTE>(code)), pos);
}

BOOL CScrollView::OnMouseWheel(UINT, short delta, CPoint) {
    // Positive deltas go back (up), three lines per notch.
    const int lines = -delta * 3 / WHEEL_DELTA;
    CPoint target = GetScrollPosition();
    // One notch of 120 gives -3 lines, so a line height of 10 moves the view up by 30, held within
    // the range.
    target.y = std::clamp(target.y + lines * m_line.cy, 0, std::max(0, GetScrollLimit(SB_VERT)));
    if (target == GetScrollPosition()) return FALSE;
    ScrollToPosition(target);
    return TRUE;
}
