/*
 * Shares a session's minutes out over a table of hours and turns the hours' sums into means in
 * place. The sums must have been gathered with the same hour rule, or the divisors will not match
 * them.
 */
#include "modules/kit/data/HourlyMeans.h"

#include <algorithm>

#include "common/base/CDM.h"

namespace modkit {

std::size_t HourOfMinute(std::size_t minute, std::size_t hours) {
    if (hours == 0) return 0;
    return std::min(minute / kMinutesPerHour, hours - 1);
}

std::size_t MinutesInHour(std::size_t hour, std::size_t totalMinutes, std::size_t hours) {
    if (hour >= hours) return 0;
    const std::size_t first = hour * kMinutesPerHour;
    if (totalMinutes <= first) return 0;
    // With 1500 minutes and 24 hours, the last hour starts at 1380 and takes the remaining 120.
    if (hour == hours - 1) return totalMinutes - first;
    return std::min(totalMinutes - first, kMinutesPerHour);
}

void HourlySumsToMeans(std::span<int> sums, std::size_t totalMinutes, HourlyMean mean) {
    for (std::size_t h = 0; h < sums.size(); ++h) {
        const std::size_t minutes = MinutesInHour(h, totalMinutes, sums.size());
        if (minutes == 0) continue;
        // In the other branch the cast to int keeps the division signed for a negative sum.
        if (mean == HourlyMean::RoundedTenths)
            sums[h] = CDM::Round(sums[h] / (static_cast<double>(minutes) * 10.0));
        else
            sums[h] = sums[h] / static_cast<int>(minutes);
    }
}

}  // namespace modkit
