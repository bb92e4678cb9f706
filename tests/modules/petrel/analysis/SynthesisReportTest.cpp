// The bilevel synthesis report as the clinician reads it: the rows of every group for a week with
// five nights of use (counts, means, extremes, the events by the ramp option), the rows only the
// MapleST has, the compliance options, the report without data, without nights of use and without
// a period, and its picture.

#include <gtest/gtest.h>

#include <QImage>

#include "common/records/CQLDataPatient.h"
#include "modules/petrel/analysis/CTernBilSynthesisReport.h"
#include "modules/petrel/analysis/ReportRows.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "tests/modules/petrel/analysis/AnalysisFrame.h"
#include "tests/modules/petrel/analysis/MonthOfNights.h"
#include "tests/plover/card/MemoryCard.h"
#include "tests/support/Shots.h"

namespace {

using petrel::CTernBilData;
using petrel::CTernBilSynthesisReport;
using petrel_test::BilNight;

constexpr BYTE kMaple = 0x2A;
constexpr BYTE kMapleST = 0x2B;

CMyOleDateTime March(int day) {
    return CMyOleDateTime(2024, 3, day, 0, 0, 0);
}

BilNight Night(int day, int minutes, int rate, int volume, int leak) {
    BilNight n;
    n.day = day;
    n.hour = 22;
    n.minute = 0;
    n.minutes = minutes;
    n.rate = rate;
    n.volume = volume;
    n.leak = leak;
    n.maskOff = 361;
    return n;
}

// 4 to 10 March with nights of use on the 4th, 5th, 6th, 8th and 10th (30 hours in all, each
// night's events 2 + 1 + 3 + 0 counted by the device, three more in the first minute of the 4th),
// and one on the 20th outside it.
std::vector<BilNight> AWeek() {
    std::vector<BilNight> nights = {Night(4, 300, 12, 50, 20), Night(5, 420, 14, 60, 30),  Night(6, 240, 10, 40, 10),
                                    Night(8, 480, 16, 70, 40), Night(10, 360, 18, 80, 50), Night(20, 300, 15, 50, 20)};
    nights[0].events = 0x21;
    return nights;
}

class PetrelSynthesis : public petrel_analysis_test::ViewTest {
protected:
    PetrelSynthesis() : ViewTest(1100, 800) {}
    void Give(const std::vector<BilNight>& nights, BYTE model = kMapleST) {
        auto state = std::make_shared<card_test::MemoryCardState>();
        state->bytes = petrel_test::ScrambledCard(petrel_test::BilNightsCard(nights, model));
        petrel::CTernBilSCard card(std::make_unique<card_test::MemoryCard>(state));
        auto data = std::make_unique<CTernBilData>();
        CEvent cancel(FALSE, FALSE);
        ASSERT_EQ(card.DownloadData(*data, cancel), 0);
        ASSERT_EQ(data->SortSessionFromDLD(), 0);
        GiveData(std::move(data));
    }
    void GiveData(std::unique_ptr<CTernBilData> data) {
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                           reinterpret_cast<LPARAM>(&patient));
        driver.Pump();
    }
    CTernBilSynthesisReport& Report() {
        return dynamic_cast<CTernBilSynthesisReport&>(*View().GetReport(petrel::AR_SYNTHESIS));
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const CReportWndGroup& group : Report().GetReportWnd().GetGroups())
            titles.push_back(group.GetTitle().ToUtf8());
        return titles;
    }
    analysis_test::Rows Group(const char* title) { return analysis_test::GroupRows(Report().GetReportWnd(), title); }
    std::vector<std::string> Captions(const char* title) {
        std::vector<std::string> captions;
        for (const auto& [caption, text] : Group(title)) captions.push_back(caption);
        return captions;
    }
    std::string Text(const char* title, const char* caption) {
        for (const auto& [c, t] : Group(title))
            if (c == caption) return t;
        return "<none>";
    }

    CQLDataPatient patient;
};

const char* const kEvents = "Detected events (excluding time in ramp)";
const char* const kEventsWithRamp = "Detected events (including time in ramp)";
const std::string S = "            ";

