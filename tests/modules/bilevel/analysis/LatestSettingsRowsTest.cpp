// The "Latest settings for the period" rows of the bilevel reports, by table: bilevel mode on
// either model and the backup rule, fixed CPAP with and without the patient's alteration, with
// and without a ramp, and no record.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/analysis/LatestSettingsRows.h"
#include "modules/bilevel/data/CBILSettings.h"

namespace bilevel {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Flattens the rows to caption and text pairs in UTF-8, so one comparison covers captions, texts,
// order and the number of rows. The pointer may be null, as NoRecord passes it.
Rows Of(const CBILSettings* s, BackupRows rule = BackupRows::OnBackupModel) {
    Rows out;
    for (const modkit::SettingsRow& r : LatestSettingsRows(s, rule))
        out.emplace_back(r.caption.ToUtf8(), r.text.ToUtf8());
    return out;
}

// Pressures go in as tenths of a cmH2O: 55 is expected as "5.5 cmH2O", 148 as "14.8 cmH2O" and the
// comfort pressure 40 as "4.0 cmH2O".
CBILSettings Bilevel(DeviceType model, unsigned ramp) {
    CBILSettings s(model);
    s.SetBilevelMode(true);
    s.SetLowPressureSetting(55);
    s.SetHighPressureSetting(148);
    // Also in tenths, with the last digit dropped and not rounded: 129 is expected as "12 bpm",
    // not 13.
    s.SetBackUpFrequency(129);
    // Expected as "1/2.5 (28%)": 1 / (1 + 2.5) is 28.57 percent, cut to 28.
    s.SetIERatio(125);
    s.SetRiseTime(3);
    s.SetSensibiliteInspiBil(4);
    s.SetSensibiliteExpiBil(2);
    s.SetRampTime(ramp);
    s.SetMaxRampTime(45);
    s.SetComfortPressure(40);
    return s;
}

CBILSettings Cpap(bool alter, unsigned ramp) {
    // The model is the one that shows backup rows in bilevel mode, so their absence here comes
    // from the CPAP mode and not from the model.
    CBILSettings s(MORVANE_MAPLEST);
    s.SetBilevelMode(false);
    s.SetConsPressure(95);
    s.SetPressureAlter(alter);
    // Set even when the patient may not alter the pressure, so the case without alteration proves
    // that the flag, not a missing value, withholds the row.
    s.SetPatientPressure(90);
    s.SetRampTime(ramp);
    s.SetMaxRampTime(30);
    s.SetComfortPressure(50);
    return s;
}

class LatestSettings : public ::testing::Test {
protected:
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
};

// The bilevel rows are cut in three because the backup rows, when present, stand between the
// pressures and the rise time.
const Rows kBilevelHead = {{"Mode :", "Bilevel"}, {"EPAP :", "5.5 cmH2O"}, {"IPAP :", "14.8 cmH2O"}};
const Rows kBackup = {{"Backup frequency :", "12 bpm"}, {"I/E ratio :", "1/2.5 (28%)"}};
const Rows kBilevelTail = {{"pressure rise time(rt) :", "3"}, {"Insp. Sens: ", "4"}, {"Exp. Sens: ", "2"}};

Rows Join(std::initializer_list<Rows> parts) {
    Rows out;
    for (const Rows& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(LatestSettings, BilevelByModelAndRule) {
    const Rows ramp = {{"Ramp time :", "10 min (45 min)"}, {"Comfort pressure :", "4.0 cmH2O"}};
    // A ramp of 0 keeps its row, with the maximum still in brackets; only the comfort pressure row
    // goes.
    const Rows noRamp = {{"Ramp time :", "0 min (45 min)"}};
    const struct {
        const char* name;
        DeviceType model;
        unsigned ramp;
        BackupRows rule;
        Rows rows;
    } cases[] = {
        {"Maple: no backup rows", MORVANE_MAPLE, 10, BackupRows::OnBackupModel,
         Join({kBilevelHead, kBilevelTail, ramp})},
        {"MapleST: backup rows", MORVANE_MAPLEST, 10, BackupRows::OnBackupModel,
         Join({kBilevelHead, kBackup, kBilevelTail, ramp})},
        {"Maple for the settings report", MORVANE_MAPLE, 10, BackupRows::Always,
         Join({kBilevelHead, kBackup, kBilevelTail, ramp})},
        {"no ramp, no comfort pressure", MORVANE_MAPLEST, 0, BackupRows::OnBackupModel,
         Join({kBilevelHead, kBackup, kBilevelTail, noRamp})},
    };
    for (const auto& c : cases) {
        const CBILSettings s = Bilevel(c.model, c.ramp);
        EXPECT_EQ(Of(&s, c.rule), c.rows) << c.name;
    }
}

TEST_F(LatestSettings, FixedCpap) {
    const struct {
        const char* name;
        bool alter;
        unsigned ramp;
        Rows rows;
    } cases[] = {
        {"no alteration, no ramp",
         false,
         0,
         {{"Mode :", "CPAP"},
          {"Prescribed pressure :", "9.5 cmH2O"},
          {"Pressure alter :", "no"},
          {"Ramp time :", "0 min (30 min)"}}},
        {"alteration and a ramp",
         true,
         15,
         {{"Mode :", "CPAP"},
          {"Prescribed pressure :", "9.5 cmH2O"},
          {"Pressure alter :", "yes"},
          {"Patient pressure :", "9.0 cmH2O"},
          {"Ramp time :", "15 min (30 min)"},
          {"Comfort pressure :", "5.0 cmH2O"}}},
    };
    for (const auto& c : cases) {
        const CBILSettings s = Cpap(c.alter, c.ramp);
        EXPECT_EQ(Of(&s), c.rows) << c.name;
        // The backup rule concerns the bilevel rows only.
        EXPECT_EQ(Of(&s, BackupRows::Always), c.rows) << c.name;
    }
}

TEST_F(LatestSettings, NoRecord) {
    // Without a record the list is not empty: it holds one row, whose text is a single space.
    EXPECT_EQ(Of(nullptr), (Rows{{"No data available", " "}}));
}

}  // namespace
}  // namespace bilevel
