// The flow report in the analysis view, driven as the clinician drives it: the flow of each flow
// session beside its therapy session's minutes, the nights the flow covers selected on the
// compliance graph, keys, wheel and window lengths, the jump to the waveform report and back
// keeping the time, the flow pages of a print item read back through poppler, and the
// waveform print of the displayed window.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <map>

#include "common/graphs/CCalendarGraph.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/DlgEditionWaveForm.h"
#include "common/resources/CommonResourceIds.h"
#include "common/waveforms/CWaveFormChannel.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/analysis/CTernAutoFlowHRReport.h"
#include "modules/gannet/analysis/CTernAutoWaveFormsReport.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "platform/core/Profile.h"
#include "platform/ui/Application.h"
#include "plover/panes/PaneResourceIds.h"
#include "tests/modules/gannet/analysis/AnalysisFrame.h"
#include "tests/modules/gannet/analysis/ReportData.h"
#include "tests/modules/gannet/data/NightImages.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using analysis_test::AnalysisFrame;
using gannet::CTernAutoAnalysis;
using gannet::CTernAutoData;
using gannet::CTernAutoFlowHRReport;
using gannet_test::NightPlan;
using report_test::FlowOf;
using report_test::FlowPlan;
using Flow = CTernAutoFlowHRReport;

// Builds nights with matching flow, gives them to the view and reads the flow report back sample
// by sample, through its keys and from printed pages. Give comes before ShowFlow: it puts the data
// in the frame's document and sends the view a pointer, and the command then fills the panes.
// Positions follow from ten samples a second, so a minute is 600 samples and a session begins
// where the one before it in the pane ended. The time shared between reports is kept by the view,
// which the flow report sets when it is left and clears when it has used it.
NightPlan Night(int day, int hour, int minute, int minutes) {
    NightPlan n;
    n.day = day;
    n.hour = hour;
    n.minute = minute;
    n.minutes = minutes;
    return n;
}

// The print options are shared by the whole process, so FL_SCALE is saved before each test and put
// back after it; otherwise the page lengths set by one test would change the page counts of
// another.
class FlowReport : public analysis_test::ViewTest {
protected:
    FlowReport() : ViewTest(1100, 800) {}
    void SetUp() override {
        m_flScaleBefore = GetPDFOptions().FL_SCALE;
        ViewTest::SetUp();
    }
    void TearDown() override {
        ViewTest::TearDown();
        GetPDFOptions().FL_SCALE = m_flScaleBefore;
    }
    // Looked up afresh at each call because some tests replace the frame, and with it the view and
    // its reports. A flow report must be installed, as the result of the cast is used unchecked.
    Flow& Report() { return *dynamic_cast<Flow*>(View().GetReport(gannet::AR_FLOWHR)); }
    CZoomedBarTitledWaveForm& Pane() { return Report().GetFlowPane(); }
    CWaveFormGraph& Graph() { return Pane().GetGraph(); }
    UINT At(int channel, int sample) { return Graph().GetChannel(channel).GetAt(sample); }
    UINT OverviewAt(int channel, int sample) {
        return Report().GetOverviewPane().GetGraph().GetChannel(channel).GetAt(sample);
    }

    // The nights as the device recorded them, with their flow; a filter window of night dates
    // when `filterFrom` is a day of March.
    void Give(const std::vector<NightPlan>& nights, const std::vector<FlowPlan>& flows, int filterFrom = 0,
              int filterTo = 0) {
        auto data = std::make_unique<CTernAutoData>();
        unsigned number = 1;
        for (const NightPlan& n : nights) data->AddSession(gannet_test::NewNightSession(n, number++), false);
        // The flow is joined to data that already has its sessions. A flow session finds its
        // therapy session by its start, so a plan should be made from the same night, as FlowOf
        // does.
        ASSERT_TRUE(report_test::AddFlowBuffer(*data, flows));
        if (filterFrom > 0) {
            CMyOleDateTime from(2024, 3, filterFrom, 0, 0, 0), to(2024, 3, filterTo, 0, 0, 0);
            data->SetFilterBounds(from, to);
        }
        // The frame owns the data and the view gets a pointer. A second call destroys the former
        // data here, so the message with the new pointer follows without pumping in between.
        frame->document = std::move(data);
        patient.m_PatientInfo.m_sLastName = u"Durand";
        patient.m_PatientInfo.m_sFirstName = u"Anne";
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                           reinterpret_cast<LPARAM>(&patient));
        driver.Pump();
    }
    void ShowFlow() {
        View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdFlowHR, 0);
        driver.Pump();
        ASSERT_EQ(View().GetCurrentReportKind(), gannet::AR_FLOWHR);
    }
    // Gives days of the month, without month or year, and 0 and 0 when no night is selected.
    std::pair<int, int> SelectedDays() {
        const CArray<CMyOleDateTime>& nights = View().GetSelectedNights();
        if (nights.GetSize() == 0) return {0, 0};
        return {nights[0].GetDay(), nights[nights.GetSize() - 1].GetDay()};
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    int m_flScaleBefore = 15;
    CQLDataPatient patient;
};

