// The auto-CPAP analysis view in a frame that answers as the program's does: made from its
// run-time class, laid out for 800 x 600 at least, data taken from the frame or through a data
// file, reports switched through the report interface, the service keys, the flow command, the
// criteria question; nights, the compliance graph and the selection's results.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <deque>
#include <filesystem>
#include <fstream>

#include "common/dialogs/MsgDlg.h"
#include "common/graphs/CCurve.h"
#include "common/graphs/CNightCalendar.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CReportWnd.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "platform/ui/Application.h"
#include "plover/dialogs/CTernInfosErrorsDlg.h"
#include "tests/modules/gannet/analysis/AnalysisFrame.h"
#include "tests/modules/gannet/data/NightImages.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using analysis_test::AnalysisFrame;
using analysis_test::ProbeReport;
using gannet::ANALYSIS_REPORT;
using gannet::CTernAutoAnalysis;
using gannet::CTernAutoData;
using gannet_test::NightPlan;

// Gives the tests their probes and data. Where a test counts showings, InstallProbes has to come
// before Give: handing over data shows a report at once, and a probe installed later would miss
// it.
class AnalysisView : public analysis_test::ViewTest {
protected:
    // Probes in every report slot; returned in the order of the kinds.
    std::map<ANALYSIS_REPORT, ProbeReport*> InstallProbes() {
        std::map<ANALYSIS_REPORT, ProbeReport*> probes;
        for (ANALYSIS_REPORT kind : {gannet::AR_GLOBAL_INFO, gannet::AR_SETTINGS, gannet::AR_SYNTHESIS,
                                     gannet::AR_PRESSURE, gannet::AR_WAVEFORMS, gannet::AR_FLOWHR}) {
            auto probe = std::make_unique<ProbeReport>(&View());
            // The plain pointer is taken before the move, because the view owns the probe
            // afterwards. It is valid only as long as the view keeps that report, so a test that
            // rebuilds the view must install new probes.
            probes[kind] = probe.get();
            View().InstallReport(kind, std::move(probe));
        }
        return probes;
    }
    // Data of these nights, handed by the frame as the document's.
    CTernAutoData* Give(const std::vector<NightPlan>& nights) {
        auto data = std::make_unique<CTernAutoData>();
        unsigned number = 1;
        for (const NightPlan& n : nights) data->AddSession(gannet_test::NewNightSession(n, number++), false);
        // The frame owns the data and the message carries a plain pointer to it. The document is
        // therefore set first, and the message follows at once so that the view leaves any earlier
        // object behind.
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()), 0);
        driver.Pump();
        return dynamic_cast<CTernAutoData*>(frame->document.get());
    }
    static CRect RectIn(CWnd& wnd, CWnd& parent) {
        CRect r;
        // Window rectangles come in screen coordinates. They are turned into the parent's client
        // coordinates so that the expected values do not depend on where the frame stands.
        wnd.GetWindowRect(&r);
        parent.ScreenToClient(&r);
        return r;
    }
};

// A night of March 2024 with its start, its length in minutes and its pressure in tenths of cmH2O,
// so the default of 90 is 9 cmH2O.
NightPlan Night(int day, int hour, int minute, int minutes, BYTE pressure = 90) {
    NightPlan n;
    n.day = day;
    n.hour = hour;
    n.minute = minute;
    n.minutes = minutes;
    n.pressure = pressure;
    return n;
}

TEST_F(AnalysisView, IsMadeFromItsClassNameAndWaitsForDataWithItsGraphHidden) {
    const CRuntimeClass* byName = CRuntimeClass::FromName("CTernAutoAnalysis");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, CTernAutoAnalysis::GetThisClass());
    // The object is made without a window, which is enough to show that the class found by name
    // creates this type. The pointer deletes it at the end of the test.
    std::unique_ptr<CObject> made(byName->CreateObject());
    EXPECT_NE(dynamic_cast<CTernAutoAnalysis*>(made.get()), nullptr);

    EXPECT_FALSE(View().GetComplianceGraph().IsWindowVisible());
    EXPECT_EQ(View().GetComplianceGraph().GetDlgCtrlID(), 950);
    EXPECT_EQ(View().GetCurrentReport(), nullptr);
    EXPECT_TRUE(frame->Of(UM_SET_DEVICE_TASKS).empty());
}

TEST_F(AnalysisView, LaysItsChildrenOutForAtLeast800By600) {
    auto probes = InstallProbes();
    Give({Night(1, 22, 0, 420)});
    struct Case {
        int width, height, graphWidth, areaRight, areaBottom;
    } cases[] = {{1000, 700, 980, 1000, 700}, {500, 300, 780, 800, 600}};
    // At 1000 x 700 the graph is 1000 less two margins of 10, thus 980 wide. At 500 x 300 the
    // layout works with 800 x 600 instead, which gives 780, and the children reach beyond the
    // window.
    for (const Case& c : cases) {
        View().MoveWindow(0, 0, c.width, c.height, TRUE);
        driver.Pump();
        const CRect graph = RectIn(View().GetComplianceGraph(), View());
        EXPECT_EQ(graph.left, 10) << c.width;
        EXPECT_EQ(graph.Width(), c.graphWidth) << c.width;
        EXPECT_EQ(graph.top, 10);
        EXPECT_EQ(graph.bottom, 110);
        EXPECT_EQ(View().GetReportArea(), CRect(0, 110, c.areaRight, c.areaBottom)) << c.width;
        // The report window keeps its margins of 10 inside the area.
        ProbeReport* shown = probes[gannet::AR_SYNTHESIS];
        EXPECT_EQ(RectIn(*shown, View()), CRect(10, 120, c.areaRight - 10, c.areaBottom - 10)) << c.width;
    }
}

