/*
 * Finds child windows that stick out of their parent's visible area and reports each as a line of
 * text, so that a test can show what is cut off on a screen. The search goes down the Qt widget
 * tree and maps widgets back to their CWnd, measuring against the client area where there is one.
 * The size check resizes a frame, lets the driver process the change, searches, and then restores
 * the old size.
 */
#include "tests/support/Layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/CWnd.h"
#include "tests/support/TestDriver.h"

namespace layout {

namespace {

std::string Describe(CWnd* wnd, const QRect& r, const QRect& area) {
    CString text;
    wnd->GetWindowText(text);
    const CRuntimeClass* c = wnd->GetRuntimeClass();
    auto rect = [](const QRect& q) {
        // QRect's right() and bottom() are one less than left plus width and top plus height, so
        // the edges are computed here.
        return "(" + std::to_string(q.left()) + ", " + std::to_string(q.top()) + ")-(" +
               std::to_string(q.left() + q.width()) + ", " + std::to_string(q.top() + q.height()) + ")";
    };
    return std::string(c ? c->m_lpszClassName : "CWnd") + " " + std::to_string(wnd->GetDlgCtrlID()) + " \"" +
           text.ToUtf8() + "\" at " + rect(r) + " outside " + rect(area);
}

void Walk(QWidget* parent, std::vector<std::string>& found) {
    CWnd* owner = CWnd::FromQWidget(parent);
    QRect area = parent->rect();
    bool scrolls = false;
    if (owner && owner->GetSafeHwnd()) {
        CRect c;
        owner->GetClientRect(&c);
        area = QRect(0, 0, c.Width(), c.Height());
        scrolls = ShowsScrollBar(owner);
        CString title;
        owner->GetWindowText(title);
        // Windows with this title are left out together with everything inside them.
        if (title == u"IdentityWnd") return;
    }
    for (QObject* o : parent->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow() || !child->isVisible()) continue;
        CWnd* wnd = CWnd::FromQWidget(child);
        // A widget without a CWnd of its own is not judged, but its children are.
        if (!wnd || wnd == owner) {
            Walk(child, found);
            continue;
        }
        const QRect r = child->geometry();
        // Children of a scrolling parent may lie outside its area, since they can be scrolled into
        // view.
        if (!scrolls && !r.isEmpty() && !area.contains(r)) found.push_back(Describe(wnd, r, area));
        Walk(child, found);
    }
}

}  // namespace

bool ShowsScrollBar(CWnd* wnd) {
    QWidget* q = wnd ? wnd->GetQWidget() : nullptr;
    if (!q || !wnd->GetSafeHwnd()) return false;
    CRect c;
    wnd->GetClientRect(&c);
    // A scroll bar takes room from the client area, so any difference from the widget's full size
    // counts as one.
    return c.Width() != q->width() || c.Height() != q->height();
}

std::vector<std::string> ClippedChildren(CWnd* top) {
    std::vector<std::string> found;
    if (QWidget* q = top ? top->GetQWidget() : nullptr) Walk(q, found);
    return found;
}

void ExpectWholeAtDefaultSize(CWnd& frame, CWnd* view, platform::ui::TestDriver& driver, const std::string& screen) {
    CRect was;
    frame.GetWindowRect(&was);
    frame.SetWindowPos(nullptr, 0, 0, kDefaultInside.cx, kDefaultInside.cy, SWP_NOMOVE | SWP_NOZORDER);
    driver.Pump();
    EXPECT_THAT(ClippedChildren(&frame), ::testing::IsEmpty()) << screen;
    EXPECT_FALSE(ShowsScrollBar(view)) << screen;
    frame.SetWindowPos(nullptr, 0, 0, was.Width(), was.Height(), SWP_NOMOVE | SWP_NOZORDER);
    driver.Pump();
}

}  // namespace layout
