// The Osprey waveforms report in the analysis view, driven offscreen: the minutes of the selected
// nights in the graph, zoom and position by the buttons and both bars (thumb drags below and at
// the tracking limit), the controls' enabling, clicks with and without modifier keys, the value
// tooltip, the exclusion switch, the text report's groups and rows, the period text sent to the
// view, both PDF writers read back through poppler, and pictures of a night, a week and a zoomed
// hour.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/records/CQLDataPatient.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/osprey/analysis/COspreyWaveFormsReport.h"
#include "modules/osprey/data/COspreySettings.h"
#include "tests/modules/kit/analysis/MorvaneWaveFormsFixture.h"
#include "tests/modules/osprey/analysis/AnalysisFixture.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace osprey {
namespace {

using modkit::morvane::BarInfo;
using modkit::morvane::WaveFormsFrame;
using test::Minute;

// A night's recorded minutes: pressure waving between 6 and 14 cmH2O, leaks between 0.1 and 0.6
// l/s, with `leakyFrom` to `leakyTo` far above the leak limit, events now and then, the ramp in
// the first quarter hour, and a settings change at `changeAt` (none below 0).
std::vector<Minute> NightMinutes(int count, int seed, int leakyFrom = -1, int leakyTo = -1, int changeAt = -1) {
    // Values are in device units: pressure in tenths of cmH2O, leak in hundredths of l/s. The
    // result depends only on the arguments, so expected figures and pictures repeat from run to
    // run; seed shifts the waves and the event minutes to make nights differ.
    std::vector<Minute> out;
    for (int j = 0; j < count; ++j) {
        Minute m;
        // Swings between 60 and 140, that is 6.0 to 14.0 cmH2O; the cast drops the fraction.
        m.pressure = static_cast<short>(100 + 40 * std::sin((j + seed * 31) / 47.0));
        m.leak = static_cast<short>(35 + 25 * std::sin((j + seed * 7) / 13.0));
        // The range is half open: 120 to 180 marks 60 minutes, 120 through 179. With both defaults
        // at -1 no minute fits. It must follow the sine, which it overwrites.
        if (j >= leakyFrom && j < leakyTo) m.leak = 220;
        if ((j + seed) % 37 == 0) m.event = 0x01;
        // The event minute packs two counts: the low four bits for obstructive apneas, the high
        // four for central ones. The OR keeps an obstructive event that falls in the same minute,
        // giving 0x11.
        if ((j + seed) % 89 == 0) m.event = static_cast<short>(m.event | 0x10);
        if ((j + seed) % 23 == 0) m.snoring = 2;
        // Bit 0x80 of the snoring value marks the ramp and the low seven bits are the count, so a
        // snoring minute inside the ramp reads 0x82.
        if (j < 15) m.snoring = static_cast<short>(m.snoring | 0x80);
        if ((j + seed) % 51 == 0) m.flow = 1;
        // Bit 0x80 of the flow value marks a settings change, beside the run count in the low
        // seven bits. The default changeAt of -1 matches no j.
        if (j == changeAt) m.flow = static_cast<short>(m.flow | 0x80);
        // The status steps through 0, 1, 2 and 3, half an hour each, and starts again after two
        // hours.
        m.status = static_cast<short>((j / 30) % 4);
        out.push_back(m);
    }
    return out;
}

// One night to be turned into a session by DataOf. The day is a day of March 2026, and the night
// starts at 22:00 unless told otherwise.
struct NightPlan {
    int day;
    int hour = 22, minute = 0;
    std::vector<Minute> minutes;
    // This goes into the session header as it stands and is not counted from the minutes, so a
    // plan that uses changeAt has to set it to match.
    BYTE settingsChanges = 0;
};

// Builds the document data the way a download would leave it: settings, then one session per plan,
// each parsed from a raw record. The header's event totals are summed from the same minutes, so
// header and minute channels agree.
std::unique_ptr<COspreyData> DataOf(const std::vector<NightPlan>& nights) {
    auto data = std::make_unique<COspreyData>();
    data->SetDeviceType(MORVANE_CEDAR);
    // A reference into the data object, so the setters below change the data's own settings; the
    // report prints the version and the patient reference from them.
    COspreySettings& current = *data->GetCurrentSettings();
    current.SetDeviceType(MORVANE_CEDAR);
    current.SetSoftVersion(u"3.12");
    current.SetPatientReference(u"REF-0042");
    // Sessions are numbered in the order of the plans, from 1. The click test counts on this when
    // it expects the third night to show 3.
    unsigned number = 1;
    for (const NightPlan& n : nights) {
        test::SessionPlan plan{.day = n.day,
                               .hour = n.hour,
                               .minute = n.minute,
                               .minutes = static_cast<int>(n.minutes.size()),
                               .settingsChanges = n.settingsChanges};
        test::SessionHeader h = test::HeaderOf(plan);
        for (const Minute& m : n.minutes) {
            // The masks take the marker bits and the neighbouring count out of the sums: event
            // 0x11 adds one obstructive and one central apnea, snoring 0x82 adds 2, and flow 0x81
            // adds 1.
            h.obstructiveApneas = static_cast<WORD>(h.obstructiveApneas + (m.event & 0x0F));
            h.centralApneas = static_cast<WORD>(h.centralApneas + ((m.event >> 4) & 0x0F));
            h.snorings = static_cast<WORD>(h.snorings + (m.snoring & 0x7F));
            h.runs = static_cast<WORD>(h.runs + (m.flow & 0x7F));
        }
        const std::vector<BYTE> record = test::SessionRecord(h, n.minutes);
        data->AddSession(COspreySession(number++, record.data(), record.size(), 72, 0, 0));
    }
    return data;
}

// Three nights: one with a settings change, one with an hour of leaks above the limit.
std::vector<NightPlan> ThreeNights() {
    // 420, 380 and 465 minutes make 1265, or 21h05. Several tests below are computed from that
    // total and from the third night starting at minute 800, so a change of a length here changes
    // their numbers.
    return {{.day = 2, .minutes = NightMinutes(420, 1)},
            {.day = 3, .hour = 23, .minute = 10, .minutes = NightMinutes(380, 2, -1, -1, 200), .settingsChanges = 1},
            {.day = 4, .hour = 21, .minute = 45, .minutes = NightMinutes(465, 3, 120, 180)}};
}

// Fixture for the report inside its view: the tests fill the frame's document, press the report's
// own controls and read back the graph window, the bars and the text rows.
class WaveFormsReport : public analysis_test::MorvaneWaveFormsTestOf<test::OspreyViewTest, COspreyWaveFormsReport> {
protected:
    WaveFormsReport() : MorvaneWaveFormsTestOf(1200, 760) {}