TEST_F(AnalysisView, DataTellsTheTaskBarWhichReportComesFirst) {
    struct Case {
        const char* name;
        std::vector<NightPlan> nights;
        LPARAM button;
        ANALYSIS_REPORT shown;
    } cases[] = {
        {"sessions", {Night(1, 22, 0, 420), Night(2, 23, 0, 400)}, 961, gannet::AR_SYNTHESIS},
        {"no session", {}, 985, gannet::AR_GLOBAL_INFO},
    };
    for (const Case& c : cases) {
        // Each case needs a view that has had no data yet, so the fixture is torn down and set up
        // again by hand. That also destroys the previous probes, which is why they are installed
        // anew.
        TearDown();
        SetUp();
        auto probes = InstallProbes();
        Give(c.nights);
        const auto tasks = frame->Of(UM_SET_DEVICE_TASKS);
        // The log must hold a message before back() may be called on it. The last one is read
        // because it decides which button the task bar ends up with.
        ASSERT_FALSE(tasks.empty()) << c.name;
        EXPECT_EQ(tasks.back().wParam, 2470u) << c.name;
        EXPECT_EQ(tasks.back().lParam, c.button) << c.name;
        EXPECT_EQ(View().GetCurrentReportKind(), c.shown) << c.name;
        EXPECT_EQ(View().GetCurrentReport(), probes[c.shown]) << c.name;
        EXPECT_TRUE(probes[c.shown]->IsWindowVisible()) << c.name;
        EXPECT_TRUE(View().GetComplianceGraph().IsWindowVisible()) << c.name;
    }
}

TEST_F(AnalysisView, AReportIsMadeOnceAndGivenTheSelectionEachTimeItIsShown) {
    auto probes = InstallProbes();
    Give({Night(1, 22, 0, 420), Night(2, 22, 0, 420), Night(3, 22, 0, 420)});
    ProbeReport& synthesis = *probes[gannet::AR_SYNTHESIS];
    ProbeReport& pressure = *probes[gannet::AR_PRESSURE];
    // The first showing builds the report, so the count is 1 here, and later showings must leave
    // it at 1. With no filter set, all three nights are selected.
    EXPECT_EQ(synthesis.updates, 1);
    EXPECT_EQ(synthesis.lastNights, 3);
    // Kept as a starting point: the checks below count the extra selections and do not depend on
    // how many the hand-over made.
    const int selects = synthesis.selects;

    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdPressure, 0);
    EXPECT_EQ(View().GetCurrentReport(), &pressure);
    EXPECT_FALSE(synthesis.IsWindowVisible());
    EXPECT_TRUE(pressure.IsWindowVisible());
    EXPECT_EQ(pressure.updates, 1);

    // The button of the report shown does nothing; forced, the report is shown again.
    const int pressureSelects = pressure.selects;
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdPressure, 0);
    EXPECT_EQ(pressure.selects, pressureSelects);
    View().SwitchChildReport(gannet::AR_PRESSURE, true);
    EXPECT_EQ(pressure.selects, pressureSelects + 1);
    EXPECT_EQ(pressure.updates, 1);

    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdSynthesis, 0);
    EXPECT_EQ(synthesis.updates, 1);
    EXPECT_EQ(synthesis.selects, selects + 1);

    // Any number of changes before the next showing make one rebuild.
    synthesis.rebuilds = 0;
    synthesis.SetDataChanged();
    synthesis.SetDataChanged();
    View().SwitchChildReport(gannet::AR_SYNTHESIS, true);
    EXPECT_EQ(synthesis.rebuilds, 1);

    // A kind without a report shows nothing and keeps nothing current: the hidden report no
    // longer takes the selection, and its own button brings it back.
    View().SwitchChildReport(static_cast<ANALYSIS_REPORT>(4), false);
    EXPECT_EQ(View().GetCurrentReportKind(), 4);
    EXPECT_EQ(View().GetCurrentReport(), nullptr);
    EXPECT_FALSE(synthesis.IsWindowVisible());
    const int hiddenSelects = synthesis.selects;
    CCalendarGraph& graph = View().GetComplianceGraph();
    // The test builds the notification itself and calls the handler directly. One night is now
    // selected while no report is current, so the synthesis report must not hear of it until it is
    // shown again, when lastNights becomes 1.
    NMHDR header{graph.GetSafeHwnd(), CTernAutoAnalysis::kIdComplianceGraph, 100};
    graph.SelectItems({CMyOleDateTime(2024, 3, 2, 0, 0, 0)});
    View().OnComplianceGraphSelChanged(&header, nullptr);
    EXPECT_EQ(View().GetSelectedNightCount(), 1);
    EXPECT_EQ(synthesis.selects, hiddenSelects);
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdSynthesis, 0);
    EXPECT_EQ(View().GetCurrentReport(), &synthesis);
    EXPECT_TRUE(synthesis.IsWindowVisible());
    EXPECT_EQ(synthesis.lastNights, 1);
}

