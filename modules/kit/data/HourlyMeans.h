#pragma once
// Per-hour means of a session's minute values: minute i belongs to hour i / 60, and the minutes
// past the table's last hour stay in that last hour (a session may run longer than a day).

#include <cstddef>
#include <span>

namespace modkit {

inline constexpr std::size_t kMinutesPerHour = 60;

// The table index of a minute in a table of `hours` entries.
std::size_t HourOfMinute(std::size_t minute, std::size_t hours);

// How many of `totalMinutes` minutes fall into `hour` of a table of `hours` entries.
std::size_t MinutesInHour(std::size_t hour, std::size_t totalMinutes, std::size_t hours);

// How a sum of an hour's minutes becomes its mean.
enum class HourlyMean {
    // round(sum / (minutes × 10.0)), half away from zero: tenths to whole units.
    RoundedTenths,
    // sum / minutes in integer division.
    Truncated,
};

// Replaces each hour's sum with its mean over the minutes that fell into it; hours without
// minutes are left as they are.
void HourlySumsToMeans(std::span<int> sums, std::size_t totalMinutes, HourlyMean mean);

}  // namespace modkit
