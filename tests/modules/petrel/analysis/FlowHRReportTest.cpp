// The bilevel flow report as the clinician meets it: the flow of each recording beside the minutes
// of its therapy session (events at each minute's end, leak and rate held, a mark where a night
// begins), a recording without its session left out, one longer than its session read no further,
// the nights the flow covers selected with the compliance graph disabled, the time shared with the
// waveforms report, and the displayed window printed.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDFOptions.h"
#include "common/resources/CommonResourceIds.h"
#include "common/waveforms/CWaveFormChannel.h"
#include "modules/petrel/analysis/CTernBilFlowHRReport.h"
#include "modules/petrel/analysis/CTernBilWaveFormsReport.h"
#include "plover/panes/PaneResourceIds.h"
#include "tests/modules/petrel/analysis/AnalysisFrame.h"
#include "tests/modules/petrel/data/NightImages.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/plover/flow/FlowFixtures.h"
#include "tests/support/Shots.h"

namespace {

namespace fs = std::filesystem;
using petrel::CTernBilAnalysis;
using petrel::CTernBilData;
using Flow = petrel::CTernBilFlowHRReport;
using flow_test::FlowPlan;

// A recording of `minutes` from the given start in March 2024.
FlowPlan Recording(int day, int hour, int minute, int minutes) {
    FlowPlan f;
    f.day = day;
    f.hour = hour;
    f.minute = minute;
    f.minutes = minutes;
    return f;
}

class FlowReport : public petrel_analysis_test::ViewTest {
protected:
    FlowReport() : ViewTest(1100, 800) {}
    // The two nights' image (13 and 14 March 22:30, three minutes each) with the recordings behind
    // its memory.
    void Give(const std::vector<FlowPlan>& recordings) {
        petrel_test::Bytes image = petrel_test::DeviceImage();
        flow_test::AddFlowArea(image, petrel_test::kBase + petrel_test::kMemoryWords, recordings);
        auto data = std::make_unique<CTernBilData>();
        CByteArray raw;
        raw.SetSize(static_cast<INT_PTR>(image.size()));
        std::copy(image.begin(), image.end(), raw.GetData());
        data->SetRawData(raw);
        data->SetDeviceType(SOMNIVALE_MAPLEST);
        // The device's session counter: the image's two sessions.
        data->SetTotalSessionsCount(2);
        ASSERT_GE(data->SortSessionFromDLD(), 0);
        ASSERT_EQ(data->GetSessionCount(), 2);
        patient.m_PatientInfo.m_sLastName = u"Marchetti";
        patient.m_PatientInfo.m_sFirstName = u"Lucia";
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                           reinterpret_cast<LPARAM>(&patient));
        driver.Pump();
    }
    void ShowFlow() {
        View().SendMessage(WM_COMMAND, CTernBilAnalysis::kCmdFlowHR, 0);
        driver.Pump();
        ASSERT_EQ(View().GetCurrentReportKind(), petrel::AR_FLOWHR);
    }
    Flow& Report() { return dynamic_cast<Flow&>(*View().GetReport(petrel::AR_FLOWHR)); }
    CZoomedBarTitledWaveForm& Pane() { return Report().GetFlowPane(); }
    UINT At(int channel, int sample) { return Pane().GetGraph().GetChannel(channel).GetAt(sample); }
    UINT OverviewAt(int channel, int sample) {
        return Report().GetOverviewPane().GetGraph().GetChannel(channel).GetAt(sample);
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    CQLDataPatient patient;
};

TEST_F(FlowReport, EachRecordingBesideTheMinutesOfItsSession) {
    // The older night's recording runs a minute past its session; one recording has no session; a
    // gap of missing samples in the newer one.
    FlowPlan newer = Recording(14, 22, 30, 3);
    newer.flow = [](int i) { return static_cast<BYTE>(i >= 100 && i < 110 ? flow_test::kNoSample : 100 + i % 40); };
    Give({Recording(13, 22, 30, 4), Recording(14, 3, 0, 2), newer});
    ShowFlow();
    // 4 + 3 minutes: the recording without its session is left out.
    ASSERT_EQ(Pane().GetTotalValueCount(), 7 * 600);
    const UINT night = CWaveFormChannel::kChangeMarker;
    const UINT missing = CWaveFormChannel::kMissingSample;
    const UINT older = At(Flow::FC_SESSION, 0) & ~night;
    const struct {
        int sample;
        UINT events, mark, leak, rate;
    } cases[] = {
        {0, 0, older | night, 0, 0},  // nothing before the first complete minute
        // The kBlocks3 minutes: 1 + 2 events, leak 16, rate 12; then 3 + 1, 15, 10; then 1, 100, 11.
        {599, 3, older | night, 16, 12},
        {600, 0, older | night, 16, 12},  // held until the next
        {1199, 4, older | night, 15, 10},
        {1799, 1, older | night, 100, 11},
        // Past the session's three minutes: no count, no leak or rate to draw.
        {2399, 0, older | night, missing, missing},
        {2400, 0, (older + 1) | night, 0, 0},  // the newer night's first sample: its own minutes
        {2999, 3, (older + 1) | night, 16, 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(At(Flow::FC_EVENTS, c.sample), c.events) << c.sample;
        EXPECT_EQ(At(Flow::FC_SESSION, c.sample), c.mark) << c.sample;
        EXPECT_EQ(OverviewAt(Flow::OC_LEAKS, c.sample), c.leak) << c.sample;
        EXPECT_EQ(OverviewAt(Flow::OC_RATE, c.sample), c.rate) << c.sample;
        EXPECT_EQ(OverviewAt(Flow::OC_EVENTS, c.sample), c.events) << c.sample;
    }
    // A missing sample breaks the curve rather than drawing a flow the device never measured.
    EXPECT_EQ(At(Flow::FC_FLOW, 2400 + 99), 100u + 99 % 40);
    EXPECT_EQ(At(Flow::FC_FLOW, 2400 + 100), missing);
    EXPECT_EQ(At(Flow::FC_FLOW, 2400 + 110), 100u + 110 % 40);
    EXPECT_EQ(Pane().GetGraph().GetMilliSecTimeAt(0).GetDt(), CMyOleDateTime(2024, 3, 13, 22, 30, 0));
    EXPECT_EQ(Pane().GetDisplayedPointCountDC(), 1801) << "three minutes shown";
}

TEST_F(FlowReport, TheNightsTheFlowCoversAreSelectedAndTheGraphDisabledWhileShown) {
    Give({Recording(14, 22, 30, 3)});
    EXPECT_EQ(View().GetSelectedNights().GetSize(), 2);
    ShowFlow();
    ASSERT_EQ(View().GetSelectedNights().GetSize(), 1);
    EXPECT_EQ(View().GetSelectedNights()[0].GetDay(), 14);
    EXPECT_FALSE(View().GetComplianceGraph().IsWindowEnabled());
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "petrel-flow-report.png"));
    View().SendMessage(WM_COMMAND, CTernBilAnalysis::kCmdSynthesis, 0);
    driver.Pump();
    EXPECT_TRUE(View().GetComplianceGraph().IsWindowEnabled());
}