TEST_F(AnalysisView, TakesTheDataObjectEachHandOverGivesAndItsPatient) {
    InstallProbes();
    CTernAutoData* first = Give({Night(1, 22, 0, 420)});
    EXPECT_EQ(View().GetData(), first);
    CQLDataPatient patient;
    // The document replaced its data: the view shows the new object, not a freed one.
    auto second = std::make_unique<CTernAutoData>();
    second->AddSession(gannet_test::NewNightSession(Night(5, 22, 0, 300), 1), false);
    second->AddSession(gannet_test::NewNightSession(Night(6, 22, 0, 300), 2), false);
    View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(second.get()),
                       reinterpret_cast<LPARAM>(&patient));
    // Moving the new object in frees the first one, so this comes after the message, when the view
    // already points to the second. The move does not change the object's address.
    frame->document = std::move(second);
    EXPECT_EQ(View().GetData(), frame->document.get());
    EXPECT_EQ(View().GetPatient(), &patient);
    EXPECT_EQ(View().GetNightCount(), 2);

    // None: only a repaint.
    View().SendMessage(UM_SET_ANALYSIS_DATA, 0, 0);
    EXPECT_EQ(View().GetData(), frame->document.get());
}

TEST_F(AnalysisView, OpensThePatientsDataFileThroughTheFrame) {
    InstallProbes();
    CTernAutoData stored;
    const gannet_test::Bytes card = gannet_test::NightsCard({Night(1, 22, 0, 420), Night(2, 22, 30, 380)});
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(card.size()));
    std::copy(card.begin(), card.end(), image.GetData());
    stored.SetRawData(image);
    // The sessions are sorted out of the raw image, so the image has to be set first. The asserts
    // stop the test here if the card gave no two sessions, since the later counts would mean
    // nothing.
    ASSERT_EQ(stored.SortSessionFromDLD(), 0);
    ASSERT_EQ(stored.GetSessionCount(), 2);
    ASSERT_TRUE(frame->WriteDataFile((m_dir / "P0001_202403030800.pat2").string(), stored));

    // The view asks the frame to load the file and passes the object to fill in wParam. The
    // message is handled before SendMessage returns, and Pump then runs whatever is still queued.
    EXPECT_EQ(View().SendMessage(UM_OPEN_PATIENT_FILE, 0, 0), 0);
    driver.Pump();
    const auto asked = frame->Of(UM_LOAD_PATIENT_FILE);
    ASSERT_EQ(asked.size(), 1u);
    // The frame filled the view's own object and the document keeps it.
    EXPECT_EQ(reinterpret_cast<CPPCData*>(asked[0].wParam), frame->document.get());
    EXPECT_EQ(View().GetData(), frame->document.get());
    EXPECT_EQ(View().GetData()->GetSessionCount(), 2);
    EXPECT_EQ(View().GetNightCount(), 2);
    EXPECT_EQ(frame->Of(UM_SET_DEVICE_TASKS).back().lParam, 961);
}

TEST_F(AnalysisView, AFileThatDoesNotLoadLeavesTheViewEmpty) {
    // The file is never written, so the load fails. The view still asks once, but the document
    // stays null, the task bar hears nothing and the graph stays hidden, as before any data.
    frame->dataFile = CString::FromUtf8((m_dir / "missing.pat2").string());
    View().SendMessage(UM_OPEN_PATIENT_FILE, 0, 0);
    driver.Pump();
    EXPECT_EQ(frame->Of(UM_LOAD_PATIENT_FILE).size(), 1u);
    EXPECT_EQ(frame->document, nullptr);
    EXPECT_TRUE(frame->Of(UM_SET_DEVICE_TASKS).empty());
    EXPECT_FALSE(View().GetComplianceGraph().IsWindowVisible());
}

TEST_F(AnalysisView, AltSOpensTheStacksOnlyWithData) {
    // Without data the key must open nothing. The same key is sent again after Give, so the only
    // difference between the two tries is the data.
    driver.KeyUp(&View(), 'S', platform::ui::TestDriver::kAlt);
    driver.Pump();
    EXPECT_TRUE(driver.DialogsShown().empty());
    Give({Night(1, 22, 0, 420)});
    driver.KeyUp(&View(), 'S', platform::ui::TestDriver::kAlt);
    driver.Pump();
    ASSERT_EQ(driver.DialogsShown().size(), 1u);
    EXPECT_EQ(driver.DialogsShown()[0], CTernInfosErrorsDlg::kTemplate);
    // S alone does nothing.
    driver.KeyUp(&View(), 'S');
    driver.Pump();
    EXPECT_EQ(driver.DialogsShown().size(), 1u);
}

