// Device contexts as the system draws with them: memory contexts compared with expected pixels,
// the platform's drawing rules (excluded end points and edges, dash patterns, raster operations,
// monochrome masks, transparent blits), text measurement and drawing that persists on windows.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageQueue.h"

namespace {

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureApplication();
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateBitmap(16, 8, 1, 32, nullptr));
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 16, 8, RGB(255, 255, 255));
    }
    void TearDown() override { dc.SelectObject(old); }

    // The picture as rows of characters: '#' for `ink`, '.' for white, '?' for anything else.
    std::vector<std::string> Rows(COLORREF ink = RGB(0, 0, 0)) {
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

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(Drawing, LinesLeaveOutTheirEndPointAndShapesTheirRightAndBottomEdges) {
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);            // 0..4
    dc.LineTo(5, 3);            // column 5, rows 0..2
    dc.Rectangle(8, 1, 12, 5);  // outline 8..11 x 1..4, white inside
    dc.SelectStockObject(NULL_PEN);
    CBrush black(RGB(0, 0, 0));
    dc.SelectObject(&black);
    dc.Rectangle(13, 1, 16, 4);  // no pen: one pixel smaller
    dc.SelectStockObject(BLACK_PEN);
    const std::vector<std::string> expected{
        "######..........", ".....#..####.##.", ".....#..#..#.##.", "........#..#....",
        "........####....", "................", "................", "................",
    };
    EXPECT_EQ(Rows(), expected);
}

// Backwards too: a line leaves out where it ends, not where it starts; slanted lines included.
TEST_F(Drawing, LinesDrawnBackwardsLeaveOutTheirEndPoint) {
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(5, 0);
    dc.LineTo(1, 0);  // 5..2
    dc.MoveTo(7, 6);
    dc.LineTo(7, 1);  // rows 6..2
    dc.MoveTo(13, 4);
    dc.LineTo(10, 1);  // 13,4 12,3 11,2
    dc.SelectStockObject(BLACK_PEN);
    const std::vector<std::string> expected{
        "..####..........", "................", ".......#...#....", ".......#....#...",
        ".......#.....#..", ".......#........", ".......#........", "................",
    };
    EXPECT_EQ(Rows(), expected);
}

// A line whose ends lie far beyond the device (a value far outside a graph's range) is drawn as
// far as it shows, without walking its whole length.
TEST_F(Drawing, AHugeLineIsDrawnWhereItShows) {
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(-500000000, -500000000);
    dc.LineTo(500000000, 500000000);
    dc.MoveTo(-900000000, 6);
    dc.LineTo(900000000, 6);
    dc.SelectStockObject(BLACK_PEN);
    const std::vector<std::string> expected{
        "#...............", ".#..............", "..#.............", "...#............",
        "....#...........", ".....#..........", "################", ".......#........",
    };
    EXPECT_EQ(Rows(), expected);
}

TEST_F(Drawing, CosmeticDashPatternsAndOpaqueGaps) {
    struct Case {
        int style;
        int bkMode;
        const char* row;
    };
    const Case cases[] = {
        {PS_DOT, TRANSPARENT, "###...###...###."},
        {PS_DOT, OPAQUE, "###???###???###?"},  // gaps take the background colour
        {PS_ALTERNATE, TRANSPARENT, "#.#.#.#.#.#.#.#."},
        {PS_SOLID, TRANSPARENT, "################"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        dc.FillSolidRect(0, 0, 16, 8, RGB(255, 255, 255));
        LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
        CPen pen;
        if (c.style == PS_ALTERNATE)
            pen.CreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb);
        else
            pen.CreatePen(c.style, 1, RGB(0, 0, 0));
        CPen* before = dc.SelectObject(&pen);
        dc.SetBkMode(c.bkMode);
        dc.SetBkColor(RGB(10, 20, 30));
        dc.MoveTo(0, 0);
        dc.LineTo(16, 0);
        dc.SelectObject(before);
        EXPECT_EQ(Rows()[0], c.row);
    }
}