TEST_F(FlowReport, PanesHoldTheFlowOfEachMatchedSessionBesideItsMinutes) {
    NightPlan a = Night(1, 22, 0, 30);
    a.obstructive = 5;
    a.leak = 20;
    const NightPlan b = Night(2, 22, 30, 20);
    NightPlan c = Night(3, 1, 0, 20);  // after midnight: the same night as b
    c.pressure = 120;
    // Ten minutes of flow without a therapy session. They stay out of the panes, which hold 30 +
    // 20 + 20 = 70 minutes and not 80.
    FlowPlan alone;  // no therapy session starts then
    alone.day = 2;
    alone.hour = 21;
    alone.minute = 0;
    alone.minutes = 10;
    Give({a, b, c}, {FlowOf(a), alone, FlowOf(b), FlowOf(c)});
    ShowFlow();
    EXPECT_EQ(Report().GetFirstShownSession(), 0);
    // Counts in the flow buffer's sessions, where the unmatched one has index 1, so c is number 3
    // although it is the third shown.
    EXPECT_EQ(Report().GetLastShownSession(), 3);
    ASSERT_EQ(Pane().GetTotalValueCount(), 70 * 600);
    ASSERT_EQ(Report().GetOverviewPane().GetTotalValueCount(), 70 * 600);

    // Combined with the session's number over the session that opens a night. Here a and b carry
    // it, while c, in the same night as b, has the bare 3. The unmatched session takes no number,
    // so b is 2.
    const UINT night = CWaveFormChannel::kChangeMarker;
    // Session a takes samples 0 to 17999, b starts at 30 * 600 = 18000 and c at 50 * 600 = 30000.
    // A minute's values come in at its last sample, 599 for minute 0, when the minute is complete.
    // Leak and pressure then hold until the next minute ends, while a count stands at that one
    // sample, so events are not counted 600 times.
    struct Case {
        int sample;
        UINT flow, obstructive, mark, leak, pressure, events;
    } cases[] = {
        {0, 100, 0, 1 | night, 0, 0, 0},                                // nothing before the first complete minute
        {599, report_test::Breathing(599), 1, 1 | night, 20, 90, 1},    // minute 0 ends
        {600, report_test::Breathing(600), 0, 1 | night, 20, 90, 0},    // held until the next
        {3599, report_test::Breathing(3599), 0, 1 | night, 20, 90, 0},  // minute 5: no apnoea any more
        {18000, 100, 0, 2 | night, 0, 0, 0},  // b's first sample: a new night, its own minutes
        {30000, 100, 0, 3, 0, 0, 0},          // c: the same night
        {30599, report_test::Breathing(599), 0, 3, 20, 120, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(At(Flow::FC_FLOW, k.sample), k.flow) << k.sample;
        EXPECT_EQ(At(Flow::FC_OBSTRUCTIVE, k.sample), k.obstructive) << k.sample;
        EXPECT_EQ(At(Flow::FC_CENTRAL, k.sample), 0u) << k.sample;
        EXPECT_EQ(At(Flow::FC_SESSION, k.sample), k.mark) << k.sample;
        EXPECT_EQ(OverviewAt(Flow::OC_LEAKS, k.sample), k.leak) << k.sample;
        EXPECT_EQ(OverviewAt(Flow::OC_PRESSURE, k.sample), k.pressure) << k.sample;
        EXPECT_EQ(OverviewAt(Flow::OC_EVENTS, k.sample), k.events) << k.sample;
    }
    const CMilliSecDateTime first = Graph().GetMilliSecTimeAt(0);
    EXPECT_EQ(first.GetDt(), CMyOleDateTime(2024, 3, 1, 22, 0, 0));
    // A sample is dated at the end of its tenth of a second. Sample 599 thus falls on 22:01:00
    // exactly, which is why the first minute's values appear there.
    EXPECT_EQ(first.GetMilliSecond(), 100);
    // The window opens on three minutes, the flow pane titled with its times.
    EXPECT_EQ(Pane().GetDisplayedPointCountDC(), 1801);
    EXPECT_NE(Pane().GetShownTitle().Find(u"Flow : "), -1) << Pane().GetShownTitle().ToUtf8();
}

TEST_F(FlowReport, AFlowSessionLongerThanItsTherapySessionReadsNoFurther) {
    NightPlan n = Night(1, 22, 0, 30);
    n.records = 10;  // the device kept ten minutes of the thirty
    // Enough for an apnoea in each of the thirty minutes, so a zero count after the tenth comes
    // from the missing records and not from the plan.
    n.obstructive = 30;
    Give({n}, {FlowOf(n)});
    ShowFlow();
    ASSERT_EQ(Pane().GetTotalValueCount(), 30 * 600);
    EXPECT_EQ(At(Flow::FC_OBSTRUCTIVE, 9 * 600 + 599), 1u);
    EXPECT_EQ(OverviewAt(Flow::OC_LEAKS, 9 * 600 + 599), 20u);
    // Past the session's minutes: no count, and no leak or pressure drawn.
    EXPECT_EQ(At(Flow::FC_OBSTRUCTIVE, 10 * 600 + 599), 0u);
    // A missing leak or pressure is marked as such and not given as 0, which would be drawn as a
    // measured value. The counts above do read 0.
    EXPECT_EQ(OverviewAt(Flow::OC_LEAKS, 10 * 600 + 599), CWaveFormChannel::kMissingSample);
    EXPECT_EQ(OverviewAt(Flow::OC_PRESSURE, 29 * 600 + 599), CWaveFormChannel::kMissingSample);
    // The flow itself is all there.
    EXPECT_EQ(At(Flow::FC_FLOW, 29 * 600 + 599), report_test::Breathing(29 * 600 + 599));
}

TEST_F(FlowReport, TheNightsTheFlowCoversAreSelectedAndTheGraphDisabledWhileShown) {
    struct Case {
        int day, hour, minute, minutes;
        int first, last;
    } cases[] = {
        {10, 11, 0, 30, 9, 9},     // before noon: the night before
        {10, 12, 0, 60, 10, 10},   // noon: its own day
        {10, 22, 0, 600, 10, 10},  // ends 08:00 the next morning
        {10, 22, 0, 900, 10, 11},  // ends 13:00 the next day
    };
    for (const Case& c : cases) {
        std::vector<NightPlan> nights;
        for (int day = 7; day <= 13; ++day) nights.push_back(Night(day, 22, 0, 60));
        nights.push_back(Night(c.day, c.hour, c.minute, c.minutes));
        // Puts the sessions in order of time, as a device records them: the 10th at 11:00 has key
        // 1011 and comes before 1022, the same day at 22:00.
        std::sort(nights.begin(), nights.end(),
                  [](const NightPlan& x, const NightPlan& y) { return x.day * 100 + x.hour < y.day * 100 + y.hour; });
        // The last two cases start when a regular night does, and two sessions cannot share a
        // start. Whichever of the pair stays, the flow has the case's length, since its plan is
        // made from the case itself.
        nights.erase(
            std::unique(nights.begin(), nights.end(),
                        [](const NightPlan& x, const NightPlan& y) { return x.day == y.day && x.hour == y.hour; }),
            nights.end());
        Give(nights, {FlowOf(Night(c.day, c.hour, c.minute, c.minutes))});
        // The added session brings no new night: before noon it belongs to the 9th, from noon to
        // the 10th, and both are there already. All seven are selected until the flow report
        // narrows them.
        EXPECT_EQ(View().GetSelectedNights().GetSize(), 7) << c.hour;
        ShowFlow();
        EXPECT_EQ(SelectedDays(), std::make_pair(c.first, c.last)) << c.day << " " << c.hour << ":" << c.minute;
        EXPECT_FALSE(View().GetComplianceGraph().IsWindowEnabled()) << c.hour;
        // The compliance results follow the nights selected.
        EXPECT_EQ(View().GetSelectedNightCount(), c.last - c.first + 1) << c.hour;
        View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdSynthesis, 0);
        driver.Pump();
        EXPECT_TRUE(View().GetComplianceGraph().IsWindowEnabled()) << c.hour;
        // A new frame for each case, so that no selection or shown report is carried over. The
        // size repeats the one given in the constructor.
        frame->DestroyWindow();
        driver.Pump();
        frame = new AnalysisFrame;
        ASSERT_TRUE(frame->Make(CTernAutoAnalysis::GetThisClass(), 1100, 800));
        driver.Pump();
    }
}

