#pragma once
// The data the bilevel report tests share: a fortnight of a Maple's or a MapleST's nights, 1 to 14
// March 2026, as the frame stores them (every session's settings of the data's model), with a
// settings change on the 8th, four days without the device, a nap past noon, a session under a
// minute and a last one of more than a day; the settings the sessions ran with; and the Morvane
// report tests' rows and patient.

#include <cstdint>
#include <memory>
#include <vector>

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "tests/modules/bilevel/analysis/AnalysisFixture.h"
#include "tests/modules/bilevel/analysis/BilevelNights.h"
#include "tests/modules/kit/analysis/ReportRows.h"

namespace bilevel::test {

using analysis_test::GroupRows;
using analysis_test::PatientBlock;
using analysis_test::PatientWithNotes;
using analysis_test::Rows;
using analysis_test::RowText;
using analysis_test::Titles;

// The header settings in the settings stack's order: prescribed and patient pressure, comfort,
// ramp, maximum ramp, flags (bit 0 the patient may alter the pressure, bit 3 bilevel), IPAP,
// EPAP, backup frequency, I:E code, inspiratory and expiratory sensitivity, rise time.
inline const std::vector<std::uint16_t> kFirstSettings = {80, 80, 40, 15, 45, 0x08, 150, 50, 105, 120, 3, 2, 2};
// From the 8th on: higher pressures, no ramp, another backup rate and ratio.
inline const std::vector<std::uint16_t> kLaterSettings = {80, 80, 40, 0, 45, 0x08, 170, 60, 120, 115, 4, 3, 1};
// CPAP, the patient allowed to alter the pressure or not.
inline std::vector<std::uint16_t> CpapSettings(bool alter, std::uint16_t ramp = 10) {
    return {95, 85, 45, ramp, 30, static_cast<std::uint16_t>(alter ? 0x01 : 0x00), 150, 50, 105, 120, 3, 2, 2};
}

// The nights of 1 to 14 March: none on the 3rd, 6th, 9th and 12th; on the 5th a nap of 1 h 30
// from 13:30 too; on the 10th a session of no whole minute at 07:00 too; the 14th from 20:00 for
// 25 hours (the device records one day of minutes at the most). The rate and leak change from
// night to night, the settings on the 8th (its counter 1).
inline std::vector<SessionPlan> Fortnight() {
    std::vector<SessionPlan> plans;
    for (int day = 1; day <= 14; ++day) {
        if (day % 3 == 0) continue;
        SessionPlan p;
        p.day = day;
        p.hour = 22;
        p.minute = (day * 7) % 60;
        p.minutes = 360 + (day * 23) % 150;
        p.rate = static_cast<short>(12 + day);
        p.leak = static_cast<short>(10 + day * 3);
        p.obstructiveApneas = static_cast<WORD>(day % 4);
        p.centralApneas = 1;
        p.obstructiveHypopneas = static_cast<WORD>(day % 5);
        p.settings = day < 8 ? kFirstSettings : kLaterSettings;
        if (day == 8) p.settingsChanges = 1;
        if (day == 14) {
            p.hour = 20;
            p.minute = 0;
            p.minutes = 25 * 60;
            p.recorded = 1440;
        }
        plans.push_back(p);
        if (day == 5) {
            SessionPlan nap = p;
            nap.hour = 13;
            nap.minute = 30;
            nap.minutes = 90;
            nap.obstructiveApneas = nap.centralApneas = nap.obstructiveHypopneas = 0;
            plans.push_back(nap);
        }
        if (day == 10) {
            SessionPlan brief = p;
            brief.hour = 7;
            brief.minute = 0;
            brief.minutes = 0;
            brief.obstructiveApneas = brief.centralApneas = brief.obstructiveHypopneas = 0;
            plans.push_back(brief);
        }
    }
    return plans;
}

// A data object of this model holding these sessions, each with the settings of the model, as a
// stored file gives them.
inline std::unique_ptr<CBilevelData> StoredData(const std::vector<SessionPlan>& plans,
                                                DeviceType model = MORVANE_MAPLE) {
    auto data = std::make_unique<CBilevelData>();
    data->SetDeviceType(model);
    int number = 1;
    for (const SessionPlan& p : plans) {
        std::unique_ptr<CBilevelSession> session = NewSession(p, number++);
        session->GetSessionSettings().SetDeviceType(model);
        data->AddSession(*session);
    }
    return data;
}

// The view with the module's reports: one shown by its button, nights chosen on the compliance
// graph as the user does, the rows of the shown report's list.
class ReportTest : public BilevelViewTest {
protected:
    CBilevelData* GiveStored(const std::vector<SessionPlan>& plans, DeviceType model = MORVANE_MAPLE) {
        return GiveData(StoredData(plans, model));
    }
    void ShowReport(int kind) {
        driver.Click(View().GetReportButton(kind));
        driver.Pump();
    }
    // The nights of March from `first` to `last` chosen on the compliance graph.
    void Choose(int first, int last) {
        std::vector<CMyOleDateTime> dates;
        for (int d = first; d <= last; ++d) dates.push_back(CMyOleDateTime(2026, 3, d, 0, 0, 0));
        CCalendarGraph& graph = View().GetComplianceGraph();
        graph.SelectItems(dates);
        NMHDR header{graph.GetSafeHwnd(), CBilevelAnalysis::kIdComplianceGraph, 100};
        LRESULT result = 0;
        View().OnComplianceGraphSelChanged(&header, &result);
        driver.Pump();
    }
};

}  // namespace bilevel::test
