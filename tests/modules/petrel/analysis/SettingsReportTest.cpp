// The bilevel settings history as the clinician meets it: which records a period lists (those
// dated within it, newest first, and the one already in force when it begins), the rows of each
// record by mode and model, the report without data or without a period, and its picture.

#include <gtest/gtest.h>

#include <QImage>

#include "modules/petrel/analysis/CTernBilSettingsReport.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "tests/modules/petrel/analysis/AnalysisFrame.h"
#include "tests/modules/petrel/analysis/MonthOfNights.h"
#include "tests/support/Shots.h"

namespace {

using analysis_test::Rows;
using petrel::CTernBilData;
using petrel::CTernBilSettings;
using petrel::CTernBilSettingsReport;

// Checks which settings records the history lists for a period and which rows each record gets.
// MarchData builds the data directly, without a card: sessions for the month's nights, then four
// settings records that differ in date, model and flags. Give hands this to the view through the
// frame, Show switches to the report, and ChooseOnGraph sets the period from two March dates.
// Titles, Captions and Text then read the panel, where each record is a group titled with its date
// and time.
CMyOleDateTime March(int day, int hour = 0, int minute = 0) {
    return CMyOleDateTime(2024, 3, day, hour, minute, 0);
}

// What distinguishes one settings record from another; MarchData gives all other values alike, so
// a difference in rows can only come from mode or model.
struct Record {
    CMyOleDateTime date;
    DeviceType model;
    BYTE flags;  // 0x08 bilevel, 0x01 pressure alteration
};

// The month's nights, and settings records of 5 March 15:00 (MapleST, bilevel), 10 March 12:00
// (CPAP), 20 March 12:00 (CPAP with its alteration) and 25 March 12:00 (Maple, bilevel).
std::unique_ptr<CTernBilData> MarchData() {
    auto data = std::make_unique<CTernBilData>();
    int number = 1;
    for (const petrel_test::BilNight& n : petrel_test::AMonthOfNights()) {
        // The blocks come first because the header holds their count and a checksum that runs over
        // them.
        const petrel_test::Bytes blocks = petrel_test::BilBlocks(n);
        const petrel_test::Bytes record = petrel_test::Join({petrel_test::BilHeader(n, blocks), blocks});
        auto* session =
            new petrel::CTernBilSession(number++, record.data(), static_cast<int>(record.size()), nullptr, 0, 1);
        // EXPECT, not ASSERT: gtest's ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_GE(data->AddSession(session, false), 0);
    }
    const Record records[] = {{March(5, 15), SOMNIVALE_MAPLEST, 0x08},
                              {March(10, 12), SOMNIVALE_MAPLEST, 0x00},
                              {March(20, 12), SOMNIVALE_MAPLEST, 0x01},
                              {March(25, 12), SOMNIVALE_MAPLE, 0x08}};
    for (const Record& r : records) {
        auto* s = new CTernBilSettings(r.model);
        s->SetEnableDisableFlag(r.flags);
        // Pressures are in tenths of a cmH2O: 80 reads as 8.0, and the low and high settings of 50
        // and 150 as an EPAP of 5.0 and an IPAP of 15.0.
        s->SetConsPressure(80);
        s->SetPatientPressure(70);
        s->SetComfortPressure(40);
        s->SetRampTime(15);
        s->SetMaxRampTime(30);
        s->SetLowPressureSetting(50);
        s->SetHighPressureSetting(150);
        // 12.5 per minute, which the report shows as "12 bpm".
        s->SetBackUpFrequency(125);
        s->SetIERatio(115);
        s->SetRiseTime(2);
        s->SetSensibiliteInspiBil(5);
        s->SetSensibiliteExpiBil(4);
        s->SetDate(r.date);
        EXPECT_GE(data->AddSettings(s, false), 0);
    }
    return data;
}

class SettingsReport : public petrel_analysis_test::ViewTest {
protected:
    SettingsReport() : ViewTest(1100, 800) {}
    void Give(std::unique_ptr<CTernBilData> data) {
        frame->document = std::move(data);
        // The pointer is taken from the frame, which owns the data by now; `data` is null after
        // the move. No patient is passed, the second parameter being 0.
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()), 0);
        driver.Pump();
    }
    CTernBilSettingsReport& Report() {
        return dynamic_cast<CTernBilSettingsReport&>(*View().GetReport(petrel::AR_SETTINGS));
    }
    void Show() {
        View().SendMessage(WM_COMMAND, petrel::CTernBilAnalysis::kCmdSettings, 0);
        driver.Pump();
        ASSERT_EQ(View().GetCurrentReportKind(), petrel::AR_SETTINGS);
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const CReportWndGroup& group : Report().GetReportWnd().GetGroups())
            titles.push_back(group.GetTitle().ToUtf8());
        return titles;
    }
    // The captions keep the panel's order, so comparing the lists checks the sequence of the rows
    // as well as their presence.
    std::vector<std::string> Captions(const char* title) {
        std::vector<std::string> captions;
        for (const auto& [caption, text] : analysis_test::GroupRows(Report().GetReportWnd(), title))
            captions.push_back(caption);
        return captions;
    }
    std::string Text(const char* title, const char* caption) {
        for (const auto& [c, t] : analysis_test::GroupRows(Report().GetReportWnd(), title))
            if (c == caption) return t;
        return "<none>";
    }
};