    // The frame keeps ownership and the view gets a bare pointer through the message. The
    // assignment drops the earlier document, so the message has to follow at once, before anything
    // makes the view use the old pointer.
    COspreyData* GiveData(std::unique_ptr<COspreyData> data) {
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()), 0);
        // The report is chosen after the data is in place, and the pump then lets pending messages
        // run, so that callers see the finished state.
        View().SwitchChildReport(AR_WAVEFORMS);
        driver.Pump();
        return dynamic_cast<COspreyData*>(frame->document.get());
    }
};

TEST_F(WaveFormsReport, TwoNightsFillTheGraphAndTheZoomButtonsNarrowItOnTheCursor) {
    GiveData(DataOf({{.day = 2, .minutes = NightMinutes(420, 1)}, {.day = 3, .minutes = NightMinutes(380, 2)}}));
    ASSERT_TRUE(Report().GetSafeHwnd());
    EXPECT_EQ(Report().GetDlgCtrlID(), 968);
    // A Stretch reads total, first minute shown, minutes shown, cursor. The two nights make 420 +
    // 380 = 800 minutes, with the cursor in the middle at 400.
    EXPECT_EQ(Shown(), (Stretch{800, 0, 800, 400}));
    // The zoom bar holds the number of minutes shown, from 60 up. A scroll bar's thumb can reach
    // its maximum less the page plus one, so the range ends at 800 + 60 - 1 = 859 to let the
    // position reach 800.
    EXPECT_EQ(Info(Frame().ZoomBar()), (BarInfo{60, 859, 60, 800}));
    EXPECT_EQ(Info(Frame().PositionBar()).page, 800);

    struct Step {
        UINT command;
        Stretch after;
    };
    // A zoom step takes away or gives back 60 minutes and centres the window on the cursor: 740
    // minutes around 400 start at 400 - 370 = 30, and 680 start at 400 - 340 = 60.
    const Step steps[] = {
        {WaveFormsFrame::kIdZoomIn, {800, 30, 740, 400}},
        {WaveFormsFrame::kIdZoomIn, {800, 60, 680, 400}},
        {WaveFormsFrame::kIdZoomOut, {800, 30, 740, 400}},
        {WaveFormsFrame::kIdZoomOut, {800, 0, 800, 400}},
        // At N already: the same window again.
        {WaveFormsFrame::kIdZoomOut, {800, 0, 800, 400}},
    };
    for (const Step& s : steps) {
        Command(s.command);
        EXPECT_EQ(Shown(), s.after) << s.after.count;
        // The position bar covers minutes 0 to 799 with the shown count as its page, so its
        // furthest position is the total less the count.
        EXPECT_EQ(Info(Frame().PositionBar()), (BarInfo{0, 799, s.after.count, s.after.start}));
        // The text report follows the window, not the whole selection: 740 minutes read 12h20.
        EXPECT_EQ(Text("Analysis period", "Analysis duration :"),
                  CString::Formatted(u"%02dh%02d", s.after.count / 60, s.after.count % 60).ToUtf8());
    }
}

