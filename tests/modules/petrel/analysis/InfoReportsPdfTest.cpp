// The bilevel identity, notes, settings and global information items on paper: the four share
// pages unless the options break them, every group title and the computed rows are found in the
// document, and a Japanese document is set in its Mincho face; the calendar and the synthesis each
// on a page of their own, the synthesis with every row the report shows.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDFOptions.h"
#include "common/resources/CommonResourceIds.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "modules/petrel/analysis/CTernBilSynthesisReport.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "tests/modules/petrel/analysis/AnalysisFrame.h"
#include "tests/modules/petrel/analysis/MonthOfNights.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/plover/card/MemoryCard.h"

namespace {

using petrel::CTernBilAnalysis;
using petrel::CTernBilData;

// Prints report templates to PDF through the view's own command and dialogs, then examines the
// files with text and font tools. Template stores the list of items and rebuilds the frame,
// Options replaces the shared PDF options, and Print loads a month of nights and returns the path
// of the document. Template has to come first, since Print works on the frame it makes. Options
// can then change between two prints of the same template, which is how shared and broken pages
// are compared.
class InfoReportsPdf : public petrel_analysis_test::ViewTest {
protected:
    InfoReportsPdf() : ViewTest(1100, 800, false) { m_keepDocuments = true; }
    void SetUp() override {
        ViewTest::SetUp();
        // The tests overwrite the options object that GetPDFOptions refers to, so a copy is kept
        // here and put back in TearDown. Without that, the page break setting of one test would
        // carry over into the next.
        m_optionsBefore = GetPDFOptions();
    }
    void TearDown() override {
        GetPDFOptions() = *m_optionsBefore;
        ViewTest::TearDown();
    }
    // Items 1, 2, 13 and 14 printed, or those given; the view made on the settings file `profile`.
    void Template(const std::string& profile = {}, std::vector<modkit::PrintItemKey> keys = {}) {
        Settings(profile);
        // An empty list stands for the four default items. The keys serve twice below: they tell
        // the store which items exist, and each one becomes an entry of the printed model, in the
        // same order.
        if (keys.empty())
            keys = {{PRINT_INFO, u"Info", 1},
                    {PRINT_NOTES, u"Notes", 1},
                    {PRINT_SETTINGS, u"Settings", 1},
                    {PRINT_GLOBAL, u"Global", 1}};
        ReportModel model;
        for (const auto& key : keys) model.push_back({key.type, 1, CString()});
        const modkit::tern::ReportTemplates store(u"Bil_", keys, 2639);
        store.Write(ReportModelMap{{u"Printed", model}}, u"Printed");
        // The settings and the template are written before the old frame goes and the new one is
        // made, so the new view starts with both in place. The check allows for there being no
        // frame yet.
        if (frame) frame->DestroyWindow();
        driver.Pump();
        frame = nullptr;
        Make();
    }
    // Goes through an ini file so that the options are parsed as the program parses them. With 0
    // the items may share pages; with 1 each item starts a new one.
    void Options(int pageBreak) {
        const std::string file = (m_dir / "GraphicNTR.ini").string();
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "[PDF]\r\nPageBreak=%d\r\n", pageBreak);
        // The file is closed before CPDFOptions reads it, because the text may still sit in the
        // stream's buffer until then.
        std::fclose(f);
        GetPDFOptions() = CPDFOptions(CString::FromUtf8(file));
    }
    // The PDF of the template for the card's month, written through the dialog.
    std::string Print(const std::string& name) {
        patient.m_PatientInfo.m_sLastName = u"Marchetti";
        patient.m_PatientInfo.m_sFirstName = u"Lucia";
        patient.m_PatientInfo.m_sFreeNotes = u"Mask changed to nasal pillows";
        auto state = std::make_shared<card_test::MemoryCardState>();
        state->bytes = petrel_test::ScrambledCard(petrel_test::BilNightsCard(petrel_test::AMonthOfNights()));
        petrel::CTernBilSCard card(std::make_unique<card_test::MemoryCard>(state));
        auto data = std::make_unique<CTernBilData>();
        CEvent cancel(FALSE, FALSE);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function returns the path.
        EXPECT_EQ(card.DownloadData(*data, cancel), 0);
        EXPECT_EQ(data->SortSessionFromDLD(), 0);
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                           reinterpret_cast<LPARAM>(&patient));
        driver.Pump();
        const std::string pdf = (m_dir / name).string();
        // Both answers are queued before the command is sent. SendMessage returns only once the
        // command has been handled, so a dialog opened by it has to find its answers waiting.
        driver.QueueFileAnswer(CString::FromUtf8(pdf));
        driver.OnNextDialog([this](CDialog& dialog) {
            driver.ClickDlgItem(&dialog, static_cast<int>(common::res::IDC_ER_PDF));
            dialog.EndDialog(IDOK);
        });
        View().SendMessage(WM_COMMAND, CTernBilAnalysis::kCmdReportTemplates, 0);
        driver.Pump();
        EXPECT_TRUE(std::filesystem::exists(pdf)) << name << ", boxes: " << driver.Boxes().size();
        return pdf;
    }
    // Joins the text of all pages, counted from 1, so that a row is found whichever page the
    // layout puts it on.
    static std::string All(const std::string& pdf) {
        std::string all;
        for (int p = 1; p <= pdfprobe::PageCount(pdf); ++p) all += pdfprobe::Text(pdf, p);
        return all;
    }

    CQLDataPatient patient;
    std::optional<CPDFOptions> m_optionsBefore;
};