TEST_F(Drawing, NotXorPenTwiceErasesAndMaskPenTints) {
    dc.FillSolidRect(0, 0, 16, 8, RGB(200, 100, 50));
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    dc.SelectObject(&pen);
    dc.SetROP2(R2_NOTXORPEN);
    dc.MoveTo(0, 2);
    dc.LineTo(16, 2);
    EXPECT_EQ(dc.GetPixel(3, 2), RGB(200, 100, 50));  // white NOTXOR d = d
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    dc.SelectObject(&red);
    dc.MoveTo(0, 3);
    dc.LineTo(16, 3);
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(200, 155, 205));
    dc.MoveTo(0, 3);
    dc.LineTo(16, 3);
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(200, 100, 50));  // drawn twice: gone
    dc.SetROP2(R2_MASKPEN);
    CBrush tint(RGB(221, 230, 232));
    dc.SelectObject(&tint);
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(0, 5, 16, 8);
    EXPECT_EQ(dc.GetPixel(1, 5), RGB(200 & 221, 100 & 230, 50 & 232));
    dc.SetROP2(R2_COPYPEN);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST_F(Drawing, FillSolidRectKeepsItsColourAsBackground) {
    dc.SetBkColor(RGB(1, 2, 3));
    dc.FillSolidRect(0, 0, 4, 4, RGB(9, 8, 7));
    EXPECT_EQ(dc.GetBkColor(), RGB(9, 8, 7));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(9, 8, 7));
    EXPECT_EQ(dc.GetPixel(4, 4), RGB(255, 255, 255));
}

TEST_F(Drawing, MagentaMaskAndTransparentBlitShowTheBackground) {
    // A 4 x 1 picture: red, magenta, blue, magenta.
    CDC pictureDc;
    pictureDc.CreateCompatibleDC(&dc);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, 4, 1);
    CBitmap* oldPicture = pictureDc.SelectObject(&picture);
    const COLORREF magenta = RGB(255, 0, 255);
    pictureDc.SetPixel(0, 0, RGB(255, 0, 0));
    pictureDc.SetPixel(1, 0, magenta);
    pictureDc.SetPixel(2, 0, RGB(0, 0, 255));
    pictureDc.SetPixel(3, 0, magenta);
    dc.FillSolidRect(0, 0, 16, 8, RGB(0, 128, 0));
    dc.TransparentBlt(0, 0, 4, 1, &pictureDc, 0, 0, 4, 1, magenta);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 128, 0));
    EXPECT_EQ(dc.GetPixel(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(3, 0), RGB(0, 128, 0));

    // The platform's mask: monochrome, white where the picture has its background colour; the
    // picture's magenta then turns black, and AND mask + OR picture leaves the background.
    CDC maskDc;
    maskDc.CreateCompatibleDC(nullptr);
    CBitmap mask;
    mask.CreateBitmap(4, 1, 1, 1, nullptr);
    CBitmap* oldMask = maskDc.SelectObject(&mask);
    pictureDc.SetBkColor(magenta);
    maskDc.BitBlt(0, 0, 4, 1, &pictureDc, 0, 0, SRCCOPY);
    EXPECT_EQ(maskDc.GetPixel(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(maskDc.GetPixel(0, 0), RGB(0, 0, 0));
    pictureDc.SetTextColor(RGB(255, 255, 255));
    pictureDc.SetBkColor(RGB(0, 0, 0));
    pictureDc.BitBlt(0, 0, 4, 1, &maskDc, 0, 0, SRCAND);
    EXPECT_EQ(pictureDc.GetPixel(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(pictureDc.GetPixel(0, 0), RGB(255, 0, 0));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(RGB(255, 255, 255));
    dc.BitBlt(0, 2, 4, 1, &maskDc, 0, 0, SRCAND);
    dc.BitBlt(0, 2, 4, 1, &pictureDc, 0, 0, SRCPAINT);
    EXPECT_EQ(dc.GetPixel(0, 2), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(1, 2), RGB(0, 128, 0));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 0, 255));
    maskDc.SelectObject(oldMask);
    pictureDc.SelectObject(oldPicture);
}

TEST_F(Drawing, StretchBltScalesAndGradientGoesLeftToRight) {
    CDC src;
    src.CreateCompatibleDC(&dc);
    CBitmap b;
    b.CreateCompatibleBitmap(&dc, 2, 1);
    CBitmap* o = src.SelectObject(&b);
    src.SetPixel(0, 0, RGB(255, 0, 0));
    src.SetPixel(1, 0, RGB(0, 0, 255));
    dc.StretchBlt(0, 0, 8, 2, &src, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dc.GetPixel(3, 1), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(4, 0), RGB(0, 0, 255));
    src.SelectObject(o);

    TRIVERTEX v[2] = {{0, 4, 0, 0, 0, 0}, {16, 8, 0xFF00, 0xFF00, 0xFF00, 0}};
    GRADIENT_RECT r{0, 1};
    ASSERT_TRUE(dc.GradientFill(v, 2, &r, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(dc.GetPixel(0, 5), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(8, 5), RGB(127, 127, 127));
    EXPECT_EQ(dc.GetPixel(15, 7), RGB(239, 239, 239));
}

TEST_F(Drawing, ClippingRegionsAndSavedStates) {
    CRgn clip;
    clip.CreateRectRgn(2, 2, 6, 6);
    dc.SelectClipRgn(&clip);
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(4, 0, 16, 16);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(4, 2, 6, 6));
    dc.FillSolidRect(0, 0, 16, 8, RGB(0, 0, 0));
    dc.RestoreDC(saved);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(2, 2, 6, 6));
    dc.SelectClipRgn(nullptr);
    const std::vector<std::string> rows = Rows();
    EXPECT_EQ(rows[1], "................");
    EXPECT_EQ(rows[2], "....##..........");
    EXPECT_EQ(rows[5], "....##..........");
    EXPECT_EQ(rows[6], "................");
}

TEST(Fonts, FacesMapToMetricTwinsAndHeightsFollowTheSign) {
    platform::ui::EnsureApplication();
    EXPECT_EQ(platform::ui::MapFontFace(u"Arial"), CString(u"Liberation Sans"));
    EXPECT_EQ(platform::ui::MapFontFace(u"ms shell dlg"), CString(u"Liberation Sans"));
    EXPECT_EQ(platform::ui::MapFontFace(u"Times New Roman"), CString(u"Liberation Serif"));
    EXPECT_EQ(platform::ui::MapFontFace(u"Courier New"), CString(u"Liberation Mono"));
    EXPECT_EQ(platform::ui::MapFontFace(u"MS Mincho"), CString(u"IPAMincho"));
    CDC screen;
    screen.CreateScreenDC();
    CFont charHeight, cellHeight;
    LOGFONT lf = platform::ui::MakeLogFont(u"Arial", -14, FW_BOLD);
    charHeight.CreateFontIndirect(&lf);
    lf.lfHeight = 14;
    cellHeight.CreateFontIndirect(&lf);
    EXPECT_EQ(QFontInfo(platform::ui::ToQFont(platform::ui::MakeLogFont(u"Arial", -14))).family(), "Liberation Sans");
    TEXTMETRIC tm{};
    screen.SelectObject(&charHeight);
    screen.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 14);  // character height
    const CSize wide = screen.GetTextExtent(u"Somnivale");
    screen.SelectObject(&cellHeight);
    screen.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, 14);  // cell height
    EXPECT_LT(screen.GetTextExtent(u"Somnivale").cx, wide.cx);
    EXPECT_EQ(screen.GetTextExtent(u"").cx, 0);
}

