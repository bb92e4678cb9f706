// The bilevel waveforms report in the analysis view, driven offscreen with a Maple's and a
// MapleST's stored sessions: the seven channels by model, the minutes of the selected nights in
// the graph (minutes past a session's series, events of 8 + 8), the figures of the minutes on
// screen with the rate and leak bins at and beyond their ends, the text report's groups and rows,
// zoom and position by the buttons and both bars, the controls' enabling, the value tooltip, the
// layout, the period text, both PDF writers read back through poppler, and pictures of the report
// zoomed in with its tooltip.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/graphs/CCurve.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CReportWndGroup.h"
#include "modules/bilevel/analysis/CBilevelWaveFormsReport.h"
#include "modules/bilevel/data/CBILSettings.h"
#include "tests/modules/bilevel/analysis/AnalysisFixture.h"
#include "tests/modules/bilevel/analysis/ReportFixture.h"
#include "tests/modules/kit/analysis/MorvaneWaveFormsFixture.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace bilevel {
namespace {

using modkit::morvane::BarInfo;
using modkit::morvane::WaveFormsFrame;
using test::Minute;

// A night's minutes: the rate waving between 10 and 20, leaks between 0.2 and 0.6 l/s, the
// spontaneous share between 60 and 90 %, an apnoea now and then, the ramp in the first quarter
// hour and a settings change at `changeAt` (none below 0).
std::vector<Minute> NightMinutes(int count, int seed, int changeAt = -1) {
    std::vector<Minute> out;
    for (int j = 0; j < count; ++j) {
        Minute m;
        m.rate = static_cast<short>(15 + 5 * std::sin((j + seed * 31) / 41.0));
        m.leak = static_cast<short>(40 + 20 * std::sin((j + seed * 7) / 13.0));
        m.spontaneous = static_cast<short>(75 + 15 * std::sin(j / 29.0));
        if ((j + seed) % 37 == 0) m.events = 0x01;
        if ((j + seed) % 89 == 0) m.events = static_cast<short>(m.events | 0x10);
        if (j < 15) m.snores = 0x80;
        if (j == changeAt) m.runs = 0x80;
        out.push_back(m);
    }
    return out;
}

struct NightPlan {
    int day = 2;
    int hour = 22, minute = 0;
    std::vector<Minute> minutes;
    // The session's length in the header, when not that of the minutes recorded.
    std::optional<int> length = std::nullopt;
};

// Stored sessions of `model` (the fixture's), the data's current settings those of a device in
// software 2.07 as a loaded file has them.
std::unique_ptr<CBilevelData> Stored(const std::vector<test::SessionPlan>& plans, DeviceType model) {
    std::unique_ptr<CBilevelData> data = test::StoredData(plans, model);
    data->GetCurrentSettings()->SetDeviceType(model);
    data->GetCurrentSettings()->SetSoftVersion(u"2.07");
    data->GetCurrentSettings()->SetPatientReference(u"REF-0108");
    return data;
}

// The nights' sessions, numbered from 1.
std::unique_ptr<CBilevelData> DataOf(const std::vector<NightPlan>& nights, DeviceType model = MORVANE_MAPLEST) {
    std::vector<test::SessionPlan> plans;
    for (const NightPlan& n : nights)
        plans.push_back({.day = n.day,
                         .hour = n.hour,
                         .minute = n.minute,
                         .minutes = n.length.value_or(static_cast<int>(n.minutes.size())),
                         .recorded = static_cast<int>(n.minutes.size()),
                         .values = n.minutes});
    return Stored(plans, model);
}

// Three nights of a MapleST, the second with a settings change: 420 + 380 + 465 minutes.
std::vector<NightPlan> ThreeNights() {
    return {{.day = 2, .minutes = NightMinutes(420, 1)},
            {.day = 3, .hour = 23, .minute = 10, .minutes = NightMinutes(380, 2, 200)},
            {.day = 4, .hour = 21, .minute = 45, .minutes = NightMinutes(465, 3)}};
}

class WaveFormsReport : public analysis_test::MorvaneWaveFormsTestOf<test::BilevelViewTest, CBilevelWaveFormsReport> {
protected:
    WaveFormsReport() : MorvaneWaveFormsTestOf(1200, 760) {}

