// The waveform report in the analysis view, driven as the clinician drives it: its panes and
// panel, the channels filled minute by minute, the figures of exactly the displayed minutes,
// window lengths through keys and wheel, the exclude-invalid box, the time position passed to the
// flow report, the PDF items and the waveform print read back through poppler, and pictures of
// one night and of a week.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CReportWndGroup.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/analysis/CTernAutoWaveFormsReport.h"
#include "platform/core/Profile.h"
#include "platform/ui/Application.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListBox.h"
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
using gannet::CTernAutoWaveFormsReport;
using gannet_test::NightPlan;
using Report = CTernAutoWaveFormsReport;
using report_test::Minute;
using report_test::MinuteSession;
using Rows = report_test::Rows;

// A plain night: pressure rising and falling between 6 and 12 cmH2O, leak mostly low with an
// hour of mouth leak, an apnoea now and then, twenty minutes of ramp at the start.
std::vector<Minute> PlainNight(int minutes, int seed = 0) {
    // Expected counts elsewhere rest on these formulas. The seed shifts each pattern, so nights
    // given together differ from one another.
    std::vector<Minute> out(static_cast<std::size_t>(minutes));
    for (int k = 0; k < minutes; ++k) {
        Minute& m = out[static_cast<std::size_t>(k)];
        // Pressure is in tenths of cmH2O: the remainder runs from 0 to 60, so values stay between
        // 60 and 120. With seed 0, minute 8 gives 60 + 56 = 116 and minute 9 wraps to 60 + 2 = 62.
        m.pressure = static_cast<BYTE>(60 + (k * 7 + seed * 13) % 61);
        // The strict bounds put the mouth leak on minutes 201 to 259; elsewhere the leak stays
        // between 15 and 34.
        m.leak = static_cast<BYTE>(k > 200 && k < 260 ? 140 : 15 + (k + seed) % 20);
        if ((k + seed) % 37 == 0) m.apnoea = 0x01;
        // This assigns and does not combine, so where both divisors match, as at minute 0 with
        // seed 0, 0x10 replaces 0x01.
        if ((k + seed) % 53 == 0) m.apnoea = 0x10;
        if ((k + seed) % 29 == 0) m.snoring = 2;
        // The top bit of the snoring byte marks ramp and the lower bits hold the snoring figure.
        // Combining the two keeps both: minute 0 with seed 0 ends as 0x82.
        if (k < 20) m.snoring |= 0x80;
        m.status = static_cast<BYTE>(k % 90 < 5 ? 1 : 0);
    }
    return out;
}

CMyOleDateTime March(int day, int hour = 0, int minute = 0) {
    return CMyOleDateTime(2024, 3, day, hour, minute, 0);
}

// Fixture that gives each test its own temporary directory, profile file and PDF options. The
// usual order is Make for the frame, Give or GiveNights for the data, ShowWaves to bring the
// report forward, then reading through Waves, Zoomed, Group and Text. Each helper that acts on the
// view pumps the message loop before it returns, so that queued updates are done before a test
// looks at the result.
class WaveFormsReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
    void SetUp() override {
        // The profile path is global to the process, so the earlier one is kept here and put back
        // in TearDown.
        m_profileBefore = GetProfileFile();
        SetProfileFile(CString::FromUtf8(dir.File("cfmain.ini")));
        // Starts the test from a file with nothing but the section header, so no PDF choice of an
        // earlier test remains.
        Options({});
    }
    void TearDown() override {
        // A test that destroys its frame itself sets the pointer to null, so the window is not
        // destroyed a second time here.
        if (frame) frame->DestroyWindow();
        driver.Pump();
        SetProfileFile(m_profileBefore);
        // The options object is shared through the returned reference, so it is overwritten with
        // defaults and not merely dropped.
        GetPDFOptions() = CPDFOptions();
    }
    // The whole file is replaced, not added to. The temporary stream closes at the end of the
    // statement, so the text is on disk before the next call can read it.
    void Settings(const std::string& text) { std::ofstream(dir.File("cfmain.ini")) << text; }
    void Options(const std::vector<std::string>& lines) {
        std::ofstream file(dir.File("GraphicNTR.ini"));
        file << "[PDF]\r\n";
        for (const std::string& line : lines) file << line << "\r\n";
        // Closed before the options are read back from the same path; otherwise the lines could
        // still be in the stream's buffer.
        file.close();
        GetPDFOptions() = CPDFOptions(CString::FromUtf8(dir.File("GraphicNTR.ini")));
    }
    void Make(int width = 1100, int height = 800) {
        frame = new AnalysisFrame;
        ASSERT_TRUE(frame->Make(CTernAutoAnalysis::GetThisClass(), width, height));
        driver.Pump();
    }
    // The accessors from here on go through the frame, so Make must have run, and must run again
    // after a test destroys its frame.
    CTernAutoAnalysis& View() { return *frame->View(); }
    Report& Waves() { return *dynamic_cast<Report*>(View().GetReport(gannet::AR_WAVEFORMS)); }
    CZoomedBarTitledWaveForm& Zoomed() { return Waves().GetZoomed(); }
    // The nights as one download (sessions numbered from 1), optionally with settings records.
    void Give(std::vector<gannet::CTernAutoSession*> sessions, std::vector<gannet::CTernAutoSettings*> settings = {}) {
        auto data = std::make_unique<CTernAutoData>();
        data->SetSoftwareVersion(u"V2.14");
        data->CurrentSettings().SetPatientReference(u"REF-0042");
        for (auto* s : sessions) data->AddSession(s, false);
        for (auto* s : settings) data->AddSettings(s, false);
        // The frame takes ownership before the message goes out with the raw pointer, so the data
        // outlives this function. The patient is passed by address too and lives as long as the
        // fixture.
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                           reinterpret_cast<LPARAM>(&patient));
        driver.Pump();
    }
    void GiveNights(const std::vector<int>& minutes) {
        // Night i starts at 22:00 on March i + 1, with i as its pattern seed and i + 1 as its
        // session number.
        std::vector<gannet::CTernAutoSession*> sessions;
        for (std::size_t i = 0; i < minutes.size(); ++i)
            sessions.push_back(MinuteSession(static_cast<int>(i) + 1, 22, PlainNight(minutes[i], static_cast<int>(i)),
                                             static_cast<unsigned>(i) + 1));
        Give(sessions);
    }
    void ShowWaves() {
        View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdWaveForms, 0);
        driver.Pump();
    }
    // The nights of March from `first` to `last` chosen on the compliance graph.
    void Choose(int first, int last) {
        std::vector<CMyOleDateTime> dates;
        for (int d = first; d <= last; ++d) dates.push_back(March(d));
        CCalendarGraph& graph = View().GetComplianceGraph();
        // The selection is set on the graph first and the view's handler is then called directly,
        // since the handler takes no dates and has to find them on the graph.
        graph.SelectItems(dates);
        NMHDR header{graph.GetSafeHwnd(), CTernAutoAnalysis::kIdComplianceGraph, 100};
        LRESULT result = 0;
        View().OnComplianceGraphSelChanged(&header, &result);
        driver.Pump();
    }
    Rows Group(const char* title) {
        CReportWndGroup group;
        Rows rows;
        // A group that is not in the panel and a group without items both come back as empty rows.
        if (!Waves().GetStatisticsPanel().GetGroup(CString::FromUtf8(title), group)) return rows;
        for (const CReportWndItem& item : group.GetItems())
            rows.emplace_back(item.GetCaption().ToUtf8(), item.GetText().ToUtf8());
        return rows;
    }
    // Gives the text of the first item with this caption. Captions may repeat, as the empty one
    // does in the leak section, and the fallback text tells a missing caption from an item whose
    // text is empty.
    std::string Text(const char* title, const char* caption) {
        for (const auto& [c, t] : Group(title))
            if (c == caption) return t;
        return "<none>";
    }
    // Counts points, one a minute with both ends included, so a window of eight hours shows 481.
    int Displayed() { return Zoomed().GetDisplayedPointCountDC(); }
    // The box is a toggle that starts off: the first click excludes the invalid minutes and the
    // second brings them back.
    void ClickExclude() {
        driver.ClickDlgItem(&Zoomed(), static_cast<int>(plover::panes::IDC_WF_EXCLUDE_INVALID));
        driver.Pump();
    }
    std::string Path(const char* name) const { return dir.File(name); }

    // Declared first and so destroyed last of these members, which keeps the directory in place
    // while the others go.
    pdfprobe::TempDir dir;
    CString m_profileBefore;
    AnalysisFrame* frame = nullptr;
    CQLDataPatient patient;
    platform::ui::TestDriver driver;
};