TEST_F(AnalysisView, FlowWithoutItsBufferSaysSoAndKeepsTheReport) {
    InstallProbes();
    Give({Night(1, 22, 0, 420)});
    CString title;
    // Set before the command, since the message box is modal and would block SendMessage. If
    // another kind of dialog came up, the title would stay empty and the search for the word below
    // would fail.
    driver.OnNextDialog([&](CDialog& d) {
        if (auto* box = dynamic_cast<MsgDlg*>(&d)) title = box->GetTitle();
        d.EndDialog(IDOK);
    });
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdFlowHR, 0);
    driver.Pump();
    ASSERT_EQ(driver.DialogsShown().size(), 1u);
    EXPECT_EQ(driver.DialogsShown()[0], MsgDlg::kTemplate);
    EXPECT_NE(title.Find(u"Warning"), -1) << title.ToUtf8();
    EXPECT_EQ(View().GetCurrentReportKind(), gannet::AR_SYNTHESIS);
}

TEST_F(AnalysisView, RightClickAsksForTheCriteriaAndMarksTheReportsThatShowThem) {
    auto probes = InstallProbes();
    Give({Night(1, 22, 0, 420)});
    // Clears the stale mark of every probe, so that a mark found below comes from the answer
    // alone.
    for (auto& [kind, probe] : probes) probe->UpdateReport();
    // The order matters: answer 0 marks nothing, so the probes are still fresh when answer 1
    // follows. The other way round, the marks of answer 1 would still be there for 0.
    for (LRESULT answer : {0, 1}) {
        frame->criteriaAnswer = answer;
        // A start value that neither answer uses, so the check proves that the handler wrote the
        // result.
        LRESULT result = -5;
        View().OnReportRClick(nullptr, &result);
        EXPECT_EQ(result, answer);
        const auto asked = frame->Of(UM_COMPLIANCE_CRITERIA);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().wParam, 1u);
        for (auto& [kind, probe] : probes) {
            const bool shows =
                kind == gannet::AR_SYNTHESIS || kind == gannet::AR_PRESSURE || kind == gannet::AR_WAVEFORMS;
            EXPECT_EQ(probe->IsStale(), answer == 1 && shows) << kind << " answer " << answer;
        }
    }
}

TEST_F(AnalysisView, KeysAndWheelGoToTheFlowAndWaveformReports) {
    auto probes = InstallProbes();
    Give({Night(1, 22, 0, 420)});
    // The synthesis report is current at this point, and Page Down must reach none of the three
    // probes, not even the one shown.
    View().SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    for (ANALYSIS_REPORT kind : {gannet::AR_FLOWHR, gannet::AR_WAVEFORMS, gannet::AR_SYNTHESIS})
        EXPECT_EQ(probes[kind]->keys, 0);
    // Only reports with a window, and of those only the visible ones get the wheel.
    View().SwitchChildReport(gannet::AR_WAVEFORMS, false);
    View().SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(probes[gannet::AR_WAVEFORMS]->keys, 1);
    EXPECT_EQ(probes[gannet::AR_SYNTHESIS]->keys, 0);
    // A turn of -120 is one notch towards the user. The waveform report is the one shown, so it
    // counts the wheel and the hidden flow report does not.
    driver.Wheel(&View(), -120, CPoint(400, 50));
    driver.Pump();
    EXPECT_EQ(probes[gannet::AR_WAVEFORMS]->wheels, 1);
    EXPECT_EQ(probes[gannet::AR_FLOWHR]->wheels, 0);
}

// --- nights and the selection ---

TEST_F(AnalysisView, SessionsGiveOneNightEachByTheDayTheirStartBelongsTo) {
    InstallProbes();
    // Out of time order, with two sessions of one night apart and noon as the boundary.
    Give({Night(3, 22, 0, 300), Night(2, 11, 59, 1), Night(2, 12, 0, 60), Night(3, 2, 0, 100), Night(1, 23, 0, 200)});
    // A night runs from noon to noon. The first gets 200 + 1 = 201 minutes, the second 60 + 100 =
    // 160 and the third 300.
    ASSERT_EQ(View().GetNightCount(), 3);
    // 2 March 11:59 belongs to the night of the 1st; 2 March 12:00 to the 2nd's; 3 March 02:00 to the 2nd's.
    const double minutes[] = {201, 160, 300};
    for (int i = 0; i < 3; ++i) {
        // The nights come out in date order, although the sessions went in mixed, and each is
        // stamped with noon of the day it begins.
        EXPECT_EQ(View().GetNight(i)->GetDateTime(), CMyOleDateTime(2024, 3, 1 + i, 12, 0, 0)) << i;
        EXPECT_NEAR(View().GetNight(i)->GetUsageDuration().GetTotalMinutes(), minutes[i], 0.01) << i;
    }
}

