#pragma once
// What a fixed-pressure analysis view makes of the card's sessions, as pure rules over the
// module's session class: the night calendar's items with their set-pressure markers and
// tooltips, the compliance graph's nights (hours of use and the duration-weighted mean pressure
// of each, a night running from noon to noon), the selected nights against the compliance
// criterion and the summary of a selection's sessions. Pressures in tenths of cmH2O, as the
// records keep them. A session class gives GetState, GetDateTime, GetGlobalDuration,
// GetUsingDuration, GetRampDuration, GetPressure, GetMeanPressure and their setters.

#include <algorithm>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/kit/data/Compliance.h"
#include "platform/core/CString.h"
#include "plover/model/DeviceEnums.h"

namespace modkit::fixed {

struct CalendarEntry {
    CMyOleDateTime start;
    CMyOleDateTime end;
    double value = 0;  // cmH2O
    // The set pressure differs from the previous OK session's: a marker at the start.
    bool settingChange = false;
    CString tooltip;
};

struct ComplianceNight {
    CMyOleDateTime start;  // the first use of the night, 12 h earlier than it was
    CMyOleDateTimeSpan duration;
    double meanPressure = 0;  // tenths of cmH2O, weighted by duration
};

template <class Session>
struct SynthesisCounts {
    int nightsWithUse = 0;
    int nightsWithoutUse = 0;
    int compliantNights = 0;
    // The sessions of the nights with use, night by night: what the period summary is made of.
    std::vector<const Session*> period;
};

// Which sessions give the summary its state: every one (Tern), or every one after the first, the
// last one's when none of those did (Morvane; a lone session gives its own).
enum class SummaryState { EverySession, FromSecond };

// Whole hours and minutes / 60 of a night's use, the span rounded to the second; seconds do not
// count.
double NightHours(const CMyOleDateTimeSpan& duration);
// The top of the hours axis for the longest night: 5, 10, 15 or 20 hours, else 24.
int ComplianceAxisTop(double longestHours);

namespace detail {

// "Date : …\nDuration : 07h45\nAverage pressure : 9.5 cmH²O"
CString CalendarTooltip(const CMyOleDateTime& start, const CMyOleDateTimeSpan& duration, double cmH2O);
// The piece of [from, end) up to the next midnight of `from`, exactly; true when it is the last.
bool NightPiece(const CMyOleDateTime& from, const CMyOleDateTime& end, CMyOleDateTime& to);
// The use of a night added into the entry for its day, or a new entry.
void MergeNightPiece(std::vector<ComplianceNight>& nights, const CMyOleDateTime& from, const CMyOleDateTimeSpan& piece,
                     double meanPressure);
// The date of the night a session starting at `start` belongs to: its day, the day before when it
// starts before noon.
long NightDayOf(const CMyOleDateTime& start);
long DayNumber(const CMyOleDateTime& t);
// The span's days with their fraction.
double Days(const CMyOleDateTimeSpan& span);

template <class Session>
bool Ok(const Session* s) {
    return s && s->GetState() == SESSION_VALID;
}

}  // namespace detail

// One entry per OK session, in order; sessions in other states are neither shown nor compared.
template <class Session>
std::vector<CalendarEntry> NightCalendarEntries(const std::vector<const Session*>& sessions) {
    std::vector<CalendarEntry> entries;
    bool first = true;
    double recorded = 0;
    for (const Session* s : sessions) {
        if (!detail::Ok(s)) continue;
        CalendarEntry e;
        e.start = s->GetDateTime();
        e.end = e.start + s->GetGlobalDuration();
        e.value = s->GetMeanPressure() / 10.0;
        if (!first && s->GetPressure() != recorded) e.settingChange = true;
        first = false;
        recorded = s->GetPressure();
        e.tooltip = detail::CalendarTooltip(e.start, s->GetGlobalDuration(), e.value);
        entries.push_back(e);
    }
    return entries;
}

// The OK sessions' use, moved back 12 h and cut at each midnight of the moved time, gathered by
// the day it falls on; no second is lost between two nights.
template <class Session>
std::vector<ComplianceNight> ComplianceNights(const std::vector<const Session*>& sessions) {
    std::vector<ComplianceNight> nights;
    const CMyOleDateTimeSpan halfDay(0, 12, 0, 0);
    for (const Session* s : sessions) {
        if (!detail::Ok(s)) continue;
        CMyOleDateTime from = s->GetDateTime() - halfDay;
        const CMyOleDateTime end = from + s->GetGlobalDuration();
        while (true) {
            CMyOleDateTime to;
            const bool last = detail::NightPiece(from, end, to);
            detail::MergeNightPiece(nights, from, to - from, s->GetMeanPressure());
            if (last || to == end) break;
            from = to;
        }
    }
    return nights;
}

// The summary of a selection's sessions into `summary`, with the lowest and highest session mean
// pressure (0 without sessions). Null sessions are skipped.
template <class Session>
void ProcessAverageSession(const std::vector<const Session*>& sessions, Session& summary, double& lowest,
                           double& highest, SummaryState rule = SummaryState::EverySession) {
    lowest = 0;
    highest = 0;
    summary.ResetSession();
    std::vector<const Session*> list;
    for (const Session* s : sessions)
        if (s) list.push_back(s);
    if (list.empty()) return;
    const Session& first = *list.front();
    CMyOleDateTime earliest = first.GetDateTime();
    CMyOleDateTimeSpan total;
    CMyOleDateTimeSpan use;
    CMyOleDateTimeSpan ramp;
    int ramps = 0;
    double weighted = 0;
    lowest = highest = first.GetMeanPressure();
    SESSION_STATE state = SESSION_NOT_CHECKED;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Session* s = list[i];
        if (s->GetDateTime() < earliest) earliest = s->GetDateTime();
        total += s->GetGlobalDuration();
        use += s->GetUsingDuration();
        if (s->GetRampDuration().GetTotalSeconds() != 0) {
            ++ramps;
            ramp += s->GetRampDuration();
        }
        weighted += detail::Days(s->GetGlobalDuration()) * s->GetMeanPressure();
        lowest = std::min(lowest, s->GetMeanPressure());
        highest = std::max(highest, s->GetMeanPressure());
        // The first session that is not OK gives the summary its state.
        if (rule == SummaryState::FromSecond && i == 0) continue;
        if (state == SESSION_NOT_CHECKED || state == SESSION_VALID) state = s->GetState();
    }
    if (state == SESSION_NOT_CHECKED) state = list.back()->GetState();
    summary.SetState(state);
    summary.SetDateTime(earliest);
    summary.SetGlobalDuration(total);
    summary.SetUsingDuration(use);
    summary.SetRampDuration(ramps != 0 ? CMyOleDateTimeSpan(detail::Days(ramp) / ramps) : CMyOleDateTimeSpan());
    summary.SetMeanPressure(detail::Days(total) != 0 ? weighted / detail::Days(total) : 0.0);
    summary.SetPressure(list.back()->GetPressure());
}