// The panel puts the ramp choice in the title of the event section, so finding a section under one
// of these titles also shows which choice was in force when the panel was built.
const char* const kEventsOff = "Detected events (excluding time in ramp)";
const char* const kEventsOn = "Detected events (including time in ramp)";

TEST_F(WaveFormsReport, PanesAndPanelLaidOutWithTheirChannels) {
    Make();
    GiveNights({420});
    ShowWaves();
    Report& report = Waves();
    ASSERT_TRUE(report.GetSafeHwnd());
    EXPECT_EQ(report.GetDlgCtrlID(), 968);
    EXPECT_EQ(report.GetOverview().GetDlgCtrlID(), 6301);
    EXPECT_EQ(Zoomed().GetDlgCtrlID(), 6293);
    EXPECT_EQ(report.GetStatisticsPanel().GetDlgCtrlID(), 952);
    CRect client, panel, zoomed, overview;
    report.GetClientRect(&client);
    report.GetStatisticsPanel().GetWindowRect(&panel);
    Zoomed().GetWindowRect(&zoomed);
    report.GetOverview().GetWindowRect(&overview);
    // Window rectangles come in screen coordinates; they are brought into the report's own so they
    // can be compared with its client area.
    for (CRect* r : {&panel, &zoomed, &overview}) report.ScreenToClient(r);
    // The panel takes a third of the width, but no more than 445 pixels.
    const int w = std::min(client.Width() / 3, 445);
    EXPECT_EQ(overview, CRect(0, 0, client.Width(), 108));
    EXPECT_EQ(zoomed.top, 112);
    EXPECT_EQ(panel.left, client.Width() - w);
    EXPECT_EQ(panel.right, client.Width());
    EXPECT_EQ(panel.top, 108 + Zoomed().GetBarHeight());
    // Left and right margins 0, top and bottom 10.
    CRect area = View().GetReportArea(), window;
    report.GetWindowRect(&window);
    View().ScreenToClient(&window);
    EXPECT_EQ(window, CRect(area.left, area.top + 10, area.right, area.bottom - 10));

    // One expected channel; the index is its position in the zoomed pane.
    struct Channel {
        int index;
        CHANNEL_TYPE type;
        COLORREF colour;
        const char* name;
    };
    // The two overlays without a name, 3 and 4, carry the lower and upper pressure limits of the
    // settings. The next test reads its values in this same channel order.
    const Channel zoomedChannels[] = {
        {0, CHANNEL_ZONE, RGB(255, 255, 0), "Ramp"},        {1, CHANNEL_CURVE, RGB(255, 0, 255), "Leaks"},
        {2, CHANNEL_OVERLAY, RGB(255, 0, 0), "Limit leak"}, {3, CHANNEL_OVERLAY, RGB(0, 100, 50), ""},
        {4, CHANNEL_OVERLAY, RGB(0, 100, 50), ""},          {5, CHANNEL_CURVE, RGB(0, 0, 255), "Pressure"},
        {6, CHANNEL_EVENTS, RGB(0, 0, 255), "OBS AH"},      {7, CHANNEL_EVENTS, RGB(0, 0, 255), "CNT AH"},
        {8, CHANNEL_EVENTS, RGB(0, 0, 255), "SNG"},         {9, CHANNEL_EVENTS, RGB(0, 0, 255), "FL Runs"},
        {10, CHANNEL_EVENTS, RGB(0, 0, 255), "UA Status"},  {11, CHANNEL_CHANGES, RGB(128, 128, 128), "Settings"},
        {12, CHANNEL_CHANGES, RGB(128, 0, 0), "Session"},
    };
    // Fatal on a wrong count, so that the loop does not ask for a channel that is not there.
    ASSERT_EQ(Zoomed().GetChannelCount(), 13);
    for (const Channel& c : zoomedChannels) {
        const CWaveFormChannel& channel = Zoomed().GetChannel(c.index);
        EXPECT_EQ(channel.GetType(), c.type) << c.index;
        EXPECT_EQ(channel.GetColor().GetCOLORREF(), c.colour) << c.index;
        EXPECT_EQ(channel.GetName().ToUtf8(), c.name) << c.index;
    }
    ASSERT_EQ(report.GetOverview().GetChannelCount(), 3);
    EXPECT_EQ(report.GetOverview().GetChannel(2).GetType(), CHANNEL_EVENTS);
    EXPECT_EQ(Zoomed().GetWaveFormControlType(), CZoomedBarTitledWaveForm::WF_CTRL_EXCLUDE_INVALID);
    // One night opens on "All".
    EXPECT_EQ(Displayed(), 420);
    EXPECT_EQ(Zoomed().GetTotalValueCount(), 420);
}