// Sixty minutes is the smallest window, so a selection of just that length leaves nothing to zoom,
// while one more minute does. A single minute also turns the output off.
TEST_F(WaveFormsReport, WhatIsEnabledBySize) {
    struct Case {
        const char* what;
        std::vector<NightPlan> nights;
        bool zoom, position, output;
    };
    const Case cases[] = {
        {"an hour", {{.day = 2, .minutes = NightMinutes(60, 1)}}, false, false, true},
        {"an hour and a minute", {{.day = 2, .minutes = NightMinutes(61, 1)}}, true, false, true},
        {"one minute", {{.day = 2, .minutes = NightMinutes(1, 1)}}, false, false, false},
    };
    // The cases run in the same view one after the other, so controls disabled by one case must
    // come back in the next.
    for (const Case& c : cases) {
        GiveData(DataOf(c.nights));
        EXPECT_EQ(Enabled(), Enabling(c.zoom, c.position, c.output)) << c.what;
        EXPECT_TRUE(Frame().ExcludeCheck().IsWindowEnabled()) << c.what;
    }
    // Zoomed in, the position bar has somewhere to go.
    GiveData(DataOf({{.day = 2, .minutes = NightMinutes(300, 1)}}));
    // 300 minutes less one step leaves 240 shown and 60 minutes to move over.
    Command(WaveFormsFrame::kIdZoomIn);
    EXPECT_TRUE(Frame().PositionBar().IsWindowEnabled());
}

TEST_F(WaveFormsReport, NoNightSelectedEmptiesTheGraphAndDisablesTheControls) {
    GiveData(DataOf(ThreeNights()));
    // A day on which none of the three nights starts, so the period chosen on the graph is empty
    // as well before the selection is cleared.
    ChooseOnGraph(CMyOleDateTime(2026, 3, 20, 0, 0, 0), CMyOleDateTime(2026, 3, 20, 0, 0, 0));
    ChooseNoNight();
    // The prompt takes the place of the usual groups; it is the one title left.
    EXPECT_EQ(Titles(), std::vector<std::string>{"Please select a period to analyze"});
    EXPECT_EQ(Shown().total, 0);
    EXPECT_EQ(Enabled(), Enabling(false, false, false));
    // The exclusion switch does not depend on there being data, unlike zoom, position and output.
    EXPECT_TRUE(Frame().ExcludeCheck().IsWindowEnabled());
}

// A selected night with no minutes differs from no night: the groups stay, with blank dates, a
// zero duration and dashes for a pressure that cannot be worked out.
TEST_F(WaveFormsReport, NightsWithoutARecordedMinuteGiveAnEmptyPeriod) {
    GiveData(DataOf({{.day = 2, .minutes = {}}}));
    EXPECT_EQ(Shown().total, 0);
    EXPECT_EQ(Text("Analysis period", "Start date :"), "");
    EXPECT_EQ(Text("Analysis period", "End date :"), "");
    EXPECT_EQ(Text("Analysis period", "Analysis duration :"), "00h00");
    EXPECT_EQ(Text("Pressure", "Pressure efficient more than 90 % of time :"), "--");
    EXPECT_EQ(Frame().PeriodText(), CString());
}

TEST_F(WaveFormsReport, TheGroupsOfTheDisplayedMinutes) {
    // 90 minutes at 10 cmH2O with three obstructive events, the lowest leak 0.25 l/s.
    std::vector<Minute> minutes(90, Minute{.pressure = 100, .leak = 40});
    // Three events in 90 minutes give an index of 3 / 1.5 h = 2.0 an hour.
    minutes[10].event = 1;
    minutes[20].event = 1;
    minutes[30].event = 1;
    minutes[40].leak = 25;
    GiveData(DataOf({{.day = 2, .hour = 22, .minute = 5, .minutes = minutes}}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Global Information", "Analysis period", "Pressure",
                                                  "Detected events", "Leaks"}));
    EXPECT_EQ(Text("Global Information", "Device :"), "Morvane Cedar (3.12)");
    EXPECT_EQ(Text("Global Information", "Patient reference :"), "REF-0042");
    // The first block is stamped one minute after the session's start at 22:05. The end is that
    // stamp plus the duration, 22:06 + 01h30 = 23:36.
    EXPECT_EQ(Text("Analysis period", "Start date :"), "03/02/2026 - 22:06");
    EXPECT_EQ(Text("Analysis period", "End date :"), "03/02/2026 - 23:36");
    EXPECT_EQ(Text("Analysis period", "Analysis duration :"), "01h30");
    EXPECT_EQ(Text("Pressure", "Min. :"), "10.0 cmH2O");
    EXPECT_EQ(Text("Pressure", "Pressure efficient more than 90 % of time :"), "10.0 cmH2O");
    // Count and hourly index share one value text, the count padded with blanks and a tab before
    // the index. The comparison is exact, so the padding matters.
    EXPECT_EQ(Text("Detected events", "OBS AH :"), "3            \t2.0");
    EXPECT_EQ(Text("Detected events", "CNT AH :"), "0            \t0.0");
    // The leak appears twice, in l/min and in l/s: 0.25 l/s times 60 is 15, and 0.40 times 60 is
    // 24.
    EXPECT_EQ(Text("Leaks", "Min. :"), "15\t0.25");
    EXPECT_EQ(Text("Leaks", "Max. :"), "24\t0.40");
    const auto rows = analysis_test::GroupRows(Report().GetReportWnd(), "Detected events");
    ASSERT_FALSE(rows.empty());
    // The group opens with a row that carries the column headings in its value, and closes with an
    // empty row.
    EXPECT_EQ(rows.front().second, "Number   \tIndex (evts/h)");
    EXPECT_EQ(rows.back(), (std::pair<std::string, std::string>{"", ""}));
}

