// The Osprey analysis view in a frame that answers as the program's does: made through the
// module's analysis entry, its own report and output buttons with their pictures and tips, laid
// out at and above 800 x 600, data taken from the frame or through a data file, reports switched
// through the report interface, the selection handed between the compliance graph and a report's
// calendar under the view's lock, and the frame's questions.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "common/base/HeronMessages.h"
#include "common/graphs/CCurve.h"
#include "heron/resources/ProgramResources.h"
#include "modules/osprey/card/COspreySCard.h"
#include "tests/modules/osprey/analysis/AnalysisFixture.h"
#include "tests/support/Shots.h"

extern "C" int InitDllAnalysis(CRuntimeClass** out);

namespace osprey {
namespace {

using test::OspreyViewTest;
using test::ProbeReport;
using test::SessionPlan;

CMyOleDateTime Day(int day) {
    return CMyOleDateTime(2026, 3, day, 0, 0, 0);
}

CRect ClientRectIn(CWnd& child, CWnd& parent) {
    CRect r;
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

using AnalysisView = OspreyViewTest;

TEST_F(AnalysisView, TheEntryGivesTheViewItsButtonsAndNoReportBeforeData) {
    CRuntimeClass* entry = nullptr;
    ASSERT_EQ(InitDllAnalysis(&entry), 0);
    EXPECT_EQ(entry, COspreyAnalysis::GetThisClass());
    EXPECT_FALSE(View().GetComplianceGraph().IsWindowVisible());
    EXPECT_EQ(View().GetCurrentReportKind(), AR_NONE);
    const struct {
        int report;
        UINT id;
        const char16_t* text;
    } reports[] = {{AR_GLOBAL_INFO, 985, u"GlobalInfoReport"}, {AR_SETTINGS, 983, u"SettingsList"},
                   {AR_SYNTHESIS, 961, u"SynthesisReport"},    {AR_COMPLIANCE, 962, u"ComplianceReport"},
                   {AR_PRESSURE, 963, u"PressureReport"},      {AR_WAVEFORMS, 964, u"WaveForms"}};
    for (const auto& r : reports) {
        MyButton* button = View().GetReportButton(r.report);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetSafeHwnd()) << r.report;
        EXPECT_EQ(button->GetDlgCtrlID(), static_cast<int>(r.id));
        EXPECT_EQ(button->GetWindowTextString(), CString(r.text));
        EXPECT_TRUE(button->HasPicture(MyButton::kUp)) << r.report;
        EXPECT_TRUE(button->HasPicture(MyButton::kDown)) << r.report;
    }
    const struct {
        UINT id;
        const char16_t* text;
        int x;
    } outputs[] = {{953, u"PDF", 10},
                   {973, u"PDFOptions", 60},
                   {954, u"Print", 160},
                   {955, u"PrintCaddy", 210},
                   {957, u"ASCII Export", 310}};
    for (const auto& o : outputs) {
        MyButton* button = View().GetOutputButton(o.id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetSafeHwnd()) << o.id;
        EXPECT_EQ(button->GetWindowTextString(), CString(o.text));
        EXPECT_TRUE(button->HasPicture(MyButton::kUp)) << o.id;
        EXPECT_EQ(ClientRectIn(*button, View()).Size(), CSize(40, 40)) << o.id;
        EXPECT_EQ(ClientRectIn(*button, View()).left, o.x) << o.id;
    }
    EXPECT_EQ(View().GetToolTip().GetToolCount(), 11);
}

// A window smaller than 800 x 600 lays out as 800 x 600; a larger one stretches the graph, the
// report area and the report buttons' row, which stands right-aligned on the area's bottom.
TEST_F(AnalysisView, LayoutAtAndAbove800x600) {
    const auto probes = InstallProbes();
    Give({{.day = 2}, {.day = 3}});
    const struct { int width, height; } sizes[] = {{640, 480}, {800, 600}, {1000, 700}, {1280, 900}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        View().MoveWindow(0, 0, s.width, s.height, TRUE);
        View().SendMessage(WM_SIZE, 0, MAKELPARAM(s.width, s.height));
        driver.Pump();
        const int w = std::max(s.width, 800);
        const int h = std::max(s.height, 600);
        EXPECT_EQ(ClientRectIn(View().GetComplianceGraph(), View()), CRect(10, 10, w - 10, 180));
        const CRect area(0, 185, w - 10, h - 45);
        EXPECT_EQ(View().GetReportArea(), area);
        ASSERT_EQ(View().GetCurrentReport(), probes.at(AR_SYNTHESIS));
        EXPECT_EQ(ClientRectIn(*probes.at(AR_SYNTHESIS), View()), area);
        // From left to right: synthesis, compliance, pressure, waveforms, global information, settings.
        int x = area.right;
        for (int report : {AR_SETTINGS, AR_GLOBAL_INFO, AR_WAVEFORMS, AR_PRESSURE, AR_COMPLIANCE, AR_SYNTHESIS}) {
            x -= 42;
            EXPECT_EQ(ClientRectIn(*View().GetReportButton(report), View()),
                      CRect(x, area.bottom, x + 40, area.bottom + 40))
                << report;
        }
        EXPECT_EQ(ClientRectIn(*View().GetOutputButton(954), View()), CRect(160, h - 40, 200, h));
    }
}

TEST_F(AnalysisView, DataWithSessionsShowTheSynthesisWithEveryNightSelected) {
    const auto probes = InstallProbes();
    Give({{.day = 2}, {.day = 3}, {.day = 5}});
    EXPECT_TRUE(View().GetComplianceGraph().IsWindowVisible());
    EXPECT_EQ(View().GetNightCount(), 3);
    // Every day of the period, the 4th without a night included; three of them are nights.
    EXPECT_EQ(View().GetSelectedNights().GetSize(), 4);
    EXPECT_EQ(View().GetSelectedNightsCount(), 3);
    EXPECT_EQ(View().GetCurrentReportKind(), AR_SYNTHESIS);
    EXPECT_TRUE(View().GetReportButton(AR_SYNTHESIS)->IsSelected());
    EXPECT_FALSE(View().GetReportButton(AR_GLOBAL_INFO)->IsSelected());
    ProbeReport& synthesis = *probes.at(AR_SYNTHESIS);
    EXPECT_EQ(synthesis.updates, 1);
    EXPECT_EQ(synthesis.selects, 1);
    EXPECT_EQ(synthesis.lastNights, 4);
    EXPECT_TRUE(synthesis.IsWindowVisible());
    // The reports never shown have no window, but their next showing applies the selection.
    EXPECT_FALSE(probes.at(AR_PRESSURE)->GetSafeHwnd());
    EXPECT_TRUE(probes.at(AR_PRESSURE)->IsSelectionChanged());
}

TEST_F(AnalysisView, DataWithoutSessionsShowTheGlobalInformation) {
    const auto probes = InstallProbes();
    Give({});
    EXPECT_EQ(View().GetCurrentReportKind(), AR_GLOBAL_INFO);
    EXPECT_EQ(View().GetSelectedNights().GetSize(), 0);
    EXPECT_FALSE(View().IsSelectionNotEmpty());
    EXPECT_TRUE(View().GetComplianceGraph().IsWindowVisible());
    // The other reports can still be shown.
    driver.Click(View().GetReportButton(AR_SETTINGS));
    driver.Pump();
    EXPECT_EQ(View().GetCurrentReportKind(), AR_SETTINGS);
}

TEST_F(AnalysisView, NewDataReplaceTheBarsAndTheSelection) {
    InstallProbes();
    Give({{.day = 2}, {.day = 3}, {.day = 4}});
    // The frame hands another object (its document replaced): the view shows that one.
    COspreyData* second = Give({{.day = 10}});
    EXPECT_EQ(View().GetData(), second);
    EXPECT_EQ(View().GetNightCount(), 1);
    ASSERT_EQ(View().GetSelectedNights().GetSize(), 1);
    EXPECT_EQ(View().GetSelectedNights()[0].GetTruncate('d'), Day(10));
    // Data without sessions leave no bars of the data before.
    Give({});
    EXPECT_EQ(View().GetComplianceGraph().GetCurveCount(), 0);
    EXPECT_EQ(View().GetSelectedNightsCount(), 0);
}

TEST_F(AnalysisView, NullDataOnlyRepaint) {
    const auto probes = InstallProbes();
    Give({{.day = 2}});
    const int updates = probes.at(AR_SYNTHESIS)->updates;
    const int selects = probes.at(AR_SYNTHESIS)->selects;
    EXPECT_EQ(View().SendMessage(UM_SET_ANALYSIS_DATA, 0, 0), 0);
    driver.Pump();
    EXPECT_EQ(View().GetNightCount(), 1);
    EXPECT_EQ(probes.at(AR_SYNTHESIS)->updates, updates);
    EXPECT_EQ(probes.at(AR_SYNTHESIS)->selects, selects);
}

TEST_F(AnalysisView, ReportsAreMadeOnceAndTheSameButtonDoesNothing) {
    const auto probes = InstallProbes();
    Give({{.day = 2}, {.day = 3}});
    ProbeReport& compliance = *probes.at(AR_COMPLIANCE);
    driver.Click(View().GetReportButton(AR_COMPLIANCE));
    driver.Pump();
    EXPECT_EQ(compliance.updates, 1);
    EXPECT_EQ(compliance.selects, 1);
    EXPECT_FALSE(probes.at(AR_SYNTHESIS)->IsWindowVisible());
    EXPECT_TRUE(compliance.IsWindowVisible());
    EXPECT_TRUE(View().GetReportButton(AR_COMPLIANCE)->IsSelected());
    EXPECT_FALSE(View().GetReportButton(AR_SYNTHESIS)->IsSelected());
    // The same button again: nothing.
    driver.Click(View().GetReportButton(AR_COMPLIANCE));
    driver.Pump();
    EXPECT_EQ(compliance.selects, 1);
    // Away and back: the window stays, only the nights are applied again.
    driver.Click(View().GetReportButton(AR_SYNTHESIS));
    driver.Click(View().GetReportButton(AR_COMPLIANCE));
    driver.Pump();
    EXPECT_EQ(compliance.updates, 1);
    EXPECT_EQ(compliance.selects, 2);
    // Unknown kinds and empty slots show nothing.
    View().ShowReport(7, 1);
    View().ShowReport(0, 1);
    EXPECT_EQ(View().GetCurrentReport(), &compliance);
}

TEST_F(AnalysisView, GraphSelectionReachesTheShownReportUnderTheLock) {
    const auto probes = InstallProbes();
    Give({{.day = 2}, {.day = 3}, {.day = 4}});
    ProbeReport& synthesis = *probes.at(AR_SYNTHESIS);
    const auto click = [&](int day) {
        View().GetComplianceGraph().SelectItems(std::vector<CMyOleDateTime>{Day(day)});
        NMCALENDARGRAPH note{};
        note.hdr.hwndFrom = View().GetComplianceGraph().GetSafeHwnd();
        note.hdr.idFrom = COspreyAnalysis::kIdComplianceGraph;
        note.hdr.code = graphs::NM_GRAPH_DAY_CLICKED;
        View().SendMessage(WM_NOTIFY, COspreyAnalysis::kIdComplianceGraph, reinterpret_cast<LPARAM>(&note));
        driver.Pump();
    };
    const int before = synthesis.selects;
    click(3);
    EXPECT_EQ(synthesis.selects, before + 1);
    EXPECT_EQ(synthesis.rebuilds, 1);
    EXPECT_TRUE(synthesis.lockedWhenSelected);
    EXPECT_FALSE(View().IsSelectionLocked());
    EXPECT_EQ(View().GetSelectedNightsCount(), 1);
    // Every report was marked; the hidden ones apply it when shown.
    EXPECT_TRUE(probes.at(AR_PRESSURE)->IsSelectionChanged());
    // The same single night again changes nothing.
    click(3);
    EXPECT_EQ(synthesis.selects, before + 1);
    click(4);
    EXPECT_EQ(synthesis.selects, before + 2);
    EXPECT_EQ(View().GetSelectedNights()[0].GetTruncate('d'), Day(4));
}

TEST_F(AnalysisView, AReportCalendarHandsItsSelectionToTheView) {
    const auto probes = InstallProbes();
    Give({{.day = 2}, {.day = 3}, {.day = 4}});
    ProbeReport& synthesis = *probes.at(AR_SYNTHESIS);
    const int selects = synthesis.selects;
    ASSERT_TRUE(synthesis.ChooseOnCalendar({Day(2), Day(3)}));
    EXPECT_EQ(View().GetSelectedNightsCount(), 2);
    std::vector<CMyOleDateTime> onGraph;
    View().GetComplianceGraph().GetSelectedItems(onGraph);
    EXPECT_EQ(onGraph.size(), 2u);
    // The report's own selection is not handed back to it.
    EXPECT_EQ(synthesis.selects, selects);
    EXPECT_FALSE(synthesis.IsSelectionChanged());
    EXPECT_FALSE(synthesis.IsPropagating());
    // One night, then the same one again: the second changes nothing.
    ASSERT_TRUE(synthesis.ChooseOnCalendar({Day(4)}));
    EXPECT_FALSE(synthesis.ChooseOnCalendar({Day(4)}));
    EXPECT_EQ(View().GetSelectedNightsCount(), 1);
}

TEST_F(AnalysisView, FrameQuestionsAndNotes) {
    const auto probes = InstallProbes();
    // Without data: Alt+S opens nothing, the way back shows the patient data page.
    View().SendMessage(WM_COMMAND, modkit::AnalysisViewShell::kCmdServiceOptions, 0);
    EXPECT_EQ(View().SendMessage(UM_GO_BACK, 0, 0), 3);
    EXPECT_EQ(View().SendMessage(UM_CLOSE_INFO, 0, 0), 0);
    EXPECT_EQ(View().SendMessage(UM_STOP_DOWNLOAD, UM_TASK_PATIENTS, 0), 0);
    // The notes edited: the global information report rebuilds, window or not.
    EXPECT_EQ(View().SendMessage(UM_EDIT_NOTE_PAT, 0, 0), 0);
    EXPECT_EQ(probes.at(AR_GLOBAL_INFO)->updates, 1);
    EXPECT_FALSE(probes.at(AR_GLOBAL_INFO)->GetSafeHwnd());
    CString font;
    EXPECT_EQ(View().GetLanguageFont(font), 0);
    EXPECT_EQ(font, CString(u"Arial"));
}

TEST_F(AnalysisView, ReportLanguageComesFromTheSettingsFile) {
    const struct {
        const char* file;
        const char16_t* font;
        const char* after;  // [UI] Lang then
    } cases[] = {{"[UI]\r\nLang=1041\r\n", u"MS Mincho", "1041"},
                 {"[UI]\r\nLang=1036\r\n", u"Arial", "1036"},
                 // None: the program's own language is written there, never an unset value.
                 {"", u"Arial", "1033"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Settings(c.file);
        auto probe = std::make_unique<ProbeReport>(&View());
        ProbeReport& report = *probe;
        View().InstallReport(AR_SETTINGS, std::move(probe));
        ASSERT_NE(report.Create(), 0);
        CString font;
        report.GetReportFontName(font);
        EXPECT_EQ(font, CString(c.font));
        EXPECT_EQ(CWinAppProfile().GetProfileString(u"UI", u"Lang", u""), CString::FromUtf8(c.after));
        EXPECT_EQ(report.GetDlgCtrlID(), 0);
        EXPECT_EQ(report.GetWindowTextString(), CString(u""));
    }
}

TEST_F(AnalysisView, DataFromThePatientFile) {
    const auto probes = InstallProbes();
    // A data file keeps the card's image, which the frame parses again as it loads the file.
    const CByteArray image = test::BuildCard(test::CardOf({{.day = 2}, {.day = 3}, {.day = 4}}));
    COspreyData stored;
    stored.SetDeviceType(MORVANE_CEDAR);
    stored.SetRawData(image);
    ASSERT_EQ(COspreySCard::ParseData(stored, image), 0);
    ASSERT_TRUE(frame->WriteDataFile((m_dir / "patient.pat2").string(), stored));
    View().SendMessage(UM_OPEN_PATIENT_FILE, 0, 0);
    driver.Pump();
    ASSERT_NE(frame->document, nullptr);
    EXPECT_EQ(View().GetData(), frame->document.get());
    EXPECT_EQ(View().GetNightCount(), 3);
    EXPECT_EQ(View().GetCurrentReportKind(), AR_SYNTHESIS);
    EXPECT_EQ(frame->Of(UM_LOAD_PATIENT_FILE).size(), 1u);
}

TEST_F(AnalysisView, AMonthOfACedarsNights) {
    Settings("[Compliance]\r\nHoursNumber=4\r\n");
    const auto probes = InstallProbes();
    const std::vector<SessionPlan> month = test::MonthOfNights();
    Give(month);
    EXPECT_EQ(View().GetNightCount(), static_cast<int>(month.size()));
    const modkit::DailyBarSet bars = View().GetDailyBars();
    EXPECT_EQ(bars.bars.size(), 30u);
    EXPECT_EQ(bars.top, 10);
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    const QImage picture = driver.Grab(frame);
    EXPECT_TRUE(shots::Save(picture, "osprey-analysis-month.png"));
    // The background shades from white at the top to grey 235 at the bottom.
    const QImage view = driver.Grab(&View());
    EXPECT_NEAR(qRed(view.pixel(5, view.height() - 5)), 235, 4);
    // The report's right edge runs from white at the bottom to grey at the top.
    const QImage report = driver.Grab(probes.at(AR_SYNTHESIS));
    EXPECT_GT(qRed(report.pixel(report.width() - 1, report.height() - 4)), qRed(report.pixel(report.width() - 1, 2)));
}

}  // namespace
}  // namespace osprey
