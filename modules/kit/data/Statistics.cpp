#include "modules/kit/data/Statistics.h"

#include "common/base/CDM.h"

namespace modkit {

double PerHourOfUse(double count, double usageDays) {
    return usageDays > 0 ? count / (usageDays * 24.0) : 0.0;
}

double Percentage(double part, double whole) {
    return whole != 0 ? part / whole * 100.0 : 0.0;
}

unsigned WholeMean(unsigned total, unsigned count) {
    return count != 0 ? total / count : 0;
}

double PressureForShare(std::span<const double> shares, double percentage, double first, double step) {
    double cumulative = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        cumulative += shares[i];
        if (cumulative >= percentage) return first + step * static_cast<double>(i);
    }
    return 0.0;
}

double PressureForShare(std::span<const double> shares, double percentage, double first, double step, double highest) {
    const double level = PressureForShare(shares, percentage, first, step);
    return highest > 0 && level > highest ? highest : level;
}

std::size_t RespRateBin(unsigned rate) {
    if (rate < 2) return 0;
    const std::size_t bin = rate - 2;
    return bin < kRespRateBinCount ? bin : kRespRateBinCount - 1;
}

namespace {
std::size_t TenthsBin(unsigned value) {
    return value / 10 + (value % 10 > 5 ? 1 : 0);
}
}  // namespace

std::size_t LeakBinLS(unsigned leak) {
    return TenthsBin(leak);
}

std::size_t LeakBinLMin(unsigned leak) {
    return TenthsBin(static_cast<unsigned>(CDM::Round(leak * 0.6)));
}

double BreathWeightedMean(double sumOfSquares, double sum) {
    return sumOfSquares > 0 && sum > 0 ? sumOfSquares / sum : 0.0;
}

}  // namespace modkit
