// The Osprey analysis view's outputs: the print caddy's items from the settings file and back,
// the PDF document of the chosen items (read back through poppler), the waveforms alone, the
// print through the spooler, the names proposed for the files, the text export's bytes, and what
// the user is told when something stands in the way.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFException.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CPDFTxtBox.h"
#include "modules/kit/analysis/ReportOutput.h"
#include "platform/ui/CDialog.h"
#include "tests/modules/osprey/analysis/AnalysisFixture.h"
#include "tests/platform/pdf/PdfProbe.h"

namespace osprey {
namespace {

namespace fs = std::filesystem;
using test::ProbeReport;
using test::SessionPlan;

// Reads in binary so that line ends and the UTF-16 mark arrive unchanged. A file that cannot be
// opened gives an empty string, so callers that need content must check for it.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A report that writes its name where the document asks, or fails the document.
class WritingReport : public ProbeReport {
public:
    WritingReport(COspreyAnalysis* view, std::string name) : ProbeReport(view), m_name(std::move(name)) {}
    // Counts the call before it may fail, so a failed export is counted too. With y at 100 the
    // name is drawn between 160 and 180 and y moves on to 120.
    void ExportPDF(CPDFDocument& doc, double& y) override {
        ++exports;
        // Thrown as a pointer, so a handler must catch the pointer type to receive it.
        if (fail) throw new CPDFException(u"The page could not be drawn.");
        CPDFTxtBox box(doc.GetPDFAPI(), u"Arial", 10, CColor(BC_BLACK, CS_CMYK), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
        box.Draw(CString::FromUtf8(m_name), 50, y + 60, 500, y + 80);
        y += 20;
    }
    // Calls of ExportPDF, by which the tests tell whether an item was reached at all.
    int exports = 0;
    bool fail = false;

private:
    std::string m_name;
};

class OspreyOutput : public test::OspreyViewTest {
protected:
    OspreyOutput() : OspreyViewTest(1000, 700, false) {}
    // Puts the default options back, because a test may have replaced them with protected ones
    // that would otherwise stay in force for later tests.
    ~OspreyOutput() override { GetPDFOptions() = CPDFOptions(); }

    // The view made after the settings file holds `caddie`, with a report of each kind that
    // writes its name, and a week of data of this patient.
    void Open(const std::string& caddie, const char16_t* last = u"Martin", const char16_t* first = u"Claire",
              bool ownWaveForms = false) {
        // The settings have to be on disk before Make(), as the view takes its print items from
        // them.
        Settings(caddie);
        Make();
        for (int kind = AR_GLOBAL_INFO; kind <= AR_WAVEFORMS; ++kind) {
            // Leaves the view's own waveforms report in place; `reports` then has no entry for
            // that kind.
            if (kind == AR_WAVEFORMS && ownWaveForms) continue;
            auto report = std::make_unique<WritingReport>(&View(), "Report" + std::to_string(kind));
            // The raw pointer is kept before ownership moves to the view. It is good while that
            // view's report lives, and a second Open() overwrites it.
            reports[kind] = report.get();
            View().InstallReport(kind, std::move(report));
        }
        patient.m_PatientInfo.m_sLastName = last;
        patient.m_PatientInfo.m_sFirstName = first;
        patient.m_PatientInfo.m_sFreeNotes = u"Mask changed in March.";
        // The frame gets a pointer to the fixture's own patient, not a copy made here.
        frame->patient = &patient;
        std::vector<SessionPlan> week;
        // Just the day is given, so each session keeps the plan's defaults: 22:00 in March 2026
        // for 420 minutes, which makes seven separate nights.
        for (int day = 1; day <= 7; ++day) week.push_back({day});
        Give(week);
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }
    // The next file dialog answered with this file of the test's folder (or cancelled).
    void AnswerFile(const char* name) {
        // The answer has to be queued before the button is pressed, since the dialog is answered
        // inside that call.
        driver.QueueFileAnswer(name ? std::optional<CString>(CString::FromUtf8(Path(name))) : std::nullopt);
    }
    // Reads the file anew on each call, so a later call sees what the view has written since.
    std::string Ini() const { return Slurp(m_dir / "cfmain.ini"); }

