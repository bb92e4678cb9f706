// Report output of the analysis view, end to end: the templates in the main settings file, the
// report-choice dialog answered by script, the default template's PDF read back through
// poppler, the printed copy handed to a stand-in spooler, the text export, and the failures
// that must leave no file behind and tell the user.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/records/CQLDataPatient.h"
#include "common/reports/DlgEditionReport.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/analysis/CTernAutoSynthesisReport.h"
#include "modules/kit/analysis/ReportOutput.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "platform/core/Profile.h"
#include "platform/ui/Application.h"
#include "tests/modules/gannet/analysis/AnalysisFrame.h"
#include "tests/modules/gannet/data/NightImages.h"
#include "tests/modules/kit/tern/analysis/ReportOutputContract.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using analysis_test::AnalysisFrame;
using gannet::CTernAutoAnalysis;
using gannet::CTernAutoData;
using gannet_test::NightPlan;
using namespace common::res;

using tern_analysis_test::Slurp;

// The base class supplies the view, the scripted dialog and the temporary folder. A file answer
// has to be queued before Choose, because the question comes up while Choose runs.
class ReportOutput : public tern_analysis_test::ReportOutputOf<CTernAutoAnalysis> {
protected:
    // A month of nights for a patient with notes.
    void GiveMonth() {
        // The nights vary by arithmetic on the day, so the figures repeat from run to run: day 1
        // lasts 240 + 37 = 277 minutes at pressure 50 + 23 = 73. The remainders keep pressures
        // within 50 to 189, which fits a BYTE.
        auto data = std::make_unique<CTernAutoData>();
        unsigned number = 1;
        for (int day = 1; day <= 30; ++day) {
            // Days 9, 18 and 27 have no night, which leaves 27 nights numbered without gaps; the
            // PDF test looks for that count.
            if (day % 9 == 0) continue;
            NightPlan n;
            n.day = day;
            n.hour = 22;
            n.minutes = 240 + (day * 37) % 300;
            n.pressure = static_cast<BYTE>(50 + (day * 23) % 140);
            n.records = 30;
            data->AddSession(gannet_test::NewNightSession(n, number++), false);
        }
        GiveToPatient(std::move(data));
    }
};

TEST_F(ReportOutput, TheDefaultTemplateIsWrittenAsTheSettingsFileKeepsIt) {
    Make();
    EXPECT_EQ(View().GetCurrentTemplate(), CString(u"Synthesis"));
    const std::string ini = Slurp(m_dir / "cfmain.ini");
    // Only Make has run, so the template must be on disk before any data arrives. The two halves
    // of the Order text form one string, so all eleven pieces must stand on one line.
    for (const char* line : {"currentModele=Synthesis", "param0=Synthesis", "[Auto_Synthesis]", "Info=1", "Notes=1",
                             "Calendar=0", "Synthesis=1", "Global=0",
                             "Order=Info;Notes;Calendar;Synthesis;Pressure;PressureG;Waveforms;WaveformsG;FlowHR;"
                             "Settings;Global"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;
}

TEST_F(ReportOutput, TemplatesReadByExactKeysWithTheMissingOnesLastAndRoundTrip) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Make reads it.
    std::ofstream(m_dir / "cfmain.ini") << "[Auto_ListModel]\r\ncurrentModele=Mine\r\nparam0=Mine\r\nparam1=Broken\r\n"
                                           "[Auto_Mine]\r\nOrder=Synthesis;PressureG;Bogus;Info\r\nSynthesis=1S0\r\n"
                                           "PressureG=0\r\nInfo=1*0\r\n"
                                           "[Auto_Broken]\r\nNotes=1\r\n";
    Make();
    const ReportModelMap& models = View().GetReportTemplates();
    ASSERT_EQ(models.size(), 2u);
    const ReportModel& mine = models.at(u"Mine");
    // The three known keys of Order come first, Bogus is dropped, and the eight keys that Order
    // does not name follow: 3 + 8 = 11.
    ASSERT_EQ(mine.size(), 11u);
    EXPECT_EQ(mine[0].type, PRINT_SYNTHESIS);
    // The first character of a value is the flag and the rest is the period: 1S0 gives flag 1 and
    // period S0.
    EXPECT_EQ(mine[0].flag, 1);
    EXPECT_EQ(mine[0].period, CString(u"S0"));
    EXPECT_EQ(mine[1].type, PRINT_PRESSURE_G);  // "PressureG" is not "Pressure"
    EXPECT_EQ(mine[1].flag, 0);
    EXPECT_EQ(mine[2].type, PRINT_INFO);
    EXPECT_EQ(mine[2].period, CString(u"*0"));
    EXPECT_EQ(mine[3].type, PRINT_NOTES);  // the rest in the canonical order, not printed
    EXPECT_EQ(mine[3].flag, 0);
    EXPECT_EQ(mine.back().type, PRINT_GLOBAL);
    // A section without "Order" reads as all the keys in order, missing ones not printed.
    const ReportModel& broken = models.at(u"Broken");
    ASSERT_EQ(broken.size(), 11u);
    EXPECT_EQ(broken[1].type, PRINT_NOTES);
    EXPECT_EQ(broken[1].flag, 1);
    EXPECT_EQ(broken[0].flag, 0);

    // Written back and read again the same; a name the file cannot hold is left out, and a
    // template gone loses its section.
    const modkit::tern::ReportTemplates store(u"Auto_", {{PRINT_INFO, u"Info", 1}, {PRINT_SYNTHESIS, u"Synthesis", 1}},
                                              2639);
    // The map given to Write is the whole set to keep: Broken is not in it, so its section must
    // go. Mine lists Synthesis before Info, the reverse of the store's own keys, to show that the
    // model's order is the one saved.
    ReportModelMap written{{u"Mine", {{PRINT_SYNTHESIS, 1, u"S0"}, {PRINT_INFO, 0, CString()}}},
                           {u"Bad]Name", {{PRINT_INFO, 1, CString()}}}};
    store.Write(written, u"Mine");
    const std::string ini = Slurp(m_dir / "cfmain.ini");
    EXPECT_NE(ini.find("Synthesis=1S0"), std::string::npos);
    // This cannot be left over from the first file, where PressureG followed Synthesis; finding it
    // proves that the section was rewritten.
    EXPECT_NE(ini.find("Order=Synthesis;Info"), std::string::npos);
    EXPECT_EQ(ini.find("Bad]Name"), std::string::npos);
    EXPECT_EQ(ini.find("[Auto_Broken]"), std::string::npos);
    ReportModelMap again;
    CString current;
    store.Read(again, current);
    EXPECT_EQ(current, CString(u"Mine"));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.at(u"Mine")[0].period, CString(u"S0"));
    EXPECT_EQ(again.at(u"Mine")[1].flag, 0);
    for (const char* name : {"a]b", "a=b", "a;b", "a\nb", ""})
        EXPECT_FALSE(modkit::tern::ReportTemplates::IsStorableName(CString::FromUtf8(name))) << name;
}

