/*
 * Checks what settings a text box holds and how it places, fits and measures text. The drawing
 * tests put words on an A4 page, end the document and look the words up in the finished file,
 * comparing their edges in points with the box they were given. Drawing has to come before
 * Written, which closes the document. Where word positions cannot tell the answer, the tests list
 * the fonts of the file or render the page and read pixels.
 */
#include "common/reports/CPDFPageSize.h"
#include "common/reports/CPDFTxtBox.h"
#include "tests/platform/pdf/PdfProbe.h"

using pdfprobe::FindWord;

namespace {

class CPDFTxtBoxTest : public ::testing::Test {
protected:
    pdfprobe::TempDir dir;
    std::string file = dir.File("out.pdf");
    CPDF pdf;

    void SetUp() override {
        pdf.begin_document(file, {});
        pdf.begin_page(CPDFPageSize::kA4Width, CPDFPageSize::kA4Height);
    }
    std::vector<pdfprobe::Word> Written() {
        pdf.end_document();
        return pdfprobe::Words(file, 1);
    }
};

TEST(CTextBox, DefaultsSettersAndCopies) {
    CTextBox box;
    EXPECT_EQ(box.GetFont(), CString(u"Arial"));
    EXPECT_EQ(box.GetFontSize(), 8);
    EXPECT_EQ(box.GetFontColor().GetString(), CString(u"{cmyk 0.000 0.000 0.000 1.000}"));
    EXPECT_EQ(box.GetHAlign(), TXT_ALIGN_LEFT);
    EXPECT_EQ(box.GetVAlign(), TXT_ALIGN_TOP);
    EXPECT_TRUE(box.IsTransparent());
    EXPECT_EQ(box.GetLeading(), 100);

    box.SetFont(u"MS Mincho", 12);
    box.SetFont(u"");  // an empty name keeps the face
    EXPECT_EQ(box.GetFont(), CString(u"MS Mincho"));
    EXPECT_EQ(box.GetFontSize(), 12);
    box.AddTabStop(100, TXT_ALIGN_RIGHT);
    box.AddTabStop(50, TXT_ALIGN_LEFT);
    box.SetFontStyle(TXT_FONT_BOLD_ITALIC);
    box.SetOrientation(TXT_ORIENT_UP);

    CTextBox copy(box);
    CTextBox assigned;
    assigned = box;
    for (const CTextBox* b : {&copy, &assigned}) {
        EXPECT_EQ(b->GetFont(), CString(u"MS Mincho"));
        EXPECT_EQ(b->GetFontStyle(), TXT_FONT_BOLD_ITALIC);
        EXPECT_EQ(b->GetOrientation(), TXT_ORIENT_UP);
        ASSERT_EQ(b->GetTabStops().size(), 2u);
        EXPECT_EQ(b->GetTabStops()[0].position, 100u) << "stops are kept in the order added";
    }
    // Clearing the original after copying shows that a copy has its own list of stops.
    box.RemoveTabs();
    EXPECT_TRUE(box.GetTabStops().empty());
    EXPECT_EQ(copy.GetTabStops().size(), 2u);
}

TEST_F(CPDFTxtBoxTest, DrawAnswersAndReinit) {
    // Draw answers 0 when it drew, 1 when there was nothing to draw and -1 when the box has no
    // document.
    CPDFTxtBox box(&pdf, u"Arial", 14, CColor(BC_RED, CS_RGB), TXT_ALIGN_RIGHT, TXT_ALIGN_BOTTOM);
    EXPECT_EQ(box.Draw(u"", 0, 0, 100, 100), 1) << "an empty text draws nothing";
    EXPECT_EQ(box.Draw(u"Right", 100, 100, 300, 200), 0);
    box.Reinit();
    EXPECT_EQ(box.GetFontSize(), 8);
    EXPECT_EQ(box.GetHAlign(), TXT_ALIGN_LEFT);
    CPDFTxtBox orphan(nullptr);
    EXPECT_EQ(orphan.Draw(u"x", 0, 0, 10, 10), -1);
    EXPECT_EQ(orphan.ProcessText(0, u"x", 0, 0, 10, 10, 0), -1);

    // The flow of ProcessText is the caller's to delete.
    const int flow = box.ProcessText(0, u"Flowing", 100, 300, 300, 400, PDF_TXT_FIT_NONE);
    EXPECT_GE(flow, 0);
    pdf.delete_textflow(flow);
    const auto words = Written();
    const auto right = FindWord(words, "Right");
    // Right and bottom alignment put the word's far corner at the box's corner, 300 and 200. Its
    // height is measured as 1.117 times the font size, here 14 x 1.117 = 15.6.
    EXPECT_NEAR(right.xMax, 300, 1);
    EXPECT_NEAR(right.yMax, 200, 1.5);
    EXPECT_NEAR(right.Height(), 14 * 1.117, 0.5);
    EXPECT_NEAR(FindWord(words, "Flowing").xMin, 100, 1);
}

TEST_F(CPDFTxtBoxTest, StylesMapToTheFacesTheyName) {
    const struct {
        TXT_FONT_STYLE style;
        const char* face;
    } cases[] = {
        {TXT_FONT_NORMAL, "LiberationSans"},
        {TXT_FONT_BOLD, "LiberationSans-Bold"},
        {TXT_FONT_ITALIC, "LiberationSans-Italic"},
        {TXT_FONT_BOLD_ITALIC, "LiberationSans-BoldItalic"},
    };
    // The box keeps its default Arial, which ends up in the file as a Liberation Sans face.
    CPDFTxtBox box(&pdf);
    double y = 100;
    for (const auto& c : cases) {
        box.SetFontStyle(c.style);
        box.Draw(u"Styled", 100, y, 300, y + 20);
        y += 30;
    }
    pdf.end_document();
    const std::string fonts = pdfprobe::Run("pdffonts", {QString::fromStdString(file)}).out;
    // The added blank ends the name; without it "LiberationSans" would also be found in
    // "LiberationSans-Bold" and the normal face would pass unseen.
    for (const auto& c : cases)
        EXPECT_NE(fonts.find(std::string(c.face) + " "), std::string::npos) << c.face << " in\n" << fonts;
}

TEST_F(CPDFTxtBoxTest, MeasuresMatchTheDrawing) {
    CPDFTxtBox box(&pdf);
    box.SetFontSize(10);
    const double width = box.GetTextWidth(u"Measured");
    EXPECT_NEAR(box.GetTextHeight(u"Measured"), 10, 1e-9);
    EXPECT_NEAR(box.GetTextHeight(u"a\nb\nc"), 30, 1e-9) << "0 stands for the page's size";
    box.SetLeading(140);
    // At 140 percent the first line takes 10 points and a further one 14: two lines make 24, and a
    // third would make 38, more than the 25 allowed.
    EXPECT_NEAR(box.GetTextHeight(u"a\nb\nc", 100, 25), 24, 1e-9) << "the lines that fit 25 points";
    // Fitting: a text twice too wide for its box comes out about half its size.
    box.SetLeading(100);
    // The same narrow box is used twice, so only the fit method can explain a difference in size.
    box.Draw(u"Measured", 100, 100, 100 + width / 2, 200, PDF_TXT_FIT_BOX);
    box.Draw(u"Natural", 100, 300, 100 + width / 2, 400, PDF_TXT_FIT_NONE);
    const auto words = Written();
    EXPECT_LE(FindWord(words, "Measured").Width(), width / 2 + 0.5);
    EXPECT_NEAR(FindWord(words, "Natural").Height(), 10 * 1.117, 0.5) << "fit method 0 keeps the size";
}

TEST_F(CPDFTxtBoxTest, TabStopsAndTheMiddleOfTheBox) {
    CPDFTxtBox box(&pdf);
    box.Draw(u"Caption\tValue", 100, 100, 300, 120);  // no stops: the middle, 100 points in
    box.AddTabStop(60, TXT_ALIGN_LEFT);
    box.AddTabStop(150, TXT_ALIGN_RIGHT);
    box.Draw(u"a\tleft\tright", 100, 200, 300, 220);
    const auto words = Written();
    // Stops count from the left edge of the box, not of the page: 100 + 60 = 160 is where "left"
    // starts and 100 + 150 = 250 is where "right" ends. Without stops the value starts at 100 +
    // 200 / 2 = 200.
    EXPECT_NEAR(FindWord(words, "Value").xMin, 200, 1);
    EXPECT_NEAR(FindWord(words, "left").xMin, 160, 1);
    EXPECT_NEAR(FindWord(words, "right").xMax, 250, 1);
}

TEST_F(CPDFTxtBoxTest, JustifiedTextFillsEveryLineButTheLast) {
    CPDFTxtBox box(&pdf);
    box.SetHAlign(TXT_ALIGN_JUSTIFY);
    box.Draw(u"one two three four five six seven eight nine ten eleven twelve", 100, 100, 200, 200);
    const auto words = Written();
    // Stops the test on a short list, which also keeps back() below from being called on an empty
    // one.
    ASSERT_GE(words.size(), 12u);
    int lines = 0;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        // A step down of more than one point means a new line; smaller differences count as the
        // same line.
        if (words[i + 1].yMin > words[i].yMin + 1) {  // words[i] ends a line that is not the last
            EXPECT_NEAR(words[i].xMax, 200, 1) << words[i].text;
            ++lines;
        }
    }
    EXPECT_GE(lines, 2);
    EXPECT_LT(words.back().xMax, 195) << "the last line is not stretched";
}

TEST_F(CPDFTxtBoxTest, OpaqueBoxesHideWhatLiesUnder) {
    pdf.SetColor(u"fill", CColor(BC_BLUE, CS_RGB));
    pdf.Rect(100, 100, 200, 100);
    pdf.Fill();
    CPDFTxtBox box(&pdf);
    box.SetTransparent(false);
    box.SetFontSize(20);
    box.Draw(u"i", 100, 100, 300, 200);
    pdf.end_document();
    const QImage page = pdfprobe::Render(file, 1, dir.File("page"));
    // The background spans the box's width but only the depth of the line: with a 20 point font
    // row 110 is covered and row 150 still shows the blue. Column 280 is far from the narrow
    // letter at the left, so no glyph is hit.
    EXPECT_EQ(page.pixelColor(280, 110), QColor(Qt::white)) << "under the text's line";
    EXPECT_EQ(page.pixelColor(280, 150), QColor(0, 0, 255)) << "below the text's line";
}

}  // namespace