// The percentage goes into the caption and into the calculation, while the language picks font and
// style.
TEST_F(WaveFormsReport, SettingsFileCriteriaAndLanguage) {
    struct Case {
        const char* what;
        const char* settings;
        const char* caption;
        const char* font;
        int style;
    };
    const Case cases[] = {
        {"TimePercent above 100 reads as 90", "[Compliance]\r\nTimePercent=150\r\n",
         "Pressure efficient more than 90 % of time :", "Arial", TXT_FONT_BOLD},
        {"TimePercent of its own", "[Compliance]\r\nTimePercent=95\r\n",
         "Pressure efficient more than 95 % of time :", "Arial", TXT_FONT_BOLD},
        {"Japanese: MS Mincho, values in normal style", "[UI]\r\nLang=1041\r\n",
         "Pressure efficient more than 90 % of time :", "MS Mincho", TXT_FONT_NORMAL},
    };
    // With one pressure throughout, 10.0 cmH2O is the answer at any percentage, so the cases
    // differ in caption and font alone.
    std::vector<Minute> minutes(90, Minute{.pressure = 100, .leak = 40});
    for (const Case& c : cases) {
        Settings(c.settings);
        // The window is destroyed and made again so that the report is built with the new settings
        // in force. The Japanese case names no TimePercent and expects 90, so the 95 of the case
        // before must not linger.
        frame->DestroyWindow();
        driver.Pump();
        Make();
        GiveData(DataOf({{.day = 2, .minutes = minutes}}));
        EXPECT_EQ(Text("Pressure", c.caption), "10.0 cmH2O") << c.what;
        // The font is read from the first item of the Pressure group; the group is fetched anew
        // because the window it came from is replaced in each round.
        CReportWndGroup group;
        ASSERT_TRUE(Report().GetReportWnd().GetGroup(u"Pressure", group)) << c.what;
        const CTextBox* text = group.GetItems().at(0).GetTextProperties();
        ASSERT_NE(text, nullptr) << c.what;
        EXPECT_EQ(text->GetFont(), CString::FromUtf8(c.font)) << c.what;
        EXPECT_EQ(text->GetFontStyle(), c.style) << c.what;
    }
}

TEST_F(WaveFormsReport, EveryDisplayedMinuteExcludedGivesZerosAndNoEffectivePressure) {
    // A leak of 2.0 l/s puts all 90 minutes above the limit, and an event in each gives 90 / 1.5 h
    // = 60.0 an hour before the exclusion.
    std::vector<Minute> minutes(90, Minute{.pressure = 100, .leak = 200, .event = 1});
    GiveData(DataOf({{.day = 2, .minutes = minutes}}));
    EXPECT_EQ(Text("Detected events", "OBS AH :"), "90            \t60.0");
    // SetCheck changes the box without the notification a click would send, so the command follows
    // to make the report take the new state.
    Frame().ExcludeCheck().SetCheck(BST_CHECKED);
    Command(WaveFormsFrame::kIdExclude);
    EXPECT_TRUE(Report().GetWaveFormGraph().IsDisableMaskON());
    EXPECT_EQ(Text("Detected events", "OBS AH :"), "0            \t0.0");
    // No valid minute is left to average over; the figures fall to zero, and the effective
    // pressure to dashes.
    EXPECT_EQ(Text("Pressure", "Min. :"), "0.0 cmH2O");
    EXPECT_EQ(Text("Pressure", "Aver. :"), "0.0 cmH2O");
    EXPECT_EQ(Text("Pressure", "Pressure efficient more than 90 % of time :"), "--");
    EXPECT_EQ(Text("Leaks", "Aver. :"), "0\t0.00");
    // The switch stays across a new selection, and off again gives the figures back.
    GiveData(DataOf({{.day = 2, .minutes = minutes}}));
    // The box was not touched after the new data arrived, so these zeros come from the state the
    // report kept.
    EXPECT_EQ(Text("Detected events", "OBS AH :"), "0            \t0.0");
    Frame().ExcludeCheck().SetCheck(BST_UNCHECKED);
    Command(WaveFormsFrame::kIdExclude);
    EXPECT_EQ(Text("Detected events", "OBS AH :"), "90            \t60.0");
}