    CQLDataPatient patient;
    // Not owned: the view holds the reports, and this map lets a test count their exports or make
    // one fail.
    std::map<int, WritingReport*> reports;
};

// Three keys are given and eight items come out. A key that is absent counts as selected, 0
// deselects, and another value such as 7 becomes the flag 1.
TEST_F(OspreyOutput, CaddyItemsComeFromTheSettingsInTheirOrderSelectedUnlessZero) {
    Open("[Caddie]\r\nNotes=0\r\nPressure=7\r\nGlobal=0\r\n");
    const CArray<STRUCT_PRINT_ITEM>& items = View().GetPrintItems();
    const std::pair<PRINT_ITEM_TYPE, int> expected[] = {
        {PRINT_INFO, 1},     {PRINT_NOTES, 0},     {PRINT_SYNTHESIS, 1}, {PRINT_COMPLIANCE, 1},
        {PRINT_PRESSURE, 1}, {PRINT_WAVEFORMS, 1}, {PRINT_SETTINGS, 1},  {PRINT_GLOBAL, 0},
    };
    // Fatal, because the loop below indexes `expected` with the item count.
    ASSERT_EQ(items.GetSize(), static_cast<INT_PTR>(std::size(expected)));
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        EXPECT_EQ(items[i].type, expected[i].first) << i;
        EXPECT_EQ(items[i].flag, expected[i].second) << i;
    }
}

// Cancel must leave the file as it was: Pressure=7 stays and no Info key appears. OK then writes
// all eight flags, and the 7 becomes 1 because the flag is written, not the value once read.
TEST_F(OspreyOutput, CaddyOkWritesEveryFlagUnderItsKeyAndCancelWritesNothing) {
    Open("[Caddie]\r\nNotes=0\r\nPressure=7\r\n");
    // The handler is set before the button is pressed, as the dialog runs and closes within the
    // call.
    driver.OnNextDialog([](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
    View().OnBnClickedButtonPrintCaddy();
    EXPECT_NE(Ini().find("Pressure=7"), std::string::npos) << Ini();
    EXPECT_EQ(Ini().find("Info="), std::string::npos) << Ini();

    driver.OnNextDialog([](CDialog& dialog) { dialog.EndDialog(IDOK); });
    View().OnBnClickedButtonPrintCaddy();
    const std::string ini = Ini();
    for (const char* line :
         {"Info=1", "Notes=0", "Synthesis=1", "Compliance=1", "Pressure=1", "Waveforms=1", "Settings=1", "Global=1"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

// The number in "ReportN" is the report's kind, not its page. With all eight items, patient and
// notes fill page 1, Report3 starts page 2, the waveforms (Report6) come on page 5, the settings
// (Report2) on page 6 and the global report (Report1) on page 7. Synthesis has no key in any case,
// so it is selected in all of them.
TEST_F(OspreyOutput, PatientAndNotesShareAPageEveryOtherItemStartsOne) {
    const struct {
        const char* caddie;
        int pages;
        std::vector<std::pair<int, std::string>> onPage;  // a text and the page it must be on
    } cases[] = {
        // Info, Notes and one report: the two pages of the patient on the first.
        {"Compliance=0\r\nPressure=0\r\nWaveforms=0\r\nSettings=0\r\nGlobal=0\r\n", 2, {{2, "Report3"}}},
        // Notes directly before a report: the report on a page of its own.
        {"Info=0\r\nCompliance=0\r\nPressure=0\r\nWaveforms=0\r\nSettings=0\r\nGlobal=0\r\n", 2, {{2, "Report3"}}},
        // Reports alone: the first on the first page, one page each.
        {"Info=0\r\nNotes=0\r\nPressure=0\r\nWaveforms=0\r\nSettings=0\r\nGlobal=0\r\n",
         2,
         {{1, "Report3"}, {2, "Report4"}}},
        // All eight: patient and notes on one page, then six reports.
        {"", 7, {{1, "Mask"}, {2, "Report3"}, {5, "Report6"}, {6, "Report2"}, {7, "Report1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caddie);
        // The frame is null on the first pass. Later passes must remove the previous window and
        // let its pending messages run before Open() makes a new view with other settings.
        if (frame) {
            frame->DestroyWindow();
            frame = nullptr;
            driver.Pump();
        }
        Open(std::string("[Caddie]\r\n") + c.caddie);
        // The export goes through other reports, so the kind on screen is noted to check that it
        // comes back.
        const int shown = View().GetCurrentReportKind();
        // MakePDF returns 1 when the document was written and 0 when it was not.
        ASSERT_EQ(View().MakePDF(CString::FromUtf8(Path("items.pdf")), 0, false), 1);
        EXPECT_EQ(View().GetCurrentReportKind(), shown);
        EXPECT_EQ(pdfprobe::PageCount(Path("items.pdf")), c.pages);
        for (const auto& [page, text] : c.onPage)
            EXPECT_NE(pdfprobe::Text(Path("items.pdf"), page).find(text), std::string::npos) << text << " " << page;
    }
}

TEST_F(OspreyOutput, APdfErrorIsShownLeavesNoFileAndRestoresTheReport) {
    Open("[Caddie]\r\n");
    // A report other than the failing one is shown, so the check below can tell a restored report
    // from one left where the export stopped.
    View().SwitchChildReport(AR_PRESSURE);
    reports[AR_COMPLIANCE]->fail = true;
    // The failure comes after earlier items have been exported, so the unfinished document has to
    // be removed and the exception's own text shown to the user.
    EXPECT_EQ(View().MakePDF(CString::FromUtf8(Path("broken.pdf")), 0, false), 0);
    EXPECT_FALSE(fs::exists(Path("broken.pdf")));
    EXPECT_EQ(View().GetCurrentReportKind(), AR_PRESSURE);
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_EQ(driver.Boxes().back().text, CString(u"The page could not be drawn."));
    // Compliance comes before the waveforms in the print order, so an error in one item ends the
    // whole document instead of skipping that item.
    EXPECT_EQ(reports[AR_PRESSURE + 1]->exports, 0) << "nothing after the failed item";
}

// The folder does not exist, so the document fails before any item. The user still gets a message,
// and the first report in the print order is not asked to export.
TEST_F(OspreyOutput, ADocumentThatCannotBeBegunIsToldAndPrintsNothing) {
    Open("[Caddie]\r\n");
    driver.ClearBoxes();
    EXPECT_EQ(View().MakePDF(CString::FromUtf8(Path("no-such-folder/x.pdf")), 0, false), 0);
    EXPECT_FALSE(driver.Boxes().empty());
    EXPECT_EQ(reports[AR_SYNTHESIS]->exports, 0);
}

// The last argument of MakePDF asks for the waveforms alone. The view's own waveforms report is
// kept, because the writing reports merely draw a name and have no stretch to go through.
TEST_F(OspreyOutput, WaveFormsAloneGoThroughTheDisplayedStretchAndTheReportComesBack) {
    Open("[Caddie]\r\n", u"Martin", u"Claire", true);
    View().SwitchChildReport(AR_SETTINGS);
    ASSERT_EQ(View().MakePDF(CString::FromUtf8(Path("waves.pdf")), 0, true), 1);
    // The map holds the five other kinds here, and none of them may take part.
    for (const auto& [kind, report] : reports) EXPECT_EQ(report->exports, 0) << kind;
    EXPECT_EQ(View().GetCurrentReportKind(), AR_SETTINGS);
    // The waveforms report was made to write its stretch: the patient's pages are not there.
    EXPECT_GE(pdfprobe::PageCount(Path("waves.pdf")), 1);
    const std::string text = pdfprobe::Text(Path("waves.pdf"));
    EXPECT_EQ(text.find("Patient information"), std::string::npos);
    // The waveforms report must still have its window after the export has switched back to the
    // settings.
    EXPECT_NE(View().GetReport(AR_WAVEFORMS)->GetSafeHwnd(), nullptr);
}

// Forbidden characters are dropped, not replaced: "O:Neil/Ray" gives "ONeilRay", and the period
// "03/2026" gives "032026". Without a first name the PDF name loses its comma while the text name
// keeps it. With no name at all the proposal is "*" and the extension, and the period is left out
// as well.
TEST_F(OspreyOutput, ProposedNamesLoseTheCharactersAFileNameCannotHold) {
    const struct {
        const char16_t* last;
        const char16_t* first;
        const char16_t* pdf;
        const char16_t* text;
        const char16_t* waveForms;
    } cases[] = {
        {u"Martin", u"Claire", u"Martin, Claire.pdf", u"Martin, Claire.txt",
         u"Martin, Claire - Waveforms - 032026.pdf"},
        {u"O:Neil/Ray", u"A<b>|c", u"ONeilRay, Abc.pdf", u"ONeilRay, Abc.txt",
         u"ONeilRay, Abc - Waveforms - 032026.pdf"},
        {u"Martin", u"", u"Martin.pdf", u"Martin,.txt", u"Martin - Waveforms - 032026.pdf"},
        {u"", u"", u"*.pdf", u"*.txt", u"*.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.last).ToUtf8());
        if (frame) {
            frame->DestroyWindow();
            frame = nullptr;
            driver.Pump();
        }
        Open("[Caddie]\r\n", c.last, c.first);
        // The driver's list of questions may already hold those of earlier cases, so this case's
        // three are found relative to the count taken here.
        const std::size_t before = driver.FileQuestions().size();
        // Each dialog is cancelled, so nothing is written and just the proposed name is examined.
        AnswerFile(nullptr);
        View().OnBnClickedButtonPDF();
        AnswerFile(nullptr);
        View().OnBnClickedButtonASCIIExport();
        AnswerFile(nullptr);
        auto period = std::make_unique<CString>(u"03/2026");
        // The message carries the address of the unique_ptr, not of the text. SendMessage returns
        // after the handler has run, so the local is still alive, and the handler leaves it null
        // by taking the text over.
        View().SendMessage(UM_EXPORT_WAVEFORMS_PDF, reinterpret_cast<WPARAM>(&period), 0);
        EXPECT_EQ(period, nullptr) << "the view takes the period text";
        const auto& questions = driver.FileQuestions();
        // Fatal, because the three questions are indexed next.
        ASSERT_EQ(questions.size(), before + 3);
        EXPECT_EQ(questions[before].fileName, CString(c.pdf));
        EXPECT_EQ(questions[before].defaultExt, CString(u"pdf"));
        EXPECT_EQ(questions[before].filter, CString(u"PDF File (*.pdf)|*.pdf||"));
        EXPECT_EQ(questions[before + 1].fileName, CString(c.text));
        EXPECT_EQ(questions[before + 1].filter, CString(u"Text file (*.txt)|*.txt||"));
        EXPECT_EQ(questions[before + 2].fileName, CString(c.waveForms));
    }
}

TEST_F(OspreyOutput, NoSelectedNightRefusesPdfAndPrintWithoutWritingAnything) {
    Open("[Caddie]\r\n");
    // The start lies after the end and both lie outside the week of data, so no night is selected.
    ChooseOnGraph(CMyOleDateTime(2027, 1, 1, 0, 0, 0), CMyOleDateTime(2026, 12, 31, 0, 0, 0));
    ASSERT_EQ(View().GetSelectedNights().GetSize(), 0);
    driver.ClearBoxes();
    // An unchanged count shows that the refusal comes before the file dialog, not after the user
    // has chosen a name.
    const std::size_t questions = driver.FileQuestions().size();
    View().OnBnClickedButtonPDF();
    View().OnBnClickedButtonPrint();
    // The waveforms are printed through a message, which reports the refusal by returning 0.
    EXPECT_EQ(View().SendMessage(UM_PRINT_WAVEFORMS, 0, 0), 0);
    EXPECT_EQ(driver.FileQuestions().size(), questions);
    // One box for each of the three refused actions.
    ASSERT_EQ(driver.Boxes().size(), 3u);
    for (const auto& box : driver.Boxes()) EXPECT_EQ(box.text, CString(u"Please select a period to analyze"));
    for (const auto& [kind, report] : reports) EXPECT_EQ(report->exports, 0) << kind;
}

// Info, Notes and Synthesis have no key here and so stay selected, which is why Report3 is
// expected in the text.
TEST_F(OspreyOutput, ThePdfButtonWritesTheChosenFile) {
    Open("[Caddie]\r\nCompliance=0\r\nPressure=0\r\nWaveforms=0\r\nSettings=0\r\nGlobal=0\r\n");
    AnswerFile("chosen.pdf");
    View().OnBnClickedButtonPDF();
    ASSERT_TRUE(fs::exists(Path("chosen.pdf")));
    const std::string text = pdfprobe::Text(Path("chosen.pdf"));
    EXPECT_NE(text.find("Report3"), std::string::npos);
    EXPECT_NE(text.find("Martin"), std::string::npos) << "the footer names the patient";
}

TEST_F(OspreyOutput, TheTextFileIsUtf16WithItsMarkAndAFailedFileIsToldWithNothingLeft) {
    Open("[Caddie]\r\n");
    AnswerFile("export.txt");
    View().OnBnClickedButtonASCIIExport();
    const std::string bytes = Slurp(m_dir / "export.txt");
    // Room for the two-byte mark and at least one character, so an export without content fails
    // here.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    CString table;
    View().GetData()->ASCIIExport(table);
    // Two bytes of mark and two for each UTF-16 unit, with no terminator and no changed line ends:
    // a table of 10 units gives 22 bytes.
    ASSERT_EQ(bytes.size(), 2 + 2 * static_cast<std::size_t>(table.GetLength()));
    for (int i = 0; i < table.GetLength(); ++i) {
        const char16_t c = table.view()[static_cast<std::size_t>(i)];
        // The low byte comes first, as the mark FF FE announces: "A" (0x0041) is stored as 41 00.
        ASSERT_EQ(static_cast<unsigned char>(bytes[2 + 2 * i]), c & 0xFF) << i;
        ASSERT_EQ(static_cast<unsigned char>(bytes[3 + 2 * i]), c >> 8) << i;
    }

    driver.ClearBoxes();
    // The file cannot be created in a folder that does not exist. The user is told once, and the
    // folder is not made on the way.
    AnswerFile("no-such-folder/export.txt");
    View().OnBnClickedButtonASCIIExport();
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(fs::exists(Path("no-such-folder")));
}

TEST_F(OspreyOutput, PrintingHandsAPrivateTemporaryFileToTheSpoolerAndRemovesIt) {
    Open("[Caddie]\r\n");
    const fs::path bin = m_dir / "bin";
    fs::create_directories(bin);
    {
        std::ofstream lp(bin / "lp");
        lp << "#!/bin/sh\nfor last; do :; done\necho \"$last\" > '" << (m_dir / "lp-file").string() << "'\n"
           << "ls -l \"$last\" > '" << (m_dir / "lp-mode").string() << "'\n";
    }
    // The block above has closed the script by now; a file still open for writing could not be
    // run.
    fs::permissions(bin / "lp", fs::perms::owner_all);
    const std::string pathBefore = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + pathBefore).c_str(), 1);
    View().OnBnClickedButtonPrint();
    // PATH is restored before the first fatal check, so a failure below cannot leave the script in
    // the way of later tests.
    setenv("PATH", pathBefore.c_str(), 1);
    // Drops the newline that echo adds, which would otherwise become part of the path.
    std::string file = Slurp(m_dir / "lp-file");
    while (!file.empty() && file.back() == '\n') file.pop_back();
    ASSERT_FALSE(file.empty());
    EXPECT_NE(fs::path(file).filename().string().find("NTR"), std::string::npos) << file;
    // The first ten characters of the listing are the type and mode: the owner may read and write,
    // and nobody else has access to the patient's pages.
    EXPECT_EQ(Slurp(m_dir / "lp-mode").substr(0, 10), "-rw-------");
    // The spooler command has finished when the button's handler returns, and the temporary file
    // is removed by then.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(reports[AR_SYNTHESIS]->exports, 1);
}

// Synthesis is the one item left selected, so each document has a single page and the expected
// page count is "1".
TEST_F(OspreyOutput, ProtectedDocumentsOpenOnlyWithTheirPasswordAndThePdfButtonSaysSo) {
    Open("[Caddie]\r\nInfo=0\r\nNotes=0\r\nCompliance=0\r\nPressure=0\r\nWaveforms=0\r\nSettings=0\r\nGlobal=0\r\n");
    MyButton* button = View().GetOutputButton(COspreyAnalysis::kCmdPdf);
    ASSERT_NE(button, nullptr);
    // Taken before protection is switched on, as the picture to compare with afterwards.
    const QImage open = driver.Grab(button);
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the options are read from it below.
    std::ofstream(m_dir / "GraphicNTR.ini", std::ios::binary)
        << "[PDF]\r\nENCRYPT=1\r\nPWD=" << CPDFOptions::ScramblePassword(u"clinic-secret").ToUtf8() << "\r\n";
    GetPDFOptions() = CPDFOptions(CString::FromUtf8((m_dir / "GraphicNTR.ini").string()));
    ASSERT_TRUE(IsPDFProtected());
    // Cancelling changes no option; the button must take its new pictures from the options already
    // in force once the dialog closes.
    driver.OnNextDialog([](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
    View().OnBnClickedButtonPdfOptions();
    EXPECT_NE(driver.Grab(button), open) << "the protected pictures";

    AnswerFile("protected.pdf");
    View().OnBnClickedButtonPDF();
    ASSERT_TRUE(fs::exists(Path("protected.pdf")));
    // Without the password the probe gets no page count at all, which is how a closed document
    // shows itself here.
    EXPECT_EQ(pdfprobe::Info(Path("protected.pdf"), "Pages"), "");
    EXPECT_EQ(pdfprobe::Info(Path("protected.pdf"), "Pages", "clinic-secret"), "1");
    // A printed copy is written without protection.
    ASSERT_EQ(View().MakePDF(CString::FromUtf8(Path("print.pdf")), 0, false), 1);
    // The options still ask for protection at this point, yet this file gives its page count
    // without a password.
    EXPECT_EQ(pdfprobe::Info(Path("print.pdf"), "Pages"), "1");
}

}  // namespace
}  // namespace osprey