TEST_F(SettingsReport, TheRecordsInForceOverThePeriodNewestFirst) {
    Give(MarchData());
    Show();
    EXPECT_EQ(Report().GetDlgCtrlID(), 970);
    EXPECT_EQ(Report().GetReportWnd().GetDlgCtrlID(), 984);
    // The dates chosen are midnights, while the records are dated later in the day. The one of 10
    // March at 12:00 still counts as the start of a period beginning on the 10th, so that of 5
    // March is left out. From the 1st to the 4th there are nights, and the first has its change
    // flag set, but no settings record exists yet: the list follows the records, not the sessions'
    // flags.
    const struct {
        int first, last;
        std::vector<std::string> titles;
    } cases[] = {
        {1, 31, {"03/25/2024 - 12:00", "03/20/2024 - 12:00", "03/10/2024 - 12:00", "03/05/2024 - 15:00"}},
        // A change at the very start of the period: the one before it is no longer in force.
        {10, 19, {"03/10/2024 - 12:00"}},
        // Nothing changed within: the record in force.
        {21, 24, {"03/20/2024 - 12:00"}},
        {6, 8, {"03/05/2024 - 15:00"}},
        // Before any record.
        {1, 4, {"No data available"}},
    };
    for (const auto& c : cases) {
        ChooseOnGraph(March(c.first), March(c.last));
        EXPECT_EQ(Titles(), c.titles) << c.first << " - " << c.last;
    }
    // The last case left the panel without records, so the whole month is chosen again for the
    // picture.
    ChooseOnGraph(March(1), March(31));
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "petrel-settings-report.png"));
}

TEST_F(SettingsReport, EachRecordListsTheRowsOfItsModeAndModel) {
    Give(MarchData());
    Show();
    ChooseOnGraph(March(1), March(31));
    using V = std::vector<std::string>;
    // The MapleST in bilevel mode has two rows that the Maple lacks, "Backup frequency" and "I/E
    // ratio", although both values are set in each record.
    const V bilevelST = {
        "Mode",       "EPAP",      "IPAP",      "Backup frequency", "I/E ratio",      "pressure rise time(rt)",
        "Insp. Sens", "Exp. Sens", "Ramp time", "Comfort pressure", "Patient circuit"};
    const V bilevel = {"Mode",           "EPAP",      "IPAP",      "pressure rise time(rt)",
                       "Insp. Sens",     "Exp. Sens", "Ramp time", "Comfort pressure",
                       "Patient circuit"};
    const V cpap = {"Mode",      "Prescribed pressure", "Pressure alter",
                    "Ramp time", "Comfort pressure",    "Patient circuit"};
    // The patient pressure of 70 is stored in all four records but gets a row only here, where
    // flag 0x01 is set without 0x08.
    const V altered = {"Mode",      "Prescribed pressure", "Pressure alter", "Patient pressure",
                       "Ramp time", "Comfort pressure",    "Patient circuit"};
    const struct {
        const char* title;
        V captions;
    } cases[] = {{"03/05/2024 - 15:00", bilevelST},
                 {"03/25/2024 - 12:00", bilevel},
                 {"03/10/2024 - 12:00", cpap},
                 {"03/20/2024 - 12:00", altered}};
    for (const auto& c : cases) EXPECT_EQ(Captions(c.title), c.captions) << c.title;
    EXPECT_EQ(Text("03/05/2024 - 15:00", "Backup frequency"), "12 bpm");
    EXPECT_EQ(Text("03/05/2024 - 15:00", "EPAP"), "5.0 cmH2O");
    EXPECT_EQ(Text("03/05/2024 - 15:00", "IPAP"), "15.0 cmH2O");
    EXPECT_EQ(Text("03/05/2024 - 15:00", "pressure rise time(rt)"), "2");
    EXPECT_EQ(Text("03/05/2024 - 15:00", "Ramp time"), "15 min (30 min)");
    EXPECT_EQ(Text("03/10/2024 - 12:00", "Mode"), "CPAP");
    EXPECT_EQ(Text("03/10/2024 - 12:00", "Prescribed pressure"), "8.0 cmH2O");
    // Flags 0x00 give "no" and 0x01 gives "yes"; the row itself is there in both CPAP cases.
    EXPECT_EQ(Text("03/10/2024 - 12:00", "Pressure alter"), "no");
    EXPECT_EQ(Text("03/20/2024 - 12:00", "Pressure alter"), "yes");
    EXPECT_EQ(Text("03/20/2024 - 12:00", "Patient pressure"), "7.0 cmH2O");
}

TEST_F(SettingsReport, WithoutDataOrPeriodItSaysSo) {
    // Shown before any data is given, so this is the empty report; the second Show below runs with
    // data but needs a period.
    Show();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No data available"}));
    Give(MarchData());
    Show();
    ChooseOnGraph(March(2), March(1));  // nothing chosen
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Please select a period to analyze"}));
}

}  // namespace
