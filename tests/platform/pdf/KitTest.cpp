/*
 * Exercises a PDF-writing kit through its public calls and judges the finished file from outside,
 * by rendered pixels, extracted words and the reports of command-line PDF tools. A typical test
 * opens a document at the fixture's path, draws, ends the document and only then reads the file,
 * because nothing stands at that path before the end. Coordinates are points from the page's top
 * left with y growing downwards, and a box is left, top, right, bottom. Rendered pages are sampled
 * with those same numbers, so the pixel checks rest on one pixel per point. Failing calls are
 * expected to throw and to leave the kit usable.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "platform/pdf/Kit.h"
#include "tests/platform/pdf/PdfProbe.h"

using namespace platform::pdf;
using pdfprobe::Distance;
using pdfprobe::FindWord;

namespace {

// 210 x 297 mm at 72 points to the inch: 210 / 25.4 * 72 = 595.276 and 297 / 25.4 * 72 = 841.89.
constexpr double kA4Width = 595.276, kA4Height = 841.89;

// GoogleTest builds a new fixture for each test, so the directory, the path and the kit's state do
// not carry over from one test to the next.
class KitTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in order and the file's path is made from it.
    // Destruction runs the other way, so the kit goes while the directory object still exists.
    pdfprobe::TempDir dir;
    std::string file = dir.File("out.pdf");
    Kit kit;

    // The default info serves tests that only draw; those about compression, version or open mode
    // pass their own.
    void Open(const DocumentInfo& info = {}) { kit.begin_document(file, info); }
    // Pages count from 1. The page number is part of the image's name, so renders of two pages do
    // not share a file. Call it only after end_document.
    QImage Page(int page) { return pdfprobe::Render(file, page, dir.File("page" + std::to_string(page))); }
    // Takes points and uses them as pixel indexes. The cast drops the fraction, so y = 18.5 reads
    // pixel row 18, which covers 18 to 19.
    QColor At(const QImage& image, double x, double y) {
        return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
    }
};

// The sizes are read back from the file by page number, which checks both their values and their
// order.
TEST_F(KitTest, PagesKeepTheirExactSizesInOrder) {
    const pdfprobe::Size sizes[] = {
        {kA4Width, kA4Height},          // A4 portrait: neither side a whole number of points
        {841.8897637795276, kA4Width},  // A4 landscape
        {612, 792},                     // Letter
        {100.5, 50.25},                 // odd small page
    };
    Open();
    // No call closes a page: beginning the next one, or ending the document, does that.
    for (const auto& s : sizes) kit.begin_page(s.width, s.height);
    EXPECT_EQ(kit.page_count(), 4);
    kit.end_document();
    ASSERT_EQ(pdfprobe::PageCount(file), 4);
    for (int i = 0; i < 4; ++i) {
        const pdfprobe::Size got = pdfprobe::PageSize(file, i + 1);
        // The tolerance is tight enough to catch rounding to whole points, which would put 595.276
        // off by 0.276.
        EXPECT_NEAR(got.width, sizes[i].width, 0.01) << "page " << i + 1;
        EXPECT_NEAR(got.height, sizes[i].height, 0.01) << "page " << i + 1;
    }
}

// Each compression makes a file that reads back the same: none deflates nothing, and the pages'
// contents take fewer bytes at the default level than at the fastest.
TEST_F(KitTest, EachCompressionWritesTheSameDocument) {
    struct Case {
        const char* name;
        Compression compression;
        bool deflated;
    };
    // File size by case name, compared once all three files have been written.
    std::map<std::string, std::uintmax_t> sizes;
    // Null until the first pass stores its page, which then is the reference for the later ones.
    // The uncompressed case therefore has to stay first in the list.
    QImage first;
    for (const Case c : {Case{"none", Compression::None, false}, Case{"fastest", Compression::Fastest, true},
                         Case{"default", Compression::Default, true}}) {
        DocumentInfo info;
        info.compression = c.compression;
        // Each pass writes to the same path with the same kit, so this also relies on a new
        // document being possible after end_document and on the new file replacing the previous
        // one.
        Open(info);
        kit.begin_page(300, 300);
        kit.setcolor(ColorTarget::Stroke, Color::Rgb(1, 0, 0));
        std::vector<Point> points;
        // A long sine wave gives the page enough content for the levels to differ. It stays on the
        // 300-point page: x runs from 10 to 10 + 1999 * 0.14 = 289.86, y from 50 to 250.
        for (int i = 0; i < 2000; ++i) points.push_back({10 + i * 0.14, 150 + 100 * std::sin(i * 0.05)});
        kit.polyline(points);
        kit.stroke();
        kit.fit_textflow(kit.create_textflow(u"Compressed", TextStyle{}), {10, 10, 200, 30}, Fit::None);
        kit.end_document();
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The search covers the whole file, so without compression no stream at all may name the
        // filter, the embedded font's included.
        EXPECT_EQ(bytes.find("/FlateDecode") != std::string::npos, c.deflated) << c.name;
        const std::string check = pdfprobe::Run("qpdf", {"--check", QString::fromStdString(file)}).out;
        EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << c.name << check;
        EXPECT_NE(pdfprobe::Text(file, 1).find("Compressed"), std::string::npos) << c.name;
        const QImage page = Page(1);
        if (first.isNull())
            first = page;
        else
            EXPECT_TRUE(page == first) << c.name << ": drawn as without compression";
        sizes[c.name] = bytes.size();
    }
    EXPECT_LT(sizes["fastest"], sizes["none"]);
    // Equal sizes pass here; only a default level that comes out larger than the fastest fails.
    EXPECT_LE(sizes["default"], sizes["fastest"]);
}

// Draws one square per colour space and samples it near two opposite corners, so a wrong position,
// size or colour shows up.
TEST_F(KitTest, ShapesLandAtTheirPointsFromTheTopLeftInEachColourSpace) {
    // The expected values are on the 0 to 255 scale: grey 0.25 is 63.75, hence 64, and full
    // magenta plus full yellow gives pure red.
    struct Case {
        const char* what;
        Color color;
        double x, y;  // top-left of a 20 x 20 square
        QColor expected;
    } cases[] = {
        {"grey at the page corner", Color::Gray(0.25), 0, 0, QColor(64, 64, 64)},
        {"rgb", Color::Rgb(1, 0, 0), 100, 200, QColor(255, 0, 0)},
        {"cmyk", Color::Cmyk(0, 1, 1, 0), 300, 400, QColor(255, 0, 0)},
        {"cmyk black at the bottom right", Color::Cmyk(0, 0, 0, 1), kA4Width - 20, kA4Height - 20, QColor(0, 0, 0)},
    };
    Open();
    kit.begin_page(kA4Width, kA4Height);
    for (const Case& c : cases) {
        kit.setcolor(ColorTarget::Fill, c.color);
        // With y = 200 and height -20 the square must cover 200 to 220, not 180 to 200; the
        // samples at y + 2 and y + 18, and the white one at y - 2, tell the two apart.
        kit.rect(c.x, c.y, 20, -20);  // a negative height still extends downwards
        kit.fill();
    }
    kit.end_document();
    const QImage page = Page(1);
    // Stops the test here when rendering failed, since sampling an empty image would only add
    // misleading failures.
    ASSERT_FALSE(page.isNull());
    for (const Case& c : cases) {
        // The samples sit 2 points inside the edges to keep clear of blended edge pixels, and the
        // distance leaves room for colour conversion.
        EXPECT_LT(Distance(At(page, c.x + 2, c.y + 2), c.expected), 12) << c.what << " inside, near its top-left";
        EXPECT_LT(Distance(At(page, c.x + 18, c.y + 18), c.expected), 12) << c.what << " inside, near its bottom-right";
        // The first square starts at y = 0, where a sample 2 points higher would fall off the
        // image.
        if (c.y >= 2) {
            EXPECT_EQ(At(page, c.x + 10, c.y - 2), QColor(Qt::white)) << c.what << " above";
        }
    }
}

TEST_F(KitTest, ClipAndStateEndWithRestoreAndWithThePage) {
    Open();
    kit.begin_page(200, 200);
    kit.setcolor(ColorTarget::Fill, Color::Rgb(0, 0, 1));
    // Saved after blue is set and before the clip and the red, so restore has to bring back blue
    // and drop the clip together.
    kit.save();
    kit.rect(0, 0, 50, 50);
    kit.clip();
    kit.setcolor(ColorTarget::Fill, Color::Rgb(1, 0, 0));
    kit.rect(0, 0, 100, 100);
    kit.fill();  // only its clipped quarter shows
    kit.restore();
    kit.rect(120, 120, 20, 20);
    kit.fill();  // blue again, and unclipped
    kit.save();
    kit.rect(0, 0, 10, 10);
    kit.clip();  // left open on purpose: the page's end closes it
    kit.begin_page(200, 200);
    kit.rect(150, 150, 20, 20);
    kit.fill();  // default black on a new page, outside the old clip
    kit.end_document();

    const QImage one = Page(1), two = Page(2);
    EXPECT_LT(Distance(At(one, 25, 25), Qt::red), 12);
    // (75, 75) lies inside the red 100-point square but outside the 50-point clip, so red here
    // would mean the clip had no effect.
    EXPECT_EQ(At(one, 75, 75), QColor(Qt::white));
    EXPECT_LT(Distance(At(one, 130, 130), Qt::blue), 12);
    // The square on page two lies wholly outside the 10-point clip left open on page one; a clip
    // that leaked would hide it, and a colour that leaked would turn it blue.
    EXPECT_LT(Distance(At(two, 160, 160), Qt::black), 12);
}

// Returning to an earlier page adds to its content but brings back neither the colour set there
// before nor a path begun on another page.
TEST_F(KitTest, ResumedPageTakesLaterDrawingWithAFreshState) {
    Open();
    kit.begin_page(100, 100);
    kit.setcolor(ColorTarget::Fill, Color::Rgb(1, 0, 0));
    kit.begin_page(100, 100);
    kit.begin_page(100, 100);
    // Leaves an unfinished path on page 3, to be dropped by the move to page 1.
    kit.moveto(5, 5);
    EXPECT_TRUE(kit.has_path());
    kit.resume_page(1);
    EXPECT_EQ(kit.current_page(), 1);
    EXPECT_FALSE(kit.has_path()) << "a path does not follow to another page";
    kit.rect(10, 10, 20, 20);
    kit.fill();
    // Page 3 is the last valid number, so 4 and 0 are the nearest values outside the range on
    // either side. After both refusals the document must still end normally.
    kit.resume_page(3);
    EXPECT_THROW(kit.resume_page(4), Error);
    EXPECT_THROW(kit.resume_page(0), Error);
    kit.end_document();
    EXPECT_LT(Distance(At(Page(1), 20, 20), Qt::black), 12);  // the red was set in the earlier stay
    // Page 2 was begun but never drawn on, so ink here would mean the square went to the wrong
    // page.
    EXPECT_EQ(At(Page(2), 20, 20), QColor(Qt::white));
}

TEST_F(KitTest, LineWidthDashAndCapArePoints) {
    Open();
    kit.begin_page(200, 100);
    // A line is centred on its path: 4 points wide at y = 20 covers 18 to 22, so rows 18 and 21
    // are dark and row 24 is white.
    kit.setlinewidth(4);
    kit.moveto(10, 20);
    kit.lineto(190, 20);
    kit.stroke();
    kit.setlinewidth(2);
    // Set after the first line is stroked, so only the second is dashed. From x = 10 the dashes
    // cover 10 to 20, 30 to 40 and 50 to 60, and the samples at 15, 35 and 55 hit their middles.
    kit.setdash(10, 10);
    kit.moveto(10, 60);
    kit.lineto(190, 60);
    kit.stroke();
    kit.end_document();
    const QImage page = Page(1);
    EXPECT_LT(Distance(At(page, 100, 18.5), Qt::black), 40) << "inside the 4-point line";
    EXPECT_LT(Distance(At(page, 100, 21.5), Qt::black), 40) << "inside the 4-point line";
    EXPECT_EQ(At(page, 100, 24), QColor(Qt::white)) << "beyond the 4-point line";
    EXPECT_EQ(At(page, 5, 20), QColor(Qt::white)) << "butt cap: nothing before the start";
    for (int x : {15, 35, 55})  // dashes 10 points long, gaps 10 points
        EXPECT_LT(Distance(At(page, x, 60), Qt::black), 40) << "dash at " << x;
    // The middles of the gaps 20 to 30, 40 to 50 and 60 to 70.
    for (int x : {25, 45, 65}) EXPECT_EQ(At(page, x, 60), QColor(Qt::white)) << "gap at " << x;
}

// The last argument of shade_box picks the direction: false runs the first colour to the second
// from left to right, true from top to bottom.
TEST_F(KitTest, AxialShadingRunsAcrossOrDown) {
    Open();
    kit.begin_page(300, 300);
    kit.shade_box({0, 0, 200, 50}, Color::Rgb(1, 0, 0), Color::Rgb(1, 1, 1), false);
    kit.shade_box({0, 100, 50, 300}, Color::Rgb(0, 0, 1), Color::Rgb(1, 1, 1), true);
    // Filled without choosing a colour, so the black expected below also shows that shading leaves
    // the fill colour alone.
    kit.rect(250, 250, 20, 20);
    kit.fill();  // the shading's clip is gone
    kit.end_document();
    const QImage page = Page(1);
    EXPECT_LT(Distance(At(page, 2, 25), Qt::red), 30);
    // Halfway across the box the colour is the mean of red and white: (255, 127.5, 127.5).
    EXPECT_LT(Distance(At(page, 100, 25), QColor(255, 128, 128)), 30);
    EXPECT_LT(Distance(At(page, 197, 25), Qt::white), 30);
    EXPECT_LT(Distance(At(page, 25, 102), Qt::blue), 30);
    // y = 200 is halfway between the box's top at 100 and its bottom at 300, so blue is mixed
    // evenly with white.
    EXPECT_LT(Distance(At(page, 25, 200), QColor(128, 128, 255)), 30);
    EXPECT_LT(Distance(At(page, 260, 260), Qt::black), 12);
}

// A 1 x 1 GIF89a of one red pixel (Qt writes no GIF, so the bytes are here).
const unsigned char kRedGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61,  // "GIF89a"
    0x01, 0x00, 0x01, 0x00,              // 1 x 1 pixels
    0x80, 0x00, 0x00,                    // global table of 2 colours, background 0, aspect 0
    0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,  // colour 0 red, colour 1 black
    0x2C, 0x00, 0x00, 0x00, 0x00,        // image at (0, 0)
    0x01, 0x00, 0x01, 0x00, 0x00,        // 1 x 1, no local table
    0x02, 0x02, 0x44, 0x01, 0x00,        // LZW minimum code 2, one block: clear, 0, end
    0x3B,                                // trailer
};

// One picture in three formats, plus a GIF placed through a table, checks that scaling keeps the
// proportions and that spare room is left at the bottom of the box.
TEST_F(KitTest, ImagesOfEachFormatFitTheirBoxKeepingTheirShape) {
    QImage wide(40, 20, QImage::Format_RGB32);  // twice as wide as high
    wide.fill(QColor(0, 128, 0));
    ASSERT_TRUE(wide.save(QString::fromStdString(dir.File("wide.png"))));
    ASSERT_TRUE(wide.save(QString::fromStdString(dir.File("wide.jpg"))));
    ASSERT_TRUE(wide.save(QString::fromStdString(dir.File("wide.bmp"))));
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the image is loaded.
    std::ofstream(dir.File("red.gif"), std::ios::binary).write(reinterpret_cast<const char*>(kRedGif), sizeof kRedGif);

    Open();
    kit.begin_page(400, 400);
    const std::pair<const char*, double> boxes[] = {{"wide.png", 0}, {"wide.jpg", 100}, {"wide.bmp", 200}};
    for (const auto& [name, y] : boxes) {
        const int image = kit.load_image(dir.File(name));
        EXPECT_EQ(kit.image_width(image), 40);
        // 40 x 20 pixels in an 80 x 80 box scale by 2 to 80 x 40. The picture covers y to y + 40,
        // so y + 20 samples it and y + 60 the empty part.
        kit.fit_image(image, {0, y, 80, y + 80});  // a square box: the picture takes its top half
    }
    // The image table: one cell placed into a box, as the patient page places its photo.
    const int gif = kit.load_image(dir.File("red.gif"));
    // Passing -1 as the table starts a new one, and the number returned stands for it in fit_table
    // and delete_table.
    const int table = kit.add_table_cell(-1, 1, 1, TableCell{gif, 0, 3});
    // The box is 60 wide and 100 high, so the square picture becomes 60 x 60 and ends at y = 360:
    // red at 330, white at 380.
    EXPECT_TRUE(kit.fit_table(table, {200, 300, 260, 400}));
    kit.delete_table(table);
    kit.end_document();

    const QImage page = Page(1);
    for (const auto& [name, y] : boxes) {
        // The wide tolerance allows for JPEG, which is lossy and need not return the exact green.
        EXPECT_LT(Distance(At(page, 40, y + 20), QColor(0, 128, 0)), 40) << name;
        EXPECT_EQ(At(page, 40, y + 60), QColor(Qt::white)) << name << ": below the picture";
    }
    EXPECT_LT(Distance(At(page, 230, 330), Qt::red), 12);
    EXPECT_EQ(At(page, 230, 380), QColor(Qt::white)) << "the square picture fills only the box's width";
}

// Checks three pairings of horizontal and vertical alignment by measuring where the extracted
// words lie against the edges or the middle of their boxes.
TEST_F(KitTest, TextIsAlignedInItsBox) {
    Open();
    kit.begin_page(kA4Width, kA4Height);
    struct Case {
        const char* word;
        HAlign h;
        VAlign v;
        Box box;
    } cases[] = {
        {"LeftTop", HAlign::Left, VAlign::Top, {100, 100, 300, 200}},
        {"CentreMiddle", HAlign::Center, VAlign::Center, {100, 250, 300, 350}},
        {"RightBottom", HAlign::Right, VAlign::Bottom, {100, 400, 300, 500}},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.size = 10;
        style.hAlign = c.h;
        style.vAlign = c.v;
        // Widens the word char by char, which is right only for ASCII.
        const int flow = kit.create_textflow(std::u16string(c.word, c.word + std::strlen(c.word)), style);
        EXPECT_TRUE(kit.fit_textflow(flow, c.box, Fit::None).complete);
        // Deleting the flow before the document ends must not take away text already placed, as
        // the words are looked up in the file afterwards.
        kit.delete_textflow(flow);
    }
    kit.end_document();
    const auto words = pdfprobe::Words(file, 1);
    const auto lt = FindWord(words, "LeftTop"), cm = FindWord(words, "CentreMiddle"),
               rb = FindWord(words, "RightBottom");
    EXPECT_NEAR(lt.xMin, 100, 1.5);
    EXPECT_NEAR(lt.yMin, 100, 1.5);
    // The box runs from 100 to 300 across and from 250 to 350 down, so its middle is (200, 300).
    EXPECT_NEAR((cm.xMin + cm.xMax) / 2, 200, 1.5);
    EXPECT_NEAR((cm.yMin + cm.yMax) / 2, 300, 1.5);
    EXPECT_NEAR(rb.xMax, 300, 1.5);
    EXPECT_NEAR(rb.yMax, 500, 1.5);
}

// A flow remembers how far it has been placed: a second fit_textflow on the same flow goes on with
// the text the first box could not hold.
TEST_F(KitTest, FlowsWrapBreakAtNewlinesAndContinueInTheNextBox) {
    Open();
    kit.begin_page(kA4Width, kA4Height);
    TextStyle style;
    style.size = 10;
    // Leading is a percentage of the font size: 150 at size 10 gives a pitch of 15 points.
    style.leading = 150;
    // The carriage return and newline must count as one break; an extra empty line between them
    // would make the second box report two lines.
    const int flow = kit.create_textflow(u"alpha beta gamma delta\r\nepsilon", style);
    // 60 points hold two of the words a line; 25 points hold two lines of 15-point pitch.
    const FitResult first = kit.fit_textflow(flow, {100, 100, 160, 125}, Fit::None);
    EXPECT_FALSE(first.complete);
    EXPECT_EQ(first.lines, 2);
    // The first line takes the font size and later ones the pitch: 10 + 15 = 25, exactly the box's
    // height. A third line would need 40.
    EXPECT_NEAR(first.height, 25, 0.01);
    const FitResult second = kit.fit_textflow(flow, {300, 100, 360, 200}, Fit::None);
    EXPECT_TRUE(second.complete);
    EXPECT_EQ(second.lines, 1);
    kit.delete_textflow(flow);
    kit.end_document();

    const auto words = pdfprobe::Words(file, 1);
    const auto alpha = FindWord(words, "alpha"), gamma = FindWord(words, "gamma"), epsilon = FindWord(words, "epsilon");
    EXPECT_NEAR(gamma.xMin, 100, 1.5);
    EXPECT_NEAR(gamma.yMin - alpha.yMin, 15, 0.5) << "line pitch = leading x size";
    EXPECT_NEAR(epsilon.xMin, 300, 1.5) << "the rest flowed into the second box";
    // Both boxes start at y = 100, so the first line of each lies at the same height.
    EXPECT_NEAR(epsilon.yMin, alpha.yMin, 0.5);
    EXPECT_NEAR(FindWord(words, "delta").yMin, gamma.yMin, 0.5);
}

// Stops are measured from the box's left edge, not from the page: with the box at 50, stops 100,
// 200 and 300 fall at 150, 250 and 350.
TEST_F(KitTest, TabStopsPlaceTheColumns) {
    Open();
    kit.begin_page(kA4Width, kA4Height);
    TextStyle style;
    style.size = 10;
    style.tabs = {
        {200, TabKind::Right}, {100, TabKind::Left}, {300, TabKind::Center}};  // order of adding does not matter
    int flow = kit.create_textflow(u"one\ttwo\tthree\tfour", style);
    kit.fit_textflow(flow, {50, 100, 550, 150}, Fit::None);
    // Without stops the tab goes to the middle of the box from 50 to 250, which is 150.
    style.tabs.clear();  // no stops: the middle of the box
    flow = kit.create_textflow(u"left\tmiddle", style);
    kit.fit_textflow(flow, {50, 200, 250, 250}, Fit::None);
    kit.end_document();
    const auto words = pdfprobe::Words(file, 1);
    EXPECT_NEAR(FindWord(words, "one").xMin, 50, 1.5);
    EXPECT_NEAR(FindWord(words, "two").xMin, 150, 1.5);
    // A right stop fixes where the word ends, so its right edge is checked; for the centre stop
    // below it is the word's middle.
    EXPECT_NEAR(FindWord(words, "three").xMax, 250, 1.5);
    const auto four = FindWord(words, "four");
    EXPECT_NEAR((four.xMin + four.xMax) / 2, 350, 1.5);
    EXPECT_NEAR(FindWord(words, "middle").xMin, 150, 1.5);
}

// Covers both ends of shrinking: a text that fits at a smaller size, and one that does not fit
// even at the smallest.
TEST_F(KitTest, ShrinkToBoxLowersTheSizeUntilTheTextFits) {
    Open();
    kit.begin_page(kA4Width, kA4Height);
    TextStyle style;
    style.size = 20;
    const std::u16string text = u"Shrinking";
    const double natural = kit.text_width(text, style);
    int flow = kit.create_textflow(text, style);
    // The box is half as wide as the text at size 20, and width grows with size, so the answer
    // lies near 10. The lower bound of 9 catches shrinking further than needed.
    const FitResult fit = kit.fit_textflow(flow, {100, 100, 100 + natural / 2, 200}, Fit::ShrinkToBox);
    EXPECT_TRUE(fit.complete);
    EXPECT_LE(fit.fontSize, 10);
    EXPECT_GT(fit.fontSize, 9);
    // At the floor of 4 points whatever does not fit is left over.
    flow = kit.create_textflow(u"a b c d e f g h i j", style);
    // The box is 3 points high, less than one line at size 4, so shrinking runs down to its floor
    // and stops there.
    const FitResult tiny = kit.fit_textflow(flow, {100, 300, 300, 303}, Fit::ShrinkToBox);
    EXPECT_EQ(tiny.fontSize, 4);
    kit.end_document();
    const auto word = FindWord(pdfprobe::Words(file, 1), "Shrinking");
    EXPECT_LE(word.Width(), natural / 2 + 0.5);
}

// For Up and Down the lines run along the box's height, so the extracted word's height, not its
// width, must match the measured text width.
TEST_F(KitTest, TurnedTextRunsAlongTheBoxHeight) {
    Open();
    kit.begin_page(kA4Width, kA4Height);
    TextStyle style;
    style.size = 10;
    const std::pair<const char16_t*, Orientation> turns[] = {
        {u"Down", Orientation::Down}, {u"Up", Orientation::Up}, {u"Flip", Orientation::UpsideDown}};
    // The boxes are 20 wide and start at 100, 200 and 300, which gives the edges expected below:
    // 120 for Down, 200 for Up and 320 for Flip.
    double x = 100;
    for (const auto& [word, orientation] : turns) {
        style.orientation = orientation;
        kit.fit_textflow(kit.create_textflow(word, style), {x, 100, x + 20, 300}, Fit::None);
        x += 100;
    }
    kit.end_document();
    const auto words = pdfprobe::Words(file, 1);
    const auto down = FindWord(words, "Down"), up = FindWord(words, "Up"), flip = FindWord(words, "Flip");
    // The loop left the style upside down; it is reset so that the reference widths are those of
    // unturned text.
    style.orientation = Orientation::Normal;
    EXPECT_NEAR(down.Height(), kit.text_width(u"Down", style), 1.5) << "down: as tall as the word is long";
    EXPECT_NEAR(down.xMax, 120, 1.5) << "down: its top faces the box's right edge";
    EXPECT_NEAR(down.yMin, 100, 1.5) << "down: it starts at the box's top";
    EXPECT_NEAR(up.Height(), kit.text_width(u"Up", style), 1.5);
    EXPECT_NEAR(up.xMin, 200, 1.5) << "up: its top faces the box's left edge";
    EXPECT_NEAR(up.yMax, 300, 1.5) << "up: it starts at the box's bottom";
    EXPECT_NEAR(flip.Width(), kit.text_width(u"Flip", style), 1.5);
    EXPECT_NEAR(flip.xMax, 320, 1.5) << "upside down: it starts at the box's right";
    EXPECT_NEAR(flip.yMax, 300, 1.5) << "upside down: its top faces the box's bottom";
}

// Runs without opening a document: measuring needs only the text and the style.
TEST_F(KitTest, MeasuresAgreeWithWhatIsDrawn) {
    TextStyle style;
    style.size = 12;
    // A last argument of 0 sets no height limit. One line is as high as the font size; leading
    // adds nothing until there is a second line.
    EXPECT_NEAR(kit.text_height(u"one line", style, 500, 0), 12, 1e-9);
    style.leading = 140;
    // At 140 percent the pitch is 12 * 1.4 = 16.8, so three lines take 12 + 33.6 = 45.6 points.
    EXPECT_NEAR(kit.text_height(u"one\ntwo\nthree", style, 500, 0), 12 + 2 * 16.8, 1e-9);
    // Two lines take 28.8 and fit into 30; the third would reach 45.6 and is left out whole.
    EXPECT_NEAR(kit.text_height(u"one\ntwo\nthree", style, 500, 30), 12 + 16.8, 1e-9)
        << "whole lines within the height";
    const double one = kit.text_width(u"Width", style);
    style.bold = true;
    EXPECT_GT(kit.text_width(u"Width", style), one);
    EXPECT_NEAR(kit.text_width(u"Width\nWidth Width", style), kit.text_width(u"Width Width", style), 1e-9)
        << "the widest line";
}

// Extraction shows that glyphs map back to their characters, and the font list shows which faces
// really stand in for the requested names.
TEST_F(KitTest, FontsAreEmbeddedAndJapaneseAndSymbolsSurviveExtraction) {
    Open();
    kit.begin_page(kA4Width, kA4Height);
    TextStyle style;
    style.size = 12;
    kit.fit_textflow(kit.create_textflow(u"Pressure 12 cmH2O \u00b0 \u00d8 \u2122", style), {50, 50, 500, 100},
                     Fit::None);
    style.font = u"MS Mincho";
    style.bold = true;  // the Japanese face has no bold: drawn normal
    kit.fit_textflow(kit.create_textflow(u"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8", style),
                     {50, 150, 500, 200}, Fit::None);
    kit.end_document();

    const std::string text = pdfprobe::Text(file);
    EXPECT_NE(text.find("Pressure 12 cmH2O \u00b0 \u00d8 \u2122"), std::string::npos) << text;
    EXPECT_NE(text.find("\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8"), std::string::npos) << text;
    const std::string fonts = pdfprobe::Run("pdffonts", {QString::fromStdString(file)}).out;
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("IPAMincho"), std::string::npos) << fonts;
    std::istringstream lines(fonts);
    std::string line;
    // The first two lines of the pdffonts output are the column titles and a rule, so fonts start
    // at index 2.
    for (int i = 0; std::getline(lines, line); ++i)
        if (i >= 2) {
            EXPECT_NE(line.find("yes"), std::string::npos) << "not embedded: " << line;
        }
    // Only the glyphs shown are embedded: the Japanese face alone is megabytes.
    EXPECT_LT(std::filesystem::file_size(file), 60'000u);
}

// A word ends where the layout put the next one's space: the widths the file gives its glyphs are
// the layout's advances.
TEST_F(KitTest, GlyphWidthsInTheFileAreTheLayoutsAdvances) {
    // Each case is one face, size and weight; the fractional size and the bold face are there to
    // bring out rounded or mismatched widths.
    struct Case {
        const char16_t* font;
        double size;
        bool bold;
    };
    const Case cases[] = {
        {u"Arial", 8, false}, {u"Arial", 9.5, true}, {u"Times New Roman", 12, false}, {u"Verdana", 7, false}};
    Open();
    kit.begin_page(kA4Width, kA4Height);
    std::vector<double> spaces;
    double y = 50;
    for (const Case& c : cases) {
        TextStyle style;
        style.font = c.font;
        style.size = c.size;
        style.bold = c.bold;
        // The letters cancel out, which leaves the advance the layout gives to a space in this
        // style.
        spaces.push_back(kit.text_width(u"a a", style) - kit.text_width(u"aa", style));
        kit.fit_textflow(kit.create_textflow(u"Minimum Minimum", style), {50, y, 400, y + 30}, Fit::None);
        y += 50;
    }
    kit.end_document();
    const auto words = pdfprobe::Words(file, 1);
    // Must hold before the loop, which reads two words per case: four cases need eight words.
    ASSERT_EQ(words.size(), 2 * std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Words come in the order drawn, two a line, so case 2 owns words 4 and 5.
        const pdfprobe::Word& first = words[2 * i];
        const pdfprobe::Word& second = words[2 * i + 1];
        EXPECT_NEAR(first.xMin, 50, 0.01) << "case " << i;
        // The second word starts where the layout put it, while the first ends where the file's
        // glyph widths say. The gap equals the space only if both agree.
        EXPECT_NEAR(second.xMin - first.xMax, spaces[i], 0.02) << "case " << i;
        EXPECT_NEAR(second.Width(), first.Width(), 0.01) << "case " << i;
    }
}

// Mixes image transparency, a repeated image, a shading inside a circular clip, turned text and a
// return to an earlier page, then checks structure and pixels.
TEST_F(KitTest, EveryKindOfDrawingMakesAWellFormedFile) {
    // Left half opaque red, right half transparent: the blue under it shows through.
    QImage half(40, 20, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the half that is not painted has to be cleared
    // explicitly.
    half.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) half.setPixelColor(x, y, Qt::red);
    ASSERT_TRUE(half.save(QString::fromStdString(dir.File("half.png"))));
    Open();
    kit.begin_page(300, 300);
    kit.setcolor(ColorTarget::Fill, Color::Rgb(0, 0, 1));
    kit.rect(100, 100, 80, 40);
    kit.fill();
    const int image = kit.load_image(dir.File("half.png"));
    // Scaled by 2, the red half covers x from 100 to 140 and the transparent half 140 to 180,
    // which is why 110 must be red and 170 must show the blue below.
    kit.fit_image(image, {100, 100, 180, 140});
    kit.fit_image(image, {200, 200, 240, 220});  // the same picture again, written once
    kit.save();
    kit.setdash(2, 2);
    kit.circle(50, 50, 20);
    kit.clip();
    kit.shade_box({0, 0, 100, 100}, Color::Gray(0), Color::Cmyk(0, 1, 1, 0), true);
    kit.restore();
    TextStyle style;
    style.orientation = Orientation::Up;
    kit.fit_textflow(kit.create_textflow(u"Turned", style), {10, 150, 30, 290}, Fit::None);
    kit.begin_page(200, 200);
    // Page 1 is now drawn in two stays with page 2 begun in between; both stays must end up on the
    // same page, without adding a third.
    kit.resume_page(1);
    style.orientation = Orientation::Normal;
    kit.fit_textflow(kit.create_textflow(u"Later", style), {200, 20, 290, 40}, Fit::None);
    kit.end_document();

    const std::string check = pdfprobe::Run("qpdf", {"--check", QString::fromStdString(file)}).out;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    // Warnings are looked for separately, so a file that qpdf reads but grumbles about fails too.
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
    const QImage page = Page(1);
    EXPECT_LT(Distance(At(page, 110, 120), Qt::red), 12);
    EXPECT_LT(Distance(At(page, 170, 120), Qt::blue), 12) << "under the transparent half";
    // x = 230 is in the transparent half of the second copy, with nothing beneath it but the page.
    EXPECT_EQ(At(page, 230, 210), QColor(Qt::white));
    EXPECT_NE(pdfprobe::Text(file, 1).find("Later"), std::string::npos);
    EXPECT_EQ(pdfprobe::PageCount(file), 2);
}

// Japanese in a Latin face falls back to the Japanese face, which has neither bold nor italic: the
// drawing gives its glyphs the weight and the slant the text asked for.
TEST_F(KitTest, AFaceWithoutBoldOrItalicIsEmboldenedAndSlanted) {
    Open();
    kit.begin_page(300, 200);
    TextStyle style;
    style.size = 24;
    // Boxes of equal size and left edge, 50 points apart, so the same text can be compared in
    // regular, bold and italic.
    const Box boxes[] = {{20, 20, 280, 60}, {20, 70, 280, 110}, {20, 120, 280, 160}};
    kit.fit_textflow(kit.create_textflow(u"\u65e5\u672c\u8a9e", style), boxes[0], Fit::None);
    style.bold = true;
    kit.fit_textflow(kit.create_textflow(u"\u65e5\u672c\u8a9e", style), boxes[1], Fit::None);
    style.bold = false;
    style.italic = true;
    kit.fit_textflow(kit.create_textflow(u"\u65e5\u672c\u8a9e", style), boxes[2], Fit::None);
    kit.end_document();

    const QImage page = Page(1);
    ASSERT_FALSE(page.isNull());
    // The two positions are gathered as sums while counting and divided into means at the end.
    struct Ink {
        int dots = 0;
        double topX = 0, bottomX = 0;  // mean x of the ink in the upper and the lower half
    };
    auto inkOf = [&](const Box& b) {
        Ink ink;
        int top = 0, bottom = 0;
        // For the first box, which starts at 20, the dividing row is 34: rows 20 to 33 count as
        // upper, the rest as lower.
        const int middle = static_cast<int>(b.top + 14);  // the middle of a 24-point line
        for (int y = static_cast<int>(b.top); y < static_cast<int>(b.bottom); ++y)
            for (int x = static_cast<int>(b.left); x < static_cast<int>(b.right); ++x)
                if (qGray(page.pixel(x, y)) < 128) {
                    ++ink.dots;
                    (y < middle ? ink.topX : ink.bottomX) += x;
                    ++(y < middle ? top : bottom);
                }
        // A half without ink keeps 0 rather than dividing by zero.
        if (top) ink.topX /= top;
        if (bottom) ink.bottomX /= bottom;
        return ink;
    };
    const Ink regular = inkOf(boxes[0]), bold = inkOf(boxes[1]), italic = inkOf(boxes[2]);
    // Requires real ink first, since the ratios and means below say nothing about an empty box.
    ASSERT_GT(regular.dots, 100);
    EXPECT_GT(bold.dots, regular.dots * 1.15) << "heavier strokes";
    // Even upright glyphs can have more ink on one side at the top, so their own offset is
    // subtracted. x grows to the right, hence a positive rest means a lean to the right.
    EXPECT_GT((italic.topX - italic.bottomX) - (regular.topX - regular.bottomX), 1.0) << "the tops lean right";
    EXPECT_NE(pdfprobe::Text(file).find("\u65e5\u672c\u8a9e"), std::string::npos);
}

// Any order of the kit's calls makes a file that readers take without a complaint: saves left open
// at a page's end, clips, returns to earlier pages, text of several faces and turns, images.
TEST_F(KitTest, ShuffledDrawingStillMakesAWellFormedFile) {
    QImage picture(8, 6, QImage::Format_ARGB32);
    picture.fill(QColor(0, 128, 0, 128));
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.File("p.png"))));
    // A fixed seed makes the same build repeat the same 600 steps, so a failure can be reproduced.
    std::mt19937 random(20261227);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Gives 0 to 399.99 in hundredths. That lies on the first page of 420 points, but later pages
    // may be as small as 200, so some drawing falls off the page.
    auto at = [&] { return static_cast<double>(pick(400)) + pick(100) / 100.0; };
    const char16_t* faces[] = {u"Arial", u"Times New Roman", u"MS Mincho", u"Verdana"};
    const char16_t* texts[] = {u"Pressure 12.5", u"\u65e5\u672c\u8a9e", u"a\tb\tc", u"one two three four five six",
                               u""};
    Open();
    kit.begin_page(420, 420);
    const int image = kit.load_image(dir.File("p.png"));
    // Counts the saves open in the current stay, because restore without a save throws. Counting
    // too few merely skips a restore; counting too many would end the test.
    int saves = 0;
    for (int step = 0; step < 600; ++step) {
        switch (pick(14)) {
            case 0:
                kit.save();
                ++saves;
                break;
            case 1:
                if (saves > 0) {
                    kit.restore();
                    --saves;
                }
                break;
            case 2:
                // Width or height can be 0, so an empty clip area is among the cases tried.
                kit.rect(at(), at(), pick(80), pick(80));
                kit.clip();
                break;
            case 3:
                kit.setcolor(static_cast<ColorTarget>(pick(3)), Color::Cmyk(pick(2), 0.5, pick(2), 0.1));
                kit.setlinewidth(pick(30) / 10.0);
                // Dash and gap each run from 0 to 2, so zero lengths are included.
                kit.setdash(pick(3), pick(3));
                break;
            case 4:
                kit.moveto(at(), at());
                kit.curveto(at(), at(), at(), at(), at(), at());
                kit.lineto(at(), at());
                kit.closepath();
                // A path is built and used up within its own step, so none is left waiting for the
                // next one.
                pick(2) ? kit.stroke() : kit.fill_stroke();
                break;
            case 5:
                kit.circle(at(), at(), pick(40));
                kit.fill();
                break;
            case 6:
                // The four edges are drawn independently, so right may be less than left and
                // bottom less than top; such boxes must not spoil the file either. The same goes
                // for the image below.
                kit.shade_box({at(), at(), at(), at()}, Color::Gray(pick(2)), Color::Rgb(1, 0, 0), pick(2) == 0);
                break;
            case 7:
                kit.fit_image(image, {at(), at(), at(), at()});
                break;
            case 8:
            // Two of the fourteen picks lead here, which makes text twice as frequent as the other
            // kinds of step.
            case 9: {
                TextStyle style;
                style.font = faces[pick(4)];
                style.size = 4 + pick(20);
                style.bold = pick(2);
                style.italic = pick(2);
                style.orientation = static_cast<Orientation>(pick(4));
                style.opaque = pick(2);
                style.hAlign = static_cast<HAlign>(pick(4));
                const int flow = kit.create_textflow(texts[pick(5)], style);
                const double x = at(), y = at();
                // The box is up to 149 wide and 59 high and may have no extent at all, so both fit
                // modes also meet text that cannot fit.
                kit.fit_textflow(flow, {x, y, x + pick(150), y + pick(60)}, pick(2) ? Fit::ShrinkToBox : Fit::None);
                kit.delete_textflow(flow);
                break;
            }
            case 10:
                // One step in 14 comes here and one in four of those adds a page: about 600 / 56,
                // or some ten new pages in a run.
                if (pick(4) == 0) {
                    kit.begin_page(200 + pick(400), 200 + pick(400));
                    saves = 0;
                }
                break;
            case 11:
                // Gives a number from 1 to the page count, the current page included. Open saves
                // end with the stay, so the counter restarts.
                kit.resume_page(1 + pick(kit.page_count()));
                saves = 0;
                break;
            case 12:
                kit.polyline({{at(), at()}, {at(), at()}, {at(), at()}});
                kit.stroke();
                break;
            default:
                // A path begun and then dropped without painting.
                kit.moveto(at(), at());
                kit.endpath();
                break;
        }
    }
    // A last stay starts afresh: black, unclipped, whatever the earlier ones left open.
    kit.resume_page(1);
    // Drawn last, so nothing covers it, and within the 420-point first page; the sample at 407 is
    // near the middle of 400 to 415.
    kit.rect(400, 400, 15, 15);
    kit.fill();
    kit.end_document();

    const std::string check = pdfprobe::Run("qpdf", {"--check", QString::fromStdString(file)}).out;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
    EXPECT_LT(Distance(At(Page(1), 407, 407), Qt::black), 12);
    // Run directly to get at the exit code and the error output. It renders all pages, at a coarse
    // 20 dots per inch to keep that quick.
    QProcess render;
    render.start("pdftoppm", {"-png", "-r", "20", QString::fromStdString(file), QString::fromStdString(dir.File("r"))});
    ASSERT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0);
    EXPECT_EQ(render.readAllStandardError().toStdString(), "") << "the reader complained";
    EXPECT_NE(pdfprobe::Text(file).find("Pressure"), std::string::npos);
}

// Protection is handed over when the document is ended; drawing goes on as usual before that.
TEST_F(KitTest, ProtectedDocumentOpensOnlyWithItsPasswordAndRefusesCopying) {
    Open();
    kit.begin_page(kA4Width, kA4Height);
    // Of the three permissions only the first is granted, which the tool reports as printing
    // allowed while extraction and modification are not.
    const Protection protection{"user secret", "owner secret", true, false, false};
    kit.end_document(&protection);

    // An empty answer means the tool could not open the file, without a password or with a wrong
    // one.
    EXPECT_EQ(pdfprobe::Info(file, "Pages"), "") << "opened without the password";
    EXPECT_EQ(pdfprobe::Info(file, "Pages", "wrong"), "");
    EXPECT_EQ(pdfprobe::Info(file, "Pages", "user secret"), "1");
    const std::string check =
        pdfprobe::Run("qpdf", {"--check", "--password=user secret", QString::fromStdString(file)}).out;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    const std::string encryption =
        pdfprobe::Run("qpdf", {"--show-encryption", "--password=user secret", QString::fromStdString(file)}).out;
    // Revision 6 of the standard security handler is the one that encrypts with 256-bit AES.
    EXPECT_NE(encryption.find("R = 6"), std::string::npos) << encryption;
    EXPECT_NE(encryption.find("extract for any purpose: not allowed"), std::string::npos) << encryption;
    EXPECT_NE(encryption.find("print high resolution: allowed"), std::string::npos) << encryption;
    EXPECT_NE(encryption.find("modify other: not allowed"), std::string::npos) << encryption;
}

TEST_F(KitTest, VersionCreatorAndOpenModeAreWritten) {
    DocumentInfo info;
    // The trademark sign checks that the metadata keeps characters beyond ASCII.
    info.creator = u"Creator \u2122 2.9.0";
    info.pdfVersion = "1.7";
    info.openMode = OpenMode::FitWidth;
    Open(info);
    kit.begin_page(100, 100);
    kit.end_document();
    EXPECT_EQ(pdfprobe::Info(file, "PDF version"), "1.7");
    EXPECT_EQ(pdfprobe::Info(file, "Creator"), "Creator \u2122 2.9.0");
    // The JSON output lists the file's objects in readable form, so the open action is found
    // however the file stores it.
    const std::string json = pdfprobe::Run("qpdf", {"--json", QString::fromStdString(file)}).out;
    EXPECT_NE(json.find("/FitH"), std::string::npos) << "opened fitting the width";
}

// Each refusal is followed by further use of the same kit, so a failed call must not damage the
// document or the kit.
TEST_F(KitTest, BadRequestsFailWithAClearTextAndLeaveNoFile) {
    EXPECT_THROW(kit.begin_page(100, 100), Error) << "no document";
    // A path that cannot be written is refused at the beginning, before any drawing is done for
    // it.
    EXPECT_THROW(kit.begin_document(dir.File("missing-folder/out.pdf"), {}), Error);
    EXPECT_THROW(kit.begin_document(dir.Path(), {}), Error) << "a folder";

    Open();
    EXPECT_THROW(kit.stroke(), Error) << "no page";
    kit.begin_page(100, 100);
    // The refused page must leave the page begun just before as the current one.
    EXPECT_THROW(kit.begin_page(0, 100), Error);
    EXPECT_THROW(kit.restore(), Error) << "restore without save";
    // Caught by hand instead of with EXPECT_THROW, because the message has to name the offending
    // file. ADD_FAILURE is reached only when nothing was thrown.
    try {
        kit.load_image(dir.File("absent.png"));
        ADD_FAILURE() << "a missing image loaded";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("absent.png"), std::string::npos) << e.what();
    }
    // The name has an image's extension but the content is plain text, so the loader must judge by
    // the content.
    std::ofstream(dir.File("fake.png")) << "not a picture";
    EXPECT_THROW(kit.load_image(dir.File("fake.png")), Error);
    TextStyle style;
    style.font = u"No Such Face";
    try {
        // An unknown face is refused when the flow is created, not later when it is placed.
        kit.create_textflow(u"x", style);
        ADD_FAILURE() << "an unknown font was taken";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("No Such Face"), std::string::npos) << e.what();
    }
    // A number that load_image never returned.
    EXPECT_THROW(kit.fit_image(12345, {0, 0, 10, 10}), Error);
    EXPECT_THROW(kit.add_table_cell(-1, 1, 1, TableCell{-1, 0, 1}), Error) << "a cell without an image";

    // Nothing is at the file's name until the document is ended, and nothing is left when it is
    // given up.
    EXPECT_FALSE(std::filesystem::exists(file));
    kit.abandon_document();
    // With start position 0, rfind matches only at the front of the name. So anything that begins
    // with the target's name counts as left behind, such as the name plus a suffix, while fake.png
    // does not.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind("out.pdf", 0), std::string::npos)
            << "left behind: " << entry.path();
}

// The file at the target path changes only when a document is ended; one dropped halfway leaves
// the earlier contents as they were.
TEST_F(KitTest, AnUnendedDocumentLeavesNothingAndAFinishedOneReplacesTheOldFile) {
    std::ofstream(file) << "old contents";
    {
        // A kit of its own, so that leaving the block destroys it with a document still open.
        Kit other;
        other.begin_document(file, {});
        other.begin_page(100, 100);
    }
    std::ifstream old(file);
    std::string contents;
    std::getline(old, contents);
    EXPECT_EQ(contents, "old contents");
    // A default directory iterator marks the end, so this counts the entries: just the old file,
    // with no working file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    Open();
    kit.begin_page(100, 100);
    kit.end_document();
    EXPECT_EQ(pdfprobe::PageCount(file), 1);
    // Still one entry: the finished document took the old file's place and nothing extra remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
