// What the analysis view writes out: its report models in the main settings file (written by
// hand here), the editor and its actions, the text export byte for byte, the PDF of a model read
// back through poppler with both page-break settings, and the printed copy handed to a stand-in
// spooler.

#include <stdlib.h>

#include <sstream>

#include "common/reports/CPDFOptions.h"
#include "common/reports/DlgEditionReport.h"
#include "common/resources/CommonResourceIds.h"
#include "tests/modules/shrike/analysis/ShrikeAnalysisFixture.h"
#include "tests/platform/pdf/PdfProbe.h"

namespace {

namespace fs = std::filesystem;
using shrike::CTernStdAnalysis;
using shrike_test::CardSpec;
using shrike_test::Month;

// Reads in binary so that line ends and byte marks survive for exact comparison. A file that
// cannot be opened gives an empty string, which callers must check where it matters.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Adds a patient and a way to drive the report editor. A test writes the settings, shows a card,
// queues an answer for the file question if one will come, then calls Choose() and looks at the
// files and boxes that result.
class ShrikeOutput : public shrike_test::ShrikeAnalysis {
protected:
    ShrikeOutput() {
        patient.m_PatientInfo.m_sLastName = u"Okafor";
        patient.m_PatientInfo.m_sFirstName = u"Adaeze";
        patient.m_PatientInfo.m_sFreeNotes = u"Full face mask since March";
    }
    // The PDF options are shared by the whole process, so they go back to their defaults here;
    // otherwise a page-break setting would reach the next test.
    ~ShrikeOutput() override { GetPDFOptions() = CPDFOptions(); }
    void PdfOptions(const std::string& lines) {
        // The unnamed stream is closed at the end of this statement, so the file is complete when
        // the options are read from it on the next line.
        std::ofstream(m_dir / "GraphicNTR.ini", std::ios::binary) << "[PDF]\r\n" << lines;
        GetPDFOptions() = CPDFOptions(CString::FromUtf8(File("GraphicNTR.ini")));
    }
    // Command 971 with the editor answered by pressing `button`, then closed with `end`.
    void Choose(UINT button, int end = IDOK) {
        // The handler has to be in place first: the editor runs inside the SendMessage below. The
        // button is pressed while the editor is still open, which its actions need, and a button
        // of 0 presses nothing.
        driver.OnNextDialog([this, button, end](CDialog& dialog) {
            if (button) driver.ClickDlgItem(&dialog, static_cast<int>(button));
            dialog.EndDialog(end);
        });
        view->SendMessage(WM_COMMAND, CTernStdAnalysis::kCmdReportModels, 0);
        driver.Pump();
    }
    CQLDataPatient patient;
};

// In the second case "Bogus" is dropped, Synthesis and Info keep their given order, and Notes and
// Calendar follow in the default order. "1S0" is read as flag 1, Notes has no entry and gets 0,
// and Calendar takes its 1 although the order does not name it.
TEST_F(ShrikeOutput, ReportModelsAreReadAsTheSettingsFileKeepsThem) {
    const struct {
        const char* what;
        std::string ini;
        const char16_t* model;
        std::vector<std::pair<PRINT_ITEM_TYPE, int>> items;
    } cases[] = {
        {"an empty file: the default model",
         "",
         u"Synthesis",
         {{PRINT_INFO, 1}, {PRINT_NOTES, 1}, {PRINT_SYNTHESIS, 1}, {PRINT_CALENDAR, 0}}},
        {"a partial order: the rest after it",
         "[Std_ListModel]\r\ncurrentModele=Night\r\nparam0=Night\r\n"
         "[Std_Night]\r\nOrder=Synthesis;Bogus;Info\r\nSynthesis=1S0\r\nInfo=0\r\nCalendar=1\r\n",
         u"Night",
         {{PRINT_SYNTHESIS, 1}, {PRINT_INFO, 0}, {PRINT_NOTES, 0}, {PRINT_CALENDAR, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before Open(), so that the view finds the models when it is made.
        Settings(c.ini);
        Open(CardSpec{});
        EXPECT_EQ(view->GetCurrentModel(), CString(c.model));
        const ReportModel& model = view->GetReportModels().at(c.model);
        // Fatal, because the loop indexes both lists with the same counter.
        ASSERT_EQ(model.size(), c.items.size());
        for (std::size_t i = 0; i < model.size(); ++i) {
            EXPECT_EQ(model[i].type, c.items[i].first) << i;
            EXPECT_EQ(model[i].flag, c.items[i].second) << i;
            EXPECT_TRUE(model[i].period.IsEmpty()) << "items read from the file have no period";
        }
        if (c.ini.empty()) {
            // The default as written: the list anew, flags alone, its own order.
            const std::string ini = SettingsText();
            // The return character after the last name shows that the order ends there.
            for (const char* line : {"currentModele=Synthesis", "param0=Synthesis", "[Std_Synthesis]", "Info=1",
                                     "Notes=1", "Synthesis=1", "Calendar=0", "Order=Info;Notes;Synthesis;Calendar\r"})
                EXPECT_NE(ini.find(line), std::string::npos) << line;
        }
        frame->DestroyWindow();
        frame = nullptr;
    }
}

TEST_F(ShrikeOutput, TheEditorRewritesTheModelsWithFlagsAloneUnlessCancelled) {
    // Night names only two of the four items and has a flag with a suffix; Old has no order at
    // all. Saving must fill in the first and keep the second in the list.
    Settings(
        "[Std_ListModel]\r\ncurrentModele=Night\r\nparam0=Night\r\nparam1=Old\r\n"
        "[Std_Night]\r\nOrder=Synthesis;Info\r\nSynthesis=1S0\r\nInfo=1\r\n"
        "[Std_Old]\r\nInfo=1\r\n");
    // A card has to be shown, since the editor does not open without a selection.
    Show(Month());
    // Taken after the view has opened and shown the card, so only what the editor does can make a
    // difference.
    const std::string before = SettingsText();
    Choose(0, IDCANCEL);
    EXPECT_EQ(SettingsText(), before) << "a cancelled editor writes nothing";
    Choose(0, IDOK);
    const std::string ini = SettingsText();
    // The return characters pin the whole value: "Synthesis=1\r" would not match "1S0". Notes and
    // Calendar, absent from the file above, are now written as 0 and added to the order.
    for (const char* line : {"currentModele=Night", "param0=Night", "param1=Old", "Synthesis=1\r", "Info=1\r",
                             "Notes=0\r", "Calendar=0\r", "Order=Synthesis;Info;Notes;Calendar\r"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;
    EXPECT_EQ(ini.find("1S0"), std::string::npos);
}

TEST_F(ShrikeOutput, NothingOpensOrIsWrittenWithoutASelection) {
    // The card is never read here, so there are no nights and the command answers with a message
    // instead of the editor.
    Open(CardSpec{});
    view->SendMessage(WM_COMMAND, CTernStdAnalysis::kCmdReportModels, 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, LoadText(2059));
    EXPECT_TRUE(driver.DialogsShown().empty());
    // Editor actions reach the view only while the editor is open.
    view->SendMessage(UM_ACTION_EDITION, DlgEditionReport::ACTION_EXPORT, 0);
    EXPECT_TRUE(driver.FileQuestions().empty());
}

TEST_F(ShrikeOutput, TheTextExportIsTheDataInUtf16WithItsMark) {
    Show(Month(), 1000, 700, &patient);
    const std::string txt = File("export.txt");
    // Queued before the editor opens, because the question is asked while Choose() is still
    // running.
    driver.QueueFileAnswer(CString::FromUtf8(txt));
    Choose(common::res::IDC_ER_EXPORT);
    ASSERT_EQ(driver.FileQuestions().size(), 1u);
    EXPECT_EQ(driver.FileQuestions()[0].fileName, CString(u"Okafor Adaeze.txt"));
    CString text;
    view->GetData()->ASCIIExport(text);
    // With an empty text the comparison below would pass on the mark alone.
    ASSERT_FALSE(text.IsEmpty());
    // FF FE is the mark of little-endian UTF-16, so each character follows with its low byte
    // first: "A" becomes 41 00.
    std::string expected = "\xFF\xFE";
    for (int i = 0; i < text.GetLength(); ++i) {
        expected.push_back(static_cast<char>(text[i] & 0xFF));
        expected.push_back(static_cast<char>(text[i] >> 8));
    }
    EXPECT_EQ(Slurp(txt), expected);
}

// The comma appears only when both names are there, and without a last name the first is not used
// at all: the proposal is "*.pdf".
TEST_F(ShrikeOutput, TheDefaultPdfNameLosesTheCharactersAFileNameCannotHold) {
    const struct {
        const char16_t* last;
        const char16_t* first;
        const char16_t* name;
    } cases[] = {
        {u"Okafor", u"Adaeze", u"Okafor, Adaeze.pdf"},
        {u"Okafor", u"", u"Okafor.pdf"},
        {u"", u"Adaeze", u"*.pdf"},
        {u"O<k>a:f/o\\r|", u"Ada", u"Okafor, Ada.pdf"},
    };
    // The driver keeps its questions from one case to the next, so the expected count grows by one
    // each time.
    std::size_t asked = 0;
    for (const auto& c : cases) {
        // The names are changed before Show(), which passes the patient to the view together with
        // the data.
        patient.m_PatientInfo.m_sLastName = c.last;
        patient.m_PatientInfo.m_sFirstName = c.first;
        Show(Month(), 1000, 700, &patient);
        // Answers the question with no path: only the proposed name matters here.
        driver.QueueFileAnswer(std::nullopt);
        Choose(common::res::IDC_ER_PDF);
        ASSERT_EQ(driver.FileQuestions().size(), ++asked);
        EXPECT_EQ(driver.FileQuestions().back().fileName, CString(c.name));
        EXPECT_EQ(driver.FileQuestions().back().defaultExt, CString(u"pdf"));
        frame->DestroyWindow();
        frame = nullptr;
    }
}

// Without page breaks, identity and notes share page 1, the calendar is page 2 and the synthesis
// page 3. With them, each of the four items has its own page.
TEST_F(ShrikeOutput, APdfOfEveryItemHasAPagePerItemOnlyWhenAsked) {
    Settings(
        "[Std_ListModel]\r\ncurrentModele=All\r\nparam0=All\r\n"
        "[Std_All]\r\nOrder=Info;Notes;Calendar;Synthesis\r\nInfo=1\r\nNotes=1\r\nCalendar=1\r\nSynthesis=1\r\n");
    const struct {
        const char* options;
        int pages;
    } cases[] = {{"PageBreak=0\r\n", 3}, {"PageBreak=1\r\n", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        PdfOptions(c.options);
        Show(Month(), 1000, 700, &patient);
        // Kept to check that making the PDF leaves the user's selection as it was.
        const int selected = view->GetNightCalendar().GetSelectedCount();
        const std::string pdf = File("report.pdf");
        driver.QueueFileAnswer(CString::FromUtf8(pdf));
        Choose(common::res::IDC_ER_PDF);
        ASSERT_TRUE(fs::exists(pdf)) << driver.Boxes().size();
        ASSERT_EQ(pdfprobe::PageCount(pdf), c.pages);
        // The three header texts on every page.
        for (int p = 1; p <= c.pages; ++p) {
            const std::string text = pdfprobe::Text(pdf, p);
            for (const char* header : {"Okafor Adaeze", "Somnivale", "AL2450-000123"})
                EXPECT_NE(text.find(header), std::string::npos) << "page " << p << ": " << header;
        }
        // Identity and notes share the first page unless every item has its own.
        const std::string notes = pdfprobe::Text(pdf, c.pages == 3 ? 1 : 2);
        EXPECT_NE(notes.find("Full face mask since March"), std::string::npos) << notes;
        // The synthesis comes last in the model's order, so it is on the last page under both
        // settings.
        const std::string last = pdfprobe::Text(pdf, c.pages);
        for (const char* row :
             {"Synthesis report", "Global Information", "Usage information", "Days", "Last settings", "Analysis period",
              "Pressure alter", "Patient pressure", "9.50 cmH2O", "10 days", "Number of days"})
            EXPECT_NE(last.find(row), std::string::npos) << row;
        EXPECT_EQ(view->GetNightCalendar().GetSelectedCount(), selected) << "the selection is as before";
        // The pictures are taken only in the shared layout, where pages 2 and 3 are the calendar
        // and the synthesis.
        if (c.pages == 3) {
            const QImage page = pdfprobe::Render(pdf, 3, File("synthesis"));
            shots::Save(page, "shrike_synthesis_pdf.png");
            shots::Save(pdfprobe::Render(pdf, 2, File("calendar")), "shrike_calendar_pdf.png");
        }
        // Otherwise the next case could find this file and pass its existence check without
        // writing one.
        fs::remove(pdf);
        frame->DestroyWindow();
        frame = nullptr;
    }
}

TEST_F(ShrikeOutput, PrintingHandsAPrivateTemporaryFileToTheSpoolerAndRemovesIt) {
    Show(Month(), 1000, 700, &patient);
    const fs::path bin = m_dir / "bin";
    fs::create_directories(bin);
    {
        // The script writes its arguments one per line, takes the last as the file, and keeps that
        // file's mode and a copy. Both must be taken while it runs, as the file is gone
        // afterwards. The block closes the script before it is made executable and run.
        std::ofstream lp(bin / "lp");
        lp << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << (m_dir / "lp-args").string() << "'; done\n"
           << "for last; do :; done\nls -l \"$last\" > '" << (m_dir / "lp-mode").string() << "'\n"
           << "cp \"$last\" '" << (m_dir / "printed.pdf").string() << "'\n";
    }
    fs::permissions(bin / "lp", fs::perms::owner_all);
    const std::string pathBefore = getenv("PATH") ? getenv("PATH") : "";
    // The folder is put in front of the old path, so this lp is found before a real one.
    setenv("PATH", (bin.string() + ":" + pathBefore).c_str(), 1);
    Choose(common::res::IDC_ER_PRINT);
    // Restored before the first fatal check, which could leave the test early with the changed
    // path still set.
    setenv("PATH", pathBefore.c_str(), 1);
    EXPECT_TRUE(driver.FileQuestions().empty());
    const std::string args = Slurp(m_dir / "lp-args");
    ASSERT_FALSE(args.empty());
    // The path is the line after the last "--". The 3 skips the mark and its line end, and the 4
    // also drops the final line end: "--\n/tmp/a\n" has 10 characters, and 10 - 0 - 4 = 6 gives
    // "/tmp/a".
    const std::string temp = args.substr(args.rfind("--\n") + 3, args.size() - args.rfind("--\n") - 4);
    EXPECT_NE(temp.find("KRM"), std::string::npos) << temp;
    EXPECT_FALSE(fs::exists(temp));
    // The first ten characters of the listing are the file type and permissions: only the owner
    // can read or write it.
    EXPECT_EQ(Slurp(m_dir / "lp-mode").substr(0, 10), "-rw-------");
    EXPECT_GE(pdfprobe::PageCount((m_dir / "printed.pdf").string()), 1);
}

TEST_F(ShrikeOutput, APdfThatCannotBeWrittenIsToldAndLeavesNoFile) {
    Show(Month(), 1000, 700, &patient);
    // A "folder" that is a file cannot be written, whoever runs the test.
    std::ofstream(m_dir / "locked") << "x";
    const std::string pdf = (m_dir / "locked" / "report.pdf").string();
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    Choose(common::res::IDC_ER_PDF);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(driver.Boxes().empty());
    // All ten nights are still selected, so a failed export does not disturb the selection either.
    EXPECT_EQ(view->GetNightCalendar().GetSelectedCount(), 10);
}

TEST_F(ShrikeOutput, NoNightSelectedRefusesThePdfAndThePrint) {
    Show(Month());
    std::vector<CMyOleDateTime> none;
    // Selecting an empty list clears the selection that reading the card had made. The nights are
    // still there, so the editor opens and it is its two actions that refuse.
    view->GetNightCalendar().SelectItems(none, 0);
    for (UINT button : {common::res::IDC_ER_PDF, common::res::IDC_ER_PRINT}) {
        // Cleared for each button, so the count shows one message per refusal.
        driver.ClearBoxes();
        Choose(button);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, LoadText(2610));
    }
    EXPECT_TRUE(driver.FileQuestions().empty());
}

}  // namespace
