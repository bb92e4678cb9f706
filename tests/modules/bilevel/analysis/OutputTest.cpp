// The bilevel analysis view's documents on the Morvane caddy road: its eight items (the
// respiratory-rate report fifth) in the user's order, each printed by its own report, its patient
// page's rules, the names it proposes, what a print leaves behind when it cannot go ahead, and
// protection without a password.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFException.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CPDFTxtBox.h"
#include "common/resources/CommonResourceIds.h"
#include "modules/kit/morvane/analysis/PatientPages.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListBox.h"
#include "tests/modules/bilevel/analysis/AnalysisFixture.h"
#include "tests/modules/kit/analysis/DocumentProbe.h"
#include "tests/platform/pdf/PdfProbe.h"

namespace bilevel {
namespace {

using NamedReport = analysis_test::KindWritingReport<test::ProbeReport>;
using analysis_test::FileBytes;
namespace fs = std::filesystem;

// The value drawn on the label's line, right of it; "" when there is none.
std::string ValueOf(const std::vector<pdfprobe::Word>& words, const std::string& label) {
    // A word counts as on the label's line when their tops differ by less than 1, and as a value
    // when it starts more than 10 past the label's right edge, which skips words close behind the
    // label. Only the first such word is returned, so a value of several words comes back cut.
    const pdfprobe::Word at = pdfprobe::FindWord(words, label);
    for (const pdfprobe::Word& w : words)
        if (std::abs(w.yMin - at.yMin) < 1 && w.xMin > at.xMax + 10) return w.text;
    return "";
}

class BilevelOutput : public test::BilevelViewTest {
protected:
    BilevelOutput() : BilevelViewTest(1000, 700, false) {}
    ~BilevelOutput() override {
        // The PDF options are global and TMPDIR belongs to the process, so both would leak into
        // later tests. m_tmpBefore is empty unless PrivatePrinting ran, and then TMPDIR was never
        // touched.
        GetPDFOptions() = CPDFOptions();
        if (!m_tmpBefore.empty()) setenv("TMPDIR", m_tmpBefore.c_str(), 1);
    }

    // The view made after the settings file holds `caddie`, a named report in each slot, and a
    // week of data of this patient (or none).
    void Open(const std::string& caddie, const char16_t* last = u"Martin", const char16_t* first = u"Claire") {
        // The file is written before the view is made, so that the new view starts from these
        // keys.
        Settings("[Caddie]\r\n" + caddie);
        Reopen(last, first);
    }
    // The view made again on the settings file as it is.
    void Reopen(const char16_t* last = u"Martin", const char16_t* first = u"Claire") {
        // The former window goes first, and the pump lets its pending messages run before another
        // view takes its place.
        if (frame) {
            frame->DestroyWindow();
            frame = nullptr;
            driver.Pump();
        }
        CQLDataPatientInfo& info = patient.m_PatientInfo;
        info.m_sLastName = last;
        info.m_sFirstName = first;
        // The tests look for the word "Mask" to find the notes in a document.
        info.m_sFreeNotes = u"Mask changed in March.";
        Make();
        frame->patient = &patient;
        // The map only borrows the reports: each belongs to the view through the unique_ptr handed
        // over below. The pointers of the former view must therefore be dropped before the new
        // ones are stored.
        reports.clear();
        for (int kind : test::kKinds) {
            reports[kind] = new NamedReport(&View(), kind);
            View().InstallReport(kind, std::unique_ptr<modkit::morvane::MorvaneReportWnd>(reports[kind]));
        }
        std::vector<test::SessionPlan> week;
        for (int day = 1; day <= 7; ++day) week.push_back({day});
        Give(week);
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }
    void AnswerFile(const char* name) {
        // A null name queues an empty answer, which stands for a cancelled file dialog.
        driver.QueueFileAnswer(name ? std::optional<CString>(CString::FromUtf8(Path(name))) : std::nullopt);
    }
    // Prints go through a temporary folder of the test's and a stand-in spooler that records
    // the file it was given.
    void PrivatePrinting() {
        fs::create_directories(m_dir / "tmp");
        fs::create_directories(m_dir / "bin");
        {
            std::ofstream lp(m_dir / "bin" / "lp");
            // The empty loop leaves the last argument in $last, which is the file to print after
            // any options. It is appended, so lp-files exists only once the spooler has been
            // called.
            lp << "#!/bin/sh\nfor last; do :; done\necho \"$last\" >> '" << Path("lp-files") << "'\n";
        }
        // Without the execute permission the script could not be run as lp.
        fs::permissions(m_dir / "bin" / "lp", fs::perms::owner_all);
        // An unset TMPDIR is saved as "/tmp", so the saved value is not empty and the destructor
        // knows it has something to put back.
        m_tmpBefore = getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp";
        setenv("TMPDIR", (m_dir / "tmp").c_str(), 1);
        m_pathBefore = getenv("PATH") ? getenv("PATH") : "";
        // The folder goes in front of the old PATH, so this lp is found before a real one while
        // the other commands stay reachable.
        setenv("PATH", ((m_dir / "bin").string() + ":" + m_pathBefore).c_str(), 1);
    }
    void EndPrinting() { setenv("PATH", m_pathBefore.c_str(), 1); }
    bool TempFolderEmpty() const { return fs::is_empty(m_dir / "tmp"); }