TEST_F(FlowReport, AFilterWindowShowsTheFlowOfItsNightsOnly) {
    const NightPlan n8 = Night(8, 22, 0, 20), n10 = Night(10, 22, 0, 20), n12 = Night(12, 22, 0, 20);
    std::vector<NightPlan> nights;
    for (int day = 8; day <= 12; ++day) nights.push_back(Night(day, 22, 0, 20));
    // Three flow sessions lie in the buffer and the window from the 9th to the 11th leaves the
    // middle one, hence index 1 as both first and last. Ten of its twenty minutes of flow were
    // kept, which gives 6000 samples.
    Give(nights, {FlowOf(n8), FlowOf(n10, 10), FlowOf(n12)}, 9, 11);
    ShowFlow();
    EXPECT_EQ(Report().GetFirstShownSession(), 1);
    EXPECT_EQ(Report().GetLastShownSession(), 1);
    EXPECT_EQ(Pane().GetTotalValueCount(), 10 * 600);
    EXPECT_EQ(SelectedDays(), std::make_pair(10, 10));
}

TEST_F(FlowReport, NoFlowInsideTheWindowLeavesEmptyPanesAndNoNight) {
    std::vector<NightPlan> nights;
    for (int day = 8; day <= 12; ++day) nights.push_back(Night(day, 22, 0, 20));
    Give(nights, {FlowOf(nights[0])}, 10, 12);
    ShowFlow();
    EXPECT_EQ(Pane().GetTotalValueCount(), 0);
    EXPECT_EQ(View().GetSelectedNights().GetSize(), 0);
    EXPECT_TRUE(View().GetComplianceGraph().IsWindowEnabled());
    // The commands only forward or return.
    CMyOleDateTime position(2024, 3, 10, 23, 0, 0);
    // With empty panes the update leaves the shared time alone, whereas a report that holds flow
    // clears a time it cannot find.
    View().SetCurrentGraphPos(position);
    Report().SendMessage(UM_REPORT_UPDATE, 0, 0);
    CMyOleDateTime kept;
    View().GetCurrentGraphPos(kept);
    EXPECT_EQ(kept, position);
    // Filled beforehand, so that an empty result shows the name was cleared and not merely left
    // untouched.
    CString name = u"x";
    Report().GetPeriodName(name);
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(FlowReport, KeysWheelAndWindowLengthsMoveTheFlowPane) {
    const NightPlan n = Night(1, 22, 0, 70);
    Give({n}, {FlowOf(n)});
    ShowFlow();
    // Keys go to the view and not to the pane, so these steps also cover the view's forwarding to
    // the report shown.
    auto key = [this](UINT k) {
        View().SendMessage(WM_KEYDOWN, k, 0);
        driver.Pump();
    };
    auto wheel = [this](int delta) {
        driver.Wheel(&View(), delta, CPoint(500, 400));
        driver.Pump();
    };
    // Each step starts from the window the one before left, so their order matters. The lengths
    // are 3, 5, 10 and 15 minutes, with one point more than there are tenths because both ends are
    // drawn: 5 * 600 + 1 = 3001.
    struct Step {
        std::function<void()> act;
        UINT count;
    } steps[] = {
        {[&] { key(VK_ADD); }, 1801},                   // already the shortest
        {[&] { key(VK_SUBTRACT); }, 3001}, {[&] { wheel(-120); }, 6001},  // a backward turn: longer
        {[&] { wheel(-120); }, 9001},      {[&] { wheel(120); }, 6001},  {[&] { key(VK_ADD); }, 3001},
    };
    int i = 0;
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Pane().GetDisplayedPointCountDC(), static_cast<int>(s.count)) << "step " << i++;
    }
    // The overview marks the flow pane's window.
    CWaveFormGraph& overview = Report().GetOverviewPane().GetGraph();
    EXPECT_EQ(overview.GetSelectionCountInDtArray(), 3001);
    EXPECT_EQ(overview.GetSelectionStartPosInDtArray(), Pane().GetStartOfDisplayDC());

    // Right moves a window on, End to the last sample, Home to the first.
    const int cursor = Pane().GetCursorPosInDtArray();
    key(VK_RIGHT);
    // A window of 3001 points moves by 3000, so its last sample becomes the first of the next
    // window and nothing is skipped.
    EXPECT_EQ(Pane().GetCursorPosInDtArray(), cursor + 3000);
    EXPECT_EQ(overview.GetCursorPosInDtArray(), cursor + 3000);
    key(VK_END);
    EXPECT_EQ(Pane().GetCursorPosInDtArray(), 70 * 600 - 1);
    key(VK_HOME);
    EXPECT_EQ(Pane().GetCursorPosInDtArray(), 0);

    // Down and Up step through the offsets, * and / through the scale factors: the flow's axis moves.
    const CWaveFormChannel& flow = Graph().GetChannel(Flow::FC_FLOW);
    // The bounds are copied now, while the channel is a reference and shows the axis after each
    // key. An offset moves both bounds and keeps their distance; a scale factor changes the
    // distance.
    const double low = flow.GetYAxisMin(), high = flow.GetYAxisMax();
    key(VK_DOWN);
    EXPECT_NE(flow.GetYAxisMin(), low);
    EXPECT_NEAR(flow.GetYAxisMax() - flow.GetYAxisMin(), high - low, 1e-6);
    key(VK_UP);
    EXPECT_NEAR(flow.GetYAxisMin(), low, 1e-6);
    key(VK_MULTIPLY);
    EXPECT_LT(flow.GetYAxisMax() - flow.GetYAxisMin(), high - low);
    key(VK_DIVIDE);
    EXPECT_NEAR(flow.GetYAxisMax() - flow.GetYAxisMin(), high - low, 1e-6);
}

