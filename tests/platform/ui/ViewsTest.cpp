// Frames, views and painting as the shell and the device views use them: the pane and the bars
// around it, commands routed to the active view, scroll views, form views on templates, the
// WM_PAINT cycle (update region, erase, redraw switch), scrolling a window, numbered pictures.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "platform/core/ResourceChain.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CFormView.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CView.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Resources.h"
#include "tests/support/TestDriver.h"

namespace {

using platform::ui::TestDriver;

class Pane : public CView {
    DECLARE_DYNCREATE(Pane)
public:
    Pane() { MapCommand(1116, &Pane::OnService); }
    int services = 0;
    void OnService() { ++services; }
    void OnDraw(CDC* dc) override { dc->FillSolidRect(0, 0, 2000, 2000, RGB(0, 128, 0)); }
};
IMPLEMENT_DYNCREATE(Pane, CView)

// A band docked at the top, as the identity band is.
class Band : public CWnd {
public:
    explicit Band(CWnd* parent) { Create(nullptr, u"band", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, 31000); }
    LRESULT OnSizeParent(WPARAM, LPARAM l) {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(l);
        MoveWindow(layout->rect.left, layout->rect.top, layout->rect.right - layout->rect.left, 32);
        layout->rect.top += 32;
        return 0;
    }
    BOOL OnWndMsg(UINT m, WPARAM w, LPARAM l, LRESULT* r) override {
        if (m == WM_SIZEPARENT) {
            *r = OnSizeParent(w, l);
            return TRUE;
        }
        return CWnd::OnWndMsg(m, w, l, r);
    }
};

TEST(Views, FrameGivesThePaneWhatTheBarsLeaveAndRoutesCommandsToTheActiveView) {
    TestDriver driver;
    struct Frame : CFrameWnd {
        int frameServices = 0;
        Frame() { MapCommand(1117, &Frame::OnOther); }
        void OnOther() { ++frameServices; }
    };
    auto* frame = new Frame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(Pane);
    ASSERT_TRUE(
        frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr, nullptr, 0, &context));
    Band band(frame);
    auto* pane = dynamic_cast<Pane*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(pane, nullptr);
    frame->InitialUpdateFrame(nullptr, TRUE);
    EXPECT_EQ(frame->GetActiveView(), pane);
    CRect r;
    pane->GetWindowRect(&r);
    frame->ScreenToClient(&r);
    EXPECT_EQ(r, CRect(0, 32, 640, 480));
    frame->SendMessage(WM_COMMAND, 1116, 0);
    frame->SendMessage(WM_COMMAND, 1117, 0);
    EXPECT_EQ(pane->services, 1);
    EXPECT_EQ(frame->frameServices, 1);
    EXPECT_EQ(driver.Grab(frame).pixel(10, 100), qRgb(0, 128, 0));
    frame->DestroyWindow();  // the frame and its view delete themselves
}

TEST(Views, ScrollViewShiftsTheDrawingByItsPosition) {
    TestDriver driver;
    class Big : public CScrollView {
    public:
        void OnDraw(CDC* dc) override {
            dc->FillSolidRect(0, 0, 915, 630, RGB(255, 255, 255));
            dc->FillSolidRect(400, 300, 10, 10, RGB(255, 0, 0));  // at logical (400, 300)
        }
    };
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    auto* view = new Big;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
    view->SetScrollSizes(MM_TEXT, CSize(915, 630));
    EXPECT_EQ(view->GetScrollLimit(SB_HORZ), 915 - 283);  // the vertical bar takes 17 pixels
    view->ScrollToPosition(CPoint(350, 250));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(350, 250));
    view->Invalidate();
    EXPECT_EQ(driver.Grab(view).pixel(55, 55), qRgb(255, 0, 0));
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_GT(view->GetScrollPosition().y, 250);
    view->SendMessage(WM_HSCROLL, SB_RIGHT);
    EXPECT_EQ(view->GetScrollPosition().x, view->GetScrollLimit(SB_HORZ));
    view->DestroyWindow();
}

