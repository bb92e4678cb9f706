#pragma once
// A year of a MapleST for the bilevel analysis view's benches: 365 nights of 6 to 9 hours, every
// third one in two sessions, the breath rate changing halfway through each.

#include <memory>
#include <vector>

#include "bench/BenchTiming.h"
#include "common/records/CQLDataPatient.h"
#include "modules/bilevel/analysis/CBilevelAnalysis.h"
#include "tests/modules/bilevel/analysis/BilevelNights.h"
#include "tests/modules/kit/analysis/AnalysisFrame.h"

namespace bilevel_bench {

inline std::vector<bilevel::test::SessionPlan> AYearOfPlans() {
    std::vector<bilevel::test::SessionPlan> plans;
    CMyOleDateTime day(2025, 3, 1, 22, 0, 0);
    for (int n = 0; n < 365; ++n, day += CMyOleDateTimeSpan(1, 0, 0, 0)) {
        bilevel::test::SessionPlan p;
        p.day = day.GetDay();
        p.month = day.GetMonth();
        p.year = day.GetYear() - 2000;
        p.hour = 22 + n % 2;
        p.minute = (n * 7) % 60;
        p.minutes = 360 + (n * 37) % 180;
        p.rate = static_cast<short>(12 + n % 9);
        p.laterRate = static_cast<short>(14 + n % 5);
        p.changeAt = p.minutes / 2;
        if (n % 3 == 2) {
            // A night in two sessions with a pause of twenty minutes.
            bilevel::test::SessionPlan second = p;
            p.minutes /= 2;
            p.changeAt = p.minutes / 2;
            const int start = p.hour * 60 + p.minute + p.minutes + 20;
            second.minutes -= p.minutes;
            second.changeAt = second.minutes / 2;
            second.hour = (start / 60) % 24;
            second.minute = start % 60;
            if (start >= 24 * 60) {
                const CMyOleDateTime next = day + CMyOleDateTimeSpan(1, 0, 0, 0);
                second.day = next.GetDay();
                second.month = next.GetMonth();
                second.year = next.GetYear() - 2000;
            }
            plans.push_back(p);
            plans.push_back(second);
            continue;
        }
        plans.push_back(p);
    }
    return plans;
}

// The year as bench/AnalysisYear.h takes a module's.
struct BilevelYear {
    using Analysis = bilevel::CBilevelAnalysis;
    using Data = bilevel::CBilevelData;
    using Frame = analysis_test::AnalysisFrameOf<bilevel::CBilevelAnalysis>;
    static constexpr const char* kFolder = "heron-bilevel-year-bench-";
    static constexpr const char* kPdfName = "bilevel-year.pdf";

    BilevelYear() : plans(AYearOfPlans()) {}
    std::unique_ptr<Data> Fresh() const { return bilevel::test::NewData(plans, MORVANE_MAPLEST); }
    // The year's sessions made from their records, the intake's floor.
    double ParseMs() const {
        std::unique_ptr<Data> data;
        return bench::Milliseconds([&] { data = Fresh(); });
    }
    void Patient(CQLDataPatient& patient) const {
        patient.m_PatientInfo.m_sLastName = u"Marchetti";
        patient.m_PatientInfo.m_sFirstName = u"Lucia";
        patient.m_PatientInfo.m_sFreeNotes = u"Mask changed to nasal pillows";
    }

    std::vector<bilevel::test::SessionPlan> plans;
};

}  // namespace bilevel_bench