// Checks the raw channel values for three short sessions of six minutes each, first with the whole
// download shown and then with the second night alone, because the starting pressure limits differ
// between the two.
TEST_F(WaveFormsReport, ChannelsFilledMinuteByMinute) {
    Make();
    // Auto-mode settings of the Cedar in force from before the first night, and a change on the
    // second night's fourth minute.
    auto* before = new gannet::CTernAutoSettings(SOMNIVALE_CEDAR);
    before->SetModeOsprey(0x20, false);
    before->SetMinPressure(50);
    before->SetMaxPressure(150);
    before->SetDate(March(1, 12));
    // Copied from the first record, so the two differ only in limits and date.
    auto* after = new gannet::CTernAutoSettings(*before);
    after->SetMinPressure(60);
    after->SetMaxPressure(120);
    // Minutes are stamped from one past the session's start, so 22:04 is the fourth minute of the
    // session that begins at 22:00, at index 3 within it.
    after->SetDate(March(2, 22, 4));
    struct Case {
        const char* what;
        Minute minute;
        // ramp, leak, limit, min, max, pressure, obs, cnt, sng, runs, status, settings
        std::array<UINT, 12> values;
        bool enabled;
    };
    // Expected in the limit channels wherever no settings apply.
    const UINT none = Report::kNoLimit;
    // A minute lists pressure, leak, apnoea, runs, snoring and status. The apnoea byte holds two
    // counts: 0x23 gives 3 obstructive from the low half and 2 central from the high half. A
    // snoring byte of 0x85 splits into 128 for ramp and 5 for snoring. The limit leak goes with
    // the pressure, 100 at 40 and 120 at 90. A leak equal to its limit already makes the minute
    // invalid.
    const Case night1[] = {
        {"plain", {90, 20, 0, 0, 0, 0}, {0, 20, 120, none, none, 90, 0, 0, 0, 0, 0, 0}, true},
        {"apnoeas of both kinds", {40, 30, 0x23, 0, 0, 0}, {0, 30, 100, none, none, 40, 3, 2, 0, 0, 0, 0}, true},
        {"ramp and snoring", {90, 20, 0, 0, 0x85, 0}, {128, 20, 120, none, none, 90, 0, 0, 5, 0, 0, 0}, true},
        {"runs and status", {90, 20, 0, 0x07, 0, 3}, {0, 20, 120, none, none, 90, 0, 0, 0, 7, 3, 0}, true},
        {"leak at its limit", {90, 120, 0, 0, 0, 0}, {0, 120, 120, none, none, 90, 0, 0, 0, 0, 0, 0}, false},
        {"leak above", {90, 200, 0, 0, 0, 0}, {0, 200, 120, none, none, 90, 0, 0, 0, 0, 0, 0}, false},
    };
    std::vector<Minute> first, second(6);
    for (const Case& c : night1) first.push_back(c.minute);
    // The same six minutes serve both later sessions; in the session of 22:00 the marked one falls
    // at 22:04, the time of the second settings record.
    second[3].runs = 0x80;
    Give({MinuteSession(1, 22, first, 1), MinuteSession(2, 22, second, 2), MinuteSession(3, 2, second, 3)},
         {before, after});
    ShowWaves();
    // The whole download: the first shown session is the data's first, so the limits wait for
    // a settings change.
    ASSERT_EQ(Zoomed().GetTotalValueCount(), 18);
    // Turns the exclusion on, the state in which the enabled flags below are read.
    ClickExclude();
    for (int k = 0; k < 6; ++k) {
        // Stops before channel 12, the session channel, which has checks of its own after the
        // loop.
        for (int ch = 0; ch < 12; ++ch)
            EXPECT_EQ(Zoomed().GetChannel(ch).GetAt(k), night1[k].values[static_cast<std::size_t>(ch)])
                << night1[k].what << ", channel " << ch;
        EXPECT_EQ(Zoomed().IsDateEnabled(k), night1[k].enabled) << night1[k].what;
        EXPECT_EQ(Zoomed().GetTimeAt(k), March(1, 22, k + 1)) << k;
    }
    // The first minute of a session holds the session's number, with the mark added when that
    // session also opens a new night.
    const CWaveFormChannel& session = Zoomed().GetChannel(Report::ZC_SESSION);
    EXPECT_EQ(session.GetAt(0), 1u + Report::kNewNightMark);
    EXPECT_EQ(session.GetAt(6), 2u + Report::kNewNightMark);
    // The third session, at 02:00 on the 3rd, belongs to the night of the 2nd.
    EXPECT_EQ(session.GetAt(12), 3u);
    // Night 2: -1 until the change on its fourth minute, the new limits from there on.
    const CWaveFormChannel& low = Zoomed().GetChannel(Report::ZC_MIN_PRESSURE);
    const CWaveFormChannel& high = Zoomed().GetChannel(Report::ZC_MAX_PRESSURE);
    // Indices 6 to 11 belong to the second session: 8 is 22:03, just before the change, and 9 is
    // 22:04, the first minute under the new limits.
    EXPECT_EQ(low.GetAt(8), none);
    EXPECT_EQ(low.GetAt(9), 60u);
    EXPECT_EQ(high.GetAt(11), 120u);
    EXPECT_EQ(Zoomed().GetChannel(Report::ZC_SETTINGS).GetAt(9), 1u);
    // The overview: leak, pressure and the sum of the events.
    const CTabloidBarTitledWaveForm& overview = Waves().GetOverview();
    EXPECT_EQ(overview.GetChannel(Report::OC_LEAK).GetAt(5), 200u);
    EXPECT_EQ(overview.GetChannel(Report::OC_PRESSURE).GetAt(1), 40u);
    // Minute 1 sums 3 obstructive and 2 central apnoeas to 5. Minute 3 gives 7 from its runs
    // alone, so its status of 3 is not part of the sum.
    EXPECT_EQ(overview.GetChannel(Report::OC_EVENTS).GetAt(1), 5u);
    EXPECT_EQ(overview.GetChannel(Report::OC_EVENTS).GetAt(3), 7u);

    // The second night alone: its first session is not the data's first, so the limits in force
    // at its start apply from the first minute.
    Choose(2, 2);
    EXPECT_EQ(low.GetAt(0), 50u);
    EXPECT_EQ(high.GetAt(0), 150u);
    EXPECT_EQ(low.GetAt(3), 60u);
    std::string title = Waves().GetOverview().GetTitle().ToUtf8();
    EXPECT_NE(title.find("Condensed view : 03/02/2024 22:01 / 03/03/2024 02:06"), std::string::npos) << title;
}