TEST_F(WaveFormsReport, TheSwitchLeavesOutTheLeakyHour) {
    GiveData(DataOf({{.day = 4, .minutes = NightMinutes(465, 3, 120, 180)}}));
    // Held by value, since the switch makes the report work out its statistics again.
    const WaveFormStatistics all = Report().GetStatistics();
    Frame().ExcludeCheck().SetCheck(BST_CHECKED);
    Command(WaveFormsFrame::kIdExclude);
    const WaveFormStatistics valid = Report().GetStatistics();
    EXPECT_EQ(all.validMinutes, 465);
    // The 60 minutes from 120 to 179 drop out: 465 - 60 = 405. The other leaks stay at or below 60
    // hundredths, hence the bound of 100 further down.
    EXPECT_EQ(valid.validMinutes, 405);
    EXPECT_DOUBLE_EQ(all.highestLeak, 220);
    EXPECT_LT(valid.highestLeak, 100);
}

TEST_F(WaveFormsReport, ThePositionBarMovesTheStretchAndKeepsTheCursorInside) {
    GiveData(DataOf(ThreeNights()));
    const int n = Shown().total;
    ASSERT_EQ(n, 1265);
    for (int k = 0; k < 18; ++k) Command(WaveFormsFrame::kIdZoomIn);
    // Eighteen steps of 60 leave 1265 - 1080 = 185 minutes. The cursor is at 1265 / 2 = 632, and
    // half the window, 92 in whole minutes, lies before it.
    ASSERT_EQ(Shown(), (Stretch{n, 632 - 92, 185, 632}));
    struct Step {
        UINT code;
        Stretch after;
    };
    // Each step starts where the one before ended. A page is the window's 185 minutes, so 540 +
    // 185 = 725; the furthest start is 1265 - 185 = 1080. The last step shows that an arrow to the
    // right also moves by a full window.
    const Step steps[] = {
        // A page right leaves the cursor behind: it comes to the first minute shown.
        {SB_PAGERIGHT, {n, 725, 185, 725}},
        // The end: the stretch stops at N - C, the cursor at its first minute.
        {SB_RIGHT, {n, n - 185, 185, n - 185}},
        // A step right at the end sets the same position again.
        {SB_PAGERIGHT, {n, n - 185, 185, n - 185}},
        // Back to the start: the cursor comes to the last minute shown.
        {SB_LEFT, {n, 0, 185, 184}},
        // At the left end an arrow does nothing.
        {SB_LINELEFT, {n, 0, 185, 184}},
        {SB_LINERIGHT, {n, 185, 185, 185}},
    };
    for (const Step& s : steps) {
        Scroll(Frame().PositionBar(), s.code);
        EXPECT_EQ(Shown(), s.after) << s.code;
        // The thumb must stand at the first minute shown even after a request past either end.
        EXPECT_EQ(Info(Frame().PositionBar()).pos, s.after.start) << s.code;
    }
}

// Twelve hours are 720 minutes. Eleven steps leave 1265 - 660 = 605, below the limit, and nine
// leave 1265 - 540 = 725, just above it.
TEST_F(WaveFormsReport, ThumbDragsFollowLiveOnlyBelowTwelveHours) {
    GiveData(DataOf(ThreeNights()));
    struct Case {
        int zoomIns;  // from 1265 minutes, 60 each
        bool live;
    };
    for (const Case c : {Case{11, true}, {9, false}}) {
        // New data brings back the full 1265 minutes; without it the zoom steps of the second case
        // would add to those of the first.
        GiveData(DataOf(ThreeNights()));
        for (int k = 0; k < c.zoomIns; ++k) Command(WaveFormsFrame::kIdZoomIn);
        const int shown = Shown().count;
        ASSERT_EQ(shown < 720, c.live) << shown;
        // The first value is read while the thumb is still held and the second after its release.
        // Above the limit the stretch waits for the release, yet both cases end at 100.
        const auto [held, released] = DragPositionThumb(100);
        EXPECT_EQ(held, c.live ? 100 : 0) << shown;
        EXPECT_EQ(released, 100) << shown;
    }
}

