// The bilevel analysis view with the frame answering as the program's: made through the module's
// entry, its reports in their slots and their buttons, data from a data file and from a card, the
// compliance graph coloured by the nights' respiratory rate, the criteria question without its
// CNT option, the three anchored graphs, every outcome of a card read (on a card-image file and
// once through pcscd), and pictures of a month of each model's nights and of a card read.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "common/base/HeronMessages.h"
#include "common/dialogs/MsgDlg.h"
#include "common/graphs/CCurve.h"
#include "common/graphs/CNightCalendar.h"
#include "common/reports/CReportWnd.h"
#include "modules/petrel/analysis/CTernBilReports.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "modules/petrel/screens/CTernBilSessionDlg.h"
#include "platform/scard/CSCard.h"
#include "tests/modules/kit/analysis/CardDownloadOnPcsc.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/modules/petrel/analysis/AnalysisFrame.h"
#include "tests/modules/petrel/analysis/MonthOfNights.h"
#include "tests/plover/card/MemoryCard.h"
#include "tests/support/Shots.h"

// Feeds the bilevel analysis view with nights built as card images and checks what it shows, what
// it computes and which messages it sends its frame. Give takes the shorter road: the card is read
// in the test, written to a data file and opened by the view. The CardDownload tests let the view
// read the card itself, which runs on while messages are pumped until the frame has heard of data
// or an error. The frame records the messages it hears and holds the document, to which the view
// merely points.
extern "C" int InitDllAnalysis(CRuntimeClass** out);