// A bar that comes or goes resizes the client area, which sends WM_SIZE back to the view; near the
// sizes where one bar makes the other needed the view must settle both in one pass, without
// coming back into itself.
TEST(Views, ScrollViewSettlesBothBarsWithoutReentry) {
    TestDriver driver;
    class Counting : public CScrollView {
    public:
        int depth = 0, deepest = 0;
        void OnSize(UINT type, int cx, int cy) override {
            deepest = std::max(deepest, ++depth);
            CScrollView::OnSize(type, cx, cy);
            --depth;
        }
    };
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    struct Case {
        CSize total;
        bool horizontal, vertical;
    };
    // The view is 300 x 200 pixels.
    const Case cases[] = {
        {{300, 200}, false, false},          // fits exactly
        {{301, 200}, true, true},            // the horizontal bar pushes the height over
        {{300, 201}, true, true},            // and the vertical one the width
        {{310, 190}, true, true},            // 190 does not fit above the horizontal bar
        {{310, 200 - bar}, true, false},     // just fits above it
        {{300 - bar, 210}, false, true},     // just fits beside the vertical bar
        {{300 - bar + 1, 210}, true, true},  // one pixel more and both are needed
        {{1000, 1000}, true, true},         {{100, 100}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total.cx << " x " << c.total.cy);
        CWnd host;
        ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        auto* view = new Counting;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
        // From a view that shows both bars, too, so that both ways of a bar are taken.
        for (const CSize start : {CSize(1, 1), CSize(2000, 2000)}) {
            view->SetScrollSizes(MM_TEXT, start);
            view->deepest = 0;
            view->SetScrollSizes(MM_TEXT, c.total);
            EXPECT_LE(view->deepest, 1);
            CRect client;
            view->GetClientRect(&client);
            EXPECT_EQ(client.Width(), 300 - (c.vertical ? bar : 0));
            EXPECT_EQ(client.Height(), 200 - (c.horizontal ? bar : 0));
            EXPECT_EQ((view->GetStyle() & WS_HSCROLL) != 0, c.horizontal);
            EXPECT_EQ((view->GetStyle() & WS_VSCROLL) != 0, c.vertical);
            EXPECT_EQ(view->GetScrollLimit(SB_HORZ), std::max(0, c.total.cx - client.Width()));
            EXPECT_EQ(view->GetScrollLimit(SB_VERT), std::max(0, c.total.cy - client.Height()));
        }
        // A resize of the view: its own WM_SIZE, and one more at most for a bar it brings or takes.
        view->deepest = 0;
        view->MoveWindow(0, 0, 301, 201);
        EXPECT_LE(view->deepest, 2);
        view->DestroyWindow();
    }
}

// The bars lie outside the client area: a child made after them, as wide as the view, is drawn
// under them, never over them.
TEST(Views, ScrollBarsStayAboveTheChildrenOfTheView) {
    TestDriver driver;
    class Red : public CWnd {
    public:
        void OnPaint() override {
            CPaintDC dc(this);
            dc.FillSolidRect(0, 0, 1000, 1000, RGB(255, 0, 0));
        }
    };
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    auto* view = new CScrollView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
    view->SetScrollSizes(MM_TEXT, CSize(915, 630));
    Red child;
    ASSERT_TRUE(child.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), view, 2));
    view->SetScrollSizes(MM_TEXT, CSize(920, 640));
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const QImage shown = driver.Grab(view);
    EXPECT_EQ(shown.pixel(100, 50), qRgb(255, 0, 0));
    EXPECT_NE(shown.pixel(300 - bar / 2, 50), qRgb(255, 0, 0)) << "the vertical bar";
    EXPECT_NE(shown.pixel(100, 200 - bar / 2), qRgb(255, 0, 0)) << "the horizontal bar";
    child.DestroyWindow();
    view->DestroyWindow();
}

TEST(Views, PaintCycleErasesOnlyWhenAskedAndClipsToTheUpdateRegion) {
    TestDriver driver;
    struct Counting : CWnd {
        int erases = 0, paints = 0;
        CRect lastPaint;
        BOOL OnEraseBkgnd(CDC* dc) override {
            ++erases;
            CRect box;
            dc->GetClipBox(&box);
            dc->FillSolidRect(&box, RGB(255, 255, 255));
            return TRUE;
        }
        void OnPaint() override {
            ++paints;
            CPaintDC dc(this);
            lastPaint = dc.m_ps.rcPaint;
            dc.FillSolidRect(0, 0, 100, 100, RGB(0, 0, 255));  // clipped to the region
        }
    } w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    driver.Pump();
    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ(w.erases, 1);
    {
        CClientDC dc(&w);
        dc.FillSolidRect(0, 0, 100, 100, RGB(255, 0, 0));
    }
    w.InvalidateRect(CRect(10, 10, 20, 20), FALSE);
    driver.Pump();
    EXPECT_EQ(w.paints, 2);
    EXPECT_EQ(w.erases, 1);  // no erase asked
    EXPECT_EQ(w.lastPaint, CRect(10, 10, 20, 20));
    const QImage shot = driver.Grab(&w);
    EXPECT_EQ(shot.pixel(15, 15), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(50, 50), qRgb(255, 0, 0));  // outside the region: untouched
    w.SetRedraw(FALSE);
    w.Invalidate();
    driver.Pump();
    EXPECT_EQ(w.paints, 2);  // held while redrawing is off
    w.SetRedraw(TRUE);
    driver.Pump();
    EXPECT_EQ(w.paints, 3);
    w.ValidateRect(nullptr);
}

