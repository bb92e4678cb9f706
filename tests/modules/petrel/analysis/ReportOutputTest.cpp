// The bilevel analysis view's report output, on the road every Tern view shares: its templates
// under "Bil_" with this module's items in their order, the PDF's header with the model's name
// and the serial number, the printed copy handed to a stand-in spooler, and the text export that
// is the data's own with its mark.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/records/CQLDataPatient.h"
#include "common/reports/DlgEditionReport.h"
#include "common/resources/CommonResourceIds.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "tests/modules/kit/tern/analysis/ReportOutputContract.h"
#include "tests/modules/petrel/analysis/AnalysisFrame.h"
#include "tests/modules/petrel/analysis/MonthOfNights.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/plover/card/MemoryCard.h"

namespace {

namespace fs = std::filesystem;
using petrel::CTernBilAnalysis;
using petrel::CTernBilData;
using namespace common::res;

using tern_analysis_test::Slurp;

// Checks the templates the bilevel view stores, the PDF it writes, its printing and its text
// export, through the fixture the Tern views share. GiveMonth packs thirty nights into a scrambled
// card image, downloads it through the card reader, sorts the sessions and gives the result to the
// patient, so the reports work on data that has come the whole reading path. Tests that need data
// call Make and then GiveMonth. A file question is answered by queuing a path before the command
// that asks it, and the file written there is then read back.
class ReportOutput : public tern_analysis_test::ReportOutputOf<CTernBilAnalysis> {
protected:
    // A month of nights of a MapleST for a patient with notes, read from its card.
    void GiveMonth(BYTE model = 0x2B) {
        auto state = std::make_shared<card_test::MemoryCardState>();
        state->bytes = petrel_test::ScrambledCard(petrel_test::BilNightsCard(petrel_test::AMonthOfNights(), model));
        petrel::CTernBilSCard card(std::make_unique<card_test::MemoryCard>(state));
        auto data = std::make_unique<CTernBilData>();
        CEvent cancel(FALSE, FALSE);
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in the same test can follow from this one.
        ASSERT_EQ(card.DownloadData(*data, cancel), 0);
        ASSERT_EQ(data->SortSessionFromDLD(), 0);
        GiveToPatient(std::move(data));
    }
};

TEST_F(ReportOutput, TheDefaultTemplateHoldsThisModulesItemsUnderItsOwnSections) {
    Make();
    EXPECT_EQ(View().GetCurrentTemplate(), CString(u"Synthesis"));
    const std::string ini = Slurp(m_dir / "cfmain.ini");
    // Each line is looked for anywhere in the file, so only the Order value fixes a sequence.
    for (const char* line :
         {"[Bil_ListModel]", "currentModele=Synthesis", "param0=Synthesis", "[Bil_Synthesis]", "Info=1", "Notes=1",
          "Calendar=0", "Synthesis=1", "Respiratory=0", "RespiratoryG=0", "Waveforms=0", "WaveformsG=0", "FlowHR=0",
          "Settings=0", "Global=0",
          "Order=Info;Notes;Calendar;Synthesis;Respiratory;RespiratoryG;Waveforms;WaveformsG;FlowHR;Settings;Global"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;
    EXPECT_EQ(ini.find("Auto_"), std::string::npos);

    // A stored order lacking "FlowHR" and "Global" gets both at its end, unselected; an unknown
    // name is skipped.
    std::ofstream(m_dir / "cfmain.ini") << "[Bil_ListModel]\r\ncurrentModele=Mine\r\nparam0=Mine\r\n"
                                           "[Bil_Mine]\r\nOrder=Synthesis;Pressure;Info;Notes;Calendar;Respiratory;"
                                           "RespiratoryG;Waveforms;WaveformsG;Settings\r\nSynthesis=1\r\n";
    // The temporary stream has closed by now, so the new template is on disk before the old frame
    // goes and the second Make builds a view that reads it.
    frame->DestroyWindow();
    driver.Pump();
    frame = nullptr;
    Make();
    const ReportModel& mine = View().GetReportTemplates().at(u"Mine");
    // Nine of the ten stored names are known, "Pressure" being skipped, and take places 0 to 8;
    // the two missing items follow at 9 and 10. The size is asserted first because the lines below
    // index up to 10.
    ASSERT_EQ(mine.size(), 11u);
    EXPECT_EQ(mine[0].type, PRINT_SYNTHESIS);
    EXPECT_EQ(mine[0].flag, 1);
    EXPECT_EQ(mine[1].type, PRINT_INFO);
    EXPECT_EQ(mine[9].type, PRINT_FLOW_HR);
    EXPECT_EQ(mine[9].flag, 0);
    EXPECT_EQ(mine[10].type, PRINT_GLOBAL);
}

TEST_F(ReportOutput, ThePdfsPagesCarryThePatientTheModelAndTheSerial) {
    struct Case {
        BYTE model;
        const char* name;
    } cases[] = {{0x2B, "Somnivale™ MapleST"}, {0x2A, "Somnivale™ Maple"}};
    for (const Case& c : cases) {
        // gtest has already run SetUp once and will run TearDown after the body, so tearing down
        // first and setting up again keeps the calls paired and gives each model a fresh view.
        TearDown();
        SetUp();
        Make();
        GiveMonth(c.model);
        const INT_PTR selected = View().GetSelectedNights().GetSize();
        const std::string pdf = Path("report.pdf");
        driver.QueueFileAnswer(CString::FromUtf8(pdf));
        // Counted before the command, so that the check below concerns this export's question
        // alone.
        const std::size_t asked = driver.FileQuestions().size();
        Choose(IDC_ER_PDF);
        ASSERT_EQ(driver.FileQuestions().size(), asked + 1) << c.name;
        EXPECT_EQ(driver.FileQuestions().back().fileName, CString(u"Marchetti, Lucia.pdf"));
        ASSERT_TRUE(fs::exists(pdf)) << c.name;
        const int pages = pdfprobe::PageCount(pdf);
        ASSERT_GE(pages, 1) << c.name;
        const std::string first = pdfprobe::Text(pdf, 1);
        EXPECT_NE(first.find("Marchetti Lucia"), std::string::npos) << c.name;
        EXPECT_NE(first.find(c.name), std::string::npos) << c.name << ": " << first;
        EXPECT_NE(first.find("SN2490000123"), std::string::npos) << c.name;
        EXPECT_NE(first.find("nasal pillows"), std::string::npos) << c.name;
        // The synthesis on a page of its own, with the rows of its model.
        ASSERT_EQ(pages, 2) << c.name;
        const std::string synthesis = pdfprobe::Text(pdf, 2);
        EXPECT_NE(synthesis.find("Synthesis report"), std::string::npos) << c.name;
        EXPECT_NE(synthesis.find("Latest settings for the period"), std::string::npos) << c.name;
        // Comparing the two truth values tests both ways: the row must be there on a MapleST and
        // must be absent on a Maple.
        EXPECT_EQ(synthesis.find("% Spontaneous Cycles") != std::string::npos, c.model == 0x2B) << c.name;
        // The screen is as it was.
        EXPECT_EQ(View().GetCurrentReportKind(), petrel::AR_SYNTHESIS);
        EXPECT_EQ(View().GetSelectedNights().GetSize(), selected);
        // The PDF is kept only when the variable is set; copy_file throws if that directory does
        // not exist.
        if (const char* keep = getenv("HERON_SHOT_DIR"))
            fs::copy_file(pdf,
                          fs::path(keep) /
                              (std::string("petrel-default-template-") + (c.model == 0x2B ? "2490" : "2480") + ".pdf"),
                          fs::copy_options::overwrite_existing);
    }
}

TEST_F(ReportOutput, PrintingHandsAPrivateTemporaryFileToTheSpoolerAndRemovesIt) {
    Make();
    GiveMonth();
    PrintsThroughAPrivateTemporaryFile(1);
}

TEST_F(ReportOutput, TheTextExportIsTheDatasOwnAsUtf16WithItsMark) {
    Make();
    GiveMonth();
    const std::string txt = Path("export.txt");
    driver.QueueFileAnswer(CString::FromUtf8(txt));
    View().SendMessage(WM_COMMAND, CTernBilAnalysis::kCmdTextExport, 0);
    driver.Pump();
    ASSERT_EQ(driver.FileQuestions().size(), 1u);
    EXPECT_EQ(driver.FileQuestions()[0].fileName, CString(u"Marchetti Lucia.txt"));
    CString text;
    // The expected text comes from the data itself, so this test pins the encoding and the mark,
    // not the wording.
    View().GetData()->ASCIIExport(text);
    std::string expected = "\xFF\xFE";
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t ch = text[i];
        // Low byte first, as the mark FF FE announces: "A", 0x0041, becomes 41 00.
        expected.push_back(static_cast<char>(ch & 0xFF));
        expected.push_back(static_cast<char>(ch >> 8));
    }
    // Without this, an empty export would match an empty text and pass.
    EXPECT_GT(text.GetLength(), 100);
    EXPECT_EQ(Slurp(txt), expected);
}

}  // namespace