namespace {

namespace fs = std::filesystem;
using petrel::ANALYSIS_REPORT;
using petrel::CTernBilAnalysis;
using petrel::CTernBilData;
using petrel::CTernBilSCard;
using petrel_analysis_test::ProbeReport;
using petrel_test::BilNight;
using petrel_test::Bytes;

// The model byte written into a card: 0x2A is read back as SOMNIVALE_MAPLE and 0x2B as
// SOMNIVALE_MAPLEST.
constexpr BYTE kMaple = 0x2A;
constexpr BYTE kMapleST = 0x2B;

// The length is in minutes, so 432 is a night of 7.2 hours. Fields not set here keep the defaults
// of BilNight; day 2 is 2 March 2024 for the tests that select by date.
BilNight Night(int day, int hour, int minute, int minutes, int rate = 14) {
    BilNight n;
    n.day = day;
    n.hour = hour;
    n.minute = minute;
    n.minutes = minutes;
    n.rate = rate;
    return n;
}

// The nights read from their card as the view's card thread reads them.
std::unique_ptr<CTernBilData> ReadCard(const std::vector<BilNight>& nights, BYTE model = kMapleST) {
    // The state is shared between the test and the card object, which takes its own reference. The
    // image goes in scrambled, the form in which CTernBilSCard reads it.
    auto state = std::make_shared<card_test::MemoryCardState>();
    state->bytes = petrel_test::ScrambledCard(petrel_test::BilNightsCard(nights, model));
    CTernBilSCard card(std::make_unique<card_test::MemoryCard>(state));
    auto data = std::make_unique<CTernBilData>();
    // Not signalled at the start and not set afterwards, so the download runs to its end.
    CEvent cancel(FALSE, FALSE);
    EXPECT_EQ(card.DownloadData(*data, cancel), 0);
    // The sessions are sorted after the download and before the data is handed on. Both calls
    // answer 0 on success.
    EXPECT_EQ(data->SortSessionFromDLD(), 0);
    return data;
}

// A window's rectangle comes in screen coordinates. Turning it into the parent's client
// coordinates makes it comparable with the layout wherever the frame stands on the screen.
CRect RectIn(CWnd& child, CWnd& parent) {
    CRect r;
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

// The report slots the tests walk through. InstallProbes fills exactly these, so a new kind has to
// be added here to be checked.
const ANALYSIS_REPORT kKinds[] = {petrel::AR_GLOBAL_INFO, petrel::AR_SETTINGS,         petrel::AR_SYNTHESIS,
                                  petrel::AR_WAVEFORMS,   petrel::AR_RESPIRATORY_RATE, petrel::AR_FLOWHR};

class AnalysisView : public petrel_analysis_test::ViewTest {
protected:
    // The view shows the nights read from a card, through a data file as the program opens one.
    void Give(const std::vector<BilNight>& nights, BYTE model = kMapleST) {
        const std::unique_ptr<CTernBilData> data = ReadCard(nights, model);
        // The file must exist before the message is sent. The view then works on the document read
        // back from it, not on `data`, which goes away at the end of this method.
        ASSERT_TRUE(frame->WriteDataFile((m_dir / "P0001.pat2").string(), *data));
        ASSERT_EQ(View().SendMessage(UM_OPEN_PATIENT_FILE, 0, 0), 0);
        driver.Pump();
        ASSERT_NE(View().GetData(), nullptr);
        ASSERT_EQ(View().GetData(), frame->document.get());
    }
    // Replaces the reports by probes that count selections and remember whether they are stale.
    // The view takes ownership, so the returned pointers are good while it holds the probes and
    // not beyond a TearDown.
    std::map<ANALYSIS_REPORT, ProbeReport*> InstallProbes() {
        std::map<ANALYSIS_REPORT, ProbeReport*> probes;
        for (ANALYSIS_REPORT kind : kKinds) {
            auto probe = std::make_unique<ProbeReport>(&View());
            probes[kind] = probe.get();
            View().InstallReport(kind, std::move(probe));
        }
        return probes;
    }
    static BYTE Red(const CColor& c) { return c.GetRedComponent(); }
};

TEST_F(AnalysisView, TheModulesEntryGivesTheViewThatTakesAFilesData) {
    CRuntimeClass* viewClass = nullptr;
    ASSERT_EQ(InitDllAnalysis(&viewClass), 0);
    ASSERT_EQ(viewClass, CTernBilAnalysis::GetThisClass());
    EXPECT_STREQ(viewClass->m_lpszClassName, "CTernBilAnalysis");
    // The frame made by SetUp gives way to one built from the class the entry returned, so the
    // view under test is the one the module hands out.
    frame->DestroyWindow();
    frame = new petrel_analysis_test::AnalysisFrame;
    ASSERT_TRUE(frame->Make(viewClass, 1000, 700));
    driver.Pump();
    // Without data the compliance graph exists but is hidden, and no report is current.
    EXPECT_FALSE(View().GetComplianceGraph().IsWindowVisible());
    EXPECT_EQ(View().GetComplianceGraph().GetDlgCtrlID(), 950);
    EXPECT_EQ(View().GetCurrentReport(), nullptr);

    Give({Night(1, 22, 0, 420), Night(2, 23, 0, 400)}, kMaple);
    const auto tasks = frame->Of(UM_SET_DEVICE_TASKS);
    ASSERT_FALSE(tasks.empty());
    // The task id is 2480 for both models; the second value is the button to show as pressed, here
    // 961 for the synthesis.
    EXPECT_EQ(tasks.back().wParam, 2480u);
    EXPECT_EQ(tasks.back().lParam, 961);
    EXPECT_EQ(View().GetData()->GetDeviceType(), SOMNIVALE_MAPLE);
    EXPECT_EQ(View().GetNightCount(), 2);
    EXPECT_EQ(View().GetCurrentReportKind(), petrel::AR_SYNTHESIS);
    EXPECT_TRUE(View().GetComplianceGraph().IsWindowVisible());
    EXPECT_EQ(View().SendMessage(UM_GO_BACK, 0, 0), 3);
    // 0 means that the view may close. While a card is being read the same message answers 10.
    EXPECT_EQ(View().SendMessage(UM_CLOSE_INFO, 0, 0), 0);

    // Going, the view hides the analysis buttons.
    CView* view = &View();
    // The frame lets go of the view before the view is destroyed, so it does not keep a pointer to
    // a window that is gone.
    frame->SetActiveView(nullptr);
    view->DestroyWindow();
    driver.Pump();
    // The parameter is unsigned, hence the cast before comparing with -1, the value that hides the
    // buttons.
    EXPECT_EQ(static_cast<int>(frame->Of(UM_SET_DEVICE_TASKS).back().wParam), -1);
}

TEST_F(AnalysisView, EachButtonShowsItsReportInItsOwnWindowAndMargins) {
    Give({Night(1, 22, 0, 420), Night(2, 23, 0, 400)});
    // A fixed size makes the expected rectangles computable: the report area starts at 110, so a
    // report runs from 120 to 700 - 10 = 690. The waveforms take the full width, the others leave
    // 10 at each side.
    View().MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    struct Case {
        UINT button;
        ANALYSIS_REPORT kind;
        int controlId;
        int sideMargin;
    } cases[] = {
        {961, petrel::AR_SYNTHESIS, 965, 10},        {985, petrel::AR_GLOBAL_INFO, 986, 10},
        {983, petrel::AR_SETTINGS, 970, 10},         {964, petrel::AR_WAVEFORMS, 968, 0},
        {993, petrel::AR_RESPIRATORY_RATE, 969, 10},
    };
    for (const Case& c : cases) {
        View().SendMessage(WM_COMMAND, c.button, 0);
        driver.Pump();
        EXPECT_EQ(View().GetCurrentReportKind(), c.kind) << c.button;
        auto* report = View().GetCurrentReport();
        ASSERT_NE(report, nullptr) << c.button;
        ASSERT_NE(report->GetSafeHwnd(), nullptr) << c.button;
        EXPECT_EQ(report->GetDlgCtrlID(), c.controlId) << c.button;
        EXPECT_EQ(report->GetWindowTextString(), CString(u"PetrelReportWnd")) << c.button;
        EXPECT_TRUE(report->IsWindowVisible()) << c.button;
        EXPECT_EQ(RectIn(*report, View()), CRect(c.sideMargin, 120, 1000 - c.sideMargin, 690)) << c.button;
        // Only the one shown is visible.
        for (ANALYSIS_REPORT other : kKinds)
            if (auto* r = View().GetReport(other); r && other != c.kind && r->GetSafeHwnd()) {
                // Reports not opened yet may have no window and are skipped by the condition
                // above.
                EXPECT_FALSE(r->IsWindowVisible()) << c.button << " " << other;
            }
    }
}

TEST_F(AnalysisView, LaysItsChildrenOutForAtLeast800By600) {
    Give({Night(1, 22, 0, 420)});
    // A view smaller than 800 by 600 is laid out as if it had that size: at 640 by 480 the graph
    // still runs to 800 - 10 = 790 and the report area to 800 by 600.
    struct Case {
        int width, height, right, bottom;
    } cases[] = {{800, 600, 800, 600}, {1200, 800, 1200, 800}, {640, 480, 800, 600}};
    for (const Case& c : cases) {
        View().MoveWindow(0, 0, c.width, c.height, TRUE);
        driver.Pump();
        EXPECT_EQ(RectIn(View().GetComplianceGraph(), View()), CRect(10, 10, c.right - 10, 110)) << c.width;
        EXPECT_EQ(View().GetReportArea(), CRect(0, 110, c.right, c.bottom)) << c.width;
        EXPECT_EQ(RectIn(*View().GetCurrentReport(), View()), CRect(10, 120, c.right - 10, c.bottom - 10)) << c.width;
    }
}

TEST_F(AnalysisView, TheSameButtonAgainOnlyFocusesAndTheFlowButtonWithoutARecordingSaysSo) {
    auto probes = InstallProbes();
    Give({Night(1, 22, 0, 420)});
    // Giving the data has already selected the synthesis, so the count is taken after it; what
    // matters is that pressing 961 again adds nothing.
    const int selects = probes[petrel::AR_SYNTHESIS]->selects;
    View().SendMessage(WM_COMMAND, 961, 0);
    EXPECT_EQ(probes[petrel::AR_SYNTHESIS]->selects, selects);
    EXPECT_TRUE(View().GetComplianceGraph().IsWindowEnabled());

    CString text;
    // The warning is modal, so its answer is queued before the command that brings it up, and the
    // handler has to end it.
    driver.OnNextDialog([&](CDialog& d) {
        if (auto* box = dynamic_cast<MsgDlg*>(&d)) text = box->GetTitle();
        d.EndDialog(IDOK);
    });
    View().SendMessage(WM_COMMAND, CTernBilAnalysis::kCmdFlowHR, 0);
    driver.Pump();
    ASSERT_EQ(driver.DialogsShown().size(), 1u);
    EXPECT_EQ(driver.DialogsShown()[0], MsgDlg::kTemplate);
    EXPECT_NE(text.Find(u"Warning"), -1) << text.ToUtf8();
    // The refused flow report does not replace the one on show.
    EXPECT_EQ(View().GetCurrentReportKind(), petrel::AR_SYNTHESIS);
}

TEST_F(AnalysisView, ARightClickAsksForTheCriteriaWithoutCntAndMarksTheRateReports) {
    auto probes = InstallProbes();
    Give({Night(1, 22, 0, 420)});
    // The frame answers 1 when the criteria have changed and 0 when they have not. Just the first
    // makes reports stale, and then the synthesis, the respiratory rate and the waveforms.
    for (LRESULT answer : {0, 1}) {
        // Clears the stale marks, so that a mark found below comes from this answer and not from
        // the data or the round before.
        for (auto& [kind, probe] : probes) probe->UpdateReport();
        frame->criteriaAnswer = answer;
        // A value that neither answer gives, so a handler that left the result untouched would be
        // noticed.
        LRESULT result = -5;
        View().OnReportRClick(nullptr, &result);
        EXPECT_EQ(result, answer);
        ASSERT_FALSE(frame->Of(UM_COMPLIANCE_CRITERIA).empty());
        // The zero parameter asks for the criteria without the CNT option.
        EXPECT_EQ(frame->Of(UM_COMPLIANCE_CRITERIA).back().wParam, 0u);
        for (auto& [kind, probe] : probes) {
            const bool shows =
                kind == petrel::AR_SYNTHESIS || kind == petrel::AR_RESPIRATORY_RATE || kind == petrel::AR_WAVEFORMS;
            EXPECT_EQ(probe->IsStale(), answer == 1 && shows) << kind << " answer " << answer;
        }
    }
    // A new selection's figures mark all six.
    for (auto& [kind, probe] : probes) probe->UpdateReport();
    View().UpdateSelectionParameters();
    for (auto& [kind, probe] : probes) EXPECT_TRUE(probe->IsStale()) << kind;
}

TEST_F(AnalysisView, TheComplianceBarsAreColouredByTheNightsRateAndTheAxisRoundsUpToFiveHours) {
    // The top of the axis is the longest night rounded up to a multiple of five hours: 432 minutes
    // are 7.2 h and give 10, exactly 600 stay at 10, 601 go on to 15. Nights of zero length get 5,
    // so the axis does not collapse.
    struct Case {
        const char* name;
        std::vector<BilNight> nights;
        double top;
    } cases[] = {
        {"7.2 h", {Night(1, 22, 0, 432, 3), Night(2, 22, 0, 300, 30)}, 10},
        {"10 h", {Night(1, 22, 0, 600, 3), Night(2, 22, 0, 60, 30)}, 10},
        {"10 h 1 min", {Night(1, 22, 0, 601, 3), Night(2, 22, 0, 60, 30)}, 15},
        // A night without length still gets an axis.
        {"no length", {Night(1, 22, 0, 0, 3), Night(2, 22, 0, 0, 30)}, 5},
    };
    for (const Case& c : cases) {
        // Each case gets a new frame and view by running the fixture's own steps, so no nights or
        // selection are left over from the case before.
        TearDown();
        SetUp();
        Give(c.nights);
        const CCalendarGraph& graph = View().GetComplianceGraph();
        // One curve for each night, which allows each bar its own colour.
        ASSERT_EQ(graph.GetCurveCount(), 2) << c.name;
        EXPECT_DOUBLE_EQ(graph.GetYMin(), 0) << c.name;
        EXPECT_DOUBLE_EQ(graph.GetYMax(), c.top) << c.name;
        CCurveItem bar;
        graph.GetCurve(0)->GetItem(0, bar);
        EXPECT_NEAR(bar.GetY(), c.nights[0].minutes / 60.0, 1e-9) << c.name;
    }
}

TEST_F(AnalysisView, TheComplianceBarsColourRunsFromCyanAtThreeBreathsOverYellowToRedAtThirty) {
    // Nights of one hour breathe at one rate.
    Give({Night(1, 22, 0, 60, 3), Night(2, 22, 0, 60, 16), Night(3, 22, 0, 60, 30)});
    struct Case {
        // The middle rate is 16, close to half way between 3 and 30, where the colour is yellow.
        int rate;
        int red, green, blue;  // near the palette's colour there
    } cases[] = {{3, 0, 173, 237}, {16, 255, 241, 42}, {30, 255, 0, 0}};
    const CCalendarGraph& graph = View().GetComplianceGraph();
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        EXPECT_DOUBLE_EQ(View().GetNight(i)->GetRespRate(), c.rate);
        const CColor color = graph.GetCurve(i)->GetColor();
        // The colours listed are approximate, so each component may differ by 25 of 255.
        EXPECT_NEAR(color.GetRedComponent(), c.red, 25) << c.rate;
        EXPECT_NEAR(color.GetGreenComponent(), c.green, 25) << c.rate;
        EXPECT_NEAR(color.GetBlueComponent(), c.blue, 25) << c.rate;
    }
}

TEST_F(AnalysisView, TheSelectionCountsNightsUsedForTheMinimumInWholeHours) {
    // In hours these are 3:59, 4:00, 3:00 and 23:00. A minimum of 4 is met by the second and the
    // fourth, one of 23 by the last alone, and one of 3 by all four. The values 0 and 24 are
    // outside the accepted range and count as 3.
    Give({Night(1, 22, 0, 239), Night(2, 22, 0, 240), Night(3, 22, 0, 180), Night(4, 22, 0, 1380)});
    struct Case {
        const char* settings;
        int compliant;
    } cases[] = {
        {"[Compliance]\r\nHoursNumber=4\r\n", 2},   // 3 h 59 is not 4 h
        {"[Compliance]\r\nHoursNumber=0\r\n", 4},   // as 3
        {"[Compliance]\r\nHoursNumber=24\r\n", 4},  // as 3
        {"[Compliance]\r\nHoursNumber=23\r\n", 1}, {"[Compliance]\r\nHoursNumber=3\r\n", 4},
    };
    for (const Case& c : cases) {
        Settings(c.settings);
        // The minimum is read from the settings when the selection is computed, so changing the
        // settings needs this call to take effect.
        View().UpdateSelectionParameters();
        EXPECT_EQ(View().GetSelectedNightCount(), 4) << c.settings;
        EXPECT_EQ(View().GetCompliantNights(), c.compliant) << c.settings;
    }
    // The selection's settings are those of the last session of the last night selected.
    ASSERT_NE(View().GetLastSettings(), nullptr);
    // Compares addresses: the view points into the night's own session and holds no copy, so the
    // pointer is good as long as the data is.
    EXPECT_EQ(View().GetLastSettings(), &View().GetNight(3)->GetLastSessionPtr()->GetSessionSettings());

    // Choosing again the one night already alone selected recomputes nothing.
    auto probes = InstallProbes();
    // Brings the new synthesis probe up as the current report, so that its count follows the
    // changes of selection below.
    View().SendMessage(WM_COMMAND, 961, 0);
    CCalendarGraph& graph = View().GetComplianceGraph();
    NMHDR header{graph.GetSafeHwnd(), 950, graphs::NM_GRAPH_DAY_CLICKED};
    // The selection is set before the handler is called, because the notification carries no dates
    // and the handler has to take them from the graph.
    graph.SelectItems({CMyOleDateTime(2024, 3, 2, 0, 0, 0)});
    View().OnComplianceGraphSelChanged(&header, nullptr);
    EXPECT_EQ(View().GetSelectedNightCount(), 1);
    const int selects = probes[petrel::AR_SYNTHESIS]->selects;
    // The same notification a second time, with the selection unchanged: the count of selections
    // must stay where it was.
    View().OnComplianceGraphSelChanged(&header, nullptr);
    EXPECT_EQ(probes[petrel::AR_SYNTHESIS]->selects, selects);
}

TEST_F(AnalysisView, TheAnchoredGraphsTakeTheGivenValuesOrTheSelections) {
    Give({Night(1, 22, 0, 420, 12)});
    CReportWnd report;
    ASSERT_TRUE(report.Create(CRect(10, 130, 500, 500), &View(), 7002));
    const int group = report.AddGroup(u"Rates");
    CArray<double> given;
    // The middle value shows the scaling: 125 stays 125 on the leak and rate graphs but becomes
    // 1.25 on the volume graph, which turns hundredths of a litre into litres.
    for (double v : {10.0, 125.0, 50.0}) given.Add(v);
    struct Case {
        const char* name;
        std::function<void(CGraph&, const CArray<double>*)> build;
        BYTE red;
        // The position of the second class gives the class width: 10 for the leaks, 3 for the
        // volume and the rate.
        double x1, y1;  // the second class
        double xMax;
        const char16_t* yCaption;
    } cases[] = {
        {"leaks",
         [&](CGraph& g, const CArray<double>* v) { View().UpdateAnchoredLeaksGraph(report, g, group, u"Arial", v); },
         202, 10, 125, 160, u"%Total usage time"},
        {"volume",
         [&](CGraph& g, const CArray<double>* v) { View().UpdateAnchoredVolumGraph(report, g, group, u"Arial", v); }, 0,
         3, 1.25, 31, u"Estimated Vt (l)"},
        {"rate",
         [&](CGraph& g, const CArray<double>* v) {
             View().UpdateAnchoredRespiRateGraph(report, g, group, u"Arial", v);
         },
         0, 3, 125, 31, u"%Total usage time"},
    };
    // Opens the caption member of CGraph to the test by a using-declaration; nothing else of the
    // graph is changed.
    struct Captions : CGraph {
        using CGraph::m_yCaption;
    };
    for (const Case& c : cases) {
        Captions graph;
        c.build(graph, &given);
        // The caption the screen and the PDF draw alike.
        EXPECT_EQ(graph.m_yCaption, CString(c.yCaption)) << c.name;
        ASSERT_EQ(graph.GetCurveCount(), 1) << c.name;
        const CCurve& bars = *graph.GetCurve(0);
        EXPECT_EQ(bars.GetColor().GetRedComponent(), c.red) << c.name;
        ASSERT_EQ(bars.GetItemCount(), 3) << c.name;
        CCurveItem item;
        bars.GetItem(1, item);
        EXPECT_DOUBLE_EQ(item.GetX(), c.x1) << c.name;
        EXPECT_DOUBLE_EQ(item.GetY(), c.y1) << c.name;
        EXPECT_DOUBLE_EQ(graph.GetXMax(), c.xMax) << c.name;
        // Without values, the selection's classes.
        CGraph own;
        // A null pointer asks for the selection's own classes. There are more than the three
        // values given above, which shows that the two sources are told apart.
        c.build(own, nullptr);
        EXPECT_GT(own.GetCurve(0)->GetItemCount(), 3) << c.name;
    }
    // The volume axis is always the selection's highest volume, in litres.
    CGraph volume;
    View().UpdateAnchoredVolumGraph(report, volume, group, u"Arial", &given);
    // The highest volume is kept in hundredths of a litre. The given values do not move this axis:
    // their 1.25 is drawn against the selection's maximum.
    EXPECT_NEAR(volume.GetYMax(), View().GetSelectionAverage().GetVolumMax() / 100, 1e-9);
    EXPECT_GT(volume.GetYMax(), 0);
    // A selection without volume keeps an axis of one litre.
    CTernBilData empty;
    View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(&empty), 0);
    View().UpdateAnchoredVolumGraph(report, volume, group, u"Arial", &given);
    EXPECT_DOUBLE_EQ(volume.GetYMax(), 1);
    // The report is a local object but its window is a child of the view, so the window is
    // destroyed while the object still exists.
    report.DestroyWindow();
}