    void Show(std::unique_ptr<CBilevelData> data) {
        GiveData(std::move(data));
        View().SwitchChildReport(AR_WAVEFORMS);
        driver.Pump();
    }
    CWaveFormGraph& Graph() { return Report().GetWaveFormGraph(); }
};

TEST_F(WaveFormsReport, TheSevenChannelsByModel) {
    // Name and unit, type, colour, Y minimum, maximum and step, offset and scale, importance (-1
    // the channel's own, -2 the model's).
    struct Row {
        std::pair<const char*, const char*> text;
        CHANNEL_TYPE type;
        COLORREF colour;
        std::array<double, 5> axis;
        int importance;
    };
    const Row rows[] = {
        {{"Ramp", ""}, CHANNEL_ZONE, RGB(255, 255, 0), {0, 0, 1, 0, 1}, -1},
        {{"Leaks", "l/min"}, CHANNEL_CURVE, RGB(255, 0, 255), {0, 155, 25, 0, 0.6}, 3},
        {{"Respiratory Rate", "bpm"}, CHANNEL_CURVE, RGB(0, 0, 255), {0, 32, 2, 0, 1}, 6},
        {{"% Spontaneous Cycles", "%"}, CHANNEL_CURVE, RGB(255, 100, 0), {0, 105, 25, 0, 1}, -2},
        {{"Apneas + Hypopneas", ""}, CHANNEL_EVENTS, RGB(0, 0, 255), {0, 0, 1, 0, 1}, 1},
        {{"Settings", ""}, CHANNEL_CHANGES, RGB(0, 0, 255), {0, 0, 1, 0, 1}, -1},
        {{"Session", ""}, CHANNEL_CHANGES, RGB(128, 128, 128), {0, 0, 1, 0, 1}, -1},
    };
    const CWaveFormChannel defaults(Graph());
    for (const auto& [model, spontaneous] : {std::pair{MORVANE_MAPLEST, 2}, {MORVANE_MAPLE, 0}}) {
        Show(DataOf({{.minutes = NightMinutes(90, 1)}}, model));
        ASSERT_EQ(Graph().GetChannelCount(), kWaveChannelCount);
        for (int i = 0; i < kWaveChannelCount; ++i) {
            const Row& r = rows[i];
            const char* name = r.text.first;
            const CWaveFormChannel& c = Graph().GetChannel(i);
            EXPECT_EQ(c.GetName().ToUtf8(), name) << i;
            EXPECT_EQ(c.GetUnit().ToUtf8(), r.text.second) << name;
            EXPECT_EQ(c.GetType(), r.type) << name;
            EXPECT_EQ(c.GetColor().GetCOLORREF(), r.colour) << name;
            const std::array<double, 5> axis = {c.GetYAxisMin(), c.GetYAxisMax(), c.GetYAxisStep(), c.GetOffset(),
                                                c.GetScale()};
            EXPECT_EQ(axis, r.axis) << name;
            const int importance = r.importance == -2 ? spontaneous : r.importance;
            EXPECT_EQ(c.GetImportance(), importance < 0 ? defaults.GetImportance() : importance) << name << model;
            LOGFONT font{};
            ASSERT_NE(c.GetFont(), nullptr);
            c.GetFont()->GetLogFont(&font);
            EXPECT_EQ(CString(font.lfFaceName), CString(u"Microsoft Sans Serif")) << name;
            EXPECT_EQ(font.lfHeight, -9) << name;
        }
    }
    const CWaveFormChannel& leak = Graph().GetChannel(kWaveLeak);
    EXPECT_EQ(leak.GetSecondUnit(), CString(u"l/s"));
    EXPECT_EQ(leak.GetSecondUnitValueFormat(), CString(u"%.02f"));
    EXPECT_DOUBLE_EQ(leak.GetSecondUnitFactor(), 1.0 / 60);
    // The ramp shades every channel but itself; the session every one from the leak to the events.
    const auto zones = [&](int channel) {
        std::vector<int> out;
        const CWaveFormChannel& c = Graph().GetChannel(channel);
        for (int z = 0; z < c.GetPropagationZoneCount(); ++z)
            for (int i = 0; i < Graph().GetChannelCount(); ++i)
                if (c.GetPropagationZoneAt(z) == &Graph().GetChannel(i)) out.push_back(i);
        return out;
    };
    EXPECT_EQ(zones(kWaveRamp), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(zones(kWaveSession), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(zones(kWaveLeak).empty());
}

TEST_F(WaveFormsReport, EachMinuteOfTheSelectedNightsInTheGraph) {
    // The 2nd: ten minutes, the first two in the ramp, 8 obstructive and 8 central events and a
    // settings change in the first; the 3rd: five minutes at 23:10.
    std::vector<Minute> first(10, Minute{.rate = 14, .spontaneous = 70, .leak = 25});
    first[0].events = 0x88;
    first[0].runs = 0x80 | 3;
    first[0].snores = 0x80 | 2;
    first[1].snores = 0x80;
    first[9].events = 0x21;
    std::vector<Minute> second(5, Minute{.rate = 18, .spontaneous = 55, .leak = 140});
    Show(DataOf({{.day = 2, .minutes = first}, {.day = 3, .hour = 23, .minute = 10, .minutes = second}}));
    ASSERT_EQ(Shown(), (Stretch{15, 0, 15, 7}));
    const struct {
        int point;
        // ramp, leak, rate, spontaneous, events, settings, session
        std::array<UINT, 7> values;
    } cases[] = {
        // Both counts in full: 8 + 8, not 0.
        {0, {0x80, 25, 14, 70, 16, 0x80, 1}},
        {1, {0x80, 25, 14, 70, 0, 0, 1}},
        {9, {0, 25, 14, 70, 3, 0, 1}},
        {10, {0, 140, 18, 55, 0, 0, 2}},
    };
    for (const auto& c : cases)
        for (int ch = 0; ch < kWaveChannelCount; ++ch)
            EXPECT_EQ(Graph().GetChannel(ch).GetAt(c.point), c.values[static_cast<std::size_t>(ch)])
                << "point " << c.point << ", channel " << ch;
    // One minute after each session's start.
    EXPECT_EQ(Graph().GetTimeAt(0), CMyOleDateTime(2026, 3, 2, 22, 1, 0));
    EXPECT_EQ(Graph().GetTimeAt(9), CMyOleDateTime(2026, 3, 2, 22, 10, 0));
    EXPECT_EQ(Graph().GetTimeAt(10), CMyOleDateTime(2026, 3, 3, 23, 11, 0));
    EXPECT_EQ(Report().GetSessions().size(), 2u);
    // 16 + 3 events over 15 minutes: 76 an hour.
    EXPECT_EQ(Text("Detected events", "Apneas + Hypopneas :"), "19            \t76.0");
}

TEST_F(WaveFormsReport, OnlyTheRecordedMinutesAreAddedAndCounted) {
    const struct {
        const char* what;
        int length, recorded;
    } cases[] = {
        {"every minute recorded", 30, 30},
        {"a session longer than its minutes", 60, 20},
        {"a session without minutes", 45, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CBilevelData> data =
            DataOf({{.day = 2, .minutes = NightMinutes(c.recorded, 1), .length = c.length},
                    {.day = 3, .minutes = NightMinutes(12, 2)}});
        Show(std::move(data));
        // The total counts what was added, and the second night follows the first at once.
        EXPECT_EQ(Shown().total, c.recorded + 12) << c.what;
        EXPECT_EQ(Graph().GetTotalValueCount(), Shown().total) << c.what;
        EXPECT_EQ(Graph().GetTimeAt(c.recorded), CMyOleDateTime(2026, 3, 3, 22, 1, 0)) << c.what;
        ASSERT_EQ(Report().GetSessions().size(), 2u) << c.what;
        EXPECT_EQ(RecordedMinutes(*Report().GetSessions()[0]), static_cast<std::size_t>(c.recorded)) << c.what;
    }
}

TEST_F(WaveFormsReport, TheStoredFortnightOfEitherModel) {
    // Every recorded minute of the fortnight: a day of them for the session of 25 hours, none for
    // the one of no whole minute.
    int recorded = 0;
    for (const test::SessionPlan& p : test::Fortnight()) recorded += static_cast<int>(test::MinutesOf(p).size());
    for (const auto& [model, spontaneous] : {std::pair{MORVANE_MAPLE, false}, {MORVANE_MAPLEST, true}}) {
        Show(Stored(test::Fortnight(), model));
        EXPECT_EQ(Shown(), (Stretch{recorded, 0, recorded, recorded / 2})) << model;
        EXPECT_EQ(Graph().GetChannel(kWaveSpontaneous).GetImportance(), spontaneous ? 2 : 0) << model;
        const std::vector<std::string> titles = Titles();
        EXPECT_EQ(std::find(titles.begin(), titles.end(), "Percent of spontaneous cycles") != titles.end(), spontaneous)
            << model;
        EXPECT_EQ(Text("Analysis period", "Start date :"), "03/01/2026 - 22:08") << model;
        EXPECT_EQ(Enabled(), Enabling(true, false, true)) << model;
    }
}

TEST_F(WaveFormsReport, TheFiguresAndRowsOfTheMinutesOnScreen) {
    struct Case {
        const char* what;
        DeviceType model;
        std::vector<Minute> minutes;
        const char *rateMin, *rateMax, *rateMean, *leakMin, *leakMax, *leakMean, *events;
        int rateBar, leakBar;  // the bars holding every minute (-1 none)
    };
    const auto all = [](Minute m, int n = 60) { return std::vector<Minute>(static_cast<std::size_t>(n), m); };
    std::vector<Minute> mixed = all({.rate = 10, .spontaneous = 40, .leak = 20}, 30);
    for (std::size_t i = 15; i < 30; ++i) mixed[i] = {.rate = 20, .spontaneous = 80, .leak = 30, .events = 0x11};
    const Case cases[] = {
        {"a rate of 2 and a leak at the scales' end", MORVANE_MAPLEST, all({.rate = 2, .leak = 265}), "2 bpm", "2 bpm",
         "2 bpm", "159\t2.65", "159\t2.65", "159\t2.65", "0            \t0.0", 0, 16},
        {"a rate of 31 reads beyond the scale", MORVANE_MAPLEST, all({.rate = 31, .leak = 266}), "31 bpm", ">30 bpm",
         "31 bpm", "160\t2.66", "160\t2.66", "160\t2.66", "0            \t0.0", 29, -1},
        {"a rate of 30 is its own", MORVANE_MAPLE, all({.rate = 30, .leak = 100}), "30 bpm", "30 bpm", "30 bpm",
         "60\t1.00", "60\t1.00", "60\t1.00", "0            \t0.0", 28, 6},
        // Breath-weighted: (15 x 100 + 15 x 400) / (15 x 10 + 15 x 20) = 16.7.
        {"half an hour of two rates", MORVANE_MAPLE, mixed, "10 bpm", "20 bpm", "17 bpm", "12\t0.20", "18\t0.30",
         "15\t0.25", "30            \t60.0", -1, -1},
    };
    for (const Case& c : cases) {
        Show(DataOf({{.day = 2, .hour = 22, .minute = 5, .minutes = c.minutes}}, c.model));
        const bool st = c.model == MORVANE_MAPLEST;
        std::vector<std::string> titles = {"Global Information", "Analysis period", "Respiratory Rate",
                                           "Detected events", "Leaks"};
        if (st) titles.push_back("Percent of spontaneous cycles");
        EXPECT_EQ(Titles(), titles) << c.what;
        EXPECT_EQ(Text("Global Information", "Device :"), st ? "Morvane MapleST (2.07)" : "Morvane Maple (2.07)");
        EXPECT_EQ(Text("Global Information", "Patient reference :"), "REF-0108") << c.what;
        EXPECT_EQ(Text("Analysis period", "Start date :"), "03/02/2026 - 22:06") << c.what;
        const std::string end = c.minutes.size() == 60 ? "03/02/2026 - 23:06" : "03/02/2026 - 22:36";
        EXPECT_EQ(Text("Analysis period", "End date :"), end) << c.what;
        EXPECT_EQ(Text("Respiratory Rate", "Min. :"), c.rateMin) << c.what;
        EXPECT_EQ(Text("Respiratory Rate", "Max. :"), c.rateMax) << c.what;
        EXPECT_EQ(Text("Respiratory Rate", "Aver. :"), c.rateMean) << c.what;
        EXPECT_EQ(Text("Detected events", "Apneas + Hypopneas :"), c.events) << c.what;
        EXPECT_EQ(Text("Leaks", "Min. :"), c.leakMin) << c.what;
        EXPECT_EQ(Text("Leaks", "Max. :"), c.leakMax) << c.what;
        EXPECT_EQ(Text("Leaks", "Aver. :"), c.leakMean) << c.what;
        const auto header = analysis_test::GroupRows(Report().GetReportWnd(), "Leaks");
        ASSERT_FALSE(header.empty());
        EXPECT_EQ(header.front(), (std::pair<std::string, std::string>{"", "l/min   \tl/s"}));
        const modkit::BilevelWaveStatistics& s = Report().GetStatistics();
        if (c.rateBar >= 0) {
            EXPECT_DOUBLE_EQ(s.rateShares[static_cast<std::size_t>(c.rateBar)], 100) << c.what;
        }
        double leakShares = 0;
        for (double share : s.leakSharesLMin) leakShares += share;
        // A leak beyond the bars counts in the figures, in no bar.
        EXPECT_DOUBLE_EQ(leakShares, c.leakBar == -1 && c.minutes[0].leak > 265 ? 0 : 100) << c.what;
        if (c.leakBar >= 0) {
            EXPECT_DOUBLE_EQ(s.leakSharesLMin[static_cast<std::size_t>(c.leakBar)], 100) << c.what;
        }
        // The histograms in their groups, 280 x 100: a bar at each rate from 2 to 31, at each
        // tenth of l/min from 0 to 160.
        struct Histogram {
            const char* group;
            CGraph* graph;
            double first, last;
            int bar;
        };
        for (const Histogram& h : {Histogram{"Respiratory Rate", &Report().GetRateHistogram(), 2, 31, c.rateBar},
                                   Histogram{"Leaks", &Report().GetLeakHistogram(), 0, 160, c.leakBar}}) {
            CReportWndGroup group;
            ASSERT_TRUE(Report().GetReportWnd().GetGroup(CString::FromUtf8(h.group), group)) << h.group;
            EXPECT_EQ(group.GetGraph(), h.graph) << h.group;
            EXPECT_DOUBLE_EQ(group.GetGraphWidth(), 280) << h.group;
            EXPECT_DOUBLE_EQ(group.GetGraphHeight(), 100) << h.group;
            ASSERT_EQ(h.graph->GetCurveCount(), 1) << h.group;
            const CCurve& curve = *h.graph->GetCurve(0);
            CCurveItem first, last;
            curve.GetItem(0, first);
            curve.GetItem(curve.GetItemCount() - 1, last);
            EXPECT_DOUBLE_EQ(first.GetX(), h.first) << h.group;
            EXPECT_DOUBLE_EQ(last.GetX(), h.last) << h.group;
            if (h.bar >= 0) {
                CCurveItem bar;
                curve.GetItem(h.bar, bar);
                EXPECT_DOUBLE_EQ(bar.GetY(), 100) << h.group << " " << c.what;
            }
        }
    }
    // The MapleST's spontaneous cycles, rounded, and the blank row that closes the group.
    const auto rows = analysis_test::GroupRows(Report().GetReportWnd(), "Detected events");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().second, "Number   \tIndex (evts/h)");
    Show(DataOf({{.minutes = mixed}}, MORVANE_MAPLEST));
    EXPECT_EQ(Text("Percent of spontaneous cycles", "Min. :"), "40");
    EXPECT_EQ(Text("Percent of spontaneous cycles", "Max. :"), "80");
    EXPECT_EQ(Text("Percent of spontaneous cycles", "Aver. :"), "60");
    const auto spontaneous = analysis_test::GroupRows(Report().GetReportWnd(), "Percent of spontaneous cycles");
    ASSERT_EQ(spontaneous.size(), 4u);
    EXPECT_EQ(spontaneous.back(), (std::pair<std::string, std::string>{"", ""}));
}

TEST_F(WaveFormsReport, NoDataNoSessionAndNoNight) {
    GiveData(DataOf({}));
    View().SwitchChildReport(AR_WAVEFORMS);
    driver.Pump();
    ASSERT_TRUE(Report().GetSafeHwnd());
    EXPECT_EQ(Titles(), std::vector<std::string>{"No data available"});

    Show(DataOf(ThreeNights()));
    ChooseNoNight();
    EXPECT_EQ(Titles(), std::vector<std::string>{"Please select a period to analyze"});
    EXPECT_EQ(Shown().total, 0);
    // Nothing on screen: every figure 0, the index over one hour.
    const modkit::BilevelWaveStatistics& s = Report().GetStatistics();
    EXPECT_EQ(s.events, 0u);
    EXPECT_DOUBLE_EQ(s.rateMin, 0);
    EXPECT_DOUBLE_EQ(s.leakMin, 0);
    EXPECT_DOUBLE_EQ(s.spontaneousMin, 0);
    EXPECT_EQ(modkit::morvane::WaveFormsText::StretchCount(0, 0), CString(u"0            \t0.0"));
    EXPECT_EQ(Enabled(), Enabling(false, false, false));
    EXPECT_EQ(Frame().PeriodText(), CString());
    // No exclusion switch on this report.
    EXPECT_FALSE(Frame().ExcludeCheck().GetSafeHwnd());
}

TEST_F(WaveFormsReport, WhatIsEnabledBySize) {
    struct Case {
        const char* what;
        int minutes;
        bool zoom, position, output;
    };
    const Case cases[] = {
        {"an hour", 60, false, false, true},
        {"an hour and a minute", 61, true, false, true},
        {"two minutes", 2, false, false, true},
        {"one minute", 1, false, false, false},
    };
    for (const Case& c : cases) {
        Show(DataOf({{.minutes = NightMinutes(c.minutes, 1)}}));
        EXPECT_EQ(Enabled(), Enabling(c.zoom, c.position, c.output)) << c.what;
    }
}

TEST_F(WaveFormsReport, ANightOf480MinutesZoomedAndMoved) {
    Show(DataOf({{.minutes = NightMinutes(480, 1)}}));
    EXPECT_EQ(Report().GetDlgCtrlID(), 968);
    EXPECT_EQ(Shown(), (Stretch{480, 0, 480, 240}));
    EXPECT_EQ(Info(Frame().ZoomBar()), (BarInfo{60, 539, 60, 480}));
    struct Step {
        bool zoomBar;
        UINT code;  // a scroll code, or a button's command
        Stretch after;
    };
    const Step steps[] = {
        // At 480 zooming out does nothing.
        {true, WaveFormsFrame::kIdZoomOut, {480, 0, 480, 240}},
        // 420 minutes centred on the cursor.
        {true, WaveFormsFrame::kIdZoomIn, {480, 30, 420, 240}},
        {true, SB_LEFT, {480, 210, 60, 240}},
        // A page of the position bar moves a whole window; the cursor follows to its first minute.
        {false, SB_PAGERIGHT, {480, 270, 60, 270}},
        {false, SB_RIGHT, {480, 420, 60, 420}},
        {false, SB_LINERIGHT, {480, 420, 60, 420}},
        // Back to the start: the cursor comes to the last minute shown.
        {false, SB_LEFT, {480, 0, 60, 59}},
        // Zoomed out again around the cursor, kept inside the night.
        {true, SB_PAGERIGHT, {480, 0, 120, 59}},
        {true, SB_RIGHT, {480, 0, 480, 59}},
    };
    for (const Step& s : steps) {
        if (s.code == WaveFormsFrame::kIdZoomIn || s.code == WaveFormsFrame::kIdZoomOut)
            Command(s.code);
        else
            Scroll(s.zoomBar ? Frame().ZoomBar() : Frame().PositionBar(), s.code);
        EXPECT_EQ(Shown(), s.after) << s.code << " " << s.after.count;
        EXPECT_EQ(Info(Frame().ZoomBar()).pos, s.after.count);
        EXPECT_EQ(Info(Frame().PositionBar()), (BarInfo{0, 479, s.after.count, s.after.start}));
        EXPECT_EQ(Frame().PositionBar().IsWindowEnabled() != FALSE, s.after.count < 480);
        EXPECT_EQ(Text("Analysis period", "Analysis duration :"),
                  CString::Formatted(u"%02dh%02d", s.after.count / 60, s.after.count % 60).ToUtf8());
    }
}

TEST_F(WaveFormsReport, ThumbDragsFollowLiveOnlyBelowTwelveHours) {
    for (const auto& [zoomIns, live] : {std::pair{11, true}, {9, false}}) {
        Show(DataOf(ThreeNights()));
        for (int k = 0; k < zoomIns; ++k) Command(WaveFormsFrame::kIdZoomIn);
        const int shown = Shown().count;
        ASSERT_EQ(shown < 720, live) << shown;
        EXPECT_EQ(DragPositionThumb(100), (std::pair{live ? 100 : 0, 100})) << shown;
    }
}

TEST_F(WaveFormsReport, TheTooltipShowsTheValuesAndStaysWhereThereAreNone) {
    Show(DataOf(ThreeNights()));
    ASSERT_NE(Frame().ToolTip(), nullptr);
    Graph().SetCursorPosInDtArray(10);
    driver.Press(&Report(), In(kWaveSession, 0.75));
    EXPECT_NE(Graph().GetCursorPosInDtArray(), 10);
    ASSERT_TRUE(Frame().ToolTip()->IsTipShown());
    // The third night's session number.
    EXPECT_EQ(Frame().ToolTip()->GetShownText(), CString(u"3"));
    // Outside every channel the tip keeps what it showed.
    driver.Move(&Report(), CPoint(2, 2), MK_LBUTTON);
    EXPECT_TRUE(Frame().ToolTip()->IsTipShown());
    EXPECT_EQ(CString(Frame().ToolTipText()), CString(u"3"));
    driver.Release(&Report(), CPoint(2, 2));
    EXPECT_FALSE(Frame().ToolTip()->IsTipShown());
    // The right button shows the values without moving the cursor: the first night's session.
    Graph().SetCursorPosInDtArray(10);
    driver.Press(&Report(), In(kWaveSession, 0.1), MK_RBUTTON);
    EXPECT_EQ(Graph().GetCursorPosInDtArray(), 10);
    EXPECT_EQ(Frame().ToolTip()->GetShownText(), CString(u"1"));
    // The curves give no value tag: the tip stays as it is.
    driver.Move(&Report(), In(kWaveRate, 0.5), MK_RBUTTON);
    EXPECT_EQ(Frame().ToolTip()->GetShownText(), CString(u"1"));
    driver.Release(&Report(), In(kWaveSession, 0.1), MK_RBUTTON);
}

TEST_F(WaveFormsReport, TheLayoutOfTheGraphTheListAndTheBand) {
    Show(DataOf(ThreeNights()));
    CRect client;
    Report().GetClientRect(&client);
    // The whole client, every control inside it.
    const int w = client.Width();
    const int t = (w / 3) * 2;
    const CRect list = RectOf(Report().GetReportWnd());
    EXPECT_EQ(list.left, t + 5);
    EXPECT_EQ(list.Width(), w - t - 5);
    EXPECT_EQ(list.top, client.top);
    EXPECT_EQ(list.bottom, client.bottom - 40);
    ExpectTheBand(0);
    // The graph 2 x (W / 3) wide from the left edge, the band's 40 pixels below it.
    const CRect graph = Graph().GetChannel(kWaveRate).GetRectDisplayDC();
    EXPECT_GE(graph.left, 0);
    EXPECT_LE(graph.right, t);
    EXPECT_LE(list.right, client.right);
}

TEST_F(WaveFormsReport, ThePeriodTextOfThePdfButton) {
    struct Case {
        int hour, minute, minutes, zoomIns;
        const char* text;
    };
    const Case cases[] = {
        // 8 hours 5 minutes from 22:05 on the 15th: the first minute is stamped a minute after the start.
        {22, 4, 485, 0, "20260315@22H05_8h5min."},
        // 65 minutes centred on the cursor: from minute 210, 01:35 on the 16th.
        {22, 4, 485, 7, "20260316@01H35_1h5min."},
        {23, 59, 59, 0, "20260316@00H00_0h59min."},
    };
    CQLDataPatient patient;
    patient.m_PatientInfo.m_sLastName = u"Martin";
    patient.m_PatientInfo.m_sFirstName = u"Claire";
    frame->patient = &patient;
    for (const Case& c : cases) {
        Show(DataOf({{.day = 15, .hour = c.hour, .minute = c.minute, .minutes = NightMinutes(c.minutes, 1)}}));
        for (int k = 0; k < c.zoomIns; ++k) Command(WaveFormsFrame::kIdZoomIn);
        EXPECT_EQ(Frame().PeriodText().ToUtf8(), c.text);
    }
    // The view names the document after the period the report sent, and takes the print; a
    // period text nobody takes is freed by the sender (the sanitizer build checks both).
    driver.QueueFileAnswer(std::nullopt);
    Command(WaveFormsFrame::kIdPdf);
    ASSERT_FALSE(driver.FileQuestions().empty());
    const std::string name = driver.FileQuestions().back().fileName.ToUtf8();
    EXPECT_NE(name.find("Martin"), std::string::npos) << name;
    EXPECT_NE(name.find("20260316@00H00_0h59min..pdf"), std::string::npos) << name;
    EXPECT_TRUE(PrintReachesTheSpooler());
    EXPECT_EQ(modkit::morvane::SendPeriodText(nullptr, u"x"), 0);
    EXPECT_EQ(Report().SendMessage(UM_WAVEFORMS_REFRESH, 0, 0), 1);
    frame->patient = nullptr;
}

TEST_F(WaveFormsReport, TheJapaneseListInItsFontAndNormalStyle) {
    Settings("[UI]\r\nLang=1041\r\n");
    frame->DestroyWindow();
    driver.Pump();
    Make();
    Show(DataOf({{.minutes = NightMinutes(90, 1)}}));
    CReportWndGroup group;
    ASSERT_TRUE(Report().GetReportWnd().GetGroup(u"Respiratory Rate", group));
    const CTextBox* text = group.GetItems().at(0).GetTextProperties();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetFont(), CString(u"MS Mincho"));
    EXPECT_EQ(text->GetFontStyle(), TXT_FONT_NORMAL);
}

class WaveFormsPdf : public WaveFormsReport {
protected:
    void SetUp() override {
        WaveFormsReport::SetUp();
        m_keepDocuments = true;
    }
};

TEST_F(WaveFormsPdf, EveryMinuteTwelveHoursAPageThenTheList) {
    Show(DataOf(ThreeNights()));
    const std::string pdf = WritePdf("bilevel-waveforms.pdf", false);
    // 1265 minutes: two pages of waveforms, then the list.
    ASSERT_EQ(pdfprobe::PageCount(pdf), 3);
    const std::string text = pdfprobe::Text(pdf, 0);
    for (const char* expected :
         {"Global Information", "Analysis period", "Respiratory Rate", "Detected events", "Leaks",
          "Percent of spontaneous cycles", "Morvane MapleST (2.07)", "REF-0108", "21h05"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    const std::string first = pdfprobe::Text(pdf, 1);
    EXPECT_NE(first.find("Spontaneous"), std::string::npos) << first;
}

TEST_F(WaveFormsPdf, TheStretchOnScreenOnItsPageThenTheList) {
    Show(DataOf(ThreeNights(), MORVANE_MAPLE));
    for (int k = 0; k < 18; ++k) Command(WaveFormsFrame::kIdZoomIn);
    ASSERT_EQ(Shown().count, 185);
    const std::string events = Text("Detected events", "Apneas + Hypopneas :");
    const std::string pdf = WritePdf("bilevel-waveforms-displayed.pdf", true);
    ASSERT_EQ(pdfprobe::PageCount(pdf), 2);
    const std::string list = pdfprobe::Text(pdf, 2);
    EXPECT_NE(list.find("03h05"), std::string::npos) << list;
    EXPECT_NE(list.find(events.substr(0, events.find(' '))), std::string::npos) << events;
    EXPECT_EQ(list.find("Percent of spontaneous cycles"), std::string::npos);
    EXPECT_NE(pdfprobe::Text(pdf, 1).find("Respiratory Rate"), std::string::npos);
}

TEST_F(WaveFormsReport, PicturesOfAWeekAndOfAZoomedHourWithItsTooltip) {
    std::vector<NightPlan> week;
    for (int d = 1; d <= 7; ++d)
        week.push_back({.day = d, .minute = 7 * d, .minutes = NightMinutes(360 + 20 * d, d, d == 3 ? 90 : -1)});
    Show(DataOf(week));
    EXPECT_TRUE(shots::Save(driver.Grab(&Report()), "bilevel-waveforms-week.png"));

    Show(DataOf({{.day = 4, .hour = 21, .minute = 45, .minutes = NightMinutes(465, 3, 150)}}));
    EXPECT_TRUE(SaveZoomedHourWithTip(150, kWaveSession, "bilevel-waveforms-hour.png"));
}

}  // namespace
}  // namespace bilevel