// Runs each case in a frame of its own and compares the panel's texts, so rounding, units and the
// handling of too little data are checked as the reader sees them.
TEST_F(WaveFormsReport, FiguresOfTheDisplayedMinutes) {
    struct Case {
        const char* what;
        std::vector<Minute> minutes;
        std::string compliance;  // lines of the "Compliance" section
        // Whether the exclude-invalid box is ticked before the figures are read.
        bool exclude;
        // Empty rows mean that the section is not checked in that case, not that it is expected to
        // be empty.
        Rows pressure, events, leaks;
        // Minutes that enter the figures. In the leak case it falls from 10 to 6 with the box
        // ticked: the three high minutes go, and so does the one exactly at its limit.
        int counted;
    };
    auto repeat = [](Minute m, int count) { return std::vector<Minute>(static_cast<std::size_t>(count), m); };
    auto join = [](std::vector<std::vector<Minute>> parts) {
        std::vector<Minute> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // A default minute has pressure 90 and leak 20. Leak is held in hundredths of l/s, so 20 shows
    // as 0.20 l/s or 12 l/min.
    Minute plain;
    Minute obstructive = plain, rampApnoea = plain, central2 = plain, high = plain;
    obstructive.apnoea = 0x01;
    rampApnoea.apnoea = 0x01;
    rampApnoea.snoring = 0x80;
    // The high half of the byte holds the central count, so this one minute adds 2 to the number.
    central2.apnoea = 0x20;
    // At 2.00 l/s this is above the limit of 120 that goes with pressure 90, which makes the
    // minute invalid.
    high.leak = 200;
    // Indices divide by the time between the first and last minute: 61 minutes make one hour, so
    // 30 events give 30.0, and a single minute makes no time at all and shows dashes. In the leak
    // case the average is (6 x 20 + 3 x 200 + 120) / 10 = 84, shown as 0.84 l/s and 50 l/min. The
    // share above the limit is 3 of 10, because the minute exactly at the limit does not count as
    // above it.
    const Case cases[] = {
        {"levels and the efficient pressure",
         {{39}, {40}, {44}, {45}, {200}, {201}, {90}, {90}, {90}, {90}},
         "",
         false,
         {{"Min.", "3.9 cmH2O"},
          {"Max.", "20.1 cmH2O"},
          {"Aver.", "9.3 cmH2O"},
          {"Pressure efficient more than 90 % of time", "20.0 cmH2O"}},
         {},
         {},
         10},
        {"a lower share for the efficient pressure",
         {{39}, {40}, {44}, {45}, {200}, {201}, {90}, {90}, {90}, {90}},
         "TimePercent=50",
         false,
         {{"Pressure efficient more than 50 % of time", "9.0 cmH2O"}},
         {},
         {},
         10},
        // 9.9 and 9.5 fall in the level of 10: the percentile stays at the highest pressure shown.
        {"the efficient pressure at most the highest",
         join({repeat(Minute{95}, 5), repeat(Minute{99}, 5)}),
         "",
         false,
         {{"Max.", "9.9 cmH2O"}, {"Pressure efficient more than 90 % of time", "9.9 cmH2O"}},
         {},
         {},
         10},
        {"out of ramp only",
         join({repeat(obstructive, 30), repeat(rampApnoea, 10), repeat(central2, 1), repeat(plain, 20)}),
         "ActionTypeVisuRampe=0",
         false,
         {},
         {{"", "Index (evts/h)   \tNumber"},
          {"OBS AH", "30.0            \t30"},
          {"CNT AH", "2.0            \t2"},
          {"SNG", "0.0            \t0"},
          {"FL Runs", "0.0            \t0"}},
         {},
         61},
        {"ramp included",
         join({repeat(obstructive, 30), repeat(rampApnoea, 10), repeat(central2, 1), repeat(plain, 20)}),
         "ActionTypeVisuRampe=1",
         false,
         {},
         {{"", "Index (evts/h)   \tNumber"},
          {"OBS AH", "40.0            \t40"},
          {"CNT AH", "2.0            \t2"},
          {"SNG", "0.0            \t0"},
          {"FL Runs", "0.0            \t0"}},
         {},
         61},
        {"another ramp choice counts nothing",
         repeat(obstructive, 61),
         "ActionTypeVisuRampe=2",
         false,
         {},
         {{"", "Index (evts/h)   \tNumber"}},
         {},
         61},
        {"leaks, the limit and the time above it",
         join({repeat(plain, 6), repeat(high, 3), {Minute{90, 120}}}),
         "",
         false,
         {},
         {},
         {{"", "l/min   \tl/s"},
          {"Min.", "12\t0.20"},
          {"Max.", "120\t2.00"},
          {"Aver.", "50\t0.84"},
          {"", ""},
          {"% of time above", ""},
          {"the limit leak", "30.0 %"}},
         10},
        {"invalid minutes excluded",
         join({repeat(plain, 6), repeat(high, 3), {Minute{90, 120}}}),
         "",
         true,
         {{"Max.", "9.0 cmH2O"}},
         {},
         {{"Max.", "12\t0.20"}, {"the limit leak", "0.0 %"}},
         6},
        {"a single minute",
         {obstructive},
         "",
         false,
         {{"Aver.", "9.0 cmH2O"}},
         {{"", "Index (evts/h)   \tNumber"},
          {"OBS AH", "--            \t1"},
          {"CNT AH", "--            \t0"},
          {"SNG", "--            \t0"},
          {"FL Runs", "--            \t0"}},
         {},
         1},
        {"no counted minute",
         repeat(high, 5),
         "",
         true,
         {{"Min.", "0.0 cmH2O"},
          {"Max.", "0.0 cmH2O"},
          {"Aver.", "0.0 cmH2O"},
          {"Pressure efficient more than 90 % of time", "--"}},
         {},
         {{"Aver.", "0\t0.00"}, {"the limit leak", "0.0 %"}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before the frame is made, so the new view finds its criteria on disk. With an
        // empty section the figures use 90 % for the efficient pressure and leave ramp time out.
        Settings("[Compliance]\r\n" + c.compliance + "\r\n");
        Make();
        Give({MinuteSession(1, 22, c.minutes, 1)});
        ShowWaves();
        if (c.exclude) ClickExclude();
        const Report::Statistics& st = Waves().GetStatistics();
        EXPECT_EQ(st.countedMinutes, c.counted);
        // Compares either the whole section, with its order and repeated captions, or only the
        // rows named, looked up by caption.
        auto check = [&](const char* title, const Rows& expected, bool whole) {
            if (whole) {
                EXPECT_EQ(Group(title), expected) << title;
                return;
            }
            for (const auto& [caption, text] : expected) EXPECT_EQ(Text(title, caption.c_str()), text) << caption;
        };
        check("Pressure", c.pressure, false);
        if (!c.events.empty()) {
            // The title says "including" only for choice 1; choice 2 keeps the "excluding" title
            // while its section holds nothing but the header row.
            const bool withRamp = c.compliance == "ActionTypeVisuRampe=1";
            check(withRamp ? kEventsOn : kEventsOff, c.events, true);
        }
        // Seven rows make up the full leak section; a shorter list names only the rows that matter
        // to its case.
        check("Leaks", c.leaks, c.leaks.size() == 7);
        frame->DestroyWindow();
        driver.Pump();
        // Cleared so that TearDown does not destroy the last case's frame again.
        frame = nullptr;
    }
}

TEST_F(WaveFormsReport, LevelSharesAndTheDurationOfTheWindow) {
    Make();
    Give({MinuteSession(1, 22, {{39}, {40}, {44}, {45}, {200}, {201}, {90}, {90}, {90}, {90}}, 1)});
    ShowWaves();
    const Report::Statistics& st = Waves().GetStatistics();
    // The first level takes what is below 4.0 cmH2O; level b after it takes pressures rounding to
    // b + 3 cmH2O. So 39 falls in level 0, 40 and 44 in 1, 45 in 2, the four minutes at 90 in 6,
    // and 200 and 201 in 17.
    const std::array<double, 18> shares{10, 20, 10, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20};
    for (std::size_t b = 0; b < 18; ++b) EXPECT_DOUBLE_EQ(st.pressureShares[b], shares[b]) << b;
    // The mean leak of the minutes at 9.0 cmH2O, which all have the default leak of 20.
    EXPECT_DOUBLE_EQ(st.leakPerLevel[6], 20);
    // Adding the shares upwards gives 80 % at 9.0 cmH2O and passes 90 % only at the level of 20.0,
    // held here as 200 tenths.
    EXPECT_DOUBLE_EQ(st.efficientPressure, 200);
    // Ten minutes last nine, as the duration runs from the first stamp to the last.
    EXPECT_EQ(
        Group("Analysis period"),
        (Rows{{"Start date", "03/01/2024 22:01"}, {"End date", "03/01/2024 22:10"}, {"Analysis duration", "0 h 09"}}));
    EXPECT_EQ(Group("Global Information"),
              (Rows{{"Device", "Somnivale\u2122 Cedar (V2.14)"}, {"Patient reference", "REF-0042"}}));
}

TEST_F(WaveFormsReport, KeysWheelAndWindowLengths) {
    Make();
    GiveNights({420, 420, 420});
    ShowWaves();
    Report& report = Waves();
    // Several nights open on eight hours.
    EXPECT_EQ(Displayed(), 481);
    EXPECT_EQ(Text("Analysis period", "Analysis duration"), "8 h 00");
    // Plus and a wheel turn forward step to the next shorter window, minus and a turn back to the
    // next longer one. The steps here are 2, 4, 8 and 16 hours, then everything.
    driver.KeyDown(&report, VK_ADD);
    driver.Pump();
    EXPECT_EQ(Displayed(), 241);
    EXPECT_EQ(Text("Analysis period", "Analysis duration"), "4 h 00");
    driver.Wheel(&report, 120);
    driver.Pump();
    EXPECT_EQ(Displayed(), 121);
    driver.Wheel(&report, -120);
    driver.Pump();
    EXPECT_EQ(Displayed(), 241);
    driver.KeyDown(&report, VK_SUBTRACT);
    driver.KeyDown(&report, VK_SUBTRACT);
    driver.Pump();
    EXPECT_EQ(Displayed(), 961);
    // Past the longest: "All".
    driver.KeyDown(&report, VK_SUBTRACT);
    driver.Pump();
    // Three nights of 420 minutes.
    EXPECT_EQ(Displayed(), 1260);
    driver.KeyDown(&report, VK_ADD);
    driver.KeyDown(&report, VK_ADD);
    driver.Pump();
    ASSERT_EQ(Displayed(), 481);
    // End and Home move the cursor to the ends, the window follows and so does the overview.
    driver.KeyDown(&report, VK_END);
    driver.Pump();
    EXPECT_EQ(Zoomed().GetCursorPosInDtArray(), 1259);
    // The cursor sits on the last minute, but the window stops at the end of the data and stays
    // full: it starts at 779 and ends at 1259.
    EXPECT_EQ(Zoomed().GetStartOfDisplayDC(), 1260 - 481);
    EXPECT_EQ(report.GetOverview().getWaveFormGraph()->GetCursorPosInDtArray(), 1259);
    EXPECT_EQ(Text("Analysis period", "End date"), "03/04/2024 05:00");
    driver.KeyDown(&report, VK_HOME);
    driver.Pump();
    EXPECT_EQ(Zoomed().GetStartOfDisplayDC(), 0);
    EXPECT_EQ(Text("Analysis period", "Start date"), "03/01/2024 22:01");

    // The exclude box takes the mouth-leak hour out of the figures.
    const int before = report.GetStatistics().countedMinutes;
    EXPECT_EQ(before, 481);
    ClickExclude();
    EXPECT_LT(report.GetStatistics().countedMinutes, before);
    // With each invalid minute left out, no counted minute can lie above its limit.
    EXPECT_EQ(Text("Leaks", "the limit leak"), "0.0 %");
    ClickExclude();
    EXPECT_EQ(report.GetStatistics().countedMinutes, before);
}

TEST_F(WaveFormsReport, ARightClickOnThePanelRebuildsItWithTheNewCriteria) {
    Make();
    GiveNights({420});
    ShowWaves();
    ASSERT_FALSE(Group(kEventsOff).empty());
    // The criteria changed in the frame's dialog: the ramp now counts.
    Settings("[Compliance]\r\nActionTypeVisuRampe=1\r\n");
    // The frame's answer to the criteria message: 1 says that they were changed, 0 that they were
    // not.
    frame->criteriaAnswer = 1;
    driver.Click(&Waves().GetStatisticsPanel(), CPoint(50, 50), MK_RBUTTON);
    driver.Pump();
    EXPECT_EQ(frame->Of(UM_COMPLIANCE_CRITERIA).size(), 1u);
    EXPECT_FALSE(Group(kEventsOn).empty());
    EXPECT_FALSE(Waves().IsStale());
    // Answered "unchanged": nothing is rebuilt.
    Settings("[Compliance]\r\nActionTypeVisuRampe=0\r\n");
    frame->criteriaAnswer = 0;
    driver.Click(&Waves().GetStatisticsPanel(), CPoint(50, 50), MK_RBUTTON);
    driver.Pump();
    // The file already holds the other choice, so the old title still standing shows that the
    // answer, and not the file, decides whether the panel is rebuilt.
    EXPECT_FALSE(Group(kEventsOn).empty());
}

TEST_F(WaveFormsReport, NoDataNoSelectionAndTheDataReplaced) {
    Make();
    ShowWaves();
    // The message group stands alone: the usual sections are absent, not shown empty.
    EXPECT_EQ(Waves().GetStatisticsPanel().GetGroupCount(), 1);
    EXPECT_EQ(Group("No data available"), Rows{});
    GiveNights({300, 300});
    ShowWaves();
    Choose(9, 9);  // a day without a night
    EXPECT_TRUE(Waves().GetShownSessions().empty());
    EXPECT_EQ(Waves().GetStatisticsPanel().GetGroupCount(), 1);
    EXPECT_EQ(Zoomed().GetTotalValueCount(), 0);
    // Filled beforehand, so an empty result shows that the call clears the name when nothing is
    // selected.
    CString name(u"x");
    Waves().GetPeriodName(name);
    EXPECT_TRUE(name.IsEmpty());
    // Another report in front, the data replaced (the old object freed): the waveform report
    // shows the new nights when it comes back, never the old sessions.
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdSynthesis, 0);
    GiveNights({100});
    ShowWaves();
    // Fatal, as the first element is read below.
    ASSERT_EQ(Waves().GetShownSessions().size(), 1u);
    EXPECT_EQ(Zoomed().GetTotalValueCount(), 100);
    // Compares addresses: the report must point at the session owned by the new document.
    EXPECT_EQ(Waves().GetShownSessions()[0], frame->document->GetSession(0));
}

TEST_F(WaveFormsReport, TheTimeGoesToTheFlowReportAndComesBackOnce) {
    Make();
    GiveNights({420, 420});
    ShowWaves();
    Report& report = Waves();
    // Button 13433 of the overview: the cursor's time is kept and the view asked for the flow
    // report, which this download has no buffer for.
    Zoomed().SetCenterPos(300, true, true);
    driver.Pump();
    // Read before the click, so the comparison does not depend on what the click does to the
    // cursor.
    const CMyOleDateTime cursor = Zoomed().GetTimeAt(300);
    driver.ClickDlgItem(&report.GetOverview(), static_cast<int>(plover::panes::IDC_WF_FLOW_REPORT));
    driver.Pump();
    CMyOleDateTime shared;
    View().GetCurrentGraphPos(shared);
    EXPECT_EQ(shared, cursor);
    // With no flow data to show, the view stays on the waveforms, yet the position has been
    // stored.
    EXPECT_EQ(View().GetCurrentReportKind(), gannet::AR_WAVEFORMS);

    // A position set by the other report centres the zoomed pane at the next painting, once.
    const CMyOleDateTime elsewhere = March(2, 23, 30);
    View().SetCurrentGraphPos(elsewhere);
    // The position is taken up through painting, so a repaint has to be asked for and the queue
    // emptied.
    report.Invalidate();
    driver.Pump();
    EXPECT_EQ(Zoomed().GetTimeAt(Zoomed().GetCursorPosInDtArray()), elsewhere);
    View().GetCurrentGraphPos(shared);
    // Back at the default value: the report clears the shared position once it has used it.
    EXPECT_EQ(shared, CMyOleDateTime());
    // Moved away and painted again, the cursor must stay at 10; a position that was still held
    // would pull it back to 23:30.
    Zoomed().SetCenterPos(10, true, true);
    report.Invalidate();
    driver.Pump();
    EXPECT_EQ(Zoomed().GetCursorPosInDtArray(), 10);

    // A paint's update still queued when another report came forward leaves the position to
    // that report.
    report.PostMessage(UM_REPORT_UPDATE, 0, 0);
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdSynthesis, 0);
    View().SetCurrentGraphPos(elsewhere);
    driver.Pump();
    View().GetCurrentGraphPos(shared);
    EXPECT_EQ(shared, elsewhere);
}

TEST_F(WaveFormsReport, PdfItemsOverThreeNights) {
    Options({"WF_ORIENT=1", "WF_SCALE=8"});
    Settings(
        "[Auto_ListModel]\r\ncurrentModele=Curves\r\nparam0=Curves\r\n"
        "[Auto_Curves]\r\nOrder=WaveformsG;Waveforms\r\nWaveformsG=1*0\r\nWaveforms=1*0\r\n");
    Make();
    GiveNights({420, 300, 500});
    ShowWaves();
    ASSERT_EQ(Displayed(), 481);
    // Kept to check at the end that printing puts the window back where it was.
    const UINT start = Zoomed().GetStartOfDisplayDC();
    CUIntArray pages;
    Waves().ComputePDFPages(pages);
    // Each night begins a page of its own, and a page holds at most 480 minutes here, so the night
    // of 500 is split into 480 and 20.
    ASSERT_EQ(pages.GetSize(), 4);
    EXPECT_EQ((std::vector<UINT>{pages[0], pages[1], pages[2], pages[3]}), (std::vector<UINT>{420, 300, 480, 20}));

    const std::string pdf = Path("curves.pdf");
    // The answers are prepared before the command is sent, because the dialog and the file
    // question come up while that call is still running.
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    driver.OnNextDialog([this](CDialog& dialog) {
        driver.ClickDlgItem(&dialog, static_cast<int>(common::res::IDC_ER_PDF));
        dialog.EndDialog(IDOK);
    });
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdReportTemplates, 0);
    driver.Pump();
    ASSERT_TRUE(fs::exists(pdf));
    // Four pages of curves and one of figures.
    ASSERT_EQ(pdfprobe::PageCount(pdf), 5);
    for (int p = 1; p <= 4; ++p) {
        const pdfprobe::Size size = pdfprobe::PageSize(pdf, p);
        // The curve pages lie wide, the page of figures stands upright.
        EXPECT_GT(size.width, size.height) << "page " << p;
    }
    const pdfprobe::Size last = pdfprobe::PageSize(pdf, 5);
    EXPECT_LT(last.width, last.height);
    // The page draws its curves as the waveform graph prints them: the curves black, the limit
    // leak as a pale red overlay, the ramp as a pale yellow zone.
    const QImage page = pdfprobe::Render(pdf, 1, Path("curves-1"));
    ASSERT_FALSE(page.isNull());
    // Pixels near each colour are counted with a tolerance, since rendering blends the edges.
    int limit = 0, ramp = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (pdfprobe::Distance(c, QColor(255, 160, 160)) < 40) ++limit;
            if (pdfprobe::Distance(c, QColor(245, 245, 170)) < 20) ++ramp;
        }
    EXPECT_GT(limit, 100);
    EXPECT_GT(ramp, 1000);
    shots::Save(page, "gannet-waveforms-pdf-page1.png");
    // The figures over every shown minute.
    const std::string figures = pdfprobe::Text(pdf, 5);
    // The duration is that of all nights together: 420 + 300 + 500 = 1220 minutes, or 1219 between
    // the first and the last, which is 20 h 19 and not the eight hours on screen.
    for (const char* text : {"WaveForm Report", "Analysis period", "03/01/2024 22:01", "20 h 19",
                             "Pressure efficient more than 90 % of time", "REF-0042", "the limit leak"})
        EXPECT_NE(figures.find(text), std::string::npos) << text;
    // The screen is as the user left it.
    EXPECT_EQ(Displayed(), 481);
    EXPECT_EQ(Zoomed().GetStartOfDisplayDC(), start);
    EXPECT_EQ(Text("Analysis period", "Analysis duration"), "8 h 00");
}