TEST_F(AnalysisView, ADoubleClickOnANightsBlockOpensItsSessionsDetail) {
    InstallProbes();
    Give({Night(1, 22, 0, 420), Night(2, 22, 0, 420)});
    bool detail = false;
    driver.OnNextDialog([&](CDialog& d) {
        // Stays false if another kind of dialog opens, or none does; the cast tells the session
        // detail from the rest.
        detail = dynamic_cast<petrel::CTernBilSessionDlg*>(&d) != nullptr;
        d.EndDialog(IDCANCEL);
    });
    // A block of the second night's first hour.
    CNightCalendarItem block(CMyOleDateTime(2024, 3, 2, 22, 0, 0), CMyOleDateTime(2024, 3, 2, 23, 0, 0), 9);
    NMNIGHTCALENDAR note{{nullptr, 7001, 102}, 0, 0, &block};
    LRESULT result = -1;
    View().OnNightCalendarItemDblClk(&note.hdr, &result);
    EXPECT_TRUE(detail);
}

TEST_F(AnalysisView, AMonthOfEachModelsNightsAsTheClinicianSeesIt) {
    m_keepDocuments = false;
    for (BYTE model : {kMapleST, kMaple}) {
        TearDown();
        SetUp();
        Give(petrel_test::AMonthOfNights(), model);
        driver.Pump();
        EXPECT_EQ(View().GetNightCount(), 30);
        // Every night of the month has its own bar, so the count of curves equals the count of
        // nights.
        EXPECT_EQ(View().GetComplianceGraph().GetCurveCount(), 30);
        const QImage picture = driver.Grab(frame);
        // One picture for each model; the names must differ, or the second would replace the
        // first.
        EXPECT_TRUE(shots::Save(
            picture, model == kMapleST ? "petrel-analysis-month-2490.png" : "petrel-analysis-month-2480.png"));
    }
}

