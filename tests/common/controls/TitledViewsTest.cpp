// The painted window base, the titled views and the titled picture static: palette, working
// area, outline and bar, transparent children, and a title control that only grows.

#include "common/base/CommonLibrary.h"
#include "common/controls/CBarTitledView.h"
#include "common/controls/CBarTitledViewFormView.h"
#include "common/controls/CCustWnd.h"
#include "common/controls/CTitleCtrl.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/Resources.h"
#include "tests/common/controls/ControlsFixture.h"

namespace {

using namespace controls_test;

class PlainView : public CBarTitledView {
public:
    using CBarTitledView::CBarTitledView;
    void DrawContent(CDC& dc, CRect working) override {
        drawnIn = working;
        dc.FillSolidRect(&working, RGB(250, 250, 250));
    }
    // Set only by DrawContent, so read it after a grab or another paint has run.
    CRect drawnIn;
};

class TitledViews : public ControlsTest {};

TEST_F(TitledViews, PaletteHoldsItsColoursAndFontsLiveWithTheWindow) {
    CCustWnd wnd;
    // A sample of the palette by slot number. Brushes and pens are read before any window exists,
    // so they have to come from the constructor and not from Create.
    const struct {
        int index;
        COLORREF colour;
    } brushes[] = {{0, RGB(100, 100, 255)}, {7, RGB(30, 30, 200)}, {12, RGB(191, 215, 219)}, {13, RGB(231, 185, 138)}};
    for (const auto& b : brushes) {
        LOGBRUSH lb{};
        ASSERT_TRUE(wnd.m_brushes[b.index].GetLogBrush(&lb)) << b.index;
        EXPECT_EQ(lb.lbColor, b.colour) << "brush " << b.index;
    }
    // This slot has to stay without a GDI object, so a null handle is the expected result here.
    EXPECT_EQ(wnd.m_brushes[CCustWnd::kEmptyBrush].GetSafeHandle(), nullptr);
    LOGPEN dotted{};
    wnd.m_pens[7].GetLogPen(&dotted);
    EXPECT_EQ(dotted.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(wnd.m_textColour, RGB(100, 100, 100));

    Host host;
    ASSERT_TRUE(host.Make());
    // The fonts follow the window, not the object: none before Create, present after it, gone
    // after DestroyWindow.
    EXPECT_FALSE(wnd.HasFonts());
    ASSERT_TRUE(wnd.Create(nullptr, u"cust", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &host, 5));
    ASSERT_TRUE(wnd.HasFonts());
    const struct {
        int index;
        const char16_t* face;
        int height;
        // Negative heights ask for a character height rather than a cell height, so the sign is
        // part of what is compared.
        BYTE underline;
    } fonts[] = {{0, u"Verdana", -11, 0},
                 {2, u"Arial", -9, 0},
                 {3, u"MS Mincho", -14, 0},
                 {4, u"Arial", -9, 1},
                 {5, u"Arial", -18, 0}};
    for (const auto& f : fonts) {
        LOGFONT lf{};
        wnd.m_fonts[f.index].GetLogFont(&lf);
        EXPECT_EQ(CString(lf.lfFaceName), CString(f.face)) << "font " << f.index;
        EXPECT_EQ(lf.lfHeight, f.height) << "font " << f.index;
        EXPECT_EQ(lf.lfUnderline, f.underline) << "font " << f.index;
    }
    wnd.DestroyWindow();
    EXPECT_FALSE(wnd.HasFonts());
    // Created again after it was destroyed, it has its fonts again.
    ASSERT_TRUE(wnd.Create(nullptr, u"cust", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &host, 5));
    EXPECT_TRUE(wnd.HasFonts());
}

TEST_F(TitledViews, WorkingRectLeavesOutlineAndBar) {
    Host host;
    ASSERT_TRUE(host.Make());
    PlainView view(u"Treatment", 12.0, TXT_FONT_BOLD, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
    ASSERT_TRUE(view.Create(CRect(10, 10, 210, 110), &host, 7, nullptr));
    // The view is 200 by 100. The working area starts 2 in from the left and below the 32 high
    // bar, and ends 3 short of the right and bottom edges: 200 - 3 = 197 and 100 - 3 = 97.
    EXPECT_EQ(view.GetWorkingRect(), CRect(2, 32, 197, 97));
    // The mask compares the high word of the style and its lowest bit. The other low bits may
    // differ without failing the test.
    EXPECT_EQ(view.GetStyle() & 0xFFFF0001u, CBarTitledView::kStyle & 0xFFFF0001u);
    EXPECT_EQ(view.GetBarHeight(), 32);
    CString text;
    view.GetWindowText(text);
    EXPECT_EQ(text, CString(u"Treatment"));
}

TEST_F(TitledViews, TitleBarIsFilledOnlyWhenThereIsATitle) {
    Host host;
    ASSERT_TRUE(host.Make());
    PlainView titled(u"History", 12.0, TXT_FONT_BOLD, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
    PlainView bare;
    ASSERT_TRUE(titled.Create(CRect(0, 0, 200, 100), &host, 1, nullptr));
    // Placed from 120 down, clear of the titled view that ends at 100, so neither window covers
    // the other in the host.
    ASSERT_TRUE(bare.Create(CRect(0, 120, 200, 220), &host, 2, nullptr));
    const QImage withTitle = Grab(titled);
    const QImage without = Grab(bare);
    SavePng(titled, "heron-titled-view.png");
    // The bar's pattern is a deep blue; without a title the same place shows the host.
    const COLORREF bar = PixelOf(withTitle, 150, 15);
    // Only bounds on red and blue are checked, because the bar is a pattern and the exact shade
    // depends on the pixel chosen.
    EXPECT_LT(GetRValue(bar), 90);
    EXPECT_GT(GetBValue(bar), 120);
    EXPECT_NE(PixelOf(without, 150, 15), bar);
    // Heights 15 and 4 both lie where the 32 high bar would be. One colour at both means that no
    // pattern was painted there.
    EXPECT_EQ(PixelOf(without, 150, 15), PixelOf(without, 150, 4));
    // The grey outline runs along the left edge below the corners, in both.
    EXPECT_EQ(PixelOf(withTitle, 0, 60), RGB(128, 128, 128));
    EXPECT_EQ(PixelOf(without, 0, 60), RGB(128, 128, 128));
    // The rectangle handed over during painting has to match what GetWorkingRect gives for a view
    // of this size.
    EXPECT_EQ(titled.drawnIn, CRect(2, 32, 197, 97));
    // The title is white text on the bar.
    int white = 0;
    // The scan stays at heights 5 to 29, inside the bar, so the content fill below 32 cannot add
    // to the count.
    for (int x = 20; x < 120; ++x)
        for (int y = 5; y < 30; ++y) white += PixelOf(withTitle, x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 20);
}

TEST_F(TitledViews, ChildLabelsAndButtonsDrawTransparent) {
    Host host;
    ASSERT_TRUE(host.Make());
    PlainView view(u"T", 12.0, TXT_FONT_BOLD, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
    ASSERT_TRUE(view.Create(CRect(0, 0, 200, 100), &host, 1, nullptr));
    CStatic label;
    ASSERT_TRUE(label.Create(u"label", WS_CHILD | WS_VISIBLE, CRect(10, 40, 60, 60), &view, 3));
    CClientDC dc(&label);
    for (UINT kind : {CTLCOLOR_STATIC, CTLCOLOR_BTN}) {
        // Set back to opaque before each kind. Otherwise the transparent mode left by the first
        // pass would let the second one succeed by itself.
        dc.SetBkMode(OPAQUE);
        const HBRUSH brush = view.OnCtlColor(&dc, &label, kind);
        EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(NULL_BRUSH)) << kind;
        EXPECT_EQ(dc.GetBkMode(), TRANSPARENT) << kind;
    }
    // Opaque again after the loop, so the check shows that an edit control leaves the mode alone.
    dc.SetBkMode(OPAQUE);
    view.OnCtlColor(&dc, &label, CTLCOLOR_EDIT);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}

TEST_F(TitledViews, TitleControlGrowsToTheLongestTitleAndNeverShrinks) {
    Host host;
    ASSERT_TRUE(host.Make(600, 200));
    CTitleCtrl title;
    // Only 20 wide, much too narrow for the long title, so the control has to widen itself.
    CRect place(20, 20, 40, 40);
    int height = 0;
    // Without a window the height is reported as -1, even with a null pointer. Once created, the
    // call returns 0 and puts the height in its argument.
    EXPECT_EQ(title.GetHeight(nullptr), -1);
    ASSERT_TRUE(title.Create(WS_CHILD | WS_VISIBLE, place, &host, 2464, 6012));
    EXPECT_TRUE(title.IsCreated());
    title.SetTitle(u"A rather long title for the page");
    CRect afterLong;
    title.GetWindowRect(&afterLong);
    title.SetTitle(u"Short");
    CRect afterShort;
    title.GetWindowRect(&afterShort);
    // The short title keeps the width reached by the long one.
    EXPECT_EQ(afterShort.Width(), afterLong.Width());
    EXPECT_GT(afterLong.Width(), 14 + 30 + 100);
    EXPECT_EQ(title.GetHeight(&height), 0);
    EXPECT_EQ(height, afterLong.Height());
    SavePng(title, "heron-title-ctrl.png");
    title.DestroyWindow();
    EXPECT_FALSE(title.IsCreated());
}

TEST_F(TitledViews, FormViewDrawsTheSameBarAndReportsItsDestruction) {
    Host host;
    ASSERT_TRUE(host.Make());
    // Allocated with new because the view deletes itself when its window is destroyed. The pointer
    // must not be used after the DestroyWindow call below.
    auto* form = new CBarTitledViewFormView(common::res::IDD_NTR_DIALOG, u"Analysis period", 12.0, TXT_FONT_BOLD,
                                            TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
    ASSERT_TRUE(form->Create(CRect(0, 0, 300, 150), &host, 8, nullptr));
    // Same margins as the plain titled view: 300 - 3 = 297 and 150 - 3 = 147.
    EXPECT_EQ(form->GetWorkingRect(), CRect(2, 32, 297, 147));
    // The OK button comes from the dialog template, so finding it shows that the template's
    // controls were created inside the view.
    EXPECT_NE(form->GetDlgItem(IDOK), nullptr);
    const COLORREF bar = PixelOf(Grab(*form), 250, 15);
    EXPECT_LT(GetRValue(bar), 90);
    EXPECT_GT(GetBValue(bar), 120);
    EXPECT_TRUE(form->DestroyWindow());  // the view goes with its window

    // This one lives on the stack and never gets a window. DestroyWindow has to report failure and
    // must not delete the object.
    CBarTitledViewFormView never;
    EXPECT_FALSE(never.DestroyWindow());
    EXPECT_NE(CRuntimeClass::FromName("CBarTitledViewFormView"), nullptr);
}

TEST_F(TitledViews, LibraryPicturesHaveTheirSizes) {
    const struct {
        UINT id;
        int width, height;
    } bitmaps[] = {{common::res::IDB_TITLE_BAR, 26, 26},
                   {common::res::IDB_NAV_BULLET, 14, 14},
                   {common::res::IDB_NEW_PATIENT, 96, 96}};
    // The pictures are loaded from the graphics module by number, so a changed id or a picture
    // redrawn at another size fails here.
    for (const auto& b : bitmaps) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(b.id, GetGraphicsHINSTANCE())) << b.id;
        BITMAP info{};
        bitmap.GetBitmap(&info);
        EXPECT_EQ(CSize(info.bmWidth, info.bmHeight), CSize(b.width, b.height)) << b.id;
    }
    // Icons, cursors and the last bitmaps are only checked for being loadable. The id in the
    // message tells which one is absent.
    for (UINT id : {6013u, 6014u, 6015u, 6016u, 6017u, 6018u, 6019u, 6020u, 6025u, 6026u, 6038u})
        EXPECT_NE(platform::ui::LoadIconResource(id, GetGraphicsHINSTANCE()), nullptr) << id;
    for (UINT id : {6157u, 6158u})
        EXPECT_NE(platform::ui::LoadCursorResource(id, GetGraphicsHINSTANCE()), nullptr) << id;
    for (UINT id : {6378u, 6379u, 6392u}) {
        CBitmap bitmap;
        EXPECT_TRUE(bitmap.LoadBitmap(id, GetGraphicsHINSTANCE())) << id;
    }
}

}  // namespace