    CQLDataPatient patient;
    std::map<int, NamedReport*> reports;
    std::string m_tmpBefore, m_pathBefore;
};

TEST_F(BilevelOutput, EachItemIsPrintedByItsOwnReportOnAPageOfItsOwn) {
    const struct {
        const char* caddie;
        std::vector<std::string> pages;  // a text each page holds
    } cases[] = {
        // Patient and notes on one page, then synthesis, compliance, respiratory rate, waveforms,
        // settings and global information.
        {"", {"Mask", "Kind3", "Kind4", "Kind7", "Kind6", "Kind2", "Kind1"}},
        // The rate report alone, under its own key.
        {"Info=0\r\nNotes=0\r\nSynthesis=0\r\nCompliance=0\r\nWaveforms=0\r\nSettings=0\r\nGlobal=0\r\n", {"Kind7"}},
        // Without the patient page the notes begin the document.
        {"Info=0\r\nSynthesis=0\r\nCompliance=0\r\nRespiratory=0\r\nWaveforms=0\r\nSettings=0\r\nGlobal=0\r\n",
         {"Mask"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caddie);
        Open(c.caddie);
        // A report is shown beforehand because printing goes through the others; the check after
        // MakePDF then tells whether the view came back to this one.
        View().SwitchChildReport(AR_SETTINGS);
        const std::string pdf = Path("items.pdf");
        const int written = View().MakePDF(CString::FromUtf8(pdf), 0, false);
        EXPECT_EQ(written, 1);
        EXPECT_EQ(View().GetCurrentReportKind(), AR_SETTINGS) << "the report of before";
        // An assertion that stops the test, since the loop below asks for each of these pages by
        // number.
        ASSERT_EQ(pdfprobe::PageCount(pdf), static_cast<int>(c.pages.size()));
        for (std::size_t page = 0; page < c.pages.size(); ++page)
            EXPECT_NE(pdfprobe::Text(pdf, static_cast<int>(page) + 1).find(c.pages[page]), std::string::npos)
                << page + 1;
    }
}

TEST_F(BilevelOutput, TheCaddysOrderServesTheViewAndOnlyItsFlagsAreKept) {
    // Respiratory is a key of this view and must be read; Pressure is not, and is there to show
    // that saving the caddy leaves it as it was.
    Open("Respiratory=0\r\nPressure=0\r\n");
    const CArray<STRUCT_PRINT_ITEM>& items = View().GetPrintItems();
    const PRINT_ITEM_TYPE order[] = {PRINT_INFO,        PRINT_NOTES,     PRINT_SYNTHESIS, PRINT_COMPLIANCE,
                                     PRINT_RESPIRATORY, PRINT_WAVEFORMS, PRINT_SETTINGS,  PRINT_GLOBAL};
    ASSERT_EQ(items.GetSize(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(items[i].type, order[i]) << i;
        EXPECT_EQ(items[i].flag, i == 4 ? 0 : 1) << i;
    }
    // Notes moved first, the synthesis unchecked.
    driver.OnNextDialog([&](CDialog& d) {
        // This runs while the caddy dialog is open, so it has to be queued before the button below
        // opens it.
        auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(common::res::IDC_PC_ITEMS));
        const auto select = [&](int index) {
            // SetCurSel does not notify the parent when called from code, so the LBN_SELCHANGE a
            // user's click would cause is sent by hand.
            list->SetCurSel(index);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(common::res::IDC_PC_ITEMS, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
        };
        // The notes are at index 1 and move up to 0, which pushes the patient item to 1. The
        // synthesis is still at index 2, so the next selection finds it and the check button turns
        // its flag from 1 to 0.
        select(1);
        driver.ClickDlgItem(&d, common::res::IDC_PC_UP);
        select(2);
        driver.ClickDlgItem(&d, common::res::IDC_PC_ITEM_CHECK);
        driver.ClickDlgItem(&d, IDOK);
    });
    View().OnBnClickedButtonPrintCaddy();
    ASSERT_EQ(View().GetPrintItems()[0].type, PRINT_NOTES);
    // The file is read back from disk, so the flags are checked as saved and not as the view holds
    // them.
    const std::string ini = FileBytes(m_dir / "cfmain.ini");
    for (const char* line :
         {"Info=1", "Notes=1", "Synthesis=0", "Compliance=1", "Respiratory=0", "Waveforms=1", "Settings=1", "Global=1"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
    EXPECT_NE(ini.find("Pressure=0"), std::string::npos) << "another module's key left alone";

    // The next document: the notes, then the patient page below them on the same page.
    ASSERT_EQ(View().MakePDF(CString::FromUtf8(Path("order.pdf")), 0, false), 1);
    // Six items are left. The notes and the patient page share the first page, and compliance,
    // waveforms, settings and global information take one each: 1 + 4 = 5.
    EXPECT_EQ(pdfprobe::PageCount(Path("order.pdf")), 5);
    const std::vector<pdfprobe::Word> words = pdfprobe::Words(Path("order.pdf"), 1);
    // yMin grows down the page, so the smaller value is the higher word.
    EXPECT_LT(pdfprobe::FindWord(words, "Mask").yMin, pdfprobe::FindWord(words, "Patient").yMin);
    EXPECT_EQ(pdfprobe::Text(Path("order.pdf")).find("Kind3"), std::string::npos);

    // A new view starts from the first order again.
    Reopen();
    EXPECT_EQ(View().GetPrintItems()[0].type, PRINT_INFO);
    // The flag unchecked in the dialog survives in the new view, unlike the order, because it was
    // saved to the settings file.
    EXPECT_EQ(View().GetPrintItems()[2].flag, 0);
}

TEST_F(BilevelOutput, ThePatientPageKeepsTheModulesRules) {
    pdfprobe::TempDir dir;
    CQLDataPatientInfo& info = patient.m_PatientInfo;
    info.m_nWeight = -3;
    info.m_nSize = 175;
    // Taken from the current year, so the date lies in the future whenever the test runs.
    info.m_dtBirthDate = CMyOleDateTime(COleDateTime::GetCurrentTime().GetYear() + 1, 1, 1, 0, 0, 0);
    // The two states differ, so finding Oregon on the page shows which of them was used.
    info.m_sHomeState = u"Oregon";
    info.m_sOtherState = u"Ohio";
    // Opened after the fields above are filled: Open replaces only the names and the notes, and
    // the rest stays.
    Open("");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(dir.File("patient.pdf"))), 1);
    // The widths match those of the page only if this box has the font and size the page gives its
    // labels.
    CPDFTxtBox label(doc.GetPDFAPI(), u"Arial", 8, CColor(BC_GRAY77, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    double widest = 0;
    for (const CString& text : modkit::morvane::PatientPageListedLabels())
        widest = std::max(widest, label.GetTextWidth(text));
    double y = 0;
    View().ExportPDFPatientInfos(doc, y);
    // The document must be closed before the probe reads the file.
    doc.Close();
    const std::vector<pdfprobe::Word> words = pdfprobe::Words(dir.File("patient.pdf"), 1);
    EXPECT_EQ(ValueOf(words, "Weight"), "-") << "a weight below 0 is not shown";
    EXPECT_EQ(ValueOf(words, "Age"), "-") << "a birth date after today has no age";
    // The home town row with the home state.
    EXPECT_NE(pdfprobe::Text(dir.File("patient.pdf")).find("- (Oregon)"), std::string::npos);
    // The values 50 points right of the widest label the page lists.
    EXPECT_NEAR(pdfprobe::FindWord(words, "Martin").xMin - pdfprobe::FindWord(words, "Last").xMin, widest + 50, 1.0);
}

// The characters : / < > | are removed while * ? and the double quote stay, so "O:Ne/il*?" gives
// "ONeil*?" and the period "03/2026" gives "032026". With one name missing the text and waveforms
// names keep the comma, while the PDF name drops it, or becomes "*" when the last name is the
// missing one. With both missing, all three begin with "*".
TEST_F(BilevelOutput, ProposedNamesKeepBothNamesWhicheverIsMissing) {
    const struct {
        const char16_t* last;
        const char16_t* first;
        const char16_t* period;  // the waveforms report's text; null: none given
        const char16_t* pdf;
        const char16_t* text;
        const char16_t* waveForms;
    } cases[] = {
        {u"Martin", u"Claire", u"03/2026", u"Martin, Claire.pdf", u"Martin, Claire.txt",
         u"Martin, Claire - Waveforms - 032026.pdf"},
        {u"O:Ne/il*?", u"A<b>|\"c", u"x.", u"ONeil*?, Ab\"c.pdf", u"ONeil*?, Ab\"c.txt",
         u"ONeil*?, Ab\"c - Waveforms - x..pdf"},
        {u"Martin", u"", u"03/2026", u"Martin.pdf", u"Martin, .txt", u"Martin,  - Waveforms - 032026.pdf"},
        {u"", u"Claire", u"03/2026", u"*.pdf", u", Claire.txt", u", Claire - Waveforms - 032026.pdf"},
        {u"Martin", u"Claire", nullptr, u"Martin, Claire.pdf", u"Martin, Claire.txt",
         u"Martin, Claire - Waveforms - .pdf"},
        {u"", u"", u"03/2026", u"*.pdf", u"*.txt", u"*.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.last).ToUtf8() + "|" + CString(c.first).ToUtf8());
        Open("", c.last, c.first);
        const std::size_t before = driver.FileQuestions().size();
        // One cancelled answer for each of the three commands below, so the proposed names are
        // recorded and no file is written.
        for (int i = 0; i < 3; ++i) AnswerFile(nullptr);
        View().OnBnClickedButtonPDF();
        View().OnBnClickedButtonASCIIExport();
        auto period = c.period ? std::make_unique<CString>(c.period) : nullptr;
        // The message carries the address of the unique_ptr, not of the text. The view moves the
        // text out of it, which leaves the pointer here null; when no period is given, 0 is sent
        // instead.
        EXPECT_EQ(View().SendMessage(UM_EXPORT_WAVEFORMS_PDF, c.period ? reinterpret_cast<WPARAM>(&period) : 0, 0), 0);
        EXPECT_EQ(period, nullptr) << "the view takes the text";
        // Stops the test if a question is missing, as the three entries from `before` on are read
        // below.
        ASSERT_EQ(driver.FileQuestions().size(), before + 3);
        const auto* asked = &driver.FileQuestions()[before];
        EXPECT_EQ(asked[0].fileName, CString(c.pdf));
        EXPECT_EQ(asked[1].fileName, CString(c.text));
        EXPECT_EQ(asked[1].defaultExt, CString(u"txt"));
        EXPECT_EQ(asked[2].fileName, CString(c.waveForms));
        EXPECT_EQ(asked[2].filter, CString(u"PDF File (*.pdf)|*.pdf||"));
    }
}

TEST_F(BilevelOutput, APrintThatCannotGoAheadLeavesNoFileBehind) {
    Open("");
    PrivatePrinting();
    // No night selected: told three times, nothing asked, nothing made.
    ChooseOnGraph(CMyOleDateTime(2027, 1, 1, 0, 0, 0), CMyOleDateTime(2026, 12, 31, 0, 0, 0));
    // The range asked for runs backwards, from 1 January 2027 to 31 December 2026, so it holds no
    // night. The refusals below mean something only if the selection is really empty.
    ASSERT_EQ(View().GetSelectedNights().GetSize(), 0);
    const std::size_t questions = driver.FileQuestions().size();
    const std::function<void()> refused[] = {
        [&] { View().OnBnClickedButtonPDF(); },
        [&] { View().OnBnClickedButtonPrint(); },
        [&] { EXPECT_EQ(View().SendMessage(UM_PRINT_WAVEFORMS, 0, 0), 0); },
    };
    for (const auto& command : refused) {
        // Cleared on each turn, so that the count of one box belongs to this command alone.
        driver.ClearBoxes();
        command();
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"Please select a period to analyze"));
        EXPECT_TRUE(TempFolderEmpty());
    }
    EXPECT_EQ(driver.FileQuestions().size(), questions) << "nothing asked";

    // A report failing the document: its text shown, the report of before back, nothing printed.
    Open("");
    View().SwitchChildReport(AR_COMPLIANCE);
    // The respiratory rate is the fifth item, so the failure comes when earlier items are already
    // in the document, and in a report other than the one shown.
    reports[AR_RESPIRATORY_RATE]->failing = true;
    driver.ClearBoxes();
    View().OnBnClickedButtonPrint();
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"The page could not be drawn."));
    EXPECT_EQ(View().GetCurrentReportKind(), AR_COMPLIANCE);
    EXPECT_TRUE(TempFolderEmpty());
    EXPECT_FALSE(fs::exists(Path("lp-files")));

    // And one that goes: the spooler is given the file, which is gone afterwards.
    reports[AR_RESPIRATORY_RATE]->failing = false;
    // The same view prints again, which also shows that the failed attempt left nothing that
    // blocks the next one.
    View().OnBnClickedButtonPrint();
    EndPrinting();
    EXPECT_NE(FileBytes(Path("lp-files")).find("NTR"), std::string::npos);
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(BilevelOutput, ProtectionAskedWithoutAPasswordWritesNothing) {
    // Only the patient page stays on, which makes the document the one page expected below.
    Open("Notes=0\r\nSynthesis=0\r\nCompliance=0\r\nRespiratory=0\r\nWaveforms=0\r\nSettings=0\r\nGlobal=0\r\n");
    const struct {
        const char* password;
        bool written;
    } cases[] = {{"clinic-secret", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the options are read from it.
        std::ofstream(m_dir / "GraphicNTR.ini", std::ios::binary)
            << "[PDF]\r\nENCRYPT=1\r\nPWD=" << CPDFOptions::ScramblePassword(CString::FromUtf8(c.password)).ToUtf8()
            << "\r\n";
        GetPDFOptions() = CPDFOptions(CString::FromUtf8((m_dir / "GraphicNTR.ini").string()));
        driver.ClearBoxes();
        // The first case leaves a saved file; without this removal the second would find it and
        // seem to have written one.
        fs::remove(Path("saved.pdf"));
        // Queued for both cases, so a file missing without a password is not the result of a
        // cancelled dialog.
        AnswerFile("saved.pdf");
        View().OnBnClickedButtonPDF();
        EXPECT_EQ(fs::exists(Path("saved.pdf")), c.written);
        if (c.written) {
            // The probe gives an empty text when it cannot open the document, and the page count
            // once the password is passed.
            EXPECT_EQ(pdfprobe::Info(Path("saved.pdf"), "Pages"), "") << "not without its password";
            EXPECT_EQ(pdfprobe::Info(Path("saved.pdf"), "Pages", c.password), "1");
        } else {
            EXPECT_EQ(driver.Boxes().size(), 1u) << "the user is told";
        }
    }
}

}  // namespace
}  // namespace bilevel
