/*
 * Draws through CPDF on a single page, renders the finished file to an image and compares the
 * colours of chosen pixels. The fixture opens the document and a 400 by 400 page for each test;
 * Written ends the document, so drawing has to be complete before it is called. One pixel shows
 * one point and rows count downwards from the top, which lets the tests probe with the same
 * numbers they draw with. The last test provokes errors instead and checks how they reach the
 * caller.
 */
#include <QImage>
#include <functional>

#include "common/reports/CPDF.h"
#include "common/reports/CPDFException.h"
#include "tests/platform/pdf/PdfProbe.h"

using pdfprobe::Distance;

namespace {

// The graph layer's rectangle has these fields; any such type is taken.
struct Rect {
    // The order is left, right, top, bottom: Rect{10, 40, 10, 30} is 30 wide and 20 high.
    double left, right, top, bottom;
};

class CPDFTest : public ::testing::Test {
protected:
    pdfprobe::TempDir dir;
    std::string file = dir.File("out.pdf");
    CPDF pdf;

    void SetUp() override {
        pdf.begin_document(file, {});
        pdf.begin_page(400, 400);
    }
    QImage Written() {
        // The document has to be ended first, as the renderer reads the finished file from disk.
        pdf.end_document();
        return pdfprobe::Render(file, 1, dir.File("page"));
    }
    static QColor At(const QImage& image, double x, double y) {
        // The casts drop the fraction, so x = 18.5 reads pixel column 18.
        return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
    }
};

CColor Shaded(CColor c, double shade) {
    c.SetShade(shade);
    return c;
}

TEST_F(CPDFTest, SetColorUsesTheColoursOwnSpaceAndShade) {
    CColor grey, rgb, cmyk;
    grey.LoadColor(0.8);
    rgb.LoadColor(BYTE(200), BYTE(100), BYTE(0));
    cmyk.LoadColor(0.0, 1.0, 1.0, 0.0);
    // Shade scales the light of grey and rgb but the ink of cmyk: 0.8 x 0.5 x 255 = 102 and 200 x
    // 0.5 = 100, while half of full magenta and yellow leaves 255 x 0.5, about 128, of green and
    // blue. The order matters, because the last three cases expect the blue set by the fourth to
    // remain.
    const struct {
        const char* what;
        const char16_t* target;
        CColor color;
        QColor expected;
    } cases[] = {
        {"grey x shade", u"fill", Shaded(grey, 0.5), QColor(102, 102, 102)},
        {"rgb x shade", u"fill", Shaded(rgb, 0.5), QColor(100, 50, 0)},
        {"cmyk x shade", u"fill", Shaded(cmyk, 0.5), QColor(255, 128, 128)},
        {"fillstroke sets the fill too", u"fillstroke", CColor(BC_BLUE, CS_RGB), QColor(0, 0, 255)},
        {"an undefined colour sets nothing", u"fill", CColor(), QColor(0, 0, 255)},
        {"a stroke colour is not the fill", u"stroke", CColor(BC_RED, CS_RGB), QColor(0, 0, 255)},
        {"an unknown target sets nothing", u"both", CColor(BC_RED, CS_RGB), QColor(0, 0, 255)},
    };
    double y = 10;
    for (const auto& c : cases) {
        pdf.SetColor(c.target, c.color);
        pdf.Rect(Rect{10, 40, y, y + 20});
        pdf.Fill();
        y += 40;
    }
    const QImage page = Written();
    // Rectangles are 20 high and start at 10, 50, 90 and so on, so 20, 60, 100 fall in their
    // middles.
    y = 20;
    for (const auto& c : cases) {
        EXPECT_LT(Distance(At(page, 25, y), c.expected), 12) << c.what;
        y += 40;
    }
}

TEST_F(CPDFTest, OutlinedAndHatchedRectanglesStayInsideTheirBox) {
    const CColor red(BC_RED, CS_RGB);
    pdf.RectEmpty(20, 20, 100, 60, red, 4);  // stroked on its edge, the outer half clipped off
    pdf.RectHatched(200, 20, 100, 60, red, 1, 0);
    pdf.RectHatched(200, 200, 100, 60, red, 1, 1);
    // This square lies outside the three boxes above, so a clip left behind by one of them would
    // hide it.
    pdf.SetColor(u"fill", CColor(BC_BLACK, CS_CMYK));
    pdf.Rect(350, 350, 10, 10);
    pdf.Fill();  // the clips are gone again
    const QImage page = Written();

    EXPECT_LT(Distance(At(page, 21, 50), Qt::red), 40) << "inner half of the outline";
    EXPECT_EQ(At(page, 18.5, 50), QColor(Qt::white)) << "outer half clipped";
    EXPECT_EQ(At(page, 70, 50), QColor(Qt::white)) << "empty inside";
    EXPECT_LT(Distance(At(page, 355, 355), Qt::black), 12);

    // Along a row through each hatched box a line every 4 points; one point lower the lines sit
    // one point to the left (direction 0, rising to the right) or to the right (direction 1).
    auto firstLine = [&](double y) {
        for (int x = 230; x < 295; ++x)
            if (Distance(page.pixelColor(x, static_cast<int>(y)), Qt::white) > 60) return x;
        return -1;
    };
    const std::pair<double, int> boxes[] = {{20.0, -1}, {200.0, +1}};
    for (const auto& [top, lean] : boxes) {
        int lines = 0;
        bool inLine = false;
        for (int x = 205; x < 295; ++x) {
            const bool red = Distance(page.pixelColor(x, static_cast<int>(top + 30)), Qt::white) > 60;
            // Counting only the change from white to red takes a line that spans several pixels as
            // one.
            if (red && !inLine) ++lines;
            inLine = red;
        }
        EXPECT_NEAR(lines, 90 / 4, 2) << "box at " << top;
        EXPECT_EQ(At(page, 196, top + 30), QColor(Qt::white)) << "hatching clipped to the box at " << top;
        const int here = firstLine(top + 30), below = firstLine(top + 31);
        // C++ keeps the sign of a remainder, hence the second step: from 232 to 231 gives -1, then
        // 3. A line that leaves the searched range gives the same answer: 230, then 233, is again
        // 3.
        const int shift = ((below - here) % 4 + 4) % 4;  // lines repeat every 4 points
        EXPECT_EQ(shift, lean < 0 ? 3 : 1) << "box at " << top;
    }
}

TEST_F(CPDFTest, ShadingFillsTheRectangleOnly) {
    pdf.RectShading(Rect{10, 110, 10, 60}, CColor(BC_GRAY235, CS_RGB), CColor(BC_WHITE, CS_RGB), 1);
    pdf.RectShading(10.0, 100.0, 210.0, 120.0, CColor(BC_PALE_TEAL, CS_RGB), CColor(BC_WHITE, CS_RGB), 0);
    const QImage page = Written();
    // The probes sit one pixel inside the ends of the gradient, where the colour has barely moved
    // from its end value.
    EXPECT_LT(Distance(At(page, 50, 11), QColor(235, 235, 235)), 8) << "option 1: top to bottom";
    EXPECT_LT(Distance(At(page, 50, 59), Qt::white), 8);
    EXPECT_LT(Distance(At(page, 11, 110), QColor(191, 215, 219)), 12) << "option 0: left to right";
    EXPECT_LT(Distance(At(page, 209, 110), Qt::white), 12);
}

TEST_F(CPDFTest, APhotoGoesIntoAOneCellImageTable) {
    // The 30 x 60 photo meets a box 200 wide and 120 high. The smaller scale, 120 / 60 = 2,
    // decides, so it covers x from 100 to 160: 157 is inside, 163 outside. JPEG alters colours
    // slightly, hence the wide tolerance.
    QImage photo(30, 60, QImage::Format_RGB32);  // portrait
    photo.fill(QColor(200, 0, 0));
    ASSERT_TRUE(photo.save(QString::fromStdString(dir.File("photo.jpg"))));
    const int image = pdf.LoadImageW(u"auto", CString::FromUtf8(dir.File("photo.jpg")), u"");
    CString options;
    options.Format(u"margin=0  image=%d colwidth=100 rowspan=3 margin=0  ", image);
    const int table = pdf.AddTableCell(-1, 1, 1, u"", options);
    EXPECT_EQ(pdf.FitTable(table, 100, 100, 300, 220, u""), CString(u"_stop"));
    pdf.DeleteTable(table, u"");
    const QImage page = Written();
    // 120 high, so 60 wide, from the box's top-left corner.
    EXPECT_LT(Distance(At(page, 102, 102), QColor(200, 0, 0)), 40);
    EXPECT_LT(Distance(At(page, 157, 217), QColor(200, 0, 0)), 40);
    EXPECT_EQ(At(page, 163, 150), QColor(Qt::white));
}

TEST_F(CPDFTest, KitFailuresArriveAsCPDFExceptions) {
    const struct {
        const char* what;
        std::function<void()> call;
        const char* mentions;
    } cases[] = {
        {"missing image", [&] { pdf.LoadImageW(u"auto", CString::FromUtf8(dir.File("none.png")), u""); }, "none.png"},
        {"page outside the document", [&] { pdf.resume_page(5); }, "Page 5"},
        {"cell without an image", [&] { pdf.AddTableCell(-1, 1, 1, u"text", u"colwidth=100"); }, "image"},
        {"unknown font",
         [&] {
             platform::pdf::TextStyle style;
             style.font = u"Wingdings 9";
             pdf.create_textflow(u"x", style);
         },
         "Wingdings 9"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no failure";
        } catch (CPDFException* e) {
            EXPECT_GE(e->GetErrMsg().Find(CString::FromUtf8(c.mentions)), 0) << c.what << ": " << e->GetErrMsg();
            // The exception is thrown as a pointer, so leaving the handler does not free it.
            e->Delete();
        }
    }
}

}  // namespace