TEST(Text, DrawTextMeasuresAlignsAndBreaks) {
    platform::ui::EnsureApplication();
    CDC dc;
    dc.CreateScreenDC();
    CFont font;
    LOGFONT lf = platform::ui::MakeLogFont(u"Arial", -12);
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    const CSize one = dc.GetTextExtent(u"Hello");
    CRect r(0, 0, 1000, 0);
    EXPECT_EQ(dc.DrawText(u"Hello", &r, DT_CALCRECT | DT_SINGLELINE), one.cy);
    EXPECT_EQ(r.Width(), one.cx);
    CRect two(0, 0, 1000, 0);
    EXPECT_EQ(dc.DrawText(u"line one\r\nline two", &two, DT_CALCRECT), 2 * one.cy);
    CRect narrow(0, 0, dc.GetTextExtent(u"word word").cx + 2, 0);
    EXPECT_EQ(dc.DrawText(u"word word word", &narrow, DT_CALCRECT | DT_WORDBREAK), 2 * one.cy);
    CRect prefix(0, 0, 1000, 0);
    dc.DrawText(u"&Save", &prefix, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(prefix.Width(), dc.GetTextExtent(u"Save").cx);
}

TEST(WindowDrawing, ClientDcDrawingStaysUntilTheWindowRepaints) {
    platform::ui::EnsureApplication();
    struct Painted : CWnd {
        int paints = 0;
        void OnPaint() override {
            ++paints;
            CPaintDC dc(this);
            dc.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 255));
        }
    } w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"surface", WS_POPUP | WS_VISIBLE, CRect(0, 0, 20, 20), nullptr, 0));
    platform::ui::PumpPending();
    EXPECT_EQ(w.paints, 1);
    {
        CClientDC dc(&w);
        dc.FillSolidRect(5, 5, 2, 2, RGB(255, 0, 0));
    }
    platform::ui::PumpPending();
    EXPECT_EQ(w.paints, 1);  // drawing outside the paint cycle asks for no WM_PAINT
    CClientDC reader(&w);
    EXPECT_EQ(reader.GetPixel(5, 5), RGB(255, 0, 0));
    w.InvalidateRect(CRect(0, 0, 10, 10));
    w.UpdateWindow();
    EXPECT_EQ(w.paints, 2);
    EXPECT_EQ(reader.GetPixel(5, 5), RGB(0, 0, 255));
}

