#pragma once
// What the analysis view makes of the card's sessions: the fixed-pressure rules of the kit, on
// this module's session, with every session giving the period summary its state.

#include <vector>

#include "modules/kit/fixed/data/FixedPeriodRules.h"
#include "modules/shrike/data/CTernStdSession.h"

namespace shrike {

using modkit::fixed::CalendarEntry;
using modkit::fixed::ComplianceAxisTop;
using modkit::fixed::ComplianceNight;
using modkit::fixed::ComplianceNights;
using modkit::fixed::CountSelectedNights;
using modkit::fixed::NightCalendarEntries;
using modkit::fixed::NightHours;
using SynthesisCounts = modkit::fixed::SynthesisCounts<CTernStdSession>;

inline void ProcessAverageSession(const std::vector<const CTernStdSession*>& sessions, CTernStdSession& summary,
                                  double& lowest, double& highest) {
    modkit::fixed::ProcessAverageSession(sessions, summary, lowest, highest, modkit::fixed::SummaryState::EverySession);
}

}  // namespace shrike
