// The global information and settings reports printed after the patient's identity and notes,
// as the report-choice dialog writes them, read back through poppler: pages shared unless the
// options break them, the period line and the settings groups' dates in the text, and a
// Japanese document in its Mincho face without bold.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <optional>

#include "common/reports/CPDFOptions.h"
#include "common/reports/DlgEditionReport.h"
#include "common/resources/CommonResourceIds.h"
#include "modules/gannet/analysis/CTernAutoGlobalInfoReport.h"
#include "modules/gannet/analysis/CTernAutoSettingsReport.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "tests/modules/gannet/analysis/ReportData.h"
#include "tests/platform/pdf/PdfProbe.h"

namespace {

using gannet::CTernAutoAnalysis;

// The fixture replaces the process-wide PDF options for the length of one test. A test calls
// Template() before Print(), since Template() builds a new frame and Print() loads the month into
// whatever frame is current.
class InfoReportsPdf : public report_test::ReportViewTest {
protected:
    void SetUp() override {
        report_test::ReportViewTest::SetUp();
        // A copy is kept because Options() assigns through the reference that GetPDFOptions()
        // returns. Without it, a page-break choice would leak into the next test of the same
        // process.
        m_optionsBefore = GetPDFOptions();
    }
    void TearDown() override {
        GetPDFOptions() = *m_optionsBefore;
        report_test::ReportViewTest::TearDown();
    }
    // The template printing `items`, current from the next view on; the view is made again.
    void Template(const std::vector<PRINT_ITEM_TYPE>& items, const std::string& profile = {}) {
        // The profile is set before the frame is made again, so that the new view starts with its
        // language already in force.
        Settings(profile);
        std::vector<modkit::PrintItemKey> keys;
        ReportModel model;
        for (PRINT_ITEM_TYPE type : items) {
            // Keys and model are filled from the same list, so each model entry has a key of the
            // same type and the same index, 1. The items print in the order they are given here.
            keys.push_back({type, PrintItemName(type), 1});
            model.push_back({type, 1, CString()});
        }
        const modkit::tern::ReportTemplates store(u"Auto_", keys, 2639);
        store.Write(ReportModelMap{{u"Printed", model}}, u"Printed");
        // The old frame goes first and its messages are drained before a new one takes its place.
        // The template has been stored by then, so the new view finds it when it starts.
        frame->DestroyWindow();
        driver.Pump();
        frame = new analysis_test::AnalysisFrame;
        ASSERT_TRUE(frame->Make(CTernAutoAnalysis::GetThisClass(), m_width, m_height));
        driver.Pump();
    }
    // Any type without its own case takes the name Global. A fifth item added to these tests needs
    // a case here, or two keys would share a name.
    static const char16_t* PrintItemName(PRINT_ITEM_TYPE type) {
        switch (type) {
            case PRINT_INFO:
                return u"Info";
            case PRINT_NOTES:
                return u"Notes";
            case PRINT_SETTINGS:
                return u"Settings";
            default:
                return u"Global";
        }
    }
    void Options(int pageBreak) {
        const std::string file = (m_dir / "GraphicNTR.ini").string();
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "[PDF]\r\nPageBreak=%d\r\n", pageBreak);
        // The file is closed before the options read it, otherwise the buffered text might not be
        // on disk yet. The mode is binary so that the line ends stay exactly as written.
        std::fclose(f);
        GetPDFOptions() = CPDFOptions(CString::FromUtf8(file));
    }
    // The PDF of the current template for the whole month, written through the dialog.
    std::string Print(const std::string& name) {
        GiveMonth();
        ChooseOnGraph(CMyOleDateTime(2024, 3, 1, 0, 0, 0), CMyOleDateTime(2024, 3, 31, 0, 0, 0));
        const std::string pdf = (m_dir / name).string();
        driver.QueueFileAnswer(CString::FromUtf8(pdf));
        // The file name and this handler are both queued before the command is sent, because the
        // dialog opens and closes while that command is handled. Queued later, nothing would press
        // the PDF button.
        driver.OnNextDialog([this](CDialog& dialog) {
            driver.ClickDlgItem(&dialog, static_cast<int>(common::res::IDC_ER_PDF));
            dialog.EndDialog(IDOK);
        });
        View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdReportTemplates, 0);
        driver.Pump();
        // A non-fatal check, since a fatal one needs a function returning void. The number of
        // message boxes hints at why a file is absent.
        EXPECT_TRUE(std::filesystem::exists(pdf)) << name << ", boxes: " << driver.Boxes().size();
        return pdf;
    }
    static std::string All(const std::string& pdf) {
        std::string all;
        // Pages count from 1, and the last one is included.
        for (int p = 1; p <= pdfprobe::PageCount(pdf); ++p) all += pdfprobe::Text(pdf, p);
        return all;
    }

    std::optional<CPDFOptions> m_optionsBefore;
};