TEST_F(AnalysisView, TheComplianceGraphHasABarPerNightOnAnAxisOfFiveHourSteps) {
    InstallProbes();
    Give({Night(1, 22, 0, 432, 40), Night(2, 22, 0, 300, 150), Night(3, 22, 0, 600, 215)});
    CCalendarGraph& graph = View().GetComplianceGraph();
    ASSERT_EQ(graph.GetCurveCount(), 3);
    // The axis counts hours in steps of five: the longest night has 600 minutes, exactly 10 hours,
    // and fits without a further step.
    EXPECT_DOUBLE_EQ(graph.GetYMax(), 10);
    EXPECT_DOUBLE_EQ(graph.GetYMin(), 0);
    // Bars coloured from cyan at 4 cmH2O through yellow to red at 21.
    CColor low;
    CColor high;
    graph.GetColorFromValue(4, low);
    graph.GetColorFromValue(21, high);
    EXPECT_EQ(graph.GetCurve(0)->GetColor().GetCOLORREF(), low.GetCOLORREF());
    // The third night has 215, that is 21.5 cmH2O, and still gets the colour of 21, so the scale
    // does not go on beyond its red end.
    EXPECT_EQ(graph.GetCurve(2)->GetColor().GetCOLORREF(), high.GetCOLORREF());
    EXPECT_EQ(View().GetSelectedNights().GetSize(), 3);
    EXPECT_EQ(graph.GetSelectedCount(), 3);
}

TEST_F(AnalysisView, AFilteredPeriodTakesOnlyItsNights) {
    InstallProbes();
    auto data = std::make_unique<CTernAutoData>();
    for (int day = 1; day <= 6; ++day)
        data->AddSession(gannet_test::NewNightSession(Night(day, 22, 0, 400), day), false);
    // The period runs from noon on the 2nd to one second before noon on the 5th, so it holds the
    // nights of the 2nd, 3rd and 4th. The night of the 5th begins one second too late.
    CMyOleDateTime from(2024, 3, 2, 12, 0, 0);
    CMyOleDateTime to(2024, 3, 5, 11, 59, 59);
    data->SetFilterBounds(from, to);
    frame->document = std::move(data);
    View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()), 0);
    EXPECT_EQ(View().GetNightCount(), 3);
    EXPECT_EQ(View().GetSelectedNightCount(), 3);
    CCalendarGraph& graph = View().GetComplianceGraph();
    EXPECT_EQ(graph.GetCurveCount(), 3);
}

TEST_F(AnalysisView, DataWithoutAPeriodAfterAFilteredPeriodShowsAndSelectsAllItsNights) {
    InstallProbes();
    auto data = std::make_unique<CTernAutoData>();
    for (int day = 1; day <= 6; ++day)
        data->AddSession(gannet_test::NewNightSession(Night(day, 22, 0, 400), day), false);
    CMyOleDateTime from(2024, 3, 2, 12, 0, 0);
    CMyOleDateTime to(2024, 3, 5, 11, 59, 59);
    data->SetFilterBounds(from, to);
    frame->document = std::move(data);
    View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()), 0);
    // Makes sure the period was really in force; otherwise the second hand-over could not show
    // that it is dropped. If the old bounds stayed, none of the nights of the 20th to the 23rd
    // would be selected.
    ASSERT_EQ(View().GetSelectedNightCount(), 3);
    // Nights outside the first period's days, in an object without a period.
    Give({Night(20, 22, 0, 400), Night(21, 22, 0, 400), Night(22, 22, 0, 400), Night(23, 22, 0, 400)});
    EXPECT_EQ(View().GetNightCount(), 4);
    EXPECT_EQ(View().GetSelectedNightCount(), 4);
    EXPECT_EQ(View().GetComplianceGraph().GetSelectedCount(), 4);
}

TEST_F(AnalysisView, TheSelectionsResultsFollowTheCriteriaReadEachTime) {
    auto probes = InstallProbes();
    Give({Night(1, 22, 0, 179), Night(2, 22, 0, 180), Night(3, 22, 0, 420), Night(4, 22, 0, 60)});
    EXPECT_EQ(View().GetSelectedNightCount(), 4);
    // With no criteria set a night needs 3 hours: 180 minutes is enough and 179 is not, so the
    // nights of 180 and 420 count.
    EXPECT_EQ(View().GetCompliantNights(), 2);
    EXPECT_TRUE(View().IsSelectionNotEmpty());
    ASSERT_NE(View().GetLastSettings(), nullptr);
    // Compares addresses, not values: the view returns the settings inside the last session of the
    // last selected night, so the pointer lives no longer than the data.
    EXPECT_EQ(View().GetLastSettings(), &View().GetNight(3)->GetLastSessionPtr()->GetSessionSettings());
    EXPECT_NEAR(View().GetEffectivePressure(), 90, 10);

    // One hour lets all four nights count, even the one of 60 minutes; 7 hours leaves the one of
    // 420. Taken literally, 24 would give 0 nights and 0 would give 4, but both give 2, the result
    // of the default 3 hours.
    struct Case {
        const char* settings;
        int compliant;
    } cases[] = {{"[Compliance]\r\nHoursNumber=1\r\n", 4},
                 {"[Compliance]\r\nHoursNumber=7\r\n", 1},
                 {"[Compliance]\r\nHoursNumber=24\r\n", 2},
                 {"[Compliance]\r\nHoursNumber=0\r\n", 2}};
    for (const Case& c : cases) {
        Settings(c.settings);
        for (auto& [kind, probe] : probes) probe->UpdateReport();
        View().UpdateSelectionParameters();
        EXPECT_EQ(View().GetCompliantNights(), c.compliant) << c.settings;
        // Unlike the criteria question, which marks three kinds, recomputing the selection makes
        // all the reports stale. They were refreshed just above, so the mark is new in each round.
        for (auto& [kind, probe] : probes) EXPECT_TRUE(probe->IsStale()) << kind;
    }
}