TEST_F(FlowReport, BetweenTheFlowAndTheWaveformsReportsTheTimeIsKept) {
    Give({Recording(14, 22, 30, 3)});
    ShowFlow();
    for (int i = 0; i < 3; ++i) View().SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    driver.Pump();
    CWaveFormGraph& graph = Pane().GetGraph();
    const CMyOleDateTime flowTime = graph.GetTimeAt(Pane().GetCursorPosInDtArray()).GetTruncate('M');
    Report().SendMessage(WM_COMMAND, plover::panes::IDC_WF_FLOW_REPORT, 0);
    driver.Pump();
    ASSERT_EQ(View().GetCurrentReportKind(), petrel::AR_WAVEFORMS);
    auto& waves = dynamic_cast<petrel::CTernBilWaveFormsReport&>(*View().GetReport(petrel::AR_WAVEFORMS));
    waves.Invalidate();
    waves.UpdateWindow();
    driver.Pump();
    CZoomedBarTitledWaveForm& zoomed = waves.GetZoomed();
    EXPECT_EQ(zoomed.GetTimeAt(zoomed.GetCursorPosInDtArray()), flowTime);
    // Back from the waveforms report, a minute later.
    zoomed.SetCenterPos(zoomed.GetCursorPosInDtArray() + 1, true, false);
    const CMyOleDateTime waveTime = zoomed.GetTimeAt(zoomed.GetCursorPosInDtArray());
    waves.SendMessage(WM_COMMAND, plover::panes::IDC_WF_FLOW_REPORT, 0);
    driver.Pump();
    ASSERT_EQ(View().GetCurrentReportKind(), petrel::AR_FLOWHR);
    Report().Invalidate();
    Report().UpdateWindow();
    driver.Pump();
    EXPECT_EQ(graph.GetTimeAt(Pane().GetCursorPosInDtArray()), waveTime);
    CMyOleDateTime position;
    View().GetCurrentGraphPos(position);
    EXPECT_EQ(position, CMyOleDateTime()) << "the position is used once";
}

TEST_F(FlowReport, TheDisplayedWindowPrinted) {
    Give({Recording(14, 22, 30, 3)});
    ShowFlow();
    const std::string pdf = Path("flow.pdf");
    driver.OnNextDialog(
        [this](CDialog& dialog) { driver.ClickDlgItem(&dialog, static_cast<int>(common::res::IDC_EW_PDF)); });
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    driver.ClickDlgItem(&Pane(), static_cast<int>(plover::panes::IDC_WF_PRINT_PAGE));
    driver.Pump();
    ASSERT_FALSE(driver.FileQuestions().empty());
    EXPECT_EQ(driver.FileQuestions().back().fileName.ToUtf8().substr(0, 41),
              "Marchetti, Lucia - Flow - 20240314@22H30_");
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_EQ(pdfprobe::PageCount(pdf), 1);
    EXPECT_GT(pdfprobe::PageSize(pdf, 1).width, pdfprobe::PageSize(pdf, 1).height);
    const std::string text = pdfprobe::Text(pdf, 1);
    for (const char* t : {"Flow", "Marchetti Lucia", "Somnivale™ MapleST"})
        EXPECT_NE(text.find(t), std::string::npos) << t;
    if (const char* keep = getenv("HERON_SHOT_DIR"))
        fs::copy_file(pdf, fs::path(keep) / "petrel-flow-window.pdf", fs::copy_options::overwrite_existing);
}

}  // namespace