TEST_F(InfoReportsPdf, AfterTheIdentityAndNotesOnSharedPagesUnlessBroken) {
    Template({PRINT_INFO, PRINT_NOTES, PRINT_SETTINGS, PRINT_GLOBAL});
    Options(0);
    const std::string together = Print("together.pdf");
    Options(1);
    const std::string apart = Print("apart.pdf");
    const int shared = pdfprobe::PageCount(together), broken = pdfprobe::PageCount(apart);
    EXPECT_EQ(broken, 4) << "a page for each item";
    EXPECT_GE(shared, 1);
    EXPECT_LT(shared, broken);
    // The settings follow the notes on their page.
    const std::string first = pdfprobe::Text(together, 1);
    EXPECT_NE(first.find("nasal pillows"), std::string::npos);
    EXPECT_NE(first.find("Settings list"), std::string::npos);
    // With breaks on, page 1 is the identity and page 2 the notes, so the settings list must not
    // start before page 3.
    EXPECT_EQ(pdfprobe::Text(apart, 2).find("Settings list"), std::string::npos);

    for (const std::string& pdf : {together, apart}) {
        const std::string all = All(pdf);
        for (const char* text : {"Global Information", "Global period", "31 days ( 03/01/2024 - 03/31/2024 )",
                                 "Settings list", "03/22/2024 - 22:31", "03/15/2024 - 22:31", "03/08/2024 - 22:31",
                                 "03/01/2024 - 22:30", "20 min (45 min)", "Dr Brunner", "Humidifier level raised to 4"})
            EXPECT_NE(all.find(text), std::string::npos) << pdf << ": " << text;
        // Newest record first.
        EXPECT_LT(all.find("03/22/2024 - 22:31"), all.find("03/01/2024 - 22:30")) << pdf;
    }
}

TEST_F(InfoReportsPdf, AJapaneseDocumentInMinchoWithoutBold) {
    Template({PRINT_SETTINGS, PRINT_GLOBAL}, "[UI]\r\nLang=1041\r\n");
    Options(0);
    const std::string pdf = Print("japanese.pdf");
    const std::string fonts = pdfprobe::Run("pdffonts", {QString::fromStdString(pdf)}).out;
    EXPECT_NE(fonts.find("Mincho"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("Bold"), std::string::npos) << fonts;
    // No stand-in for Arial. (Mincho has no trade-mark sign and no italic: those glyphs of the
    // model's name and the page foot come from the system's fallback face.)
    EXPECT_EQ(fonts.find("Liberation"), std::string::npos) << fonts;
    EXPECT_NE(All(pdf).find("03/08/2024 - 22:31"), std::string::npos);
    for (gannet::ANALYSIS_REPORT kind : {gannet::AR_SETTINGS, gannet::AR_GLOBAL_INFO}) {
        // Each kind has its own class, and casting to a reference throws if the view returns the
        // wrong one, so the test fails instead of reading a foreign object.
        auto* report = View().GetReport(kind);
        CReportWnd* window = kind == gannet::AR_SETTINGS
                                 ? &dynamic_cast<gannet::CTernAutoSettingsReport&>(*report).GetReportWnd()
                                 : &dynamic_cast<gannet::CTernAutoGlobalInfoReport&>(*report).GetReportWnd();
        const ReportStyles& styles = window->GetStyles();
        EXPECT_EQ(styles.group.GetFontStyle(), TXT_FONT_NORMAL) << kind;
        EXPECT_EQ(styles.title.GetFontStyle(), TXT_FONT_NORMAL) << kind;
        // Items without text properties are skipped, so the font rule is checked on text boxes
        // only.
        for (const CReportWndGroup& group : window->GetGroups())
            for (const CReportWndItem& item : group.GetItems())
                if (const CTextBox* text = item.GetTextProperties()) {
                    EXPECT_EQ(text->GetFont(), CString(u"MS Mincho")) << kind;
                    EXPECT_EQ(text->GetFontStyle(), TXT_FONT_NORMAL) << kind;
                }
    }
}

}  // namespace
