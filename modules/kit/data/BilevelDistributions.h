#pragma once
// What the averaged records of the bilevel modules (Petrel's and the Bilevel module's) sum alike
// over sessions or over averages: the rate and leak distributions weighted by duration, and the
// backup rate's extremes. The averaged leak distributions have one bin more than a session's,
// which no session fills.

#include <cstddef>
#include <span>

#include "modules/kit/data/Statistics.h"
#include "platform/core/Collections.h"

namespace modkit {

inline constexpr std::size_t kAvLeakBinCountLS = 27;
inline constexpr std::size_t kAvLeakBinCountLMIN = 17;

struct BilevelDistributions {
    CArray<double> rates;      // percent of the time per rate bin
    CArray<double> leaksLS;    // per class of 0.1 l/s
    CArray<double> leaksLMIN;  // per class of 10 l/min
    double backupMin = 0;      // breaths per minute
    double backupMax = 25.0;

    BilevelDistributions() { Init(); }

    // Every bin 0, the backup extremes 0 and 25.
    void Init();
    // The first element's backup extremes.
    void StartBackup(double lowest, double highest);
    // A session of `days` with its distributions and its backup rate (breaths per minute).
    void AddSession(double days, std::span<const double> rateBins, std::span<const double> leakBinsLS,
                    std::span<const double> leakBinsLMIN, double backup);
    // An average of `days`.
    void AddAverage(double days, const BilevelDistributions& average);
    // The weighted sums back to means over `totalDays`; nothing changes when it is 0.
    void Normalise(double totalDays);

    // `out` emptied, filled with the bins; their count.
    static int CopyOut(const CArray<double>& bins, CArray<double>& out);
};

}  // namespace modkit