TEST_F(FlowReport, TheJumpToTheWaveformReportAndBackKeepsTheTime) {
    auto waves = std::make_unique<analysis_test::ProbeReport>(&View());
    // Taken before the report is moved into the view, which owns it from then on; the pointer
    // serves to count how often the report was selected.
    auto* probe = waves.get();
    View().InstallReport(gannet::AR_WAVEFORMS, std::move(waves));
    const NightPlan n = Night(1, 22, 0, 60);
    Give({n}, {FlowOf(n)});
    ShowFlow();
    View().SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    View().SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    driver.Pump();
    const CMyOleDateTime cursor = Graph().GetTimeAt(Pane().GetCursorPosInDtArray());
    // The overview's button.
    Report().SendMessage(WM_COMMAND, plover::panes::IDC_WF_FLOW_REPORT, 0);
    driver.Pump();
    EXPECT_EQ(View().GetCurrentReportKind(), gannet::AR_WAVEFORMS);
    EXPECT_GE(probe->selects, 1);
    CMyOleDateTime position;
    View().GetCurrentGraphPos(position);
    // The time is handed over in whole minutes, so the seconds of the flow cursor are dropped.
    EXPECT_EQ(position, cursor.GetTruncate('M'));

    // Back, as the waveform report sends it: the flow pane centres on the shared time, once.
    View().SetCurrentGraphPos(CMyOleDateTime(2024, 3, 1, 22, 40, 0));
    ShowFlow();
    // Paints at once, so that the checks see the pane after it has been drawn with the shared
    // time.
    Report().Invalidate();
    Report().UpdateWindow();
    driver.Pump();
    EXPECT_EQ(Graph().GetTimeAt(Pane().GetCursorPosInDtArray()), CMyOleDateTime(2024, 3, 1, 22, 40, 0));
    View().GetCurrentGraphPos(position);
    // An empty time means it has been used. Had it stayed, a later update would pull the cursor
    // back to it.
    EXPECT_EQ(position, CMyOleDateTime());
    // A time the flow does not hold is dropped and the cursor stays.
    const int before = Pane().GetCursorPosInDtArray();
    // Four days after the flow's single session, so no sample can match.
    View().SetCurrentGraphPos(CMyOleDateTime(2024, 3, 5, 3, 0, 0));
    Report().SendMessage(UM_REPORT_UPDATE, 0, 0);
    EXPECT_EQ(Pane().GetCursorPosInDtArray(), before);
    View().GetCurrentGraphPos(position);
    EXPECT_EQ(position, CMyOleDateTime());
}