TEST_F(WaveFormsReport, TheWaveformPrintWritesTheWindowAndItsFigures) {
    Make();
    patient.m_PatientInfo.m_sLastName = u"Okafor";
    patient.m_PatientInfo.m_sFirstName = u"Ada";
    GiveNights({420, 420});
    ShowWaves();
    // A window of 481 points centred on 240 starts at index 0, which gives the 22H01 in the
    // proposed file name.
    Zoomed().SetCenterPos(240, true, true);
    driver.Pump();
    // Prints the current window through the pane's own button, with the choice of PDF and the file
    // name lined up before the click that opens the dialogs.
    auto print = [&](const std::string& pdf) {
        driver.OnNextDialog(
            [this](CDialog& dialog) { driver.ClickDlgItem(&dialog, static_cast<int>(common::res::IDC_EW_PDF)); });
        driver.QueueFileAnswer(CString::FromUtf8(pdf));
        driver.ClickDlgItem(&Zoomed(), static_cast<int>(plover::panes::IDC_WF_PRINT_PAGE));
        driver.Pump();
    };
    const std::string both = Path("window.pdf");
    print(both);
    ASSERT_FALSE(driver.FileQuestions().empty());
    EXPECT_EQ(driver.FileQuestions().back().fileName.ToUtf8(), "Okafor, Ada - Waveforms - 20240301@22H01_8h0min..pdf");
    ASSERT_TRUE(fs::exists(both));
    ASSERT_EQ(pdfprobe::PageCount(both), 2);
    const pdfprobe::Size curves = pdfprobe::PageSize(both, 1), figures = pdfprobe::PageSize(both, 2);
    EXPECT_GT(curves.width, curves.height);
    EXPECT_LT(figures.width, figures.height);
    EXPECT_NE(pdfprobe::Text(both, 2).find("8 h 00"), std::string::npos);

    // Replaced between two prints of the same view, so the second print must follow the options as
    // they stand at that moment.
    Options({"ONLY_WF=1"});
    const std::string only = Path("window-only.pdf");
    print(only);
    ASSERT_TRUE(fs::exists(only));
    EXPECT_EQ(pdfprobe::PageCount(only), 1);
}