TEST_F(WaveFormsReport, ClicksMoveTheCursorOnlyWithTheLeftButtonAlone) {
    GiveData(DataOf(ThreeNights()));
    struct Case {
        const char* what;
        UINT button, modifiers;
        bool moves, tip;
    };
    const Case cases[] = {
        {"left alone", MK_LBUTTON, 0, true, true},
        {"left with Ctrl", MK_LBUTTON, MK_CONTROL, false, false},
        {"left with Shift", MK_LBUTTON, MK_SHIFT, false, false},
        {"right alone shows the values", MK_RBUTTON, 0, false, true},
    };
    for (const Case& c : cases) {
        // Minute 10 lies far from the place clicked, so a moved cursor cannot be mistaken for one
        // that stayed.
        Report().GetWaveFormGraph().SetCursorPosInDtArray(10);
        // Three quarters of the way across 1265 minutes is about minute 948, in the third night,
        // which begins at 800.
        driver.Press(&Report(), In(kChannelSession, 0.75), c.button, c.modifiers);
        const int cursor = Report().GetWaveFormGraph().GetCursorPosInDtArray();
        EXPECT_EQ(cursor != 10, c.moves) << c.what;
        ASSERT_NE(Frame().ToolTip(), nullptr);
        // The tip belongs to the held button: it has to be up now and gone after the release
        // below.
        EXPECT_EQ(Frame().ToolTip()->IsTipShown() != FALSE, c.tip) << c.what;
        // The session channel's value: the third night's session number.
        if (c.tip) {
            EXPECT_EQ(Frame().ToolTip()->GetShownText(), CString(u"3")) << c.what;
        }
        driver.Release(&Report(), In(kChannelSession, 0.75), c.button, c.modifiers);
        EXPECT_FALSE(Frame().ToolTip()->IsTipShown()) << c.what;
    }
    // With the right button held, a left press neither moves the cursor nor shows anything new.
    Report().GetWaveFormGraph().SetCursorPosInDtArray(10);
    driver.Press(&Report(), In(kChannelSession, 0.75), MK_RBUTTON);
    // Sent straight to the report so that both button flags are set in one message. The point, a
    // fifth of the way across, falls in the first night, where a wrongly moved cursor would show.
    Report().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON,
                         MAKELPARAM(In(kChannelSession, 0.2).x, In(kChannelSession, 0.2).y));
    EXPECT_EQ(Report().GetWaveFormGraph().GetCursorPosInDtArray(), 10);
    EXPECT_FALSE(Frame().IsLeftDrag());
    driver.Release(&Report(), In(kChannelSession, 0.75), MK_RBUTTON);
    // Outside every channel nothing is shown.
    driver.Press(&Report(), CPoint(2, 2));
    EXPECT_FALSE(Frame().ToolTip()->IsTipShown());
    driver.Release(&Report(), CPoint(2, 2));
}

TEST_F(WaveFormsReport, AValueTagLongerThanTheBufferIsCut) {
    GiveData(DataOf({{.day = 2, .minutes = NightMinutes(120, 1)}}));
    // A counts channel whose tag is 300 characters and a number.
    CWaveFormGraph& graph = Report().GetWaveFormGraph();
    // With the value 1 the tag would come to 301 characters, well past the 255 that are kept.
    const CString longFormat = CString(std::u16string(300, u'x').c_str()) + u"%d";
    CWaveFormChannel wordy(graph, u"Wordy", CHANNEL_EVENTS, CColor(BC_BLUE, CS_RGB), Frame().GraphFont(), CString(),
                           longFormat, true, 0, 0, 1, 0, 1, true);
    // The channel must be added before the value array is sized, because a block carries one value
    // for each channel the graph has.
    graph.AddChannel(wordy);
    CArray<UINT> values;
    values.SetSize(graph.GetChannelCount());
    for (INT_PTR c = 0; c < values.GetSize(); ++c) values[c] = 1;
    // The stamps run from 22:01 to 00:00, a minute after the session's start onwards, like those
    // of the night itself.
    for (int j = 0; j < 120; ++j) {
        CMyOleDateTime t = CMyOleDateTime(2026, 3, 2, 22, 0, 0) + CMyOleDateTimeSpan(0, 0, j + 1, 0);
        graph.AddBloc(t, values, true);
    }
    Frame().ShowAllMinutes(120);
    CRect client;
    Report().GetClientRect(&client);
    // The added channel needs a place in the layout, and RDW_UPDATENOW paints at once, so both are
    // done before a press aims at it.
    Frame().Layout(client.Width(), client.Height());
    Report().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    driver.Pump();
    // The added channel comes last, hence the index one below the count.
    driver.Press(&Report(), In(graph.GetChannelCount() - 1, 0.5));
    EXPECT_EQ(std::u16string(Frame().ToolTipText()).size(), 255u);
    EXPECT_EQ(Frame().ToolTip()->GetShownText().GetLength(), 255);
    driver.Release(&Report(), In(graph.GetChannelCount() - 1, 0.5));
}

