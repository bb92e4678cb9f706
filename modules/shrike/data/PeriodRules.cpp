/*
 * Turns a list of session pointers into the figures of the analysis view: calendar entries, use
 * per night, one summary session for the period and counts over the selected nights. The calendar
 * and compliance functions drop sessions whose state is not valid, while the summary and the
 * counts skip null pointers alone. A night runs from noon to noon, which two functions reach in
 * different ways: one moves times back by twelve hours and cuts at midnight, the other files a
 * whole session under the day it began. Pressures stay in tenths except in the calendar entries.
 * Nothing is kept between calls.
 */
#include "modules/shrike/data/PeriodRules.h"

#include <algorithm>
#include <cmath>

#include "modules/kit/data/Compliance.h"

namespace shrike {

namespace {

constexpr UINT IDS_DATE = 2491;
constexpr UINT IDS_DURATION = 2493;
constexpr UINT IDS_AVERAGE_PRESSURE = 2335;
constexpr double kSecondsPerDay = 86400.0;

// Days are folded into hours and minutes are dropped: 1 day 2 h 30 min gives 26.
long TotalHours(const CMyOleDateTimeSpan& span) {
    return span.GetDays() * 24 + span.GetHours();
}

// The span's days with their fraction (GetTotalDays gives whole days only).
double Days(const CMyOleDateTimeSpan& span) {
    return static_cast<double>(span);
}

// Spans are fractions of a day, which most second counts do not fit exactly, hence the rounding.
double Seconds(const CMyOleDateTimeSpan& span) {
    return std::round(span.GetTotalSeconds());
}

// The result lies strictly after `t`: a time exactly at midnight gives the midnight one day later,
// so a loop stepping by it moves on each time.
CMyOleDateTime NextMidnight(const CMyOleDateTime& t) {
    return CMyOleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0) + CMyOleDateTimeSpan(1, 0, 0, 0);
}

bool Ok(const CTernStdSession* s) {
    return s && s->GetState() == SESSION_VALID;
}

}  // namespace

std::vector<CalendarEntry> NightCalendarEntries(const std::vector<const CTernStdSession*>& sessions) {
    std::vector<CalendarEntry> entries;
    // Without this flag the first valid session would be compared with the placeholder 0 and
    // marked as a setting change.
    bool first = true;
    double recorded = 0;
    for (const CTernStdSession* s : sessions) {
        if (!Ok(s)) continue;
        CalendarEntry e;
        e.start = s->GetDateTime();
        e.end = e.start + s->GetGlobalDuration();
        e.value = s->GetMeanPressure() / 10.0;
        // Compares the set pressure, not the mean, with the last valid session before it in the
        // list: 80, 80, 95 marks the third entry alone.
        if (!first && s->GetPressure() != recorded) e.settingChange = true;
        first = false;
        recorded = s->GetPressure();
        CString duration;
        duration.Format(u"%02dh%02d", static_cast<int>(TotalHours(s->GetGlobalDuration())),
                        static_cast<int>(s->GetGlobalDuration().GetMinutes()));
        CString pressure;
        pressure.Format(u"%.1f cmH²O", e.value);
        e.tooltip = LoadText(IDS_DATE) + u" : " + e.start.FormatDateTime() + u"\n" + LoadText(IDS_DURATION) + u" : " +
                    duration + u"\n" + LoadText(IDS_AVERAGE_PRESSURE) + u" : " + pressure;
        entries.push_back(e);
    }
    return entries;
}

std::vector<ComplianceNight> ComplianceNights(const std::vector<const CTernStdSession*>& sessions) {
    std::vector<ComplianceNight> nights;
    const CMyOleDateTimeSpan halfDay(0, 12, 0, 0);
    for (const CTernStdSession* s : sessions) {
        if (!Ok(s)) continue;
        // Twelve hours back puts a whole night on one calendar day: 23:00 on the 3rd becomes 11:00
        // and 02:00 on the 4th becomes 14:00, both on the 3rd.
        CMyOleDateTime from = s->GetDateTime() - halfDay;
        const CMyOleDateTime end = from + s->GetGlobalDuration();
        // Each piece runs up to the next midnight of the moved time, exactly: no second is lost
        // between two nights.
        while (true) {
            const CMyOleDateTime midnight = NextMidnight(from);
            // An end exactly on midnight is not `last`, but `to` then equals `end` and the loop
            // stops there, so no empty piece is filed under the next night. A session from 10:00
            // to 14:00 moves to 22:00 to 02:00 and gives two pieces of 2 h.
            const bool last = end < midnight;
            const CMyOleDateTime to = last ? end : midnight;
            const CMyOleDateTimeSpan piece = to - from;
            // The whole list is searched, so sessions of one night need not be neighbours; nights
            // stay in the order they were first met.
            auto night = std::find_if(nights.begin(), nights.end(), [&](const ComplianceNight& n) {
                return n.start.GetYear() == from.GetYear() && n.start.GetDayOfYear() == from.GetDayOfYear();
            });
            if (night == nights.end()) {
                // The stored start is the moved time of the night's first piece, twelve hours
                // before the real one.
                nights.push_back(ComplianceNight{from, piece, s->GetMeanPressure()});
            } else {
                // Weighted by seconds of use: 7200 s at 80 and 21600 s at 100 give 2736000 / 28800
                // = 95.
                const double before = Seconds(night->duration);
                const double added = Seconds(piece);
                // A night of no use at all keeps the mean it had: there is nothing to weigh.
                if (before + added > 0)
                    night->meanPressure =
                        (before * night->meanPressure + added * s->GetMeanPressure()) / (before + added);
                night->duration = night->duration + piece;
            }
            if (last || to == end) break;
            from = midnight;
        }
    }
    return nights;
}

