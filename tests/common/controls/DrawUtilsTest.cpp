#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/base/CommonLibrary.h"
#include "common/controls/DrawUtils.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/Application.h"

namespace {

// Device contexts need the application before the first one is made.
class UiApplication : public ::testing::Environment {
public:
    void SetUp() override { platform::ui::EnsureApplication(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new UiApplication);

class DrawUtils : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateBitmap(16, 8, 1, 32, nullptr));
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 16, 8, RGB(255, 255, 255));
    }
    void TearDown() override { dc.SelectObject(old); }

    // '#' for `ink`, '.' for white, '?' for anything else.
    std::vector<std::string> Rows(COLORREF ink) {
        std::vector<std::string> rows;
        for (int y = 0; y < 8; ++y) {
            std::string row;
            for (int x = 0; x < 16; ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                row += c == ink ? '#' : c == RGB(255, 255, 255) ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    static CColor Rgb(BYTE r, BYTE g, BYTE b) {
        CColor c;
        c.LoadColor(r, g, b);
        return c;
    }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

// A packed 2 x 2 24-bit DIB of one colour, as bitmap resources are stored.
std::vector<BYTE> SolidDib(BYTE r, BYTE g, BYTE b) {
    std::vector<BYTE> dib(40 + 2 * 8, 0);
    const DWORD headerSize = 40;
    const LONG side = 2;
    const WORD planes = 1, bits = 24;
    std::memcpy(&dib[0], &headerSize, 4);
    std::memcpy(&dib[4], &side, 4);  // width
    std::memcpy(&dib[8], &side, 4);  // height, rows bottom-up
    std::memcpy(&dib[12], &planes, 2);
    std::memcpy(&dib[14], &bits, 2);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 2; ++x) {
            BYTE* p = &dib[40 + row * 8 + x * 3];  // rows padded to 8 bytes; blue, green, red
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    return dib;
}

}  // namespace

TEST_F(DrawUtils, RectIsOutlinedWithoutFillAndTheToolsComeBack) {
    CPen* pen = dc.GetCurrentPen();
    CBrush* brush = dc.GetCurrentBrush();
    DrawRect(&dc, Rgb(255, 0, 0), CRect(2, 1, 10, 6), 1);
    EXPECT_EQ(Rows(RGB(255, 0, 0)), (std::vector<std::string>{
                                        "................",
                                        "..########......",
                                        "..#......#......",
                                        "..#......#......",
                                        "..#......#......",
                                        "..########......",
                                        "................",
                                        "................",
                                    }));
    EXPECT_EQ(dc.GetCurrentPen(), pen);
    EXPECT_EQ(dc.GetCurrentBrush(), brush);
    // A CMYK colour draws in its screen colour.
    DrawRect(&dc, CColor(BC_BLACK, CS_CMYK), CRect(0, 0, 16, 8), 1);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 0));
}

TEST_F(DrawUtils, HatchedRectRisesEverySixPixelsInsideItsOutline) {
    // Lines from (x, bottom) to (x + 8, top) for x = -5, 1, 7, 13.
    DrawHatchedRect(&dc, Rgb(0, 0, 0), CRect(0, 0, 16, 8), 1);
    EXPECT_EQ(Rows(RGB(0, 0, 0)), (std::vector<std::string>{
                                      "################",
                                      "#.#.....#.....##",
                                      "##.....#.....#.#",
                                      "#.....#.....#..#",
                                      "#....#.....#...#",
                                      "#...#.....#....#",
                                      "#..#.....#.....#",
                                      "################",
                                  }));
}

TEST_F(DrawUtils, HatchingStaysInsideAndTheClipComesBack) {
    CPen* pen = dc.GetCurrentPen();
    DrawHatchedRect(&dc, Rgb(0, 0, 0), CRect(4, 2, 10, 6), 1);
    const std::vector<std::string> rows = Rows(RGB(0, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            if (x < 4 || x >= 10 || y < 2 || y >= 6) {
                EXPECT_EQ(rows[y][x], '.') << x << "," << y;
            }
    EXPECT_EQ(rows[2].substr(4, 6), "######");
    EXPECT_EQ(dc.GetCurrentPen(), pen);
    dc.FillSolidRect(0, 0, 1, 1, RGB(0, 0, 255));  // outside the hatched rectangle
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));
}

