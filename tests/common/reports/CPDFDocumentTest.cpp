/*
 * Writes real PDF files through CPDFDocument and inspects them from outside: page sizes, words and
 * their positions, fonts, rendered pixels, permissions and encryption. The usual path is to set
 * options, profile and margin texts, call NewDocument, which returns page 1, add or visit pages,
 * and call Close, after which the file is examined. Failures come in two forms: NewDocument shows
 * an error box and returns 0, while GotoPage and Close throw a CPDFException pointer that the
 * catcher must Delete.
 */
#include <sys/stat.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/base/CommonLibrary.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFException.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/core/ResourceChain.h"
#include "tests/common/reports/ReportFixture.h"

using pdfprobe::Distance;

namespace {

// The members depend on their order: file needs the base fixture's directory and path needs file.
// The document is constructed before a test body runs, so options set there reach it when it
// opens, not when it is built.
class CPDFDocumentTest : public ReportFixture {
protected:
    std::string file = dir.File("report.pdf");
    CString path = CString::FromUtf8(file);
    CPDFDocument doc;

    // Renders one page, counted from 1, of the file on disk, so the document must be closed first.
    // The tests use positions in points directly as pixel positions, measured from the top left.
    QImage Page(int page) { return pdfprobe::Render(file, page, dir.File("page" + std::to_string(page))); }
};

// Page numbers start at 1, and 0 stands for no open document. AddPages returns the number of the
// last page it added and makes that page current: two pages after page 1 give 3.
TEST_F(CPDFDocumentTest, PagesAreAddedVisitedAndMeasured) {
    const CPDFPageSize landscape(CPDFPageSize::kA4LandscapeWidth, CPDFPageSize::kA4Height);
    EXPECT_EQ(doc.GetPDFAPI(), nullptr);
    EXPECT_EQ(doc.GetCurrentPage(), 0);
    ASSERT_EQ(doc.NewDocument(path), 1);
    ASSERT_NE(doc.GetPDFAPI(), nullptr);
    EXPECT_EQ(doc.GetCurrentPage(), 1);
    EXPECT_EQ(doc.AddPages(landscape, 2), 3);
    EXPECT_EQ(doc.GetCurrentPage(), 3);
    // 100 mm are 100 / 25.4 * 72 = 283.46 points. Of the margins, 10 is the top and 5 the right
    // one; each -1 asks for the default.
    EXPECT_EQ(doc.AddPages(PDFMmToPoint(100), PDFMmToPoint(50), 1, 10, -1, -1, 5), 4);

    CPDFPageSize size;
    doc.GetPageSize(-1, size);
    EXPECT_NEAR(size.GetWidth(), 283.46, 0.01);
    EXPECT_EQ(size.GetTMargin(), 10);
    EXPECT_EQ(size.GetLMargin(), CPDFPageSize::kLeftMargin) << "-1 is the default margin";
    EXPECT_EQ(size.GetRMargin(), 5);
    doc.GotoPage(2);
    doc.GetPageSize(-1, size);
    EXPECT_EQ(size.GetWidth(), CPDFPageSize::kA4LandscapeWidth) << "-1 is the current page, not the last";
    // The size object still holds page 2's landscape width, so finding the A4 width shows that the
    // call fills in the default instead of leaving its argument alone.
    doc.GetPageSize(9, size);
    EXPECT_EQ(size.GetWidth(), CPDFPageSize::kA4Width) << "outside the document: the default size";

    doc.GotoPage(6);  // beyond the last page: default pages up to it
    EXPECT_EQ(doc.GetPageCount(), 6);
    EXPECT_EQ(doc.GetCurrentPage(), 6);
    try {
        // Going beyond the end adds pages, but there is nothing to add before page 1, so 0 is an
        // error and throws.
        doc.GotoPage(0);
        ADD_FAILURE() << "page 0 was visited";
    } catch (CPDFException* e) {
        EXPECT_FALSE(e->GetErrMsg().IsEmpty());
        e->Delete();
    }
    doc.Close();
    EXPECT_EQ(doc.GetPDFAPI(), nullptr);

    // Page 1 is the default from NewDocument, 2 and 3 are the landscape pair, 4 is the custom
    // page, and 5 and 6 are the ones GotoPage(6) filled in.
    const double widths[] = {CPDFPageSize::kA4Width, 841.89, 841.89, 283.46, CPDFPageSize::kA4Width,
                             CPDFPageSize::kA4Width};
    ASSERT_EQ(pdfprobe::PageCount(file), 6);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(pdfprobe::PageSize(file, i + 1).width, widths[i], 0.01) << "page " << i + 1;
}

// The path is begun on page 2, the page AddPages made current. It has to be drawn before the
// switch to page 1, or the line would be lost or land on the wrong page.
TEST_F(CPDFDocumentTest, GoingToAnotherPageStrokesTheOpenPath) {
    ASSERT_EQ(doc.NewDocument(path), 1);
    doc.AddPages(1);
    CPDF* pdf = doc.GetPDFAPI();
    // Four points of width put the sampled pixel well inside the line, so edge smoothing cannot
    // lighten it.
    pdf->setlinewidth(4);
    pdf->MoveTo(100, 100);
    pdf->LineTo(300, 100);
    doc.GotoPage(1);
    EXPECT_FALSE(pdf->has_path());
    doc.Close();
    // (200, 100) is the middle of the line from x = 100 to 300. The colour distance leaves room
    // for rendering differences.
    EXPECT_LT(Distance(Page(2).pixelColor(200, 100), Qt::black), 40);
}

// The provider lines come from the profile, the header and footer from the document, and the legal
// and version texts are defaults. Page 1 must already say "1/3", although pages 2 and 3 were added
// after it.
TEST_F(CPDFDocumentTest, EveryPageCarriesItsMarginTexts) {
    WriteProfile("[Provider]\r\nName=Sleep Care North\r\nFreeText=12 Harbour Road\r\n");
    CString left = u"Doe John", middle = u"Maple", right = u"  S1234";
    doc.SetHeaderString(left, middle, right);
    doc.SetFooterString(u"Doe John ");
    ASSERT_EQ(doc.NewDocument(path), 1);
    // Page 2 is wider than its neighbours, so the position checks below fail if the margin texts
    // are laid out for the first page's width.
    doc.AddPages(CPDFPageSize(CPDFPageSize::kA4LandscapeWidth, CPDFPageSize::kA4Height), 1);
    doc.AddPages(1);
    doc.Close();

    ASSERT_EQ(pdfprobe::PageCount(file), 3);
    for (int page = 1; page <= 3; ++page) {
        const std::string text = pdfprobe::Text(file, page);
        for (const char* expected :
             {"Doe John", "Maple", "S1234", "Sleep Care North", "12 Harbour Road",
              "This document contains medical information", "Somnivale\u2122 Analyze Version 2.9.0"})
            EXPECT_NE(text.find(expected), std::string::npos) << "page " << page << " lacks \"" << expected << "\"";
        std::string packed = text;  // the reader joins "1 / 3" into one word
        std::erase(packed, ' ');
        EXPECT_NE(packed.find(std::to_string(page) + "/3"), std::string::npos) << "page " << page << " number";
    }
    // Header at the top margin, page number at the right, both inside the page's margins.
    const auto words = pdfprobe::Words(file, 2);
    const auto middleWord = pdfprobe::FindWord(words, "Maple");
    EXPECT_LT(middleWord.yMax, CPDFPageSize::kTopMargin + 1);
    // The middle text is centred on the page itself: half of 841.89 is about 421.
    EXPECT_NEAR((middleWord.xMin + middleWord.xMax) / 2, CPDFPageSize::kA4LandscapeWidth / 2, 1);
    // On page 2 the number reads "2 / 3", so the word "3" is its right end and has to touch the
    // right margin.
    const auto count = pdfprobe::FindWord(words, "3");
    EXPECT_NEAR(count.xMax, CPDFPageSize::kA4LandscapeWidth - CPDFPageSize::kRightMargin, 1);
    EXPECT_GT(count.yMin, CPDFPageSize::kA4Height - CPDFPageSize::kBottomMargin);
}

// Arial and 8 are also the defaults of the margin options, and a call that passes them gets the
// configured font and size instead.
TEST_F(CPDFDocumentTest, BottomMarginLineTakesTheOptionsFontForArialAndEight) {
    UseOptions({"MARGIN_FONT=Verdana", "MARGIN_SIZE=10"});
    doc.SetBMarginInfos(u"Report of the night", u"Arial", 8.0, TXT_ALIGN_LEFT, TXT_ALIGN_TOP, TXT_FONT_ITALIC,
                        CColor(BC_GRAY77, CS_RGB));
    ASSERT_EQ(doc.NewDocument(path), 1);
    doc.Close();
    const auto night = pdfprobe::FindWord(pdfprobe::Words(file, 1), "night");
    // Expected is 10 * 1.164 = 11.64. Had the 8 points of the call been used, the height would be
    // about 9.3, well outside the tolerance.
    EXPECT_NEAR(night.Height(), 10 * 1.164, 0.5) << "10-point DejaVu Sans, Verdana's stand-in";
    const std::string fonts = pdfprobe::Run("pdffonts", {QString::fromStdString(file)}).out;
    // The oblique face shows that the italic flag of the call survives the change of font.
    EXPECT_NE(fonts.find("DejaVuSans-Oblique"), std::string::npos) << fonts;
    EXPECT_EQ(pdfprobe::Text(file).find("Version 2.9.0"), std::string::npos) << "a given text replaces the default";
}

// The language is set before NewDocument, so the margin texts are written with the Japanese font
// from the start. Both the extracted characters and the font name are checked, since either could
// be right without the other.
TEST_F(CPDFDocumentTest, JapaneseDocumentsWriteTheirOwnTextsInMincho) {
    doc.SetLanguage(CPDFDocument::kJapanese);
    CString left = u"\u5c71\u7530", middle, right;
    doc.SetHeaderString(left, middle, right);
    ASSERT_EQ(doc.NewDocument(path), 1);
    EXPECT_EQ(doc.GetLanguage(), 1041);
    doc.Close();
    EXPECT_NE(pdfprobe::Text(file).find("\u5c71\u7530"), std::string::npos);
    EXPECT_NE(pdfprobe::Run("pdffonts", {QString::fromStdString(file)}).out.find("IPAMincho"), std::string::npos);

    // Without a language of its own a document takes the program's interface language.
    SetGraphicsNTRLanguage(CPDFDocument::kJapanese);
    CPDFDocument unset;
    EXPECT_EQ(unset.GetLanguage(), 1041);
    // A language set on the document wins over the interface language, which is still Japanese at
    // this point.
    unset.SetLanguage(1033);
    EXPECT_EQ(unset.GetLanguage(), 1033);
    // The interface language is shared by the whole program, so it is put back to 0 or later tests
    // would start out Japanese.
    SetGraphicsNTRLanguage(0);
}

// The document object exists before UseOptions is called, so these values can reach it only
// through NewDocument.
TEST_F(CPDFDocumentTest, OptionsAreTakenWhenTheDocumentOpens) {
    UseOptions({"NC_BW=1", "COMPAT=1.6", "ZOOM=1"});
    ASSERT_EQ(doc.NewDocument(path), 1);
    EXPECT_TRUE(doc.IsNightCalendarInBW());
    doc.Close();
    EXPECT_EQ(pdfprobe::Info(file, "PDF version"), "1.6");
    EXPECT_EQ(pdfprobe::Info(file, "Creator"), "Somnivale\u2122 Analyze Version 2.9.0");
    // ZOOM=1 becomes a /Fit destination in the file. The quotes belong to the search, so that a
    // longer name such as /FitH does not count as a match.
    EXPECT_NE(pdfprobe::Run("qpdf", {"--json", QString::fromStdString(file)}).out.find("\"/Fit\""), std::string::npos);

    // A second document opened after the change takes the new value, which shows that the options
    // are read per opening.
    UseOptions({"NC_BW=0"});
    CPDFDocument other;
    ASSERT_EQ(other.NewDocument(CString::FromUtf8(dir.File("other.pdf"))), 1);
    EXPECT_FALSE(other.IsNightCalendarInBW());
}

// Letter is 8.5 by 11 inches, at 72 points per inch 612 by 792. The fixture's document was built
// before the profile was written, so a new one is used.
TEST_F(CPDFDocumentTest, UsUnitsMakeLetterTheDefaultPage) {
    WriteProfile("[UI]\r\nUnits=US\r\n");
    CPDFDocument us;
    ASSERT_EQ(us.NewDocument(path), 1);
    CPDFPageSize size;
    us.GetPageSize(-1, size);
    EXPECT_EQ(size.GetWidth(), 612);
    EXPECT_EQ(size.GetHeight(), 792);
    EXPECT_EQ(size.GetBMargin(), CPDFPageSize::kBottomMargin);
    // A default-constructed page size is A4 whatever the units are; the US setting replaces just
    // the page size the document chooses by itself.
    us.AddPages(CPDFPageSize(), 1);  // sizes given explicitly stay as given
    us.GetPageSize(-1, size);
    EXPECT_EQ(size.GetWidth(), CPDFPageSize::kA4Width);
}

// A file is encrypted when both sides ask for it: the document through SetProtected and the
// options through ENCRYPT. The print row has ENCRYPT=1 and still opens without a password.
TEST_F(CPDFDocumentTest, ProtectionFollowsTheDocumentAndTheOptions) {
    // The accented letter and the space make sure the password survives scrambling and is encoded
    // in the file the way a reader will enter it.
    CString scrambled = CPDFOptions::ScramblePassword(u"n\u00e9ghe 7");
    struct Case {
        const char* what;
        std::vector<std::string> options;
        int protect;
        bool needsPassword;
    } cases[] = {
        {"saved file, encryption on", {"ENCRYPT=1", "PWD=" + scrambled.ToUtf8()}, 1, true},
        {"print file, encryption on", {"ENCRYPT=1", "PWD=" + scrambled.ToUtf8()}, 0, false},
        {"saved file, encryption off", {"ENCRYPT=0", "PWD=" + scrambled.ToUtf8()}, 1, false},
    };
    for (const Case& c : cases) {
        UseOptions(c.options);
        CPDFDocument d;
        d.SetProtected(c.protect);
        ASSERT_EQ(d.NewDocument(path), 1) << c.what;
        d.Close();
        // Without the password the reader reports nothing for an encrypted file, so an empty page
        // count means protected.
        EXPECT_EQ(pdfprobe::Info(file, "Pages").empty(), c.needsPassword) << c.what;
        // Supplying the password works for each row, because the reader accepts it for files that
        // do not need one.
        EXPECT_EQ(pdfprobe::Info(file, "Pages", "n\u00e9ghe 7"), "1") << c.what;
    }
}

// Opening still succeeds; the refusal comes from Close, which must neither write the report
// unencrypted nor replace the file already at that path.
TEST_F(CPDFDocumentTest, AProtectedReportWithoutAPasswordIsRefusedAndTheFileKept) {
    // Encryption asked for, the stored password unreadable and no installation default.
    UseOptions({"ENCRYPT=1", "PWD=XYZ"});
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // document opens.
    std::ofstream(file, std::ios::binary) << "earlier report";
    CPDFDocument d;
    d.SetProtected(1);
    ASSERT_EQ(d.NewDocument(path), 1);
    try {
        d.Close();
        ADD_FAILURE() << "an unprotected report was written";
    } catch (CPDFException* e) {
        // The first line of the options dialog's text (this test runs without the program's table).
        CString expected(platform::LoadStringOrEmpty(2683));
        // The dialog's text has two lines, but the exception carries the first one, so everything
        // from the line break on is cut off.
        if (expected.Find(u'\n') >= 0) expected = expected.Left(expected.Find(u'\n'));
        EXPECT_EQ(e->GetErrMsg(), expected);
        e->Delete();
    }
    std::ifstream in(file, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "earlier report");
    // A position of 0 with rfind tests for a prefix. The dot at the end leaves out report.pdf
    // itself, which must stay, and catches files whose name merely begins with it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind("report.pdf.", 0), std::string::npos) << entry.path();
}

// With a mask of 022 a file created in the ordinary way would come out as 0644, so 0600 shows that
// the narrower rights are set on purpose.
TEST_F(CPDFDocumentTest, ANewReportIsItsOwnersOnly) {
    // The mask belongs to the whole process, so the old value is kept to be restored after the
    // file is written.
    const mode_t before = ::umask(022);
    ASSERT_EQ(doc.NewDocument(path), 1);
    doc.Close();
    ::umask(before);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // 0777 removes the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Two reasons, one result: a character not allowed in a name and a folder that does not exist both
// return 0 and leave no open document. The boxes add up over the test, so the second failure is at
// index 1.
TEST_F(CPDFDocumentTest, AFileThatCannotBeMadeIsToldInAnErrorBoxAndGivesZero) {
    const CString illegal = CString::FromUtf8(dir.File("a&b.pdf"));
    EXPECT_EQ(doc.NewDocument(illegal), 0);
    // An ASSERT, because the next lines index into the list and must not run when it is empty.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, CString(u"Illegal character\n") + illegal);
    EXPECT_EQ(Boxes()[0].type, 0x10u) << "error icon";
    EXPECT_EQ(doc.GetPDFAPI(), nullptr);

    const CString missing = CString::FromUtf8(dir.File("no-such-folder/x.pdf"));
    EXPECT_EQ(doc.NewDocument(missing), 0);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_GE(Boxes()[1].text.Find(missing), 0) << Boxes()[1].text;
    EXPECT_EQ(doc.GetPDFAPI(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.File("a&b.pdf")));
}

// The folder disappears after a successful opening, so the error arises while finishing the file.
// Close reports it by exception, with the target path in the message, where NewDocument would have
// shown a box.
TEST_F(CPDFDocumentTest, AFailedCloseThrowsAndLeavesNoFile) {
    const std::string folder = dir.File("gone");
    std::filesystem::create_directory(folder);
    const std::string target = folder + "/report.pdf";
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(target)), 1);
    std::filesystem::remove_all(folder);
    try {
        doc.Close();
        ADD_FAILURE() << "the document closed into a removed folder";
    } catch (CPDFException* e) {
        EXPECT_GE(e->GetErrMsg().Find(CString::FromUtf8(target)), 0) << e->GetErrMsg();
        e->Delete();
    }
    // The document lets go of its PDF object even when closing fails.
    EXPECT_EQ(doc.GetPDFAPI(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(target));
}

// The inner block ends the document's life without Close, so its destructor has to discard the
// unfinished output.
TEST_F(CPDFDocumentTest, ADocumentNeverClosedLeavesNoFile) {
    {
        CPDFDocument abandoned;
        ASSERT_EQ(abandoned.NewDocument(path), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    // The prefix has no final dot here, so neither the report nor a working file beside it may
    // remain.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind("report.pdf", 0), std::string::npos) << entry.path();
}

// The logo is 80 by 40 pixels and is reduced to 40 points wide, which gives 20 high. Its lower
// edge sits 4 points above the bottom of the page.
TEST_F(CPDFDocumentTest, ProviderLogoSitsAtTheBottomLeftWithinFortyPoints) {
    QImage logo(80, 40, QImage::Format_RGB32);
    logo.fill(QColor(0, 0, 200));
    ASSERT_TRUE(logo.save(QString::fromStdString(dir.File("logo.png"))));
    WriteProfile("[Provider]\r\nLogoFile=" + dir.File("logo.png") + "\r\nName=Care\r\n");
    ASSERT_EQ(doc.NewDocument(path), 1);
    doc.Close();
    const QImage page = Page(1);
    const double left = CPDFPageSize::kLeftMargin, bottom = CPDFPageSize::kA4Height - 4;
    // The two blue samples lie near opposite corners of the 40 by 20 area. The white ones lie just
    // outside it, 2 points above and 5 to the right, so a logo drawn too large is noticed.
    EXPECT_LT(Distance(page.pixelColor(left + 2, bottom - 2), QColor(0, 0, 200)), 30);
    EXPECT_LT(Distance(page.pixelColor(left + 38, bottom - 18), QColor(0, 0, 200)), 30);
    EXPECT_EQ(page.pixelColor(left + 38, bottom - 22), QColor(Qt::white)) << "40 wide, so 20 high";
    EXPECT_EQ(page.pixelColor(left + 45, bottom - 2), QColor(Qt::white));
}

}  // namespace