// The box of the pixels that differ from white.
QRect Ink(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(Text, AlignmentPutsTheReferencePointWhereAsked) {
    platform::ui::EnsureApplication();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap b;
    b.CreateBitmap(200, 100, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&b);
    CFont font;
    LOGFONT lf = platform::ui::MakeLogFont(u"Arial", -20);
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const CSize size = dc.GetTextExtent(u"HH");
    struct Case {
        UINT align;
        // Where the text's cell must lie, relative to the reference point (100, 50).
        int left, top;
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, 0, 0},
        {TA_RIGHT | TA_TOP, -size.cx, 0},
        {TA_CENTER | TA_BOTTOM, -size.cx / 2, -size.cy},
        {TA_LEFT | TA_BASELINE, 0, -tm.tmAscent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        dc.FillSolidRect(0, 0, 200, 100, RGB(255, 255, 255));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(c.align);
        dc.TextOut(100, 50, u"HH");
        const QRect ink = Ink(*b.GetImage());
        ASSERT_FALSE(ink.isEmpty());
        // "H" fills its cell's width up to its side bearings and stands on the baseline.
        EXPECT_NEAR(ink.left(), 100 + c.left, 3);
        EXPECT_NEAR(ink.bottom() + 1, 50 + c.top + tm.tmAscent, 1);
    }
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.FillSolidRect(0, 0, 200, 100, RGB(255, 255, 255));
    CRect box(0, 0, 200, 100);
    dc.DrawText(u"HH", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const QRect centred = Ink(*b.GetImage());
    EXPECT_NEAR(centred.center().x(), 100, 2);
    EXPECT_NEAR(centred.center().y(), 50, 3);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    dc.SelectObject(old);
}

// A hatch under R2_MASKPEN darkens what lies under its lines and leaves its gaps alone (the
// disabled spans of a waveform are drawn so over the curves).
TEST_F(Drawing, HatchUnderARasterOperationLeavesItsGapsAlone) {
    dc.FillSolidRect(0, 2, 16, 2, RGB(0, 0, 255));
    CBrush hatch(HS_BDIAGONAL, RGB(160, 160, 160));
    dc.SelectObject(&hatch);
    dc.SelectStockObject(NULL_PEN);
    dc.SetBkMode(TRANSPARENT);
    dc.SetROP2(R2_MASKPEN);
    dc.Rectangle(0, 0, 17, 9);
    dc.SetROP2(R2_COPYPEN);
    int white = 0, grey = 0, blue = 0, darkBlue = 0, other = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            if (c == RGB(255, 255, 255))
                ++white;
            else if (c == RGB(160, 160, 160))
                ++grey;
            else if (c == RGB(0, 0, 255))
                ++blue;
            else if (c == RGB(0, 0, 160))
                ++darkBlue;
            else
                ++other;
        }
    EXPECT_EQ(other, 0);
    EXPECT_EQ(grey + darkBlue, 16);  // one hatch pixel per row and 8 columns
    EXPECT_EQ(darkBlue, 4);
    EXPECT_EQ(blue, 28);
    EXPECT_EQ(white, 84);
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST(Text, OpaqueTextFillsItsCellAndHatchesTakeTheBackground) {
    platform::ui::EnsureApplication();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap b;
    b.CreateBitmap(64, 32, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&b);
    dc.FillSolidRect(0, 0, 64, 32, RGB(255, 255, 255));
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0, 255, 0));
    dc.TextOut(0, 0, u"i");
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 255, 0));  // the cell's corner is background
    CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));
    dc.SelectObject(&hatch);
    dc.SelectStockObject(NULL_PEN);
    dc.SetBkColor(RGB(255, 0, 0));
    dc.Rectangle(32, 0, 64, 32);
    int red = 0, black = 0;
    for (int y = 0; y < 31; ++y)
        for (int x = 32; x < 63; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            red += c == RGB(255, 0, 0);
            black += c == RGB(0, 0, 0);
        }
    EXPECT_GT(red, black);
    EXPECT_GT(black, 0);
    dc.FillSolidRect(32, 0, 32, 32, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(RGB(255, 0, 0));
    dc.Rectangle(32, 0, 64, 32);  // transparent: the gaps keep what was there
    int stillRed = 0;
    for (int y = 0; y < 31; ++y)
        for (int x = 32; x < 63; ++x) stillRed += dc.GetPixel(x, y) == RGB(255, 0, 0);
    EXPECT_EQ(stillRed, 0);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectObject(old);
}

}  // namespace