TEST(Views, ScrollWindowMovesPixelsAndAsksForTheUncoveredStrip) {
    TestDriver driver;
    struct Strip : CWnd {
        std::vector<CRect> painted;
        void OnPaint() override {
            CPaintDC dc(this);
            painted.push_back(dc.m_ps.rcPaint);
        }
    } w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 10), nullptr, 0));
    driver.Pump();
    w.painted.clear();
    {
        CClientDC dc(&w);
        dc.SetPixel(10, 5, RGB(0, 0, 0));
    }
    w.ScrollWindow(-1, 0);  // one pixel left per sample
    w.UpdateWindow();
    CClientDC dc(&w);
    EXPECT_EQ(dc.GetPixel(9, 5), RGB(0, 0, 0));
    ASSERT_EQ(w.painted.size(), 1u);
    EXPECT_EQ(w.painted[0], CRect(49, 0, 50, 10));
}

TEST(Views, FormViewBuildsItsTemplateAndExchangesData) {
    TestDriver driver;
    platform::ResourceTable table("forms");
    ASSERT_TRUE(platform::ui::AddDialogTemplates(table, R"(10027 DIALOGEX 0, 0, 467, 387
        STYLE WS_CHILD
        FONT 8, "MS Shell Dlg"
        BEGIN
            LTEXT "Pressure", 10093, 10, 10, 60, 8
            EDITTEXT 13415, 80, 10, 40, 12
        END)"));
    platform::ResourceChain::Instance().Register(&table);
    struct Form : CFormView {
        Form() : CFormView(10027) {}
        int pressure = 80;
        void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 13415, pressure); }
    };
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 700), nullptr, 0));
    auto* form = new Form;
    ASSERT_TRUE(
        form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 700), &host, AFX_IDW_PANE_FIRST));
    form->OnInitialUpdate();
    EXPECT_EQ(form->GetDlgItem(13415)->GetWindowTextString(), CString(u"80"));
    EXPECT_EQ(form->GetTotalSize(), CSize(MulDiv(467, 6, 4), MulDiv(387, 13, 8)));
    form->GetDlgItem(13415)->SetWindowText(u"95");
    EXPECT_TRUE(form->UpdateData(TRUE));
    EXPECT_EQ(form->pressure, 95);
    form->DestroyWindow();
    platform::ResourceChain::Instance().Unregister(&table);
}

TEST(Views, AFormFitsItsFrameByTheInsideNeverGrowingItByTheBorder) {
    TestDriver driver;
    platform::ResourceTable table("fitted");
    ASSERT_TRUE(platform::ui::AddDialogTemplates(table, R"(10028 DIALOGEX 0, 0, 200, 120
        STYLE WS_CHILD
        FONT 8, "MS Shell Dlg"
        BEGIN
        END)"));
    platform::ResourceChain::Instance().Register(&table);
    struct Form : CFormView {
        Form() : CFormView(10028) {}
    };
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
    driver.Pump();
    auto* form = new Form;
    ASSERT_TRUE(
        form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 400), &host, AFX_IDW_PANE_FIRST));
    const CSize total = form->GetTotalSize();
    // Shrunk to the form, then fitted again as a second opening does: the frame stays put.
    form->ResizeParentToFit(FALSE);
    form->MoveWindow(0, 0, total.cx, total.cy);
    CRect client, outer, again;
    host.GetClientRect(&client);
    host.GetWindowRect(&outer);
    EXPECT_EQ(client.Size(), total);
    EXPECT_GT(outer.Height(), client.Height()) << "the window has a border to count";
    for (int opening = 0; opening < 3; ++opening) form->ResizeParentToFit(FALSE);
    host.GetWindowRect(&again);
    EXPECT_EQ(again.Size(), outer.Size());
    form->DestroyWindow();
    host.DestroyWindow();
    platform::ResourceChain::Instance().Unregister(&table);
}

TEST(Views, NumberedBitmapsAndIconsComeThroughTheChain) {
    TestDriver driver;
    // A 2 x 1 packed DIB, 24 bits: blue then red (rows padded to 4 bytes), as bitmap resources are.
    const std::vector<BYTE> dib{40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0,   0, 0, 0, 8, 0,   0, 0,
                                0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 255, 0, 0, 0, 0, 255, 0, 0};
    platform::ResourceTable table("pictures");
    table.AddData(platform::ResourceType::Bitmap, 6104, dib);
    platform::ResourceChain::Instance().Register(&table);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(6104));
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmHeight, 1);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(255, 0, 0));
    dc.SelectObject(old);
    CBrush pattern;
    EXPECT_TRUE(pattern.CreateDIBPatternBrush(dib.data(), DIB_RGB_COLORS));
    EXPECT_FALSE(CBitmap().LoadBitmap(6105));
    EXPECT_EQ(platform::ui::LoadIconResource(6025), nullptr);
    platform::ResourceChain::Instance().Unregister(&table);
}

}  // namespace
