// The Morvane fixed-pressure analysis view's outputs: the print caddy's items from the settings
// file and back, the document of the chosen items (read back through poppler), the names proposed
// for the files, the refusal without a selected night, the print through the spooler and the text
// export's bytes, with what the user is told when something stands in the way.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/records/CQLDataPatient.h"
#include "platform/ui/CDialog.h"
#include "tests/modules/finch/analysis/FinchAnalysisFixture.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/OutputChecks.h"

namespace {

namespace fs = std::filesystem;
using finch_test::Month;

using output_test::Slurp;

// Runs the view's caddy, PDF, print and text export handlers and reads back what they leave: files
// in the test's folder, the settings file, message boxes and file questions. A test begins with
// ShowFor, which writes the settings, makes the view and waits until the view and the frame share
// the card's data. Dialog answers are queued in the driver before a handler is called, because the
// handler opens its dialog itself. The frame holds the patient by plain pointer, so the fixture
// keeps the object alive while that frame is in use.
class FinchOutput : public finch_test::FinchViewTest {
protected:
    // A month of the card shown for this patient, after the settings file holds `caddie`.
    void ShowFor(const std::string& caddie, const char16_t* last = u"Martin", const char16_t* first = u"Claire") {
        // A test may call this once per case. The earlier frame goes first, because assigning
        // `patient` below frees the object that frame still points to.
        if (frame) {
            frame->DestroyWindow();
            frame = nullptr;
            driver.Pump();
        }
        // Written before Open makes the view. An empty `caddie` leaves the section without keys,
        // so the defaults apply.
        Settings("[Caddie]\r\n" + caddie);
        patient = std::make_unique<CQLDataPatient>();
        patient->m_PatientInfo.m_sLastName = last;
        patient->m_PatientInfo.m_sFirstName = first;
        patient->m_PatientInfo.m_sFreeNotes = u"Mask changed in March.";
        Open(Month());
        // Open has to come first, since it makes the frame this pointer is stored in.
        frame->patient = patient.get();
        ASSERT_TRUE(Read());
        ASSERT_TRUE(
            driver.PumpUntil([&] { return View().GetData() && View().GetData() == frame->document.get(); }, 10000));
        driver.Pump();
        // The PDF and print buttons refuse when no night is selected, so the tests below rely on a
        // selection being there from the start.
        ASSERT_GT(View().GetNightCalendar().GetSelectedCount(), 0);
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }
    // The next file dialog answered with this file of the test's folder (or cancelled).
    void AnswerFile(const char* name) {
        driver.QueueFileAnswer(name ? std::optional<CString>(CString::FromUtf8(Path(name))) : std::nullopt);
    }
    std::string Ini() const { return Slurp(m_dir / "cfmain.ini"); }

    std::unique_ptr<CQLDataPatient> patient;
};

TEST_F(FinchOutput, CaddyItemsComeFromTheSettingsAndOkWritesEveryFlag) {
    ShowFor("Notes=0\r\nCalendar=7\r\n");
    const CArray<STRUCT_PRINT_ITEM>& items = View().GetPrintItems();
    // A missing key counts as 1 (Info, Synthesis), 0 stays 0, and the 7 given for Calendar is
    // brought down to 1.
    const std::pair<PRINT_ITEM_TYPE, int> expected[] = {
        {PRINT_INFO, 1}, {PRINT_NOTES, 0}, {PRINT_SYNTHESIS, 1}, {PRINT_CALENDAR, 1}};
    ASSERT_EQ(items.GetSize(), static_cast<INT_PTR>(std::size(expected)));
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        EXPECT_EQ(items[i].type, expected[i].first) << i;
        EXPECT_EQ(items[i].flag, expected[i].second) << i;
    }

