#pragma once
// What the analysis view makes of the card's sessions, as pure rules: the night calendar's items
// with their set-pressure markers and tooltips, the compliance graph's nights (hours of use and
// the duration-weighted mean pressure of each, a night running from noon to noon) and the summary
// of the sessions of a selection. Pressures in tenths of cmH2O, as the records keep them.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/shrike/data/CTernStdSession.h"
#include "platform/core/CString.h"

namespace shrike {

struct CalendarEntry {
    CMyOleDateTime start;
    CMyOleDateTime end;
    double value = 0;  // cmH2O
    // The set pressure differs from the previous OK session's: a marker at the start.
    bool settingChange = false;
    CString tooltip;
};

// One entry per OK session, in order; sessions in other states are neither shown nor compared.
std::vector<CalendarEntry> NightCalendarEntries(const std::vector<const CTernStdSession*>& sessions);

struct ComplianceNight {
    CMyOleDateTime start;  // the first use of the night, 12 h earlier than it was
    CMyOleDateTimeSpan duration;
    double meanPressure = 0;  // tenths of cmH2O, weighted by duration
};

// The OK sessions' use, moved back 12 h and cut at each midnight of the moved time, gathered by
// the day it falls on.
std::vector<ComplianceNight> ComplianceNights(const std::vector<const CTernStdSession*>& sessions);
// Whole hours and minutes / 60 of a night's use; seconds do not count.
double NightHours(const CMyOleDateTimeSpan& duration);
// The top of the hours axis for the longest night: 5, 10, 15 or 20 hours, else 24.
int ComplianceAxisTop(double longestHours);

// The summary of a selection's sessions (in date order) into `summary`, with the lowest and
// highest session mean pressure (0 without sessions).
void ProcessAverageSession(const std::vector<const CTernStdSession*>& sessions, CTernStdSession& summary,
                           double& lowest, double& highest);

struct SynthesisCounts {
    int nightsWithUse = 0;
    int nightsWithoutUse = 0;
    int compliantNights = 0;
    // The sessions of the nights with use, night by night: what the period summary is made of.
    std::vector<const CTernStdSession*> period;
};

// The selected nights (the dates the night calendar gives) against the sessions in their stored
// date order: a session belongs to the night of its start, or of the day before when it starts
// before noon. A night with use is compliant when its sessions' total use reaches `hoursNumber`
// whole hours (already clamped).
SynthesisCounts CountSelectedNights(const std::vector<const CTernStdSession*>& sessions,
                                    const std::vector<CMyOleDateTime>& selectedNights, int hoursNumber);

}  // namespace shrike