TEST_F(AnalysisView, ChoosingNightsOnTheGraphRecomputesUnlessTheSameSingleNightComesAgain) {
    auto probes = InstallProbes();
    Give({Night(1, 22, 0, 420), Night(2, 22, 0, 120), Night(3, 22, 0, 420)});
    CCalendarGraph& graph = View().GetComplianceGraph();
    NMHDR header{graph.GetSafeHwnd(), CTernAutoAnalysis::kIdComplianceGraph, 100};
    LRESULT result = -1;

    // The graph is asked for the 2nd at midnight although the night is stamped noon, so the day
    // decides. That night has 120 minutes, under the default of 3 hours, hence no compliant night.
    graph.SelectItems({CMyOleDateTime(2024, 3, 2, 0, 0, 0)});
    View().OnComplianceGraphSelChanged(&header, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(View().GetSelectedNightCount(), 1);
    EXPECT_EQ(View().GetCompliantNights(), 0);
    EXPECT_EQ(probes[gannet::AR_SYNTHESIS]->lastNights, 1);

    // Removes the stale marks left by the first choice, so that the repeated choice of the same
    // night can be seen to leave both the marks and the count of selections alone.
    for (auto& [kind, probe] : probes) probe->UpdateReport();
    const int selects = probes[gannet::AR_SYNTHESIS]->selects;
    View().OnComplianceGraphSelChanged(&header, &result);
    EXPECT_EQ(probes[gannet::AR_SYNTHESIS]->selects, selects);
    EXPECT_FALSE(probes[gannet::AR_SYNTHESIS]->IsStale());

    graph.SelectItems({});
    View().OnComplianceGraphSelChanged(&header, &result);
    EXPECT_FALSE(View().IsSelectionNotEmpty());
    EXPECT_EQ(View().GetSelectedNightCount(), 0);
    // With nothing selected there is no last session, so the settings are null and a caller has to
    // check. The effective pressure is 0, not a division by no time.
    EXPECT_EQ(View().GetLastSettings(), nullptr);
    EXPECT_EQ(View().GetEffectivePressure(), 0);
}

TEST_F(AnalysisView, ANightWithoutUseGivesFiniteResults) {
    InstallProbes();
    NightPlan empty = Night(1, 22, 0, 0);
    // No records and no minutes, so averages and hourly indexes have zero to divide by. The night
    // still counts as one, and the graph keeps an axis of one step, 5 hours.
    empty.records = 0;
    Give({empty});
    ASSERT_EQ(View().GetNightCount(), 1);
    EXPECT_TRUE(std::isfinite(View().GetEffectivePressure()));
    EXPECT_DOUBLE_EQ(View().GetComplianceGraph().GetYMax(), 5);
    const gannet::CTernAutoAvSession& average = View().GetSelectionAverage();
    EXPECT_TRUE(std::isfinite(average.GetAHIndex()));
    EXPECT_EQ(View().GetCompliantNights(), 0);
}

TEST_F(AnalysisView, ANightCalendarGetsABlockPerHourOfEachSession) {
    InstallProbes();
    NightPlan changed = Night(2, 22, 0, 421, 123);
    changed.settingsChange = true;
    Give({Night(1, 22, 0, 420, 95), changed});
    CNightCalendar calendar;
    // Without a window nothing is filled.
    View().UpdateNightCalendar(calendar);
    EXPECT_EQ(calendar.GetItemCount(), 0);
    ASSERT_TRUE(calendar.Create(CRect(10, 130, 400, 500), &View(), 7001));
    View().UpdateNightCalendar(calendar);
    // 7 h 00 gives 7 blocks, 7 h 01 gives 8, the last a minute long.
    EXPECT_EQ(calendar.GetItemCount(), 15);
    EXPECT_TRUE(calendar.SettingsHaveBeenChanged(CMyOleDateTime(2024, 3, 2, 22, 0, 0)));
    EXPECT_FALSE(calendar.SettingsHaveBeenChanged(CMyOleDateTime(2024, 3, 1, 22, 0, 0)));
    // There are 15 blocks but the count is 2, so the selection is counted in nights, not in
    // blocks.
    EXPECT_EQ(calendar.GetSelectedCount(), 2);
    calendar.DestroyWindow();
}

TEST_F(AnalysisView, ADoubleClickOpensTheSessionUnderItAndBrowsesWithinTheData) {
    InstallProbes();
    Give({Night(1, 22, 0, 420), Night(2, 22, 0, 420), Night(3, 22, 0, 420)});
    std::vector<CMyOleDateTime> opened;
    std::deque<INT_PTR> answers = {CTernAutoAnalysis::kPreviousSession, CTernAutoAnalysis::kPreviousSession,
                                   CTernAutoAnalysis::kNextSession,     CTernAutoAnalysis::kNextSession,
                                   CTernAutoAnalysis::kNextSession,     IDCANCEL};
    View().SetSessionDialog([&](const gannet::CTernAutoSession& session, CWnd* parent) {
        EXPECT_EQ(parent, &View());
        opened.push_back(session.GetDateTime());
        // Every opening uses up one answer, so the six answers allow exactly six openings, and
        // IDCANCEL ends the browsing.
        const INT_PTR answer = answers.front();
        answers.pop_front();
        return answer;
    });
    // A block of the second night's first hour.
    CNightCalendarItem block(CMyOleDateTime(2024, 3, 2, 22, 0, 0), CMyOleDateTime(2024, 3, 2, 23, 0, 0), 9);
    // The handler gets the address of hdr, the first member, and reaches the block through the
    // larger structure around it. The block has to outlive the call.
    NMNIGHTCALENDAR note{{nullptr, 7001, 102}, 0, 0, &block};
    LRESULT result = -1;
    View().OnNightCalendarItemDblClk(&note.hdr, &result);
    EXPECT_EQ(result, 0);
    // Starts on the 2nd. Previous goes to the 1st, and a second Previous opens the 1st again
    // because nothing lies before it. Next goes to the 2nd and the 3rd, and one more opens the 3rd
    // again.
    const std::vector<int> days = {2, 1, 1, 2, 3, 3};
    ASSERT_EQ(opened.size(), days.size());
    for (std::size_t i = 0; i < days.size(); ++i) EXPECT_EQ(opened[i], CMyOleDateTime(2024, 3, days[i], 22, 0, 0)) << i;

    // A block outside every session opens nothing.
    CNightCalendarItem outside(CMyOleDateTime(2024, 3, 5, 22, 0, 0), CMyOleDateTime(2024, 3, 5, 23, 0, 0), 9);
    note.item = &outside;
    View().OnNightCalendarItemDblClk(&note.hdr, &result);
    EXPECT_EQ(opened.size(), days.size());
}

TEST_F(AnalysisView, AnchoredGraphsShowTheSelectionPerPressureLevel) {
    InstallProbes();
    NightPlan night = Night(1, 22, 0, 120, 80);
    night.obstructive = 6;
    Give({night});
    CReportWnd report;
    ASSERT_TRUE(report.Create(CRect(10, 130, 500, 500), &View(), 7002));
    const int group = report.AddGroup(u"Pressures");
    CGraph pressures;
    // The range from 3 to 20 cmH2O gives 18 levels, and item i stands for the pressure i + 3, so
    // item 5 is 8. With a null array the values come from the view's own selection.
    View().UpdateAnchoredPressuresGraph(report, pressures, group, 3, 20, u"Arial", nullptr);
    ASSERT_EQ(pressures.GetCurveCount(), 1);
    const CCurve& bars = *pressures.GetCurve(0);
    ASSERT_EQ(bars.GetItemCount(), 18);
    CCurveItem item;
    bars.GetItem(5, item);  // 8 cmH2O: the whole night
    EXPECT_DOUBLE_EQ(item.GetX(), 8);
    EXPECT_NEAR(item.GetY(), 100, 0.01);
    EXPECT_DOUBLE_EQ(pressures.GetYMax(), 100);

    // Leaks: the bar in l/min, the limit from the settings' coefficients where there is a leak.
    CGraph leaks;
    // Values passed in replace the selection's. Level 5 holds 50 and its bar comes out as 30, a
    // factor of 0.6; the other levels are 0 and have no leak.
    const double given[18] = {0, 0, 0, 0, 0, 50};
    View().GetData()->CurrentSettings().SetCoefficient_A_fuite(2);
    View().GetData()->CurrentSettings().SetCoefficient_B_fuite(3);
    View().UpdateAnchoredLeaksGraph(report, leaks, group, 3, 20, u"Arial", given);
    ASSERT_EQ(leaks.GetCurveCount(), 2);
    leaks.GetCurve(0)->GetItem(5, item);
    EXPECT_DOUBLE_EQ(item.GetY(), 30);
    leaks.GetCurve(1)->GetItem(5, item);
    // The limit at 8 cmH2O is (8 × 2 + 3 × 10) / 10 = 4.6, from the two coefficients set above. A
    // level without a leak gets -1 instead of a limit.
    EXPECT_DOUBLE_EQ(item.GetY(), (8 * 2 + 3 * 10) / 10.0);
    leaks.GetCurve(1)->GetItem(4, item);
    EXPECT_DOUBLE_EQ(item.GetY(), -1);

    // Events per hour, stacked; the rows shown follow the criteria.
    struct Case {
        const char* settings;
        bool showCentral;
        int rows;
    } cases[] = {{"", false, 2},
                 {"[Compliance]\r\nWithoutHypopneaCNT=1\r\n", false, 1},
                 {"[Compliance]\r\nWithoutHypopneaCNT=1\r\n", true, 2},
                 {"[Compliance]\r\nToutEvenement=1\r\n", false, 4}};
    // The index is built anew under each setting. The number of rows changes, but the first row
    // stays at 3 events per hour and the axis at 4, so hiding rows does not alter the values.
    for (const Case& c : cases) {
        Settings(c.settings);
        CGraph index;
        View().UpdateAnchoredIndexGraph(report, index, group, 3, 20, u"Arial", nullptr, c.showCentral);
        EXPECT_EQ(index.GetCurveCount(), c.rows) << c.settings;
        index.GetCurve(0)->GetItem(5, item);
        EXPECT_NEAR(item.GetY(), 3, 0.01) << c.settings;  // 6 events in 2 hours
        EXPECT_NEAR(index.GetYMax(), 4, 0.01) << c.settings;
    }
    // A selection without use gives 0, never an infinite index.
    CGraph index;
    // Five events at each of the first two levels of the first row, set against data without a
    // session: the hours to divide by are 0. The index must be 0 and the axis still ends at 1, so
    // the graph has a height.
    const std::array<std::array<UINT, 18>, 4> counters{{{5, 5}}};
    CTernAutoData empty;
    View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(&empty), 0);
    View().UpdateAnchoredIndexGraph(report, index, group, 3, 20, u"Arial", &counters, true);
    index.GetCurve(0)->GetItem(0, item);
    EXPECT_EQ(item.GetY(), 0);
    EXPECT_DOUBLE_EQ(index.GetYMax(), 1);
    report.DestroyWindow();
}