// --- the memory card ---

class CardDownload : public AnalysisView {
public:
    void SetUp() override {
        // The base comes first because the card file is placed in the directory of its fixture.
        AnalysisView::SetUp();
        m_cardFile = std::make_unique<card_test::CardImageFile>(m_dir);
    }
    void TearDown() override {
        // The reverse of SetUp: the view goes before the card file it may have been reading.
        AnalysisView::TearDown();
        m_cardFile.reset();
    }
    // Writes the setting for the time after a download: with 1 the card is erased without a
    // question, with 0 the user is asked. The file is written anew, so other settings in it are
    // lost.
    void Action(int action) {
        std::ofstream(m_dir / "cfmain.ini") << "[General]\r\nActionAfterMemcardDownload=" << action << "\r\n";
    }
    void PutCard(const Bytes& unscrambled) { m_cardFile->Put(petrel_test::ScrambledCard(unscrambled)); }
    // Scrambling is its own inverse, so the method that scrambles the image for PutCard also gives
    // the plain bytes back. Tests can then look at the control byte at index 1.
    Bytes CardNow() const { return petrel_test::ScrambledCard(m_cardFile->Image()); }
    // Looks at all the messages in the frame's list, not just those of the latest read. A test
    // that gives data or reads twice has to clear the list or count the messages.
    bool Ended() const { return !frame->Of(UM_SCARD_ERROR).empty() || !frame->Of(UM_SET_ANALYSIS_DATA).empty(); }
    void Read() {
        View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        // The message starts the read and returns before it is over. Both conditions are needed:
        // the outcome may be heard while the view is still busy. The limit of 20 seconds ends a
        // read that hangs, and the short pump afterwards lets late messages arrive.
        ASSERT_TRUE(driver.PumpUntil([this] { return Ended() && !View().IsBusy(); }, 20000));
        driver.PumpFor(50);
    }
    // Starts a read on a card that holds its reader back, and returns once the reader is waiting
    // there. The view is then surely in the middle of a read, without any race against its speed.
    // The factory keeps its own reference to the state.
    std::shared_ptr<card_test::HeldCardState> ReadHeld() {
        auto state = std::make_shared<card_test::HeldCardState>();
        state->bytes = petrel_test::ScrambledCard(petrel_test::BilNightsCard(ThreeNights()));
        View().SetCardFactory(
            [state] { return std::make_unique<CTernBilSCard>(std::make_unique<card_test::HeldCard>(state)); });
        View().SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
        EXPECT_TRUE(driver.PumpUntil([&] { return state->waiting.load() > 0; }, 5000));
        return state;
    }
    static std::vector<BilNight> ThreeNights() {
        return {Night(4, 22, 0, 404), Night(5, 22, 30, 405), Night(6, 23, 0, 406)};
    }