    driver.OnNextDialog([](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
    View().OnBnClickedButtonPrintCaddy();
    // Cancel leaves the file as it was: the raw 7 is still there and the missing Info key has not
    // been added.
    EXPECT_NE(Ini().find("Calendar=7"), std::string::npos) << Ini();
    EXPECT_EQ(Ini().find("Info="), std::string::npos) << Ini();

    driver.OnNextDialog([](CDialog& dialog) { dialog.EndDialog(IDOK); });
    View().OnBnClickedButtonPrintCaddy();
    // OK writes all four flags, also those the file lacked, and Calendar now holds the 1 kept in
    // memory instead of 7.
    for (const char* line : {"Info=1", "Notes=0", "Calendar=1", "Synthesis=1"})
        EXPECT_NE(Ini().find(line), std::string::npos) << line << "\n" << Ini();
}

TEST_F(FinchOutput, PatientAndNotesShareAPageEveryOtherItemStartsOne) {
    // With all four items the patient and the notes take page 1, the synthesis 2 and the calendar
    // 3. An item left out leaves no blank page: the calendar alone is page 1, and the notes
    // without the patient still open page 1 ahead of the synthesis.
    const struct {
        const char* caddie;
        int pages;
        std::vector<std::pair<int, std::string>> onPage;  // a text and the page it must be on
    } cases[] = {
        {"", 3, {{1, "Patient information"}, {1, "Mask changed"}, {2, "Synthesis report"}, {3, "Night calendar"}}},
        {"Info=0\r\nNotes=0\r\nSynthesis=0\r\n", 1, {{1, "Night calendar"}}},
        {"Info=0\r\nCalendar=0\r\n", 2, {{1, "Mask changed"}, {2, "Synthesis report"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caddie);
        // The view is made anew for each case so that it takes its items from the new settings;
        // items.pdf is written over.
        ShowFor(c.caddie);
        ASSERT_EQ(View().MakePDF(CString::FromUtf8(Path("items.pdf")), 0), 1);
        EXPECT_EQ(pdfprobe::PageCount(Path("items.pdf")), c.pages);
        for (const auto& [page, text] : c.onPage)
            EXPECT_NE(pdfprobe::Text(Path("items.pdf"), page).find(text), std::string::npos) << text << " " << page;
    }
    // The notes 30 points under the patient's rows, on the same page.
    ShowFor("");
    ASSERT_EQ(View().MakePDF(CString::FromUtf8(Path("both.pdf")), 0), 1);
    const std::vector<pdfprobe::Word> words = pdfprobe::Words(Path("both.pdf"), 1);
    // Checks the order on the page and not the distance: y grows downwards, so the bottom of the
    // patient's row must lie above the top of the notes.
    EXPECT_LT(pdfprobe::FindWord(words, "Relationship").yMax, pdfprobe::FindWord(words, "Notes").yMin);
    EXPECT_NE(pdfprobe::Text(Path("both.pdf")).find("Martin Claire"), std::string::npos) << "the footer";
}

TEST_F(FinchOutput, ADocumentThatCannotBeBegunReturnsNothingWritten) {
    ShowFor("");
    // MakePDF gives 0 here against 1 for a written document, and it does not create the missing
    // folder.
    EXPECT_EQ(View().MakePDF(CString::FromUtf8(Path("no-such-folder/x.pdf")), 0), 0);
    EXPECT_FALSE(fs::exists(Path("no-such-folder")));
}

TEST_F(FinchOutput, ProposedNamesFollowTheNamesGivenAndLoseWhatAFileNameCannotHold) {
    // The two names differ when a part is missing. The PDF name drops the comma without a first
    // name and falls back to * without a last name; the text name keeps the comma unless both are
    // empty. Forbidden characters are removed, not replaced: O:Neil/Ray becomes ONeilRay.
    const struct {
        const char16_t* last;
        const char16_t* first;
        const char16_t* pdf;
        const char16_t* text;
    } cases[] = {
        {u"Martin", u"Claire", u"Martin, Claire.pdf", u"Martin, Claire.txt"},
        {u"Martin", u"", u"Martin.pdf", u"Martin, .txt"},
        {u"", u"Claire", u"*.pdf", u", Claire.txt"},
        {u"O:Neil/Ray", u"A<b>|c", u"ONeilRay, Abc.pdf", u"ONeilRay, Abc.txt"},
        {u"", u"", u"*.pdf", u"*.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.last).ToUtf8());
        ShowFor("", c.last, c.first);
        // The driver's list grows over the cases, so this case's PDF question is at `before` and
        // its text question at `before + 1`.
        const std::size_t before = driver.FileQuestions().size();
        AnswerFile(nullptr);
        View().OnBnClickedButtonPDF();
        AnswerFile(nullptr);
        View().OnBnClickedButtonASCIIExport();
        const auto& questions = driver.FileQuestions();
        ASSERT_EQ(questions.size(), before + 2);
        EXPECT_EQ(questions[before].fileName, CString(c.pdf));
        EXPECT_EQ(questions[before].defaultExt, CString(u"pdf"));
        EXPECT_EQ(questions[before].filter, CString(u"PDF File (*.pdf)|*.pdf||"));
        EXPECT_EQ(questions[before + 1].fileName, CString(c.text));
        EXPECT_EQ(questions[before + 1].defaultExt, CString(u"txt"));
        EXPECT_EQ(questions[before + 1].filter, CString(u"Text file (*.txt)|*.txt||"));
    }
}

TEST_F(FinchOutput, NoSelectedNightRefusesPdfAndPrint) {
    ShowFor("");
    // Both dates lie after the card's February nights and the first is later than the second,
    // which leaves nothing selected; the assertion below confirms it.
    ChooseOnGraph(CMyOleDateTime(2027, 1, 1, 0, 0, 0), CMyOleDateTime(2026, 12, 31, 0, 0, 0));
    ASSERT_EQ(View().GetNightCalendar().GetSelectedCount(), 0);
    driver.ClearBoxes();
    const std::size_t questions = driver.FileQuestions().size();
    View().OnBnClickedButtonPDF();
    View().OnBnClickedButtonPrint();
    // The refusal comes before any file name is asked for, with one box for each button.
    EXPECT_EQ(driver.FileQuestions().size(), questions);
    ASSERT_EQ(driver.Boxes().size(), 2u);
    for (const auto& box : driver.Boxes())
        EXPECT_EQ(box.text, CString(u"Please select at least one item in the Night Calendar"));
}

TEST_F(FinchOutput, ThePdfButtonWritesTheChosenFile) {
    ShowFor("");
    AnswerFile("chosen.pdf");
    View().OnBnClickedButtonPDF();
    ASSERT_TRUE(fs::exists(Path("chosen.pdf")));
    // All four items are on by default, which makes three pages as in the page test above.
    EXPECT_EQ(pdfprobe::PageCount(Path("chosen.pdf")), 3);
    EXPECT_NE(pdfprobe::Text(Path("chosen.pdf")).find("Synthesis report"), std::string::npos);
}

TEST_F(FinchOutput, TheTextFileIsUtf16WithItsMarkAndAFailedFileIsToldWithNothingLeft) {
    ShowFor("");
    AnswerFile("export.txt");
    View().OnBnClickedButtonASCIIExport();
    // The expected text is taken from the same data the view exported, so the check is on the
    // file's encoding and completeness, not on the table's content.
    CString table;
    View().GetData()->ASCIIExport(table);
    output_test::ExpectUtf16Export(Slurp(m_dir / "export.txt"), table);

    driver.ClearBoxes();
    AnswerFile("no-such-folder/export.txt");
    View().OnBnClickedButtonASCIIExport();
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(fs::exists(Path("no-such-folder")));
}

TEST_F(FinchOutput, PrintingHandsAPrivateTemporaryFileToTheSpoolerAndRemovesIt) {
    ShowFor("");
    {
        // Its scope ends before the part without a spooler, so the two do not mix.
        const output_test::StandInLp lp(m_dir);
        View().OnBnClickedButtonPrint();
        const std::string file = lp.File();
        ASSERT_FALSE(file.empty());
        // rfind from position 0 tests for the prefix alone.
        EXPECT_EQ(fs::path(file).filename().string().rfind("QLT", 0), 0u) << file;
        EXPECT_EQ(lp.Mode(), "-rw-------");
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(pdfprobe::PageCount(lp.Copy()), 3);
    }
    // No spooler at all: told, nothing left behind.
    const std::string pathBefore = getenv("PATH") ? getenv("PATH") : "";
    // PATH holds for the whole process, so it is put back right after the print and before the
    // check, or later tests would find no commands.
    setenv("PATH", (m_dir / "empty").c_str(), 1);
    driver.ClearBoxes();
    View().OnBnClickedButtonPrint();
    setenv("PATH", pathBefore.c_str(), 1);
    EXPECT_EQ(driver.Boxes().size(), 1u);
}

}  // namespace