TEST_F(ReportOutput, SuggestedNamesAreCutAndCleaned) {
    // Without a last name there is no suggestion, even when a first name is known. The report
    // name, Waveforms here, enters only with a selection. A slash cuts the name where it stands
    // and the extension is lost with the rest: Du/rand gives Du.
    struct Case {
        const char *last, *first, *selection, *expected;
    } cases[] = {{"", "Anne", "", ""},
                 {"Durand", "", "", "Durand.pdf"},
                 {"Durand", "Anne", "", "Durand, Anne.pdf"},
                 {"Durand", "Anne", "night 3", "Durand, Anne - Waveforms - night 3.pdf"},
                 {"Du/rand", "Anne", "", "Du"}};
    for (const Case& c : cases)
        EXPECT_EQ(modkit::SuggestedPdfName(CString::FromUtf8(c.last), CString::FromUtf8(c.first),
                                           CString::FromUtf8(c.selection), u"Waveforms")
                      .ToUtf8(),
                  c.expected);
    // The text export has its own rules: with no name it proposes a pattern, and the unfit
    // character is taken out instead of ending the name.
    EXPECT_EQ(modkit::SuggestedTextName(u"", u"").ToUtf8(), "*.txt");
    EXPECT_EQ(modkit::SuggestedTextName(u"O<Brien", u"").ToUtf8(), "OBrien.txt");
}

TEST_F(ReportOutput, NoPeriodNoDialog) {
    Make();
    // No data has been given, so there is no period to report on: the command must answer with one
    // message box and open no dialog.
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdReportTemplates, 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_TRUE(driver.DialogsShown().empty());
    // Outside the dialog its actions do nothing.
    View().SendMessage(UM_ACTION_EDITION, DlgEditionReport::ACTION_PDF, 0);
    EXPECT_TRUE(driver.FileQuestions().empty());
}

TEST_F(ReportOutput, TheDefaultTemplatesPdfAsTheClinicianReadsIt) {
    Make();
    GiveMonth();
    // Taken before the export and compared at the end, because printing a template must not
    // disturb the nights chosen on screen.
    const INT_PTR selected = View().GetSelectedNights().GetSize();
    const std::string pdf = Path("report.pdf");
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    Choose(IDC_ER_PDF);
    ASSERT_EQ(driver.FileQuestions().size(), 1u);
    EXPECT_EQ(driver.FileQuestions()[0].fileName, CString(u"Marchetti, Lucia.pdf"));
    ASSERT_TRUE(fs::exists(pdf)) << "boxes: " << driver.Boxes().size();
    const int pages = pdfprobe::PageCount(pdf);
    ASSERT_GE(pages, 2);
    // A4 is 210 by 297 mm; at 72 points to 25.4 mm that makes 595.3 by 841.9 points.
    const pdfprobe::Size a4 = pdfprobe::PageSize(pdf, 1);
    EXPECT_NEAR(a4.width, 595.3, 1);
    EXPECT_NEAR(a4.height, 841.9, 1);
    // Identity and notes share page 1; the synthesis starts page 2.
    const std::string first = pdfprobe::Text(pdf, 1), second = pdfprobe::Text(pdf, 2);
    EXPECT_NE(first.find("nasal pillows"), std::string::npos);
    EXPECT_EQ(first.find("Synthesis report"), std::string::npos);
    EXPECT_NE(second.find("Synthesis report"), std::string::npos);
    std::string all;
    for (int p = 1; p <= pages; ++p) {
        const std::string text = pdfprobe::Text(pdf, p);
        // The patient's name is checked page by page, while the headings below are sought in the
        // joined text, since the page they fall on depends on the layout.
        EXPECT_NE(text.find("Marchetti"), std::string::npos) << "page " << p;
        all += text;
    }
    for (const char* text : {"Compliance information", "Days", "Durations", "Pressure", "Detected events", "Leaks",
                             "Latest settings for the period", "Number of days", "27", "Mode"})
        EXPECT_NE(all.find(text), std::string::npos) << text;
    // The screen is as it was: the synthesis shown, the whole month selected.
    EXPECT_EQ(View().GetCurrentReportKind(), gannet::AR_SYNTHESIS);
    EXPECT_EQ(View().GetSelectedNights().GetSize(), selected);
    if (const char* keep = getenv("HERON_SHOT_DIR"))
        fs::copy_file(pdf, fs::path(keep) / "gannet-default-template.pdf", fs::copy_options::overwrite_existing);
}

