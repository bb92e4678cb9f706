#pragma once
// The data the Osprey report tests share: a month of a Cedar's nights with three settings changes
// marked in its minutes and four records in its settings history (the latest first: auto mode,
// then fixed CPAP with and without the patient's alteration, then the first auto settings), a
// device that names its patient in two-byte characters, and a patient with two lines of notes.

#include <vector>

#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySettings.h"
#include "tests/modules/kit/analysis/ReportRows.h"
#include "tests/modules/osprey/analysis/OspreyNights.h"

namespace osprey::test {

// The nights of the changes: the 8th at its 31st minute, the 15th at its first, the 22nd at its
// 101st.
inline std::vector<SessionPlan> MonthWithChanges() {
    std::vector<SessionPlan> plans = MonthOfNights();
    for (SessionPlan& p : plans) {
        if (p.day == 8) p.marks = {30};
        if (p.day == 15) p.marks = {0};
        if (p.day == 22) p.marks = {100};
    }
    return plans;
}

inline COspreySettings AutoSettings(unsigned minimum, unsigned maximum) {
    COspreySettings s(MORVANE_CEDAR);
    s.SetModeOsprey(0x3C);
    s.SetMinPressure(static_cast<int>(minimum));
    s.SetMaxPressure(static_cast<int>(maximum));
    s.SetRampTime(10);
    s.SetMaxRampTime(45);
    s.SetComfortPressure(50);
    return s;
}

inline COspreySettings CpapSettings(int prescribed, int alter) {
    COspreySettings s(MORVANE_CEDAR);
    s.SetModeOsprey(0);
    s.SetConsPressure(prescribed);
    s.SetPressureAlter(alter);
    s.SetPatientPressure(85);
    s.SetRampTime(0);
    s.SetMaxRampTime(45);
    return s;
}

// The history, the latest change's record first.
inline std::vector<COspreySettings> History() {
    return {AutoSettings(60, 150), CpapSettings(100, 1), CpapSettings(90, 0), AutoSettings(40, 120)};
}

// The patient of the Morvane reports' data.
using analysis_test::PatientBlock;
using analysis_test::PatientWithNotes;
using analysis_test::PutField;

}  // namespace osprey::test