TEST_F(PetrelSynthesis, AWeekWithFiveNightsOfUse) {
    Give(AWeek());
    ASSERT_EQ(View().GetCurrentReportKind(), petrel::AR_SYNTHESIS);
    EXPECT_EQ(Report().GetDlgCtrlID(), 965);
    ChooseOnGraph(March(4), March(10));
    EXPECT_EQ(Titles(),
              (std::vector<std::string>{"", "Compliance information", "Days", "Durations", "Respiratory Rate",
                                        "Estimated Tidal Volume", kEvents, "Leaks", "Latest settings for the period"}));
    const struct {
        const char* group;
        const char* caption;
        std::string text;
    } rows[] = {
        {"", "Period", "7 days"},
        {"", "Device ON duration (h/d)", "4 h 17"},
        {"Compliance information", "Usage duration (h/d)", "4 h 17"},
        {"Compliance information", "% days of usage >= 3 h/d", "71 %"},
        // One minute in the ramp each night, of 1800 minutes of use.
        {"Compliance information", "Time in ramp (h/d)", "0 h 00"},
        {"Compliance information", "(% of usage duration)", "(0.3 %)"},
        // 5 × 361 minutes: whole hours beyond a day.
        {"Compliance information", "Mask disconnected", "30 h 05"},
        {"Days", "Number of days", "5" + S + "\t2"},
        {"Days", "Average of days / week", "5.0" + S + "\t2.0"},
        {"Days", "average % / Period", "71.4" + S + "\t28.6"},
        {"Durations", "Average", "6 h 00\t4 h 17"},
        // Two days of the week without use: the period's shortest day is none.
        {"Durations", "Min.", "4 h 00\t0 h 00"},
        {"Durations", "Max.", "8 h 00\t8 h 00"},
        {"Respiratory Rate", "% Spontaneous Cycles", "30 %"},
        // Each night's rate rises one an hour: 10 the lowest, 23 the highest, 14 the mean of the nights'.
        {"Respiratory Rate", "Min.", "10 bpm"},
        {"Respiratory Rate", "Max.", "23 bpm"},
        {"Respiratory Rate", "Aver.", "14 bpm"},
        {"Estimated Tidal Volume", "Min.", "0.4 l"},
        {"Estimated Tidal Volume", "Max.", "0.8 l"},
        // (50 × 300 + 60 × 420 + 40 × 240 + 70 × 480 + 80 × 360) / 1800 hundredths.
        {"Estimated Tidal Volume", "Aver.", "0.6 l"},
        {kEvents, "", "Index (evts/h)   \tNumber"},
        // Outside the ramp only the minutes' own counts: three in 30 hours.
        {kEvents, "Apneas + Hypopneas", "0.1" + S + "\t3"},
        {"Leaks", "", "l/min   \tl/s"},
        {"Leaks", "Min.", "6\t0.10"},
        {"Leaks", "Max.", "30\t0.50"},
        {"Leaks", "Aver.", "19\t0.32"},
        {"Latest settings for the period", "Backup frequency", "12 bpm"},
    };
    for (const auto& r : rows) EXPECT_EQ(Text(r.group, r.caption), r.text) << r.group << " / " << r.caption;
    // The nights run from noon to noon.
    EXPECT_EQ(Text("", "Start date"), "03/04/2024 12:00");
    EXPECT_EQ(Text("", "End date"), "03/11/2024 11:59");
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "petrel-synthesis-report.png"));
}

TEST_F(PetrelSynthesis, TheComplianceOptions) {
    const struct {
        std::string settings;
        const char* compliance;
        const char* share;
        const char* events;
        std::string count;
    } cases[] = {
        {"", "% days of usage >= 3 h/d", "71 %", kEvents, "0.1" + S + "\t3"},
        // Five hours: the night of four hours no longer counts.
        {"HoursNumber=5\r\n", "% days of usage >= 5 h/d", "57 %", kEvents, "0.1" + S + "\t3"},
        // Outside 1 to 23: three hours.
        {"HoursNumber=0\r\n", "% days of usage >= 3 h/d", "71 %", kEvents, "0.1" + S + "\t3"},
        {"HoursNumber=24\r\n", "% days of usage >= 3 h/d", "71 %", kEvents, "0.1" + S + "\t3"},
        // With the ramp: the device's counts of the five nights, 6 each.
        {"ActionTypeVisuRampe=1\r\n", "% days of usage >= 3 h/d", "71 %", kEventsWithRamp, "1.0" + S + "\t30"},
        {"ActionTypeVisuRampe=2\r\n", "% days of usage >= 3 h/d", "71 %", kEvents, "0.1" + S + "\t3"},
    };
    Give(AWeek());
    for (const auto& c : cases) {
        Settings("[Compliance]\r\n" + c.settings);
        ChooseOnGraph(March(4), March(9));
        ChooseOnGraph(March(4), March(10));
        EXPECT_EQ(Text("Compliance information", c.compliance), c.share) << c.settings;
        EXPECT_EQ(Text(c.events, "Apneas + Hypopneas"), c.count) << c.settings;
    }
}

