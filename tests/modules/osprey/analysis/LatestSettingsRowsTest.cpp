// The "Latest settings for the period" rows of the Osprey reports, by table: fixed CPAP with and
// without the patient's pressure alteration and a ramp, the auto forms, no record, and the rule
// of the patient-pressure row that differs between the places that show them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/osprey/analysis/LatestSettingsRows.h"
#include "modules/osprey/data/COspreySettings.h"

namespace osprey {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Flattens the rows into UTF-8 pairs of caption and text, so a whole table can be compared with
// one ==. A null record is passed straight on, which NoRecord relies on.
Rows Of(const COspreySettings* s, PatientPressureRow rule = PatientPressureRow::WhenPressureAlter) {
    Rows out;
    for (const SettingsRow& r : LatestSettingsRows(s, rule)) out.emplace_back(r.caption.ToUtf8(), r.text.ToUtf8());
    return out;
}

// A fixed-pressure record, mode 0, with pressures in tenths: 95 is shown as "9.5 cmH2O". The
// patient and comfort pressures are set even when the alteration or the ramp is off, so a row
// missing from the result is due to the rule and not to an unset value.
COspreySettings Cpap(int alter, unsigned ramp) {
    COspreySettings s(MORVANE_BIRCH);
    s.SetModeOsprey(0);
    s.SetConsPressure(95);
    s.SetPressureAlter(alter);
    s.SetPatientPressure(90);
    s.SetRampTime(ramp);
    s.SetMaxRampTime(45);
    s.SetComfortPressure(50);
    return s;
}

class LatestSettings : public ::testing::Test {
protected:
    // Runs before the suite's first test, so the string table is registered by the time any rows
    // are built.
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
};

// Compares complete tables, so an extra, missing or misplaced row fails too. The comfort pressure
// row comes with a ramp of 15 minutes and is absent at 0.
TEST_F(LatestSettings, FixedCpap) {
    const struct {
        const char* name;
        int alter;
        unsigned ramp;
        PatientPressureRow rule;
        Rows rows;
    } cases[] = {
        {"no alteration, no ramp",
         0,
         0,
         PatientPressureRow::WhenPressureAlter,
         {{"Mode :", "CPAP"},
          {"Prescribed pressure :", "9.5 cmH2O"},
          {"Pressure alter :", "no"},
          {"Ramp time :", "0 min (45 min)"}}},
        {"alteration and a ramp",
         1,
         15,
         PatientPressureRow::WhenPressureAlter,
         {{"Mode :", "CPAP"},
          {"Prescribed pressure :", "9.5 cmH2O"},
          {"Pressure alter :", "yes"},
          {"Patient pressure :", "9.0 cmH2O"},
          {"Ramp time :", "15 min (45 min)"},
          {"Comfort pressure :", "5.0 cmH2O"}}},
        // The settings report lists the patient's pressure always, before the alteration.
        {"always the patient pressure",
         0,
         0,
         PatientPressureRow::Always,
         {{"Mode :", "CPAP"},
          {"Prescribed pressure :", "9.5 cmH2O"},
          {"Patient pressure :", "9.0 cmH2O"},
          {"Pressure alter :", "no"},
          {"Ramp time :", "0 min (45 min)"}}},
    };
    for (const auto& c : cases) {
        const COspreySettings s = Cpap(c.alter, c.ramp);
        EXPECT_EQ(Of(&s, c.rule), c.rows) << c.name;
    }
}

// Takes one record through two auto modes. With mode 0x3C and flag 0x08 the rows read "slow" and
// "enabled"; with mode 0x04 and flag 0 they read "fast" and "disabled".
TEST_F(LatestSettings, AutoForms) {
    COspreySettings s(MORVANE_CEDAR);
    s.SetModeOsprey(0x3C);
    s.SetMinPressure(40);
    s.SetMaxPressure(150);
    s.SetRampTime(0);
    s.SetMaxRampTime(30);
    s.SetEnableDisableFlag(0x08);
    s.SetPresMaxCmdPause(100);
    const Rows rows = Of(&s);
    // The zero ramp leaves out the comfort pressure row, which gives seven. The check is fatal
    // because the lines below index up to rows[6].
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].first, "Mode :");
    EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"Min pressure :", "4.0 cmH2O"}));
    EXPECT_EQ(rows[2], (std::pair<std::string, std::string>{"Max pressure :", "15.0 cmH2O"}));
    EXPECT_EQ(rows[3], (std::pair<std::string, std::string>{"Latency time :", "0 min (30 min)"}));
    EXPECT_EQ(rows[4], (std::pair<std::string, std::string>{"Pressure decrease :", "slow"}));
    EXPECT_EQ(rows[5], (std::pair<std::string, std::string>{"Command on Flow Limitation Run :", "enabled"}));
    EXPECT_EQ(rows[6], (std::pair<std::string, std::string>{"Max. pressure for command on Apnea :", "10.0 cmH2O"}));
    // The same record goes on with its pressures and maximum ramp unchanged. The ramp of 10 adds
    // the comfort pressure row at the end; that pressure was not set here, so its caption alone is
    // checked.
    s.SetModeOsprey(0x04);
    s.SetEnableDisableFlag(0);
    s.SetRampTime(10);
    const Rows later = Of(&s);
    EXPECT_EQ(later[4].second, "fast");
    EXPECT_EQ(later[5].second, "disabled");
    EXPECT_EQ(later.back().first, "Comfort pressure :");
}

// A null record gives one row rather than an empty table, and its text is a single space, not an
// empty string.
TEST_F(LatestSettings, NoRecord) {
    EXPECT_EQ(Of(nullptr), (Rows{{"No data available", " "}}));
}

}  // namespace
}  // namespace osprey