TEST_F(AnalysisView, TheSharedGraphPositionIsKeptToTheMinute) {
    // The seconds are cut off, not rounded: 23:17:42 comes back as 23:17:00, where rounding would
    // give 23:18.
    View().SetCurrentGraphPos(CMyOleDateTime(2024, 3, 1, 23, 17, 42));
    CMyOleDateTime position;
    View().GetCurrentGraphPos(position);
    EXPECT_EQ(position, CMyOleDateTime(2024, 3, 1, 23, 17, 0));
}

TEST_F(AnalysisView, ReportWindowsTakeTheirFontFromTheLanguageAndKeepTheirMargins) {
    // Language 1041 is Japanese and takes a face of its own. French, 1036, and settings without a
    // language both give Arial.
    struct Case {
        const char* settings;
        const char16_t* face;
    } cases[] = {{"[UI]\r\nLang=1041\r\n", u"MS Mincho"}, {"[UI]\r\nLang=1036\r\n", u"Arial"}, {"", u"Arial"}};
    for (const Case& c : cases) {
        Settings(c.settings);
        ProbeReport report(&View());
        ASSERT_EQ(report.Create(CRect(0, 110, 800, 600)), 1);
        CString face;
        EXPECT_EQ(report.GetReportFontName(face), 0);
        EXPECT_EQ(face, CString(c.face)) << c.settings;
        // An area smaller than two margins gives a window of no extent, without complaint.
        report.MoveWithMargins(CRect(0, 0, 15, 15));
        CRect r;
        report.GetClientRect(&r);
        // A width of 15 less two margins of 10 is -5, so the check accepts 0 or less instead of an
        // exact value.
        EXPECT_LE(r.Width(), 0);
        report.DestroyWindow();
    }
}