// The selected nights (the dates the night calendar gives) against the sessions in their stored
// date order: a session belongs to the night of its start, or of the day before when it starts
// before noon; the walk for a night stops at the first session of a later night. A night with
// use is compliant when its sessions' total use reaches `hoursNumber` whole hours (already
// clamped).
template <class Session>
SynthesisCounts<Session> CountSelectedNights(const std::vector<const Session*>& sessions,
                                             const std::vector<CMyOleDateTime>& selectedNights, int hoursNumber) {
    SynthesisCounts<Session> counts;
    for (const CMyOleDateTime& selected : selectedNights) {
        const long night = detail::DayNumber(selected);
        std::vector<const Session*> list;
        for (const Session* s : sessions) {
            if (!s) continue;
            const long day = detail::NightDayOf(s->GetDateTime());
            if (day > night) break;
            if (day == night) list.push_back(s);
        }
        if (list.empty()) continue;
        ++counts.nightsWithUse;
        CMyOleDateTimeSpan use;
        for (const Session* s : list) use += s->GetUsingDuration();
        // The night's total use, not the sum of its sessions' hour and minute parts.
        if (modkit::IsCompliantNight(use, hoursNumber)) ++counts.compliantNights;
        counts.period.insert(counts.period.end(), list.begin(), list.end());
    }
    counts.nightsWithoutUse = static_cast<int>(selectedNights.size()) - counts.nightsWithUse;
    return counts;
}

}  // namespace modkit::fixed