TEST_F(WaveFormsReport, AMemorisedSelectionPrintsAsItsOwnPages) {
    Settings(
        "[Auto_ListModel]\r\ncurrentModele=Memo\r\nparam0=Memo\r\n"
        "[Auto_Memo]\r\nOrder=WaveformsG\r\nWaveformsG=1S0\r\n");
    Make();
    GiveNights({420, 420, 420});
    ShowWaves();
    EXPECT_FALSE(Zoomed().HasReportSelection());
    // Two positions far enough apart to give two different windows, each memorised as a page.
    for (int at : {100, 700}) {
        Zoomed().SetCenterPos(at, true, true);
        driver.Pump();
        driver.ClickDlgItem(&Zoomed(), static_cast<int>(plover::panes::IDC_WF_ADD_SELECTION));
        driver.Pump();
    }
    EXPECT_TRUE(Zoomed().HasReportSelection());
    const std::string pdf = Path("memorised.pdf");
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    driver.OnNextDialog([this](CDialog& dialog) {
        driver.ClickDlgItem(&dialog, static_cast<int>(common::res::IDC_ER_PDF));
        dialog.EndDialog(IDOK);
    });
    View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdReportTemplates, 0);
    driver.Pump();
    ASSERT_TRUE(fs::exists(pdf));
    // One page for each memorised window, with no page of figures because the template lists only
    // the curves.
    EXPECT_EQ(pdfprobe::PageCount(pdf), 2);
}

