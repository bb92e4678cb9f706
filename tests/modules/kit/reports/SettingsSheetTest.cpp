// The kit's settings sheet and its print road: where the rows go on a page started at its top or
// lower down, a PDF failure that leaves nothing to print, and a temporary file that is gone
// whether the document was printed, refused by its writer or never written.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFException.h"
#include "modules/kit/reports/SettingsSheet.h"
#include "modules/kit/reports/TemporaryPdfPrint.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using modkit::SettingsSheet;

class Sheet : public ::testing::Test {
protected:
    Sheet() { fs::create_directories(dir); }
    ~Sheet() override { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }

    platform::ui::TestDriver driver;
    fs::path dir = fs::temp_directory_path() / ("heron-kit-sheet-" + std::to_string(::getpid()));
};

TEST_F(Sheet, RowsSitAtTheirColumnsFromTheTopOrTwentyPointsRightOfALowerStart) {
    struct Case {
        double start;
        double left;  // where the labels begin
    };
    for (const Case c : {Case{0, 40}, Case{300, 60}}) {
        const std::string pdf = Path("rows.pdf");
        double returned = -1;
        ASSERT_EQ(SettingsSheet::MakePdf(
                      CString::FromUtf8(pdf), 0, 1033, u"Arial",
                      [&](CPDFDocument& d, double& y) {
                          y = c.start;
                          SettingsSheet::Draw(d, y, u"Arial", u"Sheet", {{u"First", u"one"}, {u"Second", u"two"}});
                          returned = y;
                      }),
                  1);
        const auto words = pdfprobe::Words(pdf, 1);
        const pdfprobe::Word first = pdfprobe::FindWord(words, "First");
        const pdfprobe::Word one = pdfprobe::FindWord(words, "one");
        const pdfprobe::Word second = pdfprobe::FindWord(words, "Second");
        EXPECT_NEAR(first.xMin, c.left, 1.5) << c.start;
        EXPECT_NEAR(one.xMin, c.left + 200, 1.5) << c.start;
        EXPECT_NEAR(first.yMin, one.yMin, 0.5) << c.start;
        // One label height apart, the first row at the position handed back.
        EXPECT_NEAR(second.yMin - first.yMin, first.Height(), 2) << c.start;
        EXPECT_NEAR(first.yMin, returned, 3) << c.start;
        if (c.start != 0) {
            EXPECT_GT(pdfprobe::FindWord(words, "Sheet").yMin, c.start - 1);
        }
    }
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(Sheet, APdfFailureIsShownAndLeavesNeitherFileNorPrint) {
    const std::string pdf = Path("broken.pdf");
    EXPECT_EQ(SettingsSheet::MakePdf(CString::FromUtf8(pdf), 0, 1033, u"Arial",
                                     [](CPDFDocument&, double&) { throw new CPDFException(u"The page broke."); }),
              0);
    EXPECT_FALSE(fs::exists(pdf));
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"The page broke."));

    // Through the print road: the spooler is never asked and the temporary file goes.
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    {
        std::ofstream lp(bin / "lp");
        lp << "#!/bin/sh\necho called >> '" << Path("lp-called") << "'\n";
    }
    fs::permissions(bin / "lp", fs::perms::owner_all);
    const std::string pathBefore = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + pathBefore).c_str(), 1);
    struct Case {
        bool writes;
        bool printed;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        CString temp;
        const bool printed = modkit::TemporaryPdfPrint::Print(u"NTR", [&](const CString& path) {
            temp = path;
            return c.writes && SettingsSheet::MakePdf(path, 0, 1033, u"Arial", [](CPDFDocument&, double&) {}) == 1;
        });
        EXPECT_EQ(printed, c.printed);
        EXPECT_NE(fs::path(temp.ToUtf8()).filename().string().rfind("NTR", 0), std::string::npos);
        EXPECT_FALSE(fs::exists(temp.ToUtf8())) << c.writes;
        EXPECT_EQ(fs::exists(Path("lp-called")), c.printed);
    }
    EXPECT_EQ(driver.Boxes().size(), 1u);

    // No printer set up: nothing goes to the spooler, the box says so, and where the screen has
    // a PDF button that it writes the same document to a file.
    std::ofstream(bin / "lpstat") << "#!/bin/sh\nexit 0\n";
    fs::permissions(bin / "lpstat", fs::perms::owner_all);
    fs::remove(Path("lp-called"));
    for (const bool pdfOffered : {false, true}) {
        driver.ClearBoxes();
        EXPECT_FALSE(modkit::TemporaryPdfPrint::Print(
            u"NTR",
            [](const CString& path) {
                return SettingsSheet::MakePdf(path, 0, 1033, u"Arial", [](CPDFDocument&, double&) {}) == 1;
            },
            pdfOffered));
        ASSERT_EQ(driver.Boxes().size(), 1u);
        const CString& text = driver.Boxes()[0].text;
        EXPECT_NE(text.Find(u"No printer is set up"), -1) << text.ToUtf8();
        EXPECT_EQ(text.Find(u"The PDF button writes the same document to a file.") != -1, pdfOffered);
        EXPECT_FALSE(fs::exists(Path("lp-called")));
    }
    setenv("PATH", pathBefore.c_str(), 1);
}

}  // namespace