TEST_F(WaveFormsReport, APdfClickSendsThePeriodTextWhichTheViewAdopts) {
    // 465 minutes, the first block stamped 22:05 on 15 March.
    CQLDataPatient patient;
    // The names appear in the proposed file name. The patient is a local object handed over by
    // address, which is why this test sends the data message itself instead of using GiveData.
    patient.m_PatientInfo.m_sLastName = u"Martin";
    patient.m_PatientInfo.m_sFirstName = u"Claire";
    frame->document = DataOf({{.day = 15, .hour = 22, .minute = 4, .minutes = NightMinutes(465, 1)}});
    View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                       reinterpret_cast<LPARAM>(&patient));
    View().SwitchChildReport(AR_WAVEFORMS);
    driver.Pump();
    ASSERT_EQ(Shown().count, 465);
    // The view names the document after the period the report sent.
    driver.QueueFileAnswer(std::nullopt);
    // The empty answer had to be queued beforehand, as the command opens the file question before
    // it returns. The question is recorded even though no file is chosen.
    Command(WaveFormsFrame::kIdPdf);
    ASSERT_FALSE(driver.FileQuestions().empty());
    // The stamp is the first block's, 22:05, and 465 minutes are 7h45. The period ends in a dot of
    // its own, hence the two dots before pdf.
    EXPECT_EQ(driver.FileQuestions().back().fileName.ToUtf8(),
              "Martin, Claire - Waveforms - 20260315@22H05_7h45min..pdf");
    // The print button reaches the view's print: a stand-in spooler takes the document.
    EXPECT_TRUE(PrintReachesTheSpooler());
    // A period text nobody takes is freed by the sender.
    EXPECT_EQ(modkit::morvane::SendPeriodText(nullptr, u"x"), 0);
}

TEST_F(WaveFormsReport, TheViewsRefreshReloadsThePdfButton) {
    GiveData(DataOf(ThreeNights()));
    // The 1 shows that the report handled the message; the default window procedure answers 0 to
    // one it does not know.
    EXPECT_EQ(Report().SendMessage(UM_WAVEFORMS_REFRESH, 0, 0), 1);
}

TEST_F(WaveFormsReport, TheLayoutOfTheBandAndTheSwitch) {
    GiveData(DataOf(ThreeNights()));
    CRect client;
    Report().GetClientRect(&client);
    const int w = client.Width() - 8;
    // Dividing first matters, since it rounds the third down before doubling: a width of 1190
    // gives 396 * 2 = 792, where 1190 * 2 / 3 would give 793.
    const int t = (w / 3) * 2;
    const CRect report = RectOf(Report().GetReportWnd());
    EXPECT_EQ(report.left, 4 + t + 5);
    // Left edge and width add up to 4 + w, which leaves the same margin of 4 on the right as on
    // the left.
    EXPECT_EQ(report.Width(), w - t - 5);
    EXPECT_EQ(report.bottom, client.bottom - 40);
    ExpectTheBand(4);
    // A square of 15 by 15, set 5 further in than the text report and inside the 40 left free
    // below it.
    EXPECT_EQ(RectOf(Frame().ExcludeCheck()), CRect(4 + t + 10, client.bottom - 27, 4 + t + 25, client.bottom - 12));
}

TEST_F(WaveFormsReport, NewDataDropsTheSessionsOfTheOld) {
    GiveData(DataOf(ThreeNights()));
    // Makes sure that there are old sessions to drop; the check further down would mean little
    // without them.
    ASSERT_FALSE(Report().GetSessions().empty());
    // The document takes other data; the old object goes before the report hears of it.
    frame->document = DataOf({{.day = 9, .minutes = NightMinutes(100, 4)}});
    View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()), 0);
    driver.Pump();
    EXPECT_EQ(Shown().total, 100);
    // The report holds pointers to sessions owned by the data. Any kept from the old object would
    // now dangle, so the list must hold just the new night.
    ASSERT_EQ(Report().GetSessions().size(), 1u);
    EXPECT_EQ(Report().GetSessions()[0]->GetPressureChannel().size(), 100u);
}

// Adds document writing to the report fixture. The flag passed to Write chooses between the whole
// selection and the displayed stretch.
class WaveFormsPdf : public WaveFormsReport {
protected:
    void SetUp() override {
        WaveFormsReport::SetUp();
        m_keepDocuments = true;
    }
    std::string Write(const char* name, bool displayedOnly) { return WritePdf(name, displayedOnly); }
};

