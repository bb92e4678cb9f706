#pragma once
// What every platform's averaged session adds up the same way, over sessions or over averaged
// records: the date, the durations with their extremes, the event totals, the times in INFO01
// and in the ramp (with the ramp's mean over the elements that used it) and the sessions taken.
// `Session` is the module's session (const where the module hands sessions it cannot change),
// `Count` the type of its totals.

#include <algorithm>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/kit/data/Statistics.h"
#include "platform/core/Collections.h"

namespace modkit {

template <class Session, class Count>
struct AvSessionTotals {
    CMyOleDateTime date;
    CMyOleDateTimeSpan globalDuration;
    CMyOleDateTimeSpan minGlobalDuration;
    CMyOleDateTimeSpan maxGlobalDuration;
    CMyOleDateTimeSpan usageDuration;
    CMyOleDateTimeSpan minUsageDuration;
    CMyOleDateTimeSpan maxUsageDuration;
    Count apneasOBS = 0;
    Count apneasCA = 0;
    Count hypopneasOBS = 0;
    Count hypopneasCA = 0;
    Count snorings = 0;
    Count runs = 0;
    Count settingsChanges = 0;
    CMyOleDateTimeSpan info1Duration;
    CMyOleDateTimeSpan timeInRamp;
    CMyOleDateTimeSpan averageTimeInRamp;
    unsigned rampCount = 0;
    CArray<Session*> sessions;

    // The first session dates the totals and starts the extremes.
    void Begin(const Session& first) {
        date = first.GetDateTime();
        minGlobalDuration = maxGlobalDuration = first.GetGlobalDuration();
        minUsageDuration = maxUsageDuration = first.GetUsingDuration();
    }
    void Take(Session& s) {
        sessions.Add(&s);
        TakeDurations(s.GetGlobalDuration(), s.GetUsingDuration());
        apneasOBS += static_cast<Count>(s.GetNombrePauseSncObs());
        apneasCA += static_cast<Count>(s.GetNombrePauseSncCent());
        hypopneasOBS += static_cast<Count>(s.GetNombreHypopneeSncObs());
        hypopneasCA += static_cast<Count>(s.GetNombreHypopneeSncCent());
        snorings += static_cast<Count>(s.GetNombreRonflementSnc());
        runs += static_cast<Count>(s.GetNombreRunSnc());
        settingsChanges += static_cast<Count>(s.GetCompteurChangeReglage());
        info1Duration += CMyOleDateTimeSpan(s.GetTempsEnInfo01() / kMinutesPerDay);
        timeInRamp += CMyOleDateTimeSpan(s.GetTimeInRampe() / kMinutesPerDay);
        if (s.GetTimeInRampe() != 0) ++rampCount;
    }

    // The first record starts the extremes of the durations.
    void BeginRecords(const AvSessionTotals& first) {
        date = first.date;
        minGlobalDuration = maxGlobalDuration = first.globalDuration;
        minUsageDuration = maxUsageDuration = first.usageDuration;
    }
    // The earliest record dates the totals; the records' sessions are the module's to keep or not.
    void TakeRecord(const AvSessionTotals& r) {
        if (r.date < date) date = r.date;
        TakeDurations(r.globalDuration, r.usageDuration);
        timeInRamp += r.timeInRamp;
        if (r.timeInRamp != CMyOleDateTimeSpan()) ++rampCount;
        apneasOBS += r.apneasOBS;
        apneasCA += r.apneasCA;
        hypopneasOBS += r.hypopneasOBS;
        hypopneasCA += r.hypopneasCA;
        snorings += r.snorings;
        runs += r.runs;
        settingsChanges += r.settingsChanges;
        info1Duration += r.info1Duration;
    }

    // The ramp's mean over the elements that used it.
    void Finish() {
        if (rampCount != 0)
            averageTimeInRamp = CMyOleDateTimeSpan(modkit::MeanDays(static_cast<double>(timeInRamp), rampCount));
    }

    // nullptr outside the list.
    Session* SessionAt(int index) const {
        if (index < 0 || index >= sessions.GetSize()) return nullptr;
        return sessions[index];
    }

private:
    static constexpr double kMinutesPerDay = 24.0 * 60.0;

    void TakeDurations(const CMyOleDateTimeSpan& duration, const CMyOleDateTimeSpan& usage) {
        globalDuration += duration;
        minGlobalDuration = std::min(minGlobalDuration, duration);
        maxGlobalDuration = std::max(maxGlobalDuration, duration);
        usageDuration += usage;
        minUsageDuration = std::min(minUsageDuration, usage);
        maxUsageDuration = std::max(maxUsageDuration, usage);
    }
};

// The elements whose date (`dateOf`) lies within [from, to], both ends included, in their order.
template <class T, class DateOf>
CArray<T*> InWindow(const CArray<T*>& all, const CMyOleDateTime& from, const CMyOleDateTime& to, DateOf dateOf) {
    CArray<T*> inWindow;
    for (INT_PTR n = 0; n < all.GetSize(); ++n) {
        const CMyOleDateTime date = dateOf(*all[n]);
        if (date >= from && date <= to) inWindow.Add(all[n]);
    }
    return inWindow;
}

}  // namespace modkit