TEST_F(AnalysisView, AMonthOfNightsAsTheClinicianSeesIt) {
    InstallProbes();
    std::vector<NightPlan> month;
    for (int day = 1; day <= 30; ++day) {
        // Leaves out the 9th, 18th and 27th, so the month has 27 nights and the graph shows gaps.
        if (day % 9 == 0) continue;  // nights without the device
        // The figures vary by fixed formulas, so the picture is the same on each run. Lengths stay
        // between 240 and 539 minutes and pressures between 50 and 189, which fits a BYTE.
        NightPlan n =
            Night(day, 22 + day % 2, 5 * (day % 6), 240 + (day * 37) % 300, static_cast<BYTE>(50 + (day * 23) % 140));
        n.records = 30;
        n.settingsChange = day == 12;
        month.push_back(n);
    }
    Give(month);
    EXPECT_EQ(View().GetNightCount(), static_cast<int>(month.size()));
    // The frame is resized here, not the view, so the picture also depends on the view following
    // its frame.
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    driver.Pump();
    const QImage picture = driver.Grab(frame);
    EXPECT_TRUE(shots::Save(picture, "gannet-analysis-month.png"));
    // The background shades from white at the top to grey 235 at the bottom.
    const QRgb bottom = driver.Grab(&View()).pixel(5, 595);
    EXPECT_NEAR(qRed(bottom), 235, 4);
}

}  // namespace