namespace {

// A 64 x 48 white memory context.
struct Canvas {
    Canvas() {
        platform::ui::EnsureApplication();
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(64, 48, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 64, 48, RGB(255, 255, 255));
    }
    ~Canvas() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

int Differences(CDC& a, CDC& b) {
    int n = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

}  // namespace

// Solid one-pixel lines are filled as runs: every slope and direction, clipped or not, gives the
// pixels of the point-by-point walk (a user style that is never off walks point by point).
TEST(ThinLines, SolidRunsMatchThePointWalkAtEverySlope) {
    Canvas solid, walked;
    CPen solidPen(PS_SOLID, 0, RGB(0, 0, 0));
    LOGBRUSH ink{BS_SOLID, RGB(0, 0, 0), 0};
    const DWORD alwaysOn[] = {1000000, 1};
    CPen walkPen;
    walkPen.CreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &ink, 2, alwaysOn);
    const struct {
        int x1, y1, x2, y2;
    } lines[] = {
        {2, 2, 40, 9},     {2, 40, 9, 3},     {60, 1, 5, 30},  {30, 45, 33, 2}, {0, 0, 47, 47},     {50, 2, 20, 32},
        {-20, 10, 30, 60}, {10, -30, 50, 70}, {63, 47, 1, 45}, {5, 5, 6, 20},   {-40, 40, 40, -40},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (Canvas* c : {&solid, &walked}) {
            c->dc.SelectObject(c == &solid ? &solidPen : &walkPen);
            if (pass == 1) {
                c->dc.SetViewportOrg(3, -2);
                c->dc.IntersectClipRect(7, 5, 50, 38);
            }
            for (const auto& l : lines) {
                c->dc.MoveTo(l.x1, l.y1);
                c->dc.LineTo(l.x2, l.y2);
            }
            c->dc.SelectStockObject(BLACK_PEN);
        }
        EXPECT_EQ(Differences(solid.dc, walked.dc), 0) << "pass " << pass;
    }
}

// The painter keeps its state between calls: a clip, an origin or a text's placement changed in
// between must still be the one each drawing uses.
TEST(ThinLines, ClipAndOriginChangesBetweenDrawingsApply) {
    Canvas c;
    c.dc.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 0));
    c.dc.IntersectClipRect(20, 0, 30, 48);
    c.dc.FillSolidRect(0, 0, 64, 2, RGB(255, 0, 0));  // columns 20..29 only
    c.dc.SetViewportOrg(0, 10);
    c.dc.TextOut(40, 0, CString(u"x"));                // outside the clip
    c.dc.FillSolidRect(0, 0, 64, 2, RGB(0, 0, 255));   // rows 10 and 11
    c.dc.IntersectClipRect(20, 10, 25, 38);            // device rows 20..47, columns 20..24
    c.dc.FillSolidRect(0, 10, 64, 2, RGB(0, 255, 0));  // rows 20 and 21
    c.dc.SelectClipRgn(nullptr);
    c.dc.SetViewportOrg(0, 0);
    c.dc.FillSolidRect(60, 40, 2, 2, RGB(255, 0, 255));
    const struct {
        int x, y;
        COLORREF colour;
    } expected[] = {
        {5, 5, RGB(0, 0, 0)},         {10, 0, RGB(255, 255, 255)},  {25, 0, RGB(255, 0, 0)},
        {25, 10, RGB(0, 0, 255)},     {45, 10, RGB(255, 255, 255)}, {22, 20, RGB(0, 255, 0)},
        {26, 20, RGB(255, 255, 255)}, {22, 12, RGB(255, 255, 255)}, {61, 41, RGB(255, 0, 255)},
    };
    for (const auto& e : expected) EXPECT_EQ(c.dc.GetPixel(e.x, e.y), e.colour) << e.x << "," << e.y;
}

