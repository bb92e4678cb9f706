#pragma once
// Sessions grouped by night, as every module's analysis builds its nightly records: a start
// before noon belongs to the night that began on the evening before.

#include <algorithm>
#include <span>
#include <vector>

#include "common/base/CMyOleDateTime.h"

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

}  // namespace modkit
