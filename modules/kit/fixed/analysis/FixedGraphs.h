#pragma once
// What a fixed-pressure analysis view puts into its two graphs and takes from its night calendar:
// the calendar's bars with their tooltips and set-pressure marks, the compliance graph's nightly
// bars with the hours axis, the pressure palette of both, and the report's input from the
// calendar's selection.

#include <vector>

#include "common/graphs/CCalendarGraph.h"
#include "common/graphs/CNightCalendar.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/fixed/data/FixedPeriodRules.h"
#include "modules/kit/fixed/data/FixedSynthesisRows.h"

namespace modkit::fixed {

// Cyan through yellow to red from `low` to `high` cmH2O.
void LoadPressurePalette(CGraph& graph, int low, int high);

// The entries added to the calendar (already reset); the latest end, invalid without entries.
CMyOleDateTime FillNightCalendar(CNightCalendar& calendar, const std::vector<CalendarEntry>& entries);

// A histogram curve a night, coloured by its mean pressure, and the hours axis up to the top the
// longest night asks for ("h/d", step 1).
void FillComplianceGraph(CCalendarGraph& graph, const std::vector<ComplianceNight>& nights);

// The report's input: the selection's figures and the calendar's selected nights, with the
// compliance criterion the settings file holds now.
template <class Session>
SynthesisInput<Session> ReportInputOf(const CNightCalendar& calendar, const SynthesisCounts<Session>& counts,
                                      const Session& summary, double lowest, double highest) {
    SynthesisInput<Session> input;
    input.counts = &counts;
    input.summary = &summary;
    input.lowestMeanPressure = lowest;
    input.highestMeanPressure = highest;
    input.selectedNights = calendar.GetSelectedCount();
    if (input.selectedNights > 0) calendar.GetRangeOfSelection(input.firstSelected, input.lastSelected, false);
    input.hoursNumber = modkit::ReadComplianceCriteria().hoursNumber;
    return input;
}

}  // namespace modkit::fixed
