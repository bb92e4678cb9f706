/*
 * Draws text lines and groups of lines on an in-memory white bitmap and judges the result by its
 * pixels. Canvas owns the bitmap and its context and counts dark pixels in a rectangle, so a test
 * can show both that text landed where expected and that nothing was drawn elsewhere. Expected
 * sizes are built from measured text extents, which keeps them independent of the font's exact
 * metrics.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "common/reports/TextItem.h"
#include "common/reports/TextItemGroup.h"
#include "platform/ui/Application.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "tests/support/Shots.h"

namespace {

// A white bitmap with a memory context over it.
class Canvas {
public:
    Canvas(int width, int height) {
        platform::ui::EnsureApplication();
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    // Members are destroyed in reverse order, the bitmap before the context, so the bitmap has to
    // be taken out of the context first.
    ~Canvas() { dc.SelectObject(old); }
    // The three channels add up to 765 for white and 0 for black. Pure red gives 255, below the
    // limit, so red text counts as dark too.
    bool Dark(int x, int y) const {
        const COLORREF c = dc.GetPixel(x, y);
        return GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
    }
    // The right and bottom edges are excluded, so adjoining rectangles share no pixel.
    int DarkIn(const CRect& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Dark(x, y);
        return n;
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TextItem Line(const CString& text, CPoint at = CPoint(5, 15)) {
    return TextItem(text, platform::ui::MakeLogFont(u"Arial", -13), 0, at);
}

TEST(TextItem, ExtentColourAndOffset) {
    Canvas canvas(200, 60);
    TextItem item = Line(u"Leak 24 l/min", CPoint(10, 5));
    const CSize size = item.GetTextExtent(canvas.dc);
    EXPECT_GT(size.cx, 40);
    EXPECT_GE(size.cy, 13);
    item.SetTextItemColor(RGB(255, 0, 0));
    item.Display(canvas.dc, CPoint(20, 30));
    // Position (10, 5) plus offset (20, 30) puts the text's top left corner at (30, 35), so rows 0
    // to 34 must stay white.
    EXPECT_EQ(canvas.DarkIn(CRect(0, 0, 200, 35)), 0) << "nothing above position + offset";
    int red = 0;
    for (int y = 35; y < 35 + size.cy; ++y)
        for (int x = 30; x < 30 + size.cx; ++x) {
            const COLORREF c = canvas.dc.GetPixel(x, y);
            red += GetRValue(c) > 180 && GetGValue(c) < 120 && GetBValue(c) < 120;
        }
    EXPECT_GT(red, 20);
    item.Clear();
    EXPECT_TRUE(item.GetTextItemText().IsEmpty());
    EXPECT_EQ(item.GetTextExtent(canvas.dc).cx, 0);
    EXPECT_EQ(item.GetTextExtent(canvas.dc).cy, size.cy) << "an empty line keeps its height";
}

TEST(TextItemGroup, LinesFollowOneAnotherFromTheFirstPosition) {
    Canvas canvas(300, 200);
    TextItemGroup group;
    group.SetTextItemGroupTitle(Line(u"Settings", CPoint(8, 0)));
    // The later lines' own vertical positions do not matter: each sits below the one before.
    group.AddTextItem(Line(u"Pressure 8 cmH2O"));
    group.AddTextItem(Line(u"Ramp 20 min", CPoint(5, 100)));
    group.AddTextItem(Line(u"Humidifier", CPoint(25, 0)));
    const int h = Line(u"X").GetTextExtent(canvas.dc).cy;
    const CSize extent = group.GetTextExtent(canvas.dc);
    // The first line's y of 15 starts the stack and three line heights follow; the second line's y
    // of 100 adds nothing. The title has no share in the height.
    EXPECT_EQ(extent.cy, 15 + 3 * h);
    EXPECT_EQ(extent.cx, 5 + Line(u"Pressure 8 cmH2O").GetTextExtent(canvas.dc).cx);

    group.SetPenWidth(0);
    CRect drawn;
    group.Display(canvas.dc, CRect(50, 40, 250, 190), true, &drawn, BORDER_RECTANGLE);
    // With no frame drawn, the reported rectangle is the text extent placed at (50, 40), not the
    // 200 by 150 area passed in.
    EXPECT_EQ(drawn, CRect(50, 40, 50 + extent.cx, 40 + extent.cy));
    for (int line = 0; line < 3; ++line) {
        const int top = 40 + 15 + line * h;
        EXPECT_GT(canvas.DarkIn(CRect(50, top, 250, top + h)), 10) << "line " << line;
    }
    EXPECT_EQ(canvas.DarkIn(CRect(50, 40 + 15 + 3 * h, 250, 190)), 0) << "nothing below the last line";
    EXPECT_EQ(canvas.DarkIn(CRect(50, 189, 250, 190)), 0) << "pen width 0 draws no frame";

    group.Clear();
    EXPECT_EQ(group.GetTextExtent(canvas.dc), CSize(0, 0));
}

TEST(TextItemGroup, BorderStyles) {
    const struct {
        BorderStyle border;
        bool frame;
        bool edge, corner;
    } cases[] = {{BORDER_NONE, true, false, false},
                 {BORDER_RECTANGLE, true, true, true},
                 {BORDER_ROUNDED, true, true, false},
                 {BORDER_RECTANGLE, false, false, false}};
    int k = 0;
    for (const auto& c : cases) {
        Canvas canvas(120, 80);
        TextItemGroup group;
        group.AddTextItem(Line(u"a"));
        group.SetPenWidth(1);
        CRect drawn;
        group.Display(canvas.dc, CRect(10, 10, 110, 70), c.frame, &drawn, c.border);
        // x = 60 is halfway along the edges, clear of rounded corners, while (10, 10) is dark only
        // for a square corner. The bottom edge is at row 69 because 70 is excluded.
        EXPECT_EQ(canvas.Dark(60, 10), c.edge) << k;
        EXPECT_EQ(canvas.Dark(60, 69), c.edge) << k;
        EXPECT_EQ(canvas.Dark(10, 10), c.corner) << k;
        EXPECT_EQ(canvas.DarkIn(CRect(0, 0, 120, 9)), 0) << "inside the rectangle " << k;
        if (c.edge) {
            // Once a frame is drawn the reported rectangle is the whole area, however short the
            // text.
            EXPECT_EQ(drawn, CRect(10, 10, 110, 70));
        }
        if (c.border == BORDER_ROUNDED) shots::Save(canvas.dc.GetImage()->copy(), "text-item-group-rounded.png");
        ++k;
    }
}

}  // namespace