TEST_F(WaveFormsPdf, EveryMinuteTwelveHoursAPageThenTheText) {
    GiveData(DataOf(ThreeNights()));
    const std::string pdf = Write("osprey-waveforms.pdf", false);
    // 1265 minutes: two pages of waveforms, then the text report.
    ASSERT_EQ(pdfprobe::PageCount(pdf), 3);
    const int last = pdfprobe::PageCount(pdf);
    std::string text;
    // The pages are joined so that the search does not depend on which of them a title landed on.
    // The 21h05 is the full 1265 minutes.
    for (int p = 1; p <= last; ++p) text += pdfprobe::Text(pdf, p);
    for (const char* title : {"Global Information", "Analysis period", "Pressure", "Detected events", "Leaks",
                              "Morvane Cedar (3.12)", "REF-0042", "21h05"})
        EXPECT_NE(text.find(title), std::string::npos) << title;
    const std::string first = pdfprobe::Text(pdf, 1);
    EXPECT_NE(first.find("Leaks"), std::string::npos);
    EXPECT_NE(first.find("UA Status"), std::string::npos);
    // On paper the curves are black and the leak limit is drawn over the leaks in light red.
    const QImage page = pdfprobe::Render(pdf, 1, (m_dir / "page").string());
    ASSERT_FALSE(page.isNull());
    // Pixels are counted within a distance of the colour, since smoothed edges blend with the
    // paper. The low limits further down ask that curves and limit line are there, not for their
    // exact shape.
    int black = 0, limit = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (pdfprobe::Distance(c, QColor(0, 0, 0)) < 60) ++black;
            if (pdfprobe::Distance(c, QColor(255, 160, 160)) < 40) ++limit;
        }
    EXPECT_GT(black, 500);
    EXPECT_GT(limit, 100);
}

TEST_F(WaveFormsPdf, TheDisplayedStretchOnItsPageWithTheFiguresOnScreen) {
    GiveData(DataOf(ThreeNights()));
    // Down to 185 minutes, which fit one waveform page; 03h05 in the text is that same stretch.
    for (int k = 0; k < 18; ++k) Command(WaveFormsFrame::kIdZoomIn);
    const int shown = Shown().count;
    ASSERT_EQ(shown, 185);
    // Both figures are read before writing, so the PDF is held against what the screen showed for
    // the same stretch.
    const std::string onScreen = Text("Pressure", "Aver. :");
    const std::string events = Text("Detected events", "OBS AH :");
    const std::string pdf = Write("osprey-waveforms-displayed.pdf", true);
    ASSERT_EQ(pdfprobe::PageCount(pdf), 2);
    const std::string text = pdfprobe::Text(pdf, 2);
    EXPECT_NE(text.find("03h05"), std::string::npos);
    // Just the part before the first blank is looked for, such as 10.0 from 10.0 cmH2O, because
    // the screen text's padding and tabs need not come back the same from a PDF.
    EXPECT_NE(text.find(onScreen.substr(0, onScreen.find(' '))), std::string::npos) << onScreen;
    EXPECT_NE(text.find(events.substr(0, events.find(' '))), std::string::npos) << events;
    EXPECT_NE(pdfprobe::Text(pdf, 1).find("Pressure"), std::string::npos);
}

TEST_F(WaveFormsReport, PicturesOfANightAWeekAndAZoomedHour) {
    GiveData(DataOf({{.day = 4, .hour = 21, .minute = 45, .minutes = NightMinutes(465, 3, 120, 180)}}));
    EXPECT_TRUE(shots::Save(driver.Grab(&Report()), "osprey-waveforms-night.png"));

    std::vector<NightPlan> week;
    // The nights grow from 380 to 500 minutes and start from 22:07 to 22:49, 3080 minutes in all.
    // The fifth has a leaky hour, and the third a settings change at minute 90 with the header
    // count that goes with it.
    for (int d = 1; d <= 7; ++d)
        week.push_back(
            {.day = d,
             .hour = 22,
             .minute = 7 * d,
             .minutes = NightMinutes(360 + 20 * d, d, d == 5 ? 100 : -1, d == 5 ? 160 : -1, d == 3 ? 90 : -1),
             .settingsChanges = static_cast<BYTE>(d == 3 ? 1 : 0)});
    GiveData(DataOf(week));
    EXPECT_TRUE(shots::Save(driver.Grab(&Report()), "osprey-waveforms-week.png"));

    // The week replaced the single night, so it is loaded again before the zoomed picture.
    GiveData(DataOf({{.day = 4, .hour = 21, .minute = 45, .minutes = NightMinutes(465, 3, 120, 180)}}));
    EXPECT_TRUE(SaveZoomedHourWithTip(150, kChannelSession, "osprey-waveforms-hour.png"));
}

}  // namespace
}  // namespace osprey