TEST_F(FlowReport, BetweenTheFlowAndTheWaveformReportsTheTimeIsKept) {
    const NightPlan n = Night(1, 22, 0, 60);
    Give({n}, {FlowOf(n)});
    ShowFlow();
    for (int i = 0; i < 3; ++i) View().SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    driver.Pump();
    // Cut to the minute because that is how the flow report passes it on; the uncut cursor time
    // could differ by some seconds.
    const CMyOleDateTime flowTime = Graph().GetTimeAt(Pane().GetCursorPosInDtArray()).GetTruncate('M');
    Report().SendMessage(WM_COMMAND, plover::panes::IDC_WF_FLOW_REPORT, 0);
    driver.Pump();
    ASSERT_EQ(View().GetCurrentReportKind(), gannet::AR_WAVEFORMS);
    // This is the real waveform report and not a probe, so both directions of the exchange run
    // through the reports' own code.
    auto& waves = *dynamic_cast<gannet::CTernAutoWaveFormsReport*>(View().GetReport(gannet::AR_WAVEFORMS));
    waves.Invalidate();
    waves.UpdateWindow();
    driver.Pump();
    CZoomedBarTitledWaveForm& zoomed = waves.GetZoomed();
    EXPECT_EQ(zoomed.GetTimeAt(zoomed.GetCursorPosInDtArray()), flowTime);
    // Back from the waveform report, some minutes later.
    zoomed.SetCenterPos(zoomed.GetCursorPosInDtArray() + 20, true, false);
    const CMyOleDateTime waveTime = zoomed.GetTimeAt(zoomed.GetCursorPosInDtArray());
    waves.SendMessage(WM_COMMAND, plover::panes::IDC_WF_FLOW_REPORT, 0);
    driver.Pump();
    ASSERT_EQ(View().GetCurrentReportKind(), gannet::AR_FLOWHR);
    Report().Invalidate();
    Report().UpdateWindow();
    driver.Pump();
    // On the way back the times must agree exactly, with no cutting to the minute.
    EXPECT_EQ(Graph().GetTimeAt(Pane().GetCursorPosInDtArray()), waveTime);
    CMyOleDateTime position;
    View().GetCurrentGraphPos(position);
    EXPECT_EQ(position, CMyOleDateTime());
}

