/*
 * Draws text boxes through a CDC onto a white picture in memory, then searches the pixels for dark
 * ink and compares its edges, size and colour with expected values, give or take a few pixels for
 * the font. The fixture attaches the picture before each test. InkIn ends the drawing before it
 * reads, so a test draws everything first, measures afterwards, and calls SetUp to draw again.
 * Rectangles given as CRect are in pixels, while the four-number form of Draw and the measuring
 * methods use points.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "common/reports/CDCTxtBox.h"
#include "platform/ui/Application.h"

namespace {

// A text box drawn on a 96-dpi picture, read back as the box of its ink.
class CDCTxtBoxTest : public ::testing::Test {
protected:
    QImage image{600, 400, QImage::Format_RGB32};
    CDC dc;

    void SetUp() override {
        // Qt needs its application object before it can draw text.
        platform::ui::EnsureApplication();
        // 96 dots per inch of 0.0254 metres are 3779.5 per metre, rounded to 3780. Point sizes
        // turn into pixels by this value, so the expected positions rest on it.
        image.setDotsPerMeterX(3780);  // 96 dpi, whatever the screen says
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        ASSERT_TRUE(dc.AttachDevice(&image));
    }

    struct Ink {
        // No pixel found yet: left and top start beyond the picture, so the first one replaces
        // them, and a right of -1 marks the empty state. The edges are inclusive, hence the + 1 in
        // the sizes.
        int left = 10000, top = 10000, right = -1, bottom = -1;
        bool Any() const { return right >= 0; }
        int Width() const { return right - left + 1; }
        int Height() const { return bottom - top + 1; }
    };
    // The ink inside `area`, once the drawing is done.
    Ink InkIn(const CRect& area) {
        // Releases the picture so that its pixels can be read. Nothing more can be drawn until
        // SetUp attaches it again.
        dc.DeleteDC();
        Ink ink;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (QColor(image.pixel(x, y)).lightness() < 200) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }
};

// Draw answers 0 when it has drawn, 1 for an empty text and 2 when there is nothing to draw on.
TEST_F(CDCTxtBoxTest, Answers) {
    CDCTxtBox box;
    EXPECT_EQ(box.Draw(nullptr, u"x", CRect(0, 0, 10, 10)), 2);
    EXPECT_EQ(box.Draw(nullptr, u"x", 0, 0, 10, 10), 2);
    EXPECT_EQ(box.Draw(&dc, u"", CRect(0, 0, 100, 100)), 1);
    EXPECT_FALSE(InkIn(CRect(0, 0, 100, 100)).Any()) << "an empty text draws nothing";
    CDC fresh;
    EXPECT_EQ(box.Draw(&fresh, u"x", CRect(0, 0, 10, 10)), 2) << "a context without a target";
}

TEST_F(CDCTxtBoxTest, AlignmentsPlaceTheTextInItsBox) {
    // 12 points at 96 dpi: 16 pixels, capitals about 11.5 high, 3 above them and 3.4 below.
    const struct {
        // The box runs from 100 to 400 and from 100 to 200. Capitals at the top begin at 100 + 3,
        // those at the bottom end at 200 - 3.4 = 196.6, and the last column inside is 399.
        const char* what;
        int h, v;
        double x;  // ink left, centre or right, by the alignment
        double y;  // ink top, middle or bottom
    } cases[] = {
        {"left top", TXT_ALIGN_LEFT, TXT_ALIGN_TOP, 100, 103},
        {"centred", TXT_ALIGN_CENTER, TXT_ALIGN_CENTER, 250, 150},
        {"right bottom", TXT_ALIGN_RIGHT, TXT_ALIGN_BOTTOM, 399, 196.6},
    };
    for (const auto& c : cases) {
        // The previous case has released the context and left its ink behind.
        SetUp();
        const CRect area(100, 100, 400, 200);
        CDCTxtBox box(u"Arial", 12, CColor(BC_BLACK, CS_CMYK), c.h, c.v);
        ASSERT_EQ(box.Draw(&dc, u"HHHH", area), 0) << c.what;
        const Ink ink = InkIn(area);
        ASSERT_TRUE(ink.Any()) << c.what;
        const double x = c.h == TXT_ALIGN_LEFT    ? ink.left
                         : c.h == TXT_ALIGN_RIGHT ? ink.right
                                                  : (ink.left + ink.right) / 2.0;
        const double y = c.v == TXT_ALIGN_TOP      ? ink.top
                         : c.v == TXT_ALIGN_BOTTOM ? ink.bottom
                                                   : (ink.top + ink.bottom) / 2.0;
        EXPECT_NEAR(x, c.x, 3) << c.what;
        EXPECT_NEAR(y, c.y, 3) << c.what;
        EXPECT_NEAR(ink.Height(), 11.5, 2) << c.what;
    }
}

TEST_F(CDCTxtBoxTest, PointsBecomeTheContextsPixels) {
    CDCTxtBox box(u"Arial", 9, CColor(BC_RED, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    ASSERT_EQ(box.Draw(&dc, u"HHH", 72, 72, 216, 144), 0);  // one inch in: 96 pixels
    const Ink ink = InkIn(CRect(0, 0, 600, 400));
    EXPECT_NEAR(ink.left, 96, 3);
    // 9 points are 12 pixels, so the gap above the capitals shrinks from 3 pixels to about 2.
    EXPECT_NEAR(ink.top, 96 + 2, 3);
    // One pixel in from the left edge, at half height, lies in the stem of the first H.
    const QColor c(image.pixel(ink.left + 1, (ink.top + ink.bottom) / 2));
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.green(), 60) << "drawn in the box's colour";
}

TEST_F(CDCTxtBoxTest, TurnedTextRunsAlongTheBoxHeight) {
    CDCTxtBox box;
    box.SetFontSize(12);
    box.SetOrientation(TXT_ORIENT_DOWN);
    ASSERT_EQ(box.Draw(&dc, u"HHHHHH", CRect(100, 50, 130, 350)), 0);
    box.SetOrientation(TXT_ORIENT_UP);
    ASSERT_EQ(box.Draw(&dc, u"HHHHHH", CRect(300, 50, 330, 350)), 0);
    dc.DeleteDC();
    // The areas reach 10 pixels beyond the boxes, so text that ran over would be seen.
    const Ink down = InkIn(CRect(90, 40, 140, 360));
    const Ink up = InkIn(CRect(290, 40, 340, 360));
    EXPECT_GT(down.Height(), 3 * down.Width());
    EXPECT_NEAR(down.right, 129, 5) << "the text's top faces the right edge";
    EXPECT_NEAR(down.top, 50, 3) << "it starts at the top";
    EXPECT_GT(up.Height(), 3 * up.Width());
    EXPECT_NEAR(up.left, 300, 5) << "the text's top faces the left edge";
    EXPECT_NEAR(up.bottom, 349, 3) << "it starts at the bottom";
}

TEST_F(CDCTxtBoxTest, WrapsTabsAndOpaqueBackground) {
    // Wrapping: the second line starts under the first.
    CDCTxtBox box;
    box.SetFontSize(12);
    ASSERT_EQ(box.Draw(&dc, u"HHHH HHHH HHHH", CRect(10, 10, 90, 200)), 0);
    // A right tab stop 150 points (200 pixels) in.
    box.AddTabStop(150, TXT_ALIGN_RIGHT);
    ASSERT_EQ(box.Draw(&dc, u"H\tHHH", CRect(100, 300, 500, 340)), 0);
    const Ink wrapped = InkIn(CRect(0, 0, 99, 200));
    // The limit is 32 pixels. Two lines would reach about 30, one line step of 18.4 plus a capital
    // of 11.5; three reach about 48.
    EXPECT_GT(wrapped.Height(), 2 * 12 * 96 / 72) << "three lines";
    EXPECT_LE(wrapped.right, 92);
    // Starts at 150 to leave out the first H. The stop lies 200 pixels from the box's left edge at
    // 100, so the text after the tab ends at 300.
    const Ink tabbed = InkIn(CRect(150, 290, 600, 350));
    EXPECT_NEAR(tabbed.right, 300, 3);

    SetUp();
    CBrush blue(RGB(0, 0, 255));
    dc.FillRect(CRect(0, 0, 600, 400), &blue);
    CDCTxtBox opaque;
    opaque.SetTransparent(false);
    opaque.SetFontSize(20);
    ASSERT_EQ(opaque.Draw(&dc, u"i", CRect(100, 100, 300, 200)), 0);
    dc.DeleteDC();
    // The background covers the narrow letter's own space, not the whole box: x = 102 is within
    // it, x = 250 is in the box but past the text.
    EXPECT_EQ(QColor(image.pixel(102, 103)), QColor(Qt::white)) << "behind the text";
    EXPECT_EQ(QColor(image.pixel(250, 103)), QColor(0, 0, 255)) << "beside it";
}

TEST_F(CDCTxtBoxTest, MeasuresInPoints) {
    CDCTxtBox box;
    box.SetFontSize(12);
    const double one = box.GetTextHeight(&dc, u"H");
    EXPECT_NEAR(one, 12 * 1.15, 1.5) << "a line of 12 points";
    box.SetLeading(200);
    // Leading is a percentage of the line height: the first line counts once, the second twice.
    EXPECT_NEAR(box.GetTextHeight(&dc, u"H\r\nH"), one + 2 * one, 1.5);
    const double width = box.GetTextWidth(&dc, u"HHHH\nHH");
    box.Draw(&dc, u"HHHH", CRect(0, 0, 600, 100));
    const Ink ink = InkIn(CRect(0, 0, 600, 100));
    EXPECT_NEAR(width, ink.Width() * 72.0 / 96, 2) << "the widest line";
    EXPECT_EQ(box.GetTextWidth(nullptr, u"x"), 0);
}

}  // namespace
