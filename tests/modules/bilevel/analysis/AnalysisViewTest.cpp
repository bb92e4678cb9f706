// The bilevel analysis view in a frame that answers as the program's does: made through the
// module's analysis entry, its own report and output buttons with their pictures and tips, the
// respiratory-rate report in the fifth slot, laid out at and above 800 x 600, data taken from the
// frame or through a data file, reports switched by kind (a button without its report does
// nothing), the selection handed between the compliance graph and a report's calendar under the
// view's lock, the report base, and the frame's questions.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "common/base/HeronMessages.h"
#include "modules/bilevel/card/CBilevelSCard.h"
#include "platform/ui/CDialog.h"
#include "plover/dialogs/InfosErrorsDlg.h"
#include "tests/modules/bilevel/analysis/AnalysisFixture.h"
#include "tests/support/Shots.h"

extern "C" int InitDllAnalysis(CRuntimeClass** out);

namespace bilevel {
namespace {

using test::BilevelViewTest;
using test::kKinds;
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

using AnalysisView = BilevelViewTest;

TEST_F(AnalysisView, TheEntryGivesTheViewItsButtonsAndNoReportBeforeData) {
    CRuntimeClass* entry = nullptr;
    ASSERT_EQ(InitDllAnalysis(&entry), 0);
    EXPECT_EQ(entry, CBilevelAnalysis::GetThisClass());
    EXPECT_FALSE(View().GetComplianceGraph().IsWindowVisible());
    EXPECT_EQ(View().GetCurrentReportKind(), AR_NONE);
    const struct {
        int report;
        UINT id;
        const char16_t* text;
        UINT up, down;
    } reports[] = {{AR_GLOBAL_INFO, 985, u"GlobalInfoReport", 6187, 6188},
                   {AR_SETTINGS, 983, u"SettingsList", 6185, 6186},
                   {AR_SYNTHESIS, 961, u"SynthesisReport", 6139, 6140},
                   {AR_COMPLIANCE, 962, u"ComplianceReport", 6141, 6142},
                   {AR_RESPIRATORY_RATE, 993, u"RespiratoryRateReport", 6198, 6197},
                   {AR_WAVEFORMS, 964, u"WaveForms", 6145, 6146}};
    for (const auto& r : reports) {
        MyButton* button = View().GetReportButton(r.report);
        ASSERT_NE(button, nullptr) << r.report;
        ASSERT_TRUE(button->GetSafeHwnd()) << r.report;
        EXPECT_EQ(button->GetDlgCtrlID(), static_cast<int>(r.id));
        EXPECT_EQ(button->GetWindowTextString(), CString(r.text));
        EXPECT_TRUE(button->HasPicture(MyButton::kUp)) << r.report;
        EXPECT_TRUE(button->HasPicture(MyButton::kDown)) << r.report;
    }
    // Kind 5 is none of this module's.
    EXPECT_EQ(View().GetReportButton(5), nullptr);
    EXPECT_EQ(View().SlotOf(AR_RESPIRATORY_RATE), modkit::morvane::kReportPressure);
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
    // The view asks the task bar for nothing.
    EXPECT_TRUE(frame->Of(UM_SET_DEVICE_TASKS).empty());
}

TEST_F(AnalysisView, ThePrintItemsComeFromTheCaddieSection) {
    Settings("[Caddie]\r\nNotes=0\r\nRespiratory=0\r\nGlobal=1\r\n");
    CBilevelAnalysis view;
    const CArray<STRUCT_PRINT_ITEM>& items = view.GetPrintItems();
    const struct {
        PRINT_ITEM_TYPE type;
        int checked;
    } expected[] = {{PRINT_INFO, 1},        {PRINT_NOTES, 0},     {PRINT_SYNTHESIS, 1}, {PRINT_COMPLIANCE, 1},
                    {PRINT_RESPIRATORY, 0}, {PRINT_WAVEFORMS, 1}, {PRINT_SETTINGS, 1},  {PRINT_GLOBAL, 1}};
    ASSERT_EQ(items.GetSize(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(items[i].type, expected[i].type) << i;
        EXPECT_EQ(items[i].flag, expected[i].checked) << i;
        EXPECT_TRUE(items[i].period.IsEmpty()) << i;
    }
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
        // From left to right: synthesis, compliance, respiratory rate, waveforms, global information, settings.
        int x = area.right;
        for (int report :
             {AR_SETTINGS, AR_GLOBAL_INFO, AR_WAVEFORMS, AR_RESPIRATORY_RATE, AR_COMPLIANCE, AR_SYNTHESIS}) {
            x -= 42;
            EXPECT_EQ(ClientRectIn(*View().GetReportButton(report), View()),
                      CRect(x, area.bottom, x + 40, area.bottom + 40))
                << report;
        }
        EXPECT_EQ(ClientRectIn(*View().GetOutputButton(957), View()), CRect(310, h - 40, 350, h));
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
    EXPECT_FALSE(probes.at(AR_RESPIRATORY_RATE)->GetSafeHwnd());
    EXPECT_TRUE(probes.at(AR_RESPIRATORY_RATE)->IsRefreshPending());
    // The selection's last settings are those of the newest night's last session.
    ASSERT_NE(View().GetLastSettings(), nullptr);
    EXPECT_EQ(View().GetLastSettings(), &View().GetNight(2)->GetLastSessionPtr()->GetSessionSettings());
}

TEST_F(AnalysisView, DataWithoutSessionsShowTheGlobalInformation) {
    const auto probes = InstallProbes();
    Give({});
    EXPECT_EQ(View().GetCurrentReportKind(), AR_GLOBAL_INFO);
    EXPECT_EQ(View().GetSelectedNights().GetSize(), 0);
    EXPECT_FALSE(View().IsSelectionNotEmpty());
    EXPECT_EQ(View().GetLastSettings(), nullptr);
    EXPECT_TRUE(View().GetComplianceGraph().IsWindowVisible());
    driver.Click(View().GetReportButton(AR_RESPIRATORY_RATE));
    driver.Pump();
    EXPECT_EQ(View().GetCurrentReportKind(), AR_RESPIRATORY_RATE);
    EXPECT_EQ(View().GetCurrentReport(), probes.at(AR_RESPIRATORY_RATE));
}

TEST_F(AnalysisView, NewDataReplaceTheBarsAndTheSelection) {
    InstallProbes();
    Give({{.day = 2}, {.day = 3}, {.day = 4}});
    // The frame hands another object (its document replaced): the view shows that one.
    CBilevelData* second = Give({{.day = 10}}, MORVANE_MAPLEST);
    EXPECT_EQ(View().GetData(), second);
    EXPECT_EQ(View().GetNightCount(), 1);
    ASSERT_EQ(View().GetSelectedNights().GetSize(), 1);
    EXPECT_EQ(View().GetSelectedNights()[0].GetTruncate('d'), Day(10));
    // Data without sessions leave no bars nor selection of the data before.
    Give({});
    EXPECT_EQ(View().GetComplianceGraph().GetCurveCount(), 0);
    EXPECT_EQ(View().GetSelectedNights().GetSize(), 0);
    EXPECT_EQ(View().GetSelectedNightsCount(), 0);
    // Null data only repaint.
    EXPECT_EQ(View().SendMessage(UM_SET_ANALYSIS_DATA, 0, 0), 0);
    EXPECT_NE(View().GetData(), nullptr);
}

TEST_F(AnalysisView, ReportsSwitchByKindAndAButtonWithoutItsReportDoesNothing) {
    // Every slot emptied: the data is shown on the graph, no report, and every button is idle.
    for (int kind : kKinds) View().InstallReport(kind, nullptr);
    Give({{.day = 2}, {.day = 3}});
    EXPECT_TRUE(View().GetComplianceGraph().IsWindowVisible());
    EXPECT_EQ(View().GetCurrentReportKind(), AR_NONE);
    driver.Click(View().GetReportButton(AR_COMPLIANCE));
    driver.Pump();
    EXPECT_EQ(View().GetCurrentReportKind(), AR_NONE);
    EXPECT_FALSE(View().GetReportButton(AR_COMPLIANCE)->IsSelected());

    // With only the respiratory-rate report in its slot, its button shows it; the others still
    // change nothing, and kind 5 never shows anything.
    auto made = std::make_unique<ProbeReport>(&View());
    ProbeReport& rate = *made;
    View().InstallReport(AR_RESPIRATORY_RATE, std::move(made));
    driver.Click(View().GetReportButton(AR_RESPIRATORY_RATE));
    driver.Pump();
    EXPECT_EQ(View().GetCurrentReportKind(), AR_RESPIRATORY_RATE);
    EXPECT_EQ(View().GetCurrentReport(), &rate);
    EXPECT_EQ(rate.updates, 1);
    EXPECT_EQ(rate.selects, 1);
    EXPECT_TRUE(rate.IsWindowVisible());
    EXPECT_TRUE(View().GetReportButton(AR_RESPIRATORY_RATE)->IsSelected());
    driver.Click(View().GetReportButton(AR_WAVEFORMS));
    View().ShowReport(5, 1);
    driver.Pump();
    EXPECT_EQ(View().GetCurrentReport(), &rate);
    // The same button again: nothing.
    driver.Click(View().GetReportButton(AR_RESPIRATORY_RATE));
    driver.Pump();
    EXPECT_EQ(rate.selects, 1);
}

TEST_F(AnalysisView, GraphSelectionReachesTheShownReportUnderTheLock) {
    const auto probes = InstallProbes();
    Give({{.day = 2}, {.day = 3}, {.day = 4}});
    ProbeReport& synthesis = *probes.at(AR_SYNTHESIS);
    const auto click = [&](int day) {
        View().GetComplianceGraph().SelectItems(std::vector<CMyOleDateTime>{Day(day)});
        NMCALENDARGRAPH note{};
        note.hdr.hwndFrom = View().GetComplianceGraph().GetSafeHwnd();
        note.hdr.idFrom = CBilevelAnalysis::kIdComplianceGraph;
        note.hdr.code = graphs::NM_GRAPH_DAY_CLICKED;
        View().SendMessage(WM_NOTIFY, CBilevelAnalysis::kIdComplianceGraph, reinterpret_cast<LPARAM>(&note));
        driver.Pump();
    };
    const int before = synthesis.selects;
    click(3);
    EXPECT_EQ(synthesis.selects, before + 1);
    EXPECT_EQ(synthesis.rebuilds, 1);
    EXPECT_TRUE(synthesis.lockedWhenSelected);
    EXPECT_FALSE(View().IsSelectionLocked());
    EXPECT_EQ(View().GetSelectedNightsCount(), 1);
    for (int kind : kKinds) EXPECT_EQ(probes.at(kind)->IsRefreshPending(), kind != AR_SYNTHESIS) << kind;
    // The same single night again changes nothing and marks no report.
    probes.at(AR_WAVEFORMS)->UpdateReport();
    click(3);
    EXPECT_EQ(synthesis.selects, before + 1);
    EXPECT_FALSE(probes.at(AR_WAVEFORMS)->IsRefreshPending());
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
    EXPECT_FALSE(synthesis.IsRefreshPending());
    EXPECT_FALSE(synthesis.IsBusy());
    // One night, then the same one again: the second changes nothing.
    ASSERT_TRUE(synthesis.ChooseOnCalendar({Day(4)}));
    EXPECT_FALSE(synthesis.ChooseOnCalendar({Day(4)}));
    EXPECT_EQ(View().GetSelectedNightsCount(), 1);
}

TEST_F(AnalysisView, FrameQuestionsAndServiceOptions) {
    const auto probes = InstallProbes();
    // Without data: the service command and Alt+S open nothing.
    const std::size_t before = driver.DialogsShown().size();
    View().SendMessage(WM_COMMAND, modkit::AnalysisViewShell::kCmdServiceOptions, 0);
    driver.KeyUp(&View(), 'S', platform::ui::TestDriver::kAlt);
    driver.Pump();
    EXPECT_EQ(driver.DialogsShown().size(), before);
    EXPECT_EQ(View().SendMessage(UM_GO_BACK, 0, 0), 3);
    EXPECT_EQ(View().SendMessage(UM_CLOSE_INFO, 0, 0), 0);
    // The notes edited: the global information report rebuilds, window or not.
    EXPECT_EQ(View().SendMessage(UM_EDIT_NOTE_PAT, 0, 0), 0);
    EXPECT_EQ(probes.at(AR_GLOBAL_INFO)->updates, 1);
    EXPECT_FALSE(probes.at(AR_GLOBAL_INFO)->GetSafeHwnd());
    // With data, Alt+S shows the data's stacks; S alone nothing.
    Give({{.day = 2}});
    driver.KeyUp(&View(), 'S', platform::ui::TestDriver::kAlt);
    driver.Pump();
    ASSERT_EQ(driver.DialogsShown().size(), before + 1);
    EXPECT_EQ(driver.DialogsShown().back(), InfosErrorsDlg::kTemplate);
    driver.KeyUp(&View(), 'S');
    driver.Pump();
    EXPECT_EQ(driver.DialogsShown().size(), before + 1);
    CString font;
    EXPECT_EQ(View().GetLanguageFont(font), 0);
    EXPECT_EQ(font, CString(u"Arial"));
}

TEST_F(AnalysisView, TheReportBase) {
    const struct {
        const char* file;
        const char16_t* font;
        const char* after;  // [UI] Lang then
    } cases[] = {{"[UI]\r\nLang=1041\r\n", u"MS Mincho", "1041"},
                 {"[UI]\r\nLang=1036\r\n", u"Arial", "1036"},
                 // None: the program's own language is written there.
                 {"", u"Arial", "1033"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Settings(c.file);
        auto probe = std::make_unique<ProbeReport>(&View());
        ProbeReport& report = *probe;
        EXPECT_EQ(report.GetControlId(), 0u);
        report.SetId(CBilevelReportChildWnd::kIdRespiratoryRate);
        View().InstallReport(AR_RESPIRATORY_RATE, std::move(probe));
        ASSERT_NE(report.CreateReport(), 0);
        EXPECT_FALSE(report.IsWindowVisible());
        EXPECT_EQ(report.GetDlgCtrlID(), static_cast<int>(CBilevelReportChildWnd::kIdRespiratoryRate));
        EXPECT_EQ(report.GetWindowTextString(), CString(u"BilevelReportWnd"));
        EXPECT_EQ(ClientRectIn(report, View()), View().GetReportArea());
        CString font;
        report.GetReportFontName(font);
        EXPECT_EQ(font, CString(c.font));
        EXPECT_EQ(CWinAppProfile().GetProfileString(u"UI", u"Lang", u""), CString::FromUtf8(c.after));
    }
    // Marked for a refresh through either name of the operation.
    auto probe = std::make_unique<ProbeReport>(&View());
    ProbeReport& report = *probe;
    View().InstallReport(AR_SETTINGS, std::move(probe));
    EXPECT_FALSE(report.IsRefreshPending());
    report.SetDataChanged();
    EXPECT_TRUE(report.IsRefreshPending());
    report.UpdateReport();
    report.SetSelectionChanged();
    EXPECT_TRUE(report.IsRefreshPending());
    // The list's erase request without a rectangle does nothing.
    report.TakeEraseBackground();
    ASSERT_NE(report.CreateReport(), 0);
    EXPECT_EQ(report.SendMessage(UM_REPORT_ERASEBKGND, 0, 0), 0);
    // Painted: the report draws after the edges.
    report.ShowWindow(SW_SHOW);
    const int draws = report.draws;
    report.Invalidate();
    report.UpdateWindow();
    driver.Pump();
    EXPECT_GT(report.draws, draws);
}

TEST_F(AnalysisView, DataFromThePatientFile) {
    InstallProbes();
    // A data file keeps the card's image, which the frame parses again as it loads the file.
    const CByteArray image = test::BuildCard(test::CardOf({{.day = 2}, {.day = 3}, {.day = 4}}, '&'));
    CBilevelData stored;
    stored.SetDeviceType(MORVANE_MAPLEST);
    stored.SetRawData(image);
    ASSERT_EQ(CBilevelSCard::ParseData(stored, image), 0);
    ASSERT_TRUE(frame->WriteDataFile((m_dir / "patient.pat2").string(), stored));
    View().SendMessage(UM_OPEN_PATIENT_FILE, 0, 0);
    driver.Pump();
    ASSERT_NE(frame->document, nullptr);
    EXPECT_EQ(View().GetData(), frame->document.get());
    EXPECT_EQ(View().GetData()->GetDeviceType(), MORVANE_MAPLEST);
    EXPECT_EQ(View().GetNightCount(), 3);
    EXPECT_EQ(View().GetCurrentReportKind(), AR_SYNTHESIS);
    EXPECT_EQ(frame->Of(UM_LOAD_PATIENT_FILE).size(), 1u);
}

TEST_F(AnalysisView, AMonthOfAMapleSTsNights) {
    Settings("[Compliance]\r\nHoursNumber=4\r\n");
    const auto probes = InstallProbes();
    const std::vector<SessionPlan> month = test::MonthOfNights();
    Give(month, MORVANE_MAPLEST);
    EXPECT_EQ(View().GetNightCount(), static_cast<int>(month.size()));
    const modkit::DailyBarSet bars = View().GetDailyBars();
    EXPECT_EQ(bars.bars.size(), 30u);
    EXPECT_EQ(bars.top, 10);
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    const QImage picture = driver.Grab(frame);
    EXPECT_TRUE(shots::Save(picture, "bilevel-analysis-month.png"));
    // The background shades from white at the top to grey 235 at the bottom.
    const QImage view = driver.Grab(&View());
    EXPECT_NEAR(qRed(view.pixel(5, view.height() - 5)), 235, 4);
}

}  // namespace
}  // namespace bilevel