TEST_F(FlowReport, ItemTwelvePrintsFlowPagesOfFlScaleMinutesAndLeavesThePaneAsItWas) {
    const NightPlan n = Night(1, 22, 0, 70);
    Give({n}, {FlowOf(n)});
    ShowFlow();
    // Length, position and offset are all moved away from what the report opens with; otherwise a
    // print that reset the pane would pass as one that restored it.
    View().SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    View().SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    View().SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    driver.Pump();
    const int start = Pane().GetStartOfDisplayDC(), count = Pane().GetDisplayedPointCountDC(),
              cursor = Pane().GetCursorPosInDtArray();
    const double low = Graph().GetChannel(Flow::FC_FLOW).GetYAxisMin();
    const INT_PTR nights = View().GetSelectedNights().GetSize();

    const CMyOleDateTime from(2024, 3, 1, 22, 0, 0);
    // Pages are the samples printed divided by FL_SCALE * 600, rounded up: an hour at 10 gives
    // 36000 / 6000 = 6, and all 70 minutes at 15 give 42000 / 9000, so 5. A span longer than the
    // flow is cut to what there is, and an FL_SCALE of 0 puts everything on one page.
    struct Case {
        const char* name;
        int mode;
        CMyOleDateTimeSpan span;
        int flScale;
        int pages;
    } cases[] = {
        {"hour", 2, CMyOleDateTimeSpan(0, 1, 0, 0), 15, 4},  // 36000 samples, pages of 9000
        {"half-hour", 2, CMyOleDateTimeSpan(0, 0, 30, 0), 15, 2},
        {"one-page", 2, CMyOleDateTimeSpan(0, 1, 0, 0), 0, 1},  // FL_SCALE 0
        {"ten-minutes", 2, CMyOleDateTimeSpan(0, 1, 0, 0), 10, 6},
        {"day", 2, CMyOleDateTimeSpan(1, 0, 0, 0), 15, 5},         // all 70 minutes, not nothing
        {"five-hours", 2, CMyOleDateTimeSpan(0, 5, 0, 0), 15, 5},  // longer than the flow
        {"on-screen", 1, CMyOleDateTimeSpan(0, 0, 0, 0), 15, 5},
    };
    // Declared outside the loop because the hour's file is read again after it.
    pdfprobe::TempDir dir;
    for (const Case& c : cases) {
        GetPDFOptions().FL_SCALE = c.flScale;
        const std::string path = dir.Path() + "/flow-" + c.name + ".pdf";
        CPDFDocument doc;
        doc.SetDefaultPageSize(PDFMmToPoint(297), PDFMmToPoint(210));
        ASSERT_TRUE(doc.NewDocument(CString::FromUtf8(path)));
        double y = 0;
        Report().ExportPDF(doc, y, PRINT_FLOW_HR, from, from + c.span, c.mode);
        // The length of the span counts, not its start: although it begins at 22:00, the hour
        // printed is the last one of the flow, 22:10 to 23:10. On a page count alone this would
        // not show, hence the text checks below.
        doc.Close();
        EXPECT_EQ(pdfprobe::PageCount(path), c.pages) << c.name;
        const pdfprobe::Size size = pdfprobe::PageSize(path, 1);
        EXPECT_GT(size.width, size.height) << c.name;
        EXPECT_EQ(Pane().GetStartOfDisplayDC(), start) << c.name;
        EXPECT_EQ(Pane().GetDisplayedPointCountDC(), count) << c.name;
        EXPECT_EQ(Pane().GetCursorPosInDtArray(), cursor) << c.name;
        EXPECT_NEAR(Graph().GetChannel(Flow::FC_FLOW).GetYAxisMin(), low, 1e-6) << c.name;
    }
    EXPECT_EQ(View().GetSelectedNights().GetSize(), nights);

    // A page as the clinician sees it: the newest minutes of the flow, the hour's first page ten
    // minutes in, the curve inked across its band (curves are black on paper).
    const std::string hour = dir.Path() + "/flow-hour.pdf";
    EXPECT_NE(pdfprobe::Text(hour, 1).find("22:10"), std::string::npos) << pdfprobe::Text(hour, 1);
    EXPECT_NE(pdfprobe::Text(hour, 4).find("23:10"), std::string::npos);
    const QImage page = pdfprobe::Render(hour, 1, dir.Path() + "/flow-hour-1");
    ASSERT_FALSE(page.isNull());
    // Columns of the curve band with ink: the whole width, for flow that never stops.
    int inkedColumns = 0;
    // Scans the columns from a tenth to eight tenths of the width, in a band between half and
    // three fifths of the height. A column counts once, at its first dark pixel; a pixel with one
    // strong colour component is not ink.
    for (int px = page.width() / 10; px < page.width() * 8 / 10; ++px) {
        bool ink = false;
        for (int py = page.height() / 2; py < page.height() * 3 / 5 && !ink; ++py) {
            const QColor colour = page.pixelColor(px, py);
            ink = colour.red() < 100 && colour.green() < 100 && colour.blue() < 100;
        }
        if (ink) ++inkedColumns;
    }
    // The scan covers 70 hundredths of the page width and more than 60 must be inked, which leaves
    // room for the margins beside the curve but not for a page with gaps.
    EXPECT_GT(inkedColumns, page.width() * 6 / 10);
    shots::Save(page, "gannet-flow-item12.png");
}