// Solid fills and one-pixel lines written straight into the image give the painter's own pixels:
// plain and under each raster operation, over opaque and see-through pixels, through a clip of two
// rectangles and a moved origin.
TEST(DirectFills, GiveThePaintersPixels) {
    Canvas c;
    QImage* target = c.dc.GetImage();
    ASSERT_NE(target, nullptr);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) target->setPixel(x, y, qRgb((x * 37) & 255, (y * 53) & 255, (x * y) & 255));
    const CRect clear(40, 0, 64, 12);
    c.dc.ClearRect(&clear);
    QImage expected = c.dc.GetImage()->copy();

    CRgn clip, second;
    clip.CreateRectRgn(0, 0, 30, 48);
    second.CreateRectRgn(34, 4, 64, 40);
    clip.CombineRgn(&clip, &second, RGN_OR);
    QRegion region = QRegion(0, 0, 30, 48) | QRegion(34, 4, 30, 36);
    c.dc.SelectClipRgn(&clip);
    c.dc.SetViewportOrg(2, 3);
    QPainter painter(&expected);
    painter.setClipRegion(region);
    painter.translate(2, 3);

    const QColor penColour(200, 30, 90), brushColour(20, 140, 220);
    CPen pen(PS_SOLID, 0, RGB(200, 30, 90));
    CBrush brush(RGB(20, 140, 220));
    c.dc.SelectObject(&pen);
    c.dc.SelectObject(&brush);
    const struct {
        int rop;
        QPainter::CompositionMode mode;
    } ops[] = {
        {R2_COPYPEN, QPainter::CompositionMode_SourceOver},
        {R2_NOTXORPEN, QPainter::RasterOp_NotSourceXorDestination},
        {R2_XORPEN, QPainter::RasterOp_SourceXorDestination},
        {R2_MASKPEN, QPainter::RasterOp_SourceAndDestination},
    };
    int left = -4;
    for (const auto& op : ops) {
        c.dc.SetROP2(op.rop);
        painter.setCompositionMode(op.mode);
        // A rectangle (outline and inside), twice over one side, and two lines.
        for (int k = 0; k < 2; ++k) {
            const int l = left + 6 * k, t = 2 + 3 * k, r = l + 12, b = t + 20;
            c.dc.Rectangle(l, t, r, b);
            painter.fillRect(QRect(l + 1, t + 1, r - l - 2, b - t - 2), brushColour);
            painter.fillRect(QRect(l, t, r - l - 1, 1), penColour);
            painter.fillRect(QRect(r - 1, t, 1, b - t - 1), penColour);
            painter.fillRect(QRect(l + 1, b - 1, r - l - 1, 1), penColour);
            painter.fillRect(QRect(l, t + 1, 1, b - t - 1), penColour);
        }
        c.dc.MoveTo(left + 3, 44);
        c.dc.LineTo(left + 3, 30);
        c.dc.LineTo(left + 9, 30);
        painter.fillRect(QRect(left + 3, 31, 1, 14), penColour);
        painter.fillRect(QRect(left + 3, 30, 6, 1), penColour);
        left += 17;
    }
    painter.end();
    const QImage* drawn = c.dc.GetImage();
    int differences = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            differences += reinterpret_cast<const QRgb*>(drawn->constScanLine(y))[x] !=
                           reinterpret_cast<const QRgb*>(expected.constScanLine(y))[x];
    EXPECT_EQ(differences, 0);
}

