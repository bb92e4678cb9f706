#pragma once
// Sessions grouped by night, as every module's analysis builds its nightly records: a start
// before noon belongs to the night that began on the evening before. Then a module's averaged
// nights and what a selection of them comes to, over its session and averaged-session types.

#include <algorithm>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "modules/kit/data/Compliance.h"
#include "platform/core/Collections.h"

namespace modkit {

template <class T>
struct Night {
    CMyOleDateTime date;  // the night's day at 00:00
    std::vector<T*> items;
};

// Nights in date order, items in the order given within each; items whose start is not a valid
// date belong to no night.
template <class T, class StartOf>
std::vector<Night<T>> GroupByNight(std::span<T* const> items, StartOf startOf) {
    std::vector<Night<T>> nights;
    for (T* item : items) {
        CMyOleDateTime date = startOf(*item);
        if (date.GetStatus() != COleDateTime::valid || !date.ToNCDate()) continue;
        auto at = std::lower_bound(nights.begin(), nights.end(), date,
                                   [](const Night<T>& n, const CMyOleDateTime& d) { return n.date < d; });
        if (at == nights.end() || at->date != date) at = nights.insert(at, Night<T>{date, {}});
        at->items.push_back(item);
    }
    return nights;
}

// A module's nights: one averaged record per night of `sessions` (each averaged over its night's
// window, noon to noon less a second), in date order. `Average` is the module's averaged session,
// with ProcessAverageSession over its sessions and a window.
template <class Session, class Average, class StartOf>
std::vector<std::unique_ptr<Average>> AverageNights(std::span<Session* const> sessions, StartOf startOf) {
    const CMyOleDateTimeSpan halfDay(0, 12, 0, 0);
    const CMyOleDateTimeSpan nightLength(0, 23, 59, 59);
    CArray<Session*> all;
    for (Session* s : sessions) all.Add(s);
    std::vector<std::unique_ptr<Average>> out;
    for (const Night<Session>& night : GroupByNight<Session>(sessions, startOf)) {
        auto average = std::make_unique<Average>();
        const CMyOleDateTime from = night.date + halfDay;
        average->ProcessAverageSession(all, from, from + nightLength);
        out.push_back(std::move(average));
    }
    return out;
}

// The night date of an averaged night (dated from its first session): midnight of its day.
template <class Average>
CMyOleDateTime NightDateOf(const Average& night) {
    return (night.GetDateTime() - CMyOleDateTimeSpan(0, 12, 0, 0)).GetTruncate('d');
}

// What a selection of nights comes to: the nights taken, how many reach the hour criterion, their
// averaged record and the pressure not exceeded during the criterion's share of the time (0 where
// the records have no pressure levels).
template <class Average>
struct NightSelection {
    SelectionResult nights;
    Average average;
    double effectivePressure = 0;
};

template <class Average>
NightSelection<Average> SelectAveragedNights(const std::vector<std::unique_ptr<Average>>& nights,
                                             const std::vector<CMyOleDateTime>& selected,
                                             const ComplianceCriteria& criteria) {
    std::vector<NightUse> uses;
    uses.reserve(nights.size());
    for (const auto& night : nights) uses.push_back({NightDateOf(*night), night->GetUsageDuration()});
    NightSelection<Average> out;
    out.nights = SelectNights(uses, selected, criteria.hoursNumber);
    // A module's record averages an array of records, or of records it cannot change.
    constexpr bool kMutable = requires(Average & r, CArray<Average*> & a) {
        r.ProcessAverageSession(a);
    };
    using Chosen = std::conditional_t<kMutable, Average*, const Average*>;
    CArray<Chosen> chosen;
    for (int index : out.nights.nights) chosen.Add(nights[static_cast<std::size_t>(index)].get());
    out.average.ProcessAverageSession(chosen);
    // A module whose records have no pressure levels has no effective pressure.
    if constexpr (requires { out.average.ProcessPressureEfficient(criteria.timePercent); })
        out.effectivePressure = out.average.ProcessPressureEfficient(criteria.timePercent);
    return out;
}

}  // namespace modkit