TEST_F(FlowReport, ATemplatesFlowItemPrintsItsPagesOnceBesideAReportNotThere) {
    const modkit::tern::ReportTemplates store(u"Auto_",
                                              {{PRINT_FLOW_HR, u"FlowHR", 1}, {PRINT_SETTINGS, u"Settings", 1}}, 2639);
    // Written before the frame is made again, so that the new view starts with the template
    // already stored.
    store.Write(ReportModelMap{{u"Flow", {{PRINT_FLOW_HR, 1, u"*0"}, {PRINT_SETTINGS, 1, u"*0"}}}}, u"Flow");
    frame->DestroyWindow();
    driver.Pump();
    frame = new AnalysisFrame;
    ASSERT_TRUE(frame->Make(CTernAutoAnalysis::GetThisClass(), 1100, 800));
    driver.Pump();
    // The settings report is not there: its item prints nothing, not the flow a second time.
    View().InstallReport(gannet::AR_SETTINGS, nullptr);
    const NightPlan n = Night(1, 22, 0, 40);
    Give({n}, {FlowOf(n)});
    ShowFlow();
    const std::string path = Path("template.pdf");
    // The dialog and the file question come up inside the SendMessage below, so both answers have
    // to be queued first.
    driver.OnNextDialog([this](CDialog& dialog) {
        driver.ClickDlgItem(&dialog, static_cast<int>(common::res::IDC_ER_PDF));
        dialog.EndDialog(IDOK);
    });
    driver.QueueFileAnswer(CString::FromUtf8(path));
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdReportTemplates, 0);
    driver.Pump();
    ASSERT_TRUE(fs::exists(path));
    // 24000 samples in pages of 9000 make 3; printing the flow again for the absent settings
    // report would make 6.
    EXPECT_EQ(pdfprobe::PageCount(path), 3);  // 40 minutes in pages of 15
    const pdfprobe::Size size = pdfprobe::PageSize(path, 1);
    EXPECT_GT(size.width, size.height);
    // The flow report is shown again, its nights selected, its pane where it was.
    EXPECT_EQ(View().GetCurrentReportKind(), gannet::AR_FLOWHR);
    EXPECT_EQ(SelectedDays(), std::make_pair(1, 1));
}

TEST_F(FlowReport, AMemorisedSelectionPrintsAsItsOwnPage) {
    const NightPlan n = Night(1, 22, 0, 30);
    Give({n}, {FlowOf(n)});
    ShowFlow();
    driver.ClickDlgItem(&Pane(), static_cast<int>(plover::panes::IDC_WF_ADD_SELECTION));
    // Moves a window on, so the second selection memorised differs from the first and there are
    // two pages to expect.
    View().SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    driver.ClickDlgItem(&Pane(), static_cast<int>(plover::panes::IDC_WF_ADD_SELECTION));
    driver.Pump();
    ASSERT_TRUE(Pane().HasReportSelection());
    pdfprobe::TempDir dir;
    const std::string path = dir.Path() + "/memorised.pdf";
    CPDFDocument doc;
    doc.SetDefaultPageSize(PDFMmToPoint(297), PDFMmToPoint(210));
    ASSERT_TRUE(doc.NewDocument(CString::FromUtf8(path)));
    double y = 0;
    // Mode 0 prints the memorised selections, so the period is left empty.
    Report().ExportPDF(doc, y, PRINT_FLOW_HR, CMyOleDateTime(), CMyOleDateTime(), 0);
    doc.Close();
    EXPECT_EQ(pdfprobe::PageCount(path), 2);
}

TEST_F(FlowReport, TheWaveformPrintWritesTheDisplayedWindowNamedAfterIt) {
    const NightPlan n = Night(1, 22, 0, 30);
    Give({n}, {FlowOf(n)});
    ShowFlow();
    View().SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    driver.Pump();
    CString name;
    Report().GetPeriodName(name);
    // The start is read from the pane, not written out, because it depends on where the window was
    // centred. The length in the name is the five minutes reached by the key above.
    const CMyOleDateTime first = Graph().GetTimeAt(Pane().GetStartOfDisplayDC());
    const CString expected = CString::Formatted(u"20240301@22H%02d_0h5min.", first.GetMinute());
    EXPECT_EQ(name, expected);
    // The flow pane's print button, the dialog answered "PDF file".
    const std::string path = Path("window.pdf");
    driver.OnNextDialog(
        [this](CDialog& dialog) { driver.ClickDlgItem(&dialog, static_cast<int>(common::res::IDC_EW_PDF)); });
    driver.QueueFileAnswer(CString::FromUtf8(path));
    driver.ClickDlgItem(&Pane(), static_cast<int>(plover::panes::IDC_WF_PRINT_PAGE));
    driver.Pump();
    ASSERT_EQ(driver.FileQuestions().size(), 1u);
    EXPECT_EQ(driver.FileQuestions()[0].fileName, u"Durand, Anne - Flow - " + expected + u".pdf")
        << driver.FileQuestions()[0].fileName.ToUtf8();
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(pdfprobe::PageCount(path), 1);
    const std::string text = pdfprobe::Text(path, 1);
    EXPECT_NE(text.find("Flow"), std::string::npos) << text;
    // The copy is made just when pictures are being kept, so an ordinary run leaves nothing
    // outside the test's folder.
    if (shots::Keeping())
        fs::copy_file(path, shots::Path("gannet-flow-window.pdf"), fs::copy_options::overwrite_existing);
}