TEST_F(PetrelSynthesis, TheMapleSTRowsAndTheBackupFrequency) {
    using V = std::vector<std::string>;
    const struct {
        BYTE model;
        int backup;
        V rate;
        V settings;
        const char* frequency;
    } cases[] = {
        {kMapleST,
         125,
         {"% Spontaneous Cycles", "  ", "Min.", "Max.", "Aver."},
         {"Mode", "EPAP", "IPAP", "Backup frequency", "I/E ratio", "pressure rise time(rt)", "Insp. Sens", "Exp. Sens",
          "Ramp time", "Comfort pressure", "Patient circuit"},
         "12 bpm"},
        {kMaple,
         125,
         {"Min.", "Max.", "Aver."},
         {"Mode", "EPAP", "IPAP", "pressure rise time(rt)", "Insp. Sens", "Exp. Sens", "Ramp time", "Comfort pressure",
          "Patient circuit"},
         "<none>"},
    };
    for (const auto& c : cases) {
        std::vector<BilNight> week = AWeek();
        for (BilNight& n : week) n.backup = c.backup;
        Give(week, c.model);
        ChooseOnGraph(March(4), March(10));
        EXPECT_EQ(Captions("Respiratory Rate"), c.rate) << int(c.model);
        EXPECT_EQ(Captions("Latest settings for the period"), c.settings) << int(c.model);
        EXPECT_EQ(Text("Latest settings for the period", "Backup frequency"), c.frequency) << int(c.model);
    }
}

TEST_F(PetrelSynthesis, NoDataNoNightOfUseNoPeriod) {
    // No data yet, then data without a session.
    Report().Create(View().GetReportArea());
    Report().UpdateReport();
    EXPECT_EQ(Titles(), std::vector<std::string>{"No data available"});
    GiveData(std::make_unique<CTernBilData>());
    Report().UpdateReport();
    EXPECT_EQ(Titles(), std::vector<std::string>{"No data available"});

    Give(AWeek());
    ChooseOnGraph(March(11), March(17));
    const struct {
        const char* group;
        const char* caption;
        std::string text;
    } rows[] = {
        {"Days", "Number of days", "0" + S + "\t7"},
        {"Days", "average % / Period", "0.0" + S + "\t100.0"},
        {"Durations", "Average", "-   \t-"},
        {"Durations", "Min.", "-   \t-"},
        {"Durations", "Max.", "-   \t-"},
        {"Compliance information", "(% of usage duration)", "-"},
        {"Respiratory Rate", "Aver.", "--"},
        {"Estimated Tidal Volume", "Max.", "--"},
        {"Leaks", "Min.", "--"},
        {kEvents, "Apneas + Hypopneas", "--" + S + "\t--"},
    };
    for (const auto& r : rows) EXPECT_EQ(Text(r.group, r.caption), r.text) << r.group << " / " << r.caption;
    // Nothing selected, nothing of the latest settings.
    EXPECT_TRUE(Group("Latest settings for the period").empty());

    ChooseOnGraph(March(2), March(1));
    EXPECT_EQ(Titles(), std::vector<std::string>{"Please select a period to analyze"});
}

TEST_F(PetrelSynthesis, ARateAboveThirtyOnlyIsBeyondTheScale) {
    const struct {
        double rate;
        const char* text;
    } cases[] = {{0, "0 bpm"},      {14.4, "14 bpm"}, {29.6, "30 bpm"}, {30, "30 bpm"},
                 {30.4, ">30 bpm"}, {31, ">30 bpm"},  {34, ">30 bpm"}};
    for (const auto& c : cases) EXPECT_EQ(petrel::FormatRespRate(c.rate).ToUtf8(), c.text) << c.rate;
}

}  // namespace