// Many column lines in one call (a dense waveform, written a row at a time, and a sparse one, a
// column at a time) are the same picture as each line drawn on its own, plain and masked, under
// a clip of two rectangles and an origin.
TEST(ThinLines, ManyColumnLinesInOneCallAreEachLine) {
    for (const bool dense : {true, false}) {
        for (const int rop : {R2_COPYPEN, R2_MASKPEN}) {
            Canvas together, apart;
            std::vector<POINT> points;
            for (int x = 0; x < 60; ++x) {
                const int mid = 24 + static_cast<int>(12 * std::sin(x / 5.0));
                const int half = dense ? 14 : (x % 7 == 0 ? 3 : 0);
                points.push_back({x, mid - half});
                points.push_back({x, mid + half + 1});
                // A join towards the next column, overlapping this one's line.
                points.push_back({x, mid});
                points.push_back({x + 1, 24 + static_cast<int>(12 * std::sin((x + 1) / 5.0))});
            }
            // Lines far past the canvas, upwards and downwards, outside the clip, and of no length.
            const POINT far[] = {{20, -100000}, {20, 100000}, {45, 90000}, {45, 3},       {-40, 5},
                                 {-40, 30},     {31, 10},     {31, 30},    {12, 1 << 29}, {12, -(1 << 29)},
                                 {50, 9},       {50, 9},      {61, 47},    {62, 47}};
            points.insert(points.end(), std::begin(far), std::end(far));
            const std::vector<DWORD> sizes(points.size() / 2, 2);
            for (Canvas* c : {&together, &apart}) {
                CBrush fill(RGB(120, 200, 90));
                CRect all(0, 0, 64, 48);
                c->dc.FillRect(&all, &fill);
                CRgn clip, second;
                clip.CreateRectRgn(0, 0, 30, 48);
                second.CreateRectRgn(34, 4, 64, 40);
                clip.CombineRgn(&clip, &second, RGN_OR);
                c->dc.SelectClipRgn(&clip);
                c->dc.SetViewportOrg(2, 1);
                c->dc.SetROP2(rop);
            }
            CPen pen1(PS_SOLID, 0, RGB(200, 30, 90)), pen2(PS_SOLID, 0, RGB(200, 30, 90));
            together.dc.SelectObject(&pen1);
            apart.dc.SelectObject(&pen2);
            EXPECT_TRUE(together.dc.PolyPolyline(points.data(), sizes.data(), static_cast<int>(sizes.size())));
            for (std::size_t k = 0; k < points.size(); k += 2) apart.dc.Polyline(&points[k], 2);
            EXPECT_EQ(Differences(together.dc, apart.dc), 0) << dense << " " << rop;
            together.dc.SelectStockObject(BLACK_PEN);
            apart.dc.SelectStockObject(BLACK_PEN);
        }
    }
}

// Several polylines in one call are the same picture as each drawn on its own, with solid and
// dashed pens; a polyline of fewer than two points is refused.
TEST(ThinLines, PolyPolylineDrawsEachPolyline) {
    const POINT points[] = {{2, 2}, {30, 2}, {30, 20}, {5, 40}, {5, 10}, {60, 44}, {40, 5}, {40, 30}, {41, 30}};
    const DWORD sizes[] = {3, 2, 2, 2};
    for (const int style : {PS_SOLID, PS_DASH}) {
        Canvas together, apart;
        CPen pen1(style, 0, RGB(0, 0, 200)), pen2(style, 0, RGB(0, 0, 200));
        together.dc.SelectObject(&pen1);
        apart.dc.SelectObject(&pen2);
        EXPECT_TRUE(together.dc.PolyPolyline(points, sizes, 4));
        for (int g = 0, from = 0; g < 4; from += static_cast<int>(sizes[g]), ++g)
            apart.dc.Polyline(points + from, static_cast<int>(sizes[g]));
        EXPECT_EQ(Differences(together.dc, apart.dc), 0) << style;
        const DWORD bad[] = {2, 1};
        EXPECT_FALSE(together.dc.PolyPolyline(points, bad, 2));
        together.dc.SelectStockObject(BLACK_PEN);
        apart.dc.SelectStockObject(BLACK_PEN);
    }
}

