/*
 * Sorts pressures in tenths into the levels of a scale, then turns minutes into shares and leak
 * sums into means. SumsToMeans divides by minutes, so it has to run before MinutesToPercentages
 * overwrites the same array.
 */
#include "modules/kit/data/PressureLevels.h"

#include <algorithm>

#include "common/base/CDM.h"

namespace modkit {

int PressureLevel(const PressureLevelScale& scale, int pressure) {
    const int last = scale.levels - 1;
    if (pressure < scale.lowest) return 0;
    if (pressure > scale.highest) return last;
    // On the 18-level scale 95 rounds from 9.5 to 10 and lands in level 7.
    return std::clamp(CDM::Round(pressure / 10.0) - scale.firstWhole, 0, last);
}

void MinutesToPercentages(std::span<double> minutes, std::size_t totalMinutes) {
    if (totalMinutes == 0) return;
    for (double& m : minutes) m = m * 100 / static_cast<double>(totalMinutes);
}

void SumsToMeans(std::span<int> sums, std::span<const double> minutes) {
    const std::size_t n = std::min(sums.size(), minutes.size());
    for (std::size_t i = 0; i < n; ++i) sums[i] = minutes[i] > 0 ? CDM::Round(sums[i] / minutes[i]) : 0;
}

}  // namespace modkit