TEST_F(InfoReportsPdf, TheFourItemsSharePagesUnlessBrokenAndHoldTheirRows) {
    Template();
    Options(0);
    const std::string together = Print("together.pdf");
    Options(1);
    const std::string apart = Print("apart.pdf");
    const int shared = pdfprobe::PageCount(together), broken = pdfprobe::PageCount(apart);
    // Four items with breaks give exactly four pages. The shared document must have fewer, so one
    // to three pages pass and the test does not depend on the exact layout.
    EXPECT_EQ(broken, 4) << "a page for each item";
    EXPECT_GE(shared, 1);
    EXPECT_LT(shared, broken);
    // The notes are the second item, so finding their text on page 1 shows that they followed the
    // identity there instead of starting a page.
    EXPECT_NE(pdfprobe::Text(together, 1).find("nasal pillows"), std::string::npos);
    for (const std::string& pdf : {together, apart}) {
        const std::string all = All(pdf);
        for (const char* text : {"Patient information", "Notes", "Settings list", "Global Information", "Device",
                                 "Somnivale™ MapleST (VER: B012345)", "SN2490000123", "Downloaded sessions",
                                 "Device information", "INV0000042", "Ramp time", "Patient circuit"})
            EXPECT_NE(all.find(text), std::string::npos) << pdf << ": " << text;
    }
}

TEST_F(InfoReportsPdf, AJapaneseDocumentIsSetInMincho) {
    // 1041 is the Windows language identifier for Japanese. It is passed in the profile because
    // the view has to be made with the language already set.
    Template("[UI]\r\nLang=1041\r\n");
    Options(0);
    const std::string pdf = Print("japanese.pdf");
    // The face is looked up in the font list of the PDF, since the extracted text would read the
    // same in any font.
    const std::string fonts = pdfprobe::Run("pdffonts", {QString::fromStdString(pdf)}).out;
    EXPECT_NE(fonts.find("Mincho"), std::string::npos) << fonts;
}

TEST_F(InfoReportsPdf, TheCalendarAndTheSynthesisEachOnAPageOfTheirOwn) {
    Template({}, {{PRINT_INFO, u"Info", 1},
                  {PRINT_NOTES, u"Notes", 1},
                  {PRINT_CALENDAR, u"Calendar", 1},
                  {PRINT_SYNTHESIS, u"Synthesis", 1},
                  {PRINT_SETTINGS, u"Settings", 1},
                  {PRINT_GLOBAL, u"Global", 1}});
    Options(0);
    const std::string together = Print("synthesis-together.pdf");
    Options(1);
    const std::string apart = Print("synthesis-apart.pdf");
    const int shared = pdfprobe::PageCount(together), broken = pdfprobe::PageCount(apart);
    EXPECT_EQ(broken, 6) << "a page for each item";
    // Identity and notes share the first page; the calendar and the synthesis begin their own.
    EXPECT_LT(shared, broken);
    // pdftotext sets columns apart by blanks of its own.
    auto simplified = [](const std::string& text) { return QString::fromStdString(text).simplified().toStdString(); };
    for (const std::string& pdf : {together, apart}) {
        // With breaks, identity and notes take pages 1 and 2, so the calendar is on page 3 and the
        // synthesis on 4. When sharing, the first two fit on page 1, which puts the calendar on 2
        // and the synthesis on 3.
        const int calendarPage = pdf == apart ? 3 : 2;
        EXPECT_NE(pdfprobe::Text(pdf, calendarPage).find("Night calendar"), std::string::npos) << pdf;
        const std::string synthesis = simplified(pdfprobe::Text(pdf, calendarPage + 1));
        // The expected rows are taken from the live report window, not from a fixed list, so a row
        // added to the report must also appear on paper.
        CReportWnd& report =
            dynamic_cast<petrel::CTernBilSynthesisReport&>(*View().GetReport(petrel::AR_SYNTHESIS)).GetReportWnd();
        // Guards the loops below, which would pass without checking anything if the report had no
        // groups.
        ASSERT_GT(report.GetGroupCount(), 5);
        for (const CReportWndGroup& group : report.GetGroups()) {
            EXPECT_NE(synthesis.find(group.GetTitle().ToUtf8()), std::string::npos) << group.GetTitle().ToUtf8();
            for (const CReportWndItem& item : group.GetItems()) {
                const std::string caption = simplified(item.GetCaption().ToUtf8());
                EXPECT_NE(synthesis.find(caption), std::string::npos) << caption;
                // Each column of the text on its own: the tab splits it.
                for (const QString& column : QString::fromStdString(item.GetText().ToUtf8()).split('\t')) {
                    // Simplifying trims the ends and turns each run of blanks into one space. The
                    // page text was treated the same way, so only the words and their order count.
                    // An empty column matches trivially.
                    const std::string text = simplified(column.toStdString());
                    EXPECT_NE(synthesis.find(text), std::string::npos) << caption << ": " << text;
                }
            }
        }
    }
}

}  // namespace