TEST_F(ReportOutput, TheCalendarPageShowsItsPalette) {
    Make();
    GiveMonth();
    // Calendar on, the rest off.
    const modkit::tern::ReportTemplates store(u"Auto_", {{PRINT_CALENDAR, u"Calendar", 1}}, 2639);
    ReportModelMap models{{u"Nights", {{PRINT_CALENDAR, 1, CString()}}}};
    store.Write(models, u"Nights");
    // The running view was made before this template was written. Its window is destroyed, pending
    // messages are handled and the pointer is cleared, so that Make builds a view that starts from
    // the new file. The new view then needs its data again.
    frame->DestroyWindow();
    driver.Pump();
    frame = nullptr;
    Make();
    GiveMonth();
    const std::string pdf = Path("calendar.pdf");
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    Choose(IDC_ER_PDF);
    ASSERT_TRUE(fs::exists(pdf));
    const QImage page = pdfprobe::Render(pdf, 1, Path("calendar"));
    ASSERT_FALSE(page.isNull());
    // Somewhere on the page, a night block in a colour of the cyan-yellow-red ramp.
    int warm = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) {
            const QColor c = page.pixelColor(x, y);
            // These limits pick out the red end of the ramp: pure yellow and white fail on green,
            // and cyan fails on red.
            if (c.red() > 200 && c.green() < 120 && c.blue() < 80) ++warm;
        }
    // At least 21 samples must match. With one pixel in four looked at, that is about 84 pixels,
    // more than a few stray ones.
    EXPECT_GT(warm, 20);
    shots::Save(page, "gannet-calendar-pdf.png");
}

TEST_F(ReportOutput, PrintingHandsAPrivateTemporaryFileToTheSpoolerAndRemovesIt) {
    Make();
    GiveMonth();
    PrintsThroughAPrivateTemporaryFile(2);
}

TEST_F(ReportOutput, AFailedPdfTellsTheUserAndLeavesNoFile) {
    Make();
    GiveMonth();
    // A "folder" that is a file cannot be written, whoever runs the test.
    std::ofstream(m_dir / "locked") << "x";
    const std::string pdf = (m_dir / "locked" / "report.pdf").string();
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    Choose(IDC_ER_PDF);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(driver.Boxes().empty());
    // A spooler that is not there is said too.
    driver.ClearBoxes();
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string pathBefore = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (m_dir / "nowhere").string().c_str(), 1);
    Choose(IDC_ER_PRINT);
    // PATH belongs to the whole process, so it is put back for the tests that run after this one.
    setenv("PATH", pathBefore.c_str(), 1);
    EXPECT_FALSE(driver.Boxes().empty());
}

TEST_F(ReportOutput, TextExportIsUtf16WithItsMarkAndAFailureLeavesNoFile) {
    Make();
    GiveMonth();
    const std::string txt = Path("export.txt");
    driver.QueueFileAnswer(CString::FromUtf8(txt));
    Choose(IDC_ER_EXPORT);
    ASSERT_EQ(driver.FileQuestions().size(), 1u);
    EXPECT_EQ(driver.FileQuestions()[0].fileName, CString(u"Marchetti Lucia.txt"));
    const std::string bytes = Slurp(txt);
    ASSERT_GE(bytes.size(), 4u);
    // FF FE is the little-endian byte order mark. Where char is signed, 0xFF would read as -1 and
    // not equal 255, hence the cast.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    EXPECT_EQ(bytes.size() % 2, 0u);

    driver.ClearBoxes();
    // The parent folder is never created, and the export is expected to report that instead of
    // making it.
    const std::string bad = (m_dir / "missing" / "export.txt").string();
    driver.QueueFileAnswer(CString::FromUtf8(bad));
    Choose(IDC_ER_EXPORT);
    EXPECT_FALSE(fs::exists(bad));
    EXPECT_FALSE(driver.Boxes().empty());
}

}  // namespace
