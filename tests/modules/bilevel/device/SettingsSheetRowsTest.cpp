// The rows of the bilevel settings sheet by model and mode, without the device screen: the
// identity, the empty row, then what the mode prints (the MapleST's backup rate and I:E ratio, the
// comfort pressure only with a ramp, the patient pressure only when the patient may alter it).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/device/SettingsSheetRows.h"
#include "tests/modules/bilevel/device/SheetData.h"
#include "tests/modules/kit/device/SheetSupport.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Checks the printed settings rows as plain text pairs, label and value, in their exact order.
// Each case fills a fresh data object through the shared helper, has the rows built from it and
// turns them into UTF-8 strings. The first test splits the result into a head of six rows and a
// tail that depends on model and mode; the second adds a patient block and looks at how the head
// shifts.
class BilevelSheetRows : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }

    static bilevel::CBilevelData Data(DeviceType code, bool bilevelMode, unsigned ramp, bool alter) {
        bilevel::CBilevelData data;
        bileveltest::PrepareSheetData(data, code, bilevelMode, ramp, alter);
        return data;
    }

    // Plain string pairs let whole lists be compared with one ==, so a missing, extra or reordered
    // row fails.
    static Rows Text(const std::vector<modkit::SettingsSheet::Row>& rows) {
        Rows out;
        for (const auto& r : rows) out.emplace_back(r.label.ToUtf8(), r.value.ToUtf8());
        return out;
    }
};

TEST_F(BilevelSheetRows, TheRowsFollowTheModelAndTheMode) {
    CString ratio;
    // The expected ratio text comes from the same function for the 120 that the helper stores, so
    // this test pins where the row appears, not how a ratio is formatted.
    bilevel::CBILSettings::GetIERatioString(120, ratio);
    const std::string ie = ratio.ToUtf8();
    struct Case {
        const char* name;
        DeviceType code;
        bool bilevelMode;
        unsigned ramp;
        bool alter;
        std::string model;
        Rows tail;
    };
    // The helper stores pressures in tenths: 85 prints as 8.5 and 150 as 15.0. The backup rate is
    // stored as 125 and expected as 12, its last digit dropped. ESens 2 and ISens 3 differ, so
    // swapping them would show.
    const Case cases[] = {
        {"MapleST bilevel with a ramp",
         MORVANE_MAPLEST,
         true,
         20,
         false,
         "Morvane MapleST",
         {{"Mode", "Bilevel"},
          {"EPAP", "5.0 cmH2O"},
          {"IPAP", "15.0 cmH2O"},
          {"Latency time", "20 min (MAX:45 min)"},
          {"Comfort pressure", "4.0 cmH2O"},
          {"Backup frequency", "12 bpm"},
          {"I/E ratio", ie},
          {"ESens", "2"},
          {"ISens", "3"},
          {"pressure rise time(rt)", "4"}}},
        {"Maple bilevel without a ramp",
         MORVANE_MAPLE,
         true,
         0,
         false,
         "Morvane Maple",
         {{"Mode", "Bilevel"},
          {"EPAP", "5.0 cmH2O"},
          {"IPAP", "15.0 cmH2O"},
          {"Latency time", "0 min (MAX:45 min)"},
          {"ESens", "2"},
          {"ISens", "3"},
          {"pressure rise time(rt)", "4"}}},
        {"CPAP, no alteration, no ramp",
         MORVANE_MAPLE,
         false,
         0,
         false,
         "Morvane Maple",
         {{"Mode", "CPAP"},
          {"Prescribed pressure", "8.5 cmH2O"},
          {"Pressure alter", "no"},
          {"Ramp time", "0 min (45 min)"}}},
        {"CPAP with alteration and a ramp",
         MORVANE_MAPLEST,
         false,
         15,
         true,
         "Morvane MapleST",
         {{"Mode", "CPAP"},
          {"Prescribed pressure", "8.5 cmH2O"},
          {"Pressure alter", "yes"},
          {"Patient pressure", "7.0 cmH2O"},
          {"Ramp time", "15 min (45 min)"},
          {"Comfort pressure", "4.0 cmH2O"}}},
        {"another device code", MORVANE_CEDAR, false, 0, false, "<Unknown>", {}},
    };
    for (const Case& c : cases) {
        bilevel::CBilevelData data = Data(c.code, c.bilevelMode, c.ramp, c.alter);
        const Rows rows = Text(bilevel::SettingsSheetRows(data));
        const Rows head = {{"Date - Time", "03/14/2026 21:05"}, {"Device", c.model + " (VER: B010400)"},
                           {"Serial number", "BL2430-3301"},    {"Patient reference", "BIL00037"},
                           {"Inventory number", "INV77"},       {" ", ""}};
        // Must stop the test when it fails: the iterators below step six rows in and would run
        // past a shorter list.
        ASSERT_GE(rows.size(), head.size()) << c.name;
        EXPECT_EQ(Rows(rows.begin(), rows.begin() + 6), head) << c.name;
        // The last case compares its head only; its empty tail does not say that no rows follow.
        if (c.code != MORVANE_CEDAR) {
            EXPECT_EQ(Rows(rows.begin() + 6, rows.end()), c.tail) << c.name;
        }
    }
}

TEST_F(BilevelSheetRows, ThePatientRowNamesThePatientOfTheDeviceBlock) {
    bilevel::CBilevelData data = Data(MORVANE_MAPLE, true, 20, false);
    CByteArray block = screenkit::PatientBlock(u"Lindqvist", u"Ma\u00EFa");
    data.SetInfosPat(block);
    const Rows rows = Text(bilevel::SettingsSheetRows(data));
    // Index 6 is read below, so at least seven rows are needed.
    ASSERT_GT(rows.size(), 6u);
    // The name takes index 5, where the head without a patient block has its blank row, and pushes
    // that blank row to index 6.
    EXPECT_EQ(rows[5], (std::pair<std::string, std::string>{"Patient", "Lindqvist, Ma\u00EFa"}));
    EXPECT_EQ(rows[6].first, " ");
}

}  // namespace