// Seconds left over after the rounding are dropped: 7 h 30 min 45 s gives 7.5.
double NightHours(const CMyOleDateTimeSpan& duration) {
    // Rounded to the second first, so that a whole number of hours is not read as one less.
    const CMyOleDateTimeSpan span(Seconds(duration) / kSecondsPerDay);
    return static_cast<double>(TotalHours(span)) + static_cast<double>(span.GetMinutes()) / 60.0;
}

// Picks the first step that holds the longest night: 5 gives 5, 5.1 gives 10. Above 20, and for
// zero or less, the axis runs to 24.
int ComplianceAxisTop(double longestHours) {
    for (const int top : {5, 10, 15, 20})
        if (longestHours > 0 && longestHours <= top) return top;
    return 24;
}

void ProcessAverageSession(const std::vector<const CTernStdSession*>& sessions, CTernStdSession& summary,
                           double& lowest, double& highest) {
    lowest = 0;
    highest = 0;
    summary.ResetSession();
    std::vector<const CTernStdSession*> list;
    for (const CTernStdSession* s : sessions)
        if (s) list.push_back(s);
    // With no session the summary stays reset and both limits stay 0.
    if (list.empty()) return;
    const CTernStdSession& first = *list.front();
    CMyOleDateTime earliest = first.GetDateTime();
    CMyOleDateTimeSpan total;
    CMyOleDateTimeSpan use;
    CMyOleDateTimeSpan ramp;
    int ramps = 0;
    double weighted = 0;
    // Seeded from a real session, since a start at 0 would remain the lowest.
    lowest = highest = first.GetMeanPressure();
    SESSION_STATE state = SESSION_NOT_CHECKED;
    for (const CTernStdSession* s : list) {
        if (s->GetDateTime() < earliest) earliest = s->GetDateTime();
        total += s->GetGlobalDuration();
        use += s->GetUsingDuration();
        // Sessions without a ramp stay out of the average: ramps of 10, 0 and 20 min give 15, not
        // 10.
        if (s->GetRampDuration().GetTotalSeconds() != 0) {
            ++ramps;
            ramp += s->GetRampDuration();
        }
        // Weighted by duration in days: 0.25 day at 80 and 0.125 day at 110 give 33.75 / 0.375 =
        // 90.
        weighted += Days(s->GetGlobalDuration()) * s->GetMeanPressure();
        lowest = std::min(lowest, s->GetMeanPressure());
        highest = std::max(highest, s->GetMeanPressure());
        // The first session that is not OK gives the summary its state.
        if (state == SESSION_NOT_CHECKED || state == SESSION_VALID) state = s->GetState();
    }
    summary.SetState(state);
    summary.SetDateTime(earliest);
    summary.SetGlobalDuration(total);
    summary.SetUsingDuration(use);
    summary.SetRampDuration(ramps != 0 ? CMyOleDateTimeSpan(Days(ramp) / ramps) : CMyOleDateTimeSpan());
    summary.SetMeanPressure(Days(total) != 0 ? weighted / Days(total) : 0.0);
    // Taken from the last list entry, so it is the latest setting when the list is in time order.
    summary.SetPressure(list.back()->GetPressure());
}

SynthesisCounts CountSelectedNights(const std::vector<const CTernStdSession*>& sessions,
                                    const std::vector<CMyOleDateTime>& selectedNights, int hoursNumber) {
    SynthesisCounts counts;
    const auto dayOf = [](const CMyOleDateTime& t) { return static_cast<long>(std::floor(static_cast<DATE>(t))); };
    for (const CMyOleDateTime& selected : selectedNights) {
        const long night = dayOf(selected);
        std::vector<const CTernStdSession*> list;
        for (const CTernStdSession* s : sessions) {
            if (!s) continue;
            CMyOleDateTime start = s->GetDateTime();
            // A start before noon belongs to the evening before: 02:00 on the 4th counts for the
            // 3rd, 12:00 on the 4th for the 4th.
            if (start.GetHour() < 12) start -= CMyOleDateTimeSpan(1, 0, 0, 0);
            const long day = dayOf(start);
            // Relies on sessions sorted by start: the first one past the night ends the search,
            // and a matching one behind it would be missed.
            if (day > night) break;
            if (day == night) list.push_back(s);
        }
        if (list.empty()) continue;
        ++counts.nightsWithUse;
        CMyOleDateTimeSpan use;
        for (const CTernStdSession* s : list) use += s->GetUsingDuration();
        // The night's total use, not the sum of its sessions' hour and minute parts.
        if (modkit::IsCompliantNight(use, hoursNumber)) ++counts.compliantNights;
        // Sessions are appended in the order of the selected nights; a night selected twice is
        // counted and appended twice.
        counts.period.insert(counts.period.end(), list.begin(), list.end());
    }
    counts.nightsWithoutUse = static_cast<int>(selectedNights.size()) - counts.nightsWithUse;
    return counts;
}

}  // namespace shrike