TEST_F(FlowReport, NewDataRefillsThePanes) {
    const NightPlan first = Night(1, 22, 0, 30);
    Give({first}, {FlowOf(first)});
    ShowFlow();
    EXPECT_EQ(Pane().GetTotalValueCount(), 30 * 600);
    const NightPlan second = Night(5, 22, 0, 10);
    // The flow report is still shown when the second set arrives, so its panes hold the first
    // set's samples at that moment.
    Give({second}, {FlowOf(second)});
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdFlowHR, 0);
    driver.Pump();
    // 6000 samples show a refill; adding to the old ones would give 24000.
    EXPECT_EQ(Pane().GetTotalValueCount(), 10 * 600);
    EXPECT_EQ(Graph().GetTimeAt(0).GetDay(), 5);
}

TEST_F(FlowReport, AGrabOfTheFlowReport) {
    NightPlan n = Night(1, 22, 0, 120);
    n.obstructive = 4;
    FlowPlan f = FlowOf(n);
    // A breath every four seconds, a pause of ten, and a minute of missing samples.
    f.flow = [](int i) -> BYTE {
        // Samples 1200 to 1799 are the third minute, and 255 marks them as missing. This test
        // comes first, so that the pauses do not put zero flow into the gap.
        if (i >= 1200 && i < 1800) return 255;
        // In every 400 samples, 40 seconds, the last 100 stand at zero flow, which makes the
        // ten-second pause.
        if (i % 400 >= 300) return 100;
        return report_test::Breathing(i);
    };
    Give({n}, {f});
    // Opened on the missing minute, as from the waveform report.
    View().SetCurrentGraphPos(CMyOleDateTime(2024, 3, 1, 22, 2, 0));
    ShowFlow();
    View().SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    driver.Pump();
    // Five minutes centred on 22:02 would begin before the flow does, so the window is held at
    // sample 0. The pixel ranges below rely on this.
    ASSERT_EQ(Pane().GetStartOfDisplayDC(), 0);
    const QImage picture = driver.Grab(frame);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(shots::Save(picture, "gannet-flow-report.png"));
    // The flow in its colour over the five minutes shown, but none over the missing third minute.
    const QImage pane = driver.Grab(&Pane());
    const CRect curves = Graph().GetRectCurvesDC();
    const int left = Graph().GetCurveLeft(), width = Graph().GetLegendLeft() - left;
    // Takes fractions of the curve's width and counts pixels near the flow's colour, with some
    // tolerance for smoothed edges. Curve positions are those of the pane, so the picture is of
    // the pane and not of the frame.
    auto flowPixels = [&](double from, double to) {
        int count = 0;
        for (int x = left + static_cast<int>(from * width); x < left + static_cast<int>(to * width); ++x)
            for (int y = curves.top; y < curves.bottom; ++y)
                if (pdfprobe::Distance(pane.pixelColor(x, y), QColor(128, 0, 0)) < 40) ++count;
        return count;
    };
    EXPECT_GT(flowPixels(0.05, 0.35), 200);
    // The gap runs from 1200 / 3000 to 1800 / 3000 of the window, 0.4 to 0.6; the range stays a
    // little inside so that the curve's ends beside it do not count.
    EXPECT_EQ(flowPixels(0.42, 0.58), 0);
    EXPECT_GT(flowPixels(0.65, 0.95), 200);
}

}  // namespace

namespace {

// Uses a ready-made year of data in place of the short nights built above.
class YearReport : public report_test::ReportViewTest {};

TEST_F(YearReport, TheYearShowsItsNightsAndTheLastEightHoursOfFlow) {
    Give(report_test::YearData());
    ASSERT_NE(View().GetData(), nullptr);
    EXPECT_EQ(View().GetNightCount(), 365);
    EXPECT_EQ(View().GetSelectedNights().GetSize(), 365);
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdFlowHR, 0);
    driver.Pump();
    auto& report = *dynamic_cast<Flow*>(View().GetReport(gannet::AR_FLOWHR));
    // Ten samples a second make 36000 an hour, so the buffer's eight hours are 288000 samples
    // however long the year of sessions is.
    EXPECT_EQ(report.GetFlowPane().GetTotalValueCount(), 8 * 36000);
    // The last night alone is selected, from its first session's start.
    ASSERT_EQ(View().GetSelectedNights().GetSize(), 1);
    EXPECT_EQ(View().GetSelectedNights()[0].GetTruncate('d'), CMyOleDateTime(2024, 12, 30, 0, 0, 0));
    // The older session was cut: its first kept sample lies 60 minutes after its start.
    const CMyOleDateTime first = report.GetFlowPane().GetGraph().GetTimeAt(0);
    // Dated from the session's start, the sample would fall an hour too early, in hour 22; the
    // minutes overwritten at the front have to be counted.
    EXPECT_EQ(first.GetHour(), 23);
}

}  // namespace