TEST_F(WaveFormsReport, AMemorisedPageBringsBackItsNights) {
    Make();
    GiveNights({420, 420, 420});
    ShowWaves();
    Zoomed().SetCenterPos(700, true, true);
    driver.Pump();
    driver.ClickDlgItem(&Zoomed(), static_cast<int>(plover::panes::IDC_WF_ADD_SELECTION));
    driver.Pump();
    // Narrowed to one night, so that the return of all three can be seen below.
    Choose(2, 2);
    ASSERT_EQ(Waves().GetShownSessions().size(), 1u);
    // Shown again from the list: the three nights it was made on are selected again, on the
    // compliance graph too, and the pane shows the page as it was memorised.
    driver.OnNextDialog([this](CDialog& d) {
        // Rows count from 0; the page memorised above is at row 1.
        static_cast<CListBox*>(d.GetDlgItem(static_cast<int>(plover::panes::IDC_WF_SELECTION_LIST)))->SetCurSel(1);
        driver.ClickDlgItem(&d, static_cast<int>(plover::panes::IDC_WF_SELECTION_DISPLAY));
        d.EndDialog(IDOK);
    });
    driver.ClickDlgItem(&Zoomed(), static_cast<int>(plover::panes::IDC_WF_VIEW_SELECTION));
    driver.Pump();
    EXPECT_EQ(View().GetSelectedNights().GetSize(), 3);
    EXPECT_EQ(View().GetComplianceGraph().GetSelectedCount(), 3);
    EXPECT_EQ(Waves().GetShownSessions().size(), 3u);
    // The window reaches 240 minutes to each side of its centre, so it starts at 460. That is the
    // 41st minute of the second night, 22:41.
    EXPECT_EQ(Zoomed().GetStartOfDisplayDC(), 700 - 240);
    EXPECT_EQ(Displayed(), 481);
    EXPECT_EQ(Text("Analysis period", "Start date"), "03/02/2024 22:41");
}