    std::unique_ptr<card_test::CardImageFile> m_cardFile;
};

TEST_F(CardDownload, EachOutcomeOfARead) {
    Bytes damaged = petrel_test::BilNightsCard(ThreeNights());
    // Turns all eight bits of one byte over without correcting the checksum, so the card is
    // refused as damaged: kind 1, with the card's own error box.
    damaged[40] ^= 0xFF;  // inside a summed block
    struct Case {
        const char* name;
        // Empty means that no card is put in the reader at all, which the frame is told as kind 0.
        std::optional<Bytes> card;
        std::optional<LPARAM> error;  // the kind told to the frame; none: the data posted
        DeviceType model;
        std::vector<UINT> texts;  // the card's own, shown before the frame is told
    } cases[] = {
        {"MapleST", petrel_test::BilNightsCard(ThreeNights(), kMapleST), std::nullopt, SOMNIVALE_MAPLEST, {}},
        {"Maple", petrel_test::BilNightsCard(ThreeNights(), kMaple), std::nullopt, SOMNIVALE_MAPLE, {}},
        {"no card", std::nullopt, 0, DEVICE_TYPE_NONE, {}},
        {"damaged", damaged, 1, DEVICE_TYPE_NONE, {CTernBilSCard::kTextInvalidData}},
        {"another model", petrel_test::BilNightsCard(ThreeNights(), 0x29), 2, DEVICE_TYPE_NONE, {}},
        {"newer layout", petrel_test::BilNightsCard(ThreeNights(), kMapleST, 1), 2, DEVICE_TYPE_NONE, {}},
        {"erased", petrel_test::BilNightsCard(ThreeNights(), kMapleST), 3, DEVICE_TYPE_NONE, {}},
    };
    for (Case& c : cases) {
        TearDown();
        SetUp();
        Action(1);
        driver.ClearBoxes();
        std::vector<std::size_t> errorsAtBox;
        driver.AnswerBoxesWith([&](const auto&) {
            // Notes how many errors the frame has heard at the moment a box opens. Zero proves
            // that the user sees the text before the frame is told.
            errorsAtBox.push_back(frame->Of(UM_SCARD_ERROR).size());
            return IDOK;
        });
        if (c.card && std::string(c.name) == "erased") {
            Bytes& b = *c.card;
            // Marks the card as erased in its control byte and then raises the checksum, which
            // stands at index b[0] + 1, by the same difference. Without that correction the card
            // would count as damaged, kind 1, and the erased case, kind 3, would not be reached.
            b[1] = SCARD_CONTROL_ERASED;
            b[b[0] + 1] = static_cast<BYTE>(b[b[0] + 1] + SCARD_CONTROL_ERASED - SCARD_CONTROL_DATA);
        }
        if (c.card) PutCard(*c.card);
        // The image before the read, to show that a refused card is left exactly as it was.
        const Bytes before = c.card ? CardNow() : Bytes{};
        Read();
        // The handler refers to the vector of this round, so it is taken off before that vector
        // goes away.
        driver.AnswerBoxesWith(nullptr);
        const auto errors = frame->Of(UM_SCARD_ERROR);
        ASSERT_EQ(driver.Boxes().size(), c.texts.size()) << c.name;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(driver.Boxes()[i].text, LoadText(c.texts[i])) << c.name;
            EXPECT_EQ(driver.Boxes()[i].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR)) << c.name;
            EXPECT_EQ(errorsAtBox[i], 0u) << c.name;
        }
        if (c.error) {
            ASSERT_EQ(errors.size(), 1u) << c.name;
            EXPECT_EQ(errors[0].lParam, *c.error) << c.name;
            EXPECT_TRUE(frame->Of(UM_SET_ANALYSIS_DATA).empty()) << c.name;
            EXPECT_EQ(View().GetData(), nullptr) << c.name;
            if (c.card) {
                EXPECT_EQ(CardNow(), before) << c.name;
            }
            continue;
        }
        ASSERT_TRUE(errors.empty()) << c.name << " " << errors[0].lParam;
        ASSERT_EQ(frame->Of(UM_SET_ANALYSIS_DATA).size(), 1u) << c.name;
        ASSERT_NE(View().GetData(), nullptr) << c.name;
        EXPECT_EQ(View().GetData(), frame->document.get()) << c.name;
        EXPECT_EQ(View().GetData()->GetDeviceType(), c.model) << c.name;
        EXPECT_EQ(View().GetNightCount(), 3) << c.name;
        const auto tasks = frame->Of(UM_SET_DEVICE_TASKS);
        ASSERT_GE(tasks.size(), 3u) << c.name;
        // The order of the tasks: first the buttons are hidden, then they come back with none
        // pressed, and last the synthesis button is pressed once its report is up.
        EXPECT_EQ(static_cast<int>(tasks[0].wParam), -1) << c.name;
        EXPECT_EQ(tasks[1].wParam, 2480u) << c.name;
        EXPECT_EQ(tasks[1].lParam, 0) << c.name;
        EXPECT_EQ(tasks.back().lParam, 961) << c.name;
        // Erased once stored, as the settings say.
        EXPECT_EQ(CardNow()[1], SCARD_CONTROL_ERASED) << c.name;
    }
}