namespace {

// A 320 x 120 picture of `draw`, on the platform's own memory bitmap (the pixels written straight
// into its image) or through the painter alone: on a pixmap, or, for the raster operations, which
// exist on images only, on an image of a format the direct writes leave to the painter.
enum class Target { Bitmap, Pixmap, PainterImage };

template <class Draw>
QImage Drawn(Target target, const Draw& draw) {
    platform::ui::EnsureApplication();
    constexpr int kW = 320, kH = 120;
    QImage background(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) background.setPixel(x, y, qRgb((x * 7) & 255, (y * 11) & 255, 200));
    CDC dc;
    if (target == Target::Bitmap) {
        CBitmap bitmap;
        bitmap.CreateBitmap(kW, kH, 1, 32, nullptr);
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        *dc.GetImage() = background.copy();
        draw(dc);
        QImage result = dc.GetImage()->copy();
        dc.SelectObject(old);
        return result.convertToFormat(QImage::Format_RGB32);
    }
    if (target == Target::Pixmap) {
        QPixmap pixmap = QPixmap::fromImage(background);
        dc.AttachDevice(&pixmap);
        draw(dc);
        dc.DeleteDC();
        return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage image = background.convertToFormat(QImage::Format_ARGB32);
    dc.AttachDevice(&image);
    draw(dc);
    dc.DeleteDC();
    return image.convertToFormat(QImage::Format_RGB32);
}

int Differences(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

}  // namespace

// Dashed one-pixel lines and straight lines of wide solid pens are written into the image
// directly: the same pixels as the painter's points and strokes, plain and under an exclusive or,
// with opaque gaps, at many places (a wide line's pixels are made once for its shape and moved),
// under an origin and a clip of two rectangles.
TEST(DirectLines, DashedAndWideLinesGiveThePaintersPixels) {
    LOGBRUSH ink{BS_SOLID, RGB(20, 60, 200), 0};
    const struct {
        const char* name;
        int style, width;
        bool geometric;
    } pens[] = {
        {"dash", PS_DASH, 1, false},
        {"dot", PS_DOT, 1, false},
        {"geometric dash", PS_DASH, 1, true},
        {"wide round", PS_SOLID, 3, false},
        {"wide flat", PS_SOLID | PS_ENDCAP_FLAT, 3, true},
        {"two square", PS_SOLID | PS_ENDCAP_SQUARE, 2, true},
        {"wide inside frame", PS_INSIDEFRAME, 5, false},
    };
    const auto lines = [](CDC& dc) {
        // Columns as the event marks are, at every place along the width, then other slopes.
        for (int x = -3; x < 330; x += 7) {
            dc.MoveTo(x, 100 - x % 13);
            dc.LineTo(x, 20 + x % 5);
        }
        const int ends[][4] = {{10, 10, 200, 10},  {300, 115, 20, 60}, {40, 5, 90, 110},
                               {250, 30, 251, 30}, {160, 60, 160, 60}, {5, 118, 315, 2}};
        for (const auto& e : ends) {
            dc.MoveTo(e[0], e[1]);
            dc.LineTo(e[2], e[3]);
        }
    };
    for (const auto& pen : pens) {
        for (const int rop : {R2_COPYPEN, R2_NOTXORPEN}) {
            for (const int bk : {TRANSPARENT, OPAQUE}) {
                const auto draw = [&](CDC& dc) {
                    CPen p;
                    if (pen.geometric)
                        p.CreatePen(PS_GEOMETRIC | pen.style, pen.width, &ink);
                    else
                        p.CreatePen(pen.style, pen.width, RGB(20, 60, 200));
                    CPen* before = dc.SelectObject(&p);
                    CRgn clip, second;
                    clip.CreateRectRgn(0, 0, 150, 120);
                    second.CreateRectRgn(170, 10, 320, 100);
                    clip.CombineRgn(&clip, &second, RGN_OR);
                    dc.SelectClipRgn(&clip);
                    dc.SetViewportOrg(3, -2);
                    dc.SetROP2(rop);
                    dc.SetBkMode(bk);
                    dc.SetBkColor(RGB(250, 200, 0));
                    lines(dc);
                    dc.SelectObject(before);
                };
                const QImage direct = Drawn(Target::Bitmap, draw);
                const QImage painted = Drawn(rop == R2_COPYPEN ? Target::Pixmap : Target::PainterImage, draw);
                EXPECT_EQ(Differences(direct, painted), 0) << pen.name << " rop " << rop << " bk " << bk;
            }
        }
    }
}