TEST_F(WaveFormsReport, PicturesOfOneNightAndOfAWeek) {
    Make(1200, 820);
    GiveNights({455, 390, 510});
    ShowWaves();
    Choose(2, 2);
    QImage night = driver.Grab(&Waves());
    ASSERT_FALSE(night.isNull());
    shots::Save(night, "gannet-waveforms-one-night.png");
    // The month read from the card, with its settings changes on the 8th, 15th and 22nd, in a
    // view of its own.
    frame->DestroyWindow();
    driver.Pump();
    frame = nullptr;
    Make(1200, 820);
    // Assigned straight to the frame and announced by hand, as Give builds its own document; no
    // patient goes with it.
    frame->document = report_test::MonthData();
    View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()), 0);
    driver.Pump();
    ShowWaves();
    // Seven nights around the settings change of the 15th.
    Choose(13, 19);
    ASSERT_EQ(Waves().GetShownSessions().size(), 7u);
    // The auto-mode range of the settings in force from the week's first night, changed on the
    // first minute of the 15th.
    const CWaveFormChannel& low = Zoomed().GetChannel(Report::ZC_MIN_PRESSURE);
    // The week does not begin with the data's first session, so limits apply from its first
    // minute.
    EXPECT_NE(low.GetAt(0), Report::kNoLimit);
    QImage week = driver.Grab(&Waves());
    shots::Save(week, "gannet-waveforms-week.png");
    // Leak curve and panel both on the picture.
    int magenta = 0;
    for (int y = 0; y < week.height(); ++y)
        for (int x = 0; x < week.width() * 2 / 3; ++x)
            if (pdfprobe::Distance(week.pixelColor(x, y), QColor(255, 0, 255)) < 60) ++magenta;
    EXPECT_GT(magenta, 50);
}

}  // namespace