TEST_F(CardDownload, TheCardIsKeptWhenTheAnswerIsNo) {
    Action(0);
    PutCard(petrel_test::BilNightsCard(ThreeNights()));
    // Cancelling the question means no: the data is still stored, and the card keeps its data
    // mark.
    driver.OnNextDialog([](CDialog& d) { d.EndDialog(IDCANCEL); });
    Read();
    EXPECT_EQ(driver.DialogsShown().size(), 1u);
    EXPECT_EQ(CardNow()[1], SCARD_CONTROL_DATA);
    EXPECT_NE(frame->document, nullptr);
}

TEST_F(CardDownload, DuringAReadOnlyTheComplianceGraphGoesAndTheStopEndsItAsAborted) {
    Give({Night(1, 22, 0, 420)});
    ASSERT_TRUE(View().GetCurrentReport()->IsWindowVisible());
    // Forgets the messages from giving the first night, so that Ended and the checks below see
    // this read alone.
    frame->heard.clear();
    auto state = ReadHeld();
    driver.Pump();
    ASSERT_TRUE(View().IsBusy());
    EXPECT_FALSE(View().GetComplianceGraph().IsWindowVisible());
    EXPECT_TRUE(View().GetCurrentReport()->IsWindowVisible());
    // Any close request during a read is answered with 10 instead of 0.
    EXPECT_EQ(View().SendMessage(UM_CLOSE_INFO, 0, 0), 10);
    CWnd* stop = View().GetDlgItem(CTernBilAnalysis::kIdStopButton);
    ASSERT_NE(stop, nullptr);
    driver.Click(stop);
    ASSERT_TRUE(driver.PumpUntil([this] { return Ended() && !View().IsBusy(); }, 20000));
    const auto errors = frame->Of(UM_SCARD_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    // A stopped read is told as kind 0, the same as a missing card, and brings no box and no data.
    EXPECT_EQ(errors[0].lParam, 0);
    EXPECT_TRUE(frame->Of(UM_SET_ANALYSIS_DATA).empty());
    // The data shown before is shown again, with its buttons.
    EXPECT_TRUE(View().GetComplianceGraph().IsWindowVisible());
    EXPECT_EQ(View().GetNightCount(), 1);
    EXPECT_EQ(frame->Of(UM_SET_DEVICE_TASKS).back().wParam, 2480u);

    // A second read has its stop button again.
    state = ReadHeld();
    driver.Pump();
    ASSERT_NE(View().GetDlgItem(CTernBilAnalysis::kIdStopButton), nullptr);
    // The stop can also come as a message. Its task id travels with it and returns as the first
    // parameter of the error, so the frame knows which task was waiting.
    EXPECT_EQ(View().SendMessage(UM_STOP_DOWNLOAD, UM_TASK_PATIENTS, 0), 1);
    // Counts to two instead of using Ended, which the error of the first read already satisfies.
    ASSERT_TRUE(driver.PumpUntil([this] { return frame->Of(UM_SCARD_ERROR).size() == 2 && !View().IsBusy(); }, 20000));
    EXPECT_EQ(frame->Of(UM_SCARD_ERROR)[1].wParam, static_cast<WPARAM>(UM_TASK_PATIENTS));
    EXPECT_EQ(frame->Of(UM_SCARD_ERROR)[1].lParam, 0);
}

TEST_F(CardDownload, ACardReadInProgressAsTheClinicianSeesIt) {
    auto state = ReadHeld();
    driver.PumpFor(350);  // the busy icon turns from its first tick
    for (UINT id :
         {CTernBilAnalysis::kIdProgressIcon, CTernBilAnalysis::kIdStatusText, CTernBilAnalysis::kIdStopButton}) {
        CWnd* child = View().GetDlgItem(static_cast<int>(id));
        ASSERT_NE(child, nullptr) << id;
        EXPECT_TRUE(child->IsWindowVisible()) << id;
    }
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "petrel-analysis-card-download.png"));
    // Stops the held read and waits for its end, so that the reader is not still waiting on the
    // card when the fixture is taken down.
    driver.Click(View().GetDlgItem(CTernBilAnalysis::kIdStopButton));
    ASSERT_TRUE(driver.PumpUntil([this] { return Ended() && !View().IsBusy(); }, 20000));
}

using CardDownloadOnPcsc = analysis_test::CardDownloadOnPcscOf<CardDownload>;

TEST_F(CardDownloadOnPcsc, AGoodCardIsReadThroughTheReaderAndErasedAfterItIsStored) {
    // The same three nights as in the file tests, but through the pcscd service; the 3 is the
    // number of nights expected in the view.
    ReadsAGoodCardAndErasesItOnceStored(petrel_test::ScrambledCard(petrel_test::BilNightsCard(ThreeNights())), 3);
}

}  // namespace