// Many rectangles hatched in one call are the pictures of each hatched on its own: rectangles of
// every width (one and two pixels, as a graph's bars of many days get) and rectangles given right
// to left, whose lines start from their given left edge.
TEST_F(DrawUtils, HatchedRectsInOneCallAreEachHatchedRect) {
    const std::vector<CRect> rects{{1, 1, 2, 30},   {4, 2, 6, 31},   {8, 1, 11, 29},  {13, 3, 30, 9},
                                   {34, 2, 33, 30}, {40, 1, 37, 28}, {50, 5, 43, 31}, {52, 4, 60, 5}};
    std::vector<COLORREF> together, apart;
    for (bool oneCall : {true, false}) {
        CDC canvas;
        ASSERT_TRUE(canvas.CreateCompatibleDC(nullptr));
        CBitmap picture;
        ASSERT_TRUE(picture.CreateBitmap(64, 32, 1, 32, nullptr));
        CBitmap* kept = canvas.SelectObject(&picture);
        canvas.FillSolidRect(0, 0, 64, 32, RGB(255, 255, 255));
        if (oneCall) {
            DrawHatchedRects(&canvas, Rgb(0, 0, 0), rects);
        } else {
            // Given right to left, DrawHatchedRect draws them line by line as it always did.
            for (const CRect& r : rects) DrawHatchedRect(&canvas, Rgb(0, 0, 0), r, 1);
        }
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) (oneCall ? together : apart).push_back(canvas.GetPixel(x, y));
        canvas.SelectObject(kept);
    }
    EXPECT_EQ(together, apart);
}

TEST_F(DrawUtils, GradientRunsFromTheTopLeftColour) {
    DrawGradientRect(&dc, Rgb(0, 0, 0), Rgb(240, 0, 120), CRect(0, 0, 16, 8), 1);
    EXPECT_EQ(GetRValue(dc.GetPixel(0, 3)), 0);
    EXPECT_GT(GetRValue(dc.GetPixel(15, 3)), 200);
    EXPECT_LT(GetRValue(dc.GetPixel(4, 0)), GetRValue(dc.GetPixel(12, 0)));
    EXPECT_EQ(dc.GetPixel(4, 0), dc.GetPixel(4, 7));  // left to right only

    DrawGradientRect(&dc, Rgb(0, 0, 0), Rgb(0, 240, 0), CRect(0, 0, 16, 8), 0);
    EXPECT_EQ(dc.GetPixel(0, 2), dc.GetPixel(15, 2));  // top to bottom only
    EXPECT_LT(GetGValue(dc.GetPixel(3, 1)), GetGValue(dc.GetPixel(3, 6)));
}

TEST_F(DrawUtils, NoDeviceContextDrawsNothing) {
    DrawRect(nullptr, Rgb(0, 0, 0), CRect(0, 0, 4, 4), 1);
    DrawHatchedRect(nullptr, Rgb(0, 0, 0), CRect(0, 0, 4, 4), 1);
    DrawGradientRect(nullptr, Rgb(0, 0, 0), Rgb(0, 0, 0), CRect(0, 0, 4, 4), 1);
    EXPECT_EQ(Rows(RGB(0, 0, 0))[0], "................");
}

TEST_F(DrawUtils, BitmapBrushFromTheLibrarysBitmaps) {
    CBrush brush;
    const unsigned int missing = 6998;
    EXPECT_EQ(CreateBitmapBrush(missing, brush), 0);
    EXPECT_EQ(brush.GetSafeHandle(), nullptr);

    common::CommonResources().AddData(platform::ResourceType::Bitmap, 6997, SolidDib(10, 81, 161));
    const unsigned int id = 6997;
    ASSERT_EQ(CreateBitmapBrush(id, brush), 1);
    ASSERT_NE(brush.GetSafeHandle(), nullptr);
    const CRect area(0, 0, 5, 3);
    dc.FillRect(&area, &brush);
    EXPECT_EQ(dc.GetPixel(4, 2), RGB(10, 81, 161));
    EXPECT_EQ(dc.GetPixel(5, 2), RGB(255, 255, 255));

    // The title band's pattern is kept as a picture file: the brush is made all the same.
    const unsigned int band = common::res::IDB_TITLE_BAR;
    ASSERT_EQ(CreateBitmapBrush(band, brush), 1);
    const CRect wide(0, 0, 16, 8);
    dc.FillRect(&wide, &brush);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(62, 98, 154));  // the weave's thread
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(52, 86, 140));  // the deep blue
}
